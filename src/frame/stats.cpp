// Float plane statistics (see stats.h for the lane rules).
#include "frame/stats.h"
#include "frame/primitives.h"

#include <cfloat>
#include <cstring>
#include <smmintrin.h>
#include <tuple>

namespace kvr {
namespace {

// The selections and the sum, each with its filler for lanes without an element.
struct MaxOp {
    static __m128 op(__m128 m, __m128 v) { return _mm_max_ps(m, v); }
    static float op(float m, float v) { return m > v ? m : v; }
    static constexpr float kFill = -FLT_MAX;
};
struct MinOp {
    static __m128 op(__m128 m, __m128 v) { return _mm_min_ps(m, v); }
    static float op(float m, float v) { return m < v ? m : v; }
    static constexpr float kFill = FLT_MAX;
};
struct AddOp {
    static __m128 op(__m128 m, __m128 v) { return _mm_add_ps(m, v); }
    static float op(float m, float v) { return m + v; }
    static constexpr float kFill = 0.0f;
};

// The first `count` (1..4) floats of p in the low lanes, `fill` in the others;
// reads exactly those floats, at any byte alignment.
inline __m128 partial(const float* p, int count, float fill) {
    const __m128 f = _mm_set1_ps(fill);
    auto one = [](const float* q) {
        int32_t v;
        std::memcpy(&v, q, 4);
        return _mm_castsi128_ps(_mm_cvtsi32_si128(v));
    };
    switch (count) {
    case 1: return _mm_move_ss(f, one(p));
    case 2: return _mm_shuffle_ps(_mm_castsi128_ps(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(p))), f, _MM_SHUFFLE(3, 2, 1, 0));
    case 3: {
        const __m128 lo = _mm_shuffle_ps(_mm_castsi128_ps(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(p))), f, _MM_SHUFFLE(3, 2, 1, 0));
        return _mm_insert_ps(lo, one(p + 2), 0x20);
    }
    default: return _mm_loadu_ps(p);
    }
}

// Rows need not be 4-byte aligned: scalar reads go through memcpy.
inline float ld(const float* p) {
    float v;
    std::memcpy(&v, p, 4);
    return v;
}

inline float lane(__m128 v, int i) {
    alignas(16) float f[4];
    _mm_store_ps(f, v);
    return f[i];
}

// A set of four-lane accumulators of one operation.
template <class Op, int N>
struct Acc {
    __m128 r[N];
    Acc() {
        for (auto& x : r) x = _mm_set1_ps(Op::kFill);
    }
    void feed(int i, const float* p, int count = 4) { r[i] = Op::op(r[i], partial(p, count, Op::kFill)); }
};

// Several accumulator sets fed from the same loads (minimum and maximum together).
template <class... A>
struct Fan {
    std::tuple<A&...> acc;
    explicit Fan(A&... a) : acc(a...) {}
    void feed(int i, const float* p, int count = 4) {
        std::apply([&](auto&... a) { (a.feed(i, p, count), ...); }, acc);
    }
};

// ---- One channel ----

// Maximum / minimum lanes of one row: a one-to-three element prologue to a 16-byte
// boundary when the row is 4-byte aligned (only when more elements follow), 8
// elements per step over M1 and M2, then 4, 2 and 1 into M1.
template <class Sink>
void walk_c1(const float* p, int n, Sink& s) {
    const uintptr_t a = reinterpret_cast<uintptr_t>(p);
    if ((a & 15) != 0 && (a & 3) == 0) {
        const int k = 4 - int(a & 15) / 4;
        if (n > k) {
            n -= k;
            if (k >= 2) s.feed(0, p, 2), p += 2;
            if (k & 1) s.feed(0, p, 1), p += 1;
        }
    }
    for (; n >= 8; n -= 8, p += 8) s.feed(0, p), s.feed(1, p + 4);
    if (n >= 4) s.feed(0, p), p += 4, n -= 4;
    if (n >= 2) s.feed(0, p, 2), p += 2, n -= 2;
    if (n == 1) s.feed(0, p, 1);
}

