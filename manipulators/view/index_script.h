#pragma once
// A label on an area: shows the area's novelty level as a whole number.
#include "host/core/world.h"

namespace manipulators {

class IndexScript final : public host::Behaviour<IndexScript> {
public:
    // The TextMesh on this object shows LevelOriginality of the AreaScript on the parent,
    // rounded (halves away from zero). Nothing when either is missing.
    void update();
};

}  // namespace manipulators
