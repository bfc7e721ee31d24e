// HLS through the model frame: the worked values in blocks and in the pixels
// that finish a row, the 8-bit kernels over every colour in both paths, every
// export over the sweep, the 16-bit forms over dense random rows, and float
// against the textbook formula.
#include "model_hls.h"
#include "runner.h"

#include "models/hls_math.h"
#include "models/kernels_hls.h"

#include <bit>

namespace {

using mhls::C3;
using tdl::A3;

// Pixel 0 lies in a block and pixel w - 1 among the single pixels for these widths.
struct At {
    int width;
    int index;  // 0 or 1 of first_last
};

TEST(Hls, WorkedValues8u) {
    using U = A3<uint8_t>;
    struct Case {
        U in;
        U block, tail3, tail4;
    };
    // A case through C3R (a row of 9) and AC4R (a row of 5): pixel 0 in a block,
    // the last pixel alone.
    const auto both = [](tdl::Export<uint8_t> c3, tdl::Export<uint8_t> ac4, const Case& c, auto same) {
        const auto r3 = tdl::first_last<uint8_t>(c3, 3, 9, c.in), r4 = tdl::first_last<uint8_t>(ac4, 4, 5, c.in);
        const std::pair<U, U> got_want[] = {{r3[0], c.block}, {r4[0], c.block}, {r3[1], c.tail3}, {r4[1], c.tail4}};
        for (const auto& [got, want] : got_want)
            EXPECT_TRUE(same(got, want)) << "in " << +c.in[0] << "," << +c.in[1] << "," << +c.in[2] << " got "
                                         << +got[0] << "," << +got[1] << "," << +got[2] << " want " << +want[0] << ","
                                         << +want[1] << "," << +want[2];
    };
    // L = 1.5 and 127.5 round to even in the blocks and the four-channel tail and
    // truncate in the three-channel tail; 254.83 likewise gives 255 or 254.
    const Case fwd[] = {
        {{0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}},
        {{77, 77, 77}, {0, 77, 0}, {0, 77, 0}, {0, 77, 0}},
        {{3, 0, 0}, {0, 2, 255}, {0, 1, 255}, {0, 2, 255}},
        {{0, 255, 0}, {85, 128, 255}, {85, 127, 255}, {85, 128, 255}},
        {{0, 0, 255}, {170, 128, 255}, {170, 127, 255}, {170, 128, 255}},
        {{255, 0, 1}, {255, 128, 255}, {254, 127, 255}, {255, 128, 255}},
    };
    // Saturations of exactly full scale depend on the estimate's last bit.
    const auto near_s = [](U got, U want) {
        return got[0] == want[0] && got[1] == want[1] && (want[2] == 255 ? got[2] >= 254 : got[2] == want[2]);
    };
    for (const Case& c : fwd) both(q4_kvriRGBToHLS_8u_C3R, q4_kvriRGBToHLS_8u_AC4R, c, near_s);
    // Inverse: the blocks round, the single pixels divide exactly and truncate.
    const Case inv[] = {
        {{0, 128, 255}, {255, 1, 1}, {254, 1, 1}, {254, 1, 1}},
        {{0, 5, 5}, {5, 5, 5}, {5, 4, 4}, {5, 4, 4}},
        {{0, 255, 128}, {255, 255, 255}, {254, 255, 255}, {254, 255, 255}},
        {{123, 0, 200}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}},
        {{99, 77, 0}, {77, 77, 77}, {77, 77, 77}, {77, 77, 77}},
        {{85, 128, 255}, {1, 255, 1}, {1, 254, 1}, {1, 254, 1}},
    };
    for (const Case& c : inv) both(q4_kvriHLSToRGB_8u_C3R, q4_kvriHLSToRGB_8u_AC4R, c, std::equal_to<U>());
    // Hue codes 0 and 255 are one colour.
    for (int w : {9, 15, 3}) {
        for (int l : {1, 60, 128, 200, 254})
            for (int s : {1, 100, 255}) {
                const U a{0, uint8_t(l), uint8_t(s)}, b{255, uint8_t(l), uint8_t(s)};
                EXPECT_EQ(tdl::first_last<uint8_t>(q4_kvriHLSToRGB_8u_C3R, 3, w, a),
                          tdl::first_last<uint8_t>(q4_kvriHLSToRGB_8u_C3R, 3, w, b));
            }
    }
}

