// Colour twist with a 4x4 matrix on four-channel float data, against the model
// byte for byte: aligned (non-temporal) and unaligned rows, one run and row by
// row, in place, under each caller rounding mode; and its statuses.
#include "frame/streaming.h"
#include "gray_twist/model_twist_io.h"

#include <kvrcc_impl.h>

namespace {

using ttwist::get;
using ttwist::put;

struct Matrix4 {
    const char* name;
    float t[4][4];
};

std::vector<Matrix4> matrices(std::mt19937& rng) {
    std::vector<Matrix4> v = {
        {"identity", {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}}},
        {"alpha to 0", {{0.5f, 0.25f, 0.25f, 0}, {0, 1, 0, 0}, {-1, 0, 2, 0}, {0, 0, 0, 0}}},
    };
    std::uniform_real_distribution<float> c(-2.0f, 2.0f);
    for (int n = 0; n < 2; ++n) {
        Matrix4 m{"random", {}};
        for (auto& r : m.t)
            for (float& x : r) x = c(rng);
        v.push_back(m);
    }
    return v;
}

// The model over the bytes of an image: every pixel twisted, alpha included.
void expected(const std::vector<uint8_t>& src, std::vector<uint8_t>& out, const float t[4][4]) {
    for (int x = 0; x < int(src.size() / 16); ++x) {
        float s[4], d[4];
        for (int c = 0; c < 4; ++c) s[c] = get<float>(src.data(), 4 * x + c);
        mtwist::twist4(t, s, d);
        for (int c = 0; c < 4; ++c) put<float>(out.data(), 4 * x + c, d[c]);
    }
}

// One call on a random w x h image, in place when ld is null, under the caller's
// rounding `mode`; `extra` checks the expected bytes further.
void run_twist4(const float t[4][4], int w, int h, const kvt::Layout& ls, const kvt::Layout* ld, uint32_t mode,
                std::mt19937& rng, const std::string& what,
                const std::function<void(const kvt::PlaneBytes& s, const kvt::PlaneBytes& d)>& extra = {}) {
    const kvt::Expect expect = [&](const kvt::PlaneBytes& s, kvt::PlaneBytes& d, bool) {
        ttwist::Mxcsr model(mode);
        expected(s[0], d[0], t);
        if (extra) extra(s, d);
        return StatusOk;
    };
    auto run = [&](const kvt::Planes& s, kvt::Planes& d) {
        ttwist::Mxcsr caller(mode);
        const Status st = q4_kvriColorTwist_32f_C4R(reinterpret_cast<const float*>(s.ptrs[0]), s.steps[0],
                                                    reinterpret_cast<float*>(d.ptrs[0]), d.steps[0], {w, h}, t);
        EXPECT_EQ(_mm_getcsr() & 0x6000u, mode) << what << ": caller rounding changed";
        return st;
    };
    const std::vector<kvt::PlaneGeom> geom = {{16 * w, h}};
    const kvt::SourceFill fill = ttwist::fill_values<float>;
    if (!ld)
        kvt::run_planes(geom, geom, ls, ls, false, fill, rng, kvt::in_place_expect(expect),
                        kvt::in_place_call([&](kvt::Planes& image) { return run(image, image); }), what + " in place");
    else
        kvt::run_planes(geom, geom, ls, *ld, false, fill, rng, expect, run, what);
}

