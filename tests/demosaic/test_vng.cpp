// VNG demosaicing to BGRA (8- and 16-bit), against the model: the documented
// worked values, whole images of every interior size and grid, rounding modes,
// channel factors, layouts, regions, statuses.
#include "demosaic/model_vng.h"
#include "demosaic/mosaic_planes.h"

#include <kvrcc_impl.h>

#include <cfenv>
#include <cmath>
#include <limits>

namespace {

using mdm::Fill;
using mdm::Mosaic;
using mdm::TPlane;

// The two overloads let the templates call vng with either element type. The grid is a plain int
// so that tests can pass values outside 0..3, such as 9 or -1.
Status vng(const uint8_t* s, ImageSize64 size, int64_t ss, const float* k, uint8_t* d, ImageRect64 roi, int64_t ds,
           int grid) {
    return q4_kvriCFAToBGRA_VNG_8u_C1C4R_L(s, size, ss, k, d, roi, ds, BayerGrid(grid));
}
Status vng(const uint16_t* s, ImageSize64 size, int64_t ss, const float* k, uint16_t* d, ImageRect64 roi,
           int64_t ds, int grid) {
    return q4_kvriCFAToBGRA_VNG_16u_C1C4R_L(s, size, ss, k, d, roi, ds, BayerGrid(grid));
}

struct Run {
    // Null means no channel factors; otherwise it points to three floats in B, G, R order that the
    // caller keeps alive during the run.
    const float* scale = nullptr;
    kvt::Layout src{}, dst{};
};

// Runs `roi` (inside the image, holding an interior pixel) into a pre-filled
// destination of the region's size and checks every element: the model for the
// interior, the whole nearest interior pixel (fourth channel as it was before the
// call) for the frame, the fourth channel of interior pixels unchanged.
template <class T>
::testing::AssertionResult region_matches(const Mosaic& m, int grid, ImageRect64 roi, std::mt19937& rng,
                                          const Run& run = {}) {
    const int dw = int(roi.width), dh = int(roi.height);
    const int maxv = mdm::kMax<T>;
    return mdm::run_mosaic<T>(
        m, 4 * dw, dh, run.src, run.dst, rng,
        [&](std::vector<uint8_t>& d) {
            // d arrives holding the pre-filled destination and is turned into the expected one in
            // place; the copy keeps the old fourth channel readable whatever the loop order.
            const std::vector<uint8_t> before = d;
            for (int j = 0; j < dh; ++j)
                for (int i = 0; i < dw; ++i) {
                    const int c = int(roi.x) + i, r = int(roi.y) + j;
                    // The interior starts 2 pixels from each edge: with W = 9, column 0 maps to 2
                    // and column 8 to 6. Image sides below 5 would put the upper bound under the
                    // lower, which std::clamp does not allow.
                    const int cc = std::clamp(c, 2, m.W - 3), rr = std::clamp(r, 2, m.H - 3);
                    const auto bgr = mdm::vng(m, grid, cc, rr, run.scale, maxv);
                    const size_t at = size_t(j) * 4 * dw + size_t(4 * i);
                    // The nearest interior pixel lies in the region if the region holds an
                    // interior pixel at all; otherwise this offset would point outside it. For a
                    // region 9 wide from (0, 0), pixel (0, 0) takes its fourth channel from
                    // element 2 * 36 + 8 + 3 = 83.
                    const size_t from = size_t(rr - int(roi.y)) * 4 * dw + size_t(4 * (cc - int(roi.x)));
                    for (int ch = 0; ch < 3; ++ch) kvt::set_elem<T>(d, at + ch, bgr[size_t(ch)]);
                    kvt::set_elem<T>(d, at + 3, kvt::elem<T>(before, from + 3));
                }
        },
        [&](const T* s, int ss, T* d, int ds) {
            return vng(s, {m.W, m.H}, ss, run.scale, d, roi, ds, grid);
        },
        mdm::region_label(grid, int(roi.x), int(roi.y), roi.width, roi.height, m.W, m.H));
}

template <class T>
class Vng : public ::testing::Test {};
using Types = ::testing::Types<uint8_t, uint16_t>;
TYPED_TEST_SUITE(Vng, Types);

// A mosaic of 0 with `v` at (c, r).
Mosaic spot(int W, int H, int c, int r, int v) {
    Mosaic m{W, H, std::vector<int>(size_t(W) * size_t(H), 0)};
    m.s[size_t(r * W + c)] = v;
    return m;
}

// Checks the model itself against worked numbers, without calling the library, because the tests
// below take its output as the truth.
TEST(VngModel, WorkedValues) {
    const Mosaic flat{5, 5, std::vector<int>(25, 77)};
    EXPECT_EQ(mdm::vng(flat, 2, 2, 2, nullptr, 255), (std::array<int, 3>{77, 77, 77}));
    // A lone sample: own colour v, the others v/2 (non-green site) or 3v/4 (green).
    EXPECT_EQ(mdm::vng(spot(5, 5, 2, 2, 200), 0, 2, 2, nullptr, 255), (std::array<int, 3>{200, 100, 100}));
    EXPECT_EQ(mdm::vng(spot(5, 5, 2, 2, 200), 2, 2, 2, nullptr, 255), (std::array<int, 3>{150, 200, 150}));
    EXPECT_EQ(mdm::vng(spot(5, 5, 2, 2, 40000), 1, 2, 2, nullptr, 65535), (std::array<int, 3>{20000, 20000, 40000}));
    // Vertical step edge on an RGGB mosaic: the red site left of the boundary and
    // the green site right of it.
    for (int v : {200, 40000}) {
        Mosaic e{8, 5, std::vector<int>(40, 0)};
        for (int r = 0; r < 5; ++r)
            for (int c = 5; c < 8; ++c) e.s[size_t(r * 8 + c)] = v;
        // Results are B, G, R: for v = 200 the red site gives 50, 0, 0 and the green site 200,
        // 200, 100. The 16-bit maximum keeps 40000 from being clipped.
        EXPECT_EQ(mdm::vng(e, 1, 4, 2, nullptr, 65535), (std::array<int, 3>{v / 4, 0, 0}));
        EXPECT_EQ(mdm::vng(e, 1, 5, 2, nullptr, 65535), (std::array<int, 3>{v, v, v / 2}));
    }
    // Factors: 5 x 0.5 ties to even; 2.0 on 40000 saturates; negative gives 0.
    const Mosaic five{5, 5, std::vector<int>(25, 5)};
    const float k[3] = {0.5f, 2.0f, 20000.0f};
    // Factors follow the B, G, R order: 2.5 rounds to 2, 5 * 2 is 10, and 5 * 20000 = 100000 is
    // held at 65535.
    EXPECT_EQ(mdm::vng(five, 0, 2, 2, k, 65535), (std::array<int, 3>{2, 10, 65535}));
    EXPECT_EQ(mdm::scale_value(40000, 2.0f, 65535), 65535);
    EXPECT_EQ(mdm::scale_value(40, -1.0f, 255), 0);
    // Quotients with n = 1 (difference / 2) in each rounding mode: 3 and 5 to
    // nearest even add 2, -5 adds -2.
    const int saved = std::fegetround();
    const struct {
        int mode, q3, q5, qm5;
    } modes[] = {{FE_TONEAREST, 2, 2, -2}, {FE_DOWNWARD, 1, 2, -3}, {FE_UPWARD, 2, 3, -2}, {FE_TOWARDZERO, 1, 2, -2}};
    for (const auto& m : modes) {
        std::fesetround(m.mode);
        // The quotients 1.5, 2.5 and -2.5 are exact in binary, so the mode acts in round_now
        // alone. FE_DOWNWARD, for example, gives 1, 2 and -3.
        const int q3 = mdm::round_now(3.0f / 2.0f), q5 = mdm::round_now(5.0f / 2.0f), qm5 = mdm::round_now(-5.0f / 2.0f);
        // The mode goes back before the checks, so that googletest does not run under a changed
        // one.
        std::fesetround(saved);
        EXPECT_EQ(q3, m.q3) << m.mode;
        EXPECT_EQ(q5, m.q5) << m.mode;
        EXPECT_EQ(qm5, m.qm5) << m.mode;
    }
}

TYPED_TEST(Vng, WholeImagesMatchModel) {
    kvt::Seeded seed(2511);
    const float k[3] = {0.75f, 1.25f, 2.5f};
    for (int grid = 0; grid < 4; ++grid)
        for (Fill f : {Fill::Random, Fill::Extreme, Fill::Flat})
            for (int W = 5; W <= 44; ++W)
                for (int H : {5, 6, 7, 8, 9, 12, 16}) {
                    const Mosaic m = mdm::make_mosaic<TypeParam>(W, H, f, seed.rng);
                    Run run;
                    // Scales 13 of the 40 widths; as 3 and 8 share no factor, these widths cover
                    // all remainders modulo 8.
                    if (W % 3 == 0) run.scale = k;
                    ASSERT_TRUE(region_matches<TypeParam>(m, grid, {0, 0, W, H}, seed.rng, run))
                        << "grid " << grid << " " << mdm::fill_name(f) << " " << W << "x" << H
                        << (run.scale ? " scaled" : "");
                }
}

TYPED_TEST(Vng, RoundingModes) {
    kvt::Seeded seed(2512);
    const float k[3] = {0.5f, 1.5f, 0.3f};
    const int saved = std::fegetround();
    for (int mode : {FE_TONEAREST, FE_DOWNWARD, FE_UPWARD, FE_TOWARDZERO}) {
        // The mode is set for the library and the model alike, since region_matches runs both.
        std::fesetround(mode);
        for (int W : {5, 9, 20, 23, 37})
            for (const float* scale : {static_cast<const float*>(nullptr), static_cast<const float*>(k)}) {
                // Small values give many exact halves in the quotients and products.
                Mosaic m = mdm::make_mosaic<TypeParam>(W, 9, Fill::Random, seed.rng);
                // Leaves 0..6: 5 * 0.5 and 3 * 1.5 are exact halves, where the modes disagree.
                for (auto& v : m.s) v %= 7;
                Run run;
                run.scale = scale;
                // Kept in a bool so that the mode can be restored before ASSERT_TRUE, which
                // returns from the test on failure and would otherwise leave the changed mode to
                // later tests. The conversion drops the mismatch text, so mode and width are
                // printed instead.
                const bool ok = region_matches<TypeParam>(m, int(seed.rng() % 4), {0, 0, W, 9}, seed.rng, run);
                std::fesetround(saved);
                ASSERT_TRUE(ok) << "mode " << mode << " width " << W;
                std::fesetround(mode);
            }
    }
    // The loop sets the mode again after each check, so the last one has to be undone here.
    std::fesetround(saved);
}

TYPED_TEST(Vng, ChannelFactors) {
    using T = TypeParam;
    kvt::Seeded seed(2513);
    const float inf = std::numeric_limits<float>::infinity(), nan = std::numeric_limits<float>::quiet_NaN();
    const float ones[3] = {1.0f, 1.0f, 1.0f};
    // Some products here go past what a 32-bit int can hold, and infinity times a zero sample is
    // NaN, so the order of clamping and conversion can show in the result.
    const std::vector<std::array<float, 3>> sets = {
        {0.0f, -1.0f, 3.0f}, {nan, 1e30f, -inf}, {inf, nan, 4e9f}, {1.0f, 0.5f, 1.0f}};
    const Mosaic m = mdm::make_mosaic<T>(30, 8, Fill::Random, seed.rng);
    for (const auto& s : sets) {
        Run run;
        run.scale = s.data();
        ASSERT_TRUE(region_matches<T>(m, 1, {0, 0, 30, 8}, seed.rng, run)) << s[0] << " " << s[1] << " " << s[2];
    }
    // Null and three factors of 1.0 give the same bytes.
    const TPlane<T> src = mdm::mosaic_plane<T>(m);
    TPlane<T> a(4 * 30, 8), b(4 * 30, 8);
    // Both get the same fill, because the fourth channel is carried over and would otherwise make
    // the byte comparison fail.
    a.p.fill(0x5A), b.p.fill(0x5A);
    ASSERT_EQ(vng(src.base(), {30, 8}, src.step(), nullptr, a.base(), {0, 0, 30, 8}, a.step(), 2), StatusOk);
    ASSERT_EQ(vng(src.base(), {30, 8}, src.step(), ones, b.base(), {0, 0, 30, 8}, b.step(), 2), StatusOk);
    EXPECT_TRUE(kvt::same_bytes(a.p.bytes(), b.p.bytes()));
    // A bright pixel stays bright under a huge factor, a NaN factor gives 0.
    const Mosaic flat{6, 6, std::vector<int>(36, 100)};
    const TPlane<T> fs = mdm::mosaic_plane<T>(flat);
    TPlane<T> d(4 * 6, 6);
    const float big[3] = {1e30f, inf, nan};
    ASSERT_EQ(vng(fs.base(), {6, 6}, fs.step(), big, d.base(), {0, 0, 6, 6}, d.step(), 0), StatusOk);
    EXPECT_EQ(int(d.get(0, 0)), mdm::kMax<T>);
    EXPECT_EQ(int(d.get(1, 0)), mdm::kMax<T>);
    EXPECT_EQ(int(d.get(2, 0)), 0);
}

TYPED_TEST(Vng, LayoutsAndSteps) {
    kvt::Seeded seed(2514);
    mdm::sweep_layout_pairs<TypeParam>(seed.rng, {5, 13, 22, 41}, {5, 8}, [&](const Mosaic& m, auto& Ls, auto& Ld) {
        Run run;
        run.src = Ls, run.dst = Ld;
        return region_matches<TypeParam>(m, int(seed.rng() % 4), {0, 0, m.W, m.H}, seed.rng, run);
    });
}

TYPED_TEST(Vng, RegionsAtEveryEdge) {
    kvt::Seeded seed(2515);
    const int W = 27, H = 14;
    mdm::sweep_regions<TypeParam>(
        seed.rng, W, H, {0, 1, 2, 3, 8, W - 4, W - 3}, {0, 1, 2, 3, H - 4, H - 3}, {1, 2, 3, 4, 18, 40},
        {1, 2, 3, 5, 20}, [&](const Mosaic& m, int grid, ImageRect r) {
            // region_matches needs a region inside the image, so the size is cut here; regions
            // left uncut have their own test below.
            ImageRect64 roi{r.x, r.y, std::min(r.width, W - r.x), std::min(r.height, H - r.y)};
            // The interior begins at index 2, so a region must end at 3 or more: x = 1 with width
            // 1 ends at 2 and is passed over. The far side needs no check, as the starts stop at W
            // - 3 and H - 3, the last interior column and row.
            if (roi.x + roi.width < 3 || roi.y + roi.height < 3)
                return ::testing::AssertionSuccess();  // no interior pixel
            return region_matches<TypeParam>(m, grid, roi, seed.rng);
        });
}

// Regions past the right or bottom edge are cut there; beyond it nothing changes.
TYPED_TEST(Vng, RegionsPastTheEdgeAreCut) {
    using T = TypeParam;
    kvt::Seeded seed(2516);
    const int W = 21, H = 11;
    const Mosaic m = mdm::make_mosaic<T>(W, H, Fill::Random, seed.rng);
    const TPlane<T> src = mdm::mosaic_plane<T>(m);
    // In the 21 x 11 image these are cut to 18 x 5, 21 x 7 and 6 x 11; the last one passes each
    // edge by a single pixel.
    for (ImageRect64 roi : {ImageRect64{3, 2, 40, 5}, ImageRect64{0, 4, 30, 30}, ImageRect64{15, 0, 7, 12}}) {
        const int cw = int(std::min<int64_t>(roi.width, W - roi.x)), ch = int(std::min<int64_t>(roi.height, H - roi.y));
        TPlane<T> cut(4 * cw, ch), full(4 * int(roi.width), int(roi.height));
        cut.p.fill_random(seed.rng);
        full.p.fill(0);
        // Both destinations must start equal in the shared area, since the fourth channel comes
        // from the old content. Rows are copied one by one because their lengths differ.
        for (int r = 0; r < ch; ++r) std::memcpy(full.row(r), cut.row(r), size_t(4 * cw) * sizeof(T));
        const auto fullBefore = full.p.bytes();
        ASSERT_EQ(vng(src.base(), {W, H}, src.step(), nullptr, cut.base(), {roi.x, roi.y, cw, ch}, cut.step(), 3),
                  StatusOk);
        ASSERT_EQ(vng(src.base(), {W, H}, src.step(), nullptr, full.base(), roi, full.step(), 3), StatusOk);
        for (int r = 0; r < int(roi.height); ++r)
            for (int i = 0; i < 4 * int(roi.width); ++i) {
                // Inside the cut, the separately run cut region is the reference. Outside, one
                // byte of the snapshot stands for a whole element, which holds in 16 bits because
                // the fill is 0; another fill would need the full element.
                const int want = r < ch && i < 4 * cw ? int(cut.get(i, r))
                                                      : int(fullBefore[(size_t(r) * 4 * roi.width + i) * sizeof(T)]);
                ASSERT_EQ(int(full.get(i, r)), want) << "row " << r << " element " << i;
            }
        EXPECT_TRUE(full.p.guards_intact());
    }
}

TYPED_TEST(Vng, Statuses) {
    using T = TypeParam;
    TPlane<T> src(8, 8), dst(32, 8);
    const int64_t ss = src.step(), ds = dst.step();
    const T* s = src.base();
    T* d = dst.base();
    auto call = [=](const T* a, ImageSize64 size, T* b, ImageRect64 roi, int grid) {
        return [=] { return vng(a, size, ss, nullptr, b, roi, ds, grid); };
    };
    const ImageRect64 all{0, 0, 8, 8};
    const int64_t big = int64_t(1) << 31;
    // The cases with two faults fix the order of checks: null pointers before the grid, sizes of
    // 2^31 before sizes too small, the grid before an empty region, and an empty region before a
    // negative origin.
    kvt::expect_statuses({
        {"null src", call(nullptr, {8, 8}, d, all, 9), StatusNullPointer},
        {"null dst", call(s, {8, 8}, nullptr, all, 0), StatusNullPointer},
        {"region width 2^31", call(s, {3, 3}, d, {0, 0, big, 8}, 0), StatusSizeTooLarge},
        {"region height 2^31", call(s, {8, 8}, d, {0, 0, 8, big}, 0), StatusSizeTooLarge},
        {"image width 2^31", call(s, {big, 8}, d, all, 0), StatusSizeTooLarge},
        {"image height 2^31", call(s, {8, big}, d, all, 0), StatusSizeTooLarge},
        {"width 4", call(s, {4, 8}, d, all, 0), StatusSizeError},
        {"height 4", call(s, {8, 4}, d, all, 0), StatusSizeError},
        {"grid 4", call(s, {8, 8}, d, all, 4), StatusBadArgument},
        {"grid -1", call(s, {8, 8}, d, all, -1), StatusBadArgument},
        {"empty region, grid 9", call(s, {8, 8}, d, {0, 0, 0, 8}, 9), StatusBadArgument},
        {"empty region", call(s, {8, 8}, d, {0, 0, 5, 0}, 0), StatusOk},
        {"negative size", call(s, {8, 8}, d, {-5, 0, -3, 8}, 0), StatusOk},
        {"negative x", call(s, {8, 8}, d, {-1, 0, 8, 8}, 0), StatusSizeError},
        {"negative y", call(s, {8, 8}, d, {0, -1, 8, 8}, 0), StatusSizeError},
        {"past the right edge", call(s, {8, 8}, d, {8, 0, 3, 3}, 0), StatusOk},
        {"past the bottom edge", call(s, {8, 8}, d, {0, 9, 3, 3}, 0), StatusOk},
        {"only frame columns", call(s, {8, 8}, d, {0, 0, 2, 8}, 0), StatusSizeError},
        {"only the last columns", call(s, {8, 8}, d, {6, 0, 5, 8}, 0), StatusSizeError},
        {"only frame rows", call(s, {8, 8}, d, {0, 6, 8, 2}, 0), StatusSizeError},
    });
}

TYPED_TEST(Vng, RejectedRegionsWriteNothing) {
    using T = TypeParam;
    kvt::Seeded seed(2517);
    const Mosaic m = mdm::make_mosaic<T>(9, 9, Fill::Random, seed.rng);
    const TPlane<T> src = mdm::mosaic_plane<T>(m);
    // In the 9 x 9 image the interior is 2..6 both ways. Two regions start at -1, four lie in the
    // frame alone, and the one at (9, 9) is beyond the image.
    for (ImageRect64 roi : {ImageRect64{-1, 0, 6, 6}, ImageRect64{0, -1, 6, 6}, ImageRect64{0, 0, 1, 6},
                            ImageRect64{7, 0, 2, 6}, ImageRect64{0, 7, 6, 1}, ImageRect64{9, 9, 6, 6},
                            ImageRect64{0, 0, 6, 2}}) {
        TPlane<T> dst(4 * 6, 6);
        dst.p.fill_random(seed.rng);
        const auto before = dst.p.bytes();
        // The status is not looked at here, as it differs between the cases: Statuses expects
        // success for a region past the edge and an error for the other kinds.
        vng(src.base(), {9, 9}, src.step(), nullptr, dst.base(), roi, dst.step(), 0);
        EXPECT_TRUE(kvt::same_bytes(dst.p.bytes(), before)) << roi.x << "," << roi.y << " " << roi.width << "x" << roi.height;
        EXPECT_TRUE(dst.p.guards_intact());
    }
}

}  // namespace
