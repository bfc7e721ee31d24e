// Cross-check with OpenCV's RGB to gray (same weights, its own fixed point):
// 8-bit within 1, 16-bit within 2, over random images and the corners.
#include "support/harness.h"

#include <kvrcc_impl.h>

#include <cstdlib>

#ifdef KVRCC_HAVE_OPENCV
#include <opencv2/imgproc.hpp>

namespace {

// The three-channel cvType must have the depth of T, since rows are read and written through
// ptr<T>. OpenCV's result is the reference, and tol is the largest difference accepted per pixel.
template <class T>
void compare(int cvType, int tol, Status (*fn)(const T*, int, T*, int, ImageSize)) {
    cv::setNumThreads(1);
    kvt::Seeded sd(33);
    for (int w : {1, 7, 16, 37, 203}) {
        cv::Mat rgb(17, w, cvType), ours(17, w, CV_MAKETYPE(CV_MAT_DEPTH(cvType), 1)), ref;
        for (int y = 0; y < rgb.rows; ++y)
            for (int x = 0; x < w * 3; ++x) rgb.ptr<T>(y)[x] = T(sd.rng());
        // The complement is computed as int, so casting ~0 = -1 back to T gives its maximum, 255
        // or 65535.
        const T corners[][3] = {{0, 0, 0}, {T(~T(0)), T(~T(0)), T(~T(0))}, {T(~T(0)), 0, 0}, {0, T(~T(0)), 0}, {0, 0, T(~T(0))}};
        // Corners overwrite the start of row 0. Width 1 has room for black only; from width 7 on
        // all five fit.
        for (int i = 0; i < 5 && i < w; ++i)
            for (int k = 0; k < 3; ++k) rgb.ptr<T>(0)[3 * i + k] = corners[i][k];
        ASSERT_EQ(fn(rgb.ptr<T>(), int(rgb.step), ours.ptr<T>(), int(ours.step), {w, rgb.rows}), StatusOk);
        cv::cvtColor(rgb, ref, cv::COLOR_RGB2GRAY);
        for (int y = 0; y < rgb.rows; ++y)
            for (int x = 0; x < w; ++x)
                ASSERT_LE(std::abs(int(ours.ptr<T>(y)[x]) - int(ref.ptr<T>(y)[x])), tol)
                    << "width " << w << " row " << y << " pixel " << x;
    }
}

TEST(GrayOpenCV, EightBitWithinOne) { compare<uint8_t>(CV_8UC3, 1, q4_kvriRGBToGray_8u_C3C1R); }
TEST(GrayOpenCV, SixteenBitWithinTwo) { compare<uint16_t>(CV_16UC3, 2, q4_kvriRGBToGray_16u_C3C1R); }

}  // namespace
#else
// Without OpenCV a single skipped test stands in for the comparisons.
TEST(GrayOpenCV, EightBitWithinOne) { GTEST_SKIP() << "OpenCV not found"; }
#endif
