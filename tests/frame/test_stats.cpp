// Float statistics against a lane-by-lane model of the documented accumulation:
// which lane each element reaches, the fillers of partial steps, the reduction
// order and the NaN rules all decide the result, so the model restates them.
#include "frame/primitives.h"
#include "frame/stats.h"
#include "support/harness.h"

#include <cfloat>
#include <cmath>
#include <cstring>
#include <limits>

namespace {

using kvt::Plane;

// ---- Model ----

enum class Op { Max, Min, Sum };
float apply(Op op, float m, float v) {
    switch (op) {
    case Op::Max: return m > v ? m : v;
    case Op::Min: return m < v ? m : v;
    default: return m + v;
    }
}
// The fillers are finite limits, not infinities, so a row of negative infinities has the maximum
// -FLT_MAX.
float filler(Op op) { return op == Op::Max ? -FLT_MAX : op == Op::Min ? FLT_MAX : 0.0f; }

// Some rows start at addresses that are not multiples of 4, where reading through a float pointer
// would be undefined; memcpy works at every address.
float rd(const uint8_t* p) {
    float f;
    std::memcpy(&f, p, 4);
    return f;
}

// Models one register of four floats. All lanes start at the filler, so lanes that no element
// reaches do not affect an extreme or a sum.
struct Lanes {
    Op op;
    float l[4];
    explicit Lanes(Op o) : op(o) { for (float& x : l) x = filler(o); }
    // Elements p[0..count) into lanes 0..count-1, the filler into the others.
    void put(const uint8_t* p, int count) {
        // A partial step still updates all four lanes. For a maximum the filler leaves a lane of 5
        // alone but turns a NaN lane into -FLT_MAX, so the place of a NaN in the row decides
        // whether it survives.
        for (int i = 0; i < 4; ++i) l[i] = apply(op, l[i], i < count ? rd(p + 4 * i) : filler(op));
    }
};

// One-channel maximum/minimum lanes of one row.
void model_row_c1(Lanes& m1, Lanes& m2, const uint8_t* p, int n) {
    // The path depends on the real address, so the model has to be given the very plane the kernel
    // reads, not a copy of it.
    const uintptr_t a = reinterpret_cast<uintptr_t>(p);
    if (a % 16 != 0 && a % 4 == 0) {
        // k is the number of floats up to the next 16-byte boundary: an address 4 past a boundary
        // gives 3, and 12 past gives 1. Addresses off the 4-byte grid skip this step.
        const int k = 4 - int(a % 16) / 4;
        // The comparison is strict: a row of exactly k elements takes no lead-in and goes straight
        // to the tail steps below.
        if (n > k) {
            n -= k;
            // The pair goes before the single element. With k = 3 and n = 10 the steps are 2, 1,
            // then 4, 2 and 1 from the tail, all into m1.
            if (k >= 2) { m1.put(p, 2); p += 8; }
            if (k == 1 || k == 3) { m1.put(p, 1); p += 4; }
        }
    }
    // Only full groups of eight reach m2; the shorter steps all go into m1.
    while (n >= 8) { m1.put(p, 4); m2.put(p + 16, 4); p += 32; n -= 8; }
    if (n >= 4) { m1.put(p, 4); p += 16; n -= 4; }
    if (n >= 2) { m1.put(p, 2); p += 8; n -= 2; }
    if (n == 1) m1.put(p, 1);
}

// The order of operands decides which NaN reaches the result. In one aligned row of eight, a NaN
// at element 6 sits in lane 2 of m2, passes as second operand each time and makes the maximum NaN.
// A NaN at element 4 sits in lane 0, becomes the first operand and is dropped.
float model_reduce_c1(Op op, const Lanes& m1, const Lanes& m2) {
    float m[4];
    for (int i = 0; i < 4; ++i) m[i] = apply(op, m1.l[i], m2.l[i]);
    const float x0 = apply(op, m[0], m[2]), x1 = apply(op, m[1], m[3]);
    return apply(op, x1, x0);
}

// The lanes carry over from row to row and are reduced once at the end, so a NaN left by one row
// can still be displaced by a later one.
float model_extreme_c1(Op op, const Plane& s, int w, int h) {
    Lanes m1(op), m2(op);
    for (int y = 0; y < h; ++y) model_row_c1(m1, m2, s.row(y), w);
    return model_reduce_c1(op, m1, m2);
}

double model_sum_c1(const Plane& s, int w, int h) {
    double d0 = 0, d1 = 0;
    for (int y = 0; y < h; ++y) {
        // Unlike the extremes, the sum starts each row with fresh float lanes; only the two double
        // totals run across rows.
        Lanes a1(Op::Sum), a2(Op::Sum), a3(Op::Sum), a4(Op::Sum);
        const uint8_t* p = s.row(y);
        int n = w;
        const uintptr_t a = reinterpret_cast<uintptr_t>(p);
        bool tail = false;
        if (a % 16 != 0) {
            if (a % 4 == 0) {
                const int k = 4 - int(a % 16) / 4;
                // Here the lead-in also applies when the row has exactly k elements, unlike the
                // extreme model, which needs more than k. The pair goes to a1 and the single
                // element to a2.
                if (n >= k) {
                    n -= k;
                    if (k >= 2) { a1.put(p, 2); p += 8; }
                    if (k == 1 || k == 3) { a2.put(p, 1); p += 4; }
                }
            } else {
                // Off the 4-byte grid no lead-in can reach a boundary, so all groups of four go
                // into a1, and tail skips the wider steps.
                while (n >= 4) { a1.put(p, 4); p += 16; n -= 4; }
                tail = true;
            }
        }
        if (!tail) {
            // Which accumulator takes an element matters because float addition rounds. After the
            // groups of sixteen, a group of eight goes to a1 and a2, a group of four to a3, a pair
            // to a4 and a last single to a3.
            while (n >= 16) { a1.put(p, 4); a2.put(p + 16, 4); a3.put(p + 32, 4); a4.put(p + 48, 4); p += 64; n -= 16; }
            if (n >= 8) { a1.put(p, 4); a2.put(p + 16, 4); p += 32; n -= 8; }
            if (n >= 4) { a3.put(p, 4); p += 16; n -= 4; }
        }
        if (n >= 2) { a4.put(p, 2); p += 8; n -= 2; }
        if (n == 1) a3.put(p, 1);
        float sl[4];
        // The bracketing has to stay as it is, since a different order of float additions can
        // round differently. Lanes 0 and 2, and lanes 1 and 3, are still joined as floats; the
        // conversion to double comes after that.
        for (int i = 0; i < 4; ++i) sl[i] = (a1.l[i] + a2.l[i]) + (a3.l[i] + a4.l[i]);
        d0 += double(sl[0] + sl[2]);
        d1 += double(sl[1] + sl[3]);
    }
    return d0 + d1;
}

// Each element is widened before it is added, so no float rounding occurs. Even and odd columns
// have separate totals that run through all rows and meet only in the final addition.
double model_sum_c1_double(const Plane& s, int w, int h) {
    double e = 0, o = 0;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) (x % 2 == 0 ? e : o) += double(rd(s.row(y) + 4 * x));
    return o + e;
}

