#pragma once
// Move arrows: line-drawn arrows mounted as children of an object; dragging one with the
// primary pointer moves its parent along the arrow's world axis, without limits.
#include "host/core/world.h"
#include "host/render/render.h"

namespace manipulators {

// One move arrow on axis 0 (X, red), 1 (Y, green) or 2 (Z, blue). The arrow object and its
// partner each carry a line renderer; the arrow object carries a collider.
template <class Self, int Axis>
class GizmaEnter : public host::Behaviour<Self> {
public:
    // The arrow's world position when the drag began.
    host::Vec3 position0;
    // Grab offset: the arrow's position minus the point the pointer ray hit at the press.
    host::Vec3 position1;
    bool _ActionMouve = false;

    bool ActionMouve() const { return _ActionMouve; }
    // true begins a drag (records the grab, both lines in the drag colour); false paints both
    // lines idle.
    void ActionMouve(bool value);

    // Idle colours on both lines.
    void start() override { ActionMouve(false); }
    void onMouseEnter() override;
    // Idle colours on the arrow's own line only.
    void onMouseExit() override;
    // Begins a drag only in the frame in which the primary button went down.
    void onMouseDown() override;
    // The drag step: the parent follows the pointer along the axis.
    void update();

    // The arrow's colour at full strength.
    static constexpr host::Color32 kColor =
        Axis == 0 ? host::Color32{255, 0, 0, 255} : Axis == 1 ? host::Color32{0, 255, 0, 255} : host::Color32{0, 0, 255, 255};

private:
    host::Object* partnerObject() const { return static_cast<const Self*>(this)->partner(); }
    static void paint(host::Object* o, std::uint8_t startAlpha, std::uint8_t endAlpha);
    void paintIdle(bool withPartner);
};

class GizmaEnterX final : public GizmaEnter<GizmaEnterX, 0> {
public:
    // Partner line, coloured with the arrow's drag state.
    host::Ref<host::Object> X2;
    host::Object* partner() const { return X2.get(); }
    template <class V>
    void refs(V& v) {
        v(X2);
    }
};

class GizmaEnterY final : public GizmaEnter<GizmaEnterY, 1> {
public:
    host::Ref<host::Object> Y2;
    host::Object* partner() const { return Y2.get(); }
    template <class V>
    void refs(V& v) {
        v(Y2);
    }
};

class GizmaEnterZ final : public GizmaEnter<GizmaEnterZ, 2> {
public:
    host::Ref<host::Object> Z2;
    host::Object* partner() const { return Z2.get(); }
    template <class V>
    void refs(V& v) {
        v(Z2);
    }
};

extern template class GizmaEnter<GizmaEnterX, 0>;
extern template class GizmaEnter<GizmaEnterY, 1>;
extern template class GizmaEnter<GizmaEnterZ, 2>;

}  // namespace manipulators
