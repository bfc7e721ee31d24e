// Ordered 4x4 dither, with and without noise. Every element of pixel x in row y
// of the region takes the level above its own when its remainder exceeds the
// pixel's threshold: the Bayer entry of (y mod 4, x mod 4) times the level step,
// with noise the entry plus the pixel's noise value times the level step.
#pragma once

#include "reduce/reduce_drivers.h"
#include "reduce/simd4.h"
#include "reduce/table8.h"

namespace kvr::reduce {

template <Pair P, Lay Y>
inline Status ordered(const typename Traits<P>::Src* src, ptrdiff_t srcStep, typename Traits<P>::Dst* dst,
                      ptrdiff_t dstStep, ImageSize roi, int L) {
    using T = Traits<P>;
    const Steps sv = steps<P>(L);
    float t[16];
    for (int i = 0; i < 16; ++i) t[i] = bayer_thresh[i] * sv.S;
    if constexpr (P == Pair::u8) {
        // An 8-bit element depends only on its value and its tile position: with
        // enough elements, one table per tile position is cheaper.
        if (ptrdiff_t(roi.width) * roi.height * kRed<Y> >= 16 * 256) {
            uint8_t tab[16][256];
            for (int p = 0; p < 16; ++p)
                for (int v = 0; v < 256; ++v) tab[p][v] = T::out_trunc(level_of(float(v), t[p], sv));
            Tables8 tt;
            for (int p = 0; p < 16; ++p) tt.at[p / 4][p % 4] = tab[p];
            reduce_from_tables<Y>(src, srcStep, dst, dstStep, roi, tt);
            return StatusOk;
        }
    }
    if constexpr (simd4::kHas<P>) {
        // Blocks of four elements; the thresholds repeat every four pixels, in
        // `pix` blocks: lane l of block j meets element 4j + l, pixel (4j + l) / pix.
        constexpr int pix = kPix<Y>;
        __m128 tv[4][pix];
        for (int r = 0; r < 4; ++r)
            for (int j = 0; j < pix; ++j) {
                alignas(16) float lanes[4];
                for (int l = 0; l < 4; ++l) lanes[l] = t[4 * r + ((4 * j + l) / pix) % 4];
                tv[r][j] = _mm_load_ps(lanes);
            }
        const __m128 S = _mm_set1_ps(sv.S), V = _mm_set1_ps(sv.V);
        for (int y = 0; y < roi.height; ++y) {
            const auto* s = row_at(src, srcStep, y);
            auto* d = row_at(dst, dstStep, y);
            const float* tr = t + 4 * (y & 3);
            const ptrdiff_t n = ptrdiff_t(roi.width) * pix;
            ptrdiff_t i = 0;
            // AC4 blocks are whole pixels: the fourth source element is read but
            // takes no part, and the fourth destination element is not stored
            for (int j = 0; i + 4 <= n; i += 4, j = j + 1 == pix ? 0 : j + 1)
                simd4::store_trunc<P, kStore4<Y>>(d + i, simd4::level_of(simd4::load<P>(s + i), tv[y & 3][j], S, V));
            for (; i < n; ++i) st(d, i, T::out_trunc(level_of(T::value(ld(s, i)), tr[(i / pix) & 3], sv)));
        }
        return StatusOk;
    }
    for (int y = 0; y < roi.height; ++y) {
        const float* tr = t + 4 * (y & 3);
        row_apply<Y>(row_at(src, srcStep, y), row_at(dst, dstStep, y), roi.width,
                                     [&](typename T::Src e, int x) {
                                         return T::out_trunc(level_of(T::value(e), tr[x & 3], sv));
                                     });
    }
    return StatusOk;
}

// With noise the 16s8u and float pairs round their output, except in C4.
template <Pair P, Lay Y>
inline constexpr bool kOrderedNoiseRounds =
    Y != Lay::C4 && (P == Pair::s16u8 || P == Pair::f8u || P == Pair::f16u || P == Pair::f16s);

template <Pair P, Lay Y>
inline Status ordered_noise(const typename Traits<P>::Src* src, ptrdiff_t srcStep, typename Traits<P>::Dst* dst,
                            ptrdiff_t dstStep, ImageSize roi, int L, int noise, uint8_t* buffer) {
    using T = Traits<P>;
    if (buffer == nullptr) return StatusNullPointer;
    const Steps sv = steps<P>(L);
    const NoiseTables nt = draw_noise(buffer, float(-noise) / 100.0f, float(noise) / 100.0f).tables;
    constexpr bool rounds = kOrderedNoiseRounds<P, Y>;
    auto out = [](float q) { return rounds ? T::out_round(q) : T::out_trunc(q); };
    {
        // The thresholds of up to 64 pixels at a time, then groups of four pixels
        // in four-lane blocks, each lane meeting its own pixel's threshold.
        constexpr int pix = kPix<Y>;
        const __m128 S = _mm_set1_ps(sv.S), V = _mm_set1_ps(sv.V);
        alignas(16) float tt[64];
        for (int y = 0; y < roi.height; ++y) {
            const float* b = bayer_thresh + 4 * (y & 3);
            const auto* s = row_at(src, srcStep, y);
            auto* d = row_at(dst, dstStep, y);
            for (int x0 = 0; x0 < roi.width; x0 += 64) {
                const int n = roi.width - x0 < 64 ? roi.width - x0 : 64;
                for (int j = 0; j < n; ++j) tt[j] = (nt.at(x0 + j, y) + b[(x0 + j) & 3]) * sv.S;
                int j = 0;
                for (; j + 4 <= n; j += 4) {
                    const __m128 t4 = _mm_load_ps(tt + j);
                    __m128 tv[pix];
                    if constexpr (Y == Lay::C1) {
                        tv[0] = t4;
                    } else if constexpr (Y == Lay::C3) {
                        tv[0] = _mm_shuffle_ps(t4, t4, _MM_SHUFFLE(1, 0, 0, 0));
                        tv[1] = _mm_shuffle_ps(t4, t4, _MM_SHUFFLE(2, 2, 1, 1));
                        tv[2] = _mm_shuffle_ps(t4, t4, _MM_SHUFFLE(3, 3, 3, 2));
                    } else {
                        tv[0] = _mm_shuffle_ps(t4, t4, 0x00), tv[1] = _mm_shuffle_ps(t4, t4, 0x55);
                        tv[2] = _mm_shuffle_ps(t4, t4, 0xAA), tv[3] = _mm_shuffle_ps(t4, t4, 0xFF);
                    }
                    const ptrdiff_t e = ptrdiff_t(x0 + j) * pix;
                    for (int k = 0; k < pix; ++k) {
                        const __m128 q = simd4::level_of(simd4::load<P>(s + e + 4 * k), tv[k], S, V);
                        if constexpr (rounds) simd4::store_round<P, kStore4<Y>>(d + e + 4 * k, q);
                        else simd4::store_trunc<P, kStore4<Y>>(d + e + 4 * k, q);
                    }
                }
                for (; j < n; ++j) {
                    const ptrdiff_t e = ptrdiff_t(x0 + j) * pix;
                    for (int c = 0; c < kRed<Y>; ++c) st(d, e + c, out(level_of(T::value(ld(s, e + c)), tt[j], sv)));
                }
            }
        }
    }
    return StatusOk;
}

}  // namespace kvr::reduce
