// AHD demosaicing: the per-pixel rules and the geometry that the 8- and 16-bit
// row pipelines share: the kernel rectangle, the source policies, the sites of
// a phase code, the work buffer's rows, the pipeline of row stages, luma and
// chroma, and the homogeneity map value. The widths differ only in the type of
// the chroma distances and in which candidate index is the horizontal one, the
// parameters of map_value and Work. (The green candidate is one rule too, but
// each form keeps its own expression of it: the compiler schedules the two
// forms' kernels differently around them.)
#pragma once

#include "frame/base.h"
#include "frame/drivers.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>

namespace kvr::ahd {

struct Rect {
    int64_t x, y, w, h;
};

// Source policies over rows of Byte: the address of row r and the offset of
// column c in samples.
template <class Byte>
struct Direct {
    const Byte* base;
    ptrdiff_t step;
    const Byte* row(int64_t r) const { return base + ptrdiff_t(r) * step; }
    static ptrdiff_t col(int64_t c) { return ptrdiff_t(c); }
};
// Indices outside the image are mirrored about the first and last pixel, again
// until inside, so a 5-pixel side reads nothing outside the image either.
template <class Byte>
struct Reflected {
    const Byte* base;
    ptrdiff_t step;
    int64_t W, H;
    const Byte* row(int64_t r) const { return base + BorderMirror::at(ptrdiff_t(r), ptrdiff_t(H)) * step; }
    ptrdiff_t col(int64_t c) const { return BorderMirror::at(ptrdiff_t(c), ptrdiff_t(W)); }
};

// Colours of the 2x2 cell of each phase code, row by row (0 red, 1 green, 2 blue).
inline constexpr int kPhaseCell[4][4] = {{0, 1, 1, 2}, {1, 2, 0, 1}, {2, 1, 1, 0}, {1, 0, 2, 1}};

// Which rows of a rectangle of phase code `phase` are red rows, and the parity
// of the working columns (j = c - x0 + 3) that hold green in a row.
struct Sites {
    int phase;
    int64_t y0;
    bool red_row(int64_t r) const {
        const int* cell = kPhaseCell[phase] + 2 * ((r - y0) & 1);
        return cell[0] == 0 || cell[1] == 0;
    }
    int green_parity(int64_t r) const { return kPhaseCell[phase][2 * ((r - y0) & 1)] == 1 ? 1 : 0; }
};

// The work buffer of one kernel call: 30 rows of `step` bytes, five green slots
// (row 2s: vertical green, 2s+1: horizontal green) and four colour groups (rows
// 10+5g+q, q = 0..4: vertical red, horizontal red, vertical blue, horizontal
// blue, map). Image row r uses slot (r-y0+3) mod 5 and group (r-y0+2) mod 4; the
// map of row r lies in the group of row r+1. Candidate d is the horizontal one
// for d = kH; Map is the type of the map's elements.
template <class Byte, class Map, int kH>
struct Work {
    Byte* base;
    ptrdiff_t step;
    int64_t y0;  // the rectangle's top row
    Byte* row(int k) const { return base + ptrdiff_t(k) * step; }
    static int mod(int64_t v, int m) { return int(((v % m) + m) % m); }
    static int horizontal(int d) { return kH ? d : 1 - d; }  // 1 for the horizontal candidate, else 0
    int slot(int64_t r) const { return mod(r - y0 + 3, 5); }
    int group(int64_t r) const { return mod(r - y0 + 2, 4); }
    Byte* green(int64_t r, int d) const { return row(2 * slot(r) + horizontal(d)); }
    // col 0 red, 1 blue
    Byte* plane(int64_t r, int col, int d) const { return row(10 + 5 * group(r) + 2 * col + horizontal(d)); }
    Map* map(int64_t r) const { return reinterpret_cast<Map*>(row(10 + 5 * group(r + 1) + 4)); }
};

// What the stages of one kernel call share: its work buffer, its sites, the
// rectangle's left column x0 and width w, and the working width n = w + 6.
template <class Work>
struct Step {
    Work wk;
    Sites ss;
    int64_t x0, w, n;
};

// The row pipeline of one kernel call over rectangle rc whose origin has phase
// code `phase`, with the work buffer at tmp: pipeline step r (source rows
// rc.y-3 .. rc.y+rc.h+2) runs green(s, r), the candidates of row r; colour(s,
// r - 1), red and blue of the row before; map(s, r - 2), the homogeneity map of
// the row before that; and output(s, r - 3, out), the output row r - 3 at out;
// each stage from the first row it serves. s is the call's Step.
template <class Work, class Byte, class Green, class Colour, class MapRow, class Output>
[[gnu::always_inline]] inline void pipeline(const Rect& rc, int phase, Byte* dst, ptrdiff_t dstStep, Byte* tmp,
                                            ptrdiff_t tmpStep, Green&& green, Colour&& colour, MapRow&& map,
                                            Output&& output) {
    const Step<Work> s{{tmp, tmpStep, rc.y}, {phase, rc.y}, rc.x, rc.w, rc.w + 6};
    for (int64_t r = rc.y - 3; r <= rc.y + rc.h + 2; ++r) {
        green(s, r);
        if (r - 1 >= rc.y - 2) colour(s, r - 1);
        if (r - 2 >= rc.y - 1) map(s, r - 2);
        if (r - 3 >= rc.y) output(s, r - 3, dst + ptrdiff_t(r - 3 - rc.y) * dstStep);
    }
}

// Luma and chroma of a candidate pixel.
struct Ycc {
    int y, cb, cr;
};
inline Ycc ycc(int R, int G, int B) {
    return {(66 * R + 129 * G + 25 * B + 128) >> 8, (-38 * R - 74 * G + 112 * B + 128) >> 8,
            (112 * R - 94 * G - 18 * B + 128) >> 8};
}

// Homogeneity map value of a pixel from the luma and chroma of both candidates
// at the pixel and its four neighbours: w[col][row][cand], col and row 0..2 with
// the pixel at [1][1], candidate kH the horizontal one. The horizontal
// candidate's left and right steps and the vertical one's upper and lower steps
// set the limits; the value is the horizontal count less the vertical count.
// Dist holds a squared chroma distance.
template <class Dist, int kH>
inline int map_value(const Ycc (&w)[3][3][2]) {
    constexpr int kV = 1 - kH;
    int dY[2][4];
    Dist dC[2][4];
    for (int d = 0; d < 2; ++d) {
        const Ycc c = w[1][1][d];
        const Ycc n[4] = {w[0][1][d], w[2][1][d], w[1][0][d], w[1][2][d]};  // left, right, upper, lower
        for (int k = 0; k < 4; ++k) {
            dY[d][k] = std::abs(n[k].y - c.y);
            const Dist b = n[k].cb - c.cb, r = n[k].cr - c.cr;
            dC[d][k] = b * b + r * r;
        }
    }
    const int epsY = std::min(std::max(dY[kH][0], dY[kH][1]), std::max(dY[kV][2], dY[kV][3]));
    const Dist epsC = std::min(std::max(dC[kH][0], dC[kH][1]), std::max(dC[kV][2], dC[kV][3]));
    int count[2] = {0, 0};
    for (int d = 0; d < 2; ++d)
        for (int k = 0; k < 4; ++k) count[d] += (dY[d][k] <= epsY && dC[d][k] <= epsC) ? 1 : 0;
    return count[kH] - count[kV];
}

}  // namespace kvr::ahd
