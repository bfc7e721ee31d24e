// Bit-depth reduction: the element types of each type pair, the single-precision
// arithmetic every method shares (level step, inverse step, output conversion)
// and the element steps of the drivers.
//
// All arithmetic is single precision, one rounded operation at a time in the
// caller's rounding mode; the family is built with -ffp-contract=off.
#pragma once

#include "frame/base.h"

#include <cstring>
#include <emmintrin.h>

namespace kvr::reduce {

enum class Pair { u8, u16, s16, u16u8, s16u8, f8u, f16u, f16s };

// How a layout lays out a pixel: elements per pixel and elements reduced.
enum class Lay { C1, C3, AC4, C4 };
template <Lay L> inline constexpr int kPix = L == Lay::C1 ? 1 : L == Lay::C3 ? 3 : 4;
template <Lay L> inline constexpr int kRed = L == Lay::C1 ? 1 : L == Lay::C4 ? 4 : 3;
// Elements a four-lane block stores: 3 in AC4, whose blocks are whole pixels.
template <Lay L> inline constexpr int kStore4 = L == Lay::AC4 ? 3 : 4;

// Element loads and stores through memcpy: float rows reached through a byte
// step that is not a multiple of 4 are read and written without assuming alignment.
template <class T> inline T ld(const T* p, ptrdiff_t i) {
    T v;
    std::memcpy(&v, p + i, sizeof v);
    return v;
}
template <class T> inline void st(T* p, ptrdiff_t i, T v) { std::memcpy(p + i, &v, sizeof v); }

// A float source as the methods see it: NaN and -inf become -1 and +inf and huge
// values 2. Every method stores -1 as black and 2 as white, and both keep every
// product within the 32-bit integer range; values from -1 to 2 pass unchanged.
inline float tame(float e) { return e >= -1.0f ? (e <= 2.0f ? e : 2.0f) : -1.0f; }

template <class T> inline int sat(int v, int lo, int hi) { return v < lo ? lo : v > hi ? hi : v; }

template <Pair P> struct Traits;

// Integer sources: s is the element, 16s moved into the unsigned range by Off.
// Dithering methods quantise in source units; 16-bit to 8-bit pairs shift on
// output, and only those (besides the float pairs) have a rounding form.
template <class S, class D, int Off> struct IntTraits {
    using Src = S; using Dst = D;
    static constexpr bool kShift = sizeof(S) == 2 && sizeof(D) == 1;
    static constexpr int kMax = sizeof(D) == 1 ? 255 : 65535;
    static constexpr int kLo = std::is_signed_v<D> ? -32768 : 0;
    static constexpr float kFull = sizeof(S) == 1 ? 255.0f : 65535.0f;
    static float value(Src e) { return float(int(e) + Off); }
    static Dst out_trunc(float q) { return Dst(sat<int>(int(q) >> (kShift ? 8 : 0), 0, kMax) + kLo); }
    static Dst out_round(float q) { return kShift ? Dst(sat<int>(int(q + 0.5f) >> 8, 0, kMax)) : out_trunc(q); }
};
template <> struct Traits<Pair::u8> : IntTraits<uint8_t, uint8_t, 0> {};
template <> struct Traits<Pair::u16> : IntTraits<uint16_t, uint16_t, 0> {};
template <> struct Traits<Pair::s16> : IntTraits<int16_t, int16_t, 32768> {};
template <> struct Traits<Pair::u16u8> : IntTraits<uint16_t, uint8_t, 0> {};
template <> struct Traits<Pair::s16u8> : IntTraits<int16_t, uint8_t, 32768> {};
// Float sources: nominal 0..1, scaled to the destination's full scale on output.
template <class D, int Lo, int Hi> struct FloatTraits {
    using Src = float; using Dst = D;
    static constexpr float kFull = 1.0f;
    static constexpr float kOut = float(Hi - Lo);
    static float value(Src e) { return tame(e); }
    static Dst out_trunc(float q) { return Dst(sat<int>(int(q * kOut), 0, Hi - Lo) + Lo); }
    static Dst out_round(float q) { return Dst(sat<int>(int(q * kOut + 0.5f), 0, Hi - Lo) + Lo); }
};
template <> struct Traits<Pair::f8u> : FloatTraits<uint8_t, 0, 255> {};
template <> struct Traits<Pair::f16u> : FloatTraits<uint16_t, 0, 65535> {};
template <> struct Traits<Pair::f16s> : FloatTraits<int16_t, -32768, 32767> {};

// Level step S and inverse level step V of the dithering methods.
struct Steps {
    float S, V;
};
template <Pair P> inline Steps steps(int L) {
    const float l = float(L);
    if constexpr (Traits<P>::kFull == 1.0f)
        return {1.0f / l, l};
    else
        return {Traits<P>::kFull / l, l / Traits<P>::kFull};
}

// Quantisation to a level with threshold t: the level at or below s, or the next
// one up when the remainder exceeds t strictly (a NaN remainder stays below).
// (q + 0 is q exactly, so the step is added as S or 0 picked by a compare mask,
// without a branch on the data.)
inline float level_of(float s, float t, Steps st) {
    const int k = int(s * st.V);
    const float q = float(k) * st.S;
    const float r = s - q;
    const __m128 up = _mm_and_ps(_mm_cmplt_ss(_mm_set_ss(t), _mm_set_ss(r)), _mm_set_ss(st.S));
    return q + _mm_cvtss_f32(up);
}

// Error diffusion's clamps as masks: `clamped` is all ones where v is at or
// above full scale or below the black bound, where v is replaced by 0.
struct Clamp {
    bool hi, lo;
    float v;      // v, or 0 where clamped
    __m128 mask;  // all ones where clamped
};
inline Clamp clamp_of(float v, float full, float black) {
    const __m128 x = _mm_set_ss(v);
    const __m128 hi = _mm_cmpge_ss(x, _mm_set_ss(full)), lo = _mm_cmplt_ss(x, _mm_set_ss(black));
    const __m128 m = _mm_or_ps(hi, lo);
    return {(_mm_movemask_ps(hi) & 1) != 0, (_mm_movemask_ps(lo) & 1) != 0,
            _mm_cvtss_f32(_mm_andnot_ps(m, x)), m};
}
// e, or 0 where the clamp applied.
inline float unless_clamped(const Clamp& c, float e) { return _mm_cvtss_f32(_mm_andnot_ps(c.mask, _mm_set_ss(e))); }

// The 4x4 ordered-dither matrix, k/15 for the entries below (row = tile row).
inline constexpr float bayer_thresh[16] = {
    0.0f / 15,  8.0f / 15, 2.0f / 15,  10.0f / 15,
    12.0f / 15, 4.0f / 15, 14.0f / 15, 6.0f / 15,
    3.0f / 15,  11.0f / 15, 1.0f / 15, 9.0f / 15,
    15.0f / 15, 7.0f / 15, 13.0f / 15, 5.0f / 15,
};

// A byte step turned into whole elements of T (arithmetic shift: rounds toward
// minus infinity), as a byte distance again.
template <class T> inline ptrdiff_t elem_step(int step) {
    constexpr int sh = sizeof(T) == 1 ? 0 : sizeof(T) == 2 ? 1 : 2;
    return ptrdiff_t(step >> sh) * ptrdiff_t(sizeof(T));
}

}  // namespace kvr::reduce
