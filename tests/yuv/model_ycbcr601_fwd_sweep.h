// Runs a conversion against its model over widths, heights and plane layouts:
// every plane is guarded, filled (random or structured), and the destination is
// compared byte for byte with the model's image, pre-call contents included, so
// bytes that must stay untouched are checked too.
#pragma once

#include "support/harness.h"
#include "yuv/model_ycbcr601_fwd.h"


#include <functional>
#include <string>
#include <vector>

namespace ycm {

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

inline Image image_of(const kvt::Plane& p, const Dim& d) { return {d.w, d.rows, d.bpp, p.bytes()}; }

inline void run_one(const GeometryOf& geo, const Call& call, const ModelOf& model, int w, int h,
                    const kvt::Layout& layout, kvt::Pattern pattern, std::mt19937& rng) {
    const Geometry g = geo(w, h);
    kvt::Planes src, dst;
    for (const Dim& d : g.src) src.add(d.w * d.bpp, d.rows, layout);
    for (const Dim& d : g.dst) dst.add(d.w * d.bpp, d.rows, layout);
    for (auto& p : src.p) kvt::fill_pattern(p, pattern, rng);
    for (auto& p : dst.p) p.fill_random(rng);
    std::vector<Image> si, di;
    for (size_t i = 0; i < g.src.size(); ++i) si.push_back(image_of(src.p[i], g.src[i]));
    for (size_t i = 0; i < g.dst.size(); ++i) di.push_back(image_of(dst.p[i], g.dst[i]));
    const std::string where =
        layout.name() + " " + kvt::pattern_name(pattern) + " " + std::to_string(w) + "x" + std::to_string(h);
    const Status want = model(si, di, w, h);
    ASSERT_EQ(call(src, dst, w, h), want) << where;
    for (size_t i = 0; i < di.size(); ++i) ASSERT_TRUE(kvt::plane_equals(dst.p[i], di[i].d)) << where << " plane " << i;
    ASSERT_TRUE(dst.guards_intact()) << where;
    ASSERT_TRUE(src.guards_intact()) << where;
    for (size_t i = 0; i < si.size(); ++i)
        ASSERT_TRUE(kvt::plane_equals(src.p[i], si[i].d)) << where << " source changed";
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
    explicit HugeMapping(size_t rows) : kvt::FarRows(int(rows), kHugeStep, size_t(kHugeStep)) {}
    uint8_t* row(int r, size_t offset = 0) const { return kvt::FarRows::row(r) + offset; }
};

}  // namespace ycm
