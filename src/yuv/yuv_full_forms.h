// Full-range YUV: coefficient sets and the fixed-point forms of both directions.
//
// Forward: Y = 0.299R + 0.587G + 0.114B, U = 0.492(B - Y) + 128, V = 0.877(R - Y) + 128.
// Inverse: R = Y + 1.140 dV, G = Y - 0.394 dU - 0.581 dV, B = Y + 2.032 dU.
// Each form below is a distinct integer recipe; the SIMD blocks and the scalar
// tails of a kernel use the forms their column split names, so the same colour
// may convert one unit apart in different columns.
#pragma once

#include "frame/base.h"
#include "frame/layout.h"
#include "frame/channels.h"

namespace kvr::yuvf {

// ---------------------------------------------------------------------------
// Forward coefficient sets.

struct FwdSet {
    int wr, wg, wb;  // luma weights of R, G, B
    int ku, kv;      // U and V factors
};
// Q16 difference set.
inline constexpr FwdSet kQ16{19595, 38470, 7471, 32244, 57475};
// Q14 set (difference and term-rounded forms).
inline constexpr FwdSet kQ14{4899, 9617, 1868, 8061, 14369};
// Q15 set (odd-pixel, split and widened forms); its luma weights sum to 32769.
inline constexpr FwdSet kQ15{9798, 19235, 3736, 16121, 28737};
static_assert(kQ16.wr + kQ16.wg + kQ16.wb == 65536);
static_assert(kQ14.wr + kQ14.wg + kQ14.wb == 16384);
static_assert(kQ15.wr + kQ15.wg + kQ15.wb == 32769);

// Direct set: Q16 luma (sum 65535) and Q15 chroma rows.
struct DirectSet {
    int yr, yg, yb, ur, ug, ub, vr, vg, vb;
};
inline constexpr DirectSet kDirect{19595, 38469, 7471, -4816, -9469, 14286, 20152, -16875, -3276};
static_assert(kDirect.yr + kDirect.yg + kDirect.yb == 65535);
static_assert(kDirect.ur + kDirect.ug + kDirect.ub == 1 && kDirect.vr + kDirect.vg + kDirect.vb == 1);

// Packed 16-bit constants must fit their lanes: unsigned for the luma high
// products, signed for every other multiplier.
static_assert(fits_u16(kDirect.yr) && fits_u16(kDirect.yg) && fits_u16(kDirect.yb));
static_assert(fits_s16(kDirect.ur) && fits_s16(kDirect.ug) && fits_s16(kDirect.ub));
static_assert(fits_s16(kDirect.vr) && fits_s16(kDirect.vg) && fits_s16(kDirect.vb));
static_assert(fits_s16(kQ14.wr) && fits_s16(kQ14.wg) && fits_s16(kQ14.wb) && fits_s16(kQ14.ku) && fits_s16(kQ14.kv));
static_assert(fits_s16(kQ15.wr) && fits_s16(kQ15.wg) && fits_s16(kQ15.wb) && fits_s16(kQ15.ku) && fits_s16(kQ15.kv));

// ---------------------------------------------------------------------------
// Forward scalar forms. Results are written as y[i] per pixel, u and v per group.

inline u8 clampv(int v) { return CHOP_ARRAY[v]; }
// V before its offset of 128, clamped with the offset: kernels that keep the table
// at its entry 128 index it with the bare value.
inline u8 clamp_chroma(int d, bool at128) { return at128 ? kvr::chop128()[d] : CHOP_ARRAY[d + 128]; }

// Q16 difference form over a group of G pixels (1, 2 or 4), shift s = 15 + log2(2G).
template <int G>
struct Q16Diff {
    int ry, rc;
    bool at128 = false;
    static constexpr int s = G == 1 ? 16 : G == 2 ? 17 : 18;
    void operator()(const int* r, const int* g, const int* b, u8* y, u8& u, u8& v) const {
        int sy = 0, sr = 0, sb = 0;
        for (int i = 0; i < G; ++i) {
            const int yp = kQ16.wr * r[i] + kQ16.wg * g[i] + kQ16.wb * b[i];
            y[i] = u8((yp + ry) >> 16);
            sy += yp;
            sr += r[i];
            sb += b[i];
        }
        const int db = ((sb << 16) - sy + rc) >> 16;
        const int dr = ((sr << 16) - sy + rc) >> 16;
        u = u8(((db * kQ16.ku) >> s) + 128);
        v = clamp_chroma((dr * kQ16.kv) >> s, at128);
    }
};

// Q14 difference form over a 2x2 block (no difference rounding).
struct Q14Diff {
    int ry;
    void operator()(const int* r, const int* g, const int* b, u8* y, u8& u, u8& v) const {
        int sy = 0, sr = 0, sb = 0;
        for (int i = 0; i < 4; ++i) {
            const int yp = kQ14.wr * r[i] + kQ14.wg * g[i] + kQ14.wb * b[i];
            y[i] = u8((yp + ry) >> 14);
            sy += yp;
            sr += r[i];
            sb += b[i];
        }
        const int db = ((sb << 14) - sy) >> 14;
        const int dr = ((sr << 14) - sy) >> 14;
        u = u8(((db * kQ14.ku) >> 16) + 128);
        v = clampv(((dr * kQ14.kv) >> 16) + 128);
    }
};

// Q15 odd-pixel form: one pixel with its own chroma.
struct Q15Odd {
    int ru, rv;
    bool at128 = false;
    void operator()(int r, int g, int b, u8& y, u8& u, u8& v) const {
        const int yp = kQ15.wr * r + kQ15.wg * g + kQ15.wb * b;
        y = u8(yp >> 15);
        const int db = ((b << 15) - yp + ru) >> 15;
        const int dr = ((r << 15) - yp + rv) >> 15;
        u = u8(((db * kQ15.ku) >> 15) + 128);
        v = clamp_chroma((dr * kQ15.kv) >> 15, at128);
    }
};

// Q15 split form, truncated variant, for one pair (the scalar tail of the aligned
// 4:2:2 kernel).
inline void q15_split_trunc(const int* r, const int* g, const int* b, u8* y, u8& u, u8& v) {
    int y2[2];
    for (int i = 0; i < 2; ++i) {
        y2[i] = ((kQ15.wr * r[i] + kQ15.wg * g[i]) >> 14) + ((kQ15.wb * b[i]) >> 14);
        y[i] = u8(y2[i] >> 1);
    }
    const int s = (y2[0] + y2[1]) >> 1;
    u = clampv((((b[0] + b[1] - s) * kQ15.ku) >> 16) + 128);
    v = clampv((((r[0] + r[1] - s) * kQ15.kv) >> 16) + 128);
}

// Q15 direct form, scalar variant, one pixel.
inline void q15_direct(int r, int g, int b, u8& y, u8& u, u8& v) {
    y = u8((kDirect.yr * r + kDirect.yg * g + kDirect.yb * b) >> 16);
    u = u8(((kDirect.ur * r + kDirect.ug * g + kDirect.ub * b) >> 15) + 128);
    v = clampv(((kDirect.vr * r + kDirect.vg * g + kDirect.vb * b) >> 15) + 128);
}

// ---------------------------------------------------------------------------
// Sixteen 3-byte pixels (48 bytes, three exact loads or stores) to and from
// 16-bit lanes, by shuffles only.

// Lanes of the 16 pixels: element [2c + g] holds channel c of pixels 8g..8g+7,
// as X (Hi false) or X << 8; each is gathered from the two vectors holding its bytes.
template <bool Hi>
inline px::Vecs<6> c3x16_widen(const u8* p) {
    return px::widen_all<3, 16, Hi>(px::load_vecs<48>(p), std::make_index_sequence<6>{});
}

// Shuffle for output vector k (bytes 16k..16k+15) from source s: s = 0 holds
// channel 0 of pixels 0..15, s = 1 channels 1 and 2 of pixels 0..7 (8 bytes each),
// s = 2 the same of pixels 8..15.
constexpr Mask c3_split_mask(int k, int s) {
    return make_mask([=](int j) {
        const int byte = 16 * k + j, pix = byte / 3, ch = byte % 3;
        if (s == 0 && ch == 0) return pix;
        if (s > 0 && ch > 0 && s == 1 + pix / 8) return pix % 8 + 8 * (ch - 1);
        return -1;
    });
}
template <int K, int S>
inline constexpr Mask kC3Split = c3_split_mask(K, S);

// Writes exactly 48 bytes: channel 0 of the 16 pixels from a, channels 1 and 2
// of pixels 0..7 from lo (low and high 8 bytes) and of pixels 8..15 from hi.
inline void c3x16_store_split(u8* p, __m128i a, __m128i lo, __m128i hi) {
    using px::mask;
    storeu(p, _mm_or_si128(_mm_shuffle_epi8(a, mask(kC3Split<0, 0>)), _mm_shuffle_epi8(lo, mask(kC3Split<0, 1>))));
    storeu(p + 16, _mm_or_si128(_mm_or_si128(_mm_shuffle_epi8(a, mask(kC3Split<1, 0>)),
                                             _mm_shuffle_epi8(lo, mask(kC3Split<1, 1>))),
                                _mm_shuffle_epi8(hi, mask(kC3Split<1, 2>))));
    storeu(p + 32, _mm_or_si128(_mm_shuffle_epi8(a, mask(kC3Split<2, 0>)), _mm_shuffle_epi8(hi, mask(kC3Split<2, 2>))));
}
// Output vectors 0 and 2 take nothing from hi and lo respectively.
static_assert(!px::selects(c3_split_mask(0, 2)) && !px::selects(c3_split_mask(2, 1)));

// ---------------------------------------------------------------------------
// Forward SIMD forms on 16-bit lanes (8 pixels per vector).

struct V3 {
    __m128i a, b, c;  // R, G, B (or Y, U, V, or per-channel terms)
};

// Q15 direct form on samples given as X << 8: Y from unsigned high products of
// X << 8, U and V from signed high products of X << 7, each term floored before
// the sum. U and V are returned before their offset of 128 (see pack_chroma).
inline V3 q15_direct_simd(__m128i r8, __m128i g8, __m128i b8) {
    const __m128i y = _mm_srli_epi16(_mm_add_epi16(_mm_add_epi16(_mm_mulhi_epu16(r8, px::set16(kDirect.yr)),
                                                                 _mm_mulhi_epu16(g8, px::set16(kDirect.yg))),
                                                   _mm_mulhi_epu16(b8, px::set16(kDirect.yb))),
                                     8);
    const __m128i r7 = _mm_srli_epi16(r8, 1), g7 = _mm_srli_epi16(g8, 1), b7 = _mm_srli_epi16(b8, 1);
    auto row = [&](int kr, int kg, int kb) {
        const __m128i s =
            _mm_add_epi16(_mm_add_epi16(_mm_mulhi_epi16(r7, px::set16(kr)), _mm_mulhi_epi16(g7, px::set16(kg))),
                          _mm_mulhi_epi16(b7, px::set16(kb)));
        return _mm_srai_epi16(s, 6);
    };
    return {y, row(kDirect.ur, kDirect.ug, kDirect.ub), row(kDirect.vr, kDirect.vg, kDirect.vb)};
}
// Chroma bytes from lanes holding the value before its offset of 128: a signed
// saturating pack to -128..127 and a flip of the top bit give clamp(v + 128).
inline __m128i pack_chroma(__m128i lo, __m128i hi) {
    return _mm_xor_si128(_mm_packs_epi16(lo, hi), _mm_set1_epi8(char(0x80)));
}

// The compiler turns a product by a known power of two back into a shift; a
// constant it cannot see through keeps the multiply.
inline __m128i opaque(__m128i v) {
    asm("" : "+x"(v));
    return v;
}

// Q6 term-rounded luma: Y6 = sum of (w X + 128) >> 8 (rounded high products of
// X << 7). ByProduct forms the shift as a low product by 128 (equal for every
// lane value), for kernels bound by the shift unit rather than the multipliers.
template <bool ByProduct = false>
inline __m128i q6_y6(__m128i r, __m128i g, __m128i b) {
    const __m128i k128 = ByProduct ? opaque(px::set16(128)) : __m128i{};
    auto pre = [k128](__m128i x) {
        if constexpr (ByProduct) return _mm_mullo_epi16(x, k128);
        else return _mm_slli_epi16(x, 7);
    };
    return _mm_add_epi16(_mm_add_epi16(_mm_mulhrs_epi16(pre(r), px::set16(kQ14.wr)),
                                       _mm_mulhrs_epi16(pre(g), px::set16(kQ14.wg))),
                         _mm_mulhrs_epi16(pre(b), px::set16(kQ14.wb)));
}
// Q6 chroma from the differences: ((D k + 16384) >> 21) + 128, before the clamp.
inline __m128i q6_chroma(__m128i d, int k) {
    return _mm_add_epi16(_mm_srai_epi16(_mm_mulhrs_epi16(d, px::set16(k)), 6), px::set16(128));
}

// Q15 split luma times 2: ((wr R + wg G) >> 14) + ((wb B) >> 14).
inline __m128i q15_y2(__m128i r, __m128i g, __m128i b) {
    const __m128i w = _mm_set1_epi32(int(u32(kQ15.wr) | (u32(kQ15.wg) << 16)));
    const __m128i lo = _mm_srai_epi32(_mm_madd_epi16(_mm_unpacklo_epi16(r, g), w), 14);
    const __m128i hi = _mm_srai_epi32(_mm_madd_epi16(_mm_unpackhi_epi16(r, g), w), 14);
    return _mm_add_epi16(_mm_packs_epi32(lo, hi), _mm_mulhi_epu16(_mm_slli_epi16(b, 2), px::set16(kQ15.wb)));
}

// Q2 widened luma times 2: sum of (w X') >> 16.
inline __m128i q2_y2(__m128i r, __m128i g, __m128i b) {
    return _mm_add_epi16(_mm_add_epi16(_mm_mulhi_epi16(r, px::set16(kQ15.wr)), _mm_mulhi_epi16(g, px::set16(kQ15.wg))),
                         _mm_mulhi_epi16(b, px::set16(kQ15.wb)));
}
// Chroma ((D k) >> (16 + extra)) + 128, before the clamp.
template <int Extra>
inline __m128i q15_chroma(__m128i d, int k) {
    return _mm_add_epi16(_mm_srai_epi16(_mm_mulhi_epi16(d, px::set16(k)), Extra), px::set16(128));
}

// Q16 difference form on byte multiplies. Each luma weight splits as 256 h + l
// (h the nearest multiple of 256, so |l| <= 128): yp = 256 H + L with
// H = hr R + hg G + hb B and L = lr R + lg G + lb B. Both are sums of two
// unsigned-by-signed byte products over the pairs (R, G) and (G, B), with green's
// high weight shared between the pairs so that no pair sum leaves a signed 16-bit
// lane. Then floor(yp / 256) = H + (L >> 8) and yp mod 256 = L & 255, exactly.
struct Q16Split {
    int hr, hg, hb, lr, lg, lb, hg1, hg2;
};
constexpr Q16Split q16_split(FwdSet k) {
    const int hr = (k.wr + 128) >> 8, hg = (k.wg + 128) >> 8, hb = (k.wb + 128) >> 8;
    return {hr, hg, hb, k.wr - 256 * hr, k.wg - 256 * hg, k.wb - 256 * hb, 128 - hr, hg - (128 - hr)};
}
inline constexpr Q16Split kQ16Split = q16_split(kQ16);
// Positive weights of a pair at most 128 and negative ones at least -128: 255 * 128 fits.
constexpr bool pair_fits(int a, int b) {
    return (a > 0 ? a : 0) + (b > 0 ? b : 0) <= 128 && (a < 0 ? a : 0) + (b < 0 ? b : 0) >= -128;
}
static_assert(256 * kQ16Split.hr + kQ16Split.lr == kQ16.wr && 256 * kQ16Split.hg + kQ16Split.lg == kQ16.wg &&
              256 * kQ16Split.hb + kQ16Split.lb == kQ16.wb);
static_assert(kQ16Split.hg1 >= 0 && kQ16Split.hg2 >= 0 && kQ16Split.hg1 + kQ16Split.hg2 == kQ16Split.hg);
static_assert(pair_fits(kQ16Split.hr, kQ16Split.hg1) && pair_fits(kQ16Split.hg2, kQ16Split.hb) &&
              pair_fits(kQ16Split.lr, kQ16Split.lg) && pair_fits(0, kQ16Split.lb));
// H of a colour is at most 256 * 255 (unsigned lane), |L| at most 128 * 255.
static_assert(kQ16Split.hr + kQ16Split.hg + kQ16Split.hb == 256);

// Two signed byte weights (a for the first byte of each pair, b for the second).
inline __m128i byte_pair(int a, int b) { return px::set16(int((u32(b) << 8) | (u32(a) & 0xFF))); }
// Two pairs of weights for vectors whose low 8 bytes hold pairs of one kind and
// whose high 8 bytes pairs of another.
inline __m128i byte_pairs2(int a, int b, int c, int d) {
    return _mm_unpacklo_epi64(byte_pair(a, b), byte_pair(c, d));
}

// H and L of 8 pixels: H unsigned, L signed, in 16-bit lanes.
struct Q16Parts {
    __m128i h, l;
};
// From the byte pairs (R, G) and (G, B) of the same 8 pixels.
inline Q16Parts q16_parts(__m128i rg, __m128i gb) {
    const Q16Split& k = kQ16Split;
    return {_mm_add_epi16(_mm_maddubs_epi16(rg, byte_pair(k.hr, k.hg1)), _mm_maddubs_epi16(gb, byte_pair(k.hg2, k.hb))),
            _mm_add_epi16(_mm_maddubs_epi16(rg, byte_pair(k.lr, k.lg)), _mm_maddubs_epi16(gb, byte_pair(0, k.lb)))};
}
// floor((yp + 256 c) / 256) as an unsigned 16-bit lane; its high byte is
// floor((yp + 256 c) / 65536).
inline __m128i q16_y256(const Q16Parts& p, int c) {
    return _mm_add_epi16(_mm_add_epi16(p.h, px::set16(c)), _mm_srai_epi16(p.l, 8));
}
// (D * 57475) >> 16 for a signed 16-bit D: the V factor exceeds a signed lane,
// so it enters as 65536 + (57475 - 65536).
inline __m128i q16_mul_kv(__m128i d) { return _mm_add_epi16(d, _mm_mulhi_epi16(d, px::set16(kQ16.kv - 65536))); }
static_assert(fits_s16(kQ16.ku) && fits_s16(kQ16.kv - 65536));

// ---------------------------------------------------------------------------
// Inverse coefficient sets: weights of dV in R, dU in G, dV in G, dU in B
// (green weights are magnitudes; both green terms are subtracted).

struct InvSet {
    int vr, ug, vg, ub;
};
// Q16 sets: the rounded matrix, and the same with every coefficient one lower.
inline constexpr InvSet kInvQ16{74711, 25821, 38076, 133169};
inline constexpr InvSet kInvQ16B{74710, 25820, 38075, 133168};
// Q13 sets, differing in the last unit.
inline constexpr InvSet kInvQ13A{9338, 3227, 4759, 16645};
inline constexpr InvSet kInvQ13B{9339, 3228, 4760, 16646};
inline constexpr InvSet kInvQ13C{9338, 3227, 4759, 16646};
// Q12 set.
inline constexpr InvSet kInvQ12{4669, 1614, 2380, 8323};
static_assert(kInvQ16B.vr == kInvQ16.vr - 1 && kInvQ16B.ug == kInvQ16.ug - 1 && kInvQ16B.vg == kInvQ16.vg - 1 &&
              kInvQ16B.ub == kInvQ16.ub - 1);
static_assert(kInvQ16.ug + kInvQ16.vg == 63897);
constexpr bool inv_fits_s16(InvSet s) { return fits_s16(s.vr) && fits_s16(s.ug) && fits_s16(s.vg) && fits_s16(s.ub); }
static_assert(inv_fits_s16(kInvQ13A) && inv_fits_s16(kInvQ13B) && inv_fits_s16(kInvQ13C) && inv_fits_s16(kInvQ12));

// Exact Q16 form: rounding per channel (32768 or 0), clamped through the table.
// The chroma terms of a pair are formed once and applied to both pixels.
struct ExactTerms {
    int r, g, b;
};
struct Exact {
    InvSet k;
    int rr, rg, rb;
    ExactTerms terms(int u, int v) const {
        const int du = u - 128, dv = v - 128;
        return {k.vr * dv + rr, -k.ug * du - k.vg * dv + rg, k.ub * du + rb};
    }
    static void apply(int y, const ExactTerms& t, u8* r, u8* g, u8* b) {
        const int y16 = y << 16;
        *r = CHOP_ARRAY[(y16 + t.r) >> 16];
        *g = CHOP_ARRAY[(y16 + t.g) >> 16];
        *b = CHOP_ARRAY[(y16 + t.b) >> 16];
    }
    void operator()(int y, int u, int v, u8* rgb) const { apply(y, terms(u, v), rgb, rgb + 1, rgb + 2); }
};
inline constexpr Exact kExactRBRounded{kInvQ16, 32768, 0, 32768};
inline constexpr Exact kExactRounded{kInvQ16, 32768, 32768, 32768};
inline constexpr Exact kExactTrunc{kInvQ16, 0, 0, 0};
inline constexpr Exact kExactTruncB{kInvQ16B, 0, 0, 0};

// The exact Q16 forms in SIMD, on 8 lanes of U and V (16-bit, 0..255). Each
// weight enters as a multiple of 65536 plus a signed 16-bit rest: dV 74711 as
// dV + (9175 dV) / 65536, dU 133169 as 2 dU + (2097 dU) / 65536, and green's two
// terms, whose sum is floored once, as one 32-bit multiply-add of (dU, dV) with
// (-ug, 65536 - vg) less dV. A rounded rest, floor((c d + 32768) / 65536), is
// the rounded high product of d by c / 2 for every difference d (-128..127) with
// the rests used here, as checked at compile time.
constexpr bool rounded_by_half(int c) {
    for (int d = -128; d < 128; ++d) {
        const int want = (c * d + 32768) >> 16, got = ((c / 2) * d + 16384) >> 15;
        if (want != got) return false;
    }
    return true;
}
template <const Exact& E>
inline V3 exact_terms_simd(__m128i u, __m128i v) {
    static_assert(fits_s16(E.k.vr - 65536) && fits_s16(E.k.ub - 131072) && fits_s16(-E.k.ug) &&
                  fits_s16(65536 - E.k.vg));
    static_assert((E.rr == 0 || E.rr == 32768) && (E.rb == 0 || E.rb == 32768));
    static_assert((E.rr == 0 || rounded_by_half(E.k.vr - 65536)) && (E.rb == 0 || rounded_by_half(E.k.ub - 131072)));
    const __m128i c128 = px::set16(128);
    const __m128i du = _mm_sub_epi16(u, c128), dv = _mm_sub_epi16(v, c128);
    auto term = [](__m128i d, int c, int rnd) {
        return rnd ? _mm_mulhrs_epi16(d, px::set16(c / 2)) : _mm_mulhi_epi16(d, px::set16(c));
    };
    const __m128i tr = _mm_add_epi16(dv, term(dv, E.k.vr - 65536, E.rr));
    const __m128i tb = _mm_add_epi16(_mm_add_epi16(du, du), term(du, E.k.ub - 131072, E.rb));
    const __m128i w = _mm_set1_epi32(int((u32(-E.k.ug) & 0xFFFF) | (u32(65536 - E.k.vg) << 16)));
    auto green = [&](__m128i uv) {
        return _mm_srai_epi32(_mm_add_epi32(_mm_madd_epi16(uv, w), _mm_set1_epi32(E.rg)), 16);
    };
    const __m128i tg =
        _mm_sub_epi16(_mm_packs_epi32(green(_mm_unpacklo_epi16(du, dv)), green(_mm_unpackhi_epi16(du, dv))), dv);
    return {tr, tg, tb};
}
// R, G, B bytes of 16 pixels from their luma lanes (pixels 0..7 and 8..15) and
// the terms of the same pixels; the saturating pack is the table's clamp.
inline px::Vecs<3> exact_apply16(__m128i yl, __m128i yh, const V3& lo, const V3& hi) {
    return {_mm_packus_epi16(_mm_add_epi16(yl, lo.a), _mm_add_epi16(yh, hi.a)),
            _mm_packus_epi16(_mm_add_epi16(yl, lo.b), _mm_add_epi16(yh, hi.b)),
            _mm_packus_epi16(_mm_add_epi16(yl, lo.c), _mm_add_epi16(yh, hi.c))};
}
inline px::Vecs<3> exact_apply16(__m128i ybytes, const V3& lo, const V3& hi) {
    return exact_apply16(px::lo16(ybytes), px::hi16(ybytes), lo, hi);
}

// Q13 scalar form with set Q13A (truncating).
inline void q13_scalar(int y, int u, int v, u8* rgb) {
    const int du = u - 128, dv = v - 128, y13 = y << 13;
    rgb[0] = CHOP_ARRAY[(y13 + kInvQ13A.vr * dv) >> 13];
    rgb[1] = CHOP_ARRAY[(y13 - kInvQ13A.ug * du - kInvQ13A.vg * dv) >> 13];
    rgb[2] = CHOP_ARRAY[(y13 + kInvQ13A.ub * du) >> 13];
}

// Vector forms: each scaled term floor(d k / 2^m) is the high product of d << pre
// with k (pre = 16 - m); the result is (Y << ys) + terms + rnd, shifted back by ys.
// NegGreen: the green weights enter negated before the floor (half-unit, unit);
// otherwise the floored positive terms are subtracted (sixteenth- and eighth-unit).
struct InvForm {
    InvSet k;
    int pre, ys, rnd;
    bool negGreen;
};
// Half-unit form (m = 12), with one of the Q13 sets.
constexpr InvForm half_unit(InvSet k) { return {k, 4, 1, 0, true}; }
// Sixteenth-unit form (m = 9), set Q13C.
inline constexpr InvForm kSixteenth{kInvQ13C, 7, 4, 8, false};
// Eighth-unit form (m = 9), set Q12.
inline constexpr InvForm kEighth{kInvQ12, 7, 3, 4, false};
// Unit form (m = 13), set Q13B.
inline constexpr InvForm kUnit{kInvQ13B, 3, 0, 0, true};

// The pre-shifted differences (-128..127) << pre and the weights must fit signed
// 16-bit lanes.
constexpr bool form_fits(const InvForm& f) {
    return f.pre <= 7 && inv_fits_s16(f.k) && fits_s16(-f.k.ug) && fits_s16(-f.k.vg) &&
           fits_s16((255 << f.ys) + f.rnd + (127 * f.k.ub >> (16 - f.pre)));
}
static_assert(form_fits(half_unit(kInvQ13A)) && form_fits(half_unit(kInvQ13B)) && form_fits(kSixteenth) &&
              form_fits(kEighth) && form_fits(kUnit));

// The same forms in scalar code (one pixel), for kernels that finish in the vector form.
inline int floordiv_pow2(int x, int m) { return x >> m; }
inline void inv_form_scalar(const InvForm& f, int y, int u, int v, u8* rgb) {
    const int du = u - 128, dv = v - 128, m = 16 - f.pre;
    const int tr = floordiv_pow2(f.k.vr * dv, m), tb = floordiv_pow2(f.k.ub * du, m);
    const int tg = f.negGreen ? floordiv_pow2(-f.k.ug * du, m) + floordiv_pow2(-f.k.vg * dv, m)
                              : -(floordiv_pow2(f.k.ug * du, m) + floordiv_pow2(f.k.vg * dv, m));
    const int ys = y << f.ys;
    rgb[0] = CHOP_ARRAY[(ys + tr + f.rnd) >> f.ys];
    rgb[1] = CHOP_ARRAY[(ys + tg + f.rnd) >> f.ys];
    rgb[2] = CHOP_ARRAY[(ys + tb + f.rnd) >> f.ys];
}

// Chroma terms of a vector form on 8 lanes of U and V (16-bit, 0..255).
inline V3 inv_terms(const InvForm& f, __m128i u, __m128i v) {
    const __m128i c128 = px::set16(128);
    const __m128i du = _mm_sll_epi16(_mm_sub_epi16(u, c128), _mm_cvtsi32_si128(f.pre));
    const __m128i dv = _mm_sll_epi16(_mm_sub_epi16(v, c128), _mm_cvtsi32_si128(f.pre));
    const __m128i tr = _mm_mulhi_epi16(dv, px::set16(f.k.vr));
    const __m128i tb = _mm_mulhi_epi16(du, px::set16(f.k.ub));
    __m128i tg;
    if (f.negGreen)
        tg = _mm_add_epi16(_mm_mulhi_epi16(du, px::set16(-f.k.ug)), _mm_mulhi_epi16(dv, px::set16(-f.k.vg)));
    else
        tg = _mm_sub_epi16(_mm_setzero_si128(), _mm_add_epi16(_mm_mulhi_epi16(du, px::set16(f.k.ug)),
                                                              _mm_mulhi_epi16(dv, px::set16(f.k.vg))));
    return {tr, tg, tb};
}
// R, G, B of 8 pixels (16-bit lanes) from their luma lanes and chroma terms.
inline V3 inv_apply(const InvForm& f, __m128i y, const V3& t) {
    const __m128i sh = _mm_cvtsi32_si128(f.ys);
    const __m128i ys = _mm_add_epi16(_mm_sll_epi16(y, sh), px::set16(f.rnd));
    return {_mm_sra_epi16(_mm_add_epi16(ys, t.a), sh), _mm_sra_epi16(_mm_add_epi16(ys, t.b), sh),
            _mm_sra_epi16(_mm_add_epi16(ys, t.c), sh)};
}
// R, G, B bytes of 16 pixels from their luma bytes and the chroma terms of
// pixels 0..7 (lo) and 8..15 (hi).
inline px::Vecs<3> inv_apply16(const InvForm& f, __m128i ybytes, const V3& lo, const V3& hi) {
    const V3 a = inv_apply(f, px::lo16(ybytes), lo), b = inv_apply(f, px::hi16(ybytes), hi);
    return {_mm_packus_epi16(a.a, b.a), _mm_packus_epi16(a.b, b.b), _mm_packus_epi16(a.c, b.c)};
}
// The same for 8 pixels given as 16-bit luma lanes (results in the low 8 bytes).
inline px::Vecs<3> inv_apply8(const InvForm& f, __m128i ylanes, const V3& t) {
    const V3 a = inv_apply(f, ylanes, t);
    return {_mm_packus_epi16(a.a, a.a), _mm_packus_epi16(a.b, a.b), _mm_packus_epi16(a.c, a.c)};
}
// Terms of 8 chroma samples spread over the 16 pixels of their pairs.
inline std::pair<V3, V3> spread_pairs(const V3& t) {
    return {{px::dup_lo(t.a), px::dup_lo(t.b), px::dup_lo(t.c)}, {px::dup_hi(t.a), px::dup_hi(t.b), px::dup_hi(t.c)}};
}
inline std::pair<V3, V3> inv_terms_pairs(const InvForm& f, __m128i u8lanes, __m128i v8lanes) {
    return spread_pairs(inv_terms(f, u8lanes, v8lanes));
}

}  // namespace kvr::yuvf
