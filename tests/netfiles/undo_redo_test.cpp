// Undo and redo of every change the editor makes, through the editor's own paths (its panels,
// the pointer, the keys), checked on the document that saving writes.
#include <algorithm>
#include <functional>
#include <map>
#include <sstream>

#include <pugixml.hpp>

#include "editor/history/history.h"
#include "host/platform/status_messages.h"
#include "netfiles/net_document.h"
#include "netfiles/net_files.h"
#include "sim/receptors/line_num.h"
#include "sim/target_cam_script.h"
#include "tests/editor/editor_fixture.h"

using namespace edtest;

namespace {

// The editor's workspace with the three holders a save needs: the letter "A" of the entry
// block, the eye with one cell, one output marker.
struct UndoFixture : EditorFixture {
    netfiles::NetFileFields fields;
    Object& enter = w.createObject("BlokEnter");
    Object& exitBlock = w.createObject("BlokExit");
    Object& letterA;
    Eye eyeParts;

    // letterA is a reference and must be bound in the initializer list. Members are set in the
    // order of their declaration, so both blocks exist before the letter and the eye are made.
    UndoFixture() : letterA(letter({-30, 30, 0}, "A")), eyeParts(eye({-30, -30, 0}, 1)) {
        letterA.setParent(&enter);
        w.createObject("Out0", &exitBlock).addComponent<sim::LineNum>();
        frame();
    }
    editor::History& history() { return w.service<editor::History>(); }

    // The saved document in a form that does not depend on the order in which the scene
    // returns neurons and areas: neurons by index, areas by name, area numbers as names.
    std::string document() {
        pugi::xml_document doc;
        netfiles::SaveResult r = netfiles::buildNetDocument(w, fields, doc);
        EXPECT_TRUE(r.ok) << r.error;
        pugi::xml_node root = doc.child("NetSave");
        // Maps area numbers to names, so that a restored area may come back under another number
        // without counting as a change. An Area with index 1 and Name "Box" turns IndexArea 1 of a
        // neuron into "Box". The two negative numbers are entered up front. The areas must be read
        // before the neurons and scripts, which look their names up here.
        std::map<std::string, std::string> areaName{{"-1", "global"}, {"-2", "none"}};
        std::vector<std::string> areas, neurons;
        for (pugi::xml_node a : root.children("Area")) {
            areaName[a.attribute("index").value()] = a.attribute("Name").value();
            std::ostringstream s;
            // The index is the one attribute left out, since it may differ after a restore; all
            // the others take part in the comparison.
            for (pugi::xml_attribute at : a.attributes())
                if (std::string(at.name()) != "index") s << at.name() << "=" << at.value() << " ";
            for (pugi::xml_attribute at : a.child("Spaik").attributes()) s << at.value() << " ";
            areas.push_back(s.str());
        }
        for (pugi::xml_node n : root.children("N")) {
            std::ostringstream s;
            // The index has to come first in the line, because the sort below reads it from there.
            s << n.attribute("index").value() << ": ";
            for (pugi::xml_attribute at : n.attributes()) {
                std::string name = at.name();
                if (name == "index") continue;
                s << name << "=" << (name == "IndexArea" ? areaName[at.value()] : std::string(at.value())) << " ";
            }
            // Synapses stay in the order in which they were saved, so an undo that puts one back
            // at another place in its neuron shows up as a difference.
            for (pugi::xml_node syn : n.children("S"))
                s << "[" << syn.attribute("target").value() << " " << syn.attribute("type").value() << " "
                  << syn.attribute("force").value() << "]";
            neurons.push_back(s.str());
        }
        std::sort(areas.begin(), areas.end());
        // stoi reads the leading number and stops at the colon, so "2: ..." comes before "10:
        // ..."; a plain string comparison would put them the other way round.
        std::sort(neurons.begin(), neurons.end(), [](const std::string& a, const std::string& b) {
            return std::stoi(a) < std::stoi(b);
        });
        std::ostringstream out;
        for (auto& a : areas) out << "area " << a << "\n";
        for (auto& n : neurons) out << "neuron " << n << "\n";
        // Scripts are not sorted either: their order is part of what an undo has to bring back.
        // Their two area attributes go through the same map as those of the neurons.
        for (pugi::xml_node s : root.child("Scripts").children("Script")) {
            out << "script";
            for (pugi::xml_attribute at : s.attributes()) {
                std::string name = at.name();
                out << " " << name << "="
                    << (name == "AArea" || name == "ActArea" ? areaName[at.value()] : std::string(at.value()));
            }
            out << "\n";
        }
        for (const char* holder : {"Entry", "EntryBlock", "output"})
            for (pugi::xml_node e : root.child(holder).children("Element"))
                out << holder << " " << e.attribute("Index").value() << "->" << e.attribute("target").value() << "\n";
        return out.str();
    }

