// 10-bit v210 rows (six pixels in four 32-bit words) to 16-bit 5-6-5 colour or to
// the 10-bit luma. Steps count elements: 32-bit words and 16-bit values.
#include "packed422/bt709.h"
#include "frame/checks.h"
#include "frame/drivers.h"
#include "frame/simd.h"
#include "packed422/bt709_coefs.h"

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

// Four groups side by side: lane g of every vector belongs to group g. Pair k
// (pixels 2k, 2k + 1) has one Cb and one Cr; y[i] is the luma of pixel i.
struct Quad {
    __m128i y[6], cb[3], cr[3];
};
inline Quad unpack_quad(const uint32_t* s) {
    const __m128i g0 = loadu(s), g1 = loadu(s + 4), g2 = loadu(s + 8), g3 = loadu(s + 12);
    const __m128i a = _mm_unpacklo_epi32(g0, g1), b = _mm_unpacklo_epi32(g2, g3);  // w0 w0 w1 w1
    const __m128i c = _mm_unpackhi_epi32(g0, g1), d = _mm_unpackhi_epi32(g2, g3);  // w2 w2 w3 w3
    const __m128i w0 = _mm_unpacklo_epi64(a, b), w1 = _mm_unpackhi_epi64(a, b);
    const __m128i w2 = _mm_unpacklo_epi64(c, d), w3 = _mm_unpackhi_epi64(c, d);
    const __m128i m = _mm_set1_epi32(0x3ff);
    auto f0 = [&](__m128i w) { return _mm_and_si128(w, m); };
    auto f1 = [&](__m128i w) { return _mm_and_si128(_mm_srli_epi32(w, 10), m); };
    auto f2 = [&](__m128i w) { return _mm_and_si128(_mm_srli_epi32(w, 20), m); };
    return {{f1(w0), f0(w1), f2(w1), f1(w2), f0(w3), f2(w3)}, {f0(w0), f1(w1), f2(w2)}, {f2(w0), f0(w2), f1(w3)}};
}

// R, G, B of pair k (pixels 2k, 2k + 1) of the four-group block: the pair's
// chroma products are formed once and serve both pixels (each pixel's own
// operations and their order are those of colour()).
inline void colour_pair(const Quad& q, int k, Rgb& p0, Rgb& p1) {
    const __m128i off = _mm_set1_epi32(K::cOff);
    const __m128 cb = _mm_cvtepi32_ps(_mm_sub_epi32(q.cb[k], off));
    const __m128 cr = _mm_cvtepi32_ps(_mm_sub_epi32(q.cr[k], off));
    const __m128 rp = _mm_mul_ps(_mm_set1_ps(K::rCr), cr), gp1 = _mm_mul_ps(_mm_set1_ps(K::gCr), cr);
    const __m128 gp2 = _mm_mul_ps(_mm_set1_ps(K::gCb), cb), bp = _mm_mul_ps(_mm_set1_ps(K::bCb), cb);
    auto one = [&](__m128i yi) {
        const __m128 y = _mm_cvtepi32_ps(yi);
        return Rgb{_mm_cvtps_epi32(_mm_add_ps(rp, y)), _mm_cvtps_epi32(_mm_add_ps(_mm_add_ps(gp1, y), gp2)),
                   _mm_cvtps_epi32(_mm_add_ps(y, bp))};
    };
    p0 = one(q.y[2 * k]);
    p1 = one(q.y[2 * k + 1]);
}

// 24 values of the block, pair k as eight 16-bit lanes v[k] (pixel 2k of groups
// 0..3, then pixel 2k + 1), written in pixel order: three 16-byte stores.
inline void store_quad(uint16_t* d, const __m128i v[3]) {
    // Each pair's two values per group become one 32-bit unit, placed so that
    // two blends per store gather the units of one 16-byte stretch.
    const __m128i x0 = _mm_shuffle_epi8(v[0], _mm_setr_epi8(0, 1, 8, 9, 6, 7, 14, 15, 4, 5, 12, 13, 2, 3, 10, 11));
    const __m128i x1 = _mm_shuffle_epi8(v[1], _mm_setr_epi8(2, 3, 10, 11, 0, 1, 8, 9, 6, 7, 14, 15, 4, 5, 12, 13));
    const __m128i x2 = _mm_shuffle_epi8(v[2], _mm_setr_epi8(4, 5, 12, 13, 2, 3, 10, 11, 0, 1, 8, 9, 6, 7, 14, 15));
    // x0 = [g0 g3 g2 g1], x1 = [g1 g0 g3 g2], x2 = [g2 g1 g0 g3] (units of pairs 0, 1, 2).
    storeu(d, _mm_blend_epi16(_mm_blend_epi16(x0, x1, 0x0C), x2, 0x30));
    storeu(d + 8, _mm_blend_epi16(_mm_blend_epi16(x1, x2, 0x0C), x0, 0x30));
    storeu(d + 16, _mm_blend_epi16(_mm_blend_epi16(x2, x0, 0x0C), x1, 0x30));
}

// What a row form computes: eval() of four pixels, pack() of two such results into
// eight 16-bit values (pixels 0..3 from a, 4..7 from b); quad() of the four-group
// block, as three such packs; and how many words a tail of n pixels reads.
template <bool RLow>
struct Colour {
    static Rgb eval(const Fields& f) { return colour(f); }
    static void quad(const Quad& q, __m128i v[3]) {
#pragma GCC unroll 3
        for (int k = 0; k < 3; ++k) {
            Rgb a, b;
            colour_pair(q, k, a, b);
            v[k] = pack(a, b);
        }
    }
    // Each value limited to 0..1023, then cut to its field: the shifts as a high
    // product (>> 5), a mask and a doubling (>> 4 << 5) and a mask and a product
    // (>> 5 << 11).
    static __m128i pack(const Rgb& p, const Rgb& q) {
        const __m128i top = _mm_set1_epi16(1023);
        const __m128i r = _mm_min_epu16(_mm_packus_epi32(p.r, q.r), top);
        const __m128i g = _mm_min_epu16(_mm_packus_epi32(p.g, q.g), top);
        const __m128i b = _mm_min_epu16(_mm_packus_epi32(p.b, q.b), top);
        const __m128i lo = RLow ? r : b, hi = RLow ? b : r;
        const __m128i g6 = _mm_and_si128(g, _mm_set1_epi16(0x3f0));
        const __m128i w = _mm_or_si128(_mm_mulhi_epu16(lo, _mm_set1_epi16(2048)), _mm_add_epi16(g6, g6));
        return _mm_or_si128(w, _mm_mullo_epi16(_mm_and_si128(hi, _mm_set1_epi16(0x3e0)), _mm_set1_epi16(64)));
    }
    static constexpr int tail_words[6] = {0, 1, 2, 3, 3, 4};
};
struct Gray {
    static __m128i eval(const Fields& f) { return f.y; }
    static __m128i pack(__m128i a, __m128i b) { return _mm_packus_epi32(a, b); }
    static void quad(const Quad& q, __m128i v[3]) {
#pragma GCC unroll 3
        for (int k = 0; k < 3; ++k) v[k] = pack(q.y[2 * k], q.y[2 * k + 1]);
    }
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
    // Four groups at a time, side by side in the lanes.
    for (; x + 24 <= w; x += 24, s += 16, d += 24) {
        __m128i v[3];
        Op::quad(unpack_quad(s), v);
        store_quad(d, v);
    }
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
