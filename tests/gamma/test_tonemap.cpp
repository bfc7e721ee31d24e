// Tone mapping of float data to 8 bits: the documented values and warnings, the
// library against the per-pixel rule at many widths (vector blocks, tails, in
// place, page-end rows), and the status table.
#include "gamma/model_gamma.h"
#include "support/harness.h"
#include "support/runner.h"

#include <kvrcc.h>
#include <kvrcc_impl.h>

#include <cfloat>
#include <cmath>
#include <cstring>
#include <limits>

namespace {

using kvt::Layout;
using kvt::Plane;
using Fn = Status (*)(const float*, int, uint8_t*, int, ImageSize);

void put(Plane& p, int y, int x, float v) { std::memcpy(p.row(y) + 4 * x, &v, 4); }

// One row of values through fn; the bytes written (destination prefilled with 0xEE).
std::vector<uint8_t> map_row(Fn fn, const std::vector<float>& v, Status want = StatusOk) {
    const int w = int(v.size());
    Plane s(4 * w, 1), d(w, 1);
    for (int x = 0; x < w; ++x) put(s, 0, x, v[size_t(x)]);
    d.fill(0xEE);
    EXPECT_EQ(fn(s.as<float>(), s.step(), d.base(), d.step(), {w, 1}), want);
    EXPECT_TRUE(d.guards_intact());
    return d.bytes();
}

TEST(ToneMap, DocumentedValues) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    using V = std::vector<uint8_t>;
    const struct {
        const char* name;
        Fn fn;
        std::vector<float> in;
        V want;
        Status status;
    } cases[] = {
        {"linear, maximum 0.7", q4_kvriToneMapLinear_32f8u_C1R, {0.7f, 0.35f, 0.0f}, {254, 127, 0}, StatusOk},
        {"linear, maximum 3", q4_kvriToneMapLinear_32f8u_C1R, {3.0f, 1.5f}, {255, 127}, StatusOk},
        {"linear, maximum 10", q4_kvriToneMapLinear_32f8u_C1R, {10.0f, 1.0f}, {255, 25}, StatusOk},
        // Negative values are clamped to 0 (not wrapped to bright values).
        {"linear, -1 and 10", q4_kvriToneMapLinear_32f8u_C1R, {-1.0f, 10.0f, -0.02f}, {0, 255, 0}, StatusOk},
        {"linear, all zero", q4_kvriToneMapLinear_32f8u_C1R, {0.0f, 0.0f, 0.0f}, {0, 0, 0}, StatusOk},
        {"linear, subnormal maximum", q4_kvriToneMapLinear_32f8u_C1R, {1e-39f, 0.0f}, {0, 0}, StatusOk},
        {"linear, all negative", q4_kvriToneMapLinear_32f8u_C1R, {-1.0f, -2.0f}, {0xEE, 0xEE}, WarningNoOperation},
        {"linear, NaN pixel", q4_kvriToneMapLinear_32f8u_C1R, {1.0f, nan, 0.5f}, {255, 0, 127}, StatusOk},
        // A maximum whose scale 255 / m overflows: the maximum still maps to 255.
        {"linear, tiny maximum", q4_kvriToneMapLinear_32f8u_C1R, {4e-37f, 2e-37f, 0.0f, -1e-37f}, {255, 127, 0, 0}, StatusOk},
        {"mean, all 1.0", q4_kvriToneMapMean_32f8u_C1R, {1.0f, 1.0f, 1.0f, 1.0f}, {127, 127, 127, 127}, StatusOk},
        {"mean, one far above", q4_kvriToneMapMean_32f8u_C1R, {1.0f, 1.0f, 1.0f, 1000.0f}, {0, 0, 0, 255}, StatusOk},
        {"mean, +infinity and negative", q4_kvriToneMapMean_32f8u_C1R, {std::numeric_limits<float>::infinity(), -1.0f, 1.0f},
         {0, 0, 0}, StatusOk},  // an infinite mean: scale 0, all 0
        {"mean, negative", q4_kvriToneMapMean_32f8u_C1R, {-1.0f, 0.5f}, {0xEE, 0xEE}, WarningNoOperation},
        {"mean, exactly 0", q4_kvriToneMapMean_32f8u_C1R, {-1.0f, 1.0f}, {0, 0}, StatusOk},
        {"mean, NaN pixel", q4_kvriToneMapMean_32f8u_C1R, {1.0f, nan}, {0, 0}, StatusOk},
    };
    for (const auto& c : cases) EXPECT_EQ(map_row(c.fn, c.in, c.status), c.want) << c.name;
}

