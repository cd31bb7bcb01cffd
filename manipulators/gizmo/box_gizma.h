#pragma once
// Size handles of the area gizmo: dragged with the primary pointer along one world axis, never
// closer than 10 units to the gizmo's centre on their own side, reporting their distance from
// the centre to the gizmo ("ActionX", "ActionY", "ActionZ") in every frame of the drag.
#include <string_view>

#include "host/core/world.h"
#include "host/render/render.h"

namespace manipulators {

// Material colours of a size handle.
namespace handle_colors {
inline constexpr host::Color32 SizeIdle{255, 255, 0, 100};
inline constexpr host::Color32 SizeHover{255, 255, 0, 255};
}  // namespace handle_colors

// One size handle on axis 0 (X), 1 (Y) or 2 (Z). The object carries a mesh renderer (its
// material colour shows the state) and a collider; its parent is the gizmo object.
template <class Self, int Axis>
class BoxGizma : public host::Behaviour<Self> {
public:
    // Set in the scene: the handle on the plus side of its axis.
    bool Plus = true;
    // The handle's world position when the drag began.
    host::Vec3 position0;
    // Grab offset: the handle's position minus the point the pointer ray hit at the press.
    host::Vec3 position1;
    bool _ActionMouve = false;

    bool ActionMouve() const { return _ActionMouve; }
    // true begins a drag (records position0 and the grab offset); false only stores the flag.
    void ActionMouve(bool value);

    void start() override { ActionMouve(false); }
    void onMouseEnter() override;
    void onMouseExit() override;
    // Begins a drag only in the frame in which the primary button went down.
    void onMouseDown() override;
    // The drag step.
    void update();

    static constexpr int kAxis = Axis;
    static constexpr std::string_view kMessage = Axis == 0 ? "ActionX" : Axis == 1 ? "ActionY" : "ActionZ";

private:
    void paint(host::Color32 c);
};

class BoxGizmaX final : public BoxGizma<BoxGizmaX, 0> {};
class BoxGizmaY final : public BoxGizma<BoxGizmaY, 1> {};
class BoxGizmaZ final : public BoxGizma<BoxGizmaZ, 2> {};

extern template class BoxGizma<BoxGizmaX, 0>;
extern template class BoxGizma<BoxGizmaY, 1>;
extern template class BoxGizma<BoxGizmaZ, 2>;

// Whether the object carries a size handle that is being dragged.
bool sizeHandleDragged(const host::Object& handle);

}  // namespace manipulators
