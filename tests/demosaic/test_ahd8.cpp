// AHD demosaicing of 8-bit mosaics, against the model: the worked values of the
// per-pixel rules, the region plan, every grid over small images and random
// regions, interior widths, layouts (page ends, negative steps), the work
// buffer's contract, the interior kernel beside the strip kernel, statuses.
#include "demosaic/ahd8_rows.h"
#include "demosaic/ahd_plan.h"
#include "demosaic/model_ahd.h"
#include "demosaic/mosaic_planes.h"

#include <kvrcc_impl.h>

#include <sys/mman.h>
#include <unistd.h>

#include <array>

namespace {

using mdm::Fill;
using mdm::Mosaic;
using mdm::TPlane;
namespace ma = mdm::ahd;

// A work buffer of 30 rows of `step` bytes whose last usable byte (row 29, byte
// w + 1) is the last accessible byte before an inaccessible page. The bytes from
// kLead before row 0 up to it are filled with a pattern; intact() checks that
// nothing changed outside the first w + 6 bytes of rows 0..28 and the first
// w + 2 bytes of row 29.
class WorkBuf {
public:
    WorkBuf(int w, int step, uint8_t pattern = 0x5A) : w_(w), step_(step), pattern_(pattern) {
        const size_t page = size_t(sysconf(_SC_PAGESIZE));
        const size_t used = size_t(29 * step + w + 2);
        const size_t bytes = used + kLead;
        map_ = ((bytes + page - 1) / page + 1) * page;
        mem_ = static_cast<uint8_t*>(mmap(nullptr, map_, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0));
        mprotect(mem_ + map_ - page, page, PROT_NONE);
        base_ = mem_ + map_ - page - used;
        std::memset(base_ - kLead, pattern, bytes);
    }
    ~WorkBuf() { munmap(mem_, map_); }
    uint8_t* ptr() const { return base_; }
    ::testing::AssertionResult intact() const {
        for (const uint8_t* p = base_ - kLead; p < base_ + 29 * step_ + w_ + 2; ++p) {
            const ptrdiff_t off = p - base_;
            if (off >= 0 && off / step_ < 30 && off % step_ < (off / step_ == 29 ? w_ + 2 : w_ + 6)) continue;
            if (*p != pattern_) return ::testing::AssertionFailure() << "work buffer byte " << off << " written";
        }
        return ::testing::AssertionSuccess();
    }

private:
    static constexpr size_t kLead = 64;
    int w_, step_;
    uint8_t pattern_;
    size_t map_ = 0;
    uint8_t* mem_ = nullptr;
    uint8_t* base_ = nullptr;
};

struct Opts {
    kvt::Layout src{}, dst{};
    int tmpExtra = 0;  // bytes beyond the minimum work-buffer step
    uint8_t tmpFill = 0x5A;
};

// Runs region (rx, ry, rw, rh) of mosaic m and compares every destination byte
// with the model; guards around the destination and the work buffer.
::testing::AssertionResult matches(const Mosaic& m, int grid, int rx, int ry, int rw, int rh, const Opts& run = {}) {
    ma::Rect reg{};
    const std::vector<int> want = ma::demosaic(m, grid, rx, ry, rw, rh, 255, reg);
    const int dw = std::max<int>(int(reg.w), 1), dh = std::max<int>(int(reg.h), 1);
    const TPlane<uint8_t> src = mdm::mosaic_plane<uint8_t>(m, run.src);
    TPlane<uint8_t> dst(3 * dw, dh, run.dst);
    std::mt19937 rng(uint32_t(m.W * 131 + m.H));
    dst.p.fill_random(rng);
    const std::vector<uint8_t> before = dst.p.bytes();
    WorkBuf tmp(dw, dw + 6 + run.tmpExtra, run.tmpFill);
    const Status st = q4_kvriDemosaicAHD_8u_C1C3R(src.base(), {rx, ry, rw, rh}, {m.W, m.H}, src.step(), dst.base(),
                                                  dst.step(), BayerGrid(grid), tmp.ptr(), dw + 6 + run.tmpExtra);
    if (st != StatusOk) return ::testing::AssertionFailure() << "status " << st;
    if (auto g = dst.p.guards_intact(); !g) return g;
    if (auto g = tmp.intact(); !g) return g;
    if (want.empty()) {
        if (dst.p.bytes() != before) return ::testing::AssertionFailure() << "empty region wrote the destination";
        return ::testing::AssertionSuccess();
    }
    for (int j = 0; j < dh; ++j)
        for (int i = 0; i < 3 * dw; ++i) {
            const int got = dst.get(i, j), exp = want[size_t(j * 3 * dw + i)];
            if (got != exp)
                return ::testing::AssertionFailure()
                       << "region (" << rx << ", " << ry << ", " << rw << ", " << rh << ") of " << m.W << "x" << m.H
                       << " grid " << grid << ": " << mdm::where(int(reg.x) + i / 3, int(reg.y) + j, i % 3)
                       << ": got " << got << ", want " << exp;
        }
    return ::testing::AssertionSuccess();
}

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

// The region plans of the worked examples: parts in call order with their phases.
TEST(Ahd8Plan, WorkedPlans) {
    struct Case {
        int W, H, grid;
        ImageRect roi;
        std::vector<std::array<int64_t, 5>> calls;  // x, y, w, h, phase
    };
    const std::vector<Case> cases = {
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
            const kvr::ahd::Call& k0 = pl.calls[k];
            got.push_back({k0.x, k0.y, k0.w, k0.h, k0.phase});
        }
        EXPECT_EQ(got, c.calls);
    }
}

