// AHD demosaicing, 16-bit: the per-pixel rules and the row pipeline over the
// work buffer, shared by the strip and interior kernels. Stage b and the map run
// in vector blocks in both kernels (they read the work buffer only), stage a in
// vector blocks where the source is read directly; every vector form gives the
// scalar rule's values, and the scalar rules finish each row. Pointers need no
// alignment: samples move with 2-byte copies and unaligned vector loads and
// stores, every address is formed in bytes at pointer width.
#pragma once

#include "demosaic/ahd_rules.h"
#include "frame/base.h"
#include "frame/layout.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <type_traits>

#include <smmintrin.h>

namespace kvr::ahd16 {

inline int ld(const char* p) {
    uint16_t v;
    std::memcpy(&v, p, 2);
    return v;
}
inline void st(char* p, int v) {
    const uint16_t t = uint16_t(v);
    std::memcpy(p, &t, 2);
}

using namespace ahd;
using Direct = ahd::Direct<char>;
using Reflected = ahd::Reflected<char>;
// Candidate 1 horizontal, 0 vertical.
using Work = ahd::Work<char, char, 1>;

// Green candidate at a red or blue site from the two greens a, b beside it and
// the same-colour samples cm, cp two away along the same direction.
inline int green_candidate(int C, int a, int b, int cm, int cp) {
    const int v = ((a + b) >> 1) + (((C - cm) - (cp - C)) >> 2);
    return std::clamp(v, std::min(a, b), std::max(a, b));
}

// Map value with candidate 1 horizontal (0 vertical); squared chroma distances
// of saturated colours pass 2^31.
inline int map_value(const Ycc (&w)[3][3][2]) { return ahd::map_value<int64_t, 1>(w); }

// Stage a of row r: the green candidates of both directions and the raw sample
// in both native-colour planes, window columns 0..n-1.
template <class Src>
void stage_a(const Src& src, const Work& wk, const Sites& ss, int64_t x0, int64_t j0, int64_t n, int64_t r) {
    const int nat = ss.red_row(r) ? 0 : 1;
    const int gp = ss.green_parity(r);
    char* gv = wk.green(r, 0);
    char* gh = wk.green(r, 1);
    char* nv = wk.plane(r, nat, 0);
    char* nh = wk.plane(r, nat, 1);
    const char* m2 = src.row(r - 2);
    const char* m1 = src.row(r - 1);
    const char* z = src.row(r);
    const char* p1 = src.row(r + 1);
    const char* p2 = src.row(r + 2);
    auto S = [&](const char* row, int64_t c) { return ld(row + 2 * src.col(c)); };
    for (int64_t j = j0; j < n; ++j) {
        const int64_t c = x0 - 3 + j;
        const int C = S(z, c);
        st(nh + 2 * j, C);
        st(nv + 2 * j, C);
        if ((j & 1) == gp) {
            st(gh + 2 * j, C);
            st(gv + 2 * j, C);
        } else {
            st(gh + 2 * j, green_candidate(C, S(z, c - 1), S(z, c + 1), S(z, c - 2), S(z, c + 2)));
            st(gv + 2 * j, green_candidate(C, S(m1, c), S(p1, c), S(m2, c), S(p2, c)));
        }
    }
}

// Stage b of row r at window columns j0..j1: the native colour at the green
// sites, then the other colour everywhere, each direction from its own greens.
inline void stage_b_scalar(const Work& wk, const Sites& ss, int64_t j0, int64_t j1, int64_t r) {
    const int nat = ss.red_row(r) ? 0 : 1;
    const int oth = 1 - nat;
    const int gp = ss.green_parity(r);
    for (int d = 1; d >= 0; --d) {
        const char* g = wk.green(r, d);
        char* nv = wk.plane(r, nat, d);
        for (int64_t j = j0 + ((j0 & 1) != gp); j <= j1; j += 2) {
            const int diff = ld(nv + 2 * (j - 1)) - ld(g + 2 * (j - 1)) + ld(nv + 2 * (j + 1)) - ld(g + 2 * (j + 1));
            st(nv + 2 * j, sat_u16(ld(g + 2 * j) + (diff >> 1)));
        }
    }
    for (int d = 1; d >= 0; --d) {
        const char* g = wk.green(r, d);
        const char* gm = wk.green(r - 1, d);
        const char* gq = wk.green(r + 1, d);
        const char* om = wk.plane(r - 1, oth, d);
        const char* oq = wk.plane(r + 1, oth, d);
        char* o = wk.plane(r, oth, d);
        auto L = [](const char* p, int64_t j) { return ld(p + 2 * j); };
        for (int64_t j = j0; j <= j1; ++j) {
            int v;
            if ((j & 1) == gp) {
                v = L(g, j) + ((L(om, j) + L(oq, j) - L(gm, j) - L(gq, j)) >> 1);
            } else {
                const int s = L(om, j - 1) + L(om, j + 1) + L(oq, j - 1) + L(oq, j + 1);
                const int gs = L(gm, j - 1) + L(gm, j + 1) + L(gq, j - 1) + L(gq, j + 1);
                v = L(g, j) + ((s - gs) >> 2);
            }
            st(o + 2 * j, sat_u16(v));
        }
    }
}

// ---- Vector forms of stages a and b: eight columns in two halves of 32-bit
// lanes, saturated and packed back exactly as the scalar rules. ----

struct V8 {
    __m128i lo, hi;
};
inline V8 ld8(const char* p) {
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    return {_mm_cvtepu16_epi32(v), _mm_unpackhi_epi16(v, _mm_setzero_si128())};
}
inline V8 operator+(V8 a, V8 b) { return {_mm_add_epi32(a.lo, b.lo), _mm_add_epi32(a.hi, b.hi)}; }
inline V8 operator-(V8 a, V8 b) { return {_mm_sub_epi32(a.lo, b.lo), _mm_sub_epi32(a.hi, b.hi)}; }
template <int k>
inline V8 shr(V8 a) {
    return {_mm_srai_epi32(a.lo, k), _mm_srai_epi32(a.hi, k)};
}
inline __m128i sat_pack(V8 a) { return _mm_packus_epi32(a.lo, a.hi); }
inline void st8(char* p, __m128i v) { _mm_storeu_si128(reinterpret_cast<__m128i*>(p), v); }
inline __m128i ldu(const char* p) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p)); }
// Lanes of the green sites of a block that starts at an even window column.
inline __m128i green_lanes(int gp) {
    return gp ? _mm_set_epi16(-1, 0, -1, 0, -1, 0, -1, 0) : _mm_set_epi16(0, -1, 0, -1, 0, -1, 0, -1);
}

