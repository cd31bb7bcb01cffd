#pragma once
// The area gizmo: the 3D preview of an area about to be made, sized by its six size handles
// and kept symmetric about its own centre, as a box (half-extents S, H, L) or a ball (radius
// Radiys). Box and ball keep separate sizes.
#include "host/core/world.h"

namespace manipulators {

class AreaGizma final : public host::Behaviour<AreaGizma> {
public:
    // Ball mode: the ball shape is shown and every axis sizes the radius.
    bool ball = false;
    // The six size handles (children of the gizmo), plus and minus side of each axis.
    host::Ref<host::Object> BoxPX, BoxMX, BoxPY, BoxMY, BoxPZ, BoxMZ;
    // The display shapes, centred on the gizmo: a sphere and a cube of size 1 at unit scale.
    host::Ref<host::Object> ChildBall;
    host::Ref<host::Object> ChildBox;
    float Radiys = 10;
    float S = 10;
    float H = 10;
    float L = 10;

    // A new half-extent along one axis: its two handles move there unless dragged; in box
    // mode the box follows and S (H, L) takes it, in ball mode the ball takes it as radius.
    void ActionX(float X);
    void ActionY(float Y);
    void ActionZ(float Z);
    // A new ball radius: all six handles (unless dragged) and the ball's scale follow.
    void ActionBall(float R);
    // Switches to the ball (true) or the box (false), each at its own last size.
    void BallOnOff(bool B);

    template <class V>
    void refs(V& v) {
        v(BoxPX);
        v(BoxMX);
        v(BoxPY);
        v(BoxMY);
        v(BoxPZ);
        v(BoxMZ);
        v(ChildBall);
        v(ChildBox);
    }
    static constexpr auto messages =
        host::messages(host::on("ActionX", &AreaGizma::ActionX), host::on("ActionY", &AreaGizma::ActionY),
                       host::on("ActionZ", &AreaGizma::ActionZ), host::on("ActionBall", &AreaGizma::ActionBall),
                       host::on("BallOnOff", &AreaGizma::BallOnOff));

private:
    void axis(int a, float v);
};

}  // namespace manipulators
