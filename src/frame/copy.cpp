// 8-bit plane copy (32- and 64-bit sizes) and the row copy kernel.
#include "frame/bytemove.h"
#include "frame/checks.h"
#include "frame/cpu.h"
#include "frame/engines.h"
#include "frame/primitives.h"
#include "frame/simd.h"

#include <cstring>

namespace kvr {

namespace {

// Streaming run: bytes until the destination starts a cache line, then whole
// lines with non-temporal stores, then the last bytes.
void copy_run_streaming(const uint8_t* s, uint8_t* d, size_t n) {
    while (n > 0 && (reinterpret_cast<uintptr_t>(d) & 63) != 0) {
        *d++ = *s++;
        --n;
    }
    for (; n >= 64; n -= 64, s += 64, d += 64) {
        const __m128i a = loadu(s), b = loadu(s + 16), c = loadu(s + 32), e = loadu(s + 48);
        _mm_stream_si128(reinterpret_cast<__m128i*>(d), a);
        _mm_stream_si128(reinterpret_cast<__m128i*>(d + 16), b);
        _mm_stream_si128(reinterpret_cast<__m128i*>(d + 32), c);
        _mm_stream_si128(reinterpret_cast<__m128i*>(d + 48), e);
    }
    while (n-- > 0) *d++ = *s++;
}

// Regular run: align the destination to 16, 128-byte blocks of aligned stores,
// then the rest by the bits of its length.
void copy_run_regular(const uint8_t* s, uint8_t* d, size_t n) {
    if (n < 16) {
        move_by_bits<64, false>(d, s, n);
        return;
    }
    const size_t lead = (16 - (reinterpret_cast<uintptr_t>(d) & 15)) & 15;
    // Bring the destination to a multiple of 16 with 1-, 2-, 4- and 8-byte moves.
    if (reinterpret_cast<uintptr_t>(d) & 1) move<1>(d, s);
    if (reinterpret_cast<uintptr_t>(d) & 2) move<2>(d, s);
    if (reinterpret_cast<uintptr_t>(d) & 4) move<4>(d, s);
    if (reinterpret_cast<uintptr_t>(d) & 8) move<8>(d, s);
    n -= lead;
    // One straight 128-byte body per source alignment.
    if (aligned16(s)) {
        for (; n >= 128; n -= 128, s += 128, d += 128)
            unrolled<8>([&](int k) { store16a(d + 16 * k, load16a(s + 16 * k)); });
    } else {
        for (; n >= 128; n -= 128, s += 128, d += 128)
            unrolled<8>([&](int k) { store16a(d + 16 * k, loadu(s + 16 * k)); });
    }
    move_by_bits<64, false>(d, s, n);
}

}  // namespace

int64_t cache_of_copy() { return GetCacheSize(TableCacheSize.data()); }

bool plane_copy_streams(int64_t run, int64_t area, CacheQuery cache) {
    if (run < 64 || area <= 131072) return false;
    const int64_t size = cache();
    return size != -1 && area > (size >> 1);
}

void copy_plane(const uint8_t* src, int srcStep, uint8_t* dst, int dstStep, int width, int height, CacheQuery cache) {
    const int64_t w = width, h = height;
    const int64_t area = w * h;
    const bool oneRun = w == int64_t(srcStep) && w == int64_t(dstStep);
    const int64_t runs = oneRun ? 1 : h;
    const int64_t run = oneRun ? area : w;
    if (plane_copy_streams(run, area, cache)) {
        for (int64_t r = 0; r < runs; ++r)
            copy_run_streaming(row_at(src, srcStep, r), row_at(dst, dstStep, r), size_t(run));
        _mm_sfence();
        return;
    }
    for (int64_t r = 0; r < runs; ++r) copy_run_regular(row_at(src, srcStep, r), row_at(dst, dstStep, r), size_t(run));
}

}  // namespace kvr

KVR_IMPL void q4_owniCopy8uas(const uint8_t* src, int srcStep, uint8_t* dst, int dstStep, int width, int height) {
    kvr::copy_plane(src, srcStep, dst, dstStep, width, height, kvr::cache_of_copy);
}

KVR_IMPL Status q4_kvriCopy_8u_C1R(const uint8_t* src, int srcStep, uint8_t* dst, int dstStep, ImageSize roiSize) {
    if (const Status st = kvr::check_ptrs_size(roiSize, 1, 1, src, dst); st != StatusOk) return st;
    q4_owniCopy8uas(src, srcStep, dst, dstStep, roiSize.width, roiSize.height);
    return StatusOk;
}

KVR_IMPL Status q4_kvriCopy_8u_C1R_L(const uint8_t* src, int64_t srcStep, uint8_t* dst, int64_t dstStep,
                                     ImageSize64 roiSize) {
    if (src == nullptr || dst == nullptr) return StatusNullPointer;
    if (roiSize.width < 1 || roiSize.height < 1) return StatusSizeError;
    return kvr::copy_rows_in_pieces(src, srcStep, dst, dstStep, roiSize.width, roiSize.height,
                                    [](const uint8_t* s, uint8_t* d, int n) { return q4_kvrsCopy_8u(s, d, n); });
}

// Row copy kernel: align the destination with one unaligned 16-byte copy, then
// 64-byte blocks (non-temporal stores and a fence when asked), then the rest in
// 8-, 4-, 2- and 1-byte moves. Source and destination must not overlap.
KVR_IMPL void q4_owniCopy_8u_C1_R2(const uint8_t* src, uint8_t* dst, uint32_t len, int nonTemporal) {
    using namespace kvr;
    size_t n = len;
    if (n >= 64) {
        if (const uintptr_t mis = reinterpret_cast<uintptr_t>(dst) & 15; mis != 0) {
            storeu(dst, loadu(src));
            src += 16 - mis;
            dst += 16 - mis;
            n -= 16 - mis;
        }
        if (n >= 64) {
            // Each block is four loads and four stores in one body.
            if (nonTemporal) {
                for (; n >= 64; n -= 64, src += 64, dst += 64)
                    unrolled<4>([&](int k) {
                        _mm_stream_si128(reinterpret_cast<__m128i*>(dst + 16 * k), loadu(src + 16 * k));
                    });
                _mm_sfence();
            } else if (aligned16(src)) {
                for (; n >= 64; n -= 64, src += 64, dst += 64)
                    unrolled<4>([&](int k) { store16a(dst + 16 * k, load16a(src + 16 * k)); });
            } else {
                for (; n >= 64; n -= 64, src += 64, dst += 64)
                    unrolled<4>([&](int k) { store16a(dst + 16 * k, loadu(src + 16 * k)); });
            }
        }
    }
    for (; n >= 8; n -= 8) move<8>(dst, src);
    if (n & 4) move<4>(dst, src);
    if (n & 2) move<2>(dst, src);
    if (n & 1) *dst = *src;
}

// The chroma layout conversions reach the same kernel under their own name.
extern "C" __attribute__((visibility("hidden"), alias("q4_owniCopy_8u_C1_R2"))) void q4_ownccCopy_8u_C1_R2(
    const uint8_t* src, uint8_t* dst, uint32_t len, int nonTemporal);
