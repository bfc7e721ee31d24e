// BT.709 with full-range luma: B, G, R to packed Cb, Y0, Cr, Y1 and planar 4:2:0,
// and both back to B, G, R, checked byte for byte against the reference model.
#include "packed422/bt709.h"
#include "packed422/model_bt709_harness.h"

#include <array>
#include <functional>

using namespace m709;
using t709::Case;

namespace {

// ---------------------------------------------------------------------------
// The model against the documented values.

// Uniform colours and their documented Y, Cb, Cr.
const t709::Colour kColours[] = {
    {"black", 0, 0, 0, 1, 128, 128},   {"white", 255, 255, 255, 254, 128, 128}, {"grey", 128, 128, 128, 128, 128, 128},
    {"blue", 255, 0, 0, 18, 254, 116}, {"red", 0, 0, 255, 54, 98, 254},         {"yellow", 0, 255, 255, 237, 1, 140},
};

TEST(Bt709HdtvModel, ForwardValues) {
    // The block form's chroma over pairs (divisor 1024) in both combinations, and
    // over 2 x 2 blocks (2048) subtracted.
    auto block = [](G f, int d) {
        return t709::ChromaForm{[=](int b, int g, int r) { return hdtv::bcb(f, d, b, g, r); },
                                [=](int b, int g, int r) { return hdtv::bcr(f, d, b, g, r); }, d / 512};
    };
    t709::expect_forward_values(kColours, {hdtv::ey, hdtv::by},
                                {{hdtv::ecb2, hdtv::ecr2, 2},
                                 {hdtv::ecb4, hdtv::ecr4, 4},
                                 block(G::Neg, 1024),
                                 block(G::Sub, 1024),
                                 block(G::Sub, 2048)});
    // The Cr offset of the pairs is 2 below that of Cb.
    EXPECT_EQ(hdtv::ecr2(296, 192, 0), 76);
    // Green 4:2:0 blocks: exact and block arithmetic differ by one.
    EXPECT_EQ(hdtv::ecb4(0, 1020, 0), 27);
    EXPECT_EQ(hdtv::ecr4(0, 1020, 0), 9);
    EXPECT_EQ(hdtv::bcb(G::Sub, 2048, 0, 1020, 0), 28);
    EXPECT_EQ(hdtv::bcr(G::Sub, 2048, 0, 1020, 0), 10);
}

TEST(Bt709HdtvModel, InverseValues) {
    t709::expect_inverse_values(hdtvi::exact, hdtvi::block,
                                {{{16, 128, 128, 16, 16, 16, 16},
                                  {235, 128, 128, 235, 235, 235, 235},
                                  {128, 128, 128, 128, 128, 128, 128},
                                  {0, 0, 0, 0, 82, 0, 82},
                                  {255, 255, 255, 255, 173, 255, 174},
                                  {0, 120, 128, 0, 1, 0, 2}}});
}

// The standard cases through `check` for every export, then, for the export with
// an aligned driver, pointers and steps all multiples of 16.
template <class Exports, class E, class Check>
void sweep_packed422(const Exports& exports, const E& aligned, std::mt19937& rng, Check check) {
    for (const Case& c : t709::cases())
        for (const E& e : exports) check(e, c.w, c.h, c.src, c.dst, c.pattern, false, rng, c.name());
    for (int w : kvt::widths(40, {16}, 130, 1))
        for (int h : {1, 3})
            check(aligned, w, h, kvt::Layout{}, kvt::Layout{}, kvt::Pattern::Random, true, rng,
                  "aligned w=" + std::to_string(w) + " h=" + std::to_string(h));
}

// The aligned and the plain driver of an export give the same bytes on the same
// aligned image of `w` pixels by 3 rows.
using DriverFn = std::function<void(const uint8_t* src, uint8_t* dst, int w, int h, int srcStep, int dstStep)>;
void expect_drivers_agree(uint32_t seed, int srcCh, int dstCh, const DriverFn& aligned, const DriverFn& plain) {
    kvt::Seeded sd(seed);
    for (int w : {8, 16, 24, 33, 64, 130}) {
        kvt::Plane src(srcCh * w, 3, kvt::aligned_layout(srcCh * w));
        src.fill_random(sd.rng);
        kvt::Plane a(dstCh * w, 3, kvt::aligned_layout(dstCh * w)), b(dstCh * w, 3, kvt::aligned_layout(dstCh * w));
        aligned(src.base(), a.base(), w, 3, src.step(), a.step());
        plain(src.base(), b.base(), w, 3, src.step(), b.step());
        EXPECT_TRUE(kvt::same_bytes(a.bytes(), b.bytes())) << "w " << w;
    }
}

// ---------------------------------------------------------------------------
// B, G, R to Cb, Y0, Cr, Y1.

using Fwd422Fn = Status (*)(const uint8_t*, int, uint8_t*, int, ImageSize);

struct Fwd422Export {
    const char* name;
    Fwd422Fn fn;
    int ch;
    int (*cols)(int);
    G form;
};
const Fwd422Export kFwd422[] = {
    {"AC4C2R", q4_kvriBGRToCbYCr422_709HDTV_8u_AC4C2R, 4, cols_by8, G::Neg},
    {"C3C2R", q4_kvriBGRToCbYCr422_709HDTV_8u_C3C2R, 3, cols_c3_422, G::Sub},
};

void check_fwd422(const Fwd422Export& e, int w, int h, const kvt::Layout& ls, const kvt::Layout& ld, kvt::Pattern pat,
                  bool aligned, std::mt19937& rng, const std::string& what) {
    t709::run(
        {{w, h, e.ch}}, {{2 * w, h, 1}}, ls, ld, pat, aligned, rng,
        [&](const t709::Imgs& s, t709::Imgs& want) {
            hdtv_fwd422(s[0], e.cols(w), e.form, want[0]);
            return StatusOk;
        },
        [&](kvt::Planes& s, kvt::Planes& d) { return e.fn(s.ptrs[0], s.steps[0], d.ptrs[0], d.steps[0], {w, h}); },
        std::string(e.name) + " " + what);
}

TEST(Bt709HdtvForward, Packed422MatchesModel) {
    kvt::Seeded seed(422);
    // Pointers and steps all multiples of 16 take the aligned driver of AC4C2R.
    sweep_packed422(kFwd422, kFwd422[0], seed.rng, check_fwd422);
}

// Both AC4C2R drivers give the same bytes on the same aligned image.
TEST(Bt709HdtvForward, AlignedAndPlainDriversAgree) {
    expect_drivers_agree(4221, 4, 2, q4_myAlBGRToCbYCr422_709HDTV_8u_AC4C2R, q4_myBGRToCbYCr422_709HDTV_8u_AC4C2R);
}

// The three-byte driver's split read literally: W = 48 converts columns 32..47
// exactly; W = 56 takes columns 32..39 in the block form.
TEST(Bt709HdtvForward, ThreeByteSplitAt48And56) {
    kvt::Seeded seed(4856);
    kvt::Plane src(3 * 56, 1);
    Img exact32, block40;
    bool differs = false;
    for (int tries = 0; tries < 100 && !differs; ++tries) {
        src.fill_random(seed.rng);
        const Img s = t709::image(src, 3);
        exact32 = Img(112, 1, 1), block40 = Img(112, 1, 1);
        hdtv_fwd422(s, 32, G::Sub, exact32);
        hdtv_fwd422(s, 40, G::Sub, block40);
        for (int i = 64; i < 80; ++i) differs |= exact32.px[size_t(i)] != block40.px[size_t(i)];
    }
    ASSERT_TRUE(differs) << "no input found whose columns 32..39 differ between the forms";
    for (int w : {48, 56}) {
        SCOPED_TRACE("w " + std::to_string(w));
        kvt::Plane dst(2 * w, 1);
        ASSERT_EQ(q4_kvriBGRToCbYCr422_709HDTV_8u_C3C2R(src.base(), src.step(), dst.base(), dst.step(), {w, 1}),
                  StatusOk);
        const Img& want = w == 48 ? exact32 : block40;
        EXPECT_TRUE(kvt::same_bytes(dst.bytes(), std::vector<uint8_t>(want.px.begin(), want.px.begin() + 2 * w)));
    }
}

// Uniform pairs through the exact pairs (width 2) and the blocks (width 8, 16) of
// both exports; the odd pixel at width 1 and 3.
TEST(Bt709HdtvForward, DocumentedPairs) {
    for (const Fwd422Export& e : kFwd422)
        for (const t709::Colour& c : kColours)
            for (int w : {2, 8, 16}) {
                SCOPED_TRACE(std::string(e.name) + " " + c.name + " w " + std::to_string(w));
                const std::vector<uint8_t> src = c.pixels(w, e.ch);
                std::vector<uint8_t> dst(size_t(2 * w));
                ASSERT_EQ(e.fn(src.data(), w * e.ch, dst.data(), 2 * w, {w, 1}), StatusOk);
                for (int x = 0; x < 2 * w; x += 4)
                    EXPECT_EQ((std::array<int, 4>{dst[x], dst[x + 1], dst[x + 2], dst[x + 3]}),
                              (std::array{c.cb, c.y, c.cr, c.y}));
            }
    // B 148, G 96, R 0: Cr 76 from the exact pair in both exports.
    for (const Fwd422Export& e : kFwd422) {
        const uint8_t px[8] = {148, 96, 0, 0, 148, 96, 0, 0};
        uint8_t src[8], dst[4];
        for (int i = 0; i < 2 * e.ch; ++i) src[i] = px[(i / e.ch) * 4 + i % e.ch];
        ASSERT_EQ(e.fn(src, 2 * e.ch, dst, 4, {2, 1}), StatusOk);
        EXPECT_EQ(dst[2], 76) << e.name;
    }
}

// ---------------------------------------------------------------------------
// B, G, R, unused to planar 4:2:0.

TEST(Bt709HdtvForward, Planar420MatchesModel) {
    kvt::Seeded seed(420);
    for (const Case& c : t709::cases()) {
        const int cw = std::max(c.w / 2, 1), chh = std::max(c.h / 2, 1);
        t709::run(
            c, {{c.w, c.h, 4}}, {{c.w, c.h, 1}, {cw, chh, 1}, {cw, chh, 1}}, seed.rng,
            [&](const t709::Imgs& s, t709::Imgs& d) {
                if (c.w < 2 || c.h < 2) return StatusSizeError;
                hdtv_fwd420(s[0], d[0], d[1], d[2]);
                return ((c.w | c.h) & 1) ? WarningOddSize : StatusOk;
            },
            [&](kvt::Planes& s, kvt::Planes& d) {
                return q4_kvriBGRToYCbCr420_709HDTV_8u_AC4P3R(s.ptrs[0], s.steps[0], d.mptrs(), d.steps.data(),
                                                              {c.w, c.h});
            },
            "AC4P3R");
        if (HasFatalFailure()) return;
    }
}

TEST(Bt709HdtvForward, GreenBlocksAndNoExtremes) {
    // Pure green: Cb 27, Cr 9 from the exact block (2 x 2), 28, 10 from the blocks (4 x 2).
    for (int w : {2, 4}) {
        std::vector<uint8_t> src(size_t(w) * 2 * 4, 0), y(size_t(w) * 2), u(2), v(2);
        for (size_t i = 1; i < src.size(); i += 4) src[i] = 255;
        uint8_t* planes[3] = {y.data(), u.data(), v.data()};
        const int steps[3] = {w, 2, 2};
        ASSERT_EQ(q4_kvriBGRToYCbCr420_709HDTV_8u_AC4P3R(src.data(), 4 * w, planes, steps, {w, 2}), StatusOk);
        EXPECT_EQ(u[0], w == 2 ? 27 : 28);
        EXPECT_EQ(v[0], w == 2 ? 9 : 10);
    }
    // Saturating inputs never give 0 or 255 in any of the three conversions.
    kvt::Seeded seed(254);
    const int w = 37, h = 4;
    kvt::Plane s4(4 * w, h), s3(3 * w, h);
    kvt::fill_pattern(s4, kvt::Pattern::Corners, seed.rng);
    kvt::fill_pattern(s3, kvt::Pattern::Corners, seed.rng);
    std::vector<uint8_t> a(size_t(2 * w) * h), b(a.size()), y(size_t(w) * h), u(size_t(w) * h), v(u.size());
    uint8_t* planes[3] = {y.data(), u.data(), v.data()};
    const int steps[3] = {w, w, w};
    std::fill(y.begin(), y.end(), 100);
    ASSERT_EQ(q4_kvriBGRToCbYCr422_709HDTV_8u_AC4C2R(s4.base(), s4.step(), a.data(), 2 * w, {w, h}), StatusOk);
    ASSERT_EQ(q4_kvriBGRToCbYCr422_709HDTV_8u_C3C2R(s3.base(), s3.step(), b.data(), 2 * w, {w, h}), StatusOk);
    ASSERT_EQ(q4_kvriBGRToYCbCr420_709HDTV_8u_AC4P3R(s4.base(), s4.step(), planes, steps, {w - 1, h}), StatusOk);
    for (const auto* vec : {&a, &b})
        for (uint8_t x : *vec) EXPECT_TRUE(x != 0 && x != 255);
    for (int r = 0; r < h; ++r)
        for (int x = 0; x < w - 1; ++x) EXPECT_TRUE(y[size_t(r * w + x)] != 0 && y[size_t(r * w + x)] != 255);
}

TEST(Bt709HdtvForward, Statuses) {
    std::vector<kvt::StatusCase> cases;
    for (const Fwd422Export& e : kFwd422) {
        const auto v = kvt::pointers_then_size(
            e.name, [&e](const uint8_t* s, uint8_t* d, ImageSize r) { return e.fn(s, 16, d, 8, r); },
            {{4, 4}, {1, 1}, {3, 1}, {3, 3}});
        cases.insert(cases.end(), v.begin(), v.end());
    }
    const auto p420 = t709::planar420_statuses("420", q4_kvriBGRToYCbCr420_709HDTV_8u_AC4P3R);
    cases.insert(cases.end(), p420.begin(), p420.end());
    kvt::expect_statuses(cases);
}

// ---------------------------------------------------------------------------
// Cb, Y0, Cr, Y1 to B, G, R and B, G, R, alpha.

void check_inv422(bool four, int w, int h, const kvt::Layout& ls, const kvt::Layout& ld, kvt::Pattern pat,
                  bool aligned, std::mt19937& rng, const std::string& what) {
    const int ch = four ? 4 : 3;
    const uint8_t alpha = uint8_t(rng());
    t709::run(
        {{2 * w, h, 1}}, {{w, h, ch}}, ls, ld, pat, aligned, rng,
        [&](const t709::Imgs& s, t709::Imgs& want) {
            hdtv_inv422(s[0], want[0], alpha);
            return StatusOk;
        },
        [&](kvt::Planes& s, kvt::Planes& d) {
            return four ? q4_kvriCbYCr422ToBGR_709HDTV_8u_C2C4R(s.ptrs[0], s.steps[0], d.ptrs[0], d.steps[0], {w, h},
                                                                alpha)
                        : q4_kvriCbYCr422ToBGR_709HDTV_8u_C2C3R(s.ptrs[0], s.steps[0], d.ptrs[0], d.steps[0], {w, h});
        },
        std::string(four ? "C2C4R " : "C2C3R ") + what);
}

TEST(Bt709HdtvInverse, Packed422MatchesModel) {
    kvt::Seeded seed(2422);
    sweep_packed422(std::array{false, true}, true, seed.rng, check_inv422);
}

TEST(Bt709HdtvInverse, AlignedAndPlainDriversAgree) {
    auto withAlpha = [](auto fn) {
        return [fn](const uint8_t* s, uint8_t* d, int w, int h, int ss, int ds) { fn(s, d, w, h, ss, ds, 7); };
    };
    expect_drivers_agree(24221, 2, 4, withAlpha(q4_myAlCbYCr422ToBGR_709HDTV_8u_C2C4R),
                         withAlpha(q4_myCbYCr422ToBGR_709HDTV_8u_C2C4R));
}

// Width 1 takes the pair's own Cr; width 3 ends with the Cr of the first pair.
// Width 1 uses the pixel's own Cb as Cr and reads only its two bytes, the row
// flush against an inaccessible page; width 3 takes the first pair's Cr.
TEST(Bt709HdtvInverse, OddPixel) {
    int b, g, r;
    hdtvi::exact(100, 90, 90, b, g, r);
    for (bool four : {false, true}) {
        kvt::Plane one(2, 1, {0, 0, false, true});
        one.row(0)[0] = 90, one.row(0)[1] = 100;
        uint8_t d[4] = {0, 0, 0, 0};
        ASSERT_EQ(four ? q4_kvriCbYCr422ToBGR_709HDTV_8u_C2C4R(one.base(), 2, d, 4, {1, 1}, 9)
                       : q4_kvriCbYCr422ToBGR_709HDTV_8u_C2C3R(one.base(), 2, d, 3, {1, 1}),
                  StatusOk);
        EXPECT_EQ((std::array<int, 4>{d[0], d[1], d[2], d[3]}), (std::array{b, g, r, four ? 9 : 0})) << four;
    }
    const uint8_t src[8] = {90, 100, 200, 110, 60, 120, 30, 130};
    uint8_t d[12];
    ASSERT_EQ(q4_kvriCbYCr422ToBGR_709HDTV_8u_C2C4R(src, 8, d, 12, {3, 1}, 9), StatusOk);
    hdtvi::exact(120, 60, 200, b, g, r);
    EXPECT_EQ((std::array<int, 4>{d[8], d[9], d[10], d[11]}), (std::array{b, g, r, 9}));
}

// Width 12: pixels 0..7 in the block form, 8..11 exact, on a sample whose two
// forms differ.
TEST(Bt709HdtvInverse, Width12Split) {
    int Y = 0, U = 0, V = 0, bb = 0, bg = 0, br = 0, eb = 0, eg = 0, er = 0;
    for (int k = 0; k < 1 << 16 && std::array{bb, bg, br} == std::array{eb, eg, er}; ++k) {
        Y = (k * 37) & 255, U = (k * 101 + 7) & 255, V = (k * 53 + 3) & 255;
        hdtvi::block(G::Neg, Y, U, V, bb, bg, br);
        hdtvi::exact(Y, U, V, eb, eg, er);
    }
    ASSERT_NE((std::array{bb, bg, br}), (std::array{eb, eg, er}));
    std::vector<uint8_t> src(24);
    for (size_t i = 0; i < src.size(); i += 4)
        src[i] = uint8_t(U), src[i + 1] = uint8_t(Y), src[i + 2] = uint8_t(V), src[i + 3] = uint8_t(Y);
    std::vector<uint8_t> d(36);
    ASSERT_EQ(q4_kvriCbYCr422ToBGR_709HDTV_8u_C2C3R(src.data(), 24, d.data(), 36, {12, 1}), StatusOk);
    for (int x = 0; x < 12; ++x)
        EXPECT_EQ((std::array<int, 3>{d[3 * x], d[3 * x + 1], d[3 * x + 2]}),
                  x < 8 ? (std::array{bb, bg, br}) : (std::array{eb, eg, er}))
            << "x " << x;
}

TEST(Bt709HdtvInverse, Planar420MatchesModel) {
    kvt::Seeded seed(2420);
    for (const Case& c : t709::cases()) {
        const int cw = std::max(c.w / 2, 1), chh = std::max(c.h / 2, 1);
        const uint8_t alpha = uint8_t(seed.rng());
        t709::run(
            c, {{c.w, c.h, 1}, {cw, chh, 1}, {cw, chh, 1}}, {{c.w, c.h, 4}}, seed.rng,
            [&](const t709::Imgs& s, t709::Imgs& d) {
                inv420(true, G::Sub, s[0], s[1], s[2], d[0], alpha);
                return ((c.w | c.h) & 1) ? WarningOddSize : StatusOk;
            },
            [&](kvt::Planes& s, kvt::Planes& d) {
                return q4_kvriYCbCr420ToBGR_709HDTV_8u_P3C4R(s.cptrs(), s.steps.data(), d.ptrs[0], d.steps[0],
                                                             {c.w, c.h}, alpha);
            },
            "P3C4R");
        if (HasFatalFailure()) return;
    }
}

TEST(Bt709HdtvInverse, Statuses) {
    auto cases = kvt::pointers_then_size(
        "C2C3R",
        [](const uint8_t* s, uint8_t* d, ImageSize r) { return q4_kvriCbYCr422ToBGR_709HDTV_8u_C2C3R(s, 8, d, 12, r); },
        {{4, 4}, {1, 1}});
    const auto c4 = kvt::pointers_then_size("C2C4R",
                                            [](const uint8_t* s, uint8_t* d, ImageSize r) {
                                                return q4_kvriCbYCr422ToBGR_709HDTV_8u_C2C4R(s, 8, d, 16, r, 0);
                                            },
                                            {{4, 4}, {1, 1}});
    cases.insert(cases.end(), c4.begin(), c4.end());
    const auto p420 =
        t709::planar420_inverse_statuses("420", [](const uint8_t* const* p, const int* st, uint8_t* dst, ImageSize r) {
            return q4_kvriYCbCr420ToBGR_709HDTV_8u_P3C4R(p, st, dst, 16, r, 0);
        });
    cases.insert(cases.end(), p420.begin(), p420.end());
    kvt::expect_statuses(cases);
}

}  // namespace
