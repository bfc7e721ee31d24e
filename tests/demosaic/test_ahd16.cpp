// AHD demosaicing of 16-bit mosaics, against the model: the model's worked
// values, the region plan both forms share, every grid over small images and
// random regions, layouts and odd steps, the work buffer's contract, the
// interior kernel beside the strip kernel, statuses.
#include "demosaic/ahd16_rows.h"
#include "demosaic/ahd_plan.h"
#include "demosaic/ahd_harness.h"

namespace {

using mdm::Fill;
using mdm::Mosaic;
using mdm::TPlane;
namespace ma = mdm::ahd;

using WorkBuf = ma::WorkBuf<uint16_t>;

TEST(AhdModel, WorkedValues) {
    EXPECT_EQ(ma::green_candidate(1000, 100, 200, 0, 0), 200);  // 650 before the clamp
    EXPECT_EQ(ma::green_candidate(0, 100, 104, 1, 0), 101);     // floored quarter
    EXPECT_EQ(ma::green_candidate(65535, 500, 500, 0, 0), 500);
    EXPECT_EQ(ma::floor_shift(-1, 1), -1);
    EXPECT_EQ(ma::floor_shift(-3, 2), -1);
    // Chroma steps of saturated colours: the squared distance passes 2^31.
    const int64_t d2 = ma::chroma_dist2(ma::luma_chroma(65535, 65535, 0), ma::luma_chroma(0, 65535, 65535));
    EXPECT_GT(d2, int64_t(1) << 31);
    EXPECT_LT(d2, int64_t(1) << 32);
    // A flat colour mosaic gives its colours everywhere.
    for (int grid = 0; grid < 4; ++grid) {
        Mosaic m{12, 12, std::vector<int>(144)};
        const int rgb[3] = {40000, 1234, 65535};
        for (int r = 0; r < 12; ++r)
            for (int c = 0; c < 12; ++c) m.s[size_t(r * 12 + c)] = rgb[ma::colour(grid, c, r)];
        ma::Rect reg{};
        const std::vector<int> out = ma::demosaic(m, grid, 0, 0, 12, 12, 65535, reg);
        for (size_t k = 0; k < out.size(); ++k) ASSERT_EQ(out[k], rgb[k % 3]) << k;
    }
}

// The region plan both forms share: the worked plans, the parts in call order
// with their phase codes (the model cuts the same parts), and the destination
// pointers of the 20x20 case.
TEST(AhdPlan, WorkedPlans) {
    using kvr::ahd::Call;
    struct Case {
        int W, H, grid;
        ImageRect roi;
        std::vector<std::array<int64_t, 5>> calls;  // x, y, w, h, phase
    };
    const std::vector<Case> cases = {
        {20, 20, 0, {0, 0, 20, 20}, {{5, 5, 10, 10, 0}, {0, 0, 20, 5, 2}, {0, 15, 20, 5, 3}, {0, 5, 5, 10, 3},
                                     {15, 5, 5, 10, 0}}},
        {16, 16, 1, {0, 0, 16, 16}, {{6, 6, 4, 4, 0}, {0, 0, 16, 6, 0}, {0, 10, 16, 6, 0}, {0, 6, 6, 4, 0},
                                     {10, 6, 6, 4, 0}}},
        {12, 10, 1, {0, 0, 12, 10}, {{0, 0, 12, 6, 0}, {0, 6, 12, 4, 0}}},
        {6, 6, 1, {0, 0, 6, 6}, {{0, 0, 6, 6, 0}}},
        {6, 6, 0, {0, 0, 6, 6}, {{0, 0, 6, 5, 2}, {0, 5, 6, 1, 3}}},
        {20, 20, 1, {0, 0, 20, 3}, {{0, 0, 20, 3, 0}}},
        {20, 20, 1, {0, 15, 20, 5}, {{0, 15, 20, 1, 1}, {0, 16, 20, 4, 0}}},
        {20, 20, 1, {15, 0, 5, 20}, {{15, 0, 5, 6, 3}, {15, 14, 5, 6, 3}, {15, 6, 1, 8, 3}, {16, 6, 4, 8, 0}}},
        {20, 20, 1, {0, 0, 3, 20}, {{0, 0, 3, 6, 0}, {0, 14, 3, 6, 0}, {0, 6, 3, 8, 0}}},
        {20, 20, 1, {-3, -2, 8, 8}, {{6, 6, 2, 2, 0}, {0, 0, 8, 6, 0}, {0, 6, 6, 2, 0}}},
        {20, 20, 1, {20, 0, 4, 4}, {}},
        {20, 20, 1, {3, 3, 0, 4}, {}},
        {20, 20, 1, {7, 7, 1, 1}, {{7, 7, 1, 1, 2}}},
        // sums that overflow 32 bits clip in 64
        {20, 20, 1, {2147483000, 0, 2147483000, 4}, {}},
        {20, 20, 1, {0, 0, 2147483647, 2147483647}, {{6, 6, 8, 8, 0}, {0, 0, 20, 6, 0}, {0, 14, 20, 6, 0},
                                                     {0, 6, 6, 8, 0}, {14, 6, 6, 8, 0}}},
        {100, 80, 0, {0, 0, 100, 80}, {{5, 5, 90, 70, 0}, {0, 0, 100, 5, 2}, {0, 75, 100, 5, 3}, {0, 5, 5, 70, 3},
                                       {95, 5, 5, 70, 0}}},
        {100, 80, 1, {0, 0, 100, 80}, {{6, 6, 88, 68, 0}, {0, 0, 100, 6, 0}, {0, 74, 100, 6, 0}, {0, 6, 6, 68, 0},
                                       {94, 6, 6, 68, 0}}},
        {100, 80, 2, {0, 0, 100, 80}, {{6, 5, 88, 70, 0}, {0, 0, 100, 5, 1}, {0, 75, 100, 5, 0}, {0, 5, 6, 70, 0},
                                       {94, 5, 6, 70, 0}}},
        {100, 80, 3, {0, 0, 100, 80}, {{5, 6, 90, 68, 0}, {0, 0, 100, 6, 3}, {0, 74, 100, 6, 3}, {0, 6, 5, 68, 3},
                                       {95, 6, 5, 68, 0}}},
        {20, 20, 1, {-3, 2, 10, 4}, {{0, 2, 10, 4, 0}}},
        {5, 5, 1, {0, 0, 5, 5}, {{0, 0, 5, 5, 0}}},
        {10, 10, 1, {0, 0, 10, 10}, {{0, 0, 10, 6, 0}, {0, 6, 10, 4, 0}}},
        {13, 13, 0, {0, 0, 13, 13}, {{5, 5, 2, 2, 0}, {0, 0, 13, 5, 2}, {0, 7, 13, 6, 3}, {0, 5, 5, 2, 3},
                                     {7, 5, 6, 2, 0}}},
        {100, 80, 1, {10, 0, 20, 3}, {{10, 0, 20, 3, 0}}},
        {100, 80, 1, {97, 0, 10, 80}, {{97, 0, 3, 6, 3}, {97, 74, 3, 6, 3}, {97, 6, 1, 68, 3}, {98, 6, 2, 68, 0}}},
        {100, 80, 3, {20, 30, 11, 7}, {{21, 30, 10, 6, 0}, {20, 36, 11, 1, 3}, {20, 30, 1, 6, 3}}},
        {100, 80, 1, {50, 40, 1, 1}, {{50, 40, 1, 1, 0}}},
        {100, 80, 0, {50, 40, 1, 1}, {{50, 40, 1, 1, 2}}},
    };
    for (const Case& c : cases) {
        const auto pl = kvr::ahd::make_plan(c.roi.x, c.roi.y, c.roi.width, c.roi.height, c.W, c.H,
                                            kvr::ahd::phase_of_grid(c.grid));
        SCOPED_TRACE(::testing::Message() << c.W << "x" << c.H << " grid " << c.grid << " roi " << c.roi.x << ","
                                          << c.roi.y << "," << c.roi.width << "," << c.roi.height);
        std::vector<std::array<int64_t, 5>> got;
        for (int k = 0; k < pl.n; ++k) {
            const Call& k0 = pl.calls[k];
            got.push_back({k0.x, k0.y, k0.w, k0.h, k0.phase});
        }
        EXPECT_EQ(got, c.calls);
        // the model cuts the same parts
        const auto mp = ma::parts(c.roi.x, c.roi.y, c.roi.width, c.roi.height, c.W, c.H, c.grid);
        ASSERT_EQ(mp.size(), got.size() + 1);
        for (size_t k = 0; k < got.size(); ++k)
            EXPECT_EQ((std::array<int64_t, 4>{mp[k + 1].x, mp[k + 1].y, mp[k + 1].w, mp[k + 1].h}),
                      (std::array<int64_t, 4>{got[k][0], got[k][1], got[k][2], got[k][3]}));
    }
    // destination pointers of the first case with a 120-byte step (60 elements):
    // 315, 0, 900, 300 and 345 elements
    const auto pl = kvr::ahd::make_plan(0, 0, 20, 20, 20, 20, kvr::ahd::phase_of_grid(0));
    uint16_t* const base = reinterpret_cast<uint16_t*>(uintptr_t(0x100000));
    const ptrdiff_t want[5] = {315, 0, 900, 300, 345};
    for (int k = 0; k < 5; ++k)
        EXPECT_EQ(kvr::ahd::dst_at(base, 120, pl, pl.calls[k].x, pl.calls[k].y) - base, want[k]) << k;
    // an odd step moves by bytes: the third row of a 121-byte step
    EXPECT_EQ(reinterpret_cast<char*>(kvr::ahd::dst_at(base, 121, pl, 1, 2)) - reinterpret_cast<char*>(base),
              2 * 121 + 6);
}

TEST(Ahd16, AllSizesAndRegions) { ma::sweep_sizes_and_regions<uint16_t>(2701); }

// Random and 0/65535 mosaics.
TEST(Ahd16, InteriorWidths) {
    ma::sweep_interior_widths<uint16_t>(
        2702, [](int iw) { return std::vector<Fill>{iw % 3 ? Fill::Random : Fill::Extreme}; });
}

// The standard layouts and the same with odd destination steps and addresses.
TEST(Ahd16, Layouts) {
    std::vector<kvt::Layout> layouts = kvt::standard_layouts();
    for (kvt::Layout L : kvt::standard_layouts()) {
        L.pad |= 1, L.offset |= 1;
        layouts.push_back(L);
    }
    ma::sweep_layouts<uint16_t>(2703, layouts, {{5, 9}, {9, 5}, {5, 5}, {23, 17}, {40, 14}});
}

// Odd steps, and an odd address for one of the patterns.
TEST(Ahd16, WorkBuffer) {
    ma::sweep_work_buffer<uint16_t>(2704, {{6, 6}, {12, 12}, {17, 31}, {33, 12}, {45, 20}}, true);
}

// The interior kernel writes what the strip kernel of code 0 writes on the same
// rectangle, on random and 0/65535 images, widths and heights 2..40.
TEST(Ahd16, InteriorEqualsStrip) {
    kvt::Seeded s(2705);
    for (int w = 2; w <= 40; w += 2)
        for (int h : {2, 4, 6, 10}) {
            const int W = w + 10 + 2 * int(s.rng() % 3), H = h + 10 + 2 * int(s.rng() % 2);
            for (Fill f : {Fill::Random, Fill::Extreme}) {
                const Mosaic m = mdm::make_mosaic<uint16_t>(W, H, f, s.rng);
                const TPlane<uint16_t> src = mdm::mosaic_plane<uint16_t>(m);
                TPlane<uint16_t> a(3 * w, h), b(3 * w, h);
                WorkBuf ta(w, 2 * (w + 6)), tb(w, 2 * (w + 6));
                const int x0 = 5 + 2 * int(s.rng() % unsigned((W - 10 - w) / 2 + 1));
                const int y0 = 5 + 2 * int(s.rng() % unsigned((H - 10 - h) / 2 + 1));
                const kvr::ahd16::Rect rc{x0, y0, w, h};
                kvr::ahd16::q4_localIntAHD_16u(src.base(), src.step(), rc, a.base(), a.step(), ta.ptr(), 2 * (w + 6));
                kvr::ahd16::q4_localAHD_16u(src.base(), src.step(), rc, b.base(), b.step(), tb.ptr(), 2 * (w + 6), 0, W,
                                            H);
                ASSERT_TRUE(kvt::same_bytes(a.p.bytes(), b.p.bytes())) << w << "x" << h << " at " << x0 << "," << y0;
                ASSERT_TRUE(a.p.guards_intact());
                ASSERT_TRUE(ta.intact());
            }
        }
}

TEST(Ahd16, StripBadPhase) {
    ma::check_bad_phase<uint16_t>([](const uint16_t* src, int ss, uint16_t* d, int ds, uint16_t* t, int ts, int ph) {
        kvr::ahd16::q4_localAHD_16u(src, ss, {0, 0, 4, 4}, d, ds, t, ts, ph, 8, 8);
    });
}

TEST(Ahd16, Statuses) {
    ma::StatusRig<uint16_t> call;
    const ImageRect r{0, 0, 20, 20};
    const ImageSize z{20, 20};
    uint16_t *S = call.S, *D = call.D, *T = call.Tmp;
    std::vector<kvt::StatusCase> cases = ma::shared_statuses(call);
    cases.insert(cases.end(), {
                                  {"null work buffer", call(S, D, nullptr, r, z, 1, 52), StatusNullPointer},
                                  {"null before size", call(S, D, nullptr, r, {4, 20}, 1, 52), StatusNullPointer},
                                  {"size before grid", call(S, D, T, r, {4, 20}, 7, 52), StatusSizeError},
                                  {"work step odd minimum", call(S, D, T, r, z, 1, 53), StatusOk},
                              });
    kvt::expect_statuses(cases);
}

}  // namespace
