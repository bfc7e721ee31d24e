// Semi-planar BT.601 YCbCr 4:2:0 both ways: the folded inverse sets against the
// documented values, the library against the models, a round trip, status tables.
#include "yuv/model_ycbcr601_fwd_sweep.h"
#include "yuv/ycbcr601_semi_inv_exports.h"

#include <kvrcc/types.h>

#include <cmath>

#include <kvrcc_impl.h>  // q4_<name> with the type of the public <name>

namespace {

using mycf::Form;
using mycf::Image;
using mycf::Rgb;

using FwdFn = Status (*)(const uint8_t*, int, uint8_t*, int, uint8_t*, int, ImageSize);

const std::vector<int> kWidths = kvt::widths(70, {8, 16, 32}, 100);

// An odd width or an odd height is enough for the warning. For 2x1, w | h is 3, whose low bit is
// set, so the expected status is WarningOddSize; 2x2 gives 2 and StatusOk.
Status odd(int w, int h) { return (w | h) & 1 ? WarningOddSize : StatusOk; }

// ---------------------------------------------------------------------------
// RGB -> semi-planar.

struct Fwd {
    const char* name;
    FwdFn fn;
    // Position of the colours within a source pixel; together with bpp it lets one test body serve
    // both byte orders and both pixel sizes.
    mycf::Channels ch;
    int bpp;
};
const Fwd kFwd[] = {
    {"BGRToYCbCr420_AC4P2R", q4_kvriBGRToYCbCr420_8u_AC4P2R, mycf::kBGR, 4},
    {"BGRToYCbCr420_C3P2R", q4_kvriBGRToYCbCr420_8u_C3P2R, mycf::kBGR, 3},
    {"RGBToYCbCr420_C3P2R", q4_kvriRGBToYCbCr420_8u_C3P2R, mycf::kRGB, 3},
    {"RGBToYCbCr420_C4P2R", q4_kvriRGBToYCbCr420_8u_C4P2R, mycf::kRGB, 4},
};

TEST(RGBToSemiPlanar, MatchesModel) {
    for (const Fwd& f : kFwd) {
        SCOPED_TRACE(f.name);
        // The chroma plane holds one interleaved pair per whole 2x2 block, so its byte width is w
        // rounded down to even. A 5x3 image has 4 chroma bytes in 1 row, while luma keeps the full
        // 5x3 geometry.
        mycf::sweep(
            kWidths, kvt::kHeights,
            [&](int w, int h) { return mycf::Geometry{{{w, h, f.bpp}}, {{w, h, 1}, {w / 2 * 2, h / 2, 1}}}; },
            [&](kvt::Planes& s, kvt::Planes& d, int w, int h) {
                return f.fn(s.ptrs[0], s.steps[0], d.ptrs[0], d.steps[0], d.ptrs[1], d.steps[1], {w, h});
            },
            [&](const std::vector<Image>& s, std::vector<Image>& d, int w, int h) {
                // The block count (w / 2) & ~3 marks where the result changes form along a row.
                // Width 18 has 9 blocks, of which 8 (16 pixels) fall below the limit and the last
                // one is tail. This is the same boundary as w / 8 * 8 pixels in DocumentedImages.
                mycf::model420(s[0], f.ch, Form::Rounded1026, (w / 2) & ~3, d[0], nullptr, nullptr, &d[1]);
                return odd(w, h);
            });
    }
}

// Documented whole-image results: uniform red at 2, 8, 16 and 18 columns.
TEST(RGBToSemiPlanar, DocumentedImages) {
    for (const Fwd& f : kFwd) {
        for (int w : {2, 8, 16, 18, 15}) {
            SCOPED_TRACE(std::string(f.name) + " width " + std::to_string(w));
            // Both outputs start at 7, a value that none of the expected red results takes, so a
            // byte the function leaves alone can be told from a written one.
            std::vector<uint8_t> src(size_t(w) * 2 * f.bpp, 0), y(size_t(w) * 2, 7), c(size_t(w), 7);
            // Setting the byte at ch.r makes the image red in either channel order. The other
            // bytes, a fourth one included, stay 0.
            for (size_t i = 0; i < src.size(); i += f.bpp) src[i + f.ch.r] = 255;
            ASSERT_EQ(f.fn(src.data(), w * f.bpp, y.data(), w, c.data(), w, {w, 2}), odd(w, 2));
            for (int x = 0; x < w; ++x) {
                // Width 15 shows all three outcomes: columns 0 to 7 give 81, columns 8 to 13 give
                // 82, and column 14 belongs to no whole block and keeps its 7. Width 2 has no full
                // group of 8, so both columns give 82.
                const int want = (w & 1) && x == w - 1 ? 7 : x < w / 8 * 8 ? 81 : 82;
                EXPECT_EQ(y[x], want) << x;
                EXPECT_EQ(y[w + x], want) << x;
            }
            for (int i = 0; i < w / 2; ++i) {
                EXPECT_EQ(c[2 * i], 90) << i;
                // Pair i covers pixel columns 2i and 2i + 1, so 2i is compared with the same limit
                // as luma. At width 18, pairs 0 to 7 give 239 and pair 8 gives 240.
                EXPECT_EQ(c[2 * i + 1], 2 * i < w / 8 * 8 ? 239 : 240) << i;
            }
            // At width 15 the seven pairs fill bytes 0 to 13 of the chroma row, so byte 14 must be
            // untouched.
            if (w & 1) { EXPECT_EQ(c[w - 1], 7); }
        }
    }
}

TEST(RGBToSemiPlanar, StatusTable) {
    std::vector<uint8_t> mem(256);
    uint8_t* const b = mem.data();
    std::vector<kvt::StatusCase> cases;
    for (const Fwd& f : kFwd) {
        const std::string n = f.name;
        // The cases run after this loop has ended, so the closures must hold their own copies. The
        // local fn gives [=] a plain pointer to copy.
        auto fn = f.fn;
        cases.push_back({n + " ok", [=] { return fn(b, 16, b + 64, 8, b + 128, 8, {2, 2}); }, StatusOk});
        cases.push_back({n + " null src", [=] { return fn(nullptr, 16, b + 64, 8, b + 128, 8, {2, 2}); }, StatusNullPointer});
        cases.push_back({n + " null Y", [=] { return fn(b, 16, nullptr, 8, b + 128, 8, {2, 2}); }, StatusNullPointer});
        cases.push_back({n + " null CbCr", [=] { return fn(b, 16, b + 64, 8, nullptr, 8, {2, 2}); }, StatusNullPointer});
        // Two faults at once pin the order of the checks: the null pointer is reported ahead of
        // the zero width.
        cases.push_back({n + " null CbCr, width 0", [=] { return fn(b, 16, b + 64, 8, nullptr, 8, {0, 2}); }, StatusNullPointer});
        cases.push_back({n + " width 0", [=] { return fn(b, 16, b + 64, 8, b + 128, 8, {0, 2}); }, StatusSizeError});
        cases.push_back({n + " height -3", [=] { return fn(b, 16, b + 64, 8, b + 128, 8, {2, -3}); }, StatusSizeError});
        // A 1x1 image contains no whole block, yet it counts as an odd size and not as a size
        // error.
        cases.push_back({n + " 1x1", [=] { return fn(b, 16, b + 64, 8, b + 128, 8, {1, 1}); }, WarningOddSize});
        cases.push_back({n + " 3x3", [=] { return fn(b, 16, b + 64, 8, b + 128, 8, {3, 3}); }, WarningOddSize});
    }
    kvt::expect_statuses(cases);
}

// ---------------------------------------------------------------------------
// Semi-planar -> RGB.

TEST(SemiPlanarFoldedSets, DocumentedValues) {
    // The same sample is listed with its result under both chroma orders, because the two constant
    // sets round differently: (235, 128, 128) gives G 255 with Cb first and 254 with Cr first. One
    // set cannot stand in for the other.
    struct V {
        int y, cb, cr;
        Rgb cbcr, crcb;
    };
    const V vals[] = {
        {16, 128, 128, {0, 0, 0}, {0, 0, 0}},
        {126, 128, 128, {128, 128, 128}, {128, 128, 128}},
        {235, 128, 128, {255, 255, 255}, {255, 254, 255}},
        {82, 90, 240, {255, 1, 0}, {255, 0, 0}},
        {0, 0, 0, {0, 136, 0}, {0, 135, 0}},
        {255, 255, 255, {255, 125, 255}, {255, 125, 255}},
    };
    for (const V& v : vals) {
        EXPECT_EQ(mycf::folded(mycf::kCbCrPairs, v.y, v.cb, v.cr), v.cbcr) << v.y << "," << v.cb << "," << v.cr;
        EXPECT_EQ(mycf::folded(mycf::kCrCbPairs, v.y, v.cb, v.cr), v.crcb) << v.y << "," << v.cb << "," << v.cr;
    }
}

using Inv = tsemi::Semi;
using tsemi::kSemi;

// Hides the two signatures behind one call. An entry with fn3 set writes 3-byte pixels and ignores
// a; otherwise fn4 is called and must be set.
Status call(const Inv& f, const uint8_t* y, int ys, const uint8_t* c, int cs, uint8_t* d, int ds, ImageSize roi, uint8_t a) {
    return f.fn3 ? f.fn3(y, ys, c, cs, d, ds, roi) : f.fn4(y, ys, c, cs, d, ds, roi, a);
}

TEST(SemiPlanarToRGB, MatchesModel) {
    for (const Inv& f : kSemi) {
        SCOPED_TRACE(f.name);
        const int bpp = f.fn3 ? 3 : 4;
        const uint8_t alpha = 0xC3;
        mycf::sweep(
            kWidths, kvt::kHeights,
            [&](int w, int h) { return mycf::Geometry{{{w, h, 1}, {w / 2 * 2, h / 2, 1}}, {{w, h, bpp}}}; },
            [&](kvt::Planes& s, kvt::Planes& d, int w, int h) {
                return call(f, s.ptrs[0], s.steps[0], s.ptrs[1], s.steps[1], d.ptrs[0], d.steps[0], {w, h}, alpha);
            },
            [&](const std::vector<Image>& s, std::vector<Image>& d, int w, int h) {
                const mycf::InvSet& set = f.crFirst ? mycf::kCrCbPairs : mycf::kCbCrPairs;
                // The model walks whole 2x2 blocks, so for an odd size it leaves the last column
                // or row of d as it received them. At 5x3 it writes columns 0 to 3 of rows 0 and
                // 1.
                for (int k = 0; k < h / 2; ++k)
                    for (int i = 0; i < w / 2; ++i) {
                        const uint8_t* c = s[1].at(2 * i, k);
                        // The interleaved pair is put back into Cb, Cr order here, so folded takes
                        // its arguments the same way for both sets.
                        const int cb = c[f.crFirst ? 1 : 0], cr = c[f.crFirst ? 0 : 1];
                        for (int dy = 0; dy < 2; ++dy)
                            for (int dx = 0; dx < 2; ++dx) {
                                const int x = 2 * i + dx, y = 2 * k + dy;
                                const Rgb p = mycf::folded(set, *s[0].at(x, y), cb, cr);
                                uint8_t* q = d[0].at(x, y);
                                q[f.bgr ? 2 : 0] = uint8_t(p.r), q[1] = uint8_t(p.g), q[f.bgr ? 0 : 2] = uint8_t(p.b);
                                if (bpp == 4) q[3] = alpha;
                            }
                    }
                return odd(w, h);
            });
    }
}

TEST(SemiPlanarToRGB, StatusTable) {
    std::vector<uint8_t> mem(256);
    uint8_t* const b = mem.data();
    std::vector<kvt::StatusCase> cases;
    for (const Inv& f : kSemi) {
        // Functions that take Cr first and write 4-byte pixels check the size before the pointers;
        // the others check the pointers first. The two cases below that combine a null pointer
        // with a zero dimension are the ones that tell these orders apart.
        const bool sizesFirst = f.crFirst && f.fn4;
        const std::string n = f.name;
        auto c = [=](const uint8_t* y, const uint8_t* cc, uint8_t* d, ImageSize roi) {
            // The inner closure copies its arguments because it outlives both this call and the
            // loop iteration.
            return [=] { return call(f, y, 8, cc, 8, d, 16, roi, 1); };
        };
        cases.push_back({n + " ok", c(b, b + 32, b + 64, {2, 2}), StatusOk});
        cases.push_back({n + " null Y", c(nullptr, b + 32, b + 64, {2, 2}), StatusNullPointer});
        cases.push_back({n + " null chroma", c(b, nullptr, b + 64, {2, 2}), StatusNullPointer});
        cases.push_back({n + " null dst", c(b, b + 32, nullptr, {2, 2}), StatusNullPointer});
        cases.push_back({n + " null dst, width 0", c(b, b + 32, nullptr, {0, 2}), sizesFirst ? StatusSizeError : StatusNullPointer});
        cases.push_back({n + " null Y, height 0", c(nullptr, b + 32, b + 64, {2, 0}), sizesFirst ? StatusSizeError : StatusNullPointer});
        cases.push_back({n + " width -1", c(b, b + 32, b + 64, {-1, 2}), StatusSizeError});
        cases.push_back({n + " 1x2", c(b, b + 32, b + 64, {1, 2}), WarningOddSize});
        cases.push_back({n + " 2x1", c(b, b + 32, b + 64, {2, 1}), WarningOddSize});
    }
    kvt::expect_statuses(cases);
}

// Rows 3 GiB from the base: row offsets are formed in 64 bits.
TEST(SemiPlanar, RowOffsetsBeyondTwoGiB) {
    mycf::HugeMapping m(4);
    ASSERT_TRUE(m.ok());
    const int step = mycf::HugeMapping::kHugeStep, w = 16;
    m.fill_third_channel(w);  // BGR red
    // Source, luma, chroma and the final RGB share each mapped row at byte offsets 0, 4096, 8192
    // and 12288. With w = 16 the widest of them needs 64 bytes, so they do not overlap.
    uint8_t* y = m.row(0, 4096);
    uint8_t* c = m.row(0, 8192);
    ASSERT_EQ(q4_kvriBGRToYCbCr420_8u_C3P2R(m.row(0), step, y, step, c, step, {w, 4}), StatusOk);
    for (int r = 0; r < 4; ++r)
        for (int x = 0; x < w; ++x) ASSERT_EQ(m.row(r, 4096)[x], 81) << r << "," << x;
    for (int k = 0; k < 2; ++k)
        for (int i = 0; i < w / 2; ++i) {
            ASSERT_EQ(m.row(k, 8192)[2 * i], 90);
            ASSERT_EQ(m.row(k, 8192)[2 * i + 1], 239);
        }
    // The inverse reads the planes the forward call has just written, which is why its expected
    // pixel is folded from 81, 90, 239.
    ASSERT_EQ(q4_kvriYCbCr420ToRGB_8u_P2C4R(y, step, c, step, m.row(0, 12288), step, {w, 4}, 9), StatusOk);
    const Rgb px = mycf::folded(mycf::kCbCrPairs, 81, 90, 239);
    const int want[4] = {px.r, px.g, px.b, 9};
    for (int r = 0; r < 4; ++r)
        for (int x = 0; x < 4 * w; ++x) ASSERT_EQ(m.row(r, 12288)[x], want[x % 4]) << r << "," << x;
}

// ---------------------------------------------------------------------------
// RGB -> semi-planar -> RGB on a smooth image.
TEST(SemiPlanarRoundTrip, SmoothImagePsnr) {
    // Width 258 leaves two columns beyond the last multiple of 8, so the tail takes part in the
    // round trip too.
    const int w = 258, h = 130;
    std::vector<uint8_t> rgb(size_t(w) * h * 3), y(size_t(w) * h), c(size_t(w) * h / 2), back(rgb.size());
    for (int j = 0; j < h; ++j)
        for (int i = 0; i < w; ++i) {
            uint8_t* p = &rgb[(size_t(j) * w + i) * 3];
            p[0] = uint8_t(20 + 215.0 * i / (w - 1));
            p[1] = uint8_t(128 + 100 * std::sin(i * 0.02 + j * 0.03));
            p[2] = uint8_t(235 - 200.0 * j / (h - 1));
        }
    ASSERT_EQ(q4_kvriRGBToYCbCr420_8u_C3P2R(rgb.data(), w * 3, y.data(), w, c.data(), w, {w, h}), StatusOk);
    ASSERT_EQ(q4_kvriYCbCr420ToRGB_8u_P2C3R(y.data(), w, c.data(), w, back.data(), w * 3, {w, h}), StatusOk);
    double se = 0;
    for (size_t i = 0; i < rgb.size(); ++i) se += (double(rgb[i]) - back[i]) * (double(rgb[i]) - back[i]);
    // A limit of 40 dB allows a mean squared error of about 6.5 (65025 / 10000). An exact round
    // trip divides by zero, which gives infinity and passes.
    const double psnr = 10 * std::log10(255.0 * 255.0 / (se / double(rgb.size())));
    EXPECT_GT(psnr, 40.0);
    RecordProperty("psnr", std::to_string(psnr));
}

}  // namespace
