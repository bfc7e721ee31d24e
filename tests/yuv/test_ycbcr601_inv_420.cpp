// Planar YCbCr 4:2:0 and 4:1:1 to RGB against the reference model.
#include "yuv/model_ycbcr601_inv_image.h"
#include <kvrcc_impl.h>

using namespace myci;

namespace {

// The kernel is a template argument, so the lambda captures nothing. It takes the alpha argument
// only to fit Call and drops it, since a three-byte pixel has no place for it.
template <auto Fn>
Call c3() {
    return [](const Source& s, Dest& d, ImageSize r, uint8_t) { return Fn(s.ptrs(), s.steps(), d.ptr(), d.step(), r); };
}
// Same adapter for four-byte pixels, with alpha passed on to the kernel.
template <auto Fn>
Call c4() {
    return [](const Source& s, Dest& d, ImageSize r, uint8_t a) { return Fn(s.ptrs(), s.steps(), d.ptr(), d.step(), r, a); };
}

// ---- 4:2:0: chroma sample i of row pair k serves pixels 2i, 2i+1 of rows 2k, 2k+1.

struct Case420 {
    const char* name;
    // Swaps which source plane is read as Cb and which as Cr; the arithmetic is unaffected.
    bool crFirst;  // planes Y, Cr, Cb
    bool filtered;
    DstKind dst;
    // Gives the arithmetic for chroma sample i of the n in a row, because a kernel's block part
    // and its row tail round differently.
    std::function<Form(int i, int n)> form;
    Call call;
};

const std::vector<Case420>& cases420() {
    // With n = 10, the bound 4 * (n / 4) puts samples 0..7 in the block form and 8, 9 in the tail
    // form. The filtered function uses 8 * ((n - 1) / 8) instead, because its odd pixels need the
    // sample after their own: n = 8 has no block at all, and n = 9 has one of 8 samples.
    static const std::vector<Case420> v = {
        {"YCbCr420ToBGR_8u_P3C4R", false, false, kBGRA, [](int, int) { return folded12; },
         c4<q4_kvriYCbCr420ToBGR_8u_P3C4R>()},
        {"YCrCb420ToRGB_8u_P3C4R", true, false, kRGBA, [](int i, int n) { return i < 4 * (n / 4) ? rounded13 : setB; },
         c4<q4_kvriYCrCb420ToRGB_8u_P3C4R>()},
        {"YCbCr420ToBGR_8u_P3C3R", false, false, kBGR3, [](int i, int n) { return i < 4 * (n / 4) ? rounded12 : setB; },
         c3<q4_kvriYCbCr420ToBGR_8u_P3C3R>()},
        {"YCbCr420ToRGB_8u_P3C3R", false, false, kRGB3, [](int i, int n) { return i < 4 * (n / 4) ? rounded12 : setB; },
         c3<q4_kvriYCbCr420ToRGB_8u_P3C3R>()},
        {"YCrCb420ToBGR_Filter_8u_P3C4R", true, true, kBGRA,
         [](int i, int n) { return i < 8 * ((n - 1) / 8) ? truncating12 : scalar12; },
         c4<q4_kvriYCrCb420ToBGR_Filter_8u_P3C4R>()},
    };
    return v;
}

// Chroma of pixel x from chroma row c (n samples): the sample itself, or for the
// filtered function the rounded-up mean with the next sample at odd pixels.
int chroma_at(const Source& s, int plane, int k, int x, int n, bool filtered) {
    const int i = x / 2;
    // Samples 100 and 103 give (100 + 103 + 1) / 2 = 102 at the odd pixel between them. The last
    // sample has no successor, so its odd pixel falls through to the plain sample and nothing past
    // the plane is read.
    if (filtered && x % 2 == 1 && i + 1 < n) return (s.at(plane, i, k) + s.at(plane, i + 1, k) + 1) / 2;
    return s.at(plane, i, k);
}

TEST(YCbCr601Inv420, MatchesModel) {
    for (const auto& c : cases420()) {
        // The lambdas hold c by reference, which stays valid because the table is static. Chroma
        // plane sizes round down, so a width of 5 has 2 samples per row.
        InvCase k{c.name, [](int w, int h) { return PlaneSizes{{w, h}, {w / 2, h / 2}, {w / 2, h / 2}}; }, c.dst,
                  [&c](const Source& s, Dest& d, int w, int h) {
                      // Only whole pairs are modelled: a 5x3 image gets expected values for 4x2
                      // pixels, and the last column and row are not set.
                      const int n = w / 2, pairsN = h / 2;
                      const int cbPlane = c.crFirst ? 2 : 1, crPlane = c.crFirst ? 1 : 2;
                      for (int k = 0; k < pairsN; ++k)
                          for (int x = 0; x < 2 * n; ++x) {
                              // Chroma is worked out once per column and shared by both rows of
                              // the pair; the filter is horizontal only.
                              const int cb = chroma_at(s, cbPlane, k, x, n, c.filtered);
                              const int cr = chroma_at(s, crPlane, k, x, n, c.filtered);
                              // The form goes by chroma sample, not by pixel, so the two pixels of
                              // a pair never differ in form.
                              const Form f = c.form(x / 2, n);
                              for (int y : {2 * k, 2 * k + 1}) d.set(x, y, f(s.at(0, x, y), cb, cr));
                          }
                  },
                  c.call};
        k.odd420 = true;
        sweep(k);
        // A fatal assertion inside sweep returns from sweep alone, so the loop has to stop itself
        // here.
        if (HasFatalFailure()) return;
    }
}

// ---- 4:1:1: sample i serves pixels 4i..4i+3; leftover pixels take the last
// whole group's sample.

struct Case411 {
    const char* name;
    DstKind dst;
    Call call;
};

TEST(YCbCr601Inv411, MatchesModel) {
    const Case411 cases[] = {{"YCbCr411ToBGR_8u_P3C3R", kBGR3, c3<q4_kvriYCbCr411ToBGR_8u_P3C3R>()},
                             {"YCbCr411ToBGR_8u_P3C4R", kBGRA, c4<q4_kvriYCbCr411ToBGR_8u_P3C4R>()}};
    for (const auto& c : cases) {
        // The trailing 4 is the smallest width to sweep. It keeps groups at 1 or more, so that
        // groups - 1 below is a valid sample index.
        sweep({c.name, [](int w, int h) { return PlaneSizes{{w, h}, {w / 4, h}, {w / 4, h}}; }, c.dst,
               [](const Source& s, Dest& d, int w, int h) {
                   const int groups = w / 4, left = w % 4;
                   for (int y = 0; y < h; ++y)
                       for (int x = 0; x < w; ++x) {
                           const bool inGroup = x < 4 * groups;
                           const int i = inGroup ? x / 4 : groups - 1;
                           // The form of the leftover pixels depends on how many there are. At
                           // width 7, pixels 4..6 use sample 0 with rounded12; at width 6, pixels
                           // 4 and 5 use sample 0 with setC.
                           const Form f = inGroup || left == 3 ? rounded12 : setC;
                           d.set(x, y, f(s.at(0, x, y), s.at(1, i, y), s.at(2, i, y)));
                       }
               },
               c.call, 4});
        if (HasFatalFailure()) return;
    }
}

// Neutral chroma at white: 255 from every rounded form, 254 from the filtered function.
TEST(YCbCr601Inv420, WhiteByFunction) {
    kvt::Seeded rnd;
    for (const auto& c : cases420()) {
        SCOPED_TRACE(c.name);
        // These widths give 1, 4, 10 and 18 chroma samples, so both block and tail forms are
        // reached in the filtered and unfiltered functions alike.
        for (int w : {2, 8, 20, 37}) {
            Image im({{w, 2}, {w / 2, 1}, {w / 2, 1}}, c.dst, w, 2, rnd.rng);
            im.s.p[0].fill(235);
            im.s.p[1].fill(128);
            im.s.p[2].fill(128);
            im.call(c.call, {w, 2}, 0);
            // 235 lies 219 above black, and 219 * 1.164 is about 254.9, which rounds to 255 and
            // truncates to 254.
            const uint8_t want = c.filtered ? 254 : 255;
            for (int y = 0; y < 2; ++y)
                for (int x = 0; x < 2 * (w / 2); ++x)
                    for (int ch = 0; ch < 3; ++ch) ASSERT_EQ(im.d.p[0].row(y)[c.dst.bytes * x + ch], want) << x;
        }
    }
}

// ---- Argument checks.

TEST(YCbCr601Inv420, Statuses) {
    // One buffer serves as source and destination, since only the returned status is checked.
    uint8_t buf[64] = {};
    const uint8_t* planes[3] = {buf, buf, buf};
    const uint8_t* noCb[3] = {buf, nullptr, buf};
    const uint8_t* noY[3] = {nullptr, buf, buf};
    const int steps[3] = {8, 4, 4};
    const ImageSize ok{2, 2}, zeroW{0, 2}, zeroH{2, 0}, odd{3, 2};
    using Fn = Status (*)(const uint8_t* const*, const int*, uint8_t*, int, ImageSize, uint8_t);
    // The cases are stored as closures and run after the loops have ended. Loop locals f and d are
    // therefore captured by value, while planes, steps and sizes live until the end of the test
    // and can go by reference.
    std::vector<kvt::StatusCase> t;
    // Gives the three-byte functions the signature with alpha, so one loop can call both kinds.
    auto fc3 = [](auto f) { return [f](const uint8_t* const* s, const int* st, uint8_t* d, int ds, ImageSize r, uint8_t) { return f(s, st, d, ds, r); }; };
    const std::vector<std::pair<std::string, std::function<Status(const uint8_t* const*, const int*, uint8_t*, int, ImageSize, uint8_t)>>> fns = {
        {"YCbCr420ToBGR_P3C4R", Fn(q4_kvriYCbCr420ToBGR_8u_P3C4R)},
        {"YCrCb420ToRGB_P3C4R", Fn(q4_kvriYCrCb420ToRGB_8u_P3C4R)},
        {"YCbCr420ToBGR_P3C3R", fc3(q4_kvriYCbCr420ToBGR_8u_P3C3R)},
        {"YCbCr420ToRGB_P3C3R", fc3(q4_kvriYCbCr420ToRGB_8u_P3C3R)},
        {"Filter", Fn(q4_kvriYCrCb420ToBGR_Filter_8u_P3C4R)},
    };
    for (const auto& [n, f] : fns) {
        uint8_t* const d = buf;
        t.push_back({n + " ok", [&, f, d] { return f(planes, steps, d, 16, ok, 0); }, StatusOk});
        t.push_back({n + " odd width", [&, f, d] { return f(planes, steps, d, 16, odd, 0); }, WarningOddSize});
        t.push_back({n + " null array", [&, f, d] { return f(nullptr, steps, d, 16, ok, 0); }, StatusNullPointer});
        t.push_back({n + " null steps", [&, f, d] { return f(planes, nullptr, d, 16, ok, 0); }, StatusNullPointer});
        // Two faults at once pin the order of the checks: a null destination wins over a zero
        // width.
        t.push_back({n + " null dst", [&, f] { return f(planes, steps, nullptr, 16, zeroW, 0); }, StatusNullPointer});
        // Here the size wins over the null plane, so the entries of the plane array are checked
        // only after the size.
        t.push_back({n + " null Cb, zero width", [&, f, d] { return f(noCb, steps, d, 16, zeroW, 0); }, StatusSizeError});
        t.push_back({n + " zero height", [&, f, d] { return f(planes, steps, d, 16, zeroH, 0); }, StatusSizeError});
        t.push_back({n + " null Cb", [&, f, d] { return f(noCb, steps, d, 16, ok, 0); }, StatusNullPointer});
        t.push_back({n + " null Y", [&, f, d] { return f(noY, steps, d, 16, ok, 0); }, StatusNullPointer});
        // An image without a single whole pair still gets the odd-size warning, not a size error.
        t.push_back({n + " 1x1", [&, f, d] { return f(planes, steps, d, 16, {1, 1}, 0); }, WarningOddSize});
    }
    const std::vector<std::pair<std::string, std::function<Status(const uint8_t* const*, const int*, uint8_t*, int, ImageSize, uint8_t)>>> f411 = {
        {"411 C3", fc3(q4_kvriYCbCr411ToBGR_8u_P3C3R)}, {"411 C4", Fn(q4_kvriYCbCr411ToBGR_8u_P3C4R)}};
    for (const auto& [n, f] : f411) {
        uint8_t* const d = buf;
        t.push_back({n + " 4x1", [&, f, d] { return f(planes, steps, d, 16, {4, 1}, 0); }, StatusOk});
        // An odd width is no warning in 4:1:1; the fifth pixel is converted as a leftover.
        t.push_back({n + " 5x1", [&, f, d] { return f(planes, steps, d, 20, {5, 1}, 0); }, StatusOk});
        t.push_back({n + " width 3", [&, f, d] { return f(planes, steps, d, 16, {3, 1}, 0); }, StatusSizeError});
        // The order differs from 4:2:0: a null plane is reported ahead of a width that is too
        // small.
        t.push_back({n + " null Cb, width 3", [&, f, d] { return f(noCb, steps, d, 16, {3, 1}, 0); }, StatusNullPointer});
        t.push_back({n + " null steps", [&, f, d] { return f(planes, nullptr, d, 16, {4, 1}, 0); }, StatusNullPointer});
        t.push_back({n + " null dst", [&, f] { return f(planes, steps, nullptr, 16, {4, 1}, 0); }, StatusNullPointer});
        t.push_back({n + " zero height", [&, f, d] { return f(planes, steps, d, 16, {4, 0}, 0); }, StatusSizeError});
    }
    kvt::expect_statuses(t);
}

}  // namespace
