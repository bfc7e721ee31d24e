// Cross-check with OpenCV's demosaics on mosaics of synthetic full-colour
// pictures, and the PSNR of each against the pictures.
#include "demosaic/model_bayer.h"

#include <kvrcc_impl.h>

#include <gtest/gtest.h>

#ifdef KVRCC_HAVE_OPENCV
#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>

#include <cmath>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

namespace {

// Both sizes are even, so a mosaic holds whole 2x2 cells, and x stays within 0..255, so the red
// ramp can use it directly as a level.
constexpr int kW = 256, kH = 192;

struct Picture {
    std::string name;
    cv::Mat rgb;  // CV_8UC3, R, G, B
};

// Smooth ramps, hard-edged shapes, a fine texture with correlated channels, and
// a zone plate.
std::vector<Picture> pictures() {
    std::vector<Picture> v;
    cv::Mat ramps(kH, kW, CV_8UC3), shapes(kH, kW, CV_8UC3), zone(kH, kW, CV_8UC3);
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) {
            const double s = std::sin(x * 0.05) * std::cos(y * 0.07);
            // saturate_cast clamps where a plain cast would wrap: at x = 250 with s = 0.9 the red
            // value 277 becomes 255. Blue needs no clamp, as its least value is 255 - 127 - 95 =
            // 33.
            ramps.at<cv::Vec3b>(y, x) = cv::Vec3b(cv::saturate_cast<uchar>(x + 30 * s), cv::saturate_cast<uchar>(y + 40 + 30 * s),
                                                  cv::saturate_cast<uchar>(255 - x / 2 - y / 2));
            const double r2 = (x - kW / 2.0) * (x - kW / 2.0) + (y - kH / 2.0) * (y - kH / 2.0);
            // The phase grows with the squared radius, so the rings narrow outwards. Near a
            // corner, 160 pixels from the centre, it moves 2 * 160 * 0.0025 = 0.8 radians per
            // pixel, or about 8 pixels per ring.
            const double z = 127.5 + 127.5 * std::cos(r2 * 0.0025);
            zone.at<cv::Vec3b>(y, x) = cv::Vec3b(cv::saturate_cast<uchar>(z), cv::saturate_cast<uchar>(0.9 * z + 12),
                                                 cv::saturate_cast<uchar>(0.8 * z + 30));
        }
    // The Mat starts uninitialised, so this fill comes before the drawing. Later shapes cover
    // earlier ones: the dark rectangle hides the part of the line that passes through it.
    shapes = cv::Scalar(90, 140, 200);
    cv::rectangle(shapes, {20, 15}, {120, 90}, cv::Scalar(230, 40, 40), cv::FILLED);
    cv::circle(shapes, {170, 110}, 50, cv::Scalar(30, 200, 60), cv::FILLED);
    cv::line(shapes, {0, 180}, {255, 60}, cv::Scalar(250, 250, 20), 3);
    cv::rectangle(shapes, {60, 120}, {110, 185}, cv::Scalar(20, 20, 20), cv::FILLED);
    cv::Mat noise(kH, kW, CV_32F), tex(kH, kW, CV_8UC3);
    // The fixed seed repeats the texture from run to run, though the standard leaves the algorithm
    // of normal_distribution to each library, so the values may differ between them.
    std::mt19937 rng(25);
    std::normal_distribution<float> nd(0.0f, 60.0f);
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) noise.at<float>(y, x) = nd(rng);
    // A zero kernel size makes OpenCV derive it from the sigma. The blur ties neighbouring pixels
    // together and cuts the spread from 60 to about 14 levels.
    cv::GaussianBlur(noise, noise, {0, 0}, 1.2);
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) {
            const float l = 128 + noise.at<float>(y, x);
            tex.at<cv::Vec3b>(y, x) = cv::Vec3b(cv::saturate_cast<uchar>(l * 1.1f - 10), cv::saturate_cast<uchar>(l),
                                                cv::saturate_cast<uchar>(l * 0.8f + 20));
        }
    v.push_back({"ramps", ramps});
    v.push_back({"shapes", shapes});
    v.push_back({"texture", tex});
    v.push_back({"zone plate", zone});
    return v;
}

cv::Mat mosaic_of(const cv::Mat& rgb, int grid) {
    cv::Mat m(rgb.rows, rgb.cols, CV_8UC1);
    for (int y = 0; y < rgb.rows; ++y)
        for (int x = 0; x < rgb.cols; ++x)
            m.at<uchar>(y, x) = rgb.at<cv::Vec3b>(y, x)[mdm::index_of(mdm::letter(grid, x, y))];
    return m;
}

