// Forward and inverse gamma of float data over a caller value range [vMin, vMax].
//
// Each value x is normalised to t = (x - vMin) / range, its base (t forward,
// (t + 0.099) / 1.099 inverse) goes through the vector power in blocks of up to
// 384 values on the stack, and the result is scaled back:
//   forward  y = t < 0.018  ? d * 4.5        + vMin : (p * 1.099 - 0.099) * range + vMin
//   inverse  y = t < 0.0812 ? d * 0.22222222 + vMin :  p * range                  + vMin
// with d = x - vMin, every operation in single precision in this order. The
// power is taken for every value of a block; values that take the linear branch
// discard theirs (a negative base gives NaN there, and a status that is ignored).
//
// Normalisation precision is a property of each function, given with it in the
// export list: single (t = d * (1 / range), both in float) or double (t_d =
// d * (1 / range) in double, the test on t_d, the base rounded to float). A range
// whose float reciprocal overflows is always normalised in double.
#include "gamma/gamma.h"

#include "frame/primitives.h"
#include "vmath/vmath.h"

#include <smmintrin.h>

#include <cmath>

namespace kvr::gamma {
namespace {

enum class Dir { Fwd, Inv };
enum class Prec { Single, Double };

constexpr float kFwdExp = 0.45f, kFwdFactor = 1.099f, kOffset = 0.099f, kFwdSlope = 4.5f, kFwdThresh = 0.018f;
constexpr float kInvExp = 2.2222223f, kInvFactor = 0.90991813f, kInvSlope = 0.22222222f, kInvThresh = 0.0812f;
static_assert(kInvExp == float(1.0 / 0.45) && kInvFactor == float(1.0 / 1.099) && kInvSlope == float(1.0 / 4.5));

// The normalisation of one call: its precision and the two reciprocals.
struct Norm {
    Prec prec;
    float range;
    float rinv;    // single precision
    double rinvD;  // double precision

    Norm(Prec p, float r) : prec(p), range(r), rinv(1.0f / r), rinvD(1.0 / double(r)) {
        if (std::isinf(rinv)) prec = Prec::Double;  // a subnormal range
    }

    // The base that the power receives and the value the branch tests, from d.
    template <Dir D>
    void base_test(float d, float& base, double& test) const {
        if (prec == Prec::Single) {
            const float t = d * rinv;
            test = t;
            base = D == Dir::Fwd ? t : (t + kOffset) * kInvFactor;
        } else {
            const double t = double(d) * rinvD;
            test = t;
            base = D == Dir::Fwd ? float(t) : float((t + double(kOffset)) * double(kInvFactor));
        }
    }

    // y - vMin from d and the power p.
    template <Dir D>
    float shifted(float d, float p, double test) const {
        if (D == Dir::Fwd) return test < double(kFwdThresh) ? d * kFwdSlope : (p * kFwdFactor - kOffset) * range;
        return test < double(kInvThresh) ? d * kInvSlope : p * range;
    }
};

template <Dir D>
constexpr float exponent() { return D == Dir::Fwd ? kFwdExp : kInvExp; }

// Four values of d at a time, in the normalisation's precision P: t (t_d in
// double, two lanes per register), the lanes whose test value is below the
// direction's threshold, and the bases. The double steps are the scalar ones
// lane by lane, so both give the same values.
template <Dir D, Prec P>
struct Lanes4 {
    __m128 rinv, thresh;
    __m128d rinvD, threshD;

    explicit Lanes4(const Norm& nm)
        : rinv(_mm_set1_ps(nm.rinv)),
          thresh(_mm_set1_ps(D == Dir::Fwd ? kFwdThresh : kInvThresh)),
          rinvD(_mm_set1_pd(nm.rinvD)),
          threshD(_mm_set1_pd(double(D == Dir::Fwd ? kFwdThresh : kInvThresh))) {}

