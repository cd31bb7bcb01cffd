// `neurogarden run`: exit statuses, the summary, stimuli and key presses, the firing record
// and the save at the end.
#include <algorithm>
#include <filesystem>
#include <sstream>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <sys/stat.h>

#include "tests/app/run_fixture.h"

namespace {

// NG_TEST_DATA is a macro, and the path climbs two levels from it to reach examples, so moving
// either folder breaks the tests that load chain.xml or layer.xml.
std::string examplePath(const std::string& name) { return std::string(NG_TEST_DATA) + "/../../examples/" + name; }
std::string fixturePath(const std::string& name) { return std::string(NG_TEST_DATA) + "/netfiles/" + name; }

using RunCommand = RunFolder;

// Searches by the "index" field, not by array position. The pointer leads into `s`, so it holds
// only while `s` lives unchanged. An absent index gives null, which the callers dereference
// unchecked, so ask only for neurons the net is known to have.
const nlohmann::json* neuron(const nlohmann::json& s, int index) {
    for (const auto& n : s["neurons"])
        if (n["index"] == index) return &n;
    return nullptr;
}

TEST_F(RunCommand, TheChainFiresInTurnFromItsLetterKey) {
    // A press is written KEY@TIME, with an optional ":" and the seconds to hold it. Three seconds
    // leave the wave time to cross all six neurons, as each hop takes 0.28 s.
    RunResult r = run({examplePath("chain.xml"), "--seconds", "3", "--press", "A@0.1", "--record", at("fired.csv")});
    ASSERT_EQ(r.status, 0) << r.err;
    nlohmann::json s = r.summary();
    EXPECT_EQ(s["EndIndexNeiron"], 6);
    ASSERT_EQ(s["neurons"].size(), 6u);
    for (int i = 0; i < 6; ++i) {
        const auto& n = s["neurons"][static_cast<std::size_t>(i)];
        EXPECT_EQ(n["index"], i + 1);  // load order
        EXPECT_EQ(n["fired"], 1);
        EXPECT_EQ(n["type"], 0);
        EXPECT_EQ(n["area"], -2);
    }
    EXPECT_EQ(s["neurons"][0]["position"], nlohmann::json::array({-25, 0, 0}));
    EXPECT_EQ(s["neurons"][0]["synapses"], nlohmann::json::parse(R"([{"target": 2, "type": 0, "force": 2}])"));
    EXPECT_EQ(s["scripts"], 0);
    EXPECT_EQ(s["globalArea"]["amount"], 0);

    // One line per firing start, in turn along the chain.
    std::istringstream csv(readFile(at("fired.csv")));
    std::string line;
    std::getline(csv, line);
    EXPECT_EQ(line, "time,step,index,type");
    double last = -1;
    for (int i = 1; i <= 6; ++i) {
        ASSERT_TRUE(std::getline(csv, line));
        double t = std::stod(line.substr(0, line.find(',')));
        EXPECT_GT(t, last);
        last = t;
        // The search for a comma starts three characters from the end, which skips the one before
        // the one-digit type and finds the one before the index. In "0.38,19,2,0" it starts at the
        // 2, stops at the comma before it and leaves "2,0". A type of two digits would break this.
        EXPECT_EQ(line.substr(line.rfind(',', line.size() - 3) + 1), std::to_string(i) + ",0") << line;
    }
    // No seventh row may follow, which agrees with each neuron's count of one firing in the
    // summary.
    EXPECT_FALSE(std::getline(csv, line));
}

TEST_F(RunCommand, StimuliReachTheirNeuronsAtTheirTimes) {
    // The later stimulus is given first on purpose: the record below must follow time, not the
    // order of the options. Neuron 99 does not exist, which costs a message but leaves the status
    // 0.
    RunResult r = run({examplePath("chain.xml"), "--seconds", "1", "--stimulate", "5@0.5", "--stimulate", "6@0",
                 "--stimulate", "99@0.2", "--record", at("fired.csv")});
    ASSERT_EQ(r.status, 0) << r.err;
    nlohmann::json s = r.summary();
    // Neuron 4 stays silent because the synapses lead forward only, so stimulating 5 and 6 does
    // not reach back to it.
    EXPECT_EQ((*neuron(s, 4))["fired"], 0);
    EXPECT_EQ((*neuron(s, 5))["fired"], 1);
    // Neuron 5 fires at 0.5 s and its signal takes 14 steps of 0.02 s, so neuron 6 fires again at
    // about 0.78 s, inside the one second run.
    EXPECT_EQ((*neuron(s, 6))["fired"], 2);  // at 0, then from neuron 5
    EXPECT_NE(r.err.find("no neuron named Neiron99"), std::string::npos);
    // The 32 characters are the header with its line break (21), the whole first row (8) and
    // "0.5", so the rest of the second row is left unchecked.
    EXPECT_EQ(readFile(at("fired.csv")).substr(0, 32), "time,step,index,type\n0,0,6,0\n0.5");
}

TEST_F(RunCommand, TheLayerGrowsAndItsAreaCountsTheNewNeurons) {
    // A is held from 0.1 s to 3.1 s and C from 1 s to 4 s, both within the six seconds. The seed
    // is fixed so that the second run below can be compared with this one.
    RunResult r = run({examplePath("layer.xml"), "--seconds", "6", "--seed", "3", "--press", "A@0.1:3", "--press", "C@1:3"});
    ASSERT_EQ(r.status, 0) << r.err;
    nlohmann::json s = r.summary();
    ASSERT_EQ(s["areas"].size(), 1u);
    EXPECT_EQ(s["areas"][0]["name"], "Layer");
    EXPECT_EQ(s["areas"][0]["ball"], false);
    // The file holds ten neurons and new ones take the next numbers, so whatever lies above ten
    // has grown during the run.
    const int grown = s["EndIndexNeiron"].get<int>() - 10;
    EXPECT_GT(grown, 0);
    // Nine of the ten loaded neurons belong to the area; the tenth, the summator, is outside it
    // and is not counted.
    EXPECT_EQ(s["areas"][0]["amount"], 9 + grown);
    EXPECT_EQ(s["neurons"].size(), static_cast<std::size_t>(10 + grown));
    EXPECT_EQ(s["neurons"][10]["index"], 11);  // grown neurons follow in creation order
    EXPECT_GT((*neuron(s, 10))["fired"].get<int>(), 0);  // the summator the layer feeds
    // The same seed gives the same run.
    RunResult again = run({examplePath("layer.xml"), "--seconds", "6", "--seed", "3", "--press", "A@0.1:3", "--press", "C@1:3"});
    // The whole output is compared, so anything that varies between runs, such as a clock time,
    // would break this if it were added to the summary.
    EXPECT_EQ(again.out, r.out);
}

TEST_F(RunCommand, SaveAtTheEndWritesTheSameDocumentAsTheFile) {
    RunResult r = run({examplePath("chain.xml"), "--seconds", "0.5", "--save", at("saved.xml")});
    ASSERT_EQ(r.status, 0) << r.err;
    const std::string example = readFile(examplePath("chain.xml"));
    // The saved text starts at the root element, so whatever the example has before <NetSave> is
    // cut off before comparing. From there on the two must agree byte for byte.
    EXPECT_EQ(readFile(at("saved.xml")), example.substr(example.find("<NetSave>")));
    // A save that fails comes after the run, so the summary is still printed and parses; only the
    // status turns to 1.
    RunResult bad = run({examplePath("chain.xml"), "--seconds", "0", "--save", at("no/such/folder.xml")});
    EXPECT_EQ(bad.status, 1);
    EXPECT_NE(bad.err.find("cannot write"), std::string::npos);
    EXPECT_NO_THROW(bad.summary());
}

TEST_F(RunCommand, AMissingOrMalformedFileIsNotRun) {
    for (const std::string& file :
         {at("absent.xml"), dir.string(), fixturePath("not_well_formed.xml"), fixturePath("text_after_root.xml"),
          fixturePath("repeated_attribute.xml"), fixturePath("unknown_entity.xml"), fixturePath("nul_then_junk.xml")}) {
        SCOPED_TRACE(file);
        RunResult r = run({file, "--seconds", "1"});
        EXPECT_EQ(r.status, 2);
        EXPECT_TRUE(r.out.empty());
        // Exactly one line break means one message line per file, whichever way the load failed.
        EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
        EXPECT_NE(r.err.find(file), std::string::npos) << r.err;
    }
}

TEST_F(RunCommand, ALoadThatStopsStillRunsWhatItMade) {
    // Status 3 marks a net loaded in part, unlike status 2, where nothing is run and no summary is
    // printed.
    RunResult r = run({fixturePath("synapse_missing_force.xml"), "--seconds", "1", "--stimulate", "1@0"});
    EXPECT_EQ(r.status, 3);
    EXPECT_NE(r.err.find("element \"S\" #2 (line 5): attribute \"force\" is missing"), std::string::npos) << r.err;
    nlohmann::json s = r.summary();
    ASSERT_EQ(s["neurons"].size(), 2u);
    EXPECT_EQ(s["EndIndexNeiron"], 2);
    EXPECT_EQ(s["neurons"][0]["fired"], 1);
    EXPECT_EQ(s["neurons"][1]["fired"], 1);  // through the synapse made before the stop
    EXPECT_EQ(s["neurons"][0]["synapses"].size(), 1u);
}

TEST_F(RunCommand, NamesThatAreNotUtf8AreSummarisedSafelyAndSavedAsTheyAre) {
    // The run saves over its own input, so it works on a copy and the fixture stays as it is.
    std::filesystem::copy_file(fixturePath("area_names_not_utf8.xml"), at("names.xml"));
    RunResult r = run({at("names.xml"), "--seconds", "0", "--save", at("names.xml")});
    ASSERT_EQ(r.status, 0) << r.err;
    nlohmann::json s = r.summary();
    ASSERT_EQ(s["areas"].size(), 2u);
    EXPECT_EQ(s["areas"][0]["name"], "caf\xEF\xBF\xBD");
    // Each of the three bytes ED A0 80 is replaced by its own U+FFFD, and the valid x after them
    // is kept. JSON text has to be valid UTF-8, so the raw bytes cannot go into the summary.
    EXPECT_EQ(s["areas"][1]["name"], "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBDx");
    // The file keeps the bytes: the Latin-1 byte, and the surrogate as it was decoded.
    const std::string saved = readFile(at("names.xml"));
    EXPECT_NE(saved.find("Name=\"caf\xE9\""), std::string::npos);
    EXPECT_NE(saved.find("Name=\"\xED\xA0\x80x\""), std::string::npos);
}

TEST_F(RunCommand, ARecordFileThatCannotBeOpenedCostsTheRecordNotTheRun) {
    struct Case {
        std::string net;
        int status;
    } cases[] = {{fixturePath("synapse_missing_force.xml"), 3}, {examplePath("chain.xml"), 1}};
    // Alone, the failed record gives status 1. With a net that also loaded in part the status is
    // 3, so the load's status takes precedence.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.net);
        RunResult r = run({c.net, "--seconds", "1", "--stimulate", "1@0", "--record", at("no/such/folder/r.csv")});
        EXPECT_EQ(r.status, c.status);
        EXPECT_NE(r.err.find("cannot write the record file"), std::string::npos) << r.err;
        EXPECT_EQ(r.summary()["neurons"][0]["fired"], 1);
    }
}

