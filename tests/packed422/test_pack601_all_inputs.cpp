// The plain 4:2:2 packers' block arithmetic over every input it can see: the lane
// identities the vector blocks use, each over every 16-bit value or byte pair it
// meets, and every colour once through two packers (4096 x 4096 pixels, every
// row whole blocks) against the model's block form.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "packed422/model_pack601.h"
#include <gtest/gtest.h>
#include <kvrcc/types.h>
#include <kvrcc_impl.h>
#include <smmintrin.h>

namespace {

int lane(__m128i v, int i) {
    alignas(16) int16_t a[8];
    _mm_store_si128(reinterpret_cast<__m128i*>(a), v);
    return a[i];
}
int byte(__m128i v, int i) {
    alignas(16) uint8_t a[16];
    _mm_store_si128(reinterpret_cast<__m128i*>(a), v);
    return a[i];
}
__m128i lanes_from(int base) {
    return _mm_setr_epi16(short(base), short(base + 1), short(base + 2), short(base + 3), short(base + 4),
                          short(base + 5), short(base + 6), short(base + 7));
}

// (v + 64 c + 32) >> 6 packed with saturation equals the rounding multiply of v
// by 512, packed, plus c in the bytes, wherever (v + 32) >> 6 + c stays in 0..255
// (unsigned pack, c = 16: luma) or (v + 32) >> 6 in -128..127 (signed pack,
// c = 128: chroma); the packers' sums lie inside both ranges.
TEST(Pack601Lanes, FinalShiftAsRoundingMultiply) {
    int bad = 0, seen = 0;
    for (int base = -32768; base < 32768; base += 8) {
        const __m128i v = lanes_from(base), m = _mm_mulhrs_epi16(v, _mm_set1_epi16(512));
        const __m128i yOld = _mm_packus_epi16(_mm_srai_epi16(_mm_add_epi16(v, _mm_set1_epi16(1056)), 6), v);
        const __m128i cOld = _mm_packus_epi16(_mm_srai_epi16(_mm_add_epi16(v, _mm_set1_epi16(8224)), 6), v);
        const __m128i yNew = _mm_add_epi8(_mm_packus_epi16(m, m), _mm_set1_epi8(16));
        const __m128i cNew = _mm_add_epi8(_mm_packs_epi16(m, m), _mm_set1_epi8(char(128)));
        for (int i = 0; i < 8; ++i) {
            const int x = base + i, q = (x + 32) >> 6;
            if (q >= 0 && q + 16 <= 255 && x + 1056 <= 32767) bad += byte(yOld, i) != byte(yNew, i), ++seen;
            if (q >= -128 && q <= 127 && x + 8224 <= 32767) bad += byte(cOld, i) != byte(cNew, i), ++seen;
        }
    }
    EXPECT_EQ(bad, 0);
    EXPECT_EQ(seen, (15327 + 32 + 1) + (8159 + 8224 + 1));
}

// The even and odd bytes times 64 (one multiply-add each) add up to the pair sum
// times 64 that one multiply-add by 64, 64 gives, for every byte pair.
TEST(Pack601Lanes, PairSumsFromEvenAndOdd) {
    int bad = 0;
    for (int a = 0; a < 256; ++a)
        for (int b0 = 0; b0 < 256; b0 += 8) {
            alignas(16) uint8_t px[16];
            for (int i = 0; i < 8; ++i) px[2 * i] = uint8_t(a), px[2 * i + 1] = uint8_t(b0 + i);
            const __m128i v = _mm_load_si128(reinterpret_cast<const __m128i*>(px));
            const __m128i e = _mm_maddubs_epi16(v, _mm_set1_epi16(0x0040)),
                          o = _mm_maddubs_epi16(v, _mm_set1_epi16(0x4000));
            const __m128i sum = _mm_add_epi16(e, o), ref = _mm_maddubs_epi16(v, _mm_set1_epi8(64));
            for (int i = 0; i < 8; ++i)
                bad += lane(sum, i) != lane(ref, i) || lane(ref, i) != 64 * (a + b0 + i) || lane(e, i) != 64 * a;
        }
    EXPECT_EQ(bad, 0);
}

// Every colour once through a four-byte interleaved source (to planes) and a
// planar source (to Y0, Cb, Y1, Cr): the two block finishes.
TEST(Pack601AllInputs, BlocksMatchModel) {
    constexpr int kW = 4096, kH = 4096;
    const size_t n = size_t(kW) * kH;
    auto colour = [](size_t i) { return m601::RGB{int(i & 255), int((i >> 8) & 255), int(i >> 16)}; };
    std::vector<uint8_t> src(4 * n), r(n), g(n), b(n);
    for (size_t i = 0; i < n; ++i) {  // B, G, R, and a fourth byte that is not read
        const m601::RGB c = colour(i);
        src[4 * i] = uint8_t(c.b), src[4 * i + 1] = uint8_t(c.g), src[4 * i + 2] = uint8_t(c.r);
        src[4 * i + 3] = uint8_t(i * 37);
        r[i] = uint8_t(c.r), g[i] = uint8_t(c.g), b[i] = uint8_t(c.b);
    }
    for (const bool planarSource : {false, true}) {
        SCOPED_TRACE(planarSource ? "RGBToYCbCr422_8u_P3C2R" : "BGRToYCbCr422_8u_AC4P3R");
        std::vector<uint8_t> y(n, 0), cb(n / 2, 0), cr(n / 2, 0), packed(2 * n, 0);
        if (planarSource) {
            const uint8_t* planes[3] = {r.data(), g.data(), b.data()};
            ASSERT_EQ(q4_kvriRGBToYCbCr422_8u_P3C2R(planes, kW, packed.data(), 2 * kW, {kW, kH}), StatusOk);
            for (size_t k = 0; k < n / 2; ++k)
                y[2 * k] = packed[4 * k], cb[k] = packed[4 * k + 1], y[2 * k + 1] = packed[4 * k + 2],
                      cr[k] = packed[4 * k + 3];
        } else {
            uint8_t* const dst[3] = {y.data(), cb.data(), cr.data()};
            const int steps[3] = {kW, kW / 2, kW / 2};
            ASSERT_EQ(q4_kvriBGRToYCbCr422_8u_AC4P3R(src.data(), 4 * kW, dst, steps, {kW, kH}), StatusOk);
        }
        int bad = 0;
        for (size_t k = 0; k < n / 2 && bad < 5; ++k) {
            const m601::Pair want = m601::plain::pair(colour(2 * k), colour(2 * k + 1), true, 0);
            if (y[2 * k] == want.y0 && y[2 * k + 1] == want.y1 && cb[k] == want.cb && cr[k] == want.cr) continue;
            ++bad;
            ADD_FAILURE() << "pair " << k << ": got " << int(y[2 * k]) << "," << int(y[2 * k + 1]) << "," << int(cb[k])
                          << "," << int(cr[k]) << " want " << want.y0 << "," << want.y1 << "," << want.cb << ","
                          << want.cr;
        }
    }
}

}  // namespace
