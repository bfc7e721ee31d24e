// RGB to full-range YUV, 4:4:4, 4:2:2 and 4:2:0: the model against the worked
// values, then every function against the model over the sweep, then statuses.
#include "model_yuv_full_runner.h"
#include "yuv/yuv_full_impl.h"

#include <kvrcc.h>

#include <kvrcc_impl.h>  // q4_<name> with the type of the public <name>

namespace {

using namespace myf;

// ---------------------------------------------------------------------------
// Model compositions, one per function (from the column tables).

// 4:4:4: form(x) picks the form of column x; dst is C3/AC4 (bpp) or planes.
using Form1 = std::function<Yuv1(Px, int x, int w)>;
// Writes the first three bytes of a pixel. With bpp 4 the fourth keeps what d already held, and
// that is how the model expects AC4R to leave destination alpha alone.
void m444_packed(const RgbSrc& s, Bytes& d, int w, int h, int bpp, const Form1& form) {
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const Yuv1 o = form(s.px(x, y), x, w);
            uint8_t* p = &d[size_t(y) * w * bpp + size_t(x) * bpp];
            p[0] = uint8_t(o.y[0]);
            p[1] = uint8_t(o.u);
            p[2] = uint8_t(o.v);
        }
}
// The model planes are tightly packed: each has w bytes per row with no padding, whatever steps
// the library call is given.
void m444_planar(const RgbSrc& s, Planes& d, int w, int h, const Form1& form) {
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const Yuv1 o = form(s.px(x, y), x, w);
            d[0][size_t(y) * w + x] = uint8_t(o.y[0]);
            d[1][size_t(y) * w + x] = uint8_t(o.u);
            d[2][size_t(y) * w + x] = uint8_t(o.v);
        }
}

// 4:2:2 planar rows: body pairs below w & ~15, then pairs, then the odd pixel.
struct Row422 {
    // Both take two neighbouring pixels and yield two lumas and one shared U, V. Which of them
    // applies depends on the column, so the same two colours can give different bytes in different
    // places.
    std::function<Yuv1(const Px*)> body, pair;
    // Used at most once per row, when the width is odd; its U and V come from that single pixel.
    std::function<Yuv1(Px)> odd;
};
// Width 19 shows the three stages: pairs at columns 0 to 14 use body, the pair at 16 uses pair,
// and column 18 uses odd.
void m422_planar(const RgbSrc& s, Planes& d, int w, int h, const Row422& f) {
    // The chroma row must have room for the odd pixel as well. At width 3 the loop writes chroma 0
    // and the odd step writes chroma 1.
    const int cw = c422(w);
    for (int y = 0; y < h; ++y) {
        int x = 0;
        for (; x + 1 < w; x += 2) {
            const Px p[2] = {s.px(x, y), s.px(x + 1, y)};
            // Pairs start on even columns and the limit is a multiple of 16, so no pair straddles
            // it.
            const Yuv1 o = x < (w & ~15) ? f.body(p) : f.pair(p);
            d[0][size_t(y) * w + x] = uint8_t(o.y[0]);
            d[0][size_t(y) * w + x + 1] = uint8_t(o.y[1]);
            d[1][size_t(y) * cw + x / 2] = uint8_t(o.u);
            d[2][size_t(y) * cw + x / 2] = uint8_t(o.v);
        }
        // The loop stops with x == w for an even width and x == w - 1 for an odd one, so this runs
        // for odd widths alone.
        if (x < w) {
            const Yuv1 o = f.odd(s.px(x, y));
            d[0][size_t(y) * w + x] = uint8_t(o.y[0]);
            d[1][size_t(y) * cw + x / 2] = uint8_t(o.u);
            d[2][size_t(y) * cw + x / 2] = uint8_t(o.v);
        }
    }
}

// 4:2:0: block k of a row pair by form(block, k, n).
using Form4 = std::function<Yuv1(const Px*, int k, int n)>;
// Luma rows are w bytes apart and chroma rows w / 2. For an odd width or height the last column or
// row belongs to no block and is left unwritten in d.
void m420(const RgbSrc& s, Planes& d, int w, int h, const Form4& form) {
    const int n = w / 2;
    for (int j = 0; j < h / 2; ++j)
        for (int k = 0; k < n; ++k) {
            // The order is top left, top right, bottom left, bottom right. The four lumas in o.y
            // come back in the same order and are stored by it, so the two must change together.
            const Px p[4] = {s.px(2 * k, 2 * j), s.px(2 * k + 1, 2 * j), s.px(2 * k, 2 * j + 1),
                             s.px(2 * k + 1, 2 * j + 1)};
            const Yuv1 o = form(p, k, n);
            d[0][size_t(2 * j) * w + 2 * k] = uint8_t(o.y[0]);
            d[0][size_t(2 * j) * w + 2 * k + 1] = uint8_t(o.y[1]);
            d[0][size_t(2 * j + 1) * w + 2 * k] = uint8_t(o.y[2]);
            d[0][size_t(2 * j + 1) * w + 2 * k + 1] = uint8_t(o.y[3]);
            d[1][size_t(j) * n + k] = uint8_t(o.u);
            d[2][size_t(j) * n + k] = uint8_t(o.v);
        }
}

