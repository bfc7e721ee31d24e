// Quality beside LibRaw's AHD: mosaics of synthetic 16-bit full-colour pictures
// and the PSNR of each demosaic against the picture, printed for every picture
// and grid. Our output is fixed to the bit by its integer rules, so the check is
// only against a grossly wrong result: within 3 dB of LibRaw's AHD six pixels
// inside the edges.
#include "demosaic/model_ahd_libraw.h"
#include "demosaic/model_bayer.h"

#include <kvrcc_impl.h>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#ifdef KVRCC_HAVE_LIBRAW
namespace {

constexpr int kW = 256, kH = 192;

struct Picture {
    std::string name;
    std::vector<double> rgb;  // 3 per pixel, 0..65535
};

double clamp16(double v) { return std::fmin(std::fmax(v, 0.0), 65535.0); }

// Smooth ramps, hard-edged shapes, a fine texture with correlated channels, and
// a zone plate.
std::vector<Picture> pictures() {
    std::vector<Picture> v(4);
    v[0].name = "ramps", v[1].name = "shapes", v[2].name = "texture", v[3].name = "zone plate";
    for (auto& p : v) p.rgb.assign(size_t(kW) * kH * 3, 0);
    std::mt19937 rng(27);
    std::normal_distribution<double> nd(0.0, 15000.0);
    std::vector<double> noise(size_t(kW) * kH), blur(size_t(kW) * kH);
    for (auto& n : noise) n = nd(rng);
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) {
            double s = 0;
            int k = 0;
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx) {
                    const int yy = std::min(std::max(y + dy, 0), kH - 1), xx = std::min(std::max(x + dx, 0), kW - 1);
                    s += noise[size_t(yy) * kW + xx], ++k;
                }
            blur[size_t(y) * kW + x] = s / k;
        }
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) {
            const size_t i = (size_t(y) * kW + x) * 3;
            const double s = std::sin(x * 0.05) * std::cos(y * 0.07);
            const double ramp[3] = {257.0 * x + 7700 * s, 257.0 * (y + 40) + 7700 * s, 65535 - 128.0 * (x + y)};
            const double r2 = (x - kW / 2.0) * (x - kW / 2.0) + (y - kH / 2.0) * (y - kH / 2.0);
            const double z = 32767.5 + 32767.5 * std::cos(r2 * 0.0025);
            const double zone[3] = {z, 0.9 * z + 3000, 0.8 * z + 7700};
            double shape[3] = {23000, 36000, 51000};
            if (x >= 20 && x <= 120 && y >= 15 && y <= 90) shape[0] = 59000, shape[1] = 10000, shape[2] = 10000;
            if ((x - 170) * (x - 170) + (y - 110) * (y - 110) <= 2500) shape[0] = 7700, shape[1] = 51000, shape[2] = 15000;
            if (std::fabs((y - 180) + (x * 120.0 / 255.0)) < 2.0) shape[0] = 64000, shape[1] = 64000, shape[2] = 5000;
            if (x >= 60 && x <= 110 && y >= 120 && y <= 185) shape[0] = shape[1] = shape[2] = 5000;
            const double l = 32768 + blur[size_t(y) * kW + x];
            const double tex[3] = {l * 1.1 - 2500, l, l * 0.8 + 5000};
            for (int c = 0; c < 3; ++c) {
                v[0].rgb[i + c] = std::round(clamp16(ramp[c]));
                v[1].rgb[i + c] = shape[c];
                v[2].rgb[i + c] = std::round(clamp16(tex[c]));
                v[3].rgb[i + c] = std::round(clamp16(zone[c]));
            }
        }
    return v;
}

// PSNR over the pixels at least `margin` away from every edge.
template <class Px>
double psnr(const Picture& p, Px&& px, int margin) {
    double se = 0;
    size_t n = 0;
    for (int y = margin; y < kH - margin; ++y)
        for (int x = margin; x < kW - margin; ++x)
            for (int c = 0; c < 3; ++c) {
                const double d = double(px(x, y, c)) - p.rgb[(size_t(y) * kW + x) * 3 + size_t(c)];
                se += d * d, ++n;
            }
    return 10 * std::log10(65535.0 * 65535.0 / (se / double(n)));
}

TEST(Ahd16Quality, BesideLibRaw) {
    std::vector<uint16_t> tmp(size_t(30) * (kW + 6)), out(size_t(kW) * kH * 3);
    for (const Picture& p : pictures())
        for (int grid = 0; grid < 4; ++grid) {
            std::vector<uint16_t> m(size_t(kW) * kH);
            for (int y = 0; y < kH; ++y)
                for (int x = 0; x < kW; ++x)
                    m[size_t(y) * kW + x] =
                        uint16_t(p.rgb[(size_t(y) * kW + x) * 3 + size_t(mdm::index_of(mdm::letter(grid, x, y)))]);
            ASSERT_EQ(q4_kvriDemosaicAHD_16u_C1C3R(m.data(), {0, 0, kW, kH}, {kW, kH}, 2 * kW, out.data(), 6 * kW,
                                                   BayerGrid(grid), tmp.data(), 2 * (kW + 6)),
                      StatusOk);
            mdm::LibRawAhd peer;
            ASSERT_TRUE(peer.load(m.data(), kW, kH, grid));
            peer.run();
            auto ours = [&](int x, int y, int c) { return out[(size_t(y) * kW + x) * 3 + size_t(c)]; };
            auto theirs = [&](int x, int y, int c) { return peer.pixel(x, y)[c]; };
            for (int margin : {0, 6}) {
                const double a = psnr(p, ours, margin), b = psnr(p, theirs, margin);
                std::printf("%-10s grid %d margin %d: ours %.2f dB, LibRaw AHD %.2f dB\n", p.name.c_str(), grid,
                            margin, a, b);
                // the image edge is reflected by the strips, so the frame is compared by print only
                if (margin > 0) {
                    EXPECT_GE(a, b - 3.0) << p.name << " grid " << grid;
                }
            }
        }
}

}  // namespace
#endif
