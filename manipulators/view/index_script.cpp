/*
 * Copies the parent area's LevelOriginality into this object's text at each update, so the label
 * needs no notice of changes; 2.5 shows as 3.
 */
#include "manipulators/view/index_script.h"

#include <cmath>
#include <string>

#include "host/render/render.h"
#include "sim/area_script.h"

namespace manipulators {

void IndexScript::update() {
    auto* text = object().getComponent<host::TextMesh>();
    host::Object* parent = object().parent();
    auto* area = parent ? parent->getComponent<sim::AreaScript>() : nullptr;
    if (!text || !area) return;
    text->text = std::to_string(std::lround(area->LevelOriginality));
}

}  // namespace manipulators