// Three channels: groups of four pixels over A, B, C; per-channel reduction.
void model_row_c3(Lanes* acc, const uint8_t* p, int n) {
    // Four pixels are twelve floats, so the channels rotate through the lanes: A holds channels 0
    // 1 2 0, B holds 1 2 0 1 and C holds 2 0 1 2.
    while (n >= 4) { acc[0].put(p, 4); acc[1].put(p + 16, 4); acc[2].put(p + 32, 4); p += 48; n -= 4; }
    // The leftover pixels are 9, 6 or 3 floats, split as 4+4+1, 4+2 or 3. Accumulators that a
    // shorter tail does not reach get no filler, so a NaN already in them stays.
    if (n == 3) { acc[0].put(p, 4); acc[1].put(p + 16, 4); acc[2].put(p + 32, 1); }
    if (n == 2) { acc[0].put(p, 4); acc[1].put(p + 16, 2); }
    if (n == 1) acc[0].put(p, 3);
}
// Gathers each channel from its four places; channel 0, for example, sits in A[0], A[3], B[2] and
// C[1]. The nesting and operand order decide rounding and the fate of NaNs, so they must not be
// rearranged.
void model_reduce_c3(Op op, const Lanes* r, float* out) {
    const float *A = r[0].l, *B = r[1].l, *C = r[2].l;
    out[0] = apply(op, apply(op, A[3], C[1]), apply(op, B[2], A[0]));
    out[1] = apply(op, apply(op, B[3], A[1]), apply(op, C[2], B[0]));
    out[2] = apply(op, apply(op, C[3], B[1]), apply(op, A[2], C[0]));
}
// Four channels: even pixels to A, odd to B.
void model_row_c4(Lanes* acc, const uint8_t* p, int n) {
    // The alternation restarts with A on every row, so after an odd width A has taken one pixel
    // more than B.
    for (int i = 0; i < n; ++i) acc[i % 2].put(p + 16 * i, 4);
}
// With ch = 3 the fourth lane has been accumulated like the others, but its result is not stored.
void model_reduce_c4(Op op, const Lanes* r, float* out, int ch) {
    for (int c = 0; c < ch; ++c) out[c] = apply(op, r[0].l[c], r[1].l[c]);
}