// Green candidates of eight sites from the greens a, b beside them and the
// same-colour samples cm, cp two away (all rows of eight samples).
inline __m128i green8(__m128i C, __m128i a, __m128i b, __m128i cm, __m128i cp) {
    const __m128i half = _mm_add_epi16(_mm_and_si128(a, b), _mm_srli_epi16(_mm_xor_si128(a, b), 1));
    const __m128i z = _mm_setzero_si128();
    auto w = [&](__m128i v) { return V8{_mm_cvtepu16_epi32(v), _mm_unpackhi_epi16(v, z)}; };
    const V8 c = w(C);
    const V8 v = w(half) + shr<2>((c - w(cm)) - (w(cp) - c));
    return _mm_min_epu16(_mm_max_epu16(sat_pack(v), _mm_min_epu16(a, b)), _mm_max_epu16(a, b));
}

// Stage a of row r through direct source rows, blocks of eight window columns,
// the rest by the scalar rule.
inline void stage_a_direct(const Direct& src, const Work& wk, const Sites& ss, int64_t x0, int64_t n, int64_t r) {
    const int nat = ss.red_row(r) ? 0 : 1;
    const __m128i gm = green_lanes(ss.green_parity(r));
    char* gv = wk.green(r, 0);
    char* gh = wk.green(r, 1);
    char* nv = wk.plane(r, nat, 0);
    char* nh = wk.plane(r, nat, 1);
    const char* z = src.row(r) + 2 * (x0 - 3);
    const char* m1 = src.row(r - 1) + 2 * (x0 - 3);
    const char* m2 = src.row(r - 2) + 2 * (x0 - 3);
    const char* p1 = src.row(r + 1) + 2 * (x0 - 3);
    const char* p2 = src.row(r + 2) + 2 * (x0 - 3);
    int64_t j = 0;
    for (; j + 8 <= n; j += 8) {
        const ptrdiff_t o = 2 * j;
        const __m128i C = ldu(z + o);
        st8(nh + o, C);
        st8(nv + o, C);
        const __m128i h = green8(C, ldu(z + o - 2), ldu(z + o + 2), ldu(z + o - 4), ldu(z + o + 4));
        const __m128i v = green8(C, ldu(m1 + o), ldu(p1 + o), ldu(m2 + o), ldu(p2 + o));
        st8(gh + o, _mm_blendv_epi8(h, C, gm));
        st8(gv + o, _mm_blendv_epi8(v, C, gm));
    }
    stage_a(src, wk, ss, x0, j, n, r);
}

