#pragma once
// A recording of the running net: a folder Data/recordings/NET-YYYYMMDD-HHMMSS/ with
// firings.csv, traces.csv (the watched neurons), areas.csv and meta.json (net file, seed,
// start and end, neuron and synapse counts, the areas' names). The rows are formatted each
// frame and written by a thread of their own.
#include <cstdint>
#include <ctime>
#include <memory>
#include <string>

#include "app/activity/activity_csv.h"
#include "app/activity/background_files.h"

namespace app {

struct RecordingInfo {
    std::string netFile;  // the net's file name, as in the file bar
    std::uint64_t seed = 1;
};

// Data/recordings in the data folder.
std::string recordingsFolder();
// NET-YYYYMMDD-HHMMSS for the net file's name (its stem; "net" when it has none) at `when`.
std::string recordingName(const std::string& netFile, std::time_t when);

class Recording {
public:
    // Starts recording what `log` sees from now on; check ok().
    Recording(sim::ActivityLog& log, const RecordingInfo& info, std::time_t when);
    ~Recording();
    Recording(const Recording&) = delete;
    Recording& operator=(const Recording&) = delete;

    // Whether it runs: false once it could not write (error() says why) or has stopped.
    bool ok() const { return running_; }
    const std::string& error() const { return error_; }
    const std::string& folder() const { return folder_; }
    // Simulated seconds recorded so far.
    double seconds() const;

    // Hands this frame's rows to the writer; false (and stops) when writing failed.
    bool frame();
    // Writes what is left and the final meta.json; false when something could not be written.
    bool stop();

private:
    bool failed(const std::string& why);
    std::string meta(bool ended) const;

    sim::ActivityLog& log_;
    RecordingInfo info_;
    std::string folder_;
    std::string startedAt_;
    double startTime_ = 0;
    std::uint64_t startStep_ = 0;
    bool running_ = false;
    std::string error_;
    std::unique_ptr<FiringsCsv> firings_;
    TracesCsv traces_;
    AreasCsv areas_;
    BackgroundFiles files_;
    int firingsFile_ = -1, tracesFile_ = -1, areasFile_ = -1;
    std::string firingsText_, tracesText_, areasText_;
};

}  // namespace app