// A gray pixel with S = 0 comes back as L wherever it falls in a row (the
// three-channel tail's second group of four included).
TEST(Hls, GrayIsExact8u) {
    for (int w : {11, 12, 13, 15}) {
        for (int l = 0; l < 256; ++l) {
            for (int h : {0, 77, 255}) {
                const auto r = tdl::first_last<uint8_t>(q4_kvriHLSToRGB_8u_C3R, 3, w, {uint8_t(h), uint8_t(l), 0});
                ASSERT_EQ(r[1], (A3<uint8_t>{uint8_t(l), uint8_t(l), uint8_t(l)})) << "w " << w;
                ASSERT_EQ(r[0], r[1]);
            }
            const auto g = tdl::first_last<uint8_t>(q4_kvriRGBToHLS_8u_C3R, 3, w, {uint8_t(l), uint8_t(l), uint8_t(l)});
            ASSERT_EQ(g[0], (A3<uint8_t>{0, uint8_t(l), 0}));
            ASSERT_EQ(g[1], g[0]);
        }
    }
}

TEST(Hls, WorkedValues16) {
    const uint16_t F = 65535;
    for (auto fn : {q4_kvriRGBToHLS_16u_C3R, q4_kvriRGBToHLS_16u_AC4R}) {
        const int ch = fn == q4_kvriRGBToHLS_16u_C3R ? 3 : 4;
        for (int i = 0; i < 2; ++i) {
            EXPECT_EQ(tdl::first_last<uint16_t>(fn, ch, 5, {0, F, 0})[i][0], 21845);
            EXPECT_EQ(tdl::first_last<uint16_t>(fn, ch, 5, {0, 0, F})[i][0], 43690);
            EXPECT_EQ(tdl::first_last<uint16_t>(fn, ch, 5, {999, 999, 999})[i], (A3<uint16_t>{0, 999, 0}));
        }
    }
    // 16s: gray gives H = S = -32768; S = -32768 gives L in every channel.
    const auto g = tdl::first_last<int16_t>(q4_kvriRGBToHLS_16s_C3R, 3, 5, {-5, -5, -5});
    EXPECT_EQ(g[0], (A3<int16_t>{-32768, -5, -32768}));
    EXPECT_EQ(g[1], g[0]);
    const auto b = tdl::first_last<int16_t>(q4_kvriHLSToRGB_16s_AC4R, 4, 5, {1234, 321, -32768});
    EXPECT_EQ(b[0], (A3<int16_t>{321, 321, 321}));
    EXPECT_EQ(b[1], b[0]);
    // L = 0 is black; full L is white in both paths.
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(tdl::first_last<uint16_t>(q4_kvriHLSToRGB_16u_C3R, 3, 5, {4000, 0, 30000})[i],
                  (A3<uint16_t>{0, 0, 0}));
        EXPECT_EQ(tdl::first_last<uint16_t>(q4_kvriHLSToRGB_16u_C3R, 3, 5, {4000, F, 30000})[i],
                  (A3<uint16_t>{F, F, F}));
    }
}

