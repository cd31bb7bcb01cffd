#pragma once
// The eye: runs its cells on a key, or every frame in repeat mode; in edit mode its cells are
// tagged for the editor to bind. A selected cell's force is edited with a slider.
#include <string>
#include <vector>

#include "host/core/world.h"

namespace sim {

class EyeF1 final : public host::Behaviour<EyeF1> {
public:
    // Its force slider and label give way to the panels' controls, so they draw after them.
    static constexpr bool drawsGuiLast = true;
    // The eye's sprite and a lit caption while the run key is held (a caption also while its
    // mode is on); the sprite otherwise, faint.
    static constexpr host::Color32 kLit{240, 240, 89, 204};
    static constexpr host::Color32 kDim{255, 255, 255, 30};
    // A caption that is not lit: grey, still readable on the dark plate the scene gives it.
    static constexpr host::Color32 kCaptionOff{190, 190, 190, 255};

    // Key names as host::Input knows them ("F1", "A", ...).
    std::string Code1;  // each press runs the eye once
    std::string Code2;  // toggles repeat mode
    std::string Code3;  // toggles edit mode
    // Captions of the three keys (objects with a TextMesh), lit while the key or mode is on.
    host::Ref<host::Object> TextF1, TextF2, TextF3;
    // The cells, in the order in which they run.
    std::vector<host::Ref<host::Object>> EyeBox;
    bool _RepetBool = false;
    bool _EditBool = false;
    host::Ref<host::Object> _SelectReceptor;

    bool RepetBool() const { return _RepetBool; }
    void RepetBool(bool value);
    bool EditBool() const { return _EditBool; }
    // Also re-tags every cell: "EyeEdit" in edit mode, "Eye" otherwise.
    void EditBool(bool value);
    host::Object* SelectReceptor() const { return _SelectReceptor.get(); }
    // The previous cell goes back to scale (40, 40, 1), the new one (if any) to (45, 45, 1).
    void SelectReceptor(host::Object* cell);

    // Sends "RunRun" to every cell, in order.
    void RunEye();

    // Where the last GUI pass drew the force slider and its label together (the label's top
    // to the slider's foot), or an empty rectangle while no cell is selected.
    host::Rect forcePlace;

    // Key handling.
    void update();
    // The force slider and its label, while a cell is selected: at their own place, or at the
    // nearest place where they cover no control drawn before them in the pass.
    void onGui();

    template <class V>
    void refs(V& v) {
        v(TextF1);
        v(TextF2);
        v(TextF3);
        v(EyeBox);
        v(_SelectReceptor);
    }
};

}  // namespace sim
