// Sweep runner for the full-range YUV tests: each function is described by its
// plane geometry, a call and a model composition; the runner converts seeded
// random images in many widths, heights and layouts and compares every
// destination plane byte for byte with the model, guards included.
#pragma once

#include "model_yuv_full.h"
#include "support/harness.h"


#include <cstring>

#include <functional>
#include <string>
#include <vector>

namespace yfm {

struct Geom {
    int rowBytes, rows;
};
using Planes = std::vector<Bytes>;

struct Fn {
    std::string name;
    std::function<std::vector<Geom>(int w, int h)> src, dst;
    std::function<Status(kvt::Planes& s, kvt::Planes& d, ImageSize roi)> call;
    // Fills the expected destination planes (which hold the previous content).
    // `aligned`: every plane pointer and step is a multiple of 16.
    std::function<void(const Planes& s, Planes& d, int w, int h, bool aligned)> model;
    bool whole = false;  // contiguous image without steps: tight layouts only
    int minW = 1, minH = 1;
    bool odd420 = false;  // WarningOddSize for an odd width or height
};

inline bool is_aligned(const kvt::Planes& p) {
    for (size_t i = 0; i < p.p.size(); ++i)
        if ((reinterpret_cast<uintptr_t>(p.ptrs[i]) & 15) || (p.steps[i] & 15)) return false;
    return true;
}

inline Status expected_status(const Fn& f, int w, int h) {
    if (w < f.minW || h < f.minH) return StatusSizeError;
    if (f.odd420 && ((w | h) & 1)) return WarningOddSize;
    return StatusOk;
}

// One conversion of a random image in the given layouts, checked against the model.
inline void check_one(const Fn& f, int w, int h, const kvt::Layout& sl, const kvt::Layout& dl, std::mt19937& rng,
                      bool alignedLayouts = false) {
    kvt::Planes s, d;
    for (const Geom& g : f.src(w, h)) s.add(g.rowBytes, g.rows, alignedLayouts ? kvt::aligned_layout(g.rowBytes) : sl);
    for (const Geom& g : f.dst(w, h)) d.add(g.rowBytes, g.rows, alignedLayouts ? kvt::aligned_layout(g.rowBytes) : dl);
    for (auto& p : s.p) p.fill_random(rng);
    for (auto& p : d.p) p.fill_random(rng);
    Planes sb, want;
    for (auto& p : s.p) sb.push_back(p.bytes());
    for (auto& p : d.p) want.push_back(p.bytes());
    const bool aligned = is_aligned(s) && is_aligned(d);
    f.model(sb, want, w, h, aligned);
    const ImageSize roi{w, h};
    const std::string where = f.name + " " + std::to_string(w) + "x" + std::to_string(h) + " src " + sl.name() +
                              " dst " + dl.name() + (aligned ? " aligned" : "");
    ASSERT_EQ(f.call(s, d, roi), expected_status(f, w, h)) << where;
    for (size_t i = 0; i < d.p.size(); ++i) {
        ASSERT_TRUE(kvt::plane_equals(d.p[i], want[i])) << where << " plane " << i;
    }
    ASSERT_TRUE(d.guards_intact()) << where;
    ASSERT_TRUE(s.guards_intact()) << where << " (source written)";
}

inline const std::vector<kvt::Layout>& whole_layouts() {
    static const std::vector<kvt::Layout> v = {
        {0, 0, false, false}, {0, 1, false, false}, {0, 3, false, false}, {0, 0, false, true}};
    return v;
}

inline const std::vector<int>& sweep_widths() {
    static const std::vector<int> v = [] {
        std::vector<int> w;
        for (int i = 1; i <= 70; ++i) w.push_back(i);
        for (int i : {79, 80, 81, 96, 127, 128, 129, 200}) w.push_back(i);
        return w;
    }();
    return v;
}

// The full sweep: widths 1..70 and a few above, heights 1, 2, 3, 4, 7; every
// standard layout (tight, padded, unaligned, negative, page end) for source and
// destination, and 16-byte-aligned planes.
inline void sweep(const Fn& f, uint32_t seed) {
    kvt::Seeded sd(seed);
    const auto& layouts = f.whole ? whole_layouts() : kvt::standard_layouts();
    for (int w : sweep_widths()) {
        for (int h : kvt::kHeights) {
            if (w < f.minW || h < f.minH) continue;
            for (const auto& l : layouts) check_one(f, w, h, l, l, sd.rng);
            if (!f.whole) check_one(f, w, h, {}, {}, sd.rng, true);  // tight layouts start aligned
            if (::testing::Test::HasFatalFailure()) return;
        }
    }
}

// Rows far apart (see kvt::FarRows); three rows at kFarStep reach 2.4e9 bytes.
using kvt::FarRows;
constexpr int kFarStep = 1200 * 1000 * 1000;  // three rows reach 2.4e9 bytes

// Geometry helpers.
inline std::vector<Geom> one(int rowBytes, int rows) { return {{rowBytes, rows}}; }
inline std::vector<Geom> three(int rowBytes, int rows) {
    return {{rowBytes, rows}, {rowBytes, rows}, {rowBytes, rows}};
}
inline std::vector<Geom> yuv(int w, int h, int cw, int ch) { return {{w, h}, {cw, ch}, {cw, ch}}; }
inline int c422(int w) { return w / 2 + (w & 1); }

inline const uint8_t* const* cp(kvt::Planes& p) { return p.cptrs(); }

}  // namespace yfm
