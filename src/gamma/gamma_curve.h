// The BT.709 transfer curve and the generator of its lookup tables, as constant
// expressions. Self-contained (standard headers only), so every family that
// applies the curve to table data builds its table from this one rule.
//
//   forward F(v) = 4.5 v                          for v < 0.018
//                = 1.099 v^0.45 - 0.099           otherwise
//   inverse G(v) = v / 4.5                        for v < 0.0812
//                = ((v + 0.099) / 1.099)^(1/0.45) otherwise
//
// The inverse threshold is 0.0812, above the point where the two inverse segments
// meet, so the inverse curve steps down slightly where its power segment begins;
// the tables keep that step.
//
// Entry i of an N-entry-scale table is N * F(i / N) (or G) in double precision,
// rounded to the nearest float, then to the nearest integer with ties to even.
// The float step matters: a product within half a float unit of k + 0.5 becomes
// k + 0.5 and goes to the even neighbour. The compiler evaluates std::pow in these
// constant expressions (g++ folds it correctly rounded); no product lies near
// enough to a float rounding boundary for a faithfully rounded power to differ.
#pragma once

#include <array>
#include <cmath>
#include <cstdint>

namespace kvr::gamma {

enum class Curve { Forward, Inverse };

constexpr double curve(Curve c, double v) {
    if (c == Curve::Forward) return v < 0.018 ? 4.5 * v : 1.099 * std::pow(v, 0.45) - 0.099;
    return v < 0.0812 ? v / 4.5 : std::pow((v + 0.099) / 1.099, 1.0 / 0.45);
}

// A non-negative float rounded to the nearest integer, ties to even.
constexpr int64_t round_half_even(float f) {
    const int64_t k = int64_t(f);  // f >= 0: truncation is the floor
    const float frac = f - float(k);
    return (frac > 0.5f || (frac == 0.5f && (k & 1))) ? k + 1 : k;
}

// The table of curve c for values 0..N, entries of type T.
template <class T, int N>
constexpr std::array<T, N + 1> curve_table(Curve c) {
    std::array<T, N + 1> t{};
    for (int i = 0; i <= N; ++i) {
        const double v = double(i) / N;
        t[i] = T(round_half_even(float(N * curve(c, v))));
    }
    return t;
}

}  // namespace kvr::gamma
