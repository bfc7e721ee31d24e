// Quantisation without dithering: each element to the nearest of L + 1 levels,
// computed on values normalised to 0..1 (an exact half unit rounds down).
#pragma once

#include "reduce/reduce_drivers.h"
#include "reduce/simd4.h"
#include "reduce/table8.h"

namespace kvr::reduce {
namespace {

constexpr float kR8 = 1.0f / 255.0f;     // nearest float to 1/255
constexpr float kR16 = 1.0f / 65535.0f;  // nearest float to 1/65535

// The normalised value of a source element.
template <Pair P> float norm(typename Traits<P>::Src e) {
    if constexpr (P == Pair::u8) return float(e) * kR8;
    else if constexpr (P == Pair::u16 || P == Pair::u16u8) return float(e) * kR16;
    else if constexpr (P == Pair::s16 || P == Pair::s16u8) return float(int(e) + 32768) * kR16;
    else return tame(e);
}

// The stored element of a level q on the normalised scale: scaled to the
// destination's full scale (also for 16-bit sources with 8-bit destinations).
template <class D> D store(float q) {
    if constexpr (sizeof(D) == 1) return D(sat<int>(int(q * 255.0f), 0, 255));
    else if constexpr (std::is_signed_v<D>) return D(sat<int>(int(q * 65535.0f), 0, 65535) - 32768);
    else return D(sat<int>(int(q * 65535.0f), 0, 65535));
}

struct Units {
    float Lf, U, H;
};

template <Pair P> typename Traits<P>::Dst quantise(typename Traits<P>::Src e, Units u) {
    const float x = norm<P>(e);
    const int k = int(u.Lf * x);
    const float q = float(k) * u.U;
    const float qq = q + (x - q > u.H ? u.U : 0.0f);  // q + 0 is q: a select, no branch
    return store<typename Traits<P>::Dst>(qq);
}

// Four elements at once, by the same operations as quantise().
template <Pair P, int N = 4> void quantise4(const typename Traits<P>::Src* s, typename Traits<P>::Dst* d, Units u) {
    __m128 x = simd4::load<P>(s);
    if constexpr (Traits<P>::kFull != 1.0f) x = _mm_mul_ps(x, _mm_set1_ps(kR16));
    const __m128 U = _mm_set1_ps(u.U);
    const __m128 q = _mm_mul_ps(_mm_cvtepi32_ps(_mm_cvttps_epi32(_mm_mul_ps(_mm_set1_ps(u.Lf), x))), U);
    const __m128 qq = _mm_add_ps(q, _mm_and_ps(_mm_cmpgt_ps(_mm_sub_ps(x, q), _mm_set1_ps(u.H)), U));
    using D = typename Traits<P>::Dst;
    simd4::store_sat<D, N>(d, _mm_cvttps_epi32(_mm_mul_ps(qq, _mm_set1_ps(sizeof(D) == 1 ? 255.0f : 65535.0f))));
}

// Applies f to every reduced element; f4 takes blocks of four elements first
// where every element is reduced, and whole AC4 pixels (storing three), unless
// it is null.
template <Pair P, Lay Y, class F, class F4>
void walk(const typename Traits<P>::Src* src, ptrdiff_t srcStep, typename Traits<P>::Dst* dst, ptrdiff_t dstStep,
          ImageSize roi, F&& f, F4 f4) {
    constexpr int pix = kPix<Y>, red = kRed<Y>;
    for (int y = 0; y < roi.height; ++y) {
        const auto* s = row_at(src, srcStep, y);
        auto* d = row_at(dst, dstStep, y);
        if constexpr (pix == red) {
            const ptrdiff_t n = ptrdiff_t(roi.width) * pix;
            ptrdiff_t i = 0;
            if constexpr (!std::is_same_v<F4, std::nullptr_t>)
                for (; i + 4 <= n; i += 4) f4(s + i, d + i);
            for (; i < n; ++i) st(d, i, f(ld(s, i)));
        } else if constexpr (!std::is_same_v<F4, std::nullptr_t>) {
            for (ptrdiff_t x = 0; x < roi.width; ++x) f4(s + x * pix, d + x * pix);
        } else {
            row_apply<Y>(s, d, roi.width, [&](auto e, int) { return f(e); });
        }
    }
}

template <Pair P, Lay Y>
inline Status no_dither(const typename Traits<P>::Src* src, ptrdiff_t srcStep, typename Traits<P>::Dst* dst,
                 ptrdiff_t dstStep, ImageSize roi, int L) {
    const float lf = float(L);
    const Units u{lf, 1.0f / lf, 0.5f / lf};
    if constexpr (P == Pair::u8) {
        // An 8-bit element depends on its value alone: one table per call.
        if (ptrdiff_t(roi.width) * roi.height * kRed<Y> >= 512) {
            uint8_t tab[256];
            for (int v = 0; v < 256; ++v) tab[v] = quantise<P>(uint8_t(v), u);
            Tables8 t;
            for (auto& r : t.at)
                for (auto& c : r) c = tab;
            reduce_from_tables<Y>(src, srcStep, dst, dstStep, roi, t);
            return StatusOk;
        }
    }
    auto one = [&](typename Traits<P>::Src e) { return quantise<P>(e, u); };
    if constexpr (simd4::kHas<P>)
        walk<P, Y>(src, srcStep, dst, dstStep, roi, one,
                   [&](const typename Traits<P>::Src* s, typename Traits<P>::Dst* d) { quantise4<P, kStore4<Y>>(s, d, u); });
    else
        walk<P, Y>(src, srcStep, dst, dstStep, roi, one, nullptr);
    return StatusOk;
}

}  // namespace
}  // namespace kvr::reduce
