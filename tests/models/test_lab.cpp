// Lab, packed and planar: the worked values, the model itself on them, every
// export against the model over widths and layouts, every 8-bit colour and code,
// float inputs beyond 0..1, the contiguous planar run, and the status tables.
#include "model_lab.h"
#include "runner.h"

#include "models/kernels_lab.h"

#include <cmath>
#include <limits>

namespace {

using tdl::A3;
using B3 = A3<uint8_t>;

// ---- worked values
TEST(Lab, WorkedValuesPacked) {
    // The bgr rows swap the input order and keep the same Lab result. Black does not survive a
    // round trip: it becomes {0, 128, 128}, but the inverse of that is about 0.0026 of full scale,
    // and 0.0026 x 255 = 0.66 rounds to 1.
    const tdl::Worked<uint8_t> cases[] = {
        {"white", q4_kvriRGBToLab_8u_C3R, 3, {255, 255, 255}, {255, 128, 128}},
        {"white bgr", q4_kvriBGRToLab_8u_C3R, 3, {255, 255, 255}, {255, 128, 128}},
        {"black", q4_kvriRGBToLab_8u_C3R, 3, {0, 0, 0}, {0, 128, 128}},
        {"black bgr", q4_kvriBGRToLab_8u_C3R, 3, {0, 0, 0}, {0, 128, 128}},
        {"red", q4_kvriRGBToLab_8u_C3R, 3, {255, 0, 0}, {136, 208, 195}},
        {"red bgr", q4_kvriBGRToLab_8u_C3R, 3, {0, 0, 255}, {136, 208, 195}},
        {"rgb of lab black", q4_kvriLabToBGR_8u_C3R, 3, {0, 128, 128}, {1, 1, 1}},
        {"rgb of lab black", q4_kvriLabToRGB_8u_C3R, 3, {0, 128, 128}, {1, 1, 1}},
        {"rgb of lab white", q4_kvriLabToBGR_8u_C3R, 3, {255, 128, 128}, {255, 255, 255}},
        {"rgb of lab white", q4_kvriLabToRGB_8u_C3R, 3, {255, 128, 128}, {255, 255, 255}},
    };
    for (const auto& c : cases) tdl::check_worked(c);
    // The model is checked on the same worked values without an export, so the sweeps below
    // compare against something tied to known results. Its arguments and results are in RGB order
    // even where an export uses BGR.
    EXPECT_EQ(mlab::lab8(255, 0, 0), (mluv::C3{136, 208, 195}));
    EXPECT_EQ(mlab::rgb8_of8(0, 128, 128), (mluv::C3{1, 1, 1}));
    // every gray gives a = b = 128
    for (int v = 0; v < 256; ++v) {
        // In the pair of results the first index selects the first or last pixel of the row and
        // the second the channel. So a is read from the first pixel and b from the last.
        const auto r = tdl::first_last<uint8_t>(q4_kvriRGBToLab_8u_C3R, 3, 5, {uint8_t(v), uint8_t(v), uint8_t(v)});
        EXPECT_EQ(r[0][1], 128) << v;
        EXPECT_EQ(r[1][2], 128) << v;
    }
    // 8-bit BGR to 16-bit Lab
    for (int w : {1, 5, 8, 12, 13}) {
        // Steps count bytes: w pixels take 3w bytes on the 8-bit side and 6w on the 16-bit side,
        // while the vectors are sized in elements.
        std::vector<uint8_t> s(size_t(w) * 3, 255);
        std::vector<uint16_t> d(size_t(w) * 3);
        ASSERT_EQ(q4_kvriBGRToLab_8u16u_C3R(s.data(), w * 3, d.data(), w * 6, {w, 1}), StatusOk);
        // In 16 bits white has L = 65535, and the neutral a and b are 32640 = 128 x 255, not the
        // middle of the range at 32768.
        for (int x = 0; x < w; ++x) EXPECT_EQ((A3<int>{d[3 * x], d[3 * x + 1], d[3 * x + 2]}), (A3<int>{65535, 32640, 32640}));
        // The same source buffer turns from white to black. L falls to 0 while a and b keep their
        // neutral code.
        std::fill(s.begin(), s.end(), 0);
        ASSERT_EQ(q4_kvriBGRToLab_8u16u_C3R(s.data(), w * 3, d.data(), w * 6, {w, 1}), StatusOk);
        for (int x = 0; x < w; ++x) EXPECT_EQ((A3<int>{d[3 * x], d[3 * x + 1], d[3 * x + 2]}), (A3<int>{0, 32640, 32640}));
    }
    // float: the inverse of L = a = b = 0 is about 0.0026, not 0; the packed
    // forward does not limit 2.0
    for (auto fn : {q4_kvriLabToRGB_32f_C3R, q4_kvriLabToBGR_32f_C3R}) {
        const auto r = tdl::first_last<float>(fn, 3, 5, {0.f, 0.f, 0.f});
        for (int p = 0; p < 2; ++p)
            for (int k = 0; k < 3; ++k) EXPECT_NEAR(r[p][k], 0.0026f, 1e-4f);
    }
    const auto two = tdl::first_last<float>(q4_kvriRGBToLab_32f_C3R, 3, 5, {2.f, 2.f, 2.f});
    // Unlimited, an input of 2.0 gives L = 116 cbrt(2) - 16, about 130; limited to 1 it would give
    // 100. The bound of 125 tells the two apart. The next line asks for identical values at both
    // ends of the row.
    EXPECT_GT(two[0][0], 125.f);
    EXPECT_EQ(two[0], two[1]);
}

// ---- planar forms: three planes a side, steps of 32 or 64 bits
template <class T>
using Planar32 = Status (*)(const T* const*, const int*, T* const*, const int*, ImageSize);
// The second signature differs from the first only in the width of the steps and the size type.
// The casts to T* const* in the sweep below rely on this shape.
template <class T>
using Planar64 = Status (*)(const T* const*, const int64_t*, T* const*, const int64_t*, ImageSize64);

TEST(Lab, WorkedValuesPlanar) {
    // Runs one pixel through a planar export as a 1 x 1 image. Each plane is a single element of
    // the array, and its step is the size of that element. T is taken from the input array, so the
    // same lambda serves float and double.
    auto one = [](auto fn, auto in) {
        using T = std::decay_t<decltype(in[0])>;
        std::array<T, 3> o{};
        const T* s[3] = {&in[0], &in[1], &in[2]};
        T* d[3] = {&o[0], &o[1], &o[2]};
        const int st[3] = {int(sizeof(T)), int(sizeof(T)), int(sizeof(T))};
        EXPECT_EQ(fn(s, st, d, st, ImageSize{1, 1}), StatusOk);
        return o;
    };
    // 2.0 limits every normalised value to 1: a = b = 0 exactly, L = 116 cbrt(1) - 16
    const auto l2 = one(q4_kvriRGBToLab_32f_P3R, std::array<float, 3>{2.f, 2.f, 2.f});
    // With the limit, 2.0 behaves like white. L needs a tolerance, but a and b are differences of
    // equal roots and so are exactly 0.
    EXPECT_NEAR(l2[0], 100.f, 1e-3f);
    EXPECT_EQ(l2[1], 0.f);
    EXPECT_EQ(l2[2], 0.f);
    // The double form gets an input of exactly 1, and a and b are allowed a small residue here,
    // unlike in the float case above.
    const auto d1 = one(q4_kvriRGBToLab_64f_P3R, std::array<double, 3>{1, 1, 1});
    EXPECT_NEAR(d1[0], 100.0, 1e-6);
    EXPECT_NEAR(d1[1], 0.0, 1e-5);
    EXPECT_NEAR(d1[2], 0.0, 1e-5);
    const auto d0 = one(q4_kvriRGBToLab_64f_P3R, std::array<double, 3>{0, 0, 0});
    // Black is exact in the forward direction in both precisions, whereas the inverse of zero
    // below is again about 0.0026.
    EXPECT_EQ(d0, (std::array<double, 3>{0, 0, 0}));
    const auto f0 = one(q4_kvriRGBToLab_32f_P3R, std::array<float, 3>{0, 0, 0});
    EXPECT_EQ(f0, (std::array<float, 3>{0, 0, 0}));
    for (double v : one(q4_kvriLabToRGB_64f_P3R, std::array<double, 3>{0, 0, 0})) EXPECT_NEAR(v, 0.0026, 1e-4);
    for (float v : one(q4_kvriLabToRGB_32f_P3R, std::array<float, 3>{0, 0, 0})) EXPECT_NEAR(v, 0.0026f, 1e-4f);
}

// ---- packed exports against the model
template <class T>
struct Packed {
    const char* name;
    tdl::Export<T> fn;
    // inverse means Lab is the input. bgr describes the order of the RGB side alone, whichever
    // side that is; the Lab channels keep their order.
    bool inverse, bgr;
};
using PackedF = Packed<float>;
using Packed8 = Packed<uint8_t>;
const PackedF kPackedF[] = {
    {"RGBToLab", q4_kvriRGBToLab_32f_C3R, false, false},
    {"BGRToLab", q4_kvriBGRToLab_32f_C3R, false, true},
    {"LabToRGB", q4_kvriLabToRGB_32f_C3R, true, false},
    {"LabToBGR", q4_kvriLabToBGR_32f_C3R, true, true},
};
mluv::F3 packed_model(const PackedF& e, const float* in) {
    // For a BGR export the swap falls on the colour side: after the model for the inverse, on its
    // output, and before the model for the forward conversion, on its arguments. Swapping the
    // other side would exchange L and b.
    if (e.inverse) {
        const mluv::F3 o = mlab::rgb32(in[0], in[1], in[2]);
        return e.bgr ? mluv::F3{o[2], o[1], o[0]} : o;
    }
    return e.bgr ? mlab::lab(in[2], in[1], in[0], mlab::kFloat, mlab::Root::T8)
                 : mlab::lab(in[0], in[1], in[2], mlab::kFloat, mlab::Root::T8);
}
// Rows of one or two whole 64-pixel runs and every remainder after them (the
// forward conversions take such runs in passes of their own).
const tdl::Geometry kRunEnds = {{64, 65, 66, 67, 68, 69, 70, 71, 72, 73, 74, 75, 76, 77, 78, 79, 135}, {1, 2}};
void run32f(const PackedF& e) {
    // The lambda refers to e, so it may be used only while this function runs.
    const tdl::Model<float> model = [&](const float* in, bool) { return packed_model(e, in); };
    tdl::sweep<float>(e.fn, 3, 4, model);
    // The extra widths 64 to 79 leave 0 to 15 pixels after one 64-pixel run, and 135 = 2 x 64 + 7
    // adds a row with two runs. This covers the change from the long passes to shorter steps.
    tdl::sweep<float>(e.fn, 3, 4, model, 2, kRunEnds);
    tdl::dense<float>(e.fn, 3, 4, model, 1 << 16, 3);
}
const Packed8 kPacked8[] = {
    {"RGBToLab", q4_kvriRGBToLab_8u_C3R, false, false},
    {"BGRToLab", q4_kvriBGRToLab_8u_C3R, false, true},
    {"LabToRGB", q4_kvriLabToRGB_8u_C3R, true, false},
    {"LabToBGR", q4_kvriLabToBGR_8u_C3R, true, true},
};
// Follows the same swapping rule as packed_model but returns int channels; the callers narrow them
// to bytes before comparing.
mluv::C3 packed8_model(bool inverse, bool bgr, const uint8_t* in) {
    if (inverse) {
        const mluv::C3 o = mlab::rgb8_of8(in[0], in[1], in[2]);
        return bgr ? mluv::C3{o[2], o[1], o[0]} : o;
    }
    return bgr ? mlab::lab8(in[2], in[1], in[0]) : mlab::lab8(in[0], in[1], in[2]);
}
void run8(const Packed8& e) {
    const tdl::Model<uint8_t> model = [&](const uint8_t* in, bool) {
        const mluv::C3 o = packed8_model(e.inverse, e.bgr, in);
        return B3{uint8_t(o[0]), uint8_t(o[1]), uint8_t(o[2])};
    };
    tdl::sweep<uint8_t>(e.fn, 3, 4, model);
    // There is no dense random pass as in run32f, because Every8BitValue below goes through all
    // 2^24 inputs of these four exports.
    tdl::sweep<uint8_t>(e.fn, 3, 4, model, 2, kRunEnds);
}
// As with the HSV tables, registration is a side effect of initialising this constant, so tables
// and run functions must come first. Each table entry is handed to the named function.
[[maybe_unused]] const bool kSweeps = tdl::register_sweeps("Exports/LabSweep32f", kPackedF, run32f) &&
                                      tdl::register_sweeps("Exports/LabSweep8u", kPacked8, run8);

// The forward conversions in each rounding mode: every operation, and the
// integer codes, rounded in the mode the caller set, as the model does under it.
TEST(Lab, ForwardInEachRoundingMode) {
    struct Mode {
        // The control register is saved on construction and restored by the destructor. This also
        // holds when an ASSERT leaves the test early; otherwise the changed rounding mode would
        // leak into the tests that follow on this thread.
        unsigned saved = _mm_getcsr();
        ~Mode() { _mm_setcsr(saved); }
        // The new value starts from the saved register, not the current one, so successive modes
        // do not combine. Only the rounding bits change; exception masks and flush settings stay
        // as they were.
        void set(unsigned m) { _mm_setcsr((saved & ~_MM_ROUND_MASK) | m); }
    } mode;
    for (unsigned m : {_MM_ROUND_DOWN, _MM_ROUND_UP, _MM_ROUND_TOWARD_ZERO, _MM_ROUND_NEAREST}) {
        // The mode is set before the model and the exports run, because both must compute under
        // it. A model result worked out beforehand in the default mode would differ in its last
        // bits.
        mode.set(m);
        SCOPED_TRACE("rounding mode " + std::to_string(m));
        // Entries 0 and 1 have to be the forward conversions, since they are picked by position.
        // Reordering the table would change what this test covers.
        for (const PackedF& e : {kPackedF[0], kPackedF[1]})
            tdl::dense<float>(e.fn, 3, 4, [&](const float* in, bool) { return packed_model(e, in); }, 1 << 12, 11);
        // The same dependence on position applies here, and more strictly: the model call below
        // fixes inverse to false instead of reading it from the entry.
        for (const Packed8& e : {kPacked8[0], kPacked8[1]})
            tdl::dense<uint8_t>(e.fn, 3, 4, [&](const uint8_t* in, bool) {
                const mluv::C3 o = packed8_model(false, e.bgr, in);
                return B3{uint8_t(o[0]), uint8_t(o[1]), uint8_t(o[2])};
            }, 1 << 12, 12);
        // planar float, one row of blocks and the last three pixels alone
        constexpr int n = 1 << 12;
        std::mt19937 rng(13);
        std::vector<float> p[3], o[3];
        for (int k = 0; k < 3; ++k) {
            // Outputs are sized up front because the export writes through raw pointers; inputs
            // grow one random value at a time, plane after plane. The data pointers are taken only
            // after this loop, when the vectors no longer reallocate.
            o[k].resize(n);
            for (int x = 0; x < n; ++x) p[k].push_back(tdl::random_element<float>(rng));
        }
        const float* sp[3] = {p[0].data(), p[1].data(), p[2].data()};
        float* dp[3] = {o[0].data(), o[1].data(), o[2].data()};
        const int st[3] = {4 * n, 4 * n, 4 * n};
        ASSERT_EQ(q4_kvriRGBToLab_32f_P3R(sp, st, dp, st, {n, 1}), StatusOk);
        for (int x = 0; x < n; ++x) {
            // The final true selects the planar behaviour, which limits normalised values at 1.
            // The packed model leaves it out, and with it the limit.
            const mluv::F3 want = mlab::lab(p[0][x], p[1][x], p[2][x], mlab::kFloat, mlab::Root::T8, true);
            const mluv::F3 got{o[0][x], o[1][x], o[2][x]};
            // Twelve bytes are the three floats of a pixel. Comparing bits is stricter than ==: it
            // tells 0 from -0, and any difference in the last place fails.
            ASSERT_EQ(std::memcmp(got.data(), want.data(), 12), 0) << "planar x=" << x;
        }
    }
}

// Every 8-bit colour (forward) and every 8-bit Lab code (inverse), in both
// orders: rows of 65536 pixels (blocks) and of 3 pixels (single pixels).
TEST(Lab, Every8BitValue) {
    constexpr int N = 65536;
    std::vector<uint8_t> src(size_t(N) * 3), dstB(src.size()), dstT(src.size());
    for (const Packed8& e : kPacked8) {
        // The first channel is fixed for a pass and the pixel index supplies the other two, so 256
        // passes of 65536 pixels make 2^24 distinct inputs. For example i = 0x1234 gives 0x12 and
        // 0x34.
        for (int hi = 0; hi < 256; ++hi) {
            for (int i = 0; i < N; ++i) {
                src[3 * size_t(i)] = uint8_t(hi);
                src[3 * size_t(i) + 1] = uint8_t(i >> 8);
                src[3 * size_t(i) + 2] = uint8_t(i);
            }
            ASSERT_EQ(e.fn(src.data(), 3 * N, dstB.data(), 3 * N, {N, 1}), StatusOk);
            // The same source is converted again as separate images of at most three pixels. As
            // 65536 = 3 x 21845 + 1, the last one starts at x = 65535 and is one pixel wide.
            for (int x = 0; x < N; x += 3) {
                const int w = std::min(3, N - x);
                ASSERT_EQ(e.fn(&src[3 * size_t(x)], 3 * w, &dstT[3 * size_t(x)], 3 * w, {w, 1}), StatusOk);
            }
            for (int i = 0; i < N; ++i) {
                const uint8_t* s = &src[3 * size_t(i)];
                // One model result serves both comparisons, so the block path and the single-pixel
                // path must agree with each other as well as with the model.
                const mluv::C3 o = packed8_model(e.inverse, e.bgr, s);
                const B3 want{uint8_t(o[0]), uint8_t(o[1]), uint8_t(o[2])};
                const B3 b{dstB[3 * size_t(i)], dstB[3 * size_t(i) + 1], dstB[3 * size_t(i) + 2]};
                const B3 t{dstT[3 * size_t(i)], dstT[3 * size_t(i) + 1], dstT[3 * size_t(i) + 2]};
                // The message is built only on a mismatch, which matters in a loop that runs 2^24
                // times for each export. FAIL then ends the test at the first wrong pixel.
                if (b != want || t != want)
                    FAIL() << e.name << " in (" << int(s[0]) << "," << int(s[1]) << "," << int(s[2]) << ") want ("
                           << o[0] << "," << o[1] << "," << o[2] << ") block (" << int(b[0]) << "," << int(b[1]) << ","
                           << int(b[2]) << ") single (" << int(t[0]) << "," << int(t[1]) << "," << int(t[2]) << ")";
            }
        }
    }
}

// The mixed 8-bit and 16-bit forms over widths and layouts (odd byte steps
// included: the rows are addressed by bytes), and every 8-bit colour forward.
template <class S, class D, class M>
void sweep_mixed(Status (*fn)(const S*, int, D*, int, ImageSize), M model, uint32_t seed) {
    // The model receives the three channels in the order they are stored, so any swap between BGR
    // and RGB belongs to the lambda passed in. S and D differ, hence a model type with separate
    // source and destination elements.
    const tdl::Model<S, D> m = [model](const S* in, bool) {
        const mluv::C3 o = model(in[0], in[1], in[2]);
        return A3<D>{D(o[0]), D(o[1]), D(o[2])};
    };
    // Heights up to 3 make the steps count, since a single row never uses them. Layouts are the
    // standard ones, not those chosen for an element size, and this is what brings in the odd
    // steps.
    tdl::sweep<S, D>(fn, 3, 4, m, seed, {tdl::standard_geometry().widths, {1, 2, 3}}, kvt::standard_layouts());
}
TEST(Lab, MixedForms) {
    // The parameter names follow the stored order b, g, r, and the call puts them back into the
    // order the model takes.
    sweep_mixed(q4_kvriBGRToLab_8u16u_C3R, [](int b, int g, int r) { return mlab::lab16(r, g, b); }, 21);
    sweep_mixed(
        q4_kvriLabToBGR_16u8u_C3R,
        [](int l, int a, int b) {
            const mluv::C3 o = mlab::rgb8_of16(l, a, b);
            return mluv::C3{o[2], o[1], o[0]};
        },
        22);
    // every 8-bit colour through the 16-bit Lab form, blocks and single pixels
    constexpr int N = 65536;
    std::vector<uint8_t> src(size_t(N) * 3);
    std::vector<uint16_t> dB(src.size()), dT(src.size());
    for (int hi = 0; hi < 256; hi += 1) {
        for (int i = 0; i < N; ++i) {
            // Here the low byte of the index is blue, the high byte green and the pass number red,
            // the reverse of the channel filling in Every8BitValue. The model call further down
            // has to unpack them in the same way.
            src[3 * size_t(i)] = uint8_t(i);
            src[3 * size_t(i) + 1] = uint8_t(i >> 8);
            src[3 * size_t(i) + 2] = uint8_t(hi);
        }
        ASSERT_EQ(q4_kvriBGRToLab_8u16u_C3R(src.data(), 3 * N, dB.data(), 6 * N, {N, 1}), StatusOk);
        for (int x = 0; x < N; x += 3) {
            const int w = std::min(3, N - x);
            // The destination is indexed in elements but its step is in bytes, hence 6 x w beside
            // an offset of 3 x x. With a height of 1 the step does not move any row.
            ASSERT_EQ(q4_kvriBGRToLab_8u16u_C3R(&src[3 * size_t(x)], 3 * w, &dT[3 * size_t(x)], 6 * w, {w, 1}), StatusOk);
        }
        for (int i = 0; i < N; ++i) {
            const mluv::C3 o = mlab::lab16(hi, i >> 8, i & 255);
            for (int c = 0; c < 3; ++c)
                if (dB[3 * size_t(i) + c] != o[c] || dT[3 * size_t(i) + c] != o[c])
                    FAIL() << "bgr (" << (i & 255) << "," << (i >> 8) << "," << hi << ") ch " << c << " want " << o[c]
                           << " block " << dB[3 * size_t(i) + c] << " single " << dT[3 * size_t(i) + c];
        }
    }
}

// Float inputs far outside 0..1 on rows of their exact size: no table read
// leaves the table, values above it take the exact root.
TEST(Lab, FloatInputsBeyondTheTable) {
    const float inf = std::numeric_limits<float>::infinity();
    // Besides huge values the list holds 1.00002, barely above the limit, and 0, so both sides of
    // the upper edge are tried. Infinity takes part in both directions conversions are fed: packed
    // and planar.
    const float vals[] = {-1.f, 1.5f, 3.f, 1e30f, 1.00002f, -1e30f, inf, 0.f};
    std::vector<float> px;
    // Each ordered pair of values gives two pixels, (a, b, 0.5) and (b, 0.25, a), so extremes meet
    // ordinary values in different channels. With 8 values that is 8 x 8 x 2 = 128 pixels.
    for (float a : vals)
        for (float b : vals) px.insert(px.end(), {a, b, 0.5f, b, 0.25f, a});
    const int n = int(px.size() / 3);
    // Widths 128 down to 125 end the row at different distances from a block boundary.
    for (int w : {n, n - 1, n - 2, n - 3}) {
        for (const PackedF& e : {kPackedF[0], kPackedF[1]}) {
            // The vectors hold exactly 3w floats, so an access past the last pixel would leave the
            // allocation instead of landing in spare elements.
            std::vector<float> s(px.begin(), px.begin() + 3 * w), d(s.size());
            ASSERT_EQ(e.fn(s.data(), 12 * w, d.data(), 12 * w, {w, 1}), StatusOk);
            for (int x = 0; x < w; ++x) {
                const mluv::F3 want = packed_model(e, &s[3 * size_t(x)]);
                // Bits have to be compared here: infinite inputs can lead to a difference of two
                // infinities, which is NaN, and NaN does not equal itself under ==.
                ASSERT_EQ(std::memcmp(&d[3 * size_t(x)], want.data(), 12), 0) << e.name << " w=" << w << " x=" << x;
            }
        }
        // planar float forward limits at 1 and indexes negative values at pair 0
        const size_t n3 = size_t(w);
        std::vector<float> r(n3), g(n3), b(n3), L(n3), A(n3), B(n3);
        for (int x = 0; x < w; ++x) {
            // The interleaved pixels are split into planes of exactly w floats, so the planar form
            // meets the same extremes under the same tight bounds.
            r[x] = px[3 * size_t(x)];
            g[x] = px[3 * size_t(x) + 1];
            b[x] = px[3 * size_t(x) + 2];
        }
        const float* sp[3] = {r.data(), g.data(), b.data()};
        float* dp[3] = {L.data(), A.data(), B.data()};
        const int st[3] = {4 * w, 4 * w, 4 * w};
        ASSERT_EQ(q4_kvriRGBToLab_32f_P3R(sp, st, dp, st, {w, 1}), StatusOk);
        for (int x = 0; x < w; ++x) {
            const mluv::F3 want = mlab::lab(r[x], g[x], b[x], mlab::kFloat, mlab::Root::T8, true);
            const mluv::F3 got{L[x], A[x], B[x]};
            ASSERT_EQ(std::memcmp(got.data(), want.data(), 12), 0) << "planar w=" << w << " x=" << x;
        }
    }
}

// ---- planar exports against the model over widths, heights and layouts, in the
// short and the _L form; double forward within its cube root's last bit.
template <class T>
T random_value(std::mt19937& rng, bool lab) {
    // One draw supplies both the choice and the value. One in 32 values is exactly 0 and one in 32
    // is the nominal maximum, 100 or 1, so that the edges turn up often.
    const uint32_t k = rng();
    if (k % 32 == 0) return T(0);
    if (k % 32 == 1) return T(lab ? 100 : 1);
    // The remainder over 200 runs from 0 to 124.995, and bit 1 of the draw decides whether 20 is
    // subtracted, giving -20 to 124.995. Shifting by 8 first keeps the conversion to int
    // non-negative, so the remainder is too.
    if (lab) return T(int(k >> 8) % 25000) / T(200) - T(lab ? ((k & 2) ? 0 : 20) : 0);
    // From -1000 / 4000 = -0.25 to 4999 / 4000, just under 1.25: the nominal range with a margin
    // on both sides.
    return T(int(k >> 8) % 6000 - 1000) / T(4000);
}

template <class T, class M>
void sweep_planar(Planar32<T> fn32, Planar64<T> fn64, bool inverse, M model, double tol, uint32_t seed) {
    // One generator runs through the whole sweep, so a case's pixels depend on the cases before
    // it. Adding or moving a width changes the data of those that follow.
    kvt::Seeded sd(seed);
    const std::vector<kvt::Layout> lays = tdl::layouts_for(sizeof(T));
    for (size_t li = 0; li < lays.size(); ++li)
        for (int h : {1, 2, 3})
            for (int w : {1, 2, 3, 4, 5, 6, 7, 8, 9, 16, 17, 67, 79, 135}) {
                // Row length in bytes without padding. Source and destination use the same element
                // type, so one geometry describes the three planes on either side.
                const size_t rb = size_t(w) * sizeof(T);
                const std::vector<kvt::PlaneGeom> geo(3, {int(rb), h});
                auto values = [&](bool lab) -> kvt::SourceFill {
                    // lab is captured by value because it is a parameter of the outer lambda and
                    // is gone once that returns. h and w belong to the enclosing loops and outlive
                    // the fill, so references are enough.
                    return [&, lab](kvt::Plane& p, std::mt19937& rng) {
                        for (int y = 0; y < h; ++y)
                            for (int x = 0; x < w; ++x) tdl::put<T>(p.row(y) + size_t(x) * sizeof(T), random_value<T>(rng, lab));
                    };
                };
                // For the inverse, plane 0 takes the wide L range; the other two planes use the
                // narrower range in both directions.
                const kvt::SourceFill fill = kvt::per_plane({values(inverse), values(false), values(false)});
                for (int form = 0; form < 2; ++form) {
                    // The same object wraps the expectation and the call, so a fresh one is made
                    // for each form and nothing carries over from the short form to the _L form.
                    kvt::WithinTolerance<T> near{tol, {}};
                    // The destination takes the next layout in the list, wrapping at the end, so a
                    // mix-up of source and destination steps can show.
                    kvt::run_planes(
                        geo, geo, lays[li], lays[(li + 1) % lays.size()], false, fill, sd.rng,
                        near.expect([&](const kvt::PlaneBytes& s, kvt::PlaneBytes& d, bool) {
                            // The model side sees rows without padding, h x rb bytes in a plane,
                            // and so walks them as one run. Padding and steps concern only the
                            // call to the export.
                            for (size_t at = 0; at < size_t(h) * rb; at += sizeof(T)) {
                                const auto want = model(tdl::get<T>(&s[0][at]), tdl::get<T>(&s[1][at]), tdl::get<T>(&s[2][at]));
                                for (int k = 0; k < 3; ++k) tdl::put<T>(&d[size_t(k)][at], want[k]);
                            }
                            return StatusOk;
                        }),
                        near.call([&](kvt::Planes& s, kvt::Planes& d) {
                            const auto sp = reinterpret_cast<const T* const*>(s.cptrs());
                            const auto dp = reinterpret_cast<T* const*>(d.mptrs());
                            // Form 0 passes the int steps as they are. Form 1 widens the same
                            // values to 64 bits, so both forms are asked for the same image.
                            if (form == 0) return fn32(sp, s.steps.data(), dp, d.steps.data(), {w, h});
                            const int64_t s64[3] = {s.steps[0], s.steps[1], s.steps[2]};
                            const int64_t d64[3] = {d.steps[0], d.steps[1], d.steps[2]};
                            return fn64(sp, s64, dp, d64, {w, h});
                        }),
                        "w=" + std::to_string(w) + " h=" + std::to_string(h) + (form ? " _L" : " short"));
                    // A fatal failure in a helper only returns from that helper. Without this
                    // check the sweep would go on through the remaining layouts and sizes.
                    if (::testing::Test::HasFatalFailure()) return;
                }
            }
}
TEST(Lab, PlanarMatchesModel) {
    // The tolerance is 0 for the float forms and for the double inverse, and 1e-12 for the double
    // forward, whose cube root may differ in the last bit. The direction flag sets the input
    // range, so it must match the export.
    sweep_planar<float>(q4_kvriRGBToLab_32f_P3R, q4_kvriRGBToLab_32f_P3R_L, false,
                        [](float r, float g, float b) { return mlab::lab(r, g, b, mlab::kFloat, mlab::Root::T8, true); }, 0, 31);
    sweep_planar<float>(q4_kvriLabToRGB_32f_P3R, q4_kvriLabToRGB_32f_P3R_L, true,
                        [](float l, float a, float b) { return mlab::rgb32(l, a, b); }, 0, 32);
    sweep_planar<double>(q4_kvriLabToRGB_64f_P3R, q4_kvriLabToRGB_64f_P3R_L, true,
                         [](double l, double a, double b) { return mlab::rgb64(l, a, b); }, 0, 33);
    sweep_planar<double>(q4_kvriRGBToLab_64f_P3R, q4_kvriRGBToLab_64f_P3R_L, false,
                         [](double r, double g, double b) { return mlab::lab64(r, g, b); }, 1e-12, 34);
}

// The double forward gives a pixel the same bits in a block and alone.
TEST(Lab, DoubleForwardSameInBlocksAndAlone) {
    std::mt19937 rng(9);
    const int n = 4096;
    std::vector<double> p[3], o[3], q[3];
    for (int k = 0; k < 3; ++k) {
        p[k].resize(n);
        o[k].resize(n);
        q[k].resize(n);
        // The factor 1.3 stretches the range to about -0.33 to 1.62, taking more values beyond the
        // nominal limit.
        for (double& v : p[k]) v = random_value<double>(rng, false) * 1.3;
    }
    const double* sp[3] = {p[0].data(), p[1].data(), p[2].data()};
    double* op[3] = {o[0].data(), o[1].data(), o[2].data()};
    // The kernel is called directly with a pixel count, without steps or a size. One call converts
    // the 4096 pixels; the loop below repeats them with a count of 1, from the same inputs into a
    // second set of planes.
    q4_innerRGBToLab_64f_P3R(sp, op, n);
    for (int x = 0; x < n; ++x) {
        const double* s1[3] = {&p[0][x], &p[1][x], &p[2][x]};
        double* d1[3] = {&q[0][x], &q[1][x], &q[2][x]};
        q4_innerRGBToLab_64f_P3R(s1, d1, 1);
    }
    // The comparison is on bits, although the model test allows this conversion a tolerance. A
    // pixel must not change with its position in a row, even where its last bit may differ from
    // the model.
    for (int k = 0; k < 3; ++k) EXPECT_EQ(std::memcmp(o[k].data(), q[k].data(), n * 8), 0) << k;
}

// A contiguous Lab-to-RGB image (one run) and the same pixels with larger steps
// give identical pixels.
TEST(Lab, ContiguousAndStridedPlanarAgree) {
    std::mt19937 rng(4);
    const int w = 13, h = 5;
    // The argument only carries the type: 0.f runs the float exports and 0.0 the double ones.
    auto check = [&](auto tag) {
        using T = decltype(tag);
        std::vector<T> tight[3], wide[3], outT[3], outW[3];
        const int pad = 7;
        for (int k = 0; k < 3; ++k) {
            // The tight planes hold 13 x 5 elements with no gaps, and their step equals the row
            // length. The wide ones have rows of 13 + 7 = 20 elements, so they cannot be taken as
            // one run.
            tight[k].resize(size_t(w) * h);
            wide[k].assign(size_t(w + pad) * h, T(0));
            // Outputs start at -1 so that elements the export does not write can be recognised
            // afterwards.
            outT[k].assign(tight[k].size(), T(-1));
            outW[k].assign(wide[k].size(), T(-1));
            // The chained assignment draws one value and stores it in both images at the same
            // pixel. Two draws would make the images differ.
            for (int y = 0; y < h; ++y)
                for (int x = 0; x < w; ++x) tight[k][size_t(y) * w + x] = wide[k][size_t(y) * (w + pad) + x] = random_value<T>(rng, k == 0);
        }
        const T* st[3] = {tight[0].data(), tight[1].data(), tight[2].data()};
        T* dt[3] = {outT[0].data(), outT[1].data(), outT[2].data()};
        const T* sw[3] = {wide[0].data(), wide[1].data(), wide[2].data()};
        T* dw[3] = {outW[0].data(), outW[1].data(), outW[2].data()};
        const int64_t tightStep[3] = {w * int64_t(sizeof(T)), w * int64_t(sizeof(T)), w * int64_t(sizeof(T))};
        const int64_t wideStep[3] = {(w + pad) * int64_t(sizeof(T)), (w + pad) * int64_t(sizeof(T)), (w + pad) * int64_t(sizeof(T))};
        Status a, b;
        // The branch is resolved at compile time, which it has to be: the pointers of the other
        // type would not convert in the branch not taken.
        if constexpr (std::is_same_v<T, float>) {
            a = q4_kvriLabToRGB_32f_P3R_L(st, tightStep, dt, tightStep, {w, h});
            b = q4_kvriLabToRGB_32f_P3R_L(sw, wideStep, dw, wideStep, {w, h});
        } else {
            a = q4_kvriLabToRGB_64f_P3R_L(st, tightStep, dt, tightStep, {w, h});
            b = q4_kvriLabToRGB_64f_P3R_L(sw, wideStep, dw, wideStep, {w, h});
        }
        ASSERT_EQ(a, StatusOk);
        ASSERT_EQ(b, StatusOk);
        for (int k = 0; k < 3; ++k)
            for (int y = 0; y < h; ++y) {
                // Rows are compared one at a time because they start at different offsets: y x 13
                // in one image and y x 20 in the other.
                ASSERT_EQ(std::memcmp(&outT[k][size_t(y) * w], &outW[k][size_t(y) * (w + pad)], w * sizeof(T)), 0);
                // The seven elements after each row must still hold -1, which shows that writing
                // stopped at the image width.
                for (int x = w; x < w + pad; ++x) ASSERT_EQ(outW[k][size_t(y) * (w + pad) + x], T(-1));
            }
    };
    check(0.f);
    check(0.0);
}

// ---- statuses
TEST(Lab, StatusTablePacked) {
    // The two pointer arguments only carry the element types; they are null and never read. This
    // lets one lambda serve the 8-bit, float and mixed exports.
    auto rows = [](auto fn, auto s, auto d) {
        using S = std::remove_pointer_t<decltype(s)>;
        using D = std::remove_pointer_t<decltype(d)>;
        static S src[64];
        D dst[64];
        auto call = [&](bool ns, bool nd, ImageSize r) { return fn(ns ? nullptr : src, 48, nd ? nullptr : dst, 96, r); };
        EXPECT_EQ(call(false, false, {2, 2}), StatusOk);
        EXPECT_EQ(call(true, false, {2, 2}), StatusNullPointer);
        EXPECT_EQ(call(false, true, {2, 2}), StatusNullPointer);
        // With both pointers null and an empty size the pointer status wins, so the pointers are
        // checked before the size.
        EXPECT_EQ(call(true, true, {0, 0}), StatusNullPointer);
        EXPECT_EQ(call(false, false, {0, 2}), StatusSizeError);
        EXPECT_EQ(call(false, false, {2, 0}), StatusSizeError);
        EXPECT_EQ(call(false, false, {-3, 2}), StatusSizeError);
        // A rejected size must leave the destination alone: it is filled with 5, the call gets a
        // negative height, and the fill has to survive. The status of that call is not looked at.
        std::fill(std::begin(dst), std::end(dst), D(5));
        call(false, false, {2, -1});
        for (D v : dst) EXPECT_EQ(v, D(5));
    };
    // The exports in one list share a signature, as a braced list of function pointers needs a
    // single type. The mixed forms each have their own and are called separately.
    for (auto fn : {q4_kvriRGBToLab_8u_C3R, q4_kvriBGRToLab_8u_C3R, q4_kvriLabToRGB_8u_C3R, q4_kvriLabToBGR_8u_C3R})
        rows(fn, (uint8_t*)nullptr, (uint8_t*)nullptr);
    for (auto fn : {q4_kvriRGBToLab_32f_C3R, q4_kvriBGRToLab_32f_C3R, q4_kvriLabToRGB_32f_C3R, q4_kvriLabToBGR_32f_C3R})
        rows(fn, (float*)nullptr, (float*)nullptr);
    rows(q4_kvriBGRToLab_8u16u_C3R, (uint8_t*)nullptr, (uint16_t*)nullptr);
    rows(q4_kvriLabToBGR_16u8u_C3R, (uint16_t*)nullptr, (uint8_t*)nullptr);
}

// Short forms: the step arrays first; then the source and destination plane
// arrays, the source planes, the source steps, the destination planes, the
// destination steps; then the size (a negative short width stays negative).
TEST(Lab, StatusTablePlanar) {
    auto run = [](auto fn32, auto fn64, auto tag) {
        using T = decltype(tag);
        // Steps of 64 bytes are 16 floats or 8 doubles, so the two rows of the 2 x 2 image fit in
        // each plane of 32 elements.
        static T buf[6][32];
        const T* s[3] = {buf[0], buf[1], buf[2]};
        T* d[3] = {buf[3], buf[4], buf[5]};
        const int st[3] = {64, 64, 64};
        const int64_t st64[3] = {64, 64, 64};
        // The null sits in the middle source plane and in the last destination plane, so a check
        // of the first plane alone would not pass.
        const T* sNull[3] = {buf[0], nullptr, buf[2]};
        T* dNull[3] = {buf[3], buf[4], nullptr};
        struct Row {
            const char* what;
            Status got, want;
        };
        // The calls run while the table is being built, and results are compared afterwards. Most
        // null cases also carry a width of 0: getting the pointer status back shows that the null
        // check comes before the size check.
        const Row rows[] = {
            {"ok", fn32(s, st, d, st, {2, 2}), StatusOk},
            {"ok _L", fn64(s, st64, d, st64, {2, 2}), StatusOk},
            {"null src steps, null arrays", fn32(nullptr, nullptr, nullptr, st, {0, 0}), StatusNullPointer},
            {"null dst steps", fn32(s, st, d, nullptr, {2, 2}), StatusNullPointer},
            {"null src array", fn32(nullptr, st, d, st, {0, 2}), StatusNullPointer},
            {"null dst array", fn32(s, st, nullptr, st, {0, 2}), StatusNullPointer},
            {"null src plane", fn32(sNull, st, d, st, {0, 2}), StatusNullPointer},
            {"null dst plane", fn32(s, st, dNull, st, {0, 2}), StatusNullPointer},
            {"_L null src array", fn64(nullptr, st64, d, st64, {0, 2}), StatusNullPointer},
            {"_L null src steps", fn64(s, nullptr, d, st64, {0, 2}), StatusNullPointer},
            {"_L null dst plane", fn64(s, st64, dNull, st64, {0, 2}), StatusNullPointer},
            {"_L null dst steps", fn64(s, st64, d, nullptr, {0, 2}), StatusNullPointer},
            {"width 0", fn32(s, st, d, st, {0, 2}), StatusSizeError},
            {"height 0", fn32(s, st, d, st, {2, 0}), StatusSizeError},
            {"negative width", fn32(s, st, d, st, {-2, 2}), StatusSizeError},
            {"_L width 0", fn64(s, st64, d, st64, {0, 2}), StatusSizeError},
            {"_L negative height", fn64(s, st64, d, st64, {2, -1}), StatusSizeError},
        };
        for (const Row& r : rows) EXPECT_EQ(r.got, r.want) << r.what;
    };
    // Both forms of each export go through the same table. The tag fixes the element type, which
    // the lambda cannot deduce from its generic function arguments.
    run(q4_kvriRGBToLab_32f_P3R, q4_kvriRGBToLab_32f_P3R_L, 0.f);
    run(q4_kvriLabToRGB_32f_P3R, q4_kvriLabToRGB_32f_P3R_L, 0.f);
    run(q4_kvriRGBToLab_64f_P3R, q4_kvriRGBToLab_64f_P3R_L, 0.0);
    run(q4_kvriLabToRGB_64f_P3R, q4_kvriLabToRGB_64f_P3R_L, 0.0);
}

}  // namespace
