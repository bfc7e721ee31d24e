// When the conversion kernels stream their stores: the bytes a call writes
// against the size of the last-level cache, one decision for every family.
//
// Streaming (non-temporal) stores bypass the cache. They pay only when the output
// could not stay in the cache anyway; on an output that fits they cost up to
// 1.7x. A call that streams ends with a store fence before it returns.
#pragma once

#include <cstdint>

namespace kvr {

// A call streams when it writes more than a quarter of the last-level cache.
// Measured on this library's 4:2:2 reorder (as many bytes read as written), with
// a 32 MiB last-level cache shared with a busy machine (load 22-34 on 15 cores):
// time with streaming stores over time with ordinary stores, "hot" the same
// buffers again, "read" the caller then reads the output, "cold" a working set
// of 112 MiB walked in turn.
//   written   hot        read       cold
//    1 MiB    1.13       1.13       0.87
//    2 MiB    1.27       1.72       0.84
//    3 MiB    1.21       1.22       0.86
//    4 MiB    0.91-1.04  1.13-1.70  0.84-0.86
//    6 MiB    0.65       0.99       0.87
//    8 MiB    0.66-0.75  0.88-0.94  0.81-0.86
//   16 MiB    0.79       0.89       0.88
//   64 MiB    0.81       0.82       0.79
// Streaming loses up to 1.7x while the output stays in the cache and wins 10-20%
// once the working set (read + written) passes about a third of the cache; a
// quarter of the cache keeps every 1080p conversion (at most 4 MiB written) on
// ordinary stores and streams a 4K 4:2:2 frame (16 MiB).
struct Share {
    int64_t num, den;
};
inline constexpr Share kStreamShare{1, 4};

// The bytes a call may write on ordinary stores, for a last-level cache of `llc`
// bytes (0 or less: unknown).
constexpr int64_t stream_limit(int64_t llc) { return llc > 0 ? llc / kStreamShare.den * kStreamShare.num : 0; }

// The decision for a last-level cache of `llc` bytes; an unknown size keeps
// ordinary stores.
constexpr bool streams_past(int64_t bytesWritten, int64_t llc) {
    return llc > 0 && bytesWritten > stream_limit(llc);
}
static_assert(!streams_past(int64_t(1) << 40, 0) && streams_past(int64_t(1) << 62, 1 << 20));

// The size a core-library cache query reports: 0 when it fails.
using CoreCacheQuery = int32_t (*)(int32_t*);
int64_t reported_cache(CoreCacheQuery query);

// The last-level cache of this machine as the core library reports it, asked once
// per process (0 when unknown).
int64_t last_level_cache();

// Whether a call that writes `bytesWritten` bytes streams its stores.
inline bool streams(int64_t bytesWritten) { return streams_past(bytesWritten, last_level_cache()); }

}  // namespace kvr
