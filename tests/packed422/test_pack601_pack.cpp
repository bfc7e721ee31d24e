// BT.601 packers into Y0,Cb,Y1,Cr / Y0,Cr,Y1,Cb / planar, and four-byte BGR into
// Cb,Y0,Cr,Y1 with its aligned driver: models against the documented values, the
// library against the models byte for byte, status tables, peer cross-checks.
#include "packed422/model_pack601_io.h"
#include "packed422/pack601.h"

#include <cstring>
#include <smmintrin.h>
#include <functional>

#ifdef KVRCC_HAVE_LIBYUV
#include <libyuv.h>
#endif

namespace {

using namespace t601;
using m601::Pair;
using m601::RGB;

// ---------------------------------------------------------------------------
// The models against the documented values.

TEST(Pack601Model, PlainPackerValues) {
    namespace P = m601::plain;
    // Each case feeds one pair of pixels through the plain model. `block` picks the block or the
    // exact form, and `K` is passed on as the chroma rounding constant, so the same colours can be
    // asked for under both forms and both constants.
    struct C {
        const char* name;
        RGB a, b;
        bool block;
        // The case names give this as a fraction of 1 << 17, the divisor of a chroma sum over two
        // pixels: 65536 is one half, 16384 one eighth.
        int K;
        Pair want;
    };
    const RGB black{0, 0, 0}, white{255, 255, 255}, red{255, 0, 0}, gray1{1, 1, 1};
    const std::vector<C> cases = {
        {"black block", black, black, true, 65536, {16, 16, 128, 128}},
        {"black exact", black, black, false, 16384, {16, 16, 128, 128}},
        {"white block", white, white, true, 65536, {235, 235, 128, 128}},
        {"white exact", white, white, false, 65536, {235, 235, 128, 128}},
        {"red block", red, red, true, 16384, {82, 82, 90, 240}},
        {"red exact K/8", red, red, false, 16384, {82, 82, 90, 240}},
        {"red exact K/2", red, red, false, 65536, {82, 82, 90, 240}},
        {"blue 1,2 block", {0, 0, 1}, {0, 0, 2}, true, 16384, {16, 16, 129, 128}},
        {"blue 1,2 exact K/2", {0, 0, 1}, {0, 0, 2}, false, 65536, {16, 16, 129, 128}},
        {"blue 1,2 exact K/8", {0, 0, 1}, {0, 0, 2}, false, 16384, {16, 16, 128, 128}},
        {"gray 1 block", gray1, gray1, true, 16384, {17, 17, 128, 128}},
        {"gray 1 exact", gray1, gray1, false, 65536, {17, 17, 128, 128}},
    };
    for (const C& c : cases) {
        // The blue 1,2 cases show why K matters. The blues sum to 3, and 3 * 28770 = 86310. Adding
        // 65536 passes 131072, one whole step above 128, and gives 129; adding 16384 gives 102694,
        // which falls short and leaves 128.
        const Pair got = P::pair(c.a, c.b, c.block, c.K);
        EXPECT_EQ(got.y0, c.want.y0) << c.name;
        EXPECT_EQ(got.y1, c.want.y1) << c.name;
        EXPECT_EQ(got.cb, c.want.cb) << c.name;
        EXPECT_EQ(got.cr, c.want.cr) << c.name;
    }
    // Green 124 is where the two luma forms part.
    EXPECT_EQ(P::block_y({0, 124, 0}), 79);
    // The block form rounds each channel's product before the final shift: 124 * 8258 / 256 =
    // 3999.97 becomes 4000, and (4000 + 1056) >> 6 is 79. Without that early rounding the sum
    // stays just under 79 and truncates to 78.
    EXPECT_EQ(m601::exact_y({0, 124, 0}), 78);
}

TEST(Pack601Model, CbYCrPackerValues) {
    namespace M = m601::cbycr;
    using V = std::vector<uint8_t>;
    // A single pixel yields two bytes, its Cb and its Y, with no Cr.
    EXPECT_EQ(M::row({{0, 0, 255}}), (V{240, 41}));
    // Three pixels give one four-byte pair and a two-byte lone pixel. The pair's Cr is a
    // deliberate tie: with red sum 454 and green sum 28 the scaled value is exactly 222.5, so a
    // full half would give 223 and any smaller constant gives the 222 expected here.
    EXPECT_EQ(M::row({{227, 14, 0}, {227, 14, 0}, {0, 0, 255}}), (V{90, 81, 222, 81, 240, 41}));
    // With the Cb rounding constant, the pair's Cr would be 223.
    EXPECT_EQ((28770 * 454 - 24117 * 28 + 16777216 + 65536) >> 17, 223);
    // This packer has its own block luma, which lands one below the exact form for these colours,
    // while the plain packer's lands one above it for green 124. The two `block_y` functions are
    // therefore not interchangeable, although both packers share `m601::exact_y`.
    EXPECT_EQ(M::block_y({39, 39, 39}), 49);
    EXPECT_EQ(m601::exact_y({39, 39, 39}), 50);
    EXPECT_EQ(M::block_y({1, 62, 0}), 47);
    EXPECT_EQ(m601::exact_y({1, 62, 0}), 48);
    for (bool block : {true, false}) {
        const RGB red{255, 0, 0};
        EXPECT_EQ(block ? M::block_y(red) : m601::exact_y(red), 82);
        // The chroma functions take the sums over a pair, so two red pixels are passed as 510; the
        // luma functions above take one pixel.
        EXPECT_EQ(block ? M::block_cb(510, 0, 0) : M::exact_cb(510, 0, 0), 90);
        EXPECT_EQ(block ? M::block_cr(510, 0, 0) : M::exact_cr(510, 0, 0), 240);
    }
}

// ---------------------------------------------------------------------------
// The nine plain packers.

enum class Src { BGRX4, BGR3, RGB3, RGBPlanar };
// The first two differ only in which chroma byte sits at offset 1 and which at offset 3 of a pair;
// `Planar` means three destination planes with a step each.
enum class Dst { YCbCr, YCrCb, Planar };
using FnPacked = Status (*)(const uint8_t*, int, uint8_t*, int, ImageSize);
using FnToPlanar = Status (*)(const uint8_t*, int, uint8_t* const*, const int*, ImageSize);
using FnFromPlanar = Status (*)(const uint8_t* const*, int, uint8_t*, int, ImageSize);

// One packer and all the tests need to know about it. Exactly one of the three function pointers
// is set, and it has to fit `src` and `dst`: `call` takes the first one that is not null and
// treats `fromPlanar` as the remaining case.
struct Member {
    const char* name;
    Src src;
    Dst dst;
    // `minWidth` is the smallest width accepted; one less must return StatusSizeError. `K` is
    // handed to the model's `row`. In the table a minimum of 1 goes with 65536 and a minimum of 2
    // with 16384.
    int minWidth, K;
    FnPacked packed = nullptr;
    FnToPlanar toPlanar = nullptr;
    FnFromPlanar fromPlanar = nullptr;
};

const std::vector<Member>& members() {
    // Built once on first use and alive until the program ends, so callers may hold references to
    // its entries. The initialisers are positional: the nullptr entries keep a planar function out
    // of the `packed` slot.
    static const std::vector<Member> m = {
        {"BGRToYCbCr422_AC4C2R", Src::BGRX4, Dst::YCbCr, 2, 16384, q4_kvriBGRToYCbCr422_8u_AC4C2R},
        {"BGRToYCbCr422_AC4P3R", Src::BGRX4, Dst::Planar, 2, 16384, nullptr, q4_kvriBGRToYCbCr422_8u_AC4P3R},
        {"BGRToYCbCr422_C3C2R", Src::BGR3, Dst::YCbCr, 2, 16384, q4_kvriBGRToYCbCr422_8u_C3C2R},
        {"BGRToYCbCr422_C3P3R", Src::BGR3, Dst::Planar, 2, 16384, nullptr, q4_kvriBGRToYCbCr422_8u_C3P3R},
        {"RGBToYCbCr422_C3C2R", Src::RGB3, Dst::YCbCr, 1, 65536, q4_kvriRGBToYCbCr422_8u_C3C2R},
        {"RGBToYCbCr422_C3P3R", Src::RGB3, Dst::Planar, 2, 16384, nullptr, q4_kvriRGBToYCbCr422_8u_C3P3R},
        {"RGBToYCbCr422_P3C2R", Src::RGBPlanar, Dst::YCbCr, 1, 65536, nullptr, nullptr,
         q4_kvriRGBToYCbCr422_8u_P3C2R},
        {"RGBToYCrCb422_C3C2R", Src::RGB3, Dst::YCrCb, 1, 65536, q4_kvriRGBToYCrCb422_8u_C3C2R},
        {"RGBToYCrCb422_P3C2R", Src::RGBPlanar, Dst::YCrCb, 1, 65536, nullptr, nullptr,
         q4_kvriRGBToYCrCb422_8u_P3C2R},
    };
    return m;
}

// The planes of one member at one geometry. The source holds only the whole
// pairs: an odd last pixel must not be read.
struct Geometry {
    std::vector<kvt::PlaneGeom> src, dst;
};
// Sizes every plane for one packer. Interleaved sides get one plane, planar sides three in the
// order in which the function takes its pointers.
Geometry geometry(const Member& m, int w, int h, const Layout& dl) {
    Geometry g;
    // Rounds down to whole pairs: width 7 gives 6 pixels, so a BGR3 row is 18 bytes, not 21. Width
    // 1 gives empty source rows, which suits packers that accept it but have no pair to convert.
    const int used = w / 2 * 2;
    if (m.src == Src::RGBPlanar) {
        for (int k = 0; k < 3; ++k) g.src.push_back({used, h});  // one layout: the planes share a step
    } else {
        g.src.push_back({used * (m.src == Src::BGRX4 ? 4 : 3), h});
    }
    if (m.dst == Dst::Planar) {
        g.dst.push_back({w, h});
        // Different padding for the two chroma planes, and the opposite row direction for Cr, mean
        // that a packer using one plane's step for another puts its rows in the wrong place.
        g.dst.push_back({w / 2, h, Layout{dl.pad + 3, dl.offset, dl.negative, dl.pageEnd}});  // steps differ per plane
        g.dst.push_back({w / 2, h, Layout{dl.pad + 9, dl.offset, !dl.negative, dl.pageEnd}});
    } else {
        // The row keeps room for an odd last pixel although the packer does not fill it: at width
        // 7 it is 14 bytes, of which the three pairs take 12.
        g.dst.push_back({2 * w, h});
    }
    return g;
}
// Reads a source row as the model wants it: whole pairs only, and always as R, G, B. The three
// numbers after the width are the byte offsets of R, G and B within a pixel, followed by the pixel
// size, hence 2, 1, 0 for the BGR layouts.
std::vector<RGB> source_row(const Member& m, const Source& s, int y, int width) {
    const int w = width / 2 * 2;
    switch (m.src) {
    case Src::BGRX4: return s.pixels(y, w, 2, 1, 0, 4);
    case Src::BGR3: return s.pixels(y, w, 2, 1, 0, 3);
    case Src::RGB3: return s.pixels(y, w, 0, 1, 2, 3);
    case Src::RGBPlanar: return s.planar(y, w);
    }
    // None of the four enumerators gets here; the return keeps control from running off the end of
    // a function that has a result.
    return {};
}
// Calls whichever function the member has. A planar source passes only the first step, which is
// valid because `geometry` gives its three planes the same layout; a planar destination passes the
// whole step array.
Status call(const Member& m, kvt::Planes& src, kvt::Planes& dst, ImageSize roi) {
    if (m.packed) return m.packed(src.ptrs[0], src.steps[0], dst.ptrs[0], dst.steps[0], roi);
    if (m.toPlanar) return m.toPlanar(src.ptrs[0], src.steps[0], dst.mptrs(), dst.steps.data(), roi);
    return m.fromPlanar(src.cptrs(), src.steps[0], dst.ptrs[0], dst.steps[0], roi);
}

// Source and destination images of one member at one geometry.
struct Images {
    kvt::Planes src, dst;  // one plane each for interleaved sides
    Images(const Member& m, int w, int h, const Layout& sl, const Layout& dl) {
        const Geometry g = geometry(m, w, h, dl);
        for (const auto& p : g.src) src.add(p.rowBytes, p.rows, sl);
        // A plane that carries its own layout, as the Cb and Cr planes do, overrides the common
        // destination layout.
        for (const auto& p : g.dst) dst.add(p.rowBytes, p.rows, p.layout ? *p.layout : dl);
    }
    // The :: is needed: inside the struct the plain name would find this method and hide the free
    // function.
    Status call(const Member& m, ImageSize roi) { return ::call(m, src, dst, roi); }
};

TEST(Pack601Plain, MatchesModelAtEveryWidthAndLayout) {
    kvt::Seeded rnd(601);
    for (const Member& m : members()) {
        SCOPED_TRACE(m.name);
        for (const Case& c : sweep(m.minWidth)) {
            // The sweep starts at the member's minimum width because narrower images are refused;
            // `Statuses` covers those.
            const Geometry g = geometry(m, c.width, c.height, c.dst);
            const bool crFirst = m.dst == Dst::YCrCb;
            run(
                c, g.src, g.dst, rnd.rng,
                [&](const Source& s, size_t k, int y) {
                    // Builds the expected bytes of row `y` in destination plane `k`. Packed output
                    // has a single plane, so `k` matters only for planar output, where plane 0
                    // takes two bytes per pair and planes 1 and 2 one each.
                    std::vector<uint8_t> r;
                    for (const Pair& p : m601::plain::row(source_row(m, s, y, c.width), m.K)) {
                        if (m.dst != Dst::Planar)
                            r.insert(r.end(), {uint8_t(p.y0), uint8_t(crFirst ? p.cr : p.cb), uint8_t(p.y1),
                                               uint8_t(crFirst ? p.cb : p.cr)});
                        else if (k == 0) r.insert(r.end(), {uint8_t(p.y0), uint8_t(p.y1)});
                        else r.push_back(uint8_t(k == 1 ? p.cb : p.cr));
                    }
                    return r;
                },
                [&](kvt::Planes& s, kvt::Planes& d) { return call(m, s, d, {c.width, c.height}); });
            // A fatal assertion inside a helper leaves only that helper, so the test has to stop
            // itself here or it would repeat the failure for the rest of the sweep.
            if (HasFatalFailure()) return;
        }
    }
}

TEST(Pack601Plain, Statuses) {
    for (const Member& m : members()) {
        SCOPED_TRACE(m.name);
        Images im(m, 16, 2, {}, {});
        // A known fill lets the snapshot below show whether a rejected call touched the
        // destination.
        for (auto& p : im.dst.p) p.fill(0x5A);
        const auto before = im.dst.p[0].bytes();
        // `narrow` is width 0 for packers with minimum 1 and width 1 for those with minimum 2, so
        // it tests the exact boundary in both groups.
        const ImageSize ok{16, 2}, narrow{m.minWidth - 1, 2}, flat{16, 0};
        auto* s = im.src.ptrs[0];
        auto* d = im.dst.ptrs[0];
        const int ss = im.src.steps[0], ds = im.dst.steps[0];
        if (m.packed) {
            kvt::expect_statuses({{"null src", [&] { return m.packed(nullptr, ss, d, ds, ok); }, StatusNullPointer},
                     {"null dst", [&] { return m.packed(s, ss, nullptr, ds, ok); }, StatusNullPointer},
                     {"null before size", [&] { return m.packed(nullptr, ss, d, ds, narrow); }, StatusNullPointer},
                     {"width below minimum", [&] { return m.packed(s, ss, d, ds, narrow); }, StatusSizeError},
                     {"height 0", [&] { return m.packed(s, ss, d, ds, flat); }, StatusSizeError},
                     {"negative width", [&] { return m.packed(s, ss, d, ds, {-4, 2}); }, StatusSizeError}});
        } else if (m.toPlanar) {
            // Nulls one plane in a local copy of the pointer array, leaving the shared images
            // intact for the cases that follow.
            auto withPlane = [&](int k, ImageSize roi) {
                uint8_t* p[3] = {im.dst.ptrs[0], im.dst.ptrs[1], im.dst.ptrs[2]};
                p[k] = nullptr;
                return m.toPlanar(s, ss, p, im.dst.steps.data(), roi);
            };
            auto* dp = im.dst.mptrs();
            const int* st = im.dst.steps.data();
            // These cases also fix the order of the checks: source, plane array and each plane
            // come before the size, but the step array comes after it. A null step array with
            // height 0 is therefore a size error, and with a good size a null pointer error.
            kvt::expect_statuses({{"null src", [&] { return m.toPlanar(nullptr, ss, dp, st, ok); }, StatusNullPointer},
                     {"null plane array", [&] { return m.toPlanar(s, ss, nullptr, st, ok); }, StatusNullPointer},
                     {"null Y plane", [&] { return withPlane(0, ok); }, StatusNullPointer},
                     {"null Cb plane", [&] { return withPlane(1, ok); }, StatusNullPointer},
                     {"null Cr plane before size", [&] { return withPlane(2, narrow); }, StatusNullPointer},
                     {"width below minimum", [&] { return m.toPlanar(s, ss, dp, st, narrow); }, StatusSizeError},
                     {"height 0", [&] { return m.toPlanar(s, ss, dp, st, flat); }, StatusSizeError},
                     {"null step array", [&] { return m.toPlanar(s, ss, dp, nullptr, ok); }, StatusNullPointer},
                     {"size before null step array", [&] { return m.toPlanar(s, ss, dp, nullptr, flat); },
                      StatusSizeError}});
        } else {
            // The order differs from that of planar destinations. The plane array and the
            // destination are checked before the size, the individual planes after it, so a null G
            // plane with width 0 must report the size.
            auto withPlane = [&](int k, ImageSize roi) {
                const uint8_t* p[3] = {im.src.ptrs[0], im.src.ptrs[1], im.src.ptrs[2]};
                p[k] = nullptr;
                return m.fromPlanar(p, ss, d, ds, roi);
            };
            const uint8_t* const* sp = im.src.cptrs();
            kvt::expect_statuses({{"null plane array", [&] { return m.fromPlanar(nullptr, ss, d, ds, ok); }, StatusNullPointer},
                     {"null dst", [&] { return m.fromPlanar(sp, ss, nullptr, ds, flat); }, StatusNullPointer},
                     {"null R plane", [&] { return withPlane(0, ok); }, StatusNullPointer},
                     {"null G plane", [&] { return withPlane(1, ok); }, StatusNullPointer},
                     {"null B plane", [&] { return withPlane(2, ok); }, StatusNullPointer},
                     {"size before planes", [&] { return withPlane(1, {0, 2}); }, StatusSizeError},
                     {"height 0", [&] { return m.fromPlanar(sp, ss, d, ds, flat); }, StatusSizeError}});
        }
        EXPECT_TRUE(kvt::same_bytes(im.dst.p[0].bytes(), before)) << "an error call wrote pixels";
        // Width 1 is one lone pixel: nothing to write (or below the minimum).
        const Status one = im.call(m, {1, 2});
        // The images were made for width 16, so a stray write at width 1 would land inside the
        // buffer and show up in the comparison below.
        EXPECT_EQ(one, m.minWidth == 1 ? StatusOk : StatusSizeError);
        EXPECT_TRUE(kvt::same_bytes(im.dst.p[0].bytes(), before)) << "width 1 wrote pixels";
    }
}

// ---------------------------------------------------------------------------
// Four-byte BGR to Cb,Y0,Cr,Y1.

using Driver = void (*)(const uint8_t*, uint8_t*, int, int, int, int);

// Runs one conversion (the implementation or a driver) against the model.
void check_cbycr(const Case& c, const std::function<Status(const Plane&, Plane&)>& run, std::mt19937& rng) {
    // The qualifier is needed because the parameter `run` hides the harness function of that name.
    // Unlike the plain packers, this one also converts an odd last pixel, so the source planes and
    // the model's row cover the full width.
    t601::run(
        c, {{4 * c.width, c.height}}, {{2 * c.width, c.height}}, rng,
        [&](const Source& s, size_t, int y) { return m601::cbycr::row(s.pixels(y, c.width, 2, 1, 0, 4)); },
        [&](kvt::Planes& s, kvt::Planes& d) { return run(s.p[0], d.p[0]); });
}

TEST(Pack601CbYCr, MatchesModelAtEveryWidthAndLayout) {
    kvt::Seeded rnd(602);
    for (const Case& c : sweep())
        check_cbycr(c, [&](const Plane& s, Plane& d) {
            return q4_kvriBGRToCbYCr422_8u_AC4C2R(s.base(), s.step(), d.base(), d.step(), {c.width, c.height});
        }, rnd.rng);
}

// Aligned images (both steps multiples of 16, also negative ones) through the
// implementation and through each driver directly: the same bytes as the model.
TEST(Pack601CbYCr, AlignedAndGeneralDriversAgree) {
    // The drivers are not compared with each other: each must match the model, and their agreement
    // follows from that.
    kvt::Seeded rnd(603);
    for (int w : kvt::widths(40, {8, 16}, 130, 1)) {
        for (bool neg : {false, true}) {
            Layout sl = kvt::aligned_layout(4 * w), dl = kvt::aligned_layout(2 * w);
            sl.negative = dl.negative = neg;
            const Case c{w, 3, sl, dl, kvt::Pattern::Random};
            // Guards the premise of the test: if the layout stopped giving steps that are
            // multiples of 16, the aligned driver would be called outside its conditions. The base
            // pointers are checked at each driver call.
            ASSERT_EQ(ptrdiff_t(Plane(4 * w, 3, sl).step()) & 15, 0);
            for (Driver drv : {q4_myAlBGRToCbYCr422_8u_AC4C2R, q4_myBGRToCbYCr422_8u_AC4C2R})
                check_cbycr(c, [&](const Plane& s, Plane& d) {
                    EXPECT_TRUE(((uintptr_t(s.base()) | uintptr_t(d.base())) & 15) == 0);
                    // The drivers take width and height before the two steps, unlike the public
                    // function, and return nothing, so the lambda supplies the status that the
                    // harness expects.
                    drv(s.base(), d.base(), w, 3, s.step(), d.step());
                    return StatusOk;
                }, rnd.rng);
            check_cbycr(c, [&](const Plane& s, Plane& d) {
                return q4_kvriBGRToCbYCr422_8u_AC4C2R(s.base(), s.step(), d.base(), d.step(), {w, 3});
            }, rnd.rng);
            // The same source one byte off alignment takes the general driver.
            Layout off = sl;
            off.offset = 1;
            check_cbycr({w, 3, off, dl, kvt::Pattern::Random}, [&](const Plane& s, Plane& d) {
                return q4_kvriBGRToCbYCr422_8u_AC4C2R(s.base(), s.step(), d.base(), d.step(), {w, 3});
            }, rnd.rng);
        }
    }
}

// Documented rows through the library: the Cr rounding of the exact pairs, the
// lone pixel, and the luma of block and exact columns of one row.
TEST(Pack601CbYCr, DocumentedRows) {
    using V = std::vector<uint8_t>;
    // Converts one row given as R, G, B. The bytes are reordered to B, G, R with 0x77 as the
    // fourth, a value that must not influence the result.
    auto run = [](const std::vector<RGB>& px) {
        std::vector<uint8_t> src, dst(2 * px.size());
        for (const RGB& p : px) src.insert(src.end(), {uint8_t(p.b), uint8_t(p.g), uint8_t(p.r), 0x77});
        const int w = int(px.size());
        EXPECT_EQ(q4_kvriBGRToCbYCr422_8u_AC4C2R(src.data(), 4 * w, dst.data(), 2 * w, {w, 1}), StatusOk);
        return dst;
    };
    EXPECT_EQ(run({{0, 0, 255}}), (V{240, 41}));
    EXPECT_EQ(run({{12, 164, 0}})[0], 79);  // the lone Cb rounds with a full half (78 below it)
    EXPECT_EQ(run({{227, 14, 0}, {227, 14, 0}, {0, 0, 255}}), (V{90, 81, 222, 81, 240, 41}));
    const V gray = run(std::vector<RGB>(10, RGB{39, 39, 39}));
    const V green = run(std::vector<RGB>(10, RGB{1, 62, 0}));
    for (int x = 0; x < 10; ++x) {
        // Ten pixels split into one block of eight columns and one exact pair, so a single uniform
        // row shows both luma forms, and the step from 49 to 50 marks the boundary.
        EXPECT_EQ(gray[2 * x + 1], x < 8 ? 49 : 50) << x;
        EXPECT_EQ(green[2 * x + 1], x < 8 ? 47 : 48) << x;
    }
}

TEST(Pack601CbYCr, Statuses) {
    Plane src(64, 2), dst(32, 2);
    dst.fill(0x5A);
    const auto before = dst.bytes();
    // Fixes both steps, so that each case varies only the pointers and the size.
    auto f = [&](const uint8_t* s, uint8_t* d, ImageSize roi) {
        return q4_kvriBGRToCbYCr422_8u_AC4C2R(s, src.step(), d, dst.step(), roi);
    };
    kvt::expect_statuses({
        {"null src", [&] { return f(nullptr, dst.base(), {16, 2}); }, StatusNullPointer},
        {"null dst", [&] { return f(src.base(), nullptr, {16, 2}); }, StatusNullPointer},
        {"null before size", [&] { return f(nullptr, dst.base(), {0, 0}); }, StatusNullPointer},
        {"width 0", [&] { return f(src.base(), dst.base(), {0, 2}); }, StatusSizeError},
        {"height 0", [&] { return f(src.base(), dst.base(), {16, 0}); }, StatusSizeError},
        {"height negative", [&] { return f(src.base(), dst.base(), {16, -1}); }, StatusSizeError},
    });
    EXPECT_TRUE(kvt::same_bytes(dst.bytes(), before));
}

// Rows 2 GiB past the first: every row lands where its 64-bit offset says.
TEST(Pack601Plain, RowOffsetsBeyond32Bits) {
    // Each object supplies a destination whose rows lie `kStep` bytes apart. A row offset computed
    // in 32 bits would overflow and write somewhere else.
    FarRows y, cb, cr, packed;
    ASSERT_TRUE(y.ok() && cb.ok() && cr.ok() && packed.ok());
    // With step 0 the packer rereads these 48 bytes, 16 pixels of three bytes, for every row, so
    // only the destinations need the huge spacing.
    const std::vector<uint8_t> src(3 * 16, 200);  // every row reads this one (step 0)
    uint8_t* planes[3] = {y.base, cb.base, cr.base};
    const int steps[3] = {FarRows::kStep, FarRows::kStep, FarRows::kStep};
    ASSERT_EQ(q4_kvriBGRToYCbCr422_8u_C3P3R(src.data(), 0, planes, steps, {16, FarRows::kRows}), StatusOk);
    ASSERT_EQ(q4_kvriRGBToYCbCr422_8u_C3C2R(src.data(), 0, packed.base, FarRows::kStep, {16, FarRows::kRows}),
              StatusOk);
    const std::vector<uint8_t> bgrx(4 * 9, 200);
    for (int r = 0; r < FarRows::kRows; ++r) {
        // The last bytes of each row are checked: luma 15 of 16, chroma 7 of 8, and byte 30 of the
        // packed row, which is Y1 of the eighth pair (4 * 7 + 2).
        EXPECT_EQ(y.row(r)[15], 188) << r;  // gray 200
        EXPECT_EQ(cr.row(r)[7], 128) << r;
        EXPECT_EQ(packed.row(r)[30], 188) << r;
    }
    FarRows cbycr;
    ASSERT_TRUE(cbycr.ok());
    // Nine pixels leave one without a partner, so the far rows also pass through the lone pixel
    // step.
    ASSERT_EQ(q4_kvriBGRToCbYCr422_8u_AC4C2R(bgrx.data(), 0, cbycr.base, FarRows::kStep, {9, FarRows::kRows}), StatusOk);
    // Byte 17 is the luma of pixel 8 (2 * 8 + 1), the lone one, hence the exact form as the
    // reference.
    for (int r = 0; r < FarRows::kRows; ++r) EXPECT_EQ(cbycr.row(r)[17], m601::exact_y({200, 200, 200})) << r;
}

// ---------------------------------------------------------------------------
// Luma against an independent implementation of the same matrix.

#ifdef KVRCC_HAVE_LIBYUV
// Every packer's luma against the peer's on the same pixels, given to it as
// four-byte B, G, R, A.
TEST(Pack601Peer, LumaWithinOneOfLibyuv) {
    kvt::Seeded rnd(604);
    // The width must be even, since the plain packers leave an odd last pixel unwritten and the
    // comparison covers every pixel. 258 is 32 * 8 + 2, so a pair also remains after the blocks of
    // eight.
    const int w = 258, h = 4;
    std::vector<RGB> px(size_t(w) * h);
    for (RGB& p : px) p = {int(rnd.rng() & 255), int(rnd.rng() & 255), int(rnd.rng() & 255)};
    std::vector<uint8_t> bgra, bgr, rgb, planes[3];
    for (const RGB& p : px) {
        bgra.insert(bgra.end(), {uint8_t(p.b), uint8_t(p.g), uint8_t(p.r), 255});
        bgr.insert(bgr.end(), {uint8_t(p.b), uint8_t(p.g), uint8_t(p.r)});
        rgb.insert(rgb.end(), {uint8_t(p.r), uint8_t(p.g), uint8_t(p.b)});
        planes[0].push_back(uint8_t(p.r));
        planes[1].push_back(uint8_t(p.g));
        planes[2].push_back(uint8_t(p.b));
    }
    std::vector<uint8_t> peer(size_t(2 * w) * h), ours(size_t(2 * w) * h);
    // libyuv's ARGB is B, G, R, A in memory, which is the order of `bgra`, and YUY2 puts luma in
    // the even bytes.
    ASSERT_EQ(libyuv::ARGBToYUY2(bgra.data(), 4 * w, peer.data(), 2 * w, w, h), 0);
    const uint8_t* const rgbPlanes[3] = {planes[0].data(), planes[1].data(), planes[2].data()};
    struct C {
        const char* name;
        // 0 where luma comes first, 1 where a chroma byte precedes it.
        int lumaAt;  // byte of Y0 within a pair
        std::function<Status()> call;
    };
    const ImageSize roi{w, h};
    // The lambdas capture by reference and all write to `ours`, so each result has to be compared
    // before the next case runs.
    const C cases[] = {
        {"BGR AC4 to YCbCr", 0, [&] { return q4_kvriBGRToYCbCr422_8u_AC4C2R(bgra.data(), 4 * w, ours.data(), 2 * w, roi); }},
        {"BGR C3 to YCbCr", 0, [&] { return q4_kvriBGRToYCbCr422_8u_C3C2R(bgr.data(), 3 * w, ours.data(), 2 * w, roi); }},
        {"RGB C3 to YCbCr", 0, [&] { return q4_kvriRGBToYCbCr422_8u_C3C2R(rgb.data(), 3 * w, ours.data(), 2 * w, roi); }},
        {"RGB C3 to YCrCb", 0, [&] { return q4_kvriRGBToYCrCb422_8u_C3C2R(rgb.data(), 3 * w, ours.data(), 2 * w, roi); }},
        {"RGB P3 to YCbCr", 0, [&] { return q4_kvriRGBToYCbCr422_8u_P3C2R(rgbPlanes, w, ours.data(), 2 * w, roi); }},
        {"RGB P3 to YCrCb", 0, [&] { return q4_kvriRGBToYCrCb422_8u_P3C2R(rgbPlanes, w, ours.data(), 2 * w, roi); }},
        {"BGR AC4 to CbYCr", 1, [&] { return q4_kvriBGRToCbYCr422_8u_AC4C2R(bgra.data(), 4 * w, ours.data(), 2 * w, roi); }},
        {"RGB C3 to CbYCr filtered", 1,
         [&] { return q4_kvriRGBToCbYCr422_8u_C3C2R(rgb.data(), 3 * w, ours.data(), 2 * w, roi); }},
    };
    for (const C& c : cases) {
        ASSERT_EQ(c.call(), StatusOk) << c.name;
        // One step of `i` is one pixel, as both formats spend two bytes on each. Only luma is
        // compared. The tolerance of one leaves room for rounding, which already separates this
        // library's own block and exact forms (79 and 78 for green 124).
        for (size_t i = 0; i < ours.size(); i += 2)
            ASSERT_LE(std::abs(int(ours[i + size_t(c.lumaAt)]) - int(peer[i])), 1) << c.name << " pixel " << i / 2;
    }
    // The peer's UYVY order carries the same luma.
    std::vector<uint8_t> uyvy(peer.size());
    // Checks the reference itself: if the two libyuv formats disagreed on luma, the comparison
    // with Cb, Y0, Cr, Y1 output above would rest on the wrong values.
    ASSERT_EQ(libyuv::ARGBToUYVY(bgra.data(), 4 * w, uyvy.data(), 2 * w, w, h), 0);
    for (size_t i = 0; i < uyvy.size(); i += 2) ASSERT_EQ(uyvy[i + 1], peer[i]);
}
#endif

// The block luma's lane identity, for every byte value and every luma weight:
// the rounded product of x * 64 (one multiply-add by 64 and 0, or 0 and 64) by
// the doubled weight equals that of x << 7 by the weight.
TEST(Pack601, LumaLaneIdentity) {
    for (int w : {4211, 8258, 1606})
        for (int x0 = 0; x0 < 256; x0 += 8) {
            alignas(16) uint8_t in[16];
            alignas(16) int16_t ev[8], od[8];
            // Even bytes hold x0 + 0..7 and odd bytes the same plus 128, wrapped to a byte (255 +
            // 128 becomes 127). Over the 32 values of `x0`, both positions therefore meet every
            // byte value once.
            for (int i = 0; i < 16; ++i) in[i] = uint8_t(x0 + i / 2 + (i & 1) * 128);
            const __m128i v = _mm_load_si128(reinterpret_cast<const __m128i*>(in));
            // The largest doubled weight is 16516, which still fits a signed 16-bit lane; a weight
            // above 16383 would not.
            const __m128i w2 = _mm_set1_epi16(int16_t(2 * w));
            // 0x0040 is the byte pair 64, 0, so the multiply-add keeps the even byte times 64, at
            // most 16320; 0x4000 below does the same for the odd byte. Neither sum can saturate.
            _mm_store_si128(reinterpret_cast<__m128i*>(ev), _mm_mulhrs_epi16(_mm_maddubs_epi16(v, _mm_set1_epi16(0x0040)), w2));
            _mm_store_si128(reinterpret_cast<__m128i*>(od), _mm_mulhrs_epi16(_mm_maddubs_epi16(v, _mm_set1_epi16(0x4000)), w2));
            for (int i = 0; i < 8; ++i) {
                const int xe = in[2 * i], xo = in[2 * i + 1];
                // The rounding multiply computes (p * q + 16384) >> 15, and x * 64 times 2 * w is
                // the same product as x * 128 times w. For x = 124 and w = 8258 both give 4000.
                ASSERT_EQ(ev[i], (xe * 128 * w + 16384) >> 15) << "x " << xe << " w " << w;
                ASSERT_EQ(od[i], (xo * 128 * w + 16384) >> 15) << "x " << xo << " w " << w;
            }
        }
}

}  // namespace
