// Cross-check with OpenCV's transform, an independent implementation of the same
// affine map: 8-bit within 1, float within two float epsilons of the sum of the
// absolute terms. It catches a transposed matrix or a swapped channel that a
// model written by the same hand could share.
#include "support/harness.h"

#include <kvrcc_impl.h>

#include <cmath>

#ifdef KVRCC_HAVE_OPENCV
#include <opencv2/core.hpp>

namespace {

cv::Mat random_matrix(std::mt19937& rng, int rows, int cols, float offsetRange) {
    std::uniform_real_distribution<float> c(-1.2f, 1.2f), o(-offsetRange, offsetRange);
    cv::Mat m(rows, cols, CV_32F);
    for (int k = 0; k < rows; ++k)
        for (int j = 0; j < cols; ++j) m.at<float>(k, j) = j == 3 && cols == 4 && rows == 3 ? o(rng) : c(rng);
    return m;
}

TEST(TwistOpenCV, EightBitC3WithinOne) {
    cv::setNumThreads(1);
    kvt::Seeded sd(181);
    for (int w : {1, 5, 16, 37, 203}) {
        cv::Mat src(23, w, CV_8UC3), ref, got(23, w, CV_8UC3);
        cv::randu(src, 0, 256);
        const cv::Mat m = random_matrix(sd.rng, 3, 4, 128.0f);
        cv::transform(src, ref, m);
        ASSERT_EQ(q4_kvriColorTwist32f_8u_C3R(src.ptr<uint8_t>(), int(src.step), got.ptr<uint8_t>(), int(got.step),
                                              {w, 23}, reinterpret_cast<const float(*)[4]>(m.ptr<float>())),
                  StatusOk);
        for (int y = 0; y < 23; ++y)
            for (int x = 0; x < 3 * w; ++x)
                ASSERT_LE(std::abs(int(got.ptr<uint8_t>(y)[x]) - int(ref.ptr<uint8_t>(y)[x])), 1)
                    << "width " << w << " row " << y << " element " << x;
    }
}

// |a - b| <= 2 eps (sum of |terms|) for each output channel.
::testing::AssertionResult close(float got, float ref, const float* row, const float* s, int n, bool offset) {
    double scale = offset ? std::fabs(row[n]) : 0.0;
    for (int j = 0; j < n; ++j) scale += std::fabs(double(row[j]) * s[j]);
    const double tol = 2.0 * std::numeric_limits<float>::epsilon() * scale;
    if (std::fabs(double(got) - double(ref)) <= tol) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << got << " vs " << ref << " (tolerance " << tol << ")";
}

using TwistFn = Status (*)(const float*, int, float*, int, ImageSize, const float (*)[4]);

// The float forms: 3x4 with offsets on three channels, 4x4 on four without.
struct FloatForm {
    const char* name;
    int channels;
    float offsetRange;
    TwistFn fn;
};
const FloatForm kFloatForms[] = {{"3x4", 3, 500.0f, q4_kvriColorTwist_32f_C3R},
                                 {"4x4", 4, 0.0f, q4_kvriColorTwist_32f_C4R}};

TEST(TwistOpenCV, FloatWithinTwoEpsilons) {
    cv::setNumThreads(1);
    kvt::Seeded sd(182);
    for (int w : {1, 6, 33, 128})
        for (const FloatForm& f : kFloatForms) {
            const int n = f.channels;
            cv::Mat src(9, w, CV_32FC(n)), ref, got(9, w, CV_32FC(n));
            cv::randu(src, -1000.0f, 1000.0f);
            const cv::Mat m = random_matrix(sd.rng, n, 4, f.offsetRange);
            cv::transform(src, ref, m);
            ASSERT_EQ(f.fn(src.ptr<float>(), int(src.step), got.ptr<float>(), int(got.step), {w, 9},
                           reinterpret_cast<const float(*)[4]>(m.ptr<float>())),
                      StatusOk);
            for (int y = 0; y < 9; ++y)
                for (int x = 0; x < w; ++x)
                    for (int k = 0; k < n; ++k)
                        ASSERT_TRUE(close(got.ptr<float>(y)[n * x + k], ref.ptr<float>(y)[n * x + k], m.ptr<float>(k),
                                          src.ptr<float>(y) + n * x, n, n == 3))
                            << f.name << " width " << w << " row " << y << " pixel " << x << " channel " << k;
        }
}

}  // namespace
#endif