template <class Op>
float reduce_c1(const Acc<Op, 2>& a) {
    const __m128 m = Op::op(a.r[0], a.r[1]);
    const float x0 = Op::op(lane(m, 0), lane(m, 2));
    const float x1 = Op::op(lane(m, 1), lane(m, 3));
    return Op::op(x1, x0);
}

template <class Sink>
void walk_rows(const float* src, int step, int width, int height, Sink& s, void (*walk)(const float*, int, Sink&)) {
    for (int y = 0; y < height; ++y) walk(row_at(src, step, y), width, s);
}

template <class Op>
float extreme_c1(const float* src, int step, int width, int height) {
    Acc<Op, 2> a;
    walk_rows(src, step, width, height, a, walk_c1<Acc<Op, 2>>);
    return reduce_c1(a);
}

// The extreme's value and position: the accumulators run on over the rows and are
// reduced after each row; a row is recorded when its running extreme improves on
// the best so far. The recorded row is then searched for the last running extreme.
// When that value is NaN no element equals it and the column is the width.
template <class Op, bool kIsMax>
void extreme_index_c1(const float* src, int step, int width, int height, float* value, int* ix, int* iy) {
    Acc<Op, 2> a;
    float best = kIsMax ? -FLT_MAX : FLT_MAX, r = best;
    int bestRow = 0;
    for (int y = 0; y < height; ++y) {
        walk_c1(row_at(src, step, y), width, a);
        r = reduce_c1(a);
        const bool better = kIsMax ? !(r <= best) : (r < best);
        if (better) best = r, bestRow = y;
    }
    const float* row = row_at(src, step, bestRow);
    *ix = int(q4_ownpis_Indx_32f_C1(row, width, r) - row);
    *iy = bestRow;
    *value = best;
}

// ---- Three channels ----

// Groups of four pixels (12 floats) over A (channels 0 1 2 0), B (1 2 0 1) and
// C (2 0 1 2); a remainder of 3, 2 or 1 pixels fills the low lanes.
template <class Sink>
void walk_c3(const float* p, int n, Sink& s) {
    for (; n >= 4; n -= 4, p += 12) s.feed(0, p), s.feed(1, p + 4), s.feed(2, p + 8);
    switch (n) {
    case 3: s.feed(0, p), s.feed(1, p + 4), s.feed(2, p + 8, 1); break;
    case 2: s.feed(0, p), s.feed(1, p + 4, 2); break;
    case 1: s.feed(0, p, 3); break;
    default: break;
    }
}

template <class Op>
void reduce_c3(const __m128 (&r)[3], float* out) {
    auto L = [&](int v, int i) { return lane(r[v], i); };
    enum { A, B, C };
    out[0] = Op::op(Op::op(L(A, 3), L(C, 1)), Op::op(L(B, 2), L(A, 0)));
    out[1] = Op::op(Op::op(L(B, 3), L(A, 1)), Op::op(L(C, 2), L(B, 0)));
    out[2] = Op::op(Op::op(L(C, 3), L(B, 1)), Op::op(L(A, 2), L(C, 0)));
}

// ---- Four channels ----

// Even pixels to A, odd pixels to B, one vector per pixel; an odd last pixel to A.
template <class Sink>
void walk_c4(const float* p, int n, Sink& s) {
    for (; n >= 2; n -= 2, p += 8) s.feed(0, p), s.feed(1, p + 4);
    if (n) s.feed(0, p);
}

template <class Op>
void reduce_c4(const __m128 (&r)[2], float* out, int channels) {
    const __m128 v = Op::op(r[0], r[1]);
    for (int c = 0; c < channels; ++c) out[c] = lane(v, c);
}

