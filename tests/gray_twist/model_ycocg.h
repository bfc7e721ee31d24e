// Reference model of YCoCg and YCoCg-R in both directions and of the 8-bit
// offset pair, per pixel, written from the documented formulas.
#pragma once

#include <cstdint>

namespace mycocg {

// Arithmetic right shift: division by 2^n rounding toward minus infinity.
inline int64_t asr(int64_t v, int n) {
    const int64_t d = int64_t(1) << n;
    return v >= 0 ? v / d : -((-v + d - 1) / d);
}
// The signed 16-bit value with the same low 16 bits.
inline int64_t wrap16(int64_t v) {
    const int64_t m = ((v % 65536) + 65536) % 65536;
    return m >= 32768 ? m - 65536 : m;
}
inline int64_t sat(int64_t v, int64_t lo, int64_t hi) { return v < lo ? lo : v > hi ? hi : v; }

struct Three {
    int64_t a, b, c;  // Y, Co, Cg or B, G, R
    bool operator==(const Three&) const = default;
};

enum class Form { U8S16, S16S32, S16 };  // forward source/plane types; inverse plane/pixel types below

// Forward YCoCg: Y = (R + 2G + B + 2) >> 2, Co = (R - B + 1) >> 1, Cg = (2G - R - B + 2) >> 2;
// the 16s form saturates each plane value to 16 bits.
inline Three fwd_ycocg(Form f, int64_t b, int64_t g, int64_t r) {
    Three o{asr(r + 2 * g + b + 2, 2), asr(r - b + 1, 1), asr(2 * g - r - b + 2, 2)};
    if (f == Form::S16) o = {sat(o.a, -32768, 32767), sat(o.b, -32768, 32767), sat(o.c, -32768, 32767)};
    return o;
}
// Forward YCoCg-R: Co = R - B, t = B + (Co >> 1), Cg = G - t, Y = t + (Cg >> 1);
// exact, or with every step reduced to 16 bits in the 16s form.
inline Three fwd_rev(Form f, int64_t b, int64_t g, int64_t r) {
    auto w = [f](int64_t v) { return f == Form::S16 ? wrap16(v) : v; };
    const int64_t co = w(r - b), t = w(b + asr(co, 1)), cg = w(g - t), y = w(t + asr(cg, 1));
    return {y, co, cg};
}

enum class Inv { S16U8, S16, S32S16 };

// Inverse YCoCg: t = Y - Cg, G = Y + Cg, R = t + Co, B = t - Co.
// Inverse YCoCg-R: t = Y - (Cg >> 1), G = Cg + t, B = t - (Co >> 1), R = B + Co.
// 16-bit planes: every step reduced to 16 bits; 32-bit planes: 32-bit steps and
// the results reduced to 16 bits; 8-bit pixels clamp the 16-bit results.
inline Three inv(Inv f, bool rev, int64_t y, int64_t co, int64_t cg) {
    const bool p16 = f != Inv::S32S16;
    auto w = [p16](int64_t v) { return p16 ? wrap16(v) : v; };
    int64_t b, g, r;
    if (!rev) {
        const int64_t t = w(y - cg);
        g = w(y + cg), r = w(t + co), b = w(t - co);
    } else {
        const int64_t t = w(y - asr(cg, 1));
        g = w(cg + t), b = w(t - asr(co, 1)), r = w(b + co);
    }
    b = wrap16(b), g = wrap16(g), r = wrap16(r);
    if (f == Inv::S16U8) b = sat(b, 0, 255), g = sat(g, 0, 255), r = sat(r, 0, 255);
    return {b, g, r};
}

// The 8-bit pair with chroma offset by 128 (R, G, B order), each value clamped to 0..255.
inline Three fwd_offset(int r, int g, int b) {
    return {sat(asr(r + 2 * g + b + 2, 2), 0, 255), sat(asr(r - b + 1, 1) + 128, 0, 255),
            sat(asr(2 * g - r - b + 2, 2) + 128, 0, 255)};
}
inline Three inv_offset(int y, int co, int cg) {  // returns R, G, B
    return {sat(y + co - cg, 0, 255), sat(y + cg - 128, 0, 255), sat(y - co - cg + 256, 0, 255)};
}

}  // namespace mycocg
