#pragma once
// Contrast between a text colour and what lies behind it, as the web's accessibility
// guidelines measure it (1:1 to 21:1; 4.5:1 is their floor for body text), and the least
// change of a text colour that reaches a given contrast.
#include "host/core/math.h"

namespace host::ui {

// `top` drawn over `bottom` with its alpha, as the renderer blends; the result has
// `bottom`'s alpha.
Color over(Color top, Color bottom);

// The relative luminance of a colour's sRGB components (alpha ignored), 0 to 1.
float relativeLuminance(Color c);
// The contrast between two opaque colours, 1 to 21.
float contrastRatio(Color a, Color b);

// `text` when, drawn over the opaque `backdrop`, it reaches `ratio`; otherwise `text` mixed
// towards white (on a dark backdrop; towards black on a light one) just far enough to reach
// it, in the 8-bit steps the screen shows, or all the way when even that falls short. The
// alpha stays.
Color readableOn(Color text, Color backdrop, float ratio);

}  // namespace host::ui
