// Reference model of the byte-moving chroma conversions, written from the
// documented sample mappings: decode the source layout into luma and chroma
// arrays of its sampling, re-sample the chroma, encode into the destination
// layout. Only the bytes of the reduced region are written.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace mchroma {

using std::size_t;

enum class Samp { S422, S420, S411 };
enum class Lay {
    C2_YCbCr,  // Y0 Cb Y1 Cr
    C2_CbYCr,  // Cb Y0 Cr Y1
    C2_YCrCb,  // Y0 Cr Y1 Cb
    P2_CbCr,   // luma plane + interleaved Cb, Cr
    P2_CrCb,   // luma plane + interleaved Cr, Cb
    P3_YCbCr,  // planes Y, Cb, Cr
    P3_YCrCb,  // planes Y, Cr, Cb
    C1_Gray,   // luma only
};
struct Format {
    Samp s;
    Lay l;
};

inline bool packed(Lay l) { return l == Lay::C2_YCbCr || l == Lay::C2_CbYCr || l == Lay::C2_YCrCb; }
inline int plane_count(Lay l) {
    if (packed(l) || l == Lay::C1_Gray) return 1;
    return (l == Lay::P2_CbCr || l == Lay::P2_CrCb) ? 2 : 3;
}

// Chroma samples per row and chroma rows of a w x h image (rounded up, so that
// planes allocated for an odd caller size hold the partial block).
inline int cw(Samp s, int w) { return s == Samp::S411 ? (w + 3) / 4 : (w + 1) / 2; }
inline int ch(Samp s, int h) { return s == Samp::S420 ? (h + 1) / 2 : h; }

// Bytes per row and rows of plane i of a format for a w x h image.
inline void plane_geometry(Format f, int i, int w, int h, int& rowBytes, int& rows) {
    if (packed(f.l)) { rowBytes = 4 * ((w + 1) / 2); rows = h; return; }
    if (i == 0) { rowBytes = w; rows = h; return; }
    rows = ch(f.s, h);
    rowBytes = plane_count(f.l) == 2 ? 2 * cw(f.s, w) : cw(f.s, w);
}

// Plane access: base pointers and steps as the library gets them.
struct View {
    uint8_t* p[3] = {};
    long s[3] = {};
    uint8_t& at(int i, int r, int x) const { return p[i][long(r) * s[i] + x]; }
};

// Luma and chroma of one image in its sampling: W x H luma, Cb/Cr rows x cols.
struct Canon {
    int W = 0, H = 0;
    Samp s = Samp::S422;
    std::vector<uint8_t> Y, Cb, Cr;
    int cols() const { return s == Samp::S411 ? W / 4 : W / 2; }
    int rows() const { return s == Samp::S420 ? H / 2 : H; }
    uint8_t& y(int r, int x) { return Y[size_t(r) * W + x]; }
    uint8_t& c(int which, int r, int j) { return (which ? Cr : Cb)[size_t(r) * cols() + j]; }
};

// Positions of Y0, Cb, Y1, Cr in a packed pixel pair.
inline void c2_offsets(Lay l, int& y0, int& cb, int& y1, int& cr) {
    switch (l) {
    case Lay::C2_YCbCr: y0 = 0; cb = 1; y1 = 2; cr = 3; break;
    case Lay::C2_CbYCr: cb = 0; y0 = 1; cr = 2; y1 = 3; break;
    default: y0 = 0; cr = 1; y1 = 2; cb = 3; break;  // C2_YCrCb
    }
}

inline Canon decode(Format f, const View& v, int W, int H) {
    Canon c;
    c.W = W; c.H = H; c.s = f.s;
    c.Y.assign(size_t(W) * H, 0);
    c.Cb.assign(size_t(c.cols()) * c.rows(), 0);
    c.Cr = c.Cb;
    for (int r = 0; r < H; ++r) {
        if (packed(f.l)) {
            int y0, cb, y1, cr;
            c2_offsets(f.l, y0, cb, y1, cr);
            for (int j = 0; j < W / 2; ++j) {
                c.y(r, 2 * j) = v.at(0, r, 4 * j + y0);
                c.y(r, 2 * j + 1) = v.at(0, r, 4 * j + y1);
                c.c(0, r, j) = v.at(0, r, 4 * j + cb);  // packed sides are 4:2:2
                c.c(1, r, j) = v.at(0, r, 4 * j + cr);
            }
            if (W & 1) c.y(r, W - 1) = v.at(0, r, 4 * (W / 2) + y0);  // odd width: the last luma byte
        } else {
            for (int x = 0; x < W; ++x) c.y(r, x) = v.at(0, r, x);
        }
    }
    if (packed(f.l)) return c;
    for (int r = 0; r < c.rows(); ++r)
        for (int j = 0; j < c.cols(); ++j) {
            switch (f.l) {
            case Lay::P2_CbCr: c.c(0, r, j) = v.at(1, r, 2 * j); c.c(1, r, j) = v.at(1, r, 2 * j + 1); break;
            case Lay::P2_CrCb: c.c(1, r, j) = v.at(1, r, 2 * j); c.c(0, r, j) = v.at(1, r, 2 * j + 1); break;
            case Lay::P3_YCbCr: c.c(0, r, j) = v.at(1, r, j); c.c(1, r, j) = v.at(2, r, j); break;
            default: c.c(1, r, j) = v.at(1, r, j); c.c(0, r, j) = v.at(2, r, j); break;  // P3_YCrCb
            }
        }
    return c;
}

