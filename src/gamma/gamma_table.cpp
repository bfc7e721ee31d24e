// Forward and inverse gamma through the curve tables, 8- and 16-bit, for the
// interleaved three-channel, four-channel (alpha untouched), planar and in-place
// layouts. Every element is replaced by its table entry; the kernels only differ
// in how they gather entries into stores.
#include "gamma/gamma.h"

#include "frame/simd.h"

#include <smmintrin.h>

#include <cstring>

namespace kvr::gamma {
namespace {

// Two 16-bit entries in one 32-bit word, element 0 in the low half. 16-bit rows
// are reached through byte steps and may start at odd addresses: every 16-bit
// access goes through load_elem and store_elem.
inline uint32_t pair(const uint16_t* s, const uint16_t* t) {
    return uint32_t(t[load_elem(s)]) | uint32_t(t[load_elem(s + 1)]) << 16;
}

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
        storeu(d + i, _mm_unpacklo_epi64(lo, hi));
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
        storeu(d + i, v);
    }
    for (; i < n; ++i) store_elem(d + i, t[load_elem(s + i)]);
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
        const uint16_t a = t[load_elem(s)], b = t[load_elem(s + 1)], c = t[load_elem(s + 2)];
        store_elem(d, a);
        store_elem(d + 1, b);
        store_elem(d + 2, c);
    }
}

namespace {

// Each row of a layout through its row kernel.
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

template <class T>
Status image(Layout l, const T* src, int srcStep, T* dst, int dstStep, ImageSize roi, const T* t) {
    if (const Status st = check_image(src, srcStep, dst, dstStep, roi)) return st;
    run_rows(l, src, srcStep, dst, dstStep, roi, t);
    return StatusOk;
}

template <class T>
Status planar(const T* const src[3], int srcStep, T* const dst[3], int dstStep, ImageSize roi, const T* t) {
    if (const Status st = check_planes(src, srcStep, dst, dstStep, roi)) return st;
    for (int p = 0; p < 3; ++p) run_rows(Layout::P3, src[p], srcStep, dst[p], dstStep, roi, t);
    return StatusOk;
}

// The exports, one instance per export: the element type is the table's. An
// in-place form passes its image as both sides.
template <const auto& table>
using Entry = typename std::remove_cvref_t<decltype(table)>::value_type;

template <Layout L, const auto& table>
Status table_image(const Entry<table>* pSrc, int srcStep, Entry<table>* pDst, int dstStep, ImageSize roiSize) {
    return image(L, pSrc, srcStep, pDst, dstStep, roiSize, table.data());
}
template <Layout L, const auto& table>
Status table_image_inplace(Entry<table>* pSrcDst, int srcDstStep, ImageSize roiSize) {
    return table_image<L, table>(pSrcDst, srcDstStep, pSrcDst, srcDstStep, roiSize);
}
template <const auto& table>
Status table_planar(const Entry<table>* const pSrc[3], int srcStep, Entry<table>* const pDst[3], int dstStep,
                    ImageSize roiSize) {
    return planar(pSrc, srcStep, pDst, dstStep, roiSize, table.data());
}
template <const auto& table>
Status table_planar_inplace(Entry<table>* const pSrcDst[3], int srcDstStep, ImageSize roiSize) {
    return table_planar<table>(pSrcDst, srcDstStep, pSrcDst, srcDstStep, roiSize);
}

}  // namespace

#include "bind/gamma/exports_gamma.inc"

}  // namespace kvr::gamma