// Layouts: the walk, the accumulator count and the reduction.
struct C3 {
    static constexpr int kAcc = 3, kOut = 3;
    template <class S> static void walk(const float* p, int n, S& s) { walk_c3(p, n, s); }
    template <class Op> static void reduce(const __m128 (&r)[3], float* out) { reduce_c3<Op>(r, out); }
};
template <int Channels>
struct C4 {
    static constexpr int kAcc = 2, kOut = Channels;
    template <class S> static void walk(const float* p, int n, S& s) { walk_c4(p, n, s); }
    template <class Op> static void reduce(const __m128 (&r)[2], float* out) { reduce_c4<Op>(r, out, Channels); }
};

template <class Layout, class Op>
void extreme_multi(const float* src, int step, int width, int height, float* out) {
    Acc<Op, Layout::kAcc> a;
    for (int y = 0; y < height; ++y) Layout::walk(row_at(src, step, y), width, a);
    Layout::template reduce<Op>(a.r, out);
}

template <class Layout>
void minmax_multi(const float* src, int step, int width, int height, float* mn, float* mx) {
    Acc<MinOp, Layout::kAcc> lo;
    Acc<MaxOp, Layout::kAcc> hi;
    Fan<decltype(lo), decltype(hi)> both(lo, hi);
    for (int y = 0; y < height; ++y) Layout::walk(row_at(src, step, y), width, both);
    Layout::template reduce<MinOp>(lo.r, mn);
    Layout::template reduce<MaxOp>(hi.r, mx);
}

// Per-row single-precision sums of each channel, added to double totals.
template <class Layout>
void sum_multi(const float* src, int step, int width, int height, double* out) {
    double total[4] = {0, 0, 0, 0};
    for (int y = 0; y < height; ++y) {
        Acc<AddOp, Layout::kAcc> a;
        Layout::walk(row_at(src, step, y), width, a);
        float row[4];
        Layout::template reduce<AddOp>(a.r, row);
        for (int c = 0; c < Layout::kOut; ++c) total[c] += double(row[c]);
    }
    for (int c = 0; c < Layout::kOut; ++c) out[c] = total[c];
}

// One-channel sum of one row into four accumulators A1..A4: a prologue to a 16-byte
// boundary for 4-byte-aligned rows (two elements to A1, one to A2), or, for other
// rows, groups of four into A1 before the 2- and 1-element steps.
void sum_row_c1(const float* p, int n, Acc<AddOp, 4>& a) {
    const uintptr_t addr = reinterpret_cast<uintptr_t>(p);
    if ((addr & 15) != 0) {
        if ((addr & 3) == 0) {
            const int k = 4 - int(addr & 15) / 4;
            if (n >= k) {
                n -= k;
                if (k >= 2) a.feed(0, p, 2), p += 2;
                if (k & 1) a.feed(1, p, 1), p += 1;
            }
        } else {
            for (; n >= 4; n -= 4, p += 4) a.feed(0, p);
            goto pairs;
        }
    }
    for (; n >= 16; n -= 16, p += 16) a.feed(0, p), a.feed(1, p + 4), a.feed(2, p + 8), a.feed(3, p + 12);
    if (n >= 8) a.feed(0, p), a.feed(1, p + 4), p += 8, n -= 8;
    if (n >= 4) a.feed(2, p), p += 4, n -= 4;
pairs:
    if (n >= 2) a.feed(3, p, 2), p += 2, n -= 2;
    if (n == 1) a.feed(2, p, 1);
}

double sum_c1(const float* src, int step, int width, int height) {
    double d0 = 0, d1 = 0;
    for (int y = 0; y < height; ++y) {
        Acc<AddOp, 4> a;
        sum_row_c1(row_at(src, step, y), width, a);
        const __m128 s = _mm_add_ps(_mm_add_ps(a.r[0], a.r[1]), _mm_add_ps(a.r[2], a.r[3]));
        d0 += double(lane(s, 0) + lane(s, 2));
        d1 += double(lane(s, 1) + lane(s, 3));
    }
    return d0 + d1;
}

// Double precision throughout: even columns to E, odd columns to O.
double sum_c1_double(const float* src, int step, int width, int height) {
    double e = 0, o = 0;
    for (int y = 0; y < height; ++y) {
        const float* p = row_at(src, step, y);
        int x = 0;
        for (; x + 1 < width; x += 2) e += double(ld(p + x)), o += double(ld(p + x + 1));
        if (x < width) e += double(ld(p + x));
    }
    return o + e;
}

