// Colour to gray: 8-bit Q15 fixed point (vector and exact forms by column),
// 16-bit and float in single precision, double precision with its pairwise
// term order.
#include "frame/checks.h"
#include "frame/drivers.h"
#include "gray_twist/gray_shuffle.h"
#include "models/lanes_wide.h"

#include <bit>
#include <cmath>

namespace kvr::gray {
namespace {

// The default weights, as single-precision constants.
constexpr float kDefault[3] = {0.299f, 0.587f, 0.114f};
static_assert(std::bit_cast<uint32_t>(kDefault[0]) == 0x3E991687u);
static_assert(std::bit_cast<uint32_t>(kDefault[1]) == 0x3F1645A2u);
static_assert(std::bit_cast<uint32_t>(kDefault[2]) == 0x3DE978D5u);

// ---------------------------------------------------------------- 8u
// Q15 weight of one coefficient: trunc(coeff * 32768 + 0.5). Weights from 0 to
// 65535 take the 16-bit vector kernel; anything else (negative weights, weights
// of 2 and more) the scalar kernel, which evaluates the same two forms in 32
// bits. Both saturate the result to 0..255. Magnitudes are limited to 2^20 so
// the 32-bit sums cannot overflow; a NaN weight counts as 0.
int32_t q15(float coeff) {
    double d = double(coeff) * 32768.0 + 0.5;
    if (!(d == d)) d = 0;
    d = std::fmin(std::fmax(d, -1048576.0), 1048576.0);
    return int32_t(d);
}
constexpr int32_t kDefaultQ15[3] = {9798, 19235, 3736};

struct Weights8 {
    int32_t w[3];
    bool narrow() const {
        for (int32_t v : w)
            if (v < 0 || v > 65535) return false;
        return true;
    }
};

inline int clamp255(int32_t v) { return v < 0 ? 0 : v > 255 ? 255 : v; }

// Exact form: (c0*w0 + c1*w1 + c2*w2 + 16384) >> 15.
inline uint8_t exact8(const uint8_t* p, const int32_t* w) {
    return uint8_t(clamp255((p[0] * w[0] + p[1] * w[1] + p[2] * w[2] + 16384) >> 15));
}
// Vector form: (floor(c0*w0/256) + floor(c1*w1/256) + floor(c2*w2/256) + 64) >> 7.
inline uint8_t vector8(const uint8_t* p, const int32_t* w) {
    return uint8_t(clamp255((((p[0] * w[0]) >> 8) + ((p[1] * w[1]) >> 8) + ((p[2] * w[2]) >> 8) + 64) >> 7));
}

// Pixels of a row that take the vector form.
template <int C>
constexpr int vector_pixels(int width) { return C == 3 ? width & ~3 : width & ~7; }

// floor(c*w/256) is the high half of (c*256) * w: the gather places each
// channel byte in the top byte of its 16-bit lane. The sums saturate at 65535,
// which shifts to 511 and packs to 255.
// The gray of 8 pixels in 16-bit lanes, 0..511 (packing clamps to 255).
inline __m128i vector8_sums(__m128i c0, __m128i c1, __m128i c2, const __m128i w[3]) {
    __m128i t = _mm_adds_epu16(_mm_mulhi_epu16(c0, w[0]), _mm_mulhi_epu16(c1, w[1]));
    t = _mm_adds_epu16(t, _mm_adds_epu16(_mm_mulhi_epu16(c2, w[2]), _mm_set1_epi16(64)));
    return _mm_srli_epi16(t, 7);
}
// The same packed to 8 bytes.
inline __m128i vector8_block(const __m128i c[3], const __m128i w[3]) {
    const __m128i t = vector8_sums(c[0], c[1], c[2], w);
    return _mm_packus_epi16(t, t);
}

template <int C>
void gray8_row_simd(const uint8_t* s, uint8_t* d, int width, const Weights8& wt) {
    const __m128i w[3] = {_mm_set1_epi16(int16_t(wt.w[0])), _mm_set1_epi16(int16_t(wt.w[1])),
                          _mm_set1_epi16(int16_t(wt.w[2]))};
    const int nb = vector_pixels<C>(width);
    int x = 0;
    for (; x + 16 <= nb; x += 16) {
        __m128i in[vectors(8 * C)], c[3];
        load_exact<8 * C>(s + x * C, in);
        gather3<1, C, 2, true>(in, c);
        const __m128i lo = vector8_sums(c[0], c[1], c[2], w);
        load_exact<8 * C>(s + (x + 8) * C, in);
        gather3<1, C, 2, true>(in, c);
        storeu(d + x, _mm_packus_epi16(lo, vector8_sums(c[0], c[1], c[2], w)));
    }
    if (x + 8 <= nb) {
        __m128i in[vectors(8 * C)], c[3];
        load_exact<8 * C>(s + x * C, in);
        gather3<1, C, 2, true>(in, c);
        storel(d + x, vector8_block(c, w));
        x += 8;
    }
    if (x < nb) {  // C3 only: one block of 4
        __m128i in[1], c[3];
        load_exact<12>(s + x * C, in);
        gather3<1, C, 2, true>(in, c);
        store4(d + x, vector8_block(c, w));
        x += 4;
    }
    for (; x < width; ++x) d[x] = exact8(s + x * C, wt.w);
}

template <int C>
void gray8_row_wide(const uint8_t* s, uint8_t* d, int width, const Weights8& wt) {
    const int nb = vector_pixels<C>(width);
    for (int x = 0; x < width; ++x) d[x] = x < nb ? vector8(s + x * C, wt.w) : exact8(s + x * C, wt.w);
}

template <int C>
void gray8(const uint8_t* src, int srcStep, uint8_t* dst, int dstStep, ImageSize roi, const float* coeffs) {
    Weights8 wt;
    for (int i = 0; i < 3; ++i) wt.w[i] = coeffs ? q15(coeffs[i]) : kDefaultQ15[i];
    auto row = wt.narrow() ? &gray8_row_simd<C> : &gray8_row_wide<C>;
    drive(roi.height, [&](const uint8_t* s, uint8_t* d, int w) { row(s, d, w, wt); }, roi.width,
          rows(src, srcStep), rows(dst, dstStep));
}

// ---------------------------------------------------------------- 16u, 16s
// t = (c0*w0 + c1*w1) + c2*w2 in single precision, rounded to an integer in the
// caller's rounding mode and saturated to 0..65535 (a NaN gives 0); the signed
// form works on the channels biased by 32768 and removes the bias afterwards.
constexpr float kMax16 = 65535.0f;

inline uint16_t round16(float t) {
    const int32_t r = _mm_cvtss_si32(_mm_min_ss(_mm_set_ss(kMax16), _mm_set_ss(t)));
    return uint16_t(r < 0 ? 0 : r);  // NaN and negative results convert to <= 0
}

template <class T, int C, bool Clamp>
void gray16_row(const T* s, T* d, int width, const float* w) {
    constexpr bool kSigned = std::is_signed_v<T>;
    const __m128i bias = _mm_set1_epi16(kSigned ? int16_t(0x8000) : 0);
    const __m128 w0 = _mm_set1_ps(w[0]), w1 = _mm_set1_ps(w[1]), w2 = _mm_set1_ps(w[2]);
    const __m128 lim = _mm_set1_ps(kMax16);
    // four pixels of unsigned-scale codes in 32-bit lanes to four 32-bit results
    auto gray4 = [&](const __m128i& c0, const __m128i& c1, const __m128i& c2) {
        __m128 t = _mm_add_ps(_mm_mul_ps(_mm_cvtepi32_ps(c0), w0), _mm_mul_ps(_mm_cvtepi32_ps(c1), w1));
        t = _mm_add_ps(t, _mm_mul_ps(_mm_cvtepi32_ps(c2), w2));
        return _mm_cvtps_epi32(Clamp ? _mm_min_ps(lim, t) : t);
    };
    int x = 0;
    if constexpr (C == 3) {
        // The elements are gathered as unsigned codes and biased in their 32-bit
        // lanes, where the bias is the same exclusive or of bit 15.
        const __m128i bias32 = _mm_set1_epi32(kSigned ? 0x8000 : 0);
        for (; x + 8 <= width; x += 8) {
            models::I3 lo, hi;
            models::load16x8_c3(reinterpret_cast<const uint16_t*>(s + x * C), lo, hi);
            auto b = [&](__m128i v) { return _mm_xor_si128(v, bias32); };
            const __m128i r = _mm_packus_epi32(gray4(b(lo.a), b(lo.b), b(lo.c)), gray4(b(hi.a), b(hi.b), b(hi.c)));
            storeu(d + x, _mm_xor_si128(r, bias));
        }
    }
    const int nb = width & ~3;
    for (; x < nb; x += 4) {
        __m128i in[vectors(8 * C)], c[3];
        load_exact<8 * C>(s + x * C, in);
        for (auto& v : in) v = _mm_xor_si128(v, bias);
        gather3<2, C, 4, false>(in, c);
        __m128i r = gray4(c[0], c[1], c[2]);
        r = _mm_packus_epi32(r, r);
        storel(d + x, _mm_xor_si128(r, bias));
    }
    for (; x < width; ++x) {
        float c[3];
        for (int k = 0; k < 3; ++k) {
            const int32_t v = load_elem<T>(s + x * C + k);
            c[k] = float(kSigned ? v + 32768 : v);
        }
        const float t = (c[0] * w[0] + c[1] * w[1]) + c[2] * w[2];
        const uint16_t r = round16(t);
        store_elem<T>(d + x, T(kSigned ? r ^ 0x8000 : r));
    }
}

// Whether every block result stays below 2^30 (the positive weights times 65535),
// so that the conversion to integers needs no limit before the saturating pack:
// results from 65535 up pack to 65535, negative ones and NaN (converted to
// 0x80000000) to 0, as after the limit.
inline bool below_2pow30(const float* w) {
    double p = 0;
    for (int k = 0; k < 3; ++k)
        if (!(w[k] <= 0)) p += double(w[k]);  // a NaN weight counts as unbounded
    return p * 65535.0 < 1073741824.0;
}

// Steps in bytes to element-unit steps (an arithmetic shift), back in bytes.
template <class T>
ptrdiff_t element_step(int step) {
    constexpr int sh = sizeof(T) == 2 ? 1 : sizeof(T) == 4 ? 2 : 0;
    return ptrdiff_t(step >> sh) * ptrdiff_t(sizeof(T));
}

template <class T, int C>
void gray16(const T* src, int srcStep, T* dst, int dstStep, ImageSize roi, const float* coeffs) {
    const float* w = coeffs ? coeffs : kDefault;
    const float wc[3] = {w[0], w[1], w[2]};
    auto row = below_2pow30(wc) ? &gray16_row<T, C, false> : &gray16_row<T, C, true>;
    drive(roi.height, [&](const T* s, T* d, int n) { row(s, d, n, wc); }, roi.width,
          rows(src, element_step<T>(srcStep)), rows(dst, element_step<T>(dstStep)));
}

// ---------------------------------------------------------------- 32f
template <int C>
void gray32f(const float* src, int srcStep, float* dst, int dstStep, ImageSize roi, const float* coeffs) {
    const float* wp = coeffs ? coeffs : kDefault;
    const float w[3] = {wp[0], wp[1], wp[2]};
    drive(
        roi.height,
        [&](const float* s, float* d, int n) {
            for (int x = 0; x < n; ++x) {
                const float* p = s + x * C;
                store_elem<float>(d + x, (load_elem<float>(p) * w[0] + load_elem<float>(p + 1) * w[1]) + load_elem<float>(p + 2) * w[2]);
            }
        },
        roi.width, rows(src, element_step<float>(srcStep)), rows(dst, element_step<float>(dstStep)));
}

// ---------------------------------------------------------------- 64f
// Every pixel is (c0*w0 + c1*w1) + c2*w2, except in the three-channel form's
// blocks of 4 and 8 pixels: after a first pixel peeled to bring the destination
// to a 16-byte boundary, they convert pixels in pairs and the second pixel of
// each pair adds its terms as (c1*w1 + c2*w2) + c0*w0.
constexpr double kDefault64[3] = {double(0.299f), double(0.587f), double(0.114f)};

inline double first_order(const double* p, const double* w) {
    return (load_elem<double>(p) * w[0] + load_elem<double>(p + 1) * w[1]) + load_elem<double>(p + 2) * w[2];
}
inline double second_order(const double* p, const double* w) {
    return (load_elem<double>(p + 1) * w[1] + load_elem<double>(p + 2) * w[2]) + load_elem<double>(p) * w[0];
}

template <int C>
void gray64_row(const double* s, double* d, int width, const double* w) {
    const int peel = (reinterpret_cast<uintptr_t>(d) & 15) >= 8 ? 1 : 0;
    const int n = width - peel;
    const int blockEnd = C == 3 ? peel + (n & ~3) : 0;
    for (int x = 0; x < width; ++x) {
        const bool odd = x >= peel && x < blockEnd && ((x - peel) & 1);
        store_elem<double>(d + x, odd ? second_order(s + x * C, w) : first_order(s + x * C, w));
    }
}

template <int C>
void gray64(const double* src, int srcStep, double* dst, int dstStep, ImageSize roi, const double* coeffs) {
    const double* wp = coeffs ? coeffs : kDefault64;
    const double w[3] = {wp[0], wp[1], wp[2]};
    drive(roi.height, [&](const double* s, double* d, int n) { gray64_row<C>(s, d, n, w); }, roi.width,
          rows(src, srcStep), rows(dst, dstStep));
}

// One driver per element type; the layout is the channel count.
template <class T, int C>
void gray_any(const T* src, int srcStep, T* dst, int dstStep, ImageSize roi, const float* coeffs) {
    if constexpr (std::is_same_v<T, uint8_t>) gray8<C>(src, srcStep, dst, dstStep, roi, coeffs);
    else if constexpr (std::is_same_v<T, float>) gray32f<C>(src, srcStep, dst, dstStep, roi, coeffs);
    else gray16<T, C>(src, srcStep, dst, dstStep, roi, coeffs);
}

template <class T, int C, class W>
Status to_gray(const T* src, int srcStep, T* dst, int dstStep, ImageSize roi, const W* coeffs) {
    if (const Status st = check_ptrs_size(roi, 1, 1, src, dst); st != StatusOk) return st;
    if constexpr (std::is_same_v<T, double>) gray64<C>(src, srcStep, dst, dstStep, roi, coeffs);
    else gray_any<T, C>(src, srcStep, dst, dstStep, roi, coeffs);
    return StatusOk;
}

// The default weights.
template <class T, int C>
Status default_gray(const T* src, int srcStep, T* dst, int dstStep, ImageSize roi) {
    return to_gray<T, C>(src, srcStep, dst, dstStep, roi, static_cast<const float*>(nullptr));
}

}  // namespace

#include "bind/gray_twist/exports_gray.inc"

}  // namespace kvr::gray
