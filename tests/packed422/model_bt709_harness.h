// Sweeps shared by the BT.709 and v210 tests: the sizes, layouts and fills each
// conversion is checked at, and conversions between guarded planes and the
// model's images.
#pragma once

#include "packed422/model_bt709.h"
#include "support/runner.h"

#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace t709 {

struct Case {
    int w, h;
    kvt::Layout src, dst;
    kvt::Pattern pattern;
    std::string name() const {
        return "w=" + std::to_string(w) + " h=" + std::to_string(h) + " src{" + src.name() + "} dst{" + dst.name() +
               "} " + kvt::pattern_name(pattern);
    }
};

// Widths 1..70 and around 80, 96, 112, 128; heights 1..5 and 7; the source and
// destination layouts rotate through the standard ones (padded, unaligned,
// negative, page end), and every few cases take a saturating fill.
inline std::vector<Case> cases() {
    const auto& L = kvt::standard_layouts();
    const int n = int(L.size());
    std::vector<Case> v;
    int k = 0;
    for (int w : kvt::widths(70, {16, 32}, 130, 1))
        for (int h : {1, 2, 3, 4, 5, 7}) {
            const kvt::Pattern p = k % 5 == 3    ? kvt::Pattern::Corners
                                   : k % 11 == 7 ? kvt::Pattern::Max
                                   : k % 13 == 5 ? kvt::Pattern::Zero
                                                 : kvt::Pattern::Random;
            v.push_back({w, h, L[(w + h) % n], L[(w + 2 * h + 3) % n], p});
            ++k;
        }
    // The narrowest rows with every pairing of the page-end layouts.
    for (int w = 1; w <= 9; ++w)
        for (const kvt::Layout& s : L)
            for (const kvt::Layout& d : L)
                if (s.pageEnd || d.pageEnd) v.push_back({w, 1 + w % 3, s, d, kvt::Pattern::Random});
    return v;
}

// A plane of a call as the model sees it: `w` pixels of `ch` bytes by `rows` rows.
struct Dim {
    int w, rows, ch;
};
using Imgs = std::vector<m709::Img>;
// Writes the expected destination images (which hold the previous content) and
// returns the expected status.
using Model = std::function<Status(const Imgs& src, Imgs& dst)>;

// One call on the shared runner: sources filled by the pattern, destinations
// random (so unwritten bytes are checked as kept), every destination compared
// with the model's images, every guard and the sources checked.
inline void run(const std::vector<Dim>& src, const std::vector<Dim>& dst, const kvt::Layout& sl,
                const kvt::Layout& dl, kvt::Pattern pattern, bool alignedLayouts, std::mt19937& rng,
                const Model& model, const kvt::Call& call, const std::string& what) {
    auto geoms = [](const std::vector<Dim>& dims) {
        std::vector<kvt::PlaneGeom> v;
        for (const Dim& d : dims) v.push_back({d.w * d.ch, d.rows});
        return v;
    };
    auto images = [](const std::vector<Dim>& dims, const kvt::PlaneBytes& b) {
        Imgs v;
        for (size_t i = 0; i < dims.size(); ++i) {
            v.emplace_back(dims[i].w, dims[i].rows, dims[i].ch);
            v.back().px = b[i];
        }
        return v;
    };
    kvt::run_planes(
        geoms(src), geoms(dst), sl, dl, alignedLayouts, pattern, rng,
        [&](const kvt::PlaneBytes& s, kvt::PlaneBytes& d, bool) {
            Imgs di = images(dst, d);
            const Status st = model(images(src, s), di);
            for (size_t i = 0; i < di.size(); ++i) d[i] = di[i].px;
            return st;
        },
        call, what);
}
// The same in the layouts and fill of a case.
inline void run(const Case& c, const std::vector<Dim>& src, const std::vector<Dim>& dst, std::mt19937& rng,
                const Model& model, const kvt::Call& call, const std::string& what) {
    run(src, dst, c.src, c.dst, c.pattern, false, rng, model, call, what + " " + c.name());
}

// The model image of a plane's bytes.
inline m709::Img image(const kvt::Plane& p, int ch) {
    m709::Img m(p.row_bytes() / ch, p.rows(), ch);
    m.px = p.bytes();
    return m;
}

// `rows` rows of `rowBytes` at a step of 1 GiB.
struct FarRows : kvt::FarRows {
    static constexpr ptrdiff_t kStep = ptrdiff_t(1) << 30;
    FarRows(int rows, int rowBytes) : kvt::FarRows(rows, kStep, size_t(rowBytes)) {}
};

}  // namespace t709
