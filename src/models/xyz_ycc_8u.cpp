// 8-bit XYZ and YCC row kernels, in fixed point: vector blocks of 8 pixels
// (three channels) or 4 (four channels) with one coefficient set, the pixels that
// finish a row one at a time with another. The two sets are those the library
// has always used; a pixel can convert one code apart in the two paths.
#include "models/kernels_xyz_ycc.h"
#include "models/lanes8.h"
#include "models/model_frame.h"

using namespace kvr;
using namespace kvr::models;

namespace {

// ---- RGB to XYZ
// Q15, nearest integers (blocks); the Y row sums to exactly 32768.
constexpr int kXyzQ15[3][3] = {{13515, 11717, 5912}, {6969, 23434, 2365}, {634, 3906, 31137}};
// Q16 with the fraction dropped (remaining pixels); X is twice the Q15 X row.
constexpr int kXyzQ16[3][3] = {{27030, 23434, 11824}, {13937, 46868, 4729}, {1267, 7811, 62274}};
static_assert(kXyzQ15[1][0] + kXyzQ15[1][1] + kXyzQ15[1][2] == 32768);
static_assert(kXyzQ16[1][0] + kXyzQ16[1][1] + kXyzQ16[1][2] == 65534);
static_assert(kXyzQ16[0][0] == 2 * kXyzQ15[0][0] && kXyzQ16[0][1] == 2 * kXyzQ15[0][1] &&
              kXyzQ16[0][2] == 2 * kXyzQ15[0][2]);

// ---- XYZ to RGB
// Q13 (blocks), used as listed: -12591 and -7939 are not the nearest integers.
constexpr int kRgbQ13[3][3] = {{26546, -12591, -4083}, {-7939, 15368, 340}, {456, -1671, 8661}};
// Q16 with the fraction dropped toward zero (remaining pixels).
constexpr int kRgbQ16[3][3] = {{212368, -100738, -32671}, {-63521, 122944, 2723}, {3646, -13372, 69291}};

template <const int (&M)[3][3]>
constexpr bool fits_s16() {
    for (const auto& r : M)
        for (int v : r)
            if (v < -32768 || v > 32767) return false;
    return true;
}
static_assert(fits_s16<kXyzQ15>() && fits_s16<kRgbQ13>(), "block sets are 16-bit multiply-add words");

// Pairs (a, b) of two 16-bit words in each 32-bit lane.
inline __m128i pair(int a, int b) { return _mm_set1_epi32(int32_t(uint32_t(uint16_t(a)) | uint32_t(uint16_t(b)) << 16)); }

// A 3x3 matrix on 8 pixels of 16-bit lanes with the signed 16-bit multiply-add,
// each row's sum shifted right arithmetically by Shift; results in 16-bit lanes.
template <const int (&M)[3][3], int Shift>
inline W3 matrix_madd(const W3& in) {
    const __m128i z = _mm_setzero_si128();
    const __m128i ab0 = _mm_unpacklo_epi16(in.a, in.b), ab1 = _mm_unpackhi_epi16(in.a, in.b);
    const __m128i c0 = _mm_unpacklo_epi16(in.c, z), c1 = _mm_unpackhi_epi16(in.c, z);
    auto row = [&](int r) {
        const __m128i kab = pair(M[r][0], M[r][1]), kc = pair(M[r][2], 0);
        const __m128i lo = _mm_srai_epi32(_mm_add_epi32(_mm_madd_epi16(ab0, kab), _mm_madd_epi16(c0, kc)), Shift);
        const __m128i hi = _mm_srai_epi32(_mm_add_epi32(_mm_madd_epi16(ab1, kab), _mm_madd_epi16(c1, kc)), Shift);
        return _mm_packs_epi32(lo, hi);
    };
    return {row(0), row(1), row(2)};
}

inline u8 sat8(int v) { return u8(clamp_int(v, 0, 255)); }

// ---- YCC
// Forward: 0.299, 0.587, 0.114 in Q14; 0.7132668, 0.4368627, 0.53192 in Q12.
constexpr int kYw[3] = {4898, 9617, 1867}, kYs = 2921, kC1s = 1789, kC2s = 2178;
static_assert(kYw[0] + kYw[1] + kYw[2] == 16382);
// Inverse, blocks: 1.3584 in Q12 (5563), 2.2179 and 1.8215 in Q13, -0.194 and -0.509 in Q15.
constexpr int kIy = 5563, kIc1 = 18168, kIc2 = 14921, kIg1 = -6357, kIg2 = -16679;
// Inverse, remaining pixels: Q12, with the offsets folded in.
constexpr int kTy = 5564, kTc1 = 9084, kTc2 = 7460, kTo1 = 1417104, kTo2 = 1022020, kTg1 = -794, kTg2 = -2084;
static_assert(kTo1 == kTc1 * 156 && kTo2 == kTc2 * 137);

inline __m128i mulhu(__m128i a, int k) { return _mm_mulhi_epu16(a, _mm_set1_epi16(short(k))); }
inline __m128i mulhs(__m128i a, int k) { return _mm_mulhi_epi16(a, _mm_set1_epi16(short(k))); }
inline __m128i set16(int k) { return _mm_set1_epi16(short(k)); }

}  // namespace

