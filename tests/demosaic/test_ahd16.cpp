// AHD demosaicing of 16-bit mosaics, against the model: the model's worked
// values, the region plan, every grid over small images and random regions,
// layouts and odd steps, the work buffer's contract, the interior kernel beside
// the strip kernel, statuses.
#include "demosaic/ahd16_rows.h"
#include "demosaic/ahd_plan.h"
#include "demosaic/model_ahd.h"
#include "demosaic/mosaic_planes.h"

#include <kvrcc_impl.h>

#include <sys/mman.h>
#include <unistd.h>

namespace {

using mdm::Fill;
using mdm::Mosaic;
using mdm::TPlane;
namespace ma = mdm::ahd;

// A work buffer of 30 rows of `step` bytes whose last used byte (row 29, element
// w + 5) is the last accessible byte before an inaccessible page; the bytes from
// `lead` before row 0 up to it are filled with a pattern and checked afterwards
// outside the rows' first 2 * (w + 6) bytes. `odd` moves the buffer one byte
// down, to an odd address (its last byte then lies one before the page end).
class WorkBuf {
public:
    WorkBuf(int w, int step, uint8_t pattern = 0x5A, bool odd = false) : used_(2 * (w + 6)), step_(step) {
        const size_t page = size_t(sysconf(_SC_PAGESIZE));
        const size_t bytes = size_t(29 * step + used_) + kLead;
        map_ = ((bytes + page - 1) / page + 1) * page;
        mem_ = static_cast<uint8_t*>(mmap(nullptr, map_, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0));
        mprotect(mem_ + map_ - page, page, PROT_NONE);
        base_ = mem_ + map_ - page - size_t(29 * step + used_) - (odd ? 1 : 0);
        std::memset(base_ - kLead, pattern, bytes);
        pattern_ = pattern;
    }
    ~WorkBuf() { munmap(mem_, map_); }
    uint16_t* ptr() const { return reinterpret_cast<uint16_t*>(base_); }
    // Nothing outside the used bytes of the 30 rows changed.
    ::testing::AssertionResult intact() const {
        const uint8_t* lo = base_ - kLead;
        const uint8_t* hi = base_ + 29 * step_ + used_;
        const int even = step_ & ~1;
        for (const uint8_t* p = lo; p < hi; ++p) {
            const ptrdiff_t off = p - base_;
            if (off >= 0 && off % even < used_ && off / even < 30) continue;
            if (*p != pattern_) return ::testing::AssertionFailure() << "work buffer byte " << off << " written";
        }
        return ::testing::AssertionSuccess();
    }

private:
    static constexpr size_t kLead = 64;
    int used_, step_;
    uint8_t pattern_ = 0;
    size_t map_ = 0;
    uint8_t* mem_ = nullptr;
    uint8_t* base_ = nullptr;
};

struct Opts {
    kvt::Layout src{}, dst{};
    int tmpExtra = 0;  // bytes beyond the minimum work-buffer step
    uint8_t tmpFill = 0x5A;
    bool tmpOdd = false;  // the work buffer at an odd address
};

// Runs region (rx, ry, rw, rh) of mosaic m and compares every destination
// element with the model; guards around the destination and the work buffer.
::testing::AssertionResult matches(const Mosaic& m, int grid, int rx, int ry, int rw, int rh, const Opts& run = {}) {
    ma::Rect reg{};
    const std::vector<int> want = ma::demosaic(m, grid, rx, ry, rw, rh, 65535, reg);
    const int dw = std::max<int>(int(reg.w), 1), dh = std::max<int>(int(reg.h), 1);
    const TPlane<uint16_t> src = mdm::mosaic_plane<uint16_t>(m, run.src);
    TPlane<uint16_t> dst(3 * dw, dh, run.dst);
    std::mt19937 rng(uint32_t(m.W * 131 + m.H));
    dst.p.fill_random(rng);
    const std::vector<uint8_t> before = dst.p.bytes();
    WorkBuf tmp(dw, 2 * (dw + 6) + run.tmpExtra, run.tmpFill, run.tmpOdd);
    const Status st = q4_kvriDemosaicAHD_16u_C1C3R(src.base(), {rx, ry, rw, rh}, {m.W, m.H}, src.step(), dst.base(),
                                                   dst.step(), BayerGrid(grid), tmp.ptr(), 2 * (dw + 6) + run.tmpExtra);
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

// The worked plans: the parts in call order with their phase codes, and the
// destination pointers of the 20x20 case.
TEST(Ahd16Plan, WorkedPlans) {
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

// Every grid, image sizes 5..24 both ways, random, extreme and flat mosaics: the
// whole image and random regions (negative origins, past the edges, empty).
TEST(Ahd16, AllSizesAndRegions) {
    kvt::Seeded s(2701);
    for (int W = 5; W <= 24; ++W)
        for (int H = 5; H <= 24; ++H)
            for (Fill f : {Fill::Random, Fill::Extreme, Fill::Flat}) {
                if (f == Fill::Flat && (W + H) % 5) continue;
                const Mosaic m = mdm::make_mosaic<uint16_t>(W, H, f, s.rng);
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

// Interiors of widths and heights 2..40 in larger images, every grid.
TEST(Ahd16, InteriorWidths) {
    kvt::Seeded s(2702);
    for (int iw = 2; iw <= 40; ++iw) {
        const int W = iw + 11 + int(s.rng() % 3), H = 12 + int(s.rng() % 30);
        const Mosaic m = mdm::make_mosaic<uint16_t>(W, H, iw % 3 ? Fill::Random : Fill::Extreme, s.rng);
        for (int grid = 0; grid < 4; ++grid) ASSERT_TRUE(matches(m, grid, 0, 0, W, H));
    }
}

// Source and destination layouts (padded, unaligned, negative, page end), odd
// destination steps and addresses, a negative source step; 5-pixel images with
// the source at a page end.
TEST(Ahd16, Layouts) {
    kvt::Seeded s(2703);
    const std::vector<kvt::Layout>& std_layouts = kvt::standard_layouts();
    std::vector<kvt::Layout> odd = std_layouts;
    for (auto& L : odd) L.pad |= 1, L.offset |= 1;
    for (const std::vector<kvt::Layout>* set : {&std_layouts, static_cast<const std::vector<kvt::Layout>*>(&odd)})
        for (const kvt::Layout& L : *set)
            for (auto [W, H] : {std::pair{5, 9}, {9, 5}, {5, 5}, {23, 17}, {40, 14}}) {
                SCOPED_TRACE(L.name());
                const Mosaic m = mdm::make_mosaic<uint16_t>(W, H, Fill::Random, s.rng);
                Opts src{}, dst{};
                src.src = L;
                dst.dst = L;
                for (int grid = 0; grid < 4; ++grid) {
                    ASSERT_TRUE(matches(m, grid, 0, 0, W, H, src));
                    ASSERT_TRUE(matches(m, grid, 0, 0, W, H, dst));
                    ASSERT_TRUE(matches(m, grid, 1, -2, W - 2, H, dst));
                }
            }
}

// The work buffer: any pattern before the call, the minimum step, an odd step
// and a larger step, an odd address give the same output (the model's), and
// nothing but the used bytes of its 30 rows is touched (page guard after row 29).
TEST(Ahd16, WorkBuffer) {
    kvt::Seeded s(2704);
    for (auto [W, H] : {std::pair{6, 6}, {12, 12}, {17, 31}, {33, 12}}) {
        const Mosaic m = mdm::make_mosaic<uint16_t>(W, H, Fill::Random, s.rng);
        for (int extra : {0, 1, 2, 7, 64})
            for (uint8_t fill : {0x00, 0xFF, 0x80}) {
                Opts run{};
                run.tmpExtra = extra;
                run.tmpFill = fill;
                run.tmpOdd = fill == 0x80;
                ASSERT_TRUE(matches(m, 1, 0, 0, W, H, run)) << "extra " << extra;
                ASSERT_TRUE(matches(m, 2, 3, 1, W - 4, H - 1, run)) << "extra " << extra;
            }
    }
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
                kvr::ahd16::q4_localAHD_16u(src.base(), src.step(), rc, b.base(), b.step(), tb.ptr(), 2 * (w + 6), 0,
                                            W, H);
                ASSERT_TRUE(kvt::same_bytes(a.p.bytes(), b.p.bytes())) << w << "x" << h << " at " << x0 << "," << y0;
                ASSERT_TRUE(a.p.guards_intact());
                ASSERT_TRUE(ta.intact());
            }
        }
}

// A phase code outside 0..3 touches nothing.
TEST(Ahd16, StripBadPhase) {
    const Mosaic m{8, 8, std::vector<int>(64, 7)};
    const TPlane<uint16_t> src = mdm::mosaic_plane<uint16_t>(m);
    TPlane<uint16_t> d(3 * 4, 4);
    d.p.fill(0x33);
    WorkBuf t(4, 20, 0x44);
    for (int ph : {4, -1}) {
        kvr::ahd16::q4_localAHD_16u(src.base(), src.step(), {0, 0, 4, 4}, d.base(), d.step(), t.ptr(), 20, ph, 8, 8);
        for (uint8_t v : d.p.bytes()) ASSERT_EQ(v, 0x33);
        const uint8_t* p = reinterpret_cast<const uint8_t*>(t.ptr());
        for (int k = 0; k < 29 * 20 + 20; ++k) ASSERT_EQ(p[k], 0x44);
    }
}

TEST(Ahd16, Statuses) {
    std::vector<uint16_t> src(64 * 64, 1), dst(64 * 64 * 3), tmp(30 * 64);
    auto call = [&](const uint16_t* s, uint16_t* d, uint16_t* t, ImageRect roi, ImageSize sz, int grid,
                    int tstep) {
        return [=] { return q4_kvriDemosaicAHD_16u_C1C3R(s, roi, sz, 128, d, 384, BayerGrid(grid), t, tstep); };
    };
    const ImageRect r{0, 0, 20, 20};
    const ImageSize z{20, 20};
    uint16_t *S = src.data(), *D = dst.data(), *T = tmp.data();
    kvt::expect_statuses({
        {"ok", call(S, D, T, r, z, 1, 52), StatusOk},
        {"null src", call(nullptr, D, T, r, z, 1, 52), StatusNullPointer},
        {"null dst", call(S, nullptr, T, r, z, 1, 52), StatusNullPointer},
        {"null work buffer", call(S, D, nullptr, r, z, 1, 52), StatusNullPointer},
        {"null before size", call(S, D, nullptr, r, {4, 20}, 1, 52), StatusNullPointer},
        {"width 4", call(S, D, T, r, {4, 20}, 1, 52), StatusSizeError},
        {"height 4", call(S, D, T, r, {20, 4}, 1, 52), StatusSizeError},
        {"size before grid", call(S, D, T, r, {4, 20}, 7, 52), StatusSizeError},
        {"grid 4", call(S, D, T, r, z, 4, 52), StatusBadArgument},
        {"grid -1", call(S, D, T, r, z, -1, 52), StatusBadArgument},
        {"5x5", call(S, D, T, {0, 0, 5, 5}, {5, 5}, 3, 22), StatusOk},
        {"work step one below", call(S, D, T, r, z, 1, 51), StatusStepError},
        {"work step odd minimum", call(S, D, T, r, z, 1, 53), StatusOk},
        {"work step of the clipped width", call(S, D, T, {14, 0, 20, 20}, z, 1, 24), StatusOk},
        {"work step negative", call(S, D, T, r, z, 1, -52), StatusStepError},
        {"empty region, any work step", call(S, D, T, {0, 0, 0, 20}, z, 1, 0), StatusOk},
        {"region past the edge", call(S, D, T, {20, 0, 4, 4}, z, 1, 0), StatusOk},
    });
}

}  // namespace
