// Planar YCbCr 4:2:0 and 4:1:1 to RGB against the reference model.
#include "yuv/model_ycbcr601_inv_image.h"
#include <kvrcc_impl.h>

using namespace myci;

namespace {

using Call = std::function<Status(const Source&, Dest&, ImageSize, uint8_t)>;

template <auto Fn>
Call c3() {
    return [](const Source& s, Dest& d, ImageSize r, uint8_t) { return Fn(s.ptrs(), s.steps(), d.ptr(), d.step(), r); };
}
template <auto Fn>
Call c4() {
    return [](const Source& s, Dest& d, ImageSize r, uint8_t a) { return Fn(s.ptrs(), s.steps(), d.ptr(), d.step(), r, a); };
}

// ---- 4:2:0: chroma sample i of row pair k serves pixels 2i, 2i+1 of rows 2k, 2k+1.

struct Case420 {
    const char* name;
    bool crFirst;  // planes Y, Cr, Cb
    bool filtered;
    DstKind dst;
    std::function<Form(int i, int n)> form;
    Call call;
};

const std::vector<Case420>& cases420() {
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
    if (filtered && x % 2 == 1 && i + 1 < n) return (s.at(plane, i, k) + s.at(plane, i + 1, k) + 1) / 2;
    return s.at(plane, i, k);
}

TEST(YCbCr601Inv420, MatchesModel) {
    kvt::Seeded rnd;
    for (const auto& c : cases420()) {
        SCOPED_TRACE(c.name);
        for (const auto& g : geometries()) {
            SCOPED_TRACE(describe(g));
            const int n = g.w / 2, pairsN = g.h / 2;
            Source src({{g.w, g.h}, {n, pairsN}, {n, pairsN}}, g.layout, rnd.rng);
            const uint8_t alpha = uint8_t(rnd.rng());
            Dest dst(c.dst, g.w, g.h, g.layout, rnd.rng, alpha);
            const int cbPlane = c.crFirst ? 2 : 1, crPlane = c.crFirst ? 1 : 2;
            for (int k = 0; k < pairsN; ++k)
                for (int x = 0; x < 2 * n; ++x) {
                    const int cb = chroma_at(src, cbPlane, k, x, n, c.filtered);
                    const int cr = chroma_at(src, crPlane, k, x, n, c.filtered);
                    const Form f = c.form(x / 2, n);
                    for (int y : {2 * k, 2 * k + 1}) dst.set(x, y, f(src.at(0, x, y), cb, cr));
                }
            const Status want = (g.w | g.h) & 1 ? WarningOddSize : StatusOk;
            ASSERT_EQ(c.call(src, dst, {g.w, g.h}, alpha), want);
            ASSERT_TRUE(dst.check());
        }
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
    kvt::Seeded rnd;
    const Case411 cases[] = {{"YCbCr411ToBGR_8u_P3C3R", kBGR3, c3<q4_kvriYCbCr411ToBGR_8u_P3C3R>()},
                             {"YCbCr411ToBGR_8u_P3C4R", kBGRA, c4<q4_kvriYCbCr411ToBGR_8u_P3C4R>()}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        for (const auto& g : geometries(4)) {
            SCOPED_TRACE(describe(g));
            const int groups = g.w / 4, left = g.w % 4;
            Source src({{g.w, g.h}, {groups, g.h}, {groups, g.h}}, g.layout, rnd.rng);
            const uint8_t alpha = uint8_t(rnd.rng());
            Dest dst(c.dst, g.w, g.h, g.layout, rnd.rng, alpha);
            for (int y = 0; y < g.h; ++y)
                for (int x = 0; x < g.w; ++x) {
                    const bool inGroup = x < 4 * groups;
                    const int i = inGroup ? x / 4 : groups - 1;
                    const Form f = inGroup || left == 3 ? rounded12 : setC;
                    dst.set(x, y, f(src.at(0, x, y), src.at(1, i, y), src.at(2, i, y)));
                }
            ASSERT_EQ(c.call(src, dst, {g.w, g.h}, alpha), StatusOk);
            ASSERT_TRUE(dst.check());
        }
    }
}

// Neutral chroma at white: 255 from every rounded form, 254 from the filtered function.
TEST(YCbCr601Inv420, WhiteByFunction) {
    kvt::Seeded rnd;
    for (const auto& c : cases420()) {
        SCOPED_TRACE(c.name);
        for (int w : {2, 8, 20, 37}) {
            Source src({{w, 2}, {w / 2, 1}, {w / 2, 1}}, {}, rnd.rng);
            src.img.p[0].fill(235);
            src.img.p[1].fill(128);
            src.img.p[2].fill(128);
            Dest dst(c.dst, w, 2, {}, rnd.rng, 0);
            c.call(src, dst, {w, 2}, 0);
            const uint8_t want = c.filtered ? 254 : 255;
            for (int y = 0; y < 2; ++y)
                for (int x = 0; x < 2 * (w / 2); ++x)
                    for (int ch = 0; ch < 3; ++ch) ASSERT_EQ(dst.img.p[0].row(y)[c.dst.bytes * x + ch], want) << x;
        }
    }
}

// ---- Argument checks.

TEST(YCbCr601Inv420, Statuses) {
    uint8_t buf[64] = {};
    const uint8_t* planes[3] = {buf, buf, buf};
    const uint8_t* noCb[3] = {buf, nullptr, buf};
    const uint8_t* noY[3] = {nullptr, buf, buf};
    const int steps[3] = {8, 4, 4};
    const ImageSize ok{2, 2}, zeroW{0, 2}, zeroH{2, 0}, odd{3, 2};
    using Fn = Status (*)(const uint8_t* const*, const int*, uint8_t*, int, ImageSize, uint8_t);
    std::vector<kvt::StatusCase> t;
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
        t.push_back({n + " null dst", [&, f] { return f(planes, steps, nullptr, 16, zeroW, 0); }, StatusNullPointer});
        t.push_back({n + " null Cb, zero width", [&, f, d] { return f(noCb, steps, d, 16, zeroW, 0); }, StatusSizeError});
        t.push_back({n + " zero height", [&, f, d] { return f(planes, steps, d, 16, zeroH, 0); }, StatusSizeError});
        t.push_back({n + " null Cb", [&, f, d] { return f(noCb, steps, d, 16, ok, 0); }, StatusNullPointer});
        t.push_back({n + " null Y", [&, f, d] { return f(noY, steps, d, 16, ok, 0); }, StatusNullPointer});
        t.push_back({n + " 1x1", [&, f, d] { return f(planes, steps, d, 16, {1, 1}, 0); }, WarningOddSize});
    }
    const std::vector<std::pair<std::string, std::function<Status(const uint8_t* const*, const int*, uint8_t*, int, ImageSize, uint8_t)>>> f411 = {
        {"411 C3", fc3(q4_kvriYCbCr411ToBGR_8u_P3C3R)}, {"411 C4", Fn(q4_kvriYCbCr411ToBGR_8u_P3C4R)}};
    for (const auto& [n, f] : f411) {
        uint8_t* const d = buf;
        t.push_back({n + " 4x1", [&, f, d] { return f(planes, steps, d, 16, {4, 1}, 0); }, StatusOk});
        t.push_back({n + " 5x1", [&, f, d] { return f(planes, steps, d, 20, {5, 1}, 0); }, StatusOk});
        t.push_back({n + " width 3", [&, f, d] { return f(planes, steps, d, 16, {3, 1}, 0); }, StatusSizeError});
        t.push_back({n + " null Cb, width 3", [&, f, d] { return f(noCb, steps, d, 16, {3, 1}, 0); }, StatusNullPointer});
        t.push_back({n + " null steps", [&, f, d] { return f(planes, nullptr, d, 16, {4, 1}, 0); }, StatusNullPointer});
        t.push_back({n + " null dst", [&, f] { return f(planes, steps, nullptr, 16, {4, 1}, 0); }, StatusNullPointer});
        t.push_back({n + " zero height", [&, f, d] { return f(planes, steps, d, 16, {4, 0}, 0); }, StatusSizeError});
    }
    kvt::expect_statuses(t);
}

}  // namespace
