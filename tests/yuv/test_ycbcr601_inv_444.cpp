// YCbCr 4:4:4 to RGB against the reference model; the model against the
// documented values.
#include "yuv/model_ycbcr601_inv_image.h"
#include <kvrcc_impl.h>

using namespace myci;

namespace {

// ---- The model against the documented values.

TEST(YCbCr601InvModel, WorkedValues) {
    struct Row {
        Sample in;
        Rgb rounded, truncating;
    };
    // White is where the two groups part, 255 against 254. For the all-zero input red and blue
    // fall below 0 and clamp, while green stays positive because the negative chroma differences
    // are subtracted from it.
    const Row rows[] = {
        {{16, 128, 128}, {0, 0, 0}, {0, 0, 0}},         {{126, 128, 128}, {128, 128, 128}, {128, 128, 128}},
        {{235, 128, 128}, {255, 255, 255}, {254, 254, 254}}, {{0, 0, 0}, {0, 136, 0}, {0, 135, 0}},
        {{255, 255, 255}, {255, 125, 255}, {255, 125, 255}},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(testing::Message() << r.in.Y << "," << r.in.Cb << "," << r.in.Cr);
        for (Form f : {rounded13, rounded12, setA, setB}) EXPECT_EQ(f(r.in.Y, r.in.Cb, r.in.Cr), r.rounded);
        for (Form f : {truncating13, setBTrunc}) EXPECT_EQ(f(r.in.Y, r.in.Cb, r.in.Cr), r.truncating);
    }
    // The subsampled families' forms at white, black and mid grey.
    for (Form f : {folded12, truncating12, scalar12, setC, truncating12_4767, folded12_4768, rawB}) {
        EXPECT_EQ(f(16, 128, 128), (Rgb{0, 0, 0}));
        EXPECT_EQ(f(126, 128, 128), (Rgb{128, 128, 128}));
    }
    EXPECT_EQ(folded12(235, 128, 128), (Rgb{255, 255, 255}));
    EXPECT_EQ(setC(235, 128, 128), (Rgb{255, 255, 255}));
    for (Form f : {truncating12, scalar12, truncating12_4767, rawB}) EXPECT_EQ(f(235, 128, 128), (Rgb{254, 254, 254}));
    EXPECT_EQ(folded12_4768(235, 128, 128), (Rgb{254, 255, 254}));
    // Values documented for the folded 4:2:0 set.
    EXPECT_EQ(folded12(82, 90, 240), (Rgb{255, 1, 0}));
    EXPECT_EQ(folded12(0, 0, 0), (Rgb{0, 136, 0}));
    EXPECT_EQ(folded12(255, 255, 255), (Rgb{255, 125, 255}));
}

// Over all inputs any two of the 4:4:4 forms differ by at most one unit, and each
// look-alike pair does differ somewhere (so the sweeps below can tell them apart).
TEST(YCbCr601InvModel, LookAlikeFormsDiffer) {
    struct Pair {
        const char* name;
        Form a, b;
        // Largest gap allowed in one channel at a sampled input: 2 for folded12/4768 and
        // truncating12/scalar12, 1 for the other pairs.
        int maxDiff;
    };
    const Pair pairs[] = {
        {"setA/setB", setA, setB, 1},         {"setB/setC", setB, setC, 1},
        {"rounded13/truncating13", rounded13, truncating13, 1}, {"rounded12/truncating12", rounded12, truncating12, 1},
        {"truncating12/4767", truncating12, truncating12_4767, 1}, {"folded12/4768", folded12, folded12_4768, 2},
        {"setBTrunc/rawB", setBTrunc, rawB, 1}, {"rounded13/rounded12", rounded13, rounded12, 1},
        {"setB/setBTrunc", setB, setBTrunc, 1}, {"truncating12/scalar12", truncating12, scalar12, 2},
    };
    for (const auto& p : pairs) {
        int differ = 0, worst = 0;
        // Strides of 3, 5 and 7 visit 86 x 52 x 37 = 165464 inputs for each pair instead of 2^24.
        // Y and Cb reach both 0 and 255, while Cr stops at 252.
        for (int Y = 0; Y < 256; Y += 3)
            for (int Cb = 0; Cb < 256; Cb += 5)
                for (int Cr = 0; Cr < 256; Cr += 7) {
                    const Rgb a = p.a(Y, Cb, Cr), b = p.b(Y, Cb, Cr);
                    const int d = std::max({std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b)});
                    differ += d != 0;
                    worst = std::max(worst, d);
                }
        EXPECT_GT(differ, 0) << p.name;
        EXPECT_LE(worst, p.maxDiff) << p.name;
    }
}

