// `neurogarden run --threads N` gives what one thread gives, byte for byte: the summary, every
// firing start, the traced neurons' sums after every step and every area's novelty, on nets of
// every kind spread over many parts of the step.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "tests/app/run_fixture.h"
#include "tests/app/thread_nets.h"

namespace {

// Runs a generated net through the run command with one thread and then with 2, 3 and 8, and
// compares the outputs as whole texts. A Case supplies the net, the duration, the neurons to trace
// and the least number of firings. The net file, seed and stimuli stay the same between runs; only
// the thread count and the output file names change. The single-threaded run is the reference.
struct Case {
    const char* name;
    std::function<threadnets::Net()> net;
    const char* seconds;
    std::vector<std::string> traced;  // neuron indexes for --trace
    int fewestFirings;                // the run must be this busy to show anything
};

// Lets GoogleTest print the case by name in its messages instead of dumping the bytes of the
// structure.
std::ostream& operator<<(std::ostream& o, const Case& c) { return o << c.name; }

class RunThreads : public RunFolder, public testing::WithParamInterface<Case> {};

struct Outputs {
    std::string summary, firings, traces, areas;
};

TEST_P(RunThreads, EveryThreadCountGivesWhatOneThreadGives) {
    const Case& c = GetParam();
    const threadnets::Net net = c.net();
    {
        // The temporary stream is closed at the end of this statement, so the file is completely
        // written before a run reads it.
        std::ofstream(at("net.xml"), std::ios::binary) << net.text();
    }
    std::string traced;
    // Joins the indexes with commas and no leading one: "1", "2", "102" become "1,2,102".
    for (const std::string& t : c.traced) traced += (traced.empty() ? "" : ",") + t;
    auto runWith = [&](int threads) {
        // The thread count is part of the output file names, so a run cannot be compared with
        // files left by another.
        const std::string tag = std::to_string(threads);
        std::vector<std::string> args{at("net.xml"), "--seconds", c.seconds, "--seed", "5", "--threads", tag,
                                      "--record", at("firings" + tag + ".csv"), "--trace", traced,
                                      "--trace-file", at("traces" + tag + ".csv"), "--areas-file", at("areas" + tag + ".csv")};
        for (const std::string& s : net.stimuli) {
            args.push_back("--stimulate");
            args.push_back(s);
        }
        RunResult r = run(args);
        EXPECT_EQ(r.status, 0) << r.err;
        return Outputs{r.out, readFile(at("firings" + tag + ".csv")), readFile(at("traces" + tag + ".csv")),
                       readFile(at("areas" + tag + ".csv"))};
    };
    const Outputs one = runWith(1);
    const nlohmann::json summary = nlohmann::json::parse(one.summary);
    // A net that hardly fires would give equal outputs whatever the threads did, so the reference
    // has to be busy enough first.
    EXPECT_GE(summary["firings"].get<int>(), c.fewestFirings);
    for (int threads : {2, 3, 8}) {
        const Outputs many = runWith(threads);
        // Whole texts compared, but only a line of difference reported.
        EXPECT_TRUE(many.summary == one.summary) << threads << " threads: the summaries differ";
        EXPECT_TRUE(many.firings == one.firings) << threads << " threads: the firings differ";
        EXPECT_TRUE(many.traces == one.traces) << threads << " threads: the traces differ";
        EXPECT_TRUE(many.areas == one.areas) << threads << " threads: the areas differ";
    }
}

INSTANTIATE_TEST_SUITE_P(
    Nets, RunThreads,
    testing::Values(Case{"rings", [] { return threadnets::rings(); }, "4", {"1", "2", "3", "4", "4801"}, 4000},
                    Case{"every_synapse_type", [] { return threadnets::everySynapseType(); }, "4", {"7", "4500", "8999"}, 15000},
                    Case{"learning_areas", [] { return threadnets::learningAreas(); }, "5", {"1", "2", "102"}, 5000},
                    Case{"scripts", [] { return threadnets::scripted(); }, "4", {"5", "4003", "9001"}, 4000},
                    Case{"summator_waves", [] { return threadnets::summatorWaves(); }, "3", {"1", "15000", "29999"}, 20000},
                    Case{"comparison", [] { return threadnets::comparison(); }, "4", {"1", "5000", "10000"}, 100000}),
    [](const testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

}  // namespace
