// Runs a conversion against its model over widths, heights and plane layouts:
// every plane is guarded, filled (random or structured), and the destination is
// compared byte for byte with the model's image, pre-call contents included, so
// bytes that must stay untouched are checked too.
#pragma once

#include "support/runner.h"
#include "yuv/model_ycbcr601_fwd.h"

#include <functional>
#include <string>
#include <vector>

namespace mycf {

// A plane of `w` elements of `bpp` bytes by `rows` rows.
struct Dim {
    int w, rows, bpp;
};
struct Geometry {
    std::vector<Dim> src, dst;
};

using GeometryOf = std::function<Geometry(int w, int h)>;
using Call = std::function<Status(kvt::Planes& src, kvt::Planes& dst, int w, int h)>;
// Fills dst (holding the pre-call contents) with the expected result and returns the expected status.
using ModelOf = std::function<Status(const std::vector<Image>& src, std::vector<Image>& dst, int w, int h)>;

// One call on the shared runner: planes of the geometry in one layout, the model
// on images of the planes' bytes.
inline void run_one(const GeometryOf& geo, const Call& call, const ModelOf& model, int w, int h,
                    const kvt::Layout& layout, kvt::Pattern pattern, std::mt19937& rng) {
    const Geometry g = geo(w, h);
    auto planes = [](const std::vector<Dim>& dims) {
        std::vector<kvt::PlaneGeom> v;
        for (const Dim& d : dims) v.push_back({d.w * d.bpp, d.rows});
        return v;
    };
    auto images = [](const std::vector<Dim>& dims, const kvt::PlaneBytes& b) {
        std::vector<Image> v;
        for (size_t i = 0; i < dims.size(); ++i) v.push_back({dims[i].w, dims[i].rows, dims[i].bpp, b[i]});
        return v;
    };
    kvt::run_planes(
        planes(g.src), planes(g.dst), layout, layout, false, pattern, rng,
        [&](const kvt::PlaneBytes& s, kvt::PlaneBytes& d, bool) {
            std::vector<Image> di = images(g.dst, d);
            const Status st = model(images(g.src, s), di, w, h);
            for (size_t i = 0; i < di.size(); ++i) d[i] = di[i].d;
            return st;
        },
        [&](kvt::Planes& s, kvt::Planes& d) { return call(s, d, w, h); }, std::to_string(w) + "x" + std::to_string(h));
}

// Random images at every width and height in every standard layout, plus the
// structured patterns in the first layout.
inline void sweep(const std::vector<int>& widths, const std::vector<int>& heights, const GeometryOf& geo,
                  const Call& call, const ModelOf& model) {
    kvt::Seeded s;
    for (const kvt::Layout& layout : kvt::standard_layouts())
        for (int h : heights)
            for (int w : widths) {
                run_one(geo, call, model, w, h, layout, kvt::Pattern::Random, s.rng);
                if (::testing::Test::HasFatalFailure()) return;
            }
    for (kvt::Pattern p : {kvt::Pattern::Zero, kvt::Pattern::Max, kvt::Pattern::Ramp, kvt::Pattern::Corners})
        for (int w : widths) {
            run_one(geo, call, model, w, 4, kvt::standard_layouts()[0], p, s.rng);
            if (::testing::Test::HasFatalFailure()) return;
        }
}

// A large virtual mapping (pages are only backed when touched), for row offsets
// beyond 2^31 bytes: rows `kHugeStep` apart.
struct HugeMapping : kvt::FarRows {
    static constexpr int kHugeStep = 1 << 30;
    explicit HugeMapping(size_t rows) : kvt::FarRows(int(rows), kHugeStep, size_t(kHugeStep)), rows(int(rows)) {}
    uint8_t* row(int r, size_t offset = 0) const { return kvt::FarRows::row(r) + offset; }
    // Starts every row with `w` three-byte pixels 0, 0, 255 (blue in RGB order,
    // red in BGR).
    void fill_third_channel(int w) const {
        for (int r = 0; r < rows; ++r)
            for (int x = 0; x < w; ++x) row(r)[3 * x + 2] = 255;
    }
    int rows;
};

}  // namespace mycf