    // The modifiers go down before the key and come up after it, with a frame run while all are
    // held. The second frame runs with everything released, so the next stroke is a new press and
    // not a held key.
    void ctrl(const char* key, bool shift = false) {
        in.keyDown("LeftCtrl");
        if (shift) in.keyDown("LeftShift");
        in.keyDown(key);
        frame();
        in.keyUp(key);
        if (shift) in.keyUp("LeftShift");
        in.keyUp("LeftCtrl");
        frame();
    }
    // The button with this text inside window `window`.
    void pressIn(int window, const std::string& text) {
        // pressNth takes a position among all buttons, so the ones before the match are counted.
        // This tells apart buttons with the same text in different windows. With no match, i ends
        // at the number of buttons, one past the last.
        int i = 0;
        for (auto* c : gui.all(Kind::Button)) {
            if (c->text == text && c->window == window) break;
            ++i;
        }
        gui.pressNth(Kind::Button, i);
        frame();
    }
    void key(const char* name) {
        in.keyDown(name);
        frame();
        in.keyUp(name);
        frame();
    }
};

// A small net: two areas, four neurons with synapses between them, a script that watches
// one and fires another, the letter bound to one of them.
struct Net {
    Object *box, *ball, *a, *b, *c, *d, *e;
    explicit Net(UndoFixture& f) {
        // The box is made before the ball; the cases below press the area buttons "1 - Box" and "2
        // - Ball", so changing this order means changing them.
        box = &f.boxArea({20, 0, 0}, {10, 10, 10}, "Box");
        ball = &sim::makeArea(f.w, f.ballT, {-20, 0, 0}, {8, 8, 8}, "Ball");
        // The ball is made by the simulation's own function, so it is entered in the editor's area
        // list by hand.
        f.ma.hitArea.emplace_back(*ball);
        a = &f.neuron({0, 0, 0}, 0);
        b = &f.neuron({10, 0, 0}, 2);
        c = &f.neuron({20, 0, 0}, 1, box);
        d = &f.neuron({0, 10, 0}, 0);
        // Instantiated directly, e gets its number by hand as well: the counter is raised first,
        // so e takes the number after the last one given.
        e = &f.w.instantiate(f.neuronT, {20, 3, 0}, f.neuronT.rotation());  // in the box, of no area
        sim::setNeuronNumber(*e, ++f.ms.EndIndexNeiron);
        // Everything meets at b: three synapses end there, one starts there, the script watches it
        // and the letter targets it. Deleting b therefore tries the restoring of each kind of
        // reference at once.
        f.synapse(*a, *b, 0.5f, 0);
        f.synapse(*b, *c, 1.5f, 1);
        f.synapse(*c, *b, -1, 3);
        f.synapse(*d, *b, 2, 2);
        // The script refers to both a neuron, b, and an area, the box, so deleting either of them
        // leaves a script reference to deal with.
        editor::ScriptNet s;
        s.TypeActivator = 1;
        s.ANeiron = *b;
        s.TypeAct = 2;
        s.ActArea = *box;
        s.ActMod = 0.5f;
        f.scr.ListScript.push_back(s);
        f.letterA.getComponent<sim::OutScript>()->NeironTarget = *b;
        f.frame();
    }
};

// An act must change the saved document, and do so in a single undo step: the test undoes once and
// expects the starting document back.
struct Case {
    const char* name;
    std::function<void(UndoFixture&, Net&)> act;
};

}  // namespace