// The rows of the 3-byte form switch at the last multiple of 16. For white this is visible: at
// width 17, columns 0 to 15 give 254, 127, 127 and column 16 gives 255, 128, 128.
const Form1 kC3R = [](Px p, int x, int w) { return x < (w & ~15) ? f_direct_simd(p) : f_q16diff(&p, 1, 0, 0x7FFF); };
// Uses the same two forms as kC3R but switches at a multiple of 8. At width 12, columns 0 to 7
// already take the direct form here, while kC3R treats all 12 as tail.
const Form1 kC3P3R = [](Px p, int x, int w) { return x < (w & ~7) ? f_direct_simd(p) : f_q16diff(&p, 1, 0, 0x7FFF); };
// The tail differs from the other two: white stays at luma 254 here, with U and V at 128.
const Form1 kP3R = [](Px p, int x, int w) { return x < (w & ~15) ? f_direct_simd(p) : f_direct_scalar(p); };
// One form for all columns, so a colour gives the same bytes wherever it stands in the row.
const Form1 kAC4R = [](Px p, int, int) { return f_q16diff(&p, 1, 0x8000, 0x8000); };
// Below the multiple of 8 the widened form applies; the tail rounds exactly as kAC4R does.
const Form1 kAC4P4R = [](Px p, int x, int w) {
    return x < (w & ~7) ? f_q2_single(p) : f_q16diff(&p, 1, 0x8000, 0x8000);
};

// Row forms for an aligned interleaved source. The pair form here is the body form of kRowC3P3, so
// alignment changes both the body and the pairs after it but not the odd pixel.
const Row422 kRowH6{[](const Px* p) { return f_q6(p, 2); }, [](const Px* p) { return f_q15split(p, false); },
                    [](Px p) { return f_q15odd(p, 0x3FFF, 0x7FFF); }};
const Row422 kRowC3P3{[](const Px* p) { return f_q15split(p, false); },
                      [](const Px* p) { return f_q16diff(p, 2, 0, 0xFFFF); },
                      [](Px p) { return f_q15odd(p, 0x3FFF, 0x7FFF); }};
// The odd pixel uses rounding constants 0, unlike the two tables above. A pixel of {1, 1, 1}
// therefore gives U and V of 127.
const Row422 kRowP3{[](const Px* p) { return f_q2_pair(p); }, [](const Px* p) { return f_q16diff(p, 2, 0, 0xFFFF); },
                    [](Px p) { return f_q15odd(p, 0, 0); }};

// Packed output: a pair fills four bytes as Y0 U Y1 V, and rows are 2 * w bytes long.
void m422_c2(const RgbSrc& s, Bytes& d, int w, int h) {
    for (int y = 0; y < h; ++y) {
        uint8_t* row = &d[size_t(y) * 2 * w];
        int x = 0;
        for (; x + 1 < w; x += 2) {
            const Px p[2] = {s.px(x, y), s.px(x + 1, y)};
            const Yuv1 o = x < (w & ~15) ? f_q15split(p, true) : f_q16diff(p, 2, 0x8000, 0x8000);
            row[2 * x] = uint8_t(o.y[0]);
            row[2 * x + 1] = uint8_t(o.u);
            row[2 * x + 2] = uint8_t(o.y[1]);
            row[2 * x + 3] = uint8_t(o.v);
        }
        // A lone pixel gets its Y and U but no V. Width 3 therefore takes 6 bytes: four for the
        // pair and two for the last pixel.
        if (x < w) {
            const Px p = s.px(x, y);
            const Yuv1 o = f_q16diff(&p, 1, 0x8000, 0x8000);
            row[2 * x] = uint8_t(o.y[0]);
            row[2 * x + 1] = uint8_t(o.u);
        }
    }
}

// Alignment matters in the tail only, where it selects the constant 0 or 2; the body form is the
// same either way. At width 14 there are 7 blocks: 0 to 3 are body and 4 to 6 are tail. The flag
// is captured by value because the returned function outlives this call.
Form4 c3p3_420(bool aligned) {
    return [aligned](const Px* p, int k, int n) { return k < (n & ~3) ? f_q6(p, 4) : f_q14diff(p, aligned ? 0 : 2); };
}
const Form4 kP3_420 = [](const Px* p, int, int) { return f_q16diff(p, 4, 0, 0x1FFFF); };
// The limit is in pixels while k counts blocks, hence 2 * k. At width 24, blocks 0 to 7 use the
// widened form and 8 to 11 the tail; at width 15 all 7 blocks are tail.
const Form4 kBGRA_420w(int w) {
    return [w](const Px* p, int k, int) { return 2 * k < (w & ~15) ? f_q2_block(p) : f_q16diff(p, 4, 0, 0x1FFFF); };
}

// The width must be even, or a pair would join the last pixel of one row to the first of the next.
// The 256 pixels count the whole image, so 16x16 qualifies and 8x8 does not. There is no upper
// limit here, whereas the library's one_run_422 is expected to refuse 65536x32768, so this model
// is for small images.
bool one_run(int w, int h) { return (w & 1) == 0 && int64_t(w) * h >= 256; }

// Whole-image 4:2:2: one run over w * h pixels, or rows with the derived steps.
void m422_whole(const Planes& s, Planes& d, int w, int h, bool planarSrc, bool aligned) {
    // Treating the image as one row moves the body limit from every row to the end of the image. A
    // 20x16 image run as one row has 320 pixels, all body; taken by rows, the last 4 pixels of
    // each would be pairs. The bytes land in the same places because the planes are packed and w
    // is even.
    const bool run = one_run(w, h);
    const int W = run ? w * h : w, H = run ? 1 : h;
    const RgbSrc src = planarSrc ? planar(s[0], s[1], s[2], W) : interleaved(s[0], W, 3);
    // The source kind decides first: planes use kRowP3 whatever the alignment. An interleaved
    // source uses the aligned forms only when it is processed by rows; a single run takes kRowC3P3
    // even if it is aligned.
    m422_planar(src, d, W, H, planarSrc ? kRowP3 : (!run && aligned ? kRowH6 : kRowC3P3));
}

