// Packed and planar YCbCr 4:2:2 to RGB against the reference model.
#include "yuv/model_ycbcr601_inv_image.h"
#include <kvrcc_impl.h>

using namespace myci;

namespace {

// Packed sources have one plane, so the adapter passes the first pointer and step alone instead of
// the arrays.
template <auto Fn>
Call packed_c3() {
    return [](const Source& s, Dest& d, ImageSize r, uint8_t) { return Fn(s.ptrs()[0], s.steps()[0], d.ptr(), d.step(), r); };
}
template <auto Fn>
Call packed_c4() {
    return [](const Source& s, Dest& d, ImageSize r, uint8_t a) { return Fn(s.ptrs()[0], s.steps()[0], d.ptr(), d.step(), r, a); };
}
// For separate R, G and B planes the kernel takes an array of destination pointers and one step
// that applies to all three.
template <auto Fn>
Call packed_p3() {
    return [](const Source& s, Dest& d, ImageSize r, uint8_t) { return Fn(s.ptrs()[0], s.steps()[0], d.mptrs(), d.step(), r); };
}
// Planar sources pass the whole arrays of plane pointers and steps.
template <auto Fn>
Call planar_c3() {
    return [](const Source& s, Dest& d, ImageSize r, uint8_t) { return Fn(s.ptrs(), s.steps(), d.ptr(), d.step(), r); };
}

// Block spans per kernel, in pixels of a row of w pixels.
int blocks16_8(int w) { return w / 16 * 16 + (w % 16 >= 8 ? 8 : 0); }
// Counts in pairs: blocks of 8, then one of 4 if at least 4 remain. Width 27 has 13 pairs, of
// which 12 are in blocks, giving 24 pixels. Width 12 has 6 pairs and gives 8 pixels. An odd last
// pixel never falls in a block.
int pairs8_4(int w) {
    const int p = w / 2;
    return 2 * (p / 8 * 8 + (p % 8 >= 4 ? 4 : 0));
}
// Counts in pixels, so width 12 gives 8 + 4 = 12 where pairs8_4 gives 8. The result is a multiple
// of 4 and so never splits a chroma pair.
int blocks8_4(int w) { return w / 8 * 8 + (w % 8 >= 4 ? 4 : 0); }

struct Case {
    const char* name;
    const PackedLayout* layout;  // null: planes Y, Cb, Cr
    DstKind dst;
    // Smallest width the function accepts; the sweep starts from it, and the status test expects a
    // size error below it.
    int minWidth;
    // Number of pixels, from the left of the row, that use the block form; the rest of the row
    // uses the scalar form.
    int (*blocks)(int w);
    Form block, scalar;
    Call call;
};

// Entries differ in layout, block span and the two forms, so a kernel that changes its block size
// or its rounding needs its entry changed too. The table is static, which lets the tests keep
// references to its entries.
const std::vector<Case>& cases() {
    static const std::vector<Case> v = {
        {"YCbCr422ToBGR_8u_C2C4R", &kYCbCr, kBGRA, 2, blocks16_8, truncating12_4767, rawB, packed_c4<q4_kvriYCbCr422ToBGR_8u_C2C4R>()},
        {"YCbCr422ToRGB_8u_C2C4R", &kYCbCr, kRGBA, 1, blocks16_8, folded12_4768, setB, packed_c4<q4_kvriYCbCr422ToRGB_8u_C2C4R>()},
        {"YCrCb422ToBGR_8u_C2C3R", &kYCrCb, kBGR3, 1, blocks16_8, folded12_4768, setB, packed_c3<q4_kvriYCrCb422ToBGR_8u_C2C3R>()},
        {"YCrCb422ToBGR_8u_C2C4R", &kYCrCb, kBGRA, 1, blocks16_8, folded12_4768, setB, packed_c4<q4_kvriYCrCb422ToBGR_8u_C2C4R>()},
        {"YCrCb422ToRGB_8u_C2C3R", &kYCrCb, kRGB3, 1, blocks16_8, folded12_4768, setB, packed_c3<q4_kvriYCrCb422ToRGB_8u_C2C3R>()},
        {"YCrCb422ToRGB_8u_C2C4R", &kYCrCb, kRGBA, 1, blocks16_8, folded12_4768, setB, packed_c4<q4_kvriYCrCb422ToRGB_8u_C2C4R>()},
        {"CbYCr422ToRGB_8u_C2C3R", &kCbYCr, kRGB3, 1, pairs8_4, rounded12, setA, packed_c3<q4_kvriCbYCr422ToRGB_8u_C2C3R>()},
        {"YCbCr422ToBGR_8u_C2C3R", &kYCbCr, kBGR3, 2, pairs8_4, rounded12, setA, packed_c3<q4_kvriYCbCr422ToBGR_8u_C2C3R>()},
        {"YCbCr422ToRGB_8u_C2C3R", &kYCbCr, kRGB3, 1, pairs8_4, rounded12, setA, packed_c3<q4_kvriYCbCr422ToRGB_8u_C2C3R>()},
        {"YCbCr422ToRGB_8u_C2P3R", &kYCbCr, kPlanesRGB, 1, blocks8_4, truncating13, rawB, packed_p3<q4_kvriYCbCr422ToRGB_8u_C2P3R>()},
        {"YCrCb422ToRGB_8u_C2P3R", &kYCrCb, kPlanesRGB, 1, blocks8_4, truncating13, rawB, packed_p3<q4_kvriYCrCb422ToRGB_8u_C2P3R>()},
        {"YCbCr422ToBGR_8u_P3C3R", nullptr, kBGR3, 2, pairs8_4, rounded12, rawB, planar_c3<q4_kvriYCbCr422ToBGR_8u_P3C3R>()},
        {"YCbCr422ToRGB_8u_P3C3R", nullptr, kRGB3, 2, pairs8_4, rounded12, rawB, planar_c3<q4_kvriYCbCr422ToRGB_8u_P3C3R>()},
    };
    return v;
}

// A packed row has two bytes per pixel even at odd widths: width 3 is 6 bytes, the last two being
// the odd pixel's luma and its one chroma byte. Planar chroma rounds down, so width 3 has a single
// sample.
PlaneSizes source_planes(const Case& c, int w, int h) {
    if (c.layout) return {{2 * w, h}};
    return {{w, h}, {w / 2, h}, {w / 2, h}};
}

// The expected image: whole pairs, then (packed sources) the odd last pixel.
void model(const Case& c, const Source& s, Dest& d, int w, int h) {
    // At width 5 a packed source yields 5 pixels and a planar one 4, because the fifth pixel has
    // no chroma sample of its own in the planes.
    const int written = c.layout ? w : 2 * (w / 2);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < written; ++x) {
            Sample p;
            if (c.layout) p = packed_pixel(s.row(0, y), w, *c.layout, x);
            else p = {s.at(0, x, y), s.at(1, x / 2, y), s.at(2, x / 2, y)};
            // The choice rests on the position in the row alone. With blocks16_8 at width 27,
            // pixels 0..23 use the block form and 24..26 the scalar form.
            d.set(x, y, (x < c.blocks(w) ? c.block : c.scalar)(p.Y, p.Cb, p.Cr));
        }
}

