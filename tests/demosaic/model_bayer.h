// Independent models of the demosaicing rules, written from the documented
// formulas: a mosaic is a W x H array of integer samples, every result an int.
#pragma once

#include <array>
#include <cstdlib>
#include <vector>

namespace mdm {

struct Mosaic {
    int W = 0, H = 0;
    std::vector<int> s;  // row-major
    int at(int c, int r) const { return s[size_t(r) * size_t(W) + size_t(c)]; }
};

// Letter of site (c, r) for grid 0 BGGR, 1 RGGB, 2 GBRG, 3 GRBG.
inline char letter(int grid, int c, int r) {
    static const char* const kPat[4] = {"BGGR", "RGGB", "GBRG", "GRBG"};
    return kPat[grid][2 * (r % 2) + (c % 2)];
}
inline int index_of(char colour) { return colour == 'R' ? 0 : colour == 'G' ? 1 : 2; }

// ---- Bilinear ----

// Mirror across an edge without repeating it (-1 -> 1, n -> n-2).
inline int mirror(int i, int n) {
    if (i < 0) return -i;
    if (i >= n) return 2 * n - 2 - i;
    return i;
}

// R, G, B of pixel (c, r) of the bilinear demosaic.
inline std::array<int, 3> bilinear(const Mosaic& m, int grid, int c, int r) {
    const bool interior = c >= 2 && c <= m.W - 3 && r >= 2 && r <= m.H - 3;
    auto S = [&](int dc, int dr) { return m.at(mirror(c + dc, m.W), mirror(r + dr, m.H)); };
    const char own = letter(grid, c, r);
    std::array<int, 3> out{};
    out[size_t(index_of(own))] = S(0, 0);
    const int left = S(-1, 0), right = S(1, 0), up = S(0, -1), down = S(0, 1);
    if (own == 'G') {
        // the colour of the left and right neighbours, then of the upper and lower
        const char hc = letter(grid, c + 1, r);
        const char vc = hc == 'R' ? 'B' : 'R';
        out[size_t(index_of(hc))] = (left + right + 1) / 2;
        out[size_t(index_of(vc))] = (up + down + 1) / 2;
        return out;
    }
    const char other = own == 'R' ? 'B' : 'R';
    out[size_t(index_of(other))] = (S(-1, -1) + S(1, -1) + S(-1, 1) + S(1, 1) + 2) / 4;
    int g = (left + right + up + down + 2) / 4;
    if (interior) {
        const int dh = std::abs(S(-2, 0) - S(2, 0)), dv = std::abs(S(0, -2) - S(0, 2));
        if (dh < dv) g = (left + right + 1) / 2;
        if (dv < dh) g = (up + down + 1) / 2;
    }
    out[1] = g;
    return out;
}

}  // namespace mdm
