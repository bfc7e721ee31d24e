// When the conversion kernels stream their stores: the bytes a call writes
// against the size of the last-level cache, one decision for every family.
//
// Streaming (non-temporal) stores bypass the cache. They pay only when the output
// could not stay in the cache anyway; on an output that fits they cost up to
// 2x. A call that streams ends with a store fence before it returns.
#pragma once

#include <cstdint>

namespace kvr {

// A call streams when it writes more than a quarter of the last-level cache.
// Measured on this library's 4:2:2 reorder (as many bytes read as written) with
// a 32 MiB last-level cache on a shared machine, at two loads (15 cores): time
// with streaming stores over time with ordinary stores; hot = the same buffers
// again, read = the caller then reads the output, cold = a 112 MiB working set
// walked in turn.
//             load 22-34                   load 7
//   written   hot     read    cold         hot     read    cold
//    1 MiB    1.13    1.13    0.87         0.82    1.36    0.94
//    2 MiB    1.27    1.72    0.84         1.40    2.05    0.87
//    3 MiB    1.21    1.22    0.86         1.38    1.75    0.91
//    4 MiB    0.91    1.13    0.84         1.17    1.41    0.83
//    6 MiB    0.65    0.99    0.87         0.68    0.95    0.85
//    8 MiB    0.66    0.88    0.81         0.64    0.95    0.79
//   12 MiB    0.76    0.89    0.83         0.62    0.88    0.81
//   64 MiB    0.81    0.82    0.79         0.68    0.80    0.70
// (medians; repeated runs at 4-8 MiB spread by up to 0.4). Streaming costs up to
// 2x while the output stays in the cache and wins 5-30% once about a quarter of
// the cache is written (a working set of about half of it). The quarter keeps
// every 1080p conversion (at most 4 MiB written) on ordinary stores and streams
// a 4K 4:2:2 frame (16 MiB).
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
