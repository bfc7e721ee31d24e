// Reference model of the BT.601 studio-range YCbCr to RGB conversions, written
// from the documented fixed-point forms with their integers restated here. It
// shares no code with the library: products are exact integer products and every
// floor is an explicit floor division.
#pragma once

#include <cstdint>
#include <vector>

namespace myci {

struct Rgb {
    int r, g, b;
    bool operator==(const Rgb& o) const { return r == o.r && g == o.g && b == o.b; }
};

// floor(a / d) for d > 0.
constexpr long long fdiv(long long a, long long d) { return a >= 0 ? a / d : -((-a + d - 1) / d); }
constexpr int clamp8(long long v) { return v < 0 ? 0 : v > 255 ? 255 : int(v); }
// The product of a sample difference and a weight, in 512ths, floored.
constexpr long long m(long long x, long long k) { return fdiv(x * k, 512); }

// ---- Vector (block) forms.
inline Rgb rounded13(int Y, int Cb, int Cr) {
    const long long y = m(Y - 16, 9535), cb = Cb - 128, cr = Cr - 128;
    return {clamp8(fdiv(y + m(cr, 13074) + 8, 16)), clamp8(fdiv(y - m(cr, 6660) - m(cb, 3211) + 8, 16)),
            clamp8(fdiv(y + m(cb, 16523) + 8, 16))};
}
inline Rgb rounded12(int Y, int Cb, int Cr) {
    const long long y = m(Y - 16, 4769), cb = Cb - 128, cr = Cr - 128;
    return {clamp8(fdiv(y + m(cr, 6537) + 4, 8)), clamp8(fdiv(y - m(cb, 1605) - m(cr, 3330) + 4, 8)),
            clamp8(fdiv(y + m(cb, 8263) + 4, 8))};
}
inline Rgb truncating12(int Y, int Cb, int Cr) {
    const long long y = m(Y - 16, 4769), cb = Cb - 128, cr = Cr - 128;
    return {clamp8(fdiv(y + m(cr, 6537), 8)), clamp8(fdiv(y - m(cb, 1605) - m(cr, 3330), 8)),
            clamp8(fdiv(y + m(cb, 8263), 8))};
}
inline Rgb truncating12_4767(int Y, int Cb, int Cr) {
    const long long y = m(Y - 16, 4767), cb = Cb - 128, cr = Cr - 128;
    return {clamp8(fdiv(y + m(cr, 6537), 8)), clamp8(fdiv(y - m(cb, 1605) - m(cr, 3330), 8)),
            clamp8(fdiv(y + m(cb, 8261), 8))};
}
inline Rgb truncating13(int Y, int Cb, int Cr) {
    const long long y = m(Y - 16, 9536), cb = Cb - 128, cr = Cr - 128;
    return {clamp8(fdiv(y + m(cr, 13074), 16)), clamp8(fdiv(y + m(cr, -6660) + m(cb, -3203), 16)),
            clamp8(fdiv(y + m(cb, 16523), 16))};
}
// Raw samples, offsets folded in: the planar 4:2:0 set.
inline Rgb folded12(int Y, int Cb, int Cr) {
    const long long y = m(Y, 4769);
    return {clamp8(fdiv(y + m(Cr, 6537) - 1779, 8)), clamp8(fdiv(y - m(Cb, 1605) - m(Cr, 3330) + 1089, 8)),
            clamp8(fdiv(y + m(Cb, 8263) - 2211, 8))};
}
// Raw samples, offsets folded in: the packed 4:2:2 set.
inline Rgb folded12_4768(int Y, int Cb, int Cr) {
    const long long y = m(Y, 4768);
    return {clamp8(fdiv(y + m(Cr, 6537) - 1783, 8)), clamp8(fdiv(y - m(Cb, 1606) - m(Cr, 3330) + 1085, 8)),
            clamp8(fdiv(y + m(Cb, 8262) - 2214, 8))};
}

// ---- Scalar forms.
struct Q16 {
    long long kY, kRCr, kGCb, kGCr, kBCb;
};
inline Rgb q16(const Q16& k, int Y, int Cb, int Cr, long long round) {
    const long long y = k.kY * (Y - 16), cb = Cb - 128, cr = Cr - 128;
    return {clamp8(fdiv(y + k.kRCr * cr + round, 65536)), clamp8(fdiv(y - k.kGCb * cb - k.kGCr * cr + round, 65536)),
            clamp8(fdiv(y + k.kBCb * cb + round, 65536))};
}
inline constexpr Q16 kSetA{76282, 104593, 25689, 53279, 132184};
inline constexpr Q16 kSetB{76284, 104595, 25690, 53281, 132186};
inline constexpr Q16 kSetC{76294, 104595, 25625, 53281, 132186};
inline Rgb setA(int Y, int Cb, int Cr) { return q16(kSetA, Y, Cb, Cr, 32768); }
inline Rgb setB(int Y, int Cb, int Cr) { return q16(kSetB, Y, Cb, Cr, 32768); }
inline Rgb setC(int Y, int Cb, int Cr) { return q16(kSetC, Y, Cb, Cr, 32768); }
inline Rgb setBTrunc(int Y, int Cb, int Cr) { return q16(kSetB, Y, Cb, Cr, 0); }
inline Rgb rawB(int Y, int Cb, int Cr) {
    const long long y = 76284LL * Y;
    return {clamp8(fdiv(y + 104595LL * Cr - 14608761, 65536)),
            clamp8(fdiv(y - 25690LL * Cb - 53281LL * Cr + 8887730, 65536)),
            clamp8(fdiv(y + 132186LL * Cb - 18140365, 65536))};
}
inline Rgb scalar12(int Y, int Cb, int Cr) {
    const long long y = 4769LL * (Y - 16), cb = Cb - 128, cr = Cr - 128;
    return {clamp8(fdiv(y + 6537 * cr, 4096)), clamp8(fdiv(y - 3330 * cr - 1605 * cb, 4096)),
            clamp8(fdiv(y + 8263 * cb, 4096))};
}

using Form = Rgb (*)(int, int, int);

// ---- Destination writers over dense expected images (rows of width pixels).
struct Dst {
    int bytes;  // 3 or 4
    bool bgr;
    int alpha;  // -1: byte 3 left as it is
};
inline void put(std::vector<uint8_t>& img, const Dst& d, int width, int x, int y, Rgb c) {
    uint8_t* p = img.data() + (size_t(y) * width + x) * d.bytes;
    p[d.bgr ? 2 : 0] = uint8_t(c.r);
    p[1] = uint8_t(c.g);
    p[d.bgr ? 0 : 2] = uint8_t(c.b);
    if (d.bytes == 4 && d.alpha >= 0) p[3] = uint8_t(d.alpha);
}

// ---- Chroma of packed 4:2:2 rows: pixel x of a row of `width` pixels, groups of
// four bytes with Y0 at byte y0 and the first and second chroma bytes at c1, c2.
struct PackedLayout {
    int y0, c1, c2;
    bool c1IsCb;
};
inline constexpr PackedLayout kYCbCr{0, 1, 3, true}, kYCrCb{0, 1, 3, false}, kCbYCr{1, 0, 2, true};
struct Sample {
    int Y, Cb, Cr;
};
inline Sample packed_pixel(const uint8_t* row, int width, const PackedLayout& l, int x) {
    const int g = x / 2;
    const int Y = row[4 * g + l.y0 + 2 * (x % 2)];
    const int first = row[4 * g + l.c1];
    int second;
    if (2 * g + 1 < width) second = row[4 * g + l.c2];  // a whole pair
    else if (g > 0) second = row[4 * (g - 1) + l.c2];   // odd last pixel: the previous pair's
    else second = first;                                // one-pixel row
    return l.c1IsCb ? Sample{Y, first, second} : Sample{Y, second, first};
}

}  // namespace myci