// ---- The functions against the model.

enum class Src { Planes, Pixels3, Pixels4 };

// Ties one function to its source layout, destination layout and expected arithmetic. A function
// added to cases() is picked up by MatchesModel and FailureWritesNothing without further code.
struct Case {
    const char* name;
    Src src;
    DstKind dst;
    // The expected form depends on the column and the row width, because several functions finish
    // the last columns of a row with another form than its whole blocks.
    std::function<Form(int x, int width)> form;
    Call call;
};

// The table is a function-local static, so references to its elements stay valid after the call;
// MatchesModel captures them in lambdas and DocumentedColumns binds one. In the forms, w & ~7 is
// the part of a row made of whole 8-pixel blocks: at width 13, columns 0 to 7 expect the block
// form and 8 to 12 expect setA.
const std::vector<Case>& cases() {
    static const std::vector<Case> v = {
        {"YCbCrToBGR_8u_P3C4R", Src::Planes, kBGRA, [](int, int) { return rounded13; },
         [](const Source& s, Dest& d, ImageSize r, uint8_t a) {
             return q4_kvriYCbCrToBGR_8u_P3C4R(s.ptrs(), s.steps()[0], d.ptr(), d.step(), r, a);
         }},
        {"YCbCrToRGB_8u_P3C4R", Src::Planes, kRGBA, [](int x, int w) { return x < (w & ~7) ? rounded13 : setA; },
         [](const Source& s, Dest& d, ImageSize r, uint8_t a) {
             return q4_kvriYCbCrToRGB_8u_P3C4R(s.ptrs(), s.steps()[0], d.ptr(), d.step(), r, a);
         }},
        {"YCbCrToBGR_8u_P3C3R", Src::Planes, kBGR3, [](int x, int w) { return x < (w & ~7) ? rounded12 : setA; },
         [](const Source& s, Dest& d, ImageSize r, uint8_t) {
             return q4_kvriYCbCrToBGR_8u_P3C3R(s.ptrs(), s.steps()[0], d.ptr(), d.step(), r);
         }},
        {"YCbCrToRGB_8u_P3C3R", Src::Planes, kRGB3, [](int x, int w) { return x < (w & ~7) ? rounded12 : setA; },
         [](const Source& s, Dest& d, ImageSize r, uint8_t) {
             return q4_kvriYCbCrToRGB_8u_P3C3R(s.ptrs(), s.steps()[0], d.ptr(), d.step(), r);
         }},
        {"YCbCrToRGB_8u_C3R", Src::Pixels3, kRGB3, [](int x, int w) { return x < (w & ~7) ? rounded12 : setA; },
         [](const Source& s, Dest& d, ImageSize r, uint8_t) {
             return q4_kvriYCbCrToRGB_8u_C3R(s.ptrs()[0], s.steps()[0], d.ptr(), d.step(), r);
         }},
        {"YCbCrToRGB_8u_P3R", Src::Planes, kPlanesRGB, [](int x, int w) { return x < (w & ~3) ? truncating13 : setB; },
         [](const Source& s, Dest& d, ImageSize r, uint8_t) {
             return q4_kvriYCbCrToRGB_8u_P3R(s.ptrs(), s.steps()[0], d.mptrs(), d.step(), r);
         }},
        {"YCbCrToRGB_8u_AC4R", Src::Pixels4, kRGBx, [](int, int) { return setBTrunc; },
         [](const Source& s, Dest& d, ImageSize r, uint8_t) {
             return q4_kvriYCbCrToRGB_8u_AC4R(s.ptrs()[0], s.steps()[0], d.ptr(), d.step(), r);
         }},
    };
    return v;
}

// Widths are in bytes, not pixels: a 9 x 2 image is three 9 x 2 planes, or one plane of 27 x 2 or
// 36 x 2. The default branch is the four-byte layout.
PlaneSizes source_planes(Src kind, int w, int h) {
    switch (kind) {
    case Src::Planes: return {{w, h}, {w, h}, {w, h}};
    case Src::Pixels3: return {{3 * w, h}};
    default: return {{4 * w, h}};
    }
}

