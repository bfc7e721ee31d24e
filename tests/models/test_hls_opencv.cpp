// HLS and the LUV inverse against OpenCV where it is installed: an independent
// implementation of the same models catches a wrong scale, hue offset or
// channel order that a model written beside the kernels could share.
#include "model_luv_inv.h"
#include "peer_opencv.h"

namespace {

#ifdef KVRCC_HAVE_OPENCV

// One row of every 8-bit colour (or of every 8-bit code triple).
std::vector<uint8_t> every_triple() {
    std::vector<uint8_t> v(size_t(3) << 24);
    for (uint32_t c = 0; c < (1u << 24); ++c) {
        v[3 * size_t(c)] = uint8_t(c >> 16);
        v[3 * size_t(c) + 1] = uint8_t(c >> 8);
        v[3 * size_t(c) + 2] = uint8_t(c);
    }
    return v;
}

int hue_distance(int a, int b, int turn) {
    const int d = std::abs(a - b) % turn;
    return std::min(d, turn - d);
}

TEST(HlsOpenCV, Float32WithinOneMillionth) {
    cv::setNumThreads(1);
    const int n = 1 << 18;
    kvt::Seeded sd(31);
    std::uniform_real_distribution<float> u(0.f, 1.f);
    std::vector<float> src(size_t(n) * 3), ours(src.size());
    for (float& f : src) f = u(sd.rng);
    ASSERT_EQ(q4_kvriRGBToHLS_32f_C3R(src.data(), 12 * n, ours.data(), 12 * n, {n, 1}), StatusOk);
    cv::Mat in(1, n, CV_32FC3, src.data()), theirs;
    cv::cvtColor(in, theirs, cv::COLOR_RGB2HLS);
    const float* t = theirs.ptr<float>();
    for (int i = 0; i < n; ++i) {
        float dh = std::fabs(ours[3 * size_t(i)] - t[3 * size_t(i)] / 360.f);
        dh = std::min(dh, 1.f - dh);
        ASSERT_LE(dh, 1e-6f) << i;
        ASSERT_NEAR(ours[3 * size_t(i) + 1], t[3 * size_t(i) + 1], 1e-6f) << i;
        ASSERT_NEAR(ours[3 * size_t(i) + 2], t[3 * size_t(i) + 2], 1e-6f) << i;
    }
}

// Every colour: H within 1 (2 where the path truncates) after mapping the
// peer's 256-step turn to ours, L and S within 1, in blocks and single pixels.
TEST(HlsOpenCV, EightBitEveryColour) {
    cv::setNumThreads(1);
    const std::vector<uint8_t> src = every_triple();
    const int n = 1 << 24;
    cv::Mat in(1, n, CV_8UC3, const_cast<uint8_t*>(src.data())), theirs;
    cv::cvtColor(in, theirs, cv::COLOR_RGB2HLS_FULL);
    std::vector<uint8_t> ours(src.size());
    for (int pass = 0; pass < 2; ++pass) {
        const bool block = pass == 0;  // one long row of 8-pixel blocks, or rows of 7 single pixels
        const int w = block ? n : 7;
        for (int x = 0; x < n; x += w) {
            const int ww = std::min(w, n - x);
            ASSERT_EQ(q4_kvriRGBToHLS_8u_C3R(&src[3 * size_t(x)], 3 * ww, &ours[3 * size_t(x)], 3 * ww, {ww, 1}), StatusOk);
        }
        int worst[3] = {0, 0, 0};
        for (size_t i = 0; i < size_t(n); ++i) {
            const uint8_t* o = &ours[3 * i];
            const uint8_t* t = theirs.data + 3 * i;
            const int theirH = int(std::lround(t[0] * 255.0 / 256.0));
            worst[0] = std::max(worst[0], hue_distance(o[0], theirH, 255));
            worst[1] = std::max(worst[1], std::abs(o[1] - t[1]));
            worst[2] = std::max(worst[2], std::abs(o[2] - t[2]));
        }
        EXPECT_LE(worst[0], block ? 1 : 2) << (block ? "blocks" : "single pixels");
        EXPECT_LE(worst[1], 1);
        EXPECT_LE(worst[2], 1);
    }
}

// LUV codes of every linear RGB colour (the peer's forward conversion) back to
// RGB: within 1 of the peer's linear inverse wherever the code triple decodes
// into the gamut (for very dark colours the rounded u and v codes fall outside
// it, and the two implementations limit such colours differently).
TEST(HlsOpenCV, LuvInverse8uWithinOne) {
    cv::setNumThreads(1);
    const std::vector<uint8_t> rgb = every_triple();
    const int n = 1 << 24;
    cv::Mat luv;
    cv::cvtColor(cv::Mat(1, n, CV_8UC3, const_cast<uint8_t*>(rgb.data())), luv, cv::COLOR_LRGB2Luv);
    const std::vector<uint8_t> src(luv.data, luv.data + size_t(3) * n);
    cv::Mat in(1, n, CV_8UC3, const_cast<uint8_t*>(src.data())), theirs;
    cv::cvtColor(in, theirs, cv::COLOR_Luv2LRGB);
    std::vector<uint8_t> ours(src.size());
    ASSERT_EQ(q4_kvriLUVToRGB_8u_C3R(src.data(), 3 * n, ours.data(), 3 * n, {n, 1}), StatusOk);
    int worst = 0;
    size_t at = 0, compared = 0;
    for (size_t i = 0; i < size_t(n); ++i) {
        const uint8_t* c = &src[3 * i];
        const auto t = mluv::textbook(c[0] * 100.0 / 255, c[1] * 354.0 / 255 - 134, c[2] * 262.0 / 255 - 140);
        bool inGamut = true;
        for (double v : t) inGamut &= v * 255 >= -0.5 && v * 255 <= 255.5;
        if (!inGamut) continue;
        ++compared;
        for (int k = 0; k < 3; ++k) {
            const int d = std::abs(int(ours[3 * i + k]) - int(theirs.data[3 * i + k]));
            if (d > worst) worst = d, at = i;
        }
    }
    EXPECT_GT(compared, size_t(n) / 2);
    EXPECT_LE(worst, 1) << "at " << +src[3 * at] << "," << +src[3 * at + 1] << "," << +src[3 * at + 2];
}

#else
TEST(HlsOpenCV, NotInstalled) { GTEST_SKIP() << "OpenCV not found"; }
#endif

}  // namespace
