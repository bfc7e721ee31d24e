// Independent model of AHD demosaicing, written from the documented rules and
// generic over the sample type: whole candidate planes over each part's window
// (no work buffer, no rotation), indices reflected at the image edges until they
// lie inside, the region cut into its interior and strips, and the zero-vote
// rule restarted at every row of every part.
#pragma once

#include "demosaic/model_bayer.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <vector>

namespace mdm::ahd {

inline int reflect(int64_t v, int64_t max) {
    while (v < 0 || v > max) v = v < 0 ? -v : 2 * max - v;
    return int(v);
}
inline int floor_shift(int v, int k) { return v >> k; }  // arithmetic: floor division

// Colour index (0 R, 1 G, 2 B) of image position (c, r), any sign.
inline int colour(int grid, int64_t c, int64_t r) { return index_of(letter(grid, int(c & 1), int(r & 1))); }

inline int green_candidate(int C, int a, int b, int cm, int cp) {
    const int v = floor_shift(a + b, 1) + floor_shift((C - cm) - (cp - C), 2);
    return std::clamp(v, std::min(a, b), std::max(a, b));
}

struct Lcc {
    int y, cb, cr;
};
inline Lcc luma_chroma(int R, int G, int B) {
    return {floor_shift(66 * R + 129 * G + 25 * B + 128, 8), floor_shift(-38 * R - 74 * G + 112 * B + 128, 8),
            floor_shift(112 * R - 94 * G - 18 * B + 128, 8)};
}
inline int64_t chroma_dist2(const Lcc& a, const Lcc& b) {
    const int64_t db = int64_t(a.cb) - b.cb, dr = int64_t(a.cr) - b.cr;
    return db * db + dr * dr;
}

struct Rect {
    int64_t x, y, w, h;
};

// The parts of region (rx, ry, rw, rh) of a W x H image and the clipped region
// (the first entry), grid giving the colours of pixel (0, 0).
inline std::vector<Rect> parts(int64_t rx, int64_t ry, int64_t rw, int64_t rh, int64_t W, int64_t H, int grid) {
    const int64_t x = std::max<int64_t>(rx, 0), y = std::max<int64_t>(ry, 0);
    const int64_t w = std::min(rw, W - x), h = std::min(rh, H - y);
    std::vector<Rect> out{{x, y, w, h}};
    if (w < 1 || h < 1) return out;
    int64_t ix = std::max<int64_t>(x, 5), iy = std::max<int64_t>(y, 5);
    int64_t iw = std::max<int64_t>(std::min(x + w, W - 5) - ix, 0);
    int64_t ih = std::max<int64_t>(std::min(y + h, H - 5) - iy, 0);
    // The interior starts on a red site: one column right when column ix holds no
    // red, then one row down when row iy holds none.
    if (colour(grid, ix, iy) != 0 && colour(grid, ix, iy + 1) != 0) ++ix, iw = std::max<int64_t>(iw - 1, 0);
    if (colour(grid, ix, iy) != 0) ++iy, ih = std::max<int64_t>(ih - 1, 0);
    iw -= iw % 2;
    ih -= ih % 2;
    const Rect cand[5] = {{ix, iy, iw, ih},
                          {x, y, w, std::min(iy, y + h) - y},
                          {x, iy + ih, w, y + h - (iy + ih)},
                          {x, iy, std::min(ix, x + w) - x, ih},
                          {ix + iw, iy, x + w - (ix + iw), ih}};
    for (const Rect& c : cand)
        if (c.w >= 1 && c.h >= 1) out.push_back(c);
    return out;
}

// Demosaics part `rc` of mosaic m into out (3 ints per pixel, rows of the
// clipped region `reg`), sample maximum maxv.
inline void run_part(const Mosaic& m, int grid, const Rect& rc, const Rect& reg, int maxv, std::vector<int>& out) {
    const int64_t X0 = rc.x - 3, Y0 = rc.y - 3, WW = rc.w + 6, HH = rc.h + 6;
    auto S = [&](int64_t c, int64_t r) { return m.at(reflect(c, m.W - 1), reflect(r, m.H - 1)); };
    // planes[d][ch] over the window, d 0 horizontal, 1 vertical
    std::vector<int> P[2][3];
    for (auto& d : P)
        for (auto& p : d) p.assign(size_t(WW * HH), 0);
    auto at = [&](int64_t c, int64_t r) { return size_t((r - Y0) * WW + (c - X0)); };
    for (int64_t r = Y0; r < Y0 + HH; ++r)
        for (int64_t c = X0; c < X0 + WW; ++c) {
            const int col = colour(grid, c, r), C = S(c, r);
            for (int d = 0; d < 2; ++d) P[d][col][at(c, r)] = C;
            if (col == 1) continue;
            P[0][1][at(c, r)] = green_candidate(C, S(c - 1, r), S(c + 1, r), S(c - 2, r), S(c + 2, r));
            P[1][1][at(c, r)] = green_candidate(C, S(c, r - 1), S(c, r + 1), S(c, r - 2), S(c, r + 2));
        }
    auto sat = [&](int v) { return std::clamp(v, 0, maxv); };
    for (int64_t r = rc.y - 2; r <= rc.y + rc.h + 1; ++r)
        for (int64_t c = rc.x - 2; c <= rc.x + rc.w + 1; ++c)
            for (int d = 0; d < 2; ++d) {
                const std::vector<int>& G = P[d][1];
                const int col = colour(grid, c, r);
                if (col == 1) {
                    const int rowc = colour(grid, c + 1, r), colc = 2 - rowc;
                    P[d][rowc][at(c, r)] = sat(S(c, r) + floor_shift(S(c - 1, r) - G[at(c - 1, r)] + S(c + 1, r) -
                                                                         G[at(c + 1, r)],
                                                                     1));
                    P[d][colc][at(c, r)] = sat(S(c, r) + floor_shift(S(c, r - 1) + S(c, r + 1) - G[at(c, r - 1)] -
                                                                         G[at(c, r + 1)],
                                                                     1));
                } else {
                    int ss = 0, gs = 0;
                    for (int dr : {-1, 1})
                        for (int dc : {-1, 1}) ss += S(c + dc, r + dr), gs += G[at(c + dc, r + dr)];
                    P[d][2 - col][at(c, r)] = sat(G[at(c, r)] + floor_shift(ss - gs, 2));
                }
            }
    auto lcc = [&](int d, int64_t c, int64_t r) {
        return luma_chroma(P[d][0][at(c, r)], P[d][1][at(c, r)], P[d][2][at(c, r)]);
    };
    std::vector<int> map(size_t(WW * HH), 0);
    for (int64_t r = rc.y - 1; r <= rc.y + rc.h; ++r)
        for (int64_t c = rc.x - 1; c <= rc.x + rc.w; ++c) {
            const int64_t nb[4][2] = {{c - 1, r}, {c + 1, r}, {c, r - 1}, {c, r + 1}};
            int dY[2][4];
            int64_t dC[2][4];
            for (int d = 0; d < 2; ++d)
                for (int k = 0; k < 4; ++k) {
                    const Lcc p = lcc(d, c, r), n = lcc(d, nb[k][0], nb[k][1]);
                    dY[d][k] = std::abs(n.y - p.y);
                    dC[d][k] = chroma_dist2(n, p);
                }
            const int epsY = std::min(std::max(dY[0][0], dY[0][1]), std::max(dY[1][2], dY[1][3]));
            const int64_t epsC = std::min(std::max(dC[0][0], dC[0][1]), std::max(dC[1][2], dC[1][3]));
            int cnt[2] = {0, 0};
            for (int d = 0; d < 2; ++d)
                for (int k = 0; k < 4; ++k) cnt[d] += dY[d][k] <= epsY && dC[d][k] <= epsC;
            map[at(c, r)] = cnt[0] - cnt[1];
        }
    for (int64_t r = rc.y; r < rc.y + rc.h; ++r) {
        int last = 1;
        for (int64_t c = rc.x; c < rc.x + rc.w; ++c) {
            int s = 0;
            for (int dr = -1; dr <= 1; ++dr)
                for (int dc = -1; dc <= 1; ++dc) s += map[at(c + dc, r + dr)];
            if (s == 0) s = last;
            last = s;
            const int d = s < 0 ? 1 : 0;
            for (int ch = 0; ch < 3; ++ch)
                out[size_t(((r - reg.y) * reg.w + (c - reg.x)) * 3 + ch)] = P[d][ch][at(c, r)];
        }
    }
}

// The whole output of a call: 3 ints per pixel of the clipped region, rows of
// its width; the clipped region itself in `reg`.
inline std::vector<int> demosaic(const Mosaic& m, int grid, int64_t rx, int64_t ry, int64_t rw, int64_t rh,
                                 int maxv, Rect& reg) {
    const std::vector<Rect> p = parts(rx, ry, rw, rh, m.W, m.H, grid);
    reg = p[0];
    if (reg.w < 1 || reg.h < 1) return {};
    std::vector<int> out(size_t(reg.w * reg.h * 3), -1);
    for (size_t k = 1; k < p.size(); ++k) run_part(m, grid, p[k], reg, maxv, out);
    return out;
}

}  // namespace mdm::ahd
