// YCoCg and YCoCg-R between BGR pixels and planes: every form byte for byte
// against the model at widths 1..64, aligned, odd and page-end rows; the
// documented values; check orders; exhaustive 8-bit and 16-bit round trips.
#include "frame/streaming.h"
#include "gray_twist/model_gray_io.h"
#include "gray_twist/model_ycocg.h"
#include "support/runner.h"

#include <kvrcc_impl.h>

#include <functional>
#include <limits>

namespace {

using kvt::Layout;
using kvt::Plane;
using mycocg::Form;
using mycocg::Inv;

// One export and what its model needs: the transform (YCoCg or YCoCg-R), the
// model form and whether an empty region is a size error.
template <class F, class Fn>
struct Case {
    const char* name;
    int channels;
    // Picks the reversible YCoCg-R arithmetic in the model, where the planes lose nothing, over
    // plain YCoCg, which rounds.
    bool rev;
    F form;
    // When true an empty or negative region must return StatusSizeError. When false the call must
    // return StatusOk and write nothing. The tables below record this per export, since sibling
    // forms differ.
    bool sizeChecked;
    Fn fn;
};
template <class S, class D>
using Fwd = Case<Form, Status (*)(const S*, int, D* const[3], int, ImageSize)>;
// The trailing D is the alpha value. It is part of the common signature so that one sweep can call
// three- and four-channel exports alike; std::function is needed because the three-channel wrapper
// carries a captured pointer.
template <class P, class D>
using Back = Case<Inv, std::function<Status(const P* const*, int, D*, int, ImageSize, D)>>;

// Adapts an export without an alpha parameter: the lambda captures the function pointer by value,
// accepts the alpha and drops it.
template <class P, class D>
Back<P, D> back3(const char* n, bool rev, Inv f, bool chk, Status (*fn)(const P* const*, int, D*, int, ImageSize)) {
    return {n, 3, rev, f, chk, [fn](const P* const* s, int ss, D* d, int ds, ImageSize r, D) { return fn(s, ss, d, ds, r); }};
}
// The four-channel exports already have the common signature, so the pointer is stored as it is
// and the alpha reaches the library.
template <class P, class D>
Back<P, D> back4(const char* n, bool rev, Inv f, bool chk, Status (*fn)(const P* const*, int, D*, int, ImageSize, D)) {
    return {n, 4, rev, f, chk, fn};
}

const Fwd<uint8_t, int16_t> kFwd8[] = {
    {"BGRToYCoCg_8u16s_C3P3R", 3, false, Form::U8S16, true, q4_kvriBGRToYCoCg_8u16s_C3P3R},
    {"BGRToYCoCg_8u16s_C4P3R", 4, false, Form::U8S16, true, q4_kvriBGRToYCoCg_8u16s_C4P3R},
    {"BGRToYCoCg_Rev_8u16s_C3P3R", 3, true, Form::U8S16, true, q4_kvriBGRToYCoCg_Rev_8u16s_C3P3R},
    {"BGRToYCoCg_Rev_8u16s_C4P3R", 4, true, Form::U8S16, true, q4_kvriBGRToYCoCg_Rev_8u16s_C4P3R}};
// The size check does not follow the channel count in a uniform way: here the C4 forms accept an
// empty region and the C3 forms reject it, while in the 16-bit table below the split is between
// YCoCg and YCoCg-R.
const Fwd<int16_t, int32_t> kFwd32[] = {
    {"SBGRToYCoCg_16s32s_C3P3R", 3, false, Form::S16S32, true, q4_kvriSBGRToYCoCg_16s32s_C3P3R},
    {"SBGRToYCoCg_16s32s_C4P3R", 4, false, Form::S16S32, false, q4_kvriSBGRToYCoCg_16s32s_C4P3R},
    {"SBGRToYCoCg_Rev_16s32s_C3P3R", 3, true, Form::S16S32, true, q4_kvriSBGRToYCoCg_Rev_16s32s_C3P3R},
    {"SBGRToYCoCg_Rev_16s32s_C4P3R", 4, true, Form::S16S32, false, q4_kvriSBGRToYCoCg_Rev_16s32s_C4P3R}};
const Fwd<int16_t, int16_t> kFwd16[] = {
    {"SBGRToYCoCg_16s_C3P3R", 3, false, Form::S16, true, q4_kvriSBGRToYCoCg_16s_C3P3R},
    {"SBGRToYCoCg_16s_C4P3R", 4, false, Form::S16, true, q4_kvriSBGRToYCoCg_16s_C4P3R},
    {"SBGRToYCoCg_Rev_16s_C3P3R", 3, true, Form::S16, false, q4_kvriSBGRToYCoCg_Rev_16s_C3P3R},
    {"SBGRToYCoCg_Rev_16s_C4P3R", 4, true, Form::S16, false, q4_kvriSBGRToYCoCg_Rev_16s_C4P3R}};

// The order matters: DocumentedValuesThroughTheLibrary takes entry 0 as the plain three-channel
// form and entry 2 as the YCoCg-R one.
const std::vector<Back<int16_t, uint8_t>> kBack8 = {
    back3("YCoCgToBGR_16s8u_P3C3R", false, Inv::S16U8, false, q4_kvriYCoCgToBGR_16s8u_P3C3R),
    back4("YCoCgToBGR_16s8u_P3C4R", false, Inv::S16U8, false, q4_kvriYCoCgToBGR_16s8u_P3C4R),
    back3("YCoCgToBGR_Rev_16s8u_P3C3R", true, Inv::S16U8, false, q4_kvriYCoCgToBGR_Rev_16s8u_P3C3R),
    back4("YCoCgToBGR_Rev_16s8u_P3C4R", true, Inv::S16U8, false, q4_kvriYCoCgToBGR_Rev_16s8u_P3C4R)};
const std::vector<Back<int16_t, int16_t>> kBack16 = {
    back3("YCoCgToSBGR_16s_P3C3R", false, Inv::S16, false, q4_kvriYCoCgToSBGR_16s_P3C3R),
    back4("YCoCgToSBGR_16s_P3C4R", false, Inv::S16, true, q4_kvriYCoCgToSBGR_16s_P3C4R),
    back3("YCoCgToSBGR_Rev_16s_P3C3R", true, Inv::S16, false, q4_kvriYCoCgToSBGR_Rev_16s_P3C3R),
    back4("YCoCgToSBGR_Rev_16s_P3C4R", true, Inv::S16, false, q4_kvriYCoCgToSBGR_Rev_16s_P3C4R)};
const std::vector<Back<int32_t, int16_t>> kBack32 = {
    back3("YCoCgToSBGR_32s16s_P3C3R", false, Inv::S32S16, true, q4_kvriYCoCgToSBGR_32s16s_P3C3R),
    back4("YCoCgToSBGR_32s16s_P3C4R", false, Inv::S32S16, true, q4_kvriYCoCgToSBGR_32s16s_P3C4R),
    back3("YCoCgToSBGR_Rev_32s16s_P3C3R", true, Inv::S32S16, false, q4_kvriYCoCgToSBGR_Rev_32s16s_P3C3R),
    back4("YCoCgToSBGR_Rev_32s16s_P3C4R", true, Inv::S32S16, false, q4_kvriYCoCgToSBGR_Rev_32s16s_P3C4R)};

// Random values with a quarter of extremes (min, max, 0, -1).
template <class T>
T value(std::mt19937& rng) {
    // The two low bits decide whether an extreme is used and the next two choose which, so the
    // choices are independent. For example r = 12 gives 12 % 4 == 0 and (12 >> 2) & 3 = 3, which
    // selects -1.
    const uint32_t r = rng();
    if (r % 4 == 0) {
        const T ext[4] = {std::numeric_limits<T>::min(), std::numeric_limits<T>::max(), T(0), T(-1)};
        return ext[(r >> 2) & 3];
    }
    // A second draw is needed here: the low bits of r are known not to be zero together, so
    // reusing r would leave out every multiple of 4. The cast keeps the low bits of the new draw.
    return T(rng());
}

// Widths 1..40 and around the 8- and 16-pixel blocks; the layouts: the standard
// set (odd addresses, padding, negative steps, page end) and 16-byte-aligned rows.
struct Geometry {
    int width, height;
    Layout src, dst;
};
// Takes the bytes per pixel of each side because the aligned layouts are built from the row length
// in bytes. The standard layouts do not depend on it.
std::vector<Geometry> geometries(int srcPixelBytes, int dstPixelBytes) {
    std::vector<Geometry> g;
    // The destination takes the layout after the source's, wrapping at the end, so the two sides
    // are paired differently in each case without running the full product. Heights alternate
    // between 2 and 3.
    const auto& ls = kvt::standard_layouts();
    for (int w : kvt::widths(40, {8, 16}, 64))
        for (size_t i = 0; i < ls.size(); ++i) g.push_back({w, i % 2 ? 3 : 2, ls[i], ls[(i + 1) % ls.size()]});
    // Whole multiples of 8 exercise aligned rows with no remainder; 5 is shorter than one 8-pixel
    // block and 13 is one block plus a tail of 5.
    for (int w : {8, 16, 24, 40, 64, 5, 13})
        g.push_back({w, 3, kvt::aligned_layout(w * srcPixelBytes), kvt::aligned_layout(w * dstPixelBytes)});
    return g;
}

using Geometries = std::function<std::vector<Geometry>(int srcPixelBytes, int dstPixelBytes)>;

// Builds a fill that writes typed elements row by row, row_bytes / sizeof(T) of them, so each
// element gets a valid random or extreme value of its own type rather than loose random bytes.
template <class T>
kvt::SourceFill values() {
    return [](Plane& p, std::mt19937& rng) {
        for (int y = 0; y < p.rows(); ++y)
            for (int i = 0; i < p.row_bytes() / int(sizeof(T)); ++i) tgray::put<T>(p, y, i, value<T>(rng));
    };
}
std::string what(const char* name, const Geometry& g) {
    return std::string(name) + " " + std::to_string(g.width) + "x" + std::to_string(g.height);
}

// For each form and geometry, run_planes gets a random interleaved source, one callback that
// computes the expected planes with the model and one that calls the library. The geometry source
// is a parameter so that the streaming test can swap in a single large image.
template <class S, class D, size_t N>
void forward_sweep(const Fwd<S, D> (&forms)[N], const Geometries& geoms = geometries) {
    // One seeded generator serves the whole sweep, so the data of a case depends on all cases
    // before it. Reordering the table or the geometries changes the data of later cases.
    kvt::Seeded sd(106);
    for (const auto& f : forms)
        for (const auto& g : geoms(f.channels * int(sizeof(S)), int(sizeof(D)))) {
            const kvt::PlaneGeom plane{g.width * int(sizeof(D)), g.height};
            kvt::run_planes(
                {{g.width * f.channels * int(sizeof(S)), g.height}}, {plane, plane, plane}, g.src, g.dst, false,
                values<S>(), sd.rng,
                [&](const kvt::PlaneBytes& s, kvt::PlaneBytes& d, bool) {
                    // The byte images are indexed as tightly packed rows, so one running pixel
                    // index covers the whole image and the row steps of the layouts play no part
                    // in the model.
                    for (size_t i = 0; i < size_t(g.width) * g.height; ++i) {
                        // Widened to 64 bits so that the model starts from exact values; a
                        // difference such as 32767 - (-32768) = 65535 would not fit the 16-bit
                        // source type.
                        const int64_t b = kvt::elem<S>(s[0], i * f.channels), gg = kvt::elem<S>(s[0], i * f.channels + 1),
                                      r = kvt::elem<S>(s[0], i * f.channels + 2);
                        const mycocg::Three v =
                            f.rev ? mycocg::fwd_rev(f.form, b, gg, r) : mycocg::fwd_ycocg(f.form, b, gg, r);
                        kvt::set_elem<D>(d[0], i, v.a), kvt::set_elem<D>(d[1], i, v.b), kvt::set_elem<D>(d[2], i, v.c);
                    }
                    return StatusOk;
                },
                [&](kvt::Planes& s, kvt::Planes& d) {
                    // The export takes one step for all three planes, which is why they share one
                    // geometry and one layout and steps[0] stands for them all.
                    D* planes[3] = {d.p[0].as<D>(), d.p[1].as<D>(), d.p[2].as<D>()};
                    return f.fn(s.p[0].as<S>(), s.steps[0], planes, d.steps[0], {g.width, g.height});
                },
                what(f.name, g));
            // A fatal assertion inside a helper only leaves that helper, so the sweep has to look
            // for it and stop; otherwise each remaining case would still run.
            if (::testing::Test::HasFatalFailure()) return;
        }
}

// The mirror of forward_sweep: three random planes go in and one interleaved image comes out. The
// planes are independent random values, so many triples are ones no forward transform would yield,
// which exercises clamping and wrapping.
template <class P, class D>
void inverse_sweep(const std::vector<Back<P, D>>& forms, const Geometries& geoms = geometries) {
    kvt::Seeded sd(107);
    for (const auto& f : forms)
        for (const auto& g : geoms(int(sizeof(P)), f.channels * int(sizeof(D)))) {
            const kvt::PlaneGeom plane{g.width * int(sizeof(P)), g.height};
            // Changes with the width, so a fixed or left-over alpha would not match from case to
            // case. Width 40 gives 167 + 40 = 207.
            const D alpha = D(0xA7 + g.width);
            kvt::run_planes(
                {plane, plane, plane}, {{g.width * f.channels * int(sizeof(D)), g.height}}, g.src, g.dst, false,
                values<P>(), sd.rng,
                [&](const kvt::PlaneBytes& s, kvt::PlaneBytes& d, bool) {
                    for (size_t i = 0; i < size_t(g.width) * g.height; ++i) {
                        const mycocg::Three v = mycocg::inv(f.form, f.rev, kvt::elem<P>(s[0], i), kvt::elem<P>(s[1], i),
                                                            kvt::elem<P>(s[2], i));
                        kvt::set_elem<D>(d[0], i * f.channels, v.a), kvt::set_elem<D>(d[0], i * f.channels + 1, v.b),
                            kvt::set_elem<D>(d[0], i * f.channels + 2, v.c);
                        // Only four-channel images have this element, and it must equal the
                        // caller's value exactly, whatever the planes hold.
                        if (f.channels == 4) kvt::set_elem<D>(d[0], i * 4 + 3, alpha);
                    }
                    return StatusOk;
                },
                [&](kvt::Planes& s, kvt::Planes& d) {
                    const P* planes[3] = {s.p[0].as<P>(), s.p[1].as<P>(), s.p[2].as<P>()};
                    // The alpha is passed for each form; the wrapper made by back3 discards it.
                    return f.fn(planes, s.steps[0], d.p[0].as<D>(), d.steps[0], {g.width, g.height}, alpha);
                },
                what(f.name, g));
            if (::testing::Test::HasFatalFailure()) return;
        }
}

TEST(YCoCg, ForwardEightBitMatchesModel) { forward_sweep(kFwd8); }
TEST(YCoCg, ForwardSixteenToThirtyTwoMatchesModel) { forward_sweep(kFwd32); }
TEST(YCoCg, ForwardSixteenBitMatchesModel) { forward_sweep(kFwd16); }
TEST(YCoCg, InverseToEightBitMatchesModel) { inverse_sweep(kBack8); }
TEST(YCoCg, InverseSixteenBitMatchesModel) { inverse_sweep(kBack16); }
TEST(YCoCg, InverseThirtyTwoToSixteenMatchesModel) { inverse_sweep(kBack32); }

// The forms with 32-bit planes stream their stores once a call writes enough:
// aligned rows of whole 8-pixel blocks just past that size, against the model.
std::vector<Geometry> past_streaming_limit(int64_t writtenPerPixel) {
    const int64_t llc = kvr::last_level_cache();
    // The division rounds down, so the extra row carries the total past the limit. With 12 bytes
    // per pixel a row writes 12288 bytes; a limit of 1000000 would give 81 + 1 = 82 rows, or
    // 1007616 bytes.
    const int w = 1024, h = int(kvr::stream_limit(llc) / (writtenPerPixel * w)) + 1;
    // The function returns a value, so the ASSERT macros cannot be used here. A non-fatal failure
    // is recorded and the geometry is still returned.
    if (!kvr::streams(writtenPerPixel * w * h)) ADD_FAILURE() << "no call of " << w << "x" << h << " streams";
    return {{w, h, kvt::aligned_layout(w * 4), kvt::aligned_layout(w * 4)}};
}

TEST(YCoCg, PastTheStreamingLimitMatchModel) {
    const int64_t llc = kvr::last_level_cache();
    // Must come before the sweeps, since the image height is derived from the cache size that this
    // check examines.
    if (const std::string why = kvt::streaming_skip_reason(llc); !why.empty()) GTEST_SKIP() << why;
    // The limit counts written bytes: the forward forms write three planes of 4 bytes, 12 per
    // pixel, while the inverse forms below write one image of 6 or 8 bytes per pixel. The unused
    // argument is the source size.
    forward_sweep(kFwd32, [](int, int planeBytes) { return past_streaming_limit(3 * planeBytes); });
    inverse_sweep(kBack32, [](int, int pixelBytes) { return past_streaming_limit(pixelBytes); });
}

// Pins the model itself to literal values, since the sweeps only show that library and model
// agree. The cases cover rounding, saturation and wrapping, which differ between the forms.
TEST(YCoCg, ModelAgreesWithDocumentedValues) {
    using T = mycocg::Three;
    // Forward, B G R in.
    EXPECT_EQ(mycocg::fwd_ycocg(Form::U8S16, 255, 255, 255), (T{255, 0, 0}));
    EXPECT_EQ(mycocg::fwd_ycocg(Form::U8S16, 128, 128, 128), (T{128, 0, 0}));
    // Pure red: Y = 255 / 4 = 63.75 rounds to 64, Co = 255 / 2 = 127.5 rounds to 128, and Cg =
    // -63.75 rounds to -64.
    EXPECT_EQ(mycocg::fwd_ycocg(Form::U8S16, 0, 0, 255), (T{64, 128, -64}));
    EXPECT_EQ(mycocg::fwd_ycocg(Form::U8S16, 0, 255, 0), (T{128, 0, 128}));
    // Shows that halves round upwards and not away from zero: Co = -255 / 2 = -127.5 becomes -127,
    // whereas +127.5 above becomes 128.
    EXPECT_EQ(mycocg::fwd_ycocg(Form::U8S16, 255, 0, 0), (T{64, -127, -64}));
    // YCoCg-R by steps: Co = 255 - 0 = 255, t = 0 + (255 >> 1) = 127, Cg = 0 - 127 = -127, Y = 127
    // + (-127 >> 1) = 127 - 64 = 63. The shifts round down, also for negative values.
    EXPECT_EQ(mycocg::fwd_rev(Form::U8S16, 0, 0, 255), (T{63, 255, -127}));
    EXPECT_EQ(mycocg::fwd_rev(Form::U8S16, 0, 255, 0), (T{127, 0, 255}));
    EXPECT_EQ(mycocg::fwd_rev(Form::U8S16, 255, 0, 0), (T{63, -255, -127}));
    EXPECT_EQ(mycocg::fwd_rev(Form::U8S16, 255, 255, 255), (T{255, 0, 0}));
    // Co = 65535 / 2 rounds to 32768, one more than 16 bits hold. Plain YCoCg saturates it to
    // 32767 in 16-bit planes; the 32-bit form on the next line keeps it.
    EXPECT_EQ(mycocg::fwd_ycocg(Form::S16, -32768, 0, 32767).b, 32767);
    EXPECT_EQ(mycocg::fwd_ycocg(Form::S16S32, -32768, 0, 32767).b, 32768);
    EXPECT_EQ(mycocg::fwd_ycocg(Form::S16, -32768, 32767, -32768).c, 32767);
    EXPECT_EQ(mycocg::fwd_ycocg(Form::S16S32, -32768, 32767, -32768).c, 32768);
    // YCoCg-R wraps instead of saturating: Co = 65535 becomes -1, t = -32768 - 1 wraps to 32767,
    // Cg = 0 - 32767 = -32767 and Y = 32767 - 16384 = 16383. Saturating here would lose the bits
    // the inverse needs.
    EXPECT_EQ(mycocg::fwd_rev(Form::S16, -32768, 0, 32767), (T{16383, -1, -32767}));
    // The same pixel without wrapping: Co = 65535, t = -32768 + 32767 = -1, Cg = 0 - (-1) = 1 and
    // Y = -1 + (1 >> 1) = -1.
    EXPECT_EQ(mycocg::fwd_rev(Form::S16S32, -32768, 0, 32767), (T{-1, 65535, 1}));
    // Inverse, B G R out.
    EXPECT_EQ(mycocg::inv(Inv::S16U8, false, 255, 0, 0), (T{255, 255, 255}));
    EXPECT_EQ(mycocg::inv(Inv::S16U8, false, 128, 0, 0), (T{128, 128, 128}));
    // t = 64 + 64 = 128, so R = 128 + 128 = 256 is clamped to 255, while G = 64 - 64 = 0 and B =
    // 128 - 128 = 0.
    EXPECT_EQ(mycocg::inv(Inv::S16U8, false, 64, 128, -64), (T{0, 0, 255}));
    EXPECT_EQ(mycocg::inv(Inv::S16U8, false, 300, 0, 0), (T{255, 255, 255}));
    EXPECT_EQ(mycocg::inv(Inv::S16U8, false, -5, 0, 0), (T{0, 0, 0}));
    // Intermediate sums wrap at 16 bits before the clamp to 8: G = 32767 + 1 becomes -32768 and so
    // 0, while B and R = 32767 - 1 = 32766 clamp to 255. Wider arithmetic would give G = 255.
    EXPECT_EQ(mycocg::inv(Inv::S16U8, false, 32767, 0, 1), (T{255, 0, 255}));
    EXPECT_EQ(mycocg::inv(Inv::S16U8, true, 63, 255, -127), (T{0, 0, 255}));
    // Undoes the wrapped forward case: t = 16383 + 16384 = 32767, G = -32767 + 32767 = 0, B =
    // 32767 + 1 wraps to -32768, and R = -32768 - 1 wraps to 32767.
    EXPECT_EQ(mycocg::inv(Inv::S16, true, 16383, -1, -32767), (T{-32768, 0, 32767}));
    EXPECT_EQ(mycocg::inv(Inv::S32S16, true, -1, 65535, 1), (T{-32768, 0, 32767}));
    // The narrowing to 16 bits wraps here too: t = 16383 - 16384 = -1, so B = -1 - 32768 = -32769
    // comes out as 32767, not as the saturated -32768.
    EXPECT_EQ(mycocg::inv(Inv::S32S16, false, 16383, 32768, 16384), (T{32767, 32767, 32767}));
}

// The documented values through the library, at a block position and a tail position.
TEST(YCoCg, DocumentedValuesThroughTheLibrary) {
    struct InvCase {
        const char* name;
        int64_t y, co, cg;
        int64_t b, g, r;
    };
    const InvCase inv8[] = {{"YCoCgToBGR_16s8u_P3C3R", 64, 128, -64, 0, 0, 255},
                            {"YCoCgToBGR_16s8u_P3C3R", 32767, 0, 1, 255, 0, 255},
                            {"YCoCgToBGR_Rev_16s8u_P3C3R", 63, 255, -127, 0, 0, 255}};
    for (const auto& c : inv8) {
        // The prefix "YCoCgToBGR_" has 11 characters, so index 11 is 'R' for the Rev name and '1'
        // for the plain one. A renamed entry would silently select a different form.
        const auto& f = c.name[11] == 'R' ? kBack8[2] : kBack8[0];
        // Nine equal pixels make one full 8-pixel block and one tail pixel, so both positions must
        // give the same documented answer.
        std::vector<int16_t> y(9, int16_t(c.y)), co(9, int16_t(c.co)), cg(9, int16_t(c.cg));
        const int16_t* p[3] = {y.data(), co.data(), cg.data()};
        std::vector<uint8_t> out(27);
        ASSERT_EQ(f.fn(p, 18, out.data(), 27, {9, 1}, 0), StatusOk);
        for (int x = 0; x < 9; ++x)
            EXPECT_EQ((mycocg::Three{out[3 * x], out[3 * x + 1], out[3 * x + 2]}), (mycocg::Three{c.b, c.g, c.r}))
                << f.name << " pixel " << x;
    }
    // YCoCg-R at the 16-bit extremes, forward in both plane types and back.
    std::vector<int16_t> bgr(3 * 9);
    // The extreme pixel makes Co = 65535, which 16-bit planes can only hold wrapped, so the two
    // plane types must differ below and yet both lead back to the same source.
    for (int x = 0; x < 9; ++x) bgr[3 * x] = -32768, bgr[3 * x + 1] = 0, bgr[3 * x + 2] = 32767;
    std::vector<int16_t> p16(27);
    int16_t* d16[3] = {&p16[0], &p16[9], &p16[18]};
    ASSERT_EQ(q4_kvriSBGRToYCoCg_Rev_16s_C3P3R(bgr.data(), 54, d16, 18, {9, 1}), StatusOk);
    std::vector<int32_t> p32(27);
    int32_t* d32[3] = {&p32[0], &p32[9], &p32[18]};
    ASSERT_EQ(q4_kvriSBGRToYCoCg_Rev_16s32s_C3P3R(bgr.data(), 54, d32, 36, {9, 1}), StatusOk);
    for (int x = 0; x < 9; ++x) {
        EXPECT_EQ((mycocg::Three{d16[0][x], d16[1][x], d16[2][x]}), (mycocg::Three{16383, -1, -32767}));
        EXPECT_EQ((mycocg::Three{d32[0][x], d32[1][x], d32[2][x]}), (mycocg::Three{-1, 65535, 1}));
    }
    std::vector<int16_t> back(27);
    const int16_t* s16[3] = {d16[0], d16[1], d16[2]};
    const int32_t* s32[3] = {d32[0], d32[1], d32[2]};
    ASSERT_EQ(q4_kvriYCoCgToSBGR_Rev_16s_P3C3R(s16, 18, back.data(), 54, {9, 1}), StatusOk);
    EXPECT_EQ(back, bgr);
    // Cleared because the first inverse has already left the right answer here; without this, a
    // second call that wrote nothing would still pass.
    std::fill(back.begin(), back.end(), 0);
    ASSERT_EQ(q4_kvriYCoCgToSBGR_Rev_32s16s_P3C3R(s32, 36, back.data(), 54, {9, 1}), StatusOk);
    EXPECT_EQ(back, bgr);
}

// Every 8-bit colour: YCoCg-R comes back exactly, YCoCg within 1 with 4243456 exact.
TEST(YCoCg, EightBitRoundTripsOverAllColours) {
    // 4096 x 4096 = 16777216 = 2^24 pixels, exactly one for each 8-bit colour.
    constexpr int kW = 4096, kH = 4096;
    std::vector<uint8_t> bgr(size_t(kW) * kH * 3), back(bgr.size());
    // The three low bytes of the index become B, G and R, so no colour repeats. Index 0x010203
    // gives B = 3, G = 2, R = 1.
    for (size_t i = 0; i < size_t(kW) * kH; ++i)
        bgr[3 * i] = uint8_t(i), bgr[3 * i + 1] = uint8_t(i >> 8), bgr[3 * i + 2] = uint8_t(i >> 16);
    std::vector<int16_t> planes(size_t(kW) * kH * 3);
    int16_t* p[3] = {&planes[0], &planes[size_t(kW) * kH], &planes[size_t(kW) * kH * 2]};
    const int16_t* cp[3] = {p[0], p[1], p[2]};
    for (bool rev : {true, false}) {
        ASSERT_EQ((rev ? q4_kvriBGRToYCoCg_Rev_8u16s_C3P3R : q4_kvriBGRToYCoCg_8u16s_C3P3R)(bgr.data(), 3 * kW, p, 2 * kW,
                                                                                         {kW, kH}),
                  StatusOk);
        ASSERT_EQ((rev ? q4_kvriYCoCgToBGR_Rev_16s8u_P3C3R : q4_kvriYCoCgToBGR_16s8u_P3C3R)(cp, 2 * kW, back.data(), 3 * kW,
                                                                                          {kW, kH}),
                  StatusOk);
        // Counts pixels whose three channels all match. The tolerance alone would let a change of
        // rounding through; the exact total for YCoCg also ties down how often the round trip is
        // lossless.
        size_t exact = 0;
        for (size_t i = 0; i < size_t(kW) * kH; ++i) {
            bool same = true;
            for (int k = 0; k < 3; ++k) {
                const int d = int(back[3 * i + k]) - int(bgr[3 * i + k]);
                ASSERT_LE(std::abs(d), rev ? 0 : 1) << "colour " << i;
                same &= d == 0;
            }
            exact += same;
        }
        EXPECT_EQ(exact, rev ? size_t(16777216) : size_t(4243456));
    }
}

// 16-bit YCoCg-R round trips exactly through both plane types; YCoCg through
// 32-bit planes within 1 (modulo 65536 at the ends of the range).
TEST(YCoCg, SixteenBitRoundTrips) {
    kvt::Seeded sd(17);
    // A width of 61 is seven 8-pixel blocks and a tail of 5, so each row takes both paths.
    constexpr int kW = 61, kH = 64;
    // Sized for four channels and used for both passes; the three-channel pass reads the first
    // three quarters of the same values as packed triples.
    std::vector<int16_t> bgr(size_t(kW) * kH * 4), back(bgr.size());
    for (auto& v : bgr) v = value<int16_t>(sd.rng);
    std::vector<int16_t> q16(size_t(kW) * kH * 3);
    std::vector<int32_t> q32(size_t(kW) * kH * 3);
    const size_t n = size_t(kW) * kH;
    int16_t* p16[3] = {&q16[0], &q16[n], &q16[2 * n]};
    int32_t* p32[3] = {&q32[0], &q32[n], &q32[2 * n]};
    const int16_t* c16[3] = {p16[0], p16[1], p16[2]};
    const int32_t* c32[3] = {p32[0], p32[1], p32[2]};
    const ImageSize roi{kW, kH};
    for (int channels : {3, 4}) {
        // Row length in bytes: 61 * 3 * 2 = 366 for three channels, 61 * 4 * 2 = 488 for four.
        const int ss = kW * channels * 2;
        auto check = [&](const char* what, int tol) {
            for (size_t i = 0; i < n; ++i)
                for (int k = 0; k < 3; ++k) {
                    // The cast reduces the difference modulo 65536, so a value that steps over the
                    // end of the range still counts as near. A source of 32767 that returns as
                    // -32768 differs by -65535, which becomes 1. With tolerance 0 the test stays
                    // exact. The fourth element is left out, as the inverse writes the passed
                    // alpha there.
                    const int d = int16_t(back[i * channels + k] - bgr[i * channels + k]);
                    ASSERT_LE(std::abs(d), tol) << what << " C" << channels << " pixel " << i;
                }
        };
        ASSERT_EQ((channels == 3 ? q4_kvriSBGRToYCoCg_Rev_16s_C3P3R : q4_kvriSBGRToYCoCg_Rev_16s_C4P3R)(bgr.data(), ss, p16, 2 * kW, roi), StatusOk);
        ASSERT_EQ(channels == 3 ? q4_kvriYCoCgToSBGR_Rev_16s_P3C3R(c16, 2 * kW, back.data(), ss, roi)
                                : q4_kvriYCoCgToSBGR_Rev_16s_P3C4R(c16, 2 * kW, back.data(), ss, roi, 0),
                  StatusOk);
        check("YCoCg-R 16s", 0);
        ASSERT_EQ((channels == 3 ? q4_kvriSBGRToYCoCg_Rev_16s32s_C3P3R : q4_kvriSBGRToYCoCg_Rev_16s32s_C4P3R)(bgr.data(), ss, p32, 4 * kW, roi), StatusOk);
        ASSERT_EQ(channels == 3 ? q4_kvriYCoCgToSBGR_Rev_32s16s_P3C3R(c32, 4 * kW, back.data(), ss, roi)
                                : q4_kvriYCoCgToSBGR_Rev_32s16s_P3C4R(c32, 4 * kW, back.data(), ss, roi, 0),
                  StatusOk);
        check("YCoCg-R 16s32s", 0);
        ASSERT_EQ((channels == 3 ? q4_kvriSBGRToYCoCg_16s32s_C3P3R : q4_kvriSBGRToYCoCg_16s32s_C4P3R)(bgr.data(), ss, p32, 4 * kW, roi), StatusOk);
        ASSERT_EQ(channels == 3 ? q4_kvriYCoCgToSBGR_32s16s_P3C3R(c32, 4 * kW, back.data(), ss, roi)
                                : q4_kvriYCoCgToSBGR_32s16s_P3C4R(c32, 4 * kW, back.data(), ss, roi, 0),
                  StatusOk);
        check("YCoCg 16s32s", 1);
    }
}

// The fourth source element never reaches the planes.
TEST(YCoCg, FourthSourceElementIsIgnored) {
    // 21 pixels are two 8-pixel blocks and a tail of 5, so the fourth element is tested on both
    // paths.
    std::vector<uint8_t> a(4 * 21), b;
    for (size_t i = 0; i < a.size(); ++i) a[i] = uint8_t(i * 37);
    b = a;
    // Flips all bits of each fourth element and nothing else, so any use of it has a difference to
    // show.
    for (int x = 0; x < 21; ++x) b[4 * x + 3] ^= 0xFF;
    std::vector<int16_t> pa(63), pb(63);
    int16_t* da[3] = {&pa[0], &pa[21], &pa[42]};
    int16_t* db[3] = {&pb[0], &pb[21], &pb[42]};
    ASSERT_EQ(q4_kvriBGRToYCoCg_Rev_8u16s_C4P3R(a.data(), 84, da, 42, {21, 1}), StatusOk);
    ASSERT_EQ(q4_kvriBGRToYCoCg_Rev_8u16s_C4P3R(b.data(), 84, db, 42, {21, 1}), StatusOk);
    EXPECT_EQ(pa, pb);
}

// Check order: the plane array, the image, each plane pointer, then (only the
// size-checked forms) the size; the others write nothing for an empty region.
template <class F>
void check_statuses(const char* name, bool sizeChecked, F call) {
    // Static buffers are not captured by the closures below, so each stored case works on this
    // same memory instead of on a copy.
    alignas(16) static uint8_t img[4096];
    alignas(16) static uint8_t pl[3][1024];
    std::vector<kvt::StatusCase> cases;
    // Returns a deferred call with its own copies of the settings. nullPlane is the index of the
    // plane pointer to clear, or -1 for none; the array is rebuilt in each call so that one case
    // cannot affect the next.
    auto run = [=](bool arr, bool image, int nullPlane, ImageSize r) {
        return [=] {
            void* p[3] = {pl[0], pl[1], pl[2]};
            if (nullPlane >= 0) p[nullPlane] = nullptr;
            return call(arr ? p : nullptr, image ? static_cast<void*>(img) : nullptr, r);
        };
    };
    const std::string n = name;
    cases.push_back({n + " ok", run(true, true, -1, {4, 2}), StatusOk});
    cases.push_back({n + " null array", run(false, true, -1, {4, 2}), StatusNullPointer});
    cases.push_back({n + " null image", run(true, false, -1, {4, 2}), StatusNullPointer});
    for (int k = 0; k < 3; ++k) cases.push_back({n + " null plane", run(true, true, k, {4, 2}), StatusNullPointer});
    // Two errors at once show the order: the null plane must win over the zero width, also in the
    // forms that check the size.
    cases.push_back({n + " null plane, width 0", run(true, true, 2, {0, 2}), StatusNullPointer});
    for (ImageSize r : {ImageSize{0, 2}, ImageSize{-5, 2}, ImageSize{4, 0}, ImageSize{4, -5}})
        cases.push_back({n + " size", run(true, true, -1, r), sizeChecked ? StatusSizeError : StatusOk});
    kvt::expect_statuses(cases);
    // Nothing is written for an empty region.
    std::memset(img, 0x77, sizeof img);
    std::memset(pl, 0x77, sizeof pl);
    void* p[3] = {pl[0], pl[1], pl[2]};
    call(p, img, {0, 2});
    call(p, img, {4, -5});
    for (uint8_t v : img) ASSERT_EQ(v, 0x77) << name;
    for (auto& plane : pl)
        for (uint8_t v : plane) ASSERT_EQ(v, 0x77) << name;
}

template <class S, class D, size_t N>
void forward_statuses(const Fwd<S, D> (&forms)[N]) {
    for (const auto& f : forms)
        check_statuses(f.name, f.sizeChecked, [fn = f.fn](void** p, void* img, ImageSize r) {
            // Only 4 x 2 pixels are converted, at most 32 image bytes per row with 16-bit
            // elements, so a step of 64 is ample. The cast keeps a null array null for the
            // null-array case.
            return fn(static_cast<const S*>(img), 64, reinterpret_cast<D* const*>(p), 64, r);
        });
}
template <class P, class D>
void inverse_statuses(const std::vector<Back<P, D>>& forms) {
    for (const auto& f : forms)
        check_statuses(f.name, f.sizeChecked, [fn = f.fn](void** p, void* img, ImageSize r) {
            return fn(reinterpret_cast<const P* const*>(p), 64, static_cast<D*>(img), 256, r, D(1));
        });
}

TEST(YCoCg, StatusesAndCheckOrder) {
    forward_statuses(kFwd8);
    forward_statuses(kFwd32);
    forward_statuses(kFwd16);
    inverse_statuses(kBack8);
    inverse_statuses(kBack16);
    inverse_statuses(kBack32);
}

}  // namespace

