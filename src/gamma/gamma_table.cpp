// Forward and inverse gamma through the curve tables, 8- and 16-bit, for the
// interleaved three-channel, four-channel (alpha untouched), planar and in-place
// layouts. Every element is replaced by its table entry; the kernels only differ
// in how they gather entries into stores.
#include "gamma/gamma.h"

#include "frame/checks.h"

#include <smmintrin.h>

#include <cstring>

namespace kvr::gamma {
namespace {

// 16-bit rows are reached through byte steps and may start at odd addresses:
// every 16-bit access goes through these.
inline uint16_t ld16(const uint16_t* p) {
    uint16_t v;
    std::memcpy(&v, p, 2);
    return v;
}
inline void st16(uint16_t* p, uint16_t v) { std::memcpy(p, &v, 2); }

// Two 16-bit entries in one 32-bit word, element 0 in the low half.
inline uint32_t pair(const uint16_t* s, const uint16_t* t) { return uint32_t(t[ld16(s)]) | uint32_t(t[ld16(s + 1)]) << 16; }

}  // namespace

// 16 entries per 16-byte store. Each block reads its 16 sources as four words
// before its store, so src may be dst. The entries are inserted straight into
// two vector halves (two short dependency chains instead of one long one).
void lookup_run(const uint8_t* s, uint8_t* d, ptrdiff_t n, const uint8_t* t) {
    ptrdiff_t i = 0;
    for (; i + 16 <= n; i += 16) {
        uint32_t w[4];
        std::memcpy(w, s + i, 16);
        const auto at = [&](int k) { return int(t[(w[k >> 2] >> (8 * (k & 3))) & 255]); };
        __m128i lo = _mm_cvtsi32_si128(at(0));
        __m128i hi = _mm_cvtsi32_si128(at(8));
        lo = _mm_insert_epi8(lo, at(1), 1);
        hi = _mm_insert_epi8(hi, at(9), 1);
        lo = _mm_insert_epi8(lo, at(2), 2);
        hi = _mm_insert_epi8(hi, at(10), 2);
        lo = _mm_insert_epi8(lo, at(3), 3);
        hi = _mm_insert_epi8(hi, at(11), 3);
        lo = _mm_insert_epi8(lo, at(4), 4);
        hi = _mm_insert_epi8(hi, at(12), 4);
        lo = _mm_insert_epi8(lo, at(5), 5);
        hi = _mm_insert_epi8(hi, at(13), 5);
        lo = _mm_insert_epi8(lo, at(6), 6);
        hi = _mm_insert_epi8(hi, at(14), 6);
        lo = _mm_insert_epi8(lo, at(7), 7);
        hi = _mm_insert_epi8(hi, at(15), 7);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(d + i), _mm_unpacklo_epi64(lo, hi));
    }
    for (; i < n; ++i) d[i] = t[s[i]];
}

// 8 entries per 16-byte store.
void lookup_run(const uint16_t* s, uint16_t* d, ptrdiff_t n, const uint16_t* t) {
    ptrdiff_t i = 0;
    for (; i + 8 <= n; i += 8) {
        __m128i v = _mm_cvtsi32_si128(int(pair(s + i, t)));
        v = _mm_insert_epi32(v, int(pair(s + i + 2, t)), 1);
        v = _mm_insert_epi32(v, int(pair(s + i + 4, t)), 2);
        v = _mm_insert_epi32(v, int(pair(s + i + 6, t)), 3);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(d + i), v);
    }
    for (; i < n; ++i) st16(d + i, t[ld16(s + i)]);
}

void lookup_ac4(const uint8_t* s, uint8_t* d, ptrdiff_t n, const uint8_t* t) {
    for (ptrdiff_t x = 0; x < n; ++x, s += 4, d += 4) {
        const uint8_t a = t[s[0]], b = t[s[1]], c = t[s[2]];
        d[0] = a;
        d[1] = b;
        d[2] = c;
    }
}

void lookup_ac4(const uint16_t* s, uint16_t* d, ptrdiff_t n, const uint16_t* t) {
    for (ptrdiff_t x = 0; x < n; ++x, s += 4, d += 4) {
        const uint16_t a = t[ld16(s)], b = t[ld16(s + 1)], c = t[ld16(s + 2)];
        st16(d, a);
        st16(d + 1, b);
        st16(d + 2, c);
    }
}

