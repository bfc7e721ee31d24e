// Bilinear demosaicing to RGB (8- and 16-bit), against the model: whole images of
// every size and grid, layouts, regions at every edge, statuses.
#include "demosaic/mosaic_planes.h"

#include <kvrcc_impl.h>

namespace {

using mdm::Fill;
using mdm::Mosaic;
using mdm::TPlane;

// Overloading on the sample type lets the typed tests use one name for both depths. The grid comes
// in as a plain int so that the status test can pass values such as 4 and -1 through the cast.
Status cfa_to_rgb(const uint8_t* s, ImageRect roi, ImageSize size, int ss, uint8_t* d, int ds, int grid) {
    return q4_kvriCFAToRGB_8u_C1C3R(s, roi, size, ss, d, ds, BayerGrid(grid));
}
Status cfa_to_rgb(const uint16_t* s, ImageRect roi, ImageSize size, int ss, uint16_t* d, int ds, int grid) {
    return q4_kvriCFAToRGB_16u_C1C3R(s, roi, size, ss, d, ds, BayerGrid(grid));
}

// Runs `roi` of the mosaic into a pre-filled destination of the region's size and
// checks every element: the model inside the image, untouched beyond it.
template <class T>
::testing::AssertionResult region_matches(const Mosaic& m, int grid, ImageRect roi, std::mt19937& rng,
                                          const kvt::Layout& Ls = {}, const kvt::Layout& Ld = {},
                                          int extraSrcStep = 0) {
    // A zero or negative region size still gets a one-pixel destination, while the loops below run
    // on the real sizes and so expect no write at all.
    const int dw = std::max(roi.width, 1), dh = std::max(roi.height, 1);
    return mdm::run_mosaic<T>(
        m, 3 * dw, dh, Ls, Ld, rng,
        [&](std::vector<uint8_t>& d) {
            for (int j = 0; j < roi.height; ++j)
                for (int i = 0; i < roi.width; ++i) {
                    const int c = roi.x + i, r = roi.y + j;
                    // Pixels of the region beyond the image keep their pre-filled value in the
                    // expectation, so a write past the right or bottom edge shows up as a
                    // mismatch.
                    if (c >= m.W || r >= m.H) continue;
                    const auto want = mdm::bilinear(m, grid, c, r);
                    // Expected rows are packed at 3 * dw elements: with dw = 17, channel 1 of
                    // pixel 2 in row 1 is element 51 + 7 = 58.
                    for (int ch = 0; ch < 3; ++ch) kvt::set_elem<T>(d, size_t(j) * 3 * dw + size_t(3 * i + ch), want[ch]);
                }
        },
        [&](const T* s, int ss, T* d, int ds) { return cfa_to_rgb(s, roi, {m.W, m.H}, ss + extraSrcStep, d, ds, grid); },
        mdm::region_label(grid, int(roi.x), int(roi.y), roi.width, roi.height, m.W, m.H));
}

template <class T>
class Bilinear : public ::testing::Test {};
using Types = ::testing::Types<uint8_t, uint16_t>;
TYPED_TEST_SUITE(Bilinear, Types);

// Pins the model to hand-worked numbers, because the comparisons below take its answers as the
// truth.
TEST(BilinearModel, WorkedValues) {
    // 2x2, grid BGGR: B, g1 / g2, R.
    const Mosaic m{2, 2, {10, 20, 31, 40}};
    // Green at the blue site is the mean of its two neighbours, (20 + 31) / 2 = 25.5, rounded up
    // to 26. Red and blue have one sample each, so they are 40 and 10 at all four pixels.
    EXPECT_EQ(mdm::bilinear(m, 0, 0, 0), (std::array<int, 3>{40, 26, 10}));
    // A green site keeps its own sample, 20 here and 31 in the row below.
    EXPECT_EQ(mdm::bilinear(m, 0, 1, 0), (std::array<int, 3>{40, 20, 10}));
    EXPECT_EQ(mdm::bilinear(m, 0, 0, 1), (std::array<int, 3>{40, 31, 10}));
    EXPECT_EQ(mdm::bilinear(m, 0, 1, 1), (std::array<int, 3>{40, 26, 10}));
    // Interior red site of a 5x5 RGGB mosaic with equal non-zero differences: the
    // four-sample mean; a smaller vertical difference: the vertical mean.
    Mosaic n{5, 5, std::vector<int>(25, 0)};
    auto set = [&](int c, int r, int v) { n.s[size_t(r * 5 + c)] = v; };
    set(0, 2, 10), set(4, 2, 13), set(2, 0, 3), set(2, 4, 0);  // |H| = |V| = 3
    set(1, 2, 1), set(3, 2, 1), set(2, 1, 1), set(2, 3, 0);
    // The green neighbours 1, 1, 1 and 0 sum to 3, and 3 / 4 = 0.75 rounds to 1.
    EXPECT_EQ(mdm::bilinear(n, 1, 2, 2)[1], 1);
    set(2, 0, 1);  // V = 1 < H
    set(2, 1, 10), set(2, 3, 13);
    // The vertical pair gives (10 + 13) / 2 = 11.5, rounded to 12. The horizontal pair would give
    // 1 and all four samples 6, so the value tells which neighbours were used.
    EXPECT_EQ(mdm::bilinear(n, 1, 2, 2)[1], 12);
}

// Widths and heights start at 2, the smallest image the function accepts. One generator runs
// through all the cases, so adding or reordering them changes the data of those that follow.
TYPED_TEST(Bilinear, WholeImagesMatchModel) {
    kvt::Seeded seed(2501);
    for (int grid = 0; grid < 4; ++grid)
        for (Fill f : {Fill::Random, Fill::Extreme, Fill::Flat})
            for (int W = 2; W <= 44; ++W)
                for (int H : {2, 3, 4, 5, 6, 7, 8, 11, 14}) {
                    const Mosaic m = mdm::make_mosaic<TypeParam>(W, H, f, seed.rng);
                    ASSERT_TRUE(region_matches<TypeParam>(m, grid, {0, 0, W, H}, seed.rng))
                        << "grid " << grid << " " << mdm::fill_name(f) << " " << W << "x" << H;
                }
}

TYPED_TEST(Bilinear, LayoutsAndSteps) {
    kvt::Seeded seed(2502);
    mdm::sweep_layout_pairs<TypeParam>(seed.rng, {5, 18, 21, 37}, {5, 8}, [&](const Mosaic& m, auto& Ls, auto& Ld) {
        const int grid = int(seed.rng() % 4);
        return region_matches<TypeParam>(m, grid, {0, 0, m.W, m.H}, seed.rng, Ls, Ld);
    });
    // Only 16-bit samples can have a step that is not a whole number of elements; with 8-bit ones
    // an extra byte would shift each row by a sample.
    if constexpr (sizeof(TypeParam) == 2) {
        // An odd byte step is used rounded down to whole elements.
        const Mosaic m = mdm::make_mosaic<TypeParam>(20, 7, Fill::Random, seed.rng);
        ASSERT_TRUE(region_matches<TypeParam>(m, 3, {0, 0, 20, 7}, seed.rng, {}, {}, 1));
    }
}

TYPED_TEST(Bilinear, RegionsAtEveryEdge) {
    kvt::Seeded seed(2503);
    // The larger sizes overrun this image on purpose: a region at x = 21 with width 17 has only
    // columns 21 to 25 inside, and its other 12 must stay untouched.
    const int W = 26, H = 15;
    // Origins in the frame, at the interior's first column and row, and at odd
    // and even offsets; sizes that stop in the frame or run past it.
    mdm::sweep_regions<TypeParam>(
        seed.rng, W, H, {0, 1, 2, 3, 4, 9, W - 5, W - 4, W - 3, W - 2, W - 1},
        {0, 1, 2, 3, 4, H - 4, H - 3, H - 2, H - 1}, {1, 2, 3, 17, 40}, {1, 2, 5, 20},
        [&](const Mosaic& m, int grid, ImageRect roi) { return region_matches<TypeParam>(m, grid, roi, seed.rng); });
}

TYPED_TEST(Bilinear, Statuses) {
    using T = TypeParam;
    TPlane<T> src(8, 8), dst(24, 8);
    const int ss = src.step(), ds = dst.step();
    const T* s = src.base();
    T* d = dst.base();
    // The call is returned as a closure to be run later, so the inner lambda must copy its
    // arguments; references to them would dangle once the outer lambda returns.
    auto call = [=](const T* a, ImageRect roi, ImageSize size, T* b, int grid) {
        return [=] { return cfa_to_rgb(a, roi, size, ss, b, ds, grid); };
    };
    const ImageRect all{0, 0, 8, 8};
    // Rows with two faults fix the order of the checks: pointers, image size, grid, then region
    // origin. Image size and origin share StatusSizeError, so only pairing each with a bad grid
    // tells them apart.
    kvt::expect_statuses({
        {"null src", call(nullptr, all, {8, 8}, d, 0), StatusNullPointer},
        {"null dst", call(s, all, {8, 8}, nullptr, 0), StatusNullPointer},
        {"null before size", call(nullptr, all, {1, 8}, d, 0), StatusNullPointer},
        {"width 1", call(s, all, {1, 8}, d, 0), StatusSizeError},
        {"height 1", call(s, all, {8, 1}, d, 0), StatusSizeError},
        {"size before grid", call(s, all, {1, 8}, d, 7), StatusSizeError},
        {"grid 4", call(s, all, {8, 8}, d, 4), StatusBadArgument},
        {"grid -1", call(s, all, {8, 8}, d, -1), StatusBadArgument},
        {"negative x", call(s, {-1, 0, 8, 8}, {8, 8}, d, 0), StatusSizeError},
        {"negative y", call(s, {0, -2, 8, 8}, {8, 8}, d, 0), StatusSizeError},
        {"grid before region", call(s, {-1, 0, 8, 8}, {8, 8}, d, 4), StatusBadArgument},
        {"2x2", call(s, {0, 0, 2, 2}, {2, 2}, d, 0), StatusOk},
    });
}

TYPED_TEST(Bilinear, RegionsOutsideWriteNothing) {
    using T = TypeParam;
    kvt::Seeded seed(2504);
    const Mosaic m = mdm::make_mosaic<T>(9, 7, Fill::Random, seed.rng);
    const TPlane<T> src = mdm::mosaic_plane<T>(m);
    for (ImageRect roi : {ImageRect{-1, 0, 5, 5}, ImageRect{0, -3, 5, 5}, ImageRect{9, 0, 3, 3}, ImageRect{0, 7, 3, 3},
                          ImageRect{2, 2, 0, 3}, ImageRect{2, 2, 3, 0}, ImageRect{2, 2, -4, 3}, ImageRect{20, 30, 4, 4}}) {
        // Six pixels by six rows hold the largest region in the list, 5x5.
        TPlane<T> dst(3 * 6, 6);
        dst.p.fill_random(seed.rng);
        const auto before = dst.p.bytes();
        // Only a negative origin is an error. An origin at or past the far edge, or an empty or
        // negative size, succeeds without writing.
        const Status want = roi.x < 0 || roi.y < 0 ? StatusSizeError : StatusOk;
        EXPECT_EQ(cfa_to_rgb(src.base(), roi, {9, 7}, src.step(), dst.base(), dst.step(), 1), want);
        EXPECT_TRUE(kvt::same_bytes(dst.p.bytes(), before)) << roi.x << "," << roi.y << " " << roi.width;
        EXPECT_TRUE(dst.p.guards_intact());
    }
}

}  // namespace