int64_t c3(int w) { return 3 * int64_t(w); }

// The table that drives the sweep. An entry pairs a library call with the model composition that
// must reproduce it, along with the geometry of source and destination. Of the trailing flags, the
// first is true for the four functions that take no steps and the last for the 4:2:0 functions.
// The last parameter of the model lambda is the alignment, named only where it is passed on.
std::vector<Fn> forward_functions() {
    std::vector<Fn> v;
    auto c3src = [](int w, int h) { return one(int(c3(w)), h); };
    auto p3src = [](int w, int h) { return three(w, h); };
    // 4:2:2 sizes its chroma with c422, which makes room for an odd last pixel; 4:2:0 below uses w
    // / 2 and h / 2, since an odd column or row yields no chroma there.
    auto d422 = [](int w, int h) { return yuv(w, h, c422(w), h); };
    auto d420 = [](int w, int h) { return yuv(w, h, w / 2, h / 2); };

    v.push_back({"RGBToYUV_C3R", c3src, c3src,
                 [](kvt::Planes& s, kvt::Planes& d, ImageSize r) {
                     return q4_kvriRGBToYUV_8u_C3R(s.ptrs[0], s.steps[0], d.ptrs[0], d.steps[0], r);
                 },
                 [](const Planes& s, Planes& d, int w, int h, bool) {
                     m444_packed(interleaved(s[0], w, 3), d[0], w, h, 3, kC3R);
                 }});
    v.push_back({"RGBToYUV_AC4R", [](int w, int h) { return one(4 * w, h); }, [](int w, int h) { return one(4 * w, h); },
                 [](kvt::Planes& s, kvt::Planes& d, ImageSize r) {
                     return q4_kvriRGBToYUV_8u_AC4R(s.ptrs[0], s.steps[0], d.ptrs[0], d.steps[0], r);
                 },
                 [](const Planes& s, Planes& d, int w, int h, bool) {
                     m444_packed(interleaved(s[0], w, 4), d[0], w, h, 4, kAC4R);
                 }});
    v.push_back({"RGBToYUV_C3P3R", c3src, p3src,
                 [](kvt::Planes& s, kvt::Planes& d, ImageSize r) {
                     return q4_kvriRGBToYUV_8u_C3P3R(s.ptrs[0], s.steps[0], d.mptrs(), d.steps[0], r);
                 },
                 [](const Planes& s, Planes& d, int w, int h, bool) {
                     m444_planar(interleaved(s[0], w, 3), d, w, h, kC3P3R);
                 }});
    v.push_back({"RGBToYUV_P3R", p3src, p3src,
                 [](kvt::Planes& s, kvt::Planes& d, ImageSize r) {
                     return q4_kvriRGBToYUV_8u_P3R(s.cptrs(), s.steps[0], d.mptrs(), d.steps[0], r);
                 },
                 [](const Planes& s, Planes& d, int w, int h, bool) {
                     m444_planar(planar(s[0], s[1], s[2], w), d, w, h, kP3R);
                 }});
    v.push_back({"RGBToYUV_AC4P4R", [](int w, int h) { return one(4 * w, h); },
                 [](int w, int h) { return std::vector<Geom>{{w, h}, {w, h}, {w, h}, {w, h}}; },
                 [](kvt::Planes& s, kvt::Planes& d, ImageSize r) {
                     return q4_kvriRGBToYUV_8u_AC4P4R(s.ptrs[0], s.steps[0], d.mptrs(), d.steps[0], r);
                 },
                 [](const Planes& s, Planes& d, int w, int h, bool) {
                     m444_planar(interleaved(s[0], w, 4), d, w, h, kAC4P4R);
                     // Alpha is copied unchanged into the fourth plane in all columns, so it needs
                     // no body and tail split, unlike the three planes above.
                     for (int y = 0; y < h; ++y)
                         for (int x = 0; x < w; ++x) d[3][size_t(y) * w + x] = s[0][(size_t(y) * w + x) * 4 + 3];
                 }});
    v.push_back({"RGBToYUV422_C3C2R", c3src, [](int w, int h) { return one(2 * w, h); },
                 [](kvt::Planes& s, kvt::Planes& d, ImageSize r) {
                     return q4_kvriRGBToYUV422_8u_C3C2R(s.ptrs[0], s.steps[0], d.ptrs[0], d.steps[0], r);
                 },
                 [](const Planes& s, Planes& d, int w, int h, bool) { m422_c2(interleaved(s[0], w, 3), d[0], w, h); }});
    v.push_back({"RGBToYUV422_C3P3R", c3src, d422,
                 [](kvt::Planes& s, kvt::Planes& d, ImageSize r) {
                     return q4_kvriRGBToYUV422_8u_C3P3R(s.ptrs[0], s.steps[0], d.mptrs(), d.steps.data(), r);
                 },
                 [](const Planes& s, Planes& d, int w, int h, bool al) {
                     // The alignment picks the whole row table here, because the body and pair
                     // forms both depend on it.
                     m422_planar(interleaved(s[0], w, 3), d, w, h, al ? kRowH6 : kRowC3P3);
                 }});
    v.push_back({"RGBToYUV422_C3P3", c3src, d422,
                 [](kvt::Planes& s, kvt::Planes& d, ImageSize r) {
                     return q4_kvriRGBToYUV422_8u_C3P3(s.ptrs[0], d.mptrs(), r);
                 },
                 [](const Planes& s, Planes& d, int w, int h, bool al) { m422_whole(s, d, w, h, false, al); }, true});
    v.push_back({"RGBToYUV422_P3R", p3src, d422,
                 [](kvt::Planes& s, kvt::Planes& d, ImageSize r) {
                     return q4_kvriRGBToYUV422_8u_P3R(s.cptrs(), s.steps[0], d.mptrs(), d.steps.data(), r);
                 },
                 [](const Planes& s, Planes& d, int w, int h, bool) {
                     m422_planar(planar(s[0], s[1], s[2], w), d, w, h, kRowP3);
                 }});
    // Passes the alignment on for the common signature, but m422_whole ignores it for planar
    // sources. What matters for this function is whether the image is one run.
    v.push_back({"RGBToYUV422_P3", p3src, d422,
                 [](kvt::Planes& s, kvt::Planes& d, ImageSize r) {
                     return q4_kvriRGBToYUV422_8u_P3(s.cptrs(), d.mptrs(), r);
                 },
                 [](const Planes& s, Planes& d, int w, int h, bool al) { m422_whole(s, d, w, h, true, al); }, true});
    v.push_back({"RGBToYUV420_C3P3R", c3src, d420,
                 [](kvt::Planes& s, kvt::Planes& d, ImageSize r) {
                     return q4_kvriRGBToYUV420_8u_C3P3R(s.ptrs[0], s.steps[0], d.mptrs(), d.steps.data(), r);
                 },
                 [](const Planes& s, Planes& d, int w, int h, bool al) {
                     m420(interleaved(s[0], w, 3), d, w, h, c3p3_420(al));
                 },
                 false, 1, 1, true});
    // Same model as the version with steps: the 4:2:0 forms are chosen per row pair even when the
    // image is contiguous, with no counterpart to the one-run rule of 4:2:2.
    v.push_back({"RGBToYUV420_C3P3", c3src, d420,
                 [](kvt::Planes& s, kvt::Planes& d, ImageSize r) {
                     return q4_kvriRGBToYUV420_8u_C3P3(s.ptrs[0], d.mptrs(), r);
                 },
                 [](const Planes& s, Planes& d, int w, int h, bool al) {
                     m420(interleaved(s[0], w, 3), d, w, h, c3p3_420(al));
                 },
                 true, 1, 1, true});
    v.push_back({"RGBToYUV420_P3R", p3src, d420,
                 [](kvt::Planes& s, kvt::Planes& d, ImageSize r) {
                     return q4_kvriRGBToYUV420_8u_P3R(s.cptrs(), s.steps[0], d.mptrs(), d.steps.data(), r);
                 },
                 [](const Planes& s, Planes& d, int w, int h, bool) {
                     m420(planar(s[0], s[1], s[2], w), d, w, h, kP3_420);
                 },
                 false, 1, 1, true});
    v.push_back({"RGBToYUV420_P3", p3src, d420,
                 [](kvt::Planes& s, kvt::Planes& d, ImageSize r) {
                     return q4_kvriRGBToYUV420_8u_P3(s.cptrs(), d.mptrs(), r);
                 },
                 [](const Planes& s, Planes& d, int w, int h, bool) {
                     m420(planar(s[0], s[1], s[2], w), d, w, h, kP3_420);
                 },
                 true, 1, 1, true});
    v.push_back({"BGRToYUV420_AC4P3R", [](int w, int h) { return one(4 * w, h); }, d420,
                 [](kvt::Planes& s, kvt::Planes& d, ImageSize r) {
                     return q4_kvriBGRToYUV420_8u_AC4P3R(s.ptrs[0], s.steps[0], d.mptrs(), d.steps.data(), r);
                 },
                 [](const Planes& s, Planes& d, int w, int h, bool) {
                     // This is the one entry whose source has blue first, so it is the one that
                     // passes the extra argument to interleaved. The width goes in separately
                     // because the form needs the limit in pixels.
                     m420(interleaved(s[0], w, 4, true), d, w, h, kBGRA_420w(w));
                 },
                 false, 1, 1, true});
    return v;
}

