// Quality of the 8-bit AHD demosaic: mosaics of four synthetic full-colour
// pictures, the PSNR of each result against its picture, printed beside
// LibRaw's AHD (on the 8-bit samples as they are, and on the mosaic scaled to
// 16 bits with its result rounded back to 8) and OpenCV's VNG and edge-aware
// demosaics. Our bytes are fixed by the integer rules, so the check is only
// against a grossly wrong result: within 3 dB of LibRaw's AHD on the same 8-bit
// samples, over the pixels six or more inside the edges (the frame is printed
// only: each library fills it its own way).
#include "demosaic/model_ahd_libraw.h"
#include "demosaic/model_bayer.h"

#include <kvrcc_impl.h>

#include <gtest/gtest.h>

#ifdef KVRCC_HAVE_OPENCV
#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>
#endif

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <random>
#include <string>
#include <vector>

#ifdef KVRCC_HAVE_LIBRAW
namespace {

constexpr int kW = 320, kH = 240;

using Rgb = std::vector<uint8_t>;  // 3 bytes per pixel, R, G, B

uint8_t to8(double v) { return uint8_t(std::lround(std::clamp(v, 0.0, 255.0))); }

// Soft colour gradients, saturated shapes with straight, slanted and curved
// edges, a band-limited texture with correlated channels, and rings of rising
// frequency.
std::vector<std::pair<std::string, Rgb>> pictures() {
    std::vector<std::pair<std::string, Rgb>> out;
    auto make = [&](const char* name, const std::function<void(int, int, double*)>& f) {
        Rgb p(size_t(kW) * kH * 3);
        double c[3];
        for (int y = 0; y < kH; ++y)
            for (int x = 0; x < kW; ++x) {
                f(x, y, c);
                for (int k = 0; k < 3; ++k) p[(size_t(y) * kW + x) * 3 + size_t(k)] = to8(c[k]);
            }
        out.emplace_back(name, std::move(p));
    };
    make("gradients", [](int x, int y, double* c) {
        const double w = 18 * std::sin(0.031 * x + 0.017 * y);
        c[0] = 30 + 0.6 * x + w, c[1] = 200 - 0.5 * y + w, c[2] = 60 + 0.3 * (x + y) - w;
    });
    make("edges", [](int x, int y, double* c) {
        c[0] = c[1] = c[2] = 128;
        if (x > 30 && x < 150 && y > 20 && y < 110) c[0] = 230, c[1] = 40, c[2] = 35;
        if ((x - 220) * (x - 220) + (y - 140) * (y - 140) < 60 * 60) c[0] = 20, c[1] = 190, c[2] = 60;
        if (std::abs(2 * x - 3 * y + 100) < 5) c[0] = 250, c[1] = 240, c[2] = 20;
        if (x > 40 && x < 120 && y > 150 && y < 220 && ((x / 6 + y / 6) & 1)) c[0] = c[1] = c[2] = 15;
    });
    {
        std::mt19937 rng(26);
        std::vector<double> n(size_t(kW) * kH), s(n.size());
        std::normal_distribution<double> nd(0, 60);
        for (double& v : n) v = nd(rng);
        for (int y = 0; y < kH; ++y)
            for (int x = 0; x < kW; ++x) {
                double a = 0;
                for (int d = -2; d <= 2; ++d)
                    a += n[size_t(std::clamp(y + d, 0, kH - 1)) * kW + size_t(x)] +
                         n[size_t(y) * kW + size_t(std::clamp(x + d, 0, kW - 1))];
                s[size_t(y) * kW + x] = a / 10;
            }
        make("texture", [&](int x, int y, double* c) {
            const double l = 120 + s[size_t(y) * kW + x];
            c[0] = 1.15 * l - 10, c[1] = l, c[2] = 0.85 * l + 25;
        });
    }
    make("rings", [](int x, int y, double* c) {
        const double r2 = (x - kW / 2.0) * (x - kW / 2.0) + (y - kH / 2.0) * (y - kH / 2.0);
        const double v = 0.5 + 0.5 * std::cos(r2 * 0.0018);
        c[0] = 20 + 210 * v, c[1] = 30 + 190 * v, c[2] = 40 + 170 * v;
    });
    return out;
}

// PSNR over the pixels `margin` or more inside every edge; px(x, y, c) is 0..255.
double psnr(const Rgb& want, const std::function<int(int, int, int)>& px, int margin) {
    double se = 0, n = 0;
    for (int y = margin; y < kH - margin; ++y)
        for (int x = margin; x < kW - margin; ++x)
            for (int c = 0; c < 3; ++c) {
                const double d = px(x, y, c) - want[(size_t(y) * kW + x) * 3 + size_t(c)];
                se += d * d, n += 1;
            }
    return se == 0 ? 99.0 : 10 * std::log10(255.0 * 255.0 * n / se);
}

TEST(Ahd8Quality, BesideLibRawAndOpenCV) {
    std::vector<uint8_t> tmp(size_t(30) * (kW + 6)), out(size_t(kW) * kH * 3);
    for (const auto& [name, pic] : pictures())
        for (int grid = 0; grid < 4; ++grid) {
            std::vector<uint8_t> m(size_t(kW) * kH);
            std::vector<uint16_t> m16(m.size()), m16s(m.size());
            for (int y = 0; y < kH; ++y)
                for (int x = 0; x < kW; ++x) {
                    const size_t i = size_t(y) * kW + x;
                    m[i] = pic[i * 3 + size_t(mdm::index_of(mdm::letter(grid, x, y)))];
                    m16[i] = uint16_t(m[i]);
                    m16s[i] = uint16_t(m[i] * 257);
                }
            ASSERT_EQ(q4_kvriDemosaicAHD_8u_C1C3R(m.data(), {0, 0, kW, kH}, {kW, kH}, kW, out.data(), 3 * kW,
                                                  BayerGrid(grid), tmp.data(), kW + 6),
                      StatusOk);
            mdm::LibRawAhd peer, peer16;
            ASSERT_TRUE(peer.load(m16.data(), kW, kH, grid));
            ASSERT_TRUE(peer16.load(m16s.data(), kW, kH, grid));
            peer.run();
            peer16.run();
            const auto ours = [&](int x, int y, int c) { return int(out[(size_t(y) * kW + x) * 3 + size_t(c)]); };
            const auto lr = [&](int x, int y, int c) { return int(peer.pixel(x, y)[c]); };
            const auto lr16 = [&](int x, int y, int c) { return int(std::lround(peer16.pixel(x, y)[c] / 257.0)); };
            for (int margin : {0, 6}) {
                const double a = psnr(pic, ours, margin), b = psnr(pic, lr, margin);
                std::printf("%-9s grid %d margin %d: ours %6.2f dB  LibRaw AHD %6.2f dB (16-bit %6.2f dB)",
                            name.c_str(), grid, margin, a, b, psnr(pic, lr16, margin));
#ifdef KVRCC_HAVE_OPENCV
                const cv::Mat src(kH, kW, CV_8UC1, m.data());
                static const int vng[4] = {cv::COLOR_BayerBGGR2RGB_VNG, cv::COLOR_BayerRGGB2RGB_VNG,
                                           cv::COLOR_BayerGBRG2RGB_VNG, cv::COLOR_BayerGRBG2RGB_VNG};
                static const int ea[4] = {cv::COLOR_BayerBGGR2RGB_EA, cv::COLOR_BayerRGGB2RGB_EA,
                                          cv::COLOR_BayerGBRG2RGB_EA, cv::COLOR_BayerGRBG2RGB_EA};
                for (const auto& [label, code] : {std::pair{"OpenCV VNG", vng[grid]}, {"OpenCV EA", ea[grid]}}) {
                    cv::Mat dst;
                    cv::cvtColor(src, dst, code);
                    const auto cvpx = [&](int x, int y, int c) { return int(dst.at<cv::Vec3b>(y, x)[c]); };
                    std::printf("  %s %6.2f dB", label, psnr(pic, cvpx, margin));
                }
#endif
                std::printf("\n");
                if (margin > 0) {
                    EXPECT_GE(a, b - 3.0) << name << " grid " << grid;
                }
            }
        }
}

}  // namespace
#endif