// Channels 3 (C3), 4 (C4) or -4 (AC4: four-float pixels, three results).
void model_extreme_multi(Op op, int layout, const Plane& s, int w, int h, float* out) {
    Lanes acc[3] = {Lanes(op), Lanes(op), Lanes(op)};
    // The accumulators run through all rows before the single reduction. The four-channel layouts
    // leave the third one unused.
    for (int y = 0; y < h; ++y) layout == 3 ? model_row_c3(acc, s.row(y), w) : model_row_c4(acc, s.row(y), w);
    if (layout == 3) model_reduce_c3(op, acc, out);
    else model_reduce_c4(op, acc, out, layout == 4 ? 4 : 3);
}

void model_sum_multi(int layout, const Plane& s, int w, int h, double* out) {
    double t[4] = {0, 0, 0, 0};
    const int ch = layout == 4 ? 4 : 3;
    for (int y = 0; y < h; ++y) {
        // Sums are reduced row by row: the lanes start again at zero, each channel is brought to
        // one float, and only that float is added to the double total.
        Lanes acc[3] = {Lanes(Op::Sum), Lanes(Op::Sum), Lanes(Op::Sum)};
        float r[4];
        if (layout == 3) { model_row_c3(acc, s.row(y), w); model_reduce_c3(Op::Sum, acc, r); }
        else { model_row_c4(acc, s.row(y), w); model_reduce_c4(Op::Sum, acc, r, ch); }
        for (int c = 0; c < ch; ++c) t[c] += double(r[c]);
    }
    for (int c = 0; c < ch; ++c) out[c] = t[c];
}

// Extreme with position: running accumulators reduced after each row.
void model_index(Op op, const Plane& s, int w, int h, float* v, int* ix, int* iy) {
    // The lanes are not reset between rows, so r is the extreme of all rows up to y, not of row y
    // alone.
    Lanes m1(op), m2(op);
    float best = op == Op::Max ? -FLT_MAX : FLT_MAX, r = best;
    int row = 0;
    for (int y = 0; y < h; ++y) {
        model_row_c1(m1, m2, s.row(y), w);
        r = model_reduce_c1(op, m1, m2);
        // The two operations treat NaN differently. A NaN r is not below best, so the minimum
        // ignores it, but it does pass the maximum's negated test and becomes best. After that the
        // test holds for every later row, and the row index moves on each time.
        if (op == Op::Min ? r < best : !(r <= best)) { best = r; row = y; }
    }
    // The search looks for r, the reduction after the last row, not for best; the two can differ
    // once a NaN has displaced a lane. If nothing in the row equals r, x ends at w. That happens
    // for a NaN, and for a row of negative infinities, whose maximum of -FLT_MAX is not among the
    // elements.
    int x = 0;
    while (x < w && !(rd(s.row(row) + 4 * x) == r)) ++x;
    *v = best;
    *ix = x;
    *iy = row;
}

