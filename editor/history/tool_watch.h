#pragma once
// Records the edits that other parts carry out themselves: a drag of a gizmo's move arrows or
// size handles (one step per drag, when it ends) and a layer that the target cursor made with
// Return. A component on "Manager"; it looks at the few handles and the cursor each frame.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "host/core/world.h"

namespace editor {

class ToolWatch final : public host::Behaviour<ToolWatch> {
public:
    void start() override;
    void update() { watch(); }
    // Records what ended or was made since the last look (the shortcuts look first, so that
    // an undo in the same frame finds it).
    void watch();

private:
    struct Drag {
        host::Ref<host::Object> tool;
        host::Vec3 start;
        std::array<float, 4> sizes{};  // S, H, L, Radiys of the area gizmo
    };
    std::vector<Drag> drags_;
    std::uint64_t layersSeen_ = 0;
    void watchDrags();
    void watchLayers();
};

}  // namespace editor