// ---------------------------------------------------------------------------
// The model against the worked values.

TEST(YuvFullFwdModel, WorkedValues) {
    const Px white{255, 255, 255}, red{255, 0, 0}, blue{0, 0, 255}, yellow{255, 255, 0};
    // White separates the three 4:4:4 forms: 254, 127, 127 in the blocks, 255, 128, 128 in the
    // difference form and 254, 128, 128 in the direct scalar form. A mixed-up form in the model
    // would show here first.
    const Yuv1 ws = f_direct_simd(white), wt = f_q16diff(&white, 1, 0, 0x7FFF), wd = f_direct_scalar(white);
    EXPECT_EQ(ws.y[0], 254);
    EXPECT_EQ(ws.u, 127);
    EXPECT_EQ(ws.v, 127);
    EXPECT_EQ(wt.y[0], 255);
    EXPECT_EQ(wt.u, 128);
    EXPECT_EQ(wt.v, 128);
    EXPECT_EQ(wd.y[0], 254);  // direct luma weights sum to 65535
    EXPECT_EQ(wd.u, 128);
    EXPECT_EQ(wd.v, 128);
    EXPECT_EQ(f_q16diff(&blue, 1, 0x8000, 0x8000).u, 239);
    EXPECT_EQ(f_q16diff(&yellow, 1, 0x8000, 0x8000).u, 16);
    // The same blue gives 239 with rounding constants of 0x8000 two lines up; the odd-pixel form
    // with constants 0 stays one lower.
    EXPECT_EQ(f_q15odd(blue, 0, 0).u, 238);
    // Near-black gray: the luma weights sum to 32769, so with rounding constants 0
    // the differences floor to -1 and U and V land on 127; a constant of 1 would
    // give 128.
    const Yuv1 dark = f_q15odd({1, 1, 1}, 0, 0);
    EXPECT_EQ(dark.y[0], 1);
    EXPECT_EQ(dark.u, 127);
    EXPECT_EQ(dark.v, 127);
    EXPECT_EQ(f_q15odd({1, 1, 1}, 1, 0).u, 128);
    EXPECT_EQ(f_q15odd({1, 1, 1}, 0, 1).v, 128);
    // Pure red saturates V in every form.
    const Px reds[4] = {red, red, red, red};
    // The 2-pixel and 4-pixel forms need a uniform array, so their averaged chroma equals that of
    // a single red pixel.
    for (const Yuv1& o : {f_direct_simd(red), f_direct_scalar(red), f_q16diff(&red, 1, 0, 0x7FFF),
                          f_q16diff(&red, 1, 0x8000, 0x8000), f_q16diff(reds, 2, 0x8000, 0x8000),
                          f_q16diff(reds, 2, 0, 0xFFFF), f_q16diff(reds, 4, 0, 0x1FFFF), f_q14diff(reds, 0),
                          f_q14diff(reds, 2), f_q15odd(red, 0x3FFF, 0x7FFF), f_q15odd(red, 0, 0), f_q6(reds, 2),
                          f_q6(reds, 4), f_q15split(reds, true), f_q15split(reds, false), f_q2_single(red),
                          f_q2_pair(reds), f_q2_block(reds)})
        EXPECT_EQ(o.v, 255);
    // Gray is neutral in the widened forms.
    const Px gray[4] = {{128, 128, 128}, {128, 128, 128}, {128, 128, 128}, {128, 128, 128}};
    for (const Yuv1& o : {f_q2_single(gray[0]), f_q2_pair(gray), f_q2_block(gray)}) {
        EXPECT_EQ(o.u, 128);
        EXPECT_EQ(o.v, 128);
    }
}