// ---- Data ----

float random_value(std::mt19937& g, bool specials) {
    // These are the values where comparison order, the fillers or rounding show: NaN, both
    // infinities, both zeros, both finite limits and a subnormal. About one element in nine is
    // drawn from them.
    const float sp[] = {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
                        -std::numeric_limits<float>::infinity(), -0.0f, 0.0f, FLT_MAX, -FLT_MAX, 1e-42f};
    if (specials && g() % 9 == 0) return sp[g() % 8];
    return std::uniform_real_distribution<float>(-1000.0f, 1000.0f)(g);
}

// A plane of `floats` floats per row whose row 0 sits at `offset` bytes past a
// 16-byte boundary (steps keep every row at that offset unless `skew`).
Plane float_plane(int floats, int h, int offset, bool pageEnd, std::mt19937& g, bool specials, int pad = 16) {
    // The width is in bytes, four for each float.
    Plane p(floats * 4, h, {pad, offset, false, pageEnd});
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < floats; ++x) {
            const float v = random_value(g, specials);
            std::memcpy(p.row(y) + 4 * x, &v, 4);
        }
    return p;
}

::testing::AssertionResult same_float(float got, float want) {
    // Comparing bits tells -0.0 from 0.0 and lets a NaN match an identical NaN, neither of which
    // == would do.
    if (std::memcmp(&got, &want, 4) == 0) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "got " << got << ", want " << want;
}
::testing::AssertionResult same_double(double got, double want) {
    // For sums any two NaNs count as equal, because the sign and payload of a NaN can depend on
    // the operands of the addition that made it.
    if (std::memcmp(&got, &want, 8) == 0 || (std::isnan(got) && std::isnan(want))) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "got " << got << ", want " << want;
}

// The width is in floats; offset and pad are in bytes.
struct Geometry {
    int w, h, offset, pad;
    bool pageEnd;
};
// Offsets 4, 8 and 12 call for lead-ins of 3, 2 and 1 floats, while 1 and 2 are off the 4-byte
// grid and call for the unaligned path. The page-end choice depends on the sizes, not on a random
// draw, so it is the same in every run.
std::vector<Geometry> geometries() {
    std::vector<Geometry> g;
    for (int off : {0, 4, 8, 12, 1, 2})
        for (int pad : {0, 4, 16, 5})
            for (int h : {1, 2, 3})
                for (int w : kvt::widths(40, {8, 16}, 70, 1)) g.push_back({w, h, off, pad, (w + off + pad) % 5 == 0});
    return g;
}

// ---- Tests ----

TEST(Stats, OneChannelKernelsMatchModel) {
    kvt::Seeded rng(31);
    for (bool specials : {false, true})
        for (const Geometry& g : geometries()) {
            Plane s = float_plane(g.w, g.h, g.offset, g.pageEnd, rng.rng, specials, g.pad);
            auto* f = reinterpret_cast<const float*>(s.base());
            SCOPED_TRACE(::testing::Message() << g.w << "x" << g.h << " off " << g.offset << " pad " << g.pad);
            float mx, mn, a, b;
            q4_ownpi_Max_32f_C1R(f, s.step(), g.w, g.h, &mx);
            q4_ownpi_Min_32f_C1R(f, s.step(), g.w, g.h, &mn);
            // The combined kernel must give the same bits as the two separate ones, so its results
            // are checked against the same two models.
            q4_ownpi_MinMax_32f_C1R(f, s.step(), g.w, g.h, &a, &b);
            const float wantMax = model_extreme_c1(Op::Max, s, g.w, g.h), wantMin = model_extreme_c1(Op::Min, s, g.w, g.h);
            ASSERT_TRUE(same_float(mx, wantMax));
            ASSERT_TRUE(same_float(mn, wantMin));
            ASSERT_TRUE(same_float(a, wantMin));
            ASSERT_TRUE(same_float(b, wantMax));
            double sum;
            q4_ownpi_Sum_32f_C1R(f, s.step(), g.w, g.h, &sum);
            ASSERT_TRUE(same_double(sum, model_sum_c1(s, g.w, g.h)));
            for (Op op : {Op::Min, Op::Max}) {
                float v;
                // A result of -7 cannot come from the model, so an index that the kernel failed to
                // write is noticed.
                int ix = -7, iy = -7;
                float wv;
                int wx, wy;
                (op == Op::Min ? q4_ownpi_MinIndx_32f_C1R : q4_ownpi_MaxIndx_32f_C1R)(f, s.step(), g.w, g.h, &v, &ix, &iy);
                model_index(op, s, g.w, g.h, &wv, &wx, &wy);
                ASSERT_TRUE(same_float(v, wv));
                ASSERT_EQ(ix, wx);
                ASSERT_EQ(iy, wy);
            }
        }
}