TEST(YCbCr601Inv422, MatchesModel) {
    for (const auto& c : cases()) {
        sweep({c.name, [&c](int w, int h) { return source_planes(c, w, h); }, c.dst,
               [&c](const Source& s, Dest& d, int w, int h) { model(c, s, d, w, h); }, c.call, c.minWidth});
        // Fatal failures inside sweep do not leave this function, so the loop checks for them
        // before the next case.
        if (HasFatalFailure()) return;
    }
}

// The odd last pixel by hand: width 3 of Y0 Cb Y1 Cr takes its own Cb and the Cr
// at byte 3; of Cb Y0 Cr Y1 its Cb and the Cr at byte 2; of Y0 Cr Y1 Cb its Cr and
// the Cb at byte 3. Width 1 uses the one chroma byte twice.
TEST(YCbCr601Inv422, OddLastPixel) {
    // Pixel 2 owns bytes 4 and 5, here 90 and 30. Its missing chroma comes from the pair before
    // it: 200 at byte 3 or 140 at byte 2. The six values all differ, so reading a wrong byte shows
    // up.
    const uint8_t row[6] = {100, 60, 140, 200, 90, 30};
    const Sample a = packed_pixel(row, 3, kYCbCr, 2), b = packed_pixel(row, 3, kCbYCr, 2),
                 c = packed_pixel(row, 3, kYCrCb, 2), d = packed_pixel(row, 1, kCbYCr, 0);
    EXPECT_TRUE(a.Y == 90 && a.Cb == 30 && a.Cr == 200);
    EXPECT_TRUE(b.Y == 30 && b.Cb == 90 && b.Cr == 140);
    EXPECT_TRUE(c.Y == 90 && c.Cr == 30 && c.Cb == 200);
    EXPECT_TRUE(d.Y == 60 && d.Cb == 100 && d.Cr == 100);

    uint8_t out[9] = {};
    // Runs the kernel on the same row. Only bytes 6..8, the odd pixel, are compared. Width 3 is
    // too short for a block, hence setA, the scalar form of this function.
    ASSERT_EQ(q4_kvriCbYCr422ToRGB_8u_C2C3R(row, 6, out, 9, {3, 1}), StatusOk);
    const Rgb want = setA(30, 90, 140);
    EXPECT_EQ((Rgb{out[6], out[7], out[8]}), want);
}

