// Every export from eight threads at once, each on its own images: each
// thread's output equals what the same call wrote when it ran alone.
#include "library/export_calls.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace {

using namespace kvlib;

constexpr int kThreads = 8;
constexpr int kRounds = 3;

class Concurrency : public ::testing::TestWithParam<size_t> {};

TEST_P(Concurrency, EightThreadsWriteWhatOneWrites) {
    static const auto protos = header_prototypes();
    const Export& e = exports()[GetParam()];
    auto it = protos.find(e.name);
    ASSERT_NE(it, protos.end()) << "no prototype of " << e.name << " in the public headers";
    const std::vector<Param>& params = it->second;
    const std::vector<PointerParam> ptrs = e.pointers(params);

    // Arguments with which the call converts: plain sizes and steps, scalars
    // tried until the call succeeds.
    Draw draw;
    // Starts as an error so the search below runs; the first status that is zero or positive ends
    // it, so a call that converts with a warning will do.
    Status found = StatusSizeError;
    {
        Arena probe(1);
        probe.prepare(ptrs);
        const Arena::Snapshot clean = probe.snapshot();
        for (int attempt = 0; attempt < 200 && found < 0; ++attempt) {
            Draw d;
            found = e.call(probe, params, {Choice::Plain}, d);
            probe.restore(clean);
            if (found >= 0) draw = d;
        }
    }
    ASSERT_GE(found, 0) << "no plain arguments found with which " << e.name << " converts";

    std::vector<Arena> arenas;
    std::vector<Arena::Snapshot> initial, expected;
    std::vector<Status> statuses;  // data can decide between success and a warning
    // The baseline runs one arena at a time, and all arenas exist before any thread starts, so the
    // vector cannot reallocate under a running thread.
    for (int t = 0; t < kThreads; ++t) {
        arenas.emplace_back(100 + t);
        arenas[t].prepare(ptrs);
        initial.push_back(arenas[t].snapshot());
        Draw d = draw;
        statuses.push_back(e.call(arenas[t], params, {Choice::Plain}, d));
        expected.push_back(arenas[t].snapshot());
        arenas[t].restore(initial[t]);
    }

    std::atomic<int> mismatches{0};
    std::atomic<int> ready{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&, t] {
            // Start gate: each thread counts itself in and yields until all eight have arrived, so
            // the calls overlap instead of finishing one by one while later threads are still
            // being created.
            ready.fetch_add(1);
            while (ready.load() < kThreads) std::this_thread::yield();
            for (int r = 0; r < kRounds; ++r) {
                // Without this, a round that wrote nothing would still pass on the output of the
                // round before, and an in-place call would convert its own result.
                arenas[t].restore(initial[t]);
                // A copy for each call, since the threads share draw by reference.
                Draw d = draw;
                const Status s = e.call(arenas[t], params, {Choice::Plain}, d);
                // Adds at most one per round, so the total cannot exceed 24; it is checked only
                // after the join.
                if (s != statuses[t] || !arenas[t].changed(expected[t]).empty()) mismatches.fetch_add(1);
            }
        });
    }
    for (auto& th : threads) th.join();
    EXPECT_EQ(mismatches.load(), 0) << "statuses or outputs that differ from the single-threaded call, of "
                                    << kThreads * kRounds << "; " << describe({Choice::Plain}, draw);
}

INSTANTIATE_TEST_SUITE_P(Exports, Concurrency, ::testing::Range<size_t>(0, exports().size()),
                         [](const ::testing::TestParamInfo<size_t>& i) { return std::string(exports()[i.param].name); });

}  // namespace
