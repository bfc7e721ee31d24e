// Cross-check of the byte-moving chroma conversions with libyuv, bit for bit.
// libyuv averages two chroma rows going from 4:2:2 to 4:2:0 where these
// conversions keep the even row: those pairs compare luma on random images and
// everything on images whose odd rows carry the chroma of the row above.
#include "chroma/model_chroma_cases.h"

#ifdef KVRCC_HAVE_LIBYUV
#include <libyuv.h>
#endif

#include <functional>

namespace {

using namespace tchroma;

#ifdef KVRCC_HAVE_LIBYUV

// Plane pointers and steps of an image, chroma planes in Y, Cb, Cr order.
struct P {
    uint8_t* y; int ys;
    uint8_t* u; int us;
    uint8_t* v; int vs;
};
// A packed image fills only y. With two planes, u is the interleaved chroma plane and v stays
// null, so a pair's lambda may use only the members its layout provides.
P planes_ycbcr(const Image& im) {
    const auto& p = im.planes;
    P r{p.ptrs[0], p.steps[0], nullptr, 0, nullptr, 0};
    if (p.ptrs.size() >= 2) { r.u = p.ptrs[1]; r.us = p.steps[1]; }
    if (p.ptrs.size() == 3) {
        r.v = p.ptrs[2]; r.vs = p.steps[2];
        // After the swap u is Cb and v is Cr whatever the plane order in memory. That is why the
        // YCrCb pairs can call the same libyuv functions as the YCbCr ones.
        if (im.f.l == Lay::P3_YCrCb) { std::swap(r.u, r.v); std::swap(r.us, r.vs); }
    }
    return r;
}

struct Pair {
    const char* ours;
    const char* peer;
    bool averagesRows;  // the peer averages row pairs of chroma
    std::function<int(const P& s, const P& d, int w, int h)> run;
};

// Odd rows take the chroma of the even row above (all chroma planes and bytes).
void repeat_even_chroma(Image& im, int w, int h) {
    auto v = im.view();
    // Reads come only from even rows and writes go only to odd ones, so no copied value is copied
    // on. Each odd row needs chroma of its own, as in 4:2:2.
    for (int r = 1; r < h; r += 2) {
        if (mchroma::packed(im.f.l)) {
            int y0, cb, y1, cr;
            // The layout decides where Cb and Cr sit in each four-byte group, which covers two
            // pixels; hence w / 2 groups per row.
            mchroma::c2_offsets(im.f.l, y0, cb, y1, cr);
            for (int j = 0; j < w / 2; ++j) {
                v.at(0, r, 4 * j + cb) = v.at(0, r - 1, 4 * j + cb);
                v.at(0, r, 4 * j + cr) = v.at(0, r - 1, 4 * j + cr);
            }
        } else {
            // Planes 1 and 2 are both read, so an unpacked image must have three planes.
            for (int i = 1; i < 3; ++i)
                for (int j = 0; j < w / 2; ++j) v.at(i, r, j) = v.at(i, r - 1, j);
        }
    }
}

TEST(ChromaPeers, BitExactWithLibyuv) {
    kvt::Seeded seeded(31);
    using namespace libyuv;
    // The lambdas hide the differing argument lists behind one signature; averagesRows must be
    // true for each peer that halves the chroma rows by averaging, or the full comparison would
    // fail on random images.
    const std::vector<Pair> pairs = {
        {"kvriYCbCr422ToCbYCr422_8u_P3C2R", "I422ToUYVY", false,
         [](const P& s, const P& d, int w, int h) { return I422ToUYVY(s.y, s.ys, s.u, s.us, s.v, s.vs, d.y, d.ys, w, h); }},
        {"kvriYCbCr422_8u_P3C2R", "I422ToYUY2", false,
         [](const P& s, const P& d, int w, int h) { return I422ToYUY2(s.y, s.ys, s.u, s.us, s.v, s.vs, d.y, d.ys, w, h); }},
        {"kvriCbYCr422ToYCbCr422_8u_C2P3R", "UYVYToI422", false,
         [](const P& s, const P& d, int w, int h) { return UYVYToI422(s.y, s.ys, d.y, d.ys, d.u, d.us, d.v, d.vs, w, h); }},
        {"kvriYCbCr422_8u_C2P3R", "YUY2ToI422", false,
         [](const P& s, const P& d, int w, int h) { return YUY2ToI422(s.y, s.ys, d.y, d.ys, d.u, d.us, d.v, d.vs, w, h); }},
        {"kvriYCbCr420_8u_P2P3R", "NV12ToI420", false,
         [](const P& s, const P& d, int w, int h) { return NV12ToI420(s.y, s.ys, s.u, s.us, d.y, d.ys, d.u, d.us, d.v, d.vs, w, h); }},
        {"kvriYCbCr420ToYCrCb420_8u_P2P3R", "NV12ToI420", false,
         [](const P& s, const P& d, int w, int h) { return NV12ToI420(s.y, s.ys, s.u, s.us, d.y, d.ys, d.u, d.us, d.v, d.vs, w, h); }},
        {"kvriYCbCr420_8u_P3P2R", "I420ToNV12", false,
         [](const P& s, const P& d, int w, int h) { return I420ToNV12(s.y, s.ys, s.u, s.us, s.v, s.vs, d.y, d.ys, d.u, d.us, w, h); }},
        {"kvriYCrCb420ToCbYCr422_8u_P3C2R", "I420ToUYVY", false,
         [](const P& s, const P& d, int w, int h) { return I420ToUYVY(s.y, s.ys, s.u, s.us, s.v, s.vs, d.y, d.ys, w, h); }},
        {"kvriYCrCb420ToYCbCr422_8u_P3C2R", "I420ToYUY2", false,
         [](const P& s, const P& d, int w, int h) { return I420ToYUY2(s.y, s.ys, s.u, s.us, s.v, s.vs, d.y, d.ys, w, h); }},
        {"kvriYCbCr422ToYCbCr420_8u_P3R", "I422ToI420", true,
         [](const P& s, const P& d, int w, int h) { return I422ToI420(s.y, s.ys, s.u, s.us, s.v, s.vs, d.y, d.ys, d.u, d.us, d.v, d.vs, w, h); }},
        {"kvriYCbCr422ToGray_8u_C2C1R", "YUY2ToY", false,
         [](const P& s, const P& d, int w, int h) { return YUY2ToY(s.y, s.ys, d.y, d.ys, w, h); }},
        {"kvriYCbCr422ToYCbCr420_8u_C2P3R", "YUY2ToI420", true,
         [](const P& s, const P& d, int w, int h) { return YUY2ToI420(s.y, s.ys, d.y, d.ys, d.u, d.us, d.v, d.vs, w, h); }},
        {"kvriCbYCr422ToYCbCr420_8u_C2P3R", "UYVYToI420", true,
         [](const P& s, const P& d, int w, int h) { return UYVYToI420(s.y, s.ys, d.y, d.ys, d.u, d.us, d.v, d.vs, w, h); }},
    };
    for (const Pair& pr : pairs) {
        const Case& c = find_case(pr.ours);
        SCOPED_TRACE(std::string(pr.ours) + " vs " + pr.peer);
        for (int w : {2, 6, 30, 62, 64, 66, 130, 1922})
            for (int h : {2, 4, 6, 10})
                for (bool repeated : {false, true}) {
                    // The repeated-row run adds something only where the peer averages; the other
                    // pairs already compare every plane on random images.
                    if (repeated && !pr.averagesRows) continue;
                    // Both destinations share one layout and size, so their planes can be compared
                    // index by index.
                    Image src(c.from, w, h), ours(c.to, w, h), peer(c.to, w, h);
                    src.fill(seeded.rng);
                    if (repeated) repeat_even_chroma(src, w, h);
                    // The expected status is looked up by case and width instead of being fixed
                    // for the whole table.
                    ASSERT_EQ(call(c, Args(src, ours), {w, h}), expected_ok(c, w));
                    // libyuv functions return 0 on success. The peer reads the same source image
                    // as our call, so it has to run before src is replaced.
                    ASSERT_EQ(pr.run(planes_ycbcr(src), planes_ycbcr(peer), w, h), 0);
                    // Plane 0 is luma. On random chroma the averaging pairs must differ, e.g. rows
                    // 10 and 20 give 15 in libyuv and 10 here, so only luma is compared until the
                    // rows are repeated.
                    const size_t n = pr.averagesRows && !repeated ? 1 : ours.planes.p.size();
                    for (size_t i = 0; i < n; ++i)
                        EXPECT_TRUE(kvt::same_bytes(ours.planes.p[i].bytes(), peer.planes.p[i].bytes()))
                            << w << " x " << h << " plane " << i << (repeated ? " (repeated rows)" : "");
                }
    }
}

#else

// Keeps the same test name in builds without the library, so the check shows up as skipped instead
// of vanishing from the results.
TEST(ChromaPeers, BitExactWithLibyuv) { GTEST_SKIP() << "libyuv not installed"; }

#endif

}  // namespace
