// Float gamma over a value range: the library against a model written in the
// documented operation order (the power from the vector-maths model, not from
// the library's kernel) bit for bit, against the textbook curve in double within 1e-6 of the
// range, the documented values, and the status table.
#include "gamma/gamma_fixture.h"
#include "gamma/model_gamma.h"

#include <kvrcc.h>

#include "vmath/model_vmath.h"

#include <cmath>
#include <cstring>
#include <functional>
#include <limits>

namespace {

using kvt::Layout;
using kvt::Plane;
using tgam::elements_per_row;
using tgam::Fn;
using tgam::Lay;

const std::vector<Fn>& functions() {
    static const std::vector<Fn> v = {
        KVT_GAMMA_SIX(GammaFwd_32f, 4, true),
        KVT_GAMMA_SIX(GammaInv_32f, 4, false),
    };
    return v;
}

// The documented normalisation precision: single for the three-channel forms and
// the forward AC4R, double for the others.
bool double_precision(const Fn& f) { return !(f.lay == Lay::C3 || (f.lay == Lay::AC4 && f.forward && !f.inPlace)); }

float getf(const uint8_t* row, int e) {
    float v;
    std::memcpy(&v, row + 4 * e, 4);
    return v;
}
void setf(uint8_t* row, int e, float v) { std::memcpy(row + 4 * e, &v, 4); }

// The model's value of x: the documented normalisation, the power kernel's model
// on that base (its general path; special lanes rounded once from powl), the
// documented branch arithmetic. The three-channel and
// planar forms subtract and add vMin back with the frame's constant primitives,
// which copy for a constant of 0 or -0 (so d is x itself, x - (+0) in the default
// rounding, and a -0 result stays -0 there).
float model_value(const Fn& f, float x, float vMin, float vMax) {
    const float range = vMax - vMin;
    const bool copies = f.lay != Lay::AC4 && vMin == 0.0f;
    if (copies) vMin = 0.0f;
    const mg::Normalised n = mg::normalise(f.forward, double_precision(f), x, vMin, range);
    const float y = f.forward ? mg::FloatConsts::fwdExp : mg::FloatConsts::invExp;
    const mvm::PowResult g = mvm::pow_general(n.base, y);
    bool tie = false;
    const float p = g.special ? mvm::round_ref(powl((long double)n.base, (long double)y), &tie) : g.value;
    const float shifted = mg::curve_shifted(f.forward, x, vMin, range, n, p);
    return copies ? shifted : shifted + vMin;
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

// Layouts whose float rows stay 4-byte aligned, steps positive.
std::vector<Layout> float_layouts() { return {Layout{0, 0, false, false}, Layout{16, 4, false, false}, Layout{8, 12, false, false}, Layout{0, 0, false, true}}; }

TEST(GammaFloat, MatchesTheModelBitForBit) {
    const std::pair<float, float> ranges[] = {{0.0f, 1.0f},        {-0.0f, 1.0f}, {10.0f, 20.0f},
                                              {-3.0f, 5.0f},       {1000.0f, 1000.5f}, {0.0f, 1e-39f}};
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
                    tgam::run(
                        f, w, h, layouts[li], layouts[(li + 1) % layouts.size()],
                        [&](Plane& p, std::mt19937& rng) {
                            for (int y = 0; y < p.rows(); ++y)
                                for (int e = 0; e < p.row_bytes() / 4; ++e) setf(p.row(y), e, sample(rng, vMin, vMax));
                        },
                        seeded.rng, [&](const uint8_t* s, uint8_t* d) { setf(d, 0, model_value(f, getf(s, 0), vMin, vMax)); },
                        vMin, vMax);
                    if (HasFatalFailure()) return;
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
            tgam::Sides sd(f, w, 1);
            for (size_t p = 0; p < sd.src.p.size(); ++p) {
                for (int e = 0; e < n; ++e) {
                    std::uniform_real_distribution<float> u(0.0f, 1.0f);
                    setf(sd.src.p[p].row(0), e, vMin + range * u(seeded.rng));
                }
                sd.dst.p[p].copy_from(sd.src.p[p]);
            }
            ASSERT_EQ(sd.call(f, {w, 1}, vMin, vMax), StatusOk);
            for (size_t p = 0; p < sd.src.p.size(); ++p)
                for (int e = 0; e < n; ++e) {
                    if (f.lay == Lay::AC4 && e % 4 == 3) continue;
                    const float x = getf(sd.src.p[p].row(0), e);
                    const mg::Normalised nm = mg::normalise(f.forward, double_precision(f), x, vMin, range);
                    const double want = mg::textbook(f.forward, x, vMin, range, nm.test);
                    ASSERT_NEAR(getf(sd.dst.p[p].row(0), e), want, 1e-6 * double(range)) << "x " << x << " over [" << vMin << ", " << vMax << "]";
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
        tgam::StatusTable t(f);
        const int ss = t.src_step(), ds = t.dst_step();
        // The range comes before every other check; a NaN range is refused (it
        // would make every value NaN).
        std::vector<kvt::StatusCase> cases = {
            {"vMax equal to vMin", t.call(t.src(), t.dst(), {2, 2}, ss, ds, 1.0f, 1.0f), StatusRangeError},
            {"vMax below vMin", t.call(t.src(), t.dst(), {2, 2}, ss, ds, 1.0f, 0.0f), StatusRangeError},
            {"range before pointers", t.call(nullptr, nullptr, {2, 2}, ss, ds, 1.0f, 1.0f), StatusRangeError},
            {"range before size", t.call(t.src(), t.dst(), {0, 0}, ss, ds, 2.0f, 1.0f), StatusRangeError},
            {"NaN vMin", t.call(t.src(), t.dst(), {2, 2}, ss, ds, nan, 1.0f), StatusRangeError},
            {"NaN vMax", t.call(t.src(), t.dst(), {2, 2}, ss, ds, 0.0f, nan), StatusRangeError},
        };
        for (kvt::StatusCase& c : t.shared_cases()) cases.push_back(std::move(c));
        kvt::expect_statuses(cases);
        EXPECT_TRUE(t.unwritten());
    }
}

}  // namespace
