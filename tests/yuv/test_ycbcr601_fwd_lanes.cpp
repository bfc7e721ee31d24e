// The instruction identities the RGB-to-YCbCr subsampled kernels rest on where
// a shift or an offset runs as a multiply, each over every 16-bit lane value.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <smmintrin.h>

namespace {

// Every 16-bit value once, in order from -32768, and one operation applied to
// all of them eight lanes at a time.
struct AllLanes {
    alignas(16) std::array<int16_t, 65536> in, out;
    AllLanes() {
        for (int k = 0; k < 65536; ++k) in[k] = int16_t(k - 32768);
    }
    template <class Op>
    const std::array<int16_t, 65536>& apply(Op op) {
        for (int k = 0; k < 65536; k += 8)
            _mm_store_si128(reinterpret_cast<__m128i*>(&out[k]), op(_mm_load_si128(reinterpret_cast<const __m128i*>(&in[k]))));
        return out;
    }
};

// v >> 7 (arithmetic, as a floor) is pmulhw by 512 for every lane value.
TEST(YCbCr601FwdLanes, ShiftBy7AsMultiply) {
    AllLanes a;
    const auto& m = a.apply([](__m128i v) { return _mm_mulhi_epi16(v, _mm_set1_epi16(512)); });
    int bad = 0;
    for (int k = 0; k < 65536; ++k) {
        const int v = a.in[k], floor = v >= 0 ? v / 128 : -((-v + 127) / 128);
        bad += m[k] != floor;
    }
    EXPECT_EQ(bad, 0);
}

// Floor-term luma: for a sum of terms T in 0..32767, (T + 2112) >> 7 is the
// rounded multiply-high of T by 256 (that is (T + 64) >> 7) plus 16; up to the
// largest sum of the three luma terms (28038) the 16 can be added to the packed bytes.
TEST(YCbCr601FwdLanes, FloorTermLumaOffsetAfterPacking) {
    AllLanes a;
    const auto below = a.apply([](__m128i v) { return _mm_mulhrs_epi16(v, _mm_set1_epi16(256)); });
    const auto& bytes = a.apply([](__m128i v) {
        const __m128i t = _mm_mulhrs_epi16(v, _mm_set1_epi16(256));
        return _mm_unpacklo_epi8(_mm_add_epi8(_mm_packus_epi16(t, t), _mm_set1_epi8(16)), _mm_setzero_si128());
    });
    int bad = 0;
    for (int t = 0; t < 32768; ++t) {
        const int k = t + 32768, y = (t + 2112) >> 7;
        bad += below[k] != y - 16;
        if (t <= 28038) bad += bytes[k] != y;
    }
    EXPECT_EQ(bad, 0);
}

}  // namespace
