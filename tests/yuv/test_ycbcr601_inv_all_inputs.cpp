// Every (Y, Cb, Cr) through the vector blocks of the YCbCr-to-RGB functions:
// images of 4096 x 4096 pixels whose pixels take each of the 2^24 inputs once
// (4:2:2 and 4:2:0 layouts: each chroma pair serves its pixels' distinct luma
// values), all rows whole blocks, compared with the reference model's block form.
#include <cstddef>
#include <functional>
#include <string>

#include "yuv/model_ycbcr601_inv.h"
#include "yuv/ycbcr601_semi_inv_exports.h"
#include <gtest/gtest.h>
#include <kvrcc/types.h>
#include <kvrcc_impl.h>

using namespace myci;

namespace {

// 4096 is even and a multiple of 8, so the subsampled layouts divide evenly and no row ends in a
// partial 8-pixel block.
constexpr int kW = 4096, kH = 4096;

struct Sample3 {
    int Y, Cb, Cr;
};
// The input of pixel (x, y): 4:4:4, pairs of columns sharing chroma, 2x2 blocks sharing chroma.
Sample3 at444(int x, int y) {
    // The three bytes of the index are the sample: pixel (5, 1) has i = 4101 = 16 * 256 + 5, so Y
    // 5, Cb 16, Cr 0.
    const int i = y * kW + x;
    return {i & 255, (i >> 8) & 255, i >> 16};
}
Sample3 at422(int x, int y) {
    // k numbers the column pairs, 0 to 2^23 - 1. Its low 16 bits are the chroma pair, and the
    // rest, q from 0 to 127, picks the luma values 2q and 2q + 1. Row 32 starts at k = 65536, so
    // its first pair has chroma 0, 0 again, now with Y 2 and 3.
    const int k = (y * kW + x) / 2;
    return {2 * (k >> 16) + (x & 1), k & 255, (k >> 8) & 255};
}
Sample3 at420(int x, int y) {
    // k numbers the 2x2 blocks, 0 to 2^22 - 1, so k >> 16 is 0 to 63 and a block holds four
    // consecutive luma values. The block at column 0, row 64 has k = 65536: Y 4 and 5 above 6 and
    // 7.
    const int k = (y / 2) * (kW / 2) + x / 2;
    return {4 * (k >> 16) + (x & 1) + 2 * (y & 1), k & 255, (k >> 8) & 255};
}

// Source buffers in every layout the cases read.
struct Sources {
    std::vector<uint8_t> y444, cb444, cr444, c3;  // planes and Y,Cb,Cr pixels
    std::vector<uint8_t> yuy2, yvyu, uyvy;        // packed 4:2:2
    std::vector<uint8_t> y420, cb420, cr420, cbcr, crcb;
    // These point into this object's own vectors, so a copy of Sources would still point at the
    // original's. The constructor sets them last, after the resizes that allocate the storage.
    const uint8_t* p444[3];
    Sources() {
        const size_t n = size_t(kW) * kH;
        y444.resize(n), cb444.resize(n), cr444.resize(n), c3.resize(3 * n);
        yuy2.resize(2 * n), yvyu.resize(2 * n), uyvy.resize(2 * n);
        y420.resize(n), cb420.resize(n / 4), cr420.resize(n / 4), cbcr.resize(n / 2), crcb.resize(n / 2);
        for (int y = 0; y < kH; ++y)
            for (int x = 0; x < kW; ++x) {
                const size_t i = size_t(y) * kW + x;
                const Sample3 a = at444(x, y), b = at422(x, y), c = at420(x, y);
                y444[i] = uint8_t(a.Y), cb444[i] = uint8_t(a.Cb), cr444[i] = uint8_t(a.Cr);
                c3[3 * i] = uint8_t(a.Y), c3[3 * i + 1] = uint8_t(a.Cb), c3[3 * i + 2] = uint8_t(a.Cr);
                // Clearing the low bit of i gives the pair's first pixel, and two bytes per pixel
                // turn it into a byte offset: i = 6 and i = 7 both give 12.
                const size_t g = 2 * (i & ~size_t(1));  // the pair's 4 bytes
                // Luma sits at offsets 0 and 2 in yuy2 and yvyu, and at 1 and 3 in uyvy. The two
                // chroma lines below run for both pixels of a pair, which is harmless because
                // at422 gives both the same chroma.
                yuy2[g + 2 * (x & 1)] = yvyu[g + 2 * (x & 1)] = uyvy[g + 1 + 2 * (x & 1)] = uint8_t(b.Y);
                yuy2[g + 1] = uyvy[g] = yvyu[g + 3] = uint8_t(b.Cb);
                yuy2[g + 3] = uyvy[g + 2] = yvyu[g + 1] = uint8_t(b.Cr);
                y420[i] = uint8_t(c.Y);
                // Four pixels share one ci, and at420 gives them the same chroma, so the repeated
                // writes agree.
                const size_t ci = size_t(y / 2) * (kW / 2) + x / 2;
                cb420[ci] = uint8_t(c.Cb), cr420[ci] = uint8_t(c.Cr);
                cbcr[2 * ci] = crcb[2 * ci + 1] = uint8_t(c.Cb);
                cbcr[2 * ci + 1] = crcb[2 * ci] = uint8_t(c.Cr);
            }
        p444[0] = y444.data(), p444[1] = cb444.data(), p444[2] = cr444.data();
    }
};

// The destination: interleaved pixels (3 or 4 bytes, alpha written) or planes R, G, B.
struct Out {
    int bytes;  // 1: planes
    bool bgr;
};
constexpr uint8_t kAlpha = 0x5A;

// The semi-planar Cr,Cb family's folded set (its offsets differ from both planar sets).
Rgb folded_crcb(int Y, int Cb, int Cr) {
    const long long y = m(Y, 4768);
    // Red takes Cr, blue takes Cb and green subtracts both. Each constant is added before fdiv, so
    // it takes part in the division, and the clamp comes last.
    return {clamp8(fdiv(y + m(Cr, 6537) - 1779, 8)), clamp8(fdiv(y - m(Cb, 1606) - m(Cr, 3330) + 1084, 8)),
            clamp8(fdiv(y + m(Cb, 8262) - 2210, 8))};
}

// One form per function is enough here, with no choice by column, because rows of whole blocks
// have no tail. The planar cases use d, g and b as R, G and B; the others write their pixels to d
// and ignore g and b.
struct Case {
    const char* name;
    Sample3 (*at)(int, int);
    Form form;
    Out out;
    std::function<Status(const Sources&, uint8_t* d, uint8_t* g, uint8_t* b)> call;
};

const ImageSize kRoi{kW, kH};

using tsemi::kSemi;
using tsemi::Semi;

std::vector<Case> cases() {
    // Static so that the lambdas below can name it without a capture and still use it after this
    // function has returned.
    static const int st420[3] = {kW, kW / 2, kW / 2};
    std::vector<Case> v = {
        {"YCbCrToBGR_8u_P3C4R", at444, rounded13, {4, true},
         [](const Sources& s, uint8_t* d, uint8_t*, uint8_t*) { return q4_kvriYCbCrToBGR_8u_P3C4R(s.p444, kW, d, 4 * kW, kRoi, kAlpha); }},
        {"YCbCrToRGB_8u_P3C4R", at444, rounded13, {4, false},
         [](const Sources& s, uint8_t* d, uint8_t*, uint8_t*) { return q4_kvriYCbCrToRGB_8u_P3C4R(s.p444, kW, d, 4 * kW, kRoi, kAlpha); }},
        {"YCbCrToBGR_8u_P3C3R", at444, rounded12, {3, true},
         [](const Sources& s, uint8_t* d, uint8_t*, uint8_t*) { return q4_kvriYCbCrToBGR_8u_P3C3R(s.p444, kW, d, 3 * kW, kRoi); }},
        {"YCbCrToRGB_8u_P3C3R", at444, rounded12, {3, false},
         [](const Sources& s, uint8_t* d, uint8_t*, uint8_t*) { return q4_kvriYCbCrToRGB_8u_P3C3R(s.p444, kW, d, 3 * kW, kRoi); }},
        {"YCbCrToRGB_8u_C3R", at444, rounded12, {3, false},
         [](const Sources& s, uint8_t* d, uint8_t*, uint8_t*) { return q4_kvriYCbCrToRGB_8u_C3R(s.c3.data(), 3 * kW, d, 3 * kW, kRoi); }},
        {"YCbCrToRGB_8u_P3R", at444, truncating13, {1, false},
         [](const Sources& s, uint8_t* r, uint8_t* g, uint8_t* b) {
             uint8_t* d[3] = {r, g, b};
             return q4_kvriYCbCrToRGB_8u_P3R(s.p444, kW, d, kW, kRoi);
         }},
        {"YCbCr422ToBGR_8u_C2C4R", at422, truncating12_4767, {4, true},
         [](const Sources& s, uint8_t* d, uint8_t*, uint8_t*) { return q4_kvriYCbCr422ToBGR_8u_C2C4R(s.yuy2.data(), 2 * kW, d, 4 * kW, kRoi, kAlpha); }},
        {"YCbCr422ToRGB_8u_C2C4R", at422, folded12_4768, {4, false},
         [](const Sources& s, uint8_t* d, uint8_t*, uint8_t*) { return q4_kvriYCbCr422ToRGB_8u_C2C4R(s.yuy2.data(), 2 * kW, d, 4 * kW, kRoi, kAlpha); }},
        {"YCrCb422ToBGR_8u_C2C3R", at422, folded12_4768, {3, true},
         [](const Sources& s, uint8_t* d, uint8_t*, uint8_t*) { return q4_kvriYCrCb422ToBGR_8u_C2C3R(s.yvyu.data(), 2 * kW, d, 3 * kW, kRoi); }},
        {"YCrCb422ToBGR_8u_C2C4R", at422, folded12_4768, {4, true},
         [](const Sources& s, uint8_t* d, uint8_t*, uint8_t*) { return q4_kvriYCrCb422ToBGR_8u_C2C4R(s.yvyu.data(), 2 * kW, d, 4 * kW, kRoi, kAlpha); }},
        {"YCrCb422ToRGB_8u_C2C3R", at422, folded12_4768, {3, false},
         [](const Sources& s, uint8_t* d, uint8_t*, uint8_t*) { return q4_kvriYCrCb422ToRGB_8u_C2C3R(s.yvyu.data(), 2 * kW, d, 3 * kW, kRoi); }},
        {"YCrCb422ToRGB_8u_C2C4R", at422, folded12_4768, {4, false},
         [](const Sources& s, uint8_t* d, uint8_t*, uint8_t*) { return q4_kvriYCrCb422ToRGB_8u_C2C4R(s.yvyu.data(), 2 * kW, d, 4 * kW, kRoi, kAlpha); }},
        {"CbYCr422ToRGB_8u_C2C3R", at422, rounded12, {3, false},
         [](const Sources& s, uint8_t* d, uint8_t*, uint8_t*) { return q4_kvriCbYCr422ToRGB_8u_C2C3R(s.uyvy.data(), 2 * kW, d, 3 * kW, kRoi); }},
        {"YCbCr422ToBGR_8u_C2C3R", at422, rounded12, {3, true},
         [](const Sources& s, uint8_t* d, uint8_t*, uint8_t*) { return q4_kvriYCbCr422ToBGR_8u_C2C3R(s.yuy2.data(), 2 * kW, d, 3 * kW, kRoi); }},
        {"YCbCr422ToRGB_8u_C2C3R", at422, rounded12, {3, false},
         [](const Sources& s, uint8_t* d, uint8_t*, uint8_t*) { return q4_kvriYCbCr422ToRGB_8u_C2C3R(s.yuy2.data(), 2 * kW, d, 3 * kW, kRoi); }},
        {"YCbCr422ToRGB_8u_C2P3R", at422, truncating13, {1, false},
         [](const Sources& s, uint8_t* r, uint8_t* g, uint8_t* b) {
             uint8_t* d[3] = {r, g, b};
             return q4_kvriYCbCr422ToRGB_8u_C2P3R(s.yuy2.data(), 2 * kW, d, kW, kRoi);
         }},
        {"YCrCb422ToRGB_8u_C2P3R", at422, truncating13, {1, false},
         [](const Sources& s, uint8_t* r, uint8_t* g, uint8_t* b) {
             uint8_t* d[3] = {r, g, b};
             return q4_kvriYCrCb422ToRGB_8u_C2P3R(s.yvyu.data(), 2 * kW, d, kW, kRoi);
         }},
        {"YCbCr420ToBGR_8u_P3C4R", at420, folded12, {4, true},
         [](const Sources& s, uint8_t* d, uint8_t*, uint8_t*) {
             const uint8_t* p[3] = {s.y420.data(), s.cb420.data(), s.cr420.data()};
             return q4_kvriYCbCr420ToBGR_8u_P3C4R(p, st420, d, 4 * kW, kRoi, kAlpha);
         }},
        {"YCrCb420ToRGB_8u_P3C4R", at420, rounded13, {4, false},
         [](const Sources& s, uint8_t* d, uint8_t*, uint8_t*) {
             // This function takes its planes in Y, Cr, Cb order, so Cr is passed before Cb, while
             // at420 and the form keep to Y, Cb, Cr.
             const uint8_t* p[3] = {s.y420.data(), s.cr420.data(), s.cb420.data()};
             return q4_kvriYCrCb420ToRGB_8u_P3C4R(p, st420, d, 4 * kW, kRoi, kAlpha);
         }},
        {"YCbCr420ToBGR_8u_P3C3R", at420, rounded12, {3, true},
         [](const Sources& s, uint8_t* d, uint8_t*, uint8_t*) {
             const uint8_t* p[3] = {s.y420.data(), s.cb420.data(), s.cr420.data()};
             return q4_kvriYCbCr420ToBGR_8u_P3C3R(p, st420, d, 3 * kW, kRoi);
         }},
        {"YCbCr420ToRGB_8u_P3C3R", at420, rounded12, {3, false},
         [](const Sources& s, uint8_t* d, uint8_t*, uint8_t*) {
             const uint8_t* p[3] = {s.y420.data(), s.cb420.data(), s.cr420.data()};
             return q4_kvriYCbCr420ToRGB_8u_P3C3R(p, st420, d, 3 * kW, kRoi);
         }},
    };
    // crFirst chooses both the chroma buffer and the form, and a null fn3 selects the four-byte
    // call. f is copied into the lambda, which runs after this loop has ended.
    for (const Semi& f : kSemi)
        v.push_back({f.name, at420, f.crFirst ? folded_crcb : folded12, {f.fn3 ? 3 : 4, f.bgr},
                     [f](const Sources& s, uint8_t* d, uint8_t*, uint8_t*) {
                         const uint8_t* c = f.crFirst ? s.crcb.data() : s.cbcr.data();
                         // The chroma step is kW as well: kW / 2 pairs of two bytes.
                         return f.fn3 ? f.fn3(s.y420.data(), kW, c, kW, d, 3 * kW, kRoi)
                                      : f.fn4(s.y420.data(), kW, c, kW, d, 4 * kW, kRoi, kAlpha);
                     }});
    return v;
}

TEST(YCbCr601InvAllInputs, BlockFormsMatchModel) {
    const Sources src;
    const size_t n = size_t(kW) * kH;
    // d is sized for four bytes per pixel, the largest layout; the planar cases use its first n
    // bytes as red.
    std::vector<uint8_t> d(4 * n), g(n), b(n);
    for (const Case& c : cases()) {
        SCOPED_TRACE(c.name);
        // Several cases expect the same pixels in the same layout, so without clearing, output
        // left by the previous case could pass for this one's.
        std::fill(d.begin(), d.end(), 0), std::fill(g.begin(), g.end(), 0), std::fill(b.begin(), b.end(), 0);
        ASSERT_EQ(c.call(src, d.data(), g.data(), b.data()), StatusOk);
        int bad = 0;
        for (int y = 0; y < kH && bad < 5; ++y)
            for (int x = 0; x < kW; ++x) {
                const Sample3 s = c.at(x, y);
                const Rgb want = c.form(s.Y, s.Cb, s.Cr);
                const size_t i = size_t(y) * kW + x;
                Rgb got;
                // Layouts without alpha keep this value, so the single comparison below serves
                // them too.
                int a = kAlpha;
                if (c.out.bytes == 1) {
                    got = {d[i], g[i], b[i]};
                } else {
                    const uint8_t* p = &d[i * size_t(c.out.bytes)];
                    // BGR order swaps bytes 0 and 2; green is byte 1 either way.
                    got = {p[c.out.bgr ? 2 : 0], p[1], p[c.out.bgr ? 0 : 2]};
                    if (c.out.bytes == 4) a = p[3];
                }
                if (got == want && a == kAlpha) continue;
                // The sixth mismatch leaves the row and the outer condition then ends the scan, so
                // a case reports at most five. The count starts again for the next case.
                if (++bad > 5) break;
                ADD_FAILURE() << "Y " << s.Y << " Cb " << s.Cb << " Cr " << s.Cr << " at " << x << "," << y << ": got "
                              << got.r << "," << got.g << "," << got.b << "," << a << " want " << want.r << ","
                              << want.g << "," << want.b;
            }
    }
}

}  // namespace
