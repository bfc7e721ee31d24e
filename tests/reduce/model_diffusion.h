// Reference model of error diffusion (Floyd-Steinberg, Jarvis-Judice-Ninke,
// Stucki), written from the documented rules over a whole channel plane: the
// errors of every processed pixel are kept in a full plane and read back by
// coordinates, zero outside the region.
#pragma once

#include "reduce/model_reduce.h"

#include <functional>

namespace mreduce {

// One channel of a region: element getter by (x, y), result setter.
struct Channel {
    int width, height;
    std::function<Elem(int, int)> get;
    std::function<void(int, int, int64_t)> put;
};

// The error-diffusion noise tables: bounds around the half step S/2.
inline void diffusion_bounds(const PairDesc& p, int L, int noise, float& low, float& high) {
    const float S = sv(p, L).S;
    const float a = float(50 - noise) * S;
    const float b = float(50 + noise) * S;
    low = a / 100.0f;
    high = b / 100.0f;
}

struct ErrPlane {
    int w, h;
    std::vector<float> e;
    ErrPlane(int w_, int h_) : w(w_), h(h_), e(size_t(w_) * size_t(h_), 0.0f) {}
    float at(int x, int y) const { return (x < 0 || x >= w || y < 0) ? 0.0f : e[size_t(y) * size_t(w) + size_t(x)]; }
    void set(int x, int y, float v) { e[size_t(y) * size_t(w) + size_t(x)] = v; }
};

// The quantised element and its error, after the clamps: at or above full scale
// white with no error, below the black bound black with no error.
struct EdResult {
    int64_t out;
    float err;
};
inline EdResult ed_quantise(const PairDesc& p, float v, int L, float t, float blackBound, bool rounding) {
    const float M = p.floatSrc() ? 1.0f : p.src == Kind::U8 ? 255.0f : 65535.0f;
    if (v >= M) return {dst_white(p), 0.0f};
    if (v < blackBound) return {dst_black(p), 0.0f};
    const SV k = sv(p, L);
    const float vv = v * k.V;
    const int64_t kk = int64_t(std::trunc(vv));
    const float q = float(kk) * k.S;
    const float r = v - q;
    const float qq = r > t ? q + k.S : q;
    return {output(p, qq, rounding), v - qq};
}

// A float NaN stores black and passes no error on.
inline float ed_source(const PairDesc& p, const Elem& e) {
    if (p.floatSrc() && std::isnan(e.f)) return -std::numeric_limits<float>::infinity();
    return source_value(p, e);
}

// Floyd-Steinberg. Group B (16s8u and float sources): 5 * above is added before
// above-left, the output rounds, and float sources have the black bound 2^-23.
inline ErrPlane floyd_steinberg(const PairDesc& p, const Channel& ch, int L, const Tables* noise) {
    const bool groupB = p.floatSrc() || (p.src == Kind::S16 && p.dst == Kind::U8);
    const float bound = p.floatSrc() ? 1.1920929e-7f : 0.0f;
    const float half = 0.5f * sv(p, L).S;
    ErrPlane E(ch.width, ch.height);
    for (int y = 0; y < ch.height; ++y)
        for (int x = 0; x < ch.width; ++x) {
            const float ur = 3.0f * E.at(x + 1, y - 1);
            const float u = 5.0f * E.at(x, y - 1);
            const float ul = E.at(x - 1, y - 1);
            const float l = 7.0f * E.at(x - 1, y);
            float d;
            if (groupB) {
                const float a = ur + u;
                const float b = a + ul;
                d = b + l;
            } else {
                const float a = ur + ul;
                const float b = a + u;
                d = b + l;
            }
            const float dd = d * 0.0625f;
            const float v = ed_source(p, ch.get(x, y)) + dd;
            const float t = noise ? noise->at(x, y) : half;
            const EdResult r = ed_quantise(p, v, L, t, bound, groupB);
            E.set(x, y, r.err);
            ch.put(x, y, r.out);
        }
    return E;
}

// Jarvis-Judice-Ninke (ditherType 2) and Stucki (3): rows y-2 and y-1 with five
// taps each and two taps to the left, divided by 48 or 42 as a multiplication.
inline ErrPlane jarvis_stucki(const PairDesc& p, const Channel& ch, int L, int ditherType, const Tables* noise) {
    const bool jj = ditherType == 2;
    const float row2[5] = {1, jj ? 3.0f : 2.0f, jj ? 5.0f : 4.0f, jj ? 3.0f : 2.0f, 1};
    const float row1[5] = {jj ? 3.0f : 2.0f, jj ? 5.0f : 4.0f, jj ? 7.0f : 8.0f, jj ? 5.0f : 4.0f, jj ? 3.0f : 2.0f};
    const float left[2] = {jj ? 5.0f : 4.0f, jj ? 7.0f : 8.0f};
    const float f = jj ? 0.020833334f : 0.023809524f;
    const float half = 0.5f * sv(p, L).S;
    ErrPlane E(ch.width, ch.height);
    for (int y = 0; y < ch.height; ++y)
        for (int x = 0; x < ch.width; ++x) {
            float pk[4];
            for (int k = 0; k < 4; ++k) {
                const float a = row2[k] * E.at(x - 2 + k, y - 2);
                const float b = row1[k] * E.at(x - 2 + k, y - 1);
                pk[k] = a + b;
            }
            const float m0 = left[0] * E.at(x - 2, y);
            const float l0 = m0 + pk[0];
            const float m1 = left[1] * E.at(x - 1, y);
            const float l1 = m1 + pk[1];
            const float s02 = l0 + pk[2];
            const float s13 = l1 + pk[3];
            const float u = s02 + s13;
            const float u1 = u + E.at(x + 2, y - 2);
            const float b4 = row1[4] * E.at(x + 2, y - 1);
            const float u2 = u1 + b4;
            const float err = u2 * f;
            const float v = ed_source(p, ch.get(x, y)) + err;
            const float t = noise ? noise->at(x, y) : half;
            const EdResult r = ed_quantise(p, v, L, t, 0.0f, false);
            E.set(x, y, r.err);
            ch.put(x, y, r.out);
        }
    return E;
}

}  // namespace mreduce
