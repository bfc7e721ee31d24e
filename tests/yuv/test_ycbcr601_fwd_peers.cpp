// Cross-checks against independent implementations of the same BT.601 studio-range
// conversions: matrix, range, plane order and chroma siting, within 2 per sample.
#include "support/harness.h"

#include <kvrcc/types.h>

#include <cstdlib>
#include <vector>

#ifdef KVRCC_HAVE_LIBYUV
#include <libyuv.h>
#endif
#ifdef KVRCC_HAVE_OPENCV
#include <opencv2/imgproc.hpp>
#endif

#include <kvrcc_impl.h>  // q4_<name> with the type of the public <name>

namespace {

::testing::AssertionResult within(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b, int tol) {
    // The loop below indexes b by the length of a, so unequal sizes have to fail here first.
    if (a.size() != b.size()) return ::testing::AssertionFailure() << "sizes differ";
    // The subtraction runs in int, so 3 against 250 gives 247 and cannot wrap. A difference of
    // exactly tol passes; the first larger one ends the comparison. The reported index is into the
    // flat buffer: in three-byte output, sample 7 is channel 1 of pixel 2.
    for (size_t i = 0; i < a.size(); ++i)
        if (std::abs(int(a[i]) - int(b[i])) > tol)
            return ::testing::AssertionFailure() << "sample " << i << ": " << int(a[i]) << " vs " << int(b[i]);
    return ::testing::AssertionSuccess();
}

// Both dimensions are even throughout, so halving them for chroma is exact. Widths 34, 130 and 642
// leave 2 pixels over after blocks of 16.
const ImageSize kSizes[] = {{2, 2}, {16, 2}, {34, 6}, {64, 32}, {130, 18}, {642, 10}};

#ifdef KVRCC_HAVE_LIBYUV
// libyuv's RAW is R,G,B in memory and its RGB24 is B,G,R.
TEST(PeerLibyuv, PlanarFourTwoZeroFromRgbAndBgr) {
    // One generator runs through all the cases, so the bytes a case gets depend on the loop order
    // and the sizes before it.
    kvt::Seeded s;
    for (bool bgr : {false, true}) {
        for (ImageSize sz : kSizes) {
            SCOPED_TRACE(std::string(bgr ? "BGR " : "RGB ") + std::to_string(sz.width) + "x" +
                         std::to_string(sz.height));
            const int w = sz.width, h = sz.height, cw = w / 2, ch = h / 2;
            std::vector<uint8_t> src(size_t(w) * h * 3);
            for (auto& v : src) v = uint8_t(s.rng());
            std::vector<uint8_t> y(size_t(w) * h), u(size_t(cw) * ch), v(size_t(cw) * ch);
            std::vector<uint8_t> py(y.size()), pu(u.size()), pv(v.size());
            // The steps equal the row widths, so there is no padding and the vectors can be
            // compared whole.
            uint8_t* dst[3] = {y.data(), u.data(), v.data()};
            const int steps[3] = {w, cw, cw};
            auto fn = bgr ? q4_kvriBGRToYCbCr420_8u_C3P3R : q4_kvriRGBToYCbCr420_8u_C3P3R;
            ASSERT_EQ(fn(src.data(), w * 3, dst, steps, sz), StatusOk);
            auto peer = bgr ? libyuv::RGB24ToI420 : libyuv::RAWToI420;
            ASSERT_EQ(peer(src.data(), w * 3, py.data(), w, pu.data(), cw, pv.data(), cw, w, h), 0);
            EXPECT_TRUE(within(y, py, 2)) << "Y";
            EXPECT_TRUE(within(u, pu, 2)) << "Cb";
            EXPECT_TRUE(within(v, pv, 2)) << "Cr";
        }
    }
}
#endif

#ifdef KVRCC_HAVE_OPENCV
// Semi-planar to RGB against the NV12 (Cb,Cr) and NV21 (Cr,Cb) conversions, luma 16 and up.
TEST(PeerOpenCV, SemiPlanarToRgb) {
    cv::setNumThreads(1);
    kvt::Seeded s;
    for (bool crcb : {false, true}) {
        for (ImageSize sz : kSizes) {
            SCOPED_TRACE(std::string(crcb ? "NV21 " : "NV12 ") + std::to_string(sz.width) + "x" +
                         std::to_string(sz.height));
            const int w = sz.width, h = sz.height;
            // One matrix holds both planes: h luma rows, then h / 2 rows of interleaved chroma, w
            // bytes each. At 34x6 that is 9 rows, with the chroma plane starting at row 6.
            cv::Mat yuv(h * 3 / 2, w, CV_8UC1);
            for (int r = 0; r < h; ++r)
                for (int x = 0; x < w; ++x) yuv.at<uint8_t>(r, x) = uint8_t(16 + s.rng() % 240);
            for (int r = h; r < h * 3 / 2; ++r)
                for (int x = 0; x < w; ++x) yuv.at<uint8_t>(r, x) = uint8_t(s.rng());
            cv::Mat ref;
            cv::cvtColor(yuv, ref, crcb ? cv::COLOR_YUV2RGB_NV21 : cv::COLOR_YUV2RGB_NV12);
            std::vector<uint8_t> out(size_t(w) * h * 3);
            auto fn = crcb ? q4_kvriYCrCb420ToRGB_8u_P2C3R : q4_kvriYCbCr420ToRGB_8u_P2C3R;
            ASSERT_EQ(fn(yuv.ptr<uint8_t>(0), int(yuv.step), yuv.ptr<uint8_t>(h), int(yuv.step), out.data(), w * 3, sz),
                      StatusOk);
            // cvtColor allocates the empty ref itself, so its rows are contiguous and can be
            // copied as one run.
            std::vector<uint8_t> want(ref.data, ref.data + out.size());
            EXPECT_TRUE(within(out, want, 2));
        }
    }
}
#endif

}  // namespace