    // t_d of lanes 0, 1 and of lanes 2, 3.
    void td(__m128 d, __m128d& lo, __m128d& hi) const {
        lo = _mm_mul_pd(_mm_cvtps_pd(d), rinvD);
        hi = _mm_mul_pd(_mm_cvtps_pd(_mm_movehl_ps(d, d)), rinvD);
    }

    __m128 below(__m128 d) const {
        if constexpr (P == Prec::Single) return _mm_cmplt_ps(_mm_mul_ps(d, rinv), thresh);
        __m128d lo, hi;
        td(d, lo, hi);
        return _mm_shuffle_ps(_mm_castpd_ps(_mm_cmplt_pd(lo, threshD)), _mm_castpd_ps(_mm_cmplt_pd(hi, threshD)),
                              _MM_SHUFFLE(2, 0, 2, 0));
    }

    // y - vMin from d and the power p, both branches blended by the test. Where
    // the values go one by one (Selective), each branch's operands are +0 in the
    // lanes that do not take it, so that the exception flags raised are those
    // of the branch each value takes (a huge d on the power branch does not
    // overflow in d * 4.5), and in double precision the base is formed again as
    // each value's test is.
    template <bool Selective>
    __m128 shifted(__m128 d, __m128 p, __m128 range) const {
        const __m128 lane = below(d);
        const auto lin_in = [&](__m128 v) { return Selective ? _mm_and_ps(lane, v) : v; };
        const auto pow_in = [&](__m128 v) { return Selective ? _mm_andnot_ps(lane, v) : v; };
        if constexpr (Selective && P == Prec::Double) {
            const __m128 again = base(d);
            asm volatile("" : : "x"(again));
        }
        const __m128 lin = _mm_mul_ps(lin_in(d), _mm_set1_ps(D == Dir::Fwd ? kFwdSlope : kInvSlope));
        const __m128 pw =
            D == Dir::Fwd
                ? _mm_mul_ps(_mm_sub_ps(_mm_mul_ps(pow_in(p), _mm_set1_ps(kFwdFactor)), pow_in(_mm_set1_ps(kOffset))),
                             pow_in(range))
                : _mm_mul_ps(pow_in(p), pow_in(range));
        return _mm_blendv_ps(pw, lin, lane);
    }

