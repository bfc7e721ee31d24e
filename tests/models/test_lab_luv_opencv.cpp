// Cross-checks of LUV and Lab against OpenCV's linear-RGB conversions where it
// is installed (ours applies no sRGB curve): 8-bit within one code, float within
// 0.01, and the Lab inverse within one code wherever no component of f(x), f(y),
// f(z) lies on the linear segment (ours always cubes).
#include "peer_opencv.h"

#include <array>
#include <cmath>

namespace {

#ifdef KVRCC_HAVE_OPENCV

using tdl::spread_colours;

// The forward conversions with OpenCV's linear-RGB counterparts.
struct Forward {
    const char* what;
    tdl::Export<uint8_t> fn8u;
    tdl::Export<float> fn32f;
    int code;
};
// The 8-bit test works out channel order and Lab versus LUV by comparing fn8u with these exports,
// so a row added here must also be reflected in those comparisons.
const Forward kForward[] = {
    {"RGBToLUV", q4_kvriRGBToLUV_8u_C3R, q4_kvriRGBToLUV_32f_C3R, cv::COLOR_LRGB2Luv},
    {"BGRToLUV", q4_kvriBGRToLUV_8u_C3R, q4_kvriBGRToLUV_32f_C3R, cv::COLOR_LBGR2Luv},
    {"RGBToLab", q4_kvriRGBToLab_8u_C3R, q4_kvriRGBToLab_32f_C3R, cv::COLOR_LRGB2Lab},
    {"BGRToLab", q4_kvriBGRToLab_8u_C3R, q4_kvriBGRToLab_32f_C3R, cv::COLOR_LBGR2Lab},
};

// Compares a.size() elements, so b must hold at least that many. The mask has one flag per
// three-channel pixel, hence the i / 3, and a null mask compares everything.
int worst_difference(const std::vector<uint8_t>& a, const uint8_t* b, const std::vector<bool>* use) {
    int worst = 0;
    for (size_t i = 0; i < a.size(); ++i)
        if (!use || (*use)[i / 3]) worst = std::max(worst, std::abs(int(a[i]) - int(b[i])));
    return worst;
}

// Textbook 8-bit Lab of R, G, B in double precision (CIE constants of the Part).
std::array<double, 3> textbook_lab8(int r8, int g8, int b8) {
    const double r = r8 / 255.0, g = g8 / 255.0, b = b8 / 255.0;
    // The divisors are the sums of their rows' coefficients, so white gives x = y = z = 1 and
    // every gray gives three equal values.
    const double x = (0.412453 * r + 0.35758 * g + 0.180423 * b) / 0.950456;
    const double y = 0.212671 * r + 0.71516 * g + 0.072169 * b;
    const double z = (0.019334 * r + 0.119193 * g + 0.950227 * b) / 1.088754;
    // The two branches meet at the threshold: both give about 0.2069 at w = 0.008856.
    auto f = [](double w) { return w > 0.008856 ? std::cbrt(w) : 7.787 * w + 16.0 / 116; };
    const double L = y > 0.008856 ? 116 * std::cbrt(y) - 16 : 903.3 * y;
    // L is stretched from 0..100 to 0..255 and a, b are shifted by 128, so white gives {255, 128,
    // 128}. The result stays unrounded, and the caller's tolerance applies to the exact value.
    return {L * 2.55, 500 * (f(x) - f(y)) + 128, 200 * (f(y) - f(z)) + 128};
}

// OpenCV's 8-bit Lab interpolates its own table and strays by 2 on a few dozen
// dark colours; there ours must lie within one code of the textbook value.
TEST(LabLuvOpenCV, Forward8uWithinOne) {
    cv::setNumThreads(1);
    const int n = 1 << 18;
    const std::vector<uint8_t> src = spread_colours(n);
    // The Mat wraps src without copying, so src must outlive it; the cast is needed because the
    // constructor takes a non-const pointer, and the Mat is only read from.
    cv::Mat in(1, n, CV_8UC3, const_cast<uint8_t*>(src.data())), theirs;
    for (const Forward& c : kForward) {
        std::vector<uint8_t> ours(src.size());
        ASSERT_EQ(c.fn8u(src.data(), 3 * n, ours.data(), 3 * n, ImageSize{n, 1}), StatusOk);
        cv::cvtColor(in, theirs, c.code);
        const bool lab = c.fn8u == q4_kvriRGBToLab_8u_C3R || c.fn8u == q4_kvriBGRToLab_8u_C3R;
        const bool bgr = c.fn8u == q4_kvriBGRToLab_8u_C3R || c.fn8u == q4_kvriBGRToLUV_8u_C3R;
        int apart = 0;
        for (size_t i = 0; i < ours.size(); ++i) {
            const int d = std::abs(int(ours[i]) - int(theirs.data[i]));
            if (d <= 1) continue;
            ++apart;
            // LUV has no textbook fallback here, so its first difference above one code ends the
            // test. A Lab difference goes on to be judged against the formula.
            ASSERT_TRUE(lab) << c.what << " element " << i << " differs by " << d;
            // Rounds down to the first channel of the pixel: element 7 belongs to the pixel at 6
            // and is its channel 1.
            const uint8_t* px = &src[i / 3 * 3];
            const auto t = bgr ? textbook_lab8(px[2], px[1], px[0]) : textbook_lab8(px[0], px[1], px[2]);
            EXPECT_LE(std::fabs(ours[i] - t[i % 3]), 1.0) << c.what << " element " << i;
        }
        // Counts channel elements, not pixels; integer division makes the limit 26 for 262144
        // pixels.
        EXPECT_LE(apart, n / 10000) << c.what;
    }
}

TEST(LabLuvOpenCV, Forward32fWithinOneHundredth) {
    cv::setNumThreads(1);
    const int n = 1 << 16;
    std::vector<float> src = tdl::spread_colours_32f(n);
    cv::Mat in(1, n, CV_32FC3, src.data()), theirs;
    for (const Forward& k : kForward) {
        std::vector<float> ours(src.size());
        // Steps are in bytes: three floats of four bytes for each pixel.
        ASSERT_EQ(k.fn32f(src.data(), 12 * n, ours.data(), 12 * n, ImageSize{n, 1}), StatusOk);
        cv::cvtColor(in, theirs, k.code);
        const float* t = theirs.ptr<float>();
        float worst = 0;
        for (size_t i = 0; i < ours.size(); ++i) worst = std::max(worst, std::fabs(ours[i] - t[i]));
        EXPECT_LE(worst, 0.01f) << k.what;
    }
    // the planar form of the same forward
    std::vector<float> p[3], o[3];
    for (int k = 0; k < 3; ++k) {
        p[k].resize(size_t(n));
        o[k].resize(size_t(n));
        for (int i = 0; i < n; ++i) p[k][size_t(i)] = src[3 * size_t(i) + k];
    }
    const float* sp[3] = {p[0].data(), p[1].data(), p[2].data()};
    float* dp[3] = {o[0].data(), o[1].data(), o[2].data()};
    const int st[3] = {4 * n, 4 * n, 4 * n};
    ASSERT_EQ(q4_kvriRGBToLab_32f_P3R(sp, st, dp, st, ImageSize{n, 1}), StatusOk);
    // The loop above left its last conversion, the BGR one, in theirs, so the RGB reference has to
    // be computed again.
    cv::cvtColor(in, theirs, cv::COLOR_LRGB2Lab);
    const float* t = theirs.ptr<float>();
    float worst = 0;
    for (int i = 0; i < n; ++i)
        for (int k = 0; k < 3; ++k) worst = std::max(worst, std::fabs(o[k][size_t(i)] - t[3 * size_t(i) + k]));
    EXPECT_LE(worst, 0.01f) << "planar";
}

TEST(LabLuvOpenCV, LabInverse8uWithinOneOffTheLinearSegment) {
    cv::setNumThreads(1);
    const int n = 1 << 18;
    const std::vector<uint8_t> src = spread_colours(n);
    std::vector<bool> use(static_cast<size_t>(n));
    int used = 0;
    for (int i = 0; i < n; ++i) {
        // Undoes the 8-bit encoding: L back to 0..100, a and b back to signed values around zero.
        const double L = src[3 * size_t(i)] * 100.0 / 255.0, a = src[3 * size_t(i) + 1] - 128.0,
                     b = src[3 * size_t(i) + 2] - 128.0;
        const double fy = (L + 16) / 116, fx = fy + a / 500, fz = fy - b / 200;
        // 6/29 is the cube root of the 0.008856 threshold. With a and b at code 128, L code 20
        // gives f = 0.2055 and is left out, while 21 gives 0.2089 and is used.
        use[size_t(i)] = fx > 6.0 / 29 && fy > 6.0 / 29 && fz > 6.0 / 29;
        used += use[size_t(i)];
    }
    // Keeps the masked comparison from passing on too few pixels: more than 65536 must qualify.
    ASSERT_GT(used, n / 4);
    cv::Mat in(1, n, CV_8UC3, const_cast<uint8_t*>(src.data())), theirs;
    for (auto [fn, code] : {std::pair{q4_kvriLabToRGB_8u_C3R, int(cv::COLOR_Lab2LRGB)},
                            std::pair{q4_kvriLabToBGR_8u_C3R, int(cv::COLOR_Lab2LBGR)}}) {
        std::vector<uint8_t> ours(src.size());
        ASSERT_EQ(fn(src.data(), 3 * n, ours.data(), 3 * n, ImageSize{n, 1}), StatusOk);
        cv::cvtColor(in, theirs, code);
        EXPECT_LE(worst_difference(ours, theirs.data, &use), 1) << code;
    }
}

#else
TEST(LabLuvOpenCV, NotInstalled) { GTEST_SKIP() << "OpenCV not found"; }
#endif

}  // namespace