TEST(Stats, MultiChannelKernelsMatchModel) {
    kvt::Seeded rng(32);
    using Ext = void (*)(const float*, int, int, int, float*);
    using Both = void (*)(const float*, int, int, int, float*, float*);
    using Sum = void (*)(const float*, int, int, int, double*);
    // The layout is 3, 4 or -4 and selects the model. The row functions take neither step nor
    // height, so they are compared with the model of the first row alone.
    struct Family {
        int layout;
        Ext max, min;
        Both minmax;
        Sum sum;
        void (*rowMax)(const float*, int, float*);
        void (*rowMin)(const float*, int, float*);
    };
    const Family fams[] = {
        {3, q4_ownpi_Max_32f_C3R, q4_ownpi_Min_32f_C3R, q4_ownpi_MinMax_32f_C3R, q4_ownpi_Sum_32f_C3R, q4_ownpis_Max_32f_C3, q4_ownpis_Min_32f_C3},
        {4, q4_ownpi_Max_32f_C4R, q4_ownpi_Min_32f_C4R, q4_ownpi_MinMax_32f_C4R, q4_ownpi_Sum_32f_C4R, q4_ownpis_Max_32f_C4, q4_ownpis_Min_32f_C4},
        {-4, q4_ownpi_Max_32f_AC4R, q4_ownpi_Min_32f_AC4R, q4_ownpi_MinMax_32f_AC4R, q4_ownpi_Sum_32f_AC4R, q4_ownpis_Max_32f_AC4, q4_ownpis_Min_32f_AC4},
    };
    for (const Family& fam : fams) {
        // per is the number of floats in a pixel and ch the number of results; they differ only
        // for layout -4, with 4 and 3.
        const int per = fam.layout == 3 ? 3 : 4, ch = fam.layout == 4 ? 4 : 3;
        for (bool specials : {false, true})
            for (int off : {0, 4, 2})
                for (int h : {1, 3})
                    for (int w : kvt::widths(13, {4}, 20, 1)) {
                        Plane s = float_plane(w * per, h, off, w % 3 == 0, rng.rng, specials, 8);
                        auto* f = reinterpret_cast<const float*>(s.base());
                        SCOPED_TRACE(::testing::Message() << "layout " << fam.layout << " " << w << "x" << h << " off " << off);
                        // Guards beyond the channels written: AC4 stores three results.
                        float mx[5], mn[5], a[5], b[5], rmx[5], rmn[5], wmx[4], wmn[4];
                        double sum[5], wsum[4];
                        // Every slot starts at 42, so the slot after the last channel shows a
                        // write that went too far. Five slots leave room for that behind four
                        // channels.
                        for (float* v : {mx, mn, a, b, rmx, rmn}) std::fill(v, v + 5, 42.0f);
                        std::fill(sum, sum + 5, 42.0);
                        fam.max(f, s.step(), w, h, mx);
                        fam.min(f, s.step(), w, h, mn);
                        fam.minmax(f, s.step(), w, h, a, b);
                        fam.sum(f, s.step(), w, h, sum);
                        model_extreme_multi(Op::Max, fam.layout, s, w, h, wmx);
                        model_extreme_multi(Op::Min, fam.layout, s, w, h, wmn);
                        model_sum_multi(fam.layout, s, w, h, wsum);
                        // The row functions see only row 0, so their expected values come from a
                        // second model run with height 1.
                        fam.rowMax(f, w, rmx);
                        fam.rowMin(f, w, rmn);
                        float rowMax[4], rowMin[4];
                        model_extreme_multi(Op::Max, fam.layout, s, w, 1, rowMax);
                        model_extreme_multi(Op::Min, fam.layout, s, w, 1, rowMin);
                        for (int c = 0; c < ch; ++c) {
                            ASSERT_TRUE(same_float(mx[c], wmx[c])) << "max channel " << c;
                            ASSERT_TRUE(same_float(mn[c], wmn[c])) << "min channel " << c;
                            ASSERT_TRUE(same_float(a[c], wmn[c])) << "minmax min channel " << c;
                            ASSERT_TRUE(same_float(b[c], wmx[c])) << "minmax max channel " << c;
                            ASSERT_TRUE(same_double(sum[c], wsum[c])) << "sum channel " << c;
                            ASSERT_TRUE(same_float(rmx[c], rowMax[c])) << "row max channel " << c;
                            ASSERT_TRUE(same_float(rmn[c], rowMin[c])) << "row min channel " << c;
                        }
                        // For the AC4 layout this is index 3, the place where a fourth result
                        // would land.
                        for (float* v : {mx, mn, a, b, rmx, rmn}) ASSERT_EQ(v[ch], 42.0f) << "wrote past the channels";
                        ASSERT_EQ(sum[ch], 42.0);
                    }
    }
}

