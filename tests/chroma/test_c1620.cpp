// Planar 16:2:0 and 4:1:1 <-> 4:2:0 re-sampling against the model.
#include "chroma/interlace_api.h"
#include "chroma/model_chromaint_planes.h"

#include <string>

namespace {

using mci::u8;

using Model = void (*)(mci::In, mci::Out, int, int);
using Export = Status (*)(const u8* const*, const int*, u8* const*, const int*, ImageSize);

// One direction: its export, model, and the chroma plane sizes for a W x H image.
struct Dir {
    const char* name;
    Export f;
    Model model;
    // Divisors of the luma size, so W=8, H=8 with 4, 4, 2, 2 means 2x2 source chroma planes and
    // 4x4 destination ones.
    int sw, sh, dw, dh;  // chroma plane width and height divisors of source and destination
    // Drives both the heights the sweep skips and the statuses expected for heights 2 and 6.
    int hMultiple;       // the height must be a multiple of this
};
// Quarter-height chroma needs H divisible by 4; 420To411 has only H/2 and H chroma rows, so an
// even H is enough. 411To420 asks for 4 although its divisors are only 1 and 2.
const Dir kDirs[] = {
    {"1620To420", q4_kvriYCbCr1620To420_8u_P3R, mci::m1620_to_420, 4, 4, 2, 2, 4},
    {"411To420", q4_kvriYCbCr411To420_8u_P3R, mci::m411_to_420, 4, 1, 2, 2, 4},
    {"420To1620", q4_kvriYCbCr420To1620_8u_P3R, mci::m420_to_1620, 2, 2, 4, 4, 4},
    {"420To411", q4_kvriYCbCr420To411_8u_P3R, mci::m420_to_411, 2, 2, 4, 1, 2},
};

// The model on one plane of the given rows.
std::vector<std::vector<int>> run_model(Model model, const std::vector<std::vector<u8>>& src, int W, int H, int dw,
                                        int dh) {
    // The rows are joined without padding, so the row length doubles as the step; src must hold at
    // least one row and all rows must be equally long.
    const int sw = int(src[0].size());
    std::vector<u8> s;
    for (const auto& r : src) s.insert(s.end(), r.begin(), r.end());
    std::vector<u8> d(size_t(W / dw) * size_t(H / dh), 0);
    model({s.data(), sw}, {d.data(), W / dw}, W, H);
    std::vector<std::vector<int>> out;
    // The iterator range widens each byte to int, so results compare with plain integer lists and
    // a failure prints numbers instead of characters.
    for (int r = 0; r < H / dh; ++r) out.emplace_back(d.begin() + r * (W / dw), d.begin() + (r + 1) * (W / dw));
    return out;
}

// Hand-computed values pin the model itself, since the sweep below only shows that exports and
// model agree. Small widths round down: 16:2:0 at W=12 has n=3 and lim = 16 * (2 / 16) = 0, so 0,
// 1, 5 gives (0+1)>>1 = 0 and (1+5)>>1 = 3 between the samples.
TEST(C1620Model, WorkedValues) {
    // 4:1:1 -> 4:2:0, width 4: the single sample twice.
    EXPECT_EQ(run_model(mci::m411_to_420, {{9}, {1}, {7}, {1}}, 4, 4, 2, 2),
              (std::vector<std::vector<int>>{{9, 9}, {7, 7}}));
    // Width 68 over 0, 1, 0, 1, ...: the first 16 odd outputs round up, the last sample repeats.
    std::vector<u8> alt(17);
    // n = 17 is the smallest count with a rounding-up part: lim = 16 * ((17 - 1) / 16) = 16.
    // Neighbours 0 and 1 then average to (0 + 1 + 1) >> 1 = 1, where rounding down would give 0.
    for (int i = 0; i < 17; ++i) alt[size_t(i)] = u8(i & 1);
    const auto r = run_model(mci::m411_to_420, {alt, alt, alt, alt}, 68, 4, 2, 2)[0];
    for (int i = 0; i < 16; ++i) EXPECT_EQ(r[size_t(2 * i + 1)], 1) << i;
    // Sample 16 is the last one and even-numbered, hence 0; it has no right neighbour, so it fills
    // both outputs 32 and 33.
    EXPECT_EQ(r[32], 0);
    EXPECT_EQ(r[33], 0);
    // 4:2:0 -> 4:1:1, height 2: both rows the even samples of the single row.
    EXPECT_EQ(run_model(mci::m420_to_411, {{1, 2, 3, 4}}, 8, 2, 4, 1), (std::vector<std::vector<int>>{{1, 3}, {1, 3}}));
    // 4:2:0 -> 4:1:1, 32 outputs round up, 31 round down.
    for (int W : {128, 124}) {
        // W=128 gives n=32 and lim=32, so each column rounds up; W=124 gives n=31 and lim=0, so
        // none does.
        const int n = W / 4;
        std::vector<u8> a(size_t(2 * n), 0), b(size_t(2 * n), 1);
        // Height 4 means two source rows, and output row 1 is the mean of a and b, the one row
        // here that depends on rounding.
        const auto o = run_model(mci::m420_to_411, {a, b}, W, 4, 4, 1);
        for (int i = 0; i < n; ++i) EXPECT_EQ(o[1][size_t(i)], W == 128 ? 1 : 0) << W << " " << i;
    }
    // 16:2:0 -> 4:2:0, height 4: row 0 interpolated, row 1 each sample twice.
    EXPECT_EQ(run_model(mci::m1620_to_420, {{0, 1, 5}}, 12, 4, 2, 2),
              (std::vector<std::vector<int>>{{0, 0, 1, 3, 5, 5}, {0, 0, 1, 1, 5, 5}}));
    // 16:2:0 -> 4:2:0 between rows: the last pair always rounds down.
    EXPECT_EQ(run_model(mci::m1620_to_420, {{0, 1}, {1, 2}}, 8, 8, 2, 2)[1], (std::vector<int>{0, 0, 1, 1}));
}

TEST(C1620, AllExportsMatchModel) {
    kvt::Seeded seed(108);
    std::vector<int> ws;
    // Steps of 4 keep W/4 whole. n runs from 1 to 70, crossing the points where the models' limits
    // change: 17, 33, 49 and 65 for the 16-column rule, 32 and 64 for the 32-column rule.
    for (int w = 4; w <= 280; w += 4) ws.push_back(w);
    for (const Dir& d : kDirs)
        for (const auto& L : kvt::standard_layouts())
            for (int W : ws)
                for (int H : {2, 4, 6, 8, 12, 16, 20}) {
                    // Heights 2 and 6 therefore run for 420To411 alone.
                    if (H % d.hMultiple) continue;
                    SCOPED_TRACE(std::string(d.name) + " " + L.name() + " W=" + std::to_string(W) +
                                 " H=" + std::to_string(H));
                    mci::run(
                        {{W, H}, {W / d.sw, H / d.sh}, {W / d.sw, H / d.sh}},
                        {{W, H}, {W / d.dw, H / d.dh}, {W / d.dw, H / d.dh}}, L, seed.rng,
                        [&](const std::vector<mci::In>& s, const std::vector<mci::Out>& o) {
                            // Luma is expected to pass through unchanged in each direction.
                            for (int r = 0; r < H; ++r)
                                for (int x = 0; x < W; ++x) o[0](r)[x] = s[0](r)[x];
                            // Both chroma planes go through the same model independently, with the
                            // luma size rather than their own.
                            for (int pl = 1; pl <= 2; ++pl) d.model(s[pl], o[pl], W, H);
                        },
                        [&](kvt::Planes& s, kvt::Planes& o) {
                            return d.f(s.cptrs(), s.steps.data(), o.mptrs(), o.steps.data(), {W, H});
                        },
                        StatusOk, d.name);
                    // A fatal assertion inside a helper leaves only that helper, so the sweep has
                    // to stop itself here or it would repeat the failure for the remaining sizes.
                    if (HasFatalFailure()) return;
                }
}

// Needs no model: the mean of two equal bytes is that byte under either rounding, e.g. (255 + 255
// + 1) >> 1 = 255, so a changed byte points to a wrong source sample or an overflow.
TEST(C1620, FlatPlanesStayFlat) {
    for (const Dir& d : kDirs)
        for (int v : {0, 1, 128, 255}) {
            // W=136 gives n=34 and a limit of 32 under both column rules, so columns on each side
            // of the limit are covered; H=8 suits each direction's height multiple.
            const int W = 136, H = 8;
            kvt::Planes src, dst;
            src.add(W, H);
            dst.add(W, H);
            for (int i = 0; i < 2; ++i) {
                src.add(W / d.sw, H / d.sh);
                dst.add(W / d.dw, H / d.dh);
            }
            for (auto& p : src.p) p.fill(u8(v));
            ASSERT_EQ(d.f(src.cptrs(), src.steps.data(), dst.mptrs(), dst.steps.data(), {W, H}), StatusOk);
            for (const auto& p : dst.p)
                EXPECT_TRUE(kvt::same_bytes(p.bytes(), std::vector<u8>(p.bytes().size(), u8(v)))) << d.name << " " << v;
        }
}

TEST(C1620, Statuses) {
    // The closures below copy the pointer arrays but still point into this buffer, so they must
    // run before the test returns.
    u8 buf[6][512] = {};
    u8* p[3] = {buf[0], buf[1], buf[2]};
    const u8* cp[3] = {buf[3], buf[4], buf[5]};
    u8* pn[3] = {buf[0], buf[1], nullptr};
    const u8* cpn[3] = {nullptr, buf[4], buf[5]};
    int st[3] = {32, 16, 16};
    std::vector<kvt::StatusCase> cases;
    for (const Dir& d : kDirs) {
        const std::string n = d.name;
        Export f = d.f;
        cases.push_back({n + " ok", [=] { return f(cp, st, p, st, {8, 4}); }, StatusOk});
        cases.push_back({n + " null src", [=] { return f(nullptr, st, p, st, {8, 4}); }, StatusNullPointer});
        cases.push_back({n + " null dst", [=] { return f(cp, st, nullptr, st, {8, 4}); }, StatusNullPointer});
        cases.push_back({n + " null src plane", [=] { return f(cpn, st, p, st, {8, 4}); }, StatusNullPointer});
        // Two errors at once: the null plane must be reported ahead of the zero width, which fixes
        // the order of the checks.
        cases.push_back({n + " null dst plane, width 0", [=] { return f(cp, st, pn, st, {0, 4}); }, StatusNullPointer});
        cases.push_back({n + " null src steps", [=] { return f(cp, nullptr, p, st, {8, 4}); }, StatusNullPointer});
        cases.push_back({n + " null dst steps", [=] { return f(cp, st, p, nullptr, {8, 4}); }, StatusNullPointer});
        cases.push_back({n + " width 6", [=] { return f(cp, st, p, st, {6, 4}); }, StatusSizeError});
        cases.push_back({n + " width 2", [=] { return f(cp, st, p, st, {2, 4}); }, StatusSizeError});
        // Zero is a multiple of 4, so this case needs a check of its own besides divisibility.
        cases.push_back({n + " width 0", [=] { return f(cp, st, p, st, {0, 4}); }, StatusSizeError});
        // Heights 6 and 2 are even but not multiples of 4, so they tell the two height rules
        // apart; height 5 breaks both.
        const bool h2 = d.hMultiple == 2;
        cases.push_back({n + " height 6", [=] { return f(cp, st, p, st, {8, 6}); }, h2 ? StatusOk : StatusSizeError});
        cases.push_back({n + " height 2", [=] { return f(cp, st, p, st, {8, 2}); }, h2 ? StatusOk : StatusSizeError});
        cases.push_back({n + " height 5", [=] { return f(cp, st, p, st, {8, 5}); }, StatusSizeError});
        // -4 divides evenly by 2 and by 4, so only a check on the sign can refuse it.
        cases.push_back({n + " height -4", [=] { return f(cp, st, p, st, {8, -4}); }, StatusSizeError});
    }
    kvt::expect_statuses(cases);
}

}  // namespace
