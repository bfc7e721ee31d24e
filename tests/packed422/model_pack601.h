// Reference models of the BT.601 4:2:2 packers and the CbYCr unpacker, written
// from the documented formulas in plain integers (no vector code, no library
// headers). Each function of a row returns its results per pair; the column
// split between block and exact forms is restated here.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace m601 {

struct RGB {
    int r, g, b;
};
// Results of one pixel pair (or a lone pixel: y1, cr unused).
struct Pair {
    int y0, y1, cb, cr;
};

// Pixels that go through the vector blocks: whole groups of eight from the left.
inline int block_pixels(int width) { return width / 8 * 8; }

// Exact luma of the Q16 forms (all packers).
inline int exact_y(const RGB& p) { return (16843 * p.r + 33030 * p.g + 6423 * p.b + 1081344) >> 16; }
inline int diff_b(const RGB& p) { return -9699 * p.r - 19071 * p.g + 28770 * p.b; }
inline int diff_r(const RGB& p) { return 28770 * p.r - 24117 * p.g - 4653 * p.b; }

// ---------------------------------------------------------------------------
// Plain packers: r(x) = (x + 16384) >> 15 in the blocks, K in the exact chroma.
namespace plain {
inline int r(int x) { return (x + 16384) >> 15; }
inline int block_y(const RGB& p) {
    return (r(128 * p.r * 4211) + r(128 * p.g * 8258) + r(128 * p.b * 1606) + 1056) >> 6;
}
inline int block_cb(int sR, int sG, int sB) {
    return (r(64 * sB * 7193) - r(64 * sG * 4768) - r(64 * sR * 2425) + 8224) >> 6;
}
inline int block_cr(int sR, int sG, int sB) {
    return (r(64 * sR * 7193) - r(64 * sG * 6029) - r(64 * sB * 1163) + 8224) >> 6;
}
inline int exact_cb(int sR, int sG, int sB, int K) {
    return (-9699 * sR - 19071 * sG + 28770 * sB + 16777216 + K) >> 17;
}
inline int exact_cr(int sR, int sG, int sB, int K) {
    return (28770 * sR - 24117 * sG - 4653 * sB + 16777216 + K) >> 17;
}

inline Pair pair(const RGB& a, const RGB& b, bool block, int K) {
    const int sR = a.r + b.r, sG = a.g + b.g, sB = a.b + b.b;
    if (block) return {block_y(a), block_y(b), block_cb(sR, sG, sB), block_cr(sR, sG, sB)};
    return {exact_y(a), exact_y(b), exact_cb(sR, sG, sB, K), exact_cr(sR, sG, sB, K)};
}
// Pairs 0 .. 4 * (P / 4) - 1 in the blocks, the rest exact; an odd last pixel is ignored.
inline std::vector<Pair> row(const std::vector<RGB>& px, int K) {
    const int P = int(px.size()) / 2, blocks = 4 * (P / 4);
    std::vector<Pair> out;
    for (int k = 0; k < P; ++k) out.push_back(pair(px[2 * k], px[2 * k + 1], k < blocks, K));
    return out;
}
}  // namespace plain

// ---------------------------------------------------------------------------
// Four-byte BGR to Cb,Y0,Cr,Y1: truncated high halves in the blocks, Cr rounded
// with 65534 in the exact pairs, an odd last pixel with its own Cb.
namespace cbycr {
inline int hi(int x) { return x >> 16; }
inline int block_y(const RGB& p) {
    return (hi(256 * p.r * 8422) + hi(256 * p.g * 16515) + hi(256 * p.b * 3212) + 2112) >> 7;
}
inline int block_cb(int sR, int sG, int sB) {
    return (hi(64 * sR * -9699) + hi(64 * sG * -19071) + hi(64 * sB * 28770) + 16448) >> 7;
}
inline int block_cr(int sR, int sG, int sB) {
    return (hi(64 * sR * 28770) + hi(64 * sG * -24117) + hi(64 * sB * -4653) + 16448) >> 7;
}
inline int exact_cb(int sR, int sG, int sB) { return (-9699 * sR - 19071 * sG + 28770 * sB + 16777216 + 65536) >> 17; }
inline int exact_cr(int sR, int sG, int sB) { return (28770 * sR - 24117 * sG - 4653 * sB + 16777216 + 65534) >> 17; }
inline int lone_cb(const RGB& p) { return (-9699 * p.r - 19071 * p.g + 28770 * p.b + 8388608 + 32768) >> 16; }

// Destination bytes of one row: 2 * width.
inline std::vector<uint8_t> row(const std::vector<RGB>& px) {
    const int w = int(px.size()), P = w / 2, blockPx = block_pixels(w);
    std::vector<uint8_t> out;
    for (int k = 0; k < P; ++k) {
        const RGB &a = px[2 * k], &b = px[2 * k + 1];
        const int sR = a.r + b.r, sG = a.g + b.g, sB = a.b + b.b;
        const bool blk = 2 * k < blockPx;
        const int cb = blk ? block_cb(sR, sG, sB) : exact_cb(sR, sG, sB);
        const int cr = blk ? block_cr(sR, sG, sB) : exact_cr(sR, sG, sB);
        const int y0 = blk ? block_y(a) : exact_y(a), y1 = blk ? block_y(b) : exact_y(b);
        out.insert(out.end(), {uint8_t(cb), uint8_t(y0), uint8_t(cr), uint8_t(y1)});
    }
    if (w & 1) out.insert(out.end(), {uint8_t(lone_cb(px[w - 1])), uint8_t(exact_y(px[w - 1]))});
    return out;
}
}  // namespace cbycr

