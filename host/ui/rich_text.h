#pragma once
// Rich-text markup of the retained UI's texts: <color=NAME> or <color=#RRGGBB[AA]> ...
// </color> (nested), <b>...</b> and <i>...</i> (accepted, shown plain), and line breaks.
// A tag that is not one of these, or a closing tag with nothing open, shows as written.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "host/core/math.h"

namespace host::ui {

// A stretch of text in one colour; `text` holds no tags.
struct TextRun {
    std::string text;
    Color color;
    bool tagged = false;  // inside a colour tag
    friend bool operator==(const TextRun&, const TextRun&) = default;
};

// Splits markup into runs of one colour; runs never span a line break ('\n' ends a run and
// is kept at its end). Adjacent runs of the same colour, both tagged or both not, are merged.
std::vector<TextRun> parseRichText(std::string_view markup, Color base);
// The text as shown, tags removed.
std::string stripRichText(std::string_view markup);
// A colour name (red, green, blue, white, black, yellow, cyan/aqua, magenta/fuchsia, grey/gray,
// orange, purple, brown, lime, maroon, navy, olive, silver, teal, lightblue, darkblue) or
// #RGB, #RGBA, #RRGGBB, #RRGGBBAA. Returns false when it is neither.
bool parseColor(std::string_view text, Color& out);

// A laid-out piece of text: a run fragment on a line, at an offset from the line's start,
// at a font size.
struct PlacedRun {
    std::string text;
    Color color;
    int line = 0;
    float x = 0;
    float size = 0;
};
// Lines are one per entry of each vector, empty lines included, top to bottom.
struct TextLayout {
    std::vector<PlacedRun> pieces;
    std::vector<float> lineWidths;
    std::vector<float> lineTops;     // from the top of the text
    std::vector<float> lineHeights;  // the line's font size times the line spacing
    float height() const { return lineTops.empty() ? 0 : lineTops.back() + lineHeights.back(); }
};
// Measures the width of a piece of text at a font size.
using MeasureText = std::function<float(std::string_view text, float fontSize)>;

// Breaks runs into lines: at every '\n', and (when maxWidth > 0) between words so no line is
// wider than maxWidth unless one word alone is. Spaces where a line wraps are dropped; spaces
// that begin a paragraph stay. A paragraph (the text between two line breaks) whose words
// are all inside colour tags is a heading: with headingSize > 0 it is set at that size, all
// else at fontSize.
TextLayout layoutRuns(const std::vector<TextRun>& runs, float fontSize, float maxWidth, const MeasureText& measure,
                      float lineSpacing = 1.25f, float headingSize = 0);

}  // namespace host::ui