    __m128 base(__m128 d) const {
        if constexpr (P == Prec::Single) {
            const __m128 t = _mm_mul_ps(d, rinv);
            return D == Dir::Fwd ? t : _mm_mul_ps(_mm_add_ps(t, _mm_set1_ps(kOffset)), _mm_set1_ps(kInvFactor));
        } else {
            __m128d lo, hi;
            td(d, lo, hi);
            if constexpr (D == Dir::Inv) {
                const __m128d off = _mm_set1_pd(double(kOffset)), fac = _mm_set1_pd(double(kInvFactor));
                lo = _mm_mul_pd(_mm_add_pd(lo, off), fac);
                hi = _mm_mul_pd(_mm_add_pd(hi, off), fac);
            }
            return _mm_movelh_ps(_mm_cvtpd_ps(lo), _mm_cvtpd_ps(hi));
        }
    }
};

// One block of n values of x from src, their results to dst (which may be src):
// d = x - vMin (x itself when Offset is false) kept in dbuf and its bases in
// buf, the power in place on buf, then y - vMin from d and the power by the
// branch test, plus vMin when Add is true. The last n % 4 values go one by one
// through the same steps. After the power only d is operated on, as when d is
// read back from the destination.
template <Dir D, Prec P, bool Offset, bool Add>
void block(const float* src, float* dst, int n, float* buf, float* dbuf, const Norm& nm, float vMin) {
    const Lanes4<D, P> l4(nm);
    const __m128 vmin = _mm_set1_ps(vMin);
    double test;
    int i = 0;
    for (; i + 4 <= n; i += 4) {
        const __m128 x = _mm_loadu_ps(src + i), d = Offset ? _mm_sub_ps(x, vmin) : x;
        _mm_store_ps(dbuf + i, d);
        _mm_store_ps(buf + i, l4.base(d));
    }
    for (; i < n; ++i) {
        const float x = load_elem(src + i);
        dbuf[i] = Offset ? x - vMin : x;
        nm.base_test<D>(dbuf[i], buf[i], test);
    }
    q4_kvrsPowx_32f_A21(buf, buf, n, exponent<D>());
    const __m128 range = _mm_set1_ps(nm.range);
    for (i = 0; i + 4 <= n; i += 4) {
        const __m128 y = l4.template shifted<P == Prec::Double>(_mm_load_ps(dbuf + i), _mm_load_ps(buf + i), range);
        _mm_storeu_ps(dst + i, Add ? _mm_add_ps(y, vmin) : y);
    }
    for (; i < n; ++i) {
        float b;
        nm.base_test<D>(dbuf[i], b, test);
        const float y = nm.shifted<D>(dbuf[i], buf[i], test);
        store_elem(dst + i, Add ? y + vMin : y);
    }
}

// Rows of n contiguous values. The documented steps subtract vMin into the
// destination row, run the curve on it in blocks and add vMin back, where a
// constant of 0 copies (keeping -0 and NaN payloads); each block here does the
// same steps on its values in one pass. The last row adds vMin back after its
// blocks, so that the exception flags its additions raise are left as they
// would be after the row's last power call.
template <Dir D, Prec P, bool Offset>
void rows_contiguous(const float* src, int srcStep, float* dst, int dstStep, int height, int n, float vMin,
                     const Norm& nm, float* buf, float* dbuf) {
    for (ptrdiff_t y = 0; y < height; ++y) {
        const float* s = row_at(src, srcStep, y);
        float* d = row_at(dst, dstStep, y);
        const bool last = y + 1 == height;
        for (int x = 0; x < n; x += kBlock) {
            const int len = n - x < kBlock ? n - x : kBlock;
            (Offset && !last ? block<D, P, Offset, true> : block<D, P, Offset, false>)(s + x, d + x, len, buf, dbuf,
                                                                                      nm, vMin);
        }
        if (Offset && last) q4_kvrsAddC_32f(d, d, n, vMin);
    }
}

template <Dir D>
void rows_contiguous(const float* src, int srcStep, float* dst, int dstStep, int height, int n, float vMin,
                     const Norm& nm, float* buf, float* dbuf) {
    const bool offset = vMin != 0.0f;
    if (nm.prec == Prec::Single)
        (offset ? rows_contiguous<D, Prec::Single, true> : rows_contiguous<D, Prec::Single, false>)(
            src, srcStep, dst, dstStep, height, n, vMin, nm, buf, dbuf);
    else
        (offset ? rows_contiguous<D, Prec::Double, true> : rows_contiguous<D, Prec::Double, false>)(
            src, srcStep, dst, dstStep, height, n, vMin, nm, buf, dbuf);
}

// Elements 0..2 of four 4-element pixels as three vectors of d = x - vMin, in
// pixel order. Element 3 of the four is loaded and dropped, so the caller keeps
// the last pixel of a row out of these groups.
struct Ac4Group {
    __m128 v[3];
    Ac4Group(const float* px, __m128 vmin) {
        const __m128 p0 = _mm_loadu_ps(px), p1 = _mm_loadu_ps(px + 4), p2 = _mm_loadu_ps(px + 8),
                     p3 = _mm_loadu_ps(px + 12);
        v[0] = _mm_blend_ps(p0, _mm_shuffle_ps(p1, p1, 0), 8);                                // a0 a1 a2 b0
        v[1] = _mm_shuffle_ps(p1, p2, _MM_SHUFFLE(1, 0, 2, 1));                               // b1 b2 c0 c1
        v[2] = _mm_move_ss(_mm_shuffle_ps(p3, p3, _MM_SHUFFLE(2, 1, 0, 0)), _mm_movehl_ps(p2, p2));  // c2 d0 d1 d2
        for (__m128& x : v) x = _mm_sub_ps(x, vmin);
    }
    // Writes three vectors in the same order back to elements 0..2 of the four
    // pixels, leaving element 3 untouched.
    static void store(float* px, const __m128 y[3]) {
        const auto lane = [](float* p, __m128 v, int k) {
            alignas(16) float t[4];
            _mm_store_ps(t, v);
            store_elem(p, t[k]);
        };
        _mm_storel_pi(reinterpret_cast<__m64*>(px), y[0]);
        lane(px + 2, y[0], 2);
        lane(px + 4, y[0], 3);
        _mm_storel_pi(reinterpret_cast<__m64*>(px + 5), y[1]);
        _mm_storeh_pi(reinterpret_cast<__m64*>(px + 8), y[1]);
        lane(px + 10, y[2], 0);
        lane(px + 12, y[2], 1);
        _mm_storeh_pi(reinterpret_cast<__m64*>(px + 13), y[2]);
    }
};

// Four-element pixels, elements 0..2 of 128 pixels per block; element 3 is
// neither written nor used. Groups of four pixels go four values at a time, the
// rest of a block (and the last pixel of a row, whose element 3 is not read)
// value by value; both give the same values.
template <Dir D, Prec P>
void rows_ac4(const float* src, int srcStep, float* dst, int dstStep, ImageSize roi, float vMin, const Norm& nm,
              float* buf) {
    constexpr int kPixels = kBlock / 3;
    const Lanes4<D, P> l4(nm);
    const __m128 vmin = _mm_set1_ps(vMin), range = _mm_set1_ps(nm.range);
    double test;
    for (ptrdiff_t y = 0; y < roi.height; ++y) {
        const float* s = row_at(src, srcStep, y);
        float* d = row_at(dst, dstStep, y);
        for (int x0 = 0; x0 < roi.width; x0 += kPixels) {
            const int np = roi.width - x0 < kPixels ? roi.width - x0 : kPixels;
            const int ng = (x0 + np < roi.width ? np : np - 1) / 4;  // vector groups of the block
            const float* sb = s + 4 * ptrdiff_t(x0);
            float* db = d + 4 * ptrdiff_t(x0);
            for (int g = 0; g < ng; ++g) {
                const Ac4Group grp(sb + 16 * g, vmin);
                for (int k = 0; k < 3; ++k) _mm_store_ps(buf + 12 * g + 4 * k, l4.base(grp.v[k]));
            }
            for (int k = 4 * ng; k < np; ++k)
                for (int c = 0; c < 3; ++c) nm.base_test<D>(load_elem(sb + 4 * k + c) - vMin, buf[3 * k + c], test);
            q4_kvrsPowx_32f_A21(buf, buf, 3 * np, exponent<D>());
            for (int g = 0; g < ng; ++g) {
                const Ac4Group grp(sb + 16 * g, vmin);
                __m128 out[3];
                for (int k = 0; k < 3; ++k)
                    out[k] = _mm_add_ps(l4.template shifted<true>(grp.v[k], _mm_load_ps(buf + 12 * g + 4 * k), range), vmin);
                Ac4Group::store(db + 16 * g, out);
            }
            for (int k = 4 * ng; k < np; ++k)
                for (int c = 0; c < 3; ++c) {
                    const float dv = load_elem(sb + 4 * k + c) - vMin;
                    float b;
                    nm.base_test<D>(dv, b, test);
                    store_elem(db + 4 * k + c, nm.shifted<D>(dv, buf[3 * k + c], test) + vMin);
                }
        }
    }
}

template <Dir D>
void rows_ac4(const float* src, int srcStep, float* dst, int dstStep, ImageSize roi, float vMin, const Norm& nm,
              float* buf) {
    (nm.prec == Prec::Single ? rows_ac4<D, Prec::Single> : rows_ac4<D, Prec::Double>)(src, srcStep, dst, dstStep, roi,
                                                                                      vMin, nm, buf);
}

// The range is checked before everything else (a NaN range is refused too).
inline Status check_range(float vMin, float vMax) { return vMax - vMin > 0.0f ? StatusOk : StatusRangeError; }

// The working buffer of one call, and beside it the differences d of the block
// in hand. The forward three-channel and planar forms clear the buffer once per
// call, before the first row.
struct Buffer {
    alignas(16) float v[kBlock];
    alignas(16) float d[kBlock];
    Buffer(Dir d, Layout l) {
        if (d == Dir::Fwd && l != Layout::AC4) q4_kvrsSet_32f(0.0f, v, kBlock);
    }
};

template <Dir D>
void run(Layout l, const Norm& nm, const float* src, int srcStep, float* dst, int dstStep, ImageSize roi, float vMin,
         Buffer& buf) {
    if (l == Layout::AC4)
        rows_ac4<D>(src, srcStep, dst, dstStep, roi, vMin, nm, buf.v);
    else
        rows_contiguous<D>(src, srcStep, dst, dstStep, roi.height, l == Layout::C3 ? 3 * roi.width : roi.width, vMin,
                           nm, buf.v, buf.d);
}

template <Dir D>
Status image(Layout l, Prec p, const float* src, int srcStep, float* dst, int dstStep, ImageSize roi, float vMin,
             float vMax) {
    if (const Status st = check_range(vMin, vMax)) return st;
    if (const Status st = check_image(src, srcStep, dst, dstStep, roi)) return st;
    Buffer buf(D, l);
    run<D>(l, Norm(p, vMax - vMin), src, srcStep, dst, dstStep, roi, vMin, buf);
    return StatusOk;
}

template <Dir D>
Status planar(Prec p, const float* const src[3], int srcStep, float* const dst[3], int dstStep, ImageSize roi,
              float vMin, float vMax) {
    if (const Status st = check_range(vMin, vMax)) return st;
    if (const Status st = check_planes(src, srcStep, dst, dstStep, roi)) return st;
    Buffer buf(D, Layout::P3);
    const Norm nm(p, vMax - vMin);
    for (int k = 0; k < 3; ++k) run<D>(Layout::P3, nm, src[k], srcStep, dst[k], dstStep, roi, vMin, buf);
    return StatusOk;
}

// The exports, one instance per export: its direction, layout and normalisation
// precision. An in-place form passes its image as both sides.
template <Dir D, Layout L, Prec P>
Status float_image(const float* pSrc, int srcStep, float* pDst, int dstStep, ImageSize roiSize, float vMin,
                   float vMax) {
    return image<D>(L, P, pSrc, srcStep, pDst, dstStep, roiSize, vMin, vMax);
}
template <Dir D, Layout L, Prec P>
Status float_image_inplace(float* pSrcDst, int srcDstStep, ImageSize roiSize, float vMin, float vMax) {
    return float_image<D, L, P>(pSrcDst, srcDstStep, pSrcDst, srcDstStep, roiSize, vMin, vMax);
}
template <Dir D, Prec P>
Status float_planar(const float* const pSrc[3], int srcStep, float* const pDst[3], int dstStep, ImageSize roiSize,
                    float vMin, float vMax) {
    return planar<D>(P, pSrc, srcStep, pDst, dstStep, roiSize, vMin, vMax);
}
template <Dir D, Prec P>
Status float_planar_inplace(float* const pSrcDst[3], int srcDstStep, ImageSize roiSize, float vMin, float vMax) {
    return float_planar<D, P>(pSrcDst, srcDstStep, pSrcDst, srcDstStep, roiSize, vMin, vMax);
}

}  // namespace

#include "bind/gamma/exports_gamma_float.inc"

}  // namespace kvr::gamma