// Every grid, image sizes 5..24 both ways, random, extreme and flat mosaics: the
// whole image and random regions (negative origins, past the edges, empty).
TEST(Ahd8, AllSizesAndRegions) {
    kvt::Seeded s(2601);
    for (int W = 5; W <= 24; ++W)
        for (int H = 5; H <= 24; ++H)
            for (Fill f : {Fill::Random, Fill::Extreme, Fill::Flat}) {
                if (f == Fill::Flat && (W + H) % 5) continue;
                const Mosaic m = mdm::make_mosaic<uint8_t>(W, H, f, s.rng);
                for (int grid = 0; grid < 4; ++grid) {
                    ASSERT_TRUE(matches(m, grid, 0, 0, W, H)) << mdm::fill_name(f);
                    for (int k = 0; k < 2; ++k) {
                        const int rx = int(s.rng() % unsigned(W + 6)) - 4, ry = int(s.rng() % unsigned(H + 6)) - 4;
                        const int rw = int(s.rng() % unsigned(W + 4)) - 1, rh = int(s.rng() % unsigned(H + 4)) - 1;
                        ASSERT_TRUE(matches(m, grid, rx, ry, rw, rh)) << mdm::fill_name(f);
                    }
                }
            }
}

// Interiors of widths 2..40 and several heights in larger images, every grid,
// random, 0/255 and flat mosaics (where the carried vote decides).
TEST(Ahd8, InteriorWidths) {
    kvt::Seeded s(2602);
    for (int iw = 2; iw <= 40; ++iw)
        for (Fill f : {Fill::Random, Fill::Extreme, Fill::Flat}) {
            const int W = iw + 11 + int(s.rng() % 3), H = 12 + int(s.rng() % 30);
            const Mosaic m = mdm::make_mosaic<uint8_t>(W, H, f, s.rng);
            for (int grid = 0; grid < 4; ++grid) ASSERT_TRUE(matches(m, grid, 0, 0, W, H)) << mdm::fill_name(f);
        }
}

// Source and destination layouts (padded, unaligned, negative steps, page end);
// 5xN and Nx5 images with the source at a page end read nothing outside it.
TEST(Ahd8, Layouts) {
    kvt::Seeded s(2603);
    for (const kvt::Layout& L : kvt::standard_layouts())
        for (auto [W, H] : {std::pair{5, 9}, {9, 5}, {5, 5}, {5, 30}, {30, 5}, {23, 17}, {40, 14}}) {
            SCOPED_TRACE(L.name());
            const Mosaic m = mdm::make_mosaic<uint8_t>(W, H, Fill::Random, s.rng);
            Opts src{}, dst{};
            src.src = L;
            dst.dst = L;
            for (int grid = 0; grid < 4; ++grid) {
                ASSERT_TRUE(matches(m, grid, 0, 0, W, H, src));
                ASSERT_TRUE(matches(m, grid, 0, 0, W, H, dst));
                ASSERT_TRUE(matches(m, grid, 1, -2, W - 2, H, dst));
            }
            // region sums past 32 bits clip in 64
            ASSERT_TRUE(matches(m, 1, 2, 1, INT32_MAX, INT32_MAX));
            ASSERT_TRUE(matches(m, 2, INT32_MAX - 1, 0, INT32_MAX, 4));
        }
}