// OpenCV's codes named by the same 2x2 cell as `grid`.
int cv_code(int grid, bool vng) {
    // Indexed by grid 0 to 3 as BGGR, RGGB, GBRG, GRBG. This order must match the BayerGrid
    // values, or the two libraries would read one mosaic with different colours. The index is not
    // range-checked.
    static const int bil[4] = {cv::COLOR_BayerBGGR2BGR, cv::COLOR_BayerRGGB2BGR, cv::COLOR_BayerGBRG2BGR,
                               cv::COLOR_BayerGRBG2BGR};
    static const int vn[4] = {cv::COLOR_BayerBGGR2BGR_VNG, cv::COLOR_BayerRGGB2BGR_VNG, cv::COLOR_BayerGBRG2BGR_VNG,
                              cv::COLOR_BayerGRBG2BGR_VNG};
    return vng ? vn[grid] : bil[grid];
}
int cv_ea(int grid) {
    static const int ea[4] = {cv::COLOR_BayerBGGR2BGR_EA, cv::COLOR_BayerRGGB2BGR_EA, cv::COLOR_BayerGBRG2BGR_EA,
                              cv::COLOR_BayerGRBG2BGR_EA};
    return ea[grid];
}

cv::Mat ours_bilinear(const cv::Mat& m, int grid) {  // R, G, B
    cv::Mat out(m.rows, m.cols, CV_8UC3);
    // EXPECT, not ASSERT, because ASSERT returns without a value and so does not compile in a
    // function that returns a Mat.
    EXPECT_EQ(q4_kvriCFAToRGB_8u_C1C3R(m.data, {0, 0, m.cols, m.rows}, {m.cols, m.rows}, int(m.step), out.data,
                                       int(out.step), BayerGrid(grid)),
              StatusOk);
    return out;
}
cv::Mat ours_vng(const cv::Mat& m, int grid) {  // B, G, R, A
    // The call leaves the fourth channel of interior pixels as it was, so it is preset to 255
    // here.
    cv::Mat out(m.rows, m.cols, CV_8UC4, cv::Scalar(0, 0, 0, 255));
    EXPECT_EQ(q4_kvriCFAToBGRA_VNG_8u_C1C4R_L(m.data, {m.cols, m.rows}, int64_t(m.step), nullptr, out.data,
                                              {0, 0, m.cols, m.rows}, int64_t(out.step), BayerGrid(grid)),
              StatusOk);
    return out;
}

// PSNR of a B, G, R (3 or 4 channels) result against the R, G, B picture, over
// the pixels at least `margin` from every edge.
double psnr(const cv::Mat& bgr, const cv::Mat& rgb, int margin) {
    double se = 0;
    int64_t n = 0;
    for (int y = margin; y < rgb.rows - margin; ++y)
        for (int x = margin; x < rgb.cols - margin; ++x)
            for (int c = 0; c < 3; ++c) {
                // 2 - c flips the channel order: for c = 0 at x = 5 in a 4-channel row, the red
                // byte is at 5 * 4 + 2 = 22.
                const int got = bgr.ptr<uchar>(y)[x * bgr.channels() + 2 - c];
                const double d = got - rgb.at<cv::Vec3b>(y, x)[c];
                se += d * d;
                ++n;
            }
    // Identical pictures would divide by zero, so they report 99 dB. A mean squared error of 1
    // gives 48.13 dB.
    return se == 0 ? 99.0 : 10 * std::log10(255.0 * 255.0 / (se / double(n)));
}

// check(grid, ours, theirs) for every picture and grid: our bilinear or VNG
// result beside OpenCV's form of the same kind.
template <class Check>
void beside_opencv(bool vng, Check&& check) {
    for (const auto& pic : pictures())
        for (int grid = 0; grid < 4; ++grid) {
            SCOPED_TRACE(pic.name + " grid " + std::to_string(grid));
            const cv::Mat m = mosaic_of(pic.rgb, grid);
            const cv::Mat ours = vng ? ours_vng(m, grid) : ours_bilinear(m, grid);
            cv::Mat theirs;
            cv::cvtColor(m, theirs, cv_code(grid, vng));
            check(grid, ours, theirs);
        }
}

