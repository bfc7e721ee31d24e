// Reference model of bit-depth reduction, written from the documented rules:
// one element at a time, every operation a separate single-precision step.
// A pair is described at run time (source kind, destination kind), not by the
// library's templates.
#pragma once

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

namespace mreduce {

enum class Kind { U8, U16, S16, F32 };

struct PairDesc {
    const char* name;
    Kind src, dst;
    bool floatSrc() const { return src == Kind::F32; }
    bool dst8() const { return dst == Kind::U8; }
    int srcSize() const { return src == Kind::U8 ? 1 : src == Kind::F32 ? 4 : 2; }
    int dstSize() const { return dst == Kind::U8 ? 1 : 2; }
    int maxLevels() const { return dst8() ? 256 : 65536; }
};

inline const std::vector<PairDesc>& pairs() {
    static const std::vector<PairDesc> p = {
        {"8u", Kind::U8, Kind::U8},        {"16u", Kind::U16, Kind::U16},     {"16s", Kind::S16, Kind::S16},
        {"16u8u", Kind::U16, Kind::U8},    {"16s8u", Kind::S16, Kind::U8},    {"32f8u", Kind::F32, Kind::U8},
        {"32f16u", Kind::F32, Kind::U16},  {"32f16s", Kind::F32, Kind::S16},
    };
    return p;
}

// A source element: the integer value, or the float.
struct Elem {
    int64_t i = 0;
    float f = 0;
};

// Destination limits, as stored values (16s stores unsigned - 32768).
inline int64_t dst_black(const PairDesc& p) { return p.dst == Kind::S16 ? -32768 : 0; }
inline int64_t dst_white(const PairDesc& p) { return p.dst == Kind::U8 ? 255 : p.dst == Kind::U16 ? 65535 : 32767; }

// trunc toward zero into a signed 32-bit integer; reports values outside the range.
struct Trunc {
    int64_t v;
    int over;  // +1 above the range, -1 below or NaN-free negative overflow, 0 fits
};
inline Trunc trunc32(float f) {
    if (f >= 2147483648.0f) return {0, +1};
    if (f < -2147483648.0f) return {0, -1};
    return {int64_t(std::trunc(f)), 0};
}
inline int64_t clampi(int64_t v, int64_t lo, int64_t hi) { return v < lo ? lo : v > hi ? hi : v; }

// Handling that the documented rules leave open, fixed for a sound result:
// NaN and -inf store black, +inf stores white; a conversion that overflows the
// 32-bit range stores white when the value is above it and black below.
struct Special {
    bool hit = false;
    int64_t value = 0;
};
inline Special float_special(const PairDesc& p, const Elem& e) {
    if (!p.floatSrc()) return {};
    if (std::isnan(e.f) || e.f == -std::numeric_limits<float>::infinity()) return {true, dst_black(p)};
    if (e.f == std::numeric_limits<float>::infinity()) return {true, dst_white(p)};
    return {};
}

// ---- Quantisation without dithering: normalised values ----
inline int64_t no_dither(const PairDesc& p, const Elem& e, int L) {
    const Special sp = float_special(p, e);
    if (sp.hit) return sp.value;
    const float R8 = 0.003921568859f, R16 = 1.5259021893e-05f;
    float x;
    switch (p.src) {
        case Kind::U8: x = float(e.i) * R8; break;
        case Kind::U16: x = float(e.i) * R16; break;
        case Kind::S16: x = float(e.i + 32768) * R16; break;
        default: x = e.f;
    }
    const float Lf = float(L);
    const float U = 1.0f / Lf;
    const float H = 0.5f / Lf;
    const float kx = Lf * x;
    const Trunc k = trunc32(kx);
    if (k.over) return k.over > 0 ? dst_white(p) : dst_black(p);
    const float q = float(k.v) * U;
    const float r = x - q;
    const float qq = r > H ? q + U : q;
    const float full = p.dst8() ? 255.0f : 65535.0f;
    const float scaled = qq * full;
    const Trunc o = trunc32(scaled);
    if (o.over) return o.over > 0 ? dst_white(p) : dst_black(p);
    const int64_t u = clampi(o.v, 0, p.dst8() ? 255 : 65535);
    return p.dst == Kind::S16 ? u - 32768 : u;
}

// ---- Dithering methods: level step S and inverse V in source units ----
struct SV {
    float S, V;
};
inline SV sv(const PairDesc& p, int L) {
    const float l = float(L);
    if (p.floatSrc()) return {1.0f / l, l};
    if (p.src == Kind::U8) return {255.0f / l, l / 255.0f};
    return {65535.0f / l, l / 65535.0f};
}
inline float source_value(const PairDesc& p, const Elem& e) {
    if (p.floatSrc()) return e.f;
    if (p.src == Kind::S16) return float(e.i + 32768);
    return float(e.i);
}

// The stored element of a level q' (source units), truncating or rounding form.
inline int64_t output(const PairDesc& p, float qq, bool rounding) {
    if (p.floatSrc()) {
        const float full = p.dst8() ? 255.0f : 65535.0f;
        float sc = qq * full;
        if (rounding) sc = sc + 0.5f;
        const Trunc t = trunc32(sc);
        if (t.over) return t.over > 0 ? dst_white(p) : dst_black(p);
        const int64_t u = clampi(t.v, 0, p.dst8() ? 255 : 65535);
        return p.dst == Kind::S16 ? u - 32768 : u;
    }
    const float v = rounding ? qq + 0.5f : qq;
    const int64_t t = trunc32(v).v;  // integer sources stay far inside the range
    if (p.dst8()) {
        // 8-bit sources store the level, 16-bit ones its high byte
        const int64_t b = p.src == Kind::U8 ? t : (t >> 8);
        return clampi(b, 0, 255);
    }
    const int64_t u = clampi(t, 0, 65535);
    return p.dst == Kind::S16 ? u - 32768 : u;
}

// One element with value s and threshold t: level below, or next one up when the
// remainder exceeds t. Returns q' (or an overflow marker through `over`).
inline float level(float s, float t, SV k, int& over) {
    const float sv_ = s * k.V;
    const Trunc kk = trunc32(sv_);
    over = kk.over;
    const float q = float(kk.v) * k.S;
    const float r = s - q;
    if (t < r) return q + k.S;
    return q;
}

inline const float kBayer[4][4] = {
    {0.0f, 8.0f / 15.0f, 2.0f / 15.0f, 10.0f / 15.0f},
    {12.0f / 15.0f, 4.0f / 15.0f, 14.0f / 15.0f, 6.0f / 15.0f},
    {3.0f / 15.0f, 11.0f / 15.0f, 1.0f / 15.0f, 9.0f / 15.0f},
    {1.0f, 7.0f / 15.0f, 13.0f / 15.0f, 5.0f / 15.0f},
};

inline int64_t with_threshold(const PairDesc& p, const Elem& e, int L, float t, bool rounding) {
    const Special sp = float_special(p, e);
    if (sp.hit) return sp.value;
    const SV k = sv(p, L);
    int over = 0;
    const float qq = level(source_value(p, e), t, k, over);
    if (over) return over > 0 ? dst_white(p) : dst_black(p);
    return output(p, qq, rounding);
}

// Ordered dither without noise: threshold fl(B[y mod 4][x mod 4] * S), truncating.
inline int64_t ordered(const PairDesc& p, const Elem& e, int L, int x, int y) {
    const float t = kBayer[y % 4][x % 4] * sv(p, L).S;
    return with_threshold(p, e, L, t, false);
}

// The noise tables as the documented generator calls draw them.
struct Tables {
    std::vector<float> value;
    std::vector<int16_t> index;
    float at(int64_t x, int64_t y) const {
        const uint32_t s = uint32_t(int32_t(index[size_t(x % 1024)])) + uint32_t(2 * y) + uint32_t(x);
        return value[s % 1024];
    }
};

// Ordered dither with noise: threshold fl(fl(n + B) * S); the 16s8u and float
// pairs round in C1, C3 and AC4.
inline bool ordered_noise_rounds(const PairDesc& p, bool c4) {
    return !c4 && (p.src == Kind::F32 || (p.src == Kind::S16 && p.dst == Kind::U8));
}
inline int64_t ordered_noise(const PairDesc& p, const Elem& e, int L, int x, int y, const Tables& tb, bool c4) {
    const float n = tb.at(x, y);
    const float nb = n + kBayer[y % 4][x % 4];
    const float t = nb * sv(p, L).S;
    return with_threshold(p, e, L, t, ordered_noise_rounds(p, c4));
}

}  // namespace mreduce
