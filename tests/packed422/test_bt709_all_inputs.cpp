// Every (Y, Cb, Cr) through the BT.709 studio-range 4:4:4 inverses: one image of
// 4096 x 4096 pixels whose pixels take each of the 2^24 inputs once, every row
// whole vector blocks, compared byte for byte with the model's block arithmetic
// (the 3-byte form adds negated green products, the 4-byte form subtracts them).
#include <cstddef>
#include <vector>

#include "packed422/model_bt709.h"
#include <gtest/gtest.h>
#include <kvrcc/types.h>
#include <kvrcc_impl.h>

namespace {

constexpr int kW = 4096, kH = 4096;
constexpr uint8_t kAlpha = 0xA7;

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

}  // namespace