namespace {

// Elements processed per row of each layout, and the row kernel that does them.
enum class Layout { C3, AC4, P3 };

template <class T>
void run_rows(Layout l, const T* src, int srcStep, T* dst, int dstStep, ImageSize roi, const T* t) {
    for (ptrdiff_t y = 0; y < roi.height; ++y) {
        const T* s = row_at(src, srcStep, y);
        T* d = row_at(dst, dstStep, y);
        if (l == Layout::AC4)
            lookup_ac4(s, d, roi.width, t);
        else
            lookup_run(s, d, l == Layout::C3 ? 3 * ptrdiff_t(roi.width) : ptrdiff_t(roi.width), t);
    }
}

// Checks shared by the layouts: size, then the steps (pointers come first, per layout).
inline Status check_size_steps(ImageSize roi, int step1, int step2) {
    if (size_below(roi, 1, 1)) return StatusSizeError;
    if (step1 < 1 || step2 < 1) return StatusStepError;
    return StatusOk;
}

template <class T>
Status interleaved(Layout l, const T* src, int srcStep, T* dst, int dstStep, ImageSize roi, const T* t) {
    if (any_null(src, dst)) return StatusNullPointer;
    if (const Status st = check_size_steps(roi, srcStep, dstStep)) return st;
    run_rows(l, src, srcStep, dst, dstStep, roi, t);
    return StatusOk;
}

template <class T>
Status in_place(Layout l, T* srcDst, int step, ImageSize roi, const T* t) {
    if (srcDst == nullptr) return StatusNullPointer;
    if (const Status st = check_size_steps(roi, step, step)) return st;
    run_rows(l, srcDst, step, srcDst, step, roi, t);
    return StatusOk;
}

template <class T>
Status planar(const T* const src[3], int srcStep, T* const dst[3], int dstStep, ImageSize roi, const T* t) {
    if (any_null(src, dst) || any_plane_null<3>(src) || any_plane_null<3>(dst)) return StatusNullPointer;
    if (const Status st = check_size_steps(roi, srcStep, dstStep)) return st;
    for (int p = 0; p < 3; ++p) run_rows(Layout::P3, src[p], srcStep, dst[p], dstStep, roi, t);
    return StatusOk;
}

template <class T>
Status planar_in_place(T* const srcDst[3], int step, ImageSize roi, const T* t) {
    if (srcDst == nullptr || any_plane_null<3>(srcDst)) return StatusNullPointer;
    if (const Status st = check_size_steps(roi, step, step)) return st;
    for (int p = 0; p < 3; ++p) run_rows(Layout::P3, srcDst[p], step, srcDst[p], step, roi, t);
    return StatusOk;
}

}  // namespace
}  // namespace kvr::gamma

using namespace kvr;
using namespace kvr::gamma;

// The 24 exports: six layouts for each direction and element type.

KVR_IMPL Status q4_kvriGammaFwd_8u_C3R(const uint8_t* pSrc, int srcStep, uint8_t* pDst, int dstStep, ImageSize roiSize) {
    return interleaved(Layout::C3, pSrc, srcStep, pDst, dstStep, roiSize, tableFwd8u.data());
}
KVR_IMPL Status q4_kvriGammaFwd_8u_C3IR(uint8_t* pSrcDst, int srcDstStep, ImageSize roiSize) {
    return in_place(Layout::C3, pSrcDst, srcDstStep, roiSize, tableFwd8u.data());
}
KVR_IMPL Status q4_kvriGammaFwd_8u_AC4R(const uint8_t* pSrc, int srcStep, uint8_t* pDst, int dstStep, ImageSize roiSize) {
    return interleaved(Layout::AC4, pSrc, srcStep, pDst, dstStep, roiSize, tableFwd8u.data());
}
KVR_IMPL Status q4_kvriGammaFwd_8u_AC4IR(uint8_t* pSrcDst, int srcDstStep, ImageSize roiSize) {
    return in_place(Layout::AC4, pSrcDst, srcDstStep, roiSize, tableFwd8u.data());
}
KVR_IMPL Status q4_kvriGammaFwd_8u_P3R(const uint8_t* const pSrc[3], int srcStep, uint8_t* const pDst[3], int dstStep, ImageSize roiSize) {
    return planar(pSrc, srcStep, pDst, dstStep, roiSize, tableFwd8u.data());
}
KVR_IMPL Status q4_kvriGammaFwd_8u_IP3R(uint8_t* const pSrcDst[3], int srcDstStep, ImageSize roiSize) {
    return planar_in_place(pSrcDst, srcDstStep, roiSize, tableFwd8u.data());
}

