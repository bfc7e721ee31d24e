// 16-bit and float XYZ and YCC row kernels, in single precision on the codes.
// Each expression is written once over the lane type where the vector blocks and
// the single pixels compute alike; where they differ (the 16-bit YCC forms), the
// two forms are written out apart.
#include "models/kernels_xyz_ycc.h"
#include "models/lanes_wide.h"

using namespace kvr;
using namespace kvr::models;

namespace {

// ---- D65 matrices
template <class V>
V3<V> rgb_to_xyz(V r, V g, V b) {
    return {(V(0.412453f) * r + V(0.35758f) * g) + V(0.180423f) * b,
            (V(0.212671f) * r + V(0.71516f) * g) + V(0.072169f) * b,
            (V(0.019334f) * r + V(0.119193f) * g) + V(0.950227f) * b};
}
template <class V>
V3<V> xyz_to_rgb(V x, V y, V z) {
    return {(V(3.240479f) * x + V(-1.53715f) * y) + V(-0.498535f) * z,
            (V(-0.969256f) * x + V(1.875991f) * y) + V(0.041556f) * z,
            (V(0.055648f) * x + V(-0.204043f) * y) + V(1.057311f) * z};
}

// ---- YCC on the 0..1 scale
template <class V>
V3<V> rgb_to_ycc_f(V r, V g, V b) {
    const V yp = (V(0.299f) * r + V(0.587f) * g) + V(0.114f) * b;
    return {V(0.7132668f) * yp, (b - yp) * V(0.4368627f) + V(0.6117647f), (r - yp) * V(0.53192f) + V(0.5372549f)};
}
template <class V>
V3<V> ycc_to_rgb_f(V y, V c1, V c2) {
    const V k1 = (c1 - V(0.6117647f)) * V(2.2179f), k2 = (c2 - V(0.5372549f)) * V(1.8215f), yl = V(1.3584f) * y;
    return {clamp01_keep_nan(yl + k2), clamp01_keep_nan((yl - V(0.194f) * k1) - V(0.509f) * k2),
            clamp01_keep_nan(yl + k1)};
}

// ---- YCC on the 16-bit scale (offsets 40092 = 156 x 257 and 35209 = 137 x 257)
template <class V>
V3<V> rgb_to_ycc16_block(V r, V g, V b) {
    const V yp = (V(0.299f) * r + V(0.587f) * g) + V(0.114f) * b;
    return {V(0.7132668f) * yp, (b - yp) * V(0.4368627f) + V(40092.f), (r - yp) * V(0.5319216f) + V(35209.f)};
}
// The inverse from Y and the chroma differences d1 = C1 - 40092, d2 = C2 - 35209.
template <class V>
V3<V> ycc16_to_rgb_of(V y, V d1, V d2) {
    const V yl = V(1.3584f) * y, k1 = d1 * V(2.2179f), k2 = d2 * V(1.8215f);
    return {yl + k2, (yl - V(0.194f) * k1) - V(0.509f) * k2, yl + k1};
}
template <class V>
V3<V> ycc16_to_rgb_block(V y, V c1, V c2) {
    return ycc16_to_rgb_of(y, c1 - V(40092.f), c2 - V(35209.f));
}
// The same on 32-bit code lanes, the offsets taken off before the conversion to
// float: codes and offsets are integers below 2^24, so float(C - 40092) is
// float(C) - 40092 exactly (up to the sign of a zero difference, -0.0 in a
// downward rounding mode, which gives the same integer results).
template <bool Nearest>
I3 ycc16_to_rgb_lanes(const I3& in) {
    const V3<F4> o = ycc16_to_rgb_of(to_f(in.a), to_f(_mm_sub_epi32(in.b, _mm_set1_epi32(40092))),
                                     to_f(_mm_sub_epi32(in.c, _mm_set1_epi32(35209))));
    if constexpr (Nearest) return {nearest_i(o.a), nearest_i(o.b), nearest_i(o.c)};
    else return {trunc_i(o.a), trunc_i(o.b), trunc_i(o.c)};
}

using Out3 = std::array<int, 3>;

// Pixel form of one float template, converted by truncation.
template <class F>
auto pixel_trunc(F f) {
    return [f](int a, int b, int c) {
        const V3<float> o = f(float(a), float(b), float(c));
        return Out3{sat_u16(trunc_i(o.a)), sat_u16(trunc_i(o.b)), sat_u16(trunc_i(o.c))};
    };
}

constexpr auto kRgbToXyz = [](auto a, auto b, auto c) { return rgb_to_xyz(a, b, c); };
constexpr auto kXyzToRgb = [](auto a, auto b, auto c) { return xyz_to_rgb(a, b, c); };
constexpr auto kYccToRgb16 = [](auto a, auto b, auto c) { return ycc16_to_rgb_block(a, b, c); };

// RGB to YCC, 16u pixels that finish a row: expanded coefficients, half-up offsets.
Out3 rgb_to_ycc16u_pixel(int ri, int gi, int bi) {
    const float r = float(ri), g = float(gi), b = float(bi);
    return {sat_u16(trunc_i(((0.213267f * r + 0.49999f) + 0.418688f * g) + 0.0813124f * b)),
            sat_u16(trunc_i(((-0.130621f * r + 40092.5f) - 0.256437f * g) + 0.387058f * b)),
            sat_u16(trunc_i(((0.372876f * r + 35209.5f) - 0.312237f * g) - 0.0606389f * b))};
}
// RGB to YCC, 16s pixels that finish a row: the factored form, half-up offsets.
Out3 rgb_to_ycc16s_pixel(int ri, int gi, int bi) {
    const float r = float(ri), g = float(gi), b = float(bi);
    const float yp = (0.299f * r + 0.587f * g) + 0.114f * b;
    return {sat_u16(trunc_i(0.7132668f * yp + 0.49999f)), sat_u16(trunc_i((b - yp) * 0.4368627f + 40092.5f)),
            sat_u16(trunc_i((r - yp) * 0.5319216f + 35209.5f))};
}
// YCC to RGB, 16u pixels that finish a row: the chroma products folded into G.
Out3 ycc16u_to_rgb_pixel(int y, int c1i, int c2i) {
    const float yh = 1.3584f * float(y) + 0.49999f, c1 = float(c1i - 40092), c2 = float(c2i - 35209);
    return {sat_u16(trunc_i(1.8215f * c2 + yh)), sat_u16(trunc_i((yh - 0.4302726f * c1) - 0.9271435f * c2)),
            sat_u16(trunc_i(yh + 2.2179f * c1))};
}

}  // namespace

