// Every (Y, Cb, Cr) through the BT.709 studio-range 4:4:4 inverses: one image of
// 4096 x 4096 pixels whose pixels take each of the 2^24 inputs once, every row
// whole vector blocks, compared byte for byte with the model's block arithmetic
// (the 3-byte form adds negated green products, the 4-byte form subtracts them),
// and every input through both 4:2:0 inverses, in their block columns and in
// their exact columns. The forward forms take every (B, G, R) once, in whole
// vector blocks, against the model's block arithmetic.
#include <cstddef>
#include <vector>

#include "packed422/model_bt709.h"
#include <gtest/gtest.h>
#include <kvrcc/types.h>
#include <kvrcc_impl.h>

namespace {

constexpr int kW = 4096, kH = 4096;
constexpr uint8_t kAlpha = 0xA7;
using m709::G;

TEST(Bt709CscAllInputs, Inverse444MatchesModel) {
    const size_t n = size_t(kW) * kH;
    std::vector<uint8_t> y(n), cb(n), cr(n);
    for (size_t i = 0; i < n; ++i) y[i] = uint8_t(i), cb[i] = uint8_t(i >> 8), cr[i] = uint8_t(i >> 16);
    const uint8_t* src[3] = {y.data(), cb.data(), cr.data()};
    struct Case {
        int bytes;
        m709::G form;
    };
    for (const Case c : {Case{3, m709::G::Neg}, Case{4, m709::G::Sub}}) {
        SCOPED_TRACE(c.bytes);
        std::vector<uint8_t> d(n * c.bytes, 0);
        const Status st = c.bytes == 3 ? q4_kvriYCbCrToBGR_709CSC_8u_P3C3R(src, kW, d.data(), 3 * kW, {kW, kH})
                                       : q4_kvriYCbCrToBGR_709CSC_8u_P3C4R(src, kW, d.data(), 4 * kW, {kW, kH}, kAlpha);
        ASSERT_EQ(st, StatusOk);
        int bad = 0;
        for (size_t i = 0; i < n && bad < 5; ++i) {
            int b, g, r;
            m709::csci::block(c.form, y[i], cb[i], cr[i], b, g, r);
            const uint8_t* p = &d[i * c.bytes];
            if (p[0] == b && p[1] == g && p[2] == r && (c.bytes == 3 || p[3] == kAlpha)) continue;
            ++bad;
            ADD_FAILURE() << "Y " << int(y[i]) << " Cb " << int(cb[i]) << " Cr " << int(cr[i]) << ": got " << int(p[0])
                          << "," << int(p[1]) << "," << int(p[2]) << " want " << b << "," << g << "," << r;
        }
    }
}

// 4:2:0: chroma sample j of the frame (row pair i, column c, j = i n + c) takes
// Cb = j mod 256, Cr = (j / 256) mod 256, and its four pixels the luma values
// 4 (j / 65536) + k, k = 2 row + column parity: 2^22 samples hold every input
// once. A width of 4096 puts every pixel in the block columns, a width of 6 every
// pixel in the exact ones.
TEST(Bt709AllInputs, Inverse420MatchesModel) {
    constexpr int kSamples = 1 << 22;
    struct Case {
        const char* name;
        int bytes;
        bool hdtv;
    };
    for (const Case c : {Case{"709CSC C3", 3, false}, Case{"709HDTV C4", 4, true}})
        for (const int w : {4096, 6}) {
            SCOPED_TRACE(testing::Message() << c.name << " width " << w);
            const int n = w / 2, h = 2 * ((kSamples + n - 1) / n);
            std::vector<uint8_t> y(size_t(w) * h), cb(size_t(n) * h / 2), cr(cb.size());
            for (size_t j = 0; j < cb.size(); ++j) {
                const size_t k = j % kSamples, i = j / n, x = 2 * (j % n);
                cb[j] = uint8_t(k), cr[j] = uint8_t(k >> 8);
                for (int p = 0; p < 4; ++p) y[(2 * i + (p >> 1)) * w + x + (p & 1)] = uint8_t(4 * (k >> 16) + p);
            }
            const uint8_t* src[3] = {y.data(), cb.data(), cr.data()};
            const int steps[3] = {w, n, n};
            std::vector<uint8_t> d(y.size() * c.bytes, 0);
            const Status st = c.hdtv
                                  ? q4_kvriYCbCr420ToBGR_709HDTV_8u_P3C4R(src, steps, d.data(), 4 * w, {w, h}, kAlpha)
                                  : q4_kvriYCbCr420ToBGR_709CSC_8u_P3C3R(src, steps, d.data(), 3 * w, {w, h});
            ASSERT_EQ(st, StatusOk);
            const bool block = w % 8 == 0;
            const G form = c.hdtv ? G::Sub : G::Neg;
            int bad = 0;
            for (size_t i = 0; i < y.size() && bad < 5; ++i) {
                const size_t j = (i / w / 2) * n + (i % w) / 2;
                int b, g, r;
                if (c.hdtv)
                    (block ? m709::hdtvi::block(form, y[i], cb[j], cr[j], b, g, r)
                           : m709::hdtvi::exact(y[i], cb[j], cr[j], b, g, r));
                else
                    (block ? m709::csci::block(form, y[i], cb[j], cr[j], b, g, r)
                           : m709::csci::exact(y[i], cb[j], cr[j], b, g, r));
                const uint8_t* p = &d[i * c.bytes];
                if (p[0] == b && p[1] == g && p[2] == r && (c.bytes == 3 || p[3] == kAlpha)) continue;
                ++bad;
                ADD_FAILURE() << "Y " << int(y[i]) << " Cb " << int(cb[j]) << " Cr " << int(cr[j]) << ": got "
                              << int(p[0]) << "," << int(p[1]) << "," << int(p[2]) << " want " << b << "," << g << ","
                              << r;
            }
        }
}

// Every colour once, scrambled so that pairs and blocks mix distant colours, as
// a 4096 x 4096 image of 3- or 4-byte pixels (the fourth byte varying too):
// every column of that width takes the block arithmetic of each forward form.
m709::Img every_colour(int ch) {
    m709::Img s(kW, kH, ch);
    for (size_t i = 0; i < size_t(kW) * kH; ++i) {
        const uint32_t c = uint32_t(i * 0x9E3779u) & 0xFFFFFFu;  // odd multiplier: a permutation of 2^24
        for (int k = 0; k < ch; ++k) s.px[i * ch + k] = uint8_t(k < 3 ? c >> (8 * k) : i >> 5);
    }
    return s;
}

void expect_same(const m709::Img& got, const m709::Img& want, const char* what) {
    ASSERT_EQ(got.px.size(), want.px.size());
    size_t bad = 0, first = 0;
    for (size_t i = 0; i < got.px.size(); ++i)
        if (got.px[i] != want.px[i] && bad++ == 0) first = i;
    EXPECT_EQ(bad, 0u) << what << ": first at byte " << first << " got " << int(got.px[first]) << " want "
                       << int(want.px[first]);
}

TEST(Bt709AllInputs, Forward420EveryColour) {
    constexpr int kC = kW / 2;
    for (const int ch : {3, 4}) {
        SCOPED_TRACE(ch);
        const m709::Img s = every_colour(ch);
        const int step = ch * kW;
        // Studio range, planar and semi-planar.
        m709::Img y(kW, kH, 1), u(kC, kH / 2, 1), v(kC, kH / 2, 1), uv(kW, kH / 2, 1);
        m709::Img wy = y, wu = u, wv = v, wuv = uv;
        uint8_t* dst[3] = {y.px.data(), u.px.data(), v.px.data()};
        const int steps[3] = {kW, kC, kC};
        ASSERT_EQ(ch == 3 ? q4_kvriBGRToYCbCr420_709CSC_8u_C3P3R(s.px.data(), step, dst, steps, {kW, kH})
                          : q4_kvriBGRToYCbCr420_709CSC_8u_AC4P3R(s.px.data(), step, dst, steps, {kW, kH}),
                  StatusOk);
        m709::csc_fwd420(s, kW, wy, wu, &wv);
        expect_same(y, wy, "CSC Y"), expect_same(u, wu, "CSC Cb"), expect_same(v, wv, "CSC Cr");
        ASSERT_EQ(ch == 3 ? q4_kvriBGRToYCbCr420_709CSC_8u_C3P2R(s.px.data(), step, y.px.data(), kW, uv.px.data(), kW,
                                                                 {kW, kH})
                          : q4_kvriBGRToYCbCr420_709CSC_8u_AC4P2R(s.px.data(), step, y.px.data(), kW, uv.px.data(),
                                                                  kW, {kW, kH}),
                  StatusOk);
        m709::csc_fwd420(s, kW, wy, wuv, nullptr);
        expect_same(y, wy, "CSC semi Y"), expect_same(uv, wuv, "CSC CbCr");
        if (ch == 4) {  // full-range luma
            ASSERT_EQ(q4_kvriBGRToYCbCr420_709HDTV_8u_AC4P3R(s.px.data(), step, dst, steps, {kW, kH}), StatusOk);
            m709::hdtv_fwd420(s, wy, wu, wv);
            expect_same(y, wy, "HDTV Y"), expect_same(u, wu, "HDTV Cb"), expect_same(v, wv, "HDTV Cr");
        }
    }
}

TEST(Bt709AllInputs, Forward422EveryColour) {
    for (const int ch : {3, 4}) {
        SCOPED_TRACE(ch);
        const m709::Img s = every_colour(ch);
        m709::Img d(2 * kW, kH, 1), want = d;
        ASSERT_EQ(ch == 3 ? q4_kvriBGRToCbYCr422_709HDTV_8u_C3C2R(s.px.data(), 3 * kW, d.px.data(), 2 * kW, {kW, kH})
                          : q4_kvriBGRToCbYCr422_709HDTV_8u_AC4C2R(s.px.data(), 4 * kW, d.px.data(), 2 * kW, {kW, kH}),
                  StatusOk);
        m709::hdtv_fwd422(s, kW, ch == 3 ? G::Sub : G::Neg, want);
        expect_same(d, want, "CbYCr");
    }
}

}  // namespace
