/*
 * Checks the two stages of coloured text: markup is parsed into runs of one colour each, and the
 * runs are laid out into lines of placed pieces. Widths come from a measuring function passed in
 * by the caller, so the tests use simple rules in place of a font and the breaks can be worked out
 * by hand.
 */
#include <gtest/gtest.h>

#include "host/ui/rich_text.h"

using namespace host;
using namespace host::ui;

namespace {
const Color kWhite{1, 1, 1, 1}, kRed{1, 0, 0, 1};

// Every character is 10 units wide at any size.
float fixedWidth(std::string_view s, float) { return 10.0f * static_cast<float>(s.size()); }

// Joins the pieces of each line. The count comes from the line widths, because a blank line may
// have no piece to show for it.
std::vector<std::string> lines(const TextLayout& l) {
    std::vector<std::string> out(l.lineWidths.size());
    for (const auto& p : l.pieces) out[static_cast<std::size_t>(p.line)] += p.text;
    return out;
}
}  // namespace

TEST(UiRichText, ColourTagsSplitTheTextIntoRunsAndLineBreaksEndThem) {
    auto runs = parseRichText("\n<color=red>Skull:</color>\nThe skull.", kWhite);
    // The third member is set for text inside a colour tag. Line breaks form runs of their own,
    // outside the tag here.
    std::vector<TextRun> expected{{"\n", kWhite}, {"Skull:", kRed, true}, {"\n", kWhite}, {"The skull.", kWhite}};
    EXPECT_EQ(runs, expected);
    EXPECT_EQ(stripRichText("\n<color=red>Skull:</color>\nThe skull."), "\nSkull:\nThe skull.");
}

TEST(UiRichText, NestedHexAndStyleTagsAndWhatIsNotATagShowsAsWritten) {
    auto runs = parseRichText("a<color=#00ff00>b<color=#0000FF80>c</color>d</color><b>e</b>", kWhite);
    ASSERT_EQ(runs.size(), 5u);
    EXPECT_EQ(runs[0], (TextRun{"a", kWhite}));
    EXPECT_EQ(runs[1], (TextRun{"b", Color{0, 1, 0, 1}, true}));
    EXPECT_EQ(runs[2].text, "c");
    // The last two of the eight hex digits are the alpha: 80 in hex is 128.
    EXPECT_NEAR(runs[2].color.a, 128 / 255.0f, 1e-6);
    EXPECT_EQ(runs[3], (TextRun{"d", Color{0, 1, 0, 1}, true}));  // back to the outer colour
    // The bold tag is removed but changes neither the colour nor the mark for tagged text.
    EXPECT_EQ(runs[4], (TextRun{"e", kWhite}));
    struct Case {
        const char* markup;
        const char* shown;
    };
    // A tag shows as written when it is unknown, has a bad colour, closes nothing or is cut off. A
    // good colour tag that is never closed still counts as a tag. Quotes around the colour and
    // three-digit hex are accepted.
    for (auto c : {Case{"1 < 2", "1 < 2"}, Case{"</color>x", "</color>x"}, Case{"<color=nope>x", "<color=nope>x"},
                   Case{"<color=red>open", "open"}, Case{"<size=3>x", "<size=3>x"}, Case{"<color=\"red\">q</color>", "q"},
                   Case{"<color=#f00>q</color>", "q"}, Case{"<color=red", "<color=red"}})
        EXPECT_EQ(stripRichText(c.markup), c.shown) << c.markup;
    Color c;
    EXPECT_TRUE(parseColor("RED", c));
    // Colour names ignore case, but five hex digits are no valid length and "g" is no hex digit.
    EXPECT_FALSE(parseColor("#12345", c));
    EXPECT_FALSE(parseColor("#ggg", c));
}