TEST(Stats, IndexSearchOnPixels) {
    // Each float equals its own index, so the first channel of pixel i is 3 * i or 4 * i. In the
    // three-channel search 12 is therefore pixel 4, while 13 is a second channel and does not
    // count.
    float px[4 * 9];
    for (int i = 0; i < 36; ++i) px[i] = float(i);
    int idx = -1;
    EXPECT_EQ(q4_ownpis_Indx_32f_C3(px, 9, 12.0f, &idx), 4);
    EXPECT_EQ(idx, 4);
    // Not found is reported as the length, both in the return value and through idx.
    EXPECT_EQ(q4_ownpis_Indx_32f_C3(px, 9, 13.0f, &idx), 9);  // channel 1 of a pixel
    EXPECT_EQ(idx, 9);
    EXPECT_EQ(q4_ownpis_Indx_32f_C4(px, 9, 32.0f, &idx), 8);
    // With length 8 the value in pixel 8 is out of reach, and the 8 returned now means not found,
    // whereas the same number one line earlier was a match.
    EXPECT_EQ(q4_ownpis_Indx_32f_C4(px, 8, 32.0f, &idx), 8);  // beyond len
    // Adds a second zero at the start of pixel 5, so the next searches show that the first match
    // wins.
    px[20] = 0.0f;
    EXPECT_EQ(q4_ownpis_Indx_32f_C4(px, 9, 0.0f, &idx), 0);
    EXPECT_EQ(q4_ownpis_Indx_32f_C1(px, 36, 0.0f), px);
    EXPECT_EQ(q4_ownpis_Indx_32f_C1(px + 1, 35, 0.0f), px + 20);
    // NaN equals nothing, so the one-channel search returns the pointer just past the last
    // element.
    EXPECT_EQ(q4_ownpis_Indx_32f_C1(px, 5, std::numeric_limits<float>::quiet_NaN()), px + 5);
}

