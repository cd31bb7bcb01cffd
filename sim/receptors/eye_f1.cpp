#include "sim/receptors/eye_f1.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "host/gui/free_place.h"
#include "host/gui/gui.h"
#include "host/input/input.h"
#include "host/render/render.h"
#include "sim/receptors/line_num_eye.h"

namespace sim {

namespace {

void colorCaption(const host::Ref<host::Object>& caption, host::Color32 c) {
    if (host::Object* o = caption.get())
        if (auto* t = o->getComponent<host::TextMesh>()) t->color = c.toColor();
}

// Two decimals, halves rounded away from zero.
std::string twoDecimals(float v) {
    char buf[32];
    // Rounding first settles exact halves: 0.125 becomes 12.5, then 13, and prints as 0.13, where
    // "%.2f" alone may give 0.12.
    std::snprintf(buf, sizeof buf, "%.2f", std::round(static_cast<double>(v) * 100.0) / 100.0);
    return buf;
}
}  // namespace

void EyeF1::RepetBool(bool value) {
    _RepetBool = value;
    colorCaption(TextF2, value ? kLit : kCaptionOff);
}

void EyeF1::EditBool(bool value) {
    _EditBool = value;
    colorCaption(TextF3, value ? kLit : kCaptionOff);
    for (auto& cell : EyeBox)
        if (host::Object* o = cell.get()) o->setTag(value ? "EyeEdit" : "Eye");
}

void EyeF1::SelectReceptor(host::Object* cell) {
    // The old cell is restored before the new one grows, so selecting the same cell again leaves
    // it at 45, not 40.
    if (host::Object* old = _SelectReceptor.get()) old->setLocalScale({40, 40, 1});
    _SelectReceptor = host::Ref<host::Object>(cell);
    if (cell) cell->setLocalScale({45, 45, 1});
}

void EyeF1::RunEye() {
    for (auto& cell : EyeBox)
        if (host::Object* o = cell.get()) host::send(*o, "RunRun");
}

void EyeF1::update() {
    // Through host::Input, so keys typed into a GUI text field never reach the eye.
    const host::Input& in = host::Input::of(world());
    bool held = in.getKey(Code1);
    if (auto* s = object().getComponent<host::SpriteRenderer>()) s->color = (held ? kLit : kDim).toColor();
    colorCaption(TextF1, held ? kLit : kCaptionOff);
    if (held) SelectReceptor(nullptr);
    if (in.getKeyDown(Code1) && !RepetBool()) RunEye();
    if (in.getKeyDown(Code2)) {
        SelectReceptor(nullptr);
        RepetBool(!RepetBool());
    }
    if (in.getKeyDown(Code3)) {
        SelectReceptor(nullptr);
        EditBool(!EditBool());
    }
    if (RepetBool()) RunEye();
}

void EyeF1::onGui() {
    forcePlace = {};
    host::Gui* gui = world().gui();
    host::Object* cell = SelectReceptor();
    if (!gui || !cell) return;
    auto* eye = cell->getComponent<LineNumEye>();
    if (!eye) return;
    const float w = gui->screenWidth(), h = gui->screenHeight();
    // The label at (5, h - 35, 300, 30) over the slider at (5, h - 15, 200, 30), whose foot
    // lies below the screen's edge; wherever they go they go together, and may reach as far
    // below the edge.
    const host::Rect own{5, h - 35, 300, 50};
    forcePlace = host::nearestFreePlace(own, gui->placedRects(), {0, 0, w, h + 15});
    const float x = forcePlace.x, y = forcePlace.y;
    // Written back every pass, moved or not, which also restores the cell's colour.
    float v = gui->horizontalSlider({x, y + 20, 200, 30}, eye->Force(), 0, 1);
    eye->_Force = std::clamp(v, 0.0f, 1.0f);
    eye->SelectOff();
    gui->label({x, y, 300, 30}, cell->name() + " - Force : " + twoDecimals(eye->_Force) + "; Time " +
                                    twoDecimals(1 - eye->_Force));
}

}  // namespace sim