// ---- RGB to XYZ: blocks write whole 16-bit pixels back with their fourth element;
// float pixels get three stores, Z limited to 0..1 (a NaN Z gives 0).
KVR_IMPL void q4_innerRGBToXYZ_16u_C3R(const u16* src, u16* dst, int width, int channels) {
    row16<true>(src, dst, width, channels, block_trunc(kRgbToXyz), pixel_trunc(kRgbToXyz));
}
KVR_IMPL void q4_innerRGBToXYZ_16s_C3R(const s16* src, s16* dst, int width, int channels) {
    row16<true>(src, dst, width, channels, block_trunc(kRgbToXyz), pixel_trunc(kRgbToXyz));
}
KVR_IMPL void q4_innerRGBToXYZ_32f_C3R(const float* src, float* dst, int width, int channels) {
    row32f(src, dst, width, channels, [](auto r, auto g, auto b) {
        using V = decltype(r);
        V3<V> o = rgb_to_xyz(r, g, b);
        o.c = min_of(max_of(o.c, V(0.f)), V(1.f));
        return o;
    });
}

// ---- XYZ to RGB
KVR_IMPL void q4_innerXYZToRGB_16u_C3R(const u16* src, u16* dst, int width, int channels) {
    row16<true>(src, dst, width, channels, block_trunc(kXyzToRgb), pixel_trunc(kXyzToRgb));
}
KVR_IMPL void q4_innerXYZToRGB_16s_C3R(const s16* src, s16* dst, int width, int channels) {
    row16<true>(src, dst, width, channels, block_trunc(kXyzToRgb), pixel_trunc(kXyzToRgb));
}
KVR_IMPL void q4_innerXYZToRGB_32f_C3R(const float* src, float* dst, int width, int channels) {
    row32f(src, dst, width, channels, [](auto x, auto y, auto z) {
        const auto o = xyz_to_rgb(x, y, z);
        return decltype(o){clamp01_keep_nan(o.a), clamp01_keep_nan(o.b), clamp01_keep_nan(o.c)};
    });
}

// ---- RGB to YCC: no form writes a fourth element.
KVR_IMPL void q4_innerRGBToYCC_16u_C3R(const u16* src, u16* dst, int width, int channels) {
    row16<false>(src, dst, width, channels, block_nearest([](auto a, auto b, auto c) { return rgb_to_ycc16_block(a, b, c); }),
                 fn<rgb_to_ycc16u_pixel>);
}
KVR_IMPL void q4_innerRGBToYCC_16s_C3R(const s16* src, s16* dst, int width, int channels) {
    row16<false>(src, dst, width, channels, block_nearest([](auto a, auto b, auto c) { return rgb_to_ycc16_block(a, b, c); }),
                 fn<rgb_to_ycc16s_pixel>);
}
KVR_IMPL void q4_innerRGBToYCC_32f_C3R(const float* src, float* dst, int width, int channels) {
    row32f(src, dst, width, channels, [](auto r, auto g, auto b) { return rgb_to_ycc_f(r, g, b); });
}

// ---- YCC to RGB: no form writes a fourth element.
KVR_IMPL void q4_innerYCCToRGB_16u_AC4R(const u16* src, u16* dst, int width) {
    row16<false>(src, dst, width, 4, fn<ycc16_to_rgb_lanes<true>>, fn<ycc16u_to_rgb_pixel>);
}
KVR_IMPL void q4_innerYCCToRGB_16u_C3R(const u16* src, u16* dst, int width, int channels) {
    if (channels == 4) {
        q4_innerYCCToRGB_16u_AC4R(src, dst, width);
        return;
    }
    row16<false>(src, dst, width, 3, fn<ycc16_to_rgb_lanes<true>>, fn<ycc16u_to_rgb_pixel>);
}
KVR_IMPL void q4_innerYCCToRGB_16s_C3R(const s16* src, s16* dst, int width, int channels) {
    row16<false>(src, dst, width, channels, fn<ycc16_to_rgb_lanes<false>>, pixel_trunc(kYccToRgb16));
}
KVR_IMPL void q4_innerYCCToRGB_32f_C3R(const float* src, float* dst, int width, int channels) {
    row32f(src, dst, width, channels, [](auto y, auto c1, auto c2) { return ycc_to_rgb_f(y, c1, c2); });
}