KVR_IMPL void q4_innerRGBToXYZ_8u_C3R(const u8* src, u8* dst, int width, int channels) {
    row8(src, dst, width, channels, fn<matrix_madd<kXyzQ15, 15>>, [](const u8* s, u8* d) {
        const int r = s[0], g = s[1], b = s[2];
        const auto& M = kXyzQ16;
        d[0] = u8((M[0][0] * r + M[0][1] * g + M[0][2] * b) >> 16);
        d[1] = u8((M[1][0] * r + M[1][1] * g + M[1][2] * b) >> 16);
        d[2] = sat8((M[2][0] * r + M[2][1] * g + M[2][2] * b) >> 16);
    });
}

KVR_IMPL void q4_innerXYZToRGB_8u_C3R(const u8* src, u8* dst, int width, int channels) {
    row8(src, dst, width, channels, fn<matrix_madd<kRgbQ13, 13>>, [](const u8* s, u8* d) {
        const int x = s[0], y = s[1], z = s[2];
        const auto& M = kRgbQ16;
        for (int c = 0; c < 3; ++c) d[c] = sat8((M[c][0] * x + M[c][1] * y + M[c][2] * z) >> 16);
    });
}

KVR_IMPL void q4_innerRGBToYCC_8u_C3R(const u8* src, u8* dst, int width, int channels) {
    const auto body = [](const W3& in) -> W3 {
        // Each weight times the byte in the high half of a lane, high halves summed:
        // Y' in units of 1/64 with every term rounded down on its own.
        const __m128i yq = _mm_add_epi16(_mm_add_epi16(mulhu(_mm_slli_epi16(in.a, 8), kYw[0]),
                                                       mulhu(_mm_slli_epi16(in.b, 8), kYw[1])),
                                         mulhu(_mm_slli_epi16(in.c, 8), kYw[2]));
        const __m128i y = _mm_srli_epi16(mulhu(yq, kYs), 2);
        const __m128i c1 = _mm_srai_epi16(
            _mm_add_epi16(mulhs(_mm_sub_epi16(_mm_slli_epi16(in.c, 6), yq), kC1s), set16(4 * 156)), 2);
        const __m128i c2 = _mm_srai_epi16(
            _mm_add_epi16(mulhs(_mm_sub_epi16(_mm_slli_epi16(in.a, 6), yq), kC2s), set16(4 * 137)), 2);
        return {y, c1, c2};
    };
    row8(src, dst, width, channels, body, [](const u8* s, u8* d) {
        const int r = s[0], g = s[1], b = s[2];
        const int y14 = kYw[0] * r + kYw[1] * g + kYw[2] * b;
        d[0] = u8(((y14 >> 10) * kYs) >> 16);
        d[1] = u8(((((16384 * b - y14) >> 10) * kC1s) >> 16) + 156);
        d[2] = u8(((((16384 * r - y14) >> 10) * kC2s) >> 16) + 137);
    });
}

KVR_IMPL void q4_innerYCCToRGB_8u_C3R(const u8* src, u8* dst, int width, int channels) {
    const auto body = [](const W3& in) -> W3 {
        const __m128i yq = mulhu(_mm_slli_epi16(in.a, 8), kIy);  // y in units of 1/16
        const __m128i c1 = mulhs(_mm_slli_epi16(_mm_sub_epi16(in.b, set16(156)), 7), kIc1);
        const __m128i c2 = mulhs(_mm_slli_epi16(_mm_sub_epi16(in.c, set16(137)), 7), kIc2);
        const __m128i r = _mm_srai_epi16(_mm_add_epi16(yq, c2), 4);
        const __m128i b = _mm_srai_epi16(_mm_add_epi16(yq, c1), 4);
        const __m128i g =
            _mm_srai_epi16(_mm_add_epi16(_mm_add_epi16(_mm_srai_epi16(yq, 1), mulhs(c1, kIg1)), mulhs(c2, kIg2)), 3);
        return {r, g, b};
    };
    row8(src, dst, width, channels, body, [](const u8* s, u8* d) {
        const int y = kTy * s[0], c1 = kTc1 * s[1] - kTo1, c2 = kTc2 * s[2] - kTo2;
        d[0] = sat8((y + c2) >> 12);
        d[1] = sat8((16 * y + (c1 >> 8) * kTg1 + (c2 >> 8) * kTg2) >> 16);
        d[2] = sat8((y + c1) >> 12);
    });
}