TEST(UiRichText, LinesWrapBetweenWordsKeepBlankLinesAndLeadingSpaces) {
    auto runs = parseRichText("<color=red>Title:</color>\n alpha beta gamma\n\nlast", kWhite);
    // At 10 a character the limit is 12 characters. " alpha beta" has 11 and gives 110; adding "
    // gamma" would make 17, so that word starts the next line without its space.
    TextLayout l = layoutRuns(runs, 10, 120, fixedWidth);
    EXPECT_EQ(lines(l), (std::vector<std::string>{"Title:", " alpha beta", "gamma", "", "last"}));
    EXPECT_EQ(l.lineWidths[1], 110);
    // Five lines, the blank one included, each 1.25 times the size of 10.
    EXPECT_FLOAT_EQ(l.height(), 5 * 12.5f);
    EXPECT_EQ(l.pieces[0].color, kRed);
    // A word longer than the line stands alone; no width means no wrapping.
    EXPECT_EQ(lines(layoutRuns(parseRichText("a verylongword b", kWhite), 10, 50, fixedWidth)),
              (std::vector<std::string>{"a", "verylongword", "b"}));
    EXPECT_EQ(lines(layoutRuns(parseRichText("a b c", kWhite), 10, 0, fixedWidth)), (std::vector<std::string>{"a b c"}));
}

TEST(UiRichText, AWordInTwoColoursWrapsAsOneWord) {
    auto runs = parseRichText("abcd <color=red>ef</color>gh", kWhite);
    // Six characters fit. "abcd" with the space and the joined "efgh" would need nine, so both
    // colours move down together.
    TextLayout l = layoutRuns(runs, 10, 60, fixedWidth);
    ASSERT_EQ(lines(l), (std::vector<std::string>{"abcd", "efgh"}));
    ASSERT_EQ(l.pieces.size(), 3u);
    EXPECT_EQ(l.pieces[1].color, kRed);
    // "gh" follows directly on the two characters of "ef", 2 * 10 from the start of the line.
    EXPECT_EQ(l.pieces[2].x, 20);
}

TEST(UiRichText, AParagraphWhollyInColourTagsIsAHeadingSetAtTheHeadingSize) {
    // Tagged in the text's own colour counts as well; a line with one plain word does not.
    auto runs = parseRichText("\n<color=red>Skull:</color>\nThe <color=red>skull</color>.\n<color=white>Function:</color>\n", kWhite);
    // Headings are set at 16, so their lines are 16 * 1.25 = 20 high, against 12.5 for the others.
    // Each top is the sum of the heights above it, and 65 + 12.5 gives the total of 77.5.
    TextLayout l = layoutRuns(runs, 10, 0, fixedWidth, 1.25f, 16);
    EXPECT_EQ(lines(l), (std::vector<std::string>{"", "Skull:", "The skull.", "Function:", ""}));
    EXPECT_EQ(l.lineHeights, (std::vector<float>{12.5f, 20, 12.5f, 20, 12.5f}));
    EXPECT_EQ(l.lineTops, (std::vector<float>{0, 12.5f, 32.5f, 45, 65}));
    EXPECT_FLOAT_EQ(l.height(), 77.5f);
    for (const PlacedRun& p : l.pieces) EXPECT_EQ(p.size, p.line == 1 || p.line == 3 ? 16 : 10) << p.text;
    // Without a heading size every line is set alike.
    TextLayout plain = layoutRuns(runs, 10, 0, fixedWidth);
    EXPECT_EQ(plain.lineHeights, (std::vector<float>(5, 12.5f)));
}

TEST(UiRichText, AHeadingIsMeasuredAndWrappedAtItsOwnSize) {
    // Characters as wide as the font size: at 10 "Left Main" would fit in 100, at 20 no two
    // words do.
    auto sized = [](std::string_view t, float size) { return size * static_cast<float>(t.size()); };
    auto runs = parseRichText("<color=red>Left Main Stem</color>\nLeft Main Stem", kWhite);
    // As a heading "Left Main" takes 9 * 20 = 180, too wide for 100. As plain text it takes 90 and
    // fits, and adding " Stem" would make 140. The line spacing of 1 makes each height equal the
    // font size.
    TextLayout l = layoutRuns(runs, 10, 100, sized, 1.0f, 20);
    EXPECT_EQ(lines(l), (std::vector<std::string>{"Left", "Main", "Stem", "Left Main", "Stem"}));
    EXPECT_EQ(l.lineHeights, (std::vector<float>{20, 20, 20, 10, 10}));
    EXPECT_EQ(l.lineWidths[0], 80);
}