// ---------------------------------------------------------------------------
// The library against the worked values and the documented layouts.

TEST(YuvFullFwd, WhiteIs254InTheBlocksAnd255InTheTail) {
    // The three widths put the limit w & ~15 at 0, 16 and 16: all tail, all blocks, and blocks
    // followed by one tail pixel.
    for (int w : {15, 16, 17}) {
        std::vector<uint8_t> src(size_t(3) * w, 255), dst(size_t(3) * w, 0);
        ASSERT_EQ(q4_kvriRGBToYUV_8u_C3R(src.data(), 3 * w, dst.data(), 3 * w, {w, 1}), StatusOk);
        for (int x = 0; x < w; ++x) {
            const bool block = x < (w & ~15);
            EXPECT_EQ(dst[3 * x], block ? 254 : 255) << w << " " << x;
            EXPECT_EQ(dst[3 * x + 1], block ? 127 : 128) << w << " " << x;
            EXPECT_EQ(dst[3 * x + 2], block ? 127 : 128) << w << " " << x;
        }
    }
}

// The odd last pixel of the planar-source 4:2:2 rows rounds its differences with
// constants 0: near-black gray gives U = V = 127 there.
TEST(YuvFullFwd, PlanarSource422OddPixelRoundingConstants) {
    // Neither width reaches a block of 16. Width 1 is the odd pixel alone; width 3 has a pair
    // before it, which moves the odd pixel's chroma to index 1.
    for (int w : {1, 3}) {
        SCOPED_TRACE("width " + std::to_string(w));
        const std::vector<uint8_t> r(size_t(w), 1), g(size_t(w), 1), b(size_t(w), 1);
        std::vector<uint8_t> y(size_t(w), 0xEE), u(2, 0xEE), v(2, 0xEE);
        const uint8_t* src[3] = {r.data(), g.data(), b.data()};
        uint8_t* dst[3] = {y.data(), u.data(), v.data()};
        const int steps[3] = {w, 2, 2};
        for (bool withSteps : {true, false}) {
            // Chroma is reset before each call, or the 127 written by the version with steps could
            // hide a missing write in the other one.
            std::fill(u.begin(), u.end(), 0xEE);
            std::fill(v.begin(), v.end(), 0xEE);
            ASSERT_EQ(withSteps ? q4_kvriRGBToYUV422_8u_P3R(src, w, dst, steps, {w, 1})
                                : q4_kvriRGBToYUV422_8u_P3(src, dst, {w, 1}),
                      StatusOk);
            EXPECT_EQ(y[size_t(w) - 1], 1);
            EXPECT_EQ(u[size_t(w) / 2], 127) << withSteps;
            EXPECT_EQ(v[size_t(w) / 2], 127) << withSteps;
        }
    }
}

TEST(YuvFullFwd, OddSizesWriteOnlyWholeGroups) {
    // 4:2:2 packed, width 3: exactly six bytes per row.
    std::vector<uint8_t> src(9, 77), dst(8, 0xEE);
    ASSERT_EQ(q4_kvriRGBToYUV422_8u_C3C2R(src.data(), 9, dst.data(), 8, {3, 1}), StatusOk);
    // Byte 5 is the U of the lone third pixel, neutral for gray. Bytes 6 and 7, where a further Y
    // and V would go, must keep their fill.
    EXPECT_EQ(dst[5], 128);
    EXPECT_EQ(dst[6], 0xEE);
    EXPECT_EQ(dst[7], 0xEE);
    // 4:2:0 from a 5x3 region: columns 0..3 of rows 0 and 1 only.
    std::vector<uint8_t> s(15 * 3, 200), y(15, 0xEE), u(2, 0xEE), v(2, 0xEE);
    uint8_t* d[3] = {y.data(), u.data(), v.data()};
    const int steps[3] = {5, 2, 2};
    ASSERT_EQ(q4_kvriRGBToYUV420_8u_C3P3R(s.data(), 15, d, steps, {5, 3}), WarningOddSize);
    // Column 4 and row 2 belong to no whole block and keep the fill; all the other luma bytes must
    // have changed. The equality runs in both directions, so a missed write fails as well as a
    // stray one.
    for (int i = 0; i < 15; ++i) EXPECT_EQ(y[i] == 0xEE, i % 5 == 4 || i >= 10) << i;
    // The region has two blocks across, and index 1 is the second, so chroma must reach the end of
    // the row.
    EXPECT_NE(u[1], 0xEE);
}