TEST(Twist4, AgainstModel) {
    kvt::Seeded sd(44);
    const auto mats = matrices(sd.rng);
    // Row addresses 0, 4, 8, 12 mod 16 on each side; padded, contiguous and page-end rows.
    const std::vector<kvt::Layout> lays = {{0, 0}, {0, 4}, {0, 8}, {0, 12}, {16, 0}, {4, 8}, {0, 0, false, true}};
    const std::vector<int> ws = kvt::widths(9, {16}, 32, 1);
    int n = 0;
    for (const Matrix4& m : mats)
        for (int w : ws)
            for (size_t si = 0; si < lays.size(); ++si)
                for (size_t di : {si, (si + 1) % lays.size(), (si + 2) % lays.size()})
                    for (bool inplace : {false, true}) {
                        if (inplace && di != si) continue;
                        const int h = 1 + n % 3;
                        const uint32_t mode = ttwist::kModes[n++ % 4];
                        // Identity under round to nearest: the input itself, alpha included.
                        const bool same = mode == 0 && &m == &mats[0];
                        run_twist4(m.t, w, h, lays[si], inplace ? nullptr : &lays[di], mode, sd.rng,
                                   std::string(m.name) + " " + std::to_string(w) + "x" + std::to_string(h) +
                                       " rounding " + ttwist::mode_name(mode),
                                   [&](const kvt::PlaneBytes& s, const kvt::PlaneBytes& d) {
                                       if (same) { EXPECT_TRUE(kvt::same_bytes(d[0], s[0])) << "identity"; }
                                   });
                        if (HasFatalFailure()) return;
                    }
}

// Past the size at which the call streams its stores (aligned rows, one run and
// padded rows one by one): the same bytes as the model.
TEST(Twist4, PastTheStreamingLimitAgainstModel) {
    const int64_t llc = kvr::last_level_cache();
    if (const std::string why = kvt::streaming_skip_reason(llc); !why.empty()) GTEST_SKIP() << why;
    kvt::Seeded sd(46);
    const Matrix4 m = matrices(sd.rng)[2];
    const int w = 512, h = int(kvr::stream_limit(llc) / (16 * w)) + 1;
    ASSERT_TRUE(kvr::streams(int64_t(16) * w * h));
    for (int pad : {0, 16}) {
        const kvt::Layout l{pad, 0};
        run_twist4(m.t, w, h, l, &l, 0, sd.rng, std::to_string(w) + "x" + std::to_string(h));
    }
}

TEST(Twist4, NaNAndInfinityPropagate) {
    float src[8] = {1, 2, 3, 4, 5, 6, 7, 8}, dst[8];
    const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
    const float t[4][4] = {{nan, 0, 0, 0}, {0, inf, 0, 0}, {0, 0, -inf, 0}, {0, 0, 0, 1}};
    ASSERT_EQ(q4_kvriColorTwist_32f_C4R(src, 32, dst, 32, {2, 1}, t), StatusOk);
    for (int x = 0; x < 2; ++x) {
        EXPECT_TRUE(std::isnan(dst[4 * x]));
        EXPECT_EQ(dst[4 * x + 1], inf);
        EXPECT_EQ(dst[4 * x + 2], -inf);
        EXPECT_EQ(dst[4 * x + 3], src[4 * x + 3]);
    }
}

TEST(Twist4, Statuses) {
    const float t[4][4] = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}};
    float s[16] = {}, d[16];
    std::fill(d, d + 16, 7.0f);
    const ImageSize ok{2, 2};
    auto f = q4_kvriColorTwist_32f_C4R;
    kvt::expect_statuses({
        {"null src", [&] { return f(nullptr, 32, d, 32, ok, t); }, StatusNullPointer},
        {"null dst", [&] { return f(s, 32, nullptr, 32, ok, t); }, StatusNullPointer},
        {"null twist", [&] { return f(s, 32, d, 32, ok, nullptr); }, StatusNullPointer},
        {"null twist before size", [&] { return f(s, 32, d, 32, {0, 0}, nullptr); }, StatusNullPointer},
        {"width 0", [&] { return f(s, 32, d, 32, {0, 2}, t); }, StatusSizeError},
        {"height -1", [&] { return f(s, 32, d, 32, {2, -1}, t); }, StatusSizeError},
        {"size before step", [&] { return f(s, 0, d, 0, {0, 2}, t); }, StatusSizeError},
        {"srcStep 0", [&] { return f(s, 0, d, 32, ok, t); }, StatusStepError},
        {"dstStep -32", [&] { return f(s, 32, d, -32, ok, t); }, StatusStepError},
    });
    for (float v : d) EXPECT_EQ(v, 7.0f) << "written on failure";
}

}  // namespace
