// YCbCr 4:2:0 and packed 4:2:2 to RGB against OpenCV's BT.601 conversions, within
// 2 on every sample: a check of matrix, range, byte order and chroma siting that
// does not depend on our own reading of the fixed-point forms.
#include <gtest/gtest.h>

#include <kvrcc.h>

#include <cstdlib>
#include <functional>
#include <random>
#include <vector>

#ifdef KVRCC_HAVE_OPENCV
#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>

#include <kvrcc_impl.h>


namespace {

constexpr int kAlpha = 255;  // OpenCV's alpha

// Random luma at or above 16 and random chroma.
void fill(std::vector<uint8_t>& v, std::mt19937& rng, bool luma) {
    for (auto& b : v) b = uint8_t(luma ? 16 + rng() % 240 : rng() % 256);
}

::testing::AssertionResult within2(const cv::Mat& want, const std::vector<uint8_t>& got) {
    const uint8_t* w = want.ptr<uint8_t>();
    for (size_t i = 0; i < got.size(); ++i)
        if (std::abs(int(w[i]) - int(got[i])) > 2)
            return ::testing::AssertionFailure() << "byte " << i << ": got " << int(got[i]) << ", OpenCV " << int(w[i]);
    return ::testing::AssertionSuccess();
}

// Planar 4:2:0: OpenCV takes Y then U, V (I420) or V, U (YV12) in one buffer.
struct Case420 {
    const char* name;
    int code;
    bool yv12;  // chroma planes V, U
    int bytes;
    std::function<Status(const uint8_t* const*, const int*, uint8_t*, int, ImageSize)> ours;
};

TEST(YCbCr601InvPeer, Planar420MatchesOpenCV) {
    cv::setNumThreads(1);
    std::mt19937 rng(420);
    const Case420 cases[] = {
        {"I420 RGB", cv::COLOR_YUV2RGB_I420, false, 3, q4_kvriYCbCr420ToRGB_8u_P3C3R},
        {"I420 BGR", cv::COLOR_YUV2BGR_I420, false, 3, q4_kvriYCbCr420ToBGR_8u_P3C3R},
        {"I420 BGRA", cv::COLOR_YUV2BGRA_I420, false, 4,
         [](auto s, auto st, auto d, int ds, ImageSize r) { return q4_kvriYCbCr420ToBGR_8u_P3C4R(s, st, d, ds, r, kAlpha); }},
        {"YV12 RGBA", cv::COLOR_YUV2RGBA_YV12, true, 4,
         [](auto s, auto st, auto d, int ds, ImageSize r) { return q4_kvriYCrCb420ToRGB_8u_P3C4R(s, st, d, ds, r, kAlpha); }},
    };
    for (const auto& c : cases) {
        for (auto [w, h] : {std::pair{2, 2}, {16, 4}, {38, 6}, {64, 2}, {130, 8}}) {
            SCOPED_TRACE(testing::Message() << c.name << " " << w << "x" << h);
            const int cw = w / 2, ch = h / 2;
            std::vector<uint8_t> buf(size_t(w) * h + 2 * size_t(cw) * ch);
            uint8_t* y = buf.data();
            uint8_t* u = y + size_t(w) * h;
            uint8_t* v = u + size_t(cw) * ch;
            std::vector<uint8_t> luma(size_t(w) * h), chroma(2 * size_t(cw) * ch);
            fill(luma, rng, true);
            fill(chroma, rng, false);
            std::copy(luma.begin(), luma.end(), y);
            std::copy(chroma.begin(), chroma.end(), u);
            // The buffer's planes in its own order: Y, Cb, Cr for I420, Y, Cr, Cb for
            // YV12, as the YCbCr and YCrCb functions take them.
            const uint8_t* planes[3] = {y, u, v};
            const int steps[3] = {w, cw, cw};
            cv::Mat src(h * 3 / 2, w, CV_8UC1, buf.data()), want;
            cv::cvtColor(src, want, c.code);
            std::vector<uint8_t> got(size_t(w) * h * c.bytes);
            ASSERT_EQ(c.ours(planes, steps, got.data(), w * c.bytes, {w, h}), StatusOk);
            EXPECT_TRUE(within2(want, got));
        }
    }
}

// Packed 4:2:2: YUY2 is Y0 Cb Y1 Cr, YVYU Y0 Cr Y1 Cb, UYVY Cb Y0 Cr Y1.
struct Case422 {
    const char* name;
    int code;
    int lumaByte;  // 0 or 1
    int bytes;     // 3, 4, or 1 for planes
    std::function<Status(const uint8_t*, int, uint8_t*, int, ImageSize)> ours;
};

template <auto Fn>
Status with_alpha(const uint8_t* s, int ss, uint8_t* d, int ds, ImageSize r) { return Fn(s, ss, d, ds, r, kAlpha); }

TEST(YCbCr601InvPeer, Packed422MatchesOpenCV) {
    cv::setNumThreads(1);
    std::mt19937 rng(422);
    const Case422 cases[] = {
        {"YUY2 RGB", cv::COLOR_YUV2RGB_YUY2, 0, 3, q4_kvriYCbCr422ToRGB_8u_C2C3R},
        {"YUY2 BGR", cv::COLOR_YUV2BGR_YUY2, 0, 3, q4_kvriYCbCr422ToBGR_8u_C2C3R},
        {"YUY2 BGRA", cv::COLOR_YUV2BGRA_YUY2, 0, 4, with_alpha<q4_kvriYCbCr422ToBGR_8u_C2C4R>},
        {"YUY2 RGBA", cv::COLOR_YUV2RGBA_YUY2, 0, 4, with_alpha<q4_kvriYCbCr422ToRGB_8u_C2C4R>},
        {"YVYU RGB", cv::COLOR_YUV2RGB_YVYU, 0, 3, q4_kvriYCrCb422ToRGB_8u_C2C3R},
        {"YVYU BGR", cv::COLOR_YUV2BGR_YVYU, 0, 3, q4_kvriYCrCb422ToBGR_8u_C2C3R},
        {"YVYU BGRA", cv::COLOR_YUV2BGRA_YVYU, 0, 4, with_alpha<q4_kvriYCrCb422ToBGR_8u_C2C4R>},
        {"YVYU RGBA", cv::COLOR_YUV2RGBA_YVYU, 0, 4, with_alpha<q4_kvriYCrCb422ToRGB_8u_C2C4R>},
        {"UYVY RGB", cv::COLOR_YUV2RGB_UYVY, 1, 3, q4_kvriCbYCr422ToRGB_8u_C2C3R},
        {"YUY2 planes", cv::COLOR_YUV2RGB_YUY2, 0, 1,
         [](const uint8_t* s, int ss, uint8_t* d, int ds, ImageSize r) {
             // Planes R, G, B one after the other, interleaved below for the comparison.
             uint8_t* const p[3] = {d, d + size_t(ds) * r.height, d + 2 * size_t(ds) * r.height};
             return q4_kvriYCbCr422ToRGB_8u_C2P3R(s, ss, p, ds, r);
         }},
        {"YVYU planes", cv::COLOR_YUV2RGB_YVYU, 0, 1,
         [](const uint8_t* s, int ss, uint8_t* d, int ds, ImageSize r) {
             uint8_t* const p[3] = {d, d + size_t(ds) * r.height, d + 2 * size_t(ds) * r.height};
             return q4_kvriYCrCb422ToRGB_8u_C2P3R(s, ss, p, ds, r);
         }},
    };
    for (const auto& c : cases) {
        for (auto [w, h] : {std::pair{2, 1}, {16, 3}, {38, 2}, {64, 2}, {130, 4}}) {
            SCOPED_TRACE(testing::Message() << c.name << " " << w << "x" << h);
            std::vector<uint8_t> src(size_t(2) * w * h);
            for (size_t i = 0; i < src.size(); ++i) src[i] = uint8_t(int(i % 2) == c.lumaByte ? 16 + rng() % 240 : rng() % 256);
            cv::Mat in(h, w, CV_8UC2, src.data()), want;
            cv::cvtColor(in, want, c.code);
            if (c.bytes == 1) {
                std::vector<uint8_t> planes(size_t(3) * w * h), got(size_t(3) * w * h);
                ASSERT_EQ(c.ours(src.data(), 2 * w, planes.data(), w, {w, h}), StatusOk);
                for (size_t i = 0; i < size_t(w) * h; ++i)
                    for (size_t k = 0; k < 3; ++k) got[3 * i + k] = planes[k * size_t(w) * h + i];
                EXPECT_TRUE(within2(want, got));
                continue;
            }
            std::vector<uint8_t> got(size_t(w) * h * c.bytes);
            ASSERT_EQ(c.ours(src.data(), 2 * w, got.data(), w * c.bytes, {w, h}), StatusOk);
            EXPECT_TRUE(within2(want, got));
        }
    }
}

}  // namespace

#else
TEST(YCbCr601InvPeer, OpenCVNotInstalled) { GTEST_SKIP() << "OpenCV not found"; }
#endif
