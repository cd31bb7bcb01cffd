/*
 * Gives the net file tests a world to save from and load into, with helpers for files, a temporary
 * data folder and a comma-decimal locale. Workspace builds the world, keeps the net file fields
 * beside it and turns the net into text and back through save() and load(). SampleNet fills a
 * workspace with a varied net, so the usual path is to fill one workspace, save it, load the text
 * into a second and compare. Areas must be made before the neurons that belong to them, and
 * neurons before the synapses, scripts and bindings that point at them.
 */
#pragma once
// A small workspace for the net file tests: the four templates, the editor object with its
// registries and global area, and the three holders (4 letters, an eye of 3 cells plus one
// child without a cell, 2 output markers).
#include <clocale>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <unistd.h>

#include <gtest/gtest.h>

#include "editor/manager_area.h"
#include "editor/manager_script.h"
#include "editor/scripts/manager_scripting.h"
#include "host/core/world.h"
#include "host/platform/data_folder.h"
#include "host/platform/settings.h"
#include "netfiles/net_document.h"
#include "netfiles/net_files.h"
#include "sim/area_script.h"
#include "sim/area_templates.h"
#include "sim/neiron_script.h"
#include "sim/receptors/line_num.h"
#include "sim/receptors/line_num_eye.h"
#include "sim/receptors/out_script.h"
#include "sim/sinaps_script.h"
#include "sim/templates.h"

namespace nftest {

// Reads in binary mode, so line ends come through unchanged. A file that cannot be opened gives an
// empty string and no error.
inline std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

inline void writeFile(const std::string& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary);
    out << text;
}

// NG_TEST_DATA has to be defined by the build as the path of the test data folder.
inline std::string dataPath(const std::string& name) { return std::string(NG_TEST_DATA) + "/netfiles/" + name; }

// Builds the small workspace into `w` (usable as a scene builder).
inline void buildSmallWorkspace(host::World& w) {
    // The synapse template comes first because the neuron template is made from it. The editor
    // components further down refer to all of the templates.
    host::Object& syn = sim::makeSynapseTemplate(w);
    host::Object& neuron = sim::makeNeuronTemplate(w, &syn);
    host::Object& box = sim::makeBoxAreaTemplate(w);
    host::Object& ball = sim::makeBallAreaTemplate(w);
    host::Object& global = sim::makeGlobalArea(w);
    host::Object& manager = w.createObject("Manager");
    auto& ms = manager.addComponent<editor::ManagerScript>();
    ms.prefabNeiron = neuron;
    ms.prefabSinaps = syn;
    ms.GlobalArea = global;
    auto& ma = manager.addComponent<editor::ManagerArea>();
    ma.prefabAreaBox = box;
    ma.prefabAreaBall = ball;
    ma.GlobalArea = global;
    manager.addComponent<editor::ManagerScripting>();

    host::Object& enter = w.createObject("BlokEnter");
    for (int i = 0; i < 4; ++i) w.createObject(std::string(1, char('A' + i)), &enter).addComponent<sim::OutScript>();
    host::Object& eye = w.createObject("Eye");
    for (int i = 0; i < 3; ++i) w.createObject("Cell" + std::to_string(i), &eye).addComponent<sim::LineNumEye>();
    // A fourth child with no cell component: code that walks the eye's children must cope with one
    // that cannot be bound.
    w.createObject("Caption", &eye);
    host::Object& exit = w.createObject("BlokExit");
    for (int i = 0; i < 2; ++i) w.createObject("Out" + std::to_string(i), &exit).addComponent<sim::LineNum>();
}

// A temporary data folder with its "Data" subfolder, and settings kept in memory.
class TempDataFolder {
public:
    TempDataFolder() {
        static int counter = 0;
        // The process id keeps test processes running side by side apart, and the counter keeps
        // several folders within one process apart.
        dir_ = std::filesystem::temp_directory_path() /
               ("ng-netfiles-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
        // An earlier process may have had the same id and left its folder behind.
        std::filesystem::remove_all(dir_);
        host::setDataFolder(dir_.string());
        host::setSettings(std::make_unique<host::Settings>());
    }
    ~TempDataFolder() {
        std::error_code ec;
        // The error_code form is used because a failed removal must not throw out of a destructor.
        std::filesystem::remove_all(dir_, ec);
        host::setDataFolder("");
    }
    std::string path() const { return dir_.string(); }
    std::string data(const std::string& name) const { return (dir_ / "Data" / name).string(); }
    void makeData() const { std::filesystem::create_directories(dir_ / "Data"); }

private:
    std::filesystem::path dir_;
};

// Sets a comma-decimal locale for the process, restoring it afterwards.
// (The C locale is what printf-style conversions follow; the C++ global locale is left alone,
// since building a named std::locale leaks inside libstdc++ and trips LeakSanitizer.)
class CommaLocale : public testing::Test {
protected:
    void SetUp() override {
        // setlocale returns null when the locale is not installed. The test is then skipped, as it
        // would prove nothing under another locale.
        if (!std::setlocale(LC_ALL, "de_DE.UTF-8")) GTEST_SKIP() << "locale de_DE.UTF-8 is not installed";
    }
    void TearDown() override { std::setlocale(LC_ALL, "C"); }
};

struct Workspace {
    host::World w;
    netfiles::NetFileFields f;

    Workspace() { buildSmallWorkspace(w); }

    // The accessors look the object up at each call and dereference it straight away, so a test
    // that destroys the manager or a holder must not ask for it again.
    host::Object& manager() const { return *w.find("Manager"); }
    editor::ManagerScript& ms() const { return *manager().getComponent<editor::ManagerScript>(); }
    editor::ManagerArea& ma() const { return *manager().getComponent<editor::ManagerArea>(); }
    editor::ManagerScripting& scripting() const { return *manager().getComponent<editor::ManagerScripting>(); }
    sim::AreaScript& global() const { return *ma().GlobalArea->getComponent<sim::AreaScript>(); }
    host::Object& holder(const char* name) const { return *w.find(name); }

