// Cross-check with OpenCV's full-range YUV (same model, float coefficients):
// every sample within 2 proves the matrix, the range and the channel order.
#include "support/harness.h"

#include <kvrcc.h>

#include <cstdlib>
#include <vector>

#include <kvrcc_impl.h>  // q4_<name> with the type of the public <name>

#ifdef KVRCC_HAVE_OPENCV
#include <opencv2/imgproc.hpp>

namespace {

::testing::AssertionResult within(const cv::Mat& a, const cv::Mat& b, int tol) {
    // Columns are walked as single bytes, three per pixel, so x = 7 is reported as pixel 2,
    // channel 1; b must be at least as large as a, since only a's size bounds the loops.
    for (int y = 0; y < a.rows; ++y)
        for (int x = 0; x < a.cols * 3; ++x) {
            const int d = std::abs(int(a.ptr<uint8_t>(y)[x]) - int(b.ptr<uint8_t>(y)[x]));
            if (d > tol)
                return ::testing::AssertionFailure()
                       << "row " << y << " pixel " << x / 3 << " channel " << x % 3 << ": " << int(a.ptr<uint8_t>(y)[x])
                       << " vs " << int(b.ptr<uint8_t>(y)[x]);
        }
    return ::testing::AssertionSuccess();
}

TEST(YuvFullOpenCV, BothDirectionsAgreeWithinTwo) {
    cv::setNumThreads(1);
    kvt::Seeded sd(5);
    // 16 and 64 are multiples of 16, while 37 and 203 leave remainders of 5 and 11, so row tails
    // get compared too.
    for (int w : {16, 37, 64, 203}) {
        cv::Mat rgb(31, w, CV_8UC3), yuv(31, w, CV_8UC3), ref(31, w, CV_8UC3), back(31, w, CV_8UC3);
        for (int y = 0; y < rgb.rows; ++y)
            for (int x = 0; x < w * 3; ++x) rgb.ptr<uint8_t>(y)[x] = uint8_t(sd.rng());
        // Fixed extremes in R, G, B order replace three random pixels, so saturated colours are
        // tested whatever the seed yields; this needs w >= 3.
        rgb.at<cv::Vec3b>(0, 0) = {255, 0, 0};
        rgb.at<cv::Vec3b>(0, 1) = {0, 0, 255};
        rgb.at<cv::Vec3b>(0, 2) = {255, 255, 255};
        ASSERT_EQ(q4_kvriRGBToYUV_8u_C3R(rgb.data, int(rgb.step), yuv.data, int(yuv.step), {w, rgb.rows}), StatusOk);
        cv::cvtColor(rgb, ref, cv::COLOR_RGB2YUV);
        EXPECT_TRUE(within(yuv, ref, 2)) << "forward, width " << w;

        // The inverse starts from OpenCV's forward result, not yuv, so forward rounding
        // differences don't eat into its tolerance; the clone keeps that input apart from ref,
        // which is overwritten below.
        cv::Mat src = ref.clone();
        ASSERT_EQ(q4_kvriYUVToRGB_8u_C3R(src.data, int(src.step), back.data, int(back.step), {w, src.rows}), StatusOk);
        cv::cvtColor(src, ref, cv::COLOR_YUV2RGB);
        EXPECT_TRUE(within(back, ref, 2)) << "inverse, width " << w;
    }
}

}  // namespace
#else
TEST(YuvFullOpenCV, BothDirectionsAgreeWithinTwo) { GTEST_SKIP() << "OpenCV not found"; }
#endif