TEST_F(RunCommand, KeyNamesAreCheckedAndMatchedInAnyCase) {
    // Hold a (A) for a second: the chain's first neuron fires.
    for (const char* press : {"a@0:1", "A@0:1"}) {
        SCOPED_TRACE(press);
        RunResult r = run({examplePath("chain.xml"), "--seconds", "1", "--press", press});
        ASSERT_EQ(r.status, 0) << r.err;
        EXPECT_GT((*neuron(r.summary(), 1))["fired"].get<int>(), 0);
    }
    // A doubled letter, a key name not in the list and a name with a space are all refused. The
    // message lists the accepted names, among them Return.
    for (const char* press : {"AA@0:1", "Enter@0", "a b@0"}) {
        SCOPED_TRACE(press);
        RunResult r = run({examplePath("chain.xml"), "--seconds", "1", "--press", press});
        // Refused options give a status above 100, which keeps them apart from the 1, 2 and 3 of
        // failed writes and loads.
        EXPECT_GT(r.status, 100);
        EXPECT_NE(r.err.find("unknown key"), std::string::npos) << r.err;
        EXPECT_NE(r.err.find("A to Z, 0 to 9, F1 to F12"), std::string::npos) << r.err;
        EXPECT_NE(r.err.find("Return"), std::string::npos) << r.err;
    }
}

