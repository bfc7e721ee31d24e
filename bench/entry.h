// The one way a benchmark of an export is registered: the export's name, the
// bytes one frame reads and writes, and the call; beside it memcpy of the same
// bytes and every peer that does the same work. Names are checked against the
// export list when the program starts, so a renamed or dropped export cannot
// leave a benchmark measuring something else under its old name.
#pragma once

#include "common.h"
#include "switch.h"

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <set>
#include <string>
#include <vector>

namespace kvb {

struct Entry {
    std::string name;  // the export's name (for a peer: its own label)
    size_t srcBytes, dstBytes;
    std::function<void(uint8_t* src, uint8_t* dst)> call;
    // Fills the source where the buffer's random bytes will not do (float frames).
    std::function<void(uint8_t* src)> prepare = nullptr;
};
// A peer and the export it stands beside.
struct Peer {
    std::string beside;
    Entry entry;
};

inline bool is_export(const std::string& name) {
    static const std::set<std::string> names = {
#include "export_names.inc"
    };
    return names.count(name) != 0;
}

// One frame's call, repeated; rates over `pixels` and the bytes read and written.
inline void run_entry(benchmark::State& st, const Entry& e, double pixels) {
    Buf s(e.srcBytes), d(e.dstBytes, 2);
    if (e.prepare) e.prepare(s.data());
    for (auto _ : st) {
        e.call(s.data(), d.data());
        benchmark::DoNotOptimize(d.data());
        benchmark::ClobberMemory();
    }
    set_rate(st, pixels, double(e.srcBytes + e.dstBytes));
}

// Registers `family/name`, `family/name/memcpy` (half the bytes read and written,
// each way) and `family/name/<peer label>` for every peer beside the export.
// An entry whose name is not an export, or a peer beside none of the entries,
// stops the program.
inline bool register_entries(const char* family, const std::vector<Entry>& entries, const std::vector<Peer>& peers,
                             double pixels = double(kW) * kH) {
    std::set<std::string> seen;
    for (const Entry& e : entries) {
        if (!is_export(e.name)) {
            std::fprintf(stderr, "bench %s: '%s' is not an exported name\n", family, e.name.c_str());
            std::abort();
        }
        seen.insert(e.name);
        const std::string base = std::string(family) + "/" + e.name;
        benchmark::RegisterBenchmark(base.c_str(), [e, pixels](benchmark::State& st) {
            run_entry(st, e, pixels);
        })->Unit(benchmark::kMicrosecond);
        register_before(e.name, base, [e, pixels](benchmark::State& st) { run_entry(st, e, pixels); });  // switch.h
        const size_t bytes = (e.srcBytes + e.dstBytes) / 2;
        benchmark::RegisterBenchmark((base + "/memcpy").c_str(), [bytes, pixels](benchmark::State& st) {
            memcpy_baseline(st, bytes, pixels);
        })->Unit(benchmark::kMicrosecond);
        for (const Peer& p : peers)
            if (p.beside == e.name)
                benchmark::RegisterBenchmark((base + "/" + peer_label(p.entry.name.c_str())).c_str(),
                                             [p, pixels](benchmark::State& st) { run_entry(st, p.entry, pixels); })
                    ->Unit(benchmark::kMicrosecond);
    }
    for (const Peer& p : peers)
        if (!seen.count(p.beside)) {
            std::fprintf(stderr, "bench %s: peer '%s' beside '%s', which has no entry\n", family,
                         p.entry.name.c_str(), p.beside.c_str());
            std::abort();
        }
    return true;
}

}  // namespace kvb
