// RGB / BGR -> BT.601 YCbCr planar 4:2:0 and 4:1:1: the forms against the
// documented values, the library against the models, documented whole-image
// results, the status table.
#include "yuv/model_ycbcr601_fwd_sweep.h"

#include <kvrcc/types.h>

#include <kvrcc_impl.h>  // q4_<name> with the type of the public <name>

namespace {

using mycf::Form;
using mycf::Image;
using mycf::Ycc;
using Fn = Status (*)(const uint8_t*, int, uint8_t* const[3], const int[3], ImageSize);

// Checks the planar 4:2:0 and 4:1:1 conversions, where luma comes from each pixel and chroma from
// the channel sums of four: a 2x2 block or four in a row. The arithmetic forms are first held to
// literal values, ranges and their mutual order. The kSubs table then drives most library tests;
// geometry, vector_blocks and model turn an entry into buffers, a column split and expected
// planes. The last two tests use widths that stay wholly in the vector steps, so one form covers
// the entire image.
TEST(SubsampledForms, DocumentedValues) {
    // Red, green, blue, black, white in every form.
    struct C {
        Form f;
        int r, g, b;
        Ycc want;
    };
    // Red separates the forms, with luma 81 or 82 and Cr 239 or 240. Grays 1 and 4 show LateOffset
    // leaving neutral, with Cr 127 for 1 and Cb 127 for 4, while BlockSum stays at 128.
    const C table[] = {
        {Form::Rounded1026, 255, 0, 0, {81, 90, 239}}, {Form::Rounded1056, 255, 0, 0, {82, 90, 239}},
        {Form::BlockSum, 255, 0, 0, {82, 90, 240}},    {Form::FloorTerm, 255, 0, 0, {82, 90, 240}},
        {Form::LateOffset, 255, 0, 0, {81, 90, 239}},  {Form::Rounded1026, 0, 255, 0, {144, 53, 34}},
        {Form::BlockSum, 0, 255, 0, {145, 53, 34}},    {Form::Rounded1026, 0, 0, 255, {41, 239, 109}},
        {Form::BlockSum, 0, 0, 255, {41, 240, 110}},   {Form::LateOffset, 4, 4, 4, {19, 127, 128}},
        {Form::BlockSum, 4, 4, 4, {19, 128, 128}},     {Form::LateOffset, 1, 1, 1, {16, 128, 127}},
        {Form::BlockSum, 1, 1, 1, {17, 128, 128}},
    };
    for (const C& c : table)
        EXPECT_EQ(mycf::uniform(c.f, c.r, c.g, c.b), c.want)
            << "form " << int(c.f) << " rgb " << c.r << "," << c.g << "," << c.b;
    for (Form f : {Form::BlockSum, Form::Rounded1026, Form::Rounded1056, Form::LateOffset, Form::FloorTerm}) {
        EXPECT_EQ(mycf::uniform(f, 0, 0, 0), (Ycc{16, 128, 128}));
        EXPECT_EQ(mycf::uniform(f, 255, 255, 255), (Ycc{235, 128, 128}));
    }
}

// Over every block of four equal pixels and a sample of mixed blocks: results in
// range, the Q14 rounded-term form at the block-sum value or one below (semi-planar
// documentation), gray always neutral in the Q16 and Q14 rounded forms.
TEST(SubsampledForms, RangesAndOrdering) {
    kvt::Seeded s;
    std::uniform_int_distribution<int> d(0, 255);
    for (int i = 0; i < 300000; ++i) {
        int r[4], g[4], b[4], sr = 0, sg = 0, sb = 0;
        for (int k = 0; k < 4; ++k) r[k] = d(s.rng), g[k] = d(s.rng), b[k] = d(s.rng), sr += r[k], sg += g[k], sb += b[k];
        for (Form f : {Form::BlockSum, Form::Rounded1026, Form::Rounded1056, Form::LateOffset, Form::FloorTerm}) {
            const int y = mycf::luma(f, r[0], g[0], b[0]), u = mycf::cb(f, sr, sg, sb), v = mycf::cr(f, sr, sg, sb);
            ASSERT_TRUE(y >= 16 && y <= 235 && u >= 16 && u <= 240 && v >= 16 && v <= 240) << int(f);
        }
        // Rounded1026 may equal BlockSum or lie one below it, but not above. Red gives 82 - 81 = 1
        // for luma, 90 - 90 = 0 for Cb and 240 - 239 = 1 for Cr.
        const int dy = mycf::luma(Form::BlockSum, r[0], g[0], b[0]) - mycf::luma(Form::Rounded1026, r[0], g[0], b[0]);
        const int du = mycf::cb(Form::BlockSum, sr, sg, sb) - mycf::cb(Form::Rounded1026, sr, sg, sb);
        const int dv = mycf::cr(Form::BlockSum, sr, sg, sb) - mycf::cr(Form::Rounded1026, sr, sg, sb);
        ASSERT_TRUE(dy >= 0 && dy <= 1 && du >= 0 && du <= 1 && dv >= 0 && dv <= 1);
        const int gray = r[0];
        // LateOffset cannot join this list, since gray 4 gives it Cb 127. The argument 4 * gray is
        // the channel sum of four equal pixels.
        for (Form f : {Form::BlockSum, Form::Rounded1026, Form::Rounded1056}) {
            ASSERT_EQ(mycf::cb(f, 4 * gray, 4 * gray, 4 * gray), 128);
            ASSERT_EQ(mycf::cr(f, 4 * gray, 4 * gray, 4 * gray), 128);
        }
    }
}

// Describes one library function to the table-driven tests. form applies to the vector blocks of a
// row, and minW and minH give the smallest size that is converted; below it the model returns
// StatusSizeError.
struct Sub {
    const char* name;
    Fn fn;
    mycf::Channels ch;
    int bpp;
    bool is411;
    bool crFirst;   // dst[1] is Cr
    Form form;
    int minW, minH;
};

// Vector blocks of a row (pair) per the documented column split.
int vector_blocks(const Sub& f, int w) {
    // Whole runs of 32 columns, then one of 16 if it fits. Width 50 gives 32 + 16 = 48 columns, so
    // 12 blocks; width 38 gives 32, so 8.
    if (f.is411) return (32 * (w / 32) + (w % 32 >= 16 ? 16 : 0)) / 4;
    if (f.bpp == 3) {
        // Width 26 has n = 13, which yields 8 + 4 = 12 pairs; width 20 has n = 10, which yields 8
        // and leaves two pairs outside the blocks.
        const int n = w / 2;
        return 8 * (n / 8) + (n % 8 >= 4 ? 4 : 0);
    }
    // 4-byte pixels have a further step of 4 columns. Width 20 gives 16 + 0 + 4 = 20, so 10 pairs,
    // two more than a 3-byte row of that width.
    return (16 * (w / 16) + (w % 16 >= 8 ? 8 : 0) + (w % 8 >= 4 ? 4 : 0)) / 2;
}

// The 4-byte functions all use FloorTerm, while the 3-byte ones use three different forms.
// RGBToYCbCr420_C3P3R is the one 4:2:0 entry that accepts a width or height of 1.
const Sub kSubs[] = {
    {"RGBToYCbCr420_C3P3R", q4_kvriRGBToYCbCr420_8u_C3P3R, mycf::kRGB, 3, false, false, Form::Rounded1026, 1, 1},
    {"BGRToYCbCr420_C3P3R", q4_kvriBGRToYCbCr420_8u_C3P3R, mycf::kBGR, 3, false, false, Form::Rounded1056, 2, 2},
    {"BGRToYCrCb420_C3P3R", q4_kvriBGRToYCrCb420_8u_C3P3R, mycf::kBGR, 3, false, true, Form::Rounded1056, 2, 2},
    {"BGRToYCbCr420_AC4P3R", q4_kvriBGRToYCbCr420_8u_AC4P3R, mycf::kBGR, 4, false, false, Form::FloorTerm, 2, 2},
    {"BGRToYCrCb420_AC4P3R", q4_kvriBGRToYCrCb420_8u_AC4P3R, mycf::kBGR, 4, false, true, Form::FloorTerm, 2, 2},
    {"RGBToYCrCb420_AC4P3R", q4_kvriRGBToYCrCb420_8u_AC4P3R, mycf::kRGB, 4, false, true, Form::FloorTerm, 2, 2},
    {"BGRToYCbCr411_AC4P3R", q4_kvriBGRToYCbCr411_8u_AC4P3R, mycf::kBGR, 4, true, false, Form::FloorTerm, 4, 1},
    {"BGRToYCbCr411_C3P3R", q4_kvriBGRToYCbCr411_8u_C3P3R, mycf::kBGR, 3, true, false, Form::LateOffset, 4, 1},
};

// Chroma sizes round down, so a trailing partial group gets no sample: 5x3 has 2x1 chroma in 4:2:0
// and 1x3 in 4:1:1.
mycf::Geometry geometry(const Sub& f, int w, int h) {
    const mycf::Dim chroma = f.is411 ? mycf::Dim{w / 4, h, 1} : mycf::Dim{w / 2, h / 2, 1};
    return {{{w, h, f.bpp}}, {{w, h, 1}, chroma, chroma}};
}

Status model(const Sub& f, const std::vector<Image>& s, std::vector<Image>& d, int w, int h) {
    // An undersized image returns before the model writes, so the expected planes keep their
    // content.
    if (w < f.minW || h < f.minH) return StatusSizeError;
    // d follows the argument order of the function, so the YCrCb entries need the two chroma
    // planes exchanged before the model fills them.
    Image* cb = &d[f.crFirst ? 2 : 1];
    Image* cr = &d[f.crFirst ? 1 : 2];
    if (f.is411) {
        mycf::model411(s[0], f.ch, f.form, vector_blocks(f, w), f.bpp == 4, d[0], *cb, *cr);
        return w % 4 ? WarningOddSize : StatusOk;
    }
    mycf::model420(s[0], f.ch, f.form, vector_blocks(f, w), d[0], cb, cr, nullptr);
    // ORing the sizes keeps the low bit of either, so one odd dimension is enough: 20 | 3 = 23 is
    // odd and gives the warning.
    return (w | h) & 1 ? WarningOddSize : StatusOk;
}

TEST(RGBToYCbCrSubsampled, MatchesModel) {
    for (const Sub& f : kSubs) {
        SCOPED_TRACE(f.name);
        const auto ws = f.is411 ? kvt::widths(70, {8, 16, 32, 64}, 140) : kvt::widths(70, {8, 16, 32}, 100);
        mycf::sweep(
            ws, kvt::kHeights, [&](int w, int h) { return geometry(f, w, h); },
            [&](kvt::Planes& s, kvt::Planes& d, int w, int h) { return f.fn(s.ptrs[0], s.steps[0], d.mptrs(), d.steps.data(), {w, h}); },
            [&](const std::vector<Image>& s, std::vector<Image>& d, int w, int h) { return model(f, s, d, w, h); });
    }
}

// Whole-image results as documented, independent of the models.
TEST(RGBToYCbCrSubsampled, DocumentedImages) {
    struct Case {
        Fn fn;
        int bpp;
        bool bgr;
        int w, h;
        std::vector<int> y;   // expected luma per column (every row)
        std::vector<int> c1;  // expected dst[1] per sample, -1 untouched
        std::vector<int> c2;
        Status st;
    };
    auto rep = [](std::initializer_list<std::pair<int, int>> runs) {
        std::vector<int> v;
        for (auto [n, x] : runs) v.insert(v.end(), size_t(n), x);
        return v;
    };
    // Changes of value mark the column split: at width 20 a 3-byte row has 8 vector pairs, so Cr
    // goes from 239 to 240 after eight samples. In the 38-wide 4:1:1 rows the 4-byte function
    // writes luma in all columns, while the 3-byte one stops after 36.
    const Case cases[] = {
        {q4_kvriRGBToYCbCr420_8u_C3P3R, 3, false, 20, 2, rep({{16, 81}, {4, 82}}), rep({{10, 90}}), rep({{8, 239}, {2, 240}}), StatusOk},
        {q4_kvriBGRToYCbCr420_8u_C3P3R, 3, true, 20, 2, rep({{20, 82}}), rep({{10, 90}}), rep({{8, 239}, {2, 240}}), StatusOk},
        {q4_kvriBGRToYCrCb420_8u_C3P3R, 3, true, 20, 2, rep({{20, 82}}), rep({{8, 239}, {2, 240}}), rep({{10, 90}}), StatusOk},
        {q4_kvriBGRToYCbCr420_8u_AC4P3R, 4, true, 20, 2, rep({{20, 82}}), rep({{10, 90}}), rep({{10, 240}}), StatusOk},
        {q4_kvriRGBToYCrCb420_8u_AC4P3R, 4, false, 20, 2, rep({{20, 82}}), rep({{10, 240}}), rep({{10, 90}}), StatusOk},
        {q4_kvriBGRToYCbCr411_8u_C3P3R, 3, true, 36, 1, rep({{32, 81}, {4, 82}}), rep({{9, 90}}), rep({{8, 239}, {1, 240}}), StatusOk},
        {q4_kvriBGRToYCbCr411_8u_AC4P3R, 4, true, 38, 1, rep({{38, 82}}), rep({{9, 90}, {1, -1}}), rep({{9, 240}, {1, -1}}), WarningOddSize},
        {q4_kvriBGRToYCbCr411_8u_C3P3R, 3, true, 38, 1, rep({{32, 81}, {4, 82}, {2, -1}}), rep({{9, 90}}), rep({{8, 239}, {1, 240}}), WarningOddSize},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.w);
        std::vector<uint8_t> src(size_t(c.w) * c.h * c.bpp, 0);
        for (size_t i = 0; i < src.size(); i += c.bpp) src[i + (c.bgr ? 2 : 0)] = 255;
        // The chroma width comes from the expected list, not from the image. The 38-wide 4-byte
        // case lists 10 samples for 9 full groups, which makes room to see the tenth stay
        // untouched.
        const int cw = int(c.c1.size());
        // 7 marks untouched bytes. It lies below 16, the lowest value RangesAndOrdering accepts
        // from the forms, so it cannot pass for a result.
        std::vector<uint8_t> y(size_t(c.w) * c.h, 7), u(size_t(cw) * c.h, 7), v(size_t(cw) * c.h, 7);
        uint8_t* dst[3] = {y.data(), u.data(), v.data()};
        const int steps[3] = {c.w, cw, cw};
        ASSERT_EQ(c.fn(src.data(), c.w * c.bpp, dst, steps, {c.w, c.h}), c.st);
        for (int r = 0; r < c.h; ++r)
            for (int x = 0; x < c.w; ++x) EXPECT_EQ(y[size_t(r) * c.w + x], c.y[x] < 0 ? 7 : c.y[x]) << "column " << x;
        for (int i = 0; i < cw; ++i) {
            EXPECT_EQ(u[i], c.c1[i] < 0 ? 7 : c.c1[i]) << "sample " << i;
            EXPECT_EQ(v[i], c.c2[i] < 0 ? 7 : c.c2[i]) << "sample " << i;
        }
    }
}

