// Reference model of the BT.709 conversions: every arithmetic form restated from
// its formulas, one pixel (or pair, or 2x2 block) at a time, and the column rules
// that say which form each column takes. Images are row-major byte vectors; the
// model writes only what the conversion writes, into a copy of the destination.
#pragma once

#include <cstdint>
#include <vector>

namespace m709 {

// Integer part toward minus infinity of a / d (d > 0).
constexpr int64_t fdiv(int64_t a, int64_t d) { return a >= 0 ? a / d : -((-a + d - 1) / d); }
constexpr int sat(int64_t v) { return v < 0 ? 0 : v > 255 ? 255 : int(v); }
constexpr int clip(int64_t v) { return v < 1 ? 1 : v > 254 ? 254 : int(v); }

enum class G { Neg, Sub };  // negative-coefficient or subtracted combination

struct Img {
    int w = 0, h = 0, ch = 1;  // ch bytes per pixel
    std::vector<uint8_t> px;
    Img() = default;
    Img(int w_, int h_, int ch_, uint8_t fill = 0) : w(w_), h(h_), ch(ch_), px(size_t(w_) * h_ * ch_, fill) {}
    uint8_t& at(int x, int y, int c = 0) { return px[(size_t(y) * w + x) * ch + c]; }
    uint8_t at(int x, int y, int c = 0) const { return px[(size_t(y) * w + x) * ch + c]; }
};

// ---------------------------------------------------------------- 709CSC forward
namespace csc {
inline int ey(int r, int g, int b) { return int((11993LL * r + 40239LL * g + 4063LL * b + 1081344) >> 16); }
inline int ecb(int sb, int sg, int sr) { return int((28770LL * sb - 22151LL * sg - 6619LL * sr + 33587200) >> 18); }
inline int ecr(int sb, int sg, int sr) { return int((28770LL * sr - 26149LL * sg - 2621LL * sb + 33587200) >> 18); }
inline int by(int r, int g, int b) { return (5997 * r / 256 + 20120 * g / 256 + 2032 * b / 256 + 2112) >> 7; }
inline int bcb(int sb, int sg, int sr) {
    return (28770 * sb / 2048 - 6619 * sr / 2048 - 22151 * sg / 2048 + 16400) >> 7;
}
inline int bcr(int sb, int sg, int sr) {
    return (28770 * sr / 2048 - 26149 * sg / 2048 - 2621 * sb / 2048 + 16400) >> 7;
}
}  // namespace csc

// ---------------------------------------------------------------- 709CSC inverse
namespace csci {
inline void exact(int Y, int Cb, int Cr, int& b, int& g, int& r) {
    const int64_t y = 76284LL * (Y - 16), cb = Cb - 128, cr = Cr - 128;
    r = sat(fdiv(y + 117506 * cr + 32768, 65536));
    g = sat(fdiv(y - 13959 * cb - 34996 * cr + 32768, 65536));
    b = sat(fdiv(y + 138609 * cb + 32768, 65536));
}
inline void block(G form, int Y, int Cb, int Cr, int& b, int& g, int& r) {
    const int64_t y4 = fdiv((Y - 16) * 9535LL, 512), cb = Cb - 128, cr = Cr - 128;
    b = sat(fdiv(y4 + fdiv(cb * 17326, 512) + 8, 16));
    r = sat(fdiv(y4 + fdiv(cr * 14688, 512) + 8, 16));
    if (form == G::Neg) g = sat(fdiv(y4 + fdiv(cb * -1745, 512) + fdiv(cr * -4375, 512) + 8, 16));
    else g = sat(fdiv(y4 - fdiv(cb * 1745, 512) - fdiv(cr * 4375, 512) + 8, 16));
}
}  // namespace csci

// ---------------------------------------------------------------- 709HDTV forward
namespace hdtv {
inline int ey(int r, int g, int b) { return clip((4719LL * b + 46858LL * g + 13959LL * r + 32768) >> 16); }
inline int ecb2(int sb, int sg, int sr) {
    return clip(fdiv(33489LL * sb - 25821LL * sg - 7668LL * sr + 16842752, 1 << 17));
}
inline int ecr2(int sb, int sg, int sr) {
    return clip(fdiv(33489LL * sr - 30409LL * sg - 3080LL * sb + 16842750, 1 << 17));
}
inline int ecb1(int b, int g, int r) { return clip(fdiv(33489LL * b - 25821LL * g - 7668LL * r + 8421376, 1 << 16)); }
inline int ecb4(int sb, int sg, int sr) {
    return clip(fdiv(33489LL * sb - 25821LL * sg - 7668LL * sr + 33587200, 1 << 18));
}
inline int ecr4(int sb, int sg, int sr) {
    return clip(fdiv(33489LL * sr - 30409LL * sg - 3080LL * sb + 33587200, 1 << 18));
}
inline int by(int r, int g, int b) { return clip(fdiv(6980 * r / 256 + 23429 * g / 256 + 2359 * b / 256 + 64, 128)); }
// d = 1024 for pairs, 2048 for blocks.
inline int bcb(G f, int d, int sb, int sg, int sr) {
    const int64_t v = f == G::Sub ? fdiv(16744LL * sb, d) - fdiv(3834LL * sr, d) - fdiv(12911LL * sg, d)
                                  : fdiv(16744LL * sb, d) + fdiv(-3834LL * sr, d) + fdiv(-12911LL * sg, d);
    return clip(fdiv(v + 8224, 64));
}
inline int bcr(G f, int d, int sb, int sg, int sr) {
    const int64_t v = f == G::Sub ? fdiv(16744LL * sr, d) - fdiv(15204LL * sg, d) - fdiv(1540LL * sb, d)
                                  : fdiv(16744LL * sr, d) + fdiv(-15204LL * sg, d) + fdiv(-1540LL * sb, d);
    return clip(fdiv(v + 8224, 64));
}
}  // namespace hdtv

// ---------------------------------------------------------------- 709HDTV inverse
namespace hdtvi {
inline void exact(int Y, int Cb, int Cr, int& b, int& g, int& r) {
    const int64_t y = int64_t(Y) * 65536, cb = Cb - 128, cr = Cr - 128;
    r = sat(fdiv(y + 100925 * cr + 32768, 65536));
    g = sat(fdiv(y - 11993 * cb - 30081 * cr + 32768, 65536));
    b = sat(fdiv(y + 119013 * cb + 32768, 65536));
}
inline void block(G form, int Y, int Cb, int Cr, int& b, int& g, int& r) {
    const int64_t y4 = 16 * Y, cb = Cb - 128, cr = Cr - 128;
    b = sat(fdiv(y4 + fdiv(cb * 14877, 512) + 8, 16));
    r = sat(fdiv(y4 + fdiv(cr * 12616, 512) + 8, 16));
    if (form == G::Neg) g = sat(fdiv(y4 + fdiv(cr * -3760, 512) + fdiv(cb * -1499, 512) + 8, 16));
    else g = sat(fdiv(y4 - fdiv(cr * 3760, 512) - fdiv(cb * 1499, 512) + 8, 16));
}
}  // namespace hdtvi

// ---------------------------------------------------------------- column rules
// Planar 4:2:0 forward: 16 floor(W/16), then 4 more when W mod 8 >= 4.
inline int cols_planar420(int w) { return 16 * (w / 16) + (w % 8 >= 4 ? 4 : 0); }
// Semi-planar 4:2:0 forward: 16 floor(W/16), then 8 more when W mod 16 >= 8.
inline int cols_semi420(int w) { return 16 * (w / 16) + (w % 16 >= 8 ? 8 : 0); }
// Three-byte 4:2:2 forward: 32 floor(W/32), then 8 more when W mod 16 >= 8.
inline int cols_c3_422(int w) { return 32 * (w / 32) + (w % 16 >= 8 ? 8 : 0); }
inline int cols_by8(int w) { return 8 * (w / 8); }

// ---------------------------------------------------------------- compositions

// The luma and block chroma of one arithmetic (r, g, b for luma; block sums for chroma).
struct Fwd420Form {
    int (*y)(int r, int g, int b);
    int (*cb)(int sb, int sg, int sr);
    int (*cr)(int sb, int sg, int sr);
};

// B, G, R source (ch 3 or 4) to 4:2:0: columns below blockCols take the block form,
// the rest below the even width the exact one. Y is W x H; Cb and Cr are W/2 x H/2
// planes (or one interleaved plane of W/2 pairs when cr is null).
inline void fwd420(const Img& s, int blockCols, const Fwd420Form& blk, const Fwd420Form& ex, Img& y, Img& cb, Img* cr) {
    for (int i = 0; i < s.h / 2; ++i)
        for (int j = 0; j < s.w / 2; ++j) {
            const Fwd420Form& f = 2 * j < blockCols ? blk : ex;
            int sb = 0, sg = 0, sr = 0;
            for (int k = 0; k < 4; ++k) {
                const int x = 2 * j + (k & 1), yy = 2 * i + (k >> 1);
                const int b = s.at(x, yy, 0), g = s.at(x, yy, 1), r = s.at(x, yy, 2);
                y.at(x, yy) = uint8_t(f.y(r, g, b));
                sb += b, sg += g, sr += r;
            }
            const int u = f.cb(sb, sg, sr), v = f.cr(sb, sg, sr);
            if (cr) {
                cb.at(j, i) = uint8_t(u);
                cr->at(j, i) = uint8_t(v);
            } else {
                cb.at(2 * j, i) = uint8_t(u);
                cb.at(2 * j + 1, i) = uint8_t(v);
            }
        }
}

// Studio range.
inline void csc_fwd420(const Img& s, int blockCols, Img& y, Img& cb, Img* cr) {
    fwd420(s, blockCols, {csc::by, csc::bcb, csc::bcr}, {csc::ey, csc::ecb, csc::ecr}, y, cb, cr);
}

// Full-range luma, B, G, R, unused source, planar (subtracted block chroma).
inline void hdtv_fwd420(const Img& s, Img& y, Img& cb, Img& cr) {
    const Fwd420Form blk = {hdtv::by, [](int sb, int sg, int sr) { return hdtv::bcb(G::Sub, 2048, sb, sg, sr); },
                            [](int sb, int sg, int sr) { return hdtv::bcr(G::Sub, 2048, sb, sg, sr); }};
    fwd420(s, cols_planar420(s.w), blk, {hdtv::ey, hdtv::ecb4, hdtv::ecr4}, y, cb, &cr);
}

// B, G, R source to Cb, Y0, Cr, Y1 rows of 2W bytes (d.ch = 1, d.w = 2W).
inline void hdtv_fwd422(const Img& s, int blockCols, G form, Img& d) {
    for (int yy = 0; yy < s.h; ++yy) {
        for (int j = 0; 2 * j + 1 < s.w; ++j) {
            const int x = 2 * j;
            const bool blk = x < blockCols;
            const int b0 = s.at(x, yy, 0), g0 = s.at(x, yy, 1), r0 = s.at(x, yy, 2);
            const int b1 = s.at(x + 1, yy, 0), g1 = s.at(x + 1, yy, 1), r1 = s.at(x + 1, yy, 2);
            const int sb = b0 + b1, sg = g0 + g1, sr = r0 + r1;
            d.at(2 * x, yy) = uint8_t(blk ? hdtv::bcb(form, 1024, sb, sg, sr) : hdtv::ecb2(sb, sg, sr));
            d.at(2 * x + 1, yy) = uint8_t(blk ? hdtv::by(r0, g0, b0) : hdtv::ey(r0, g0, b0));
            d.at(2 * x + 2, yy) = uint8_t(blk ? hdtv::bcr(form, 1024, sb, sg, sr) : hdtv::ecr2(sb, sg, sr));
            d.at(2 * x + 3, yy) = uint8_t(blk ? hdtv::by(r1, g1, b1) : hdtv::ey(r1, g1, b1));
        }
        if (s.w % 2) {
            const int x = s.w - 1;
            const int b = s.at(x, yy, 0), g = s.at(x, yy, 1), r = s.at(x, yy, 2);
            d.at(2 * x, yy) = uint8_t(hdtv::ecb1(b, g, r));
            d.at(2 * x + 1, yy) = uint8_t(hdtv::ey(r, g, b));
        }
    }
}

inline void put(Img& d, int x, int yy, int b, int g, int r, int alpha) {
    d.at(x, yy, 0) = uint8_t(b);
    d.at(x, yy, 1) = uint8_t(g);
    d.at(x, yy, 2) = uint8_t(r);
    if (d.ch == 4) d.at(x, yy, 3) = uint8_t(alpha);
}

using PixelFn = void (*)(int, int, int, int&, int&, int&);

// Planar 4:2:0 to interleaved B, G, R (d.ch 3 or 4): columns below 8 floor(W/8) in
// the block form, the rest below the even width exact.
inline void inv420(bool hdtvSet, G form, const Img& y, const Img& cb, const Img& cr, Img& d, int alpha) {
    const int blockCols = cols_by8(d.w);
    for (int i = 0; i < d.h / 2; ++i)
        for (int j = 0; j < d.w / 2; ++j)
            for (int k = 0; k < 4; ++k) {
                const int x = 2 * j + (k & 1), yy = 2 * i + (k >> 1);
                int b, g, r;
                const int Y = y.at(x, yy), U = cb.at(j, i), V = cr.at(j, i);
                if (x < blockCols) (hdtvSet ? hdtvi::block : csci::block)(form, Y, U, V, b, g, r);
                else (hdtvSet ? hdtvi::exact : csci::exact)(Y, U, V, b, g, r);
                put(d, x, yy, b, g, r, alpha);
            }
}

// Planar 4:4:4 studio range to B, G, R: every pixel in the block form.
inline void csc_inv444(G form, const Img& y, const Img& cb, const Img& cr, Img& d, int alpha) {
    for (int yy = 0; yy < d.h; ++yy)
        for (int x = 0; x < d.w; ++x) {
            int b, g, r;
            csci::block(form, y.at(x, yy), cb.at(x, yy), cr.at(x, yy), b, g, r);
            put(d, x, yy, b, g, r, alpha);
        }
}

// Cb, Y0, Cr, Y1 rows (s.w = 2W bytes, or 4 bytes for W = 1) to B, G, R.
inline void hdtv_inv422(const Img& s, Img& d, int alpha) {
    const int W = d.w, blockCols = cols_by8(W);
    for (int yy = 0; yy < d.h; ++yy) {
        for (int x = 0; x + 1 < W; x += 2) {
            const int U = s.at(2 * x, yy), V = s.at(2 * x + 2, yy);
            for (int k = 0; k < 2; ++k) {
                int b, g, r;
                const int Y = s.at(2 * x + 1 + 2 * k, yy);
                if (x < blockCols) hdtvi::block(G::Neg, Y, U, V, b, g, r);
                else hdtvi::exact(Y, U, V, b, g, r);
                put(d, x + k, yy, b, g, r, alpha);
            }
        }
        if (W % 2) {
            // The last pixel: its own Cb; the Cr of the pair before it, or its Cb
            // again when the row has one pixel.
            const int x = W - 1;
            const int V = W == 1 ? s.at(0, yy) : s.at(2 * W - 4, yy);
            int b, g, r;
            hdtvi::exact(s.at(2 * x + 1, yy), s.at(2 * x, yy), V, b, g, r);
            put(d, x, yy, b, g, r, alpha);
        }
    }
}

}  // namespace m709