TEST(Stats, DocumentedValues) {
    const float inf = std::numeric_limits<float>::infinity(), nan = std::numeric_limits<float>::quiet_NaN();
    alignas(16) float buf[16] = {};
    float m = 0;
    // The buffer is 16-byte aligned, so the float offset alone sets the row's alignment and with
    // it the path taken. Values from earlier calls remain in the buffer; the width keeps them out
    // of the result.
    auto max_at = [&](int offFloats, std::initializer_list<float> v) {
        std::copy(v.begin(), v.end(), buf + offFloats);
        EXPECT_EQ(q4_kvriMax_32f_C1R(buf + offFloats, 64, {int(v.size()), 1}, &m), StatusOk);
        return m;
    };
    EXPECT_EQ(max_at(0, {-inf, -inf, -inf}), -FLT_MAX);
    // The NaN enters lane 0 of the first accumulator and is then the first operand against the
    // filler in the second, which replaces it.
    EXPECT_EQ(max_at(0, {nan}), -FLT_MAX);
    EXPECT_EQ(max_at(0, {1.0f, nan}), 1.0f);
    EXPECT_EQ(max_at(1, {1.0f, nan}), 1.0f);
    EXPECT_EQ(max_at(2, {1.0f, nan}), 1.0f);
    // Only offset 3 has a lead-in here, one float. Both elements go through lane 0 in turn: the 1
    // is overwritten by the NaN, and the filler then overwrites the NaN. At the other offsets the
    // two elements enter as a pair in separate lanes, and the 1 survives.
    EXPECT_EQ(max_at(3, {1.0f, nan}), -FLT_MAX);
    EXPECT_EQ(max_at(0, {2.5f}), 2.5f);
    float mn;
    buf[0] = inf;
    buf[1] = inf;
    q4_ownpi_Min_32f_C1R(buf, 64, 2, 1, &mn);
    EXPECT_EQ(mn, FLT_MAX);

    // 2^24 is where floats stop holding every integer. With hint 1 the first and third elements
    // meet in lane 0, where 16777216 + 1 rounds back to 16777216, and the middle 1 is added later
    // in double, giving 16777217. Hint 2 adds in double throughout and gives 16777218.
    alignas(16) float row[4] = {16777216.0f, 1.0f, 1.0f, 0.0f};
    double s = 0, mean = 0;
    ASSERT_EQ(q4_kvriSum_32f_C1R(row, 16, {3, 1}, &s, 1), StatusOk);
    EXPECT_EQ(s, 16777217.0);
    ASSERT_EQ(q4_kvriSum_32f_C1R(row, 16, {3, 1}, &s, 2), StatusOk);
    EXPECT_EQ(s, 16777218.0);
    ASSERT_EQ(q4_kvriMean_32f_C1R(row, 16, {3, 1}, &mean, 1), StatusOk);
    EXPECT_EQ(mean, 16777217.0 / 3);
    ASSERT_EQ(q4_kvriMean_32f_C1R(row + 1, 16, {1, 1}, &mean, 0), StatusOk);
    EXPECT_EQ(mean, 1.0);
}

// The entry points against the kernels' model, both hints, several layouts.
TEST(Stats, EntryPointsMatchModel) {
    kvt::Seeded rng(33);
    for (const Geometry& g : geometries()) {
        // Keeps only widths divisible by 3, which shortens the run; the kernel test above goes
        // through all of them.
        if (g.w % 3 != 0) continue;
        Plane s = float_plane(g.w, g.h, g.offset, g.pageEnd, rng.rng, false, g.pad);
        auto* f = reinterpret_cast<const float*>(s.base());
        float mx = 0;
        double sum1 = 0, sum2 = 0, mean1 = 0, mean2 = 0;
        ASSERT_EQ(q4_kvriMax_32f_C1R(f, s.step(), {g.w, g.h}, &mx), StatusOk);
        ASSERT_EQ(q4_kvriSum_32f_C1R(f, s.step(), {g.w, g.h}, &sum1, 1), StatusOk);
        ASSERT_EQ(q4_kvriSum_32f_C1R(f, s.step(), {g.w, g.h}, &sum2, 2), StatusOk);
        // A hint of 7 must give the same mean as the float accumulation; among the hints used here
        // only 2 selects the double one.
        ASSERT_EQ(q4_kvriMean_32f_C1R(f, s.step(), {g.w, g.h}, &mean1, 7), StatusOk);
        ASSERT_EQ(q4_kvriMean_32f_C1R(f, s.step(), {g.w, g.h}, &mean2, 2), StatusOk);
        ASSERT_TRUE(same_float(mx, model_extreme_c1(Op::Max, s, g.w, g.h)));
        ASSERT_TRUE(same_double(sum1, model_sum_c1(s, g.w, g.h)));
        ASSERT_TRUE(same_double(sum2, model_sum_c1_double(s, g.w, g.h)));
        ASSERT_TRUE(same_double(mean1, model_sum_c1(s, g.w, g.h) / double(g.w * g.h)));
        ASSERT_TRUE(same_double(mean2, model_sum_c1_double(s, g.w, g.h) / double(g.w * g.h)));
    }
    // A negative step walks the rows upward.
    Plane s(12 * 4, 3, {0, 0, true, false});
    // Each value names its row and column, so the expected 211 is row 2, column 11. A walk that
    // stopped after the first row would give 11.
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 12; ++x) {
            const float v = float(y * 100 + x);
            std::memcpy(s.row(y) + 4 * x, &v, 4);
        }
    float mx;
    ASSERT_LT(s.step(), 0);
    ASSERT_EQ(q4_kvriMax_32f_C1R(reinterpret_cast<const float*>(s.base()), s.step(), {12, 3}, &mx), StatusOk);
    EXPECT_EQ(mx, 211.0f);
}

