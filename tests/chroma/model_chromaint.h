// Reference models of the field-aware, deinterlacing, interpolating and 16:2:0
// chroma conversions, written from the documented per-sample formulas. They
// know nothing of blocks or vectors beyond the documented column limits of each
// kernel, and read and write memory only through the row accessors below.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace mci {

using u8 = uint8_t;

// Row r of an image: base + r * step (r may be negative).
struct In {
    const u8* base;
    ptrdiff_t step;
    const u8* operator()(int r) const { return base + ptrdiff_t(r) * step; }
};
struct Out {
    u8* base;
    ptrdiff_t step;
    u8* operator()(int r) const { return base + ptrdiff_t(r) * step; }
};

inline u8 avg_up(int a, int b) { return u8((a + b + 1) >> 1); }
inline u8 avg_down(int a, int b) { return u8((a + b) >> 1); }

// ---------------------------------------------------------------------------
// Interlaced 4:2:2 <-> 4:2:0, one chroma plane of n samples per row; H is the
// working height (a multiple of 4).

// D[2k] = (3 S[4k] + S[4k+2] + 2) >> 2, D[2k+1] = (S[4k+1] + 3 S[4k+3] + 2) >> 2.
inline void field_422_to_420(In S, Out D, int n, int H) {
    for (int k = 0; k < H / 4; ++k)
        for (int i = 0; i < n; ++i) {
            D(2 * k)[i] = u8((3 * S(4 * k)[i] + S(4 * k + 2)[i] + 2) >> 2);
            D(2 * k + 1)[i] = u8((S(4 * k + 1)[i] + 3 * S(4 * k + 3)[i] + 2) >> 2);
        }
}

// D[0], D[1] = S[0], S[1]; for t = 0..H/4-2 rows 4t+2..4t+5 with (5,3), (7,1),
// (1,7), (3,5) in eighths; D[H-2], D[H-1] = S[H/2-2], S[H/2-1].
inline void field_420_to_422(In S, Out D, int n, int H) {
    auto w = [](int a, int b, int wa, int wb) { return u8((wa * a + wb * b + 4) >> 3); };
    for (int i = 0; i < n; ++i) {
        D(0)[i] = S(0)[i];
        D(1)[i] = S(1)[i];
        for (int t = 0; t <= H / 4 - 2; ++t) {
            D(4 * t + 2)[i] = w(S(2 * t)[i], S(2 * t + 2)[i], 5, 3);
            D(4 * t + 3)[i] = w(S(2 * t + 1)[i], S(2 * t + 3)[i], 7, 1);
            D(4 * t + 4)[i] = w(S(2 * t)[i], S(2 * t + 2)[i], 1, 7);
            D(4 * t + 5)[i] = w(S(2 * t + 1)[i], S(2 * t + 3)[i], 3, 5);
        }
        D(H - 2)[i] = S(H / 2 - 2)[i];
        D(H - 1)[i] = S(H / 2 - 1)[i];
    }
}

// ---------------------------------------------------------------------------
// Deinterlacing, one call in the coordinates of its own pointers.

enum class Call { Top, Middle, Bottom, Whole };

// Exact luma filters: first frame row, inner rows, last frame row.
inline u8 exact_first(int y0, int y1) { return u8((3 * y0 + y1) >> 2); }
inline u8 exact_inner(int u, int m, int d) { return u8((u + 2 * m + d) >> 2); }
inline u8 exact_last(int y0, int y1) { return u8((y0 + 3 * y1) >> 2); }
// Averaging forms.
inline u8 vec_first(int y0, int y1) { return avg_up(y0, avg_up(y0, y1)); }
inline u8 vec_two_sided(int u, int m, int d) { return avg_up(avg_up(u, m), avg_up(m, d)); }
inline u8 vec_centre(int u, int m, int d) { return avg_up(m, avg_up(u, d)); }
inline u8 vec_last(int y0, int y1) { return avg_up(y1, avg_up(y0, y1)); }

enum class Kind { First, Inner, Last };
enum class VForm { TwoSided, Centre };

// Luma sample x of row r: exact, or the averaging form when x < vlim.
inline u8 luma_at(In Y, int r, Kind k, int x, int vlim, VForm f) {
    const bool v = x < vlim;
    switch (k) {
    case Kind::First: return v ? vec_first(Y(r)[x], Y(r + 1)[x]) : exact_first(Y(r)[x], Y(r + 1)[x]);
    case Kind::Last: return v ? vec_last(Y(r - 1)[x], Y(r)[x]) : exact_last(Y(r - 1)[x], Y(r)[x]);
    default:
        if (!v) return exact_inner(Y(r - 1)[x], Y(r)[x], Y(r + 1)[x]);
        return f == VForm::TwoSided ? vec_two_sided(Y(r - 1)[x], Y(r)[x], Y(r + 1)[x])
                                    : vec_centre(Y(r - 1)[x], Y(r)[x], Y(r + 1)[x]);
    }
}