// The per-pixel rule with the scale of each map, on the source bytes (w x h
// floats, rows concatenated), written to rows `outRowBytes` apart of `out`;
// a negative statistic writes nothing and warns, one not above the smallest
// normal float gives zeros.
Status model(bool linear, const std::vector<uint8_t>& src, int w, int h, std::vector<uint8_t>& out, int outRowBytes) {
    const auto get = [&](int y, int x) {
        float v;
        std::memcpy(&v, src.data() + 4 * (size_t(y) * size_t(w) + size_t(x)), 4);
        return v;
    };
    float scale = 0.0f;
    if (linear) {
        float m = -FLT_MAX;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) m = std::max(m, get(y, x));
        if (m < 0) return WarningNoOperation;
        if (m > FLT_MIN) scale = 255.0f / m;
    } else {
        double sum = 0;  // row sums in single precision: the values here are exact in float sums
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) sum += get(y, x);
        const double d = 2.0 * sum / (double(w) * h);
        if (d < 0) return WarningNoOperation;
        if (d > FLT_MIN) scale = float(255.0 / d);
    }
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            out[size_t(y) * size_t(outRowBytes) + size_t(x)] = scale == 0.0f ? 0 : mg::clamp_trunc(get(y, x) * scale);
    return StatusOk;
}

// Values on a 1/8 grid in [-4, 60] (exact sums in any order), the maximum and
// above-mean values among them, so both maps exercise every clamp.
void fill(Plane& s, std::mt19937& rng) {
    for (int y = 0; y < s.rows(); ++y)
        for (int x = 0; x < s.row_bytes() / 4; ++x) put(s, y, x, float(int(rng() % 513) - 32) / 8.0f);
}

TEST(ToneMap, MatchesThePerPixelRule) {
    kvt::Seeded seeded;
    std::vector<Layout> layouts;
    for (const Layout& l : kvt::standard_layouts())
        if ((l.pad & 3) == 0 && (l.offset & 3) == 0) layouts.push_back(l);  // float rows stay 4-byte aligned
    for (bool linear : {true, false}) {
        const Fn fn = linear ? q4_kvriToneMapLinear_32f8u_C1R : q4_kvriToneMapMean_32f8u_C1R;
        SCOPED_TRACE(linear ? "linear" : "mean");
        for (const Layout& l : layouts) {
            for (int w : kvt::widths(40, {16}, 80, 1))
                for (int h : {1, 3}) {
                    const std::vector<kvt::PlaneGeom> src = {{4 * w, h}}, dst = {{w, h}};
                    const std::string what = std::to_string(w) + "x" + std::to_string(h);
                    kvt::run_planes(
                        src, dst, l, kvt::standard_layouts()[1], false, fill, seeded.rng,
                        [&](const kvt::PlaneBytes& s, kvt::PlaneBytes& d, bool) {
                            return model(linear, s[0], w, h, d[0], w);
                        },
                        [&](kvt::Planes& s, kvt::Planes& d) {
                            return fn(s.p[0].as<float>(), s.steps[0], d.ptrs[0], d.steps[0], {w, h});
                        },
                        what);
                    // In place: the destination at the source's own address and step; the
                    // rest of each source row is left as it was.
                    kvt::run_planes(
                        src, src, l, l, false, fill, seeded.rng,
                        [&](const kvt::PlaneBytes& s, kvt::PlaneBytes& d, bool) {
                            d[0] = s[0];
                            return model(linear, s[0], w, h, d[0], 4 * w);
                        },
                        kvt::in_place([&](kvt::Planes&, kvt::Planes& d) {
                            return fn(d.p[0].as<float>(), d.steps[0], d.ptrs[0], d.steps[0], {w, h});
                        }),
                        what + " in place");
                    if (HasFatalFailure()) return;
                }
        }
    }
}

TEST(ToneMap, Statuses) {
    for (Fn fn : {q4_kvriToneMapLinear_32f8u_C1R, q4_kvriToneMapMean_32f8u_C1R}) {
        Plane s(16, 2), d(4, 2);
        s.fill(0);
        d.fill(0xEE);
        const float* src = s.as<float>();
        kvt::expect_statuses({
            {"null source", [&] { return fn(nullptr, 16, d.base(), 4, {4, 2}); }, StatusNullPointer},
            {"null destination", [&] { return fn(src, 16, nullptr, 4, {4, 2}); }, StatusNullPointer},
            {"null source, width 0", [&] { return fn(nullptr, 16, d.base(), 4, {0, 2}); }, StatusNullPointer},
            {"width 0", [&] { return fn(src, 16, d.base(), 4, {0, 2}); }, StatusSizeError},
            {"height 0", [&] { return fn(src, 16, d.base(), 4, {4, 0}); }, StatusSizeError},
        });
        EXPECT_EQ(d.bytes(), std::vector<uint8_t>(8, 0xEE)) << "a failing call wrote";
        EXPECT_TRUE(d.guards_intact());
    }
}

}  // namespace