TEST(YuvFullFwd, BGRA420BlocksCoverWidthRoundedDownTo16) {
    // Widths 8 to 15 are all scalar; 16 and 24 put the first 16 pixels in blocks.
    const Px white{255, 255, 255};
    const Px ws[4] = {white, white, white, white};
    const Yuv1 blk = f_q2_block(ws), tail = f_q16diff(ws, 4, 0, 0x1FFFF);
    // Without a difference between the two lumas for white, the loop below could not tell which
    // form a column went through.
    ASSERT_NE(blk.y[0], tail.y[0]);
    for (int w : {8, 16, 24}) {
        std::vector<uint8_t> src(size_t(8) * w, 255), y(size_t(2) * w), u(w / 2), v(w / 2);
        uint8_t* d[3] = {y.data(), u.data(), v.data()};
        const int steps[3] = {w, w / 2, w / 2};
        ASSERT_EQ(q4_kvriBGRToYUV420_8u_AC4P3R(src.data(), 4 * w, d, steps, {w, 2}), StatusOk);
        // Width 24 is the telling case: 8 columns remain after 16, and they must come from the
        // tail and not from a shorter block.
        for (int x = 0; x < w; ++x) EXPECT_EQ(y[x], x < (w & ~15) ? blk.y[0] : tail.y[0]) << w << " " << x;
    }
}

TEST(YuvFullFwd, WholeImage422PathsByRunLength) {
    // 16x16 runs as one row (all SIMD), 15x16 and 8x8 by rows (8x8 all pairs).
    kvt::Seeded sd(7);
    // 15x16 is kept off the single run by its odd width as well as its 240 pixels. 8x8 is even but
    // has 64 pixels, and with rows shorter than 16 it never reaches the body form.
    for (ImageSize r : {ImageSize{16, 16}, ImageSize{15, 16}, ImageSize{8, 8}}) {
        Planes s(3, Bytes(size_t(r.width) * r.height)), d = {Bytes(size_t(r.width) * r.height),
                                                              Bytes(size_t(c422(r.width)) * r.height),
                                                              Bytes(size_t(c422(r.width)) * r.height)};
        for (auto& p : s)
            for (auto& b : p) b = uint8_t(sd.rng());
        Planes want = d;
        const RgbSrc src = planar(s[0], s[1], s[2], one_run(r.width, r.height) ? r.width * r.height : r.width);
        // Calls m422_planar directly and spells out both layouts, so this check does not lean on
        // m422_whole, which the sweep uses.
        if (one_run(r.width, r.height)) m422_planar(src, want, r.width * r.height, 1, kRowP3);
        else m422_planar(src, want, r.width, r.height, kRowP3);
        const uint8_t* sp[3] = {s[0].data(), s[1].data(), s[2].data()};
        uint8_t* dp[3] = {d[0].data(), d[1].data(), d[2].data()};
        ASSERT_EQ(q4_kvriRGBToYUV422_8u_P3(sp, dp, r), StatusOk);
        for (int i = 0; i < 3; ++i) EXPECT_TRUE(kvt::same_bytes(d[i], want[i])) << r.width << "x" << r.height;
    }
}

TEST(YuvFullFwd, AlphaBytes) {
    // AC4R leaves byte 3 as it was; AC4P4R copies it to the A plane in blocks and tail.
    const int w = 19;
    std::vector<uint8_t> src(size_t(4) * w), dst(size_t(4) * w, 0x5A);
    for (int i = 0; i < 4 * w; ++i) src[i] = uint8_t(i * 37);
    ASSERT_EQ(q4_kvriRGBToYUV_8u_AC4R(src.data(), 4 * w, dst.data(), 4 * w, {w, 1}), StatusOk);
    for (int x = 0; x < w; ++x) EXPECT_EQ(dst[4 * x + 3], 0x5A);
    std::vector<uint8_t> p0(w), p1(w), p2(w), a(w);
    uint8_t* d[4] = {p0.data(), p1.data(), p2.data(), a.data()};
    ASSERT_EQ(q4_kvriRGBToYUV_8u_AC4P4R(src.data(), 4 * w, d, w, {w, 1}), StatusOk);
    for (int x = 0; x < w; ++x) EXPECT_EQ(a[x], src[4 * x + 3]);
}

// ---------------------------------------------------------------------------
// Every function against the model.

class YuvFullFwdSweep : public kvt::CaseSweep<forward_functions, 1000> {};
TEST_P(YuvFullFwdSweep, MatchesModel) { run(); }
// The instances come from the table given to CaseSweep, so a function added to forward_functions
// is swept without a new test here.
INSTANTIATE_TEST_SUITE_P(All, YuvFullFwdSweep, YuvFullFwdSweep::all(), YuvFullFwdSweep::name);

