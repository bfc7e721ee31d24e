// Packed Lab row kernels: float and 8-bit in both channel orders, 8-bit BGR to
// 16-bit Lab and back. Blocks of 8 and 4 pixels and single pixels compute alike.
#include "models/cbrt_lanes8.h"
#include "models/kernels_lab.h"
#include "models/lab_luv_rows.h"
#include "models/lab_math.h"

using namespace kvr;
using namespace kvr::models;

namespace {

// ---- forward
template <class V>
inline V3<V> lab8_encode(const V3<V>& o) {
    // Maps L from 0..100 to 0..255 and centres a and b on 128, so white (100, 0, 0) becomes 255,
    // 128, 128. Rounding and clamping are left to the callers' narrowing and stores.
    return {o.a * V(2.55f), o.b + V(128.f), o.c + V(128.f)};
}
template <class V>
inline V3<V> lab8_codes(V r, V g, V b) {
    // The series and scales must equal those of the chunk call in lab8_row, or pixels of one row
    // would differ by the path they take.
    return lab8_encode(lab::from_rgb<kSeries4, lab::k8uScales, false, false>(r, g, b));
}
template <class V>
inline V3<V> lab16_encode(const V3<V>& o) {
    // L = 100 becomes 65535; a and b are shifted before scaling, so 0 lands on 128 * 255 = 32640.
    return {o.a * V(655.35f), (o.b + V(128.f)) * V(255.f), (o.c + V(128.f)) * V(255.f)};
}
template <class V>
inline V3<V> lab16_codes(V r, V g, V b) {
    return lab16_encode(lab::from_rgb<kSeries8Lab16, lab::k8uScales, false, false>(r, g, b));
}

template <bool Bgr>
inline void lab8_row(const u8* src, u8* dst, int width) {
    // The chunk call returns blocks, not pixels, hence the factor 8. It may convert fewer than
    // width / 8 blocks, because it stops at whole chunks.
    const ptrdiff_t done = 8 * lab::from_rgb_chunks<F8, kSeries4, lab::k8uScales, false, false>(
                                   width / 8, [src](ptrdiff_t i) { return rgb_lanes8<Bgr>(load_c3x8(src + 24 * i)); },
                                   [dst](ptrdiff_t i, const V3<F8>& o) {
                                       const Packed p = pack3(narrow8(lab8_encode(o)));
                                       store_c3x8(dst + 24 * i, p.ab, p.cc);
                                   });
    // Moves past the converted pixels, three elements each. The rest can still hold whole blocks
    // of 8: with width 100, at least 4 pixels remain, and more if the last blocks did not fill a
    // chunk.
    src += 3 * done;
    dst += 3 * done;
    width -= int(done);
    row8_blocks<4, false>(
        src, dst, width, 3,
        [](const W3& w) { return float_block8<Bgr>(w, [](auto r, auto g, auto b) { return lab8_codes(r, g, b); }); },
        [](const u8* s, u8* d) {
            // With Bgr, red is byte 2, the same swap rgb_lanes8 makes for blocks.
            store_nearest(d, lab8_codes(float(s[Bgr ? 2 : 0]), float(s[1]), float(s[Bgr ? 0 : 2])));
        });
}

template <bool Bgr>
inline void lab32f_row(const float* src, float* dst, int width) {
    // Float input is not bounded by 1, so values above the table's range take the exact root, and
    // the results are stored unclamped.
    const ptrdiff_t done = 8 * lab::from_rgb_chunks<F8, kSeries8, lab::kFloatScales, false, true>(
                                   width / 8,
                                   [src](ptrdiff_t i) {
                                       const V3<F8> p = load_f8<3>(src + 24 * i);
                                       return Bgr ? V3<F8>{p.c, p.b, p.a} : p;
                                   },
                                   [dst](ptrdiff_t i, const V3<F8>& o) { store_f8<3>(dst + 24 * i, o); });
    // a and c are the first and third samples in memory; this swap has to match the one in the
    // chunk load.
    row32f_wide(src + 3 * done, dst + 3 * done, int(width - done), 3, [](auto a, auto g, auto c) {
        return lab::from_rgb<kSeries8, lab::kFloatScales, false, true>(Bgr ? c : a, g, Bgr ? a : c);
    });
}

// ---- inverse
template <bool Bgr, class V>
inline V3<V> ordered(const V3<V>& rgb) {
    return Bgr ? V3<V>{rgb.c, rgb.b, rgb.a} : rgb;
}

template <bool Bgr>
inline void lab8_inv_row(const u8* src, u8* dst, int width) {
    auto f = [](auto l8, auto a8, auto b8) {
        using V = decltype(l8);
        // Code 255 gives L = 100 and code 128 gives a or b = 0. k8uInv already carries the factor
        // 255, so the results are on the byte scale and go straight to rounding.
        return ordered<Bgr>(lab::to_rgb<lab::k8uInv>(l8 * V(0.39215687f), a8 - V(128.f), b8 - V(128.f)));
    };
    // The source is L, a, b, so blocks load with the swap off; passing Bgr here would exchange L
    // and b. The output order is set inside f.
    row8_blocks<4, false>(
        src, dst, width, 3, [f](const W3& w) { return float_block8<false>(w, f); },
        [f](const u8* s, u8* d) { store_nearest(d, f(float(s[0]), float(s[1]), float(s[2]))); });
}

template <bool Bgr>
inline void lab32f_inv_row(const float* src, float* dst, int width) {
    row32f(src, dst, width, 3, [](auto l, auto a, auto b) { return ordered<Bgr>(lab::to_rgb<lab::kFloatInv>(l, a, b)); });
}

template <class V>
inline V3<V> lab16_to_bgr(V l16, V a16, V b16) {
    // Undoes lab16_encode: 65535 * 0.0015259022 = 100, and 32640 / 255 - 128 = 0.
    const V3<V> rgb = lab::to_rgb<lab::k8uInv>(l16 * V(0.0015259022f), a16 * V(0.003921569f) - V(128.f),
                                               b16 * V(0.003921569f) - V(128.f));
    return {rgb.c, rgb.b, rgb.a};
}

}  // namespace

