#include "netfiles/well_formed.h"

#include <algorithm>
#include <cstring>
#include <initializer_list>
#include <string_view>
#include <vector>

namespace netfiles {

namespace {

class Scanner {
public:
    Scanner(const char* data, std::size_t size) : p_(data), begin_(data), end_(data + size) {}

    std::string run() {
        if (const void* nul = std::memchr(begin_, 0, static_cast<std::size_t>(end_ - begin_)))
            return at(static_cast<const char*>(nul), "a NUL character");
        while (p_ < end_) {
            // Inside the root, text matters only where markup or a reference starts.
            if (depth_ > 0) skip(kText);
            if (p_ == end_) break;
            if (*p_ == '<') {
                if (std::string err = markup(); !err.empty()) return err;
            } else if (*p_ == '&') {
                if (depth_ == 0) return at(p_, "text outside the root element");
                if (std::string err = reference(); !err.empty()) return err;
            } else {
                if (depth_ == 0 && !isSpace(*p_)) return at(p_, "text outside the root element");
                ++p_;
            }
        }
        return "";
    }

private:
    static bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

    // The characters each stretch stops at.
    struct Stops {
        bool at[256] = {};
        Stops(std::initializer_list<char> cs) {
            for (char c : cs) at[static_cast<unsigned char>(c)] = true;
        }
    };
    static inline const Stops kText{'<', '&'};
    static inline const Stops kTag{'"', '\'', '>'};
    static inline const Stops kDouble{'"', '&'};
    static inline const Stops kSingle{'\'', '&'};
    // Around an attribute's name: what lies between it and its value, and what ends it.
    static inline const Stops kBeforeValue{' ', '\t', '\n', '\r', '='};
    static inline const Stops kBeforeName{' ', '\t', '\n', '\r', '<'};
    // Moves to the next stop, or to the end.
    void skip(const Stops& s) {
        // In locals: a member pointer would be stored back at each character (the text's
        // characters may alias it).
        const char* p = p_;
        const char* const end = end_;
        // Four at a time while four are left: most stretches are a few characters long.
        while (end - p >= 4) {
            if (s.at[static_cast<unsigned char>(p[0])]) return void(p_ = p);
            if (s.at[static_cast<unsigned char>(p[1])]) return void(p_ = p + 1);
            if (s.at[static_cast<unsigned char>(p[2])]) return void(p_ = p + 2);
            if (s.at[static_cast<unsigned char>(p[3])]) return void(p_ = p + 3);
            p += 4;
        }
        while (p < end && !s.at[static_cast<unsigned char>(*p)]) ++p;
        p_ = p;
    }

    std::string at(const char* where, const std::string& what) const {
        return what + " at line " + std::to_string(1 + std::count(begin_, where, '\n'));
    }

    bool startsWith(std::string_view s) const {
        return static_cast<std::size_t>(end_ - p_) >= s.size() && std::memcmp(p_, s.data(), s.size()) == 0;
    }
    // Past the next `s`, or to the end (the parser reports what is unterminated).
    void skipPast(std::string_view s) {
        std::string_view rest(p_, static_cast<std::size_t>(end_ - p_));
        std::size_t k = rest.find(s);
        p_ = k == std::string_view::npos ? end_ : p_ + k + s.size();
    }

