// Studio-range BT.709: B, G, R to 4:2:0 and planar 4:2:0 / 4:4:4 back to B, G, R,
// checked byte for byte against the reference model.
#include "packed422/bt709.h"
#include "packed422/model_bt709_harness.h"

#include <array>
#include <functional>

#ifdef KVRCC_HAVE_LIBYUV
#include <libyuv.h>
#endif

using namespace m709;
using t709::Case;

namespace {

// ---------------------------------------------------------------------------
// The model against the documented values.

// Uniform colours and their documented Y, Cb, Cr.
const t709::Colour kColours[] = {
    {"black", 0, 0, 0, 16, 128, 128}, {"white", 255, 255, 255, 235, 128, 128}, {"blue", 255, 0, 0, 32, 240, 117},
    {"red", 0, 0, 255, 63, 102, 240}, {"green", 0, 255, 0, 173, 41, 26},
};

// Samples and their documented B, G, R.
const t709::InvValue kInverse[] = {
    {16, 128, 128, 0, 0, 0, 0}, {235, 128, 128, 255, 255, 255, 255}, {128, 128, 128, 130, 130, 130, 130},
    {0, 0, 0, 0, 77, 0, 77},    {16, 121, 128, 0, 1, 0, 2},
};

TEST(Bt709CscModel, ForwardColours) {
    // Exact and block forms; chroma from 2 x 2 blocks.
    t709::expect_forward_values(kColours, {csc::ey, csc::by}, {{csc::ecb, csc::ecr, 4}, {csc::bcb, csc::bcr, 4}});
    // Which columns take the block form.
    EXPECT_EQ(cols_planar420(28), 20);
    // Width 28 tells the two column rules apart: the planar form takes 20 columns in block
    // arithmetic and leaves 8 exact, the semi-planar form takes 24 and leaves 4.
    EXPECT_EQ(cols_semi420(28), 24);
}

// The row 16, 121, 128 is the one that separates the green forms: negated products give green 1,
// subtracted ones 2. In the other rows both forms agree.
TEST(Bt709CscModel, InverseValues) { t709::expect_inverse_values(csci::exact, csci::block, kInverse); }

// ---------------------------------------------------------------------------
// Forward: six exports against the model.

enum class Dst { Semi, Planar, PlanarCrCb };
// One forward entry point. Exactly one of `semi` and `planar` is set, and it has to agree with
// `dst`, because check_forward picks the pointer from `dst` without testing it for null.
struct FwdExport {
    const char* name;
    // Bytes per source pixel, which also sets the width of the source plane in check_forward.
    int ch;
    Dst dst;
    Status (*semi)(const uint8_t*, int, uint8_t*, int, uint8_t*, int, ImageSize);
    Status (*planar)(const uint8_t*, int, uint8_t* const[3], const int[3], ImageSize);
};
const FwdExport kFwd[] = {
    {"AC4P2R", 4, Dst::Semi, q4_kvriBGRToYCbCr420_709CSC_8u_AC4P2R, nullptr},
    {"C3P2R", 3, Dst::Semi, q4_kvriBGRToYCbCr420_709CSC_8u_C3P2R, nullptr},
    {"AC4P3R", 4, Dst::Planar, nullptr, q4_kvriBGRToYCbCr420_709CSC_8u_AC4P3R},
    {"C3P3R", 3, Dst::Planar, nullptr, q4_kvriBGRToYCbCr420_709CSC_8u_C3P3R},
    {"YCrCb AC4P3R", 4, Dst::PlanarCrCb, nullptr, q4_kvriBGRToYCrCb420_709CSC_8u_AC4P3R},
    {"YCrCb C3P3R", 3, Dst::PlanarCrCb, nullptr, q4_kvriBGRToYCrCb420_709CSC_8u_C3P3R},
};

// Runs one forward export on a case and compares every destination plane.
void check_forward(const FwdExport& e, const Case& c, std::mt19937& rng) {
    // Chroma sizes round down but stay at least 1, so a one-pixel side still gets a real plane to
    // pass. A 5 x 3 case has 2 x 1 chroma samples, and its last column and row have no sample of
    // their own.
    const int cw = std::max(c.w / 2, 1), chh = std::max(c.h / 2, 1);
    std::vector<t709::Dim> dst = {{c.w, c.h, 1}};
    if (e.dst == Dst::Semi) {
        // Cb and Cr share this plane, two bytes per sample pair: a width of 5 gives 4 bytes per
        // row, not 5.
        dst.push_back({2 * cw, chh, 1});
    } else {
        dst.push_back({cw, chh, 1});
        dst.push_back({cw, chh, 1});
    }
    // With a side below 2 the model leaves `want` alone and the call has to report a size error.
    const bool sized = c.w >= 2 && c.h >= 2;
    t709::run(
        c, {{c.w, c.h, e.ch}}, dst, rng,
        [&](const t709::Imgs& s, t709::Imgs& want) {
            if (e.dst == Dst::Semi) {
                // The null last argument makes the model interleave both chroma components into
                // want[1].
                if (sized) csc_fwd420(s[0], cols_semi420(c.w), want[0], want[1], nullptr);
            } else {
                // The model is told where each component belongs: Cb in plane 1 and Cr in plane 2
                // for Planar, the reverse for PlanarCrCb. As the indices add up to 3, one gives
                // the other.
                const int cbI = e.dst == Dst::Planar ? 1 : 2, crI = 3 - cbI;
                if (sized) csc_fwd420(s[0], cols_planar420(c.w), want[0], want[cbI], &want[crI]);
            }
            // The size test comes first, so 1 x 4 expects a size error although its width is odd.
            // The OR has its low bit set when either side is odd: 5 x 4 gives 5 | 4 = 5, hence the
            // warning.
            return !sized ? StatusSizeError : ((c.w | c.h) & 1) ? WarningOddSize : StatusOk;
        },
        [&](kvt::Planes& s, kvt::Planes& d) {
            const ImageSize roi{c.w, c.h};
            return e.dst == Dst::Semi
                       ? e.semi(s.ptrs[0], s.steps[0], d.ptrs[0], d.steps[0], d.ptrs[1], d.steps[1], roi)
                       : e.planar(s.ptrs[0], s.steps[0], d.mptrs(), d.steps.data(), roi);
        },
        e.name);
}

TEST(Bt709CscForward, MatchesModel) {
    kvt::Seeded seed(1709);
    for (const Case& c : t709::cases())
        for (const FwdExport& e : kFwd) check_forward(e, c, seed.rng);
}

// Uniform colours through both arithmetics of the library (2x2 exact; 16x2 block).
TEST(Bt709CscForward, UniformColours) {
    for (const t709::Colour& c : kColours)
        for (int w : {2, 16}) {
            SCOPED_TRACE(std::string(c.name) + " w " + std::to_string(w));
            // Two rows of w pixels without padding, which is why the source step below is w * 3.
            const std::vector<uint8_t> src = c.pixels(2 * w, 3);
            // Two luma rows share one chroma row: at width 16 that is 32 luma bytes and 8 samples
            // each of Cb and Cr.
            std::vector<uint8_t> y(size_t(w) * 2), u(size_t(w / 2)), v(size_t(w / 2));
            uint8_t* planes[3] = {y.data(), u.data(), v.data()};
            const int steps[3] = {w, w / 2, w / 2};
            ASSERT_EQ(q4_kvriBGRToYCbCr420_709CSC_8u_C3P3R(src.data(), w * 3, planes, steps, {w, 2}), StatusOk);
            for (uint8_t b : y) EXPECT_EQ(b, c.y);
            for (uint8_t b : u) EXPECT_EQ(b, c.cb);
            for (uint8_t b : v) EXPECT_EQ(b, c.cr);
        }
}

TEST(Bt709CscForward, Statuses) {
    uint8_t src[64] = {}, y[64], c[64];
    const ImageSize ok{4, 4};
    // Builds a deferred call. The inner lambda copies its arguments because the parameters of the
    // outer one are gone by the time the case runs. Step 12 is four 3-byte pixels, and the chroma
    // step 4 is two CbCr pairs.
    auto semi = [&](const uint8_t* s, uint8_t* py, uint8_t* pc, ImageSize r) {
        return [=] { return q4_kvriBGRToYCbCr420_709CSC_8u_C3P2R(s, 12, py, 4, pc, 4, r); };
    };
    // The cases fix the order of the checks: a null pointer wins over a bad size, and a side of 1
    // is a size error, not an odd-size warning. 2 x 2 is the smallest region expected to succeed,
    // and 3 x 2 and 2 x 3 show that either odd side alone raises the warning.
    std::vector<kvt::StatusCase> cases = {
        {"semi null src", semi(nullptr, y, c, ok), StatusNullPointer},
        {"semi null Y", semi(src, nullptr, c, ok), StatusNullPointer},
        {"semi null CbCr", semi(src, y, nullptr, ok), StatusNullPointer},
        {"semi null before size", semi(src, nullptr, c, {0, 0}), StatusNullPointer},
        {"semi width 1", semi(src, y, c, {1, 4}), StatusSizeError},
        {"semi height 1", semi(src, y, c, {4, 1}), StatusSizeError},
        {"semi negative width", semi(src, y, c, {-2, 4}), StatusSizeError},
        {"semi 2x2", semi(src, y, c, {2, 2}), StatusOk},
        {"semi 3x2", semi(src, y, c, {3, 2}), WarningOddSize},
        {"semi 2x3", semi(src, y, c, {2, 3}), WarningOddSize},
    };
    // The three-plane signature is covered by a shared list, appended here so that a single call
    // checks both kinds.
    const auto planar = t709::planar420_statuses("planar", q4_kvriBGRToYCrCb420_709CSC_8u_AC4P3R);
    cases.insert(cases.end(), planar.begin(), planar.end());
    kvt::expect_statuses(cases);
}

// ---------------------------------------------------------------------------
// Inverse: the 4:2:0 and two 4:4:4 exports against the model.

enum class Inv { P420, C3, C4 };

void check_inverse(Inv kind, const Case& c, std::mt19937& rng) {
    const bool sub = kind == Inv::P420;
    // 4:4:4 keeps chroma at full size. 4:2:0 halves it with a floor of 1, so a one-pixel side
    // still has a sample to read.
    const int cw = sub ? std::max(c.w / 2, 1) : c.w, chh = sub ? std::max(c.h / 2, 1) : c.h;
    const int ch = kind == Inv::C4 ? 4 : 3;
    // Drawn for every kind, even those without a fourth byte, so this step advances the generator
    // equally whichever export is tested.
    const uint8_t alpha = uint8_t(rng());
    t709::run(
        c, {{c.w, c.h, 1}, {cw, chh, 1}, {cw, chh, 1}}, {{c.w, c.h, ch}}, rng,
        [&](const t709::Imgs& s, t709::Imgs& want) {
            // The green form follows the output: the 3-byte exports add negated products, the
            // 4-byte one subtracts them. Swapping the forms would shift green by one for inputs
            // such as 16, 121, 128.
            if (kind == Inv::P420) inv420(false, G::Neg, s[0], s[1], s[2], want[0], 0);
            else if (kind == Inv::C3) csc_inv444(G::Neg, s[0], s[1], s[2], want[0], 0);
            else csc_inv444(G::Sub, s[0], s[1], s[2], want[0], alpha);
            // Unlike the forward direction, a side of 1 is no size error here: 4:2:0 reports it as
            // an odd size, and 4:4:4 has no parity rule.
            return (kind == Inv::P420 && ((c.w | c.h) & 1)) ? WarningOddSize : StatusOk;
        },
        [&](kvt::Planes& s, kvt::Planes& d) {
            const ImageSize roi{c.w, c.h};
            if (kind == Inv::P420)
                return q4_kvriYCbCr420ToBGR_709CSC_8u_P3C3R(s.cptrs(), s.steps.data(), d.ptrs[0], d.steps[0], roi);
            // One step shared by the three planes, which have the same geometry.
            EXPECT_TRUE(s.steps[0] == s.steps[1] && s.steps[0] == s.steps[2]);
            return kind == Inv::C3
                       ? q4_kvriYCbCrToBGR_709CSC_8u_P3C3R(s.cptrs(), s.steps[0], d.ptrs[0], d.steps[0], roi)
                       : q4_kvriYCbCrToBGR_709CSC_8u_P3C4R(s.cptrs(), s.steps[0], d.ptrs[0], d.steps[0], roi, alpha);
        },
        kind == Inv::P420 ? "420" : kind == Inv::C3 ? "444 C3" : "444 C4");
}

TEST(Bt709CscInverse, MatchesModel) {
    // One generator runs through the whole loop, so adding, removing or reordering cases or kinds
    // changes the random values that later ones receive.
    kvt::Seeded seed(709);
    for (const Case& c : t709::cases())
        for (Inv k : {Inv::P420, Inv::C3, Inv::C4}) check_inverse(k, c, seed.rng);
}

// The documented pixels, through the exact columns (4:2:0 width 2) and the block
// columns (4:2:0 width 8, negative form; 4:4:4 C3 negative, C4 subtracted).
TEST(Bt709CscInverse, DocumentedPixels) {
    for (const t709::InvValue& c : kInverse)
        for (int w : {2, 8, 16}) {
            SCOPED_TRACE(c.name() + " w " + std::to_string(w));
            // One set of buffers serves both samplings: luma holds the two rows 4:2:0 needs, and
            // chroma holds w samples, enough for one 4:4:4 row, of which 4:2:0 reads the first w /
            // 2.
            std::vector<uint8_t> y(size_t(2 * w), uint8_t(c.Y)), u(size_t(w), uint8_t(c.Cb)), v(size_t(w), uint8_t(c.Cr));
            const uint8_t* src[3] = {y.data(), u.data(), v.data()};
            const int steps[3] = {w, w / 2, w / 2};
            std::vector<uint8_t> d3(size_t(w) * 2 * 3), d4(size_t(w) * 4);
            ASSERT_EQ(q4_kvriYCbCr420ToBGR_709CSC_8u_P3C3R(src, steps, d3.data(), w * 3, {w, 2}), StatusOk);
            for (size_t i = 0; i < d3.size(); i += 3)
                EXPECT_EQ((std::array<int, 3>{d3[i], d3[i + 1], d3[i + 2]}), (std::array{c.b, c.g, c.r}));
            // With a single row no step is ever applied, so a step of 0 has to be accepted for
            // source and destination alike.
            ASSERT_EQ(q4_kvriYCbCrToBGR_709CSC_8u_P3C3R(src, 0, d3.data(), 0, {w, 1}), StatusOk);
            for (int i = 0; i < w * 3; i += 3)
                EXPECT_EQ((std::array<int, 3>{d3[i], d3[i + 1], d3[i + 2]}), (std::array{c.b, c.g, c.r}));
            // Green is compared with gSub here, since this export subtracts its products, and 200
            // has to appear in every fourth byte.
            ASSERT_EQ(q4_kvriYCbCrToBGR_709CSC_8u_P3C4R(src, 0, d4.data(), 0, {w, 1}, 200), StatusOk);
            for (size_t i = 0; i < d4.size(); i += 4)
                EXPECT_EQ((std::array<int, 4>{d4[i], d4[i + 1], d4[i + 2], d4[i + 3]}),
                          (std::array{c.b, c.gSub, c.r, 200}));
        }
}

TEST(Bt709CscInverse, Statuses) {
    uint8_t y[64] = {}, u[64] = {}, v[64] = {}, d[256];
    const uint8_t* planes[3] = {y, u, v};
    const uint8_t* nullY[3] = {nullptr, u, v};
    const uint8_t* nullCb[3] = {y, nullptr, v};
    const uint8_t* nullCr[3] = {y, u, nullptr};
    // The closures keep the pointer to the plane array, not its contents, so the arrays above must
    // outlive the expect_statuses call.
    auto p444 = [&](const uint8_t* const* p, uint8_t* dst, ImageSize r) {
        return [=] { return q4_kvriYCbCrToBGR_709CSC_8u_P3C4R(p, 4, dst, 16, r, 0); };
    };
    // nullY with width 0 requires the plane pointers to be checked before the size. 1 x 1 has to
    // succeed, as 4:4:4 needs no pixel pairs.
    std::vector<kvt::StatusCase> cases = {
        {"444 null array", p444(nullptr, d, {4, 4}), StatusNullPointer},
        {"444 null dst", p444(planes, nullptr, {4, 4}), StatusNullPointer},
        {"444 planes before size", p444(nullY, d, {0, 4}), StatusNullPointer},
        {"444 null plane 1", p444(nullCb, d, {4, 4}), StatusNullPointer},
        {"444 null plane 2", p444(nullCr, d, {4, 4}), StatusNullPointer},
        {"444 height 0", p444(planes, d, {4, 0}), StatusSizeError},
        {"444 width 0", p444(planes, d, {0, 4}), StatusSizeError},
        {"444 1x1", p444(planes, d, {1, 1}), StatusOk},
        {"444 C3 null plane",
         [&] {
             return q4_kvriYCbCrToBGR_709CSC_8u_P3C3R(nullCr, 4, d, 12, {4, 4});
         },
         StatusNullPointer},
    };
    // The shared list supplies no destination step, so the wrapper fixes it at 12 bytes, a row of
    // four 3-byte pixels.
    const auto p420 =
        t709::planar420_inverse_statuses("420", [](const uint8_t* const* p, const int* st, uint8_t* dst, ImageSize r) {
            return q4_kvriYCbCr420ToBGR_709CSC_8u_P3C3R(p, st, dst, 12, r);
        });
    cases.insert(cases.end(), p420.begin(), p420.end());
    kvt::expect_statuses(cases);
}

// Rows 2 GiB and more from the base: offsets are 64-bit products of row and step.
TEST(Bt709Csc, RowsBeyond2GiB) {
    // Four rows put rows 2 and 3 at offsets 2^31 and 3 * 2^30, both above the largest 32-bit
    // signed value, 2^31 - 1. The second chroma row is built from just those two.
    const int w = 20, h = 4;
    t709::FarRows far(h, 3 * w);
    ASSERT_NE(far.base, nullptr);
    std::mt19937 rng(64);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < 3 * w; ++x) far.row(y)[x] = uint8_t(rng());
    // Forward: a source 1 GiB per row.
    Img s(w, h, 3), y(w, h, 1), u(w / 2, h / 2, 1), v(w / 2, h / 2, 1);
    // The model works on a packed copy of the rows. It has to be taken before the inverse call,
    // which writes its output over the same far rows.
    for (int r = 0; r < h; ++r) std::memcpy(&s.at(0, r), far.row(r), size_t(3 * w));
    uint8_t* planes[3] = {y.px.data(), u.px.data(), v.px.data()};
    const int steps[3] = {w, w / 2, w / 2};
    ASSERT_EQ(q4_kvriBGRToYCbCr420_709CSC_8u_C3P3R(far.base, int(t709::FarRows::kStep), planes, steps, {w, h}),
              StatusOk);
    Img wy(w, h, 1), wu(w / 2, h / 2, 1), wv(w / 2, h / 2, 1);
    csc_fwd420(s, cols_planar420(w), wy, wu, &wv);
    EXPECT_EQ(y.px, wy.px);
    EXPECT_EQ(u.px, wu.px);
    EXPECT_EQ(v.px, wv.px);
    // Inverse: a destination 1 GiB per row.
    const uint8_t* src[3] = {y.px.data(), u.px.data(), v.px.data()};
    // The input is the library's own forward output, already compared with the model above, so a
    // mismatch below points to the inverse.
    ASSERT_EQ(q4_kvriYCbCr420ToBGR_709CSC_8u_P3C3R(src, steps, far.base, int(t709::FarRows::kStep), {w, h}), StatusOk);
    Img d(w, h, 3);
    inv420(false, G::Neg, y, u, v, d, 0);
    for (int r = 0; r < h; ++r) EXPECT_EQ(0, std::memcmp(far.row(r), &d.at(0, r), size_t(3 * w))) << "row " << r;
}