// Stage b of row r at window columns j0..j1: blocks of eight from the even column
// j0 + 1 while a block and its neighbours lie inside, the rest by the scalar rule.
inline void stage_b(const Work& wk, const Sites& ss, int64_t j0, int64_t j1, int64_t r) {
    const int nat = ss.red_row(r) ? 0 : 1;
    const int oth = 1 - nat;
    const int gp = ss.green_parity(r);
    // the first block starts at the even column j0 + 1 so that lane k is column j + k
    int64_t j = j0 + 1, jend = j;
    for (; j + 7 <= j1; j += 8) jend = j + 8;
    if (jend == j0 + 1) return stage_b_scalar(wk, ss, j0, j1, r);
    const __m128i gm = green_lanes(gp);
    for (int d = 1; d >= 0; --d) {
        const char* g = wk.green(r, d);
        char* nv = wk.plane(r, nat, d);
        const char* gmr = wk.green(r - 1, d);
        const char* gpr = wk.green(r + 1, d);
        const char* om = wk.plane(r - 1, oth, d);
        const char* op = wk.plane(r + 1, oth, d);
        char* o = wk.plane(r, oth, d);
        for (int64_t k = j0 + 1; k < jend; k += 8) {
            const ptrdiff_t q = 2 * k;
            const V8 G = ld8(g + q);
            const V8 nat8 = G + shr<1>((ld8(nv + q - 2) - ld8(g + q - 2)) + (ld8(nv + q + 2) - ld8(g + q + 2)));
            st8(nv + q, _mm_blendv_epi8(ldu(nv + q), sat_pack(nat8), gm));
            const V8 atg = G + shr<1>((ld8(om + q) + ld8(op + q)) - (ld8(gmr + q) + ld8(gpr + q)));
            const V8 sd = (ld8(om + q - 2) + ld8(om + q + 2)) + (ld8(op + q - 2) + ld8(op + q + 2));
            const V8 gd = (ld8(gmr + q - 2) + ld8(gmr + q + 2)) + (ld8(gpr + q - 2) + ld8(gpr + q + 2));
            const V8 atn = G + shr<2>(sd - gd);
            st8(o + q, _mm_blendv_epi8(sat_pack(atn), sat_pack(atg), gm));
        }
    }
    stage_b_scalar(wk, ss, j0, j0, r);
    if (jend <= j1) stage_b_scalar(wk, ss, jend, j1, r);
}

