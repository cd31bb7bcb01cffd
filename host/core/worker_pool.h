#pragma once
// A fixed set of worker threads that run one job at a time in parts: part 0 on the calling
// thread, part k on worker k. Workers wait between jobs by spinning a short while and then
// sleeping, so jobs that follow each other closely start at once and an idle pool costs
// nothing. Running a job allocates nothing; the pool changes size only through setThreads.
#include <atomic>
#include <cstdint>
#include <thread>
#include <vector>

namespace host {

class WorkerPool {
public:
    // One thread: every job runs on the caller.
    WorkerPool() = default;
    explicit WorkerPool(unsigned threads) { setThreads(threads); }
    ~WorkerPool();
    WorkerPool(const WorkerPool&) = delete;
    WorkerPool& operator=(const WorkerPool&) = delete;

    // Starts or ends workers so that jobs may run in up to `threads` parts (0 counts as 1).
    // Not from inside a job.
    void setThreads(unsigned threads);
    unsigned threads() const { return static_cast<unsigned>(workers_.size()) + 1; }

    // Runs job(part) for every part 0 .. parts - 1 (parts at most threads()), part 0 on this
    // thread, and returns once every part has returned; what the parts wrote is then visible
    // here. Parts run at the same time: each may touch only what no other part touches.
    template <class Job>
    void run(unsigned parts, Job& job) {
        runParts(parts, [](void* j, unsigned part) { (*static_cast<Job*>(j))(part); }, &job);
    }

    // The range [begin, end) of part `part` when `count` items are shared among `parts` in
    // order: the parts' ranges follow each other and differ in size by at most one.
    struct Range {
        std::uint32_t begin, end;
    };
    static Range slice(std::uint32_t count, unsigned part, unsigned parts) {
        const std::uint64_t c = count;
        return {static_cast<std::uint32_t>(c * part / parts), static_cast<std::uint32_t>(c * (part + 1) / parts)};
    }

    // The cores this process may run on (at least 1).
    static unsigned cores();

private:
    using Call = void (*)(void*, unsigned);

    void runParts(unsigned parts, Call call, void* job);
    void work(unsigned part, std::uint32_t generation);
    void stopWorkers();

    std::vector<std::thread> workers_;
    // The job under way, written before generation_ moves on and read by the workers after.
    Call call_ = nullptr;
    void* job_ = nullptr;
    unsigned parts_ = 0;
    bool stopping_ = false;
    bool running_ = false;
    // Raised by one for each job (and once more to stop the workers); the workers wait for it
    // to change, and those asleep count themselves in sleepers_.
    alignas(64) std::atomic<std::uint32_t> generation_{0};
    std::atomic<std::uint32_t> sleepers_{0};
    // The workers that have not yet finished with the job under way (every worker answers
    // each job, with a part or without); callerSleeps_ is set while the caller sleeps on it.
    alignas(64) std::atomic<std::uint32_t> pending_{0};
    std::atomic<std::uint32_t> callerSleeps_{0};
};

}  // namespace host
