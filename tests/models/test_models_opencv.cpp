// Cross-checks against OpenCV's colour conversions where it is installed: the
// same models computed by an independent hand catch a wrong matrix, scale or
// channel order that a model written beside the kernels could share.
#include "peer_opencv.h"

namespace {

#ifdef KVRCC_HAVE_OPENCV

using tdl::spread_colours;

TEST(ModelsOpenCV, Xyz8uWithinOne) {
    cv::setNumThreads(1);
    const int n = 1 << 18;
    std::vector<uint8_t> src = spread_colours(n), ours(src.size());
    ASSERT_EQ(q4_kvriRGBToXYZ_8u_C3R(src.data(), 3 * n, ours.data(), 3 * n, ImageSize{n, 1}), StatusOk);
    cv::Mat in(1, n, CV_8UC3, src.data()), theirs;
    cv::cvtColor(in, theirs, cv::COLOR_RGB2XYZ);
    int worst = 0;
    for (size_t i = 0; i < ours.size(); ++i) worst = std::max(worst, std::abs(int(ours[i]) - int(theirs.data[i])));
    EXPECT_LE(worst, 1);
}

TEST(ModelsOpenCV, Xyz32fSameXYAndZBelowOne) {
    cv::setNumThreads(1);
    const int n = 1 << 16;
    std::vector<float> src = tdl::spread_colours_32f(n), ours(src.size());
    ASSERT_EQ(q4_kvriRGBToXYZ_32f_C3R(src.data(), 12 * n, ours.data(), 12 * n, ImageSize{n, 1}), StatusOk);
    cv::Mat in(1, n, CV_32FC3, src.data()), theirs;
    cv::cvtColor(in, theirs, cv::COLOR_RGB2XYZ);
    const float* t = theirs.ptr<float>();
    for (int i = 0; i < n; ++i) {
        for (int k = 0; k < 3; ++k) {
            const float o = ours[3 * size_t(i) + k], p = t[3 * size_t(i) + k];
            if (k == 2 && p >= 1.f) {
                EXPECT_EQ(o, 1.f) << "pixel " << i;
                continue;
            }
            // The same single-precision coefficients; the peer may sum in another order.
            ASSERT_NEAR(o, p, 2e-7f * std::max(1.f, std::fabs(p))) << "pixel " << i << " channel " << k;
        }
    }
}

// OpenCV's full-range hue has 256 codes per turn, ours 255.
TEST(ModelsOpenCV, Hsv8uWithinOne) {
    cv::setNumThreads(1);
    const int n = 1 << 18;
    std::vector<uint8_t> src = spread_colours(n), ours(src.size());
    ASSERT_EQ(q4_kvriRGBToHSV_8u_C3R(src.data(), 3 * n, ours.data(), 3 * n, ImageSize{n - 3, 1}), StatusOk);
    cv::Mat in(1, n, CV_8UC3, src.data()), theirs;
    cv::cvtColor(in, theirs, cv::COLOR_RGB2HSV_FULL);
    int worstH = 0, worstSV = 0;
    for (int i = 0; i < n - 3; ++i) {
        const uint8_t* o = &ours[3 * size_t(i)];
        const uint8_t* p = theirs.data + 3 * size_t(i);
        if (p[1] != 0) {  // hue is defined
            const double h = double(p[0]) * 255.0 / 256.0;
            double dh = std::fabs(double(o[0]) - h);
            dh = std::min(dh, 255.0 - dh);
            worstH = std::max(worstH, int(std::ceil(dh - 1e-9)));
        }
        worstSV = std::max({worstSV, std::abs(int(o[1]) - int(p[1])), std::abs(int(o[2]) - int(p[2]))});
    }
    EXPECT_LE(worstH, 1);
    EXPECT_LE(worstSV, 1);
}

#else
TEST(ModelsOpenCV, NotInstalled) { GTEST_SKIP() << "OpenCV not found at configure time"; }
#endif

}  // namespace