// Rows 3 GiB from the base: row offsets are formed in 64 bits.
TEST(RGBToYCbCrSubsampled, RowOffsetsBeyondTwoGiB) {
    mycf::HugeMapping m(4);
    ASSERT_TRUE(m.ok());
    // Width 32 is all vector blocks in both functions, 16 pairs or 8 groups, so a single expected
    // colour holds for entire rows.
    const int step = mycf::HugeMapping::kHugeStep, w = 32;
    m.fill_third_channel(w);  // BGR red
    const int steps[3] = {step, step, step};
    for (bool is411 : {false, true}) {
        SCOPED_TRACE(is411 ? "411" : "420");
        uint8_t* planes[3] = {m.row(0, 4096), m.row(0, 8192), m.row(0, 8192 + 64)};
        auto fn = is411 ? q4_kvriBGRToYCbCr411_8u_C3P3R : q4_kvriBGRToYCbCr420_8u_C3P3R;
        ASSERT_EQ(fn(m.row(0), step, planes, steps, {w, 4}), StatusOk);
        const Ycc want = mycf::uniform(is411 ? Form::LateOffset : Form::Rounded1056, 255, 0, 0);
        for (int r = 0; r < 4; ++r)
            for (int x = 0; x < w; ++x) ASSERT_EQ(m.row(r, 4096)[x], want.y) << r << "," << x;
        // 4:2:0 makes two chroma rows from four image rows, so its chroma reaches one step from
        // the base; 4:1:1 keeps four rows and takes the chroma offsets as far as the luma ones.
        for (int r = 0; r < (is411 ? 4 : 2); ++r)
            for (int i = 0; i < (is411 ? w / 4 : w / 2); ++i) {
                ASSERT_EQ(m.row(r, 8192)[i], want.cb) << r << "," << i;
                ASSERT_EQ(m.row(r, 8192 + 64)[i], want.cr) << r << "," << i;
            }
    }
}

