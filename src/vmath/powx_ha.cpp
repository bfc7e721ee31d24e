// x^y for a float vector, higher-accuracy variant: the logarithm and the
// exponential in double precision from a 513-entry and a 2048-entry table, one
// rounding to float at the end.
#include "vmath/powx_common.h"

#include <array>

namespace {

using namespace kvr::vm;

// T[r - 512] = -ln(r / 512) for r up to 724, -ln(r / 1024) above, each correctly
// rounded to double (the constant folding of the logarithm rounds once).
constexpr std::array<double, 513> make_log_table() {
    std::array<double, 513> t{};
    for (int r = 512; r <= 1024; ++r) t[size_t(r - 512)] = -__builtin_log(r / (r <= 724 ? 512.0 : 1024.0));
    return t;
}
constexpr auto kLog = make_log_table();
static_assert(kLog[0] == 0.0 && kLog[1] == -0.0019512201312617493 && kLog[212] == -0.34646676734620857);
static_assert(kLog[213] == 0.3453001507447783 && kLog[511] == 0.0009770396478266127 && kLog[512] == 0.0);

// E[j] = 2^(j/2048) times the entry for 0, rounded to double.
constexpr double kE0 = 0.9999999928394805;
constexpr std::array<double, 2048> make_exp_table() {
    std::array<double, 2048> t{};
    for (int j = 0; j < 2048; ++j) t[size_t(j)] = double(__builtin_exp2l(j / 2048.0L) * (long double)kE0);
    return t;
}
constexpr auto kExp = make_exp_table();
static_assert(kExp[0] == kE0 && kExp[1] == 1.000338500889739 && kExp[1024] == 1.4142135522465913 &&
              kExp[2047] == 1.9993231986762945);

constexpr double kLn2 = 0.6931471805599453, kC2 = -0.49999999999988803, kC3 = 0.33333333333308374;
constexpr double kToExp = 2954.639443740597;  // 2048 / ln 2
constexpr double kShift52 = 6755399441055744.0;  // 1.5 * 2^52
constexpr double kA = 0.00033850805268231294;    // 2^(1/2048) - 1
constexpr uint32_t kZLimitHi = 0x4059FE36;       // |z| >= 103.97210693359375

inline __m128d cd(double v) { return _mm_set1_pd(v); }
inline __m128i c64(uint64_t v) { return _mm_set1_epi64x(int64_t(v)); }

// Two lanes of the general path in double precision: x^y before its rounding to
// float, and in *zbad bit l when |z| of lane l is too large for the path. Every
// lane gives in-range table indexes whatever its value.
[[gnu::always_inline]] inline __m128d pow_pair(__m128d X, __m128 r4, __m128d Y, int* zbad) {
    const __m128i Xb = _mm_castpd_si128(X);
    const __m128d m = _mm_castsi128_pd(_mm_or_si128(_mm_and_si128(Xb, c64(0x000FFFFFFFFFFFFFull)),
                                                     c64(0x3F50000000000000ull)));  // in [2^-10, 2^-9)
    const __m128d r = _mm_round_pd(_mm_cvtps_pd(r4), _MM_FROUND_TO_NEAREST_INT | _MM_FROUND_NO_EXC);
    const __m128d u = _mm_sub_pd(_mm_mul_pd(m, r), cd(1.0));
    // k = E - 1023 above r = 724, else E - 1022 (E with the sign bit: special lanes only)
    const __m128d E = _mm_cvtepi32_pd(_mm_shuffle_epi32(_mm_srli_epi64(Xb, 52), _MM_SHUFFLE(2, 0, 2, 0)));
    const __m128d k = _mm_sub_pd(_mm_sub_pd(E, cd(1022.0)), _mm_and_pd(_mm_cmpgt_pd(r, cd(724.0)), cd(1.0)));
    const __m128i ri = _mm_cvttpd_epi32(r);
    const __m128d T = _mm_loadh_pd(_mm_load_sd(&kLog[size_t(_mm_cvtsi128_si32(ri) - 512)]),
                                   &kLog[size_t(_mm_extract_epi32(ri, 1) - 512)]);
    const __m128d poly = _mm_mul_pd(_mm_mul_pd(u, u), _mm_add_pd(cd(kC2), _mm_mul_pd(cd(kC3), u)));
    const __m128d L = _mm_add_pd(_mm_mul_pd(k, cd(kLn2)), _mm_add_pd(T, _mm_add_pd(u, poly)));
    const __m128d z = _mm_mul_pd(L, Y);
    const __m128i zhi = _mm_shuffle_epi32(_mm_castpd_si128(_mm_and_pd(z, _mm_castsi128_pd(c64(0x7FFFFFFFFFFFFFFFull)))),
                                          _MM_SHUFFLE(3, 1, 3, 1));
    *zbad = _mm_movemask_ps(_mm_castsi128_ps(_mm_cmpgt_epi32(zhi, _mm_set1_epi32(int32_t(kZLimitHi))))) & 3;

    const __m128d t = _mm_mul_pd(z, cd(kToExp));
    const __m128d ts = _mm_add_pd(_mm_sub_pd(t, cd(0.5)), cd(kShift52));
    const __m128d n = _mm_sub_pd(ts, cd(kShift52));
    const __m128d f = _mm_sub_pd(t, n);
    const __m128i ni = _mm_shuffle_epi32(_mm_castpd_si128(ts), _MM_SHUFFLE(2, 0, 2, 0));  // n in the low words
    const __m128i j = _mm_and_si128(ni, _mm_set1_epi32(2047));
    const __m128d e = _mm_loadh_pd(_mm_load_sd(&kExp[size_t(_mm_cvtsi128_si32(j))]), &kExp[size_t(_mm_extract_epi32(j, 1))]);
    const __m128d w = _mm_add_pd(e, _mm_mul_pd(e, _mm_mul_pd(cd(kA), f)));
    const __m128i q = _mm_cvtepi32_epi64(_mm_srai_epi32(ni, 11));  // floor(n / 2048)
    return _mm_castsi128_pd(_mm_add_epi64(_mm_castpd_si128(w), _mm_slli_epi64(q, 52)));  // w 2^q
}

struct PowHA : PowerExponent {
    static constexpr int kBlock = 8;
    static constexpr bool kHead = true;
    using PowerExponent::PowerExponent;

