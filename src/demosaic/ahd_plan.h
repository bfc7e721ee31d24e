// AHD demosaicing: the region plan shared by the 8- and 16-bit forms. The plan
// turns the Bayer grid into the local phase code, clips the region to the image
// and cuts it into the interior rectangle (five pixels inside every edge, red
// origin, even sizes) and up to four strips, in the fixed call order. All
// geometry is 64-bit, so no region sum can overflow.
#pragma once

#include "frame/base.h"

#include <algorithm>
#include <cstdint>

namespace kvr::ahd {

// Local phase code of a 2x2 cell, row by row: 0 RGGB, 1 GBRG, 2 BGGR, 3 GRBG.
enum Phase : int { RGGB = 0, GBRG = 1, BGGR = 2, GRBG = 3 };

// Phase code of image pixel (0, 0) for BayerGrid 0 BGGR, 1 RGGB, 2 GBRG, 3 GRBG.
constexpr int phase_of_grid(int grid) {
    constexpr int k[4] = {BGGR, RGGB, GBRG, GRBG};
    return k[grid];
}
// Phase code of pixel (X, Y) from the code p of pixel (0, 0): one column right
// swaps the colours within each row of the cell, one row down swaps the rows.
constexpr int phase_at(int p, int64_t X, int64_t Y) { return p ^ ((X & 1) ? 3 : 0) ^ ((Y & 1) ? 1 : 0); }

// The five calls, in the order they are made.
enum class Part : int { Interior, Top, Bottom, Left, Right };

struct Call {
    Part part;
    int64_t x, y, w, h;  // rectangle in image coordinates
    int phase;           // phase code of (x, y); always RGGB for the interior
};

struct Plan {
    int64_t x = 0, y = 0, w = 0, h = 0;  // clipped region
    int64_t ix = 0, iy = 0, iw = 0, ih = 0;  // interior (iw or ih 0: none)
    int n = 0;                            // calls with a non-empty rectangle
    Call calls[5]{};
    bool empty() const { return w < 1 || h < 1; }
};

// The plan of region (rx, ry, rw, rh) in a W x H image whose pixel (0, 0) has
// phase code p. A negative origin moves to the edge without shortening the
// region; the width and height are then cut at the image's right and bottom.
inline Plan make_plan(int64_t rx, int64_t ry, int64_t rw, int64_t rh, int64_t W, int64_t H, int p) {
    Plan pl;
    pl.x = std::max<int64_t>(rx, 0);
    pl.y = std::max<int64_t>(ry, 0);
    pl.w = std::min<int64_t>(rw, W - pl.x);
    pl.h = std::min<int64_t>(rh, H - pl.y);
    if (pl.empty()) return pl;
    const int64_t x = pl.x, y = pl.y, w = pl.w, h = pl.h;

    int64_t ix = std::max<int64_t>(x, 5), iy = std::max<int64_t>(y, 5);
    int64_t iw = std::max<int64_t>(std::min(x + w, W - 5) - ix, 0);
    int64_t ih = std::max<int64_t>(std::min(y + h, H - 5) - iy, 0);
    int c = phase_at(p, ix, iy);
    if (c == BGGR || c == GRBG) {
        ++ix;
        iw = std::max<int64_t>(iw - 1, 0);
        c ^= 3;
    }
    if (c == GBRG) {
        ++iy;
        ih = std::max<int64_t>(ih - 1, 0);
    }
    iw &= ~int64_t(1);
    ih &= ~int64_t(1);
    pl.ix = ix, pl.iy = iy, pl.iw = iw, pl.ih = ih;

    auto add = [&](Part part, int64_t cx, int64_t cy, int64_t cw, int64_t ch) {
        if (cw >= 1 && ch >= 1) pl.calls[pl.n++] = Call{part, cx, cy, cw, ch, phase_at(p, cx, cy)};
    };
    add(Part::Interior, ix, iy, iw, ih);
    add(Part::Top, x, y, w, std::min(iy, y + h) - y);
    add(Part::Bottom, x, iy + ih, w, y + h - (iy + ih));
    add(Part::Left, x, iy, std::min(ix, x + w) - x, ih);
    add(Part::Right, ix + iw, iy, x + w - (ix + iw), ih);
    return pl;
}

// Destination pixel of image pixel (X, Y) of the clipped region: pixels of three
// T samples, rows dstStep bytes apart, all in signed 64-bit bytes.
template <class T>
T* dst_at(T* pDst, ptrdiff_t dstStep, const Plan& pl, int64_t X, int64_t Y) {
    return reinterpret_cast<T*>(reinterpret_cast<char*>(pDst) + ptrdiff_t(Y - pl.y) * dstStep +
                                ptrdiff_t(X - pl.x) * ptrdiff_t(3 * sizeof(T)));
}

// Makes the plan's calls in order: interior(call, dstAt) for the interior
// rectangle, strip(call, dstAt) for each strip.
template <class T, class Interior, class Strip>
void run_plan(const Plan& pl, T* pDst, ptrdiff_t dstStep, Interior&& interior, Strip&& strip) {
    for (int k = 0; k < pl.n; ++k) {
        const Call& c = pl.calls[k];
        T* at = dst_at(pDst, dstStep, pl, c.x, c.y);
        if (c.part == Part::Interior) interior(c, at);
        else strip(c, at);
    }
}

}  // namespace kvr::ahd
