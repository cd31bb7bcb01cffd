/*
 * Parses colour markup into runs and sets runs into lines. One scanner, walk, decides what counts
 * as a tag; parseRichText and stripRichText differ only in what they do with the pieces it
 * reports, so they agree on which characters are shown. layoutRuns cuts the runs into words,
 * spaces and breaks, sizes each paragraph, then places the words. It measures through a callback
 * and so needs no font code.
 */
#include "host/ui/rich_text.h"

#include <array>
#include <cctype>

namespace host::ui {

namespace {

struct NamedColor {
    std::string_view name;
    Color color;
};

constexpr Color rgb(int r, int g, int b) { return {r / 255.0f, g / 255.0f, b / 255.0f, 1}; }

// The length is written by hand and must change with the list: too small does not compile, too
// large leaves entries with an empty name.
const std::array<NamedColor, 22> kNamed{{
    {"red", rgb(255, 0, 0)},         {"green", rgb(0, 128, 0)},     {"blue", rgb(0, 0, 255)},
    {"white", rgb(255, 255, 255)},   {"black", rgb(0, 0, 0)},       {"yellow", rgb(255, 255, 0)},
    {"cyan", rgb(0, 255, 255)},      {"aqua", rgb(0, 255, 255)},    {"magenta", rgb(255, 0, 255)},
    {"fuchsia", rgb(255, 0, 255)},   {"grey", rgb(128, 128, 128)},  {"gray", rgb(128, 128, 128)},
    {"orange", rgb(255, 165, 0)},    {"purple", rgb(128, 0, 128)},  {"brown", rgb(165, 42, 42)},
    {"lime", rgb(0, 255, 0)},        {"maroon", rgb(128, 0, 0)},    {"navy", rgb(0, 0, 128)},
    {"olive", rgb(128, 128, 0)},     {"silver", rgb(192, 192, 192)}, {"teal", rgb(0, 128, 128)},
    {"lightblue", rgb(173, 216, 230)},
}};

// Returns -1 for anything else. parseColor rejects such characters before it does arithmetic with
// the digits.
int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

bool equalsNoCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

bool startsWith(std::string_view s, std::size_t at, std::string_view prefix) {
    // Needs `at` to be no greater than s.size(), or the subtraction wraps round. walk passes only
    // indexes inside the string.
    return s.size() - at >= prefix.size() && s.compare(at, prefix.size(), prefix) == 0;
}

// The tags that only change the style, which is not shown.
constexpr std::array<std::string_view, 4> kStyleTags{"<b>", "</b>", "<i>", "</i>"};

// Walks markup and reports text with its colour, whether it is inside a colour tag, and every
// line break.
template <class Emit>
void walk(std::string_view s, Color base, Emit&& emit) {
    // Open colours, innermost last. With blue opened inside red, closing blue returns to red, and
    // closing red returns to `base`.
    std::vector<Color> stack;
    auto current = [&] { return stack.empty() ? base : stack.back(); };
    std::size_t i = 0;
    while (i < s.size()) {
        if (s[i] == '<') {
            if (startsWith(s, i, "<color=")) {
                std::size_t close = s.find('>', i);
                if (close != std::string_view::npos) {
                    // Skips the 7 characters of the opening, up to and including the equals sign.
                    std::string_view value = s.substr(i + 7, close - i - 7);
                    // Quotes are dropped only as a matching pair; the size test keeps a lone quote
                    // from counting as both ends.
                    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
                        value.back() == value.front())
                        value = value.substr(1, value.size() - 2);
                    Color c;
                    // When the colour is unknown, `i` has not moved, so control falls through and
                    // the tag is reported as plain text.
                    if (parseColor(value, c)) {
                        stack.push_back(c);
                        i = close + 1;
                        continue;
                    }
                }
            } else if (startsWith(s, i, "</color>")) {
                // A closing tag with no colour open is shown as typed.
                if (!stack.empty()) {
                    stack.pop_back();
                    i += 8;
                    continue;
                }
            } else {
                // Style tags are dropped singly, paired or not, and only in the exact lower-case
                // spelling.
                bool matched = false;
                for (auto tag : kStyleTags)
                    if (startsWith(s, i, tag)) {
                        i += tag.size();
                        matched = true;
                        break;
                    }
                if (matched) continue;
            }
        }
        // Plain text up to the next tag candidate or line break.
        if (s[i] == '\n') {
            // A break is reported on its own, which lets parseRichText recognise it by comparing
            // with a single newline.
            emit(std::string_view("\n"), current(), !stack.empty());
            ++i;
            continue;
        }
        // Starts at i + 1 because s[i] may be a '<' that was no tag; searching from `i` would find
        // it again and the loop would never advance. "a < b" is reported as "a " and "< b".
        std::size_t stop = s.find_first_of("<\n", i + 1);
        if (stop == std::string_view::npos) stop = s.size();
        emit(s.substr(i, stop - i), current(), !stack.empty());
        i = stop;
    }
}

}  // namespace

