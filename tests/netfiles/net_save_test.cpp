// Saving: the document's layout and content, the writing rule of the optional attributes, and
// the saves that stop.
#include <filesystem>

#include "host/platform/log.h"
#include "net_fixture.h"

namespace {

using nftest::SampleNet;
using nftest::simpleSpikes;
using nftest::Workspace;

// Builds the attribute text expected for a spike set made by simpleSpikes: P0 to P15 rise from 0
// to 15 and N0 to N15 fall from 0 to -15. Index 3 gives ` P3="3" N3="-3"`. Every attribute begins
// with its own space, so the result can follow an element name directly, with no separator. The
// negation is done on an int, so index 0 gives "0" and not "-0".
std::string simpleSpikeAttributes() {
    std::string s;
    for (int i = 0; i < 16; ++i)
        s += " P" + std::to_string(i) + "=\"" + std::to_string(i) + "\" N" + std::to_string(i) + "=\"" +
             std::to_string(-i) + "\"";
    return s;
}

// Compares the whole text, so it also fixes the indentation, the final newline and the fact that
// the four containers are written even when they have no children.
TEST(NetSave, AnEmptyNetIsTheRootAGlobalAreaAndFourEmptyElements) {
    Workspace ws;
    simpleSpikes(ws.global());
    EXPECT_EQ(ws.save(), "<NetSave>\n  <AreaGlobal" + simpleSpikeAttributes() +
                             " />\n  <Scripts />\n  <Entry />\n  <EntryBlock />\n  <output />\n</NetSave>\n");
}

TEST(NetSave, WritesEveryElementInOrderWithOnlyTheAttributesThatDiffer) {
    Workspace ws;
    SampleNet net(ws);
    const std::string spikes = simpleSpikeAttributes();
    // The literal must follow what SampleNet builds, so a change to either needs the other. It
    // also fixes the text forms: "<" in a name is escaped while ">" stays as it is, floats carry
    // no trailing zeros, and 0.1234568 shows seven significant digits. Neuron 1 has a thresholdTop
    // attribute and neuron 2 has none, because an optional attribute appears only when its value
    // differs from the default.
    const std::string expected =
        "<NetSave>\n"
        "  <AreaGlobal" + spikes + " />\n"
        "  <Area index=\"0\" Name=\"Box &lt;1>\" Ball=\"-\" x=\"1\" y=\"2\" z=\"3\" S=\"4\" H=\"5\" L=\"6\" R=\"0\""
        " ColorR=\"0.25\" ColorG=\"1\" ColorB=\"1\">\n"
        "    <Spaik" + spikes + " />\n"
        "  </Area>\n"
        "  <Area index=\"1\" Name=\"Ball\" Ball=\"+\" x=\"0\" y=\"0\" z=\"10\" S=\"0\" H=\"0\" L=\"0\" R=\"2.5\""
        " ColorR=\"1\" ColorG=\"1\" ColorB=\"1\">\n"
        "    <Spaik" + spikes + " />\n"
        "  </Area>\n"
        "  <N index=\"1\" x=\"0.5\" y=\"-1\" z=\"2\" type=\"0\" thresholdTop=\"2\" IndexArea=\"0\">\n"
        "    <S target=\"2\" type=\"0\" force=\"0.5\" />\n"
        "    <S target=\"3\" type=\"1\" force=\"-1\" />\n"
        "  </N>\n"
        "  <N index=\"2\" x=\"10\" y=\"0\" z=\"0\" type=\"2\" IndexArea=\"1\">\n"
        "    <S target=\"3\" type=\"3\" force=\"1\" />\n"
        "  </N>\n"
        "  <N index=\"3\" x=\"0\" y=\"0.1234568\" z=\"0\" type=\"2\" FocusDinamic=\"False\" MaxFocus=\"30\""
        " PlasticityDinamic=\"True\" IndexArea=\"-1\" />\n"
        "  <N index=\"4\" x=\"0\" y=\"0\" z=\"-7\" type=\"1\" LimitRecurrence=\"3\" IndexArea=\"-2\" />\n"
        "  <Scripts>\n"
        "    <Script TypeActivator=\"1\" TypeAct=\"2\" ANeiron=\"1\" AArea=\"-1\" threshold=\"3\" controller=\"False\""
        " delay=\"1.5\" delayStep=\"0.25\" hunger=\"True\" ActNeiron=\"4\" ActArea=\"1\" ActMod=\"-0.5\" TimeMod=\"2\" />\n"
        "    <Script TypeActivator=\"0\" TypeAct=\"0\" ANeiron=\"0\" AArea=\"-2\" threshold=\"0\" controller=\"True\""
        " delay=\"0\" delayStep=\"0\" hunger=\"True\" ActNeiron=\"0\" ActArea=\"-2\" ActMod=\"0\" TimeMod=\"0\" />\n"
        "  </Scripts>\n"
        "  <Entry>\n"
        "    <Element Index=\"1\" target=\"1\" />\n"
        "    <Element Index=\"3\" target=\"4\" />\n"
        "  </Entry>\n"
        "  <EntryBlock>\n"
        "    <Element Index=\"2\" target=\"2\" />\n"
        "  </EntryBlock>\n"
        "  <output>\n"
        "    <Element Index=\"0\" target=\"3\" />\n"
        "  </output>\n"
        "</NetSave>\n";
    EXPECT_EQ(ws.save(), expected);
    // Saving also leaves these references in ws.f pointing at the scene objects.
    EXPECT_EQ(ws.f.ManagerOject.get(), &ws.manager());
    EXPECT_EQ(ws.f.EntryOject.get(), &ws.holder("Eye"));
    EXPECT_EQ(ws.f.OutputOject.get(), &ws.holder("BlokExit"));
}

TEST(NetSave, SavingEndsTheSelectionSoEveryNeuronIsWritten) {
    Workspace ws;
    SampleNet net(ws);
    // Taken before anything is selected, as the text that the later save must reproduce exactly.
    const std::string unselected = ws.save();
    ws.ms().Selektor(net.n1);
    // Without this check the test could pass for the wrong reason: if selecting had not changed
    // the tag of n2, the save would have nothing to restore.
    ASSERT_FALSE(net.n2->compareTag("Neiron"));  // the selected neuron's targets are re-tagged
    EXPECT_EQ(ws.save(), unselected);
    EXPECT_EQ(ws.ms().Selektor(), nullptr);
    EXPECT_TRUE(net.n2->compareTag("Neiron"));
}

// Gives each optional attribute a value that makes it appear, then looks for the complete element
// as one string. A missing, additional or reordered attribute therefore breaks the match. The
// neuron is created without an area, which is why the element ends with IndexArea -2.
TEST(NetSave, EveryOptionalAttributeIsWrittenWhenItDiffers) {
    Workspace ws;
    host::Object& o = ws.neuron(9, {0, 0, 0}, 2);
    auto& n = Workspace::n(o);
    n.setMaxAdder(31);
    n.setDampferAdder(2);
    n.setThresholdTop(3);
    n.AnswerTime = 0.5f;
    n.TimeRepose = 1;
    n.setThresholdDown(-6);
    n.timeIgnore = 4;
    n.setDempferBonusThreshold(0.5f);
    n.TimeEvaluation = 3;
    n.LimitRecurrence = 7;
    n.thresholdTopUp = 2;
    n.AdaptationTime = 0;
    n.thresholdAdapt = 0.5f;
    n.MaxForceSinaps = 20;
    n.TimeCharge = 0.02f;
    n.FocusDinamic = false;
    n.MaxFocus = 60;
    n.StepFocus = 2;
    n.PlasticityDinamic = true;
    // NaN compares unequal to everything, itself included, so a rule that writes whatever differs
    // must write it, here as "NaN".
    n.Plasticity = std::numeric_limits<float>::quiet_NaN();  // never equal to its default
    n.BasicPlasticity = 0.75f;
    n.NewNeironDinamic = false;
    EXPECT_NE(ws.save().find(
                  "<N index=\"9\" x=\"0\" y=\"0\" z=\"0\" type=\"2\" MaxAdder=\"31\" DampferAdder=\"2\" thresholdTop=\"3\""
                  " AnswerTime=\"0.5\" TimeRepose=\"1\" thresholdDown=\"-6\" timeIgnore=\"4\" DempferBonusThreshold=\"0.5\""
                  " TimeEvaluation=\"3\" LimitRecurrence=\"7\" thresholdTopUp=\"2\" AdaptationTime=\"0\" thresholdAdapt=\"0.5\""
                  " MaxForceSinaps=\"20\" TimeCharge=\"0.02\" FocusDinamic=\"False\" MaxFocus=\"60\" StepFocus=\"2\""
                  " PlasticityDinamic=\"True\" Plasticity=\"NaN\" BasicPlasticity=\"0.75\" NewNeironDinamic=\"False\""
                  " IndexArea=\"-2\" />"),
              std::string::npos);
}

TEST(NetSave, ReferencesOutsideTheNetAreWrittenAsNone) {
    Workspace ws;
    // An area object without the tag "Area" is not among the numbered areas.
    host::Object& untagged = ws.area(false, "hidden", {0, 0, 0}, {1, 1, 1});
    // The neuron below still refers to this object as its area, but the save finds no number for
    // it and writes -2, as for a neuron without an area.
    untagged.setTag("Untagged");
    host::Object& a = ws.neuron(1, {0, 0, 0}, 0, &untagged);
    host::Object& gone = ws.neuron(2, {1, 0, 0});
    editor::ScriptNet s;
    s.ANeiron = gone;
    s.ActNeiron = a;
    ws.scripting().ListScript.push_back(s);
    // Destroyed only after the script is in the list, so the stored script is left with a
    // reference to a dead object. That one is written as 0, while the living neuron in ActNeiron
    // keeps its index 1.
    ws.w.destroy(gone);
    const std::string doc = ws.save();
    EXPECT_NE(doc.find("<N index=\"1\" x=\"0\" y=\"0\" z=\"0\" type=\"0\" IndexArea=\"-2\" />"), std::string::npos) << doc;
    EXPECT_NE(doc.find("ANeiron=\"0\""), std::string::npos);
    EXPECT_NE(doc.find("ActNeiron=\"1\""), std::string::npos);
    // The space after "<Area" matters: without it the search would also match "<AreaGlobal".
    EXPECT_EQ(doc.find("<Area "), std::string::npos);
}

TEST(NetSave, ASynapseWithoutATargetIsLeftOutAndTheRestIsSaved) {
    Workspace ws;
    host::Object& a = ws.neuron(1, {0, 0, 0});
    host::Object& b = ws.neuron(2, {1, 0, 0});
    host::Object& c = ws.neuron(3, {2, 0, 0});
    // Three synapses with forces 1, 2 and 3, so that each can be recognised in the output.
    // Destroying c breaks the middle one, which the log names as synapse 1 because positions count
    // from 0.
    ws.synapse(a, &b, 1);
    ws.synapse(a, &c, 2);
    ws.synapse(a, &b, 3);
    ws.w.destroy(c);
    host::log::clearCapture();
    pugi::xml_document doc;
    // Builds the document directly instead of through ws.save(), because the counts of written and
    // skipped synapses are in the result.
    netfiles::SaveResult r = netfiles::buildNetDocument(ws.w, ws.f, doc);
    ASSERT_TRUE(r.ok) << r.error;
    EXPECT_EQ(r.synapses, 2);
    EXPECT_EQ(r.skippedSynapses, 1);
    EXPECT_TRUE(host::log::capturedContains("synapse 1 of neuron 1"));
    const std::string text = netfiles::writeDocument(doc);
    // Searching for both lines as one string proves that they are adjacent and in their old order.
    // It also shows that two synapses to the same target are both kept.
    EXPECT_NE(text.find("    <S target=\"2\" type=\"0\" force=\"1\" />\n    <S target=\"2\" type=\"0\" force=\"3\" />"),
              std::string::npos)
        << text;
}

// Each test gets a new instance, so its folder and workspace are not shared with other tests.
// SetUp creates the data folder before the test body runs.
class NetSaveFile : public testing::Test {
protected:
    nftest::TempDataFolder folder;
    Workspace ws;
    void SetUp() override { folder.makeData(); }
};

TEST_F(NetSaveFile, ReplacesTheFileWholeAndLeavesNoTemporaryFile) {
    const std::string path = folder.data("net.xml");
    // Far longer than the document of a single neuron, so writing over the start of the file
    // without replacing it would leave a tail of x's and fail the comparison.
    nftest::writeFile(path, std::string(100000, 'x'));
    ws.neuron(1, {0, 0, 0});
    netfiles::SaveResult r = netfiles::saveNetFile(ws.w, ws.f, path);
    ASSERT_TRUE(r.ok) << r.error;
    EXPECT_EQ(nftest::readFile(path), ws.save());
    int files = 0;
    // The listing covers the folder that holds net.xml. A count of 1 means that only the saved
    // file is there.
    for (auto& e : std::filesystem::directory_iterator(folder.data(""))) {
        (void)e;
        ++files;
    }
    EXPECT_EQ(files, 1);
}

TEST_F(NetSaveFile, ASaveThatStopsWritesNothing) {
    // Each case damages a workspace in one way and names a piece of the message expected in the
    // log. The lambdas capture nothing, so they convert to the plain function pointer and get the
    // workspace as an argument.
    struct Case {
        const char* name;
        void (*spoil)(Workspace&);
        const char* log;
    } cases[] = {
        {"no editor object", [](Workspace& w) { w.w.destroy(w.manager()); }, "no object named \"Manager\""},
        {"no global area", [](Workspace& w) { w.w.destroy(w.ma().GlobalArea.get()); }, "has no global area"},
        {"no entry block", [](Workspace& w) { w.w.destroy(w.holder("BlokEnter")); }, "no object named \"BlokEnter\""},
        {"a letter without OutScript",
         [](Workspace& w) { w.w.createObject("Stray", &w.holder("BlokEnter")); }, "(\"Stray\") of \"BlokEnter\" has no OutScript"},
        {"no eye", [](Workspace& w) { w.w.destroy(w.holder("Eye")); }, "no object named \"Eye\""},
        {"no exit block", [](Workspace& w) { w.w.destroy(w.holder("BlokExit")); }, "no object named \"BlokExit\""},
        {"a marker without LineNum",
         [](Workspace& w) { w.w.createObject("Stray", &w.holder("BlokExit")); }, "of \"BlokExit\" has no LineNum"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new workspace for every case, since the damage is permanent and would otherwise carry
        // over into the next one.
        Workspace spoilt;
        spoilt.neuron(1, {0, 0, 0});
        c.spoil(spoilt);
        const std::string path = folder.data("old.xml");
        nftest::writeFile(path, "earlier");
        // Cleared in each round, so a message from an earlier case cannot satisfy the check below.
        host::log::clearCapture();
        netfiles::SaveResult r = netfiles::saveNetFile(spoilt.w, spoilt.f, path);
        EXPECT_FALSE(r.ok);
        EXPECT_TRUE(host::log::capturedContains(c.log)) << r.error;
        // The old content must survive intact, which shows that the target is not opened or
        // truncated before the net has proved complete.
        EXPECT_EQ(nftest::readFile(path), "earlier");
    }
}

TEST_F(NetSaveFile, APathThatCannotBeWrittenStopsTheSave) {
    // Root writes into read-only folders, so use a "folder" that is a regular file.
    nftest::writeFile(folder.data("plain"), "a file");
    // The first two paths have no usable parent folder, one being a regular file and the other
    // absent, so the save does not create missing folders. The last two name a folder itself and
    // get a different message.
    struct Case {
        std::string path;
        const char* log;
    } cases[] = {
        {folder.data("plain") + "/net.xml", "cannot write"},
        {folder.data("missing") + "/net.xml", "cannot write"},
        {folder.data(""), "names a folder"},
        {folder.path() + "/Data", "names a folder"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        host::log::clearCapture();
        netfiles::SaveResult r = netfiles::saveNetFile(ws.w, ws.f, c.path);
        EXPECT_FALSE(r.ok);
        EXPECT_TRUE(host::log::capturedContains(c.log)) << r.error;
    }
    // The regular file used as a parent folder must come through unchanged.
    EXPECT_EQ(nftest::readFile(folder.data("plain")), "a file");
}

TEST(NetSave, ASaveDuringAPlasticityHoldKeepsTheNeuronsOwnPlasticity) {
    Workspace ws;
    host::Object& o = ws.neuron(1, {0, 0, 0}, 2);
    auto& n = Workspace::n(o);
    n.Plasticity = 0.75f;
    n.plasticSetTime({0.05f, 1000});
    // Confirms that the hold has already replaced the live value. Otherwise finding 0.75 in the
    // document would prove nothing.
    ASSERT_EQ(n.Plasticity, 0.05f);
    const std::string doc = ws.save();
    // The leading space keeps the search from matching the end of BasicPlasticity.
    EXPECT_NE(doc.find(" Plasticity=\"0.75\""), std::string::npos) << doc;
    EXPECT_EQ(n.Plasticity, 0.05f);  // the hold itself goes on
}

}  // namespace
