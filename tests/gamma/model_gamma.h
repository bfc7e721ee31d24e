// Models of the gamma and tone-mapping functions, written from their documented
// rules: the curve tables regenerated at run time, the float gamma in its
// documented operation order, and the per-pixel tone-mapping rule.
#pragma once

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <vector>

namespace mg {

// ---- Curve tables ----
// Entry i: N * curve(i / N) in double with the run-time power function, rounded
// to the nearest float, then to the nearest integer with ties to even.
inline double fwd_curve(double v) { return v < 0.018 ? 4.5 * v : 1.099 * std::pow(v, 0.45) - 0.099; }
inline double inv_curve(double v) { return v < 0.0812 ? v / 4.5 : std::pow((v + 0.099) / 1.099, 1.0 / 0.45); }

inline std::vector<int> table(bool forward, int n) {
    std::vector<int> t(size_t(n) + 1);
    for (int i = 0; i <= n; ++i) {
        const double v = double(i) / n;
        const float f = float(n * (forward ? fwd_curve(v) : inv_curve(v)));
        t[size_t(i)] = int(std::nearbyint(f));  // default mode: nearest, ties to even
    }
    return t;
}

// ---- Float gamma ----
// Constants as the single-precision values nearest the documented numbers.
struct FloatConsts {
    static constexpr float fwdExp = 0.45f, factor = 1.099f, offset = 0.099f, slope = 4.5f, fwdThresh = 0.018f;
    static constexpr float invExp = 2.2222223f, invFactor = 0.90991813f, invSlope = 0.22222222f, invThresh = 0.0812f;
};

// The base a value's power is taken of, and the value its branch tests.
struct Normalised {
    float base;
    double test;
};

// x over [vMin, vMin + range]; doublePrec selects the double normalisation. A
// range whose float reciprocal overflows is normalised in double as well.
inline Normalised normalise(bool forward, bool doublePrec, float x, float vMin, float range) {
    using C = FloatConsts;
    const float d = x - vMin;
    const float rinv = 1.0f / range;
    if (!doublePrec && !std::isinf(rinv)) {
        const float t = d * rinv;
        return {forward ? t : (t + C::offset) * C::invFactor, t};
    }
    const double td = double(d) * (1.0 / double(range));
    return {forward ? float(td) : float((td + double(C::offset)) * double(C::invFactor)), td};
}

// y - vMin from x, the normalisation and the power p of its base; y is that
// plus vMin.
inline float curve_shifted(bool forward, float x, float vMin, float range, const Normalised& n, float p) {
    using C = FloatConsts;
    const float d = x - vMin;
    if (forward) return n.test < double(C::fwdThresh) ? d * C::slope : (p * C::factor - C::offset) * range;
    return n.test < double(C::invThresh) ? d * C::invSlope : p * range;
}

// The textbook value vMin + range * F((x - vMin) / range) in double, on the branch
// that `test` selects (the branch choice at a threshold is the library's).
inline double textbook(bool forward, double x, double vMin, double range, double test) {
    const double t = (x - vMin) / range;
    double c;
    if (forward)
        c = test < double(0.018f) ? 4.5 * t : 1.099 * std::pow(t, 0.45) - 0.099;
    else
        c = test < double(0.0812f) ? t / 4.5 : std::pow((t + 0.099) / 1.099, 1.0 / 0.45);
    return vMin + range * c;
}

// ---- Tone mapping ----
// Truncation toward zero, clamped to 0..255; NaN gives 0.
inline uint8_t clamp_trunc(float p) {
    if (std::isnan(p) || p < 1.0f) return 0;
    if (p >= 255.0f) return 255;
    return uint8_t(int(p));
}

}  // namespace mg
