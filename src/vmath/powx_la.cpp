// x^y for a float vector and a scalar float exponent, lower-accuracy variant:
// exact-pattern exponents served by loops or other kernels, every other exponent
// by e^(y ln x) in single precision with head-and-tail arithmetic.
#include "vmath/vm_frame.h"

#include <array>

namespace {

using namespace kvr::vm;

uint32_t _ZFL_THISFUNC_NAME_sPowx_Q4LAynn = 0;

// ln(1/r_j) in two parts for r_j = round(256 / (1 + j/64)) / 256, j = 0..64:
// hi rounded down to a multiple of 2^-14, lo the rest rounded to float.
struct alignas(16) LogEntry {
    float hi, lo, r, pad;
};
constexpr std::array<LogEntry, 65> make_log_table() {
    std::array<LogEntry, 65> t{};
    for (int j = 0; j <= 64; ++j) {
        const int d = 64 + j;
        const int n = (2 * 16384 + d) / (2 * d);  // round(16384 / d)
        const long double r = n / 256.0L;
        const long double v = -__builtin_logl(r);
        const long double hi = __builtin_floorl(v * 16384.0L) / 16384.0L;
        t[j] = {float(hi), float(v - hi), float(r), 0.0f};
    }
    return t;
}
constexpr auto kLog = make_log_table();
static_assert(kLog[0].hi == 0.0f && kLog[0].lo == 0.0f && kLog[0].r == 1.0f);
static_assert(kLog[1].r == 0.984375f && kLog[3].r == 0.95703125f && kLog[64].r == 0.5f);
static_assert(kLog[64].hi == 0.693115234375f);
static_assert(kLog[64].lo == 3.19461833e-05f);

// Constants of the general path, by their bits.
constexpr uint32_t kSplit = 0x45800800;      // 4097
constexpr uint32_t kMantTop9 = 0x7FFFC000;
constexpr uint32_t kLnQ4 = 0xBE800000;       // -0.25
constexpr uint32_t kLnQ3 = 0x3EAAAAAB;       // 0.333333343
constexpr uint32_t kLnQ2 = 0xBF000000;       // -0.5
constexpr uint32_t kLn2HiL = 0x3F317000;     // 0.693115234375
constexpr uint32_t kLn2LoL = 0x3805FDF4;     // 3.19461833e-05
constexpr uint32_t kNearOneBias = 0x407E0000;
constexpr uint32_t kNearOneLimit = 0x7FFC0000;
constexpr uint32_t kHeadLimit = 0x42819F00;  // 64.8105469
constexpr uint32_t kInvLn2 = 0x3FB8AA3B;     // 1.44269502
constexpr uint32_t kShifter = 0x4B400000;    // 1.5 * 2^23
constexpr uint32_t kLn2HiE = 0x3F317200;     // 0.693145752
constexpr uint32_t kLn2LoE = 0x35BFBE8E;     // 1.42860677e-06
constexpr uint32_t kE1 = 0x3F7FFFFE, kE2 = 0x3EFFFF34, kE3 = 0x3E2AACAC, kE4 = 0x3D2B8392,
                   kE5 = 0x3C07D9FE;
constexpr uint32_t kOne = 0x3F800000;

inline __m128 sel(__m128 mask, __m128 a, __m128 b) { return _mm_blendv_ps(b, a, mask); }  // mask ? a : b
inline __m128i ci(uint32_t u) { return _mm_set1_epi32(int32_t(u)); }

struct PowGeneral {
    static constexpr int kBlock = 16;
    static constexpr bool kHead = true;

    float y;
    __m128 yv, yhi, ylo;
    int allSpecial;  // y infinite or NaN

    explicit PowGeneral(float yy) : y(yy) {
        const float s = bitsf(kSplit);
        const float t = s * y;
        const float hi = t - (t - y);
        yv = _mm_set1_ps(y);
        yhi = _mm_set1_ps(hi);
        ylo = _mm_set1_ps(y - hi);
        allSpecial = (fbits(y) & 0x7FFFFFFF) >= 0x7F800000 ? 0xF : 0;
    }