TEST(RGBToYCbCrSubsampled, StatusTable) {
    std::vector<uint8_t> mem(256);
    uint8_t* const buf = mem.data();
    uint8_t* planes[3] = {buf + 64, buf + 128, buf + 192};
    uint8_t* holed[3] = {buf + 64, nullptr, buf + 192};
    const int steps[3] = {8, 4, 4};
    std::vector<kvt::StatusCase> cases;
    // The closure copies f and roi but holds p and st as plain pointers, so the plane and step
    // arrays above must live until expect_statuses has run the cases.
    auto add = [&](const Sub& f, const char* what, uint8_t* const* p, const int* st, ImageSize roi, Status want) {
        cases.push_back({std::string(f.name) + ": " + what, [=] { return f.fn(buf, 16, p, st, roi); }, want});
    };
    for (const Sub& f : kSubs) {
        // This function stands apart in two ways: it accepts sizes down to 1x1, and it tests the
        // size before the single plane entries.
        const bool rgbC3 = f.fn == q4_kvriRGBToYCbCr420_8u_C3P3R;
        add(f, "null dst array", nullptr, steps, {4, 2}, StatusNullPointer);
        add(f, "null step array", planes, nullptr, {4, 2}, StatusNullPointer);
        add(f, "null dst[1]", holed, steps, {4, 2}, StatusNullPointer);
        add(f, "null dst[1], width 0", holed, steps, {0, 2}, rgbC3 ? StatusSizeError : StatusNullPointer);
        add(f, "width 0", planes, steps, {0, 2}, StatusSizeError);
        add(f, "height -1", planes, steps, {4, -1}, StatusSizeError);
        add(f, "4x2", planes, steps, {4, 2}, StatusOk);
        add(f, "3x3", planes, steps, {3, 3}, f.is411 ? StatusSizeError : WarningOddSize);
        add(f, "1x1", planes, steps, {1, 1}, rgbC3 ? WarningOddSize : StatusSizeError);
        add(f, "1x5", planes, steps, {1, 5}, rgbC3 ? WarningOddSize : StatusSizeError);
        // One row is enough for 4:1:1. In 4:2:0 a height of 1 is odd, which the function with the
        // 1x1 minimum reports as a warning and the others, needing two rows, reject.
        add(f, "4x1", planes, steps, {4, 1}, f.is411 ? StatusOk : rgbC3 ? WarningOddSize : StatusSizeError);
        add(f, "5x1", planes, steps, {5, 1}, f.is411 || rgbC3 ? WarningOddSize : StatusSizeError);
        add(f, "2x2", planes, steps, {2, 2}, f.is411 ? StatusSizeError : StatusOk);
        cases.push_back({std::string(f.name) + ": null src", [=] { return f.fn(nullptr, 16, planes, steps, {4, 2}); },
                         StatusNullPointer});
    }
    kvt::expect_statuses(cases);
}