// 2^31 pixels (one row read again through a zero step): the pixel count does not
// wrap to a negative number.
TEST(Stats, MeanOfTwoToThe31Pixels) {
    // 65536 * 32768 is 2^31, which as a 32-bit int would be -2147483648 and turn the mean into -1.
    // Each row adds up to exactly 65536, so no rounding blurs the result.
    std::vector<float> row(65536, 1.0f);
    double mean = 0;
    ASSERT_EQ(q4_kvriMean_32f_C1R(row.data(), 0, {65536, 32768}, &mean, 1), StatusOk);
    EXPECT_EQ(mean, 1.0);
}

TEST(Stats, Statuses) {
    float px[4] = {1, 2, 3, 4};
    float m = 42;
    double d = 42;
    // Several cases combine a null pointer with a bad size, which fixes the order of the checks:
    // the null pointer is reported first, whether it is the source or the output.
    kvt::expect_statuses({
        {"max null src", [&] { return q4_kvriMax_32f_C1R(nullptr, 16, {1, 1}, &m); }, StatusNullPointer},
        {"max null out", [&] { return q4_kvriMax_32f_C1R(px, 16, {0, 1}, nullptr); }, StatusNullPointer},
        {"max width 0", [&] { return q4_kvriMax_32f_C1R(px, 16, {0, 1}, &m); }, StatusSizeError},
        {"max height 0", [&] { return q4_kvriMax_32f_C1R(px, 16, {1, 0}, &m); }, StatusSizeError},
        {"sum null src", [&] { return q4_kvriSum_32f_C1R(nullptr, 16, {1, 1}, &d, 1); }, StatusNullPointer},
        {"sum null out", [&] { return q4_kvriSum_32f_C1R(px, 16, {-1, 1}, nullptr, 2); }, StatusNullPointer},
        {"sum height -1", [&] { return q4_kvriSum_32f_C1R(px, 16, {1, -1}, &d, 1); }, StatusSizeError},
        {"mean null out and src", [&] { return q4_kvriMean_32f_C1R(nullptr, 16, {1, 1}, nullptr, 1); }, StatusNullPointer},
        {"mean null src", [&] { return q4_kvriMean_32f_C1R(nullptr, 16, {0, 0}, &d, 1); }, StatusNullPointer},
        {"mean height 0", [&] { return q4_kvriMean_32f_C1R(px, 16, {1, 0}, &d, 1); }, StatusSizeError},
        {"mean width 0", [&] { return q4_kvriMean_32f_C1R(px, 16, {0, 1}, &d, 2); }, StatusSizeError},
    });
    // A rejected call must leave its output untouched, so both variables still hold their starting
    // value.
    EXPECT_EQ(m, 42.0f);
    EXPECT_EQ(d, 42.0);
}

}  // namespace
