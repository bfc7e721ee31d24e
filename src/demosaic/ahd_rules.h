// AHD demosaicing: the per-pixel rules and the geometry that the 8- and 16-bit
// row pipelines share: the kernel rectangle, the source policies, the sites of
// a phase code, luma and chroma, and the homogeneity map value. The widths
// differ only in the type of the chroma distances and in which candidate index
// is the horizontal one, the parameters of map_value. (The green candidate is
// one rule too, but each form keeps its own expression of it: the compiler
// schedules the two forms' kernels differently around them.)
#pragma once

#include "demosaic/window.h"
#include "frame/base.h"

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
    const Byte* row(int64_t r) const { return base + border::Mirror::map(ptrdiff_t(r), ptrdiff_t(H)) * step; }
    ptrdiff_t col(int64_t c) const { return border::Mirror::map(ptrdiff_t(c), ptrdiff_t(W)); }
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
