// Test glue for the 4:2:2 packer tests: the sweep of widths, heights and plane
// layouts, and reading source pixels out of guarded planes.
#pragma once

#include "packed422/model_pack601.h"
#include "support/runner.h"

#include <functional>
#include <string>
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

// The source planes of a call as the model reads them.
struct Source {
    const kvt::PlaneBytes& bytes;
    const std::vector<kvt::PlaneGeom>& geom;
    const uint8_t* row(size_t plane, int y) const { return bytes[plane].data() + size_t(y) * size_t(geom[plane].rowBytes); }
    // Pixels of row y of interleaved plane 0 (byte indices of R, G, B, pixel size).
    std::vector<m601::RGB> pixels(int y, int width, int ri, int gi, int bi, int size) const {
        std::vector<m601::RGB> px;
        const uint8_t* r = row(0, y);
        for (int x = 0; x < width; ++x) px.push_back({r[size * x + ri], r[size * x + gi], r[size * x + bi]});
        return px;
    }
    // Pixels of row y of three planes R, G, B.
    std::vector<m601::RGB> planar(int y, int width) const {
        std::vector<m601::RGB> px;
        for (int x = 0; x < width; ++x) px.push_back({row(0, y)[x], row(1, y)[x], row(2, y)[x]});
        return px;
    }
};
// The bytes the model expects at the start of row y of destination plane `plane`;
// the rest of the row keeps its bytes from before the call.
using RowModel = std::function<std::vector<uint8_t>(const Source& s, size_t plane, int y)>;

// One call of a case on the shared runner: sources filled by the case's pattern,
// destinations random, every destination plane compared with the rows of the
// model, every guard and the sources checked.
inline void run(const Case& c, const std::vector<kvt::PlaneGeom>& src, const std::vector<kvt::PlaneGeom>& dst,
                std::mt19937& rng, const RowModel& model, const kvt::Call& call) {
    kvt::run_planes(
        src, dst, c.src, c.dst, false, c.pattern, rng,
        [&](const kvt::PlaneBytes& s, kvt::PlaneBytes& d, bool) {
            const Source in{s, src};
            for (size_t k = 0; k < d.size(); ++k)
                for (int y = 0; y < dst[k].rows; ++y) {
                    const std::vector<uint8_t> r = model(in, k, y);
                    std::copy(r.begin(), r.end(), d[k].begin() + ptrdiff_t(size_t(y) * size_t(dst[k].rowBytes)));
                }
            return StatusOk;
        },
        call, c.name());
}

// Rows 1 GiB apart (reserved, not committed): row 2 starts 2^31 bytes past row 0,
// beyond any 32-bit offset.
struct FarRows : kvt::FarRows {
    static constexpr int kStep = 1 << 30;
    static constexpr int kRows = 3;
    FarRows() : kvt::FarRows(kRows, kStep) {}
};

}  // namespace t601
