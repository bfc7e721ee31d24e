// HSV: the worked values, the 8-bit kernels over every colour in both paths,
// the exports over the sweep, the 16-bit forms over dense random rows.
#include "model_hsv.h"
#include "runner.h"

#include "models/kernels_hsv.h"

#include <cmath>

namespace {

using mdlh::C3;
using tdl::A3;

// Each case through the C3R and the AC4R form of one conversion, in a block and
// as the pixel that finishes a row.
template <class T>
void both_layouts(tdl::Export<T> c3, tdl::Export<T> ac4, std::initializer_list<std::pair<A3<T>, A3<T>>> cases) {
    // The two pairs carry the channel count with the export, so each case runs through the
    // 3-channel form and then the 4-channel form against the same expected triple. The empty
    // string leaves these cases without a name of their own.
    for (auto [fn, ch] : {std::pair{c3, 3}, std::pair{ac4, 4}})
        for (const auto& [in, out] : cases) tdl::check_worked<T>({"", fn, ch, in, out});
}

TEST(Hsv, WorkedValues8u) {
    // One sextant of hue is 42.5 codes, so green at 2 sextants is 85 and blue at 4 is 170. {255,
    // 0, 1} lies just below a full turn: -1/255 + 6 = 5.996, times 42.5 is 254.8, which rounds to
    // 255 and is not wrapped to 0. Grays have no hue or saturation and give 0 for both.
    both_layouts<uint8_t>(q4_kvriRGBToHSV_8u_C3R, q4_kvriRGBToHSV_8u_AC4R,
                          {{{0, 0, 0}, {0, 0, 0}},
                           {{77, 77, 77}, {0, 0, 77}},
                           {{255, 255, 255}, {0, 0, 255}},
                           {{255, 0, 0}, {0, 255, 255}},
                           {{255, 0, 1}, {255, 255, 255}},
                           {{0, 255, 0}, {85, 255, 255}},
                           {{0, 0, 255}, {170, 255, 255}}});
    // Yellow: 42.5 x d x r against 42.5 x (2 - d x r): 42 or 43 by path.
    for (auto [fn, ch] : {std::pair{q4_kvriRGBToHSV_8u_C3R, 3}, std::pair{q4_kvriRGBToHSV_8u_AC4R, 4}}) {
        // Index 0 is the first pixel of the five and index 1 the last. Yellow sits exactly on the
        // tie at 42.5, so both neighbours are accepted at each position.
        const auto y = tdl::first_last<uint8_t>(fn, ch, 5, {255, 255, 0});
        EXPECT_TRUE(y[0][0] == 42 || y[0][0] == 43) << int(y[0][0]);
        EXPECT_TRUE(y[1][0] == 42 || y[1][0] == 43) << int(y[1][0]);
    }
    // Saturation 0 returns V in all three channels whatever the hue, as with hue 123. Hue 255 is
    // 255 / 42.5 = 6 sextants, a full turn, and must give the same red as hue 0.
    both_layouts<uint8_t>(q4_kvriHSVToRGB_8u_C3R, q4_kvriHSVToRGB_8u_AC4R,
                          {{{0, 0, 0}, {0, 0, 0}},
                           {{123, 0, 200}, {200, 200, 200}},
                           {{255, 255, 255}, {255, 0, 0}},
                           {{0, 255, 255}, {255, 0, 0}},
                           {{85, 255, 255}, {0, 255, 0}},
                           {{170, 255, 255}, {0, 0, 255}}});
}

TEST(Hsv, WorkedValues16u) {
    const uint16_t F = 65535;
    // A sextant is 65535 / 6 = 10922.5 codes here, and ties go up: yellow is 10923, cyan 32767.5
    // becomes 32768 and magenta 54612.5 becomes 54613. {41, 41, 0} and {1, 0, 0} show that hue and
    // saturation depend on ratios and stay full scale at tiny values of V.
    both_layouts<uint16_t>(q4_kvriRGBToHSV_16u_C3R, q4_kvriRGBToHSV_16u_AC4R,
                           {{{0, 0, 0}, {0, 0, 0}},
                            {{500, 500, 500}, {0, 0, 500}},
                            {{F, 0, 0}, {0, F, F}},
                            {{0, F, 0}, {21845, F, F}},
                            {{0, 0, F}, {43690, F, F}},
                            {{F, F, 0}, {10923, F, F}},
                            {{0, F, F}, {32768, F, F}},
                            {{F, 0, F}, {54613, F, F}},
                            {{F, 0, 1}, {F, F, F}},
                            {{41, 41, 0}, {10923, F, 41}},
                            {{1, 0, 0}, {0, F, 1}}});
    // Half a sextant: (1 - 0) / 2 x 10922.5 = 5461.25, which rounds down to 5461. The row is one
    // pixel wide.
    for (auto [fn, ch] : {std::pair{q4_kvriRGBToHSV_16u_C3R, 3}, std::pair{q4_kvriRGBToHSV_16u_AC4R, 4}})
        EXPECT_EQ(tdl::first_last<uint16_t>(fn, ch, 1, {2, 1, 0})[0][0], 5461);
    both_layouts<uint16_t>(
        q4_kvriHSVToRGB_16u_C3R, q4_kvriHSVToRGB_16u_AC4R,
        {{{0, 0, 0}, {0, 0, 0}}, {{999, 0, 1234}, {1234, 1234, 1234}}, {{F, F, F}, {F, 0, 0}}, {{0, F, F}, {F, 0, 0}}});
}

// No hue code below a full turn reaches sector 6 on either scale.
TEST(Hsv, HueCodesStayInSixSectors) {
    // The loop includes h = full, where the quotient is exactly 6 and the model still has to
    // return a colour. A first channel of -1 is the value that counts as failure.
    for (int full : {255, 65535})
        for (int h = 0; h <= full; ++h) ASSERT_NE(mdlh::hsv_rgb({h, full, full}, full)[0], -1) << h;
}

TEST(Hsv, EveryColour8u) {
    // The two lambdas differ only in the flag handed to the model: true for pixels converted in
    // blocks, false for single ones. They are separate because the forward 8-bit hue may differ by
    // a code between the paths, as yellow does.
    tdl::every_colour(
        "RGBToHSV", q4_innerRGBToHSV_8u_C3R, [](C3 p) { return mdlh::rgb_hsv8(p, true); },
        [](C3 p) { return mdlh::rgb_hsv8(p, false); }, 4);
    // The inverse has one model for both paths, so a pixel must come out the same in a block and
    // alone.
    const auto inv = [](C3 p) { return mdlh::hsv_rgb(p, 255); };
    tdl::every_colour("HSVToRGB", q4_innerHSVToRGB_8u_C3R, inv, inv, 4);
}

// These adapters give the four models one signature for the sweep tables. Only the 8-bit forward
// conversion passes the path flag on; the other three ignore it because their result does not
// depend on the path.
const auto kFwd8 = [](C3 p, bool b) { return mdlh::rgb_hsv8(p, b); };
const auto kInv8 = [](C3 p, bool) { return mdlh::hsv_rgb(p, 255); };
const auto kFwd16 = [](C3 p, bool) { return mdlh::rgb_hsv16(p); };
const auto kInv16 = [](C3 p, bool) { return mdlh::hsv_rgb(p, 65535); };

// The third field is the channel count of the layout. The fourth stays 4 in the C3R rows too, so
// it must not be changed along with the channels.
const tdl::CodeSweep<uint8_t> k8[] = {
    {"RGBToHSV_C3R", q4_kvriRGBToHSV_8u_C3R, 3, 4, kFwd8},
    {"RGBToHSV_AC4R", q4_kvriRGBToHSV_8u_AC4R, 4, 4, kFwd8},
    {"HSVToRGB_C3R", q4_kvriHSVToRGB_8u_C3R, 3, 4, kInv8},
    {"HSVToRGB_AC4R", q4_kvriHSVToRGB_8u_AC4R, 4, 4, kInv8},
};
const tdl::CodeSweep<uint16_t> k16[] = {
    {"RGBToHSV_C3R", q4_kvriRGBToHSV_16u_C3R, 3, 4, kFwd16},
    {"RGBToHSV_AC4R", q4_kvriRGBToHSV_16u_AC4R, 4, 4, kFwd16},
    {"HSVToRGB_C3R", q4_kvriHSVToRGB_16u_C3R, 3, 4, kInv16},
    {"HSVToRGB_AC4R", q4_kvriHSVToRGB_16u_AC4R, 4, 4, kInv16},
};
// Registration happens while this constant is initialised, before the tests run. The tables have
// to stay above it, since namespace-scope objects are initialised in order of definition. With &&
// the 16-bit table is registered only if the first call returns true.
[[maybe_unused]] const bool kSweeps = tdl::register_sweeps("Exports/Sweep8", k8) &&
                                      tdl::register_sweeps("Exports/Sweep16", k16);

// Against the textbook model: hue within 1 code (the estimate), S and V exact
// up to the rounding of the estimate.
TEST(Hsv, CloseToTextbook8u) {
    int worst = 0;
    // Steps of 3, 5 and 7 give 86 x 52 x 37 = 165,464 colours, each tried in both paths. Red and
    // green reach 255, blue stops at 252.
    for (int r = 0; r < 256; r += 3)
        for (int g = 0; g < 256; g += 5)
            for (int b = 0; b < 256; b += 7) {
                const int V = std::max(r, std::max(g, b)), m = std::min(r, std::min(g, b)), d = V - m;
                double h = 0, s = 0;
                if (V > 0 && d > 0) {
                    s = 255.0 * d / V;
                    // Where two channels share the maximum the branches agree: yellow gives 1 from
                    // the red branch and 2 - 1 = 1 from the green one. Only the red branch can go
                    // negative, when b > g, and the next line moves that into 0..6.
                    h = r == V ? double(g - b) / d : g == V ? 2.0 + double(b - r) / d : 4.0 + double(r - g) / d;
                    if (h < 0) h += 6;
                }
                for (bool blk : {true, false}) {
                    const C3 o = mdlh::rgb_hsv8({r, g, b}, blk);
                    int dh = std::abs(o[0] - int(std::lround(h * 42.5)));
                    // Hue is circular and codes 0 and 255 name the same angle, so the distance is
                    // the shorter way round: 254 against 0 is 1, not 254.
                    dh = std::min(dh, 255 - dh);
                    // Hue and saturation errors share one maximum, which is tested once after the
                    // loops. V is a plain maximum without an estimate, so it is compared exactly
                    // for each colour.
                    worst = std::max({worst, dh, std::abs(o[1] - int(std::lround(s)))});
                    ASSERT_EQ(o[2], V);
                }
            }
    EXPECT_LE(worst, 1);
}

}  // namespace
