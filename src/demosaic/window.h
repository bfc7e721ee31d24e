// A window of rows y-R..y+R over a plane, with a border rule for the rows (and,
// through the same rule, the columns) that fall outside the plane. Generic over
// the element type, the radius and the border rule, so that any neighbourhood
// kernel can walk its rows through it.
#pragma once

#include "frame/base.h"

#include <array>

namespace kvr {

namespace border {

// Every index is inside the plane: the caller keeps the window R rows away from
// the edges.
struct Inside {
    static constexpr ptrdiff_t map(ptrdiff_t i, ptrdiff_t) { return i; }
};

// Mirror across the edge without repeating it: -1 reads 1, n reads n-2; indices
// farther out reflect again until they are inside. A plane of one row or column
// reads that one.
struct Mirror {
    static constexpr ptrdiff_t map(ptrdiff_t i, ptrdiff_t n) {
        if (n <= 1) return 0;
        while (i < 0 || i >= n) i = i < 0 ? -i : 2 * (n - 1) - i;
        return i;
    }
};

}  // namespace border

template <class T, int R, class Border = border::Inside>
struct Window {
    T* base;          // row 0 of the plane
    ptrdiff_t step;   // bytes
    ptrdiff_t rows;   // rows of the plane (used by the border rule)
    ptrdiff_t cols;   // columns of the plane (used by the border rule)

    // The 2R+1 row pointers of the window centred on row y: [0] is row y-R.
    std::array<T*, 2 * R + 1> at(ptrdiff_t y) const {
        std::array<T*, 2 * R + 1> w{};
        for (int d = -R; d <= R; ++d) w[size_t(d + R)] = row_at(base, step, Border::map(y + d, rows));
        return w;
    }
    // One sample, rows and columns both through the border rule.
    T sample(ptrdiff_t c, ptrdiff_t r) const {
        return row_at(base, step, Border::map(r, rows))[Border::map(c, cols)];
    }
};

// Walks the rows of a rectangle `height` rows high through a window: for each row
// r, row(w, r, out) gets the window's row pointers and the destination row.
template <class T, int R, class Border, class U, class Row>
void drive_rows(const Window<T, R, Border>& win, U* dst, ptrdiff_t dstStep, ptrdiff_t height, Row&& row) {
    for (ptrdiff_t r = 0; r < height; ++r) row(win.at(r), r, row_at(dst, dstStep, r));
}

// Covers the columns 0..width-1 of a row: block(c) for blocks of N columns, the
// last one moved back to end at the row's end, or pixel(c) for each column of a
// row narrower than N. Only for kernels whose value at a pixel does not depend on
// the block that computes it.
template <int N, class Block, class Pixel>
inline void walk_blocks(ptrdiff_t width, Block&& block, Pixel&& pixel) {
    if (width < N) {
        for (ptrdiff_t c = 0; c < width; ++c) pixel(c);
        return;
    }
    ptrdiff_t c = 0;
    for (; c + N <= width; c += N) block(c);
    if (c < width) block(width - N);
}

}  // namespace kvr
