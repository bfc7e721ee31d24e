// BT.601 studio-range RGB -> YCbCr: channel orders, coefficient sets, exact
// pixel gathering and scattering, and the fixed-point forms shared by the 4:4:4,
// planar 4:2:0 / 4:1:1 and semi-planar kernels.
//
// Every vector form works on eight 16-bit lanes; which form converts which
// columns is decided by the kernels. Loads and stores here touch exactly the
// bytes of the pixels they are asked for.
#pragma once

#include "frame/layout.h"
#include "frame/simd.h"
#include "frame/channels.h"
#include "frame/pixel_io.h"

#include <array>
#include <cstring>

namespace kvr::ycf {

// Channel orders: the frame's (RGB3, BGR3, and four-byte pixels whose fourth
// byte is not read).
using RGB4 = RGBA4;
using BGR4 = BGRA4;

// ---------------------------------------------------------------------------
// Coefficient sets.

// CONST_RGBToYCbCr: Q16 weights {R, G, B} and offsets with the rounding half folded in, >> 16.
struct Q16Set {
    int yr, yg, yb, yo;
    int cbr, cbg, cbb, cbo;
    int crr, crg, crb, cro;
};
inline constexpr Q16Set CONST_RGBToYCbCr = {16843, 33030, 6423, 1081344,  //
                                            -9699, -19071, 28770, 8421376,  //
                                            28770, -24117, -4653, 8421376};
constexpr Q16Set kQ16 = CONST_RGBToYCbCr;
static_assert(kQ16.yo == 33 * 65536 / 2, "luma offset is (16 + 0.5) * 65536");
static_assert(kQ16.cbo == 257 * 65536 / 2 && kQ16.cro == kQ16.cbo, "chroma offset is (128 + 0.5) * 65536");
static_assert(kQ16.cbr + kQ16.cbg + kQ16.cbb == 0 && kQ16.crr + kQ16.crg + kQ16.crb == 0,
              "gray gives neutral chroma");
static_assert(kQ16.cbb == kQ16.crr, "one weight serves Cb.B and Cr.R");
// Sums stay positive and below 2^24 for 8-bit input, so no clamping is needed.
static_assert((kQ16.yr + kQ16.yg + kQ16.yb) * 255 + kQ16.yo < (1 << 24));
static_assert(kQ16.cbb * 255 + kQ16.cbo < (1 << 24) && kQ16.cbr * 255 + kQ16.cbg * 255 + kQ16.cbo > 0);
static_assert(kQ16.crr * 255 + kQ16.cro < (1 << 24) && kQ16.crg * 255 + kQ16.crb * 255 + kQ16.cro > 0);

// Chroma of a four-pixel block from the undivided sums: the 4:4:4 weights at a
// shift of 18; the offset is 128 units plus a rounding term of 1/8 unit.
inline constexpr int kBlockSumChromaOffset = 33587200;
static_assert(kBlockSumChromaOffset == (128 << 18) + 32768);

// The Q16 weights as vector lanes, in the order Y.R, Y.G, Y.B, Cb.R, Cb.G, Cb.B (= Cr.R), Cr.G, Cr.B.
inline constexpr std::array<int, 8> kryp = {kQ16.yr, kQ16.yg, kQ16.yb, kQ16.cbr, kQ16.cbg, kQ16.cbb, kQ16.crg, kQ16.crb};
// Luma weights are multiplied unsigned (33030 does not fit a signed lane), chroma weights signed.
static_assert(kryp[0] > 0 && kryp[1] > 32767 && kryp[1] <= 65535 && kryp[2] > 0 && kryp[0] <= 65535 && kryp[2] <= 65535);
static_assert(kryp[3] >= -32768 && kryp[4] >= -32768 && kryp[5] <= 32767 && kryp[6] >= -32768 && kryp[7] >= -32768);

// Q14 weights: the Q16 magnitudes over 4, rounded to nearest with halves upward.
struct Q14Set {
    int yr, yg, yb;       // luma, added
    int cbb, cbr, cbg;    // Cb: + B, - R, - G
    int crr, crg, crb;    // Cr: + R, - G, - B
};
inline constexpr Q14Set kQ14 = {4211, 8258, 1606, 7193, 2425, 4768, 7193, 6029, 1163};
constexpr int q16_to_q14(int w) { return ((w < 0 ? -w : w) + 2) >> 2; }
static_assert(kQ14.yr == q16_to_q14(kQ16.yr) && kQ14.yg == q16_to_q14(kQ16.yg) && kQ14.yb == q16_to_q14(kQ16.yb));
static_assert(kQ14.cbb == q16_to_q14(kQ16.cbb) && kQ14.cbr == q16_to_q14(kQ16.cbr) && kQ14.cbg == q16_to_q14(kQ16.cbg));
static_assert(kQ14.crr == q16_to_q14(kQ16.crr) && kQ14.crg == q16_to_q14(kQ16.crg) && kQ14.crb == q16_to_q14(kQ16.crb));
static_assert(kQ14.yg <= 32767 && kQ14.cbb <= 32767, "Q14 weights fit a signed lane");
// Luma offsets at 1/64 unit: 16.5 units (4:4:4, BGR 4:2:0) and 16 units + 2/64 (RGB 4:2:0, semi-planar).
inline constexpr int kLumaOffsetHalf = 1056;
inline constexpr int kLumaOffsetLow = 1026;
inline constexpr int kChromaOffsetQ14 = 8194;
static_assert(kLumaOffsetHalf == 16 * 64 + 32 && kLumaOffsetLow == 16 * 64 + 2 && kChromaOffsetQ14 == 128 * 64 + 2);

// Q15 floor-term weights: luma over 32768 (the Q16 weights halved, halves upward),
// chroma the Q16 weights applied to S * 32 (block mean at Q16 after >> 16).
struct Q15Set {
    int yr, yg, yb, yo;
    int cbb, cbr, cbg;   // Cb: + B, - R, - G
    int crr, crg, crb;   // Cr: + R, - G, - B
    int co;
};
inline constexpr Q15Set kQ15 = {8422, 16515, 3212, 2112, 28770, 9699, 19071, 28770, 24117, 4653, 16400};
static_assert(kQ15.yr == (kQ16.yr + 1) / 2 && kQ15.yg == (kQ16.yg + 1) / 2 && kQ15.yb == (kQ16.yb + 1) / 2);
static_assert(kQ15.cbb == kQ16.cbb && kQ15.cbr == -kQ16.cbr && kQ15.cbg == -kQ16.cbg);
static_assert(kQ15.crr == kQ16.crr && kQ15.crg == -kQ16.crg && kQ15.crb == -kQ16.crb);
static_assert(kQ15.yo == 33 * 128 / 2 && kQ15.co == 128 * 128 + 16, "16.5 units; 128 units + 16/128");
static_assert(kQ15.yg <= 65535 && kQ15.cbb <= 65535, "weights fit an unsigned lane");

// ---------------------------------------------------------------------------
// Scalar reference forms (32-bit).

inline u8 luma_q16(int r, int g, int b) { return u8((kQ16.yr * r + kQ16.yg * g + kQ16.yb * b + kQ16.yo) >> 16); }
inline u8 cb_q16(int r, int g, int b) { return u8((kQ16.cbr * r + kQ16.cbg * g + kQ16.cbb * b + kQ16.cbo) >> 16); }
inline u8 cr_q16(int r, int g, int b) { return u8((kQ16.crr * r + kQ16.crg * g + kQ16.crb * b + kQ16.cro) >> 16); }
// Chroma of a block from the sums of its four pixels.
inline u8 cb_sum_q16(int sr, int sg, int sb) {
    return u8((kQ16.cbb * sb + kQ16.cbr * sr + kQ16.cbg * sg + kBlockSumChromaOffset) >> 18);
}
inline u8 cr_sum_q16(int sr, int sg, int sb) {
    return u8((kQ16.crr * sr + kQ16.crg * sg + kQ16.crb * sb + kBlockSumChromaOffset) >> 18);
}

// ---------------------------------------------------------------------------
// Lane helpers.

inline __m128i c16(int v) { return _mm_set1_epi16(static_cast<short>(v)); }
// Bytes 0..7 (lo) or 8..15 (hi) as 16-bit lanes holding the sample times 256.
inline __m128i lo8(__m128i bytes) { return _mm_unpacklo_epi8(_mm_setzero_si128(), bytes); }
inline __m128i hi8(__m128i bytes) { return _mm_unpackhi_epi8(_mm_setzero_si128(), bytes); }
// Sums of adjacent byte pairs as eight 16-bit lanes.
inline __m128i pair_sums(__m128i bytes) { return _mm_maddubs_epi16(bytes, _mm_set1_epi8(1)); }
// 32 times those sums (at most 16320).
inline __m128i pair_sums32(__m128i bytes) { return _mm_maddubs_epi16(bytes, _mm_set1_epi8(32)); }


// ---------------------------------------------------------------------------
// Gathering: P pixels (4, 8 or 16) of a 3- or 4-byte row into one byte vector per
// channel (the first P bytes valid). Reads exactly P * bpp bytes.

// 16 four-byte pixels without the last transpose step for two channels: rg0
// holds channel 0 (red) of pixels 0..7 then channel 1 (green) of pixels 0..7,
// rg1 the same for pixels 8..15, and b the third channel of all 16.
template <class Ord>
inline void gather16_split(const u8* p, __m128i& rg0, __m128i& rg1, __m128i& b) {
    static_assert(Ord::bpp == 4);
    const __m128i m = kGroup4<Ord>.v();
    const __m128i g0 = _mm_shuffle_epi8(loadu(p), m), g1 = _mm_shuffle_epi8(loadu(p + 16), m);
    const __m128i g2 = _mm_shuffle_epi8(loadu(p + 32), m), g3 = _mm_shuffle_epi8(loadu(p + 48), m);
    rg0 = _mm_unpacklo_epi32(g0, g1);
    rg1 = _mm_unpacklo_epi32(g2, g3);
    b = _mm_unpacklo_epi64(_mm_unpackhi_epi32(g0, g1), _mm_unpackhi_epi32(g2, g3));
}

// 3-byte pixels: the loads are regrouped with byte alignment so that each vector
// starts four whole pixels (the last one at byte 4), then shuffled like 4-byte pixels.
template <class Ord, int P>
inline void gather(const u8* p, __m128i& r, __m128i& g, __m128i& b) {
    const __m128i z = _mm_setzero_si128();
    auto out = [&](const RgbBytes& c) { r = c.r, g = c.g, b = c.b; };
    if constexpr (Ord::bpp == 3) {
        static_assert(P == 16 || P == 8);
        const __m128i m = kGroup4<Ord>.v();
        const __m128i v0 = loadu(p);
        if constexpr (P == 16) {
            const __m128i v1 = loadu(p + 16), v2 = loadu(p + 32);
            out(merge_groups(_mm_shuffle_epi8(v0, m), _mm_shuffle_epi8(_mm_alignr_epi8(v1, v0, 12), m),
                             _mm_shuffle_epi8(_mm_alignr_epi8(v2, v1, 8), m),
                             _mm_shuffle_epi8(v2, kGroup4<Ord, 3, 4>.v())));
        } else {
            const __m128i v1 = loadl(p + 16);
            out(merge_groups(_mm_shuffle_epi8(v0, m), _mm_shuffle_epi8(_mm_alignr_epi8(v1, v0, 12), m), z, z));
        }
    } else {
        static_assert(P == 16 || P == 8 || P == 4);
        const __m128i m = kGroup4<Ord>.v();
        if constexpr (P == 16) {
            __m128i rg0, rg1;
            gather16_split<Ord>(p, rg0, rg1, b);
            r = _mm_unpacklo_epi64(rg0, rg1);
            g = _mm_unpackhi_epi64(rg0, rg1);
        } else if constexpr (P == 8) {
            out(merge_groups(_mm_shuffle_epi8(loadu(p), m), _mm_shuffle_epi8(loadu(p + 16), m), z, z));
        } else {
            const __m128i g0 = _mm_shuffle_epi8(loadu(p), m);
            r = g0;
            g = _mm_srli_si128(g0, 4);
            b = _mm_srli_si128(g0, 8);
        }
    }
}

// P pixels (8 or 16) of three byte vectors to 3-byte pixels, vector c to byte c.
template <int P>
inline void scatter3(u8* p, __m128i c0, __m128i c1, __m128i c2) {
    px::store_px<3, P>(p, {c0, c1, c2});
}

// 16 pixels to bytes 0..2 of 4-byte pixels, byte 3 of each pixel kept as it was.
inline void scatter4_keep3(u8* p, __m128i c0, __m128i c1, __m128i c2) { store3_keep4(p, {c0, c1, c2}); }

// ---------------------------------------------------------------------------
// Vector forms. Per-pixel functions take lanes holding the samples times 256
// (lo8/hi8); block functions take lanes holding four-pixel sums (0..1020).

// Q14 rounded-term form: each term (x * c + rounding) at 1/64 unit via the rounded
// multiply-high of x << 7 (samples) or S << 5 (block sums); luma offset K; the
// late-offset variant adds no rounding and puts the offsets after the shift.
template <int K, bool LateOffset = false>
struct Q14Form {
    // The signed multiply needs x << 7 (x << 8 would not fit a signed lane).
    static __m128i luma(__m128i r8, __m128i g8, __m128i b8) {
        const __m128i r = _mm_srli_epi16(r8, 1), g = _mm_srli_epi16(g8, 1), b = _mm_srli_epi16(b8, 1);
        const __m128i s = _mm_add_epi16(_mm_add_epi16(_mm_mulhrs_epi16(r, c16(kQ14.yr)), _mm_mulhrs_epi16(g, c16(kQ14.yg))),
                                        _mm_mulhrs_epi16(b, c16(kQ14.yb)));
        if constexpr (LateOffset) return _mm_add_epi16(_mm_srai_epi16(s, 6), c16(16));
        else return _mm_srai_epi16(_mm_add_epi16(s, c16(K)), 6);
    }
    // Inputs already scaled (x << 7 or S << 5).
    static void chroma_scaled(__m128i r, __m128i g, __m128i b, __m128i& cb, __m128i& cr) {
        __m128i u = _mm_sub_epi16(_mm_sub_epi16(_mm_mulhrs_epi16(b, c16(kQ14.cbb)), _mm_mulhrs_epi16(r, c16(kQ14.cbr))),
                                  _mm_mulhrs_epi16(g, c16(kQ14.cbg)));
        __m128i v = _mm_sub_epi16(_mm_sub_epi16(_mm_mulhrs_epi16(r, c16(kQ14.crr)), _mm_mulhrs_epi16(b, c16(kQ14.crb))),
                                  _mm_mulhrs_epi16(g, c16(kQ14.crg)));
        if constexpr (LateOffset) {
            cb = _mm_add_epi16(_mm_srai_epi16(u, 6), c16(128));
            cr = _mm_add_epi16(_mm_srai_epi16(v, 6), c16(128));
        } else {
            cb = _mm_srai_epi16(_mm_add_epi16(u, c16(kChromaOffsetQ14)), 6);
            cr = _mm_srai_epi16(_mm_add_epi16(v, c16(kChromaOffsetQ14)), 6);
        }
    }
    static void chroma_pixels(__m128i r8, __m128i g8, __m128i b8, __m128i& cb, __m128i& cr) {
        chroma_scaled(_mm_srli_epi16(r8, 1), _mm_srli_epi16(g8, 1), _mm_srli_epi16(b8, 1), cb, cr);
    }
    static void chroma_sums(__m128i sr, __m128i sg, __m128i sb, __m128i& cb, __m128i& cr) {
        chroma_scaled(_mm_slli_epi16(sr, 5), _mm_slli_epi16(sg, 5), _mm_slli_epi16(sb, 5), cb, cr);
    }
    static void chroma_sums32(__m128i sr, __m128i sg, __m128i sb, __m128i& cb, __m128i& cr) {
        chroma_scaled(sr, sg, sb, cb, cr);
    }
    // Luma of 16 pixels from channel bytes in pixel order. The even and odd pixels
    // are taken apart as x << 6 lanes and multiplied by the doubled weights, which
    // gives the same products as x << 7 by the weights, so every term is as above.
    static __m128i luma_bytes(__m128i r, __m128i g, __m128i b) {
        const __m128i e = luma64(times64<0>(r), times64<0>(g), times64<0>(b));
        const __m128i o = luma64(times64<1>(r), times64<1>(g), times64<1>(b));
        return _mm_or_si128(e, _mm_slli_epi16(o, 8));  // both in 16..235: no byte spills
    }

