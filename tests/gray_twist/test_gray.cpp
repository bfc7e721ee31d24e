// Colour to gray: every export byte for byte against the model at many widths,
// layouts and weights; the documented fixtures; both 8-bit forms over all 2^24
// colours; saturation outside the weight domain and under every rounding mode.
#include "gray_twist/model_gray.h"
#include "gray_twist/model_gray_io.h"
#include "support/runner.h"

#include <kvrcc_impl.h>

#include <cfenv>
#include <cmath>
#include <limits>
#include <sstream>

namespace {

using kvt::Layout;
using kvt::Plane;

// A null weight pointer selects the default weights. wptr relies on this to turn the empty weight
// set into a null argument.
template <class T>
using ColorFn = Status (*)(const T*, int, T*, int, ImageSize, const float*);
template <class T>
using FixedFn = Status (*)(const T*, int, T*, int, ImageSize);

// Holds both exports for one pixel layout, so a sweep can run the fixed-weight form on the same
// table row as the weighted one. Elem lets generic code, such as the status test, recover the
// element type from a row.
template <class T>
struct GrayExport {
    using Elem = T;
    const char* name;
    // Elements per source pixel, which is also the stride the model uses between pixels. Of four
    // channels, only the first three are weighted.
    int channels;
    ColorFn<T> color;
    FixedFn<T> fixed;
};

// Row 0 is the three-channel layout and row 1 the four-channel one. The column fixture test
// indexes this table by that order, so keep it.
const GrayExport<uint8_t> k8u[] = {
    {"8u_C3C1R", 3, q4_kvriColorToGray_8u_C3C1R, q4_kvriRGBToGray_8u_C3C1R},
    {"8u_AC4C1R", 4, q4_kvriColorToGray_8u_AC4C1R, q4_kvriRGBToGray_8u_AC4C1R}};
const GrayExport<uint16_t> k16u[] = {
    {"16u_C3C1R", 3, q4_kvriColorToGray_16u_C3C1R, q4_kvriRGBToGray_16u_C3C1R},
    {"16u_AC4C1R", 4, q4_kvriColorToGray_16u_AC4C1R, q4_kvriRGBToGray_16u_AC4C1R}};
const GrayExport<int16_t> k16s[] = {
    {"16s_C3C1R", 3, q4_kvriColorToGray_16s_C3C1R, q4_kvriRGBToGray_16s_C3C1R},
    {"16s_AC4C1R", 4, q4_kvriColorToGray_16s_AC4C1R, q4_kvriRGBToGray_16s_AC4C1R}};
const GrayExport<float> k32f[] = {
    {"32f_C3C1R", 3, q4_kvriColorToGray_32f_C3C1R, q4_kvriRGBToGray_32f_C3C1R},
    {"32f_AC4C1R", 4, q4_kvriColorToGray_32f_AC4C1R, q4_kvriRGBToGray_32f_AC4C1R}};

// Weight sets: in the domain, the boundary, and outside it (negative, sums
// above 1, Q15 weights beyond 16 bits, huge and NaN).
const float kNaN = std::numeric_limits<float>::quiet_NaN();
// In the 8-bit model, 2.5 becomes the Q15 weight 81920, which needs more than 16 bits, 1e9 is
// clamped to 1048576 and NaN becomes 0. The 16-bit forms use the same sets directly as floats.
const std::vector<std::vector<float>> kWeightSets = {
    {},  // null: the defaults
    {0.299f, 0.587f, 0.114f}, {1, 0, 0}, {0, 0, 1}, {0.2f, 0.3f, 0.4f}, {0.5f, 0.25f, 0.25f},
    {0.7f, 0.7f, 0.7f}, {-0.3f, 0.9f, 0.4f}, {2.5f, 0.1f, 0}, {1.99f, 1.99f, 1.99f},
    {1e9f, -1e9f, 0.5f}, {kNaN, 0.5f, 0.5f}, {-1, -1, -1}};

// The pointer refers to the vector's own storage, so the weight set must outlive the call it is
// passed to.
const float* wptr(const std::vector<float>& w) { return w.empty() ? nullptr : w.data(); }

// Fills the first n elements of each row. The integer types get an extreme value about once in
// eight draws, so saturation and the ends of the range are met even in short rows.
template <class T>
void fill_values(Plane& p, int n, std::mt19937& rng) {
    for (int y = 0; y < p.rows(); ++y)
        for (int i = 0; i < n; ++i) {
            const uint32_t r = rng();
            T v;
            // Floats are multiples of 1/64 from -1562.5 to 1562.5, each held exactly. For integers
            // the low bits of r choose between extreme and ordinary values, and ordinary values
            // come from bits 8 and up, so the choice does not leave a pattern in them.
            if constexpr (std::is_same_v<T, float>) v = float(int32_t(r % 200001) - 100000) / 64.0f;
            else if (r % 8 == 0) v = (r & 8) ? std::numeric_limits<T>::max() : std::numeric_limits<T>::min();
            else v = T(r >> 8);
            tgray::put<T>(p, y, i, v);
        }
}

// The expected gray of one row.
template <class T>
std::vector<T> model_row(const std::vector<T>& px, int width, int channels, const float* coeffs) {
    // Only the 8-bit result depends on the column, because the vector and exact forms can differ
    // by one. It therefore needs the whole row and its width, while the other types are computed
    // pixel by pixel.
    if constexpr (std::is_same_v<T, uint8_t>) {
        return mgray::gray8_row(px.data(), width, channels, coeffs);
    } else {
    std::vector<T> out(width);
    // Null weights are resolved here for the 16-bit and float models. The 8-bit path resolves them
    // itself, with integer constants.
    const float* w = coeffs ? coeffs : mgray::kW;
    for (int x = 0; x < width; ++x) {
        // px is a packed copy of the row, so pixels are `channels` elements apart whatever step
        // the tested image has.
        const T* p = px.data() + x * channels;
        if constexpr (std::is_same_v<T, uint16_t>) out[x] = mgray::gray16u(p, w);
        else if constexpr (std::is_same_v<T, int16_t>) out[x] = mgray::gray16s(p, w);
        else out[x] = mgray::gray32f(p, w);
    }
    return out;
    }
}

// Sets the rounding mode for a scope, then gives back the mode it found.
struct Rounding {
    // The member initialiser runs before the constructor body, so this captures the caller's mode
    // and not the new one.
    const int saved = std::fegetround();
    explicit Rounding(int mode) { std::fesetround(mode); }
    ~Rounding() { std::fesetround(saved); }
};

// One call of a gray export, call(src, srcStep, dst, dstStep, size), on a random
// image in the given layouts, against the model (both in the rounding `mode`).
template <class T, class Call>
void run_gray(int width, int height, int channels, const Layout& ls, const Layout& ld, const float* coeffs,
              std::mt19937& rng, Call call, const std::string& what, int mode = FE_TONEAREST) {
    // Row sizes in bytes without padding. The model callback below addresses row y at y * in and y
    // * out, so its byte buffers are packed even when the layouts add padding.
    const size_t in = size_t(width) * channels * sizeof(T), out = size_t(width) * sizeof(T);
    kvt::run_planes(
        {{int(in), height}}, {{int(out), height}}, ls, ld, false,
        [&](Plane& p, std::mt19937& r) { fill_values<T>(p, width * channels, r); }, rng,
        [&](const kvt::PlaneBytes& s, kvt::PlaneBytes& d, bool) {
            // The model needs the mode as well: its float products and sums, and the nearbyint in
            // round_sat16, all follow the current rounding mode. The guard ends with the callback,
            // so the mode does not leak into later code.
            Rounding r(mode);
            for (int y = 0; y < height; ++y) {
                // Copying the bytes into a typed vector gives the model properly aligned elements.
                std::vector<T> px(size_t(width) * channels);
                std::memcpy(px.data(), &s[0][y * in], in);
                std::memcpy(&d[0][y * out], model_row<T>(px, width, channels, coeffs).data(), out);
            }
            return StatusOk;
        },
        [&](kvt::Planes& s, kvt::Planes& d) {
            // The guard covers just the export call and restores the previous mode when the
            // callback returns.
            Rounding r(mode);
            return call(s.p[0].as<T>(), s.steps[0], d.p[0].as<T>(), d.steps[0], ImageSize{width, height});
        },
        what);
}

// Crosses each export with layouts, widths, two heights and weight sets, and compares every image
// with the model through run_gray.
template <class T, size_t N>
void sweep(const GrayExport<T> (&fns)[N], const std::vector<std::vector<float>>& weightSets) {
    kvt::Seeded sd(19);
    // Wider types use layouts whose steps are whole elements. The 16-bit exports round a byte step
    // down to elements, so an odd step would put rows somewhere other than where the model expects
    // them.
    const auto layouts = sizeof(T) == 1 ? kvt::standard_layouts() : tgray::layouts(sizeof(T));
    for (const auto& f : fns)
        for (size_t li = 0; li < layouts.size(); ++li)
            for (int width : kvt::widths(40, {8, 16}, 64))
                for (int height : {1, 3}) {
                    const Layout& ls = layouts[li];
                    // Shifting the index by two pairs unlike layouts while still using each one on
                    // both sides. With the six from tgray::layouts, source 0 goes with destination
                    // 2 and source 5 wraps to destination 1.
                    const Layout& ld = layouts[(li + 2) % layouts.size()];
                    for (const auto& w : weightSets) {
                        std::ostringstream what;
                        what << f.name << " " << width << "x" << height << " weights ";
                        if (w.empty()) what << "null";
                        else what << w[0] << "," << w[1] << "," << w[2];
                        run_gray<T>(width, height, f.channels, ls, ld, wptr(w), sd.rng,
                                    [&](const T* s, int ss, T* d, int ds, ImageSize r) {
                                        return f.color(s, ss, d, ds, r, wptr(w));
                                    },
                                    what.str());
                        // The fixed export takes no weights, so it is comparable only with the
                        // defaults, which the model picks for a null pointer.
                        if (w.empty()) run_gray<T>(width, height, f.channels, ls, ld, nullptr, sd.rng, f.fixed, what.str() + " fixed");
                        // A fatal assertion in a helper returns from that helper only. Without
                        // this check the sweep would carry on and report the same fault for many
                        // more combinations.
                        if (::testing::Test::HasFatalFailure()) return;
                    }
                }
}

TEST(Gray, EightBitMatchesModelForAnyWeights) { sweep(k8u, kWeightSets); }
TEST(Gray, SixteenBitUnsignedMatchesModelForAnyWeights) { sweep(k16u, kWeightSets); }
TEST(Gray, SixteenBitSignedMatchesModelForAnyWeights) { sweep(k16s, kWeightSets); }
// Float gray is neither rounded to an integer nor saturated, so negative weights and weights above
// 1 must come through as plain single-precision sums.
TEST(Gray, FloatMatchesModel) { sweep(k32f, {{}, {0.2f, 0.3f, 0.4f}, {-1.5f, 2.0f, 0.25f}}); }

TEST(Gray, ModelAgreesWithDocumentedValues) {
    // For the first weight, 0.299 * 32768 + 0.5 is about 9798.13, truncated to 9798. The three
    // weights add up to 32769, one more than 32768.
    for (int i = 0; i < 3; ++i) EXPECT_EQ(mgray::q15(mgray::kW[i]), (std::vector<int64_t>{9798, 19235, 3736}[i]));
    const uint8_t px[3] = {1, 123, 0};
    const int64_t w[3] = {9798, 19235, 3736};
    // Vector form: 9798 / 256 floors to 38 and 123 * 19235 / 256 to 9241; 38 + 9241 + 64 = 9343,
    // and 9343 / 128 floors to 72.
    EXPECT_EQ(mgray::gray8_vector(px, w), 72);
    // Exact form: 9798 + 2365905 + 16384 = 2392087, just above 73 * 32768 = 2392064, so the result
    // is 73. The fractions dropped by the vector form are what cost it the last step.
    EXPECT_EQ(mgray::gray8_exact(px, w), 73);
}

// (1, 123, 0): 72 in the vector form, 73 in the exact form; the form follows the column.
TEST(Gray, EightBitFixturesShowWhichColumnsTakeWhichForm) {
    struct Case {
        int channels, width;
        std::vector<uint8_t> want;
    };
    // Three channels use the vector form up to the last multiple of 4, four channels up to the
    // last multiple of 8. Width 5 thus has four vector columns and one exact one, while width 7
    // with four channels has no vector column at all.
    const Case cases[] = {{3, 5, {72, 72, 72, 72, 73}},
                          {3, 7, {72, 72, 72, 72, 73, 73, 73}},
                          {4, 7, {73, 73, 73, 73, 73, 73, 73}},
                          {4, 9, {72, 72, 72, 72, 72, 72, 72, 72, 73}},
                          {3, 3, {73, 73, 73}}};
    for (const auto& c : cases) {
        std::vector<uint8_t> src(size_t(c.width) * c.channels, 0), dst(c.width, 0);
        for (int x = 0; x < c.width; ++x) {
            src[x * c.channels] = 1;
            src[x * c.channels + 1] = 123;
            // A nonzero fourth channel would change the result if it were added to the sum.
            if (c.channels == 4) src[x * 4 + 3] = 200;
        }
        const auto& f = k8u[c.channels == 3 ? 0 : 1];
        // With a single row the steps are never needed to reach another one, so zero is enough
        // here.
        ASSERT_EQ(f.fixed(src.data(), 0, dst.data(), 0, {c.width, 1}), StatusOk);
        EXPECT_EQ(dst, c.want) << f.name << " width " << c.width;
    }
    // Weights (1, 0, 0) copy channel 0 exactly.
    std::vector<uint8_t> src(3 * 256), dst(256);
    // The two unweighted channels are at 255, so any contribution from them would show in the
    // copy.
    for (int i = 0; i < 256; ++i) src[3 * i] = uint8_t(i), src[3 * i + 1] = 255, src[3 * i + 2] = 255;
    const float one[3] = {1, 0, 0};
    // A weight of 1 is 32768 in Q15, and both forms then return c unchanged. Width 255 has vector
    // columns 0 to 251 and tail columns 252 to 254, so one call checks both.
    ASSERT_EQ(q4_kvriColorToGray_8u_C3C1R(src.data(), 0, dst.data(), 0, {255, 1}, one), StatusOk);
    for (int i = 0; i < 255; ++i) ASSERT_EQ(dst[i], i);
}

// Each 8-bit form over every colour against its closed form: the vector form on
// rows of 4096 pixels (all vector columns), the exact form on rows of 3 (all tail).
TEST(Gray, EightBitFormsOverAllColours) {
    // The two extra black pixels bring the count to 16777218, which is divisible by 3, so the
    // second pass can cut the same buffer into whole rows of three pixels.
    constexpr size_t kN = size_t(1) << 24;
    std::vector<uint8_t> src(3 * (kN + 2), 0), dst(kN + 2, 0);
    // The bytes of i are the three channels, so pixel i is colour i and a failure message names
    // the colour directly.
    for (size_t i = 0; i < kN; ++i) src[3 * i] = uint8_t(i), src[3 * i + 1] = uint8_t(i >> 8), src[3 * i + 2] = uint8_t(i >> 16);
    const int64_t w[3] = {9798, 19235, 3736};

    // Both steps equal the packed row size, so the 4096 x 4096 image is one flat run and dst[i]
    // belongs to colour i.
    ASSERT_EQ(q4_kvriRGBToGray_8u_C3C1R(src.data(), 3 * 4096, dst.data(), 4096, {4096, 4096}), StatusOk);
    size_t lower = 0;
    for (size_t i = 0; i < kN; ++i) {
        const uint8_t* c = &src[3 * i];
        // Written with plain shifts, independently of the model. All values are nonnegative and
        // the largest product, 255 * 19235, fits easily in an int.
        const int v = int((((c[0] * 9798) >> 8) + ((c[1] * 19235) >> 8) + ((c[2] * 3736) >> 8) + 64) >> 7);
        ASSERT_EQ(dst[i], v) << "colour " << i;
        const int e = mgray::gray8_exact(c, w);
        // Each of the three floors drops less than 1, so together they lose less than 3 before the
        // division by 128. That can lower the result by one at most.
        ASSERT_TRUE(e == v || e == v + 1) << "colour " << i;  // never above the exact form
        lower += e != v;
    }
    // At least one colour must separate the two forms; otherwise this test could not tell which
    // one an export used.
    EXPECT_GT(lower, 0u);

    // Width 3 is below the first block of four, so every pixel takes the exact form. The rows are
    // packed again, at 9 source and 3 destination bytes.
    ASSERT_EQ(q4_kvriRGBToGray_8u_C3C1R(src.data(), 9, dst.data(), 3, {3, int((kN + 2) / 3)}), StatusOk);
    for (size_t i = 0; i < kN; ++i) {
        const uint8_t* c = &src[3 * i];
        ASSERT_EQ(dst[i], (c[0] * 9798 + c[1] * 19235 + c[2] * 3736 + 16384) >> 15) << "colour " << i;
    }
}

// White and black in every rounding mode, vector columns and tail. The default
// weights sum slightly above 1: rounding up must not carry white past the top
// of the range (where a plain store would wrap it to black); rounding down may
// give one below white, as the single-precision terms say.
template <class T, size_t N>
void white_black_all_modes(const GrayExport<T> (&fns)[N]) {
    const int modes[] = {FE_TONEAREST, FE_UPWARD, FE_DOWNWARD, FE_TOWARDZERO};
    const char* names[] = {"nearest", "up", "down", "toward zero"};
    constexpr T kMax = std::numeric_limits<T>::max(), kMin = std::numeric_limits<T>::min();
    for (int m = 0; m < 4; ++m)
        for (const auto& f : fns)
            for (int width : {3, 7, 11, 19})
                for (T v : {kMax, kMin}) {
                    // The 0x55 fill is far from both white and black, so a pixel the export leaves
                    // unwritten fails the comparison.
                    std::vector<T> src(size_t(width) * f.channels, v), fixed(width, T(0x55)), color(width, T(0x55));
                    // The mode is set without a guard, so nothing between here and the reset to
                    // nearest may return early. Statuses are stored and asserted afterwards,
                    // because a failing ASSERT would leave the function with the mode still
                    // changed.
                    std::fesetround(modes[m]);
                    const Status s1 = f.fixed(src.data(), 0, fixed.data(), 0, {width, 1});
                    const Status s2 = f.color(src.data(), 0, color.data(), 0, {width, 1}, mgray::kW);
                    // For 8 bits the expected value stays v in every mode, since that form is
                    // integer arithmetic. The 16-bit types ask the model while the mode is still
                    // in force.
                    T want = v;
                    // All pixels are equal, so the model's answer for the first one serves for the
                    // entire row.
                    if constexpr (std::is_same_v<T, uint16_t>) want = mgray::gray16u(src.data(), mgray::kW);
                    if constexpr (std::is_same_v<T, int16_t>) want = mgray::gray16s(src.data(), mgray::kW);
                    std::fesetround(FE_TONEAREST);
                    ASSERT_EQ(s1, StatusOk);
                    ASSERT_EQ(s2, StatusOk);
                    // Black must be exact in every mode: its weighted terms are all zero, in the
                    // signed form after the bias has turned -32768 into 0.
                    if (v == kMin) {
                        ASSERT_EQ(want, kMin);
                    } else {
                        ASSERT_GE(want, kMax - 1);
                    }
                    if (modes[m] == FE_UPWARD || modes[m] == FE_TONEAREST) {
                        ASSERT_EQ(want, v);
                    }
                    for (int x = 0; x < width; ++x) {
                        ASSERT_EQ(fixed[x], want) << f.name << " mode " << names[m] << " width " << width << " pixel " << x;
                        ASSERT_EQ(color[x], want) << f.name << " mode " << names[m] << " width " << width << " pixel " << x;
                    }
                }
}

// The float exports have no integer range to leave and are not part of this check.
TEST(Gray, WhiteAndBlackStayInRangeInEveryRoundingMode) {
    white_black_all_modes(k8u);
    white_black_all_modes(k16u);
    white_black_all_modes(k16s);
}

// The 16-bit forms round in the caller's mode, the same in blocks and tail.
TEST(Gray, SixteenBitFollowsTheCallersRoundingMode) {
    kvt::Seeded sd(30);
    const int modes[] = {FE_UPWARD, FE_DOWNWARD, FE_TOWARDZERO, FE_TONEAREST};
    // These weights give many results with a fractional part, so the rounding modes lead to
    // different integers.
    const float w[3] = {0.3f, 0.3f, 0.4f};
    for (int mode : modes)
        for (int width : {4, 7, 33}) {
            const std::string what = "mode " + std::to_string(mode) + " width " + std::to_string(width);
            // The mode goes to run_gray, which applies it to both the model and the export.
            // Setting it for one of them alone would make the results disagree.
            run_gray<uint16_t>(width, 2, 4, {}, {}, w, sd.rng,
                               [&](const uint16_t* s, int ss, uint16_t* d, int ds, ImageSize r) {
                                   return q4_kvriColorToGray_16u_AC4C1R(s, ss, d, ds, r, w);
                               },
                               what, mode);
            run_gray<int16_t>(width, 2, 4, {}, {}, w, sd.rng,
                              [&](const int16_t* s, int ss, int16_t* d, int ds, ImageSize r) {
                                  return q4_kvriColorToGray_16s_AC4C1R(s, ss, d, ds, r, w);
                              },
                              what, mode);
            if (HasFatalFailure()) return;
        }
}

// Kept on purpose: the signed form biases by 32768 around the weights, so
// weights that do not sum to 1 shift the result.
TEST(Gray, SignedBiasShiftsResultsOfWeightsNotSummingToOne) {
    const float half[3] = {0.5f, 0, 0};
    for (int width : {1, 4, 7}) {
        std::vector<int16_t> src(size_t(width) * 3, 0), dst(width, 1);
        // A zero sample becomes 32768 after the bias, 16384 after the weight 0.5, and -16384 once
        // the bias is removed.
        ASSERT_EQ(q4_kvriColorToGray_16s_C3C1R(src.data(), 0, dst.data(), 0, {width, 1}, half), StatusOk);
        for (int16_t v : dst) EXPECT_EQ(v, -16384) << "width " << width;
    }
    // With the default weights, which sum to about 1, the lowest value, the highest value and zero
    // must all map to themselves.
    std::vector<int16_t> src = {-32768, -32768, -32768, 32767, 32767, 32767, 0, 0, 0}, dst(3);
    ASSERT_EQ(q4_kvriRGBToGray_16s_C3C1R(src.data(), 0, dst.data(), 0, {3, 1}), StatusOk);
    EXPECT_EQ(dst, (std::vector<int16_t>{-32768, 32767, 0}));
}

// Byte steps become element steps by an arithmetic shift: 7 bytes is 3
// elements (rows 6 bytes apart), -7 bytes is -4 elements (8 bytes downward).
TEST(Gray, SixteenBitStepsRoundTowardMinusInfinity) {
    std::vector<uint16_t> buf(64);
    // Each element holds 1000 times its index, at most 63000, so an output value tells which
    // element was read.
    for (size_t i = 0; i < buf.size(); ++i) buf[i] = uint16_t(1000 * i);
    const float w[3] = {1, 0, 0};
    uint16_t out[3] = {};
    // 7 >> 1 is 3, so rows start at elements 0, 3 and 6. The output step of 2 bytes is exactly one
    // element.
    ASSERT_EQ(q4_kvriColorToGray_16u_C3C1R(buf.data(), 7, out, 2, {1, 3}, w), StatusOk);
    EXPECT_EQ(out[0], 0);
    EXPECT_EQ(out[1], 3000);
    EXPECT_EQ(out[2], 6000);
    // -7 >> 1 is -4, giving elements 40, 36 and 32. Dividing toward zero would give -3 and read
    // 37000 in the second row. Starting at element 40 keeps the upward walk inside the buffer.
    ASSERT_EQ(q4_kvriColorToGray_16u_C3C1R(buf.data() + 40, -7, out, 2, {1, 3}, w), StatusOk);
    EXPECT_EQ(out[0], 40000);
    EXPECT_EQ(out[1], 36000);
    EXPECT_EQ(out[2], 32000);
}

// The fourth channel is never read: NaN there changes nothing.
TEST(Gray, FourthChannelIsIgnored) {
    for (int width : {1, 4, 9}) {
        std::vector<float> a(size_t(width) * 4), b;
        for (size_t i = 0; i < a.size(); ++i) a[i] = float(i) * 0.75f;
        b = a;
        // NaN survives multiplication, even by zero, and addition, so using this channel in any
        // way would turn the pixel into NaN.
        for (int x = 0; x < width; ++x) b[x * 4 + 3] = kNaN;
        std::vector<float> da(width), db(width);
        ASSERT_EQ(q4_kvriRGBToGray_32f_AC4C1R(a.data(), width * 16, da.data(), width * 4, {width, 1}), StatusOk);
        ASSERT_EQ(q4_kvriRGBToGray_32f_AC4C1R(b.data(), width * 16, db.data(), width * 4, {width, 1}), StatusOk);
        // Comparing bytes demands identical results, down to the last bit and the sign of zero.
        EXPECT_EQ(0, std::memcmp(da.data(), db.data(), da.size() * 4));
    }
}

// ---------------------------------------------------------------- double precision
using Fn64 = Status (*)(const double*, int, double*, int, ImageSize, const double*);

TEST(Gray, DoubleMatchesModelWithPairOrder) {
    kvt::Seeded sd(64);
    // The defaults are the single-precision constants widened to double. Decimal literals such as
    // 0.299 in double differ in the low bits and would fail the exact comparison.
    const double defaults[3] = {double(0.299f), double(0.587f), double(0.114f)};
    const double other[3] = {0.2126, 0.7152, 0.0722};
    // Values are positive and span many powers of two, so the order of the additions often changes
    // the last bits of a sum.
    const kvt::SourceFill fill = [](Plane& p, std::mt19937& rng) {
        for (int y = 0; y < p.rows(); ++y)
            for (int i = 0; i < p.row_bytes() / 8; ++i)
                tgray::put<double>(p, y, i, std::ldexp(double(rng()) + 1, -int(rng() % 40)));
    };
    size_t orderDiffers = 0;
    for (int channels : {3, 4}) {
        const Fn64 f = channels == 3 ? q4_kvriColorToGray_64f_C3C1R : q4_kvriColorToGray_64f_AC4C1R;
        // Offset 0 starts row 0 on a 16-byte boundary and offset 8 starts it halfway, which makes
        // the model peel one pixel before pairing.
        for (int dstOffset : {0, 8})
            for (int width : kvt::widths(40, {8}, 24))
                for (const double* w : {static_cast<const double*>(nullptr), defaults, other}) {
                    const int height = 3;
                    const double* wt = w ? w : defaults;
                    const Layout ls{8, 0, false, false}, ld{16, dstOffset, false, false};
                    kvt::run_planes(
                        {{width * channels * 8, height}}, {{width * 8, height}}, ls, ld, false, fill, sd.rng,
                        [&](const kvt::PlaneBytes& s, kvt::PlaneBytes& d, bool) {
                            // Which pixels pair up depends on the address of each destination
                            // row: row 0 lies at the layout's offset mod 16.
                            for (int y = 0; y < height; ++y) {
                                std::vector<double> px(size_t(width) * channels);
                                std::memcpy(px.data(), &s[0][size_t(y) * width * channels * 8], px.size() * 8);
                                // Only the address modulo 16 matters, so the offset plus whole
                                // steps is enough. For width 5 the step is 40 + 16 = 56 bytes;
                                // from offset 0, row 1 is at 56, which is 8 modulo 16, so that row
                                // peels a pixel while rows 0 and 2 do not.
                                const uintptr_t row = uintptr_t(dstOffset) + uintptr_t(y) * (width * 8 + ld.pad);
                                const auto want = mgray::gray64_row(px.data(), width, channels, wt, row);
                                std::memcpy(&d[0][size_t(y) * width * 8], want.data(), size_t(width) * 8);
                                for (int x = 0; x < width; ++x) {
                                    const double* c = &px[x * channels];
                                    // Counts pixels whose value depends on the order of addition,
                                    // whichever order applies there. If this stayed near zero, the
                                    // test would pass even with the wrong pairing.
                                    orderDiffers += ((c[0] * wt[0] + c[1] * wt[1]) + c[2] * wt[2]) !=
                                                    ((c[1] * wt[1] + c[2] * wt[2]) + c[0] * wt[0]);
                                }
                            }
                            return StatusOk;
                        },
                        [&](kvt::Planes& s, kvt::Planes& d) {
                            return f(s.p[0].as<double>(), s.steps[0], d.p[0].as<double>(), d.steps[0],
                                     {width, height}, w);
                        },
                        std::to_string(channels) + " channels, dst offset " + std::to_string(dstOffset) + " width " +
                            std::to_string(width));
                    if (HasFatalFailure()) return;
                }
    }
    EXPECT_GT(orderDiffers, 100u);  // the data tells the two orders apart
}

TEST(Gray, DoubleUnitWeightsCopyAChannel) {
    // The zero weights add exact zeros, so the selected channel must come back bit for bit in
    // either order of addition.
    const double first[3] = {1, 0, 0}, last[3] = {0, 0, 1};
    std::vector<double> src(4 * 13), dst(13);
    // Reciprocals mostly fill the whole mantissa, so a detour through single precision would be
    // visible.
    for (size_t i = 0; i < src.size(); ++i) src[i] = 1.0 / double(i + 3);
    for (int channels : {3, 4}) {
        const Fn64 f = channels == 3 ? q4_kvriColorToGray_64f_C3C1R : q4_kvriColorToGray_64f_AC4C1R;
        for (const double* w : {first, last}) {
            ASSERT_EQ(f(src.data(), 0, dst.data(), 0, {13, 1}, w), StatusOk);
            // The pointer comparison picks the channel to expect: 0 for the first weight set, 2
            // for the last.
            for (int x = 0; x < 13; ++x) EXPECT_EQ(dst[x], src[x * channels + (w == first ? 0 : 2)]);
        }
    }
}

// ---------------------------------------------------------------- statuses
TEST(Gray, StatusesPointersThenSize) {
    std::vector<kvt::StatusCase> cases;
    // The largest pixel used, four doubles, takes 32 bytes, so the source exactly fills the first
    // half and the destination starts at byte 32. Aligning the store makes both suitable for every
    // element type cast to below.
    alignas(16) static uint8_t store[64];
    uint8_t* b = store;
    const float w[3] = {0.3f, 0.3f, 0.3f};
    const double wd[3] = {0.3, 0.3, 0.3};
    auto add = [&](const std::string& name, auto call) { tgray::add_ptrs_then_size(cases, name, b, b + 32, {1, 1}, call); };
    auto add_exports = [&](const auto& table) {
        for (const auto& f : table) {
            using T = typename std::decay_t<decltype(f)>::Elem;
            // The calls are stored in the case list and run after this loop has ended, so the
            // function pointer and the weights are captured by copy.
            add(std::string("ColorToGray_") + f.name, [=, fn = f.color](uint8_t* s, uint8_t* d, ImageSize r) {
                return fn(reinterpret_cast<const T*>(s), 16, reinterpret_cast<T*>(d), 16, r, w);
            });
            add(std::string("RGBToGray_") + f.name, [fn = f.fixed](uint8_t* s, uint8_t* d, ImageSize r) {
                return fn(reinterpret_cast<const T*>(s), 16, reinterpret_cast<T*>(d), 16, r);
            });
        }
    };
    add_exports(k8u);
    add_exports(k16u);
    add_exports(k16s);
    add_exports(k32f);
    add("ColorToGray_64f_C3C1R", [=](uint8_t* s, uint8_t* d, ImageSize r) {
        return q4_kvriColorToGray_64f_C3C1R(reinterpret_cast<const double*>(s), 16, reinterpret_cast<double*>(d), 16, r, wd);
    });
    add("ColorToGray_64f_AC4C1R", [=](uint8_t* s, uint8_t* d, ImageSize r) {
        // Null weights are a valid argument and not a null-pointer error: the case with good
        // pointers and size still expects StatusOk.
        return q4_kvriColorToGray_64f_AC4C1R(reinterpret_cast<const double*>(s), 16, reinterpret_cast<double*>(d), 16, r, nullptr);
    });
    kvt::expect_statuses(cases);
}

}  // namespace