#ifdef KVRCC_HAVE_LIBYUV
// A second opinion on the matrix, range and channel order: the peer's BT.709
// studio-range conversions agree within 2. The peer holds the blue weight of Cb
// (2.115) as 2.0, so blue is compared where Cb stays within 16 of 128, green and
// red over the whole nominal range.
int max_diff(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b, int ch, int first, int last) {
    // Largest absolute difference over channels `first` to `last`, both included, of pixels of
    // `ch` bytes. `b` must be at least as long as `a`. Widening to int keeps the subtraction from
    // wrapping.
    int m = 0;
    for (size_t i = 0; i < a.size(); ++i)
        if (int(i % ch) >= first && int(i % ch) <= last) m = std::max(m, std::abs(int(a[i]) - int(b[i])));
    return m;
}

TEST(Bt709CscInverse, AgreesWithPeer) {
    kvt::Seeded seed(7090);
    for (bool nearGrey : {false, true})
        for (int w : {8, 16, 30, 64, 130}) {
            SCOPED_TRACE(std::string(nearGrey ? "Cb near 128" : "nominal range") + " w " + std::to_string(w));
            // Byte 0 of a pixel is blue, so starting at channel 1 leaves blue out unless Cb is
            // near 128.
            const int h = 6, firstCh = nearGrey ? 0 : 1;
            std::vector<uint8_t> y(size_t(w) * h), u(size_t(w) * h), v(size_t(w) * h);
            // The moduli give inclusive ranges: luma 16..235, chroma 16..240, and Cb 112..144 in
            // the near-grey pass.
            for (auto& b : y) b = uint8_t(16 + seed.rng() % 220);
            for (auto& b : u) b = uint8_t(nearGrey ? 112 + seed.rng() % 33 : 16 + seed.rng() % 225);
            for (auto& b : v) b = uint8_t(16 + seed.rng() % 225);
            const uint8_t* p[3] = {y.data(), u.data(), v.data()};
            // The 4:2:0 calls read the front of the full-size chroma buffers with half the step.
            // The 4:4:4 calls below use the same buffers at step w.
            const int s420[3] = {w, w / 2, w / 2};
            std::vector<uint8_t> ours(size_t(w) * h * 3), peer(ours.size());
            ASSERT_EQ(q4_kvriYCbCr420ToBGR_709CSC_8u_P3C3R(p, s420, ours.data(), w * 3, {w, h}), StatusOk);
            // libyuv's RGB24 and ARGB are stored as B, G, R and B, G, R, A in memory, the order of
            // these exports, so bytes compare directly. Its functions return 0 on success.
            ASSERT_EQ(libyuv::H420ToRGB24(y.data(), w, u.data(), w / 2, v.data(), w / 2, peer.data(), w * 3, w, h), 0);
            EXPECT_LE(max_diff(ours, peer, 3, firstCh, 2), 2) << "4:2:0";

            std::vector<uint8_t> o4(size_t(w) * h * 4), p4(o4.size()), o3(size_t(w) * h * 3);
            // Alpha 255 matches the opaque alpha libyuv writes, since the comparison below runs
            // through channel 3.
            ASSERT_EQ(q4_kvriYCbCrToBGR_709CSC_8u_P3C4R(p, w, o4.data(), w * 4, {w, h}, 255), StatusOk);
            ASSERT_EQ(libyuv::H444ToARGB(y.data(), w, u.data(), w, v.data(), w, p4.data(), w * 4, w, h), 0);
            EXPECT_LE(max_diff(o4, p4, 4, firstCh, 3), 2) << "4:4:4 C4";
            ASSERT_EQ(q4_kvriYCbCrToBGR_709CSC_8u_P3C3R(p, w, o3.data(), w * 3, {w, h}), StatusOk);
            std::vector<uint8_t> p3;
            // Dropping each fourth byte turns the peer's 4-byte result into a 3-byte reference, so
            // one peer call serves both 4:4:4 exports.
            for (size_t i = 0; i < p4.size(); ++i)
                if (i % 4 != 3) p3.push_back(p4[i]);
            EXPECT_LE(max_diff(o3, p3, 3, firstCh, 2), 2) << "4:4:4 C3";
        }
}
#endif

}  // namespace
