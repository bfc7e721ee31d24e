// 8-bit XYZ and YCC: the models against the worked values, the row kernels
// against the models over every colour in both paths, and the exports over the
// sweep.
#include "model_8u.h"
#include "runner.h"

#include "models/kernels_xyz_ycc.h"

#include <vector>

namespace {

using tdl::PrintTo;

using mdl::P3;
using Kernel = void (*)(const uint8_t*, uint8_t*, int, int);
using Form = P3 (*)(P3);

// Calls the model functions alone, with no kernel or export, so the reference that the later tests
// rely on is itself held to fixed numbers. Block and pixel forms are listed apart because they can
// differ by one: gray 100 gives Y = 100 in a block and 99 as a single pixel.
TEST(Models8u, WorkedValues) {
    struct Case {
        const char* what;
        Form f;
        P3 in, out;
    };
    const Case cases[] = {
        {"xyz white block", mdl::rgb_xyz_block, {255, 255, 255}, {242, 255, 255}},
        {"xyz white pixel", mdl::rgb_xyz_pixel, {255, 255, 255}, {242, 254, 255}},
        {"xyz gray block", mdl::rgb_xyz_block, {100, 100, 100}, {95, 100, 108}},
        {"xyz gray pixel", mdl::rgb_xyz_pixel, {100, 100, 100}, {95, 99, 108}},
        {"xyz black", mdl::rgb_xyz_pixel, {0, 0, 0}, {0, 0, 0}},
        {"rgb black block", mdl::xyz_rgb_block, {0, 0, 0}, {0, 0, 0}},
        {"rgb green block", mdl::xyz_rgb_block, {0, 255, 0}, {0, 255, 0}},
        {"rgb green pixel", mdl::xyz_rgb_pixel, {0, 255, 0}, {0, 255, 0}},
        {"rgb of xyz white block", mdl::xyz_rgb_block, {242, 255, 255}, {255, 254, 231}},
        {"rgb of xyz white pixel", mdl::xyz_rgb_pixel, {242, 255, 255}, {255, 254, 231}},
        {"rgb 200 block", mdl::xyz_rgb_block, {200, 200, 200}, {241, 189, 181}},
        {"rgb 200 pixel", mdl::xyz_rgb_pixel, {200, 200, 200}, {240, 189, 181}},
        {"ycc white block", mdl::rgb_ycc_block, {255, 255, 255}, {181, 156, 137}},
        {"ycc white pixel", mdl::rgb_ycc_pixel, {255, 255, 255}, {181, 156, 137}},
        {"ycc black block", mdl::rgb_ycc_block, {0, 0, 0}, {0, 156, 137}},
        {"ycc red block", mdl::rgb_ycc_block, {255, 0, 0}, {54, 122, 232}},
        {"ycc red pixel", mdl::rgb_ycc_pixel, {255, 0, 0}, {54, 122, 232}},
        {"ycc green pixel", mdl::rgb_ycc_pixel, {0, 255, 0}, {106, 90, 57}},
        {"ycc blue block", mdl::rgb_ycc_block, {0, 0, 255}, {20, 254, 121}},
        {"ycc blue pixel", mdl::rgb_ycc_pixel, {0, 0, 255}, {20, 254, 121}},
        {"ycc 234 block", mdl::rgb_ycc_block, {0, 0, 234}, {19, 246, 122}},
        {"ycc 234 pixel", mdl::rgb_ycc_pixel, {0, 0, 234}, {18, 246, 122}},
        {"rgb of ycc white block", mdl::ycc_rgb_block, {181, 156, 137}, {245, 245, 245}},
        {"rgb of ycc white pixel", mdl::ycc_rgb_pixel, {181, 156, 137}, {245, 245, 245}},
        {"rgb of (255,156,137) block", mdl::ycc_rgb_block, {255, 156, 137}, {255, 255, 255}},
        {"rgb of (255,156,137) pixel", mdl::ycc_rgb_pixel, {255, 156, 137}, {255, 255, 255}},
        {"rgb of 0 block", mdl::ycc_rgb_block, {0, 0, 0}, {0, 194, 0}},
        {"rgb of 0 pixel", mdl::ycc_rgb_pixel, {0, 0, 0}, {0, 194, 0}},
        {"rgb of ycc red", mdl::ycc_rgb_block, {54, 122, 232}, {246, 0, 0}},
        {"rgb of ycc green", mdl::ycc_rgb_pixel, {106, 90, 57}, {0, 246, 0}},
        {"rgb of ycc blue", mdl::ycc_rgb_block, {20, 254, 121}, {0, 0, 244}},
    };
    for (const Case& c : cases) EXPECT_EQ(c.f(c.in), c.out) << c.what;
    // Where the two forms part: the worked values name the block and pixel results
    // of one channel.
    const struct {
        // Here c is the index of the one channel compared, and inBlock and alone are its expected
        // values in the two forms.
        Form block, pixel;
        P3 in;
        int c, inBlock, alone;
    } parts[] = {
        {mdl::rgb_ycc_block, mdl::rgb_ycc_pixel, {0, 0, 168}, 1, 221, 220},
        {mdl::rgb_ycc_block, mdl::rgb_ycc_pixel, {0, 0, 33}, 2, 135, 134},
        {mdl::xyz_rgb_block, mdl::xyz_rgb_pixel, {12, 0, 72}, 0, 3, 2},
        {mdl::ycc_rgb_block, mdl::ycc_rgb_pixel, {1, 0, 150}, 0, 24, 25},
        {mdl::ycc_rgb_block, mdl::ycc_rgb_pixel, {0, 0, 27}, 1, 168, 169},
        {mdl::ycc_rgb_block, mdl::ycc_rgb_pixel, {1, 159, 0}, 2, 7, 8},
    };
    // The difference goes both ways, so neither form can be derived from the other by a fixed
    // correction: (0, 0, 168) to YCC gives 221 in a block and 220 alone, while (1, 0, 150) to RGB
    // gives 24 in a block and 25 alone.
    for (const auto& p : parts) {
        EXPECT_EQ(p.block(p.in)[p.c], p.inBlock) << p.in[0] << "," << p.in[1] << "," << p.in[2];
        EXPECT_EQ(p.pixel(p.in)[p.c], p.alone) << p.in[0] << "," << p.in[1] << "," << p.in[2];
    }
    // For every gray above black the block form returns Y = v and the pixel form v - 1. The loop
    // starts at 1 because black stays 0 in both, where v - 1 would ask for -1.
    for (int v = 1; v < 256; ++v) {
        EXPECT_EQ(mdl::rgb_xyz_block({v, v, v})[1], v);
        EXPECT_EQ(mdl::rgb_xyz_pixel({v, v, v})[1], v - 1);
    }
}

// Ties a row kernel to the two models it has to match: block for pixels converted in full blocks,
// pixel for those that finish the row.
struct KernelCase {
    const char* name;
    Kernel k;
    Form block, pixel;
};
const KernelCase kKernels[] = {
    {"RGBToXYZ", q4_innerRGBToXYZ_8u_C3R, mdl::rgb_xyz_block, mdl::rgb_xyz_pixel},
    {"XYZToRGB", q4_innerXYZToRGB_8u_C3R, mdl::xyz_rgb_block, mdl::xyz_rgb_pixel},
    {"RGBToYCC", q4_innerRGBToYCC_8u_C3R, mdl::rgb_ycc_block, mdl::rgb_ycc_pixel},
    {"YCCToRGB", q4_innerYCCToRGB_8u_C3R, mdl::ycc_rgb_block, mdl::ycc_rgb_pixel},
};

// Every colour through both paths and both channel counts.
class Exhaustive8u : public ::testing::TestWithParam<KernelCase> {};

// Runs once per entry of kKernels, so a new kernel needs only a new entry there.
TEST_P(Exhaustive8u, EveryColourBothPaths) {
    const KernelCase& kc = GetParam();
    // The block model goes before the pixel model. Both have the type Form, so swapping them would
    // still compile and show up only as off-by-one mismatches.
    tdl::every_colour(kc.name, kc.k, kc.block, kc.pixel, 8);
}

// Gives the parameterised test its kernels; without it the body would never run. by_name supplies
// the instance names, which GoogleTest requires to be unique within the suite.
INSTANTIATE_TEST_SUITE_P(Kernels, Exhaustive8u, ::testing::ValuesIn(kKernels), tdl::by_name);

// The exports over the sweep: 8-pixel blocks in C3R, 4-pixel blocks in AC4R.
const tdl::FormSweep<uint8_t> kExports[] = {
    {"RGBToXYZ_C3R", q4_kvriRGBToXYZ_8u_C3R, 3, mdl::rgb_xyz_block, mdl::rgb_xyz_pixel},
    {"RGBToXYZ_AC4R", q4_kvriRGBToXYZ_8u_AC4R, 4, mdl::rgb_xyz_block, mdl::rgb_xyz_pixel},
    {"XYZToRGB_C3R", q4_kvriXYZToRGB_8u_C3R, 3, mdl::xyz_rgb_block, mdl::xyz_rgb_pixel},
    {"XYZToRGB_AC4R", q4_kvriXYZToRGB_8u_AC4R, 4, mdl::xyz_rgb_block, mdl::xyz_rgb_pixel},
    {"RGBToYCC_C3R", q4_kvriRGBToYCC_8u_C3R, 3, mdl::rgb_ycc_block, mdl::rgb_ycc_pixel},
    {"RGBToYCC_AC4R", q4_kvriRGBToYCC_8u_AC4R, 4, mdl::rgb_ycc_block, mdl::rgb_ycc_pixel},
    {"YCCToRGB_C3R", q4_kvriYCCToRGB_8u_C3R, 3, mdl::ycc_rgb_block, mdl::ycc_rgb_pixel},
    {"YCCToRGB_AC4R", q4_kvriYCCToRGB_8u_AC4R, 4, mdl::ycc_rgb_block, mdl::ycc_rgb_pixel},
};

// The initialiser is what registers the sweeps; the variable itself is not read, hence the
// attribute. It uses kExports, so that table has to stand above it.
[[maybe_unused]] const bool kSweeps =
    tdl::register_sweeps("Exports/Sweep8u", kExports, [](const tdl::FormSweep<uint8_t>& e) {
        // The block width decides which model a pixel is held to. Ten pixels are one block and two
        // finishing pixels in C3R, but two blocks and two finishing pixels in AC4R, so a wrong
        // width would compare pixels with the wrong form.
        tdl::sweep<uint8_t>(e.fn, e.ch, e.ch == 3 ? 8 : 4, tdl::forms_model(e));
    });

// Rows that put one colour in a block and in the finishing pixels.
TEST(Models8u, BlockAndFinishingPixelsOfOneRow) {
    using A = std::array<uint8_t, 3>;
    // A row of w pixels, all of colour in, with the results expected at its first and last pixel.
    // The width alone selects the forms that these two positions show.
    struct Case {
        tdl::Export<uint8_t> fn;
        int ch, w;
        A in, first, last;
    };
    // White to XYZ in C3R shows all three layouts. At w = 7 there is no full block, so Y is 254 at
    // both ends; at w = 8 the row is one block and both are 255; at w = 9 the first is 255 and the
    // ninth pixel 254. The last two entries use colours on which the forms agree, so both ends
    // must be equal there.
    const Case cases[] = {
        {q4_kvriRGBToXYZ_8u_C3R, 3, 7, {255, 255, 255}, {242, 254, 255}, {242, 254, 255}},
        {q4_kvriRGBToXYZ_8u_C3R, 3, 8, {255, 255, 255}, {242, 255, 255}, {242, 255, 255}},
        {q4_kvriRGBToXYZ_8u_C3R, 3, 9, {255, 255, 255}, {242, 255, 255}, {242, 254, 255}},
        {q4_kvriRGBToXYZ_8u_AC4R, 4, 5, {100, 100, 100}, {95, 100, 108}, {95, 99, 108}},
        {q4_kvriXYZToRGB_8u_C3R, 3, 9, {200, 200, 200}, {241, 189, 181}, {240, 189, 181}},
        {q4_kvriXYZToRGB_8u_AC4R, 4, 5, {200, 200, 200}, {241, 189, 181}, {240, 189, 181}},
        {q4_kvriRGBToYCC_8u_C3R, 3, 9, {0, 0, 234}, {19, 246, 122}, {18, 246, 122}},
        {q4_kvriYCCToRGB_8u_AC4R, 4, 5, {181, 156, 137}, {245, 245, 245}, {245, 245, 245}},
        {q4_kvriRGBToYCC_8u_AC4R, 4, 6, {255, 255, 255}, {181, 156, 137}, {181, 156, 137}},
    };
    for (const Case& c : cases) {
        // r[0] is the first pixel of the row and r[1] the last; in a row with no finishing pixels
        // both come from blocks.
        const auto r = tdl::first_last<uint8_t>(c.fn, c.ch, c.w, c.in);
        EXPECT_EQ(r[0], c.first) << "w=" << c.w;
        EXPECT_EQ(r[1], c.last) << "w=" << c.w;
    }
}

}  // namespace
