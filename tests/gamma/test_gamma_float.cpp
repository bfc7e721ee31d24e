// Float gamma over a value range: the library against a model written in the
// documented operation order (power from the library's own kernel on the same
// bases) bit for bit, against the textbook curve in double within 1e-6 of the
// range, the documented values, and the status table.
#include "gamma/model_gamma.h"
#include "support/harness.h"

#include <kvrcc.h>
#include <kvrcc_impl.h>

#include "vmath/vmath.h"

#include <cmath>
#include <cstring>
#include <functional>
#include <limits>

namespace {

using kvt::Layout;
using kvt::Plane;
using kvt::Planes;

enum class Lay { C3, AC4, P3 };

using Call = std::function<Status(uint8_t* const* src, int srcStep, uint8_t* const* dst, int dstStep, ImageSize,
                                  float vMin, float vMax)>;

struct Fn {
    const char* name;
    bool forward;
    Lay lay;
    bool inPlace;
    bool doublePrec;  // normalisation in double precision
    Call call;
};

using C3R = Status (*)(const float*, int, float*, int, ImageSize, float, float);
using C3IR = Status (*)(float*, int, ImageSize, float, float);
using P3R = Status (*)(const float* const*, int, float* const*, int, ImageSize, float, float);
using IP3R = Status (*)(float* const*, int, ImageSize, float, float);

const float* cf(const uint8_t* p) { return reinterpret_cast<const float*>(p); }
float* mf(uint8_t* p) { return reinterpret_cast<float*>(p); }

Call wrap(C3R fn) {
    return [fn](uint8_t* const* s, int ss, uint8_t* const* d, int ds, ImageSize r, float lo, float hi) {
        return fn(s ? cf(s[0]) : nullptr, ss, d ? mf(d[0]) : nullptr, ds, r, lo, hi);
    };
}
Call wrap(C3IR fn) {
    return [fn](uint8_t* const*, int, uint8_t* const* d, int ds, ImageSize r, float lo, float hi) {
        return fn(d ? mf(d[0]) : nullptr, ds, r, lo, hi);
    };
}
Call wrap(P3R fn) {
    return [fn](uint8_t* const* s, int ss, uint8_t* const* d, int ds, ImageSize r, float lo, float hi) {
        const float* sp[3] = {};
        float* dp[3] = {};
        for (int k = 0; k < 3; ++k) {
            if (s) sp[k] = cf(s[k]);
            if (d) dp[k] = mf(d[k]);
        }
        return fn(s ? sp : nullptr, ss, d ? dp : nullptr, ds, r, lo, hi);
    };
}
Call wrap(IP3R fn) {
    return [fn](uint8_t* const*, int, uint8_t* const* d, int ds, ImageSize r, float lo, float hi) {
        float* dp[3] = {};
        for (int k = 0; k < 3 && d; ++k) dp[k] = mf(d[k]);
        return fn(d ? dp : nullptr, ds, r, lo, hi);
    };
}

// The twelve functions with their documented normalisation precision.
const std::vector<Fn>& functions() {
    static const std::vector<Fn> v = {
        {"GammaFwd_32f_C3R", true, Lay::C3, false, false, wrap(q4_kvriGammaFwd_32f_C3R)},
        {"GammaFwd_32f_C3IR", true, Lay::C3, true, false, wrap(q4_kvriGammaFwd_32f_C3IR)},
        {"GammaFwd_32f_AC4R", true, Lay::AC4, false, false, wrap(q4_kvriGammaFwd_32f_AC4R)},
        {"GammaFwd_32f_AC4IR", true, Lay::AC4, true, true, wrap(q4_kvriGammaFwd_32f_AC4IR)},
        {"GammaFwd_32f_P3R", true, Lay::P3, false, true, wrap(q4_kvriGammaFwd_32f_P3R)},
        {"GammaFwd_32f_IP3R", true, Lay::P3, true, true, wrap(q4_kvriGammaFwd_32f_IP3R)},
        {"GammaInv_32f_C3R", false, Lay::C3, false, false, wrap(q4_kvriGammaInv_32f_C3R)},
        {"GammaInv_32f_C3IR", false, Lay::C3, true, false, wrap(q4_kvriGammaInv_32f_C3IR)},
        {"GammaInv_32f_AC4R", false, Lay::AC4, false, true, wrap(q4_kvriGammaInv_32f_AC4R)},
        {"GammaInv_32f_AC4IR", false, Lay::AC4, true, true, wrap(q4_kvriGammaInv_32f_AC4IR)},
        {"GammaInv_32f_P3R", false, Lay::P3, false, true, wrap(q4_kvriGammaInv_32f_P3R)},
        {"GammaInv_32f_IP3R", false, Lay::P3, true, true, wrap(q4_kvriGammaInv_32f_IP3R)},
    };
    return v;
}

int elements_per_row(Lay l, int w) { return l == Lay::C3 ? 3 * w : l == Lay::AC4 ? 4 * w : w; }
int plane_count(Lay l) { return l == Lay::P3 ? 3 : 1; }

float getf(const uint8_t* row, int e) {
    float v;
    std::memcpy(&v, row + 4 * e, 4);
    return v;
}
void setf(uint8_t* row, int e, float v) { std::memcpy(row + 4 * e, &v, 4); }

// The model's value of x: the documented normalisation, the library's power
// kernel on that base, the documented branch arithmetic. The three-channel and
// planar forms add vMin back with the frame's add-constant primitive, which
// copies for a constant of 0 (so a -0 result stays -0 there).
float model_value(const Fn& f, float x, float vMin, float vMax) {
    const float range = vMax - vMin;
    const mg::Normalised n = mg::normalise(f.forward, f.doublePrec, x, vMin, range);
    float p;
    q4_kvrsPowx_32f_A21(&n.base, &p, 1, f.forward ? mg::FloatConsts::fwdExp : mg::FloatConsts::invExp);
    const float shifted = mg::curve_shifted(f.forward, x, vMin, range, n, p);
    return f.lay != Lay::AC4 && vMin == 0.0f ? shifted : shifted + vMin;
}

// Values around and beyond the range: random ones from 0.2 ranges below vMin to
// 0.2 above vMax, the ends, and values at and next to both thresholds.
float sample(std::mt19937& rng, float vMin, float vMax) {
    const float range = vMax - vMin;
    std::uniform_real_distribution<float> u(-0.2f, 1.2f);
    const float specials[] = {vMin, vMax, vMin + range * 0.018f, vMin + range * 0.0812f};
    const unsigned k = rng() % 16;
    if (k < 4) {
        float v = specials[k];
        const int steps = int(rng() % 5) - 2;
        for (int i = 0; i < std::abs(steps); ++i) v = std::nextafter(v, steps > 0 ? INFINITY : -INFINITY);
        return v;
    }
    return vMin + range * u(rng);
}

bool same_float(float a, float b) {
    if (std::isnan(a) && std::isnan(b)) return true;
    return std::memcmp(&a, &b, 4) == 0;
}

struct Images {
    Planes src, dst;
};

Images make(const Fn& f, int w, int h, const Layout& ls, const Layout& ld, float vMin, float vMax, std::mt19937& rng) {
    Images im;
    const int n = elements_per_row(f.lay, w);
    for (int p = 0; p < plane_count(f.lay); ++p) {
        im.src.add(4 * n, h, ls);
        im.dst.add(4 * n, h, f.inPlace ? ls : ld);
        for (int y = 0; y < h; ++y)
            for (int e = 0; e < n; ++e) {
                setf(im.src.p.back().row(y), e, sample(rng, vMin, vMax));
                setf(im.dst.p.back().row(y), e, -12345.0f);
            }
        if (f.inPlace) im.dst.p.back().copy_from(im.src.p.back());
    }
    return im;
}

// Layouts whose float rows stay 4-byte aligned, steps positive.
std::vector<Layout> float_layouts() { return {Layout{0, 0, false, false}, Layout{16, 4, false, false}, Layout{8, 12, false, false}, Layout{0, 0, false, true}}; }

TEST(GammaFloat, MatchesTheModelBitForBit) {
    const std::pair<float, float> ranges[] = {{0.0f, 1.0f}, {10.0f, 20.0f}, {-3.0f, 5.0f}, {1000.0f, 1000.5f}, {0.0f, 1e-39f}};
    const std::vector<int> ws = {1, 2, 5, 127, 128, 129, 300, 383, 384, 385};
    const std::vector<Layout> layouts = float_layouts();
    kvt::Seeded seeded;
    for (const Fn& f : functions()) {
        SCOPED_TRACE(f.name);
        for (auto [vMin, vMax] : ranges) {
            SCOPED_TRACE("range [" + std::to_string(vMin) + ", " + std::to_string(vMax) + "]");
            for (size_t li = 0; li < layouts.size(); ++li)
                for (int w : ws) {
                    const int h = 1 + int(li % 2);
                    Images im = make(f, w, h, layouts[li], layouts[(li + 1) % layouts.size()], vMin, vMax, seeded.rng);
                    std::vector<std::vector<uint8_t>> before;
                    for (const Plane& p : im.dst.p) before.push_back(p.bytes());
                    ASSERT_EQ(f.call(im.src.mptrs(), im.src.steps[0], im.dst.mptrs(), im.dst.steps[0], {w, h}, vMin, vMax), StatusOk);
                    const int n = elements_per_row(f.lay, w);
                    for (size_t p = 0; p < im.src.p.size(); ++p)
                        for (int y = 0; y < h; ++y)
                            for (int e = 0; e < n; ++e) {
                                const float got = getf(im.dst.p[p].row(y), e);
                                const float x = getf(im.src.p[p].row(y), e);
                                const float want = f.lay == Lay::AC4 && e % 4 == 3
                                                       ? getf(before[p].data() + size_t(y) * 4 * size_t(n), e)
                                                       : model_value(f, f.inPlace && !(f.lay == Lay::AC4 && e % 4 == 3)
                                                                            ? getf(before[p].data() + size_t(y) * 4 * size_t(n), e)
                                                                            : x,
                                                                     vMin, vMax);
                                ASSERT_TRUE(same_float(got, want)) << "plane " << p << " row " << y << " element " << e << " width "
                                                                   << w << ": x " << x << ", got " << got << ", want " << want;
                            }
                    ASSERT_TRUE(im.dst.guards_intact()) << "width " << w;
                    ASSERT_TRUE(im.src.guards_intact()) << "width " << w;
                }
        }
    }
}

// Against the curve itself in double precision, for values inside the range.
TEST(GammaFloat, NearTheTextbookCurve) {
    const std::pair<float, float> ranges[] = {{0.0f, 1.0f}, {10.0f, 20.0f}, {-3.0f, 5.0f}, {0.0f, 1e-39f}};
    kvt::Seeded seeded;
    for (const Fn& f : functions()) {
        SCOPED_TRACE(f.name);
        for (auto [vMin, vMax] : ranges) {
            const float range = vMax - vMin;
            const int w = 200, n = elements_per_row(f.lay, w);
            Planes s, d;
            for (int p = 0; p < plane_count(f.lay); ++p) {
                s.add(4 * n, 1);
                d.add(4 * n, 1);
                for (int e = 0; e < n; ++e) {
                    std::uniform_real_distribution<float> u(0.0f, 1.0f);
                    setf(s.p.back().row(0), e, vMin + range * u(seeded.rng));
                }
                d.p.back().copy_from(s.p.back());
            }
            ASSERT_EQ(f.call(s.mptrs(), s.steps[0], d.mptrs(), d.steps[0], {w, 1}, vMin, vMax), StatusOk);
            for (size_t p = 0; p < s.p.size(); ++p)
                for (int e = 0; e < n; ++e) {
                    if (f.lay == Lay::AC4 && e % 4 == 3) continue;
                    const float x = getf(s.p[p].row(0), e);
                    const mg::Normalised nm = mg::normalise(f.forward, f.doublePrec, x, vMin, range);
                    const double want = mg::textbook(f.forward, x, vMin, range, nm.test);
                    ASSERT_NEAR(getf(d.p[p].row(0), e), want, 1e-6 * double(range)) << "x " << x << " over [" << vMin << ", " << vMax << "]";
                }
        }
    }
}

TEST(GammaFloat, DocumentedValues) {
    const auto one = [](bool fwd, float x, float lo, float hi) {
        float v[3] = {x, x, x}, out[3];
        EXPECT_EQ((fwd ? q4_kvriGammaFwd_32f_C3R : q4_kvriGammaInv_32f_C3R)(v, 12, out, 12, {1, 1}, lo, hi), StatusOk);
        return out[0];
    };
    EXPECT_NEAR(one(true, 15.0f, 10.0f, 20.0f), 17.0552, 1e-4);
    EXPECT_NEAR(one(true, 10.1f, 10.0f, 20.0f), 10.45, 1e-4);
    EXPECT_NEAR(one(false, 17.0552f, 10.0f, 20.0f), 15.0, 1e-4);
    EXPECT_NEAR(one(true, 0.018f, 0.0f, 1.0f), 0.081248, 1e-6);  // the threshold takes the power segment
    EXPECT_NEAR(one(true, 0.0179f, 0.0f, 1.0f), 0.08055, 1e-6);
    EXPECT_NEAR(one(false, 0.0812f, 0.0f, 1.0f), 0.017989, 1e-6);
    EXPECT_EQ(one(false, 0.0811f, 0.0f, 1.0f), 0.0811f * 0.22222222f);
    EXPECT_EQ(one(true, -1.0f, 0.0f, 1.0f), -4.5f);  // below vMin: linear, no NaN
    EXPECT_EQ(one(false, -1.0f, 0.0f, 1.0f), -0.22222222f);
    // A subnormal range (its float reciprocal overflows): finite, on the curve.
    const float tiny = 1e-39f;
    const float y = one(true, tiny / 2, 0.0f, tiny);
    EXPECT_TRUE(std::isfinite(y));
    EXPECT_NEAR(double(y) / tiny, 1.099 * std::pow(0.5, 0.45) - 0.099, 1e-5);
}

TEST(GammaFloat, Statuses) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    for (const Fn& f : functions()) {
        SCOPED_TRACE(f.name);
        const int planes = plane_count(f.lay), rowBytes = 4 * elements_per_row(f.lay, 2);
        Planes s, d;
        for (int p = 0; p < planes; ++p) {
            s.add(rowBytes, 2);
            d.add(rowBytes, 2);
            s.p.back().fill(0);
            d.p.back().fill(0x3F);
        }
        std::vector<std::vector<uint8_t>> before;
        for (const Plane& p : d.p) before.push_back(p.bytes());
        const int ss = s.steps[0], ds = d.steps[0];
        auto call = [&](uint8_t* const* sp, uint8_t* const* dp, ImageSize r, int sStep, int dStep, float lo, float hi) {
            return [=, &f] { return f.call(sp, sStep, dp, dStep, r, lo, hi); };
        };
        std::vector<kvt::StatusCase> cases = {
            {"vMax equal to vMin", call(s.mptrs(), d.mptrs(), {2, 2}, ss, ds, 1.0f, 1.0f), StatusRangeError},
            {"vMax below vMin", call(s.mptrs(), d.mptrs(), {2, 2}, ss, ds, 1.0f, 0.0f), StatusRangeError},
            {"range before pointers", call(nullptr, nullptr, {2, 2}, ss, ds, 1.0f, 1.0f), StatusRangeError},
            {"range before size", call(s.mptrs(), d.mptrs(), {0, 0}, ss, ds, 2.0f, 1.0f), StatusRangeError},
            // A NaN range is refused (it would make every value NaN).
            {"NaN vMin", call(s.mptrs(), d.mptrs(), {2, 2}, ss, ds, nan, 1.0f), StatusRangeError},
            {"NaN vMax", call(s.mptrs(), d.mptrs(), {2, 2}, ss, ds, 0.0f, nan), StatusRangeError},
            {"null pointer with width 0", call(nullptr, nullptr, {0, 2}, ss, ds, 0.0f, 1.0f), StatusNullPointer},
            {"width 0", call(s.mptrs(), d.mptrs(), {0, 2}, ss, ds, 0.0f, 1.0f), StatusSizeError},
            {"height 0", call(s.mptrs(), d.mptrs(), {2, 0}, ss, ds, 0.0f, 1.0f), StatusSizeError},
            {"width 0, step 0", call(s.mptrs(), d.mptrs(), {0, 2}, 0, 0, 0.0f, 1.0f), StatusSizeError},
            {"destination step 0", call(s.mptrs(), d.mptrs(), {1, 1}, ss, 0, 0.0f, 1.0f), StatusStepError},
            {"destination step negative", call(s.mptrs(), d.mptrs(), {2, 2}, ss, -ds, 0.0f, 1.0f), StatusStepError},
        };
        if (!f.inPlace) {
            cases.push_back({"source step 0", call(s.mptrs(), d.mptrs(), {1, 1}, 0, ds, 0.0f, 1.0f), StatusStepError});
            cases.push_back({"null source", call(nullptr, d.mptrs(), {2, 2}, ss, ds, 0.0f, 1.0f), StatusNullPointer});
        }
        // Each plane pointer null in turn.
        std::vector<std::vector<uint8_t*>> keep;
        for (int side = f.inPlace ? 1 : 0; side < 2; ++side)
            for (int k = 0; k < planes; ++k) {
                keep.push_back(side == 0 ? s.ptrs : d.ptrs);
                keep.back()[size_t(k)] = nullptr;
                uint8_t* const* sp = side == 0 ? keep.back().data() : s.mptrs();
                uint8_t* const* dp = side == 1 ? keep.back().data() : d.mptrs();
                cases.push_back({"null plane " + std::to_string(k) + " of side " + std::to_string(side),
                                 call(sp, dp, {2, 2}, ss, ds, 0.0f, 1.0f), StatusNullPointer});
            }
        kvt::expect_statuses(cases);
        for (size_t p = 0; p < d.p.size(); ++p) EXPECT_EQ(d.p[p].bytes(), before[p]) << "a failing call wrote";
    }
}

}  // namespace
