// The instruction identities the YCbCr-to-RGB vector kernels rest on, each
// checked over every input it can see: every 16-bit lane value, every pair of
// bytes, every operand with every weight.
#include <gtest/gtest.h>

#include <cstdint>
#include <smmintrin.h>

namespace {

// Calls f(v, i) for the 65536 16-bit values, eight lanes at a time.
template <class F>
void each16(F f) {
    for (int base = -32768; base < 32768; base += 8) {
        const __m128i v = _mm_setr_epi16(short(base), short(base + 1), short(base + 2), short(base + 3),
                                         short(base + 4), short(base + 5), short(base + 6), short(base + 7));
        f(v, base);
    }
}
int lane(__m128i v, int i) {
    alignas(16) int16_t a[8];
    _mm_store_si128(reinterpret_cast<__m128i*>(a), v);
    return a[i];
}
int floor_div(int a, int d) { return a >= 0 ? a / d : -((-a + d - 1) / d); }

// (v + 2^(n-1)) >> n as one pmulhrsw by 2^(15-n), and v >> n as pmulhw by
// 2^(16-n); where v + 2^(n-1) stays in 16 bits, the first is the lane sum and
// arithmetic shift it replaces.
TEST(YCbCr601InvLanes, ShiftsAsMultiplies) {
    for (int n : {3, 4}) {
        const __m128i rs = _mm_set1_epi16(short(1 << (15 - n))), hs = _mm_set1_epi16(short(1 << (16 - n)));
        const __m128i s = _mm_set1_epi16(short(1 << (n - 1)));
        int bad = 0;
        each16([&](__m128i v, int base) {
            const __m128i round = _mm_mulhrs_epi16(v, rs), trunc = _mm_mulhi_epi16(v, hs);
            const __m128i lanes = _mm_srai_epi16(_mm_add_epi16(v, s), n), shifted = _mm_srai_epi16(v, n);
            for (int i = 0; i < 8; ++i) {
                const int x = base + i;
                bad += lane(round, i) != floor_div(x + (1 << (n - 1)), 1 << n);
                bad += x + (1 << (n - 1)) <= 32767 && lane(round, i) != lane(lanes, i);
                bad += lane(trunc, i) != lane(shifted, i) || lane(trunc, i) != floor_div(x, 1 << n);
            }
        });
        EXPECT_EQ(bad, 0) << "shift " << n;
    }
}

// One unpack with the offset byte and one multiply-add by (64, -64) give
// (x - off) * 64 for every byte x and offset; a multiply-add by (64, 0) or
// (0, 64) gives 64 times the first or second byte of a 16-bit lane, and the same
// weights against the bytes flipped by 0x80 give 64 (x - 128).
TEST(YCbCr601InvLanes, OperandsFromBytes) {
    int bad = 0;
    for (int off = 0; off < 256; ++off)
        for (int x0 = 0; x0 < 256; x0 += 16) {
            alignas(16) uint8_t xs[16];
            for (int i = 0; i < 16; ++i) xs[i] = uint8_t(x0 + i);
            const __m128i v = _mm_load_si128(reinterpret_cast<const __m128i*>(xs));
            const __m128i o = _mm_set1_epi8(char(off)), w = _mm_set1_epi16(short(0xC040));
            const __m128i lo = _mm_maddubs_epi16(_mm_unpacklo_epi8(v, o), w);
            const __m128i hi = _mm_maddubs_epi16(_mm_unpackhi_epi8(v, o), w);
            for (int i = 0; i < 8; ++i) {
                bad += lane(lo, i) != (x0 + i - off) * 64;
                bad += lane(hi, i) != (x0 + 8 + i - off) * 64;
            }
            // Pairs (x, off) as 16-bit lanes.
            const __m128i p = _mm_unpacklo_epi8(v, o);
            const __m128i first = _mm_maddubs_epi16(p, _mm_set1_epi16(0x0040));
            const __m128i second = _mm_maddubs_epi16(p, _mm_set1_epi16(0x4000));
            for (int i = 0; i < 8; ++i) bad += lane(first, i) != (x0 + i) * 64 || lane(second, i) != off * 64;
            // The bytes flipped by 0x80 as the signed operand: (x - 128) * 64.
            const __m128i f = _mm_xor_si128(p, _mm_set1_epi8(char(0x80)));
            const __m128i sfirst = _mm_maddubs_epi16(_mm_set1_epi16(0x0040), f);
            const __m128i ssecond = _mm_maddubs_epi16(_mm_set1_epi16(0x4000), f);
            for (int i = 0; i < 8; ++i)
                bad += lane(sfirst, i) != (x0 + i - 128) * 64 || lane(ssecond, i) != (off - 128) * 64;
        }
    EXPECT_EQ(bad, 0);
}

// The high product of x * 64 by 2k is that of x * 128 by k (the block forms'
// floor(x k / 512)) for every sample difference x and every weight k whose double
// fits 16 bits, and of the doubled operand by k for the others.
TEST(YCbCr601InvLanes, DoubledWeights) {
    int bad = 0;
    for (int k = -32768; k < 32768; ++k) {
        const bool fits = 2 * k >= -32768 && 2 * k <= 32767;
        const __m128i kk = _mm_set1_epi16(short(k)), k2 = _mm_set1_epi16(short(2 * k));
        for (int x0 = -256; x0 < 256; x0 += 8) {
            const __m128i x = _mm_setr_epi16(short(x0), short(x0 + 1), short(x0 + 2), short(x0 + 3), short(x0 + 4),
                                             short(x0 + 5), short(x0 + 6), short(x0 + 7));
            const __m128i x64 = _mm_slli_epi16(x, 6), x128 = _mm_slli_epi16(x, 7);
            const __m128i got = fits ? _mm_mulhi_epi16(x64, k2) : _mm_mulhi_epi16(_mm_add_epi16(x64, x64), kk);
            const __m128i want = _mm_mulhi_epi16(x128, kk);
            for (int i = 0; i < 8; ++i) bad += lane(got, i) != lane(want, i) || lane(want, i) != floor_div((x0 + i) * k, 512);
        }
    }
    EXPECT_EQ(bad, 0);
}

}  // namespace
