// 8-bit plane fill and the row fill kernel.
#include "frame/bytemove.h"
#include "frame/engines.h"
#include "frame/primitives.h"
#include "frame/simd.h"

#include <kvrcore.h>

namespace kvr {

bool plane_fill_streams(int64_t area, CoreCacheQuery query) {
    if (area <= 0x80000) return false;
    int32_t size = 0;
    if (query(&size) != 0) return false;
    return area >= int64_t(size);
}

FillRuns fill_runs(int width, int dstStep, int height) {
    const int64_t area = int64_t(width) * height;
    if (int64_t(width) == int64_t(dstStep) && area <= int64_t(UINT32_MAX)) return {1, uint32_t(area)};
    return {height, uint32_t(width)};
}

void fill_plane(uint8_t value, uint8_t* dst, int dstStep, int width, int height, CoreCacheQuery query) {
    const int nonTemporal = plane_fill_streams(int64_t(width) * height, query) ? 1 : 0;
    alignas(16) uint8_t pattern[16];
    _mm_store_si128(reinterpret_cast<__m128i*>(pattern), _mm_set1_epi8(char(value)));
    const FillRuns plan = fill_runs(width, dstStep, height);
    for (int64_t r = 0; r < plan.runs; ++r)
        q4_owniSet_8u_C1_R2(pattern, row_at(dst, dstStep, r), plan.length, nonTemporal);
}

}  // namespace kvr

KVR_IMPL Status q4_kvriSet_8u_C1R(uint8_t value, uint8_t* dst, int dstStep, ImageSize roiSize) {
    if (dst == nullptr) return StatusNullPointer;
    if (roiSize.width < 1 || roiSize.height < 1) return StatusSizeError;
    kvr::fill_plane(value, dst, dstStep, roiSize.width, roiSize.height, kvrGetMaxCacheSizeB);
    return StatusOk;
}

// Row fill kernel: one unaligned pattern store to reach a 16-byte boundary, 64-byte
// blocks of aligned (or non-temporal, then fenced) stores, up to three 16-byte
// stores and single bytes.
KVR_IMPL void q4_owniSet_8u_C1_R2(const uint8_t* pattern, uint8_t* dst, uint32_t len, int nonTemporal) {
    using namespace kvr;
    const __m128i p = _mm_load_si128(reinterpret_cast<const __m128i*>(pattern));
    size_t n = len;
    if (n >= 64) {
        if (const uintptr_t mis = reinterpret_cast<uintptr_t>(dst) & 15; mis != 0) {
            storeu(dst, p);
            dst += 16 - mis;
            n -= 16 - mis;
        }
        if (n >= 64) {
            if (nonTemporal) {
                for (; n >= 64; n -= 64, dst += 64)
                    unrolled<4>([&](int k) { _mm_stream_si128(reinterpret_cast<__m128i*>(dst + 16 * k), p); });
                _mm_sfence();
            } else {
                for (; n >= 64; n -= 64, dst += 64)
                    unrolled<4>([&](int k) { _mm_store_si128(reinterpret_cast<__m128i*>(dst + 16 * k), p); });
            }
        }
    }
    for (; n >= 16; n -= 16, dst += 16) storeu(dst, p);
    for (size_t i = 0; i < n; ++i) dst[i] = pattern[i];
}