namespace {

// Row offsets are 64-bit: row 2 of a 1.5 GiB step lies beyond 2^31 bytes.
TEST(Gray, RowOffsetsAreSixtyFourBit) {
    tgray::WideSpan span;
    if (!span.base) GTEST_SKIP() << "no address space for a 3 GiB span";
    // Only channel 0 is set, to 10, 20 and 30 by row, so an output value identifies the source row
    // it came from. Just the few touched pages get backed by memory.
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 9; ++x) span.row(y)[3 * x] = uint8_t(10 * (y + 1)), span.row(y)[3 * x + 1] = 0, span.row(y)[3 * x + 2] = 0;
    uint8_t dst[3 * 16] = {};
    const float w[3] = {1, 0, 0};
    // Row 2 starts at 2 * 1610612736 = 3221225472 bytes, above the 32-bit signed limit of
    // 2147483647. Nine pixels cover both the vector columns and the tail.
    ASSERT_EQ(q4_kvriColorToGray_8u_C3C1R(span.base, tgray::WideSpan::kStep, dst, 16, {9, 3}, w), StatusOk);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 9; ++x) ASSERT_EQ(dst[16 * y + x], 10 * (y + 1)) << "row " << y;
    // And a negative step reaching back as far.
    uint8_t gray[9] = {7, 7, 7, 7, 7, 7, 7, 7, 7};
    // Starting at row 2 with a negative step puts the third output row on row 0 of the span.
    uint8_t* top = span.row(2);
    // A source step of 0 feeds the same nine gray pixels to all three output rows.
    ASSERT_EQ(q4_kvriGrayToRGB_8u_C1C3R(gray, 0, top, -tgray::WideSpan::kStep, {9, 3}), StatusOk);
    EXPECT_EQ(span.row(0)[0], 7);
    // Byte 26 is the last of nine three-byte pixels. It held 0 before the call, so a 7 shows that
    // the far row was written to its end.
    EXPECT_EQ(span.row(0)[26], 7);
}

}  // namespace

