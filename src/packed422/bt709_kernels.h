// Row kernels shared by the BT.709 conversions: RGB to planar or semi-planar
// 4:2:0. Each kernel takes the block arithmetic on its block columns and the
// exact arithmetic on the rest.
#pragma once

#include "frame/checks.h"
#include "frame/drivers.h"
#include "frame/pixel_io.h"
#include "packed422/bt709_simd.h"

#include <type_traits>

namespace kvr::bt709 {

// ---------------------------------------------------------------------------
// Exact and block arithmetic sets of the forward conversions.

constexpr int clamp1_254(int v) { return v < 1 ? 1 : v > 254 ? 254 : v; }

// Studio range: nothing needs clamping; the block chroma subtracts its products.
struct CscFwdArith : CscFwd {
    static constexpr Form form = Form::Subtracted;
    static __m128i finish(__m128i bytes) { return bytes; }
    static int y(int r, int g, int b) { return (yR * r + yG * g + yB * b + yOff) >> 16; }
    static int cb420(int sb, int sg, int sr) { return (cbB * sb - cbG * sg - cbR * sr + cOff) >> 18; }
    static int cr420(int sb, int sg, int sr) { return (crR * sr - crG * sg - crB * sb + cOff) >> 18; }
};

// Full-range luma: every output limited to 1..254.
struct HdtvFwdArith : HdtvFwd {
    static constexpr Form form = Form::Subtracted;  // the 4:2:0 blocks
    static __m128i finish(__m128i bytes) {
        return _mm_min_epu8(_mm_max_epu8(bytes, _mm_set1_epi8(1)), _mm_set1_epi8(char(254)));
    }
    static int y(int r, int g, int b) { return clamp1_254((yB * b + yG * g + yR * r + 32768) >> 16); }
    static int cb420(int sb, int sg, int sr) { return clamp1_254((cbB * sb - cbG * sg - cbR * sr + cOff420) >> 18); }
    static int cr420(int sb, int sg, int sr) { return clamp1_254((crR * sr - crG * sg - crB * sb + cOff420) >> 18); }
    static int cb422(int sb, int sg, int sr) { return clamp1_254((cbB * sb - cbG * sg - cbR * sr + cbOff422) >> 17); }
    static int cr422(int sb, int sg, int sr) { return clamp1_254((crR * sr - crG * sg - crB * sb + crOff422) >> 17); }
    static int cb1(int b, int g, int r) { return clamp1_254((cbB * b - cbG * g - cbR * r + cbOff1) >> 16); }
};

// ---------------------------------------------------------------------------
// B, G, R rows (layout L) to 4:2:0: a luma row pair and one chroma row, either
// two planes (c0 Cb, c1 Cr) or one plane of Cb, Cr pairs (Semi, c0 only).
// Block columns: 16 * floor(w / 16), then 4 more (planar) or 8 more (semi-planar)
// columns when w mod 8 >= 4 (w mod 16 >= 8); exact blocks below the even width.
template <class A, class L, bool Semi>
struct Fwd420 {
    // The destination: two luma rows, and Cb and Cr planes or one plane of pairs.
    using Sink = std::conditional_t<Semi, YccPairPlaneSink<2>, YccPlaneSink<2, 2>>;

    // Inlined into the row, as with the row pointers it took before: a call per
    // block would reload the constants.
    template <int N>
    [[gnu::always_inline]] static void block(const uint8_t* s0, const uint8_t* s1, const Sink& o, int x) {
        const Bytes16 a = channel_bytes<L, N>(s0), b = channel_bytes<L, N>(s1);
        o.template luma<N>(0, x, A::finish(fwd_luma_bytes<A>(a)));
        o.template luma<N>(1, x, A::finish(fwd_luma_bytes<A>(b)));
        // Block sums times 32: two pair sums of at most 32 * 510 each.
        auto sums = [](__m128i u, __m128i v) { return _mm_add_epi16(pair_sums_shifted<5>(u), pair_sums_shifted<5>(v)); };
        __m128i cb, cr;
        fwd_chroma_shifted<A, A::form>(sums(a.b, b.b), sums(a.g, b.g), sums(a.r, b.r), cb, cr);
        o.template chroma<N>(x, A::finish(_mm_packus_epi16(cb, cb)), A::finish(_mm_packus_epi16(cr, cr)));
    }

    static void exact(const uint8_t* s0, const uint8_t* s1, const Sink& o, int x) {
        const uint8_t* p[4] = {s0, s0 + L::size, s1, s1 + L::size};
        int sb = 0, sg = 0, sr = 0;
        for (int k = 0; k < 4; ++k) {
            const int b = p[k][L::b], g = p[k][L::g], r = p[k][L::r];
            o.put_luma(k >> 1, x + (k & 1), A::y(r, g, b));
            sb += b;
            sg += g;
            sr += r;
        }
        o.put_chroma(x, A::cb420(sb, sg, sr), A::cr420(sb, sg, sr));
    }

    // c1 is not used for the semi-planar destination.
    static void row(const uint8_t* s0, const uint8_t* s1, uint8_t* y0, uint8_t* y1, uint8_t* c0, uint8_t* c1, int w) {
        constexpr int P = L::size;
        const Sink o = [&] {
            if constexpr (Semi) return Sink{{y0, y1}, c0};
            else return Sink{{y0, y1}, c0, c1};
        }();
        const int bEnd = block_cols_16(w, Semi ? 8 : 4);
        int x = 0;
        for (; x + 16 <= bEnd; x += 16) block<16>(s0 + x * P, s1 + x * P, o, x);
        if (bEnd - x >= 8) {
            block<8>(s0 + x * P, s1 + x * P, o, x);
            x += 8;
        }
        if (bEnd - x >= 4) {
            block<4>(s0 + x * P, s1 + x * P, o, x);
            x += 4;
        }
        for (const int we = w & ~1; x < we; x += 2) exact(s0 + x * P, s1 + x * P, o, x);
    }
};

// ---------------------------------------------------------------------------
// Argument checks and results shared by the 4:2:0 conversions.



}  // namespace kvr::bt709
