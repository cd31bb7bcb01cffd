/*
 * Records a running net into a folder of its own. The constructor makes the folder, opens three
 * CSV files and writes a first meta.json; frame() then gathers new rows from the three formatters
 * and passes them to the background writer, and stop() drains both and writes meta.json again with
 * the end filled in. running_ guards the whole sequence: it turns true only as the last step of
 * the constructor, and frame() and stop() do nothing without it.
 */
#include "app/activity/recording.h"

#include <filesystem>
#include <system_error>

#include <nlohmann/json.hpp>

#include "app/activity/net_counts.h"
#include "host/platform/data_folder.h"
#include "host/platform/settings.h"

namespace app {

namespace {

// The result is empty when the formatted time does not fit the 64 bytes, since strftime then
// returns 0.
std::string localTime(std::time_t when, const char* format) {
    std::tm tm{};
    localtime_r(&when, &tm);
    char buf[64];
    std::size_t n = std::strftime(buf, sizeof buf, format, &tm);
    return std::string(buf, n);
}

// Rows are handed to the writer once this much is waiting (and at least once a second).
constexpr std::size_t kHandOver = 256 * 1024;

}  // namespace

std::string recordingsFolder() { return host::dataFolder() + "/Data/recordings"; }

std::string recordingName(const std::string& netFile, std::time_t when) {
    std::string stem = std::filesystem::path(netFile).stem().string();
    if (stem.empty() || stem == "." || stem == "..") stem = "net";
    return stem + "-" + localTime(when, "%Y%m%d-%H%M%S");
}

// Each step that fails goes through failed() and returns, which leaves running_ false and the
// reason in error_. The log is kept by reference, so it must outlive the recording.
Recording::Recording(sim::ActivityLog& log, const RecordingInfo& info, std::time_t when)
    : log_(log), info_(info), startedAt_(localTime(when, "%Y-%m-%dT%H:%M:%S")), startTime_(log.world().time()),
      startStep_(log.world().physicsSteps()), traces_(log), areas_(log) {
    namespace fs = std::filesystem;
    std::error_code ec;
    const fs::path base = recordingsFolder();
    fs::create_directories(base, ec);
    if (ec) {
        failed(base.string() + ": " + ec.message());
        return;
    }
    // Two recordings started in the same second get their own folders.
    const std::string name = recordingName(info.netFile, when);
    // create_directory returns false without an error when the folder exists, so the loop goes on
    // to the next name: NAME, then NAME-2, NAME-3 and so on up to NAME-999.
    for (int k = 1; k < 1000; ++k) {
        fs::path p = base / (k == 1 ? name : name + "-" + std::to_string(k));
        if (fs::create_directory(p, ec)) {
            folder_ = p.string();
            break;
        }
        if (ec) {
            failed(p.string() + ": " + ec.message());
            return;
        }
    }
    if (folder_.empty()) {
        failed(base.string() + ": no free folder name for " + name);
        return;
    }
    // Held by pointer so that failed() and stop() can release it before the recording itself goes
    // away.
    firings_ = std::make_unique<FiringsCsv>(log_);
    firingsFile_ = files_.open(folder_ + "/firings.csv");
    tracesFile_ = files_.open(folder_ + "/traces.csv");
    areasFile_ = files_.open(folder_ + "/areas.csv");
    if (firingsFile_ < 0 || tracesFile_ < 0 || areasFile_ < 0) {
        failed(files_.error());
        return;
    }
    // Written before any rows, so a recording that never gets through stop() still has its seed
    // and start, with "end" left null.
    std::string err = host::writeFileAtomically(folder_ + "/meta.json", meta(false));
    if (!err.empty()) {
        failed(folder_ + "/meta.json: " + err);
        return;
    }
    firingsText_ = FiringsCsv::kHeader;
    tracesText_ = TracesCsv::kHeader;
    areasText_ = AreasCsv::kHeader;
    running_ = true;
}

Recording::~Recording() {
    if (running_) stop();
}

// World clock time since the start, not wall time.
double Recording::seconds() const { return log_.world().time() - startTime_; }

// Returns false so that frame() can return its result directly. The first reason is kept, and
// closing the files still writes out the text handed over earlier.
bool Recording::failed(const std::string& why) {
    running_ = false;
    if (error_.empty()) error_ = why;
    firings_.reset();  // the log need keep nothing more for it
    files_.close();
    return false;
}

bool Recording::frame() {
    if (!running_) return false;
    firings_->take(firingsText_);
    traces_.take(tracesText_);
    areas_.take(areasText_);
    // Firings that the log dropped before they were taken would leave a gap in the file, so the
    // recording ends instead.
    if (firings_->lost() > 0)
        return failed("the recording fell behind the net and lost " + std::to_string(firings_->lost()) + " firings");
    const bool due = log_.world().frameCount() % 60 == 0;
    for (auto [file, text] : {std::pair{firingsFile_, &firingsText_}, {tracesFile_, &tracesText_}, {areasFile_, &areasText_}})
        if (due || text->size() >= kHandOver) files_.write(file, *text);
    std::string err = files_.error();
    return err.empty() ? true : failed(err);
}

bool Recording::stop() {
    if (!running_) return false;
    firings_->take(firingsText_);
    traces_.take(tracesText_);
    areas_.take(areasText_);
    files_.write(firingsFile_, firingsText_);
    files_.write(tracesFile_, tracesText_);
    files_.write(areasFile_, areasText_);
    firings_.reset();
    // Waits for the writer to finish; meta.json gets its end only when the CSV files were written
    // without an error.
    std::string err = files_.close();
    running_ = false;
    if (!err.empty()) {
        error_ = err;
        return false;
    }
    err = host::writeFileAtomically(folder_ + "/meta.json", meta(true));
    if (!err.empty()) {
        error_ = folder_ + "/meta.json: " + err;
        return false;
    }
    return true;
}

// The counts and area names are those at the moment of the call, so the final file holds the net
// as it was at the end, beside the start values kept in members.
std::string Recording::meta(bool ended) const {
    using nlohmann::json;
    host::World& w = log_.world();
    const NetCounts counts = countNet(w);
    json areas = json::array();
    for (const auto& a : log_.areas()) areas.push_back({{"area", a.number}, {"name", a.name}});
    json m = {{"net", info_.netFile},
              {"seed", info_.seed},
              {"start", {{"time", timeAsWritten(startTime_)}, {"step", startStep_}, {"at", startedAt_}}},
              {"end", nullptr},
              {"neurons", counts.neurons},
              {"synapses", counts.synapses},
              {"areas", std::move(areas)}};
    if (ended)
        m["end"] = {{"time", timeAsWritten(w.time())}, {"step", w.physicsSteps()}, {"at", localTime(std::time(nullptr), "%Y-%m-%dT%H:%M:%S")}};
    // Names keep their bytes in the net; one that is not UTF-8 is written with replacements.
    return m.dump(2, ' ', false, json::error_handler_t::replace) + "\n";
}

}  // namespace app