// The two source chroma rows whose mean is output chroma row p of a call of
// height H: p and p + 1, except the frame's last row (bottom slice, whole frame),
// which takes the rows before it; a two-row frame takes row 0 alone.
struct ChromaRows {
    int a, b;
};
inline ChromaRows chroma_rows(Call c, int H, int p) {
    if (c == Call::Whole && H == 2) return {0, 0};
    if ((c == Call::Bottom || c == Call::Whole) && p == H / 2 - 1) return {H / 2 - 2, H / 2 - 1};
    return {p, p + 1};
}
// Byte i of output chroma row p (i counts bytes of the interleaved row).
inline u8 chroma_at(In C, ChromaRows r, int i, bool vec) {
    return vec ? avg_up(C(r.a)[i], C(r.b)[i]) : avg_down(C(r.a)[i], C(r.b)[i]);
}

inline int floor_div2(int r) { return r >= 0 ? r / 2 : -((1 - r) / 2); }

// The kind of luma row r in a call: frame first row, frame last row, or inner.
inline Kind kind_of(Call c, int H, int r) {
    if ((c == Call::Top || c == Call::Whole) && r == 0) return Kind::First;
    if ((c == Call::Bottom || c == Call::Whole) && r == H - 1) return Kind::Last;
    return Kind::Inner;
}

// Luma rows a call writes (relative to its pointers): the table of the documented
// slice contract. Packed top slices always write rows 0 and 1.
inline std::vector<int> luma_rows_written(Call c, int H, bool packed) {
    std::vector<int> v;
    int lo = 0, hi = 0;
    switch (c) {
    case Call::Top:
        lo = 0;
        hi = H == 2 ? 0 : H - 3;
        if (packed) hi = std::max(hi, 1);
        break;
    case Call::Middle:
        lo = -2;
        hi = H - 3;
        break;
    case Call::Bottom:
        lo = -2;
        hi = H - 1;
        break;
    case Call::Whole:
        lo = 0;
        hi = H - 1;
        break;
    }
    for (int r = lo; r <= hi; ++r) v.push_back(r);
    return v;
}
inline std::vector<int> chroma_rows_written(Call c, int H) {
    std::vector<int> v;
    int lo = 0, hi = 0;
    switch (c) {
    case Call::Top:
        lo = 0;
        hi = H / 2 - 2;
        break;
    case Call::Middle:
        lo = -1;
        hi = H / 2 - 2;
        break;
    case Call::Bottom:
        lo = -1;
        hi = H / 2 - 1;
        break;
    case Call::Whole:
        lo = 0;
        hi = H / 2 - 1;
        break;
    }
    for (int p = lo; p <= hi; ++p) v.push_back(p);
    return v;
}

// Packed Y0, Cb, Y1, Cr: the column limit of the averaging forms for row r.
inline int packed_vlim(Call c, int W, int H, int r) {
    const int v32 = W & ~31, v8 = W & ~7;
    switch (c) {
    case Call::Whole: return (H > 2 && r >= 2 && r <= H - 3) ? v32 : 0;
    case Call::Top: return r <= 1 ? v8 : v32;
    case Call::Middle: return v32;
    case Call::Bottom: return r >= H - 2 ? v8 : v32;
    }
    return 0;
}

inline void deint_packed(Call c, int W, int H, In Y, In C, Out D) {
    for (int r : luma_rows_written(c, H, true)) {
        const int vlim = packed_vlim(c, W, H, r);
        const Kind k = (c == Call::Whole && H == 2) ? (r == 0 ? Kind::First : Kind::Last) : kind_of(c, H, r);
        const ChromaRows cr = chroma_rows(c, H, floor_div2(r));
        u8* o = D(r);
        for (int x = 0; x < W; x += 2) {
            const bool vec = x < vlim;
            o[2 * x + 0] = luma_at(Y, r, k, x, vlim, VForm::TwoSided);
            o[2 * x + 1] = chroma_at(C, cr, x, vec);
            o[2 * x + 2] = luma_at(Y, r, k, x + 1, vlim, VForm::TwoSided);
            o[2 * x + 3] = chroma_at(C, cr, x + 1, vec);
        }
    }
}

// Planar: the column limits (luma pixels, chroma pairs) and the inner form.
inline void deint_planar(Call c, bool aligned, int W, int H, In Y, In C, Out D0, Out D1, Out D2) {
    const bool slice = c != Call::Whole;
    const bool all = aligned && slice;  // aligned slice kernels: averaging forms everywhere
    const int vl16 = W & ~15, vc16 = (W / 2) & ~15;
    for (int r : luma_rows_written(c, H, false)) {
        Kind k = kind_of(c, H, r);
        if (c == Call::Whole && H == 2) k = r == 0 ? Kind::First : Kind::Last;
        int vlim = 0;
        VForm f = VForm::TwoSided;
        if (all) vlim = W;
        else if (c == Call::Whole) vlim = (H > 2 && k == Kind::Inner) ? vl16 : 0;
        else if (c == Call::Top) {
            vlim = vl16;
            f = VForm::Centre;
        } else if (c == Call::Middle) vlim = vl16;
        for (int x = 0; x < W; ++x) D0(r)[x] = luma_at(Y, r, k, x, vlim, f);
    }
    for (int p : chroma_rows_written(c, H)) {
        const ChromaRows cr = chroma_rows(c, H, p);
        int vlim = 0;
        if (all) vlim = W / 2;
        else if (c == Call::Whole) vlim = (H > 2 && p < H / 2 - 1) ? vc16 : 0;
        else if (c != Call::Bottom) vlim = vc16;
        for (int j = 0; j < W / 2; ++j) {
            D1(p)[j] = chroma_at(C, cr, 2 * j, j < vlim);
            D2(p)[j] = chroma_at(C, cr, 2 * j + 1, j < vlim);
        }
    }
}

