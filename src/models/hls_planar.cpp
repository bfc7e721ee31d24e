// 8-bit BGR <-> HLS with planar sides: the row kernels and the export form
// (pointers and plane pointers, steps, size; 0 planes: interleaved).
// Forward: blocks of 4 pixels with unrefined reciprocal estimates and the hue as
// o + rcp_est(d) (n 60); single pixels with refined estimates and the hue as
// (n 60) rcp_newton(d) + o; every result truncated. Inverse: one arithmetic for
// blocks and single pixels, truncated. Alpha planes and bytes are copied unchanged.
#include "models/hls_math.h"
#include "models/hls_shell.h"

#include <type_traits>

using namespace kvr;
using namespace kvr::models;
using namespace kvr::models::hls;

namespace kvr::models::hls {
namespace {

// Four 32-bit lanes per channel: 0..2 colour or HLS in channel order, 3 alpha.
struct Q4 {
    __m128i c[4];
};

// 32-bit lane j takes byte first + j * stride, zero-extended.
constexpr Mask byte_mask(int first, int stride) {
    return make_mask([=](int k) { return k % 4 ? -1 : first + k / 4 * stride; });
}
// Byte k of the result = byte (k % n) * 4 + k / n of the packed register.
constexpr Mask interleave_mask(int n) {
    return make_mask([=](int k) { return k < 4 * n ? (k % n) * 4 + k / n : -1; });
}

// ---- sides
template <int N>  // 3 or 4 interleaved bytes
struct Packed {
    u8* p;
    Q4 load(int x) const {
        const u8* q = p + N * x;
        __m128i v[1];
        load_exact<4 * N>(q, v);
        static constexpr Mask m[4] = {byte_mask(0, N), byte_mask(1, N), byte_mask(2, N), byte_mask(3, N)};
        return {{shuffle(v[0], m[0]), shuffle(v[0], m[1]), shuffle(v[0], m[2]),
                 N == 4 ? shuffle(v[0], m[3]) : _mm_setzero_si128()}};
    }
    void store(int x, const Q4& o) const {
        const __m128i b = _mm_packus_epi16(_mm_packs_epi32(o.c[0], o.c[1]), _mm_packs_epi32(o.c[2], o.c[3]));
        static constexpr Mask m = interleave_mask(N);
        const __m128i v[1] = {shuffle(b, m)};
        store_exact<4 * N>(p + N * x, v);
    }
    void get(int x, int (&v)[4]) const {
        for (int c = 0; c < N; ++c) v[c] = p[N * x + c];
    }
    void put(int x, const int (&v)[4]) const {
        for (int c = 0; c < N; ++c) p[N * x + c] = u8(v[c]);
    }
};

template <int N>  // 3 or 4 planes
struct Planes {
    u8* p[4];
    Q4 load(int x) const {
        Q4 q;
        for (int c = 0; c < 4; ++c) q.c[c] = c < N ? _mm_cvtepu8_epi32(load4(p[c] + x)) : _mm_setzero_si128();
        return q;
    }
    void store(int x, const Q4& o) const {
        const __m128i b = _mm_packus_epi16(_mm_packs_epi32(o.c[0], o.c[1]), _mm_packs_epi32(o.c[2], o.c[3]));
        store4(p[0] + x, b);
        store4(p[1] + x, _mm_srli_si128(b, 4));
        store4(p[2] + x, _mm_srli_si128(b, 8));
        if constexpr (N == 4) store4(p[3] + x, _mm_srli_si128(b, 12));
    }
    void get(int x, int (&v)[4]) const {
        for (int c = 0; c < N; ++c) v[c] = p[c][x];
    }
    void put(int x, const int (&v)[4]) const {
        for (int c = 0; c < N; ++c) p[c][x] = u8(v[c]);
    }
};

// ---- arithmetic; colour side B, G, R
inline Q4 bgr_hls_block(const Q4& in) {
    const Hls<F4> v = forward<false, Order::HueOFirst>(to_f(in.c[2]), to_f(in.c[1]), to_f(in.c[0]), k8);
    return {{trunc_i(v.h), trunc_i(v.l), trunc_i(v.s), in.c[3]}};
}
// The single-pixel arithmetic (refined estimates) on four lanes: the estimate
// instruction gives each lane what it gives one value, so every lane has the
// bits of the one-pixel form.
inline Q4 bgr_hls_pixels(const Q4& in) {
    const Hls<F4> v = forward<true, Order::Pixel>(to_f(in.c[2]), to_f(in.c[1]), to_f(in.c[0]), k8);
    return {{trunc_i(v.h), trunc_i(v.l), trunc_i(v.s), in.c[3]}};
}
inline void bgr_hls_pixel(const int (&in)[4], int (&o)[4]) {
    const Pixel p = forward_pixel(float(in[2]), float(in[1]), float(in[0]), k8);
    o[0] = p.chroma ? trunc_i(p.h) & 255 : 0;
    o[1] = trunc_i(p.l) & 255;
    o[2] = p.chroma ? trunc_i(p.s) & 255 : 0;
    o[3] = in[3];
}

inline Q4 hls_bgr_block(const Q4& in) {
    constexpr float unit = 0.003921569f;
    const V3<F4> v = inverse<false, false>(to_f(in.c[0]) * F4(1.4117647f), to_f(in.c[1]) * F4(unit),
                                           to_f(in.c[2]) * F4(unit));
    const F4 full(255.f);
    return {{trunc_i(v.c * full), trunc_i(v.b * full), trunc_i(v.a * full), in.c[3]}};
}
// The block arithmetic on one lane; S = 0 copies L.
inline void hls_bgr_pixel(const int (&in)[4], int (&o)[4]) {
    o[3] = in[3];
    if (in[2] == 0) {
        o[0] = o[1] = o[2] = in[1];
        return;
    }
    Q4 q;
    for (int c = 0; c < 4; ++c) q.c[c] = _mm_cvtsi32_si128(in[c]);
    const Q4 r = hls_bgr_block(q);
    for (int c = 0; c < 3; ++c) o[c] = clamp_int(_mm_cvtsi128_si32(r.c[c]), 0, 255);
}

template <bool Blocks, class Src, class Dst, class Block, class Pix>
[[gnu::flatten]] inline void planar_row(const Src& s, const Dst& d, int width, Block block, Pix pix) {
    int x = 0;
    if constexpr (Blocks)
        for (; x + 4 <= width; x += 4) d.store(x, block(s.load(x)));
    for (; x < width; ++x) {
        int in[4] = {0, 0, 0, 0}, o[4];
        s.get(x, in);
        pix(in, o);
        d.put(x, o);
    }
}

// The arithmetic as callable types of their own, so that the row templates inline it.
constexpr auto kFwdBlock = [](const Q4& q) { return bgr_hls_block(q); };
constexpr auto kFwdPixels = [](const Q4& q) { return bgr_hls_pixels(q); };
constexpr auto kFwdPixel = [](const int (&in)[4], int (&o)[4]) { bgr_hls_pixel(in, o); };
constexpr auto kInvBlock = [](const Q4& q) { return hls_bgr_block(q); };
constexpr auto kInvPixel = [](const int (&in)[4], int (&o)[4]) { hls_bgr_pixel(in, o); };

template <int N>
inline Planes<N> planes(u8* const* p) {
    Planes<N> r{};
    for (int c = 0; c < N; ++c) r.p[c] = p[c];
    return r;
}
template <int N>
inline Planes<N> planes(const u8* const* p) {
    Planes<N> r{};
    for (int c = 0; c < N; ++c) r.p[c] = const_cast<u8*>(p[c]);
    return r;
}
template <int N>
inline Packed<N> packed(const u8* p) {
    return {const_cast<u8*>(p)};
}

// The side of a row: P planes, or one interleaved row where P is 0.
template <int P, int N, class Ptr>
inline auto side(Ptr p) {
    if constexpr (P == 0) return packed<N>(p);
    else return planes<N>(p);
}
template <int P>
using SrcSide = std::conditional_t<P == 0, const u8*, const u8* const*>;
template <int P>
using DstSide = std::conditional_t<P == 0, u8*, u8* const*>;

// The row kernel of one pair of sides, SP and DP planes (0: interleaved), in
// channel order (B, G, R[, A] or H, L, S[, A]). BGR to HLS from three planes to
// interleaved pixels computes its blocks in the single-pixel form.
template <bool ToHls, int SP, int DP>
void row(SrcSide<SP> s, DstSide<DP> d, int w) {
    constexpr int N = SP > DP ? SP : DP;
    if constexpr (!ToHls) planar_row<true>(side<SP, N>(s), side<DP, N>(d), w, kInvBlock, kInvPixel);
    else if constexpr (SP == 3 && DP == 0) planar_row<true>(side<SP, N>(s), side<DP, N>(d), w, kFwdPixels, kFwdPixel);
    else planar_row<true>(side<SP, N>(s), side<DP, N>(d), w, kFwdBlock, kFwdPixel);
}

// The export: pointers and planes, steps, size, then the rows.
template <bool ToHls, int SP, int DP>
inline Status planar(SrcSide<SP> s, int ss, DstSide<DP> d, int ds, ImageSize r) {
    return planar_rows<SP, DP, row<ToHls, SP, DP>>(s, ss, d, ds, r);
}

}  // namespace
}  // namespace kvr::models::hls

constexpr bool kToHls = true, kToBgr = false;

// The exports: planar<direction, source planes, destination planes> on their
// lines of exports_models_hls_planar.def.
#include "bind/models/exports_models_hls_planar.inc"
