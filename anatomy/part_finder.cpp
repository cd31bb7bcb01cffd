/*
 * Ranks organ entries against a typed query. Both sides go through the same folding and word
 * splitting, so matching is a plain comparison of bytes at the start of words. The entries are
 * prepared once, at the first query that has words, into a static index in menu order. Each search
 * then gives every indexed entry a tier, drops those that do not match and sorts the rest. A hit
 * holds just the system and entry numbers, by which the caller looks up the text.
 */
#include "anatomy/part_finder.h"

#include <algorithm>
#include <cstdint>

#include "anatomy/body_systems.h"
#include "anatomy/organ_texts.h"
#include "host/ui/rich_text.h"

namespace anatomy {

namespace {

// An inclusive range of code points with one replacement, capitals and small letters alike. A
// replacement may be two letters, or a space, which splits the word, as for 0xD7 and 0xF7.
struct Fold {
    char32_t first, last;
    const char* to;
};

// Latin-1 Supplement and Latin Extended-A letters by their plain spelling.
constexpr Fold kFolds[] = {
    {0xC0, 0xC5, "a"},   {0xC6, 0xC6, "ae"},  {0xC7, 0xC7, "c"},   {0xC8, 0xCB, "e"},   {0xCC, 0xCF, "i"},
    {0xD0, 0xD0, "d"},   {0xD1, 0xD1, "n"},   {0xD2, 0xD6, "o"},   {0xD7, 0xD7, " "},   {0xD8, 0xD8, "o"},
    {0xD9, 0xDC, "u"},   {0xDD, 0xDD, "y"},   {0xDE, 0xDE, "th"},  {0xDF, 0xDF, "ss"},  {0xE0, 0xE5, "a"},
    {0xE6, 0xE6, "ae"},  {0xE7, 0xE7, "c"},   {0xE8, 0xEB, "e"},   {0xEC, 0xEF, "i"},   {0xF0, 0xF0, "d"},
    {0xF1, 0xF1, "n"},   {0xF2, 0xF6, "o"},   {0xF7, 0xF7, " "},   {0xF8, 0xF8, "o"},   {0xF9, 0xFC, "u"},
    {0xFD, 0xFD, "y"},   {0xFE, 0xFE, "th"},  {0xFF, 0xFF, "y"},   {0x100, 0x105, "a"}, {0x106, 0x10D, "c"},
    {0x10E, 0x111, "d"}, {0x112, 0x11B, "e"}, {0x11C, 0x123, "g"}, {0x124, 0x127, "h"}, {0x128, 0x131, "i"},
    {0x132, 0x133, "ij"}, {0x134, 0x135, "j"}, {0x136, 0x138, "k"}, {0x139, 0x142, "l"}, {0x143, 0x14B, "n"},
    {0x14C, 0x151, "o"}, {0x152, 0x153, "oe"}, {0x154, 0x159, "r"}, {0x15A, 0x161, "s"}, {0x162, 0x167, "t"},
    {0x168, 0x173, "u"}, {0x174, 0x175, "w"}, {0x176, 0x178, "y"}, {0x179, 0x17E, "z"}, {0x17F, 0x17F, "s"},
};

// Decodes one UTF-8 character at `i` and moves past it; a malformed byte is passed over alone.
char32_t next(std::string_view s, std::size_t& i) {
    auto b = static_cast<unsigned char>(s[i]);
    // The lead byte sets the length. A stray continuation byte (0x80 to 0xBF) counts as length 1
    // and is returned as it is. The caller must keep i below s.size().
    std::size_t n = b >= 0xF0 ? 4 : b >= 0xE0 ? 3 : b >= 0xC0 ? 2 : 1;
    if (n == 1 || i + n > s.size()) {
        ++i;
        return b;
    }
    // The mask keeps the lead byte's payload bits: 0x1F for two bytes, 0x0F for three, 0x07 for
    // four. The bytes C3 89 give 3, then 3 * 64 + 9 = 0xC9.
    char32_t cp = b & (0x3F >> (n - 1));
    for (std::size_t k = 1; k < n; ++k) {
        auto c = static_cast<unsigned char>(s[i + k]);
        if ((c & 0xC0) != 0x80) {
            // Only the lead byte is passed over, so a character that starts at the byte which
            // broke the sequence is still read.
            ++i;
            return b;
        }
        cp = (cp << 6) | (c & 0x3F);
    }
    i += n;
    return cp;
}

bool wordByte(char c) {
    auto u = static_cast<unsigned char>(c);
    // Bytes from 0x80 up count as letters, which keeps words of other scripts whole. Capitals need
    // no test because words folds the text first.
    return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || u >= 0x80;
}

std::vector<std::string> words(std::string_view text) {
    std::string folded = foldForSearch(text);
    std::vector<std::string> out;
    std::size_t i = 0;
    while (i < folded.size()) {
        while (i < folded.size() && !wordByte(folded[i])) ++i;
        std::size_t start = i;
        while (i < folded.size() && wordByte(folded[i])) ++i;
        // start equals i when only separators were left at the end; without the test that would
        // add an empty word.
        if (i > start) out.push_back(folded.substr(start, i - start));
    }
    return out;
}

std::string joined(const std::vector<std::string>& ws) {
    std::string s;
    for (const std::string& w : ws) s += (s.empty() ? "" : " ") + w;
    return s;
}

bool beginsAny(const std::string& prefix, const std::vector<std::string>& ws) {
    return std::any_of(ws.begin(), ws.end(), [&](const std::string& w) { return w.starts_with(prefix); });
}

struct Indexed {
    PartHit hit;
    // In bytes of the title before folding; it orders entries of equal tier among the title
    // matches.
    std::size_t titleLength = 0;
    std::string title, text;  // their words, joined by single spaces
    std::vector<std::string> titleWords, textWords;
};

const std::vector<Indexed>& index() {
    static const std::vector<Indexed> all = [] {
        std::vector<Indexed> out;
        for (int s = 0; s < kAnatomySystemCount; ++s) {
            const auto& entries = organEntries(anatomySystems()[s].screen);
            for (std::size_t k = 0; k < entries.size(); ++k) {
                Indexed e;
                e.hit = {s, static_cast<int>(k)};
                std::string title = organTitle(entries[k]);
                e.titleLength = title.size();
                e.titleWords = words(title);
                e.title = joined(e.titleWords);
                e.textWords = words(host::ui::stripRichText(entries[k]));
                // The leading space lets tierOf search for a space plus the phrase, so a match
                // begins at a word: "rib" is found in "the ribs" but not in "scribe".
                e.text = " " + joined(e.textWords);
                out.push_back(std::move(e));
            }
        }
        return out;
    }();
    return all;
}

// One past the worst tier, 5; a lower tier is a better match.
constexpr int kNoMatch = 6;

int tierOf(const Indexed& e, const std::vector<std::string>& query, const std::string& phrase) {
    if (e.title == phrase) return 0;
    if (e.title.starts_with(phrase)) return 1;
    bool allTitle = true, anyTitle = false;
    for (const std::string& q : query) {
        bool inTitle = beginsAny(q, e.titleWords);
        // One query word found in neither title nor text rules the entry out, however well the
        // others match.
        if (!inTitle && !beginsAny(q, e.textWords)) return kNoMatch;
        allTitle = allTitle && inTitle;
        anyTitle = anyTitle || inTitle;
    }
    // With the title "left lung", the query "lef" has already returned 1, "lung left" gives 2, and
    // "lung" with a word found only in the text gives 3.
    if (allTitle) return 2;
    if (anyTitle) return 3;
    // The words side by side in the text, as typed, before words scattered through it.
    return e.text.find(" " + phrase) != std::string::npos ? 4 : 5;
}

}  // namespace

std::string foldForSearch(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    std::size_t i = 0;
    while (i < text.size()) {
        std::size_t start = i;
        char32_t cp = next(text, i);
        if (cp < 0x80) {
            out += static_cast<char>(cp >= 'A' && cp <= 'Z' ? cp - 'A' + 'a' : cp);
            continue;
        }
        if (i - start == 1) {  // a byte that begins no character: kept
            out += text[start];
            continue;
        }
        // Dropping these makes a plain e followed by a combining acute fold to the same "e" as the
        // single accented character.
        if (cp >= 0x300 && cp <= 0x36F) continue;  // combining accents
        const Fold* f = std::find_if(std::begin(kFolds), std::end(kFolds),
                                     [cp](const Fold& k) { return cp >= k.first && cp <= k.last; });
        if (f != std::end(kFolds)) out += f->to;
        else out.append(text.substr(start, i - start));
    }
    return out;
}

std::vector<PartHit> findParts(std::string_view query) {
    std::vector<std::string> q = words(query);
    // Blanks or punctuation alone end here. tierOf relies on it: every title starts with an empty
    // phrase, so each entry would get a title tier.
    if (q.empty()) return {};
    const std::string phrase = joined(q);
    struct Ranked {
        int tier;
        std::size_t length;
        PartHit hit;
    };
    std::vector<Ranked> ranked;
    for (const Indexed& e : index()) {
        int tier = tierOf(e, q, phrase);
        // Tiers 3 to 5 get length 0, so within each of them the entries tie and title length plays
        // no part.
        if (tier < kNoMatch) ranked.push_back({tier, tier <= 2 ? e.titleLength : 0, e.hit});
    }
    // The sort must be stable: entries equal in tier and length keep the index's menu order.
    std::stable_sort(ranked.begin(), ranked.end(), [](const Ranked& a, const Ranked& b) {
        return a.tier != b.tier ? a.tier < b.tier : a.length < b.length;
    });
    std::vector<PartHit> out;
    for (const Ranked& r : ranked) out.push_back(r.hit);
    return out;
}

}  // namespace anatomy
