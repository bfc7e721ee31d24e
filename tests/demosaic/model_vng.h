// Independent model of VNG demosaicing, written from the documented rules: the
// gradients and colour sums as tables of sample offsets, the divisions in single
// precision rounded in the current rounding mode.
#pragma once

#include "demosaic/model_bayer.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <vector>

namespace mdm {

// One term of a gradient: weight x |p(x1, y1) - p(x2, y2)|.
struct Term {
    int w, x1, y1, x2, y2;
};
using Gradient = std::vector<Term>;

// N, E, S, W (every site), then NE, SE, NW, SW at a non-green and at a green site.
inline const std::array<Gradient, 4>& axis_gradients() {
    static const std::array<Gradient, 4> g = {{
        {{2, 0, -2, 0, 0}, {2, 0, -1, 0, 1}, {1, -1, -2, -1, 0}, {1, 1, -2, 1, 0}, {1, -1, -1, -1, 1}, {1, 1, -1, 1, 1}},
        {{2, 2, 0, 0, 0}, {2, 1, 0, -1, 0}, {1, 2, -1, 0, -1}, {1, 2, 1, 0, 1}, {1, 1, -1, -1, -1}, {1, 1, 1, -1, 1}},
        {{2, 0, 2, 0, 0}, {2, 0, 1, 0, -1}, {1, -1, 2, -1, 0}, {1, 1, 2, 1, 0}, {1, -1, 1, -1, -1}, {1, 1, 1, 1, -1}},
        {{2, -2, 0, 0, 0}, {2, -1, 0, 1, 0}, {1, -2, -1, 0, -1}, {1, -2, 1, 0, 1}, {1, -1, -1, 1, -1}, {1, -1, 1, 1, 1}},
    }};
    return g;
}
inline const std::array<Gradient, 4>& diagonal_gradients(bool green) {
    static const std::array<Gradient, 4> ng = {{
        {{2, 2, -2, 0, 0}, {2, 1, -1, -1, 1}, {1, 1, -2, 0, -1}, {1, 2, -1, 1, 0}, {1, 0, -1, -1, 0}, {1, 1, 0, 0, 1}},
        {{2, 2, 2, 0, 0}, {2, 1, 1, -1, -1}, {1, 1, 2, 0, 1}, {1, 2, 1, 1, 0}, {1, 0, -1, 1, 0}, {1, -1, 0, 0, 1}},
        {{2, -2, -2, 0, 0}, {2, -1, -1, 1, 1}, {1, -1, -2, 0, -1}, {1, -2, -1, -1, 0}, {1, 0, -1, 1, 0}, {1, -1, 0, 0, 1}},
        {{2, -2, 2, 0, 0}, {2, -1, 1, 1, -1}, {1, -1, 2, 0, 1}, {1, -2, 1, -1, 0}, {1, 0, 1, 1, 0}, {1, -1, 0, 0, -1}},
    }};
    static const std::array<Gradient, 4> gs = {{
        {{2, 2, -2, 0, 0}, {2, 1, -1, -1, 1}, {2, 1, -2, -1, 0}, {2, 2, -1, 0, 1}},
        {{2, 2, 2, 0, 0}, {2, 1, 1, -1, -1}, {2, 1, 2, -1, 0}, {2, 2, 1, 0, -1}},
        {{2, -2, -2, 0, 0}, {2, -1, -1, 1, 1}, {2, -1, -2, 1, 0}, {2, -2, -1, 0, 1}},
        {{2, -2, 2, 0, 0}, {2, -1, 1, 1, -1}, {2, -1, 2, 1, 0}, {2, -2, 1, 0, -1}},
    }};
    return green ? gs : ng;
}

// A colour-sum entry: the listed samples added (an offset listed twice counts
// twice), shifted right by `shift`.
struct Entry {
    std::vector<std::array<int, 2>> at;
    int shift = 0;
};
// Per direction N, E, S, W, NE, SE, NW, SW: row colour, green, cross colour.
using SumTable = std::array<std::array<Entry, 3>, 8>;
inline const SumTable& sum_table(bool green) {
    static const SumTable ng = {{
        {{{{{0, 0}, {0, -2}}}, {{{0, -1}, {0, -1}}}, {{{-1, -1}, {1, -1}}}}},
        {{{{{0, 0}, {2, 0}}}, {{{1, 0}, {1, 0}}}, {{{1, -1}, {1, 1}}}}},
        {{{{{0, 0}, {0, 2}}}, {{{0, 1}, {0, 1}}}, {{{-1, 1}, {1, 1}}}}},
        {{{{{0, 0}, {-2, 0}}}, {{{-1, 0}, {-1, 0}}}, {{{-1, -1}, {-1, 1}}}}},
        {{{{{0, 0}, {2, -2}}}, {{{1, 0}, {0, -1}, {2, -1}, {1, -2}}, 1}, {{{1, -1}, {1, -1}}}}},
        {{{{{0, 0}, {2, 2}}}, {{{1, 0}, {0, 1}, {2, 1}, {1, 2}}, 1}, {{{1, 1}, {1, 1}}}}},
        {{{{{0, 0}, {-2, -2}}}, {{{-1, 0}, {0, -1}, {-2, -1}, {-1, -2}}, 1}, {{{-1, -1}, {-1, -1}}}}},
        {{{{{0, 0}, {-2, 2}}}, {{{-1, 0}, {0, 1}, {-2, 1}, {-1, 2}}, 1}, {{{-1, 1}, {-1, 1}}}}},
    }};
    static const SumTable gs = {{
        {{{{{-1, -2}, {1, -2}}}, {{{0, 0}, {0, -2}}}, {{{0, -1}, {0, -1}}}}},
        {{{{{1, 0}, {1, 0}}}, {{{0, 0}, {2, 0}}}, {{{2, -1}, {2, 1}}}}},
        {{{{{-1, 2}, {1, 2}}}, {{{0, 0}, {0, 2}}}, {{{0, 1}, {0, 1}}}}},
        {{{{{-1, 0}, {-1, 0}}}, {{{0, 0}, {-2, 0}}}, {{{-2, -1}, {-2, 1}}}}},
        {{{{{1, 0}, {1, -2}}}, {{{1, -1}, {1, -1}}}, {{{0, -1}, {2, -1}}}}},
        {{{{{1, 0}, {1, 2}}}, {{{1, 1}, {1, 1}}}, {{{0, 1}, {2, 1}}}}},
        {{{{{-1, 0}, {-1, -2}}}, {{{-1, -1}, {-1, -1}}}, {{{0, -1}, {-2, -1}}}}},
        {{{{{-1, 0}, {-1, 2}}}, {{{-1, 1}, {-1, 1}}}, {{{0, 1}, {-2, 1}}}}},
    }};
    return green ? gs : ng;
}

// Rounds in the current rounding mode.
inline int round_now(float x) { return int(std::nearbyint(x)); }

// v x f in single precision, rounded, saturated to 0..max; a NaN product gives 0.
inline int scale_value(int v, float f, int max) {
    const float x = float(v) * f;
    if (std::isnan(x)) return 0;
    if (x <= 0.0f) return 0;
    if (x >= float(max)) return max;
    return std::min(max, round_now(x));
}

// B, G, R of interior pixel (c, r) of an image whose grid is `grid` (absolute
// coordinates); scale null means factors of 1.
inline std::array<int, 3> vng(const Mosaic& m, int grid, int c, int r, const float* scale, int max) {
    auto p = [&](int dx, int dy) { return m.at(c + dx, r + dy); };
    const char own = letter(grid, c, r);
    const bool green = own == 'G';
    const char rowColour = green ? letter(grid, c + 1, r) : own;
    int g[8];
    for (int d = 0; d < 8; ++d) {
        const Gradient& gr = d < 4 ? axis_gradients()[size_t(d)] : diagonal_gradients(green)[size_t(d - 4)];
        g[d] = 0;
        for (const Term& t : gr) g[d] += t.w * std::abs(p(t.x1, t.y1) - p(t.x2, t.y2));
    }
    int gmin = g[0], gmax = g[0];
    for (int v : g) gmin = std::min(gmin, v), gmax = std::max(gmax, v);
    const int T = gmin + std::max(gmax / 2, 1);
    int n = 0, S[3] = {0, 0, 0};  // row colour, green, cross colour
    for (int d = 0; d < 8; ++d) {
        if (!(g[d] < T)) continue;
        ++n;
        for (int k = 0; k < 3; ++k) {
            const Entry& e = sum_table(green)[size_t(d)][size_t(k)];
            int s = 0;
            for (const auto& o : e.at) s += p(o[0], o[1]);
            S[k] += s >> e.shift;
        }
    }
    const int ownIdx = green ? 1 : 0;
    int col[3];
    for (int k = 0; k < 3; ++k) {
        if (k == ownIdx) {
            col[k] = p(0, 0);
            continue;
        }
        const float q = float(S[k] - S[ownIdx]) / float(2 * n);
        col[k] = std::clamp(p(0, 0) + round_now(q), 0, max);
    }
    const int red = rowColour == 'R' ? col[0] : col[2], blue = rowColour == 'R' ? col[2] : col[0];
    std::array<int, 3> bgr = {blue, col[1], red};
    for (int k = 0; k < 3; ++k) bgr[size_t(k)] = scale_value(bgr[size_t(k)], scale ? scale[k] : 1.0f, max);
    return bgr;
}

}  // namespace mdm