// The candidate planes of one row and direction: R, G, B.
struct Planes {
    const char* p[3];
    Ycc ycc_at(int64_t j) const { return ycc(ld(p[0] + 2 * j), ld(p[1] + 2 * j), ld(p[2] + 2 * j)); }
};
inline Planes planes(const Work& wk, int64_t r, int d) {
    return {{wk.plane(r, 0, d), wk.green(r, d), wk.plane(r, 1, d)}};
}

// Luma and chroma of four candidate pixels at window columns j..j+3 of one row
// and direction, in 32-bit lanes. The samples are biased by -32768 into signed
// 16 bits so that pairs of products add exactly in one multiply-add; the bias
// returns in the constants (128 plus 32768 times the sum of the weights).
struct Ycc4 {
    __m128i y, cb, cr;
};
inline Ycc4 ycc4(const Planes& p, int64_t j) {
    const __m128i bias = _mm_set1_epi16(int16_t(-32768));
    const __m128i r = _mm_xor_si128(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(p.p[0] + 2 * j)), bias);
    const __m128i g = _mm_xor_si128(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(p.p[1] + 2 * j)), bias);
    const __m128i b = _mm_xor_si128(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(p.p[2] + 2 * j)), bias);
    const __m128i rg = _mm_unpacklo_epi16(r, g), bz = _mm_unpacklo_epi16(b, _mm_setzero_si128());
    auto lin = [&](int16_t kr, int16_t kg, int16_t kb) {
        const __m128i k = _mm_set1_epi32(128 + 32768 * (kr + kg + kb));
        const __m128i v = _mm_add_epi32(_mm_madd_epi16(rg, _mm_set1_epi32(int32_t(uint16_t(kr)) | (int32_t(kg) << 16))),
                                        _mm_madd_epi16(bz, _mm_set1_epi32(int32_t(uint16_t(kb)))));
        return _mm_srai_epi32(_mm_add_epi32(v, k), 8);
    };
    return {lin(66, 129, 25), lin(-38, -74, 112), lin(112, -94, -18)};
}

// Squared chroma distances of four pixel pairs as two pairs of doubles (exact:
// every value is an integer below 2^34).
struct Dist2 {
    __m128d lo, hi;
};
inline Dist2 chroma_dist(const Ycc4& a, const Ycc4& b) {
    const __m128i db = _mm_sub_epi32(a.cb, b.cb), dr = _mm_sub_epi32(a.cr, b.cr);
    auto sq = [](__m128i v) {
        const __m128d x = _mm_cvtepi32_pd(v);
        return _mm_mul_pd(x, x);
    };
    const __m128i dbh = _mm_unpackhi_epi64(db, db), drh = _mm_unpackhi_epi64(dr, dr);
    return {_mm_add_pd(sq(db), sq(dr)), _mm_add_pd(sq(dbh), sq(drh))};
}
inline __m128i le_mask(const Dist2& d, const Dist2& eps) {
    const __m128 lo = _mm_castpd_ps(_mm_cmple_pd(d.lo, eps.lo)), hi = _mm_castpd_ps(_mm_cmple_pd(d.hi, eps.hi));
    return _mm_castps_si128(_mm_shuffle_ps(lo, hi, _MM_SHUFFLE(2, 0, 2, 0)));
}

