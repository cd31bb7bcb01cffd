// Loading: round trips, what each field and reference becomes, and the loads that stop.
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <functional>
#include <regex>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include <malloc.h>
#include <unistd.h>

#include "host/platform/log.h"
#include "net_fixture.h"

namespace {

using netfiles::LoadResult;
using nftest::SampleNet;
using nftest::Workspace;
using Status = LoadResult::Status;
using nftest::CommaLocale;

LoadResult loadFixture(Workspace& ws, const std::string& name) {
    return netfiles::loadNetFile(ws.w, ws.f, nftest::dataPath(name));
}

// These shorthands dereference the component without a check, so the object must exist and be of
// the right kind.
sim::NeironScript& nr(host::Object* o) { return *o->getComponent<sim::NeironScript>(); }
sim::SinapsScript& sr(const host::Ref<host::Object>& o) { return *o->getComponent<sim::SinapsScript>(); }
sim::AreaScript& ar(host::Object* o) { return *o->getComponent<sim::AreaScript>(); }

TEST(NetLoad, SaveLoadSaveGivesTheSameDocument) {
    Workspace first;
    SampleNet net(first);
    const std::string saved = first.save();

    Workspace second;
    LoadResult r = second.load(saved);
    ASSERT_TRUE(r.ok()) << r.error;
    // Equal text covers every value the document holds. The checks after it look at what text
    // cannot show: the live objects, their parents and the references between them.
    EXPECT_EQ(second.save(), saved);

    // The structure came back: areas in the area list and scaled, memberships counted,
    // synapses as children, scripts and bindings resolved.
    ASSERT_EQ(second.ma().hitArea.size(), 2u);
    host::Object* box = second.ma().hitArea[0].get();
    host::Object* ball = second.ma().hitArea[1].get();
    EXPECT_EQ(box->name(), "Area(Box <1>)");
    EXPECT_EQ(box->localScale(), (host::Vec3{4, 5, 6}));
    EXPECT_EQ(ball->localScale(), (host::Vec3{5, 5, 5}));
    EXPECT_TRUE(ar(ball).BallBool);
    // The counts are rebuilt from the neurons' memberships: neuron 1 is in the box and neuron 3 in
    // the global area.
    EXPECT_EQ(ar(box).amount, 1);
    EXPECT_EQ(second.global().amount, 1);
    // The counter ends at the highest number loaded, so that the next neuron made gets a free one.
    EXPECT_EQ(second.ms().EndIndexNeiron, 4);
    ASSERT_EQ(second.f.NewGameOjectList.size(), 4u);
    host::Object* n1 = second.w.find("Neiron1");
    ASSERT_NE(n1, nullptr);
    ASSERT_EQ(nr(n1).hitSinaps.size(), 2u);
    EXPECT_EQ(nr(n1).hitSinaps[0]->parent(), n1);
    EXPECT_EQ(sr(nr(n1).hitSinaps[1]).NeironTarget().get(), second.w.find("Neiron3"));
    EXPECT_EQ(sr(nr(n1).hitSinaps[1]).TypeSinaps(), 1);
    EXPECT_EQ(nr(n1).Area.get(), box);
    EXPECT_EQ(nr(n1).thresholdDown(), -5);  // a summator does not keep it
    const editor::ScriptNet& s = second.scripting().ListScript.front();
    EXPECT_EQ(s.ANeiron.get(), n1);
    EXPECT_EQ(s.ActArea.get(), ball);
    EXPECT_EQ(s.AArea.get(), second.ma().GlobalArea.get());
    EXPECT_EQ(second.holder("BlokEnter").child(3)->getComponent<sim::OutScript>()->NeironTarget.get(),
              second.w.find("Neiron4"));
    EXPECT_EQ(second.f.EntryOject.get(), &second.holder("Eye"));
    EXPECT_EQ(second.f.OutputOject.get(), &second.holder("BlokExit"));
}

// Every tag of `text` with its attributes rewritten by `edit` (name/value pairs in order).
using Attributes = std::vector<std::pair<std::string, std::string>>;
// Copies the text between tags as it stands and writes each opening or self-closing tag anew.
// Closing tags do not match the pattern, which wants a letter, digit or underscore right after the
// "<". Attribute values are handled in their escaped form and written back unchanged, so they must
// not be unescaped or escaped again here.
std::string editTags(const std::string& text, const std::function<void(const std::string&, Attributes&)>& edit) {
    static const std::regex tag(R"re(<(\w+)((?:\s+\w+="[^"]*")*)\s*(/?)>)re");
    static const std::regex attr(R"re((\w+)="([^"]*)")re");
    std::string out;
    auto last = text.cbegin();
    for (std::sregex_iterator t(text.begin(), text.end(), tag), end; t != end; ++t) {
        out.append(last, (*t)[0].first);
        // Marks where the untouched text after this tag begins. The next round, or the append
        // after the loop, copies from here.
        last = (*t)[0].second;
        Attributes as;
        const std::string inner = (*t)[2];
        for (std::sregex_iterator a(inner.begin(), inner.end(), attr); a != end; ++a) as.emplace_back((*a)[1], (*a)[2]);
        edit((*t)[1], as);
        out += "<" + std::string((*t)[1]);
        for (const auto& [name, value] : as) out += " " + name + "=\"" + value + "\"";
        // The space before the slash matters: a case that expects the edited text back from save()
        // compares it character by character.
        out += (*t)[3].length() ? " />" : ">";
    }
    out.append(last, text.cend());
    return out;
}

TEST(NetLoad, AttributeOrderUnknownAndMissingOptionalAttributesLoadAsByName) {
    Workspace first;
    SampleNet net(first);
    const std::string saved = first.save();
    struct Case {
        const char* what;
        std::function<void(const std::string&, Attributes&)> edit;
        bool savesAsEdited;  // false: the load saves as the unedited document
    } cases[] = {
        {"every element's attributes reversed", [](const std::string&, Attributes& as) { std::reverse(as.begin(), as.end()); },
         false},
        {"the first two swapped", [](const std::string&, Attributes& as) { if (as.size() > 1) std::swap(as[0], as[1]); },
         false},
        {"an unknown attribute first, between and last",
         [](const std::string&, Attributes& as) {
             // With four attributes the first insertion makes five, and 5 / 2 = 2 puts the second
             // unknown one in the third place. The last goes to the end, so no known attribute
             // keeps its position.
             as.insert(as.begin(), {"extra", "1"});
             as.insert(as.begin() + static_cast<std::ptrdiff_t>(as.size() / 2), {"Index2", "x"});
             as.emplace_back("zzz", "");
         },
         false},
        {"the optional attributes dropped",
         [](const std::string& tag, Attributes& as) {
             if (tag != "N") return;
             // What remains is the set a neuron cannot do without. The neuron loads without the
             // rest, and the next save leaves the same attributes out again, so the edited text is
             // what must come back.
             std::erase_if(as, [](const auto& a) {
                 return a.first != "index" && a.first != "x" && a.first != "y" && a.first != "z" && a.first != "type" &&
                        a.first != "IndexArea";
             });
         },
         true},
        {"the optional attributes moved before the required ones",
         [](const std::string& tag, Attributes& as) {
             // Names longer than five letters move to the front in their old order, so
             // thresholdTop comes before index, x and type. IndexArea is long enough to move with
             // them, although it is required.
             if (tag == "N") std::stable_partition(as.begin(), as.end(), [](const auto& a) { return a.first.size() > 5; });
         },
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string edited = editTags(saved, c.edit);
        // Makes sure the edit changed something. Otherwise the case would only repeat the plain
        // round trip.
        ASSERT_NE(edited, saved);
        Workspace second;
        LoadResult r = second.load(edited);
        ASSERT_TRUE(r.ok()) << r.error;
        EXPECT_EQ(r.synapses, 3);
        EXPECT_EQ(second.save(), c.savesAsEdited ? edited : saved);
    }
}

// The synapses of a neuron are made together, but a stop among them leaves what a stop at
// that "S" leaves: the synapses before it complete, it made and set as far as it read.
TEST(NetLoad, AStopAmongANeuronsSynapsesKeepsTheSynapsesBeforeIt) {
    // The second synapse has no force, and the third is complete but must not be made, since the
    // load stops before it.
    const std::string text = R"(<NetSave>
  <AreaGlobal P0="0" N0="0" P1="0" N1="0" P2="0" N2="0" P3="0" N3="0" P4="0" N4="0" P5="0" N5="0" P6="0" N6="0" P7="0" N7="0" P8="0" N8="0" P9="0" N9="0" P10="0" N10="0" P11="0" N11="0" P12="0" N12="0" P13="0" N13="0" P14="0" N14="0" P15="0" N15="0" />
  <N index="1" x="0" y="0" z="0" type="0" IndexArea="-2">
    <S target="2" type="1" force="0.5" />
    <S target="2" type="2" />
    <S target="1" type="0" force="1" />
  </N>
  <N index="2" x="1" y="0" z="0" type="0" IndexArea="-2" />
</NetSave>)";
    Workspace ws;
    LoadResult r = ws.load(text);
    EXPECT_EQ(r.status, Status::Stopped);
    EXPECT_NE(r.error.find("element \"S\" #2 (line 5): attribute \"force\" is missing"), std::string::npos) << r.error;
    host::Object* n1 = ws.w.find("Neiron1");
    ASSERT_NE(n1, nullptr);
    ASSERT_EQ(nr(n1).hitSinaps.size(), 1u);
    EXPECT_EQ(sr(nr(n1).hitSinaps[0]).Force(), 0.5f);
    // Two children but one listed synapse: the stopped one was already made under the neuron with
    // its target set, and it joins hitSinaps only when whole. Its force, the attribute that was
    // missing, is still 0.
    ASSERT_EQ(n1->childCount(), 2u);
    auto& stopped = *n1->child(1)->getComponent<sim::SinapsScript>();
    EXPECT_EQ(stopped.NeironTarget().get(), ws.w.find("Neiron2"));
    EXPECT_EQ(stopped.Force(), 0.0f);
    // The result counts finished synapses only, so it agrees with hitSinaps and not with the
    // number of children.
    EXPECT_EQ(r.synapses, 1);
}

// Indices in order are looked up through a table filled as the neurons come, others through
// a map: either way an index names the first neuron that has it.
TEST(NetLoad, ARepeatedIndexNamesTheFirstNeuronInOrderOrNot) {
    // The first list never goes down and the second does, so the two runs cover both ways of
    // looking an index up.
    for (const char* indices : {"1 2 2 3", "3 2 2 1"}) {
        SCOPED_TRACE(indices);
        std::string text = "<NetSave>\n  <AreaGlobal";
        for (int i = 0; i < 16; ++i) text += " P" + std::to_string(i) + "=\"0\" N" + std::to_string(i) + "=\"0\"";
        text += " />\n";
        std::istringstream in(indices);
        // Each neuron element gets one synapse to index 2. That makes the repeated number both a
        // target and the owner of two of the synapses.
        for (std::string index; in >> index;)
            text += "  <N index=\"" + index + "\" x=\"0\" y=\"0\" z=\"0\" type=\"0\" IndexArea=\"-2\">\n"
                    "    <S target=\"2\" type=\"0\" force=\"1\" />\n  </N>\n";
        text += "</NetSave>\n";
        Workspace ws;
        ASSERT_TRUE(ws.load(text).ok());
        const auto& made = ws.f.NewGameOjectList;
        ASSERT_EQ(made.size(), 4u);
        // Both elements with index 2 start their synapse from the first of them, and every
        // synapse leads to it.
        const std::size_t counts[4] = {1, 2, 0, 1};
        for (std::size_t i = 0; i < 4; ++i) {
            const auto& synapses = nr(made[i].get()).hitSinaps;
            ASSERT_EQ(synapses.size(), counts[i]);
            for (const auto& s : synapses) EXPECT_EQ(sr(s).NeironTarget().get(), made[1].get());
        }
    }
}

// A neuron's synapses take store ids in a row (the transfer reads them as one run), even
// where ids given back by earlier synapses wait to be handed out again.
TEST(NetLoad, ANeuronsSynapsesTakeStoreIdsInARow) {
    Workspace first;
    SampleNet net(first);
    const std::string saved = first.save();
    Workspace second;
    // Number 90 lies outside the sample net's 1 to 4, so the name lookup of "Neiron1" below is not
    // disturbed.
    host::Object& gone = second.neuron(90, {0, 0, 0}, 0);
    for (int i = 0; i < 3; ++i) second.synapse(gone, &gone, 1, 0);
    second.w.destroy(gone);
    // A frame runs after the destruction so that the three synapses are really gone and their ids
    // are free before the load asks for new ones.
    second.w.advance(0.02);
    ASSERT_TRUE(second.load(saved).ok());
    const auto& synapses = nr(second.w.find("Neiron1")).hitSinaps;
    ASSERT_EQ(synapses.size(), 2u);
    // Neuron 1 owns two synapses in the sample net. If the second took a freed id from elsewhere,
    // the ids would not follow each other.
    EXPECT_EQ(sr(synapses[1]).storeId(), sr(synapses[0]).storeId() + 1);
}

TEST_F(CommaLocale, ANetRoundTripsUnderACommaLocale) {
    Workspace first;
    SampleNet net(first);
    // A value that needs a decimal separator and is exact in binary, so it can be compared for
    // equality after the trip.
    Workspace::n(*net.n2).setThresholdTop(1.25f);
    const std::string saved = first.save();
    EXPECT_NE(saved.find("thresholdTop=\"1.25\""), std::string::npos);
    EXPECT_NE(saved.find("y=\"0.1234568\""), std::string::npos);
    // The sample net has no comma in its names, so a comma anywhere in the text could only be a
    // decimal one.
    EXPECT_EQ(saved.find(','), std::string::npos);
    Workspace second;
    ASSERT_TRUE(second.load(saved).ok());
    EXPECT_EQ(second.save(), saved);
    EXPECT_EQ(nr(second.w.find("Neiron2")).thresholdTop(), 1.25f);
}

TEST(NetLoad, TheGlobalAreaAloneMakesNoObject) {
    Workspace ws;
    // The counter starts above 0 so that the reset below shows: a load that ends well takes it
    // from the neurons read, and with none it becomes 0.
    ws.ms().EndIndexNeiron = 12;
    const std::size_t objects = ws.w.objectCount();
    LoadResult r = loadFixture(ws, "only_global.xml");
    ASSERT_TRUE(r.ok()) << r.error;
    // The global area's values go into the object the workspace already has, so the number of
    // objects stays the same.
    EXPECT_EQ(ws.w.objectCount(), objects);
    EXPECT_EQ(ws.global().Spike1[5], 5);
    EXPECT_EQ(ws.global().Spike2[15], -15);
    EXPECT_EQ(ws.ms().EndIndexNeiron, 0);
}

TEST(NetLoad, EdgeCasesOfReferencesAndFields) {
    Workspace ws;
    LoadResult r = loadFixture(ws, "edge_cases.xml");
    ASSERT_TRUE(r.ok()) << r.error;
    ASSERT_EQ(ws.f.NewGameOjectList.size(), 4u);
    // The list follows the order of the document, here 7, 9, 9 and 3. Two neurons share the name
    // "Neiron9", so a lookup by name could not tell them apart.
    host::Object* n7 = ws.f.NewGameOjectList[0].get();
    host::Object* n9a = ws.f.NewGameOjectList[1].get();
    host::Object* n9b = ws.f.NewGameOjectList[2].get();
    host::Object* n3 = ws.f.NewGameOjectList[3].get();
    host::Object* ball = ws.f.NewLidtArea[0].get();

    EXPECT_EQ(nr(n7).TypeIndexNeiron(), 0);      // type 7 keeps the template's type
    EXPECT_EQ(nr(n7).MaxFocus, 33);               // read whatever the type
    EXPECT_EQ(nr(n7).thresholdDown(), -1);
    EXPECT_EQ(nr(n7).Area.get(), ws.ma().GlobalArea.get());
    EXPECT_EQ(ws.global().amount, 1);
    EXPECT_EQ(nr(n9a).MaxAdder(), 0.123456789f);
    EXPECT_NE(ws.save().find("MaxAdder=\"0.1234568\""), std::string::npos);  // 7 digits kept
    EXPECT_FALSE(nr(n9a).Area);                   // -2: none
    EXPECT_FALSE(nr(n9b).Area);                   // other negatives: none
    EXPECT_EQ(nr(n3).Area.get(), ball);
    EXPECT_EQ(ar(ball).amount, 1);
    EXPECT_EQ(ball->localScale(), (host::Vec3{3, 3, 3}));
    EXPECT_EQ(n9a->name(), "Neiron9");
    EXPECT_EQ(n9b->name(), "Neiron9");
    // The highest number counts, not the last one read, which is 3, nor the four neurons.
    EXPECT_EQ(ws.ms().EndIndexNeiron, 9);

    // Repeated index 9: the first neuron is the target and the source of both elements' synapses.
    ASSERT_EQ(nr(n7).hitSinaps.size(), 2u);
    EXPECT_EQ(sr(nr(n7).hitSinaps[0]).NeironTarget().get(), n9a);
    // An unknown target does not stop the load: the synapse is made and listed under its neuron,
    // and only its target stays empty.
    EXPECT_FALSE(sr(nr(n7).hitSinaps[1]).NeironTarget());  // 42 matches no neuron
    EXPECT_EQ(nr(n7).hitSinaps[1]->parent(), n7);
    ASSERT_EQ(nr(n9a).hitSinaps.size(), 1u);
    EXPECT_EQ(sr(nr(n9a).hitSinaps[0]).NeironTarget().get(), n7);
    EXPECT_TRUE(nr(n9b).hitSinaps.empty());

    // "07" is looked up as the name "Neiron07".
    const editor::ScriptNet& s = ws.scripting().ListScript.front();
    EXPECT_FALSE(s.ANeiron);
    ASSERT_TRUE(s.ActNeiron);
    EXPECT_EQ(s.ActNeiron->name(), "Neiron9");
    EXPECT_EQ(s.ActArea.get(), ball);
    EXPECT_EQ(s.IndexANeiron, "1");  // panel texts keep their start values

    // Target 5 matches no neuron: skipped although its Index is beyond the letters.
    auto letter = [&](int i) { return ws.holder("BlokEnter").child(static_cast<std::size_t>(i))->getComponent<sim::OutScript>(); };
    EXPECT_EQ(letter(2)->NeironTarget.get(), n9a);
    EXPECT_EQ(ws.holder("Eye").child(2)->getComponent<sim::LineNumEye>()->NeironTarget.get(), n7);
    EXPECT_EQ(ws.holder("Eye").child(0)->getComponent<sim::LineNumEye>()->NeironTarget.get(), n9a);
    EXPECT_EQ(ws.holder("BlokExit").child(1)->getComponent<sim::LineNum>()->NeironTarget.get(), n3);
    // One letter, two eye cells and one marker. The binding skipped for its unknown target is not
    // counted.
    EXPECT_EQ(r.bindings, 4);
}

TEST(NetLoad, EveryContainerOfScriptsAndBindingsIsRead) {
    Workspace first;
    SampleNet net(first);
    std::string doc = first.save();
    // A merged file: a second block of scripts and of the letters' and markers' bindings.
    for (const char* tag : {"Scripts", "Entry", "output"}) {
        const std::string open = std::string("<") + tag + ">", close = std::string("</") + tag + ">";
        const auto i = doc.find(open);
        ASSERT_NE(i, std::string::npos) << tag;
        // The search for the closing tag starts at the opening one, and adding its length puts j
        // just past the block. The copy then goes in right behind the original.
        const auto j = doc.find(close, i) + close.size();
        doc.insert(j, doc.substr(i, j - i));
    }
    Workspace second;
    LoadResult r = second.load(doc);
    ASSERT_TRUE(r.ok()) << r.error;
    // The sample net has two scripts, and the doubled block gives 2 * 2 = 4.
    EXPECT_EQ(second.scripting().ListScript.size(), 4u);
    EXPECT_EQ(r.scripts, 4);
    EXPECT_EQ(r.bindings, 4 + 2 + 1);  // the doubled letters and marker, the eye cell once
    EXPECT_TRUE(second.holder("BlokEnter").child(3)->getComponent<sim::OutScript>()->NeironTarget);
}

TEST(NetLoad, BindingsAreNotReadWhenNoNeuronWasLoaded) {
    Workspace ws;
    LoadResult r = loadFixture(ws, "no_neurons_bindings.xml");
    // Bindings without neurons are passed over and are no error, so the load still counts as
    // complete.
    EXPECT_TRUE(r.ok()) << r.error;
    EXPECT_EQ(r.bindings, 0);
}

TEST(NetLoad, LoadingTwiceDoublesTheNet) {
    Workspace first;
    SampleNet net(first);
    const std::string saved = first.save();
    Workspace ws;
    ASSERT_TRUE(ws.load(saved).ok());
    ASSERT_TRUE(ws.load(saved).ok());
    EXPECT_EQ(ws.neurons().size(), 8u);
    EXPECT_EQ(ws.ma().hitArea.size(), 4u);
    EXPECT_EQ(ws.scripting().ListScript.size(), 4u);
    // The second pass numbers its areas from 0 again and links within itself.
    ASSERT_EQ(ws.f.NewLidtArea.size(), 2u);
    EXPECT_EQ(ws.f.NewLidtArea[0].get(), ws.ma().hitArea[2].get());
    // Both nets contain a "Neiron1", so the second one is taken from the list of the latest load
    // and not by name.
    host::Object* n1b = ws.f.NewGameOjectList[0].get();
    EXPECT_EQ(nr(n1b).Area.get(), ws.ma().hitArea[2].get());
    // In the sample net the first synapse of neuron 1 leads to neuron 2. It must reach the new
    // neuron 2 and not the older one with the same number.
    EXPECT_EQ(sr(nr(n1b).hitSinaps[0]).NeironTarget().get(), ws.f.NewGameOjectList[1].get());
}

TEST(NetLoad, ReadsDecimalCommas) {
    Workspace ws;
    LoadResult r = loadFixture(ws, "comma_reals.xml");
    ASSERT_TRUE(r.ok()) << r.error;
    EXPECT_EQ(ws.global().Spike1[1], 0.5f);
    host::Object* area = ws.f.NewLidtArea[0].get();
    EXPECT_EQ(area->position().x, 1.5f);
    EXPECT_EQ(ar(area).S, 2.25f);
    host::Object* n = ws.f.NewGameOjectList[0].get();
    EXPECT_EQ(n->position(), (host::Vec3{0.25f, -1.5f, 0}));
    EXPECT_EQ(nr(n).Plasticity, 0.75f);
    EXPECT_EQ(sr(nr(n).hitSinaps[0]).Force(), -0.5f);
}

// What a stopped load leaves: objects made so far, by kind.
struct Left {
    // The object counts exceed the list counts by one when a load stops inside an element: the
    // object exists by then but is listed only once it is whole. A second area without its radius
    // gives 2 objects and 1 listed.
    std::size_t areaObjects, listedAreas, neuronObjects, listedNeurons, synapses, scripts, bindings;
    int endIndex;  // EndIndexNeiron afterwards (99 when the load never set it)
};

TEST(NetLoad, ALoadStopsWhereTheDocumentGoesWrong) {
    struct Case {
        const char* file;
        const char* log;
        Left left;
    } cases[] = {
        {"no_root.xml", "no root element \"NetSave\"", {0, 0, 0, 0, 0, 0, 0, 99}},
        {"no_area_global.xml", "no element \"AreaGlobal\"", {0, 0, 0, 0, 0, 0, 0, 99}},
        {"global_bad_value.xml", "attribute \"P3\" = \"x3\" is not a real number", {0, 0, 0, 0, 0, 0, 0, 99}},
        {"area_missing_radius.xml", "element \"Area\" #2 (line 6): attribute \"R\" is missing", {2, 1, 0, 0, 0, 0, 0, 99}},
        {"area_no_spaik.xml", "no child element \"Spaik\"", {1, 0, 0, 0, 0, 0, 0, 99}},
        {"neuron_area_beyond.xml", "element \"N\" #2 (line 15): attribute \"IndexArea\" = \"3\" names no area (3 areas read before it)",
         {3, 3, 2, 1, 0, 0, 0, 99}},
        {"neuron_bad_index.xml", "attribute \"index\" = \"1.5\" is not a 32-bit integer", {0, 0, 2, 1, 0, 0, 0, 99}},
        {"neuron_index_no_room.xml", "attribute \"index\" = \"2147483647\" leaves no number for a new neuron",
         {0, 0, 2, 1, 0, 0, 0, 99}},
        {"synapse_missing_force.xml", "element \"S\" #2 (line 5): attribute \"force\" is missing", {0, 0, 2, 2, 1, 0, 0, 2}},
        {"script_bad_boolean.xml", "attribute \"controller\" = \"yes\" is not True or False", {0, 0, 2, 2, 1, 1, 0, 2}},
        {"script_area_beyond.xml", "attribute \"AArea\" = \"0\" names no area", {0, 0, 2, 2, 1, 0, 0, 2}},
        {"binding_index_beyond.xml", "attribute \"Index\" = \"30\" is beyond the 4 children of \"BlokEnter\"",
         {0, 0, 2, 2, 1, 0, 1, 2}},
        {"binding_missing_target.xml", "element \"Element\" #2 (line 11): attribute \"target\" is missing",
         {0, 0, 2, 2, 1, 0, 1, 2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        Workspace ws;
        // The starting 99 shows whether the load set the counter. Loads that stop before the
        // neurons are done leave it, and those that reach the synapses bring it down to 2.
        ws.ms().EndIndexNeiron = 99;
        // The log is emptied for each case because exactly one entry is expected from each stopped
        // load.
        host::log::clearCapture();
        LoadResult r = loadFixture(ws, c.file);
        EXPECT_EQ(r.status, Status::Stopped);
        EXPECT_TRUE(host::log::capturedContains(c.log)) << r.error;
        EXPECT_EQ(host::log::captured().size(), 1u);
        EXPECT_NE(r.error.find(c.file), std::string::npos) << r.error;
        // Neither the templates nor the global area show up in the counts by tag, as the cases
        // that stop early expect 0.
        EXPECT_EQ(ws.w.findAllWithTag("Area").size(), c.left.areaObjects);
        EXPECT_EQ(ws.ma().hitArea.size(), c.left.listedAreas);
        EXPECT_EQ(ws.f.NewLidtArea.size(), c.left.listedAreas);
        EXPECT_EQ(ws.neurons().size(), c.left.neuronObjects);
        EXPECT_EQ(ws.f.NewGameOjectList.size(), c.left.listedNeurons);
        std::size_t synapses = 0;
        // A synapse that was begun but not finished is not in hitSinaps and so does not count
        // here.
        for (host::Object* n : ws.neurons()) synapses += nr(n).hitSinaps.size();
        EXPECT_EQ(synapses, c.left.synapses);
        EXPECT_EQ(ws.scripting().ListScript.size(), c.left.scripts);
        EXPECT_EQ(r.bindings, static_cast<int>(c.left.bindings));
        EXPECT_EQ(ws.ms().EndIndexNeiron, c.left.endIndex);
    }
}

TEST(NetLoad, AStopAmongTheNeuronsNeverLeavesTheCounterBelowANumberInTheNet) {
    // The neurons made before the stop keep their numbers; a new neuron must not repeat one.
    struct Case {
        const char* file;
        int before, after;
    } cases[] = {
        {"neuron_area_beyond.xml", 0, 2},  // 1 made whole, 2 stopped at its area
        {"neuron_bad_index.xml", 0, 1},    // 1 made, the next one's index unreadable
        {"neuron_area_beyond.xml", 5, 5},  // a counter already above stays
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        Workspace ws;
        // A load stopped among the neurons may only raise the counter: 0 becomes 2 when numbers 1
        // and 2 were made, but 5 stays 5. A complete load sets it outright, even to a lower value.
        ws.ms().EndIndexNeiron = c.before;
        EXPECT_EQ(loadFixture(ws, c.file).status, Status::Stopped);
        EXPECT_EQ(ws.ms().EndIndexNeiron, c.after);
    }
}

TEST(NetLoad, ADocumentThatIsNotWellFormedMakesNothing) {
    const std::string global = nftest::readFile(nftest::dataPath("only_global.xml"));
    // The document without its closing root tag, so that a case can add content inside the root
    // and then close it.
    const std::string body = global.substr(0, global.find("</NetSave>"));
    struct Case {
        std::string text;
        const char* why;
    } cases[] = {
        {"", ""},
        {"   ", ""},
        {"<NetSave>", ""},
        {"<NetSave/><NetSave/>", "more than one root element"},
        {"<a><b></a></b>", ""},
        {nftest::readFile(nftest::dataPath("not_well_formed.xml")), ""},
        // What the parser lets pass.
        {global + "junk", "text outside the root element at line 4"},
        {body + "  <N index=\"1\" index=\"2\" x=\"0\" y=\"0\" z=\"0\" type=\"0\" IndexArea=\"-2\" />\n</NetSave>",
         "attribute \"index\" twice on element \"N\""},
        {body + "  <Area Name=\"&bogus;\" />\n</NetSave>", "an unknown entity \"&bogus;\" at line 3"},
        {body + "&bogus;</NetSave>", "an unknown entity"},
        {body + "  <Area Name=\"a & b\" />\n</NetSave>", "a \"&\" that starts no reference"},
        {global + std::string(1, '\0') + "<N index=\"1\"", "a NUL character at line 4"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        Workspace ws;
        // Taken before the load, so the check at the end shows that a document refused for its
        // form leaves nothing half made.
        const std::size_t objects = ws.w.objectCount();
        host::log::clearCapture();
        LoadResult r = ws.load(c.text);
        EXPECT_EQ(r.status, Status::NotWellFormed);
        EXPECT_TRUE(host::log::capturedContains("not a well-formed XML document"));
        EXPECT_NE(r.error.find(c.why), std::string::npos) << r.error;
        EXPECT_EQ(ws.w.objectCount(), objects);
    }
}

TEST(NetLoad, WhatXmlAllowsAroundAndInsideTheDocumentStillLoads) {
    const std::string global = nftest::readFile(nftest::dataPath("only_global.xml"));
    const std::string body = global.substr(0, global.find("</NetSave>"));
    // The loader wants a Spaik child in each area, so its attributes are copied from the global
    // area: 11 is the length of "<AreaGlobal", and the copy runs to the first "/>". This needs
    // AreaGlobal to be the first self-closed element of the file.
    const std::string area = "  <Area Name=\"a &amp; b &#65;&#x42; &lt;&gt;&quot;&apos;\" Ball=\"-\" x=\"0\" y=\"0\" z=\"0\" "
                             "S=\"1\" H=\"1\" L=\"1\" R=\"1\" ColorR=\"0\" ColorG=\"0\" ColorB=\"0\">" +
                             global.substr(global.find("<AreaGlobal") + 11, global.find("/>") - global.find("<AreaGlobal") - 11)
                                 .insert(0, "<Spaik") +
                             "/></Area>\n";
    // The first text puts a bare "&" into a CDATA section and a processing instruction, where XML
    // allows it, so the check for stray references must pass over both. The second has nothing but
    // white space after the root.
    const std::string texts[] = {
        "<?xml version=\"1.0\"?>\n<!-- a net -->\n<!DOCTYPE NetSave [<!ELEMENT NetSave ANY>]>\n" + body + area +
            "<![CDATA[ & < ]]><?pi & ?></NetSave>\n<!-- after -->\n  \n",
        global + "\n\t\r\n",
    };
    for (const std::string& t : texts) {
        SCOPED_TRACE(t);
        Workspace ws;
        LoadResult r = ws.load(t);
        EXPECT_EQ(r.status, Status::Loaded) << r.error;
    }
    Workspace ws;
    ASSERT_EQ(ws.load(texts[0]).status, Status::Loaded);
    ASSERT_EQ(ws.ma().hitArea.size(), 1u);
    // The two numeric references are one decimal and one hexadecimal: 65 is "A" and hexadecimal
    // 42, which is 66, is "B".
    EXPECT_EQ(ws.ma().hitArea[0]->getComponent<sim::AreaScript>()->Name, "a & b AB <>\"'");
}

TEST(NetLoad, WhatTheWorkspaceMustHold) {
    // This file has two neurons and letter bindings. Its own bad index is never the reason for the
    // stop here, since each spoiled workspace ends the load earlier.
    const std::string doc = nftest::readFile(nftest::dataPath("binding_index_beyond.xml"));
    struct Case {
        const char* name;
        // A plain function pointer is enough because none of the lambdas captures anything.
        void (*spoil)(Workspace&);
        const char* log;
        std::size_t neurons;
    } cases[] = {
        {"no editor object", [](Workspace& w) { w.w.destroy(w.manager()); }, "no object named \"Manager\"", 0},
        {"no letters holder", [](Workspace& w) { w.w.destroy(w.holder("BlokEnter")); },
         "under \"Entry\": no object named \"BlokEnter\"", 2},
        {"a letter without OutScript",
         [](Workspace& w) { w.holder("BlokEnter").child(0)->destroyComponent(*w.holder("BlokEnter").child(0)->getComponent<sim::OutScript>()); },
         "child 0 of \"BlokEnter\" has no OutScript", 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Workspace ws;
        c.spoil(ws);
        host::log::clearCapture();
        LoadResult r = ws.load(doc);
        EXPECT_EQ(r.status, Status::Stopped);
        EXPECT_TRUE(host::log::capturedContains(c.log)) << r.error;
        // A missing editor object stops the load before any neuron is made. A missing holder or
        // component is met only when the bindings are read, after both neurons exist.
        EXPECT_EQ(ws.neurons().size(), c.neurons);
    }
}

TEST(NetLoad, NoFileChangesNothing) {
    Workspace ws;
    // A value set beforehand shows that the fields are left alone when there is no file.
    ws.f.MaxIndex = 5;
    LoadResult r = netfiles::loadNetFile(ws.w, ws.f, nftest::dataPath("absent.xml"));
    EXPECT_EQ(r.status, Status::NoFile);
    EXPECT_EQ(ws.f.MaxIndex, 5);
    // This path names the data folder itself. It exists, but a folder counts as no file too.
    r = netfiles::loadNetFile(ws.w, ws.f, nftest::dataPath(""));
    EXPECT_EQ(r.status, Status::NoFile);
}

}  // namespace

#if !defined(__SANITIZE_ADDRESS__)
namespace {
TEST(NetLoad, TheDocumentsMemoryGoesBackAfterTheLoad) {
    // A net of 20,000 neurons: its parsed document takes megabytes, none of which may stay
    // with the heap once the net is built.
    std::string text = nftest::readFile(nftest::dataPath("only_global.xml"));
    std::string neurons;
    // All synapses lead to neuron 1, so every target can be found and the load runs to its end.
    for (int i = 1; i <= 20000; ++i)
        neurons += "  <N index=\"" + std::to_string(i) + "\" x=\"" + std::to_string(i) +
                   "\" y=\"0\" z=\"0\" type=\"2\" MaxAdder=\"3\" IndexArea=\"-1\">\n    <S target=\"1\" type=\"0\" force=\"1\" />\n  </N>\n";
    text.insert(text.find("</NetSave>"), neurons);
    Workspace ws;
    // The process id in the name keeps test runs that share the temporary folder from writing to
    // the same file.
    const std::string path = std::filesystem::temp_directory_path() / ("ng-big-" + std::to_string(::getpid()) + ".xml");
    nftest::writeFile(path, text);
    // fordblks is the number of free bytes the heap still holds on to. It is read after the text
    // and the workspace were built, so their memory does not enter the difference.
    const std::size_t freeBefore = mallinfo2().fordblks;
    ASSERT_EQ(netfiles::loadNetFile(ws.w, ws.f, path).status, Status::Loaded);
    const std::size_t freeAfter = mallinfo2().fordblks;
    std::filesystem::remove(path);
    ASSERT_EQ(ws.neurons().size(), 20000u);
    // The slack is 2 << 20 = 2,097,152 bytes. It allows for the small gaps a load leaves in the
    // heap, while a kept document of this size would go beyond it.
    EXPECT_LT(freeAfter, freeBefore + (std::size_t{2} << 20)) << "free heap bytes before " << freeBefore << ", after " << freeAfter;
}
}  // namespace
#endif