// Neutral chroma at white, per form: 255 rounded, 254 truncating, 254/255/254 folded 4768.
TEST(YCbCr601Inv422, WhiteByForm) {
    kvt::Seeded rnd;
    for (const auto& c : cases()) {
        SCOPED_TRACE(c.name);
        // At 16 pixels all three span functions return 16, so the whole row goes through the block
        // form and no scalar pixel is involved.
        const int w = 16;
        Image im(source_planes(c, w, 1), c.dst, w, 1, rnd.rng);
        if (c.layout) {
            // Luma takes every second byte, at the parity of the layout's y0; the bytes between
            // are chroma at its neutral 128.
            for (int i = 0; i < 2 * w; ++i) im.s.ptrs[0][i] = (i % 2 == (c.layout->y0 % 2)) ? 235 : 128;
        } else {
            im.s.p[0].fill(235);
            im.s.p[1].fill(128);
            im.s.p[2].fill(128);
        }
        ASSERT_EQ(im.call(c.call, {w, 1}, 0), StatusOk);
        const Rgb want = c.block(235, 128, 128);
        const uint8_t* p = im.d.p[0].row(0);
        // Brings the first pixel into R, G, B order whatever the destination: one byte from each
        // plane, or bytes 0 and 2 swapped for a BGR pixel. Without this the folded form's unequal
        // channels could not be compared by name.
        const Rgb got = c.dst.bytes == 1 ? Rgb{im.d.p[0].row(0)[0], im.d.p[1].row(0)[0], im.d.p[2].row(0)[0]}
                                         : Rgb{p[c.dst.bgr ? 2 : 0], p[1], p[c.dst.bgr ? 0 : 2]};
        EXPECT_EQ(got, want);
        // The literals pin the forms themselves. The comparison above would still pass if a form
        // and its kernel drifted by the same amount.
        if (c.block == folded12_4768) { EXPECT_EQ(got, (Rgb{254, 255, 254})); }
        if (c.block == truncating12_4767 || c.block == truncating13) { EXPECT_EQ(got, (Rgb{254, 254, 254})); }
        if (c.block == rounded12) { EXPECT_EQ(got, (Rgb{255, 255, 255})); }
    }
}

// ---- Argument checks.

