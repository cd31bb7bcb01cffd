#include "host/core/worker_pool.h"

#include <sched.h>

#include <cassert>
#include <chrono>

namespace host {

namespace {

// How long a waiting thread spins before it sleeps: jobs of one physics step follow each
// other closely, steps do not.
constexpr auto kSpin = std::chrono::microseconds(200);

inline void relax() {
#if defined(__x86_64__) || defined(__i386__)
    __builtin_ia32_pause();
#endif
}

// Waits until `value` no longer reads `old` and returns what it reads: spins, then sleeps,
// counted in `sleepers` while asleep (whoever changes `value` wakes it when that is above 0).
std::uint32_t awaitChange(std::atomic<std::uint32_t>& value, std::uint32_t old, std::atomic<std::uint32_t>& sleepers) {
    const auto start = std::chrono::steady_clock::now();
    for (unsigned i = 1;; ++i) {
        const std::uint32_t v = value.load(std::memory_order_acquire);
        if (v != old) return v;
        relax();
        if (i % 64 == 0 && std::chrono::steady_clock::now() - start > kSpin) break;
    }
    sleepers.fetch_add(1);
    std::uint32_t v;
    while ((v = value.load()) == old) value.wait(old);
    sleepers.fetch_sub(1);
    return v;
}

}  // namespace

WorkerPool::~WorkerPool() { stopWorkers(); }

void WorkerPool::setThreads(unsigned threads) {
    assert(!running_ && "setThreads from inside a job");
    if (threads == 0) threads = 1;
    if (threads == this->threads()) return;
    stopWorkers();
    workers_.reserve(threads - 1);
    const std::uint32_t now = generation_.load();
    for (unsigned part = 1; part < threads; ++part) workers_.emplace_back(&WorkerPool::work, this, part, now);
}

void WorkerPool::stopWorkers() {
    if (workers_.empty()) return;
    stopping_ = true;
    generation_.fetch_add(1);
    generation_.notify_all();
    for (std::thread& t : workers_) t.join();
    workers_.clear();
    stopping_ = false;
}

void WorkerPool::work(unsigned part, std::uint32_t generation) {
    for (;;) {
        generation = awaitChange(generation_, generation, sleepers_);
        if (stopping_) return;
        if (part < parts_) call_(job_, part);
        if (pending_.fetch_sub(1, std::memory_order_acq_rel) == 1 && callerSleeps_.load()) pending_.notify_one();
    }
}

void WorkerPool::runParts(unsigned parts, Call call, void* job) {
    assert(!running_ && "a job started from inside a job");
    assert(parts <= threads() && "more parts than threads");
    if (parts <= 1) {
        if (parts == 1) call(job, 0);
        return;
    }
    running_ = true;
    call_ = call;
    job_ = job;
    parts_ = parts;
    pending_.store(static_cast<std::uint32_t>(workers_.size()), std::memory_order_relaxed);
    generation_.fetch_add(1);
    if (sleepers_.load()) generation_.notify_all();
    call(job, 0);
    // The workers' parts usually end about when this one does: spin, then sleep.
    const auto start = std::chrono::steady_clock::now();
    for (unsigned i = 1; pending_.load(std::memory_order_acquire) != 0; ++i) {
        relax();
        if (i % 64 == 0 && std::chrono::steady_clock::now() - start > kSpin) {
            callerSleeps_.store(1);
            std::uint32_t v;
            while ((v = pending_.load()) != 0) pending_.wait(v);
            callerSleeps_.store(0);
            break;
        }
    }
    running_ = false;
}

unsigned WorkerPool::cores() {
    cpu_set_t set;
    CPU_ZERO(&set);
    if (sched_getaffinity(0, sizeof set, &set) == 0 && CPU_COUNT(&set) > 0) return static_cast<unsigned>(CPU_COUNT(&set));
    const unsigned n = std::thread::hardware_concurrency();
    return n > 0 ? n : 1;
}

}  // namespace host
