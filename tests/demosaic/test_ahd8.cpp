// AHD demosaicing of 8-bit mosaics, against the model: the worked values of the
// per-pixel rules, every grid over small images and random regions, interior
// widths, layouts (page ends, negative steps), the work buffer's contract, the
// interior kernel beside the strip kernel, statuses. The region plan, shared
// with the 16-bit form, is tested in test_ahd16.cpp.
#include "demosaic/ahd8_rows.h"
#include "demosaic/ahd_harness.h"

#include <array>

namespace {

using mdm::Fill;
using mdm::Mosaic;
using mdm::TPlane;
namespace ma = mdm::ahd;

// The 8-bit form never touches the last 4 bytes of work row 29.
const ma::Opts k8{.tmpTail = 4};
using WorkBuf = ma::WorkBuf<uint8_t>;

// The worked values of the per-pixel rules, in the library's helpers and the model.
TEST(Ahd8Rules, WorkedValues) {
    struct G {
        int C, a, b, cm, cp, want;
    };
    for (const G& g : std::vector<G>{{200, 100, 110, 0, 0, 110},
                                     {0, 100, 110, 255, 255, 100},
                                     {0, 10, 20, 1, 0, 14},
                                     {1, 10, 11, 0, 0, 10},
                                     {255, 77, 77, 0, 0, 77},
                                     {100, 40, 60, 96, 92, 53}}) {
        EXPECT_EQ(kvr::ahd8::green_candidate(g.C, g.a, g.b, g.cm, g.cp), g.want) << g.C << " " << g.a;
        EXPECT_EQ(ma::green_candidate(g.C, g.a, g.b, g.cm, g.cp), g.want) << g.C << " " << g.a;
    }
    struct L {
        int r, g, b, y, cb, cr;
    };
    for (const L& l : std::vector<L>{{200, 100, 50, 107, -37, 47},
                                     {255, 255, 255, 219, 0, 0},
                                     {255, 0, 0, 66, -38, 112},
                                     {0, 0, 255, 25, 112, -18},
                                     {0, 255, 0, 128, -74, -94},
                                     {0, 0, 0, 0, 0, 0},
                                     {121, 120, 112, 103, -4, 1}}) {
        const kvr::ahd8::Ycc v = kvr::ahd8::ycc(l.r, l.g, l.b);
        EXPECT_EQ((std::array<int, 3>{v.y, v.cb, v.cr}), (std::array<int, 3>{l.y, l.cb, l.cr})) << l.r;
        const ma::Lcc u = ma::luma_chroma(l.r, l.g, l.b);
        EXPECT_EQ((std::array<int, 3>{u.y, u.cb, u.cr}), (std::array<int, 3>{l.y, l.cb, l.cr})) << l.r;
    }
    // The map value of the worked pixel: horizontal count 0, vertical count 1.
    const int H[5][3] = {{120, 120, 120}, {60, 60, 60}, {180, 180, 180}, {124, 118, 121}, {121, 120, 112}};
    const int V[5][3] = {{118, 122, 120}, {61, 62, 60}, {178, 181, 186}, {119, 121, 120}, {118, 124, 121}};
    kvr::ahd8::Ycc w[3][3][2]{};
    const int at[5][2] = {{1, 1}, {0, 1}, {2, 1}, {1, 0}, {1, 2}};  // p, left, right, upper, lower
    for (int k = 0; k < 5; ++k) {
        w[at[k][0]][at[k][1]][0] = kvr::ahd8::ycc(H[k][0], H[k][1], H[k][2]);
        w[at[k][0]][at[k][1]][1] = kvr::ahd8::ycc(V[k][0], V[k][1], V[k][2]);
    }
    EXPECT_EQ(kvr::ahd8::map_value(w), -1);
}

// The zero-vote rule along a row, in a 1-row strip whose map is set by hand:
// sums 0, 0, 3, 0, -2, 0, 0, 5 choose H, H, H, H, V, V, V, H.
TEST(Ahd8Rules, CarriedVote) {
    const int w = 8;
    std::vector<uint8_t> buf(30 * (w + 6), 0);
    const kvr::ahd8::Work wk{buf.data(), w + 6, 0};
    const int sums[8] = {0, 0, 3, 0, -2, 0, 0, 5};
    // column sums chosen so that the 3-wide window sums give `sums`: put each sum
    // in the centre map row at map column i + 1 and cancel the neighbours.
    int col[10] = {};
    // solve col[i] + col[i+1] + col[i+2] = sums[i] with col[0] = col[1] = 0
    for (int i = 0; i < 8; ++i) col[i + 2] = sums[i] - col[i] - col[i + 1];
    for (int m = 0; m < 10; ++m) {
        // spread over the three map rows within -4..4
        const int a = std::clamp(col[m], -4, 4), b = std::clamp(col[m] - a, -4, 4), c = col[m] - a - b;
        ASSERT_GE(c, -4);
        ASSERT_LE(c, 4);
        wk.map(-1)[m] = int8_t(a), wk.map(0)[m] = int8_t(b), wk.map(1)[m] = int8_t(c);
    }
    for (int j = 0; j < w + 6; ++j) {
        wk.plane(0, 0, 0)[j] = wk.green(0, 0)[j] = wk.plane(0, 1, 0)[j] = 10;  // horizontal
        wk.plane(0, 0, 1)[j] = wk.green(0, 1)[j] = wk.plane(0, 1, 1)[j] = 20;  // vertical
    }
    uint8_t out[3 * w];
    int carried = 1;
    kvr::ahd8::vote_row(wk, 0, w, 0, out, carried);
    const char* want = "HHHHVVVH";
    for (int i = 0; i < w; ++i)
        for (int ch = 0; ch < 3; ++ch) EXPECT_EQ(out[3 * i + ch], want[i] == 'H' ? 10 : 20) << i;
}

TEST(Ahd8, AllSizesAndRegions) { ma::sweep_sizes_and_regions<uint8_t>(2601, k8); }

// Random, 0/255 and flat mosaics (where the carried vote decides).
TEST(Ahd8, InteriorWidths) {
    ma::sweep_interior_widths<uint8_t>(
        2602,
        [](int) {
            return std::vector<Fill>{Fill::Random, Fill::Extreme, Fill::Flat};
        },
        k8);
}

// 5xN and Nx5 images with the source at a page end read nothing outside it.
TEST(Ahd8, Layouts) {
    ma::sweep_layouts<uint8_t>(2603, kvt::standard_layouts(),
                               {{5, 9}, {9, 5}, {5, 5}, {5, 30}, {30, 5}, {23, 17}, {40, 14}}, k8);
}

TEST(Ahd8, WorkBuffer) {
    ma::sweep_work_buffer<uint8_t>(2604, {{6, 6}, {12, 12}, {17, 31}, {33, 12}, {45, 20}}, false, k8);
}

// The interior kernel writes what the strip kernel of phase 0 and the scalar
// pipeline write on the same rectangle, on random, 0/255 and flat images,
// widths 2..40 and a few wide ones, several heights.
TEST(Ahd8, InteriorEqualsStrip) {
    kvt::Seeded s(2605);
    std::vector<int> widths;
    for (int w = 2; w <= 40; w += 2) widths.push_back(w);
    for (int w : {64, 98, 134}) widths.push_back(w);
    for (int w : widths)
        for (int h : {2, 4, 6, 10, 24})
            for (Fill f : {Fill::Random, Fill::Extreme, Fill::Flat}) {
                const int W = w + 10 + 2 * int(s.rng() % 3), H = h + 10 + 2 * int(s.rng() % 2);
                const Mosaic m = mdm::make_mosaic<uint8_t>(W, H, f, s.rng);
                const TPlane<uint8_t> src = mdm::mosaic_plane<uint8_t>(m);
                TPlane<uint8_t> a(3 * w, h), b(3 * w, h), c(3 * w, h);
                WorkBuf ta(w, w + 6, 0x5A, false, 4), tb(w, w + 6, 0x5A, false, 4), tc(w, w + 6, 0x5A, false, 4);
                const int x0 = 5 + 2 * int(s.rng() % unsigned((W - 10 - w) / 2 + 1));
                const int y0 = 5 + 2 * int(s.rng() % unsigned((H - 10 - h) / 2 + 1));
                const kvr::ahd8::Rect rc{x0, y0, w, h};
                kvr::ahd8::q4_localIntAHD_8u(src.base(), src.step(), rc, a.base(), a.step(), ta.ptr(), w + 6);
                kvr::ahd8::q4_localAHD_8u(src.base(), src.step(), rc, b.base(), b.step(), tb.ptr(), w + 6, 0, W, H);
                kvr::ahd8::run_rows(kvr::ahd8::Reflected{src.base(), src.step(), W, H}, rc, 0, c.base(), c.step(),
                                    tc.ptr(), w + 6);
                ASSERT_TRUE(kvt::same_bytes(a.p.bytes(), b.p.bytes())) << w << "x" << h << " at " << x0 << "," << y0;
                ASSERT_TRUE(kvt::same_bytes(a.p.bytes(), c.p.bytes())) << w << "x" << h << " at " << x0 << "," << y0;
                ASSERT_TRUE(a.p.guards_intact());
                ASSERT_TRUE(ta.intact());
            }
}

TEST(Ahd8, StripBadPhase) {
    ma::check_bad_phase<uint8_t>(
        [](const uint8_t* src, int ss, uint8_t* d, int ds, uint8_t* t, int ts, int ph) {
            kvr::ahd8::q4_localAHD_8u(src, ss, {0, 0, 4, 4}, d, ds, t, ts, ph, 8, 8);
        },
        4);
}

TEST(Ahd8, Statuses) {
    ma::StatusRig<uint8_t> call;
    const ImageRect r{0, 0, 20, 20};
    const ImageSize z{20, 20};
    uint8_t *S = call.S, *D = call.D, *T = call.Tmp;
    std::vector<uint8_t>&dst = call.dst, &tmp = call.tmp;
    std::vector<kvt::StatusCase> cases = ma::shared_statuses(call);
    cases.insert(cases.end(),
                 {
                     {"null src before size and grid", call(nullptr, D, T, r, {4, 4}, 7, 26), StatusNullPointer},
                     {"width 0", call(S, D, T, r, {0, 9}, 1, 26), StatusSizeError},
                     {"width -1", call(S, D, T, r, {-1, 9}, 1, 26), StatusSizeError},
                     {"size before grid", call(S, D, T, r, {4, 100}, 7, 26), StatusSizeError},
                     {"null work buffer", call(S, D, nullptr, r, z, 1, 26), StatusNullPointer},
                     {"null work buffer, empty region", call(S, D, nullptr, {0, 0, 0, 20}, z, 1, 26), StatusOk},
                     {"region past the bottom", call(S, D, T, {0, 20, 4, 4}, z, 1, 0), StatusOk},
                 });
    kvt::expect_statuses(cases);
    // A failed check or an empty region leaves the destination and the buffer alone.
    std::fill(dst.begin(), dst.end(), uint8_t(0x77));
    std::fill(tmp.begin(), tmp.end(), uint8_t(0x66));
    for (int grid : {4, -1}) EXPECT_EQ(call(S, D, T, r, z, grid, 26)(), StatusBadArgument);
    EXPECT_EQ(call(S, D, T, {3, 3, 0, 4}, z, 1, 26)(), StatusOk);
    EXPECT_EQ(call(S, D, T, {3, 3, 4, 4}, z, 1, 9)(), StatusStepError);
    for (uint8_t v : dst) ASSERT_EQ(v, 0x77);
    for (uint8_t v : tmp) ASSERT_EQ(v, 0x66);
}

}  // namespace