// Reads the pixel back from the source, so the model gets the input the function saw. Pixel 2 is
// bytes 6 to 8 in the three-byte layout and 8 to 10 in the four-byte one, where byte 11 is
// skipped.
Sample sample(const Source& s, Src kind, int x, int y) {
    if (kind == Src::Planes) return {s.at(0, x, y), s.at(1, x, y), s.at(2, x, y)};
    const int n = kind == Src::Pixels3 ? 3 : 4;
    return {s.at(0, n * x, y), s.at(0, n * x + 1, y), s.at(0, n * x + 2, y)};
}

TEST(YCbCr601Inv444, MatchesModel) {
    for (const auto& c : cases()) {
        sweep({c.name, [&c](int w, int h) { return source_planes(c.src, w, h); }, c.dst,
               [&c](const Source& s, Dest& d, int w, int h) {
                   for (int y = 0; y < h; ++y)
                       for (int x = 0; x < w; ++x) {
                           const Sample p = sample(s, c.src, x, y);
                           d.set(x, y, c.form(x, w)(p.Y, p.Cb, p.Cr));
                       }
               },
               c.call});
        // A fatal assertion inside a helper returns from that helper alone, so the test has to
        // look for it and stop here itself.
        if (HasFatalFailure()) return;
    }
}

// Uniform images at the documented extreme inputs, per function (white is where
// the rounded and truncating forms part, and the 4:4:4 tails go their own way).
TEST(YCbCr601Inv444, DocumentedColumns) {
    kvt::Seeded rnd;
    struct Expect {
        const char* name;
        int width;
        std::vector<int> red;  // per column, Y 235 with neutral chroma
    };
    // At width 7, w & ~3 is 4, so P3R truncates in columns 0 to 3 (254) and uses setB in 4 to 6
    // (255); width 8 has no tail. The one-pixel C3R row is all tail and gets 255 from setA.
    const Expect ex[] = {
        {"YCbCrToRGB_8u_P3R", 8, {254, 254, 254, 254, 254, 254, 254, 254}},
        {"YCbCrToRGB_8u_P3R", 7, {254, 254, 254, 254, 255, 255, 255}},
        {"YCbCrToRGB_8u_AC4R", 3, {254, 254, 254}},
        {"YCbCrToBGR_8u_P3C4R", 1, {255}},
        {"YCbCrToRGB_8u_C3R", 1, {255}},
    };
    for (const auto& e : ex) {
        // Names are compared as strings, since comparing the pointers would compare addresses. The
        // iterator is dereferenced at once, so each name in ex must exist in cases().
        const Case& c = *std::find_if(cases().begin(), cases().end(), [&](const Case& k) { return e.name == std::string(k.name); });
        SCOPED_TRACE(testing::Message() << c.name << " width " << e.width);
        Image im(source_planes(c.src, e.width, 1), c.dst, e.width, 1, rnd.rng);
        for (int x = 0; x < e.width; ++x) {
            const int n = c.src == Src::Planes ? 1 : c.src == Src::Pixels3 ? 3 : 4;
            uint8_t* p0 = im.s.ptrs[0];
            if (c.src == Src::Planes) {
                im.s.ptrs[0][x] = 235;
                im.s.ptrs[1][x] = 128;
                im.s.ptrs[2][x] = 128;
            } else {
                p0[n * x] = 235;
                p0[n * x + 1] = p0[n * x + 2] = 128;
            }
        }
        ASSERT_EQ(im.call(c.call, {e.width, 1}, 7), StatusOk);
        for (int x = 0; x < e.width; ++x) {
            const uint8_t* out = im.d.p[0].row(0);
            // Plane 0 of a planar destination is red. In pixels red is byte 0, or byte 2 in BGR
            // order, so pixel 1 of a three-byte BGR row has it at byte 5.
            const int red = c.dst.bytes == 1 ? out[x] : out[c.dst.bytes * x + (c.dst.bgr ? 2 : 0)];
            EXPECT_EQ(red, e.red[size_t(x)]) << "column " << x;
        }
    }
}

// ---- Argument checks.