// Cb,Y0,Cr,Y1 bytes of pairs (and the lone pixel's Cb, Y).
inline std::vector<uint8_t> cbycr_bytes(const std::vector<Pair>& pairs, bool lone, const Pair& last) {
    std::vector<uint8_t> out;
    for (const Pair& p : pairs) out.insert(out.end(), {uint8_t(p.cb), uint8_t(p.y0), uint8_t(p.cr), uint8_t(p.y1)});
    if (lone) out.insert(out.end(), {uint8_t(last.cb), uint8_t(last.y0)});
    return out;
}

// ---------------------------------------------------------------------------
// Filtered chroma (1/4, 1/2, 1/4 around the pair's first pixel), plain form.
namespace filter {
inline int t(int v, int c) { return (v * c + 128) >> 8; }
inline int block_y(const RGB& p) { return (t(p.r, 4211) + t(p.g, 8258) + t(p.b, 1606) + 1056) >> 6; }
inline int cb_first(const RGB& p) { return -t(p.r, 2425) - t(p.g, 4768) + t(p.b, 7193); }
inline int cb_second(const RGB& p) { return -t(p.r, 1212) - t(p.g, 2384) + t(p.b, 3596); }
inline int cr_first(const RGB& p) { return t(p.r, 7193) - t(p.g, 6029) - t(p.b, 1163); }
inline int cr_second(const RGB& p) { return t(p.r, 3596) - t(p.g, 3015) - t(p.b, 582); }

inline std::vector<uint8_t> row(const std::vector<RGB>& px) {
    const int w = int(px.size()), P = w / 2, B = 4 * (P / 4);
    std::vector<Pair> pairs;
    int carryCb = 0, carryCr = 0;  // block scale, then exact scale
    for (int k = 0; k < P; ++k) {
        const RGB &a = px[2 * k], &b = px[2 * k + 1];
        if (k < B) {
            const int cb = (cb_first(a) + cb_second(b) + carryCb + 16448) >> 7;
            const int cr = (cr_first(a) + cr_second(b) + carryCr + 16448) >> 7;
            pairs.push_back({block_y(a), block_y(b), cb, cr});
            carryCb = cb_second(b);
            carryCr = cr_second(b);
        } else {
            if (k == B) {
                carryCb *= 512;
                carryCr *= 512;
            }
            const int cb = ((diff_b(a) >> 1) + carryCb + (diff_b(b) >> 2) + 128 * 65536 + 32767) >> 16;
            const int cr = ((diff_r(a) >> 1) + carryCr + (diff_r(b) >> 2) + 128 * 65536 + 32767) >> 16;
            pairs.push_back({exact_y(a), exact_y(b), cb, cr});
            carryCb = diff_b(b) >> 2;
            carryCr = diff_r(b) >> 2;
        }
    }
    Pair last{};
    if (w & 1) last = {exact_y(px[w - 1]), 0, (diff_b(px[w - 1]) + 128 * 65536 + 32768) >> 16, 0};
    return cbycr_bytes(pairs, w & 1, last);
}
}  // namespace filter

