#pragma once
// The pictures of the body systems' labelled diagrams: simple vector shapes in each figure's
// own units (0,0 at its top-left corner, `size` wide and high). The places of the parts on
// them are in anatomy/organ_texts.json, in the same units.
#include <string_view>
#include <vector>

#include "host/ui/elements.h"

namespace anatomy {

struct Figure {
    host::Vec2 size;
    std::vector<host::ui::Shape> shapes;  // back to front
};

// The figure of a screen component ("Skeleton", "HeartScript", ...); empty for another name.
const Figure& systemFigure(std::string_view screen);

}  // namespace anatomy
