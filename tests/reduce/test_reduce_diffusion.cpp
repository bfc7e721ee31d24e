// Error diffusion (Floyd-Steinberg, Jarvis-Judice-Ninke, Stucki) with and without
// noise: every type pair and layout against the model, and the documented
// worked values.
#include "reduce/reduce_fixture.h"

#include <xmmintrin.h>

namespace {

using mreduce::PairDesc;
using treduce::Case;
using treduce::Lay;
using treduce::Method;
using treduce::run_const;

constexpr Method kMethods[] = {Method::Floyd, Method::Jarvis, Method::Stucki};

// Every type pair, layout and method, with noise 0, 1, 50, 51 and 100.
TEST(ReduceBitsDiffusion, AllPairsAndLayoutsMatchModel) {
    treduce::sweep_pairs(2401, kMethods, {0, 1, 50, 51, 100});
}

// The same through the model (one channel).
std::vector<int64_t> model_const(const char* pair, Method m, int levels, mreduce::Elem e, int W, int H) {
    const PairDesc& p = mreduce::pairs()[size_t(treduce::pair_index(pair))];
    std::vector<int64_t> out(size_t(W * H));
    const mreduce::Channel ch{W, H, [&](int, int) { return e; },
                              [&](int x, int y, int64_t v) { out[size_t(y * W + x)] = v; }};
    if (m == Method::Floyd) mreduce::floyd_steinberg(p, ch, levels - 1, nullptr);
    else mreduce::jarvis_stucki(p, ch, levels - 1, treduce::dither_of(m), nullptr);
    return out;
}

mreduce::Elem I(int64_t v) { return {v, 0}; }
mreduce::Elem F(float v) { return {0, v}; }

TEST(ReduceBitsDiffusion, WorkedValues) {
    using V = std::vector<int64_t>;
    // Floyd-Steinberg, one row of four
    EXPECT_EQ(model_const("8u", Method::Floyd, 2, I(128), 4, 1), (V{255, 0, 255, 0}));
    EXPECT_EQ(run_const("8u", Lay::C1, Method::Floyd, 2, I(128), 4, 1), (V{255, 0, 255, 0}));
    EXPECT_EQ(model_const("32f8u", Method::Floyd, 2, F(0.5f), 4, 1), (V{0, 255, 0, 255}));
    EXPECT_EQ(run_const("32f8u", Lay::C1, Method::Floyd, 2, F(0.5f), 4, 1), (V{0, 255, 0, 255}));
    // 16u8u truncates its first sample's level 32767.5 to 127; 16s8u rounds it to 128
    EXPECT_EQ(model_const("16u8u", Method::Floyd, 3, I(32768), 1, 1), (V{127}));
    EXPECT_EQ(run_const("16u8u", Lay::C1, Method::Floyd, 3, I(32768), 1, 1), (V{127}));
    EXPECT_EQ(model_const("16s8u", Method::Floyd, 3, I(0), 1, 1), (V{128}));
    EXPECT_EQ(run_const("16s8u", Lay::C1, Method::Floyd, 3, I(0), 1, 1), (V{128}));
    // white and black images stay white and black; 256 levels keep an 8-bit image
    for (Method m : kMethods)
        for (int levels : {2, 3, 4, 7, 42, 255, 256}) {
            EXPECT_EQ(run_const("8u", Lay::C3, m, levels, I(255), 9, 5), V(size_t(9 * 3 * 5), 255));
            EXPECT_EQ(run_const("8u", Lay::C4, m, levels, I(0), 9, 5), V(size_t(9 * 4 * 5), 0));
            EXPECT_EQ(run_const("32f16s", Lay::C1, m, levels, F(1.0f), 9, 5), V(size_t(9 * 5), 32767));
            EXPECT_EQ(run_const("16s", Lay::C1, m, levels, I(-32768), 9, 5), V(size_t(9 * 5), -32768));
        }
    kvt::Seeded sd(2402);
    std::vector<uint8_t> src(40 * 6), dst(40 * 6);
    for (auto& b : src) b = uint8_t(sd.rng());
    alignas(64) static uint8_t buf[4096];
    for (int dt : {1, 2, 3}) {
        ASSERT_EQ(q4_kvriReduceBits_8u_C1R(src.data(), 40, dst.data(), 40, {40, 6}, 0, dt, 256, buf), StatusOk);
        EXPECT_EQ(dst, src) << dt;
    }
    // Stucki and Jarvis-Judice-Ninke, first row: error only from the left
    EXPECT_EQ(model_const("8u", Method::Stucki, 2, I(128), 4, 1), (V{255, 0, 255, 0}));
    EXPECT_EQ(run_const("8u", Lay::C1, Method::Jarvis, 2, I(128), 4, 1), model_const("8u", Method::Jarvis, 2, I(128), 4, 1));
}

// Non-finite float sources: NaN and -inf store black, +inf white, and none of
// them passes error on (the neighbours see what they would see next to black).
TEST(ReduceBitsDiffusion, NonFiniteFloatSources) {
    const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
    for (Method m : kMethods)
        for (int noise : {0, 100}) {
            float src[3] = {0.6f, nan, 0.6f}, ref[3] = {0.6f, -5.0f, 0.6f};
            float src2[3] = {0.6f, inf, 0.6f}, ref2[3] = {0.6f, 7.0f, 0.6f};
            float src3[3] = {0.6f, -inf, 0.6f};
            uint8_t a[3], b[3];
            alignas(64) static uint8_t buf[16384];
            const int dt = treduce::dither_of(m);
            ASSERT_EQ(q4_kvriReduceBits_32f8u_C1R(src, 12, a, 3, {3, 1}, noise, dt, 2, buf), StatusOk);
            ASSERT_EQ(q4_kvriReduceBits_32f8u_C1R(ref, 12, b, 3, {3, 1}, noise, dt, 2, buf), StatusOk);
            EXPECT_EQ(a[1], 0);
            EXPECT_EQ(std::vector<uint8_t>(a, a + 3), std::vector<uint8_t>(b, b + 3));
            ASSERT_EQ(q4_kvriReduceBits_32f8u_C1R(src3, 12, a, 3, {3, 1}, noise, dt, 2, buf), StatusOk);
            EXPECT_EQ(std::vector<uint8_t>(a, a + 3), std::vector<uint8_t>(b, b + 3));
            ASSERT_EQ(q4_kvriReduceBits_32f8u_C1R(src2, 12, a, 3, {3, 1}, noise, dt, 2, buf), StatusOk);
            ASSERT_EQ(q4_kvriReduceBits_32f8u_C1R(ref2, 12, b, 3, {3, 1}, noise, dt, 2, buf), StatusOk);
            EXPECT_EQ(a[1], 255);
            EXPECT_EQ(std::vector<uint8_t>(a, a + 3), std::vector<uint8_t>(b, b + 3));
        }
}

// Channels are independent passes: three equal planes in C3 (and four in C4)
// give equal outputs, with and without noise.
TEST(ReduceBitsDiffusion, EqualChannelsEqualOutputs) {
    kvt::Seeded sd(2403);
    const int W = 23, H = 7;
    std::vector<float> plane(W * H);
    for (auto& v : plane) v = std::uniform_real_distribution<float>(0, 1)(sd.rng);
    static std::vector<uint8_t> buf(1 << 16);
    for (Method m : kMethods)
        for (int noise : {0, 60})
            for (Lay lay : {Lay::C3, Lay::C4}) {
                const int pix = treduce::lay_pix(lay);
                std::vector<float> src(size_t(W * H * pix));
                for (int i = 0; i < W * H; ++i)
                    for (int c = 0; c < pix; ++c) src[size_t(i * pix + c)] = plane[size_t(i)];
                std::vector<uint16_t> dst(size_t(W * H * pix));
                auto f = lay == Lay::C3 ? q4_kvriReduceBits_32f16u_C3R : q4_kvriReduceBits_32f16u_C4R;
                ASSERT_EQ(f(src.data(), W * pix * 4, dst.data(), W * pix * 2, {W, H}, noise, treduce::dither_of(m), 5,
                            buf.data()),
                          StatusOk);
                for (int i = 0; i < W * H; ++i)
                    for (int c = 1; c < pix; ++c) ASSERT_EQ(dst[size_t(i * pix + c)], dst[size_t(i * pix)]) << i;
            }
}

// A null buffer fails before anything is written; the buffer content before the
// call does not matter and equal calls give equal output.
TEST(ReduceBitsDiffusion, BufferRules) {
    kvt::Seeded sd(2404);
    const int W = 19, H = 4;
    std::vector<uint16_t> src(W * H * 4);
    for (auto& v : src) v = uint16_t(sd.rng());
    for (Method m : kMethods)
        for (int noise : {0, 1, 100}) {
            std::vector<uint8_t> dst(W * H * 4, 0x33);
            EXPECT_EQ(q4_kvriReduceBits_16u8u_AC4R(src.data(), W * 8, dst.data(), W * 4, {W, H}, noise,
                                                   treduce::dither_of(m), 7, nullptr),
                      StatusNullPointer);
            for (uint8_t b : dst) ASSERT_EQ(b, 0x33);
            int size = 0;
            ASSERT_EQ(q4_kvriReduceBitsGetBufferSize(4, {W, H}, noise, treduce::dither_of(m), &size), StatusOk);
            std::vector<uint8_t> first;
            for (int a : {0, 1, 17, 63}) {
                treduce::Scratch buf(size_t(size), a, sd.rng);
                ASSERT_EQ(q4_kvriReduceBits_16u8u_AC4R(src.data(), W * 8, dst.data(), W * 4, {W, H}, noise,
                                                       treduce::dither_of(m), 7, buf.get()),
                          StatusOk);
                EXPECT_TRUE(buf.outside_intact());
                if (first.empty()) first = dst;
                else EXPECT_EQ(dst, first);
            }
            for (int i = 3; i < W * H * 4; i += 4) ASSERT_EQ(dst[size_t(i)], 0x33) << "alpha kept";
        }
}

// Floyd-Steinberg to two levels beside ImageMagick's -dither FloydSteinberg with
// a black and white palette, on gray ramps: the same share of white pixels
// within 1 percentage point, and both keep the mean within 1% of full scale.
// Not bit for bit: the peer's scan order and arithmetic are its own.
TEST(ReduceBitsDiffusion, FloydSteinbergCrossCheck) {
    const char* tool = treduce::magick_tool();
    if (!tool) GTEST_SKIP() << "ImageMagick not installed";
    const std::string dir = ::testing::TempDir();
    const std::string pal = dir + "reduce_pal.pgm";
    treduce::write_pgm(pal, {0, 255}, 2, 1);
    const int W = 256, H = 64;
    for (int lo : {0, 40, 100})
        for (int hi : {255, 180, 120}) {
            std::vector<uint8_t> img(size_t(W) * H), got(img.size());
            for (int y = 0; y < H; ++y)
                for (int x = 0; x < W; ++x) img[size_t(y * W + x)] = uint8_t(lo + (hi - lo) * x / (W - 1));
            const std::vector<uint8_t> peer =
                treduce::magick_gray(tool, img, W, H, "-dither FloydSteinberg -remap " + pal, "reduce_fs");
            ASSERT_EQ(peer.size(), img.size());
            static std::vector<uint8_t> buf(1 << 14);
            ASSERT_EQ(q4_kvriReduceBits_8u_C1R(img.data(), W, got.data(), W, {W, H}, 0, 1, 2, buf.data()), StatusOk);
            double mean = 0, whiteGot = 0, whitePeer = 0, meanGot = 0, meanPeer = 0;
            for (size_t i = 0; i < img.size(); ++i) {
                mean += img[i];
                meanGot += got[i];
                meanPeer += peer[i];
                whiteGot += got[i] == 255;
                whitePeer += peer[i] == 255;
            }
            const double n = double(img.size());
            EXPECT_NEAR(whiteGot / n, whitePeer / n, 0.01) << lo << ".." << hi;
            EXPECT_NEAR(meanGot / n / 255, mean / n / 255, 0.01) << lo << ".." << hi;
            EXPECT_NEAR(meanPeer / n / 255, mean / n / 255, 0.01) << lo << ".." << hi;
        }
}

// Every operation rounds in the caller's rounding mode: library and model agree
// under each of the four modes, for every type pair, layout and method.
TEST(ReduceBitsDiffusion, EveryRoundingMode) {
    struct Restore {
        unsigned mode = _MM_GET_ROUNDING_MODE();
        ~Restore() { _MM_SET_ROUNDING_MODE(mode); }
    } restore;
    kvt::Seeded sd(2406);
    const Method all[] = {Method::None, Method::Ordered, Method::OrderedNoise, Method::Floyd, Method::Jarvis,
                          Method::Stucki};
    int k = 0;
    for (unsigned mode : {_MM_ROUND_DOWN, _MM_ROUND_UP, _MM_ROUND_TOWARD_ZERO, _MM_ROUND_NEAREST})
        for (int pi = 0; pi < 8; ++pi) {
            const PairDesc& p = mreduce::pairs()[size_t(pi)];
            const auto lv = treduce::level_list(p);
            for (Lay lay : treduce::kLays)
                for (Method m : all) {
                    ++k;
                    Case r{pi, lay, m, 13 + k % 7, 3, lv[size_t(k) % lv.size()] - 1, 1 + k % 100,
                           {p.srcSize() * (k % 3), k % 16, false, false}, {0, 0, (k & 1) != 0, false}};
                    if (lay == Lay::C1 && p.src == mreduce::Kind::U8) r.width = 300, r.height = 15;  // tables too
                    _MM_SET_ROUNDING_MODE(mode);
                    treduce::check_run(r, sd.rng);
                    _MM_SET_ROUNDING_MODE(restore.mode);
                    if (HasFailure()) return;
                }
        }
}

}  // namespace
