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
    friend bool operator==(const TextRun&, const TextRun&) = default;
};

// Splits markup into runs of one colour; runs never span a line break ('\n' ends a run and
// is kept at its end). Adjacent runs of the same colour are merged.
std::vector<TextRun> parseRichText(std::string_view markup, Color base);
// The text as shown, tags removed.
std::string stripRichText(std::string_view markup);
// A colour name (red, green, blue, white, black, yellow, cyan/aqua, magenta/fuchsia, grey/gray,
// orange, purple, brown, lime, maroon, navy, olive, silver, teal, lightblue, darkblue) or
// #RGB, #RGBA, #RRGGBB, #RRGGBBAA. Returns false when it is neither.
bool parseColor(std::string_view text, Color& out);

// A laid-out piece of text: a run fragment on a line, at an offset from the line's start.
struct PlacedRun {
    std::string text;
    Color color;
    int line = 0;
    float x = 0;
};
struct TextLayout {
    std::vector<PlacedRun> pieces;
    std::vector<float> lineWidths;  // one per line, empty lines included
    float lineHeight = 0;
    float height() const { return lineHeight * static_cast<float>(lineWidths.size()); }
};
// Measures the width of a piece of text at a font size.
using MeasureText = std::function<float(std::string_view text, float fontSize)>;

// Breaks runs into lines: at every '\n', and (when maxWidth > 0) between words so no line is
// wider than maxWidth unless one word alone is. Spaces where a line wraps are dropped; spaces
// that begin a paragraph stay.
TextLayout layoutRuns(const std::vector<TextRun>& runs, float fontSize, float maxWidth, const MeasureText& measure,
                      float lineSpacing = 1.25f);

}  // namespace host::ui