TEST(YCbCr601Inv444, Statuses) {
    // One buffer serves as source and destination, because these cases compare statuses and not
    // pixels. The calls expected to succeed are 1 x 1.
    uint8_t buf[64] = {};
    const uint8_t* planes[3] = {buf, buf, buf};
    const uint8_t* noY[3] = {nullptr, buf, buf};
    const uint8_t* noCr[3] = {buf, buf, nullptr};
    uint8_t* outs[3] = {buf, buf, buf};
    uint8_t* noG[3] = {buf, nullptr, buf};
    const ImageSize ok{1, 1}, zeroW{0, 1}, zeroH{1, 0}, neg{-1, 1};
    using Fn3 = Status (*)(const uint8_t* const*, int, uint8_t*, int, ImageSize);
    // The cases are gathered as closures and handed over at the end, so whatever they refer to has
    // to outlive the loop below. The locals of the test do; the loop's own variables do not and
    // are captured by copy.
    std::vector<kvt::StatusCase> t;
    // Planes to pixels: array, dst, planes, then the size.
    for (auto [name, fn] : {std::pair<const char*, Fn3>{"BGR_P3C3R", q4_kvriYCbCrToBGR_8u_P3C3R},
                            {"RGB_P3C3R", q4_kvriYCbCrToRGB_8u_P3C3R}}) {
        const std::string n = name;
        // Capturing the array itself by copy would give the closure its own const array, which
        // does not convert to the uint8_t* the functions take; a copied pointer does.
        uint8_t* const out = buf;
        t.push_back({n + " ok", [=, &planes, &noCr] { return fn(planes, 1, out, 3, ok); }, StatusOk});
        t.push_back({n + " null array", [=, &planes, &noCr] { return fn(nullptr, 1, out, 3, ok); }, StatusNullPointer});
        t.push_back({n + " null dst", [=, &planes, &noCr] { return fn(planes, 1, nullptr, 3, ok); }, StatusNullPointer});
        // Two faults in one call pin down the order of the checks: the null plane has to win over
        // the zero width.
        t.push_back({n + " null Cr, zero width", [=, &planes, &noCr] { return fn(noCr, 1, out, 3, zeroW); }, StatusNullPointer});
        t.push_back({n + " zero height", [=, &planes, &noCr] { return fn(planes, 1, out, 3, zeroH); }, StatusSizeError});
        t.push_back({n + " negative width", [=, &planes, &noCr] { return fn(planes, 1, out, 3, neg); }, StatusSizeError});
    }
    t.push_back({"BGR_P3C4R null Y, zero height", [&] { return q4_kvriYCbCrToBGR_8u_P3C4R(noY, 1, buf, 4, zeroH, 0); }, StatusNullPointer});
    t.push_back({"BGR_P3C4R zero width", [&] { return q4_kvriYCbCrToBGR_8u_P3C4R(planes, 1, buf, 4, zeroW, 0); }, StatusSizeError});
    // RGB_P3C4R: array and dst, the size, then the planes.
    t.push_back({"RGB_P3C4R null Cr, zero height", [&] { return q4_kvriYCbCrToRGB_8u_P3C4R(noCr, 1, buf, 4, zeroH, 0); }, StatusSizeError});
    t.push_back({"RGB_P3C4R null Cr", [&] { return q4_kvriYCbCrToRGB_8u_P3C4R(noCr, 1, buf, 4, ok, 0); }, StatusNullPointer});
    t.push_back({"RGB_P3C4R null dst, zero height", [&] { return q4_kvriYCbCrToRGB_8u_P3C4R(planes, 1, nullptr, 4, zeroH, 0); }, StatusNullPointer});
    // P3R: arrays, the size, dst planes, src planes.
    t.push_back({"P3R null dst array", [&] { return q4_kvriYCbCrToRGB_8u_P3R(planes, 1, nullptr, 1, zeroW); }, StatusNullPointer});
    // The size sits between the two pointer checks: a null array wins over a zero width, but a
    // null entry loses to it.
    t.push_back({"P3R null G plane, zero width", [&] { return q4_kvriYCbCrToRGB_8u_P3R(planes, 1, noG, 1, zeroW); }, StatusSizeError});
    t.push_back({"P3R null G plane", [&] { return q4_kvriYCbCrToRGB_8u_P3R(planes, 1, noG, 1, ok); }, StatusNullPointer});
    t.push_back({"P3R null Y plane", [&] { return q4_kvriYCbCrToRGB_8u_P3R(noY, 1, outs, 1, ok); }, StatusNullPointer});
    t.push_back({"P3R ok", [&] { return q4_kvriYCbCrToRGB_8u_P3R(planes, 1, outs, 1, ok); }, StatusOk});
    // Interleaved: pointers, then the size.
    t.push_back({"C3R null src, zero width", [&] { return q4_kvriYCbCrToRGB_8u_C3R(nullptr, 3, buf, 3, zeroW); }, StatusNullPointer});
    t.push_back({"C3R zero width", [&] { return q4_kvriYCbCrToRGB_8u_C3R(buf, 3, buf + 8, 3, zeroW); }, StatusSizeError});
    t.push_back({"AC4R null dst", [&] { return q4_kvriYCbCrToRGB_8u_AC4R(buf, 4, nullptr, 4, ok); }, StatusNullPointer});
    t.push_back({"AC4R zero height", [&] { return q4_kvriYCbCrToRGB_8u_AC4R(buf, 4, buf, 4, zeroH); }, StatusSizeError});
    kvt::expect_statuses(t);
}