TEST(YCbCr601Inv422, Statuses) {
    uint8_t buf[64] = {};
    uint8_t out[64] = {};
    // Capturing out itself with [=] would copy the array, and the copy would be const inside the
    // lambda. A captured pointer still leads to the writable buffer.
    uint8_t* const outp = out;
    std::vector<kvt::StatusCase> t;
    // Packed to pixels: pointers, then the size (width 2 for two functions).
    using P3Fn = Status (*)(const uint8_t*, int, uint8_t*, int, ImageSize);
    using P4Fn = Status (*)(const uint8_t*, int, uint8_t*, int, ImageSize, uint8_t);
    // The first element spells out the tuple type, which fixes the type of the list and lets the
    // others be plain braces. The last member is the minimum width.
    for (auto [name, fn, minW] : {std::tuple<const char*, P3Fn, int>{"YCrCb422ToBGR_C2C3R", q4_kvriYCrCb422ToBGR_8u_C2C3R, 1},
                                  {"YCrCb422ToRGB_C2C3R", q4_kvriYCrCb422ToRGB_8u_C2C3R, 1},
                                  {"CbYCr422ToRGB_C2C3R", q4_kvriCbYCr422ToRGB_8u_C2C3R, 1},
                                  {"YCbCr422ToBGR_C2C3R", q4_kvriYCbCr422ToBGR_8u_C2C3R, 2},
                                  {"YCbCr422ToRGB_C2C3R", q4_kvriYCbCr422ToRGB_8u_C2C3R, 1}}) {
        const std::string n = name;
        uint8_t *s = buf, *d = out;
        // The one case whose result depends on the function: width 1 is an odd last pixel for most
        // of them and too small where the minimum is 2.
        t.push_back({n + " width 1", [=] { return fn(s, 8, d, 12, {1, 1}); }, minW == 1 ? StatusOk : StatusSizeError});
        t.push_back({n + " width 2", [=] { return fn(s, 8, d, 12, {2, 1}); }, StatusOk});
        // Two faults at once show that the pointers are checked before the size.
        t.push_back({n + " null src, zero width", [=] { return fn(nullptr, 8, d, 12, {0, 1}); }, StatusNullPointer});
        t.push_back({n + " null dst", [=] { return fn(s, 8, nullptr, 12, {2, 1}); }, StatusNullPointer});
        t.push_back({n + " zero height", [=] { return fn(s, 8, d, 12, {2, 0}); }, StatusSizeError});
    }
    for (auto [name, fn, minW] : {std::tuple<const char*, P4Fn, int>{"YCbCr422ToBGR_C2C4R", q4_kvriYCbCr422ToBGR_8u_C2C4R, 2},
                                  {"YCbCr422ToRGB_C2C4R", q4_kvriYCbCr422ToRGB_8u_C2C4R, 1},
                                  {"YCrCb422ToBGR_C2C4R", q4_kvriYCrCb422ToBGR_8u_C2C4R, 1},
                                  {"YCrCb422ToRGB_C2C4R", q4_kvriYCrCb422ToRGB_8u_C2C4R, 1}}) {
        const std::string n = name;
        uint8_t *s = buf, *d = out;
        t.push_back({n + " width 1", [=] { return fn(s, 8, d, 16, {1, 1}, 0); }, minW == 1 ? StatusOk : StatusSizeError});
        t.push_back({n + " width 2", [=] { return fn(s, 8, d, 16, {2, 1}, 0); }, StatusOk});
        t.push_back({n + " null src, zero width", [=] { return fn(nullptr, 8, d, 16, {0, 1}, 0); }, StatusNullPointer});
        t.push_back({n + " null dst", [=] { return fn(s, 8, nullptr, 16, {2, 1}, 0); }, StatusNullPointer});
        // A negative width has to be rejected as a size, not taken as a large count.
        t.push_back({n + " negative width", [=] { return fn(s, 8, d, 16, {-2, 1}, 0); }, StatusSizeError});
    }
    // Packed to planes: src and the array, the size, then the planes.
    using PPFn = Status (*)(const uint8_t*, int, uint8_t* const*, int, ImageSize);
    for (auto [name, fn] : {std::pair<const char*, PPFn>{"YCbCr422ToRGB_C2P3R", q4_kvriYCbCr422ToRGB_8u_C2P3R},
                            {"YCrCb422ToRGB_C2P3R", q4_kvriYCrCb422ToRGB_8u_C2P3R}}) {
        const std::string n = name;
        const uint8_t* s = buf;
        // The arrays are locals of the loop, but [=] copies them into the closures, so the cases
        // can run after the loop has ended.
        uint8_t* planes[3] = {out, out + 8, out + 16};
        uint8_t* noB[3] = {out, out + 8, nullptr};
        // Builds a case body: the outer lambda fixes the arguments, and the inner one, without
        // parameters, makes the call when the case is run.
        auto call = [=](const uint8_t* src, bool arr, bool missingB, ImageSize r) {
            return [=] {
                uint8_t* const* p = !arr ? nullptr : missingB ? noB : planes;
                return fn(src, 8, p, 8, r);
            };
        };
        t.push_back({n + " ok", call(s, true, false, {1, 1}), StatusOk});
        t.push_back({n + " null src", call(nullptr, true, false, {1, 1}), StatusNullPointer});
        t.push_back({n + " null array, zero width", call(s, false, false, {0, 1}), StatusNullPointer});
        // Together with the case before it this fixes the order: the array pointer comes ahead of
        // the size, and its entries come after it.
        t.push_back({n + " null B plane, zero height", call(s, true, true, {1, 0}), StatusSizeError});
        t.push_back({n + " null B plane", call(s, true, true, {1, 1}), StatusNullPointer});
    }
    // Planar: array, Y, dst, Cb, Cr (each before the size), then width 2 and height 1.
    using PlFn = Status (*)(const uint8_t* const*, const int*, uint8_t*, int, ImageSize);
    for (auto [name, fn] : {std::pair<const char*, PlFn>{"YCbCr422ToBGR_P3C3R", q4_kvriYCbCr422ToBGR_8u_P3C3R},
                            {"YCbCr422ToRGB_P3C3R", q4_kvriYCbCr422ToRGB_8u_P3C3R}}) {
        const std::string n = name;
        const int steps[3] = {8, 8, 8};
        // nullPlane is the index of the plane pointer to clear, or -1 for none; a false flag
        // replaces that argument by null.
        auto call = [=](int nullPlane, bool arr, bool dst, bool st, ImageSize r) {
            return [=] {
                // The pointer array is built when the case runs, from the closure's own copy of
                // buf, with the three planes 16 bytes apart.
                const uint8_t* p[3] = {buf, buf + 16, buf + 32};
                if (nullPlane >= 0) p[nullPlane] = nullptr;
                uint8_t* d = outp;
                return fn(arr ? p : nullptr, st ? steps : nullptr, dst ? d : nullptr, 12, r);
            };
        };
        t.push_back({n + " ok", call(-1, true, true, true, {2, 1}), StatusOk});
        // An odd width is accepted without the warning that 4:2:0 gives.
        t.push_back({n + " odd width", call(-1, true, true, true, {3, 1}), StatusOk});
        t.push_back({n + " null array, zero width", call(-1, false, true, true, {0, 1}), StatusNullPointer});
        // Width 1 is itself an error here, so this result shows that a null plane is reported
        // ahead of the size, unlike the packed-to-planes functions.
        t.push_back({n + " null Y", call(0, true, true, true, {1, 1}), StatusNullPointer});
        t.push_back({n + " null dst", call(-1, true, false, true, {2, 1}), StatusNullPointer});
        t.push_back({n + " null Cb", call(1, true, true, true, {2, 1}), StatusNullPointer});
        t.push_back({n + " null Cr, zero width", call(2, true, true, true, {0, 1}), StatusNullPointer});
        t.push_back({n + " null steps", call(-1, true, true, false, {2, 1}), StatusNullPointer});
        t.push_back({n + " width 1", call(-1, true, true, true, {1, 1}), StatusSizeError});
        t.push_back({n + " zero height", call(-1, true, true, true, {2, 0}), StatusSizeError});
    }
    // Runs the collected cases. Their closures hold copies, but the captured pointers lead into
    // buf and out, so this call has to stay within the scope of both.
    kvt::expect_statuses(t);
}

}  // namespace