// 4:1:1 chroma of every split of a block into two pixel pairs: each channel of
// the blocks runs through all 511 x 511 pairs of pair sums (in a different order
// per channel), every block inside the vector steps, against the forms.
TEST(RGBToYCbCrSubsampled, FourOneOneEveryPairSplit) {
    // Two samples of 0 to 255 add up to 0 to 510, hence 511 values per pair. Rounding 261121
    // combinations up to rows of 1024 blocks gives kH = 256 and 262144 blocks; the 1023 extra ones
    // wrap round through % kPairs.
    constexpr int kPairs = 511 * 511, kW = 4096, kBlocks = kW / 4, kH = (kPairs + kBlocks - 1) / kBlocks;
    const int stride[3] = {1, 7919, 104729};  // coprime to 511 * 511: each a permutation of the pairs
    for (const Sub& f : kSubs) {
        if (!f.is411) continue;
        SCOPED_TRACE(f.name);
        std::vector<uint8_t> src(size_t(kW) * kH * f.bpp, 0), y(size_t(kW) * kH), u(size_t(kBlocks) * kH), v(u.size());
        std::vector<int> sums(size_t(kBlocks) * kH * 3);
        for (size_t k = 0; k < size_t(kBlocks) * kH; ++k)
            for (int c = 0; c < 3; ++c) {
                // The product is formed in size_t, as 262143 * 104729 would not fit a 32-bit int.
                // For red, k = 1000 gives p = 1 and q = 489.
                const int pq = int((k * stride[c]) % kPairs), p = pq / 511, q = pq % 511;
                // Splits each pair sum into two samples that fit a byte, filling the first up to
                // 255: p = 1 and q = 489 become 1, 0, 255, 234.
                const int px[4] = {std::min(p, 255), p - std::min(p, 255), std::min(q, 255), q - std::min(q, 255)};
                const int byte = c == 0 ? f.ch.r : c == 1 ? f.ch.g : f.ch.b;
                for (int i = 0; i < 4; ++i) src[(4 * k + i) * f.bpp + byte] = uint8_t(px[i]);
                // Only the total is kept, because chroma must not depend on how it is divided: 1 +
                // 489 and 245 + 245 count as the same channel sum.
                sums[3 * k + c] = p + q;
            }
        uint8_t* dst[3] = {y.data(), u.data(), v.data()};
        const int steps[3] = {kW, kBlocks, kBlocks};
        ASSERT_EQ(f.fn(src.data(), kW * f.bpp, dst, steps, {kW, kH}), StatusOk);
        for (size_t k = 0; k < size_t(kBlocks) * kH; ++k) {
            const int* s = &sums[3 * k];
            ASSERT_EQ(u[k], mycf::cb(f.form, s[0], s[1], s[2])) << "block " << k;
            ASSERT_EQ(v[k], mycf::cr(f.form, s[0], s[1], s[2])) << "block " << k;
            for (size_t i = 4 * k; i < 4 * k + 4; ++i) {
                const uint8_t* p = &src[i * f.bpp];
                ASSERT_EQ(y[i], mycf::luma(f.form, p[f.ch.r], p[f.ch.g], p[f.ch.b])) << "pixel " << i;
            }
        }
    }
}

