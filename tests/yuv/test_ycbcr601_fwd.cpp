// RGB -> BT.601 YCbCr 4:4:4: the models against the documented values and counts,
// the library against the models, the aligned planar path, the status tables.
#include "yuv/model_ycbcr601_fwd_sweep.h"

#include <kvrcc/types.h>

#include <array>

#include <kvrcc_impl.h>  // q4_<name> with the type of the public <name>

namespace {

using mycf::Dim;
using mycf::Image;
using mycf::Ycc;

// Holds the RGB to YCbCr 4:4:4 conversions to scalar models, after first pinning the models
// themselves to literal values and difference counts. Rows are split by column: whole blocks, 16
// wide for packed output and 8 wide for planar output, follow an approximate form, and the
// remaining columns follow ref444. model444 builds that mixed expectation for the sweeps, while
// the aligned-path and large-offset tests call the forms directly. The status table at the end
// fixes which check answers first when two arguments are bad.
TEST(YCbCr444Model, DocumentedValues) {
    EXPECT_EQ(mycf::ref444(0, 0, 0), (Ycc{16, 128, 128}));
    EXPECT_EQ(mycf::ref444(255, 255, 255), (Ycc{235, 128, 128}));
    EXPECT_EQ(mycf::highProduct444(0, 0, 0), (Ycc{16, 128, 128}));
    EXPECT_EQ(mycf::highProduct444(255, 255, 255), (Ycc{235, 128, 128}));
    EXPECT_EQ(mycf::roundedTerm444(0, 0, 0), (Ycc{16, 128, 128}));
    EXPECT_EQ(mycf::roundedTerm444(255, 255, 255), (Ycc{235, 128, 128}));
    EXPECT_EQ(mycf::roundedTerm444(0, 0, 255), (Ycc{41, 239, 109}));
    EXPECT_EQ(mycf::ref444(0, 0, 255), (Ycc{41, 240, 110}));
    EXPECT_EQ(mycf::roundedTerm444(255, 0, 0).cr, 239);
    EXPECT_EQ(mycf::ref444(255, 0, 0).cr, 240);
    EXPECT_EQ(mycf::highProduct444(39, 39, 39).y, 49);
    EXPECT_EQ(mycf::ref444(39, 39, 39).y, 50);
}

// Over all 2^24 inputs: how often each block form differs from the reference.
TEST(YCbCr444Model, DocumentedCountsOverEveryInput) {
    // Each counter totals the inputs with one kind of deviation from ref444, and other collects
    // what the rest do not allow. Blue (0, 0, 255) adds one to both rtCb and rtCr, since
    // roundedTerm444 gives 239 and 109 where the reference gives 240 and 110.
    long hpY = 0, hpCb = 0, hpCr = 0, rtCb = 0, rtCr = 0, rtYUp = 0, rtYDown = 0, other = 0;
    for (int r = 0; r < 256; ++r)
        for (int g = 0; g < 256; ++g)
            for (int b = 0; b < 256; ++b) {
                const Ycc ref = mycf::ref444(r, g, b), hp = mycf::highProduct444(r, g, b), rt = mycf::roundedTerm444(r, g, b);
                hpY += hp.y == ref.y - 1, hpCb += hp.cb == ref.cb - 1, hpCr += hp.cr == ref.cr - 1;
                rtCb += rt.cb == ref.cb - 1, rtCr += rt.cr == ref.cr - 1;
                rtYUp += rt.y == ref.y + 1, rtYDown += rt.y == ref.y - 1;
                // Bounds the error per component: highProduct444 may equal the reference or sit
                // one below it, and so may the chroma of roundedTerm444, whose luma may also be
                // one above.
                other += hp.y > ref.y || hp.y < ref.y - 1 || hp.cb > ref.cb || hp.cb < ref.cb - 1 || hp.cr > ref.cr ||
                         hp.cr < ref.cr - 1 || rt.cb > ref.cb || rt.cb < ref.cb - 1 || rt.cr > ref.cr ||
                         rt.cr < ref.cr - 1 || rt.y > ref.y + 1 || rt.y < ref.y - 1;
                // Gray has to give exactly 128 in both chroma components, so even the gap of one
                // tolerated above counts as an error here.
                if (r == g && g == b) other += hp.cb != 128 || hp.cr != 128 || rt.cb != 128 || rt.cr != 128;
            }
    // These totals are exact, not upper limits: a changed form fails as soon as its number of
    // off-by-one inputs moves, even if each gap stays within one.
    EXPECT_EQ(hpY, 65143);
    EXPECT_EQ(hpCb, 129129);
    EXPECT_EQ(hpCr, 132295);
    EXPECT_EQ(rtCb, 7749743);
    EXPECT_EQ(rtCr, 7603428);
    EXPECT_EQ(rtYUp, 264220);
    EXPECT_EQ(rtYDown, 151);
    EXPECT_EQ(other, 0);
}

// Expected 4:4:4 output: columns below `blockCols` in the block form, the rest exact.
template <class BlockForm>
void model444(const Image& src, int srcBpp, int blockCols, BlockForm block, uint8_t* const* planes, Image* packed) {
    (void)srcBpp;
    for (int y = 0; y < src.h; ++y)
        for (int x = 0; x < src.w; ++x) {
            const uint8_t* p = src.at(x, y);
            // The column alone picks the form. With width 37 and blockCols 32, columns 0 to 31 use
            // block and columns 32 to 36 use ref444.
            const Ycc c = x < blockCols ? block(p[0], p[1], p[2]) : mycf::ref444(p[0], p[1], p[2]);
            if (packed) {
                // Three bytes are stored per pixel, so in a 4-byte destination the model leaves
                // the fourth byte as it was.
                uint8_t* q = packed->at(x, y);
                q[0] = uint8_t(c.y), q[1] = uint8_t(c.cb), q[2] = uint8_t(c.cr);
            } else {
                const size_t i = size_t(y) * src.w + x;
                planes[0][i] = uint8_t(c.y), planes[1][i] = uint8_t(c.cb), planes[2][i] = uint8_t(c.cr);
            }
        }
}

const std::vector<int> kWidths = kvt::widths(70, {8, 16}, 130);

TEST(RGBToYCbCr444, InterleavedMatchesModel) {
    for (int bpp : {3, 4}) {
        SCOPED_TRACE(bpp == 3 ? "C3R" : "AC4R");
        auto fn = bpp == 3 ? q4_kvriRGBToYCbCr_8u_C3R : q4_kvriRGBToYCbCr_8u_AC4R;
        mycf::sweep(
            kWidths, kvt::kHeights, [&](int w, int h) { return mycf::Geometry{{{w, h, bpp}}, {{w, h, bpp}}}; },
            [&](kvt::Planes& s, kvt::Planes& d, int w, int h) {
                return fn(s.ptrs[0], s.steps[0], d.ptrs[0], d.steps[0], {w, h});
            },
            [&](const std::vector<Image>& s, std::vector<Image>& d, int w, int) {
                // Integer division rounds the width down to whole blocks of 16: width 45 gives 32
                // block columns and 13 exact ones, and a width below 16 gives no block columns.
                model444(s[0], bpp, w / 16 * 16, mycf::roundedTerm444, nullptr, &d[0]);
                return StatusOk;
            });
    }
}

TEST(RGBToYCbCr444, PlanarDestinationMatchesModel) {
    for (int bpp : {3, 4}) {
        SCOPED_TRACE(bpp == 3 ? "C3P3R" : "AC4P3R");
        auto fn = bpp == 3 ? q4_kvriRGBToYCbCr_8u_C3P3R : q4_kvriRGBToYCbCr_8u_AC4P3R;
        // The three destination planes share one step: one plane of 3 rows per image row.
        mycf::sweep(
            kWidths, kvt::kHeights, [&](int w, int h) { return mycf::Geometry{{{w, h, bpp}}, {{w, 3 * h, 1}}}; },
            [&](kvt::Planes& s, kvt::Planes& d, int w, int h) {
                const int step = d.steps[0];
                // Plane c starts at row c * h of the single tall plane, which gives the three
                // pointers the common step the function takes.
                uint8_t* planes[3] = {d.p[0].row(0), d.p[0].row(h), d.p[0].row(2 * h)};
                return fn(s.ptrs[0], s.steps[0], planes, step, {w, h});
            },
            [&](const std::vector<Image>& s, std::vector<Image>& d, int w, int h) {
                // The same stacking in the tight expected image, where h rows take w * h bytes:
                // for 5x2 the planes start at bytes 0, 10 and 20.
                uint8_t* planes[3] = {d[0].d.data(), d[0].d.data() + size_t(w) * h, d[0].d.data() + size_t(2) * w * h};
                // Planar output changes form at a multiple of 8, so width 45 has 40 block columns
                // here against 32 for packed output.
                model444(s[0], bpp, w / 8 * 8, mycf::highProduct444, planes, nullptr);
                return StatusOk;
            });
    }
}

TEST(RGBToYCbCr444, PlanarToPlanarMatchesModel) {
    mycf::sweep(
        kWidths, kvt::kHeights, [](int w, int h) { return mycf::Geometry{{{w, 3 * h, 1}}, {{w, 3 * h, 1}}}; },
        [](kvt::Planes& s, kvt::Planes& d, int w, int h) {
            const uint8_t* src[3] = {s.p[0].row(0), s.p[0].row(h), s.p[0].row(2 * h)};
            uint8_t* dst[3] = {d.p[0].row(0), d.p[0].row(h), d.p[0].row(2 * h)};
            return q4_kvriRGBToYCbCr_8u_P3R(src, s.steps[0], dst, d.steps[0], {w, h});
        },
        [](const std::vector<Image>& s, std::vector<Image>& d, int w, int h) {
            // Interleave the source planes into R,G,B pixels for the 4:4:4 model.
            Image px{w, h, 3, std::vector<uint8_t>(size_t(w) * h * 3)};
            // Sample i of plane c lands at byte 3 * i + c. In a 2x1 image the second green sample
            // moves from source byte 3 to pixel byte 4.
            for (int c = 0; c < 3; ++c)
                for (size_t i = 0; i < size_t(w) * h; ++i) px.d[3 * i + c] = s[0].d[size_t(c) * w * h + i];
            uint8_t* planes[3] = {d[0].d.data(), d[0].d.data() + size_t(w) * h, d[0].d.data() + size_t(2) * w * h};
            model444(px, 3, w / 8 * 8, mycf::highProduct444, planes, nullptr);
            return StatusOk;
        });
}

// Every pointer and step a multiple of 16 takes the aligned 16-pixel path: the
// same bytes as the unaligned path on the same data.
TEST(RGBToYCbCr444, PlanarAlignedPathMatchesUnaligned) {
    kvt::Seeded s;
    for (int w : {16, 32, 48, 96}) {
        for (int h : {1, 3}) {
            kvt::Planes a, u, da, du;
            for (int c = 0; c < 3; ++c) {
                a.add(w, h, kvt::aligned_layout(w));
                u.add(w, h, {16, 1});
                da.add(w, h, kvt::aligned_layout(w));
                du.add(w, h, {16, 3});
            }
            for (int c = 0; c < 3; ++c) {
                a.p[c].fill_random(s.rng);
                u.p[c].copy_from(a.p[c]);
                da.p[c].fill(0);
                du.p[c].fill(0);
            }
            // The precondition is checked rather than assumed: with a misaligned buffer both calls
            // could take the same path and their agreement would show nothing. steps[0] stands for
            // all three planes, because the function takes one step per side.
            ASSERT_EQ(a.steps[0] % 16, 0);
            ASSERT_EQ(da.steps[0] % 16, 0);
            // ORing the addresses keeps a low bit set in either one, so the remainder is zero only
            // if both are multiples of 16.
            for (int c = 0; c < 3; ++c)
                ASSERT_TRUE((reinterpret_cast<uintptr_t>(a.ptrs[c]) | reinterpret_cast<uintptr_t>(da.ptrs[c])) % 16 == 0);
            ASSERT_EQ(q4_kvriRGBToYCbCr_8u_P3R(a.cptrs(), a.steps[0], da.mptrs(), da.steps[0], {w, h}), StatusOk);
            ASSERT_EQ(q4_kvriRGBToYCbCr_8u_P3R(u.cptrs(), u.steps[0], du.mptrs(), du.steps[0], {w, h}), StatusOk);
            for (int c = 0; c < 3; ++c) {
                EXPECT_TRUE(kvt::same_bytes(da.p[c].bytes(), du.p[c].bytes())) << w << "x" << h << " plane " << c;
                // Against the model as well: every column of these widths is a block column.
                for (int y = 0; y < h; ++y)
                    for (int x = 0; x < w; ++x) {
                        const Ycc m = mycf::highProduct444(a.p[0].row(y)[x], a.p[1].row(y)[x], a.p[2].row(y)[x]);
                        const int want[3] = {m.y, m.cb, m.cr};
                        ASSERT_EQ(da.p[c].row(y)[x], want[c]) << w << "x" << h << " at " << x << "," << y;
                    }
            }
            EXPECT_TRUE(da.guards_intact());
        }
    }
}

// Rows 3 GiB from the base: row offsets are formed in 64 bits.
TEST(RGBToYCbCr444, RowOffsetsBeyondTwoGiB) {
    mycf::HugeMapping m(4);
    ASSERT_TRUE(m.ok());
    // Width 20 covers both forms, with 16 block columns and 4 exact ones whether the blocks are 16
    // or 8 wide.
    const int step = mycf::HugeMapping::kHugeStep, w = 20;
    m.fill_third_channel(w);  // blue
    // Source and results share the mapped rows at separate offsets: 60 source bytes, 60 packed
    // bytes from 4096, and planes of 20 bytes from 8192, 8256 and 8320, so no output overwrites
    // another or the source.
    ASSERT_EQ(q4_kvriRGBToYCbCr_8u_C3R(m.row(0), step, m.row(0, 4096), step, {w, 4}), StatusOk);
    uint8_t* planes[3] = {m.row(0, 8192), m.row(0, 8192 + 64), m.row(0, 8192 + 128)};
    ASSERT_EQ(q4_kvriRGBToYCbCr_8u_C3P3R(m.row(0), step, planes, step, {w, 4}), StatusOk);
    for (int r = 0; r < 4; ++r)
        for (int x = 0; x < w; ++x) {
            const Ycc rt = x < 16 ? mycf::roundedTerm444(0, 0, 255) : mycf::ref444(0, 0, 255);
            const uint8_t* q = m.row(r, 4096) + 3 * x;
            ASSERT_EQ((Ycc{q[0], q[1], q[2]}), rt) << r << "," << x;
            const Ycc hp = x < 16 ? mycf::highProduct444(0, 0, 255) : mycf::ref444(0, 0, 255);
            ASSERT_EQ((Ycc{m.row(r, 8192)[x], m.row(r, 8192 + 64)[x], m.row(r, 8192 + 128)[x]}), hp) << r << "," << x;
        }
}

TEST(RGBToYCbCr444, StatusTable) {
    std::vector<uint8_t> mem(64);
    uint8_t* const px = mem.data();
    uint8_t *p0 = px, *p1 = px + 16, *p2 = px + 32;
    uint8_t* planes[3] = {p0, p1, p2};
    uint8_t* holed[3] = {p0, nullptr, p2};
    const uint8_t* srcPlanes[3] = {p0, p1, p2};
    const uint8_t* srcHoled[3] = {p0, p1, nullptr};
    const ImageSize one{1, 1}, w0{0, 1}, h0{1, 0};
    using Interleaved = Status (*)(const uint8_t*, int, uint8_t*, int, ImageSize);
    std::vector<kvt::StatusCase> cases;
    for (auto [name, fn] : {std::pair<const char*, Interleaved>{"C3R", q4_kvriRGBToYCbCr_8u_C3R},
                            std::pair<const char*, Interleaved>{"AC4R", q4_kvriRGBToYCbCr_8u_AC4R}}) {
        const auto v = kvt::pointers_then_size(
            name, [fn](const uint8_t* s, uint8_t* d, ImageSize r) { return fn(s, 4, d, 4, r); });
        cases.insert(cases.end(), v.begin(), v.end());
    }
    for (auto fn : {q4_kvriRGBToYCbCr_8u_C3P3R, q4_kvriRGBToYCbCr_8u_AC4P3R}) {
        // Capturing by value copies the plane arrays into each closure, but their pointers still
        // lead into mem, which has to stay alive until expect_statuses runs.
        cases.push_back({"planar ok", [=] { return fn(px + 48, 4, planes, 4, one); }, StatusOk});
        cases.push_back({"null src", [=] { return fn(nullptr, 4, planes, 4, one); }, StatusNullPointer});
        cases.push_back({"null dst array", [=] { return fn(px, 4, nullptr, 4, one); }, StatusNullPointer});
        cases.push_back({"null dst[1]", [=] { return fn(px, 4, holed, 4, one); }, StatusNullPointer});
        // Two rules are broken at once, so the status reveals the order: these functions look at
        // the plane entries before the size.
        cases.push_back({"null dst[1], width 0: planes first", [=] { return fn(px, 4, holed, 4, w0); }, StatusNullPointer});
        cases.push_back({"height 0", [=] { return fn(px, 4, planes, 4, h0); }, StatusSizeError});
    }
    auto p3 = q4_kvriRGBToYCbCr_8u_P3R;
    cases.push_back({"P3R ok", [=] { return p3(srcPlanes, 4, planes, 4, one); }, StatusOk});
    cases.push_back({"P3R null src array", [=] { return p3(nullptr, 4, planes, 4, one); }, StatusNullPointer});
    cases.push_back({"P3R null dst array, width 0", [=] { return p3(srcPlanes, 4, nullptr, 4, w0); }, StatusNullPointer});
    cases.push_back({"P3R null src[2]", [=] { return p3(srcHoled, 4, planes, 4, one); }, StatusNullPointer});
    cases.push_back({"P3R null dst[1]", [=] { return p3(srcPlanes, 4, holed, 4, one); }, StatusNullPointer});
    // P3R checks in three stages: the arrays themselves, then the size, then the array entries. A
    // null array with width 0 therefore reports the pointer, while a null entry with width 0
    // reports the size.
    cases.push_back({"P3R null dst[1], width 0: sizes first", [=] { return p3(srcPlanes, 4, holed, 4, w0); }, StatusSizeError});
    cases.push_back({"P3R height 0", [=] { return p3(srcPlanes, 4, planes, 4, h0); }, StatusSizeError});
    kvt::expect_statuses(cases);
}

}  // namespace