// `out` is written only on success, so after a failure the caller still has its old colour.
bool parseColor(std::string_view text, Color& out) {
    if (text.empty()) return false;
    if (text[0] == '#') {
        std::string_view h = text.substr(1);
        for (char c : h)
            if (hexDigit(c) < 0) return false;
        // Two digits make a byte: "80" is 8 * 16 + 0 = 128, about 0.5.
        auto pair = [&](std::size_t at) { return (hexDigit(h[at]) * 16 + hexDigit(h[at + 1])) / 255.0f; };
        // Multiplying by 17 repeats the digit: "8" gives 136, the same as "88", and "f" gives 255.
        auto single = [&](std::size_t at) { return hexDigit(h[at]) * 17 / 255.0f; };
        if (h.size() == 6 || h.size() == 8) {
            out = {pair(0), pair(2), pair(4), h.size() == 8 ? pair(6) : 1.0f};
            return true;
        }
        if (h.size() == 3 || h.size() == 4) {
            out = {single(0), single(1), single(2), h.size() == 4 ? single(3) : 1.0f};
            return true;
        }
        // Any other digit count is refused, including a '#' with nothing after it.
        return false;
    }
    for (const auto& n : kNamed)
        if (equalsNoCase(n.name, text)) {
            out = n.color;
            return true;
        }
    if (equalsNoCase(text, "darkblue")) {
        out = rgb(0, 0, 160);
        return true;
    }
    return false;
}

std::vector<TextRun> parseRichText(std::string_view markup, Color base) {
    std::vector<TextRun> runs;
    bool open = false;  // the last run may still grow
    walk(markup, base, [&](std::string_view text, Color c, bool tagged) {
        // Joins pieces that walk split at a dropped style tag or a stray '<', so a run ends only
        // at a change of colour or tagging, or after a break.
        if (open && runs.back().color == c && runs.back().tagged == tagged) {
            runs.back().text += text;
        } else {
            runs.push_back({std::string(text), c, tagged});
        }
        // A break may still join the run before it but then closes it: "a\nb" in one colour gives
        // the runs "a\n" and "b".
        open = text != "\n";
    });
    return runs;
}

// Line breaks stay in the result. The base colour passed on has no effect, as colours are ignored
// here.
std::string stripRichText(std::string_view markup) {
    std::string out;
    walk(markup, Color{}, [&](std::string_view text, Color, bool) { out += text; });
    return out;
}