// ---------------------------------------------------------------------------
// Gamma-corrected filtered form: one Q15 arithmetic for every pair.
namespace gamma {
// 255 * V(v / 255), V the BT.709 transfer function, rounded half to even. The
// linear segment is written as 4.5 v so that its halves are exact.
inline std::vector<int> table() {
    std::vector<int> t(256);
    for (int v = 0; v < 256; ++v) {
        const double L = v / 255.0;
        const double x = L < 0.018 ? 4.5 * v : 255.0 * (1.099 * std::pow(L, 0.45) - 0.099);
        t[v] = int(std::nearbyint(x));
    }
    return t;
}
inline int y(const RGB& p) { return (8422 * p.r + 16515 * p.g + 3212 * p.b + 540672) >> 15; }
inline int cb_first(const RGB& p) { return -2426 * p.r - 4769 * p.g + 7193 * p.b; }
inline int cb_second(const RGB& p) { return -1213 * p.r - 2385 * p.g + 3596 * p.b; }
inline int cr_first(const RGB& p) { return 7193 * p.r - 6030 * p.g - 1164 * p.b; }
inline int cr_second(const RGB& p) { return 3596 * p.r - 3015 * p.g - 582 * p.b; }

// px holds the source bytes; the table is applied here.
inline std::vector<uint8_t> row(const std::vector<RGB>& src) {
    static const std::vector<int> T = table();
    std::vector<RGB> px;
    for (const RGB& p : src) px.push_back({T[p.r], T[p.g], T[p.b]});
    const int w = int(px.size()), P = w / 2;
    std::vector<Pair> pairs;
    int carryCb = 0, carryCr = 0;
    for (int k = 0; k < P; ++k) {
        const RGB &a = px[2 * k], &b = px[2 * k + 1];
        const int cb = (cb_first(a) + cb_second(b) + carryCb + 4210687) >> 15;
        const int cr = (cr_first(a) + cr_second(b) + carryCr + 4210687) >> 15;
        pairs.push_back({y(a), y(b), cb, cr});
        carryCb = cb_second(b);
        carryCr = cr_second(b);
    }
    Pair last{};
    if (w & 1) last = {exact_y(px[w - 1]), 0, (diff_b(px[w - 1]) + 128 * 65536 + 32768) >> 16, 0};
    return cbycr_bytes(pairs, w & 1, last);
}
}  // namespace gamma

// ---------------------------------------------------------------------------
// Cb,Y0,Cr,Y1 to B,G,R,alpha.
namespace unpack {
inline int clamp(int v) { return std::min(255, std::max(0, v)); }
inline int h(int a, int c) { return (a * c) >> 16; }
inline RGB block(int Y, int Cb, int Cr) {
    const int y = (Y - 16) * 128, u = (Cb - 128) * 128, w = (Cr - 128) * 128;
    const int L = h(y, 9535);
    return {clamp((L + h(w, 13074) + 8) >> 4), clamp((L + h(u, -3211) + h(w, -6660) + 8) >> 4),
            clamp((L + h(u, 16523) + 8) >> 4)};
}
inline RGB exact(int Y, int Cb, int Cr) {
    return {clamp((76282 * (Y - 16) + 104593 * (Cr - 128) + 32768) >> 16),
            clamp((76282 * (Y - 16) - 25689 * (Cb - 128) - 53279 * (Cr - 128) + 32768) >> 16),
            clamp((76282 * (Y - 16) + 132184 * (Cb - 128) + 32768) >> 16)};
}
// One row of 2 * width bytes; a lone last pixel takes the previous pair's Cr, or
// at width 1 its own Cb.
inline std::vector<uint8_t> row(const uint8_t* s, int width, int alpha) {
    std::vector<uint8_t> out;
    const int blockPx = block_pixels(width);
    for (int x = 0; x < width; ++x) {
        const int pair = x / 2;
        const int cb = s[4 * pair];
        const int Y = (x & 1) ? s[4 * pair + 3] : s[4 * pair + 1];
        int cr;
        if (x == width - 1 && (width & 1)) cr = width == 1 ? s[0] : s[4 * pair - 2];
        else cr = s[4 * pair + 2];
        const RGB p = x < blockPx ? block(Y, cb, cr) : exact(Y, cb, cr);
        out.insert(out.end(), {uint8_t(p.b), uint8_t(p.g), uint8_t(p.r), uint8_t(alpha)});
    }
    return out;
}
}  // namespace unpack

}  // namespace m601