KVR_IMPL Status q4_kvriGammaInv_8u_C3R(const uint8_t* pSrc, int srcStep, uint8_t* pDst, int dstStep, ImageSize roiSize) {
    return interleaved(Layout::C3, pSrc, srcStep, pDst, dstStep, roiSize, tableInv8u.data());
}
KVR_IMPL Status q4_kvriGammaInv_8u_C3IR(uint8_t* pSrcDst, int srcDstStep, ImageSize roiSize) {
    return in_place(Layout::C3, pSrcDst, srcDstStep, roiSize, tableInv8u.data());
}
KVR_IMPL Status q4_kvriGammaInv_8u_AC4R(const uint8_t* pSrc, int srcStep, uint8_t* pDst, int dstStep, ImageSize roiSize) {
    return interleaved(Layout::AC4, pSrc, srcStep, pDst, dstStep, roiSize, tableInv8u.data());
}
KVR_IMPL Status q4_kvriGammaInv_8u_AC4IR(uint8_t* pSrcDst, int srcDstStep, ImageSize roiSize) {
    return in_place(Layout::AC4, pSrcDst, srcDstStep, roiSize, tableInv8u.data());
}
KVR_IMPL Status q4_kvriGammaInv_8u_P3R(const uint8_t* const pSrc[3], int srcStep, uint8_t* const pDst[3], int dstStep, ImageSize roiSize) {
    return planar(pSrc, srcStep, pDst, dstStep, roiSize, tableInv8u.data());
}
KVR_IMPL Status q4_kvriGammaInv_8u_IP3R(uint8_t* const pSrcDst[3], int srcDstStep, ImageSize roiSize) {
    return planar_in_place(pSrcDst, srcDstStep, roiSize, tableInv8u.data());
}

KVR_IMPL Status q4_kvriGammaFwd_16u_C3R(const uint16_t* pSrc, int srcStep, uint16_t* pDst, int dstStep, ImageSize roiSize) {
    return interleaved(Layout::C3, pSrc, srcStep, pDst, dstStep, roiSize, tableFwd16u.data());
}
KVR_IMPL Status q4_kvriGammaFwd_16u_C3IR(uint16_t* pSrcDst, int srcDstStep, ImageSize roiSize) {
    return in_place(Layout::C3, pSrcDst, srcDstStep, roiSize, tableFwd16u.data());
}
KVR_IMPL Status q4_kvriGammaFwd_16u_AC4R(const uint16_t* pSrc, int srcStep, uint16_t* pDst, int dstStep, ImageSize roiSize) {
    return interleaved(Layout::AC4, pSrc, srcStep, pDst, dstStep, roiSize, tableFwd16u.data());
}
KVR_IMPL Status q4_kvriGammaFwd_16u_AC4IR(uint16_t* pSrcDst, int srcDstStep, ImageSize roiSize) {
    return in_place(Layout::AC4, pSrcDst, srcDstStep, roiSize, tableFwd16u.data());
}
KVR_IMPL Status q4_kvriGammaFwd_16u_P3R(const uint16_t* const pSrc[3], int srcStep, uint16_t* const pDst[3], int dstStep, ImageSize roiSize) {
    return planar(pSrc, srcStep, pDst, dstStep, roiSize, tableFwd16u.data());
}
KVR_IMPL Status q4_kvriGammaFwd_16u_IP3R(uint16_t* const pSrcDst[3], int srcDstStep, ImageSize roiSize) {
    return planar_in_place(pSrcDst, srcDstStep, roiSize, tableFwd16u.data());
}

KVR_IMPL Status q4_kvriGammaInv_16u_C3R(const uint16_t* pSrc, int srcStep, uint16_t* pDst, int dstStep, ImageSize roiSize) {
    return interleaved(Layout::C3, pSrc, srcStep, pDst, dstStep, roiSize, tableInv16u.data());
}
KVR_IMPL Status q4_kvriGammaInv_16u_C3IR(uint16_t* pSrcDst, int srcDstStep, ImageSize roiSize) {
    return in_place(Layout::C3, pSrcDst, srcDstStep, roiSize, tableInv16u.data());
}
KVR_IMPL Status q4_kvriGammaInv_16u_AC4R(const uint16_t* pSrc, int srcStep, uint16_t* pDst, int dstStep, ImageSize roiSize) {
    return interleaved(Layout::AC4, pSrc, srcStep, pDst, dstStep, roiSize, tableInv16u.data());
}
KVR_IMPL Status q4_kvriGammaInv_16u_AC4IR(uint16_t* pSrcDst, int srcDstStep, ImageSize roiSize) {
    return in_place(Layout::AC4, pSrcDst, srcDstStep, roiSize, tableInv16u.data());
}
KVR_IMPL Status q4_kvriGammaInv_16u_P3R(const uint16_t* const pSrc[3], int srcStep, uint16_t* const pDst[3], int dstStep, ImageSize roiSize) {
    return planar(pSrc, srcStep, pDst, dstStep, roiSize, tableInv16u.data());
}
KVR_IMPL Status q4_kvriGammaInv_16u_IP3R(uint16_t* const pSrcDst[3], int srcDstStep, ImageSize roiSize) {
    return planar_in_place(pSrcDst, srcDstStep, roiSize, tableInv16u.data());
}
