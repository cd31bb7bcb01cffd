/*
 * Key input in update() changes the mode flags and the selection, and onGui() edits the force of
 * whichever cell is selected at that moment. The mode setters also recolour captions, and the edit
 * one re-tags the cells, so writing the flag fields directly would leave those stale. Each of the
 * three keys drops the selection, which hides the slider.
 */
#include "sim/receptors/eye_f1.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "host/gui/gui.h"
#include "host/input/input.h"
#include "host/render/render.h"
#include "sim/receptors/line_num_eye.h"

namespace sim {

namespace {
constexpr host::Color32 kLit{240, 240, 89, 204};
constexpr host::Color32 kDim{255, 255, 255, 30};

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
    colorCaption(TextF2, value ? kLit : kDim);
}

void EyeF1::EditBool(bool value) {
    _EditBool = value;
    colorCaption(TextF3, value ? kLit : kDim);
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
    host::Color32 c = held ? kLit : kDim;
    if (auto* s = object().getComponent<host::SpriteRenderer>()) s->color = c.toColor();
    colorCaption(TextF1, c);
    if (held) SelectReceptor(nullptr);
    // While repeat mode stays on, the end of update() runs the cells every frame, so a press must
    // not run them twice.
    if (in.getKeyDown(Code1) && !RepetBool()) RunEye();
    if (in.getKeyDown(Code2)) {
        SelectReceptor(nullptr);
        RepetBool(!RepetBool());
    }
    if (in.getKeyDown(Code3)) {
        SelectReceptor(nullptr);
        EditBool(!EditBool());
    }
    // Read after the toggle above, so switching repeat on already runs the cells in that same
    // frame.
    if (RepetBool()) RunEye();
}

void EyeF1::onGui() {
    host::Gui* gui = world().gui();
    host::Object* cell = SelectReceptor();
    if (!gui || !cell) return;
    auto* eye = cell->getComponent<LineNumEye>();
    if (!eye) return;
    float h = gui->screenHeight();
    // Written back every pass, moved or not, which also restores the cell's colour.
    float v = gui->horizontalSlider({5, h - 15, 200, 30}, eye->Force(), 0, 1);
    eye->_Force = std::clamp(v, 0.0f, 1.0f);
    eye->SelectOff();
    gui->label({5, h - 35, 300, 30}, cell->name() + " - Force : " + twoDecimals(eye->_Force) + "; Time " +
                                         twoDecimals(1 - eye->_Force));
}

}  // namespace sim
