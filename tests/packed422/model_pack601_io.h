// Test glue for the 4:2:2 packer tests: the sweep of widths, heights and plane
// layouts, and reading source pixels out of guarded planes.
#pragma once

#include "packed422/model_pack601.h"
#include "support/harness.h"


#include <vector>

namespace t601 {

using kvt::Layout;
using kvt::Pattern;
using kvt::Plane;

// One call of a sweep: region size, source and destination layouts, fill.
struct Case {
    int width, height;
    Layout src, dst;
    Pattern pattern;
    std::string name() const {
        return std::to_string(width) + "x" + std::to_string(height) + " src " + src.name() + " dst " + dst.name() +
               " " + kvt::pattern_name(pattern);
    }
};

// Widths 1..70 and wider rows around several block multiples; every width runs
// with each source layout against a rotating destination layout and height, so
// every pairing of layouts and every odd height occurs.
inline std::vector<Case> sweep(int minWidth = 1) {
    std::vector<int> ws = kvt::widths(70, {16}, 70);
    for (int w : {127, 128, 129, 130, 255, 257, 1021}) ws.push_back(w);
    const auto& L = kvt::standard_layouts();
    const Pattern pats[] = {Pattern::Random, Pattern::Random, Pattern::Corners, Pattern::Random,
                            Pattern::Max,    Pattern::Random, Pattern::Ramp,    Pattern::Zero};
    std::vector<Case> cases;
    for (int w : ws) {
        if (w < minWidth) continue;
        for (size_t i = 0; i < L.size(); ++i) {
            const size_t j = (i + size_t(w)) % L.size();
            const int h = kvt::kHeights[(size_t(w) + i) % kvt::kHeights.size()];
            cases.push_back({w, w > 300 ? 2 : h, L[i], L[j], pats[(size_t(w) * 3 + i) % 8]});
        }
    }
    return cases;
}

// Pixels of row y of an interleaved plane (byte indices of R, G, B, pixel size).
inline std::vector<m601::RGB> pixels(const Plane& p, int y, int width, int ri, int gi, int bi, int size) {
    std::vector<m601::RGB> px;
    const uint8_t* r = p.row(y);
    for (int x = 0; x < width; ++x) px.push_back({r[size * x + ri], r[size * x + gi], r[size * x + bi]});
    return px;
}
// Pixels of row y of three planes R, G, B.
inline std::vector<m601::RGB> pixels(const kvt::Planes& p, int y, int width) {
    std::vector<m601::RGB> px;
    for (int x = 0; x < width; ++x) px.push_back({p.p[0].row(y)[x], p.p[1].row(y)[x], p.p[2].row(y)[x]});
    return px;
}

// Expected plane contents: the bytes before the call with `row` placed at the
// start of each row.
template <class RowFn>
std::vector<uint8_t> expected(const Plane& before, RowFn&& rowBytes) {
    std::vector<uint8_t> want = before.bytes();
    const size_t rb = size_t(before.row_bytes());
    for (int y = 0; y < before.rows(); ++y) {
        const std::vector<uint8_t> r = rowBytes(y);
        std::copy(r.begin(), r.end(), want.begin() + ptrdiff_t(y * rb));
    }
    return want;
}

// Rows 1 GiB apart (reserved, not committed): row 2 starts 2^31 bytes past row 0,
// beyond any 32-bit offset.
struct FarRows : kvt::FarRows {
    static constexpr int kStep = 1 << 30;
    static constexpr int kRows = 3;
    FarRows() : kvt::FarRows(kRows, kStep) {}
};

}  // namespace t601
