// The 8-bit RGB pair with chroma offset by 128: byte for byte against the
// model, the documented values, the exact round-trip count over every colour,
// overlapping rows, and the two check orders.
#include "gray_twist/model_gray_io.h"
#include "gray_twist/model_ycocg.h"
#include "support/runner.h"

#include <kvrcc_impl.h>

namespace {

using kvt::Plane;

// Runs both directions over a range of widths and layouts with three rows each, so that row
// stepping is exercised as well as the handling of row ends.
TEST(YCoCgOffset, BothDirectionsMatchModel) {
    kvt::Seeded sd(108);
    const auto& ls = kvt::standard_layouts();
    for (int width : kvt::widths(40, {8, 16}, 80))
        for (size_t li = 0; li < ls.size(); ++li) {
            const int h = 3;
            const ImageSize roi{width, h};
            const kvt::PlaneGeom rgb{3 * width, h}, plane{width, h};
            const std::string what = std::to_string(width) + "x" + std::to_string(h);
            // The first callback fills in the expected bytes from the model and the second calls
            // the library. The destination layout lies two entries after the source layout,
            // wrapping round at the end of the table.
            kvt::run_planes(
                {rgb}, {plane, plane, plane}, ls[li], ls[(li + 2) % ls.size()], false, kvt::Pattern::Random, sd.rng,
                [&](const kvt::PlaneBytes& s, kvt::PlaneBytes& d, bool) {
                    // The index runs over width * h with no row step, so the byte arrays handed to
                    // the model hold rows packed end to end. Steps matter only in the library
                    // call.
                    for (size_t i = 0; i < size_t(width) * h; ++i) {
                        const mycocg::Three v = mycocg::fwd_offset(s[0][3 * i], s[0][3 * i + 1], s[0][3 * i + 2]);
                        d[0][i] = uint8_t(v.a), d[1][i] = uint8_t(v.b), d[2][i] = uint8_t(v.c);
                    }
                    return StatusOk;
                },
                [&](kvt::Planes& s, kvt::Planes& d) {
                    // The function takes one step for all three planes, so only the first is
                    // passed. This holds because the planes share one geometry and layout.
                    return q4_kvriRGBToYCoCg_8u_C3P3R(s.ptrs[0], s.steps[0], d.mptrs(), d.steps[0], roi);
                },
                "forward " + what);
            // The inverse on random planes (any byte is a valid plane value).
            kvt::run_planes(
                {plane, plane, plane}, {rgb}, ls[(li + 2) % ls.size()], ls[(li + 1) % ls.size()], false,
                kvt::Pattern::Random, sd.rng,
                [&](const kvt::PlaneBytes& s, kvt::PlaneBytes& d, bool) {
                    for (size_t i = 0; i < size_t(width) * h; ++i) {
                        const mycocg::Three v = mycocg::inv_offset(s[0][i], s[1][i], s[2][i]);
                        d[0][3 * i] = uint8_t(v.a), d[0][3 * i + 1] = uint8_t(v.b), d[0][3 * i + 2] = uint8_t(v.c);
                    }
                    return StatusOk;
                },
                [&](kvt::Planes& s, kvt::Planes& d) {
                    return q4_kvriYCoCgToRGB_8u_P3C3R(s.cptrs(), s.steps[0], d.ptrs[0], d.steps[0], roi);
                },
                "inverse " + what);
            // A fatal assertion inside a helper returns only from that helper, so the loop has to
            // check for it to stop at the first failing size.
            if (HasFatalFailure()) return;
        }
}

// The model is checked against fixed numbers first, then the library against the same numbers, so
// an error common to model and library would still show.
TEST(YCoCgOffset, DocumentedValues) {
    using T = mycocg::Three;
    struct Case {
        int r, g, b;
        T ycocg, back;
    };
    const Case cases[] = {{255, 255, 255, {255, 128, 128}, {255, 255, 255}},
                          {0, 0, 0, {0, 128, 128}, {0, 0, 0}},
                          {255, 0, 0, {64, 255, 64}, {255, 0, 1}},
                          {0, 255, 0, {128, 128, 255}, {1, 255, 1}},
                          {0, 0, 255, {64, 1, 64}, {1, 0, 255}}};
    for (const auto& c : cases) {
        EXPECT_EQ(mycocg::fwd_offset(c.r, c.g, c.b), c.ycocg);
        // Through the library at 21 pixels: vector and single-pixel columns.
        std::vector<uint8_t> rgb(63), y(21), co(21), cg(21), back(63);
        // Every pixel has the same colour, so a column that differs from the others points at the
        // code path that handled it.
        for (int x = 0; x < 21; ++x) rgb[3 * x] = uint8_t(c.r), rgb[3 * x + 1] = uint8_t(c.g), rgb[3 * x + 2] = uint8_t(c.b);
        uint8_t* p[3] = {y.data(), co.data(), cg.data()};
        ASSERT_EQ(q4_kvriRGBToYCoCg_8u_C3P3R(rgb.data(), 63, p, 21, {21, 1}), StatusOk);
        const uint8_t* cp[3] = {p[0], p[1], p[2]};
        ASSERT_EQ(q4_kvriYCoCgToRGB_8u_P3C3R(cp, 21, back.data(), 63, {21, 1}), StatusOk);
        for (int x = 0; x < 21; ++x) {
            // The extra parentheses keep the commas of the braced value from being read as
            // separators of macro arguments.
            EXPECT_EQ((T{y[x], co[x], cg[x]}), c.ycocg) << "colour " << c.r << "," << c.g << "," << c.b;
            EXPECT_EQ((T{back[3 * x], back[3 * x + 1], back[3 * x + 2]}),
                      (mycocg::inv_offset(c.ycocg.a, c.ycocg.b, c.ycocg.c)));
        }
    }
    EXPECT_EQ(mycocg::inv_offset(255, 128, 128), (T{255, 255, 255}));
    // Pure red does not come back exactly. Without the offset of 128 the chroma values are 127 and
    // -64, so blue is 64 - 127 + 64 = 1, while red is 64 + 127 + 64 = 255 and green is 64 - 64 =
    // 0.
    EXPECT_EQ(mycocg::inv_offset(64, 255, 64), (T{255, 0, 1}));
    // The extreme plane values need clamping. Here both chroma values are -128, so green would be
    // -128 and becomes 0, and blue would be 0 + 128 + 128 = 256 and becomes 255.
    EXPECT_EQ(mycocg::inv_offset(0, 0, 0), (T{0, 0, 255}));
    // Both chroma values are 127 here, so green would be 382 and is clamped to 255, while blue is
    // 255 - 127 - 127 = 1.
    EXPECT_EQ(mycocg::inv_offset(255, 255, 255), (T{255, 255, 1}));
}

// Every colour converts as the model says and comes back within 1; 4243199 of
// them exactly.
TEST(YCoCgOffset, RoundTripOverAllColours) {
    // 4096 x 4096 is 2^24 pixels, exactly one for each 24-bit colour.
    constexpr int kW = 4096, kH = 4096;
    constexpr size_t kN = size_t(kW) * kH;
    std::vector<uint8_t> rgb(3 * kN), back(3 * kN), planes(3 * kN);
    // The pixel index is the colour, with red in the low byte: index 0x010203 gives red 3, green
    // 2, blue 1. The index printed on failure can be decoded the same way.
    for (size_t i = 0; i < kN; ++i) rgb[3 * i] = uint8_t(i), rgb[3 * i + 1] = uint8_t(i >> 8), rgb[3 * i + 2] = uint8_t(i >> 16);
    uint8_t* p[3] = {&planes[0], &planes[kN], &planes[2 * kN]};
    const uint8_t* cp[3] = {p[0], p[1], p[2]};
    ASSERT_EQ(q4_kvriRGBToYCoCg_8u_C3P3R(rgb.data(), 3 * kW, p, kW, {kW, kH}), StatusOk);
    // The forward result is checked before the inverse runs, so a failure further down belongs to
    // the inverse or to the rounding of the pair.
    for (size_t i = 0; i < kN; ++i)
        ASSERT_EQ((mycocg::Three{p[0][i], p[1][i], p[2][i]}),
                  mycocg::fwd_offset(rgb[3 * i], rgb[3 * i + 1], rgb[3 * i + 2]))
            << "colour " << i;
    ASSERT_EQ(q4_kvriYCoCgToRGB_8u_P3C3R(cp, kW, back.data(), 3 * kW, {kW, kH}), StatusOk);
    size_t exact = 0;
    for (size_t i = 0; i < kN; ++i) {
        bool same = true;
        for (int k = 0; k < 3; ++k) {
            const int d = int(back[3 * i + k]) - int(rgb[3 * i + k]);
            ASSERT_LE(std::abs(d), 1) << "colour " << i;
            // A colour counts as exact only when all three channels return unchanged.
            same &= d == 0;
        }
        exact += same;
    }
    // About a quarter of the 16777216 colours survive exactly. The count pins the rounding: a
    // change that keeps every error within 1 can still move it.
    EXPECT_EQ(exact, size_t(4243199));
}

// A destination row overlapping a plane row gives what converting pixel by
// pixel from left to right gives (each pixel's plane bytes read before its
// bytes are written).
TEST(YCoCgOffset, OverlappingRowsConvertLeftToRight) {
    kvt::Seeded sd(9);
    for (int width : {1, 5, 16, 17, 40, 67})
        for (int shift : {0, 1, 7, -3, 30})
            for (int plane = 0; plane < 3; ++plane) {
                // The planes start at offsets 100, 280 and 380. The lowest write is at 97 (first
                // plane, shift -3) and the highest ends at 380 + 30 + 3 * 67 = 611, inside the 680
                // bytes. Larger widths or shifts need these numbers checked again.
                std::vector<uint8_t> buf(6 * 80 + 200);
                for (auto& b : buf) b = uint8_t(sd.rng());
                uint8_t* y = buf.data() + 100;
                uint8_t* co = y + 2 * 80 + 20;
                uint8_t* cg = co + 80 + 20;
                uint8_t* ps[3] = {y, co, cg};
                // The destination takes three bytes per pixel and a plane one, so a wide row can
                // also run into the next plane: from offset 100, 67 pixels reach 301, past the
                // second plane's start at 280.
                uint8_t* dst = ps[plane] + shift;
                std::vector<uint8_t> want = buf;
                {
                    const ptrdiff_t od = dst - buf.data();
                    const ptrdiff_t o[3] = {y - buf.data(), co - buf.data(), cg - buf.data()};
                    for (int x = 0; x < width; ++x) {
                        // Reads come from the copy being modified, so later pixels see earlier
                        // output. With shift 0 on the first plane, pixel 1 takes as its first
                        // plane value the green byte just written for pixel 0.
                        const mycocg::Three v = mycocg::inv_offset(want[o[0] + x], want[o[1] + x], want[o[2] + x]);
                        want[od + 3 * x] = uint8_t(v.a), want[od + 3 * x + 1] = uint8_t(v.b), want[od + 3 * x + 2] = uint8_t(v.c);
                    }
                }
                const uint8_t* cp[3] = {y, co, cg};
                // Zero steps are accepted because a single row never advances to another.
                ASSERT_EQ(q4_kvriYCoCgToRGB_8u_P3C3R(cp, 0, dst, 0, {width, 1}), StatusOk);
                // The whole buffer is compared, so a write outside the destination row fails too.
                ASSERT_EQ(buf, want) << "width " << width << " shift " << shift << " plane " << plane;
            }
}

TEST(YCoCgOffset, StatusesAndCheckOrder) {
    // Static storage lets the callables built below use these buffers without capturing them.
    alignas(16) static uint8_t img[256], pl[3][64];
    std::vector<kvt::StatusCase> cases;
    // Returns a callable that makes the call later. A nullPlane of -1 leaves all planes valid, and
    // 0 to 2 clears that entry of the array.
    auto fwd = [](bool arr, bool image, int nullPlane, ImageSize r) {
        return [=] {
            uint8_t* p[3] = {pl[0], pl[1], pl[2]};
            if (nullPlane >= 0) p[nullPlane] = nullptr;
            return q4_kvriRGBToYCoCg_8u_C3P3R(image ? img : nullptr, 48, arr ? p : nullptr, 16, r);
        };
    };
    auto inv = [](bool arr, bool image, int nullPlane, ImageSize r) {
        return [=] {
            const uint8_t* p[3] = {pl[0], pl[1], pl[2]};
            if (nullPlane >= 0) p[nullPlane] = nullptr;
            return q4_kvriYCoCgToRGB_8u_P3C3R(arr ? p : nullptr, 16, image ? img : nullptr, 48, r);
        };
    };
    cases.push_back({"forward ok", fwd(true, true, -1, {4, 2}), StatusOk});
    cases.push_back({"inverse ok", inv(true, true, -1, {4, 2}), StatusOk});
    // The width is zero as well, so this fixes the order: the null check comes before the size
    // check.
    cases.push_back({"forward null src", fwd(true, false, -1, {0, 2}), StatusNullPointer});
    cases.push_back({"forward null array", fwd(false, true, -1, {4, 2}), StatusNullPointer});
    cases.push_back({"inverse null array", inv(false, true, -1, {4, 2}), StatusNullPointer});
    // An empty region alone would give StatusOk in this direction, so the null check must come
    // before the early exit.
    cases.push_back({"inverse null dst", inv(true, false, -1, {0, 0}), StatusNullPointer});
    for (int k = 0; k < 3; ++k) {
        cases.push_back({"forward null plane", fwd(true, true, k, {-5, 2}), StatusNullPointer});
        cases.push_back({"inverse null plane", inv(true, true, k, {-5, 2}), StatusNullPointer});
    }
    // The two directions differ on purpose here: for a zero or negative size the forward call
    // reports an error and the inverse succeeds.
    for (ImageSize r : {ImageSize{0, 2}, ImageSize{-5, 2}, ImageSize{4, 0}, ImageSize{4, -5}}) {
        cases.push_back({"forward size", fwd(true, true, -1, r), StatusSizeError});
        cases.push_back({"inverse size", inv(true, true, -1, r), StatusOk});
    }
    std::memset(img, 0x77, sizeof img);
    kvt::expect_statuses(cases);
    // The inverse writes nothing for an empty region (the ok cases above wrote the first rows).
    std::memset(img, 0x77, sizeof img);
    inv(true, true, -1, {0, 2})();
    inv(true, true, -1, {4, -5})();
    for (uint8_t v : img) ASSERT_EQ(v, 0x77);
}

}  // namespace
