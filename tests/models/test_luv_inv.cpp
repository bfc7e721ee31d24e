// LUV to RGB: every form against the model (blocks and the pixels that finish a
// row) over the sweep and over dense rows of realistic values, the worked
// values, and the saturation of results beyond the 32-bit range.
#include "model_luv_inv.h"
#include "runner.h"

#include "models/kernels_luv_inv.h"

namespace {

using tdl::A3;

template <class T>
struct Case {
    const char* name;
    tdl::Export<T> fn;
    int ch;
    bool bgr;
    bool blocks;
    mluv::Form form;
};

template <class T>
tdl::Model<T> model_of(const Case<T>& c) {
    return [c](const T* in, bool block) {
        constexpr int off = std::is_same_v<T, int16_t> ? 32768 : 0;
        const float l = float(in[0]) + off, u = float(in[1]) + off, v = float(in[2]) + off;
        const mluv::Out o = block && c.blocks ? mluv::block(c.form, l, u, v) : mluv::single(c.form, l, u, v);
        A3<T> r;
        for (int k = 0; k < 3; ++k) {
            const int src = c.bgr ? 2 - k : k;
            if constexpr (std::is_floating_point_v<T>) r[k] = o.f[src];
            else r[k] = T(o.code[src] - off);
        }
        return r;
    };
}

// Source elements by channel: L, u, v over their ranges (codes or values).
template <class T>
std::function<T(std::mt19937&)> realistic(int ch) {
    auto k = std::make_shared<int>(0);
    return [k, ch](std::mt19937& r) {
        const int c = (*k)++ % ch;
        if constexpr (std::is_floating_point_v<T>) {
            std::uniform_real_distribution<float> L(0.f, 100.f), u(-134.f, 220.f), v(-140.f, 122.f);
            return c == 0 ? L(r) : c == 1 ? u(r) : v(r);
        } else {
            return T(r());
        }
    };
}

constexpr int kNoBlocks = 1 << 30;

template <class T>
void run(const Case<T>& c) {
    const auto m = model_of(c);
    const int block = c.blocks ? 4 : kNoBlocks;
    tdl::sweep<T>(c.fn, c.ch, block, m);
    tdl::dense<T>(c.fn, c.ch, 4, m, 1 << 16, 9, realistic<T>(c.ch));
}

const Case<uint8_t> k8[] = {
    {"RGB_C3R", q4_kvriLUVToRGB_8u_C3R, 3, false, true, mluv::k8c3},
    {"BGR_C3R", q4_kvriLUVToBGR_8u_C3R, 3, true, true, mluv::k8c3},
    {"RGB_AC4R", q4_kvriLUVToRGB_8u_AC4R, 4, false, true, mluv::k8c4},
};
const Case<uint16_t> k16u[] = {
    {"RGB_C3R", q4_kvriLUVToRGB_16u_C3R, 3, false, true, mluv::k16},
    {"RGB_AC4R", q4_kvriLUVToRGB_16u_AC4R, 4, false, true, mluv::k16},
};
const Case<int16_t> k16s[] = {
    {"RGB_C3R", q4_kvriLUVToRGB_16s_C3R, 3, false, true, mluv::k16},
    {"RGB_AC4R", q4_kvriLUVToRGB_16s_AC4R, 4, false, true, mluv::k16},
};
const Case<float> k32f[] = {
    {"RGB_C3R", q4_kvriLUVToRGB_32f_C3R, 3, false, true, mluv::kFloat},
    {"BGR_C3R", q4_kvriLUVToBGR_32f_C3R, 3, true, true, mluv::kFloat},
    {"RGB_AC4R", q4_kvriLUVToRGB_32f_AC4R, 4, false, false, mluv::kFloat},
};
[[maybe_unused]] const bool kSweeps = tdl::register_sweeps("Forms/Luv8", k8, run<uint8_t>) &&
                                      tdl::register_sweeps("Forms/Luv16u", k16u, run<uint16_t>) &&
                                      tdl::register_sweeps("Forms/Luv16s", k16s, run<int16_t>) &&
                                      tdl::register_sweeps("Forms/Luv32f", k32f, run<float>);

TEST(LuvInverse, WorkedValues) {
    // An 8-bit L code of 0 is black in blocks and single pixels alike.
    for (auto fn : {q4_kvriLUVToRGB_8u_C3R, q4_kvriLUVToBGR_8u_C3R, q4_kvriLUVToRGB_8u_AC4R}) {
        const int ch = fn == q4_kvriLUVToRGB_8u_AC4R ? 4 : 3;
        for (uint8_t u : {0, 97, 255})
            for (uint8_t v : {0, 136, 255}) {
                const auto r = tdl::first_last<uint8_t>(fn, ch, 5, {0, u, v});
                EXPECT_EQ(r[0], (A3<uint8_t>{0, 0, 0}));
                EXPECT_EQ(r[1], (A3<uint8_t>{0, 0, 0}));
            }
        // Single pixel: R and B limited from above.
        EXPECT_EQ(tdl::first_last<uint8_t>(fn, ch, 1, {255, 97, 136})[0], (A3<uint8_t>{255, 254, 255}));
    }
    // 16s black.
    for (auto fn : {q4_kvriLUVToRGB_16s_C3R, q4_kvriLUVToRGB_16s_AC4R}) {
        const int ch = fn == q4_kvriLUVToRGB_16s_C3R ? 3 : 4;
        const auto r = tdl::first_last<int16_t>(fn, ch, 5, {-32768, 0, 0});
        EXPECT_EQ(r[1], (A3<int16_t>{-32768, -32768, -32768}));
        for (int k = 0; k < 3; ++k) EXPECT_LE(r[0][k], -32768 + 8);
    }
    // Float L below 9e-5: exactly black among the last pixels, about 1e-7 in a block.
    const auto f = tdl::first_last<float>(q4_kvriLUVToRGB_32f_C3R, 3, 5, {5e-5f, 0.f, 0.f});
    EXPECT_EQ(f[1], (A3<float>{0, 0, 0}));
    for (int k = 0; k < 3; ++k) EXPECT_LE(f[0][k], 1e-6f);
    // L at the segment threshold: the cube segment in single pixels (also where
    // the four-channel float form takes four at a time), the linear one in blocks.
    for (int w : {1, 4, 5}) {
        const A3<float> in{7.9996247f, 20.f, -10.f};
        const auto r = tdl::first_last<float>(q4_kvriLUVToRGB_32f_AC4R, 4, w, in);
        EXPECT_EQ(r[0], mluv::single(mluv::kFloat, in[0], in[1], in[2]).f);
        EXPECT_EQ(r[1], r[0]);
        const auto c = tdl::first_last<float>(q4_kvriLUVToRGB_32f_C3R, 3, w, in);
        const auto single = mluv::single(mluv::kFloat, in[0], in[1], in[2]).f;
        const auto block = mluv::block(mluv::kFloat, in[0], in[1], in[2]).f;
        EXPECT_EQ(c[1], w % 4 ? single : block);
        EXPECT_EQ(c[0], w >= 4 ? block : single);
    }
    // White and an out-of-gamut colour, clamped in every column.
    for (int w : {4, 5, 1}) {
        const auto wh = tdl::first_last<float>(q4_kvriLUVToRGB_32f_C3R, 3, w, {100.f, 0.f, 0.f});
        for (int i = 0; i < 2; ++i)
            for (int k = 0; k < 3; ++k) EXPECT_NEAR(wh[i][k], 1.f, 2e-4f);
        const auto og = tdl::first_last<float>(q4_kvriLUVToBGR_32f_C3R, 3, w, {60.f, 200.f, -120.f});
        for (int i = 0; i < 2; ++i)
            for (int k = 0; k < 3; ++k) {
                EXPECT_GE(og[i][k], 0.f);
                EXPECT_LE(og[i][k], 1.f);
            }
    }
}

// v' just above the guard gives the largest sums of any 16-bit input (about
// 1.2e9, within reach of the 32-bit limit): they saturate to the top code when
// positive and to 0 when negative, in blocks and single pixels.
TEST(LuvInverse, LargeSumsSaturate) {
    std::vector<uint16_t> px;
    for (int cl = 1; cl < 24000; cl += 3) {
        // v' = v / (13 L) + vn is 0 near this v code
        const float L = (float(cl) * 100.f) / 65535.f;
        const int cv0 = int(((-0.4683422 * 13 * L) + 140) * 65535 / 262);
        for (int cv = cv0 - 40; cv <= cv0 + 40; ++cv)
            for (int cu : {0, 65535})
                if (cv >= 0 && cv < 65536) px.insert(px.end(), {uint16_t(cl), uint16_t(cu), uint16_t(cv)});
    }
    const int n = int(px.size() / 3) / 12 * 12;
    std::vector<uint16_t> dst(size_t(n) * 3);
    int huge = 0;
    for (int pass = 0; pass < 2; ++pass) {
        const bool block = pass == 0;
        const int w = block ? n : 3;  // one row of blocks, or rows of three single pixels
        for (int x = 0; x < n; x += w)
            ASSERT_EQ(q4_kvriLUVToRGB_16u_C3R(&px[size_t(x) * 3], 6 * w, &dst[size_t(x) * 3], 6 * w, {w, 1}), StatusOk);
        for (int i = 0; i < n; ++i) {
            const uint16_t* in = &px[size_t(i) * 3];
            const mluv::Out o = block ? mluv::block(mluv::k16, in[0], in[1], in[2]) : mluv::single(mluv::k16, in[0], in[1], in[2]);
            for (int k = 0; k < 3; ++k) {
                ASSERT_EQ(dst[size_t(i) * 3 + k], o.code[k]) << in[0] << "," << in[1] << "," << in[2] << " block " << block;
                if (std::fabs(o.raw[k]) < 1e8) continue;
                ++huge;
                ASSERT_EQ(dst[size_t(i) * 3 + k], o.raw[k] > 0 ? 65535 : 0);
            }
        }
    }
    EXPECT_GT(huge, 100);  // the search reached the guard
}

// Against the textbook formula: the single pixels in double-precision terms.
TEST(LuvInverse, FloatCloseToTextbook) {
    kvt::Seeded sd(4);
    std::uniform_real_distribution<float> L(1.f, 100.f), u(-80.f, 80.f), v(-80.f, 80.f);
    for (int n = 0; n < 20000; ++n) {
        const A3<float> in{L(sd.rng), u(sd.rng), v(sd.rng)};
        const auto t = mluv::textbook(in[0], in[1], in[2]);
        const auto r = tdl::first_last<float>(q4_kvriLUVToRGB_32f_C3R, 3, 5, in);
        for (int i = 0; i < 2; ++i)
            for (int k = 0; k < 3; ++k) {
                const double want = std::clamp(t[k], 0.0, 1.0);
                ASSERT_NEAR(r[i][k], want, 2e-4 * (1 + std::fabs(t[k]))) << in[0] << "," << in[1] << "," << in[2];
            }
    }
}

}  // namespace