namespace {

// A unit weight copies one channel exactly, so these rows show where every
// element of a three-channel row lands: widths around the 4- and 8-pixel blocks
// in every layout, then a row on which each channel of each of the 8 pixel
// positions of a block takes all 65536 codes.
template <class T>
void unit_weights_copy_each_channel(ColorFn<T> fn) {
    // For a fixed block position and channel the code is i >> 3 plus a constant, modulo 65536, so
    // 65536 blocks run through every value. Pixel 9, channel 2 gives 1 + 4099 + 26 = 4126.
    // Channels differ by 13 and neighbouring positions by about 4099, so a misplaced element
    // shows.
    auto code = [](int i, int k) { return uint16_t((i >> 3) + 4099 * (i & 7) + 13 * k); };
    std::mt19937 rng(0);  // destinations only: the sources are the codes
    auto run = [&](int width, const Layout& ls, const Layout& ld) {
        for (int k = 0; k < 3; ++k) {
            float w[3] = {0, 0, 0};
            w[k] = 1;
            kvt::run_planes(
                {{width * 3 * int(sizeof(T)), 2}}, {{width * int(sizeof(T)), 2}}, ls, ld, false,
                [&](Plane& p, std::mt19937&) {
                    // Adding y shifts the codes by one pixel per row, so reading the wrong row is
                    // noticed too.
                    for (int y = 0; y < 2; ++y)
                        for (int i = 0; i < width * 3; ++i) tgray::put<T>(p, y, i, T(code(i / 3 + y, i % 3)));
                },
                rng,
                [&](const kvt::PlaneBytes&, kvt::PlaneBytes& d, bool) {
                    for (int y = 0; y < 2; ++y)
                        for (int x = 0; x < width; ++x) {
                            // The expected value comes straight from the code and not from the
                            // gray model. For the signed type the bias cancels out under a unit
                            // weight, so the copy is exact there as well.
                            const T v = T(code(x + y, k));
                            std::memcpy(&d[0][(size_t(y) * width + x) * sizeof(T)], &v, sizeof(T));
                        }
                    return StatusOk;
                },
                [&](kvt::Planes& s, kvt::Planes& d) {
                    return fn(s.p[0].as<T>(), s.steps[0], d.p[0].as<T>(), d.steps[0], {width, 2}, w);
                },
                "width " + std::to_string(width) + " channel " + std::to_string(k));
        }
    };
    const auto layouts = tgray::layouts(sizeof(T));
    for (size_t li = 0; li < layouts.size(); ++li)
        for (int width = 1; width <= 67 && !::testing::Test::HasFatalFailure(); ++width)
            run(width, layouts[li], layouts[(li + 1) % layouts.size()]);
    // The 8 * 65536 pixels take every block position through all codes, and the extra 5 leave a
    // tail after the last full block.
    run(8 * 65536 + 5, layouts[0], layouts[0]);
}

TEST(Gray, SixteenBitThreeChannelRowsGatherEveryElement) {
    unit_weights_copy_each_channel<uint16_t>(q4_kvriColorToGray_16u_C3C1R);
    unit_weights_copy_each_channel<int16_t>(q4_kvriColorToGray_16s_C3C1R);
}

// Weights on both sides of the point where a white result would no longer
// convert to a 32-bit integer: the large ones must still saturate to 65535.
TEST(Gray, SixteenBitLargeWeightsSaturate) {
    // White is 65535. Times 32767 it gives 2147385345, which fits a signed 32-bit integer; times
    // 32769 it gives 2147516415, which does not. fill_values supplies maximum samples often enough
    // to reach both sides.
    const std::vector<std::vector<float>> w = {
        {16384, 0, 0}, {16385, 0, 0}, {32767, 0, 0}, {32769, 0, 0}, {40000, 0, 0}, {16000, 0.3f, -2}, {8000, 8000, 8000}};
    sweep(k16u, w);
    sweep(k16s, w);
}

}  // namespace