// Map values of row r at window columns j..j+3 from the luma and chroma of both
// directions: c[d] of row r at j..j+3, l[d] and r[d] at j-1..j+2 and j+1..j+4,
// u[d] and dn[d] of rows r-1 and r+1 at j..j+3.
inline __m128i map4(const Ycc4 (&c)[2], const Ycc4 (&l)[2], const Ycc4 (&rt)[2], const Ycc4 (&u)[2],
                    const Ycc4 (&dn)[2]) {
    __m128i dY[2][4];
    Dist2 dC[2][4];
    for (int d = 0; d < 2; ++d) {
        const Ycc4* n[4] = {&l[d], &rt[d], &u[d], &dn[d]};
        for (int k = 0; k < 4; ++k) {
            dY[d][k] = _mm_abs_epi32(_mm_sub_epi32(n[k]->y, c[d].y));
            dC[d][k] = chroma_dist(*n[k], c[d]);
        }
    }
    const __m128i epsY = _mm_min_epi32(_mm_max_epi32(dY[1][0], dY[1][1]), _mm_max_epi32(dY[0][2], dY[0][3]));
    const Dist2 epsC = {_mm_min_pd(_mm_max_pd(dC[1][0].lo, dC[1][1].lo), _mm_max_pd(dC[0][2].lo, dC[0][3].lo)),
                        _mm_min_pd(_mm_max_pd(dC[1][0].hi, dC[1][1].hi), _mm_max_pd(dC[0][2].hi, dC[0][3].hi))};
    // a passing neighbour adds -1 to its direction's sum: map = countH - countV
    __m128i v = _mm_setzero_si128();
    for (int k = 0; k < 4; ++k) {
        const __m128i ph = _mm_andnot_si128(_mm_cmpgt_epi32(dY[1][k], epsY), le_mask(dC[1][k], epsC));
        const __m128i pv = _mm_andnot_si128(_mm_cmpgt_epi32(dY[0][k], epsY), le_mask(dC[0][k], epsC));
        v = _mm_add_epi32(v, _mm_sub_epi32(pv, ph));
    }
    return v;
}

// The four lanes from byte `bytes` of lo followed by hi.
template <int bytes>
inline Ycc4 align(const Ycc4& hi, const Ycc4& lo) {
    return {_mm_alignr_epi8(hi.y, lo.y, bytes), _mm_alignr_epi8(hi.cb, lo.cb, bytes),
            _mm_alignr_epi8(hi.cr, lo.cr, bytes)};
}

// The homogeneity map of row r at window columns 2..n-3, into map elements 0..n-5:
// blocks of four, then one column at a time through a sliding window.
inline void map_row(const Work& wk, int64_t n, int64_t r) {
    Planes pl[3][2];
    for (int i = 0; i < 3; ++i)
        for (int d = 0; d < 2; ++d) pl[i][d] = planes(wk, r - 1 + i, d);
    char* m = wk.map(r);
    int64_t j = 2;
    // Row r's luma and chroma of the block at j and the one after it are carried
    // along; the column left of the block comes from the previous block (from
    // column 1 at the start), the column right of it from the next one.
    Ycc4 prev[2], cur[2], next[2];
    for (int d = 0; d < 2; ++d) {
        const Ycc4 c1 = ycc4(pl[1][d], 1);
        prev[d] = {_mm_slli_si128(c1.y, 12), _mm_slli_si128(c1.cb, 12), _mm_slli_si128(c1.cr, 12)};
        cur[d] = ycc4(pl[1][d], j);
    }
    for (; j + 3 <= n - 3; j += 4) {
        const bool carry = j + 7 <= n - 2;  // the next block lies inside
        Ycc4 l[2], rt[2], u[2], dn[2];
        for (int d = 0; d < 2; ++d) {
            l[d] = align<12>(cur[d], prev[d]);
            if (carry) {
                next[d] = ycc4(pl[1][d], j + 4);
                rt[d] = align<4>(next[d], cur[d]);
            } else {
                rt[d] = ycc4(pl[1][d], j + 1);
            }
            u[d] = ycc4(pl[0][d], j);
            dn[d] = ycc4(pl[2][d], j);
        }
        const __m128i v = map4(cur, l, rt, u, dn);
        _mm_storel_epi64(reinterpret_cast<__m128i*>(m + 2 * (j - 2)), _mm_packs_epi32(v, v));
        if (!carry) {
            j += 4;
            break;
        }
        for (int d = 0; d < 2; ++d) prev[d] = cur[d], cur[d] = next[d];
    }
    if (j > n - 3) return;
    Ycc w[3][3][2];
    auto fill = [&](int k, int64_t jj) {
        for (int i = 0; i < 3; ++i)
            for (int d = 0; d < 2; ++d) w[k][i][d] = pl[i][d].ycc_at(jj);
    };
    fill(0, j - 1);
    fill(1, j);
    for (; j <= n - 3; ++j) {
        fill(2, j + 1);
        st(m + 2 * (j - 2), map_value(w));
        std::memmove(&w[0], &w[1], sizeof(w[0]) * 2);
    }
}

