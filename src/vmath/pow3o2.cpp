// x^(3/2) for a float vector: the reciprocal-square-root estimate refined on
// sqrt(x), times x; special lanes inline, with a table method for the large and
// the small magnitudes the vector formula cannot reach.
#include "vmath/vm_frame.h"

#include <array>

namespace {

using namespace kvr::vm;

// The table of the special path: series coefficients, 32 reciprocals -1/c_i with
// c_i = 1 + i/32 + 1/64, and 64 pairs A_k + B_k = (c_i 2^p)^(3/2), k = 32 p + i.
struct Pow3o2Table {
    float c[5];
    float rcp[32];
    float ab[64][2];
};
constexpr Pow3o2Table make_table() {
    Pow3o2Table t{};
    const uint32_t cb[5] = {0x3FC00000, 0x3EC00000, 0xBD800000, 0x3CC00366, 0xBFC00465};
    for (int i = 0; i < 5; ++i) t.c[i] = bitsf(cb[i]);
    for (int i = 0; i < 32; ++i) {
        const float ci = float(65 + 2 * i) / 64.0f;  // exact
        t.rcp[i] = -1.0f / ci;
        for (int p = 0; p < 2; ++p) {
            const long double c = (65 + 2 * i) / 64.0L * (p ? 2.0L : 1.0L);
            const long double v = c * __builtin_sqrtl(c);
            const float a = float(v);
            t.ab[32 * p + i][0] = a;
            t.ab[32 * p + i][1] = float(v - a);
        }
    }
    return t;
}
constexpr Pow3o2Table kTab = make_table();
static_assert(kTab.rcp[0] == -0.984615386f && kTab.rcp[31] == -0.503937006f);
static_assert(kTab.ab[0][0] == 1.02352881f && kTab.ab[63][0] == 7.90643358f);

constexpr uint32_t kLowLimit = 0x16000000;   // 2^-83
constexpr uint32_t kHighLimit = 0x69800000;  // 2^84
constexpr uint32_t kOverflow = 0x6A214517;   // above: x^(3/2) exceeds the largest float
constexpr uint32_t kUnderflow = 0x0D000000;  // below: x^(3/2) under half the smallest denormal
constexpr uint32_t kUp60 = 0x5D800000, kDown90 = 0x12800000;

// x^(3/2) by the table, for positive normal bits X.
inline float table_method(uint32_t X) {
    const uint32_t E = X >> 23;
    const uint32_t p = (E - 1) & 1, q = (E - 1) >> 1;
    const uint32_t i = (X & 0x007C0000) >> 18;
    const float nm = bitsf((X & 0x007FFFFF) | 0xBF800000);
    const float nc = bitsf((X & 0x007C0000) | 0xBF820000);
    const float u = (nm - nc) * kTab.rcp[i];
    float P = kTab.c[4] * u;
    P = P + kTab.c[3];
    P = P * u;
    P = P + kTab.c[2];
    P = P * u;
    P = P + kTab.c[1];
    P = P * u;
    P = P + kTab.c[0];
    const float* ab = kTab.ab[32 * p + i];
    float w = (u * P) * ab[0];
    w = w + ab[1];
    const float v = ab[0] + w;
    return v * bitsf(3 * q * 0x00800000u - 0x1F000000u);
}

inline int pow3o2_lane(const float* px, float* r) {
    const float x = *px;
    const uint32_t b = fbits(x), a = b & 0x7FFFFFFF;
    if (a > 0x7F800000) {
        *r = x;
        return 0;
    }
    if (b == 0x7F800000) {
        *r = x;
        return 0;
    }
    if (a == 0) {
        *r = 0.0f;
        return 0;
    }
    if (b >> 31) {
        *r = bitsf(0xFFC00000);  // 0/0 on this processor
        return kWarningDomain;
    }
    if (a > kOverflow || a < kUnderflow) {
        *r = x * x;
        return 0;
    }
    if (a < kLowLimit) {
        *r = table_method(fbits(x * bitsf(kUp60))) * bitsf(kDown90);
        return 0;
    }
    *r = table_method(b);
    return 0;
}

// Below 2^-83 or above 2^84 as signed integers: negatives, zeros, denormals,
// infinities and NaNs included.
inline int pow3o2_special(__m128 x) {
    const __m128i b = _mm_castps_si128(x);
    const __m128i lo = _mm_cmplt_epi32(b, _mm_set1_epi32(int32_t(kLowLimit)));
    const __m128i hi = _mm_cmpgt_epi32(b, _mm_set1_epi32(int32_t(kHighLimit)));
    return _mm_movemask_ps(_mm_castsi128_ps(_mm_or_si128(lo, hi)));
}

[[gnu::always_inline]] inline __m128 pow3o2_la(__m128 x, int& special) {
    special = pow3o2_special(x);
    const __m128 half = _mm_set1_ps(0.5f);
    const __m128 rs = _mm_rsqrt_ps(x);
    const __m128 s0 = _mm_mul_ps(x, rs);
    const __m128 t = _mm_mul_ps(_mm_mul_ps(rs, half), s0);
    const __m128 d = _mm_mul_ps(_mm_sub_ps(half, t), s0);
    const __m128 s = _mm_add_ps(s0, d);
    return _mm_mul_ps(s, x);
}

// The lower-accuracy square root with half its reciprocal refined beside it, then
// x sqrt(x) with the residual x - s^2 and both factors split in head and tail.
[[gnu::always_inline]] inline __m128 pow3o2_ha(__m128 x, int& special) {
    special = pow3o2_special(x);
    const __m128 half = _mm_set1_ps(0.5f), split = splat_bits(0xFFFFF000u);
    const __m128 rs = _mm_rsqrt_ps(x);
    const __m128 s0 = _mm_mul_ps(x, rs);
    const __m128 h = _mm_mul_ps(rs, half);
    const __m128 t = _mm_mul_ps(s0, h);
    const __m128 e = _mm_sub_ps(half, t);
    const __m128 s = _mm_add_ps(s0, _mm_mul_ps(e, s0));
    const __m128 h2 = _mm_add_ps(h, _mm_mul_ps(e, h));
    const __m128 shi = _mm_and_ps(s, split);
    const __m128 slo = _mm_sub_ps(s, shi);
    const __m128 r = _mm_sub_ps(_mm_sub_ps(_mm_sub_ps(x, _mm_mul_ps(shi, shi)), _mm_mul_ps(shi, slo)),
                                _mm_mul_ps(s, slo));
    const __m128 g = _mm_mul_ps(h2, x);
    const __m128 xhi = _mm_and_ps(x, split);
    const __m128 xlo = _mm_sub_ps(x, xhi);
    return _mm_add_ps(_mm_add_ps(_mm_add_ps(_mm_mul_ps(r, g), _mm_mul_ps(s, xlo)), _mm_mul_ps(slo, xhi)),
                      _mm_mul_ps(shi, xhi));
}

// (estimate x) x, unrefined.
[[gnu::always_inline]] inline __m128 pow3o2_ep(__m128 x, int& special) {
    special = pow3o2_special(x);
    return _mm_mul_ps(_mm_mul_ps(_mm_rsqrt_ps(x), x), x);
}

template <int Block, __m128 (*Eval)(__m128, int&)>
using Pow3o2 = Policy<Block, true, Eval, pow3o2_lane>;

}  // namespace

KVR_VM_KERNEL(own_kvrs_sPow3o2_T1LAynn, Pow3o2<8, pow3o2_la>)
KVR_VM_KERNEL(own_kvrs_sPow3o2_B6HAynn, Pow3o2<16, pow3o2_ha>)
KVR_VM_KERNEL(own_kvrs_sPow3o2_B6EPnnn, Pow3o2<16, pow3o2_ep>)