// Kernels on their own, so that a failure points at body, tail or driver.
TEST(YuvFullFwdKernels, AlignedAndPlain420KernelsDifferOnlyInTheTailLuma) {
    // Width 14 = 7 blocks: blocks 0..3 in SIMD, 4..6 in the Q14 tail.
    kvt::Seeded sd(3);
    for (int it = 0; it < 50; ++it) {
        // Two rows of 14 pixels at 3 bytes each. The second starts 42 bytes in, so the rows are
        // never both on a 16-byte boundary. Both kernels are called by name, so the model follows
        // al and not the actual address.
        Bytes s(2 * 42);
        for (auto& b : s) b = uint8_t(sd.rng());
        for (bool al : {false, true}) {
            Planes want = {Bytes(28), Bytes(7), Bytes(7)}, got = want;
            // The 14 pixels give n = 7 in m420, the same block count that the kernels receive as
            // their last argument.
            m420(interleaved(s, 14, 3), want, 14, 2, c3p3_420(al));
            (al ? q4_innerAlRGBToYUV420_8u_C3P3R : q4_innerRGBToYUV420_8u_C3P3R)(
                s.data(), s.data() + 42, got[0].data(), got[0].data() + 14, got[1].data(), got[2].data(), 7);
            for (int i = 0; i < 3; ++i) ASSERT_TRUE(kvt::same_bytes(got[i], want[i])) << al;
        }
    }
}

// Row offsets are 64-bit: the third row of a 1.2 GB step lies past 2^31 bytes.
TEST(YuvFullFwd, RowOffsetsPastTwoGigabytes) {
    const int w = 19, h = 3;
    FarRows src(h, kFarStep), y(h, kFarStep), u(h, kFarStep), v(h, kFarStep);
    // Reserving this much address space can fail on a limited system, which says nothing about the
    // conversion, so the test is skipped.
    if (!src.base || !y.base || !u.base || !v.base) GTEST_SKIP() << "no address space for the far rows";
    kvt::Seeded sd(21);
    Bytes img(size_t(3) * w * h);
    for (auto& b : img) b = uint8_t(sd.rng());
    for (int r = 0; r < h; ++r) std::memcpy(src.row(r), &img[size_t(r) * 3 * w], size_t(3) * w);
    Planes want(3, Bytes(size_t(w) * h));
    // The expected planes are computed from a compact copy of the image; only the library sees the
    // far rows. Width 19 has 16 columns of blocks and 3 of tail.
    m444_planar(interleaved(img, w, 3), want, w, h, kC3P3R);
    uint8_t* d[3] = {y.base, u.base, v.base};
    ASSERT_EQ(q4_kvriRGBToYUV_8u_C3P3R(src.base, kFarStep, d, kFarStep, {w, h}), StatusOk);
    for (int r = 0; r < h; ++r)
        for (int p = 0; p < 3; ++p)
            EXPECT_EQ(std::memcmp(d[p] + ptrdiff_t(r) * kFarStep, &want[size_t(p)][size_t(r) * w], size_t(w)), 0)
                << "row " << r << " plane " << p;
}

// The one-run test takes w * h in 64 bits: a product that wraps in 32 bits to a
// small positive length must not run a fraction of the image as one row.
TEST(YuvFullFwd, OneRunDecisionIn64Bits) {
    struct Case {
        ImageSize r;
        bool run;
    };
    // 65538 * 65537 is 2^32 + 196610, which would wrap to 196610 and look like a valid run. 65536
    // * 32768 is exactly 2^31, one more than an int can hold, while 46340 * 46340 is 2147395600
    // and still fits. 256x1 shows that a single row may qualify.
    for (const Case& c : {Case{{16, 16}, true}, Case{{15, 16}, false}, Case{{8, 8}, false}, Case{{256, 1}, true},
                          Case{{65538, 65537}, false}, Case{{65536, 32768}, false}, Case{{46340, 46340}, true}})
        EXPECT_EQ(kvr::yuvf::one_run_422(c.r), c.run) << c.r.width << "x" << c.r.height;
}

// ---------------------------------------------------------------------------
// Statuses and their order.

// The status arguments, with the planes these tables leave null and their empty sizes.
class YuvFullFwdStatusTable : public myf::StatusArgs {
protected:
    uint8_t* const* nul = holed[2];
    uint8_t* const* nul4 = holed[3];
    const uint8_t* const* cnul = choled[1];
    // Each has one bad dimension and one valid one, so a case fails if the function looks at the
    // width alone or the height alone.
    const ImageSize zero{0, 2}, neg{2, -1};
};

