// |x|^(2/3) for a float vector: the exponent divided by three, and a polynomial
// in the significand (LA, EP) or a 32-interval table with a cubic (HA). Special
// lanes (zeros, denormals, infinities, NaNs) are finished inline and never reported.
#include "vmath/cbrt_tables.h"
#include "vmath/vm_frame.h"

namespace {

using namespace kvr::vm;
using cbrt::c_num;

// The table of the two-thirds power: R_j = 1/c_j toward zero (special lanes),
// -1/c_j nearest (vector path), and H_k + L_k = 2^(2r/3) c_j^(2/3), k = 32 r + j.
struct Pow2o3Table {
    float R[32];
    float negRcp[32];
    float H[96], L[96];
};
constexpr Pow2o3Table make_table() {
    Pow2o3Table t{};
    for (int j = 0; j < 32; ++j) {
        float rc = 64.0f / float(c_num(j));  // nearest
        // toward zero: rc * c_j <= 1, that is rc * (65 + 2j) <= 64, exactly
        if ((long double)rc * c_num(j) > 64.0L) rc = bitsf(fbits(rc) - 1);
        t.R[j] = rc;
        t.negRcp[j] = -64.0f / float(c_num(j));
        for (int r = 0; r < 3; ++r) {
            // cbrt(4^r c_j^2), with c_j^2 = (65 + 2j)^2 / 4096 exact
            const long double v = __builtin_cbrtl((long double)(c_num(j) * c_num(j)) * (1 << (2 * r)) / 4096.0L);
            const float h = float(v);
            t.H[32 * r + j] = h;
            t.L[32 * r + j] = float(v - h);
        }
    }
    return t;
}
constexpr Pow2o3Table kTab = make_table();
static_assert(kTab.R[0] == 0.984615326f && kTab.R[31] == 0.503937006f);
static_assert(kTab.H[0] == 1.01038969f && kTab.L[0] == 4.09805487e-08f);
static_assert(kTab.H[95] == 3.97913933f && kTab.L[95] == 1.17306072e-07f);

constexpr float kT3[3] = {bitsf(0x3F800000), bitsf(0x3FCB2FF5), bitsf(0x40214518)};  // 2^0, 2^(2/3), 2^(4/3)
// LA: P7(t), highest coefficient first.
constexpr uint32_t kP7[8] = {0x3A83F4C2, 0xBBAF8E6D, 0x3C663641, 0xBCDC0785,
                             0x3D488A6D, 0xBDE37609, 0x3F2AAA8A, 0x3F800000};
// EP: P3(m), highest coefficient first.
constexpr uint32_t kP3[4] = {0x3CABC866, 0xBE24E4CE, 0x3F6C7964, 0x3E5D93B4};
// HA vector cubic in u, highest first; the scalar code's polynomial, highest first.
constexpr uint32_t kPh[3] = {0x3D4A4F63, 0xBDE39149, 0x3F2AAAAB};
constexpr float kPs[4] = {-0.028806584f, 0.0493827164f, -0.111111112f, 0.666666687f};

// Special lanes: zeros, denormals, infinities and NaNs of either sign.
inline int pow2o3_special(__m128 x) {
    const __m128 a = _mm_and_ps(x, splat_bits(0x7FFFFFFF));
    return biased_above(a, 0x80800000u, 0xFEFFFFFFu);
}

// The exponent split of four lanes: r (0..2) and the scale 2^(2q - 84).
struct Split {
    __m128i a, r;
    __m128 scale;
};
[[gnu::always_inline]] inline Split split(__m128 x) {
    Split s;
    s.a = _mm_and_si128(_mm_castps_si128(x), _mm_set1_epi32(0x7FFFFFFF));
    const __m128i E1 = _mm_sub_epi32(_mm_srli_epi32(s.a, 23), _mm_set1_epi32(1));
    const __m128i q = _mm_srli_epi32(_mm_mullo_epi32(E1, _mm_set1_epi32(5462)), 14);
    s.r = _mm_sub_epi32(E1, _mm_mullo_epi32(q, _mm_set1_epi32(3)));
    s.scale = _mm_castsi128_ps(_mm_add_epi32(_mm_slli_epi32(q, 24), _mm_set1_epi32(0x15800000)));
    return s;
}
inline __m128 significand(__m128i a) {
    return _mm_castsi128_ps(_mm_or_si128(_mm_and_si128(a, _mm_set1_epi32(0x007FFFFF)), _mm_set1_epi32(0x3F800000)));
}
// T3[r] per lane; special lanes (r out of 0..2) take entry 0.
inline __m128 t3(__m128i r) {
    const __m128 one = _mm_castsi128_ps(_mm_cmpeq_epi32(r, _mm_set1_epi32(1)));
    const __m128 two = _mm_castsi128_ps(_mm_cmpeq_epi32(r, _mm_set1_epi32(2)));
    return _mm_blendv_ps(_mm_blendv_ps(_mm_set1_ps(kT3[0]), _mm_set1_ps(kT3[1]), one), _mm_set1_ps(kT3[2]), two);
}

// The inline scalar code of the special lanes.
float pow2o3_scalar(float x) {
    const uint32_t a = fbits(x) & 0x7FFFFFFF;
    if (a == 0 || a >= 0x7F800000) return x * x;
    const float xs = x * 0x1p99f;
    const uint32_t as = fbits(xs) & 0x7FFFFFFF;
    const int E1 = int(as >> 23) - 1;
    const int q0 = E1 / 3, q = q0 - 33, r = E1 - 3 * q0;
    const float sc = bitsf(uint32_t(q) * (1u << 24) + 0x15800000u);
    const int j = int((as >> 18) & 31);
    const float m = bitsf((as & 0x007FFFFF) | 0x3F800000);
    const float c = bitsf((as & 0x007C0000) + 0x3F820000);
    const float u = (m - c) * kTab.R[j];
    const int k = 32 * r + j;
    const float A = kTab.H[k] * sc, B = kTab.L[k] * sc;
    float p = kPs[0] * u + kPs[1];
    p = p * u + kPs[2];
    p = p * u + kPs[3];
    return A + (B + (u * p) * A);
}

enum class Acc { LA, HA, EP };

template <Acc A>
[[gnu::always_inline]] inline __m128 pow2o3_eval(__m128 x, int& special) {
    special = pow2o3_special(x);
    const Split s = split(x);
    const __m128 m = significand(s.a);
    if constexpr (A == Acc::LA) {
        const __m128 t = _mm_sub_ps(m, _mm_set1_ps(1.0f));
        __m128 p = splat_bits(kP7[0]);
        for (int i = 1; i < 8; ++i) p = _mm_add_ps(_mm_mul_ps(p, t), splat_bits(kP7[i]));
        return _mm_mul_ps(_mm_mul_ps(t3(s.r), s.scale), p);
    } else if constexpr (A == Acc::EP) {
        __m128 p = splat_bits(kP3[0]);
        for (int i = 1; i < 4; ++i) p = _mm_add_ps(_mm_mul_ps(p, m), splat_bits(kP3[i]));
        return _mm_mul_ps(_mm_mul_ps(t3(s.r), s.scale), p);
    } else {
        const __m128i j = _mm_and_si128(_mm_srli_epi32(s.a, 18), _mm_set1_epi32(31));
        const __m128 nm = _mm_castsi128_ps(
            _mm_or_si128(_mm_and_si128(s.a, _mm_set1_epi32(0x007FFFFF)), _mm_set1_epi32(int32_t(0xBF800000u))));
        const __m128 nc = _mm_castsi128_ps(
            _mm_or_si128(_mm_and_si128(s.a, _mm_set1_epi32(0x007C0000)), _mm_set1_epi32(int32_t(0xBF820000u))));
        // Special lanes read entry 0; their results are replaced.
        const __m128i sp = _mm_setr_epi32(-(special & 1), -((special >> 1) & 1), -((special >> 2) & 1),
                                          -((special >> 3) & 1));
        const __m128i k = _mm_andnot_si128(sp, _mm_add_epi32(_mm_slli_epi32(s.r, 5), j));
        const __m128i jj = _mm_andnot_si128(sp, j);
        alignas(16) int32_t kk[4], ji[4];
        _mm_store_si128(reinterpret_cast<__m128i*>(kk), k);
        _mm_store_si128(reinterpret_cast<__m128i*>(ji), jj);
        const __m128 nr = _mm_setr_ps(kTab.negRcp[ji[0]], kTab.negRcp[ji[1]], kTab.negRcp[ji[2]], kTab.negRcp[ji[3]]);
        const __m128 u = _mm_mul_ps(_mm_sub_ps(nm, nc), nr);
        const __m128 Av = _mm_mul_ps(_mm_setr_ps(kTab.H[kk[0]], kTab.H[kk[1]], kTab.H[kk[2]], kTab.H[kk[3]]), s.scale);
        const __m128 Bv = _mm_mul_ps(_mm_setr_ps(kTab.L[kk[0]], kTab.L[kk[1]], kTab.L[kk[2]], kTab.L[kk[3]]), s.scale);
        __m128 p = _mm_add_ps(_mm_mul_ps(splat_bits(kPh[0]), u), splat_bits(kPh[1]));
        p = _mm_add_ps(_mm_mul_ps(p, u), splat_bits(kPh[2]));
        return _mm_add_ps(Av, _mm_add_ps(Bv, _mm_mul_ps(p, _mm_mul_ps(u, Av))));
    }
}

// Special lanes are finished inline and never reported.
inline int pow2o3_lane(const float* x, float* r) {
    *r = pow2o3_scalar(*x);
    return 0;
}

template <Acc A>
using Pow2o3 = Policy<16, true, pow2o3_eval<A>, pow2o3_lane>;

}  // namespace

// No name slots: these kernels never call the error hook.
KVR_IMPL Status own_kvrs_sPow2o3_T1LAynn(const float* src, float* dst, int len) {
    return run_kernel<Pow2o3<Acc::LA>>(src, dst, len, nullptr);
}
KVR_IMPL Status own_kvrs_sPow2o3_T1HAynn(const float* src, float* dst, int len) {
    return run_kernel<Pow2o3<Acc::HA>>(src, dst, len, nullptr);
}
KVR_IMPL Status own_kvrs_sPow2o3_T1EPnnn(const float* src, float* dst, int len) {
    return run_kernel<Pow2o3<Acc::EP>>(src, dst, len, nullptr);
}