    __m128 eval(__m128 x, int& special) const {
        const __m128i X = _mm_castps_si128(x);
        const __m128 e = _mm_cvtepi32_ps(_mm_sub_epi32(_mm_srli_epi32(X, 23), _mm_set1_epi32(127)));
        const __m128 m = _mm_castsi128_ps(_mm_or_si128(_mm_and_si128(X, ci(0x007FFFFF)), ci(kOne)));
        const __m128i j = _mm_srli_epi32(_mm_add_epi32(_mm_and_si128(X, ci(0x007F0000)), ci(0x00010000)), 17);
        __m128 hi = _mm_load_ps(&kLog[_mm_cvtsi128_si32(j)].hi);
        __m128 lo = _mm_load_ps(&kLog[_mm_extract_epi32(j, 1)].hi);
        __m128 r = _mm_load_ps(&kLog[_mm_extract_epi32(j, 2)].hi);
        __m128 pad = _mm_load_ps(&kLog[_mm_extract_epi32(j, 3)].hi);
        _MM_TRANSPOSE4_PS(hi, lo, r, pad);

        const __m128 mhi = _mm_and_ps(m, splat_bits(kMantTop9));
        const __m128 mlo = _mm_sub_ps(m, mhi);
        const __m128 uhi = _mm_sub_ps(_mm_mul_ps(mhi, r), splat_bits(kOne));
        const __m128 b = _mm_mul_ps(r, mlo);
        const __m128 u = _mm_add_ps(uhi, b);
        const __m128 a = _mm_add_ps(_mm_add_ps(hi, uhi), _mm_mul_ps(splat_bits(kLn2HiL), e));
        const __m128 c = _mm_add_ps(lo, _mm_mul_ps(e, splat_bits(kLn2LoL)));

        __m128 q = _mm_mul_ps(splat_bits(kLnQ4), u);
        q = _mm_add_ps(q, splat_bits(kLnQ3));
        q = _mm_mul_ps(q, u);
        const __m128 w = _mm_mul_ps(u, u);
        q = _mm_add_ps(q, splat_bits(kLnQ2));
        q = _mm_mul_ps(q, w);
        q = _mm_add_ps(q, c);

        const __m128 near =
            _mm_castsi128_ps(_mm_cmpgt_epi32(_mm_add_epi32(X, ci(kNearOneBias)), ci(kNearOneLimit)));
        const __m128 h = sel(near, _mm_add_ps(b, a), a);
        const __m128 l = sel(near, q, _mm_add_ps(b, q));

        const __m128 s = _mm_add_ps(h, l);
        const __m128 t = _mm_mul_ps(splat_bits(kSplit), s);
        const __m128 shi = _mm_sub_ps(_mm_add_ps(s, t), t);
        const __m128 slo = _mm_add_ps(l, _mm_sub_ps(h, shi));

        const __m128 phi = _mm_mul_ps(yhi, shi);
        const __m128 plo =
            _mm_add_ps(_mm_add_ps(_mm_mul_ps(ylo, slo), _mm_mul_ps(shi, ylo)), _mm_mul_ps(slo, yhi));

        // x not a positive normal below the largest float, or |y ln x| too large.
        const __m128i xbad = _mm_cmpgt_epi32(_mm_xor_si128(_mm_sub_epi32(X, ci(0x00800000)), ci(0x80000000)),
                                             ci(0x7EFFFFFE ^ 0x80000000));
        const __m128i pbad =
            _mm_cmpgt_epi32(_mm_and_si128(_mm_castps_si128(phi), ci(0x7FFFFFFF)), ci(kHeadLimit));
        special = _mm_movemask_ps(_mm_castsi128_ps(_mm_or_si128(xbad, pbad))) | allSpecial;

        const __m128 shifter = splat_bits(kShifter);
        const __m128 v = _mm_add_ps(_mm_mul_ps(phi, splat_bits(kInvLn2)), shifter);
        const __m128i K = _mm_slli_epi32(_mm_castps_si128(v), 23);
        const __m128 k = _mm_sub_ps(v, shifter);
        __m128 g = _mm_sub_ps(_mm_sub_ps(phi, _mm_mul_ps(splat_bits(kLn2HiE), k)), _mm_mul_ps(k, splat_bits(kLn2LoE)));
        g = _mm_add_ps(plo, g);

        __m128 z = _mm_mul_ps(splat_bits(kE5), g);
        z = _mm_add_ps(z, splat_bits(kE4));
        z = _mm_mul_ps(z, g);
        z = _mm_add_ps(z, splat_bits(kE3));
        z = _mm_mul_ps(z, g);
        z = _mm_add_ps(z, splat_bits(kE2));
        z = _mm_mul_ps(z, g);
        z = _mm_add_ps(z, splat_bits(kE1));
        z = _mm_mul_ps(g, z);
        z = _mm_add_ps(z, splat_bits(kOne));
        return _mm_castsi128_ps(_mm_add_epi32(_mm_castps_si128(z), K));
    }

