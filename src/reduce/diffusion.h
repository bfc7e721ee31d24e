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

// One row of a pass: its source and destination elements and error rows.
template <Pair P> struct FsRow {
    const typename Traits<P>::Src* s;
    typename Traits<P>::Dst* d;
    const float* prev;
    float* cur;
    int y;
};

template <Pair P, class Th>
inline void fs_pixel(const FsRow<P>& r, int x, int dist, Steps sv, const Th& th) {
    using T = Traits<P>;
    constexpr float M = T::kFull;
    constexpr float B = Traits<P>::kFull == 1.0f ? 1.1920929e-7f : 0.0f;
    const ptrdiff_t i = ptrdiff_t(x) * dist;
    const float* prev = r.prev;
    float* cur = r.cur;
    const float s = ed_value<P>(ld(r.s, i));
    float sum;
    if constexpr (kFsGroupB<P>)
        sum = 3.0f * prev[x + 1] + 5.0f * prev[x] + prev[x - 1] + 7.0f * cur[x - 1];
    else
        sum = 3.0f * prev[x + 1] + prev[x - 1] + 5.0f * prev[x] + 7.0f * cur[x - 1];
    const float v = s + sum * 0.0625f;
    // Quantised on 0 where v is clamped, then the clamped value selected.
    const Clamp c = clamp_of(v, M, B);
    const float q = level_of(c.v, th.at(x, r.y), sv);
    const typename T::Dst o = kFsGroupB<P> ? T::out_round(q) : T::out_trunc(q);
    st(r.d, i, c.hi ? T::out_trunc(M) : c.lo ? T::out_trunc(0.0f) : o);
    cur[x] = unless_clamped(c, c.v - q);
}

// Jarvis-Judice-Ninke and Stucki: five taps in each of the two rows above, two
// to the left; the sum in the documented order, output truncated.
struct Filter5 {
    float a[4], b[4], c0, c1, f;
};
inline constexpr Filter5 kJarvis{{1, 3, 5, 3}, {3, 5, 7, 5}, 5, 7, 1.0f / 48.0f};
inline constexpr Filter5 kStucki{{1, 2, 4, 2}, {2, 4, 8, 4}, 4, 8, 1.0f / 42.0f};

template <Pair P> struct JjRow {
    const typename Traits<P>::Src* s;
    typename Traits<P>::Dst* d;
    const float *e2, *e1;
    float* e0;
    int y;
};

template <Pair P, class Th>
inline void jj_pixel(const JjRow<P>& r, int x, int dist, Steps sv, const Filter5& k, const Th& th) {
    using T = Traits<P>;
    constexpr float M = T::kFull;
    const ptrdiff_t i = ptrdiff_t(x) * dist;
    const float *e2 = r.e2, *e1 = r.e1;
    float* e0 = r.e0;
    float p[4];
    for (int j = 0; j < 4; ++j) p[j] = k.a[j] * e2[x - 2 + j] + k.b[j] * e1[x - 2 + j];
    const float l0 = k.c0 * e0[x - 2] + p[0];
    const float l1 = k.c1 * e0[x - 1] + p[1];
    const float u = (l0 + p[2]) + (l1 + p[3]);
    const float u2 = (u + e2[x + 2]) + k.b[0] * e1[x + 2];
    const float v = ed_value<P>(ld(r.s, i)) + u2 * k.f;
    const Clamp c = clamp_of(v, M, 0.0f);
    const float q = level_of(c.v, th.at(x, r.y), sv);
    const typename T::Dst o = T::out_trunc(q);
    st(r.d, i, c.hi ? T::out_trunc(M) : c.lo ? T::out_trunc(0.0f) : o);
    e0[x] = unless_clamped(c, c.v - q);
}

// Runs row a and the row b below it together, b `lag` pixels behind: b reads
// only errors of a that are already written and overwrites only cells of the
// row above a that a no longer reads, so the result is that of a then b. The
// two pixel chains are independent and overlap in the processor.
template <class F> inline void two_rows(int width, int lag, F&& pixel) {
    for (int x = 0; x < width + lag; ++x) {
        if (x < width) pixel(0, x);
        if (x >= lag) pixel(1, x - lag);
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
        auto srow = [&](int y) { return row_at(src, srcStep, y) + c; };
        auto drow = [&](int y) { return row_at(dst, dstStep, y) + c; };
        if (fs) {
            float* prev = rows + 1;
            float* cur = rows + w + 2 + 1;
            auto run = [&](const auto& th) {
                int y = 0;
                for (; y + 1 < roi.height; y += 2) {
                    // after the pair the row below is in prev again, as after two swaps
                    const FsRow<P> r[2] = {{srow(y), drow(y), prev, cur, y}, {srow(y + 1), drow(y + 1), cur, prev, y + 1}};
                    two_rows(w, 2, [&](int k, int x) { fs_pixel<P>(r[k], x, kPix<Y>, sv, th); });
                }
                if (y < roi.height) {
                    const FsRow<P> r{srow(y), drow(y), prev, cur, y};
                    for (int x = 0; x < w; ++x) fs_pixel<P>(r, x, kPix<Y>, sv, th);
                }
            };
            if (noise) run(nth);
            else run(fth);
        } else {
            const Filter5& k = ditherType == 2 ? kJarvis : kStucki;
            float* e2 = rows + 2;
            float* e1 = e2 + w + 4;
            float* e0 = e1 + w + 4;
            auto run = [&](const auto& th) {
                int y = 0;
                for (; y + 1 < roi.height; y += 2) {
                    const JjRow<P> r[2] = {{srow(y), drow(y), e2, e1, e0, y}, {srow(y + 1), drow(y + 1), e1, e0, e2, y + 1}};
                    two_rows(w, 3, [&](int j, int x) { jj_pixel<P>(r[j], x, kPix<Y>, sv, k, th); });
                    // two rotations: the rows of y and y + 1 are the two above
                    float* old1 = e1;
                    e1 = e2, e2 = e0, e0 = old1;
                }
                if (y < roi.height) {
                    const JjRow<P> r{srow(y), drow(y), e2, e1, e0, y};
                    for (int x = 0; x < w; ++x) jj_pixel<P>(r, x, kPix<Y>, sv, k, th);
                }
            };
            if (noise) run(nth);
            else run(fth);
        }
    }
    return StatusOk;
}

}  // namespace kvr::reduce