// ---------------------------------------------------------------------------
// 4:2:0 -> 4:2:2 with the four-tap row filter, one chroma plane: n = H/2 source
// rows of m samples; D[2k] = S[k], D[2k+1] = clamp((9 (S[k] + S[k+1]) - S[k-1]
// - S[k+2] + 8) >> 4) with row indices clamped to 0..n-1.
inline void interp_rows(In S, Out D, int m, int n) {
    auto s = [&](int k, int i) { return int(S(std::clamp(k, 0, n - 1))[i]); };
    for (int k = 0; k < n; ++k)
        for (int i = 0; i < m; ++i) {
            D(2 * k)[i] = S(k)[i];
            int v = 9 * (s(k, i) + s(k + 1, i)) - s(k - 1, i) - s(k + 2, i) + 8;
            v = v >= 0 ? v >> 4 : -((-v + 15) >> 4);  // floor division by 16
            D(2 * k + 1)[i] = u8(std::clamp(v, 0, 255));
        }
}

// ---------------------------------------------------------------------------
// 16:2:0 and 4:1:1 <-> 4:2:0, one chroma plane; W and H are the luma size.

inline u8 avg_by(bool up, int a, int b) { return up ? avg_up(a, b) : avg_down(a, b); }

// 4:1:1 (W/4 x H) -> 4:2:0 (W/2 x H/2).
inline void m411_to_420(In S, Out D, int W, int H) {
    const int n = W / 4, lim = 16 * ((n - 1) / 16);
    for (int j = 0; j < H / 2; ++j) {
        const u8* s = S(2 * j);
        u8* d = D(j);
        for (int i = 0; i < n; ++i) d[2 * i] = s[i];
        for (int i = 0; i + 1 < n; ++i) d[2 * i + 1] = avg_by(i < lim, s[i], s[i + 1]);
        d[2 * n - 1] = s[n - 1];
    }
}

// 4:2:0 (W/2 x H/2) -> 16:2:0 (W/4 x H/4).
inline void m420_to_1620(In S, Out D, int W, int H) {
    for (int j = 0; j < H / 4; ++j)
        for (int i = 0; i < W / 4; ++i) D(j)[i] = S(2 * j)[2 * i];
}

// 4:2:0 (W/2 x H/2) -> 4:1:1 (W/4 x H).
inline void m420_to_411(In S, Out D, int W, int H) {
    const int m = H / 2, n = W / 4, lim = 32 * (n / 32);
    for (int k = 0; k + 1 < m; ++k)
        for (int i = 0; i < n; ++i) {
            D(2 * k)[i] = S(k)[2 * i];
            D(2 * k + 1)[i] = avg_by(i < lim, S(k)[2 * i], S(k + 1)[2 * i]);
        }
    for (int i = 0; i < n; ++i) D(2 * m - 2)[i] = D(2 * m - 1)[i] = S(m - 1)[2 * i];
}

// 16:2:0 (W/4 x H/4) -> 4:2:0 (W/2 x H/2).
inline void m1620_to_420(In S, Out D, int W, int H) {
    const int m = H / 4, n = W / 4, lim = 16 * ((n - 1) / 16);
    auto up = [&](int i) { return i < lim && i != n - 1; };
    auto h = [&](int k, int i) { return avg_by(up(i), S(k)[i], S(k)[i + 1]); };
    for (int k = 0; k < m; ++k) {
        u8* d0 = D(2 * k);
        u8* d1 = D(2 * k + 1);
        for (int i = 0; i < n; ++i) d0[2 * i] = S(k)[i];
        for (int i = 0; i + 1 < n; ++i) d0[2 * i + 1] = h(k, i);
        d0[2 * n - 1] = S(k)[n - 1];
        if (k + 1 < m) {
            for (int i = 0; i < n; ++i) d1[2 * i] = avg_by(up(i), S(k)[i], S(k + 1)[i]);
            for (int i = 0; i + 1 < n; ++i) d1[2 * i + 1] = avg_by(up(i), h(k + 1, i), h(k, i));
            d1[2 * n - 1] = avg_down(S(k)[n - 1], S(k + 1)[n - 1]);
        } else {
            for (int i = 0; i < n; ++i) d1[2 * i] = d1[2 * i + 1] = S(k)[i];
        }
    }
}

}  // namespace mci