    // "&name;" where name is lt, gt, amp, apos, quot, #digits or #xhexdigits.
    std::string reference() {
        const char* start = p_++;
        const char* semi = static_cast<const char*>(std::memchr(p_, ';', static_cast<std::size_t>(end_ - p_)));
        if (!semi || semi - p_ > 12) return at(start, "a \"&\" that starts no reference");
        std::string_view name(p_, static_cast<std::size_t>(semi - p_));
        p_ = semi + 1;
        if (name == "lt" || name == "gt" || name == "amp" || name == "apos" || name == "quot") return "";
        auto digits = [](std::string_view s, bool hex) {
            return !s.empty() && std::all_of(s.begin(), s.end(), [hex](char c) {
                return (c >= '0' && c <= '9') || (hex && ((c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F')));
            });
        };
        if (name.size() > 1 && name[0] == '#' &&
            (name[1] == 'x' ? digits(name.substr(2), true) : digits(name.substr(1), false)))
            return "";
        return at(start, "an unknown entity \"&" + std::string(name) + ";\"");
    }

    std::string markup() {
        // Most markup is a tag: the declarations, comments and sections start "<!" or "<?".
        if (p_ + 1 < end_ && p_[1] != '!' && p_[1] != '?') return tag();
        if (startsWith("<!--")) return skipPast("-->"), "";
        if (startsWith("<![CDATA[")) return skipPast("]]>"), "";
        if (startsWith("<?")) return skipPast("?>"), "";
        if (startsWith("<!")) {
            // A document type declaration: its internal subset may hold ">" inside brackets.
            int brackets = 0;
            for (++p_; p_ < end_; ++p_) {
                if (*p_ == '[') ++brackets;
                else if (*p_ == ']') --brackets;
                else if (*p_ == '>' && brackets <= 0) break;
            }
            if (p_ < end_) ++p_;
            return "";
        }
        return tag();
    }

    // A start, end or empty-element tag.
    std::string tag() {
        const bool closing = startsWith("</");
        const char* name = ++p_;
        names_.clear();
        while (true) {
            skip(kTag);
            if (p_ == end_ || *p_ == '>') break;
            if (!closing) names_.push_back(attributeBefore(p_));
            const char quote = *p_++;
            // A quoted value, with its references.
            while (true) {
                skip(quote == '"' ? kDouble : kSingle);
                if (p_ == end_) break;
                if (*p_ == quote) {
                    ++p_;
                    break;
                }
                if (std::string err = reference(); !err.empty()) return err;
            }
        }
        const bool empty = p_ < end_ && p_[-1] == '/';
        if (p_ < end_) ++p_;
        if (closing) --depth_;
        else if (!empty) ++depth_;
        if (names_.size() > 1 && repeated_.empty()) {
            const char* e = name;
            while (e < end_ && !isSpace(*e) && *e != '/' && *e != '>') ++e;
            if (const std::string_view* twice = repeated(names_))
                repeated_ = "attribute \"" + std::string(*twice) + "\" twice on element \"" +
                            std::string(name, static_cast<std::size_t>(e - name)) + "\"";
        }
        return "";
    }

    // The name of the attribute whose value starts at `quote`: name, white space, "=",
    // white space (as in any document the parser takes).
    // Both walks stop at the "<" of the tag at the latest.
    std::string_view attributeBefore(const char* quote) const {
        const char* e = quote;
        while (kBeforeValue.at[static_cast<unsigned char>(e[-1])]) --e;
        const char* b = e;
        while (!kBeforeName.at[static_cast<unsigned char>(b[-1])]) --b;
        return {b, static_cast<std::size_t>(e - b)};
    }

    // A name that `names` holds twice (the first in sorted order), or nullptr. An element has
    // a few attributes: they are compared pair by pair, first letters first.
    static const std::string_view* repeated(std::vector<std::string_view>& names) {
        const std::string_view* found = nullptr;
        for (std::size_t i = 0; i < names.size(); ++i)
            for (std::size_t j = i + 1; j < names.size(); ++j)
                if (names[i].size() == names[j].size() && names[i][0] == names[j][0] && names[i] == names[j] &&
                    (!found || names[i] < *found))
                    found = &names[i];
        return found;
    }

    const char* p_;
    const char* begin_;
    const char* end_;
    int depth_ = 0;
    std::vector<std::string_view> names_;

public:
    // The first element, in document order, with an attribute named twice: the problem, or
    // empty.
    std::string repeated_;
};

}  // namespace

std::string wellFormedProblem(const char* data, std::size_t size, std::string* repeated) {
    // A byte-order mark or a zero byte among the first two: UTF-16 or UTF-32, for the parser.
    if (size >= 2) {
        const auto b0 = static_cast<unsigned char>(data[0]), b1 = static_cast<unsigned char>(data[1]);
        if ((b0 == 0xFE && b1 == 0xFF) || (b0 == 0xFF && b1 == 0xFE) || b0 == 0 || b1 == 0) return "";
    }
    Scanner scanner(data, size);
    std::string problem = scanner.run();
    if (repeated) *repeated = scanner.repeated_;
    return problem;
}

bool scansAttributes(const char* data, std::size_t size) {
    if (size < 2) return true;
    const auto b0 = static_cast<unsigned char>(data[0]), b1 = static_cast<unsigned char>(data[1]);
    return !((b0 == 0xFE && b1 == 0xFF) || (b0 == 0xFF && b1 == 0xFE) || b0 == 0 || b1 == 0);
}

namespace {
// A name that `names` holds twice (the first in sorted order), or nullptr. An element has a
// few attributes: they are compared pair by pair, first letters first.
const char* repeated(std::vector<const char*>& names) {
    constexpr std::size_t kFew = 24;
    if (names.size() > kFew) {
        std::sort(names.begin(), names.end(), [](const char* a, const char* b) { return std::strcmp(a, b) < 0; });
        auto twice = std::adjacent_find(names.begin(), names.end(),
                                        [](const char* a, const char* b) { return std::strcmp(a, b) == 0; });
        return twice == names.end() ? nullptr : *twice;
    }
    const char* found = nullptr;
    for (std::size_t i = 0; i < names.size(); ++i)
        for (std::size_t j = i + 1; j < names.size(); ++j)
            if (names[i][0] == names[j][0] && std::strcmp(names[i], names[j]) == 0 &&
                (!found || std::strcmp(names[i], found) < 0))
                found = names[i];
    return found;
}
}  // namespace

std::string repeatedAttribute(const pugi::xml_document& doc) {
    std::vector<const char*> names;
    // Depth first, without recursion: a hostile document may nest deeply.
    pugi::xml_node n = doc.first_child();
    while (n) {
        if (n.type() == pugi::node_element && n.first_attribute() && n.first_attribute().next_attribute()) {
            names.clear();
            for (pugi::xml_attribute a : n.attributes()) names.emplace_back(a.name());
            if (const char* twice = repeated(names))
                return "attribute \"" + std::string(twice) + "\" twice on element \"" + n.name() + "\"";
        }
        if (n.first_child()) {
            n = n.first_child();
            continue;
        }
        while (n && !n.next_sibling()) n = n.parent();
        if (n) n = n.next_sibling();
    }
    return "";
}

}  // namespace netfiles
