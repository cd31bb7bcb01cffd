// `neurogarden run NETFILE`: builds the workspace scene (and the target cursor) headless,
// loads the net, runs the world for a simulated time with scripted stimuli and key presses,
// and prints a JSON summary. Exit status: 0 done; 2 no net file or not a well-formed document
// (nothing run); 3 the load stopped part-way (what it made was run); 1 a file of --record,
// --trace-file, --areas-file or --save could not be written.
#include <CLI/CLI.hpp>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "app/commands/commands.h"
#include "app/activity/activity_csv.h"
#include "app/commands/summary.h"
#include "app/scenes/workspace_scene.h"
#include "host/core/worker_pool.h"
#include "host/input/input.h"
#include "host/input/key_names.h"
#include "host/platform/data_folder.h"
#include "host/platform/log.h"
#include "netfiles/examples.h"
#include "netfiles/net_files.h"
#include "sim/target_cam_script.h"

namespace app {

namespace {

// Stands in for the start object: holds the load's fields, and the entry and exit blocks
// register with it as they would with the start object.
class RunFiles final : public host::Behaviour<RunFiles>, public netfiles::NetFileFields {};

struct Stimulus {
    std::int32_t index = 0;
    double at = 0;
};

// One --press value, filled by parsePress; both times are simulated seconds, and a hold left
// negative is replaced in runNet by the frame length.
struct Press {
    std::string key;
    double at = 0;
    double hold = -1;  // below 0: one frame
};

// The whole text must be a number, so "1.5s" fails on the pointer check. NaN fails the comparison
// with 0 and infinity the one with 1e9. `out` may already be changed when this returns false.
bool parseSeconds(std::string_view s, double& out) {
    if (s.empty()) return false;
    auto r = std::from_chars(s.data(), s.data() + s.size(), out);
    return r.ec == std::errc() && r.ptr == s.data() + s.size() && out >= 0 && out < 1e9;
}

bool parseStimulus(std::string_view s, Stimulus& out) {
    auto at = s.find('@');
    if (at == std::string_view::npos || at == 0) return false;
    auto r = std::from_chars(s.data(), s.data() + at, out.index);
    if (r.ec != std::errc() || r.ptr != s.data() + at) return false;
    return parseSeconds(s.substr(at + 1), out.at);
}

// The key is a key name in any letter case ("a" is "A"); `error` says what is wrong.
bool parsePress(std::string_view s, Press& out, std::string* error = nullptr) {
    auto at = s.find('@');
    if (at == std::string_view::npos || at == 0) return false;
    out.key = host::keyNameFor(s.substr(0, at));
    // Only an unknown key fills `error`. Any other failure leaves it empty, which the --press
    // check takes as the cue for its general "expected ..." message.
    if (out.key.empty()) {
        if (error)
            *error = "unknown key \"" + std::string(s.substr(0, at)) + "\" in \"" + std::string(s) +
                     "\"; the keys are " + host::keyNameList();
        return false;
    }
    std::string_view rest = s.substr(at + 1);
    auto colon = rest.find(':');
    // The colon is looked for after the '@' only. "A@2:0.5" gives at 2 and hold 0.5; "A@2" leaves
    // hold at -1; "A@2:" fails, since an empty hold is not a number.
    if (colon == std::string_view::npos) return parseSeconds(rest, out.at);
    return parseSeconds(rest.substr(0, colon), out.at) && parseSeconds(rest.substr(colon + 1), out.hold);
}

// The options of `run` write straight into these fields. The defaults for seconds, frameDt and
// seed are repeated as text in the options' help, so change both together.
struct RunArgs {
    std::string netFile;
    double seconds = 10;
    double frameDt = 0.02;
    std::uint64_t seed = 1;
    unsigned threads = host::WorkerPool::cores();
    std::string dataDir;
    std::vector<std::string> stimulate;
    std::vector<std::string> press;
    std::string record;
    std::vector<std::int32_t> trace;
    std::string traceFile;
    std::string areasFile;
    std::string save;
};

// Goes in a fixed order: find the file, build the scene, load, open the outputs, run frame by
// frame, check the outputs, save, print the summary. Only a return of 2 leaves early, and then no
// summary is printed; every later problem is noted in `status` and the run goes on.
int runNet(const RunArgs& a) {
    // Slack for times added up from frame lengths, so that a sum a hair under its target still
    // counts as having reached it.
    constexpr double eps = 1e-9;
    // Set before the net is looked for, because the search and its error message use the data
    // folder.
    if (!a.dataDir.empty()) host::setDataFolder(a.dataDir);
    std::vector<Stimulus> stimuli;
    // The results can be ignored: the options' checks have already passed these same strings
    // through the same parsers.
    for (const std::string& s : a.stimulate) parseStimulus(s, stimuli.emplace_back());
    std::vector<Press> presses;
    for (const std::string& s : a.press) parsePress(s, presses.emplace_back());
    // A hold given by the user is never negative, so a negative one can only mean it was left out.
    for (Press& p : presses)
        if (p.hold < 0) p.hold = a.frameDt;

    std::error_code ec;
    // A bare name that is not a file here names one of the data folder's nets, as the file
    // bar does, or else one of the examples installed beside the program.
    std::string netFile = a.netFile;
    if (!std::filesystem::is_regular_file(netFile, ec) && std::filesystem::path(netFile).parent_path().empty()) {
        for (const std::string& there : {netfiles::netFilePath(netFile), netfiles::installedExamplePath(netFile)})
            if (!there.empty() && std::filesystem::is_regular_file(there, ec)) {
                netFile = there;
                break;
            }
    }
    if (!std::filesystem::is_regular_file(netFile, ec)) {
        std::cerr << "neurogarden run: no net file \"" << a.netFile << "\"";
        // A name with a folder in it was not looked for elsewhere, so only a bare name gets the
        // list of searched places.
        if (std::filesystem::path(a.netFile).parent_path().empty()) {
            std::cerr << " in the current folder " << std::filesystem::current_path(ec).string() << " nor in "
                      << host::dataFolder() << "/Data";
            if (!host::programShareFolder().empty()) std::cerr << " nor in " << host::programShareFolder() << "/examples";
        }
        std::cerr << "\n";
        return 2;
    }

    host::World w(a.seed);
    w.service<host::WorkerPool>().setThreads(a.threads);
    // The holder lives in the world like any other object. Its RunFiles component is what the
    // loader fills, the saver reads and the summary takes its neuron order from.
    host::Object& holder = w.createObject("Run");
    auto& files = holder.addComponent<RunFiles>();
    // As in the application: the target cursor outlives the workspace, which binds it.
    sim::buildTargetCursor(w);
    buildWorkspaceScene(w);

    // The result says what stopped the load, once; the loader's own log line would repeat it.
    const bool quiet = host::log::isQuiet();
    host::log::setQuiet(true);
    netfiles::LoadResult loaded = netfiles::loadNetFile(w, files, netFile);
    host::log::setQuiet(quiet);
    int status = 0;
    switch (loaded.status) {
        case netfiles::LoadResult::Status::Loaded: break;
        case netfiles::LoadResult::Status::NoFile:
            std::cerr << "neurogarden run: no net file \"" << netFile << "\"\n";
            return 2;
        case netfiles::LoadResult::Status::NotWellFormed:
            std::cerr << "neurogarden run: " << loaded.error << "\n";
            return 2;
        // The one failure that carries on: the world keeps what was made before the stop, and 3 is
        // set first so that later file errors do not replace it.
        case netfiles::LoadResult::Status::Stopped:
            std::cerr << "neurogarden run: the load stopped part-way: " << loaded.error << "\n";
            status = 3;
            break;
    }

    // Each output file in turn: what to call it in a message, and its stream. One that
    // cannot be written costs that file, not the run (and 3 stays 3).
    struct Output {
        const char* what;
        // Refers to the string in RunArgs, which therefore has to outlive the outputs.
        const std::string& path;
        std::ofstream out;
        // Rows waiting for the next call of `write`, which empties it.
        std::string text;
    };
    Output record{"record", a.record, {}, {}}, trace{"trace", a.traceFile, {}, {}}, areasOut{"areas", a.areasFile, {}, {}};
    Output* outputs[] = {&record, &trace, &areasOut};
    for (Output* o : outputs) {
        // An output not asked for never opens its stream. From here on is_open() is the test for
        // "wanted and could be opened".
        if (o->path.empty()) continue;
        o->out.open(o->path, std::ios::binary | std::ios::trunc);
        if (!o->out) {
            std::cerr << "neurogarden run: cannot write the " << o->what << " file \"" << o->path << "\"; running without it\n";
            if (status == 0) status = 1;
        }
    }
    // The run's observer: it counts every neuron's firings and keeps what the files have not
    // taken yet.
    sim::ActivityLog log(w, 0);
    std::vector<host::ObjectId> traced;
    for (std::int32_t index : a.trace) {
        // Neurons are found by object name, so index 7 is looked up as "Neiron7". An index without
        // a neuron gives a message only; the exit status stays as it is.
        const std::string name = "Neiron" + std::to_string(index);
        if (host::Object* n = w.find(name)) traced.push_back(n->id());
        else std::cerr << "neurogarden run: --trace: no neuron named " << name << "\n";
    }
    log.watch(traced);
    std::unique_ptr<FiringsCsv> firingRows;
    if (record.out.is_open()) {
        firingRows = std::make_unique<FiringsCsv>(log);
        // The header waits in the buffer like any row. As `write` runs at least once, even a run
        // without firings leaves a file with its header line.
        record.text = FiringsCsv::kHeader;
    }
    TracesCsv traceRows(log);
    if (trace.out.is_open()) trace.text = TracesCsv::kHeader;
    AreasCsv areaRows(log);
    if (areasOut.out.is_open()) areasOut.text = AreasCsv::kHeader;
    // Called after each frame, so rows go out as the run proceeds instead of piling up until its
    // end. Write errors are not looked at here: a failed stream stays failed, and the check after
    // the loop finds it.
    auto write = [&] {
        if (firingRows) firingRows->take(record.text);
        if (trace.out.is_open()) traceRows.take(trace.text);
        if (areasOut.out.is_open()) areaRows.take(areasOut.text);
        for (Output* o : outputs)
            if (o->out.is_open() && !o->text.empty()) {
                o->out.write(o->text.data(), static_cast<std::streamsize>(o->text.size()));
                o->text.clear();
            }
    };
    host::Input& input = host::Input::of(w);

    std::vector<bool> stimulated(stimuli.size(), false);
    std::vector<int> pressState(presses.size(), 0);  // 0 waiting, 1 held, 2 released
    std::vector<double> releaseAt(presses.size(), 0);
    // Gives the world whatever is due at `now`. Events happen only between frames: with frames at
    // 0, 0.02, 0.04 and 0.06, a stimulus for 0.05 is sent at 0.06.
    auto feed = [&](double now) {
        for (std::size_t i = 0; i < stimuli.size(); ++i) {
            if (stimulated[i] || stimuli[i].at > now + eps) continue;
            // Marked before the lookup, so a missing neuron is reported once and not on every
            // later frame.
            stimulated[i] = true;
            const std::string name = "Neiron" + std::to_string(stimuli[i].index);
            if (host::Object* n = w.find(name)) host::send(*n, "ActiveNeiron");
            else std::cerr << "neurogarden run: --stimulate: no neuron named " << name << "\n";
        }
        for (std::size_t i = 0; i < presses.size(); ++i) {
            if (pressState[i] == 0 && presses[i].at <= now + eps) {
                input.keyDown(presses[i].key);
                pressState[i] = 1;
                // The hold counts from when the key really goes down. With frames of 0.02, a press
                // at 0.05 for 0.03 goes down at 0.06 and is due up at 0.09, so it is released at
                // 0.10; counted from 0.05 it would be released at 0.08.
                releaseAt[i] = std::max(presses[i].at, now) + presses[i].hold;
            } else if (pressState[i] == 1 && releaseAt[i] <= now + eps) {
                input.keyUp(presses[i].key);
                pressState[i] = 2;
            }
        }
    };
    // Without the slack, a rounding remainder could add one more frame of almost no length. With
    // --seconds 0 the loop does not run at all.
    while (w.time() + eps < a.seconds) {
        feed(w.time());
        // The last frame is cut to end on the requested time: 0.05 seconds in frames of 0.02 run
        // as 0.02, 0.02 and 0.01.
        w.advance(std::min(a.frameDt, a.seconds - w.time()));
        write();
    }
    // Events due exactly at the end are still delivered, though no frame follows them; those set
    // for later never are. The `write` after it collects any rows this last round made.
    feed(w.time());
    write();

    for (Output* o : outputs) {
        if (!o->out.is_open()) continue;
        // Flushed before the test, so that an error on the last buffered rows, such as a full
        // disk, shows in the stream's state.
        o->out.flush();
        if (!o->out) {
            std::cerr << "neurogarden run: the " << o->what << " file \"" << o->path << "\" could not be written\n";
            if (status == 0) status = 1;
        }
    }

    if (!a.save.empty()) {
        // What stopped the load is not in the world: saving over the file it came from would
        // lose the rest of it, so its former contents are kept beside it first.
        std::string kept;
        // Compares the files themselves, not their names, so another path or a link to the same
        // file counts too. If the save target does not exist yet, the call yields false and
        // nothing has to be kept.
        if (loaded.status == netfiles::LoadResult::Status::Stopped && std::filesystem::equivalent(a.save, netFile, ec))
            kept = netfiles::keepFormerContents(netFile);
        // A text here is the reason the former contents could not be kept. The save is then
        // skipped, leaving the net file as it was.
        if (!kept.empty()) {
            std::cerr << "neurogarden run: net not saved: " << kept << "\n";
            if (status == 0) status = 1;
        } else if (netfiles::SaveResult saved = netfiles::saveNetFile(w, files, a.save); !saved.ok) {
            std::cerr << "neurogarden run: " << saved.error << "\n";
            if (status == 0) status = 1;
        }
    }

    SummaryOptions options;
    // Passed explicitly because RunFiles only stands in for the start object, which is where
    // writeSummary looks when this list is empty.
    options.loadOrder = files.NewGameOjectList;
    options.firings = &log;
    options.seed = a.seed;
    writeSummary(std::cout, w, options);
    std::cout.flush();
    return status;
}

}  // namespace

void addRunCommand(CLI::App& app, std::function<int()>& action) {
    // CLI11 keeps references to these fields and fills them during parsing, after this function
    // has returned. The callback's copy of the shared pointer keeps them alive until then.
    auto args = std::make_shared<RunArgs>();
    CLI::App* run = app.add_subcommand("run", "run a net headless for a simulated time and print a JSON summary");
    run->add_option("NETFILE", args->netFile,
                    "the net file; a name without a folder that is not in the current folder is looked for in the "
                    "data folder's Data/, then among the installed examples")
        ->type_name("")
        ->required();
    // The emptied description keeps the range out of the option's help; the limits still apply.
    run->add_option("--seconds", args->seconds, "simulated seconds to run (default 10)")
        ->type_name("S")
        ->check(CLI::Range(0.0, 1e9).description(""));
    // The lower limit matters to the loop in runNet: a frame of 0 would never bring the world to
    // its end time.
    run->add_option("--frame-dt", args->frameDt, "seconds the world advances per frame (default 0.02, at most 0.3333)")
        ->type_name("S")
        ->check(CLI::Range(1e-6, host::World::kMaxCatchUp).description(""));
    run->add_option("--seed", args->seed, "seed of the world's random source (default 1)")->type_name("N");
    run->add_option("--threads", args->threads, kThreadsHelp)->type_name("N")->check(CLI::Range(1u, kMaxThreads).description(""));
    run->add_option("--data-dir", args->dataDir,
                    "data folder (default: " + std::string(host::kDataFolderRule) + ")")
        ->type_name("DIR");
    // The check parses into a throwaway Stimulus only to refuse bad text before anything runs; an
    // empty string returned means accepted.
    run->add_option("--stimulate", args->stimulate, "send ActiveNeiron to neuron INDEX at SECONDS (repeatable)")
        ->type_name("INDEX@SECONDS")
        ->check(CLI::Validator(
            [](std::string& s) -> std::string {
                Stimulus st;
                return parseStimulus(s, st) ? "" : "expected INDEX@SECONDS, got \"" + s + "\"";
            },
            ""));
    run->add_option("--press", args->press,
                    "hold KEY (A to Z, F1, Return, ... in any letter case) from SECONDS for HOLD seconds (default one frame; repeatable)")
        ->type_name("KEY@SECONDS[:HOLD]")
        ->check(CLI::Validator(
            [](std::string& s) -> std::string {
                Press p;
                std::string error;
                if (parsePress(s, p, &error)) return "";
                return error.empty() ? "expected KEY@SECONDS[:HOLD], got \"" + s + "\"" : error;
            },
            ""));
    run->add_option("--record", args->record, "write every firing start as CSV: time,step,index,type")
        ->type_name("FILE.csv");
    CLI::Option* traceFile =
        run->add_option("--trace-file", args->traceFile,
                        "write the traced neurons after every physics step as CSV: time,step,index,Adder,threshold,Charge")
            ->type_name("FILE.csv");
    run->add_option("--trace", args->trace, "the neurons --trace-file follows, by index")
        ->type_name("INDEX[,INDEX...]")
        ->delimiter(',')
        ->needs(traceFile);
    // Together with the needs() above this ties the two options both ways: giving either one alone
    // is a parse error.
    traceFile->needs("--trace");
    run->add_option("--areas-file", args->areasFile,
                    "write every area after every physics step as CSV: time,step,area,active,LevelOriginality")
        ->type_name("FILE.csv");
    run->add_option("--save", args->save, "save the net to FILE at the end")->type_name("FILE");
    // manPage reads subcommand footers by shape: a blank line parts paragraphs, and an unindented
    // first line ending in ':' becomes a heading. Keep to that layout when editing this text.
    run->footer(
        "The net runs as it would in the window, without one: --press holds the letters' keys (or F1 to\n"
        "F4, Return...) as a user would. The JSON summary goes to standard output.\n"
        "\n"
        "The summary:\n"
        "  seconds (simulated), seed, steps (physics steps), firings (firing starts in all);\n"
        "  EndIndexNeiron; neurons, in load order and then creation order (index, type, area: -1 the\n"
        "  global area and -2 none, position, fired, thresholdTop, bonusThreshold, Adder, Plasticity,\n"
        "  FocusNeiron, and synapses with target, type and force); areas (name, ball, amount, active,\n"
        "  LevelOriginality); globalArea (amount, active); scripts (their count).\n"
        "\n"
        "Saving:\n"
        "  --save over the very file whose load stopped part-way, however it is named, first keeps its\n"
        "  former contents as FILE.bak. Only a plain file is ever replaced; a link saves to the file it\n"
        "  names, and a link that loops or leads into a missing folder is refused.\n"
        "\n"
        "Exit status:\n"
        "  0 done; 2 the net file is missing (standard error names the folders searched) or not\n"
        "  well-formed (nothing runs); 3 the load stopped part-way (what it made still runs, the summary\n"
        "  is printed, standard error says what stopped it); 1 --record, --trace-file, --areas-file or\n"
        "  --save could not be written (the net still runs without that file and the summary is\n"
        "  printed; 3 stays 3); above 100, options that do not parse (with a message).");
    // Parsing only stores the action; the run starts when the caller invokes it. A stored action
    // is also what tells addWindowCommand's final callback not to open the window. `action` is
    // held by reference and has to outlive parsing.
    run->callback([&action, args] { action = [args] { return runNet(*args); }; });
}

}  // namespace app
