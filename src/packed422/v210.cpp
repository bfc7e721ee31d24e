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

// Eight rounded values (lanes 0..3 from a, 4..7 from b) limited to 0..1023, then
// cut to a field of `bits` bits.
inline __m128i to_field(__m128i a, __m128i b, int bits) {
    const __m128i c = _mm_min_epu16(_mm_packus_epi32(a, b), _mm_set1_epi16(1023));
    return _mm_srli_epi16(c, 10 - bits);
}

// What a row form computes: eval() of four pixels, pack() of two such results into
// eight 16-bit values (pixels 0..3 from a, 4..7 from b); and how many words a tail
// of n pixels reads.
template <bool RLow>
struct Colour {
    static Rgb eval(const Fields& f) { return colour(f); }
    static __m128i pack(const Rgb& p, const Rgb& q) {
        const __m128i r5 = to_field(p.r, q.r, 5), g6 = to_field(p.g, q.g, 6), b5 = to_field(p.b, q.b, 5);
        const __m128i lo = RLow ? r5 : b5, hi = RLow ? b5 : r5;
        return _mm_or_si128(_mm_or_si128(lo, _mm_slli_epi16(g6, 5)), _mm_slli_epi16(hi, 11));
    }
    static constexpr int tail_words[6] = {0, 1, 2, 3, 3, 4};
};
struct Gray {
    static __m128i eval(const Fields& f) { return f.y; }
    static __m128i pack(__m128i a, __m128i b) { return _mm_packus_epi32(a, b); }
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