TEST(UndoRedo, EveryEditorChangeIsUndoneAndRedoneOnTheSavedDocument) {
    const Case cases[] = {
        {"add a neuron", [](UndoFixture& f, Net&) {
             f.target.setPosition({0, -10, 0});
             f.press("Edit");
             f.press("Add neuron");
         }},
        {"delete a neuron with its synapses, binding and script reference", [](UndoFixture& f, Net& n) {
             f.click(*n.b);
             f.press("Delete neuron");
         }},
        {"delete a neuron with the Delete key", [](UndoFixture& f, Net& n) {
             f.click(*n.c);
             f.key("Delete");
         }},
        {"add a synapse", [](UndoFixture& f, Net& n) {
             // No synapse joins d and a in Net, so this makes a new one and can't land on an
             // existing one.
             f.click(*n.d);
             f.press("Add synapse");
             f.click(*n.a);
         }},
        {"the synapse window's OK", [](UndoFixture& f, Net& n) {
             // a and b are the ends of a synapse that Net already made, with force 0.5; the text
             // 7.25 has to differ from that for the document to change.
             f.click(*n.a);
             f.click(*n.b);
             f.ms.StringWindows = "7.25";
             f.gui.chooseItem("C");
             f.frame();
             // The neuron panel has an OK of its own, so this one is picked by its window.
             f.pressIn(0, "OK");
         }},
        {"the neuron panel's OK", [](UndoFixture& f, Net& n) {
             f.click(*n.b);
             f.ms.thresholdTopString = "4.5";
             f.ms.MaxForceSinapsString = "12";
             f.ms.NewNeironDinamicSetting = false;
             f.press("OK");
         }},
        {"a type change", [](UndoFixture& f, Net& n) {
             f.click(*n.a);
             f.gui.choose(Kind::SelectionGrid, 0, 3);
             f.frame();
         }},
        {"leaving an area", [](UndoFixture& f, Net& n) {
             // c is made in the box, so it has an area to leave; e in the next case lies inside
             // the box but belongs to no area.
             f.click(*n.c);
             f.press("Clear Area");
         }},
        {"joining the area around the neuron", [](UndoFixture& f, Net& n) {
             f.click(*n.e);
             f.press("Add Included Area");
         }},
        {"making an area", [](UndoFixture& f, Net&) {
             f.press("Edit Area");
             f.ma.NameStrig = "New one";
             f.press("Add Area");
         }},
        {"recolouring an area", [](UndoFixture& f, Net&) {
             f.press("1 - Box");
             f.gui.slide(Kind::HSlider, 0, 0.3f);
             f.frame();
         }},
        {"deleting an area", [](UndoFixture& f, Net&) {
             f.press("1 - Box");
             f.press("x");
         }},
        {"a spike slider", [](UndoFixture& f, Net&) {
             f.press("2 - Ball");
             f.press("<");
             f.gui.slide(Kind::VSlider, 5, -3.5f);
             f.frame();
         }},
        {"Plast. OK", [](UndoFixture& f, Net&) {
             f.press("Global Area");
             f.gui.slide(Kind::HScrollbar, 0, 0.25f);
             f.frame();
             f.press("Plast. OK");
         }},
        {"adding a script", [](UndoFixture& f, Net&) {
             f.press("Edit Script");
             f.press("Add Script");
         }},
        {"editing a script", [](UndoFixture& f, Net&) {
             f.press("Edit Script");
             f.scr.ListScript.front().thresholdString = "";
             f.scr.ListScript.front().IndexANeiron = "1";
             f.press("Find");
         }},
        {"removing a script", [](UndoFixture& f, Net&) {
             f.press("Edit Script");
             f.press("X");
         }},
        {"binding a letter", [](UndoFixture& f, Net& n) {
             // The letter already targets b, so this replaces a binding, and the undo has to bring
             // back b rather than an empty target.
             f.click(f.letterA);
             f.click(*n.d);
         }},
        {"binding an eye cell", [](UndoFixture& f, Net& n) {
             f.click(*f.eyeParts.cell);
             f.click(*n.a);
         }},
        {"a layer made with Return", [](UndoFixture& f, Net&) {
             // This case alone needs the target's script and its cursor, which the fixture does
             // not set up. They are in place for one frame before the key goes down.
             f.target.setPosition({0, -40, 0});
             f.target.addComponent<sim::TargetCamScript>();
             sim::bindTargetCursor(f.w, f.boxT, f.neuronT, f.synapseT);
             f.frame();
             f.key("Return");
         }},
    };
    // Each case gets its own workspace and history, so no case builds on another's changes. A
    // failed ASSERT leaves the whole test, and the cases after it don't run.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        UndoFixture f;
        Net net(f);
        const std::string before = f.document();
        c.act(f, net);
        f.frame();
        const std::string after = f.document();
        // If the act did nothing, every comparison below would hold trivially, so that counts as a
        // failure of the case itself.
        ASSERT_NE(after, before) << "the action changed nothing";
        ASSERT_TRUE(f.history().canUndo());
        // Twice there and back: steps made anew by an undo still find what they changed.
        for (int round = 0; round < 2; ++round) {
            // The whole action must go back with one stroke, however many objects it touched.
            f.ctrl("Z");
            EXPECT_EQ(f.document(), before) << "after undo, round " << round;
            // The first round redoes with Ctrl+Shift+Z and the second with Ctrl+Y, so both
            // shortcuts are tried.
            if (round == 0) f.ctrl("Z", true);
            else f.ctrl("Y");
            EXPECT_EQ(f.document(), after) << "after redo, round " << round;
        }
    }
}
