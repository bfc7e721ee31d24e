// The one way a benchmark of an export is registered: the export's name, the
// bytes one frame reads and writes, and the call; beside it memcpy of the same
// bytes and every peer that does the same work. Names are checked against the
// export list when the program starts, so a renamed or dropped export cannot
// leave a benchmark measuring something else under its old name. Functions that
// are not exported (vector math kernels, frame primitives) are named by
// KVB_INTERNAL(fn), which takes the name from the identifier the compiler
// resolved, and may not carry an exported name.
#pragma once

#include "common.h"
#include "switch.h"

#include <kvrcore.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace kvb {

// Bytes past every source and destination frame, so that a plane may be moved
// off its 64-byte boundary (Planes::shift) without leaving the buffer.
constexpr size_t kSlack = 64;

struct Entry {
    std::string name;  // the export's name (for a peer: its own label)
    size_t srcBytes, dstBytes;
    std::function<void(uint8_t* src, uint8_t* dst)> call;
    // Fills the source where the buffer's random bytes will not do (float frames).
    std::function<void(uint8_t* src)> prepare = nullptr;
    // A second row of the same function: `family/name/variant`, with no memcpy or
    // peer rows of its own unless a peer names it ("name/variant").
    std::string variant = {};
    // Also `family/name/out_of_cache` and `family/name/memcpy/out_of_cache` (a
    // variant: `family/name/variant/out_of_cache` alone): the call rotates over
    // enough frames that the working set is at least twice the last-level cache.
    bool outOfCache = false;
    // Also `family/name/memset` of the destination bytes (the fills; not for a
    // variant, which stands beside the plain row's).
    bool memsetRow = false;
    // Set by internal(): the function is not exported.
    bool internal = false;
};
// A peer and the export (or "export/variant") it stands beside. A peer that is
// itself an export of the library is labelled by its bare name.
struct Peer {
    std::string beside;
    Entry entry;
};

// A function that is not exported, by its identifier.
struct Internal {
    const char* name;
};
#define KVB_INTERNAL(fn) (static_cast<void>(&fn), ::kvb::Internal{#fn})
inline Entry internal(Internal fn, size_t srcBytes, size_t dstBytes, std::function<void(uint8_t*, uint8_t*)> call) {
    Entry e{fn.name, srcBytes, dstBytes, std::move(call)};
    e.internal = true;
    return e;
}
inline Entry variant(Entry e, std::string v) {
    e.variant = std::move(v);
    return e;
}

inline bool is_export(const std::string& name) {
    static const std::set<std::string> names = {
#include "export_names.inc"
    };
    return names.count(name) != 0;
}

// The planes of a multi-plane frame (row bytes, rows each), one after another in
// one buffer, each on a 64-byte boundary; the first plane `shift` (< 64) bytes
// further on for the misaligned variants. At 1920x1080 every plane is a multiple
// of 64 bytes, so without a shift the planes are contiguous and bytes() is the
// frame's size.
struct Planes {
    std::vector<std::pair<int, int>> dims;
    size_t shift = 0;
    Planes(std::initializer_list<std::pair<int, int>> d, size_t s = 0) : dims(d), shift(s) {}
    size_t bytes() const {
        size_t n = 0;
        for (auto [rb, rows] : dims) n += size_t(rb) * size_t(rows);
        return n;
    }
    // Plane pointers and steps within a frame at `base`.
    struct At {
        uint8_t* p[4] = {};
        int s[4] = {};
        const uint8_t* const* c() const { return const_cast<const uint8_t* const*>(p); }
    };
    At at(uint8_t* base) const {
        At a;
        size_t off = shift;
        for (size_t i = 0; i < dims.size() && i < 4; ++i) {
            a.p[i] = base + off;
            a.s[i] = dims[i].first;
            off = (off + size_t(dims[i].first) * size_t(dims[i].second) + 63) & ~size_t(63);
        }
        return a;
    }
};

// A frame's bytes as floats.
inline float* f32(uint8_t* p) { return reinterpret_cast<float*>(p); }

// The last-level cache the library sees (32 MiB where it cannot tell).
inline size_t last_level_cache() {
    int32_t b = 0;
    return kvrGetMaxCacheSizeB(&b) == 0 && b > 0 ? size_t(b) : size_t(32) << 20;
}
// Frames of `frameBytes` to rotate over for a working set of at least twice the
// last-level cache.
inline size_t out_of_cache_frames(size_t frameBytes) {
    const size_t want = 2 * last_level_cache();
    return std::max<size_t>(2, (want + frameBytes - 1) / std::max<size_t>(frameBytes, 1));
}

