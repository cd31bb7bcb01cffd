// The worker pool: every part of a job runs once, each on its own thread, part 0 on the
// caller; what the parts wrote is seen once run returns; jobs follow each other at any pace
// and the pool can change size between them.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <set>
#include <thread>
#include <vector>

#include "host/core/worker_pool.h"

namespace {

TEST(WorkerPool, EachPartRunsOnceOnItsOwnThreadAndPartZeroOnTheCaller) {
    for (unsigned threads : {1u, 2u, 3u, 8u}) {
        host::WorkerPool pool(threads);
        ASSERT_EQ(pool.threads(), threads);
        for (unsigned parts = 0; parts <= threads; ++parts) {
            std::vector<std::thread::id> ran(threads);
            std::vector<int> times(threads, 0);
            auto job = [&](unsigned part) {
                ran[part] = std::this_thread::get_id();
                ++times[part];
            };
            pool.run(parts, job);
            std::set<std::thread::id> distinct;
            for (unsigned p = 0; p < threads; ++p) {
                EXPECT_EQ(times[p], p < parts ? 1 : 0) << threads << " threads, " << parts << " parts, part " << p;
                if (p < parts) distinct.insert(ran[p]);
            }
            EXPECT_EQ(distinct.size(), parts);
            if (parts > 0) {
                EXPECT_EQ(ran[0], std::this_thread::get_id());
            }
        }
    }
}

// Plain (not atomic) writes by the parts, summed by the caller after each job: a handoff that
// let run return early, or started a part twice, shows as a wrong sum (and to a thread
// sanitizer as a race).
TEST(WorkerPool, ManyJobsInARowSeeEachOthersWrites) {
    host::WorkerPool pool(4);
    std::vector<std::uint64_t> cells(4 * 1024, 0);
    for (int round = 1; round <= 2000; ++round) {
        auto job = [&](unsigned part) {
            const auto r = host::WorkerPool::slice(static_cast<std::uint32_t>(cells.size()), part, 4);
            for (std::uint32_t i = r.begin; i < r.end; ++i) cells[i] += i;
        };
        pool.run(4, job);
        if (round % 500 == 0) {
            std::uint64_t sum = 0;
            for (std::uint64_t c : cells) sum += c;
            const std::uint64_t n = cells.size();
            EXPECT_EQ(sum, static_cast<std::uint64_t>(round) * (n * (n - 1) / 2));
        }
    }
}

TEST(WorkerPool, WorkersAsleepAfterAPauseWakeForTheNextJob) {
    host::WorkerPool pool(3);
    for (int round = 0; round < 3; ++round) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));  // well past the spin
        std::atomic<int> done{0};
        auto job = [&](unsigned) { done.fetch_add(1); };
        pool.run(3, job);
        EXPECT_EQ(done.load(), 3);
    }
}

TEST(WorkerPool, APartThatTakesLongIsWaitedFor) {
    host::WorkerPool pool(2);
    int written = 0;
    auto job = [&](unsigned part) {
        if (part == 1) {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
            written = 1;
        }
    };
    pool.run(2, job);
    EXPECT_EQ(written, 1);
}

TEST(WorkerPool, ChangesSizeBetweenJobs) {
    host::WorkerPool pool;
    EXPECT_EQ(pool.threads(), 1u);
    for (unsigned threads : {4u, 2u, 0u, 6u}) {
        pool.setThreads(threads);
        const unsigned expect = threads == 0 ? 1 : threads;
        ASSERT_EQ(pool.threads(), expect);
        std::atomic<unsigned> parts{0};
        auto job = [&](unsigned) { parts.fetch_add(1); };
        pool.run(expect, job);
        EXPECT_EQ(parts.load(), expect);
    }
}

TEST(WorkerPool, SlicesCoverTheItemsInOrderAndDifferByAtMostOne) {
    for (std::uint32_t count : {0u, 1u, 7u, 100u, 1000003u})
        for (unsigned parts : {1u, 2u, 3u, 8u, 15u}) {
            std::uint32_t next = 0, smallest = UINT32_MAX, largest = 0;
            for (unsigned p = 0; p < parts; ++p) {
                const auto r = host::WorkerPool::slice(count, p, parts);
                EXPECT_EQ(r.begin, next);
                next = r.end;
                smallest = std::min(smallest, r.end - r.begin);
                largest = std::max(largest, r.end - r.begin);
            }
            EXPECT_EQ(next, count);
            EXPECT_LE(largest - smallest, 1u);
        }
}

TEST(WorkerPool, CountsTheCoresThisProcessMayUse) {
    EXPECT_GE(host::WorkerPool::cores(), 1u);
    EXPECT_LE(host::WorkerPool::cores(), std::max(1u, std::thread::hardware_concurrency()));
}

}  // namespace
