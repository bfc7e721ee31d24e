// Bayer cell patterns shared by the demosaicing kernels.
#pragma once

#include "frame/base.h"

#include <array>

namespace kvr::bayer {

enum Colour : int { R = 0, G = 1, B = 2 };

// Pattern codes, as BayerGrid: 0 BGGR, 1 RGGB, 2 GBRG, 3 GRBG. Colours of the cell
// at top-left, top-right, bottom-left, bottom-right.
inline constexpr std::array<std::array<Colour, 4>, 4> kCell = {{
    {B, G, G, R},
    {R, G, G, B},
    {G, B, R, G},
    {G, R, B, G},
}};

// Colour of site (c, r) counted from a cell of pattern `code`.
constexpr Colour colour_at(int code, ptrdiff_t c, ptrdiff_t r) {
    return kCell[size_t(code)][size_t(2 * (r & 1) + (c & 1))];
}

// Pattern of the cell whose top-left pixel is (x, y), counted from a cell of
// pattern `code` at (0, 0): an odd x swaps the cell's columns, an odd y its rows.
inline constexpr std::array<std::array<int, 4>, 4> tblGrid = {{
    {0, 2, 3, 1},
    {1, 3, 2, 0},
    {2, 0, 1, 3},
    {3, 1, 0, 2},
}};
constexpr int phase_at(int code, ptrdiff_t x, ptrdiff_t y) {
    return tblGrid[size_t(code)][size_t((x & 1) + 2 * (y & 1))];
}

constexpr bool table_swaps_cells() {
    for (int g = 0; g < 4; ++g)
        for (int k = 0; k < 4; ++k)
            for (int pos = 0; pos < 4; ++pos) {
                const int c = (pos & 1) + (k & 1), r = (pos >> 1) + (k >> 1);
                if (kCell[size_t(tblGrid[size_t(g)][size_t(k)])][size_t(pos)] != colour_at(g, c, r)) return false;
            }
    return true;
}
static_assert(table_swaps_cells(), "tblGrid gives the cell at an odd column or row");

}  // namespace kvr::bayer