inline int map_at(const char* m, int64_t k) { return int(int8_t(uint8_t(ld(m + 2 * k) & 0xff))); }

// The output of row r: the 3x3 vote over the map rows of r-1, r, r+1 with the
// last non-zero sum starting at 1, and the chosen candidate's R, G, B.
inline void output_row(const Work& wk, int64_t w, int64_t r, char* out) {
    const char* m0 = wk.map(r - 1);
    const char* m1 = wk.map(r);
    const char* m2 = wk.map(r + 1);
    const Planes pl[2] = {planes(wk, r, 0), planes(wk, r, 1)};
    int last = 1;
    for (int64_t i = 0; i < w; ++i) {
        int s = 0;
        for (int k = 0; k < 3; ++k) s += map_at(m0, i + k) + map_at(m1, i + k) + map_at(m2, i + k);
        if (s != 0) last = s;
        else s = last;
        const Planes& c = pl[s < 0 ? 0 : 1];
        const int64_t j = i + 3;
        for (int ch = 0; ch < 3; ++ch) st(out + 6 * i + 2 * ch, ld(c.p[ch] + 2 * j));
    }
}

// One kernel call over rectangle `rc` whose origin has phase code `phase`.
template <class Src>
void run_rows(const Src& src, const Rect& rc, int phase, char* dst, ptrdiff_t dstStep, char* tmp,
              ptrdiff_t tmpStep) {
    ahd::pipeline<Work>(
        rc, phase, dst, dstStep, tmp, tmpStep,
        [&](const auto& s, int64_t r) {
            if constexpr (std::is_same_v<Src, Direct>) stage_a_direct(src, s.wk, s.ss, s.x0, s.n, r);
            else stage_a(src, s.wk, s.ss, s.x0, 0, s.n, r);
        },
        [](const auto& s, int64_t r) { stage_b(s.wk, s.ss, 1, s.n - 2, r); },
        [](const auto& s, int64_t r) { map_row(s.wk, s.n, r); },
        [](const auto& s, int64_t r, char* out) { output_row(s.wk, s.w, r, out); });
}

template <class Src>
void run_interior(const Src& src, const Rect& rc, char* dst, ptrdiff_t dstStep, char* tmp, ptrdiff_t tmpStep) {
    run_rows(src, rc, 0, dst, dstStep, tmp, tmpStep);
}

// The kernels. Both take pSrc at image sample (0, 0), the rectangle in image
// coordinates, pDst at the output pixel of its origin and the work-buffer step
// already rounded down to even. The strip kernel serves any rectangle of any
// phase code (others: nothing happens) in a W x H image; the interior kernel a
// rectangle five pixels inside every edge, red at its origin, even sizes.
void q4_localAHD_16u(const uint16_t* pSrc, ptrdiff_t srcStep, const Rect& rect, uint16_t* pDst,
                     ptrdiff_t dstStep, uint16_t* pTmpBuf, ptrdiff_t tmpStep, int phase, int64_t W, int64_t H);
void q4_localIntAHD_16u(const uint16_t* pSrc, ptrdiff_t srcStep, const Rect& rect, uint16_t* pDst,
                        ptrdiff_t dstStep, uint16_t* pTmpBuf, ptrdiff_t tmpStep);

}  // namespace kvr::ahd16