// Chroma re-sampling by the documented rules (nothing is averaged).
inline Canon resample(Canon in, Samp to) {
    Canon o;
    o.W = in.W; o.H = in.H; o.s = to; o.Y = in.Y;
    o.Cb.assign(size_t(o.cols()) * o.rows(), 0);
    o.Cr = o.Cb;
    for (int k = 0; k < 2; ++k)
        for (int r = 0; r < o.rows(); ++r)
            for (int j = 0; j < o.cols(); ++j) {
                uint8_t v = 0;
                if (in.s == to) v = in.c(k, r, j);
                else if (in.s == Samp::S422 && to == Samp::S420) v = in.c(k, 2 * r, j);          // even rows kept
                else if (in.s == Samp::S420 && to == Samp::S422) v = in.c(k, r / 2, j);          // each row twice
                else if (in.s == Samp::S411 && to == Samp::S420) v = in.c(k, 2 * r + (j & 1), j / 2);
                else if (in.s == Samp::S420 && to == Samp::S411) v = in.c(k, r / 2, 2 * j + (r & 1));
                else if (in.s == Samp::S411 && to == Samp::S422) v = in.c(k, r, j / 2);          // each sample twice
                else if (in.s == Samp::S422 && to == Samp::S411) v = in.c(k, r, 2 * j);          // every second
                o.c(k, r, j) = v;
            }
    return o;
}

inline void encode(Format f, Canon& c, const View& v) {
    const int W = c.W, H = c.H;
    for (int r = 0; r < H; ++r) {
        if (f.l == Lay::C1_Gray) {
            for (int x = 0; x < W; ++x) v.at(0, r, x) = c.y(r, x);
        } else if (packed(f.l)) {
            int y0, cb, y1, cr;
            c2_offsets(f.l, y0, cb, y1, cr);
            for (int j = 0; j < W / 2; ++j) {
                v.at(0, r, 4 * j + y0) = c.y(r, 2 * j);
                v.at(0, r, 4 * j + y1) = c.y(r, 2 * j + 1);
                v.at(0, r, 4 * j + cb) = c.c(0, r, j);
                v.at(0, r, 4 * j + cr) = c.c(1, r, j);
            }
        } else {
            for (int x = 0; x < W; ++x) v.at(0, r, x) = c.y(r, x);
        }
    }
    if (packed(f.l) || f.l == Lay::C1_Gray) return;
    for (int r = 0; r < c.rows(); ++r)
        for (int j = 0; j < c.cols(); ++j) {
            switch (f.l) {
            case Lay::P2_CbCr: v.at(1, r, 2 * j) = c.c(0, r, j); v.at(1, r, 2 * j + 1) = c.c(1, r, j); break;
            case Lay::P2_CrCb: v.at(1, r, 2 * j) = c.c(1, r, j); v.at(1, r, 2 * j + 1) = c.c(0, r, j); break;
            case Lay::P3_YCbCr: v.at(1, r, j) = c.c(0, r, j); v.at(2, r, j) = c.c(1, r, j); break;
            default: v.at(1, r, j) = c.c(1, r, j); v.at(2, r, j) = c.c(0, r, j); break;  // P3_YCrCb
            }
        }
}

// The whole conversion on the reduced size W x H.
inline void convert(Format from, const View& src, Format to, const View& dst, int W, int H) {
    if (W <= 0 || H <= 0) return;
    Canon c = resample(decode(from, src, W, H), to.s);
    encode(to, c, dst);
}

}  // namespace mchroma
