// Test images for the demosaicing families: mosaics of 8- or 16-bit samples in
// guarded planes, their fills, and one call on a mosaic through the shared runner.
#pragma once

#include "demosaic/model_bayer.h"
#include "support/runner.h"

#include <cstring>
#include <functional>
#include <initializer_list>
#include <random>
#include <string>

namespace mdm {

// What a region check names in its failure messages.
inline std::string region_label(int grid, int x, int y, int64_t w, int64_t h, int W, int H) {
    return "grid " + std::to_string(grid) + " region " + std::to_string(x) + "," + std::to_string(y) + " " +
           std::to_string(w) + "x" + std::to_string(h) + " of " + std::to_string(W) + "x" + std::to_string(H);
}

enum class Fill { Random, Extreme, Flat };
inline const char* fill_name(Fill f) { return f == Fill::Random ? "random" : f == Fill::Extreme ? "extreme" : "flat"; }

template <class T>
constexpr int kMax = T(~T(0));

// A random, extreme (every sample 0 or the maximum) or flat mosaic.
template <class T>
Mosaic make_mosaic(int W, int H, Fill f, std::mt19937& rng) {
    Mosaic m{W, H, std::vector<int>(size_t(W) * size_t(H))};
    const int flat = int(rng() % (kMax<T> + 1));
    for (auto& v : m.s) {
        if (f == Fill::Random) v = int(rng() % (kMax<T> + 1));
        else if (f == Fill::Extreme) v = (rng() & 1) ? kMax<T> : 0;
        else v = flat;
    }
    return m;
}

// A guarded plane of `rows` rows of `cols` elements of T.
template <class T>
struct TPlane {
    kvt::Plane p;
    TPlane(int cols, int rows, const kvt::Layout& L = {}) : p(cols * int(sizeof(T)), rows, L) {}
    T* row(int y) const { return p.row_as<T>(y); }
    T* base() const { return p.as<T>(); }
    int step() const { return p.step(); }
    T get(int c, int r) const {
        T v;
        std::memcpy(&v, row(r) + c, sizeof(T));
        return v;
    }
    void set(int c, int r, int v) {
        const T t = T(v);
        std::memcpy(row(r) + c, &t, sizeof(T));
    }
};

template <class T>
TPlane<T> mosaic_plane(const Mosaic& m, const kvt::Layout& L = {}) {
    TPlane<T> p(m.W, m.H, L);
    for (int r = 0; r < m.H; ++r)
        for (int c = 0; c < m.W; ++c) p.set(c, r, m.at(c, r));
    return p;
}

// One demosaic call on mosaic m through the shared runner: the source plane holds
// the mosaic in layout Ls, the destination of dstCols x dstRows samples in Ld holds
// random bytes before the call; model(d) turns those bytes into the expected ones,
// call(src, srcStep, dst, dstStep) must return StatusOk. The runner reports the
// first difference, guard or source change; the result tells the caller to stop.
template <class T>
::testing::AssertionResult run_mosaic(const Mosaic& m, int dstCols, int dstRows, const kvt::Layout& Ls,
                                      const kvt::Layout& Ld, std::mt19937& rng,
                                      const std::function<void(std::vector<uint8_t>& d)>& model,
                                      const std::function<Status(const T*, int, T*, int)>& call,
                                      const std::string& what) {
    kvt::run_planes(
        {{m.W * int(sizeof(T)), m.H}}, {{dstCols * int(sizeof(T)), dstRows}}, Ls, Ld, false,
        [&](kvt::Plane& p, std::mt19937&) {
            for (int r = 0; r < m.H; ++r)
                for (int c = 0; c < m.W; ++c) {
                    const T v = T(m.at(c, r));
                    std::memcpy(p.row(r) + size_t(c) * sizeof(T), &v, sizeof(T));
                }
        },
        rng,
        [&](const kvt::PlaneBytes&, kvt::PlaneBytes& d, bool) {
            model(d[0]);
            return StatusOk;
        },
        [&](kvt::Planes& s, kvt::Planes& d) { return call(s.p[0].as<T>(), s.steps[0], d.p[0].as<T>(), d.steps[0]); },
        what);
    if (::testing::Test::HasFatalFailure()) return ::testing::AssertionFailure() << what << " (see above)";
    return ::testing::AssertionSuccess();
}

// The standard layouts, with whole-element padding and offsets for 16-bit data.
template <class T>
std::vector<kvt::Layout> layouts_for() {
    std::vector<kvt::Layout> v = kvt::standard_layouts();
    if constexpr (sizeof(T) == 2)
        for (auto& L : v) {
            L.pad += L.pad & 1;
            L.offset &= ~1;
        }
    return v;
}

// matches(m, Ls, Ld) for every pair of source and destination layouts of T and
// every W x H of the given sizes, each on a new random mosaic.
template <class T, class Matches>
void sweep_layout_pairs(std::mt19937& rng, std::initializer_list<int> widths, std::initializer_list<int> heights,
                        Matches&& matches) {
    for (const auto& Ls : layouts_for<T>())
        for (const auto& Ld : layouts_for<T>())
            for (int W : widths)
                for (int H : heights) {
                    const Mosaic m = make_mosaic<T>(W, H, Fill::Random, rng);
                    ASSERT_TRUE(matches(m, Ls, Ld)) << Ls.name() << " / " << Ld.name() << " " << W << "x" << H;
                }
}

// matches(m, grid, region) for every grid, on a new random W x H mosaic each, at
// every region of the origins xs by ys and the sizes ws by hs.
template <class T, class Matches>
void sweep_regions(std::mt19937& rng, int W, int H, std::initializer_list<int> xs, std::initializer_list<int> ys,
                   std::initializer_list<int> ws, std::initializer_list<int> hs, Matches&& matches) {
    for (int grid = 0; grid < 4; ++grid) {
        const Mosaic m = make_mosaic<T>(W, H, Fill::Random, rng);
        for (int x : xs)
            for (int y : ys)
                for (int w : ws)
                    for (int h : hs)
                        ASSERT_TRUE(matches(m, grid, ImageRect{x, y, w, h}))
                            << "grid " << grid << " region " << x << "," << y << " " << w << "x" << h;
    }
}

inline std::string where(int c, int r, int ch) {
    return "pixel (" + std::to_string(c) + ", " + std::to_string(r) + ") channel " + std::to_string(ch);
}

}  // namespace mdm