namespace {

// Row offsets are 64-bit: row 2 of a 1.5 GiB step lies beyond 2^31 bytes.
TEST(YCoCg, RowOffsetsAreSixtyFourBit) {
    tgray::WideSpan span;
    if (!span.base) GTEST_SKIP() << "no address space for a 3 GiB span";
    // The three planes share one span, 4096 bytes apart. A row of 20 values takes 40 bytes, so
    // they never overlap.
    int16_t* planes[3] = {reinterpret_cast<int16_t*>(span.base), reinterpret_cast<int16_t*>(span.base + 4096),
                          reinterpret_cast<int16_t*>(span.base + 8192)};
    std::vector<uint8_t> bgr(3 * 3 * 20);
    // Grey pixels give Co = Cg = 0 and Y equal to the grey level. The rows hold 1, 51 and 101, so
    // a row stored at a wrongly computed address shows up as a wrong or missing value.
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 20; ++x) bgr[60 * y + 3 * x] = bgr[60 * y + 3 * x + 1] = bgr[60 * y + 3 * x + 2] = uint8_t(50 * y + 1);
    ASSERT_EQ(q4_kvriBGRToYCoCg_Rev_8u16s_C3P3R(bgr.data(), 60, planes, tgray::WideSpan::kStep, {20, 3}), StatusOk);
    for (int y = 0; y < 3; ++y) {
        int16_t v;
        // Reads Y of the last pixel of each row, at byte 2 * 19, by memcpy from the raw bytes.
        std::memcpy(&v, span.row(y) + 2 * 19, 2);
        EXPECT_EQ(v, 50 * y + 1) << "row " << y;
    }
    std::vector<uint8_t> back(bgr.size());
    const int16_t* cp[3] = {planes[0], planes[1], planes[2]};
    // The way back checks the source offsets as well: the planes are now read with the large step
    // while the image is packed.
    ASSERT_EQ(q4_kvriYCoCgToBGR_Rev_16s8u_P3C3R(cp, tgray::WideSpan::kStep, back.data(), 60, {20, 3}), StatusOk);
    EXPECT_EQ(back, bgr);
}

}  // namespace