TEST(Hls, WorkedValues32f) {
    using V = A3<float>;
    struct Case {
        V in, out;
    };
    const Case fwd[] = {
        {{1, 0, 0}, {0, 0.5f, 1}},           {{0, 1, 0}, {120.f / 360.f, 0.5f, 1}}, {{0, 0, 1}, {240.f / 360.f, 0.5f, 1}},
        {{0.5f, 0.5f, 0.5f}, {0, 0.5f, 0}}, {{0.5f, 0.5f + 1e-7f, 0.5f}, {0, 0.5f, 0}},
    };
    for (const Case& c : fwd)
        for (int ch : {3, 4})
            tdl::check_worked_near(
                {"", ch == 3 ? q4_kvriRGBToHLS_32f_C3R : q4_kvriRGBToHLS_32f_AC4R, ch, c.in, c.out, 1e-7});
    const auto w = tdl::first_last<float>(q4_kvriRGBToHLS_32f_C3R, 3, 1, {1, 0, 0.5f});
    EXPECT_NEAR(w[0][0], 330.f / 360.f, 1e-7);
    const Case inv[] = {{{0, 0.5f, 1}, {1, 0, 0}}, {{1, 0.5f, 1}, {1, 0, 0}}, {{0.3f, 0.25f, 0}, {0.25f, 0.25f, 0.25f}}};
    for (const Case& c : inv)
        for (int ch : {3, 4})
            tdl::check_worked_near(
                {"", ch == 3 ? q4_kvriHLSToRGB_32f_C3R : q4_kvriHLSToRGB_32f_AC4R, ch, c.in, c.out, 1e-6});
}

// Every colour through a row kernel in both layouts: one row of 65536 pixels
// (every pixel in a block) and rows one pixel shorter than a block (every pixel
// single); the destination's fourth bytes keep their value.
void every_colour(const char* name, void (*k)(const uint8_t*, uint8_t*, int, int),
                  const std::function<C3(C3, bool, int)>& model) {
    constexpr int N = 65536;
    for (int ch : {3, 4}) {
        const int tailWidth = (ch == 3 ? 8 : 4) - 1;
        std::vector<uint8_t> src(size_t(N) * ch), dstB(src.size()), dstT(src.size());
        for (int hi = 0; hi < 256; ++hi) {
            for (int i = 0; i < N; ++i) {
                uint8_t* p = &src[size_t(i) * ch];
                p[0] = uint8_t(hi), p[1] = uint8_t(i >> 8), p[2] = uint8_t(i);
                if (ch == 4) p[3] = uint8_t(i * 7);
            }
            std::memset(dstB.data(), 0x5A, dstB.size());
            std::memset(dstT.data(), 0x5A, dstT.size());
            k(src.data(), dstB.data(), N, ch);
            for (int x = 0; x < N; x += tailWidth) k(&src[size_t(x) * ch], &dstT[size_t(x) * ch], std::min(tailWidth, N - x), ch);
            for (int i = 0; i < N; ++i) {
                const uint8_t* s = &src[size_t(i) * ch];
                const C3 in{s[0], s[1], s[2]};
                for (int pass = 0; pass < 2; ++pass) {
                    const uint8_t* o = &(pass == 0 ? dstB : dstT)[size_t(i) * ch];
                    const C3 want = model(in, pass == 0, ch), got{o[0], o[1], o[2]};
                    if (got != want || (ch == 4 && o[3] != 0x5A))
                        FAIL() << name << " ch=" << ch << (pass == 0 ? " block" : " single") << " in (" << in[0] << ","
                               << in[1] << "," << in[2] << ") got (" << got[0] << "," << got[1] << "," << got[2]
                               << ") want (" << want[0] << "," << want[1] << "," << want[2] << ")";
                }
            }
        }
    }
}

TEST(Hls, EveryColour8u) {
    every_colour("RGBToHLS", q4_innerRGBToHLS_8u_C3R, [](C3 p, bool b, int ch) { return mhls::rgb_hls8(p, b, ch); });
    every_colour("HLSToRGB", q4_innerHLSToRGB_8u_C3R, [](C3 p, bool b, int) { return mhls::hls_rgb8(p, b); });
}

// ---- sweeps of every export
const auto kF8c3 = [](C3 p, bool b) { return mhls::rgb_hls8(p, b, 3); };
const auto kF8c4 = [](C3 p, bool b) { return mhls::rgb_hls8(p, b, 4); };
const auto kI8 = [](C3 p, bool b) { return mhls::hls_rgb8(p, b); };
const auto kF16 = [](C3 p, bool b) { return mhls::rgb_hls16(p, b); };
const auto kI16 = [](C3 p, bool b) { return mhls::hls_rgb16(p, b); };