// `frames` source and destination frames of one entry, each kSlack past its bytes
// and on a 64-byte boundary.
struct Frames {
    size_t srcStride, dstStride, n;
    Buf s, d;
    Frames(const Entry& e, size_t frames)
        : srcStride((e.srcBytes + kSlack + 63) & ~size_t(63)),
          dstStride((e.dstBytes + kSlack + 63) & ~size_t(63)),
          n(frames),
          s(srcStride * frames),
          d(dstStride * frames, 2) {
        if (e.prepare)
            for (size_t i = 0; i < n; ++i) e.prepare(src(i));
    }
    uint8_t* src(size_t i) { return s.data() + i * srcStride; }
    uint8_t* dst(size_t i) { return d.data() + i * dstStride; }
};

// One frame's call, repeated (in cache), or the call on `frames` frames in turn;
// rates over `pixels` and the bytes read and written.
inline void run_entry(benchmark::State& st, const Entry& e, double pixels, size_t frames = 1) {
    Frames f(e, frames);
    size_t i = 0;
    for (auto _ : st) {
        e.call(f.src(i), f.dst(i));
        benchmark::DoNotOptimize(f.dst(i));
        benchmark::ClobberMemory();
        if (++i == frames) i = 0;
    }
    set_rate(st, pixels, double(e.srcBytes + e.dstBytes));
}

// memcpy (or memset of the destination) of `bytes` bytes over `frames` buffer
// pairs in turn.
inline void baseline_rotating(benchmark::State& st, size_t bytes, double pixels, size_t frames, bool set) {
    const size_t stride = (bytes + 63) & ~size_t(63);
    Buf a(set ? 0 : stride * frames), b(stride * frames, 2);
    size_t i = 0;
    for (auto _ : st) {
        if (set) std::memset(b.data() + i * stride, 0x5A, bytes);
        else std::memcpy(b.data() + i * stride, a.data() + i * stride, bytes);
        benchmark::DoNotOptimize(b.data());
        benchmark::ClobberMemory();
        if (++i == frames) i = 0;
    }
    set_rate(st, pixels, double(bytes) * (set ? 1 : 2));
}

// Registers `family/name`, `family/name/memcpy` (half the bytes read and written,
// each way) and `family/name/<peer label>` for every peer beside the export; a
// variant registers `family/name/variant` alone. An entry whose name is not an
// export (or, for an internal one, is), or a peer beside none of the entries,
// stops the program.
inline bool register_entries(const char* family, const std::vector<Entry>& entries, const std::vector<Peer>& peers,
                             double pixels = double(kW) * kH) {
    std::set<std::string> seen;
    auto add = [](const std::string& name, auto&& fn) {
        benchmark::RegisterBenchmark(name.c_str(), std::forward<decltype(fn)>(fn))->Unit(benchmark::kMicrosecond);
    };
    for (const Entry& e : entries) {
        if (is_export(e.name) == e.internal) {
            std::fprintf(stderr, "bench %s: '%s' is %s\n", family, e.name.c_str(),
                         e.internal ? "exported: bench it as an export" : "not an exported name");
            std::abort();
        }
        const std::string key = e.variant.empty() ? e.name : e.name + "/" + e.variant;
        seen.insert(key);
        const std::string base = std::string(family) + "/" + key;
        add(base, [e, pixels](benchmark::State& st) { run_entry(st, e, pixels); });
        register_before(e.name, base, [e, pixels](benchmark::State& st) { run_entry(st, e, pixels); });  // switch.h
        const size_t bytes = (e.srcBytes + e.dstBytes) / 2;
        if (e.variant.empty())
            add(base + "/memcpy", [bytes, pixels](benchmark::State& st) { memcpy_baseline(st, bytes, pixels); });
        if (e.memsetRow && e.variant.empty())
            add(base + "/memset", [e, pixels](benchmark::State& st) {
                baseline_rotating(st, e.dstBytes, pixels, 1, true);
            });
        if (e.outOfCache) {
            const size_t frames = out_of_cache_frames(e.srcBytes + e.dstBytes);
            add(base + "/out_of_cache", [e, pixels, frames](benchmark::State& st) { run_entry(st, e, pixels, frames); });
            register_before(e.name, base + "/out_of_cache",
                            [e, pixels, frames](benchmark::State& st) { run_entry(st, e, pixels, frames); });
            if (e.variant.empty())
                add(base + "/memcpy/out_of_cache", [bytes, pixels, frames](benchmark::State& st) {
                    baseline_rotating(st, bytes, pixels, frames, false);
                });
            if (e.memsetRow && e.variant.empty()) {
                const size_t sf = out_of_cache_frames(e.dstBytes);
                add(base + "/memset/out_of_cache",
                    [e, pixels, sf](benchmark::State& st) { baseline_rotating(st, e.dstBytes, pixels, sf, true); });
            }
        }
        for (const Peer& p : peers)
            if (p.beside == key) {
                const std::string label = is_export(p.entry.name) ? p.entry.name : peer_label(p.entry.name.c_str());
                add(base + "/" + label, [p, pixels](benchmark::State& st) { run_entry(st, p.entry, pixels); });
            }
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
