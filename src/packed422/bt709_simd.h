// SIMD building blocks of the BT.709 conversions: pixel layouts, exact loads,
// channel lanes, interleaving stores, the column splits and the 16-bit lane
// arithmetic shared by the forward and inverse kernels.
#pragma once

#include "frame/channels.h"
#include "frame/layout.h"
#include "frame/pixel_io.h"
#include "frame/simd.h"
#include "packed422/bt709_coefs.h"

#include <cstring>

namespace kvr::bt709 {

// The two ways the block arithmetic combines the negative weights of an output:
// add the products of negated weights, or subtract the products of the weights.
// floor(-w v / d) and -floor(w v / d) differ whenever w v / d is not whole.
enum class Form { Negative, Subtracted };

// ---------------------------------------------------------------------------
// Loads and stores that touch exactly the bytes they are given.

using kvr::load4;
using kvr::store2;
using kvr::store4;

// ---------------------------------------------------------------------------
// Channel lanes and interleaving stores, by shuffle masks computed from the layouts.

// Where pixel p of a run lies in a channel register: byte p, or (EO, even and odd
// pixels apart) the even pixels in bytes 0..7 and the odd ones in bytes 8..15.
constexpr int channel_byte(int p, bool eo) { return !eo ? p : (p & 1) ? 8 + p / 2 : p / 2; }

// Byte j of output register k of three-byte pixels B, G, R: mask of channel ch.
constexpr Mask c3_out_mask(int k, int ch, bool eo) {
    return make_mask([=](int j) {
        const int o = 16 * k + j;
        return o % 3 == ch ? channel_byte(o / 3, eo) : -1;
    });
}
template <int K, bool EO = false>
struct C3Out {
    static constexpr Mask b = c3_out_mask(K, 0, EO), g = c3_out_mask(K, 1, EO), r = c3_out_mask(K, 2, EO);
    static __m128i merge(__m128i B, __m128i G, __m128i R) {
        return _mm_or_si128(_mm_or_si128(_mm_shuffle_epi8(B, b.v()), _mm_shuffle_epi8(G, g.v())),
                            _mm_shuffle_epi8(R, r.v()));
    }
};

// N (8 or 16) pixels of B, G, R bytes (lanes 0..N-1 of each register, or with EO
// as channel_byte places them) to an interleaved destination: three bytes per
// pixel, or four with the alpha byte.
template <class L, int N, bool Aligned = false, bool EO = false>
inline void store_pixels(uint8_t* d, __m128i B, __m128i G, __m128i R, __m128i A) {
    static_assert(N == 8 || N == 16);
    if constexpr (L::size == 3) {
        static_assert(!Aligned);
        storeu(d, C3Out<0, EO>::merge(B, G, R));
        if constexpr (N == 16) {
            storeu(d + 16, C3Out<1, EO>::merge(B, G, R));
            storeu(d + 32, C3Out<2, EO>::merge(B, G, R));
        } else {
            storel(d + 16, C3Out<1, EO>::merge(B, G, R));
        }
    } else {
        const __m128i bgLo = _mm_unpacklo_epi8(B, G), raLo = _mm_unpacklo_epi8(R, A);
        const __m128i bgHi = _mm_unpackhi_epi8(B, G), raHi = _mm_unpackhi_epi8(R, A);
        // Four pixels each: 0..3, 4..7, 8..11, 12..15; with EO the even pixels
        // 0..6 and 8..14 (q0, q1), the odd ones 1..7 and 9..15 (q2, q3).
        const __m128i q0 = _mm_unpacklo_epi16(bgLo, raLo), q1 = _mm_unpackhi_epi16(bgLo, raLo);
        const __m128i q2 = _mm_unpacklo_epi16(bgHi, raHi), q3 = _mm_unpackhi_epi16(bgHi, raHi);
        if constexpr (EO) {
            store16<Aligned>(d, _mm_unpacklo_epi32(q0, q2));
            store16<Aligned>(d + 16, _mm_unpackhi_epi32(q0, q2));
            if constexpr (N == 16) {
                store16<Aligned>(d + 32, _mm_unpacklo_epi32(q1, q3));
                store16<Aligned>(d + 48, _mm_unpackhi_epi32(q1, q3));
            }
        } else {
            store16<Aligned>(d, q0);
            store16<Aligned>(d + 16, q1);
            if constexpr (N == 16) {
                store16<Aligned>(d + 32, q2);
                store16<Aligned>(d + 48, q3);
            }
        }
    }
}

// One pixel of an interleaved destination.
template <class L>
inline void store_pixel(uint8_t* d, int b, int g, int r, uint8_t alpha) {
    d[L::b] = uint8_t(b);
    d[L::g] = uint8_t(g);
    d[L::r] = uint8_t(r);
    if constexpr (L::a >= 0) d[L::a] = alpha;
}

// ---------------------------------------------------------------------------
// Column splits: the columns below the returned count take the block arithmetic.

// 16 * floor(w / 16), then `extra` more columns when w mod (2 extra) >= extra.
constexpr int block_cols_16(int w, int extra) { return (w & ~15) + ((w % (2 * extra)) >= extra ? extra : 0); }
// 32 * floor(w / 32), then 8 more columns when w mod 16 >= 8.
constexpr int block_cols_32(int w) { return (w & ~31) + ((w % 16) >= 8 ? 8 : 0); }
static_assert(block_cols_16(28, 4) == 20 && block_cols_16(28, 8) == 24);
static_assert(block_cols_32(48) == 32 && block_cols_32(56) == 40 && block_cols_32(24) == 8);

// ---------------------------------------------------------------------------
// Forward block arithmetic (from B, G, R to Y, Cb, Cr) in 16-bit lanes.

// floor(w S / 2^(16 - Sh)) for sums S: the high half of (S << Sh) * w.
template <int Sh>
inline __m128i mul_sum(__m128i s, int32_t w) {
    return _mm_mulhi_epi16(_mm_slli_epi16(s, Sh), _mm_set1_epi16(int16_t(w)));
}

// Cb and Cr from channel sums (of pairs, Sh 6, or blocks, Sh 5), before saturation.
template <class K, Form F, int Sh>
inline void fwd_chroma(__m128i sB, __m128i sG, __m128i sR, __m128i& cb, __m128i& cr) {
    const __m128i off = _mm_set1_epi16(int16_t(K::bCOff));
    __m128i b, r;
    if constexpr (F == Form::Subtracted) {
        b = _mm_sub_epi16(_mm_sub_epi16(mul_sum<Sh>(sB, K::bcbB), mul_sum<Sh>(sR, K::bcbR)), mul_sum<Sh>(sG, K::bcbG));
        r = _mm_sub_epi16(_mm_sub_epi16(mul_sum<Sh>(sR, K::bcrR), mul_sum<Sh>(sG, K::bcrG)), mul_sum<Sh>(sB, K::bcrB));
    } else {
        b = _mm_add_epi16(_mm_add_epi16(mul_sum<Sh>(sB, K::bcbB), mul_sum<Sh>(sR, -K::bcbR)),
                          mul_sum<Sh>(sG, -K::bcbG));
        r = _mm_add_epi16(_mm_add_epi16(mul_sum<Sh>(sR, K::bcrR), mul_sum<Sh>(sG, -K::bcrG)),
                          mul_sum<Sh>(sB, -K::bcrB));
    }
    cb = _mm_srai_epi16(_mm_add_epi16(b, off), K::bCShift);
    cr = _mm_srai_epi16(_mm_add_epi16(r, off), K::bCShift);
}

// N (4, 8 or 16) pixels as B, G, R byte vectors in pixel order (bytes 0..N-1).
struct Bytes16 {
    __m128i b, g, r;
};
template <class L, int N>
inline Bytes16 channel_bytes(const uint8_t* s) {
    static_assert(N == 4 || N == 8 || N == 16);
    if constexpr (N == 16 && L::size == 3) {
        // Each channel gathered by two variable blends and put in pixel order by one shuffle.
        const auto c = px::c3x16_channels_blendv(s);
        return {c[L::b], c[L::g], c[L::r]};
    } else if constexpr (N == 16) {
        // Four pixels per vector: one shuffle each groups a vector's channels,
        // and unpacks transpose the groups into one vector per channel.
        const RgbBytes c = RgbSource<L>{s}.bytes16(0);
        return {c.b, c.g, c.r};
    } else {
        const auto v = px::load_vecs<N * L::size>(s);
        constexpr auto all = std::make_index_sequence<(N * L::size + 15) / 16>{};
        return {px::gather<L::size, L::b>(v, all), px::gather<L::size, L::g>(v, all),
                px::gather<L::size, L::r>(v, all)};
    }
}

// Luma bytes of the pixels of c, in pixel order. A 16-bit lane of a byte vector
// holds an even pixel in its low byte and the next odd one in its high byte, so
// x << 8 (mul_byte's operand) is the lane shifted left by 8 for the even pixels
// and the lane with its low byte cleared for the odd ones. Each sum stays below
// 2^15 (asserted with the weights), so its luma is 0..255: the even one is the
// lane's low byte and the odd one, shifted up by 8, the high byte.
template <class K>
inline __m128i fwd_luma_bytes(const Bytes16& c) {
    static_assert(K::bYShift == 7);
    const __m128i hi = _mm_set1_epi16(int16_t(0xFF00)), off = _mm_set1_epi16(int16_t(K::bYOff));
    auto sum = [&](__m128i b8, __m128i g8, __m128i r8) {
        return _mm_add_epi16(_mm_add_epi16(_mm_mulhi_epu16(r8, _mm_set1_epi16(int16_t(K::bR))),
                                           _mm_mulhi_epu16(g8, _mm_set1_epi16(int16_t(K::bG)))),
                             _mm_add_epi16(_mm_mulhi_epu16(b8, _mm_set1_epi16(int16_t(K::bB))), off));
    };
    const __m128i se = sum(_mm_slli_epi16(c.b, 8), _mm_slli_epi16(c.g, 8), _mm_slli_epi16(c.r, 8));
    const __m128i so = sum(_mm_and_si128(c.b, hi), _mm_and_si128(c.g, hi), _mm_and_si128(c.r, hi));
    return _mm_or_si128(_mm_srli_epi16(se, 7), _mm_and_si128(_mm_slli_epi16(so, 1), hi));
}

// Sums of adjacent pixel pairs of byte vectors, times 2^Sh (lane j: pixels 2j
// and 2j + 1), by one multiply-add: the pre-shifted sums mul_sum<Sh> takes.
template <int Sh>
inline __m128i pair_sums_shifted(__m128i bytes) {
    static_assert(510 << Sh <= 32767);
    return _mm_maddubs_epi16(bytes, _mm_set1_epi8(char(1 << Sh)));
}

// Cb and Cr from channel sums already shifted left by Sh (fwd_chroma's lanes).
template <class K, Form F>
inline void fwd_chroma_shifted(__m128i sB, __m128i sG, __m128i sR, __m128i& cb, __m128i& cr) {
    fwd_chroma<K, F, 0>(sB, sG, sR, cb, cr);
}

// ---------------------------------------------------------------------------
// Inverse block arithmetic (from Y, Cb, Cr to B, G, R), Q4 in 16-bit lanes.

// Chroma terms of eight samples, each with the rounding 8 folded in.
struct InvTerms {
    __m128i b, g, r;
};

// floor(v w / 512) for a centred sample v: the high half of (v << 7) * w.
inline __m128i mul_c7(__m128i c7, int32_t w) { return _mm_mulhi_epi16(c7, _mm_set1_epi16(int16_t(w))); }

// cb, cr: byte values as 16-bit lanes.
template <class K, Form F>
inline InvTerms inv_terms(__m128i cb, __m128i cr) {
    const __m128i c128 = _mm_set1_epi16(128), rnd = _mm_set1_epi16(8);
    const __m128i cb7 = _mm_slli_epi16(_mm_sub_epi16(cb, c128), 7);
    const __m128i cr7 = _mm_slli_epi16(_mm_sub_epi16(cr, c128), 7);
    InvTerms t;
    t.b = _mm_add_epi16(mul_c7(cb7, K::bBcb), rnd);
    t.r = _mm_add_epi16(mul_c7(cr7, K::bRcr), rnd);
    if constexpr (F == Form::Negative)
        t.g = _mm_add_epi16(_mm_add_epi16(mul_c7(cb7, -K::bGcb), mul_c7(cr7, -K::bGcr)), rnd);
    else t.g = _mm_sub_epi16(_mm_sub_epi16(rnd, mul_c7(cb7, K::bGcb)), mul_c7(cr7, K::bGcr));
    return t;
}

// Each term of samples 0..3 (lo) or 4..7 (hi) repeated for the two pixels it serves.
inline InvTerms dup_lo(const InvTerms& t) {
    return {_mm_unpacklo_epi16(t.b, t.b), _mm_unpacklo_epi16(t.g, t.g), _mm_unpacklo_epi16(t.r, t.r)};
}
inline InvTerms dup_hi(const InvTerms& t) {
    return {_mm_unpackhi_epi16(t.b, t.b), _mm_unpackhi_epi16(t.g, t.g), _mm_unpackhi_epi16(t.r, t.r)};
}

// Q4 luma of full-range Y values in 16-bit lanes.
struct HdtvLuma {
    static __m128i y4(__m128i y) { return _mm_slli_epi16(y, 4); }
};

// B, G, R words of eight pixels (saturated to bytes by the caller's pack).
struct Bgr16 {
    __m128i b, g, r;
};
inline Bgr16 inv_combine(__m128i y4, const InvTerms& t) {
    return {_mm_srai_epi16(_mm_add_epi16(y4, t.b), 4), _mm_srai_epi16(_mm_add_epi16(y4, t.g), 4),
            _mm_srai_epi16(_mm_add_epi16(y4, t.r), 4)};
}

// Sixteen pixels (lo: 0..7, hi: 8..15) to an interleaved destination.
template <class L, bool Aligned = false>
inline void store_bgr16(uint8_t* d, const Bgr16& lo, const Bgr16& hi, __m128i alpha) {
    store_pixels<L, 16, Aligned>(d, _mm_packus_epi16(lo.b, hi.b), _mm_packus_epi16(lo.g, hi.g),
                                 _mm_packus_epi16(lo.r, hi.r), alpha);
}
template <class L, bool Aligned = false>
inline void store_bgr8(uint8_t* d, const Bgr16& p, __m128i alpha) {
    store_pixels<L, 8, Aligned>(d, _mm_packus_epi16(p.b, p.b), _mm_packus_epi16(p.g, p.g), _mm_packus_epi16(p.r, p.r),
                                alpha);
}

}  // namespace kvr::bt709
