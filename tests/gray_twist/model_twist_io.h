// Test images for the colour twist: typed element access over guarded planes
// (unaligned rows included), random fills, rounding-mode control and the
// expected-image construction from the model.
#pragma once

#include "gray_twist/model_twist.h"
#include "support/harness.h"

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
    int step() const { return pl.steps[0]; }
    // Channel c (0..3) of pixel (x, y).
    uint8_t* row(int c, int y) const { return pl.p[lay == Lay::P3 ? c : 0].row(y); }
    int index(int c, int x) const { return lay == Lay::P3 ? x : x * elems(lay) + c; }
    T at(int c, int x, int y) const { return get<T>(row(c, y), index(c, x)); }
    void set(int c, int x, int y, T v) { put<T>(row(c, y), index(c, x), v); }
    void fill_random(std::mt19937& rng) {
        for (auto& p : pl.p)
            for (int y = 0; y < h; ++y)
                for (int i = 0; i < p.row_bytes() / int(sizeof(T)); ++i) put<T>(p.row(y), i, random_value<T>(rng));
    }
    std::vector<std::vector<uint8_t>> bytes() const {
        std::vector<std::vector<uint8_t>> v;
        for (auto& p : pl.p) v.push_back(p.bytes());
        return v;
    }
    T* base() const { return reinterpret_cast<T*>(pl.ptrs[0]); }
    T* const* planes() const { return reinterpret_cast<T* const*>(pl.ptrs.data()); }
    const T* const* cplanes() const { return reinterpret_cast<const T* const*>(pl.ptrs.data()); }
};

// The model's result of twisting src into an image holding dst's previous
// contents (so an AC4 fourth channel keeps its value), as plane bytes.
template <class T>
std::vector<std::vector<uint8_t>> expected(const Image<T>& src, const Image<T>& dstBefore, const float t[3][4]) {
    std::vector<std::vector<uint8_t>> out = dstBefore.bytes();
    const int rb = dstBefore.pl.p[0].row_bytes();
    for (int y = 0; y < src.h; ++y)
        for (int x = 0; x < src.w; ++x) {
            const T s[3] = {src.at(0, x, y), src.at(1, x, y), src.at(2, x, y)};
            T d[3];
            mtwist::pixel3<T>(t, s, d);
            for (int c = 0; c < 3; ++c) {
                auto& plane = out[src.lay == Lay::P3 ? c : 0];
                put<T>(plane.data() + size_t(y) * rb, src.index(c, x), d[c]);
            }
        }
    return out;
}

inline ::testing::AssertionResult same_planes(const std::vector<std::vector<uint8_t>>& got,
                                              const std::vector<std::vector<uint8_t>>& want) {
    for (size_t k = 0; k < want.size(); ++k) {
        auto r = kvt::same_bytes(got[k], want[k]);
        if (!r) return ::testing::AssertionFailure() << "plane " << k << ": " << r.message();
    }
    return ::testing::AssertionSuccess();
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
