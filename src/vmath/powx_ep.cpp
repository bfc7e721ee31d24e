// x^y for a float vector, enhanced-performance variant: twenty exponents routed,
// and a table-free general path in single precision, a degree-7 logarithm on a
// significand reduced to [2/3, 4/3) and a degree-3 exponential.
#include "vmath/powx_common.h"

namespace {

using namespace kvr::vm;

constexpr uint32_t kTwoThirds = 0x3F2AAAAB;
constexpr uint32_t kLog[5] = {0x3E2B350C, 0xBE424B46, 0x3E4B62C0, 0xBE7F0F0F, 0x3EAAAD03};  // c7 .. c3
constexpr uint32_t kLn2Hi = 0x3F317200, kLn2Lo = 0x35BFBE8E, kInvLn2 = 0x3FB8AA3B, kShifter = 0x4B400000;
constexpr uint32_t kLn2 = 0x3F317218;
constexpr uint32_t kExp1 = 0x3F8003DE, kExp2 = 0x3F00F2D6, kExp3 = 0x3E2963AC;
// Up to this limit n stays within -126..126, and at z = -87.3 the remainder r is about +0.036, so
// q exceeds 1 and the scaled result is still a normal float.
constexpr uint32_t kZLimit = 0x42AE9A00;  // 87.30078125

struct PowEP : PowerExponent {
    static constexpr int kBlock = 16;
    static constexpr bool kHead = true;
    using PowerExponent::PowerExponent;

    // Lanes whose bit is set in special return a meaningless value.
    [[gnu::always_inline]] __m128 eval(__m128 x, int& special) const {
        // Subtracting the bits of 2/3 makes the exponent step there instead of at 1: x = 1.5 gives
        // 0x00955555, so e = 1 and m = 0.75.
        const __m128i t = _mm_sub_epi32(_mm_castps_si128(x), _mm_set1_epi32(kTwoThirds));
        const __m128 e = _mm_cvtepi32_ps(_mm_srai_epi32(t, 23));
        const __m128 m = _mm_castsi128_ps(
            _mm_add_epi32(_mm_and_si128(t, _mm_set1_epi32(0x007FFFFF)), _mm_set1_epi32(kTwoThirds)));
        const __m128 f = _mm_sub_ps(m, _mm_set1_ps(1.0f));
        __m128 h = _mm_add_ps(_mm_mul_ps(splat_bits(kLog[0]), f), splat_bits(kLog[1]));
        for (int i = 2; i < 5; ++i) h = _mm_add_ps(_mm_mul_ps(h, f), splat_bits(kLog[i]));
        h = _mm_sub_ps(_mm_mul_ps(h, f), _mm_set1_ps(0.5f));
        h = _mm_mul_ps(_mm_mul_ps(h, f), f);
        const __m128 p = _mm_add_ps(f, h);
        // kLn2Hi ends in nine zero bits, so its product with e is exact; the small terms are added
        // together first.
        const __m128 L = _mm_add_ps(_mm_mul_ps(e, splat_bits(kLn2Hi)), _mm_add_ps(p, _mm_mul_ps(e, splat_bits(kLn2Lo))));
        const __m128 z = _mm_mul_ps(L, _mm_set1_ps(y));

        const __m128 shifter = splat_bits(kShifter);
        // Adding 1.5 * 2^23 leaves z / ln 2, rounded to an integer n, in the low bits of s: z =
        // 1.5 gives 2.16, so n = 2 and r = 0.114.
        const __m128 s = _mm_add_ps(_mm_mul_ps(z, splat_bits(kInvLn2)), shifter);
        const __m128 r = _mm_sub_ps(z, _mm_mul_ps(_mm_sub_ps(s, shifter), splat_bits(kLn2)));
        __m128 a = _mm_mul_ps(r, splat_bits(kExp3));
        a = _mm_add_ps(splat_bits(kExp2), a);
        a = _mm_mul_ps(r, a);
        a = _mm_add_ps(splat_bits(kExp1), a);
        a = _mm_mul_ps(r, a);
        const __m128 q = _mm_add_ps(a, _mm_set1_ps(1.0f));

        // x not a positive normal below the largest float, y not finite, or |z| too large.
        const int xbad = biased_above(x, 0x80800000u, 0xFEFFFFFEu);
        // Compared as integers, the magnitude bits of an infinite or NaN z also exceed the limit,
        // which catches a y that is not finite.
        const __m128i zbad =
            _mm_cmpgt_epi32(_mm_and_si128(_mm_castps_si128(z), _mm_set1_epi32(0x7FFFFFFF)), _mm_set1_epi32(kZLimit));
        special = xbad | _mm_movemask_ps(_mm_castsi128_ps(zbad)) | (allSpecial ? 0xF : 0);
        // The shift moves n into the exponent field and drops the shifter's own bits, so the
        // integer add multiplies q by 2^n.
        return _mm_castsi128_ps(_mm_add_epi32(_mm_castps_si128(q), _mm_slli_epi32(_mm_castps_si128(s), 23)));
    }
};

}  // namespace

KVR_IMPL Status own_kvrs_sPowx_Q4EPnnn(const float* src, float* dst, int len, float y) {
    static uint32_t _ZFL_THISFUNC_NAME = 0;
    return routed_power<2, PowEP>(src, dst, len, y, &_ZFL_THISFUNC_NAME);
}
