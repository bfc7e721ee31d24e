// Error diffusion: Floyd-Steinberg, Jarvis-Judice-Ninke and Stucki. Each channel
// is its own pass over the region with cleared error rows; each element is
// quantised after the weighted errors of already processed neighbours have been
// added to it, and leaves its own error for the pixels after it. An element that
// reaches white or falls below black stores that value and passes no error on.
#pragma once

#include "reduce/reduce_drivers.h"

#include <cstring>
#include <limits>

namespace kvr::reduce {
namespace diffusion_detail {

// The source value as error diffusion sees it: a float NaN counts as -infinity,
// so it stores black and passes no error on like any value below black.
template <Pair P> inline float ed_value(typename Traits<P>::Src e) {
    if constexpr (Traits<P>::kFull == 1.0f)
        return e == e ? e : -std::numeric_limits<float>::infinity();
    else
        return Traits<P>::value(e);
}

// Threshold source: the fixed half step, or the noise lookup.
struct FixedThreshold {
    float t;
    float at(int, int) const { return t; }
};
struct NoiseThreshold {
    NoiseTables nt;
    float at(int x, int y) const { return nt.at(x, y); }
};

// Floyd-Steinberg weights 7, 3, 5, 1 (/16); two sum orders, by type pair: group
// B (16s8u and the float sources) adds 5 * above before above-left and rounds its
// output; group A truncates. The float sources store black below 2^-23.
template <Pair P> inline constexpr bool kFsGroupB = P == Pair::s16u8 || Traits<P>::kFull == 1.0f;

template <Pair P, class Th>
inline void fs_row(const typename Traits<P>::Src* s, typename Traits<P>::Dst* d, const float* prev, float* cur,
                   int width, int dist, Steps sv, const Th& th, int y) {
    using T = Traits<P>;
    constexpr float M = T::kFull;
    constexpr float B = Traits<P>::kFull == 1.0f ? 1.1920929e-7f : 0.0f;
    const typename T::Dst white = T::out_trunc(M), black = T::out_trunc(0.0f);
    for (int x = 0; x < width; ++x) {
        const ptrdiff_t i = ptrdiff_t(x) * dist;
        const float sv_ = ed_value<P>(ld(s, i));
        float sum;
        if constexpr (kFsGroupB<P>)
            sum = 3.0f * prev[x + 1] + 5.0f * prev[x] + prev[x - 1] + 7.0f * cur[x - 1];
        else
            sum = 3.0f * prev[x + 1] + prev[x - 1] + 5.0f * prev[x] + 7.0f * cur[x - 1];
        const float v = sv_ + sum * 0.0625f;
        // Quantised on 0 where v is clamped, then the clamp selected: no branch
        // on the data.
        const bool hi = v >= M, lo = v < B;
        const float vq = hi || lo ? 0.0f : v;
        const float q = level_of(vq, th.at(x, y), sv);
        const typename T::Dst o = kFsGroupB<P> ? T::out_round(q) : T::out_trunc(q);
        st(d, i, hi ? white : lo ? black : o);
        cur[x] = hi || lo ? 0.0f : vq - q;
    }
}

// Jarvis-Judice-Ninke and Stucki: five taps in each of the two rows above, two
// to the left; the sum in the documented order, output truncated.
struct Filter5 {
    float a[4], b[4], c0, c1, f;
};
inline constexpr Filter5 kJarvis{{1, 3, 5, 3}, {3, 5, 7, 5}, 5, 7, 1.0f / 48.0f};
inline constexpr Filter5 kStucki{{1, 2, 4, 2}, {2, 4, 8, 4}, 4, 8, 1.0f / 42.0f};

template <Pair P, class Th>
inline void jj_row(const typename Traits<P>::Src* s, typename Traits<P>::Dst* d, const float* e2, const float* e1,
                   float* e0, int width, int dist, Steps sv, const Filter5& k, const Th& th, int y) {
    using T = Traits<P>;
    constexpr float M = T::kFull;
    const typename T::Dst white = T::out_trunc(M), black = T::out_trunc(0.0f);
    for (int x = 0; x < width; ++x) {
        const ptrdiff_t i = ptrdiff_t(x) * dist;
        float p[4];
        for (int j = 0; j < 4; ++j) p[j] = k.a[j] * e2[x - 2 + j] + k.b[j] * e1[x - 2 + j];
        const float l0 = k.c0 * e0[x - 2] + p[0];
        const float l1 = k.c1 * e0[x - 1] + p[1];
        const float u = (l0 + p[2]) + (l1 + p[3]);
        const float u2 = (u + e2[x + 2]) + k.b[0] * e1[x + 2];
        const float v = ed_value<P>(ld(s, i)) + u2 * k.f;
        const bool hi = v >= M, lo = v < 0.0f;
        const float vq = hi || lo ? 0.0f : v;
        const float q = level_of(vq, th.at(x, y), sv);
        const typename T::Dst o = T::out_trunc(q);
        st(d, i, hi ? white : lo ? black : o);
        e0[x] = hi || lo ? 0.0f : vq - q;
    }
}

}  // namespace diffusion_detail

// ditherType 1 (Floyd-Steinberg), 2 (Jarvis-Judice-Ninke) or 3 (Stucki); steps in
// whole elements as bytes. Error rows: 2 of width + 2 floats (Floyd-Steinberg) or
// 3 of width + 4, after the noise block when there is noise.
template <Pair P, Lay Y>
inline Status diffuse(const typename Traits<P>::Src* src, ptrdiff_t srcStep, typename Traits<P>::Dst* dst,
                      ptrdiff_t dstStep, ImageSize roi, int L, int noise, int ditherType, uint8_t* buffer) {
    using namespace diffusion_detail;
    if (buffer == nullptr) return StatusNullPointer;
    const Steps sv = steps<P>(L);
    uint8_t* rowsAt;
    NoiseThreshold nth{};
    if (noise != 0) {
        const Noise n = draw_noise(buffer, float(50 - noise) * sv.S / 100.0f, float(50 + noise) * sv.S / 100.0f);
        nth.nt = n.tables;
        rowsAt = n.rest;
    } else {
        rowsAt = align64(buffer);
    }
    float* rows = reinterpret_cast<float*>(rowsAt);
    const FixedThreshold fth{0.5f * sv.S};
    const int w = roi.width;
    const bool fs = ditherType == 1;
    const size_t cells = fs ? 2 * (size_t(w) + 2) : 3 * (size_t(w) + 4);
    for (int c = 0; c < kRed<Y>; ++c) {
        std::memset(rows, 0, cells * sizeof(float));
        if (fs) {
            float* prev = rows + 1;
            float* cur = rows + w + 2 + 1;
            for (int y = 0; y < roi.height; ++y) {
                const auto* s = row(src, srcStep, y) + c;
                auto* d = row(dst, dstStep, y) + c;
                if (noise) fs_row<P>(s, d, prev, cur, w, kPix<Y>, sv, nth, y);
                else fs_row<P>(s, d, prev, cur, w, kPix<Y>, sv, fth, y);
                std::swap(prev, cur);
            }
        } else {
            const Filter5& k = ditherType == 2 ? kJarvis : kStucki;
            float* e2 = rows + 2;
            float* e1 = e2 + w + 4;
            float* e0 = e1 + w + 4;
            for (int y = 0; y < roi.height; ++y) {
                const auto* s = row(src, srcStep, y) + c;
                auto* d = row(dst, dstStep, y) + c;
                if (noise) jj_row<P>(s, d, e2, e1, e0, w, kPix<Y>, sv, k, nth, y);
                else jj_row<P>(s, d, e2, e1, e0, w, kPix<Y>, sv, k, fth, y);
                float* old = e2;
                e2 = e1, e1 = e0, e0 = old;
            }
        }
    }
    return StatusOk;
}

}  // namespace kvr::reduce
