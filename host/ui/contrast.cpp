/*
 * Measures contrast and searches for the smallest colour change that reaches a wanted ratio.
 * readableOn rounds colours to 8-bit steps before measuring, so the answer holds for what is
 * displayed.
 */
#include "host/ui/contrast.h"

#include <algorithm>
#include <cmath>

namespace host::ui {

namespace {

float linear(float c) {
    c = std::clamp(c, 0.0f, 1.0f);
    return c <= 0.04045f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f);
}

// The colour as the screen shows it: each channel in 8-bit steps.
Color quantised(Color c) {
    // For example 0.5 becomes 128 / 255, about 0.502.
    auto q = [](float v) { return std::round(std::clamp(v, 0.0f, 1.0f) * 255.0f) / 255.0f; };
    return {q(c.r), q(c.g), q(c.b), c.a};
}

Color mix(Color a, Color b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a};
}

}  // namespace

Color over(Color top, Color bottom) {
    const float a = std::clamp(top.a, 0.0f, 1.0f);
    return {top.r * a + bottom.r * (1 - a), top.g * a + bottom.g * (1 - a), top.b * a + bottom.b * (1 - a), bottom.a};
}

float relativeLuminance(Color c) { return 0.2126f * linear(c.r) + 0.7152f * linear(c.g) + 0.0722f * linear(c.b); }

float contrastRatio(Color a, Color b) {
    float la = relativeLuminance(a), lb = relativeLuminance(b);
    // The 0.05 keeps the division defined for black: white on black is 1.05 / 0.05 = 21.
    return (std::max(la, lb) + 0.05f) / (std::min(la, lb) + 0.05f);
}

Color readableOn(Color text, Color backdrop, float ratio) {
    // A translucent backdrop is first laid over black, since contrastRatio ignores alpha.
    backdrop = quantised(over(backdrop, {0, 0, 0, 1}));
    auto reaches = [&](Color c) { return contrastRatio(quantised(over(c, backdrop)), backdrop) >= ratio; };
    if (ratio <= 1 || reaches(text)) return text;
    const Color white{1, 1, 1, text.a}, black{0, 0, 0, text.a};
    const Color target = contrastRatio({1, 1, 1, 1}, backdrop) >= contrastRatio({0, 0, 0, 1}, backdrop) ? white : black;
    // Even the full mix falls short, often because of a low alpha, so the search below would have
    // no valid upper end.
    if (!reaches(target)) return target;
    // The contrast grows with the mix towards the target: halve the step to the least mix
    // that reaches the ratio.
    float lo = 0, hi = 1;
    for (int i = 0; i < 24; ++i) {
        float mid = (lo + hi) * 0.5f;
        (reaches(quantised(mix(text, target, mid))) ? hi : lo) = mid;
    }
    // hi starts at a mix known to reach the ratio and moves only to others that do, so it is
    // returned rather than lo.
    return quantised(mix(text, target, hi));
}

}  // namespace host::ui
