// VNG (variable number of gradients) demosaicing to B, G, R and a kept fourth
// channel, for 8- and 16-bit mosaics: the entries with their frame fill, and the
// interior kernel.
//
// Every interior pixel is computed from its 5x5 neighbourhood: eight directional
// gradients, a threshold from the smallest and largest, and the colour sums of
// the directions below the threshold; the two missing colours are the pixel's
// sample plus the mean difference of their sums from its own colour's sum,
// divided in single precision and rounded in the current rounding mode. The
// channel factors apply last.
#include "demosaic/bayer.h"
#include "demosaic/lanes.h"
#include "frame/drivers.h"
#include "frame/primitives.h"
#include "frame/simd.h"

#include <smmintrin.h>

#include <algorithm>
#include <cstdlib>
#include <limits>

namespace kvr::vng {

using bayer::colour_at;

// The channel factors of a call, blue, green, red; `unit` when all three are 1.0,
// which leaves every value as it is.
struct Factors {
    float f[3] = {1.0f, 1.0f, 1.0f};
    bool unit = true;
};
inline Factors factors_of(const float* scale) {
    Factors k;
    if (scale == nullptr) return k;
    for (int i = 0; i < 3; ++i) k.f[i] = scale[i];
    k.unit = k.f[0] == 1.0f && k.f[1] == 1.0f && k.f[2] == 1.0f;
    return k;
}

// x clamped to 0..max (a NaN to 0), converted in the current rounding mode.
inline int saturate_round(float x, float max) {
    return _mm_cvtss_si32(_mm_min_ss(_mm_max_ss(_mm_set_ss(x), _mm_setzero_ps()), _mm_set_ss(max)));
}
// d / n2 in single precision, converted in the current rounding mode.
inline int quotient(int d, int n2) { return _mm_cvtss_si32(_mm_div_ss(_mm_set_ss(float(d)), _mm_set_ss(float(n2)))); }

// ---- One pixel (rows narrower than a block) ----

template <class T>
void vng_px(const std::array<const T*, 5>& w, ptrdiff_t c, bool green, bool rowR, const Factors& k, T* out) {
    constexpr int kMax = std::numeric_limits<T>::max();
    // Rows reached through an odd byte step are not element-aligned: samples are
    // read and written by copies.
    auto p = [&](int dx, int dy) {
        T v;
        std::memcpy(&v, w[size_t(dy + 2)] + c + dx, sizeof v);
        return int(v);
    };
    auto a = [&](int x1, int y1, int x2, int y2) { return std::abs(p(x1, y1) - p(x2, y2)); };
    int g[8];
    g[0] = 2 * a(0, -2, 0, 0) + 2 * a(0, -1, 0, 1) + a(-1, -2, -1, 0) + a(1, -2, 1, 0) + a(-1, -1, -1, 1) + a(1, -1, 1, 1);
    g[1] = 2 * a(2, 0, 0, 0) + 2 * a(1, 0, -1, 0) + a(2, -1, 0, -1) + a(2, 1, 0, 1) + a(1, -1, -1, -1) + a(1, 1, -1, 1);
    g[2] = 2 * a(0, 2, 0, 0) + 2 * a(0, 1, 0, -1) + a(-1, 2, -1, 0) + a(1, 2, 1, 0) + a(-1, 1, -1, -1) + a(1, 1, 1, -1);
    g[3] = 2 * a(-2, 0, 0, 0) + 2 * a(-1, 0, 1, 0) + a(-2, -1, 0, -1) + a(-2, 1, 0, 1) + a(-1, -1, 1, -1) + a(-1, 1, 1, 1);
    if (green) {
        g[4] = 2 * (a(2, -2, 0, 0) + a(1, -1, -1, 1) + a(1, -2, -1, 0) + a(2, -1, 0, 1));
        g[5] = 2 * (a(2, 2, 0, 0) + a(1, 1, -1, -1) + a(1, 2, -1, 0) + a(2, 1, 0, -1));
        g[6] = 2 * (a(-2, -2, 0, 0) + a(-1, -1, 1, 1) + a(-1, -2, 1, 0) + a(-2, -1, 0, 1));
        g[7] = 2 * (a(-2, 2, 0, 0) + a(-1, 1, 1, -1) + a(-1, 2, 1, 0) + a(-2, 1, 0, -1));
    } else {
        g[4] = 2 * a(2, -2, 0, 0) + 2 * a(1, -1, -1, 1) + a(1, -2, 0, -1) + a(2, -1, 1, 0) + a(0, -1, -1, 0) + a(1, 0, 0, 1);
        g[5] = 2 * a(2, 2, 0, 0) + 2 * a(1, 1, -1, -1) + a(1, 2, 0, 1) + a(2, 1, 1, 0) + a(0, -1, 1, 0) + a(-1, 0, 0, 1);
        g[6] = 2 * a(-2, -2, 0, 0) + 2 * a(-1, -1, 1, 1) + a(-1, -2, 0, -1) + a(-2, -1, -1, 0) + a(0, -1, 1, 0) +
               a(-1, 0, 0, 1);
        g[7] = 2 * a(-2, 2, 0, 0) + 2 * a(-1, 1, 1, -1) + a(-1, 2, 0, 1) + a(-2, 1, -1, 0) + a(0, 1, 1, 0) +
               a(-1, 0, 0, -1);
    }
    const int lo = *std::min_element(g, g + 8), hi = *std::max_element(g, g + 8);
    const int thr = lo + std::max(hi >> 1, 1);
    // Colour sums per direction N, E, S, W, NE, SE, NW, SW: row colour, green, cross colour.
    int e[8][3];
    const int p0 = p(0, 0);
    if (green) {
        const int t[8][3] = {
            {p(-1, -2) + p(1, -2), p0 + p(0, -2), 2 * p(0, -1)}, {2 * p(1, 0), p0 + p(2, 0), p(2, -1) + p(2, 1)},
            {p(-1, 2) + p(1, 2), p0 + p(0, 2), 2 * p(0, 1)},     {2 * p(-1, 0), p0 + p(-2, 0), p(-2, -1) + p(-2, 1)},
            {p(1, 0) + p(1, -2), 2 * p(1, -1), p(0, -1) + p(2, -1)},
            {p(1, 0) + p(1, 2), 2 * p(1, 1), p(0, 1) + p(2, 1)},
            {p(-1, 0) + p(-1, -2), 2 * p(-1, -1), p(0, -1) + p(-2, -1)},
            {p(-1, 0) + p(-1, 2), 2 * p(-1, 1), p(0, 1) + p(-2, 1)},
        };
        std::copy(&t[0][0], &t[0][0] + 24, &e[0][0]);
    } else {
        const int t[8][3] = {
            {p0 + p(0, -2), 2 * p(0, -1), p(-1, -1) + p(1, -1)},
            {p0 + p(2, 0), 2 * p(1, 0), p(1, -1) + p(1, 1)},
            {p0 + p(0, 2), 2 * p(0, 1), p(-1, 1) + p(1, 1)},
            {p0 + p(-2, 0), 2 * p(-1, 0), p(-1, -1) + p(-1, 1)},
            {p0 + p(2, -2), (p(1, 0) + p(0, -1) + p(2, -1) + p(1, -2)) >> 1, 2 * p(1, -1)},
            {p0 + p(2, 2), (p(1, 0) + p(0, 1) + p(2, 1) + p(1, 2)) >> 1, 2 * p(1, 1)},
            {p0 + p(-2, -2), (p(-1, 0) + p(0, -1) + p(-2, -1) + p(-1, -2)) >> 1, 2 * p(-1, -1)},
            {p0 + p(-2, 2), (p(-1, 0) + p(0, 1) + p(-2, 1) + p(-1, 2)) >> 1, 2 * p(-1, 1)},
        };
        std::copy(&t[0][0], &t[0][0] + 24, &e[0][0]);
    }
    int n = 0, sum[3] = {0, 0, 0};
    for (int d = 0; d < 8; ++d)
        if (g[d] < thr) {
            ++n;
            for (int i = 0; i < 3; ++i) sum[i] += e[d][i];
        }
    const int own = green ? 1 : 0;
    int v[3];
    for (int i = 0; i < 3; ++i)
        v[i] = i == own ? p0 : std::clamp(p0 + quotient(sum[i] - sum[own], 2 * n), 0, kMax);
    int bgr[3] = {rowR ? v[2] : v[0], v[1], rowR ? v[0] : v[2]};
    if (!k.unit)
        for (int i = 0; i < 3; ++i) bgr[i] = saturate_round(float(bgr[i]) * k.f[i], float(kMax));
    for (int i = 0; i < 3; ++i) {
        const T v = T(bgr[i]);
        std::memcpy(out + i, &v, sizeof v);
    }
}

// ---- SIMD blocks ----
// A block of N pixels of one row is loaded once (5 rows by 5 column offsets) and
// split into its even and odd columns, two groups of lanes of one kind of site
// each (16-bit lanes for 8-bit data, 32-bit lanes for 16-bit data).

struct Lanes8 : demosaic::Wide<u8> {
    static constexpr int N = 16;
    struct Div { __m128 lo, hi; };  // 2n as floats
    static __m128i even(const T* p) { return parity<0>(loadu(p)); }
    static __m128i odd(const T* p) { return parity<1>(loadu(p)); }
    static Div div_of(__m128i n2) {
        return {_mm_cvtepi32_ps(_mm_cvtepi16_epi32(n2)), _mm_cvtepi32_ps(_mm_cvtepi16_epi32(_mm_srli_si128(n2, 8)))};
    }
    // p0 + d / 2n rounded, clamped to 0..255.
    static __m128i plus_quotient(__m128i p0, __m128i d, const Div& n2) {
        const __m128i lo = _mm_cvtps_epi32(_mm_div_ps(_mm_cvtepi32_ps(_mm_cvtepi16_epi32(d)), n2.lo));
        const __m128i hi = _mm_cvtps_epi32(_mm_div_ps(_mm_cvtepi32_ps(_mm_cvtepi16_epi32(_mm_srli_si128(d, 8))), n2.hi));
        const __m128i v = _mm_add_epi16(p0, _mm_packs_epi32(lo, hi));
        return _mm_min_epi16(_mm_max_epi16(v, _mm_setzero_si128()), _mm_set1_epi16(255));
    }
    static __m128i scaled(__m128i v, __m128 f) {
        auto one_half = [&](__m128i w) {
            const __m128 x = _mm_mul_ps(_mm_cvtepi32_ps(w), f);
            return _mm_cvtps_epi32(_mm_min_ps(_mm_max_ps(x, _mm_setzero_ps()), _mm_set1_ps(255.0f)));
        };
        return _mm_packs_epi32(one_half(_mm_cvtepi16_epi32(v)), one_half(_mm_cvtepi16_epi32(_mm_srli_si128(v, 8))));
    }
    static __m128i fourth() { return _mm_set1_epi32(int(0xFF000000u)); }  // the fourth byte of each pixel
};

struct Lanes16 : demosaic::Wide<u16> {
    static constexpr int N = 8;
    struct Div { __m128 v; };
    static __m128i even(const T* p) { return parity<0>(loadu(p)); }
    static __m128i odd(const T* p) { return parity<1>(loadu(p)); }
    static Div div_of(__m128i n2) { return {_mm_cvtepi32_ps(n2)}; }
    static __m128i plus_quotient(__m128i p0, __m128i d, const Div& n2) {
        const __m128i v = _mm_add_epi32(p0, _mm_cvtps_epi32(_mm_div_ps(_mm_cvtepi32_ps(d), n2.v)));
        return _mm_min_epi32(_mm_max_epi32(v, _mm_setzero_si128()), _mm_set1_epi32(65535));
    }
    static __m128i scaled(__m128i v, __m128 f) {
        const __m128 x = _mm_mul_ps(_mm_cvtepi32_ps(v), f);
        return _mm_cvtps_epi32(_mm_min_ps(_mm_max_ps(x, _mm_setzero_ps()), _mm_set1_ps(65535.0f)));
    }
    static __m128i fourth() { return _mm_set1_epi64x(int64_t(0xFFFF000000000000ull)); }  // the fourth channel
};

// Channels of the even and odd columns -> the N pixels of a block, B, G, R, the
// fourth channels kept.
template <class L>
inline void store(typename L::T* out, const __m128i (&b)[2], const __m128i (&g)[2], const __m128i (&r)[2]) {
    const __m128i B = L::join(b[0], b[1]), G = L::join(g[0], g[1]), R = L::join(r[0], r[1]);
    const __m128i z = _mm_setzero_si128();
    const __m128i bg[2] = {L::lo(B, G), L::hi(B, G)};
    const __m128i r0[2] = {L::lo(R, z), L::hi(R, z)};
    const __m128i px[4] = {L::lo2(bg[0], r0[0]), L::hi2(bg[0], r0[0]), L::lo2(bg[1], r0[1]), L::hi2(bg[1], r0[1])};
    constexpr ptrdiff_t kVector = 16 / sizeof(typename L::T);
    for (int i = 0; i < 4; ++i)
        storeu(out + kVector * i, _mm_blendv_epi8(px[i], loadu(out + kVector * i), L::fourth()));
}

// Row colour, green and cross colour of one group of lanes.
struct Colours {
    __m128i x, g, y;
};

// Q[dy][o] holds, in lane k, the sample of row dy-2 at column 2k+o-2 of the
// block; the group of lanes at block columns 2k+G (G 0 or 1) reads Q[..][G..G+4].
template <class L, bool Green, int G>
[[gnu::always_inline]] inline Colours group(const __m128i (&Q)[5][6]) {
    auto p = [&](int dx, int dy) __attribute__((always_inline)) { return Q[dy + 2][G + dx + 2]; };
    // |p1 - p2| with its operands in one fixed order, so that a difference the
    // other group of lanes also forms is the same expression there.
    auto a = [&](int x1, int y1, int x2, int y2) __attribute__((always_inline)) {
        const int k1 = (y1 + 2) * 8 + G + x1 + 2, k2 = (y2 + 2) * 8 + G + x2 + 2;
        return k1 < k2 ? L::absdiff(p(x1, y1), p(x2, y2)) : L::absdiff(p(x2, y2), p(x1, y1));
    };
    auto sum = [](__m128i first, auto... v) __attribute__((always_inline)) {
        ((first = L::add(first, v)), ...);
        return first;
    };
    auto dbl = [](__m128i v) __attribute__((always_inline)) { return L::add(v, v); };
    // Differences shared by several gradients.
    const __m128i vN1 = a(0, -1, 0, 1), vL = a(-1, -1, -1, 1), vR = a(1, -1, 1, 1);
    const __m128i hC = a(1, 0, -1, 0), hU = a(1, -1, -1, -1), hD = a(1, 1, -1, 1);
    __m128i gr[8];
    gr[0] = sum(dbl(L::add(a(0, -2, 0, 0), vN1)), a(-1, -2, -1, 0), a(1, -2, 1, 0), vL, vR);
    gr[1] = sum(dbl(L::add(a(2, 0, 0, 0), hC)), a(2, -1, 0, -1), a(2, 1, 0, 1), hU, hD);
    gr[2] = sum(dbl(L::add(a(0, 2, 0, 0), vN1)), a(-1, 2, -1, 0), a(1, 2, 1, 0), vL, vR);
    gr[3] = sum(dbl(L::add(a(-2, 0, 0, 0), hC)), a(-2, -1, 0, -1), a(-2, 1, 0, 1), hU, hD);
    const __m128i dNE = a(1, -1, -1, 1), dSE = a(1, 1, -1, -1);
    if constexpr (Green) {
        gr[4] = dbl(sum(a(2, -2, 0, 0), dNE, a(1, -2, -1, 0), a(2, -1, 0, 1)));
        gr[5] = dbl(sum(a(2, 2, 0, 0), dSE, a(1, 2, -1, 0), a(2, 1, 0, -1)));
        gr[6] = dbl(sum(a(-2, -2, 0, 0), dSE, a(-1, -2, 1, 0), a(-2, -1, 0, 1)));
        gr[7] = dbl(sum(a(-2, 2, 0, 0), dNE, a(-1, 2, 1, 0), a(-2, 1, 0, -1)));
    } else {
        const __m128i uL = a(0, -1, -1, 0), rD = a(1, 0, 0, 1), uR = a(0, -1, 1, 0), lD = a(-1, 0, 0, 1);
        gr[4] = sum(dbl(L::add(a(2, -2, 0, 0), dNE)), a(1, -2, 0, -1), a(2, -1, 1, 0), uL, rD);
        gr[5] = sum(dbl(L::add(a(2, 2, 0, 0), dSE)), a(1, 2, 0, 1), a(2, 1, 1, 0), uR, lD);
        gr[6] = sum(dbl(L::add(a(-2, -2, 0, 0), dSE)), a(-1, -2, 0, -1), a(-2, -1, -1, 0), uR, lD);
        gr[7] = sum(dbl(L::add(a(-2, 2, 0, 0), dNE)), a(-1, 2, 0, 1), a(-2, 1, -1, 0), rD, uL);
    }
    __m128i lo = gr[0], hi = gr[0];
    for (int d = 1; d < 8; ++d) {
        lo = L::min(lo, gr[d]);
        hi = L::max(hi, gr[d]);
    }
    const __m128i thr = L::add(lo, L::max(L::half(hi), L::one()));
    const __m128i p0 = p(0, 0);
    // Colour sums of the selected directions: row colour, green, cross colour.
    __m128i cnt = _mm_setzero_si128(), s0 = cnt, s1 = cnt, s2 = cnt;
    auto acc = [&](int d, __m128i x, __m128i gv, __m128i y) __attribute__((always_inline)) {
        const __m128i m = L::lt(gr[d], thr);
        cnt = L::sub(cnt, m);
        s0 = L::add(s0, _mm_and_si128(m, x));
        s1 = L::add(s1, _mm_and_si128(m, gv));
        s2 = L::add(s2, _mm_and_si128(m, y));
    };
    if constexpr (Green) {
        // The green entries of N, E, S and W hold p0 once: it is added once per
        // selected one of them.
        acc(0, L::add(p(-1, -2), p(1, -2)), p(0, -2), dbl(p(0, -1)));
        acc(1, dbl(p(1, 0)), p(2, 0), L::add(p(2, -1), p(2, 1)));
        acc(2, L::add(p(-1, 2), p(1, 2)), p(0, 2), dbl(p(0, 1)));
        acc(3, dbl(p(-1, 0)), p(-2, 0), L::add(p(-2, -1), p(-2, 1)));
        s1 = L::add(s1, L::mul(cnt, p0));
        acc(4, L::add(p(1, 0), p(1, -2)), dbl(p(1, -1)), L::add(p(0, -1), p(2, -1)));
        acc(5, L::add(p(1, 0), p(1, 2)), dbl(p(1, 1)), L::add(p(0, 1), p(2, 1)));
        acc(6, L::add(p(-1, 0), p(-1, -2)), dbl(p(-1, -1)), L::add(p(0, -1), p(-2, -1)));
        acc(7, L::add(p(-1, 0), p(-1, 2)), dbl(p(-1, 1)), L::add(p(0, 1), p(-2, 1)));
    } else {
        // The row colour's entries all hold p0 once: it is added n times below.
        acc(0, p(0, -2), dbl(p(0, -1)), L::add(p(-1, -1), p(1, -1)));
        acc(1, p(2, 0), dbl(p(1, 0)), L::add(p(1, -1), p(1, 1)));
        acc(2, p(0, 2), dbl(p(0, 1)), L::add(p(-1, 1), p(1, 1)));
        acc(3, p(-2, 0), dbl(p(-1, 0)), L::add(p(-1, -1), p(-1, 1)));
        acc(4, p(2, -2), L::half(sum(p(1, 0), p(0, -1), p(2, -1), p(1, -2))), dbl(p(1, -1)));
        acc(5, p(2, 2), L::half(sum(p(1, 0), p(0, 1), p(2, 1), p(1, 2))), dbl(p(1, 1)));
        acc(6, p(-2, -2), L::half(sum(p(-1, 0), p(0, -1), p(-2, -1), p(-1, -2))), dbl(p(-1, -1)));
        acc(7, p(-2, 2), L::half(sum(p(-1, 0), p(0, 1), p(-2, 1), p(-1, 2))), dbl(p(-1, 1)));
        s0 = L::add(s0, L::mul(cnt, p0));
    }
    const __m128i s[3] = {s0, s1, s2};
    const auto n2 = L::div_of(dbl(cnt));
    if constexpr (Green)
        return {L::plus_quotient(p0, L::sub(s[0], s[1]), n2), p0, L::plus_quotient(p0, L::sub(s[2], s[1]), n2)};
    else
        return {p0, L::plus_quotient(p0, L::sub(s[1], s[0]), n2), L::plus_quotient(p0, L::sub(s[2], s[0]), n2)};
}

// The N pixels from column c; Green0 tells that column c is a green site, RowR
// that the row's colour is red, Unit that the channel factors are all 1. Both
// groups of lanes read the same column vectors, so their common differences and
// sums are formed once.
template <class L, bool Green0, bool RowR, bool Unit>
[[gnu::always_inline]] inline void block_of(const std::array<const typename L::T*, 5>& w, ptrdiff_t c,
                                            const Factors& k, typename L::T* out) {
    __m128i Q[5][6];
    for (int dy = 0; dy < 5; ++dy) {
        for (int o = 0; o < 5; ++o) Q[dy][o] = L::even(w[size_t(dy)] + c + o - 2);
        Q[dy][5] = L::odd(w[size_t(dy)] + c + 2);
    }
    const Colours v[2] = {group<L, Green0, 0>(Q), group<L, !Green0, 1>(Q)};
    __m128i b[2], g[2], r[2];
    for (int i = 0; i < 2; ++i) {
        b[i] = RowR ? v[i].y : v[i].x;
        g[i] = v[i].g;
        r[i] = RowR ? v[i].x : v[i].y;
        if constexpr (!Unit) {
            b[i] = L::scaled(b[i], _mm_set1_ps(k.f[0]));
            g[i] = L::scaled(g[i], _mm_set1_ps(k.f[1]));
            r[i] = L::scaled(r[i], _mm_set1_ps(k.f[2]));
        }
    }
    store<L>(out, b, g, r);
}

template <class L, bool Green0>
[[gnu::always_inline]] inline void block(const std::array<const typename L::T*, 5>& w, ptrdiff_t c, bool rowR,
                                         const Factors& k, typename L::T* out) {
    if (rowR) {
        if (k.unit) block_of<L, Green0, true, true>(w, c, k, out);
        else block_of<L, Green0, true, false>(w, c, k, out);
    } else {
        if (k.unit) block_of<L, Green0, false, true>(w, c, k, out);
        else block_of<L, Green0, false, false>(w, c, k, out);
    }
}

// The interior kernel: blocks of N pixels, single pixels in rows narrower than a
// block.
template <class L>
void kernel(const typename L::T* src, ptrdiff_t srcStep, ptrdiff_t width, ptrdiff_t height, const float* scale,
            typename L::T* dst, ptrdiff_t dstStep, uint32_t phase) {
    using T = typename L::T;
    const int code = phase == 0 || phase == 2 || phase == 3 ? int(phase) : 1;
    const Factors k = factors_of(scale);
    auto row = [&](ptrdiff_t r, const std::array<const T*, 5>& w) {
        T* out = row_at(dst, dstStep, r);
        const int ng = colour_at(code, 0, r) == bayer::G ? 1 : 0;
        const bool rowR = colour_at(code, ng, r) == bayer::R;
        auto green = [&](ptrdiff_t c) { return (c & 1) != ng; };
        drive_columns_back<L::N>(
            width,
            [&](ptrdiff_t c) {
                if (green(c)) block<L, true>(w, c, rowR, k, out + 4 * c);
                else block<L, false>(w, c, rowR, k, out + 4 * c);
            },
            [&](ptrdiff_t c) { vng_px(w, c, green(c), rowR, k, out + 4 * c); });
    };
    drive_window_rows<2, BorderNone>(0, height, height, rows(src, srcStep), row);
}

constexpr int64_t kMax31 = 2147483647;

template <class L>
Status entry(const typename L::T* src, ImageSize64 srcSize, int64_t srcStep, const float* scale, typename L::T* dst,
             ImageRect64 region, int64_t dstStep, int grid) {
    using T = typename L::T;
    if (src == nullptr || dst == nullptr) return StatusNullPointer;
    if (region.width > kMax31 || region.height > kMax31 || srcSize.width > kMax31 || srcSize.height > kMax31)
        return StatusSizeTooLarge;
    if (srcSize.width < 5 || srcSize.height < 5) return StatusSizeError;
    if (grid < 0 || grid > 3) return StatusBadArgument;
    if (region.width < 1 || region.height < 1) return StatusOk;
    const int64_t W = srcSize.width, H = srcSize.height, x = region.x, y = region.y;
    if (x < 0 || y < 0) return StatusSizeError;
    if (x >= W || y >= H) return StatusOk;
    const int64_t w = std::min(region.width, W - x), h = std::min(region.height, H - y);
    const int64_t x0 = std::max<int64_t>(x, 2), x1 = std::min(x + w - 1, W - 3);
    const int64_t y0 = std::max<int64_t>(y, 2), y1 = std::min(y + h - 1, H - 3);
    if (x1 < x0 || y1 < y0) return StatusSizeError;  // no interior pixel to fill the frame from
    kernel<L>(row_at(src, srcStep, y0) + x0, srcStep, x1 - x0 + 1, y1 - y0 + 1, scale,
              row_at(dst, dstStep, y0 - y) + 4 * (x0 - x), dstStep, uint32_t(bayer::phase_at(grid, x0, y0)));

    // The frame: whole pixels of the nearest interior pixel, columns first.
    constexpr int64_t P = 4 * sizeof(T);
    auto* d = reinterpret_cast<uint8_t*>(dst);
    auto at = [&](int64_t c, int64_t r) { return row_at(d, dstStep, r - y) + (c - x) * P; };
    auto copy = [&](int64_t fromC, int64_t fromR, int64_t toC, int64_t toR, int64_t bytes, int64_t rows) {
        q4_kvriCopy_8u_C1R_L(at(fromC, fromR), dstStep, at(toC, toR), dstStep, {bytes, rows});
    };
    const int64_t rows = y1 - y0 + 1;
    if (x == 0) copy(x0, y0, 0, y0, P, rows);
    if (x == 0 || x == 1) copy(x0, y0, 1, y0, P, rows);
    if (x + w >= W - 1) copy(x1, y0, W - 2, y0, P, rows);
    if (x + w >= W) copy(x1, y0, W - 1, y0, P, rows);
    if (y == 0) copy(x, y0, x, 0, w * P, 1);
    if (y == 0 || y == 1) copy(x, y0, x, 1, w * P, 1);
    if (y + h >= H - 1) copy(x, y1, x, H - 2, w * P, 1);
    if (y + h >= H) copy(x, y1, x, H - 1, w * P, 1);
    return StatusOk;
}

}  // namespace kvr::vng

KVR_IMPL Status q4_kvriCFAToBGRA_VNG_8u_C1C4R_L(const uint8_t* src, ImageSize64 srcSize, int64_t srcStep,
                                                const float* scale, uint8_t* dst, ImageRect64 region, int64_t dstStep,
                                                BayerGrid grid) {
    return kvr::vng::entry<kvr::vng::Lanes8>(src, srcSize, srcStep, scale, dst, region, dstStep, int(grid));
}

KVR_IMPL Status q4_kvriCFAToBGRA_VNG_16u_C1C4R_L(const uint16_t* src, ImageSize64 srcSize, int64_t srcStep,
                                                 const float* scale, uint16_t* dst, ImageRect64 region,
                                                 int64_t dstStep, BayerGrid grid) {
    return kvr::vng::entry<kvr::vng::Lanes16>(src, srcSize, srcStep, scale, dst, region, dstStep, int(grid));
}
