// The byte-moving chroma conversions against the reference model: every export at
// many widths and heights and in every plane layout, the argument tests, the
// non-temporal paths, round trips and the plane orders their names do not tell.
#include "chroma/model_chroma_cases.h"
#include "frame/streaming.h"

#include <algorithm>
#include <cstring>

namespace {

using namespace tchroma;

int min_height(const Case& c) { return c.minH == kAny ? 1 : c.minH; }

TEST(ChromaRelayout, EveryExportMatchesTheModel) {
    kvt::Seeded seeded(11);
    const std::vector<int> ws = kvt::widths(40, {32, 64}, 136, 2);
    for (const Case& c : cases()) {
        SCOPED_TRACE(c.name);
        for (size_t wi = 0; wi < ws.size(); ++wi) {
            const int w = ws[wi];
            if (w < c.minW) continue;
            // Every layout (page end included) on the narrowest rows and a spread of
            // widths, the tight layout on all of them.
            const bool allLayouts = w <= 9 || wi % 5 == 0 || w == 33 || w == 67;
            for (int h : kvt::kHeights) {
                if (h < min_height(c)) continue;
                const auto& layouts = kvt::standard_layouts();
                for (size_t li = 0; li < (allLayouts ? layouts.size() : 1); ++li) {
                    expect_model(c, w, h, layouts[li], seeded.rng, expected_ok(c, w));
                    if (HasFatalFailure()) return;
                }
            }
        }
    }
}

// Bytes the model's destination planes hold for a w x h call.
int64_t written_bytes(const Case& c, int w, int h) {
    int64_t n = 0;
    for (const auto& g : geoms(c.to, w, h)) n += int64_t(g.rowBytes) * g.rows;
    return n;
}

// Large aligned images, past the cache size at which luma copies and packed
// writers switch to non-temporal stores: the same bytes as the model.
TEST(ChromaRelayout, NonTemporalPathsWriteTheSameBytes) {
    const int64_t llc = kvr::last_level_cache();
    if (const std::string why = kvt::streaming_skip_reason(llc); !why.empty()) GTEST_SKIP() << why;
    kvt::Seeded seeded(12);
    const char* const streaming[] = {
        "kvriYCbCr422ToYCbCr420_8u_P3R",   "kvriYCbCr411ToYCbCr420_8u_P3P2R", "kvriYCbCr411ToYCbCr422_8u_P2P3R",
        "kvriYCbCr411_8u_P3P2R",           "kvriYCbCr422ToYCbCr411_8u_P3R",   "kvriYCrCb420ToCbYCr422_8u_P3C2R",
        "kvriYCbCr411ToYCbCr422_8u_P2C2R", "kvriYCbCr411ToYCbCr422_8u_P3C2R", "kvriYCbCr411ToYCrCb422_8u_P3C2R",
        "kvriYCbCr422ToCbYCr422_8u_C2R",   "kvriYCbCr422ToYCrCb422_8u_C2R",   "kvriYCbCr422ToYCrCb422_8u_P3C2R",
        "kvriYCbCr422ToYCbCr411_8u_C2P2R",
    };
    for (const char* name : streaming) {
        const Case& c = find_case(name);
        // A width of whole blocks, and one with a 32-pixel block, a remainder in
        // every row and an odd height; each just past the limit.
        for (int extra : {0, 38}) {
            const int w = 2048 + extra, cw = c.W(w);  // cw: the width the call converts
            int h = int(kvr::stream_limit(llc) / written_bytes(c, cw, 2)) * 2;
            while (!kvr::streams(written_bytes(c, cw, h))) h += 2;
            h += extra ? 1 : 0;
            SCOPED_TRACE(testing::Message() << w << " x " << h);
            expect_model(c, w, h, {}, seeded.rng, expected_ok(c, w), true);
        }
    }
}

// Status table over every export: null per pointer argument, the minimum size,
// any-height 0 and -5, null step arrays after the size test, and nothing written
// whenever the call fails or has no rows.
TEST(ChromaRelayout, ArgumentTests) {
    kvt::Seeded seeded(13);
    for (const Case& c : cases()) {
        SCOPED_TRACE(c.name);
        const int w = 8, h = 4;
        Image src(c.from, w, h), dst(c.to, w, h), before(c.to, w, h);
        src.fill(seeded.rng);
        dst.fill(seeded.rng);
        before.copy_from(dst);
        const Args ok(src, dst);
        const int mh = min_height(c);
        auto expect_call = [&](const Args& a, ImageSize roi, Status want, const std::string& what) {
            EXPECT_EQ(call(c, a, roi), want) << what << " at " << roi.width << " x " << roi.height;
            if (want < 0 || roi.height <= 0) {
                EXPECT_TRUE(dst.equals(before)) << what;
            }
            dst.copy_from(before);
        };
        expect_call(ok, {c.minW, mh}, expected_ok(c, c.minW), "minimum size");
        expect_call(ok, {c.minW - 1, mh}, StatusSizeError, "width below the minimum");
        expect_call(ok, {0, 0}, StatusSizeError, "zero size");
        if (c.minH == kAny) {
            expect_call(ok, {c.minW, 0}, StatusOk, "height 0");
            expect_call(ok, {c.minW, -5}, StatusOk, "height -5");
            expect_call(ok, {c.minW, INT_MIN}, StatusOk, "height INT_MIN");
        } else {
            expect_call(ok, {c.minW, c.minH - 1}, StatusSizeError, "height below the minimum");
            expect_call(ok, {c.minW, -5}, StatusSizeError, "height -5");
        }
        // Null pointers: each pointer of each side. Pointers are tested before the
        // size, except the planes of a destination tested late.
        struct Null { std::string what; Args a; bool plane; };
        std::vector<Null> nulls;
        auto side_nulls = [&](Kind k, bool isSrc) {
            const int n = k == Kind::C ? 1 : k == Kind::P2 ? 2 : 3;
            for (int i = 0; i < n; ++i) {
                Args a = ok;
                if (isSrc) {
                    a.sp[i] = nullptr;
                } else {
                    a.dp[i] = nullptr;
                }
                nulls.push_back({std::string(isSrc ? "source" : "destination") + " plane " + std::to_string(i), a,
                                 k == Kind::P3 && !isSrc});
            }
            if (k == Kind::P3) {
                Args a = ok;
                (isSrc ? a.srcArrayNull : a.dstArrayNull) = true;
                nulls.push_back({std::string(isSrc ? "source" : "destination") + " plane array", a, false});
            }
        };
        side_nulls(kind(c.from.l), true);
        side_nulls(kind(c.to.l), false);
        for (const Null& n : nulls) {
            expect_call(n.a, {w, h}, StatusNullPointer, "null " + n.what);
            const bool late = c.special == Special::PlanesLate && n.plane;
            expect_call(n.a, {0, h}, late ? StatusSizeError : StatusNullPointer, "null " + n.what + ", width 0");
            if (late) expect_call(n.a, {1, 1}, StatusNullPointer, "null " + n.what + ", 1 x 1");
        }
        if (c.special == Special::PlanesLate) expect_call(ok, {1, 1}, StatusSizeError, "1 x 1");
        // Null step arrays: tested after the size (the destination steps of the two
        // conversions that read them to choose a driver: with the pointers).
        for (bool isSrc : {true, false}) {
            if (kind(isSrc ? c.from.l : c.to.l) != Kind::P3) continue;
            Args a = ok;
            (isSrc ? a.srcStepsNull : a.dstStepsNull) = true;
            const std::string what = std::string("null ") + (isSrc ? "source" : "destination") + " step array";
            expect_call(a, {w, h}, StatusNullPointer, what);
            const bool first = c.special == Special::StepsFirst && !isSrc;
            expect_call(a, {0, h}, first ? StatusNullPointer : StatusSizeError, what + ", width 0");
        }
    }
}

// The sizes the conversions work on: the documented reductions.
TEST(ChromaRelayout, SizeReduction) {
    kvt::Seeded seeded(14);
    struct R { const char* name; int w, h; };
    const R rs[] = {
        {"kvriYCbCr422ToYCbCr420_8u_C2P3R", 5, 3},   // 4 x 2
        {"kvriYCbCr420ToYCbCr422_8u_P2C2R", 7, 5},   // 6 x 4
        {"kvriYCbCr411ToYCbCr420_8u_P2P3R", 6, 3},   // 4 x 2
        {"kvriYCbCr411ToYCbCr422_8u_P3C2R", 7, 3},   // 4 x 3
        {"kvriYCbCr422ToCbYCr422_8u_P3C2R", 5, 2},   // 4 x 2, WarningOddSize
        {"kvriYCbCr422_8u_P3C2R", 5, 2},             // 4 x 2, StatusOk
        {"kvriYCbCr422ToYCrCb422_8u_P3C2R", 3, 2},   // 2 x 2
        {"kvriYCbCr422ToGray_8u_C2C1R", 5, 3},       // 5 x 3
        {"kvriYCbCr411_8u_P3P2R", 5, 3},             // 4 x 3
    };
    for (const R& r : rs) {
        const Case& c = find_case(r.name);
        expect_model(c, r.w, r.h, {}, seeded.rng, expected_ok(c, r.w));
    }
    EXPECT_EQ(expected_ok(find_case("kvriYCbCr422ToCbYCr422_8u_P3C2R"), 5), WarningOddSize);
}

// Byte positions pinned by hand on small images.
TEST(ChromaRelayout, PlaneOrdersTheirNamesDoNotTell) {
    // Semi-planar 4:2:0 to planar "YCrCb420": plane 1 receives Cb (the even chroma
    // bytes) and plane 2 Cr; the planar "YCrCb420" to semi-planar conversion reads
    // Cb from plane 2, so the pair comes back with its two bytes exchanged.
    {
        const Case& fwd = find_case("kvriYCbCr420ToYCrCb420_8u_P2P3R");
        const Case& back = find_case("kvriYCrCb420ToYCbCr420_8u_P3P2R");
        Image src(fwd.from, 4, 2), mid(fwd.to, 4, 2), out(back.to, 4, 2);
        const uint8_t chroma[4] = {10, 20, 11, 21};  // Cb0 Cr0 Cb1 Cr1
        std::memcpy(src.planes.p[1].row(0), chroma, 4);
        for (int y = 0; y < 2; ++y) std::memset(src.planes.p[0].row(y), 50 + y, 4);
        ASSERT_EQ(call(fwd, Args(src, mid), {4, 2}), StatusOk);
        EXPECT_EQ(mid.planes.p[1].row(0)[0], 10);
        EXPECT_EQ(mid.planes.p[1].row(0)[1], 11);
        EXPECT_EQ(mid.planes.p[2].row(0)[0], 20);
        EXPECT_EQ(mid.planes.p[2].row(0)[1], 21);
        ASSERT_EQ(call(back, Args(mid, out), {4, 2}), StatusOk);
        const uint8_t swapped[4] = {20, 10, 21, 11};
        EXPECT_EQ(std::memcmp(out.planes.p[1].row(0), swapped, 4), 0);
        EXPECT_EQ(out.planes.p[0].row(1)[3], 51);
    }
    // 4:2:2 packed to semi-planar "YCrCb420": Cr before Cb in every pair.
    {
        const Case& c = find_case("kvriYCbCr422ToYCrCb420_8u_C2P2R");
        Image src(c.from, 2, 2), dst(c.to, 2, 2);
        const uint8_t row0[4] = {1, 2, 3, 4}, row1[4] = {5, 6, 7, 8};  // Y0 Cb Y1 Cr
        std::memcpy(src.planes.p[0].row(0), row0, 4);
        std::memcpy(src.planes.p[0].row(1), row1, 4);
        ASSERT_EQ(call(c, Args(src, dst), {2, 2}), StatusOk);
        EXPECT_EQ(dst.planes.p[1].row(0)[0], 4);
        EXPECT_EQ(dst.planes.p[1].row(0)[1], 2);
        EXPECT_EQ(dst.planes.p[0].row(1)[0], 5);
        EXPECT_EQ(dst.planes.p[0].row(1)[1], 7);
    }
    // 4:1:1 planar to packed Y0, Cr, Y1, Cb: Cr at bytes 1 and 5, Cb at 3 and 7.
    {
        const Case& c = find_case("kvriYCbCr411ToYCrCb422_8u_P3C2R");
        Image src(c.from, 4, 1), dst(c.to, 4, 1);
        for (int x = 0; x < 4; ++x) src.planes.p[0].row(0)[x] = uint8_t(x);
        src.planes.p[1].row(0)[0] = 100;  // Cb
        src.planes.p[2].row(0)[0] = 200;  // Cr
        ASSERT_EQ(call(c, Args(src, dst), {4, 1}), StatusOk);
        const uint8_t want[8] = {0, 200, 1, 100, 2, 200, 3, 100};
        EXPECT_EQ(std::memcmp(dst.planes.p[0].row(0), want, 8), 0);
    }
    // Gray of width 5: source bytes 0, 2, 4, 6, 8.
    {
        const Case& c = find_case("kvriYCbCr422ToGray_8u_C2C1R");
        Image src(c.from, 5, 1), dst(c.to, 5, 1);
        for (int b = 0; b < 12; ++b) src.planes.p[0].row(0)[b] = uint8_t(b);
        ASSERT_EQ(call(c, Args(src, dst), {5, 1}), StatusOk);
        const uint8_t want[5] = {0, 2, 4, 6, 8};
        EXPECT_EQ(std::memcmp(dst.planes.p[0].row(0), want, 5), 0);
        EXPECT_TRUE(dst.planes.guards_intact());
    }
}

// Conversions that undo each other give back the region they convert.
TEST(ChromaRelayout, RoundTrips) {
    kvt::Seeded seeded(15);
    struct Trip { const char* there; const char* back; };
    const Trip trips[] = {
        {"kvriYCbCr411ToYCbCr420_8u_P3P2R", "kvriYCbCr420ToYCbCr411_8u_P2P3R"},
        {"kvriYCbCr411ToYCbCr420_8u_P2P3R", "kvriYCbCr420ToYCbCr411_8u_P3P2R"},
        {"kvriYCbCr422ToCbYCr422_8u_C2R", "kvriCbYCr422ToYCbCr422_8u_C2R"},
        {"kvriCbYCr422ToYCbCr422_8u_C2R", "kvriYCbCr422ToCbYCr422_8u_C2R"},
        {"kvriYCbCr422ToYCrCb422_8u_C2R", "kvriYCbCr422ToYCrCb422_8u_C2R"},
        {"kvriYCbCr411_8u_P3P2R", "kvriYCbCr411_8u_P2P3R"},
        {"kvriYCbCr422_8u_C2P3R", "kvriYCbCr422_8u_P3C2R"},
    };
    for (const Trip& t : trips) {
        const Case& a = find_case(t.there);
        const Case& b = find_case(t.back);
        SCOPED_TRACE(std::string(t.there) + " then " + t.back);
        for (auto [w, h] : {std::pair{4, 2}, {6, 3}, {38, 7}, {100, 10}, {131, 4}}) {
            Image src(a.from, w, h), mid(a.to, w, h), out(b.to, w, h);
            src.fill(seeded.rng);
            ASSERT_GE(call(a, Args(src, mid), {w, h}), 0);
            ASSERT_GE(call(b, Args(mid, out), {w, h}), 0);
            // Compare the converted region through the model's decoding of both.
            const int W = a.W(w), H = a.H(h);
            auto in = mchroma::decode(a.from, src.view(), W, H);
            auto back = mchroma::decode(a.from, out.view(), W, H);  // the source format again
            EXPECT_TRUE(kvt::same_bytes(back.Y, in.Y)) << w << " x " << h;
            EXPECT_TRUE(kvt::same_bytes(back.Cb, in.Cb)) << w << " x " << h;
            EXPECT_TRUE(kvt::same_bytes(back.Cr, in.Cr)) << w << " x " << h;
        }
    }
}

// 4:2:2 to 4:2:0 keeps the chroma of the even rows only: changing the odd rows'
// chroma changes no output byte.
TEST(ChromaRelayout, OddRowChromaIsNotRead) {
    kvt::Seeded seeded(16);
    for (const char* name : {"kvriYCbCr422ToYCbCr420_8u_C2P2R", "kvriCbYCr422ToYCbCr420_8u_C2P3R",
                             "kvriYCbCr422ToYCbCr420_8u_P3R", "kvriYCbCr422ToYCbCr420_8u_P3P2R"}) {
        const Case& c = find_case(name);
        const int w = 70, h = 6;
        Image src(c.from, w, h), d1(c.to, w, h), d2(c.to, w, h);
        src.fill(seeded.rng);
        ASSERT_EQ(call(c, Args(src, d1), {w, h}), StatusOk);
        auto v = src.view();
        for (int r = 1; r < h; r += 2)
            for (int j = 0; j < w / 2; ++j) {
                if (mchroma::packed(c.from.l)) {
                    int y0, cb, y1, cr;
                    mchroma::c2_offsets(c.from.l, y0, cb, y1, cr);
                    v.at(0, r, 4 * j + cb) ^= 0x5A;
                    v.at(0, r, 4 * j + cr) ^= 0xA5;
                } else {
                    v.at(1, r, j) ^= 0x5A;
                    v.at(2, r, j) ^= 0xA5;
                }
            }
        ASSERT_EQ(call(c, Args(src, d2), {w, h}), StatusOk);
        for (size_t i = 0; i < d1.planes.p.size(); ++i)
            EXPECT_TRUE(kvt::same_bytes(d2.planes.p[i].bytes(), d1.planes.p[i].bytes())) << name << " plane " << i;
    }
}

}  // namespace