TEST_F(RunCommand, SavingOverAFileThatLoadedPartWayKeepsItsFormerContents) {
    std::filesystem::copy_file(fixturePath("synapse_missing_force.xml"), at("p.xml"));
    const std::string before = readFile(at("p.xml"));
    RunResult r = run({at("p.xml"), "--seconds", "0", "--save", at("p.xml")});
    EXPECT_EQ(r.status, 3) << r.err;
    // Overwriting the source of a partial load would lose the elements that were not loaded, so
    // the old bytes must survive under the name with .bak added.
    EXPECT_EQ(readFile(at("p.xml.bak")), before);
    EXPECT_NE(readFile(at("p.xml")), before);  // saved: what was loaded
    // Saved elsewhere, nothing is kept.
    RunResult other = run({at("p.xml.bak"), "--seconds", "0", "--save", at("q.xml")});
    EXPECT_EQ(other.status, 3);
    // The source here is p.xml.bak, so a copy kept of it would carry a second .bak.
    EXPECT_FALSE(std::filesystem::exists(at("p.xml.bak.bak")));
}

TEST_F(RunCommand, WritesThatFailAreReportedAndNothingButAPlainFileIsReplaced) {
    // This device opens normally and then refuses the data with "no space", so it tests a failure
    // after opening, where the missing folder above tests the opening itself. Systems without it
    // skip this part.
    if (std::filesystem::exists("/dev/full")) {
        RunResult r = run({examplePath("chain.xml"), "--seconds", "1", "--press", "A@0.1", "--record", "/dev/full"});
        EXPECT_EQ(r.status, 1);
        EXPECT_NE(r.err.find("could not be written"), std::string::npos) << r.err;
    }
    // Nothing reads from this pipe, so simply opening it for writing would block the test. It must
    // be refused by its kind, and still be a pipe afterwards, not a file put in its place.
    ASSERT_EQ(::mkfifo(at("pipe").c_str(), 0600), 0);
    RunResult r = run({examplePath("chain.xml"), "--seconds", "0", "--save", at("pipe")});
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("is not a plain file"), std::string::npos) << r.err;
    EXPECT_TRUE(std::filesystem::is_fifo(at("pipe")));
}