// A failing call writes nothing.
TEST(YCbCr601Inv444, FailureWritesNothing) {
    kvt::Seeded rnd;
    for (const auto& c : cases()) {
        SCOPED_TRACE(c.name);
        Image im(source_planes(c.src, 9, 2), c.dst, 9, 2, rnd.rng);
        EXPECT_EQ(im.call(c.call, {9, 0}, 1), StatusSizeError);
        EXPECT_EQ(im.call(c.call, {-9, 2}, 1), StatusSizeError);
        EXPECT_TRUE(im.untouched());
    }
}

}  // namespace

// Every (Y, Cb, Cr) once, in rows of whole 8-pixel blocks: the vector rows of
// YCbCrToRGB_8u_AC4R give set B truncating for all 2^24 inputs, whatever byte 3
// of the source holds, and keep byte 3 of every destination pixel.
TEST(YCbCr601Inv444, AC4RAllInputs) {
    kvt::Seeded rnd;
    // 4096 x 4096 is 2^24, the number of distinct inputs, so the pixel index i can itself encode
    // the input.
    constexpr int kW = 4096, kH = 4096;
    std::vector<uint8_t> src(size_t(kW) * kH * 4), dst(src.size()), keep(size_t(kW) * kH);
    for (size_t i = 0; i < keep.size(); ++i) {
        // The low byte of i is Y, the next Cb and the top one Cr: i = 0x010203 gives Y 3, Cb 2, Cr
        // 1.
        src[4 * i] = uint8_t(i);
        src[4 * i + 1] = uint8_t(i >> 8);
        src[4 * i + 2] = uint8_t(i >> 16);
        src[4 * i + 3] = uint8_t(rnd.rng());
        for (int c = 0; c < 4; ++c) dst[4 * i + c] = uint8_t(rnd.rng());
        // Saved before the call, which writes to dst and would leave nothing to compare byte 3
        // with.
        keep[i] = dst[4 * i + 3];
    }
    ASSERT_EQ(q4_kvriYCbCrToRGB_8u_AC4R(src.data(), 4 * kW, dst.data(), 4 * kW, {kW, kH}), StatusOk);
    size_t bad = 0;
    for (size_t i = 0; i < keep.size(); ++i) {
        const Rgb want = setBTrunc(int(i & 255), int((i >> 8) & 255), int(i >> 16));
        const uint8_t* p = &dst[4 * i];
        // The short circuit increments bad only on a mismatch. The first five, with bad at 0 to 4
        // before the increment, are reported; later ones are just counted, so a broad failure does
        // not flood the log.
        if ((Rgb{p[0], p[1], p[2]} == want && p[3] == keep[i]) || bad++ > 4) continue;
        ADD_FAILURE() << "Y " << (i & 255) << " Cb " << ((i >> 8) & 255) << " Cr " << (i >> 16) << ": got " << int(p[0])
                      << "," << int(p[1]) << "," << int(p[2]) << "," << int(p[3]) << " want " << want.r << "," << want.g
                      << "," << want.b << "," << int(keep[i]);
    }
    EXPECT_EQ(bad, 0u);
}