// by_order passes the flag on as a compile-time constant, so the channel order is settled once per
// call and not at each pixel.
KVR_IMPL void q4_innerBGRToLab_32f_C3R(const float* src, float* dst, int width, int bgr) {
    by_order(bgr, [&](auto o) { lab32f_row<o>(src, dst, width); });
}
KVR_IMPL void q4_innerBGRToLab_8u_C3R(const u8* src, u8* dst, int width, int bgr) {
    by_order(bgr, [&](auto o) { lab8_row<o>(src, dst, width); });
}
KVR_IMPL void q4_innerBGRToLab_8u16u_C3R(const u8* src, u16* dst, int width) {
    const ptrdiff_t done = 8 * lab::from_rgb_chunks<F8, kSeries8Lab16, lab::k8uScales, false, false>(
                                   width / 8, [src](ptrdiff_t i) { return rgb_lanes8<true>(load_c3x8(src + 24 * i)); },
                                   [dst](ptrdiff_t i, const V3<F8>& o) {
                                       const V3<F8> e = lab16_encode(o);
                                       const I8 l = nearest_i(e.a), a = nearest_i(e.b), b = nearest_i(e.c);
                                       // The low halves are pixels 0..3; the high halves, pixels
                                       // 4..7, go 12 elements (4 pixels of 3) further on.
                                       store16x4<false>(dst + 24 * i, 3, I3{l.lo, a.lo, b.lo});
                                       store16x4<false>(dst + 24 * i + 12, 3, I3{l.hi, a.hi, b.hi});
                                   });
    src += 3 * done;
    dst += 3 * done;
    width -= int(done);
    // Parameters follow the B, G, R memory order and are turned round for lab16_codes, matching
    // rgb_lanes8<true> in the chunk load.
    constexpr auto f = [](auto b, auto g, auto r) { return lab16_codes(r, g, b); };
    row_8u16u(src, dst, width, block_nearest(f),
              [f](const u8* s, u16* d) { store_nearest(d, f(float(s[0]), float(s[1]), float(s[2]))); });
}

KVR_IMPL void q4_innerLabToBGR_32f_C3R(const float* src, float* dst, int width, int bgr) {
    by_order(bgr, [&](auto o) { lab32f_inv_row<o>(src, dst, width); });
}
KVR_IMPL void q4_innerLabToBGR_8u_C3R(const u8* src, u8* dst, int width, int bgr) {
    by_order(bgr, [&](auto o) { lab8_inv_row<o>(src, dst, width); });
}
KVR_IMPL void q4_innerLabToBGR_16u8u_C3R(const u16* src, u8* dst, int width) {
    constexpr auto f = [](auto l, auto a, auto b) { return lab16_to_bgr(l, a, b); };
    row_16u8u(src, dst, width, block_nearest(f),
              [f](const u16* s, u8* d) { store_nearest(d, f(float(ld(s)), float(ld(s + 1)), float(ld(s + 2)))); });
}
