#include "netfiles/well_formed.h"

#include <algorithm>
#include <cstring>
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
        const bool closing = startsWith("</");
        char quote = 0;
        for (++p_; p_ < end_; ++p_) {
            const char c = *p_;
            if (quote) {
                if (c == quote) quote = 0;
                else if (c == '&') {
                    if (std::string err = reference(); !err.empty()) return err;
                    --p_;
                }
            } else if (c == '"' || c == '\'') {
                quote = c;
            } else if (c == '>') {
                break;
            }
        }
        const bool empty = p_ < end_ && p_[-1] == '/';
        if (p_ < end_) ++p_;
        if (closing) --depth_;
        else if (!empty) ++depth_;
        return "";
    }

    const char* p_;
    const char* begin_;
    const char* end_;
    int depth_ = 0;
};

}  // namespace

std::string wellFormedProblem(const char* data, std::size_t size) {
    // A byte-order mark or a zero byte among the first two: UTF-16 or UTF-32, for the parser.
    if (size >= 2) {
        const auto b0 = static_cast<unsigned char>(data[0]), b1 = static_cast<unsigned char>(data[1]);
        if ((b0 == 0xFE && b1 == 0xFF) || (b0 == 0xFF && b1 == 0xFE) || b0 == 0 || b1 == 0) return "";
    }
    return Scanner(data, size).run();
}

std::string repeatedAttribute(const pugi::xml_document& doc) {
    std::vector<std::string_view> names;
    // Depth first, without recursion: a hostile document may nest deeply.
    pugi::xml_node n = doc.first_child();
    while (n) {
        if (n.type() == pugi::node_element && n.first_attribute() && n.first_attribute().next_attribute()) {
            names.clear();
            for (pugi::xml_attribute a : n.attributes()) names.emplace_back(a.name());
            std::sort(names.begin(), names.end());
            auto twice = std::adjacent_find(names.begin(), names.end());
            if (twice != names.end())
                return "attribute \"" + std::string(*twice) + "\" twice on element \"" + n.name() + "\"";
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