TEST(DemosaicOpenCV, BilinearMatchesWhereTheRulesAgree) {
    beside_opencv(false, [](int grid, const cv::Mat& ours, const cv::Mat& theirs) {
        int bad = 0, checked = 0;
        for (int y = 1; y < kH - 1; ++y)
            for (int x = 1; x < kW - 1; ++x) {
                // These pixels lie one in from the outermost rows and columns, which the loops
                // leave out. Here green is compared at red and blue sites too.
                const bool ring = y == 1 || y == kH - 2 || x == 1 || x == kW - 2;
                const bool greenSite = mdm::letter(grid, x, y) == 'G';
                for (int c = 0; c < 3; ++c) {
                    // In the interior, green at red and blue sites follows the
                    // edge-directed rule, which OpenCV does not have.
                    if (!ring && c == 1 && !greenSite) continue;
                    ++checked;
                    // The short circuit runs ++bad just on a mismatch, so bad counts them all
                    // while the first five are printed.
                    if (ours.at<cv::Vec3b>(y, x)[c] != theirs.at<cv::Vec3b>(y, x)[2 - c] && ++bad <= 5)
                        ADD_FAILURE() << "pixel (" << x << ", " << y << ") channel " << c << ": "
                                      << int(ours.at<cv::Vec3b>(y, x)[c]) << " vs "
                                      << int(theirs.at<cv::Vec3b>(y, x)[2 - c]);
                }
            }
        EXPECT_EQ(bad, 0) << "of " << checked;
    });
}

TEST(DemosaicOpenCV, VngWithinOneOfOpenCV) {
    beside_opencv(true, [](int, const cv::Mat& ours, const cv::Mat& theirs) {
        // OpenCV's VNG rows are two rows off ours: its row y - 2 stands beside our row y.
        int64_t close = 0, n = 0;
        // Starting at 4 keeps OpenCV's row y - 2 at 2 or more, clear of its top two rows.
        for (int y = 4; y < kH - 2; ++y)
            for (int x = 2; x < kW - 2; ++x)
                for (int c = 0; c < 3; ++c) {
                    ++n;
                    close += std::abs(int(ours.at<cv::Vec4b>(y, x)[c]) - int(theirs.at<cv::Vec3b>(y - 2, x)[c])) <= 1;
                }
        // The loops visit 186 x 252 x 3 = 140616 samples, so at most 703 may differ by more than
        // 1.
        EXPECT_GE(double(close) / double(n), 0.995) << close << " of " << n;
    });
}

TEST(DemosaicOpenCV, PsnrReport) {
    std::printf("PSNR in dB against the pictures (pixels 3 or more from the edges, mean of the four grids):\n");
    std::printf("%-12s %10s %10s %10s %10s %10s\n", "picture", "ours bil.", "cv bil.", "ours VNG", "cv VNG", "cv EA");
    for (const auto& pic : pictures()) {
        double a = 0, b = 0, c = 0, d = 0, e = 0;
        for (int grid = 0; grid < 4; ++grid) {
            const cv::Mat m = mosaic_of(pic.rgb, grid);
            cv::Mat cb, cvng, cea;
            cv::cvtColor(m, cb, cv_code(grid, false));
            cv::cvtColor(m, cvng, cv_code(grid, true));
            cv::cvtColor(m, cea, cv_ea(grid));
            cv::Mat ob = ours_bilinear(m, grid), obgr;
            cv::cvtColor(ob, obgr, cv::COLOR_RGB2BGR);
            // OpenCV's VNG shifted down two rows to stand beside the picture.
            cv::Mat shifted = cvng.clone();
            // Rows 0 and 1 of the clone keep their unshifted content; the margin of 3 keeps them
            // out of the PSNR.
            cvng.rowRange(0, kH - 2).copyTo(shifted.rowRange(2, kH));
            // Dividing each term by 4 averages the dB values of the grids, not their squared
            // errors.
            a += psnr(obgr, pic.rgb, 3) / 4;
            b += psnr(cb, pic.rgb, 3) / 4;
            c += psnr(ours_vng(m, grid), pic.rgb, 3) / 4;
            d += psnr(shifted, pic.rgb, 3) / 4;
            e += psnr(cea, pic.rgb, 3) / 4;
        }
        std::printf("%-12s %10.2f %10.2f %10.2f %10.2f %10.2f\n", pic.name.c_str(), a, b, c, d, e);
        // The one limit on quality in this test: 20 dB is a mean squared error of 650.25, or 25.5
        // levels RMS. The other columns are just printed.
        EXPECT_GT(c, 20.0) << pic.name;
    }
}

}  // namespace

#else
TEST(DemosaicOpenCV, NotInstalled) { GTEST_SKIP() << "OpenCV not found"; }
#endif
