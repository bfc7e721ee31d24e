// Test images for the colour twist: typed element access over guarded planes
// (unaligned rows included), random fills, rounding-mode control and the
// expected plane bytes from the model.
#pragma once

#include "gray_twist/model_twist.h"
#include "support/runner.h"

#include <xmmintrin.h>

#include <cstring>
#include <memory>
#include <vector>

namespace ttwist {

enum class Lay { C3, AC4, P3 };
inline const char* lay_name(Lay l) { return l == Lay::C3 ? "C3" : l == Lay::AC4 ? "AC4" : "P3"; }
inline int elems(Lay l) { return l == Lay::AC4 ? 4 : l == Lay::C3 ? 3 : 1; }  // per pixel in one plane

template <class T>
T get(const uint8_t* row, int i) {
    T v;
    std::memcpy(&v, row + size_t(i) * sizeof(T), sizeof(T));
    return v;
}
template <class T>
void put(uint8_t* row, int i, T v) {
    std::memcpy(row + size_t(i) * sizeof(T), &v, sizeof(T));
}

// Random element values: every integer value, or floats of mixed magnitude.
template <class T>
T random_value(std::mt19937& rng) {
    if constexpr (std::is_same_v<T, float>) {
        switch (rng() % 4) {
        case 0: return float(int(rng() % 512) - 256);
        case 1: return std::uniform_real_distribution<float>(-1.0f, 1.0f)(rng);
        case 2: return std::uniform_real_distribution<float>(-70000.0f, 70000.0f)(rng);
        default: return std::ldexp(std::uniform_real_distribution<float>(-1.0f, 1.0f)(rng), int(rng() % 60) - 30);
        }
    } else {
        return T(rng());
    }
}

// Fills every element of a plane with random_value.
template <class T>
void fill_values(kvt::Plane& p, std::mt19937& rng) {
    for (int y = 0; y < p.rows(); ++y)
        for (int i = 0; i < p.row_bytes() / int(sizeof(T)); ++i) put<T>(p.row(y), i, random_value<T>(rng));
}

// An image of one layout: one interleaved plane or three planes, each guarded.
template <class T>
struct Image {
    Lay lay;
    int w, h;
    kvt::Planes pl;
    Image(Lay l, int w_, int h_, const kvt::Layout& layout) : lay(l), w(w_), h(h_) {
        const int planes = l == Lay::P3 ? 3 : 1;
        for (int k = 0; k < planes; ++k) pl.add(w * elems(l) * int(sizeof(T)), h, layout);
    }
    // Channel c (0..3) of pixel (x, y).
    uint8_t* row(int c, int y) const { return pl.p[lay == Lay::P3 ? c : 0].row(y); }
    int index(int c, int x) const { return lay == Lay::P3 ? x : x * elems(lay) + c; }
    T at(int c, int x, int y) const { return get<T>(row(c, y), index(c, x)); }
    void fill_random(std::mt19937& rng) {
        for (auto& p : pl.p) fill_values<T>(p, rng);
    }
};

// The model's result of twisting the plane bytes of a w x h source image of one
// layout into the destination's bytes, which hold its previous contents (so an
// AC4 fourth channel keeps its value).
template <class T>
void expected(Lay lay, int w, int h, const kvt::PlaneBytes& src, kvt::PlaneBytes& dst, const float t[3][4]) {
    const int n = elems(lay);
    for (int i = 0; i < w * h; ++i) {
        auto plane = [&](int c) { return size_t(lay == Lay::P3 ? c : 0); };
        auto index = [&](int c) { return lay == Lay::P3 ? i : i * n + c; };
        T s[3], d[3];
        for (int c = 0; c < 3; ++c) s[c] = get<T>(src[plane(c)].data(), index(c));
        mtwist::pixel3<T>(t, s, d);
        for (int c = 0; c < 3; ++c) put<T>(dst[plane(c)].data(), index(c), d[c]);
    }
}

// The rounding-control field of MXCSR: 0 nearest, 0x2000 down, 0x4000 up, 0x6000 toward zero.
inline constexpr uint32_t kModes[4] = {0x0000, 0x2000, 0x4000, 0x6000};
inline const char* mode_name(uint32_t rc) {
    return rc == 0 ? "nearest" : rc == 0x2000 ? "down" : rc == 0x4000 ? "up" : "toward zero";
}

// Sets a rounding mode (and clears the flags) for a scope; restores MXCSR after.
struct Mxcsr {
    uint32_t saved;
    explicit Mxcsr(uint32_t rc) : saved(_mm_getcsr()) { _mm_setcsr((saved & ~0x603Fu) | rc); }
    ~Mxcsr() { _mm_setcsr(saved); }
    static void set_rc(uint32_t rc) { _mm_setcsr((_mm_getcsr() & ~0x6000u) | rc); }
};

}  // namespace ttwist
