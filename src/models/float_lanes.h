// Float lanes with the operators of their scalar type: one template of a
// conversion then runs on four floats (or two doubles) and on a single value with
// the same IEEE operations, lane by lane.
#pragma once

#include <immintrin.h>

namespace kvr::models {

template <class S>
struct LaneRegister;
template <>
struct LaneRegister<float> {
    using type = __m128;
    static __m128 splat(float x) { return _mm_set1_ps(x); }
};
template <>
struct LaneRegister<double> {
    using type = __m128d;
    static __m128d splat(double x) { return _mm_set1_pd(x); }
};

// One register of S lanes; a scalar converts to all lanes.
template <class S>
struct Lanes {
    using R = typename LaneRegister<S>::type;
    R v;
    Lanes() = default;
    Lanes(R x) : v(x) {}
    Lanes(S x) : v(LaneRegister<S>::splat(x)) {}
    friend Lanes operator+(Lanes a, Lanes b) { return a.v + b.v; }
    friend Lanes operator-(Lanes a, Lanes b) { return a.v - b.v; }
    friend Lanes operator*(Lanes a, Lanes b) { return a.v * b.v; }
    friend Lanes operator/(Lanes a, Lanes b) { return a.v / b.v; }
};
using F4 = Lanes<float>;   // four float lanes
using D2 = Lanes<double>;  // two double lanes

}  // namespace kvr::models
