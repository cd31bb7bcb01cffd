#pragma once
// The eye: runs its cells on a key, or every frame in repeat mode; in edit mode its cells are
// tagged for the editor to bind. A selected cell's force is edited with a slider.
#include <string>
#include <vector>

#include "host/core/world.h"

namespace sim {

class EyeF1 final : public host::Behaviour<EyeF1> {
public:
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

    // Key handling.
    void update();
    // The force slider and its label, while a cell is selected.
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