// One table per family: 4:4:4, then 4:2:2 and 4:2:0.
TEST_F(YuvFullFwdStatusTable, FullRange444) {
    // The packed functions report a null pointer before a bad size. Where planes are passed as an
    // array, the order has three steps: the array itself, then the size, then the pointers in the
    // array. That is why a null array with zero width gives StatusNullPointer but a null plane
    // with zero width gives StatusSizeError.
    std::vector<kvt::StatusCase> c = {
        {"C3R null src", [&] { return q4_kvriRGBToYUV_8u_C3R(nullptr, 8, buf, 8, zero); }, StatusNullPointer},
        {"C3R null dst", [&] { return q4_kvriRGBToYUV_8u_C3R(buf, 8, nullptr, 8, ok); }, StatusNullPointer},
        {"C3R zero width", [&] { return q4_kvriRGBToYUV_8u_C3R(buf, 8, buf, 8, zero); }, StatusSizeError},
        {"C3R negative height", [&] { return q4_kvriRGBToYUV_8u_C3R(buf, 8, buf, 8, neg); }, StatusSizeError},
        {"AC4R null", [&] { return q4_kvriRGBToYUV_8u_AC4R(buf, 8, nullptr, 8, ok); }, StatusNullPointer},
        {"AC4R size", [&] { return q4_kvriRGBToYUV_8u_AC4R(buf, 8, buf, 8, zero); }, StatusSizeError},
        {"C3P3R null array", [&] { return q4_kvriRGBToYUV_8u_C3P3R(buf, 8, nullptr, 8, zero); }, StatusNullPointer},
        {"C3P3R size before plane", [&] { return q4_kvriRGBToYUV_8u_C3P3R(buf, 8, nul, 8, zero); }, StatusSizeError},
        {"C3P3R null plane", [&] { return q4_kvriRGBToYUV_8u_C3P3R(buf, 8, nul, 8, ok); }, StatusNullPointer},
        {"P3R null src plane", [&] { return q4_kvriRGBToYUV_8u_P3R(cnul, 8, pl, 8, ok); }, StatusNullPointer},
        {"P3R null dst plane", [&] { return q4_kvriRGBToYUV_8u_P3R(cpl, 8, nul, 8, ok); }, StatusNullPointer},
        {"P3R size first", [&] { return q4_kvriRGBToYUV_8u_P3R(cnul, 8, pl, 8, zero); }, StatusSizeError},
        {"AC4P4R fourth plane", [&] { return q4_kvriRGBToYUV_8u_AC4P4R(buf, 8, nul4, 8, ok); }, StatusNullPointer},
        {"AC4P4R ok", [&] { return q4_kvriRGBToYUV_8u_AC4P4R(buf, 8, pl, 8, ok); }, StatusOk},
    };
    kvt::expect_statuses(c);
}

TEST_F(YuvFullFwdStatusTable, Subsampled) {
    // Odd sizes are a plain success in 4:2:2, where the last pixel is still converted, and a
    // warning in 4:2:0, where the last column or row is dropped. Null steps are reported after the
    // size, as the case with zero width shows.
    std::vector<kvt::StatusCase> c = {
        {"422 C3C2R size", [&] { return q4_kvriRGBToYUV422_8u_C3C2R(buf, 8, buf, 8, zero); }, StatusSizeError},
        {"422 C3C2R odd ok", [&] { return q4_kvriRGBToYUV422_8u_C3C2R(buf, 8, buf, 8, {3, 1}); }, StatusOk},
        {"422 C3P3R null steps", [&] { return q4_kvriRGBToYUV422_8u_C3P3R(buf, 8, pl, nullptr, ok); },
         StatusNullPointer},
        {"422 C3P3R plane before steps", [&] { return q4_kvriRGBToYUV422_8u_C3P3R(buf, 8, nul, nullptr, ok); },
         StatusNullPointer},
        {"422 C3P3R size before steps", [&] { return q4_kvriRGBToYUV422_8u_C3P3R(buf, 8, pl, nullptr, zero); },
         StatusSizeError},
        {"422 C3P3 null plane", [&] { return q4_kvriRGBToYUV422_8u_C3P3(buf, nul, ok); }, StatusNullPointer},
        {"422 C3P3 odd ok", [&] { return q4_kvriRGBToYUV422_8u_C3P3(buf, pl, {1, 1}); }, StatusOk},
        {"422 P3R null steps", [&] { return q4_kvriRGBToYUV422_8u_P3R(cpl, 8, pl, nullptr, ok); }, StatusNullPointer},
        {"422 P3 null src", [&] { return q4_kvriRGBToYUV422_8u_P3(nullptr, pl, zero); }, StatusNullPointer},
        {"420 C3P3R odd", [&] { return q4_kvriRGBToYUV420_8u_C3P3R(buf, 8, pl, st, {1, 5}); }, WarningOddSize},
        {"420 C3P3R even", [&] { return q4_kvriRGBToYUV420_8u_C3P3R(buf, 8, pl, st, ok); }, StatusOk},
        {"420 C3P3R null steps", [&] { return q4_kvriRGBToYUV420_8u_C3P3R(buf, 8, pl, nullptr, ok); },
         StatusNullPointer},
        {"420 C3P3 odd", [&] { return q4_kvriRGBToYUV420_8u_C3P3(buf, pl, {3, 2}); }, WarningOddSize},
        {"420 P3R null src plane", [&] { return q4_kvriRGBToYUV420_8u_P3R(cnul, 8, pl, st, ok); }, StatusNullPointer},
        {"420 P3 odd", [&] { return q4_kvriRGBToYUV420_8u_P3(cpl, pl, {2, 1}); }, WarningOddSize},
        {"BGRA 420 height 1", [&] { return q4_kvriBGRToYUV420_8u_AC4P3R(buf, 8, pl, st, {4, 1}); }, WarningOddSize},
        {"BGRA 420 null steps", [&] { return q4_kvriBGRToYUV420_8u_AC4P3R(buf, 8, pl, nullptr, ok); },
         StatusNullPointer},
    };
    kvt::expect_statuses(c);
}

TEST(YuvFullFwdStatus, FailuresWriteNothing) {
    std::vector<uint8_t> src(48, 1), dst(48, 0xEE);
    // The first and third planes point at real memory, so a function that began writing Y before
    // it looked at the second pointer would disturb the fill.
    uint8_t* nul[3] = {dst.data(), nullptr, dst.data()};
    EXPECT_EQ(q4_kvriRGBToYUV_8u_C3P3R(src.data(), 48, nul, 16, {16, 1}), StatusNullPointer);
    EXPECT_EQ(q4_kvriRGBToYUV_8u_C3R(src.data(), 48, dst.data(), 48, {0, 1}), StatusSizeError);
    // One pass after both failures is enough, since neither call may touch dst.
    for (uint8_t b : dst) EXPECT_EQ(b, 0xEE);
}

}  // namespace
