// RGB to CIE L*u*v* (D65) for 8-bit, 16-bit and float pixels. One template per
// data type computes a pixel on four float lanes or on single floats, so the
// vector blocks and the pixels that finish a row share every operation; only the
// 16-bit forms convert their codes (and pick their table bucket) differently in
// the two paths.
#include "models/cbrt_lanes8.h"
#include "models/cbrt_luv.h"
#include "models/kernels_luv_fwd.h"
#include "models/lab_luv_rows.h"
#include "models/luv_codes.h"

using namespace kvr;
using namespace kvr::models;

namespace {

constexpr float kThreshold = 0.008856f;  // Y at or below: the linear segment
constexpr float kBucketScale = 127.998046875f;  // 65535 / 512

// u and v from X, Y, Z and the lightness: the chromaticity through the refined
// reciprocal of d = (3 Z + 15 Y) + X (d + 3 for black, so u' = v' = 0).
template <class V>
inline V3<V> luv_chroma(const V3<V>& xyz, V L) {
    const V d = plus3_if_zero((V(3.f) * xyz.c + V(15.f) * xyz.b) + xyz.a);
    const V q = rcp_newton(d);
    const V up = (V(4.f) * xyz.a) * q, vp = (V(9.f) * xyz.b) * q;
    const V l13 = V(13.f) * L;
    return {L, (up - V(0.197839f)) * l13, (vp - V(0.468342f)) * l13};
}

// L, u, v from X, Y, Z and Y's cube root.
template <class V>
inline V3<V> luv_of_root(const V3<V>& xyz, V root) {
    const V L = pick(le(xyz.b, V(kThreshold)), V(903.3f) * xyz.b, root * V(116.f) - V(16.f));
    return luv_chroma(xyz, L);
}

// L, u, v of R, G, B on the unit scale, Y's cube root on the bucket trunc(Y x scale).
template <const Series& S, int N, bool ExactAbove, class V>
inline V3<V> luv_unit(const PowLuv<N>& tab, float scale, V r, V g, V b) {
    const V3<V> xyz = luv_lab_xyz(r, g, b);
    const V y = xyz.b;
    V root = cbrt_table<S>(tab, y, scale);
    if constexpr (ExactAbove) root = cbrt_exact_above<N>(y, V(scale), root);
    return luv_of_root(xyz, root);
}

// ---- 8-bit: codes x 0.003921569, 128-pair table, series to t^4
template <class V>
inline V3<V> luv8_pixel(V r, V g, V b) {
    const V k(0.003921569f);
    return luv8_codes(luv_unit<kSeries4, 128, false>(POW_LUV_128, kBucketScale, r * k, g * k, b * k));
}

// A single pixel stores the low byte of each code (for 8-bit input every code lies
// in 0..255, as in the blocks).
template <bool Bgr>
inline void luv8_single(const u8* s, u8* d) {
    const int ir = Bgr ? 2 : 0, ib = Bgr ? 0 : 2;
    const V3<float> o = luv8_pixel(float(s[ir]), float(s[1]), float(s[ib]));
    d[0] = u8(nearest_i(o.a));
    d[1] = u8(nearest_i(o.b));
    d[2] = u8(nearest_i(o.c));
}

template <bool Bgr>
inline void luv8_row(const u8* src, u8* dst, int width, int channels) {
    row8_blocks<4, false>(
        src, dst, width, channels == 4 ? 4 : 3,
        [](const W3& w) { return float_block8<Bgr>(w, [](auto r, auto g, auto b) { return luv8_pixel(r, g, b); }); },
        fn<luv8_single<Bgr>>);
}

inline int shift9(int j) { return j >> 9; }
inline __m128i shift9(__m128i j) { return _mm_srai_epi32(j, 9); }

// ---- 16-bit: the matrix on the codes, Y scaled to the unit range for the root,
// the 129-pair table by Y >> 9, series to t^6. NearestIndex rounds Y to the
// nearest integer before the shift instead of truncating it.
template <bool NearestIndex, class V>
inline V3<V> luv16_values(V r, V g, V b) {
    const V3<V> xyz = luv_lab_xyz(r, g, b);
    const V y = xyz.b, yn = y * V(1.52590219e-05f);
    const auto j = clamp_bucket(shift9(NearestIndex ? nearest_i(y) : trunc_i(y)), 129);
    V c, rr;
    pair_of(POW_LUV_129, j, c, rr);
    const V root = series_root<kSeries6>(yn, c, rr);
    const V L = pick(le(y, V(580.378f)), V(903.3f) * yn, root * V(116.f) - V(16.f));
    return luv16_codes(luv_chroma(xyz, L));
}
// Blocks: bucket by truncation, L truncated, U and V rounded to nearest.
inline I3 luv16_block(const I3& in) {
    const V3<F4> o = luv16_values<false>(to_f(in.a), to_f(in.b), to_f(in.c));
    return {trunc_i(o.a), nearest_i(o.b), nearest_i(o.c)};
}
// Single pixels: three-channel 16u rows and all 16s rows round the bucket and the
// codes to nearest; four-channel 16u rows truncate both.
template <bool Nearest>
inline std::array<int, 3> luv16_single(int r, int g, int b) {
    const V3<float> o = luv16_values<Nearest>(float(r), float(g), float(b));
    if constexpr (Nearest) return {sat_u16(nearest_i(o.a)), sat_u16(nearest_i(o.b)), sat_u16(nearest_i(o.c))};
    else return {sat_u16(trunc_i(o.a)), sat_u16(trunc_i(o.b)), sat_u16(trunc_i(o.c))};
}

// ---- float: the 129-pair table, series to t^8, exact cube root above the table
// Whole chunks of four-pixel blocks through cbrt_chunks (X and Z carried beside
// Y), the rest through the row's blocks and single pixels.
template <bool Bgr, bool Four>
inline void luv32f_row(const float* src, float* dst, int width) {
    constexpr int ch = Four ? 4 : 3;
    constexpr float scale = Four ? 128.f : kBucketScale;
    const ptrdiff_t done = 8 * cbrt_chunks<F8, 1, kSeries8, 129, true>(
                                   POW_LUV_129, scale, width / 8,
                                   [src](ptrdiff_t i, F8 (&y)[1]) {
                                       const V3<F8> p = load_f8<ch>(src + 8 * ch * i);
                                       const V3<F8> xyz = luv_lab_xyz(Bgr ? p.c : p.a, p.b, Bgr ? p.a : p.c);
                                       y[0] = xyz.b;
                                       return std::array<F8, 2>{xyz.a, xyz.c};
                                   },
                                   [dst](ptrdiff_t i, const std::array<F8, 2>& xz, const F8 (&y)[1], const F8 (&root)[1]) {
                                       store_f8<ch>(dst + 8 * ch * i, luv_of_root(V3<F8>{xz[0], y[0], xz[1]}, root[0]));
                                   });
    row32f_wide(src + ch * done, dst + ch * done, int(width - done), ch, [](auto a, auto g, auto c) {
        return luv_unit<kSeries8, 129, true>(POW_LUV_129, scale, Bgr ? c : a, g, Bgr ? a : c);
    });
}

}  // namespace

