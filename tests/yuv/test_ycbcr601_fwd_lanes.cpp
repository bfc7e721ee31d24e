// The instruction identities the RGB-to-YCbCr subsampled kernels rest on where
// a shift or an offset runs as a multiply, each over every 16-bit lane value.
#include <gtest/gtest.h>

#include <cstdint>
#include <smmintrin.h>

namespace {

// Calls f(v, base) for the 65536 16-bit values, eight lanes at a time.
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

// v >> 7 (arithmetic) is pmulhw by 512 for every lane value.
TEST(YCbCr601FwdLanes, ShiftBy7AsMultiply) {
    int bad = 0;
    each16([&](__m128i v, int base) {
        const __m128i m = _mm_mulhi_epi16(v, _mm_set1_epi16(512)), s = _mm_srai_epi16(v, 7);
        for (int i = 0; i < 8; ++i) bad += lane(m, i) != floor_div(base + i, 128) || lane(s, i) != lane(m, i);
    });
    EXPECT_EQ(bad, 0);
}

// Floor-term luma: for a sum of terms T in 0..32767, (T + 2112) >> 7 is the
// rounded multiply-high of T by 256 (that is (T + 64) >> 7) plus 16; up to the
// largest sum of the three luma terms (28038) the 16 can be added to the packed bytes.
TEST(YCbCr601FwdLanes, FloorTermLumaOffsetAfterPacking) {
    int bad = 0;
    each16([&](__m128i v, int base) {
        if (base < 0) return;
        const __m128i below = _mm_mulhrs_epi16(v, _mm_set1_epi16(256));
        alignas(16) uint8_t bytes[16];
        _mm_store_si128(reinterpret_cast<__m128i*>(bytes), _mm_add_epi8(_mm_packus_epi16(below, below), _mm_set1_epi8(16)));
        for (int i = 0; i < 8; ++i) {
            const int t = base + i, y = (t + 2112) >> 7;
            bad += lane(below, i) != y - 16;
            if (t <= 28038) bad += bytes[i] != y;
        }
    });
    EXPECT_EQ(bad, 0);
}

}  // namespace