const tdl::CodeSweep<uint8_t> k8[] = {
    {"RGBToHLS_C3R", q4_kvriRGBToHLS_8u_C3R, 3, 8, kF8c3},
    {"RGBToHLS_AC4R", q4_kvriRGBToHLS_8u_AC4R, 4, 4, kF8c4},
    {"HLSToRGB_C3R", q4_kvriHLSToRGB_8u_C3R, 3, 8, kI8},
    {"HLSToRGB_AC4R", q4_kvriHLSToRGB_8u_AC4R, 4, 4, kI8},
};
const tdl::CodeSweep<uint16_t> k16u[] = {
    {"RGBToHLS_C3R", q4_kvriRGBToHLS_16u_C3R, 3, 4, kF16},
    {"RGBToHLS_AC4R", q4_kvriRGBToHLS_16u_AC4R, 4, 4, kF16},
    {"HLSToRGB_C3R", q4_kvriHLSToRGB_16u_C3R, 3, 4, kI16},
    {"HLSToRGB_AC4R", q4_kvriHLSToRGB_16u_AC4R, 4, 4, kI16},
};
const tdl::CodeSweep<int16_t> k16s[] = {
    {"RGBToHLS_C3R", q4_kvriRGBToHLS_16s_C3R, 3, 4, kF16},
    {"RGBToHLS_AC4R", q4_kvriRGBToHLS_16s_AC4R, 4, 4, kF16},
    {"HLSToRGB_C3R", q4_kvriHLSToRGB_16s_C3R, 3, 4, kI16},
    {"HLSToRGB_AC4R", q4_kvriHLSToRGB_16s_AC4R, 4, 4, kI16},
};
[[maybe_unused]] const bool kSweeps = tdl::register_sweeps("Exports/Sweep8", k8) &&
                                      tdl::register_sweeps("Exports/Sweep16u", k16u) &&
                                      tdl::register_sweeps("Exports/Sweep16s", k16s);

// Float: bit for bit with the model in both inverse paths, and the forward
// conversion within 1e-6 of the textbook formula.
TEST(Hls, Float32Sweep) {
    for (int ch : {3, 4}) {
        tdl::sweep<float>(ch == 3 ? q4_kvriRGBToHLS_32f_C3R : q4_kvriRGBToHLS_32f_AC4R, ch, 4,
                          [](const float* in, bool) {
                              return mhls::rgb_hls32({in[0], in[1], in[2]});
                          });
        tdl::sweep<float>(ch == 3 ? q4_kvriHLSToRGB_32f_C3R : q4_kvriHLSToRGB_32f_AC4R, ch, 4,
                          [](const float* in, bool b) {
                              return mhls::hls_rgb32({in[0], in[1], in[2]}, b);
                          });
    }
}

// The float forms follow the caller's control register: under rounding down,
// up and toward zero, and under flush-to-zero with denormals-are-zero, bit for
// bit with the model evaluated in the same state (a row of whole blocks, then
// rows of single pixels).
TEST(Hls, Float32UnderEveryControlState) {
    struct Csr {
        unsigned saved = _mm_getcsr();
        ~Csr() { _mm_setcsr(saved); }
    } keep;
    for (unsigned csr : {0x3F80u, 0x5F80u, 0x7F80u, 0x9FC0u}) {
        SCOPED_TRACE(csr);
        _mm_setcsr(csr);
        for (int ch : {3, 4}) {
            tdl::dense<float>(ch == 3 ? q4_kvriRGBToHLS_32f_C3R : q4_kvriRGBToHLS_32f_AC4R, ch, 4,
                              [](const float* in, bool) { return mhls::rgb_hls32({in[0], in[1], in[2]}); },
                              1 << 12, 31);
            tdl::dense<float>(ch == 3 ? q4_kvriHLSToRGB_32f_C3R : q4_kvriHLSToRGB_32f_AC4R, ch, 4,
                              [](const float* in, bool b) { return mhls::hls_rgb32({in[0], in[1], in[2]}, b); },
                              1 << 12, 32);
        }
        _mm_setcsr(keep.saved);
    }
}