KVR_IMPL void q4_localRGBToLUV_8u_C3R(const u8* src, u8* dst, int width, int channels) {
    luv8_row<false>(src, dst, width, channels);
}
KVR_IMPL void q4_localBGRToLUV_8u_C3R(const u8* src, u8* dst, int width, int channels) {
    luv8_row<true>(src, dst, width, channels);
}

// Four-channel 16-bit blocks write whole pixels with the destination's fourth
// element put back; single pixels write three elements.
KVR_IMPL void q4_innerRGBToLUV_16u_C3R(const u16* src, u16* dst, int width, int channels) {
    if (channels == 4) row16<true>(src, dst, width, 4, fn<luv16_block>, fn<luv16_single<false>>);
    else row16<true>(src, dst, width, 3, fn<luv16_block>, fn<luv16_single<true>>);
}
KVR_IMPL void q4_innerRGBToLUV_16s_C3R(const s16* src, s16* dst, int width, int channels) {
    row16<true>(src, dst, width, channels == 4 ? 4 : 3, fn<luv16_block>, fn<luv16_single<true>>);
}

KVR_IMPL void q4_innerRGBToLUV_32f_C3R(const float* src, float* dst, int width) { luv32f_row<false, false>(src, dst, width); }
KVR_IMPL void q4_innerRGBToLUV_32f_AC4R(const float* src, float* dst, int width) { luv32f_row<false, true>(src, dst, width); }
KVR_IMPL void q4_innerBGRToLUV_32f_C3R(const float* src, float* dst, int width) { luv32f_row<true, false>(src, dst, width); }

KVR_IMPL void q4_myRGBToLUV_32f_C3R(const float* src, ptrdiff_t srcStep, float* dst, ptrdiff_t dstStep, ImageSize roi,
                                    int channels, int bgr) {
    void (*k)(const float*, float*, int) = channels == 4 ? q4_innerRGBToLUV_32f_AC4R
                                           : bgr         ? q4_innerBGRToLUV_32f_C3R
                                                         : q4_innerRGBToLUV_32f_C3R;
    for (ptrdiff_t y = 0; y < roi.height; ++y) k(row_at(src, srcStep, y), row_at(dst, dstStep, y), roi.width);
}