// A maxWidth of 0 or less turns wrapping off, and a headingSize of 0 or less turns headings off.
// The result has at least one line even without runs, and lineWidths, lineTops and lineHeights
// hold one entry per line.
TextLayout layoutRuns(const std::vector<TextRun>& runs, float fontSize, float maxWidth, const MeasureText& measure,
                      float lineSpacing, float headingSize) {
    TextLayout out;

    // Words as sequences of coloured fragments; spaces and breaks between them.
    struct Fragment {
        std::string text;
        Color color;
        bool tagged;
    };
    struct Token {
        enum Kind { Word, Spaces, Break } kind;
        std::vector<Fragment> parts;
        float size = 0;
    };
    std::vector<Token> tokens;
    auto add = [&](Token::Kind kind, std::string_view text, const TextRun& r) {
        // A word whose colour changes in the middle stays one token with several fragments, so it
        // cannot be split across lines. Breaks are not merged, since each one starts a line.
        if (kind != Token::Break && !tokens.empty() && tokens.back().kind == kind) {
            auto& parts = tokens.back().parts;
            if (parts.back().color == r.color && parts.back().tagged == r.tagged) parts.back().text += text;
            else parts.push_back({std::string(text), r.color, r.tagged});
            return;
        }
        tokens.push_back({kind, {{std::string(text), r.color, r.tagged}}});
    };
    for (const TextRun& r : runs) {
        const std::string& t = r.text;
        std::size_t i = 0;
        while (i < t.size()) {
            if (t[i] == '\n') {
                add(Token::Break, "", r);
                ++i;
            } else if (t[i] == ' ') {
                std::size_t e = t.find_first_not_of(' ', i);
                if (e == std::string::npos) e = t.size();
                add(Token::Spaces, std::string_view(t).substr(i, e - i), r);
                i = e;
            } else {
                std::size_t e = t.find_first_of(" \n", i);
                if (e == std::string::npos) e = t.size();
                add(Token::Word, std::string_view(t).substr(i, e - i), r);
                i = e;
            }
        }
    }

    // The size of each paragraph's tokens: the heading size where every word is tagged.
    for (std::size_t begin = 0; begin <= tokens.size();) {
        std::size_t end = begin;
        // `heading` falls at the first untagged fragment of a word; spaces are not looked at.
        // `words` keeps a paragraph of spaces alone at the body size.
        bool words = false, heading = headingSize > 0;
        for (; end < tokens.size() && tokens[end].kind != Token::Break; ++end)
            if (tokens[end].kind == Token::Word) {
                words = true;
                for (const Fragment& f : tokens[end].parts) heading = heading && f.tagged;
            }
        const float size = words && heading ? headingSize : fontSize;
        for (std::size_t k = begin; k < end; ++k) tokens[k].size = size;
        if (end < tokens.size()) tokens[end].size = fontSize;
        // Steps over the break. After the last paragraph this is past tokens.size(), which ends
        // the loop.
        begin = end + 1;
    }

    int line = 0;
    float x = 0;
    bool wrapped = false;  // the current line began by wrapping, not at a break
    std::vector<float> lineSizes{0};  // 0 until a word is placed on the line
    out.lineWidths.push_back(0);
    // Spaces wait here until a word follows, so those at the end of a line add no width and do not
    // upset alignment. It points into `tokens`, which must not grow from here on.
    const Token* pendingSpaces = nullptr;
    auto place = [&](const Token& tok) {
        for (const Fragment& f : tok.parts) {
            float w = measure(f.text, tok.size);
            const PlacedRun* last = out.pieces.empty() ? nullptr : &out.pieces.back();
            // Neighbours with the same line, colour and size become one piece, which keeps the x
            // where it began.
            if (last && last->line == line && last->color == f.color && last->size == tok.size) {
                out.pieces.back().text += f.text;
            } else {
                out.pieces.push_back({f.text, f.color, line, x, tok.size});
            }
            x += w;
        }
        out.lineWidths[static_cast<std::size_t>(line)] = x;
        // A line holds words of a single paragraph, so each write stores the same size.
        lineSizes[static_cast<std::size_t>(line)] = tok.size;
    };
    auto width = [&](const Token& tok) {
        float w = 0;
        for (const Fragment& f : tok.parts) w += measure(f.text, tok.size);
        return w;
    };
    auto newLine = [&](bool byWrap) {
        ++line;
        x = 0;
        wrapped = byWrap;
        out.lineWidths.push_back(0);
        lineSizes.push_back(0);
    };
    for (const Token& tok : tokens) {
        switch (tok.kind) {
            case Token::Break:
                pendingSpaces = nullptr;
                newLine(false);
                break;
            case Token::Spaces:
                pendingSpaces = &tok;
                break;
            case Token::Word: {
                // `wrapped` is false at the start of the text and after a break, so spaces there
                // are kept as indentation.
                float spaceW = pendingSpaces && !(x == 0 && wrapped) ? width(*pendingSpaces) : 0;
                float w = width(tok);
                // With a limit of 100, x at 70, a space of 5 and a word of 30 the sum is 105, so
                // the word moves down and the space is dropped. The x > 0 test lets a word wider
                // than the limit overrun its own line instead of leaving an empty one above it.
                if (maxWidth > 0 && x > 0 && x + spaceW + w > maxWidth) {
                    newLine(true);
                    spaceW = 0;
                }
                if (spaceW > 0) place(*pendingSpaces);
                pendingSpaces = nullptr;
                place(tok);
                break;
            }
        }
    }
    // Each top is the sum of the heights above it. A line without words has size 0 and takes the
    // body size, so blank lines keep their height: 20-pixel text at spacing 1.25 has tops at 0, 25
    // and 50.
    float top = 0;
    for (float size : lineSizes) {
        out.lineTops.push_back(top);
        out.lineHeights.push_back((size > 0 ? size : fontSize) * lineSpacing);
        top += out.lineHeights.back();
    }
    return out;
}

}  // namespace host::ui