template <class Layout, class Op>
void extreme_row(const float* src, int len, float* out) {
    Acc<Op, Layout::kAcc> a;
    Layout::walk(src, len, a);
    Layout::template reduce<Op>(a.r, out);
}

// The first of len pixels of `stride` floats whose first float equals target.
int index_strided(const float* src, int len, int stride, float target) {
    const __m128 t = _mm_set1_ps(target);
    int i = 0;
    for (; i + 4 <= len; i += 4) {
        const __m128 v = _mm_setr_ps(ld(src + i * stride), ld(src + (i + 1) * stride), ld(src + (i + 2) * stride),
                                     ld(src + (i + 3) * stride));
        if (const int m = _mm_movemask_ps(_mm_cmpeq_ps(v, t)); m != 0)
            for (int k = 0;; ++k)
                if (m & (1 << k)) return i + k;
    }
    for (; i < len; ++i)
        if (ld(src + i * stride) == target) return i;
    return len;
}

}  // namespace
}  // namespace kvr

using namespace kvr;

KVR_IMPL void q4_ownpi_Max_32f_C1R(const float* s, int st, int w, int h, float* r) { *r = extreme_c1<MaxOp>(s, st, w, h); }
KVR_IMPL void q4_ownpi_Min_32f_C1R(const float* s, int st, int w, int h, float* r) { *r = extreme_c1<MinOp>(s, st, w, h); }
KVR_IMPL void q4_ownpi_Max_32f_C3R(const float* s, int st, int w, int h, float* r) { extreme_multi<C3, MaxOp>(s, st, w, h, r); }
KVR_IMPL void q4_ownpi_Min_32f_C3R(const float* s, int st, int w, int h, float* r) { extreme_multi<C3, MinOp>(s, st, w, h, r); }
KVR_IMPL void q4_ownpi_Max_32f_C4R(const float* s, int st, int w, int h, float* r) { extreme_multi<C4<4>, MaxOp>(s, st, w, h, r); }
KVR_IMPL void q4_ownpi_Min_32f_C4R(const float* s, int st, int w, int h, float* r) { extreme_multi<C4<4>, MinOp>(s, st, w, h, r); }
KVR_IMPL void q4_ownpi_Max_32f_AC4R(const float* s, int st, int w, int h, float* r) { extreme_multi<C4<3>, MaxOp>(s, st, w, h, r); }
KVR_IMPL void q4_ownpi_Min_32f_AC4R(const float* s, int st, int w, int h, float* r) { extreme_multi<C4<3>, MinOp>(s, st, w, h, r); }

KVR_IMPL void q4_ownpi_MinMax_32f_C1R(const float* s, int st, int w, int h, float* mn, float* mx) {
    Acc<MinOp, 2> lo;
    Acc<MaxOp, 2> hi;
    Fan<decltype(lo), decltype(hi)> both(lo, hi);
    for (int y = 0; y < h; ++y) walk_c1(row_at(s, st, y), w, both);
    *mn = reduce_c1(lo);
    *mx = reduce_c1(hi);
}
KVR_IMPL void q4_ownpi_MinMax_32f_C3R(const float* s, int st, int w, int h, float* mn, float* mx) { minmax_multi<C3>(s, st, w, h, mn, mx); }
KVR_IMPL void q4_ownpi_MinMax_32f_C4R(const float* s, int st, int w, int h, float* mn, float* mx) { minmax_multi<C4<4>>(s, st, w, h, mn, mx); }
KVR_IMPL void q4_ownpi_MinMax_32f_AC4R(const float* s, int st, int w, int h, float* mn, float* mx) { minmax_multi<C4<3>>(s, st, w, h, mn, mx); }