    // A neuron as the editor makes one: numbered, typed, in an area (raising its amount).
    host::Object& neuron(int index, host::Vec3 pos, int type = 0, host::Object* area = nullptr) {
        host::Object& o = w.instantiate(*ms().prefabNeiron, pos, host::Quat::identity());
        sim::setNeuronNumber(o, index);
        auto* n = o.getComponent<sim::NeironScript>();
        n->TypeIndexNeiron(type);
        if (area) {
            n->Area = area;
            area->getComponent<sim::AreaScript>()->amount += 1;
        }
        return o;
    }
    host::Object& area(bool ball, const std::string& name, host::Vec3 pos, host::Vec3 scale) {
        host::Object& o = sim::makeArea(w, ball ? *ma().prefabAreaBall : *ma().prefabAreaBox, pos, scale, name);
        // Areas are listed in the order they are made. SampleNet's box is thus number 0 and its
        // ball number 1, and the round trip expects them back in those places.
        ma().hitArea.emplace_back(o);
        return o;
    }
    host::Object& synapse(host::Object& from, host::Object* to, float force, int type = 0) {
        return sim::addSynapse(w, from, *ms().prefabSinaps, to, force, type);
    }
    static sim::NeironScript& n(host::Object& o) { return *o.getComponent<sim::NeironScript>(); }

    // The document of the workspace's net, as saving writes it.
    std::string save() {
        pugi::xml_document doc;
        netfiles::SaveResult r = netfiles::buildNetDocument(w, f, doc);
        // EXPECT is used since ASSERT cannot be used in a function that returns a value. After a
        // failure the text is still returned.
        EXPECT_TRUE(r.ok) << r.error;
        return netfiles::writeDocument(doc);
    }
    netfiles::LoadResult load(const std::string& text) {
        // The length is passed along with the data, so a NUL character inside the text reaches the
        // loader and does not cut the text short.
        return netfiles::loadNetText(w, f, text.data(), text.size());
    }
    std::vector<host::Object*> neurons() const { return w.findAllWithTag("Neiron"); }
};

// Each value tells its place and its array, for example 5 and -5 at index 5, so a swapped or
// shifted entry cannot go unnoticed.
inline void simpleSpikes(sim::AreaScript& a) {
    for (int i = 0; i < 16; ++i) {
        a.Spike1[static_cast<std::size_t>(i)] = static_cast<float>(i);
        a.Spike2[static_cast<std::size_t>(i)] = static_cast<float>(-i);
    }
}

// A net with one of everything the document holds.
struct SampleNet {
    host::Object *box, *ball, *n1, *n2, *n3, *n4;
    explicit SampleNet(Workspace& ws) {
        // The angle brackets make the saved name depend on escaping.
        box = &ws.area(false, "Box <1>", {1, 2, 3}, {4, 5, 6});
        ball = &ws.area(true, "Ball", {0, 0, 10}, {5, 5, 5});
        auto* b = box->getComponent<sim::AreaScript>();
        b->ColorR = 0.25f;
        simpleSpikes(*b);
        simpleSpikes(*ball->getComponent<sim::AreaScript>());
        simpleSpikes(ws.global());

        n1 = &ws.neuron(1, {0.5f, -1, 2}, 0, box);
        Workspace::n(*n1).setThresholdTop(2);
        Workspace::n(*n1).setThresholdDown(-3);  // a type-0 neuron does not keep it
        n2 = &ws.neuron(2, {10, 0, 0}, 2, ball);
        // More digits than the document keeps: the value is saved as 0.1234568.
        n3 = &ws.neuron(3, {0, 0.123456789f, 0}, 2, ws.ma().GlobalArea.get());
        auto& a3 = Workspace::n(*n3);
        a3.FocusDinamic = false;
        a3.PlasticityDinamic = true;
        a3.MaxFocus = 30;
        n4 = &ws.neuron(4, {0, 0, -7}, 1);
        Workspace::n(*n4).LimitRecurrence = 3;
        Workspace::n(*n4).MaxFocus = 12;  // type 2 only: not written for a module

        ws.synapse(*n1, n2, 0.5f, 0);
        ws.synapse(*n1, n3, -1, 1);
        ws.synapse(*n2, n3, 1, 3);

        editor::ScriptNet s;
        s.TypeActivator = 1;
        s.TypeAct = 2;
        s.ANeiron = n1;
        s.AArea = ws.ma().GlobalArea;
        s.threshold = 3;
        s.controller = false;
        s.delay = 1.5f;
        s.delayStep = 0.25f;
        s.hunger = true;
        s.ActNeiron = n4;
        s.ActArea = ball;
        s.ActMod = -0.5f;
        s.TimeMod = 2;
        ws.scripting().ListScript.push_back(s);
        // A script left as constructed, so the round trip also covers one whose references are
        // empty.
        ws.scripting().ListScript.emplace_back();

        // Letters 1 and 3 are bound while 0 and 2 stay free, so a loader that counted bindings and
        // ignored their index would bind the wrong letters.
        ws.holder("BlokEnter").child(1)->getComponent<sim::OutScript>()->NeironTarget = n1;
        ws.holder("BlokEnter").child(3)->getComponent<sim::OutScript>()->NeironTarget = n4;
        ws.holder("Eye").child(2)->getComponent<sim::LineNumEye>()->NeironTarget = n2;
        ws.holder("BlokExit").child(0)->getComponent<sim::LineNum>()->NeironTarget = n3;
    }
};

}  // namespace nftest
