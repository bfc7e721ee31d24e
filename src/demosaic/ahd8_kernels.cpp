// AHD demosaicing, 8-bit: the interior and strip kernels. Both run the row
// pipeline of ahd8_rows.h in vector blocks (16 working columns of the candidate
// stages, 8 map columns, 8 output pixels) and finish each row with the scalar
// rules, which give the same bytes. Only the green stage reads the source: the
// interior kernel's rectangle lies five pixels inside every edge, so it reads
// directly; the strips read rows through the reflection and take the vector
// blocks only where no column needs reflecting. The other stages work on the
// work buffer alone and serve every phase.
//
// Every lane holds the exact integers of the rules: candidate sums in 16-bit
// lanes (within -1020..1020), luma sums below 65536 taken unsigned, chroma sums
// within -28432..28688, chroma distances below 57249 taken unsigned, map sums
// of nine bytes within -36..36 in bytes.
#include "demosaic/ahd8_rows.h"
#include "frame/simd.h"

namespace kvr::ahd8 {
namespace {

inline __m128i lo16(__m128i v) { return _mm_unpacklo_epi8(v, _mm_setzero_si128()); }
inline __m128i hi16(__m128i v) { return _mm_unpackhi_epi8(v, _mm_setzero_si128()); }

// FF at the bytes of a 16-column block from working column j that are green
// sites, for green parity gp.
inline __m128i green_mask(int64_t j, int gp) {
    return ((j & 1) == gp) ? _mm_set1_epi16(0x00FF) : _mm_set1_epi16(int16_t(0xFF00));
}

// Green candidates of 16 sites C from the greens a, b beside them and the
// samples cm, cp two away: (2C - cm - cp) >> 2 plus (a + b) >> 1, clamped
// between a and b.
inline __m128i green16(__m128i C, __m128i cm, __m128i cp, __m128i a, __m128i b) {
    const __m128i lo = _mm_min_epu8(a, b), hi = _mm_max_epu8(a, b);
    auto half = [](__m128i c, __m128i m, __m128i p, __m128i x, __m128i y, __m128i l, __m128i h) {
        const __m128i d = _mm_sub_epi16(_mm_add_epi16(c, c), _mm_add_epi16(m, p));
        __m128i t = _mm_add_epi16(_mm_srai_epi16(d, 2), _mm_srli_epi16(_mm_add_epi16(x, y), 1));
        t = _mm_max_epi16(t, l);
        return _mm_min_epi16(t, h);
    };
    const __m128i t0 = half(lo16(C), lo16(cm), lo16(cp), lo16(a), lo16(b), lo16(lo), lo16(hi));
    const __m128i t1 = half(hi16(C), hi16(cm), hi16(cp), hi16(a), hi16(b), hi16(lo), hi16(hi));
    return _mm_packus_epi16(t0, t1);
}

// Whether source columns c0..c1 lie inside the image, so that a block reads them
// directly.
inline bool inside(const Direct&, int64_t, int64_t) { return true; }
inline bool inside(const Reflected& s, int64_t c0, int64_t c1) { return c0 >= 0 && c1 < s.W; }

template <class Src>
void green_row_v(const Src& src, const Work& wk, const Sites& ss, int64_t x0, int64_t n, int64_t r) {
    const GreenRows g(src, wk, ss, r);
    const int gp = g.gp;
    uint8_t *gh = g.gh, *gv = g.gv, *sh = g.sh, *sv = g.sv;
    const uint8_t *m2 = g.m2, *m1 = g.m1, *z = g.z, *p1 = g.p1, *p2 = g.p2;
    // Source reads of a block: columns c-2 .. c+17 of row r, c .. c+15 of the
    // others, inside the five-pixel halo of the interior.
    int64_t j = 0;
    while (j < n && !inside(src, x0 - 5 + j, x0 - 5 + j)) ++j;
    green_row(src, wk, ss, x0, 0, j, r);
    auto block = [&](int64_t j) {
        const ptrdiff_t c = ptrdiff_t(x0 - 3 + j);
        const __m128i C = loadu(z + c);
        const __m128i H = green16(C, loadu(z + c - 2), loadu(z + c + 2), loadu(z + c - 1), loadu(z + c + 1));
        const __m128i V = green16(C, loadu(m2 + c), loadu(p2 + c), loadu(m1 + c), loadu(p1 + c));
        const __m128i gm = green_mask(j, gp);
        storeu(gh + j, _mm_blendv_epi8(H, C, gm));
        storeu(gv + j, _mm_blendv_epi8(V, C, gm));
        storeu(sh + j, C);
        storeu(sv + j, C);
    };
    for (; j + 16 <= n && inside(src, x0 - 5 + j, x0 + 14 + j); j += 16) block(j);
    // the last columns by one more block ending at the row's end, where its
    // columns need no reflection: the blocks write the same bytes where they overlap
    if (j < n && n >= 16 && inside(src, x0 - 21 + n, x0 - 2 + n)) block(n - 16), j = n;
    green_row(src, wk, ss, x0, j, n, r);
}

// The starts of the 16-column blocks of the colour stages over working columns
// 1..n-2: every 16 columns, and one more block ending at n-2 for the rest. Each
// block reads working columns j-1 .. j+16; where two blocks overlap they write
// the same bytes. None when the row is shorter than a block.
template <class F>
void colour_blocks(int64_t n, F&& f) {
    const int64_t last = n - 17;
    if (last < 1) return;
    for (int64_t j = 1;; j += 16) {
        if (j >= last) {
            f(last, -1);
            return;
        }
        f(j, j + 16 <= last ? j + 16 : last);
    }
}

// Own colour of 16 columns from j of candidate d's sample copy, in place:
// green sites get S + ((s-1 - g-1) + (s+1 - g+1)) >> 1, saturated; red and blue
// sites are stored back unchanged. The next block's sample bytes are loaded
// before this block's store (they are red and blue sites, which no store
// changes, or green sites, which the next block recomputes).
void own_colour_v(const Work& wk, const Sites& ss, int d, int64_t n, int64_t r) {
    const int gp = ss.green_parity(r);
    const uint8_t* g = wk.green(r, d);
    uint8_t* s = wk.plane(r, ss.red_row(r) ? 0 : 1, d);
    if (n - 17 < 1) return own_colour(wk, ss, d, 1, n - 2, r);
    __m128i sL = loadu(s), s0 = loadu(s + 1), sR = loadu(s + 2);
    colour_blocks(n, [&](int64_t j, int64_t next) {
        const __m128i gL = loadu(g + j - 1), gR = loadu(g + j + 1), g0 = loadu(g + j);
        auto half = [](__m128i a, __m128i ga, __m128i b, __m128i gb, __m128i c) {
            const __m128i D = _mm_add_epi16(_mm_sub_epi16(a, ga), _mm_sub_epi16(b, gb));
            return _mm_add_epi16(_mm_srai_epi16(D, 1), c);
        };
        const __m128i v0 = half(lo16(sL), lo16(gL), lo16(sR), lo16(gR), lo16(g0));
        const __m128i v1 = half(hi16(sL), hi16(gL), hi16(sR), hi16(gR), hi16(g0));
        const __m128i out = _mm_blendv_epi8(s0, _mm_packus_epi16(v0, v1), green_mask(j, gp));
        if (next > 0) sL = loadu(s + next - 1), s0 = loadu(s + next), sR = loadu(s + next + 1);
        storeu(s + j, out);
    });
}

// Other colour of 16 columns from j for candidate d. With V(x) the sum of the
// sample-minus-green differences above and below column x: green sites get
// G + V(x) >> 1, red and blue sites G + (V(x-1) + V(x+1)) >> 2, saturated.
void other_colour_v(const Work& wk, const Sites& ss, int d, int64_t n, int64_t r) {
    const OtherRows w(wk, ss, d, r);
    const int gp = w.gp;
    const uint8_t *g = w.g, *gm = w.gm, *gq = w.gq, *om = w.om, *oq = w.oq;
    uint8_t* o = w.o;
    if (n - 17 < 1) return other_colour(wk, ss, d, 1, n - 2, r);
    colour_blocks(n, [&](int64_t j, int64_t) {
        // V of columns j-1 .. j+14 and j+1 .. j+16; V of j .. j+15 from both
        __m128i V[3][2];
        for (int k = 0; k < 2; ++k) {
            const int64_t x = j - 1 + 2 * k;
            const __m128i a = loadu(om + x), ga = loadu(gm + x), b = loadu(oq + x), gb = loadu(gq + x);
            V[2 * k][0] = _mm_add_epi16(_mm_sub_epi16(lo16(a), lo16(ga)), _mm_sub_epi16(lo16(b), lo16(gb)));
            V[2 * k][1] = _mm_add_epi16(_mm_sub_epi16(hi16(a), hi16(ga)), _mm_sub_epi16(hi16(b), hi16(gb)));
        }
        V[1][0] = _mm_alignr_epi8(V[0][1], V[0][0], 2);
        V[1][1] = _mm_alignr_epi8(V[2][1], V[2][0], 14);
        const __m128i g0 = loadu(g + j);
        const __m128i G0 = lo16(g0), G1 = hi16(g0);
        const __m128i atGreen = _mm_packus_epi16(_mm_add_epi16(_mm_srai_epi16(V[1][0], 1), G0),
                                                 _mm_add_epi16(_mm_srai_epi16(V[1][1], 1), G1));
        const __m128i atSite =
            _mm_packus_epi16(_mm_add_epi16(_mm_srai_epi16(_mm_add_epi16(V[0][0], V[2][0]), 2), G0),
                             _mm_add_epi16(_mm_srai_epi16(_mm_add_epi16(V[0][1], V[2][1]), 2), G1));
        storeu(o + j, _mm_blendv_epi8(atSite, atGreen, green_mask(j, gp)));
    });
}

// Luma and chroma of 8 working columns, 16-bit lanes.
struct Tri {
    __m128i y, cb, cr;
};
inline Tri tri8(const uint8_t* R, const uint8_t* G, const uint8_t* B) {
    const __m128i r = loadl(R), g = loadl(G), b = loadl(B);
    const __m128i rg = _mm_unpacklo_epi8(r, g), bg = _mm_unpacklo_epi8(b, g);
    const __m128i bk = _mm_unpacklo_epi8(b, _mm_set1_epi8(char(128)));  // (B, 128) pairs
    auto pairs = [](__m128i v, int a, int c) {
        return _mm_maddubs_epi16(v, _mm_set1_epi16(int16_t((c << 8) | (a & 0xFF))));
    };
    // Luma 2 (33R + 64G) + (25B + G) + 128: parts within int16, the sum below
    // 65536, exact modulo 2^16 and shifted unsigned.
    const __m128i y = _mm_srli_epi16(
        _mm_add_epi16(_mm_slli_epi16(pairs(rg, 33, 64), 1), _mm_add_epi16(pairs(bg, 25, 1), _mm_set1_epi16(128))), 8);
    // Chroma (-38R - 74G) + (112B + 128) and (112R - 94G) + (-18B + 128): every
    // part and sum within int16.
    const __m128i cb = _mm_srai_epi16(_mm_add_epi16(pairs(rg, -38, -74), pairs(bk, 112, 1)), 8);
    const __m128i cr = _mm_srai_epi16(_mm_add_epi16(pairs(rg, 112, -94), pairs(bk, -18, 1)), 8);
    return {y, cb, cr};
}
inline Tri tri_at(const Work& wk, int64_t q, int d, int64_t j) {
    return tri8(wk.plane(q, 0, d) + j, wk.green(q, d) + j, wk.plane(q, 1, d) + j);
}
inline Tri shifted(const Tri& next, const Tri& prev, int lanes) {
    switch (lanes) {
    case 1: return {_mm_alignr_epi8(next.y, prev.y, 2), _mm_alignr_epi8(next.cb, prev.cb, 2), _mm_alignr_epi8(next.cr, prev.cr, 2)};
    default: return {_mm_alignr_epi8(next.y, prev.y, 4), _mm_alignr_epi8(next.cb, prev.cb, 4), _mm_alignr_epi8(next.cr, prev.cr, 4)};
    }
}

// Luma difference and chroma distance of a neighbour from the centre, in
// unsigned 16-bit lanes: each chroma difference is at most 224 in size, so each
// square is exact in the low 16 bits of the product, and no two colours lie
// farther apart than 57248 (148^2 + 188^2, the largest over all pairs of 8-bit
// colours), so the sum is exact too.
struct D16 {
    __m128i dy, dc;
};
inline D16 d16(const Tri& n, const Tri& p) {
    const __m128i db = _mm_sub_epi16(n.cb, p.cb), dr = _mm_sub_epi16(n.cr, p.cr);
    return {_mm_abs_epi16(_mm_sub_epi16(n.y, p.y)),
            _mm_add_epi16(_mm_mullo_epi16(db, db), _mm_mullo_epi16(dr, dr))};
}

// Luma and chroma of both candidates at map columns m..m+7 of row r and around
// them (t[d]: centre, left, right, upper, lower; d 0 horizontal), loaded
// directly: working columns up to m+10.
inline void tris_at(const Work& wk, int64_t r, int64_t m, Tri (&t)[2][5]) {
    for (int d = 0; d < 2; ++d) {
        t[d][0] = tri_at(wk, r, d, m + 2);
        t[d][1] = tri_at(wk, r, d, m + 1);
        t[d][2] = tri_at(wk, r, d, m + 3);
        t[d][3] = tri_at(wk, r - 1, d, m + 2);
        t[d][4] = tri_at(wk, r + 1, d, m + 2);
    }
}

// Map values of map columns m..m+7 of row r from the differences of both
// candidates (dd[d][k], d 0 horizontal, k left, right, upper, lower).
inline __m128i map8(const D16 (&dd)[2][4]) {
    const __m128i epsY = _mm_min_epi16(_mm_max_epi16(dd[0][0].dy, dd[0][1].dy), _mm_max_epi16(dd[1][2].dy, dd[1][3].dy));
    const __m128i epsC = _mm_min_epu16(_mm_max_epu16(dd[0][0].dc, dd[0][1].dc), _mm_max_epu16(dd[1][2].dc, dd[1][3].dc));
    // a neighbour fails where a difference exceeds its threshold: a non-zero
    // saturated subtraction; count H - count V = (failures of V) - (failures of H)
    __m128i map = _mm_setzero_si128();
    for (int d = 0; d < 2; ++d)
        for (int k = 0; k < 4; ++k) {
            const __m128i over = _mm_or_si128(_mm_subs_epu16(dd[d][k].dy, epsY), _mm_subs_epu16(dd[d][k].dc, epsC));
            const __m128i pass = _mm_cmpeq_epi16(over, _mm_setzero_si128());
            map = d ? _mm_sub_epi16(map, pass) : _mm_add_epi16(map, pass);
        }
    return _mm_sub_epi16(_mm_setzero_si128(), map);
}

// Map row of r at map columns 0..w+1: 8 columns per block while the block's
// reads (working columns up to m+16) stay within the row, the window sliding by
// 8 columns (the right-hand differences of one block give the left-hand ones of
// the next, one lane on); the last columns in one block of direct loads.
void map_row_v(const Work& wk, int64_t w, int64_t r) {
    const int64_t mb = w + 2, n = w + 6;
    int8_t* out = wk.map(r);
    int64_t m = 0;
    if (m + 17 <= n) {
        Tri prev[2] = {tri_at(wk, r, 0, 1), tri_at(wk, r, 1, 1)};
        D16 right[2];
        for (; m + 8 <= mb && m + 17 <= n; m += 8) {
            D16 dd[2][4];
            for (int d = 0; d < 2; ++d) {
                const Tri next = tri_at(wk, r, d, m + 9);
                const Tri P = shifted(next, prev[d], 1);
                const D16 rd = d16(shifted(next, prev[d], 2), P);
                dd[d][0] = m == 0 ? d16(prev[d], P)
                                  : D16{_mm_alignr_epi8(rd.dy, right[d].dy, 14), _mm_alignr_epi8(rd.dc, right[d].dc, 14)};
                dd[d][1] = rd;
                dd[d][2] = d16(tri_at(wk, r - 1, d, m + 2), P);
                dd[d][3] = d16(tri_at(wk, r + 1, d, m + 2), P);
                right[d] = rd;
                prev[d] = next;
            }
            const __m128i map = map8(dd);
            storel(out + m, _mm_packs_epi16(map, map));
        }
    }
    if (m < mb && n >= 11) {
        // the last 8 columns in one block of direct loads (working columns up to
        // w+4, or 10 in a row of 11), rewriting the same bytes where it overlaps;
        // a map row of 7 stores 7 bytes
        const int64_t e = std::max<int64_t>(mb - 8, 0);
        if (m < e) map_row(wk, m, e, r);
        Tri t[2][5];
        tris_at(wk, r, e, t);
        D16 dd[2][4];
        for (int d = 0; d < 2; ++d)
            for (int k = 0; k < 4; ++k) dd[d][k] = d16(t[d][k + 1], t[d][0]);
        const __m128i map = map8(dd);
        if (mb >= 8) storel(out + e, _mm_packs_epi16(map, map));
        else store_n(out, _mm_packs_epi16(map, map), size_t(mb));
        return;
    }
    map_row(wk, m, mb, r);
}

// Output row r: 8 pixels per block, the zero-vote rule resolved inside the block
// by a prefix scan seeded with the carried decision, the rest scalar.
void vote_row_v(const Work& wk, int64_t w, int64_t r, uint8_t* out) {
    const VoteRows v(wk, r);
    const int8_t *m0 = v.m0, *m1 = v.m1, *m2 = v.m2;
    const uint8_t* const* R = v.R;
    const uint8_t* const* G = v.G;
    const uint8_t* const* B = v.B;
    const __m128i zero = _mm_setzero_si128();
    const __m128i rg0 = _mm_setr_epi8(0, 8, -1, 1, 9, -1, 2, 10, -1, 3, 11, -1, 4, 12, -1, 5);
    const __m128i b0 = _mm_setr_epi8(-1, -1, 0, -1, -1, 1, -1, -1, 2, -1, -1, 3, -1, -1, 4, -1);
    const __m128i rg1 = _mm_setr_epi8(13, -1, 6, 14, -1, 7, 15, -1, -1, -1, -1, -1, -1, -1, -1, -1);
    const __m128i b1 = _mm_setr_epi8(-1, 5, -1, -1, 6, -1, -1, 7, -1, -1, -1, -1, -1, -1, -1, -1);
    __m128i carried = zero;  // horizontal
    int64_t i = 0;
    for (; i + 8 <= w; i += 8) {
        // nine map bytes per pixel, each -4..4: the sum fits a byte
        __m128i S = zero;
        for (int k = 0; k < 3; ++k)
            S = _mm_add_epi8(S, _mm_add_epi8(_mm_add_epi8(loadl(m0 + i + k), loadl(m1 + i + k)), loadl(m2 + i + k)));
        __m128i z = _mm_cmpeq_epi8(S, zero);
        __m128i dec = _mm_andnot_si128(z, _mm_cmpgt_epi8(zero, S));
        // lane k with a zero sum takes lane k - s, the carried decision before lane 0
        for (int s : {1, 2, 4}) {
            __m128i from, zfrom;
            if (s == 1) from = _mm_alignr_epi8(dec, carried, 15), zfrom = _mm_slli_si128(z, 1);
            else if (s == 2) from = _mm_alignr_epi8(dec, carried, 14), zfrom = _mm_slli_si128(z, 2);
            else from = _mm_alignr_epi8(dec, carried, 12), zfrom = _mm_slli_si128(z, 4);
            dec = _mm_blendv_epi8(dec, from, z);
            z = _mm_and_si128(z, zfrom);
        }
        carried = _mm_shuffle_epi8(dec, _mm_set1_epi8(7));
        const int64_t j = i + 3;
        const __m128i r8 = _mm_blendv_epi8(loadl(R[0] + j), loadl(R[1] + j), dec);
        const __m128i g8 = _mm_blendv_epi8(loadl(G[0] + j), loadl(G[1] + j), dec);
        const __m128i b8 = _mm_blendv_epi8(loadl(B[0] + j), loadl(B[1] + j), dec);
        const __m128i rg = _mm_unpacklo_epi64(r8, g8);
        storeu(out + 3 * i, _mm_or_si128(_mm_shuffle_epi8(rg, rg0), _mm_shuffle_epi8(b8, b0)));
        storel(out + 3 * i + 16, _mm_or_si128(_mm_shuffle_epi8(rg, rg1), _mm_shuffle_epi8(b8, b1)));
    }
    int c = (_mm_cvtsi128_si32(carried) & 0xFF) ? -1 : 1;
    vote_row(wk, i, w, r, out, c);
}

// One kernel call over rectangle rc whose origin has phase code `phase`.
template <class Src>
void vector_rows(const Src& src, const Rect& rc, int phase, uint8_t* pDst, ptrdiff_t dstStep, uint8_t* pTmpBuf,
                 ptrdiff_t tmpStep) {
    ahd::pipeline<Work>(
        rc, phase, pDst, dstStep, pTmpBuf, tmpStep,
        [&](const auto& s, int64_t r) { green_row_v(src, s.wk, s.ss, s.x0, s.n, r); },
        [](const auto& s, int64_t r) {
            for (int d = 0; d < 2; ++d) own_colour_v(s.wk, s.ss, d, s.n, r);
            for (int d = 0; d < 2; ++d) other_colour_v(s.wk, s.ss, d, s.n, r);
        },
        [](const auto& s, int64_t r) { map_row_v(s.wk, s.w, r); },
        [](const auto& s, int64_t r, uint8_t* out) { vote_row_v(s.wk, s.w, r, out); });
}

}  // namespace

void q4_localIntAHD_8u(const uint8_t* pSrc, ptrdiff_t srcStep, const Rect& rc, uint8_t* pDst, ptrdiff_t dstStep,
                       uint8_t* pTmpBuf, ptrdiff_t tmpStep) {
    vector_rows(Direct{pSrc, srcStep}, rc, 0, pDst, dstStep, pTmpBuf, tmpStep);
}

void q4_localAHD_8u(const uint8_t* pSrc, ptrdiff_t srcStep, const Rect& rc, uint8_t* pDst, ptrdiff_t dstStep,
                    uint8_t* pTmpBuf, ptrdiff_t tmpStep, int phase, int64_t W, int64_t H) {
    if (phase < 0 || phase > 3) return;
    vector_rows(Reflected{pSrc, srcStep, W, H}, rc, phase, pDst, dstStep, pTmpBuf, tmpStep);
}

}  // namespace kvr::ahd8
