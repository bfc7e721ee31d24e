// AHD demosaicing, 8-bit: the per-pixel rules and the scalar row stages over
// the work buffer. The kernels (ahd8_kernels.cpp) run vector forms of the stages
// and these scalar ones for the columns the vector blocks leave; run_rows is
// the whole pipeline in scalar form, the reference the kernels are tested by.
//
// The pipeline steps and the work buffer's rows are those of ahd_rules.h
// (pipeline, Work). Working column j is image column x-3+j of a kernel rectangle
// (x, y, w, h), j = 0..w+5; map column m is working column m+2.
#pragma once

#include "demosaic/ahd_rules.h"
#include "frame/base.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>

namespace kvr::ahd8 {

using namespace ahd;
using Direct = ahd::Direct<uint8_t>;
using Reflected = ahd::Reflected<uint8_t>;
// Candidate 0 horizontal, 1 vertical; map values in signed bytes.
using Work = ahd::Work<uint8_t, int8_t, 0>;

// Green at a red or blue site C from the greens a, b beside it and the samples
// cm, cp of its own colour two away: both terms shifted apart, clamped between
// the two greens.
inline int green_candidate(int C, int a, int b, int cm, int cp) {
    const int t = (((C - cm) + (C - cp)) >> 2) + ((a + b) >> 1);
    return std::clamp(t, std::min(a, b), std::max(a, b));
}
inline int sat8(int v) { return v < 0 ? 0 : v > 255 ? 255 : v; }

// Map value with candidate 0 horizontal; 8-bit chroma distances fit an int.
inline int map_value(const Ycc (&w)[3][3][2]) { return ahd::map_value<int, 0>(w); }

// Greens of row r, both candidates, and both sample copies; working columns ja..jb-1.
// The rows of the green stage of row r: both green rows, both sample copies and
// the five source rows r-2 .. r+2.
struct GreenRows {
    int gp;
    uint8_t *gh, *gv, *sh, *sv;
    const uint8_t *m2, *m1, *z, *p1, *p2;
    template <class Src>
    GreenRows(const Src& src, const Work& wk, const Sites& ss, int64_t r)
        : gp(ss.green_parity(r)), gh(wk.green(r, 0)), gv(wk.green(r, 1)), sh(wk.plane(r, ss.red_row(r) ? 0 : 1, 0)),
          sv(wk.plane(r, ss.red_row(r) ? 0 : 1, 1)), m2(src.row(r - 2)), m1(src.row(r - 1)), z(src.row(r)),
          p1(src.row(r + 1)), p2(src.row(r + 2)) {}
};

template <class Src>
void green_row(const Src& src, const Work& wk, const Sites& ss, int64_t x0, int64_t ja, int64_t jb, int64_t r) {
    const GreenRows g(src, wk, ss, r);
    const int gp = g.gp;
    uint8_t *gh = g.gh, *gv = g.gv, *sh = g.sh, *sv = g.sv;
    const uint8_t *m2 = g.m2, *m1 = g.m1, *z = g.z, *p1 = g.p1, *p2 = g.p2;
    for (int64_t j = ja; j < jb; ++j) {
        const int64_t c = x0 - 3 + j;
        const ptrdiff_t o = src.col(c);
        const int C = z[o];
        sh[j] = uint8_t(C);
        sv[j] = uint8_t(C);
        if ((j & 1) == gp) {
            gh[j] = gv[j] = uint8_t(C);
        } else {
            gh[j] = uint8_t(green_candidate(C, z[src.col(c - 1)], z[src.col(c + 1)], z[src.col(c - 2)],
                                            z[src.col(c + 2)]));
            gv[j] = uint8_t(green_candidate(C, m1[o], p1[o], m2[o], p2[o]));
        }
    }
}

// The own colour of row r at the green sites among working columns j0..j1,
// in place in candidate d's sample copy, from its own greens.
inline void own_colour(const Work& wk, const Sites& ss, int d, int64_t j0, int64_t j1, int64_t r) {
    const int gp = ss.green_parity(r);
    const uint8_t* g = wk.green(r, d);
    uint8_t* s = wk.plane(r, ss.red_row(r) ? 0 : 1, d);
    for (int64_t j = j0 + ((j0 & 1) != gp); j <= j1; j += 2) {
        const int D = (s[j - 1] - g[j - 1]) + (s[j + 1] - g[j + 1]);
        s[j] = uint8_t(sat8(s[j] + (D >> 1)));
    }
}

// The other colour of row r at working columns j0..j1 for candidate d: from the
// samples above and below at green sites, from the four diagonals at red and
// blue sites.
// The rows of the other-colour stage of row r, candidate d: its greens of rows
// r, r-1, r+1, the sample copies of the wanted colour above and below, the output.
struct OtherRows {
    int gp;
    const uint8_t *g, *gm, *gq, *om, *oq;
    uint8_t* o;
    OtherRows(const Work& wk, const Sites& ss, int d, int64_t r)
        : gp(ss.green_parity(r)), g(wk.green(r, d)), gm(wk.green(r - 1, d)), gq(wk.green(r + 1, d)),
          om(wk.plane(r - 1, ss.red_row(r) ? 1 : 0, d)), oq(wk.plane(r + 1, ss.red_row(r) ? 1 : 0, d)),
          o(wk.plane(r, ss.red_row(r) ? 1 : 0, d)) {}
};

inline void other_colour(const Work& wk, const Sites& ss, int d, int64_t j0, int64_t j1, int64_t r) {
    const OtherRows w(wk, ss, d, r);
    const int gp = w.gp;
    const uint8_t *g = w.g, *gm = w.gm, *gq = w.gq, *om = w.om, *oq = w.oq;
    uint8_t* o = w.o;
    for (int64_t j = j0; j <= j1; ++j) {
        int v;
        if ((j & 1) == gp) {
            v = g[j] + ((om[j] + oq[j] - gm[j] - gq[j]) >> 1);
        } else {
            const int S = om[j - 1] + om[j + 1] + oq[j - 1] + oq[j + 1];
            const int G = gm[j - 1] + gm[j + 1] + gq[j - 1] + gq[j + 1];
            v = g[j] + ((S - G) >> 2);
        }
        o[j] = uint8_t(sat8(v));
    }
}

// Red and blue of row r at working columns j0..j1, horizontal candidate first.
inline void colour_row(const Work& wk, const Sites& ss, int64_t j0, int64_t j1, int64_t r) {
    for (int d = 0; d < 2; ++d) own_colour(wk, ss, d, j0, j1, r);
    for (int d = 0; d < 2; ++d) other_colour(wk, ss, d, j0, j1, r);
}

inline Ycc candidate_ycc(const Work& wk, int64_t r, int d, int64_t j) {
    return ycc(wk.plane(r, 0, d)[j], wk.green(r, d)[j], wk.plane(r, 1, d)[j]);
}

// The homogeneity map of row r at map columns ma..mb-1 (working columns ma+2..mb+1).
inline void map_row(const Work& wk, int64_t ma, int64_t mb, int64_t r) {
    Ycc w[3][3][2];
    auto fill = [&](int k, int64_t j) {
        for (int i = 0; i < 3; ++i)
            for (int d = 0; d < 2; ++d) w[k][i][d] = candidate_ycc(wk, r - 1 + i, d, j);
    };
    fill(0, ma + 1);
    fill(1, ma + 2);
    int8_t* m = wk.map(r);
    for (int64_t j = ma + 2; j < mb + 2; ++j) {
        fill(2, j + 1);
        m[j - 2] = int8_t(map_value(w));
        for (int i = 0; i < 3; ++i)
            for (int d = 0; d < 2; ++d) w[0][i][d] = w[1][i][d], w[1][i][d] = w[2][i][d];
    }
}

// Output pixels i0..i1-1 of row r (out at pixel 0): the 3x3 vote with the
// carried sum, and the chosen candidate's red, green and blue.
// The rows of the vote of row r: the three map rows and both candidates' red,
// green and blue (index 0 horizontal).
struct VoteRows {
    const int8_t *m0, *m1, *m2;
    const uint8_t *R[2], *G[2], *B[2];
    VoteRows(const Work& wk, int64_t r)
        : m0(wk.map(r - 1)), m1(wk.map(r)), m2(wk.map(r + 1)), R{wk.plane(r, 0, 0), wk.plane(r, 0, 1)},
          G{wk.green(r, 0), wk.green(r, 1)}, B{wk.plane(r, 1, 0), wk.plane(r, 1, 1)} {}
};

inline void vote_row(const Work& wk, int64_t i0, int64_t i1, int64_t r, uint8_t* out, int& carried) {
    const VoteRows v(wk, r);
    const int8_t *m0 = v.m0, *m1 = v.m1, *m2 = v.m2;
    const uint8_t* const* R = v.R;
    const uint8_t* const* G = v.G;
    const uint8_t* const* B = v.B;
    for (int64_t i = i0; i < i1; ++i) {
        int s = 0;
        for (int k = 0; k < 3; ++k) s += m0[i + k] + m1[i + k] + m2[i + k];
        if (s != 0) carried = s;
        const int d = carried < 0 ? 1 : 0;
        const int64_t j = i + 3;
        out[3 * i] = R[d][j];
        out[3 * i + 1] = G[d][j];
        out[3 * i + 2] = B[d][j];
    }
}

// The scalar pipeline of one kernel call over rectangle `rc` whose origin has
// phase code `phase`.
template <class Src>
void run_rows(const Src& src, const Rect& rc, int phase, uint8_t* dst, ptrdiff_t dstStep, uint8_t* tmp,
              ptrdiff_t tmpStep) {
    ahd::pipeline<Work>(
        rc, phase, dst, dstStep, tmp, tmpStep,
        [&](const auto& s, int64_t r) { green_row(src, s.wk, s.ss, s.x0, 0, s.n, r); },
        [](const auto& s, int64_t r) { colour_row(s.wk, s.ss, 1, s.n - 2, r); },
        [](const auto& s, int64_t r) { map_row(s.wk, 0, s.w + 2, r); },
        [](const auto& s, int64_t r, uint8_t* out) {
            int carried = 1;  // afresh at every output row
            vote_row(s.wk, 0, s.w, r, out, carried);
        });
}

// The kernels. Both take pSrc at sample (0, 0) of the image, the rectangle in
// image coordinates and pDst at the output pixel of its origin. The strip kernel
// serves any rectangle of any phase code (another code writes nothing) in a
// W x H image; the interior kernel a rectangle five pixels inside every edge,
// red at its origin, of even sizes.
void q4_localAHD_8u(const uint8_t* pSrc, ptrdiff_t srcStep, const Rect& rect, uint8_t* pDst, ptrdiff_t dstStep,
                    uint8_t* pTmpBuf, ptrdiff_t tmpStep, int phase, int64_t W, int64_t H);
void q4_localIntAHD_8u(const uint8_t* pSrc, ptrdiff_t srcStep, const Rect& rect, uint8_t* pDst, ptrdiff_t dstStep,
                       uint8_t* pTmpBuf, ptrdiff_t tmpStep);

}  // namespace kvr::ahd8