// Every colour once (4096 x 4096 pixels, all in vector steps): luma in the
// function's form for all 2^24 colours, chroma of the blocks they make.
TEST(RGBToYCbCrSubsampled, EveryColour) {
    constexpr int kW = 4096, kH = 4096;
    for (const Sub& f : kSubs) {
        SCOPED_TRACE(f.name);
        const int cw = f.is411 ? kW / 4 : kW / 2, ch = f.is411 ? kH : kH / 2;
        std::vector<uint8_t> src(size_t(kW) * kH * f.bpp), y(size_t(kW) * kH), u(size_t(cw) * ch), v(u.size());
        // The pixel index is the colour: k = 0x123456 holds red 0x12, green 0x34 and blue 0x56, at
        // row 0x123 and column 0x456.
        for (size_t k = 0; k < size_t(kW) * kH; ++k) {
            uint8_t* p = &src[k * f.bpp];
            p[f.ch.r] = uint8_t(k >> 16), p[f.ch.g] = uint8_t(k >> 8), p[f.ch.b] = uint8_t(k);
        }
        uint8_t* dst[3] = {y.data(), u.data(), v.data()};
        const int steps[3] = {kW, cw, cw};
        ASSERT_EQ(f.fn(src.data(), kW * f.bpp, dst, steps, {kW, kH}), StatusOk);
        for (size_t k = 0; k < size_t(kW) * kH; ++k)
            ASSERT_EQ(y[k], mycf::luma(f.form, int(k >> 16), int(k >> 8) & 255, int(k) & 255)) << "colour " << k;
        // For the YCrCb functions dst[1], which is u, received Cr, so the roles are exchanged
        // before comparing.
        const uint8_t* c1 = f.crFirst ? v.data() : u.data();
        const uint8_t* c2 = f.crFirst ? u.data() : v.data();
        for (int r = 0; r < ch; ++r)
            for (int i = 0; i < cw; ++i) {
                int sum[3] = {0, 0, 0};
                for (int k = 0; k < 4; ++k) {
                    // Finds the four source pixels of a sample, two by two or four in a row. The
                    // first 4:2:0 sample takes colours 0, 1, 4096 and 4097, whose sums are red 0,
                    // green 32 and blue 2.
                    const int row = f.is411 ? r : 2 * r + k / 2, col = f.is411 ? 4 * i + k : 2 * i + k % 2;
                    const uint8_t* p = &src[(size_t(row) * kW + col) * f.bpp];
                    sum[0] += p[f.ch.r], sum[1] += p[f.ch.g], sum[2] += p[f.ch.b];
                }
                const size_t at = size_t(r) * cw + i;
                ASSERT_EQ(c1[at], mycf::cb(f.form, sum[0], sum[1], sum[2])) << r << "," << i;
                ASSERT_EQ(c2[at], mycf::cr(f.form, sum[0], sum[1], sum[2])) << r << "," << i;
            }
    }
}

}  // namespace