    int lane(float x, float* r) const { return vspowx_cout_rare(&x, &y, r); }
};

// x^n by n - 1 products from the left, n = 1..9; n == 0 fills 1.0.
void small_power(const float* src, float* dst, int len, int n) {
    int i = 0;
    if (n == 0) {
        for (; i < len; ++i) dst[i] = 1.0f;
        return;
    }
    if (n == 1) {
        std::memmove(dst, src, size_t(len) * sizeof(float));
        return;
    }
    for (; i + 4 <= len; i += 4) {
        const __m128 x = _mm_loadu_ps(src + i);
        __m128 r = x;
        for (int k = 1; k < n; ++k) r = _mm_mul_ps(r, x);
        _mm_storeu_ps(dst + i, r);
    }
    for (; i < len; ++i) {
        const float x = src[i];
        float r = x;
        for (int k = 1; k < n; ++k) r = r * x;
        dst[i] = r;
    }
}

Status served_power(const float* src, float* dst, int len, int n) {
    if (const Status st = check_args(src, dst, len); st != StatusOk) return st;
    FpEnv env;
    small_power(src, dst, len, n);
    return StatusOk;
}

}  // namespace

KVR_IMPL Status own_kvrs_sPowx_Q4LAynn(const float* src, float* dst, int len, float y) {
    switch (fbits(y)) {
    case 0x00000000: case 0x80000000: return served_power(src, dst, len, 0);
    case 0x3F800000: return served_power(src, dst, len, 1);
    case 0x40000000: return served_power(src, dst, len, 2);
    case 0x40400000: return served_power(src, dst, len, 3);
    case 0x40800000: return served_power(src, dst, len, 4);
    case 0x40A00000: return served_power(src, dst, len, 5);
    case 0x40C00000: return served_power(src, dst, len, 6);
    case 0x40E00000: return served_power(src, dst, len, 7);
    case 0x41000000: return served_power(src, dst, len, 8);
    case 0x41100000: return served_power(src, dst, len, 9);
    case 0xBF800000: return own_kvrs_sInv_Q4_ttab[0](src, dst, len);
    case 0xC0000000: case 0xC0400000: case 0xC0800000: {
        const int n = fbits(y) == 0xC0000000 ? 2 : fbits(y) == 0xC0400000 ? 3 : 4;
        if (const Status st = served_power(src, dst, len, n); st != StatusOk) return st;
        return own_kvrs_sInv_Q4_ttab[0](dst, dst, len);
    }
    case 0x3F000000: return own_kvrs_sSqrt_Q4_ttab[0](src, dst, len);
    case 0xBF000000: return own_kvrs_sInvSqrt_Q4_ttab[0](src, dst, len);
    case 0x3FC00000: return own_kvrs_sPow3o2_Q4_ttab[0](src, dst, len);
    default: break;
    }
    if (const Status st = check_args(src, dst, len); st != StatusOk) return st;
    FpEnv env;
    const PowGeneral k(y);
    return Walk<PowGeneral>(k, src, dst, len, &_ZFL_THISFUNC_NAME_sPowx_Q4LAynn).run();
}
