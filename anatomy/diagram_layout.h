#pragma once
// Where the pieces of a labelled diagram go: the figure scaled to fit between two columns of
// labels; each part's marker at its place on the figure; each label in the column on its
// marker's side, as near the marker's height as the others leave room for, with the point
// where its leader line to the marker starts.
#include <vector>

#include "host/core/math.h"

namespace anatomy {

struct DiagramLabel {
    host::Rect rect;
    bool left = false;
    host::Vec2 anchor;  // on the label's edge towards the figure, halfway down
};

struct DiagramLayout {
    host::Rect figure;  // where the figure is drawn
    float scale = 1;    // figure units to diagram units
    std::vector<host::Vec2> markers;     // by part
    std::vector<DiagramLabel> labels;    // by part
};

// `places` are in figure units; `area` and the result in the diagram's units. Labels are
// `labelWidth` wide, `gap` away from the figure's box, and between `minSlot` and `maxSlot`
// high. A part within `tie` of the figure's middle goes to the column with fewer labels so
// far; a column never takes more labels than fit at `minSlot` (the parts nearest the middle
// cross over).
DiagramLayout layoutDiagram(host::Vec2 figureSize, const std::vector<host::Vec2>& places, host::Rect area,
                            float labelWidth, float gap, float minSlot = 34, float maxSlot = 40, float tie = 3);

}  // namespace anatomy
