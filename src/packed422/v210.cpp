// 10-bit v210 rows (six pixels in four 32-bit words) to 16-bit 5-6-5 colour or to
// the 10-bit luma. Steps count elements: 32-bit words and 16-bit values.
#include "packed422/bt709.h"
#include "frame/checks.h"
#include "frame/drivers.h"
#include "frame/simd.h"
#include "packed422/bt709_coefs.h"

#include <algorithm>

using namespace kvr;

namespace {

using K = kvr::bt709::V210;

// The conversion rounds every product and sum to nearest, ties to even, whatever
// rounding mode the caller has set; the caller's control register is restored.
class NearestRounding {
public:
    NearestRounding() : saved_(_mm_getcsr()) { _mm_setcsr(saved_ & ~kRoundingBits); }
    ~NearestRounding() { _mm_setcsr(saved_); }
    NearestRounding(const NearestRounding&) = delete;
    NearestRounding& operator=(const NearestRounding&) = delete;

private:
    static constexpr unsigned kRoundingBits = 0x6000;
    unsigned saved_;
};

// The 10-bit fields of one group of words w0..w3 (bits 30 and 31 dropped), as
// 32-bit lanes: pixels 0..3 (lo) and 4, 5 (lanes 0 and 1 of hi).
struct Fields {
    __m128i y, cb, cr;
};

inline void unpack_group(__m128i w, Fields& lo, Fields& hi) {
    const __m128i m = _mm_set1_epi32(0x3ff);
    const __m128i f0 = _mm_and_si128(w, m);                      // w0: Cb01, w1: Y1, w2: Cr23, w3: Y4
    const __m128i f1 = _mm_and_si128(_mm_srli_epi32(w, 10), m);  // w0: Y0, w1: Cb23, w2: Y3, w3: Cr45
    const __m128i f2 = _mm_and_si128(_mm_srli_epi32(w, 20), m);  // w0: Cr01, w1: Y2, w2: Cb45, w3: Y5
    lo.y = _mm_blend_epi16(_mm_blend_epi16(_mm_shuffle_epi32(f1, _MM_SHUFFLE(2, 2, 0, 0)), f0, 0x0C),
                           _mm_shuffle_epi32(f2, _MM_SHUFFLE(1, 1, 1, 1)), 0x30);
    lo.cb = _mm_blend_epi16(_mm_shuffle_epi32(f0, _MM_SHUFFLE(0, 0, 0, 0)),
                            _mm_shuffle_epi32(f1, _MM_SHUFFLE(1, 1, 1, 1)), 0xF0);
    lo.cr = _mm_blend_epi16(_mm_shuffle_epi32(f2, _MM_SHUFFLE(0, 0, 0, 0)),
                            _mm_shuffle_epi32(f0, _MM_SHUFFLE(2, 2, 2, 2)), 0xF0);
    hi.y = _mm_blend_epi16(_mm_shuffle_epi32(f0, _MM_SHUFFLE(3, 3, 3, 3)),
                           _mm_shuffle_epi32(f2, _MM_SHUFFLE(3, 3, 3, 3)), 0xCC);
    hi.cb = _mm_shuffle_epi32(f2, _MM_SHUFFLE(2, 2, 2, 2));
    hi.cr = _mm_shuffle_epi32(f1, _MM_SHUFFLE(3, 3, 3, 3));
}

// R, G, B of four pixels on the 10-bit scale, rounded to integers (to nearest,
// ties to even: the caller's rounding mode is set aside for the call).
struct Rgb {
    __m128i r, g, b;
};
inline Rgb colour(const Fields& f) {
    const __m128i off = _mm_set1_epi32(K::cOff);
    const __m128 y = _mm_cvtepi32_ps(f.y);
    const __m128 cb = _mm_cvtepi32_ps(_mm_sub_epi32(f.cb, off));
    const __m128 cr = _mm_cvtepi32_ps(_mm_sub_epi32(f.cr, off));
    const __m128 r = _mm_add_ps(_mm_mul_ps(_mm_set1_ps(K::rCr), cr), y);
    const __m128 g =
        _mm_add_ps(_mm_add_ps(_mm_mul_ps(_mm_set1_ps(K::gCr), cr), y), _mm_mul_ps(_mm_set1_ps(K::gCb), cb));
    const __m128 b = _mm_add_ps(y, _mm_mul_ps(_mm_set1_ps(K::bCb), cb));
    return {_mm_cvtps_epi32(r), _mm_cvtps_epi32(g), _mm_cvtps_epi32(b)};
}

// Four groups side by side: the lanes of w[i] hold word i of groups 0, 3, 2, 1 (the
// order in which store_quad() takes the values of pair 0).
struct Quad {
    __m128i w[4];
};
inline Quad load_quad(const uint32_t* s) {
    const __m128i g0 = loadu(s), g1 = loadu(s + 4), g2 = loadu(s + 8), g3 = loadu(s + 12);
    const __m128i a = _mm_unpacklo_epi32(g0, g3), b = _mm_unpacklo_epi32(g2, g1);  // w0 w0 w1 w1
    const __m128i c = _mm_unpackhi_epi32(g0, g3), d = _mm_unpackhi_epi32(g2, g1);  // w2 w2 w3 w3
    return {{_mm_unpacklo_epi64(a, b), _mm_unpackhi_epi64(a, b), _mm_unpacklo_epi64(c, d), _mm_unpackhi_epi64(c, d)}};
}

// The luma of pair k (pixels 2k, 2k + 1) of the block as 16-bit lanes: pixel 2k
// of the group of 32-bit lane j in lane 2j, pixel 2k + 1 in lane 2j + 1.
// Each field is shifted to the top of its half, then down.
inline void luma_pairs(const Quad& q, __m128i y[3]) {
    y[0] = _mm_srli_epi16(_mm_blend_epi16(_mm_srli_epi32(q.w[0], 4), _mm_slli_epi32(q.w[1], 22), 0xAA), 6);
    y[1] = _mm_srli_epi16(_mm_blend_epi16(_mm_srli_epi32(q.w[1], 14), _mm_slli_epi32(q.w[2], 12), 0xAA), 6);
    // Y4 in bits 0..9 and Y5 in bits 4..13 of the halves of w3: the shifts as a
    // product.
    y[2] = _mm_srli_epi16(_mm_mullo_epi16(q.w[3], _mm_set1_epi32(0x00040040)), 6);
}
// Twice the luma, in the same lanes: each field shifted to bits 1..10 of its half
// (Y4 and Y5 first to the top of theirs), the bits around it cleared.
inline void doubled_luma_pairs(const Quad& q, __m128i y[3]) {
    const __m128i m = _mm_set1_epi16(0x7fe);
    y[0] = _mm_and_si128(_mm_blend_epi16(_mm_srli_epi32(q.w[0], 9), _mm_slli_epi32(q.w[1], 17), 0xAA), m);
    y[1] = _mm_and_si128(_mm_blend_epi16(_mm_srli_epi32(q.w[1], 19), _mm_slli_epi32(q.w[2], 7), 0xAA), m);
    const __m128i top = _mm_mullo_epi16(q.w[3], _mm_set1_epi32(0x00040040));
    y[2] = _mm_srli_epi16(_mm_and_si128(top, _mm_set1_epi16(int16_t(0xffc0))), 5);
}

// Cb - 512 and Cr - 512 of pair k of the block, one lane per group, each taken
// where it lies in its word: (field - 512) * 2^shift, exact as a float. A product
// by a coefficient scaled by 2^-shift (exact too) is then the documented product,
// rounded once the same way.
struct ChromaPlace {
    int cbWord, cbShift, crWord, crShift;
};
constexpr ChromaPlace kChroma[3] = {{0, 0, 0, 20}, {1, 10, 2, 0}, {2, 20, 3, 10}};
inline __m128 chroma_field(__m128i w, int shift) {
    const __m128i f = _mm_and_si128(w, _mm_set1_epi32(0x3ff << shift));
    return _mm_cvtepi32_ps(_mm_sub_epi32(f, _mm_set1_epi32(K::cOff << shift)));
}
// The coefficient c scaled by 2^-shift.
inline __m128 scaled(float c, int shift) { return _mm_set1_ps(c / float(1 << shift)); }
// The four chroma products of pair k: 1.54 Cr', -0.459 Cr', -0.183 Cb', 1.816 Cb'.
struct Products {
    __m128 rp, gp1, gp2, bp;
};
inline Products chroma_products(const Quad& q, int k) {
    const ChromaPlace& c = kChroma[k];
    const __m128 cb = chroma_field(q.w[c.cbWord], c.cbShift), cr = chroma_field(q.w[c.crWord], c.crShift);
    return {_mm_mul_ps(scaled(K::rCr, c.crShift), cr), _mm_mul_ps(scaled(K::gCr, c.crShift), cr),
            _mm_mul_ps(scaled(K::gCb, c.cbShift), cb), _mm_mul_ps(scaled(K::bCb, c.cbShift), cb)};
}

// Two 32-bit lane sets to one of 16-bit lanes: the low half of lane g of a to
// lane 2g, that of b to lane 2g + 1.
inline __m128i low_halves(__m128i a, __m128i b) { return _mm_blend_epi16(a, _mm_slli_epi32(b, 16), 0xAA); }

// The block's rounding to integers, in the bits of float sums. A value below 789
// in magnitude plus kHalfUp9 lies in [16384, 32768) and is rounded to steps of
// 2^-9: bits 9..24 of the representation hold kTopBias + floor(value + 0.5)
// (bits 23 and 24, 141 << 23, add 16384 to them, which the mantissa's offset of
// 16384 takes away), and bits 8..23, two bytes a shuffle can take, hold twice
// that plus the bit below the integer, modulo 2^16.
constexpr int16_t kTopBias = 0x7C00;
constexpr float kHalfUp9 = kTopBias + 0.5f;
static_assert((((127 + 14) << 14) & 0xffff) == 16384);
// The block computes on twice the values: each sum is formed biased by kTwiceBias
// (twice kTopBias modulo 2^16), which no term takes past 0 or 65535, with unsigned
// saturation, which limits twice the value at 2047; removing the bias with
// unsigned saturation limits it at 0. Twice 1023 plus the bit below the integer
// is 2047, so that bit never carries into the bits kept.
constexpr uint16_t kTwiceBias = uint16_t(2 * kTopBias);
static_assert(kTwiceBias + 2047 == 0xffff && kTwiceBias - 2 * 789 > 0 && kTwiceBias + 2 * 789 + 1 <= 0xffff);

// Twice the 10-bit values of the block, pair k as 16-bit lanes (see luma_pairs),
// bit 0 aside:
// - red and blue as Y plus floor(product + 0.5): rounding the float sum of Y and
//   the product gives the same integer for every Y and chroma value except where
//   the product is a half and that sum is odd (then one less), which leaves the
//   top 5 bits, the only ones kept, unchanged;
// - green as Y plus floor(chroma sum + 0.5) wherever that sum, on the 2^-9 steps
//   above, is not a half: then rounding the documented float sums gives the same
//   integer for every Y. Blocks with such a half take green by the documented sums.
struct Block {
    __m128i r[3], g[3], b[3];
};
// Lanes whose chroma sum fell on such a half have the low 9 bits of `half` zero.
template <bool GreenBySums>
[[gnu::always_inline]] inline void colour_block(const Quad& q, const __m128i y2[3], Block& c, __m128i& half) {
    // Bits 8..23 of each lane of u in both halves of the lane.
    auto twice_term = [](__m128i u) {
        return _mm_shuffle_epi8(u, _mm_setr_epi8(1, 2, 1, 2, 5, 6, 5, 6, 9, 10, 9, 10, 13, 14, 13, 14));
    };
    auto rounded = [](__m128 v) { return _mm_castps_si128(_mm_add_ps(v, _mm_set1_ps(kHalfUp9))); };
#pragma GCC unroll 3
    for (int k = 0; k < 3; ++k) {
        const auto [rp, gp1, gp2, bp] = chroma_products(q, k);
        c.r[k] = _mm_adds_epu16(y2[k], twice_term(rounded(rp)));
        c.b[k] = _mm_adds_epu16(y2[k], twice_term(rounded(bp)));
        const __m128i gs = rounded(_mm_add_ps(gp1, gp2));
        const __m128i fr = _mm_and_si128(gs, _mm_set1_epi32(0x1ff));
        half = k ? _mm_min_epu32(half, fr) : fr;
        if constexpr (GreenBySums) {
            const __m128i y = _mm_srli_epi16(y2[k], 1);
            const __m128 y0 = _mm_cvtepi32_ps(_mm_blend_epi16(y, _mm_setzero_si128(), 0xAA));
            const __m128 y1 = _mm_cvtepi32_ps(_mm_srli_epi32(y, 16));
            const __m128i g0 = _mm_cvtps_epi32(_mm_add_ps(_mm_add_ps(gp1, y0), gp2));
            const __m128i g1 = _mm_cvtps_epi32(_mm_add_ps(_mm_add_ps(gp1, y1), gp2));
            const __m128i g =
                _mm_min_epi16(_mm_max_epi16(low_halves(g0, g1), _mm_setzero_si128()), _mm_set1_epi16(1023));
            c.g[k] = _mm_add_epi16(_mm_add_epi16(g, g), _mm_set1_epi16(int16_t(kTwiceBias)));
        } else {
            c.g[k] = _mm_adds_epu16(y2[k], twice_term(gs));
        }
    }
}

// 24 values of the block, pair k as eight 16-bit lanes v[k] (see luma_pairs, groups
// in the order of load_quad()), written in pixel order: three 16-byte stores.
inline void store_quad(uint16_t* d, const __m128i v[3]) {
    // Each pair's two values per group are one 32-bit unit, placed so that two
    // blends per store gather the units of one 16-byte stretch.
    const __m128i x0 = v[0];
    const __m128i x1 = _mm_shuffle_epi32(v[1], _MM_SHUFFLE(2, 1, 0, 3));
    const __m128i x2 = _mm_shuffle_epi32(v[2], _MM_SHUFFLE(1, 0, 3, 2));
    // x0 = [g0 g3 g2 g1], x1 = [g1 g0 g3 g2], x2 = [g2 g1 g0 g3] (units of pairs 0, 1, 2).
    storeu(d, _mm_blend_epi16(_mm_blend_epi16(x0, x1, 0x0C), x2, 0x30));
    storeu(d + 8, _mm_blend_epi16(_mm_blend_epi16(x1, x2, 0x0C), x0, 0x30));
    storeu(d + 16, _mm_blend_epi16(_mm_blend_epi16(x2, x0, 0x0C), x1, 0x30));
}

// Twice values limited to 0..1023 (bit 0 aside) cut to their fields: the shifts as
// a high product (>> 6), a mask (>> 5 << 5) and a mask and a product (>> 6 << 11).
template <bool RLow>
__m128i fields(__m128i r, __m128i g, __m128i b) {
    const __m128i lo = RLow ? r : b, hi = RLow ? b : r;
    const __m128i w = _mm_or_si128(_mm_mulhi_epu16(lo, _mm_set1_epi16(1024)), _mm_and_si128(g, _mm_set1_epi16(0x7e0)));
    return _mm_or_si128(w, _mm_mullo_epi16(_mm_and_si128(hi, _mm_set1_epi16(0x7c0)), _mm_set1_epi16(32)));
}

// What a row form computes: eval() of four pixels, pack() of two such results into
// eight 16-bit values (pixels 0..3 from a, 4..7 from b); quad() of the four-group
// block, pair k as v[k]; and how many words a tail of n pixels reads.
template <bool RLow>
struct Colour {
    static Rgb eval(const Fields& f) { return colour(f); }
    // The block's values into v, and a nonzero mask where a chroma sum of the block
    // fell on a half: then v holds the fast green, and the block is to be taken
    // again by quad_by_sums().
    static int quad(const Quad& q, __m128i v[3]) {
        __m128i y[3], half;
        doubled_luma_pairs(q, y);
        Block c;
        colour_block<false>(q, y, c, half);
        cut(c, v);
        // A lane whose low 9 bits are all zero is the only one that 1 less than
        // it sets the sign bit.
        return _mm_movemask_ps(_mm_castsi128_ps(_mm_sub_epi32(half, _mm_set1_epi32(1))));
    }
    // The block at s with green by the documented sums.
    [[gnu::noinline]] static void quad_by_sums(const uint32_t* s, uint16_t* d) {
        const Quad q = load_quad(s);
        __m128i y[3], v[3], half;
        doubled_luma_pairs(q, y);
        Block c;
        colour_block<true>(q, y, c, half);
        cut(c, v);
        store_quad(d, v);
    }
    static void cut(const Block& c, __m128i v[3]) {
        const __m128i bias = _mm_set1_epi16(int16_t(kTwiceBias));
#pragma GCC unroll 3
        for (int k = 0; k < 3; ++k)
            v[k] =
                fields<RLow>(_mm_subs_epu16(c.r[k], bias), _mm_subs_epu16(c.g[k], bias), _mm_subs_epu16(c.b[k], bias));
    }
    // Each value limited to 0..1023 and doubled, then cut to its field.
    static __m128i pack(const Rgb& p, const Rgb& q) {
        auto twice_limited = [](__m128i a, __m128i b) {
            const __m128i v = _mm_min_epu16(_mm_packus_epi32(a, b), _mm_set1_epi16(1023));
            return _mm_add_epi16(v, v);
        };
        return fields<RLow>(twice_limited(p.r, q.r), twice_limited(p.g, q.g), twice_limited(p.b, q.b));
    }
    static constexpr int tail_words[6] = {0, 1, 2, 3, 3, 4};
};
struct Gray {
    static __m128i eval(const Fields& f) { return f.y; }
    static __m128i pack(__m128i a, __m128i b) { return _mm_packus_epi32(a, b); }
    static int quad(const Quad& q, __m128i v[3]) {
        luma_pairs(q, v);
        return 0;
    }
    static void quad_by_sums(const uint32_t*, uint16_t*) {}
    static constexpr int tail_words[6] = {0, 1, 2, 2, 3, 4};
};

// Pixels 4 and 5 of two groups in one set of lanes.
inline Fields join_hi(const Fields& a, const Fields& b) {
    return {_mm_unpacklo_epi64(a.y, b.y), _mm_unpacklo_epi64(a.cb, b.cb), _mm_unpacklo_epi64(a.cr, b.cr)};
}

template <class Op>
void v210_row(const uint32_t* s, uint16_t* d, int w) {
    Fields lo, hi, lo2, hi2;
    int x = 0;
    // Four groups at a time, side by side in the lanes, 64 blocks to a stretch; the
    // rare block that the fast form leaves (see Colour::quad) is taken again once
    // its stretch is written.
    const int blocks = w / 24;
    for (int i = 0; i < blocks; i += 64) {
        const int n = std::min(64, blocks - i);
        int again[64], count = 0;  // the stretch's blocks to take again
        for (int j = 0; j < n; ++j) {
            __m128i v[3];
            again[count] = i + j;
            count += Op::quad(load_quad(s + 16 * (i + j)), v) != 0;
            store_quad(d + 24 * (i + j), v);
        }
        for (int k = 0; k < count; ++k) Op::quad_by_sums(s + 16 * again[k], d + 24 * again[k]);
    }
    x = 24 * blocks, s += 16 * blocks, d += 24 * blocks;
    // Two groups at a time: pixels 0..3 of each, then pixels 4, 5 of both together.
    for (; x + 12 <= w; x += 12, s += 8, d += 12) {
        unpack_group(loadu(s), lo, hi);
        unpack_group(loadu(s + 4), lo2, hi2);
        const auto e45 = Op::eval(join_hi(hi, hi2));
        const __m128i v = Op::pack(Op::eval(lo), Op::eval(lo2));        // A0..A3, B0..B3
        const __m128i h = Op::pack(e45, e45);                           // A4, A5, B4, B5
        const __m128i z = _mm_unpacklo_epi32(h, _mm_srli_si128(v, 8));  // A4 A5, B0 B1, B4 B5, B2 B3
        storeu(d, _mm_unpacklo_epi64(v, z));
        storel(d + 8, _mm_shuffle_epi32(z, _MM_SHUFFLE(0, 0, 2, 3)));
    }
    if (x + 6 <= w) {
        unpack_group(loadu(s), lo, hi);
        const __m128i v = Op::pack(Op::eval(lo), Op::eval(hi));
        storel(d, v);
        std::memcpy(d + 4, reinterpret_cast<const char*>(&v) + 8, 4);
        x += 6, s += 4, d += 6;
    }
    if (const int n = w - x) {
        unpack_group(load_n(s, size_t(Op::tail_words[n]) * 4), lo, hi);
        store_n(d, Op::pack(Op::eval(lo), Op::eval(hi)), size_t(n) * 2);
    }
}

template <class Op>
Status v210(const uint32_t* src, int srcStep, uint16_t* dst, int dstStep, ImageSize roi) {
    if (any_null(src, dst)) return StatusNullPointer;
    if (roi.width < 1 || roi.height < 1 || srcStep < 1 || dstStep < 1) return StatusSizeError;
    const NearestRounding nearest;
    // Steps count 32-bit words and 16-bit values; the driver's steps are bytes.
    drive(roi.height, v210_row<Op>, roi.width, rows(src, 4 * ptrdiff_t(srcStep)), rows(dst, 2 * ptrdiff_t(dstStep)));
    return StatusOk;
}

}  // namespace

KVR_IMPL Status q4_kvriYUV422v210ToBGR_709HDTV_32u16u_C3(const uint32_t* pSrc, int srcStep, uint16_t* pDst, int dstStep,
                                                         ImageSize roiSize) {
    return v210<Colour<false>>(pSrc, srcStep, pDst, dstStep, roiSize);
}
KVR_IMPL Status q4_kvriYUV422v210ToRGB_709HDTV_32u16u_C3(const uint32_t* pSrc, int srcStep, uint16_t* pDst, int dstStep,
                                                         ImageSize roiSize) {
    return v210<Colour<true>>(pSrc, srcStep, pDst, dstStep, roiSize);
}
KVR_IMPL Status q4_kvriYUV422v210ToGray_709HDTV_32u16u_C3C1(const uint32_t* pSrc, int srcStep, uint16_t* pDst,
                                                            int dstStep, ImageSize roiSize) {
    return v210<Gray>(pSrc, srcStep, pDst, dstStep, roiSize);
}