  private:
    static_assert(2 * kQ14.yr <= 32767 && 2 * kQ14.yg <= 32767 && 2 * kQ14.yb <= 32767, "doubled weights fit a signed lane");
    template <int Odd>
    static __m128i times64(__m128i bytes) {
        return _mm_maddubs_epi16(bytes, _mm_set1_epi16(Odd ? 0x4000 : 0x0040));
    }
    static __m128i luma64(__m128i r, __m128i g, __m128i b) {
        const __m128i s = _mm_add_epi16(
            _mm_add_epi16(_mm_mulhrs_epi16(r, c16(2 * kQ14.yr)), _mm_mulhrs_epi16(g, c16(2 * kQ14.yg))),
            _mm_mulhrs_epi16(b, c16(2 * kQ14.yb)));
        if constexpr (LateOffset) return _mm_add_epi16(_mm_srli_epi16(s, 6), c16(16));
        else return _mm_srli_epi16(_mm_add_epi16(s, c16(K)), 6);
    }
};
using Q14RoundedHalf = Q14Form<kLumaOffsetHalf>;  // luma offset 16.5 units
using Q14RoundedLow = Q14Form<kLumaOffsetLow>;    // luma offset 16 units + 2/64
using Q14LateOffset = Q14Form<0, true>;

// Q15 floor-term form: unsigned multiply-highs of x << 8 and S << 5, floors only.
//
// The final shifts run as multiplies: with T the sum of the three luma terms
// (0..28038), (T + 2112) >> 7 is 16 + ((T * 256 + 16384) >> 15), a rounded
// multiply-high by 256 with the 16 added to the packed bytes; for any 16-bit v,
// v >> 7 (arithmetic) is the signed multiply-high of v by 512.
struct Q15FloorForm {
    static_assert(kQ15.yo == 16 * 128 + 64, "16 units plus the half unit a rounded multiply-high adds");
    // Luma minus 16 of every lane.
    static __m128i luma_below16(__m128i r, __m128i g, __m128i b) {
        const __m128i t = _mm_add_epi16(_mm_add_epi16(_mm_mulhi_epu16(r, c16(kQ15.yr)), _mm_mulhi_epu16(g, c16(kQ15.yg))),
                                        _mm_mulhi_epu16(b, c16(kQ15.yb)));
        return _mm_mulhrs_epi16(t, c16(256));
    }
    // Luma bytes of two groups of eight lanes.
    static __m128i luma_pack(__m128i lo, __m128i hi) { return _mm_add_epi8(_mm_packus_epi16(lo, hi), _mm_set1_epi8(16)); }
    static void chroma_sums(__m128i sr, __m128i sg, __m128i sb, __m128i& cb, __m128i& cr) {
        chroma_sums32(_mm_slli_epi16(sr, 5), _mm_slli_epi16(sg, 5), _mm_slli_epi16(sb, 5), cb, cr);
    }
    // From block sums already multiplied by 32.
    static void chroma_sums32(__m128i sr, __m128i sg, __m128i sb, __m128i& cb, __m128i& cr) {
        const __m128i u = _mm_sub_epi16(_mm_sub_epi16(_mm_mulhi_epu16(sb, c16(kQ15.cbb)), _mm_mulhi_epu16(sr, c16(kQ15.cbr))),
                                        _mm_mulhi_epu16(sg, c16(kQ15.cbg)));
        const __m128i v = _mm_sub_epi16(_mm_sub_epi16(_mm_mulhi_epu16(sr, c16(kQ15.crr)), _mm_mulhi_epu16(sg, c16(kQ15.crg))),
                                        _mm_mulhi_epu16(sb, c16(kQ15.crb)));
        cb = _mm_mulhi_epi16(_mm_add_epi16(u, c16(kQ15.co)), c16(512));
        cr = _mm_mulhi_epi16(_mm_add_epi16(v, c16(kQ15.co)), c16(512));
    }
};

// Q16 high-product form: the Q16 weights on x << 8 (luma, unsigned) and x << 7
// (chroma, signed) keeping the high halves, then a rounding term and a shift.
struct Q16HighProductForm {
    static __m128i luma(__m128i r, __m128i g, __m128i b) {
        const __m128i s = _mm_adds_epu16(_mm_adds_epu16(_mm_mulhi_epu16(r, c16(kryp[0])), _mm_mulhi_epu16(g, c16(kryp[1]))),
                                         _mm_adds_epu16(_mm_mulhi_epu16(b, c16(kryp[2])), c16(128)));
        return _mm_add_epi16(_mm_srli_epi16(s, 8), c16(16));
    }
    static void chroma_pixels(__m128i r, __m128i g, __m128i b, __m128i& cb, __m128i& cr) {
        r = _mm_srli_epi16(r, 1), g = _mm_srli_epi16(g, 1), b = _mm_srli_epi16(b, 1);
        const __m128i u = _mm_adds_epi16(_mm_adds_epi16(_mm_mulhi_epi16(r, c16(kryp[3])), _mm_mulhi_epi16(g, c16(kryp[4]))),
                                         _mm_adds_epi16(_mm_mulhi_epi16(b, c16(kryp[5])), c16(64)));
        const __m128i v = _mm_adds_epi16(_mm_adds_epi16(_mm_mulhi_epi16(r, c16(kryp[5])), _mm_mulhi_epi16(g, c16(kryp[6]))),
                                         _mm_adds_epi16(_mm_mulhi_epi16(b, c16(kryp[7])), c16(64)));
        cb = _mm_add_epi16(_mm_srai_epi16(u, 7), c16(128));
        cr = _mm_add_epi16(_mm_srai_epi16(v, 7), c16(128));
    }
};

}  // namespace kvr::ycf