TEST_F(RunCommand, ABareNameIsFoundAmongTheDataFoldersNets) {
    std::filesystem::create_directories(dir / "data" / "Data");
    std::filesystem::copy_file(examplePath("chain.xml"), dir / "data" / "Data" / "mine.xml");
    // The bare name is not in the current folder, so it has to be found in the Data folder below
    // the one given by --data-dir.
    RunResult r = run({"mine.xml", "--seconds", "0", "--data-dir", at("data")});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.summary()["neurons"].size(), 6u);
    RunResult absent = run({"absent.xml", "--seconds", "0", "--data-dir", at("data")});
    EXPECT_EQ(absent.status, 2);
    // It says where it looked.
    EXPECT_NE(absent.err.find("in the current folder " + std::filesystem::current_path().string()), std::string::npos)
        << absent.err;
    EXPECT_NE(absent.err.find(at("data") + "/Data"), std::string::npos) << absent.err;
}

TEST_F(RunCommand, TracesTheNeuronsAndAreasEveryStepAndSumsUpTheRun) {
    RunResult r = run({examplePath("chain.xml"), "--seconds", "1", "--seed", "9", "--stimulate", "1@0", "--trace",
                       "2,99,1", "--trace-file", at("traces.csv"), "--areas-file", at("areas.csv")});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.err.find("--trace: no neuron named Neiron99"), std::string::npos) << r.err;
    nlohmann::json s = r.summary();
    EXPECT_EQ(s["seconds"], 1.0);
    EXPECT_EQ(s["seed"], 9);
    EXPECT_EQ(s["steps"], 50);
    // The firings come at 0, 0.28, 0.56 and 0.84 s; the fifth would come at 1.12 s, after the end.
    EXPECT_EQ(s["firings"], 4);  // neurons 1 to 4 by 0.84 s

    // Neurons 2 and 1 in the order given, after each of the 50 steps; neuron 2's sum of 2
    // arrives after step 13, and step 14 fires it and damps it to 1.
    std::istringstream traces(readFile(at("traces.csv")));
    std::vector<std::string> rows;
    for (std::string l; std::getline(traces, l);) rows.push_back(l);
    ASSERT_EQ(rows.size(), 1u + 50 * 2);
    EXPECT_EQ(rows[0], "time,step,index,Adder,threshold,Charge");
    EXPECT_EQ(rows[1], "0.02,1,2,0,1,0");
    EXPECT_EQ(rows[2], "0.02,1,1,0,1,0");
    // With two rows a step after the header, neuron 2 after step n is rows[2n - 1] and neuron 1 is
    // rows[2n]: step 14 gives 27, and step 50 gives 100 for neuron 1.
    EXPECT_EQ(rows[27], "0.28,14,2,1,1,0");
    EXPECT_EQ(rows[29], "0.3,15,2,0,1,0");
    EXPECT_EQ(rows[100], "1,50,1,0,1,0");
    // The chain has the global area only: it is never active.
    const std::string areas = readFile(at("areas.csv"));
    // The 59 characters cover the header (39 with its line break), the first row (14) and the
    // start of the second.
    EXPECT_EQ(areas.substr(0, 59), "time,step,area,active,LevelOriginality\n0.02,1,-1,0,0\n0.04,2");
    EXPECT_EQ(std::count(areas.begin(), areas.end(), '\n'), 51);

    // Even a run of no steps reports a trace file that cannot be opened.
    EXPECT_EQ(run({examplePath("chain.xml"), "--seconds", "0", "--trace", "1", "--trace-file", at("no/such/t.csv")}).status,
              1);
}

TEST_F(RunCommand, RejectsMalformedOptions) {
    // The first element names its type because the bare braces after it give the loop nothing to
    // deduce one from. --trace and --trace-file are each refused without the other, and the empty
    // list lacks the net.
    for (std::vector<std::string> args : {std::vector<std::string>{examplePath("chain.xml"), "--stimulate", "x@1"},
                                          {examplePath("chain.xml"), "--press", "A"},
                                          {examplePath("chain.xml"), "--press", "A@-1"},
                                          {examplePath("chain.xml"), "--frame-dt", "0"},
                                          {examplePath("chain.xml"), "--seconds", "-2"},
                                          {examplePath("chain.xml"), "--trace", "1"},
                                          {examplePath("chain.xml"), "--trace-file", "t.csv"},
                                          {examplePath("chain.xml"), "--trace", "x", "--trace-file", "t.csv"},
                                          {}}) {
        RunResult r = run(args);
        EXPECT_NE(r.status, 0);
        // Output such as a help text is allowed here; what must be absent is a summary, known by
        // its "neurons" key.
        EXPECT_TRUE(r.out.empty() || r.out.find("\"neurons\"") == std::string::npos);
    }
}

}  // namespace
