// 16-bit and float XYZ and YCC: the worked values through both paths of each
// export, then every export against the model over the sweep.
#include "model_wide.h"
#include "runner.h"

#include <cmath>

namespace {

using mdlw::C3;
using mdlw::F3;

using tdl::A3;

// Worked values of the integer forms, checked in a block and in the pixel that
// finishes the row.
TEST(ModelsWide, WorkedValues16u) {
    using U = A3<uint16_t>;
    // After the input come the block result and the finishing-pixel result, equal in each of these
    // rows. White to XYZ shows scale and limit: X is 65535 * 0.950456 = 62288.1, stored as 62288,
    // while Z has a factor above one (32768 gives 35676) and stops at 65535.
    const tdl::Worked<uint16_t> cases[] = {
        {"xyz white", q4_kvriRGBToXYZ_16u_C3R, 3, U{65535, 65535, 65535}, U{62288, 65535, 65535},
         U{62288, 65535, 65535}},
        {"xyz mid-gray", q4_kvriRGBToXYZ_16u_AC4R, 4, U{32768, 32768, 32768}, U{31144, 32768, 35676},
         U{31144, 32768, 35676}},
        {"rgb of white", q4_kvriXYZToRGB_16u_C3R, 3, U{65535, 65535, 65535}, U{65535, 62146, 59565},
         U{65535, 62146, 59565}},
        {"rgb of green", q4_kvriXYZToRGB_16u_C3R, 3, U{0, 65535, 0}, U{0, 65535, 0}, U{0, 65535, 0}},
        {"rgb of 1000", q4_kvriXYZToRGB_16u_AC4R, 4, U{1000, 1000, 1000}, U{1204, 948, 908}, U{1204, 948, 908}},
        {"rgb of xyz mid-gray", q4_kvriXYZToRGB_16u_C3R, 3, U{31144, 32768, 35676}, U{32766, 32768, 32767},
         U{32766, 32768, 32767}},
        {"ycc black", q4_kvriRGBToYCC_16u_C3R, 3, U{0, 0, 0}, U{0, 40092, 35209}, U{0, 40092, 35209}},
        {"ycc white", q4_kvriRGBToYCC_16u_AC4R, 4, U{65535, 65535, 65535}, U{46744, 40092, 35209},
         U{46744, 40092, 35209}},
        {"rgb of ycc black", q4_kvriYCCToRGB_16u_C3R, 3, U{0, 40092, 35209}, U{0, 0, 0}, U{0, 0, 0}},
        {"rgb of ycc white", q4_kvriYCCToRGB_16u_AC4R, 4, U{46744, 40092, 35209}, U{63497, 63497, 63497},
         U{63497, 63497, 63497}},
        {"rgb of ycc max", q4_kvriYCCToRGB_16u_C3R, 3, U{65535, 65535, 65535}, U{65535, 49959, 65535},
         U{65535, 49959, 65535}},
    };
    for (const auto& c : cases) tdl::check_worked(c);
}

TEST(ModelsWide, WorkedValues16s) {
    using S = A3<int16_t>;
    // The signed codes are the unsigned ones less 32768, so lo is black and hi is full scale.
    // White's X of 62288 becomes 29520, and the neutral chroma pair 40092, 35209 becomes 7324,
    // 2441.
    const int16_t lo = -32768, hi = 32767;
    // Limits apply on the unsigned scale before the offset comes off. Neutral code 0 stands for
    // 32768; times about 1.3584 that is 44512, or 11744 after the offset. The neutral top would
    // reach about 89022 and is held at hi.
    const tdl::Worked<int16_t> cases[] = {
        {"xyz white", q4_kvriRGBToXYZ_16s_C3R, 3, S{hi, hi, hi}, S{29520, hi, hi}, S{29520, hi, hi}},
        {"xyz black", q4_kvriRGBToXYZ_16s_AC4R, 4, S{lo, lo, lo}, S{lo, lo, lo}, S{lo, lo, lo}},
        {"rgb of white", q4_kvriXYZToRGB_16s_C3R, 3, S{hi, hi, hi}, S{hi, 29378, 26797}, S{hi, 29378, 26797}},
        {"rgb of black", q4_kvriXYZToRGB_16s_AC4R, 4, S{lo, lo, lo}, S{lo, lo, lo}, S{lo, lo, lo}},
        {"ycc black", q4_kvriRGBToYCC_16s_C3R, 3, S{lo, lo, lo}, S{lo, 7324, 2441}, S{lo, 7324, 2441}},
        {"rgb of neutral top", q4_kvriYCCToRGB_16s_C3R, 3, S{hi, 7324, 2441}, S{hi, hi, hi}, S{hi, hi, hi}},
        {"rgb of neutral 0", q4_kvriYCCToRGB_16s_AC4R, 4, S{0, 7324, 2441}, S{11744, 11744, 11744},
         S{11744, 11744, 11744}},
        {"rgb of neutral bottom", q4_kvriYCCToRGB_16s_C3R, 3, S{lo, 7324, 2441}, S{lo, lo, lo}, S{lo, lo, lo}},
        {"rgb of lowest", q4_kvriYCCToRGB_16s_C3R, 3, S{lo, lo, lo}, S{lo, 17126, lo}, S{lo, 17126, lo}},
    };
    for (const auto& c : cases) tdl::check_worked(c);
}

// Float worked values, within 1e-6 of the printed decimals; NaN where one must stay.
TEST(ModelsWide, WorkedValues32f) {
    const float nan = std::nanf("");
    // The forward XYZ form limits only Z: (2, 2, 2) keeps X = 1.900912 and Y = 2 but gives Z = 1,
    // and a red of -1 leaves X and Y negative. A NaN input passes to X and Y yet turns Z into 0.
    // The inverse forms limit results to 0..1 but let NaN through in the channels that depend on
    // it: with a NaN second YCC channel, red is still 0.5 * 1.3584 = 0.6792, while green and blue
    // are NaN.
    const tdl::WorkedNear cases[] = {
        {"xyz white", q4_kvriRGBToXYZ_32f_C3R, 3, {1, 1, 1}, {0.950456f, 1.f, 1.f}, 1e-6},
        {"xyz 2", q4_kvriRGBToXYZ_32f_AC4R, 4, {2, 2, 2}, {1.900912f, 2.f, 1.f}, 1e-6},
        {"xyz -1", q4_kvriRGBToXYZ_32f_C3R, 3, {-1, 0, 0}, {-0.412453f, -0.212671f, 0.f}, 1e-6},
        {"xyz nan", q4_kvriRGBToXYZ_32f_C3R, 3, {nan, 0.5f, 0.5f}, {nan, nan, 0.f}, 1e-6},
        {"xyz nan b", q4_kvriRGBToXYZ_32f_AC4R, 4, {0.5f, 0.5f, nan}, {nan, nan, 0.f}, 1e-6},
        {"ycc black", q4_kvriRGBToYCC_32f_C3R, 3, {0, 0, 0}, {0.f, 0.6117647f, 0.5372549f}, 1e-6},
        {"ycc white", q4_kvriRGBToYCC_32f_AC4R, 4, {1, 1, 1}, {0.7132668f, 0.6117647f, 0.5372549f}, 1e-6},
        {"rgb of ycc white", q4_kvriYCCToRGB_32f_C3R, 3, {0.7132668f, 0.6117647f, 0.5372549f}, {0.968902f, 0.968902f, 0.968902f}, 1e-6},
        {"rgb of ycc high", q4_kvriYCCToRGB_32f_AC4R, 4, {2, 0.6117647f, 0.5372549f}, {1, 1, 1}, 1e-6},
        {"rgb of ycc low", q4_kvriYCCToRGB_32f_C3R, 3, {-1, 0.6117647f, 0.5372549f}, {0, 0, 0}, 1e-6},
        {"rgb of ycc nan", q4_kvriYCCToRGB_32f_C3R, 3, {0.5f, nan, 0.5372549f}, {0.6792f, nan, nan}, 1e-6},
        {"rgb of xyz high", q4_kvriXYZToRGB_32f_C3R, 3, {0, 2, 0}, {0, 1, 0}, 1e-6},
        {"rgb of xyz nan", q4_kvriXYZToRGB_32f_AC4R, 4, {nan, 0, 0}, {nan, nan, nan}, 1e-6},
    };
    for (const auto& c : cases) tdl::check_worked_near(c);
    // -0.0 stays -0.0 through the inverse limit; a negative result gives +0.
    const auto z = tdl::first_last<float>(q4_kvriYCCToRGB_32f_C3R, 3, 1, {0.f, 0.6117647f, 0.5372549f});
    // Looks at the sign bit because -0.0 and +0.0 compare equal, so an ordinary equality check
    // could not tell them apart. The row has one pixel, and index 1 is its green.
    EXPECT_FALSE(std::signbit(z[0][1]));
}

// ---- the exports against the model over the sweep (blocks of 4 pixels)
template <class T>
void run_int(const tdl::FormSweep<T>& e) {
    // One model object serves both runs, so the sweep and the random rows hold the export to the
    // same rule.
    const auto model = tdl::forms_model(e);
    tdl::sweep<T>(e.fn, e.ch, 4, model);
    // T(r()) keeps the low 16 bits of each random number, so all codes of the type can occur, the
    // extremes and, for int16_t, the negative ones included.
    tdl::dense<T>(e.fn, e.ch, 4, model, 1 << 18, 2, [](std::mt19937& r) { return T(r()); });
}

// The XYZ rows name one function twice, as their block and pixel results follow the same model.
// The YCC rows need a pair in both directions, so the order of the last two entries matters there.
const tdl::FormSweep<uint16_t> k16u[] = {
    {"RGBToXYZ_C3R", q4_kvriRGBToXYZ_16u_C3R, 3, mdlw::xyz16, mdlw::xyz16},
    {"RGBToXYZ_AC4R", q4_kvriRGBToXYZ_16u_AC4R, 4, mdlw::xyz16, mdlw::xyz16},
    {"XYZToRGB_C3R", q4_kvriXYZToRGB_16u_C3R, 3, mdlw::rgb16, mdlw::rgb16},
    {"XYZToRGB_AC4R", q4_kvriXYZToRGB_16u_AC4R, 4, mdlw::rgb16, mdlw::rgb16},
    {"RGBToYCC_C3R", q4_kvriRGBToYCC_16u_C3R, 3, mdlw::ycc16_block, mdlw::ycc16u_pixel},
    {"RGBToYCC_AC4R", q4_kvriRGBToYCC_16u_AC4R, 4, mdlw::ycc16_block, mdlw::ycc16u_pixel},
    {"YCCToRGB_C3R", q4_kvriYCCToRGB_16u_C3R, 3, mdlw::ycc16u_rgb_block, mdlw::ycc16u_rgb_pixel},
    {"YCCToRGB_AC4R", q4_kvriYCCToRGB_16u_AC4R, 4, mdlw::ycc16u_rgb_block, mdlw::ycc16u_rgb_pixel},
};
// Signed RGB to YCC shares its block model with the unsigned table but has a pixel model of its
// own. Signed YCC to RGB uses one function for both positions, unlike the unsigned conversion, so
// the tables can't be derived from each other by changing the type.
const tdl::FormSweep<int16_t> k16s[] = {
    {"RGBToXYZ_C3R", q4_kvriRGBToXYZ_16s_C3R, 3, mdlw::xyz16, mdlw::xyz16},
    {"RGBToXYZ_AC4R", q4_kvriRGBToXYZ_16s_AC4R, 4, mdlw::xyz16, mdlw::xyz16},
    {"XYZToRGB_C3R", q4_kvriXYZToRGB_16s_C3R, 3, mdlw::rgb16, mdlw::rgb16},
    {"XYZToRGB_AC4R", q4_kvriXYZToRGB_16s_AC4R, 4, mdlw::rgb16, mdlw::rgb16},
    {"RGBToYCC_C3R", q4_kvriRGBToYCC_16s_C3R, 3, mdlw::ycc16_block, mdlw::ycc16s_pixel},
    {"RGBToYCC_AC4R", q4_kvriRGBToYCC_16s_AC4R, 4, mdlw::ycc16_block, mdlw::ycc16s_pixel},
    {"YCCToRGB_C3R", q4_kvriYCCToRGB_16s_C3R, 3, mdlw::ycc16s_rgb, mdlw::ycc16s_rgb},
    {"YCCToRGB_AC4R", q4_kvriYCCToRGB_16s_AC4R, 4, mdlw::ycc16s_rgb, mdlw::ycc16s_rgb},
};

// Has a single model where FormSweep has two: a float pixel must give the same result in a block
// as at the end of a row.
struct SweepF {
    const char* name;
    tdl::Export<float> fn;
    int ch;
    F3 (*model)(F3);
};
void run32f(const SweepF& e) {
    // Ignores the block flag for that reason. It captures e by reference, which holds only while
    // this call runs, so the model must not be stored for later use.
    const tdl::Model<float> model = [&](const float* in, bool) { return e.model({in[0], in[1], in[2]}); };
    tdl::sweep<float>(e.fn, e.ch, 4, model);
    // No generator is passed, unlike in run_int, so the source values are those that dense
    // supplies by default.
    tdl::dense<float>(e.fn, e.ch, 4, model, 1 << 16, 3);
}
const SweepF k32f[] = {
    {"RGBToXYZ_C3R", q4_kvriRGBToXYZ_32f_C3R, 3, mdlw::xyz32},   {"RGBToXYZ_AC4R", q4_kvriRGBToXYZ_32f_AC4R, 4, mdlw::xyz32},
    {"XYZToRGB_C3R", q4_kvriXYZToRGB_32f_C3R, 3, mdlw::rgb32},   {"XYZToRGB_AC4R", q4_kvriXYZToRGB_32f_AC4R, 4, mdlw::rgb32},
    {"RGBToYCC_C3R", q4_kvriRGBToYCC_32f_C3R, 3, mdlw::ycc32},   {"RGBToYCC_AC4R", q4_kvriRGBToYCC_32f_AC4R, 4, mdlw::ycc32},
    {"YCCToRGB_C3R", q4_kvriYCCToRGB_32f_C3R, 3, mdlw::ycc32_rgb}, {"YCCToRGB_AC4R", q4_kvriYCCToRGB_32f_AC4R, 4, mdlw::ycc32_rgb},
};
// Registration happens while this constant is initialised, so the three tables have to be defined
// above it. The calls are chained with &&, so each must return true for the next one to run.
[[maybe_unused]] const bool kSweeps = tdl::register_sweeps("Exports/Sweep16u", k16u, run_int<uint16_t>) &&
                                      tdl::register_sweeps("Exports/Sweep16s", k16s, run_int<int16_t>) &&
                                      tdl::register_sweeps("Exports/Sweep32f", k32f, run32f);

// Block and single-pixel forms of the 16-bit YCC conversions part on some inputs:
// the sweep must have met such pixels for the composition to mean anything.
TEST(ModelsWide, YccFormsDifferSomewhere) {
    int fwd = 0, inv = 0;
    // Steps through 9363 inputs, from 0 to 65534, enough to meet differing pixels without trying
    // every colour.
    for (int v = 0; v < 65536; v += 7) {
        // The factors and the 16-bit mask pull the channels apart, so the inputs are not just
        // grays: v = 7000 gives (7000, 20392, 5784). The largest product, 65534 * 57, is far below
        // the int limit.
        const C3 p{v, (v * 31) & 0xFFFF, (v * 57) & 0xFFFF};
        // Each comparison adds 1 when any channel differs and 0 otherwise, so the sums count
        // pixels and not channels.
        fwd += mdlw::ycc16_block(p) != mdlw::ycc16u_pixel(p);
        inv += mdlw::ycc16u_rgb_block(p) != mdlw::ycc16u_rgb_pixel(p);
    }
    // A count of 0 would mean the two models agree on all these inputs; a sweep that took a
    // finishing pixel for a block pixel could then pass unnoticed.
    EXPECT_GT(fwd, 0);
    EXPECT_GT(inv, 0);
}

}  // namespace
