/*
 * Lets the keyboard size the cursor box and turn it into a layer of neurons. On CodeRun, update
 * calls RunNewArea, which makes the area, takes over the neurons already in the box, then adds
 * associative neurons and summators. Both kinds come from newNeuron, which numbers them through
 * the registry on ManagerGame and records them in layerNeurons, so RunNewArea sets ManagerGame
 * first. The associative neurons are made before the summators, because each summator is wired on
 * creation to the neurons it finds behind it.
 */
#include "sim/target_cam_script.h"

#include "host/input/input.h"
#include "host/physics/collider.h"
#include "host/platform/log.h"
#include "host/render/render.h"
#include "sim/area_script.h"
#include "sim/area_templates.h"
#include "sim/net_registry.h"
#include "sim/neiron_script.h"
#include "sim/templates.h"

namespace sim {

namespace {

// Half of (size - margin), both steps truncated toward zero.
int halfSpan(float size, float margin) { return static_cast<int>(size - margin) / 2; }

}  // namespace

void TargetCamScript::update() {
    auto& in = host::Input::of(world());
    host::Object& self = object();
    if (in.getKeyDown(Code1))
        if (auto* mr = self.getComponent<host::MeshRenderer>()) mr->visible = !mr->visible;
    // The keys work on a copy, so several presses in one frame end in one write and a frame
    // without a change writes nothing. From 30 a minus key leads to 20 and stops there.
    host::Vec3 s = self.localScale();
    if (in.getKeyDown(CodeHorizonPlus)) s.x += 10;
    if (in.getKeyDown(CodeHorizonMinus) && s.x > 20) s.x -= 10;
    if (in.getKeyDown(CodeVerticalPlus)) s.y += 10;
    if (in.getKeyDown(CodeVerticalMinus) && s.y > 20) s.y -= 10;
    if (!(s == self.localScale())) self.setLocalScale(s);
    // Comes after the new scale is written, so a resize in the same frame counts for the layer.
    if (in.getKeyDown(CodeRun)) RunNewArea();
}

void TargetCamScript::RunNewArea() {
    host::World& w = world();
    host::Object& self = object();
    host::Object* templ = prefabAreaBox.get();
    if (!templ) {
        host::log::error("Target: no box area template, no layer made");
        return;
    }
    const host::Vec3 scale = self.localScale();
    const host::Vec3 origin = self.position();
    host::Object& area = makeArea(w, *templ, origin, scale, "layer", self.rotation());
    cloneArea = area;
    // Both lists are emptied before the registry check. If that check fails they hold nothing of
    // the previous layer, and layersMade stays as it was.
    layerNeurons.clear();
    layerAdopted.clear();
    auto* areaRec = area.getComponent<AreaScript>();

    ManagerGame = w.find("Manager");
    auto* areas = onObject<AreaRegistry>(ManagerGame.get());
    if (!areas || !areaRec) {
        host::log::error("Target: no editor object \"Manager\" with an area list; the layer stays empty");
        return;
    }
    areas->hitArea.push_back(area);

    // Adoption of the neurons already inside the new box.
    for (host::Object* o : w.findAllWithTag("Neiron")) {
        // This loop runs before the grids below are made. Their associative neurons count
        // themselves into the area, so adopting them here as well would count them twice.
        auto* n = o->getComponent<NeironScript>();
        if (!n || !areaRec->contains(o->position())) continue;
        // The area being left is saved and its count lowered before changeArea, while the neuron
        // still refers to it.
        layerAdopted.emplace_back(*o, n->Area);
        if (auto* old = n->area()) old->amount -= 1;
        n->changeArea(area);
        areaRec->amount += 1;
    }

    auto& physics = host::PhysicsWorld::of(w);
    auto& random = w.random();
    // At scale 30 the half span is 14, so i takes -14, -10 and so on up to 14: 8 values a side, at
    // most 64 neurons.
    int hx = halfSpan(scale.x, 2), hy = halfSpan(scale.y, 2);
    for (int i = -hx; i <= hx; i += 4) {
        for (int j = -hy; j <= hy; j += 4) {
            // The three draws come before the obstacle test, so a blocked spot uses up as many
            // random numbers as a filled one. Shifts of at most 1 leave grid neighbours at least 2
            // apart along their axis.
            float rx = random.range(-1.0f, 1.0f);
            float ry = random.range(-1.0f, 1.0f);
            float rz = random.range(-1.5f, 1.5f);
            host::Vec3 p = origin + host::Vec3{static_cast<float>(i) + rx, static_cast<float>(j) + ry, rz};
            if (!physics.checkSphere(p, 3, host::layers::obstacles)) NewNeironVoid(p, area);
        }
    }

    // At scale 30 the half span is now 12 and i takes -12, -2 and 8, which gives 9 summators.
    // These spots are not tested for obstacles.
    hx = halfSpan(scale.x, 6);
    hy = halfSpan(scale.y, 6);
    for (int i = -hx; i <= hx; i += 10)
        for (int j = -hy; j <= hy; j += 10)
            NewSummator(origin + host::Vec3{static_cast<float>(i), static_cast<float>(j), 20});
    ++layersMade;
}

host::Object* TargetCamScript::newNeuron(host::Vec3 positionNew) {
    host::Object* templ = prefabNeiron.get();
    auto* net = onObject<NetRegistry>(ManagerGame.get());
    if (!templ || !net) {
        host::log::error("Target: no neuron template or editor object, no neuron made");
        return nullptr;
    }
    // Tested before the copy is made, so a full counter neither overflows nor leaves an unnumbered
    // neuron behind.
    if (net->EndIndexNeiron == INT32_MAX) {
        host::log::error("Target: the neuron counter holds the largest number, no neuron made");
        return nullptr;
    }
    host::Object& o = world().instantiate(*templ, positionNew, templ->rotation());
    auto* n = o.getComponent<NeironScript>();
    // The copy stays in the world, but without a number or a place in layerNeurons. Both callers
    // look for the script again and stop there.
    if (!n) {
        host::log::error("Target: the neuron template carries no NeironScript");
        return &o;
    }
    net->raiseEndIndex();
    setNeuronNumber(o, net->EndIndexNeiron);
    layerNeurons.emplace_back(o);
    return &o;
}

void TargetCamScript::NewNeironVoid(host::Vec3 positionNew, host::Ref<host::Object> AreaClon) {
    host::Object* o = newNeuron(positionNew);
    auto* n = o ? o->getComponent<NeironScript>() : nullptr;
    if (!n) return;
    n->Area = AreaClon;
    if (host::Object* a = AreaClon.get())
        if (auto* rec = a->getComponent<AreaScript>()) rec->amount += 1;
    n->TypeIndexNeiron(2);
}

void TargetCamScript::NewSummator(host::Vec3 positionNew) {
    host::Object* o = newNeuron(positionNew);
    auto* n = o ? o->getComponent<NeironScript>() : nullptr;
    if (!n) return;
    n->TypeIndexNeiron(0);
    n->thresholdTop = 3;
    host::Object* templ = prefabSinaps.get();
    // The summator already exists at this point and stays numbered and listed, only without
    // inputs.
    if (!templ) {
        host::log::error("Target: no synapse template, summator left unwired");
        return;
    }
    host::World& w = world();
    // The feeding synapses take the cursor's rotation, not their source neuron's.
    const host::Quat rotation = object().rotation();
    // The search centre lies in the plane of the associative neurons. Summators of the same grid
    // are 20 units from that plane, beyond the radius of 15, so they do not feed each other or
    // themselves.
    for (host::Collider* c : host::PhysicsWorld::of(w).overlapSphere(positionNew + host::Vec3{0, 0, -20}, 15, host::layers::obstacles)) {
        host::Object& src = c->object();
        if (src.compareTag("Neiron")) addSynapse(w, src, *templ, o, 1, 3).setRotation(rotation);
    }
}

host::Object& buildTargetCursor(host::World& w) {
    // bindTargetCursor finds the cursor by this name, so the two must stay equal.
    host::Object& o = w.createObject("Target");
    o.setLocalScale({30, 30, 10});
    auto& mr = o.addComponent<host::MeshRenderer>();
    mr.mesh = host::Mesh::box();
    mr.wireframe = true;
    mr.material.color = {1, 1, 1, 0.6f};
    o.addComponent<TargetCamScript>();
    return o;
}

void bindTargetCursor(host::World& w, host::Ref<host::Object> prefabAreaBox, host::Ref<host::Object> prefabNeiron,
                      host::Ref<host::Object> prefabSinaps) {
    host::Object* o = w.find("Target");
    auto* t = o ? o->getComponent<TargetCamScript>() : nullptr;
    if (!t) return;
    // Empty templates are stored as they come; RunNewArea, newNeuron and NewSummator test theirs
    // before use.
    t->prefabAreaBox = prefabAreaBox;
    t->prefabNeiron = prefabNeiron;
    t->prefabSinaps = prefabSinaps;
}

}  // namespace sim
