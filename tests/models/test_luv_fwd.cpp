// RGB to LUV: the worked values through each path, the model itself on them,
// every export against the model over the sweep, every 8-bit colour through both
// paths, float inputs beyond 0..1, byte steps, and the status table.
#include "model_luv_fwd.h"
#include "runner.h"

#include "models/kernels_luv_fwd.h"

#include <cmath>
#include <limits>

namespace {

using tdl::A3;
using U3 = A3<uint16_t>;

// ---- worked values
TEST(LuvFwd, WorkedValues8u) {
    const tdl::Worked<uint8_t> cases[] = {
        {"black", q4_kvriRGBToLUV_8u_C3R, 3, {0, 0, 0}, {0, 97, 136}},
        {"white", q4_kvriRGBToLUV_8u_C3R, 3, {255, 255, 255}, {255, 97, 136}},
        {"black bgr", q4_kvriBGRToLUV_8u_C3R, 3, {0, 0, 0}, {0, 97, 136}},
        {"white bgr", q4_kvriBGRToLUV_8u_C3R, 3, {255, 255, 255}, {255, 97, 136}},
        {"white ac4", q4_kvriRGBToLUV_8u_AC4R, 4, {255, 255, 255}, {255, 97, 136}},
        {"black ac4", q4_kvriRGBToLUV_8u_AC4R, 4, {0, 0, 0}, {0, 97, 136}},
    };
    for (const auto& c : cases) tdl::check_worked(c);
    // every gray gives U = 97, V = 136, in the model and in both paths
    for (int v = 0; v < 256; ++v) {
        const uint8_t g = uint8_t(v);
        for (auto fn : {q4_kvriRGBToLUV_8u_C3R, q4_kvriBGRToLUV_8u_C3R}) {
            const auto r = tdl::first_last<uint8_t>(fn, 3, 5, {g, g, g});
            for (int p = 0; p < 2; ++p) EXPECT_EQ((std::array<int, 2>{r[p][1], r[p][2]}), (std::array<int, 2>{97, 136})) << v;
        }
        const mluv::C3 m = mluv::luv8u(v, v, v, true);
        EXPECT_EQ(m[1], 97);
        EXPECT_EQ(m[2], 136);
    }
    EXPECT_EQ(mluv::luv8u(255, 255, 255, false), (mluv::C3{255, 97, 136}));
}

// 16-bit worked values in a block (pixel 0 of a row of 5) and in the pixel that
// finishes the row (pixel 4); a negative expected channel is not checked.
TEST(LuvFwd, WorkedValues16u) {
    struct Case {
        const char* what;
        int ch;
        A3<int> in, block, single;
    };
    const Case cases[] = {
        {"white c3", 3, {65535, 65535, 65535}, {65534, 24807, 35019}, {65535, 24807, 35019}},
        {"white ac4", 4, {65535, 65535, 65535}, {65534, 24807, 35019}, {65534, 24807, 35019}},
        {"black c3", 3, {0, 0, 0}, {0, 24807, 35019}, {0, 24807, 35019}},
        {"black ac4", 4, {0, 0, 0}, {0, 24807, 35019}, {0, 24807, 35019}},
        {"red c3", 3, {65535, 0, 0}, {34891, 57207, 44462}, {34891, 57207, 44462}},
        {"red ac4", 4, {65535, 0, 0}, {34891, 57207, 44462}, {34891, 57207, 44462}},
        {"blue c3", 3, {0, 0, 65535}, {21164, 23066, -1}, {21165, 23066, -1}},
        {"blue ac4", 4, {0, 0, 65535}, {21164, 23066, -1}, {21164, 23065, -1}},
        {"gray 580", 3, {580, 580, 580}, {5239, -1, -1}, {5239, -1, -1}},
        {"gray 581", 3, {581, 581, 581}, {5249, -1, -1}, {5250, -1, -1}},
    };
    for (const Case& c : cases) {
        const U3 in{uint16_t(c.in[0]), uint16_t(c.in[1]), uint16_t(c.in[2])};
        const auto r =
            tdl::first_last<uint16_t>(c.ch == 3 ? q4_kvriRGBToLUV_16u_C3R : q4_kvriRGBToLUV_16u_AC4R, c.ch, 5, in);
        const mluv::C3 mb = mluv::luv16(c.in[0], c.in[1], c.in[2], mluv::Path16::Block);
        const mluv::C3 ms = mluv::luv16(c.in[0], c.in[1], c.in[2],
                                        c.ch == 3 ? mluv::Path16::SingleNearest : mluv::Path16::SingleTrunc);
        for (int k = 0; k < 3; ++k) {
            if (c.block[k] >= 0) {
                EXPECT_EQ(r[0][k], c.block[k]) << c.what << " block ch " << k;
                EXPECT_EQ(mb[k], c.block[k]) << c.what << " model block ch " << k;
            }
            if (c.single[k] >= 0) {
                EXPECT_EQ(r[1][k], c.single[k]) << c.what << " single ch " << k;
                EXPECT_EQ(ms[k], c.single[k]) << c.what << " model single ch " << k;
            }
        }
    }
    // 16s black in every path
    const int16_t lo = -32768;
    for (auto [fn, ch] : {std::pair{q4_kvriRGBToLUV_16s_C3R, 3}, std::pair{q4_kvriRGBToLUV_16s_AC4R, 4}}) {
        const auto r = tdl::first_last<int16_t>(fn, ch, 5, {lo, lo, lo});
        EXPECT_EQ(r[0], (A3<int16_t>{lo, -7961, 2251}));
        EXPECT_EQ(r[1], (A3<int16_t>{lo, -7961, 2251}));
    }
}

TEST(LuvFwd, WorkedValues32f) {
    const tdl::WorkedNear cases[] = {
        {"white", q4_kvriRGBToLUV_32f_C3R, 3, {1, 1, 1}, {100.f, 0.f, 0.f}, 1e-3f},
        {"white ac4", q4_kvriRGBToLUV_32f_AC4R, 4, {1, 1, 1}, {100.f, 0.f, 0.f}, 1e-3f},
        {"white bgr", q4_kvriBGRToLUV_32f_C3R, 3, {1, 1, 1}, {100.f, 0.f, 0.f}, 1e-3f},
        {"red", q4_kvriRGBToLUV_32f_C3R, 3, {1, 0, 0}, {53.2406f, 175.015f, 37.7523f}, 2e-3f},
        {"red ac4", q4_kvriRGBToLUV_32f_AC4R, 4, {1, 0, 0}, {53.2406f, 175.015f, 37.7523f}, 2e-3f},
        {"red bgr", q4_kvriBGRToLUV_32f_C3R, 3, {0, 0, 1}, {53.2406f, 175.015f, 37.7523f}, 2e-3f},
        {"black", q4_kvriRGBToLUV_32f_C3R, 3, {0, 0, 0}, {0.f, 0.f, 0.f}, 0.f},
        {"black ac4", q4_kvriRGBToLUV_32f_AC4R, 4, {0, 0, 0}, {0.f, 0.f, 0.f}, 0.f},
    };
    for (const auto& c : cases) tdl::check_worked_near(c);
    // L = 100 within rounding at white through pair 127 (C3R) and pair 128 (AC4R)
    EXPECT_NEAR(mluv::luv32f(1, 1, 1, false)[0], 100.f, 1e-4f);
    EXPECT_EQ(mluv::luv32f(1, 1, 1, true)[0], 100.f);
    // Y exactly at the threshold takes the linear segment
    const float yt = 0.008856f;
    EXPECT_EQ(mluv::luv32f(yt, yt, yt, false)[0], 903.3f * ((0.212671f * yt + 0.71516f * yt) + 0.072169f * yt));
}

// ---- every export against the model over the sweep
template <class T>
struct Sweep {
    const char* name;
    tdl::Export<T> fn;
    int ch;
    bool bgr = false;
};
using Sweep8 = Sweep<uint8_t>;
using SweepF = Sweep<float>;
void run8(const Sweep8& e) {
    const tdl::Model<uint8_t> model = [&](const uint8_t* in, bool block) {
        // four-channel rows convert one pixel at a time
        const mluv::C3 o = e.bgr ? mluv::luv8u(in[2], in[1], in[0], block && e.ch == 3)
                                 : mluv::luv8u(in[0], in[1], in[2], block && e.ch == 3);
        return A3<uint8_t>{uint8_t(o[0]), uint8_t(o[1]), uint8_t(o[2])};
    };
    tdl::sweep<uint8_t>(e.fn, e.ch, 4, model);
}
const Sweep8 k8u[] = {
    {"RGB_C3R", q4_kvriRGBToLUV_8u_C3R, 3, false},
    {"BGR_C3R", q4_kvriBGRToLUV_8u_C3R, 3, true},
    {"RGB_AC4R", q4_kvriRGBToLUV_8u_AC4R, 4, false},
};

template <class T>
void run16(const Sweep<T>& e) {
    constexpr int off = std::is_same_v<T, int16_t> ? 32768 : 0;
    // single pixels truncate only in four-channel 16u rows
    const mluv::Path16 single = (off == 0 && e.ch == 4) ? mluv::Path16::SingleTrunc : mluv::Path16::SingleNearest;
    const auto model = tdl::on_codes<T>(
        [&](mluv::C3 p, bool block) { return mluv::luv16(p[0], p[1], p[2], block ? mluv::Path16::Block : single); });
    tdl::sweep<T>(e.fn, e.ch, 4, model);
    tdl::dense<T>(e.fn, e.ch, 4, model, 1 << 17, 7, [](std::mt19937& r) { return T(r()); });
}
const Sweep<uint16_t> k16u[] = {{"C3R", q4_kvriRGBToLUV_16u_C3R, 3}, {"AC4R", q4_kvriRGBToLUV_16u_AC4R, 4}};
const Sweep<int16_t> k16s[] = {{"C3R", q4_kvriRGBToLUV_16s_C3R, 3}, {"AC4R", q4_kvriRGBToLUV_16s_AC4R, 4}};

// Dark 16-bit grays around the threshold and the bucket edges, where the block
// and single-pixel index rules part.
TEST(LuvFwd, Dark16uGraysThroughEachPath) {
    for (auto [fn, ch] : {std::pair{q4_kvriRGBToLUV_16u_C3R, 3}, std::pair{q4_kvriRGBToLUV_16u_AC4R, 4}}) {
        for (int v = 500; v < 4200; ++v) {
            const uint16_t g = uint16_t(v);
            const auto r = tdl::first_last<uint16_t>(fn, ch, 5, {g, g, g});
            const mluv::C3 b = mluv::luv16(v, v, v, mluv::Path16::Block);
            const mluv::C3 s = mluv::luv16(v, v, v, ch == 3 ? mluv::Path16::SingleNearest : mluv::Path16::SingleTrunc);
            ASSERT_EQ((mluv::C3{r[0][0], r[0][1], r[0][2]}), b) << v << " ch " << ch;
            ASSERT_EQ((mluv::C3{r[1][0], r[1][1], r[1][2]}), s) << v << " ch " << ch;
        }
    }
}

void run32f(const SweepF& e) {
    const tdl::Model<float> model = [&](const float* in, bool) {
        return e.bgr ? mluv::luv32f(in[2], in[1], in[0], false) : mluv::luv32f(in[0], in[1], in[2], e.ch == 4);
    };
    tdl::sweep<float>(e.fn, e.ch, 4, model);
    // one or two whole 64-pixel runs (converted in passes of their own) and every
    // remainder after them
    tdl::sweep<float>(e.fn, e.ch, 4, model, 2, {{64, 65, 66, 67, 68, 69, 70, 71, 72, 73, 74, 75, 76, 77, 78, 79, 135}, {1, 2}});
    tdl::dense<float>(e.fn, e.ch, 4, model, 1 << 16, 3);
}
const SweepF k32f[] = {
    {"RGB_C3R", q4_kvriRGBToLUV_32f_C3R, 3, false},
    {"RGB_AC4R", q4_kvriRGBToLUV_32f_AC4R, 4, false},
    {"BGR_C3R", q4_kvriBGRToLUV_32f_C3R, 3, true},
};
[[maybe_unused]] const bool kSweeps = tdl::register_sweeps("Exports/LuvSweep8u", k8u, run8) &&
                                      tdl::register_sweeps("Exports/LuvSweep16u", k16u, run16<uint16_t>) &&
                                      tdl::register_sweeps("Exports/LuvSweep16s", k16s, run16<int16_t>) &&
                                      tdl::register_sweeps("Exports/LuvSweep32f", k32f, run32f);

// ---- every 8-bit colour through the block and the single-pixel path
TEST(LuvFwd, Every8BitColour) {
    tdl::every_colour(
        "RGBToLUV_8u", q4_localRGBToLUV_8u_C3R, [](tdl::P3i p) { return mluv::luv8u(p[0], p[1], p[2], true); },
        [](tdl::P3i p) { return mluv::luv8u(p[0], p[1], p[2], false); }, 4);
}

// ---- float inputs far outside 0..1, rows allocated to their exact size: the
// table is never read outside its pairs and above it the root is exact.
TEST(LuvFwd, FloatInputsBeyondTheTable) {
    const float inf = std::numeric_limits<float>::infinity();
    const float vals[] = {-1.f, 1.5f, 3.f, 1e30f, 1.0078f, 1.0079f, -1e30f, 1.f + 1.f / 128.f, inf};
    std::vector<float> row;
    for (float a : vals)
        for (float b : vals) row.insert(row.end(), {a, b, a}), row.insert(row.end(), {b, a, a});
    for (const SweepF& e : k32f) {
        SCOPED_TRACE(e.name);
        const int n = int(row.size() / 3);
        std::vector<float> src;
        for (int i = 0; i < n; ++i) {
            src.insert(src.end(), row.begin() + 3 * i, row.begin() + 3 * i + 3);
            if (e.ch == 4) src.push_back(0.f);
        }
        for (int w : {n, n - 1, n - 2, n - 3}) {
            std::vector<float> s(src.begin(), src.begin() + size_t(w) * e.ch), d(s.size(), 7.f);
            const int step = int(s.size() * sizeof(float));
            ASSERT_EQ(e.fn(s.data(), step, d.data(), step, ImageSize{w, 1}), StatusOk);
            for (int x = 0; x < w; ++x) {
                const float* in = &s[size_t(x) * e.ch];
                const mluv::F3 want = e.bgr ? mluv::luv32f(in[2], in[1], in[0], false)
                                            : mluv::luv32f(in[0], in[1], in[2], e.ch == 4);
                ASSERT_EQ(std::memcmp(&d[size_t(x) * e.ch], want.data(), 12), 0)
                    << "w=" << w << " pixel " << x << " (" << in[0] << "," << in[1] << "," << in[2] << ") got L "
                    << d[size_t(x) * e.ch] << " want " << want[0];
                if (e.ch == 4) {
                    ASSERT_EQ(d[size_t(x) * 4 + 3], 7.f);
                }
            }
        }
    }
    // above the table: L from the exact cube root of Y
    const float y = 3.f;
    EXPECT_NEAR(mluv::luv32f(y, y, y, false)[0], 116.f * std::cbrt(3.f * (0.212671f + 0.71516f + 0.072169f)) - 16.f, 1e-3f);
}

// ---- steps: float rows follow their byte steps unchanged, 16-bit steps are
// rounded down to whole elements.
TEST(LuvFwd, ByteSteps) {
    std::mt19937 rng(5);
    const int w = 6, h = 3;
    std::vector<kvt::Layout> pads;
    for (int pad : {1, 2, 3, 5}) pads.push_back({pad, 0, false, false});
    for (const SweepF& e : k32f) {
        SCOPED_TRACE(e.name);
        const tdl::Model<float> model = [&](const float* in, bool) {
            return e.bgr ? mluv::luv32f(in[2], in[1], in[0], false) : mluv::luv32f(in[0], in[1], in[2], e.ch == 4);
        };
        tdl::sweep<float, float>(e.fn, e.ch, 4, model, 5, {{w}, {h}}, pads);
    }
    // a 16-bit step of 2 * 3 * w + 1 bytes addresses rows 2 * 3 * w bytes apart
    std::vector<uint16_t> s(3 * w * h), d(s.size() + 8, 0), want(d.size(), 0);
    for (auto& v : s) v = uint16_t(rng());
    for (int i = 0; i < w * h; ++i) {
        const bool block = (i % w) < 4;
        const mluv::C3 o = mluv::luv16(s[3 * i], s[3 * i + 1], s[3 * i + 2],
                                       block ? mluv::Path16::Block : mluv::Path16::SingleNearest);
        for (int c = 0; c < 3; ++c) want[3 * i + c] = uint16_t(o[c]);
    }
    ASSERT_EQ(q4_kvriRGBToLUV_16u_C3R(s.data(), 6 * w + 1, d.data(), 6 * w + 1, ImageSize{w, h}), StatusOk);
    EXPECT_EQ(d, want);
}

// ---- statuses: pSrc, then pDst, then width, then height; nothing written on a failure
template <class T>
void status_table(const char* name, tdl::Export<T> fn) {
    static const T src[64] = {};
    struct Row {
        bool ns, nd;
        ImageSize roi;
        Status want;
    };
    const Row rows[] = {
        {false, false, {2, 2}, StatusOk},          {true, false, {2, 2}, StatusNullPointer},
        {false, true, {2, 2}, StatusNullPointer},  {true, true, {0, 0}, StatusNullPointer},
        {false, true, {0, -1}, StatusNullPointer}, {false, false, {0, 2}, StatusSizeError},
        {false, false, {2, 0}, StatusSizeError},   {false, false, {-1, 2}, StatusSizeError},
        {false, false, {2, -5}, StatusSizeError},
    };
    for (const Row& r : rows) {
        std::vector<T> dst(64, T(3));
        const Status st = fn(r.ns ? nullptr : src, 32 * int(sizeof(T)), r.nd ? nullptr : dst.data(), 32 * int(sizeof(T)), r.roi);
        EXPECT_EQ(st, r.want) << name << " " << r.roi.width << "x" << r.roi.height;
        if (r.want != StatusOk) {
            EXPECT_EQ(dst, std::vector<T>(64, T(3))) << name;
        }
    }
}
TEST(LuvFwd, StatusTable) {
    for (const Sweep8& e : k8u) status_table(e.name, e.fn);
    for (const auto& e : k16u) status_table(e.name, e.fn);
    for (const auto& e : k16s) status_table(e.name, e.fn);
    for (const SweepF& e : k32f) status_table(e.name, e.fn);
}

}  // namespace