// The work buffer: any pattern before the call, the minimum step and larger
// steps give the same output, and nothing but the listed bytes of its 30 rows
// changes (page guard after row 29).
TEST(Ahd8, WorkBuffer) {
    kvt::Seeded s(2604);
    for (auto [W, H] : {std::pair{6, 6}, {12, 12}, {17, 31}, {33, 12}, {45, 20}}) {
        const Mosaic m = mdm::make_mosaic<uint8_t>(W, H, Fill::Random, s.rng);
        for (int extra : {0, 1, 2, 7, 64})
            for (uint8_t fill : {0x00, 0xFF, 0x80}) {
                Opts run{};
                run.tmpExtra = extra;
                run.tmpFill = fill;
                ASSERT_TRUE(matches(m, 1, 0, 0, W, H, run)) << "extra " << extra;
                ASSERT_TRUE(matches(m, 2, 3, 1, W - 4, H - 1, run)) << "extra " << extra;
            }
    }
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
                WorkBuf ta(w, w + 6), tb(w, w + 6), tc(w, w + 6);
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

// A phase outside 0..3 touches nothing.
TEST(Ahd8, StripBadPhase) {
    const Mosaic m{8, 8, std::vector<int>(64, 7)};
    const TPlane<uint8_t> src = mdm::mosaic_plane<uint8_t>(m);
    TPlane<uint8_t> d(3 * 4, 4);
    d.p.fill(0x33);
    WorkBuf t(4, 10, 0x44);
    for (int ph : {4, -1}) {
        kvr::ahd8::q4_localAHD_8u(src.base(), src.step(), {0, 0, 4, 4}, d.base(), d.step(), t.ptr(), 10, ph, 8, 8);
        for (uint8_t v : d.p.bytes()) ASSERT_EQ(v, 0x33);
        for (int k = 0; k < 29 * 10 + 6; ++k) ASSERT_EQ(t.ptr()[k], 0x44);
    }
}

TEST(Ahd8, Statuses) {
    std::vector<uint8_t> src(64 * 64, 1), dst(64 * 64 * 3), tmp(30 * 64);
    auto call = [&](const uint8_t* s, uint8_t* d, uint8_t* t, ImageRect roi, ImageSize sz, int grid, int tstep) {
        return [=] { return q4_kvriDemosaicAHD_8u_C1C3R(s, roi, sz, 64, d, 192, BayerGrid(grid), t, tstep); };
    };
    const ImageRect r{0, 0, 20, 20};
    const ImageSize z{20, 20};
    uint8_t *S = src.data(), *D = dst.data(), *T = tmp.data();
    kvt::expect_statuses({
        {"ok", call(S, D, T, r, z, 1, 26), StatusOk},
        {"null src", call(nullptr, D, T, r, z, 1, 26), StatusNullPointer},
        {"null dst", call(S, nullptr, T, r, z, 1, 26), StatusNullPointer},
        {"null src before size and grid", call(nullptr, D, T, r, {4, 4}, 7, 26), StatusNullPointer},
        {"width 4", call(S, D, T, r, {4, 20}, 1, 26), StatusSizeError},
        {"height 4", call(S, D, T, r, {20, 4}, 1, 26), StatusSizeError},
        {"width 0", call(S, D, T, r, {0, 9}, 1, 26), StatusSizeError},
        {"width -1", call(S, D, T, r, {-1, 9}, 1, 26), StatusSizeError},
        {"size before grid", call(S, D, T, r, {4, 100}, 7, 26), StatusSizeError},
        {"grid 4", call(S, D, T, r, z, 4, 26), StatusBadArgument},
        {"grid -1", call(S, D, T, r, z, -1, 26), StatusBadArgument},
        {"5x5", call(S, D, T, {0, 0, 5, 5}, {5, 5}, 3, 11), StatusOk},
        {"null work buffer", call(S, D, nullptr, r, z, 1, 26), StatusNullPointer},
        {"null work buffer, empty region", call(S, D, nullptr, {0, 0, 0, 20}, z, 1, 26), StatusOk},
        {"work step one below", call(S, D, T, r, z, 1, 25), StatusStepError},
        {"work step of the clipped width", call(S, D, T, {14, 0, 20, 20}, z, 1, 12), StatusOk},
        {"work step negative", call(S, D, T, r, z, 1, -26), StatusStepError},
        {"empty region, any work step", call(S, D, T, {0, 0, 0, 20}, z, 1, 0), StatusOk},
        {"region past the edge", call(S, D, T, {20, 0, 4, 4}, z, 1, 0), StatusOk},
        {"region past the bottom", call(S, D, T, {0, 20, 4, 4}, z, 1, 0), StatusOk},
    });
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
