// Cb,Y0,Cr,Y1 to B,G,R,alpha: model against the documented values, the library
// against the model byte for byte through both drivers, statuses, and a cross
// check with an independent implementation of the same matrix.
#include "packed422/model_pack601_io.h"
#include "packed422/pack601.h"

#include <functional>

#ifdef KVRCC_HAVE_OPENCV
#include <opencv2/imgproc.hpp>
#endif

namespace {

using namespace t601;
using V = std::vector<uint8_t>;
namespace U = m601::unpack;

// Runs each sample through both model functions, so the reference that the later tests compare
// with is itself pinned to known colours. Luma 16 with neutral chroma is black and 235 is white;
// 255 lies above white and must clamp to 255.
TEST(Pack601Unpack, ModelValues) {
    struct C {
        int y, cb, cr;
        m601::RGB want;
    };
    const C cases[] = {
        {16, 128, 128, {0, 0, 0}},
        {235, 128, 128, {255, 255, 255}},
        {255, 128, 128, {255, 255, 255}},
    };
    for (const C& c : cases)
        for (auto f : {U::block, U::exact}) {
            const m601::RGB p = f(c.y, c.cb, c.cr);
            EXPECT_EQ(p.r, c.want.r) << c.y;
            EXPECT_EQ(p.g, c.want.g) << c.y;
            EXPECT_EQ(p.b, c.want.b) << c.y;
        }
    // Red is 1.596 * (240 - 128) = 178.75 here, so 179 shows that the model rounds; truncation
    // would give 178.
    EXPECT_EQ(U::block(16, 128, 240).r, 179);
    EXPECT_EQ(U::exact(16, 128, 240).r, 179);
}


using Run = std::function<Status(const uint8_t* s, int ss, uint8_t* d, int ds, int w, int h, uint8_t alpha)>;

// Alpha is drawn once and captured by both lambdas, so the model rows and the call under test use
// the same value. It comes from the shared generator, so moving this draw changes the random data
// that follows.
void check(const Case& c, const Run& run, std::mt19937& rng) {
    const uint8_t alpha = uint8_t(rng());
    // A row is 2 bytes per pixel even at odd widths, so an odd row ends after the lone pixel's Cb
    // and Y, with no Cr of its own.
    t601::run(
        c, {{2 * c.width, c.height}}, {{4 * c.width, c.height}}, rng,
        [&](const Source& s, size_t, int y) { return U::row(s.row(0, y), c.width, alpha); },
        [&](kvt::Planes& s, kvt::Planes& d) {
            return run(s.ptrs[0], s.steps[0], d.ptrs[0], d.steps[0], c.width, c.height, alpha);
        });
}

Status through_impl(const uint8_t* s, int ss, uint8_t* d, int ds, int w, int h, uint8_t a) {
    return q4_kvriCbYCr422ToBGR_8u_C2C4R(s, ss, d, ds, {w, h}, a);
}

TEST(Pack601Unpack, MatchesModelAtEveryWidthAndLayout) {
    kvt::Seeded rnd(621);
    for (const Case& c : sweep()) check(c, through_impl, rnd.rng);
}

TEST(Pack601Unpack, AlignedAndGeneralDriversAgree) {
    kvt::Seeded rnd(622);
    using Driver = void (*)(const uint8_t*, uint8_t*, int, int, int, int, uint8_t);
    for (int w : kvt::widths(40, {8, 16}, 130, 1)) {
        for (bool neg : {false, true}) {
            Layout sl = kvt::aligned_layout(2 * w), dl = kvt::aligned_layout(4 * w);
            // Both planes flip together. A negative step still passes the alignment check below:
            // -48 & 15 is 0 in two's complement.
            sl.negative = dl.negative = neg;
            const Case c{w, 3, sl, dl, kvt::Pattern::Random};
            // The two drivers are not compared with each other directly; each must equal the model
            // on the same aligned layout.
            for (Driver drv : {q4_myAlCbYCr422ToBGR_8u_C2AC4R, q4_myCbYCr422ToBGR_8u_C2AC4R})
                check(c, [&](const uint8_t* s, int ss, uint8_t* d, int ds, int ww, int h, uint8_t a) {
                    EXPECT_EQ((uintptr_t(s) | uintptr_t(d) | uintptr_t(ss) | uintptr_t(ds)) & 15, 0u);
                    // The drivers take the size before the steps and return nothing, so the lambda
                    // supplies the status that the Run signature needs.
                    drv(s, d, ww, h, ss, ds, a);
                    return StatusOk;
                }, rnd.rng);
            check(c, through_impl, rnd.rng);
            // Only the destination is shifted: 1 breaks all alignment, while 8 keeps 8-byte but
            // not 16-byte alignment.
            for (int off : {1, 8}) {
                Layout o = dl;
                o.offset = off;
                check({w, 3, sl, o, kvt::Pattern::Random}, through_impl, rnd.rng);
            }
        }
    }
}

// Width 1 uses the pixel's own Cb as Cr and reads only its two bytes (the row
// ends at an inaccessible page); the lone pixel of a longer odd row takes the Cr
// of the pair before it; alpha is written into every pixel.
TEST(Pack601Unpack, LonePixelChroma) {
    for (const Layout& l : {Layout{0, 0, false, true}, Layout{3, 0, true, true}}) {
        Plane one(2, 2, l), dst(4, 2);
        // The rows hold different values, (200, 90) and (201, 91), so a row read twice or out of
        // order shows up.
        for (int y = 0; y < 2; ++y) one.row(y)[0] = uint8_t(200 + y), one.row(y)[1] = uint8_t(90 + y);
        ASSERT_EQ(q4_kvriCbYCr422ToBGR_8u_C2C4R(one.base(), one.step(), dst.base(), dst.step(), {1, 2}, 7), StatusOk);
        for (int y = 0; y < 2; ++y) {
            const m601::RGB p = U::exact(90 + y, 200 + y, 200 + y);
            EXPECT_EQ(V(dst.row(y), dst.row(y) + 4), (V{uint8_t(p.b), uint8_t(p.g), uint8_t(p.r), 7})) << l.name();
        }
    }
    // Width 7: pair 2 carries Cr 240; the lone pixel (Cb 128, Y 16) shares it.
    V seven = {128, 16, 128, 16, 128, 16, 128, 16, 128, 16, 240, 16, 128, 16};
    V out(28, 0);
    ASSERT_EQ(q4_kvriCbYCr422ToBGR_8u_C2C4R(seven.data(), 14, out.data(), 28, {7, 1}, 200), StatusOk);
    // The lone pixel starts at byte 6 * 4 = 24. Red 179 can only come from the borrowed Cr 240;
    // using its own Cb 128 as Cr would give 0.
    EXPECT_EQ(V(out.begin() + 24, out.end()), (V{0, 0, 179, 200}));
    for (int x = 0; x < 7; ++x) EXPECT_EQ(out[4 * x + 3], 200) << x;
}

TEST(Pack601Unpack, RowOffsetsBeyond32Bits) {
    FarRows dst;
    ASSERT_TRUE(dst.ok());
    const V src = {128, 235, 128, 235, 128, 235, 128, 235, 128, 235, 128, 235, 128, 235, 128, 235, 128, 235};
    // Source step 0 makes every row read the same 18 bytes, so only the destination offsets grow
    // large.
    ASSERT_EQ(q4_kvriCbYCr422ToBGR_8u_C2C4R(src.data(), 0, dst.base, FarRows::kStep, {9, FarRows::kRows}, 9),
              StatusOk);
    // Bytes 32 to 35 are the ninth pixel, the lone one of the odd row.
    for (int r = 0; r < FarRows::kRows; ++r) EXPECT_EQ(V(dst.row(r) + 32, dst.row(r) + 36), (V{255, 255, 255, 9})) << r;
}

TEST(Pack601Unpack, Statuses) {
    // Sizes fit two rows of 16 pixels: 2 * 32 source and 2 * 64 destination bytes. The 0x5A fill
    // differs from the alphas passed below, so any converted pixel would alter it.
    V src(64, 128), dst(128, 0x5A);
    const V before = dst;
    auto f = [&](const uint8_t* s, uint8_t* d, ImageSize roi) {
        return q4_kvriCbYCr422ToBGR_8u_C2C4R(s, 32, d, 64, roi, 255);
    };
    kvt::expect_statuses({
        {"null src", [&] { return f(nullptr, dst.data(), {16, 2}); }, StatusNullPointer},
        {"null dst", [&] { return f(src.data(), nullptr, {16, 2}); }, StatusNullPointer},
        {"null before size", [&] { return f(src.data(), nullptr, {0, -1}); }, StatusNullPointer},
        {"width 0", [&] { return f(src.data(), dst.data(), {0, 2}); }, StatusSizeError},
        {"height 0", [&] { return f(src.data(), dst.data(), {16, 0}); }, StatusSizeError},
    });
    EXPECT_EQ(dst, before);
    // These drivers report no status, so the unchanged buffer is the evidence that a zero or
    // negative height writes no row.
    for (int h : {0, -1}) {
        q4_myCbYCr422ToBGR_8u_C2AC4R(src.data(), dst.data(), 16, h, 32, 64, 1);
        q4_myAlCbYCr422ToBGR_8u_C2AC4R(src.data(), dst.data(), 16, h, 32, 64, 1);
    }
    EXPECT_EQ(dst, before);
}

#ifdef KVRCC_HAVE_OPENCV
TEST(Pack601Peer, WithinOneOfOpenCV) {
    kvt::Seeded rnd(623);
    const int w = 262, h = 5;
    Plane src(2 * w, h);
    // Studio-range samples: outside it both sides only saturate, differently.
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < 2 * w; ++x) src.row(y)[x] = uint8_t(16 + rnd.rng() % 220);
    cv::setNumThreads(1);
    // The Mat wraps the plane's memory without copying, so src must outlive it.
    cv::Mat in(h, w, CV_8UC2, src.base(), size_t(src.step())), ref;
    cv::cvtColor(in, ref, cv::COLOR_YUV2BGRA_UYVY);
    std::vector<uint8_t> ours(size_t(4 * w) * h);
    ASSERT_EQ(q4_kvriCbYCr422ToBGR_8u_C2C4R(src.base(), src.step(), ours.data(), 4 * w, {w, h}, 0), StatusOk);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < 4 * w; ++x) {
            // Alpha is skipped because it differs by design: 0 is requested here, while OpenCV
            // writes 255.
            if (x % 4 == 3) continue;
            // Byte x belongs to pixel x / 4, channel x % 4; byte 9 is the green of pixel 2.
            ASSERT_LE(std::abs(int(ours[size_t(y) * 4 * w + x]) - int(ref.at<cv::Vec4b>(y, x / 4)[x % 4])), 1)
                << "row " << y << " byte " << x;
        }
}
#endif

}  // namespace