    [[gnu::always_inline]] __m128 eval(__m128 x, int& special) const {
        const __m128d X0 = _mm_cvtps_pd(x), X1 = _mm_cvtps_pd(_mm_movehl_ps(x, x));
        // The reciprocal estimates of the four reduced significands, rounded to float.
        const __m128i mask = c64(0x000FFFFFFFFFFFFFull), e10 = c64(0x3F50000000000000ull);
        const __m128d m0 = _mm_castsi128_pd(_mm_or_si128(_mm_and_si128(_mm_castpd_si128(X0), mask), e10));
        const __m128d m1 = _mm_castsi128_pd(_mm_or_si128(_mm_and_si128(_mm_castpd_si128(X1), mask), e10));
        const __m128 r4 = _mm_rcp_ps(_mm_movelh_ps(_mm_cvtpd_ps(m0), _mm_cvtpd_ps(m1)));
        const __m128d Y = _mm_set1_pd(double(y));
        int z0, z1;
        const __m128d p0 = pow_pair(X0, r4, Y, &z0);
        const __m128d p1 = pow_pair(X1, _mm_movehl_ps(r4, r4), Y, &z1);
        // x not a positive normal below the largest float, y not finite, or |z| too large.
        special = biased_above(x, 0x80800000u, 0xFEFFFFFEu) | z0 | (z1 << 2) | (allSpecial ? 0xF : 0);
        return _mm_movelh_ps(_mm_cvtpd_ps(p0), _mm_cvtpd_ps(p1));
    }
};

}  // namespace

KVR_IMPL Status own_kvrs_sPowx_Q4HAynn(const float* src, float* dst, int len, float y) {
    switch (fbits(y)) {
    case 0x00000000: case 0x80000000: return served_power(src, dst, len, 0);
    case 0x3F800000: return served_power(src, dst, len, 1);
    case 0x40000000: return served_power(src, dst, len, 2);
    case 0xBF800000: return own_kvrs_sInv_Q4_ttab[1](src, dst, len);
    case 0x3F000000: return own_kvrs_sSqrt_Q4_ttab[1](src, dst, len);
    case 0xBF000000: return own_kvrs_sInvSqrt_Q4_ttab[1](src, dst, len);
    case 0x3FC00000: return own_kvrs_sPow3o2_Q4_ttab[1](src, dst, len);
    default: break;
    }
    static uint32_t _ZFL_THISFUNC_NAME = 0;
    return run_kernel<PowHA>(src, dst, len, &_ZFL_THISFUNC_NAME, y);
}
