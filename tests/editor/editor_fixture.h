#pragma once
// A workspace for the editor's tests: the templates, the global area, the target cursor, the
// editor object with its three components and its gizmos, a recorder as the GUI, and a main
// camera with parallel rays 100 units in front of the origin, so world (x, y) maps to fixed
// pixels (9 pixels per unit, the origin at the screen's centre).
#include <gtest/gtest.h>

#include <string>

#include "editor/editor_scene.h"
#include "editor/manager_area.h"
#include "editor/manager_script.h"
#include "editor/scripts/manager_scripting.h"
#include "host/core/world.h"
#include "host/gui/gui_recorder.h"
#include "host/input/input.h"
#include "host/physics/collider.h"
#include "host/render/render.h"
#include "sim/area_script.h"
#include "sim/area_templates.h"
#include "sim/neiron_script.h"
#include "sim/receptors/eye_f1.h"
#include "sim/receptors/line_num_eye.h"
#include "sim/receptors/out_script.h"
#include "sim/sinaps_script.h"
#include "sim/templates.h"

namespace edtest {

using host::Color;
using host::Object;
using host::Vec2;
using host::Vec3;
using Kind = host::GuiRecorder::Kind;

inline Color c32(std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a) {
    return host::Color32{r, g, b, a}.toColor();
}

struct EditorFixture {
    host::World w;
    host::GuiRecorder gui{1280, 720};
    Object& camObj = w.createObject("Main Camera");
    host::Camera& cam = camObj.addComponent<host::Camera>();
    host::Input& in = host::Input::of(w);
    Object& synapseT = sim::makeSynapseTemplate(w);
    Object& neuronT = sim::makeNeuronTemplate(w, &synapseT);
    Object& boxT = sim::makeBoxAreaTemplate(w);
    Object& ballT = sim::makeBallAreaTemplate(w);
    Object& global = sim::makeGlobalArea(w);
    Object& target = w.createObject("Target");
    Object& manager = w.createObject("Manager");
    editor::ManagerScript& ms = manager.addComponent<editor::ManagerScript>();
    editor::ManagerArea& ma = manager.addComponent<editor::ManagerArea>();
    editor::ManagerScripting& scr = manager.addComponent<editor::ManagerScripting>();

    EditorFixture() {
        host::screen() = {1280, 720};
        cam.mainCamera = true;
        cam.orthographic = true;
        cam.orthographicSize = 40;
        camObj.setPosition({0, 0, -100});
        target.setLocalScale({30, 30, 10});
        ms.prefabNeiron = neuronT;
        ms.prefabSinaps = synapseT;
        ms.GlobalArea = global;
        ma.prefabAreaBox = boxT;
        ma.prefabAreaBall = ballT;
        ma.GlobalArea = global;
        editor::addEditorObjects(w);
        w.setGui(&gui);
        frame();
    }

    void frame() { w.advance(0.02); }

    sim::AreaScript& areaOf(Object& o) { return *o.getComponent<sim::AreaScript>(); }
    sim::NeironScript& neuronOf(Object& o) { return *o.getComponent<sim::NeironScript>(); }
    sim::SinapsScript& synapseOf(Object& o) { return *o.getComponent<sim::SinapsScript>(); }

    // A neuron of the given type at p, numbered from the editor's counter, in `area` (the
    // global area when none is given).
    Object& neuron(Vec3 p, int type = 0, Object* area = nullptr) {
        Object& o = w.instantiate(neuronT, p, neuronT.rotation());
        auto& n = neuronOf(o);
        n.TypeIndexNeiron(type);
        Object* a = area ? area : &global;
        n.Area = *a;
        ++areaOf(*a).amount;
        sim::setNeuronNumber(o, ++ms.EndIndexNeiron);
        return o;
    }
    Object& synapse(Object& from, Object& to, float force = 0, int type = 0) {
        return sim::addSynapse(w, from, synapseT, &to, force, type);
    }
    // A listed box area centred at p with the given full size.
    Object& boxArea(Vec3 p, Vec3 size, const std::string& name) {
        Object& a = sim::makeArea(w, boxT, p, size, name);
        ma.hitArea.emplace_back(a);
        return a;
    }

    // ---- pointer
    Vec2 px(Vec3 world) const {
        Vec3 s = cam.worldToScreenPoint(world);
        return {s.x, s.y};
    }
    // The world point (z = 0) under a pixel.
    Vec3 worldAt(Vec2 p) const {
        float hs = cam.orthographicSize, ws = hs * 1280.0f / 720.0f;
        return {(p.x / 1280.0f - 0.5f) * 2 * ws, (p.y / 720.0f - 0.5f) * 2 * hs, 0};
    }
    void clickPx(Vec2 p) {
        in.mouseMove(p);
        in.mouseButton(0, true);
        frame();
        in.mouseButton(0, false);
        frame();
    }
    void click(const Object& o) { clickPx(px(o.position())); }
    void clickEmpty() { clickPx({700, 600}); }
    // A synapse from `from` to `to`, and its window opened as a person does: the source
    // selected, then the target clicked.
    Object& openSynapseWindow(Object& from, Object& to, float force = 1, int type = 0) {
        Object& s = synapse(from, to, force, type);
        click(from);
        click(to);
        return s;
    }

    // ---- GUI
    void press(const std::string& text) {
        gui.press(text);
        frame();
    }
    const host::GuiRecorder::Control* find(Kind k, const std::string& text) const { return gui.find(k, text); }
    bool has(Kind k, const std::string& text) const { return gui.has(k, text); }
    // The laid-out labels of the last pass, in order, from the first whose text is `from`.
    std::vector<std::string> labelsFrom(const std::string& from) const {
        std::vector<std::string> out;
        bool on = false;
        for (const auto& c : gui.controls()) {
            if (c.kind != Kind::Label || !c.laidOut) continue;
            if (c.text == from) on = true;
            if (on) out.push_back(c.text);
        }
        return out;
    }

    // ---- receptors
    // A letter object: tag "LetterOut", a sprite, a line, a collider, and its caption as the
    // first child.
    Object& letter(Vec3 p, const std::string& name = "A") {
        Object& l = w.createObject(name);
        l.setPosition(p);
        l.setTag("LetterOut");
        l.addComponent<host::SpriteRenderer>();
        l.addComponent<host::LineRenderer>();
        l.addComponent<host::BoxCollider>().size = {2, 2, 0.5f};
        l.addComponent<sim::OutScript>();
        Object& t = w.createObject("Text", &l);
        t.addComponent<host::TextMesh>().text = name;
        return l;
    }
    // The eye with one cell of the given force at p, in edit mode.
    struct Eye {
        Object* eye;
        Object* cell;
    };
    Eye eye(Vec3 p, float force) {
        Object& e = w.createObject("Eye");
        auto& f1 = e.addComponent<sim::EyeF1>();
        Object& c = w.createObject("Cell0", &e);
        c.setPosition(p);
        // As in the workspace: scale 40 (45 while the eye has it selected), 2 units wide.
        c.setLocalScale({40, 40, 1});
        c.addComponent<host::SpriteRenderer>();
        c.addComponent<host::LineRenderer>();
        c.addComponent<host::BoxCollider>().size = {0.05f, 0.05f, 0.5f};
        c.addComponent<sim::LineNumEye>()._Force = force;
        f1.EyeBox.push_back(c.ref());
        f1.EditBool(true);
        ms.EyeObject = e;
        return {&e, &c};
    }
};

}  // namespace edtest
