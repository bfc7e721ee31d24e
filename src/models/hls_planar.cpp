// 8-bit BGR <-> HLS with planar sides.
// Forward: blocks of 4 pixels with unrefined reciprocal estimates and the hue as
// o + rcp_est(d) (n 60); single pixels with refined estimates and the hue as
// (n 60) rcp_newton(d) + o; every result truncated. Inverse: one arithmetic for
// blocks and single pixels, truncated. Alpha planes and bytes are copied unchanged.
#include "models/hls_math.h"
#include "models/hls_planar.h"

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
        const __m128i v = N == 4 ? loadu(q) : _mm_unpacklo_epi64(loadl(q), load4(q + 8));
        static constexpr Mask m[4] = {byte_mask(0, N), byte_mask(1, N), byte_mask(2, N), byte_mask(3, N)};
        return {
            {shuffle(v, m[0]), shuffle(v, m[1]), shuffle(v, m[2]), N == 4 ? shuffle(v, m[3]) : _mm_setzero_si128()}};
    }
    void store(int x, const Q4& o) const {
        const __m128i b = _mm_packus_epi16(_mm_packs_epi32(o.c[0], o.c[1]), _mm_packs_epi32(o.c[2], o.c[3]));
        static constexpr Mask m = interleave_mask(N);
        const __m128i v = shuffle(b, m);
        u8* q = p + N * x;
        if constexpr (N == 4) {
            storeu(q, v);
        } else {
            storel(q, v);
            store4(q + 8, _mm_srli_si128(v, 8));
        }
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

template <class Src, class Dst>
inline void to_hls(const Src& s, const Dst& d, int w) {
    planar_row<true>(s, d, w, kFwdBlock, kFwdPixel);
}
template <class Src, class Dst>
inline void to_bgr(const Src& s, const Dst& d, int w) {
    planar_row<true>(s, d, w, kInvBlock, kInvPixel);
}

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

}  // namespace

// Row kernels: rows of each side in channel order, then the width.
void bgr_hls_ac4p4(const u8* s, u8* const d[4], int w) { to_hls(packed<4>(s), planes<4>(d), w); }
void bgr_hls_ap4c4(const u8* const s[4], u8* d, int w) { to_hls(planes<4>(s), packed<4>(d), w); }
void bgr_hls_ap4(const u8* const s[4], u8* const d[4], int w) { to_hls(planes<4>(s), planes<4>(d), w); }
void bgr_hls_c3p3(const u8* s, u8* const d[3], int w) { to_hls(packed<3>(s), planes<3>(d), w); }
void bgr_hls_p3c3(const u8* const s[3], u8* d, int w) {
    planar_row<true>(planes<3>(s), packed<3>(d), w, kFwdPixels, kFwdPixel);
}
void bgr_hls_p3(const u8* const s[3], u8* const d[3], int w) { to_hls(planes<3>(s), planes<3>(d), w); }
void hls_bgr_ac4p4(const u8* s, u8* const d[4], int w) { to_bgr(packed<4>(s), planes<4>(d), w); }
void hls_bgr_ap4c4(const u8* const s[4], u8* d, int w) { to_bgr(planes<4>(s), packed<4>(d), w); }
void hls_bgr_ap4(const u8* const s[4], u8* const d[4], int w) { to_bgr(planes<4>(s), planes<4>(d), w); }
void hls_bgr_c3p3(const u8* s, u8* const d[3], int w) { to_bgr(packed<3>(s), planes<3>(d), w); }
void hls_bgr_p3c3(const u8* const s[3], u8* d, int w) { to_bgr(planes<3>(s), packed<3>(d), w); }
void hls_bgr_p3(const u8* const s[3], u8* const d[3], int w) { to_bgr(planes<3>(s), planes<3>(d), w); }

}  // namespace kvr::models::hls