// Two lane identities of the float inverse, for every one of the 2^32 patterns
// of the channel hue x (NaNs of either sign, both zeros, infinities,
// denormals), at round-to-nearest, rounding down and under flush-to-zero with
// denormals-are-zero: "not 60 <= x < 180" found on the bits of x gives the
// lanes of the float compares, and the ramp argument min(240 - x, x) has the
// bits of min(x, 240 - x) for every x but the signaling NaNs (which no
// arithmetic result is, and the channel hues are results).
TEST(Hls, FloatInverseLaneIdentitiesOverEveryFloat) {
    struct Csr {
        unsigned saved = _mm_getcsr();
        ~Csr() { _mm_setcsr(saved); }
    } keep;
    for (unsigned csr : {0x1F80u, 0x3F80u, 0x9FC0u}) {
        SCOPED_TRACE(csr);
        _mm_setcsr(csr);
        uint64_t wrongMask = 0, wrongMin = 0, first = 0;
        for (uint64_t i = 0; i < (uint64_t(1) << 32); i += 4) {
            const __m128i bits = _mm_add_epi32(_mm_set1_epi32(int32_t(uint32_t(i))), _mm_setr_epi32(0, 1, 2, 3));
            const __m128 x = _mm_castsi128_ps(bits);
            const __m128 want = _mm_or_ps(_mm_cmpnge_ps(x, _mm_set1_ps(60.f)), _mm_cmpnlt_ps(x, _mm_set1_ps(180.f)));
            const int diff = _mm_movemask_ps(_mm_xor_ps(want, kvr::models::hls::off_flat(x)));
            if (diff != 0 && wrongMask++ == 0) first = i + uint64_t(std::countr_zero(unsigned(diff)));
            const __m128 t = _mm_sub_ps(_mm_set1_ps(240.f), x);
            const __m128i a = _mm_castps_si128(_mm_min_ps(x, t)), b = _mm_castps_si128(_mm_min_ps(t, x));
            const __m128i quiet = _mm_cmpeq_epi32(bits, _mm_or_si128(bits, _mm_set1_epi32(0x00400000)));
            const __m128i sNaN = _mm_andnot_si128(quiet, _mm_castps_si128(_mm_cmpunord_ps(x, x)));
            if (_mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi32(a, b), sNaN)) != 0xFFFF) ++wrongMin;
        }
        _mm_setcsr(keep.saved);
        EXPECT_EQ(wrongMask, 0u) << "first at bits " << std::hex << first;
        EXPECT_EQ(wrongMin, 0u);
    }
}

TEST(Hls, Float32CloseToTextbook) {
    kvt::Seeded sd(21);
    std::uniform_real_distribution<float> u(0.f, 1.f);
    std::vector<float> src(3 * 4096), dst(src.size());
    for (int rep = 0; rep < 16; ++rep) {
        for (auto& v : src) v = u(sd.rng);
        ASSERT_EQ(q4_kvriRGBToHLS_32f_C3R(src.data(), 3 * 4096 * 4, dst.data(), 3 * 4096 * 4, {4096, 1}), StatusOk);
        for (int i = 0; i < 4096; ++i) {
            const auto t = mhls::rgb_hls_textbook(src[3 * i], src[3 * i + 1], src[3 * i + 2]);
            double dh = std::fabs(dst[3 * i] - t[0]);
            dh = std::min(dh, 1 - dh);
            ASSERT_LE(dh, 1e-6) << i;
            ASSERT_NEAR(dst[3 * i + 1], t[1], 1e-6);
            // max + min is rounded once in float; the denominator 2 - (max + min)
            // magnifies that rounding for light colours.
            const double mx = std::max({src[3 * i], src[3 * i + 1], src[3 * i + 2]});
            const double mn = std::min({src[3 * i], src[3 * i + 1], src[3 * i + 2]});
            const double den = t[1] <= 0.5 ? mx + mn : 2 - mx - mn;
            ASSERT_NEAR(dst[3 * i + 2], t[2], 1e-6 + t[2] * 2.4e-7 / den) << i;
        }
    }
}

}  // namespace
