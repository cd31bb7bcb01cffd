/*
 * Builds the objects that carry an AreaScript: a box template, a ball template and the hidden
 * global area, and places sized copies of a template. The three builders share two helpers, so
 * they start with the same translucent white material and the same spike tables. The BallBool flag
 * stored in a template later tells makeArea which size fields to fill.
 */
#include "sim/area_templates.h"

#include "host/physics/collider.h"
#include "host/render/render.h"
#include "sim/area_script.h"

namespace sim {

// 5 × sin(pi × k / 16) for k = 1 … 16, to two places.
const std::array<float, 16> kDefaultSpike1{0.98f, 1.91f, 2.78f, 3.54f, 4.16f, 4.62f, 4.9f, 5.0f,
                                           4.9f,  4.62f, 4.16f, 3.54f, 2.78f, 1.91f, 0.98f, 0.0f};
const std::array<float, 16> kDefaultSpike2{-0.98f, -1.91f, -2.78f, -3.54f, -4.16f, -4.62f, -4.9f, -5.0f,
                                           -4.9f,  -4.62f, -4.16f, -3.54f, -2.78f, -1.91f, -0.98f, 0.0f};

namespace {
// The tables are copied by value, so changing one area's curve leaves the defaults and other areas
// alone.
AreaScript& addAreaRecord(host::Object& o, bool ball) {
    auto& a = o.addComponent<AreaScript>();
    a.BallBool = ball;
    a.Spike1 = kDefaultSpike1;
    a.Spike2 = kDefaultSpike2;
    return a;
}

host::MeshRenderer& addVolume(host::Object& o, std::shared_ptr<host::Mesh> mesh) {
    auto& mr = o.addComponent<host::MeshRenderer>();
    mr.mesh = std::move(mesh);
    mr.material.color = {1, 1, 1, 0.25f};
    return mr;
}
}  // namespace

host::Object& makeBoxAreaTemplate(host::World& w, std::string name) {
    host::Object& t = w.createTemplate(std::move(name));
    t.setTag("Area");
    t.setLayer(host::layers::IgnoreRaycast);
    t.addComponent<host::BoxCollider>().size = {1, 1, 1};
    addVolume(t, host::Mesh::box());
    addAreaRecord(t, false);
    return t;
}

host::Object& makeBallAreaTemplate(host::World& w, std::string name) {
    host::Object& t = w.createTemplate(std::move(name));
    t.setTag("Area");
    t.setLayer(host::layers::IgnoreRaycast);
    // Matches the half of scale.x that makeArea stores: a scale of 4 gives a radius of 2.
    t.addComponent<host::SphereCollider>().radius = 0.5f;
    addVolume(t, host::Mesh::ball());
    addAreaRecord(t, true);
    return t;
}

host::Object& makeGlobalArea(host::World& w, std::string name) {
    host::Object& g = w.createObject(std::move(name));
    g.setLayer(host::layers::IgnoreRaycast);
    auto& mr = addVolume(g, host::Mesh::box());
    mr.visible = false;
    AreaScript& a = addAreaRecord(g, false);
    // With this set, AreaScript::contains accepts every point without looking for a collider, and
    // start leaves the material's colour alone.
    a.Global = true;
    return g;
}

host::Object& makeArea(host::World& w, const host::Object& templ, host::Vec3 pos, host::Vec3 scale,
                       const std::string& name, host::Quat rotation) {
    host::Object& o = w.instantiate(templ, pos, rotation);
    o.setLocalScale(scale);
    o.setName("Area(" + name + ")");
    // A template without the record still gives a placed, scaled and named copy.
    if (auto* a = o.getComponent<AreaScript>()) {
        a->Name = name;
        if (a->BallBool) {
            a->R = scale.x * 0.5f;
        } else {
            a->S = scale.x;
            a->H = scale.y;
            a->L = scale.z;
        }
    }
    return o;
}

}  // namespace sim
