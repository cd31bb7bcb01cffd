#pragma once
// The activity log as CSV text, a piece at a time: each `take` appends the rows the log gained
// since the last one. The same rows go into a recording's files and the headless runner's
// --record, --trace-file and --areas-file. Times have nine significant digits, values are the
// shortest decimals that read back to the same float.
#include <cstdint>
#include <string>

#include "sim/activity/activity_log.h"

namespace app {

// firings.csv: time,step,index,type, one row per firing start.
class FiringsCsv {
public:
    static constexpr const char* kHeader = "time,step,index,type\n";
    // From the log's next firing on; the log keeps every firing until it is taken.
    explicit FiringsCsv(sim::ActivityLog& log);
    ~FiringsCsv();
    FiringsCsv(const FiringsCsv&) = delete;
    FiringsCsv& operator=(const FiringsCsv&) = delete;
    void take(std::string& out);
    // Firings the log let go before they were taken (only past its largest size).
    std::uint64_t lost() const { return lost_; }

private:
    sim::ActivityLog& log_;
    std::uint64_t next_;
    std::uint64_t lost_ = 0;
};

// traces.csv: time,step,index,Adder,threshold,Charge, one row per watched neuron and step.
class TracesCsv {
public:
    static constexpr const char* kHeader = "time,step,index,Adder,threshold,Charge\n";
    // From the log's next physics step on.
    explicit TracesCsv(const sim::ActivityLog& log);
    void take(std::string& out);

private:
    const sim::ActivityLog& log_;
    std::uint64_t done_;  // the last step written
};

// areas.csv: time,step,area,active,LevelOriginality, one row per area and step; areas are
// numbered as a save numbers them (-1 the global area).
class AreasCsv {
public:
    static constexpr const char* kHeader = "time,step,area,active,LevelOriginality\n";
    explicit AreasCsv(const sim::ActivityLog& log);
    void take(std::string& out);

private:
    const sim::ActivityLog& log_;
    std::uint64_t done_;
};

// A time as these files write it (nine significant digits), so that 10.44 reads 10.44 in
// JSON beside them too.
double timeAsWritten(double t);

// The last physics step the log sampled (0 before the first).
std::uint64_t lastStep(const sim::ActivityLog& log);

}  // namespace app