KVR_IMPL void q4_ownpi_MinIndx_32f_C1R(const float* s, int st, int w, int h, float* v, int* ix, int* iy) {
    extreme_index_c1<MinOp, false>(s, st, w, h, v, ix, iy);
}
KVR_IMPL void q4_ownpi_MaxIndx_32f_C1R(const float* s, int st, int w, int h, float* v, int* ix, int* iy) {
    extreme_index_c1<MaxOp, true>(s, st, w, h, v, ix, iy);
}

KVR_IMPL void q4_ownpis_Min_32f_C3(const float* s, int n, float* r) { extreme_row<C3, MinOp>(s, n, r); }
KVR_IMPL void q4_ownpis_Max_32f_C3(const float* s, int n, float* r) { extreme_row<C3, MaxOp>(s, n, r); }
KVR_IMPL void q4_ownpis_Min_32f_C4(const float* s, int n, float* r) { extreme_row<C4<4>, MinOp>(s, n, r); }
KVR_IMPL void q4_ownpis_Max_32f_C4(const float* s, int n, float* r) { extreme_row<C4<4>, MaxOp>(s, n, r); }
KVR_IMPL void q4_ownpis_Min_32f_AC4(const float* s, int n, float* r) { extreme_row<C4<3>, MinOp>(s, n, r); }
KVR_IMPL void q4_ownpis_Max_32f_AC4(const float* s, int n, float* r) { extreme_row<C4<3>, MaxOp>(s, n, r); }

KVR_IMPL int q4_ownpis_Indx_32f_C3(const float* s, int n, float t, int* index) { return *index = index_strided(s, n, 3, t); }
KVR_IMPL int q4_ownpis_Indx_32f_C4(const float* s, int n, float t, int* index) { return *index = index_strided(s, n, 4, t); }
KVR_IMPL const float* q4_ownpis_Indx_32f_C1(const float* row, int len, float value) {
    return row + index_strided(row, len, 1, value);
}

KVR_IMPL void q4_ownpi_Sum_32f_C1R(const float* s, int st, int w, int h, double* r) { *r = sum_c1(s, st, w, h); }
KVR_IMPL void q4_ownpi_Sum_32f_C3R(const float* s, int st, int w, int h, double* r) { sum_multi<C3>(s, st, w, h, r); }
KVR_IMPL void q4_ownpi_Sum_32f_C4R(const float* s, int st, int w, int h, double* r) { sum_multi<C4<4>>(s, st, w, h, r); }
KVR_IMPL void q4_ownpi_Sum_32f_AC4R(const float* s, int st, int w, int h, double* r) { sum_multi<C4<3>>(s, st, w, h, r); }

KVR_IMPL Status q4_kvriMax_32f_C1R(const float* src, int srcStep, ImageSize roiSize, float* max) {
    if (src == nullptr || max == nullptr) return StatusNullPointer;
    if (roiSize.width < 1 || roiSize.height < 1) return StatusSizeError;
    q4_ownpi_Max_32f_C1R(src, srcStep, roiSize.width, roiSize.height, max);
    return StatusOk;
}

KVR_IMPL Status q4_kvriSum_32f_C1R(const float* src, int srcStep, ImageSize roiSize, double* sum, int hint) {
    if (src == nullptr || sum == nullptr) return StatusNullPointer;
    if (roiSize.width < 1 || roiSize.height < 1) return StatusSizeError;
    if (hint == 2) *sum = sum_c1_double(src, srcStep, roiSize.width, roiSize.height);
    else q4_ownpi_Sum_32f_C1R(src, srcStep, roiSize.width, roiSize.height, sum);
    return StatusOk;
}

// The pixel count is a 64-bit product, so regions of 2^31 pixels or more divide
// by their true size.
KVR_IMPL Status q4_kvriMean_32f_C1R(const float* src, int srcStep, ImageSize roiSize, double* mean, int hint) {
    if (mean == nullptr) return StatusNullPointer;
    double sum;
    if (const Status st = q4_kvriSum_32f_C1R(src, srcStep, roiSize, &sum, hint); st != StatusOk) return st;
    *mean = sum / double(int64_t(roiSize.width) * roiSize.height);
    return StatusOk;
}
