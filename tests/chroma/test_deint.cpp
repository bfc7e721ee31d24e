// Deinterlacing 4:2:0 conversions: whole frames, slice sequences, the aligned
// and the plain planar path, the rows read around a slice, and the statuses.
#include "chroma/interlace_api.h"
#include "chroma/model_chromaint_planes.h"

#include <string>

namespace {

using mci::Call;
using mci::u8;

// Pins the model's formulas to hand-checked numbers, since the other tests only compare the
// kernels with that model. The inputs are chosen where rounding separates the forms: for 0, 1, 2
// the two-sided form gives 2 while the exact and centre forms give 1.
TEST(DeintModel, WorkedValues) {
    // An inner row of 1 between rows of 0 and 2.
    EXPECT_EQ(mci::exact_inner(0, 1, 2), 1);
    EXPECT_EQ(mci::vec_centre(0, 1, 2), 1);
    EXPECT_EQ(mci::vec_two_sided(0, 1, 2), 2);
    // A first row of 0 over a second row of 1.
    EXPECT_EQ(mci::exact_first(0, 1), 0);
    // The same split at the frame edge: for 0 over 1 the exact form rounds down to 0 and the
    // vector form up to 1.
    EXPECT_EQ(mci::vec_first(0, 1), 1);
    // A flat area must come through unchanged, also at 0 and 255, where a rounding bias or an
    // 8-bit overflow in a formula would show.
    for (int v : {0, 1, 127, 254, 255}) {
        EXPECT_EQ(mci::exact_inner(v, v, v), v);
        EXPECT_EQ(mci::vec_two_sided(v, v, v), v);
        EXPECT_EQ(mci::vec_centre(v, v, v), v);
        EXPECT_EQ(mci::exact_first(v, v), v);
        EXPECT_EQ(mci::vec_last(v, v), v);
        EXPECT_EQ(mci::exact_last(v, v), v);
    }
}

int code_of(Call c) {
    switch (c) {
    case Call::Top: return SliceTop;
    case Call::Middle: return SliceMiddle;
    case Call::Bottom: return SliceBottom;
    case Call::Whole: return SliceTop | SliceMiddle | SliceBottom;
    }
    // Reached only by a value outside the enum. Code 0 has no slice bit, and the conversions
    // refuse it with StatusBadArgument.
    return 0;
}
const char* name_of(Call c) {
    switch (c) {
    case Call::Top: return "top";
    case Call::Middle: return "middle";
    case Call::Bottom: return "bottom";
    case Call::Whole: return "whole";
    }
    return "?";
}

// A source frame (luma plane, interleaved chroma plane) and the destination of one
// form: a packed plane, or three planar planes.
struct Frame {
    bool packed;
    int w;  // the caller's width
    // Y has one byte per pixel; C holds two chroma bytes per pair of columns, so its rows are the
    // width rounded down to even: 4 bytes for a width of 5.
    kvt::Plane Y, C;
    kvt::Planes D;
    // Luma rows `rows`, chroma rows `rows / 2`; a luma or chroma origin > 0 puts
    // the call's row 0 that many rows into the plane.
    Frame(bool packed_, int w_, int rows, const kvt::Layout& src, const kvt::Layout& dst, int cw = -1, int crows = -1)
        : packed(packed_), w(w_), Y(w_, rows, src), C(cw >= 0 ? cw : (w_ & ~1), crows >= 0 ? crows : rows / 2, src) {
        // The default C has w & ~1 bytes and rows / 2 rows. A caller that passes cw and crows
        // sizes it to exactly the chroma that a slice may read.
        if (packed) {
            D.add(2 * w, rows, dst);
        } else {
            // Planar chroma rounds up where the conversion rounds down. For w = 5 the planes are 3
            // wide but the call converts 4 columns and writes 2, so the third column must keep its
            // old bytes.
            D.add(w, rows, dst);
            D.add((w + 1) / 2, (rows + 1) / 2, dst);
            D.add((w + 1) / 2, (rows + 1) / 2, dst);
        }
    }
    // The destination gets random bytes too. Expects starts from that content, so a byte the call
    // should leave alone, or one it forgets to write, shows up as a difference.
    void fill(std::mt19937& rng) {
        Y.fill_random(rng);
        C.fill_random(rng);
        mci::fill(D, rng);
    }
    // The call with its pointers at luma row r0 (chroma row r0 / 2) of every plane.
    Status call(int code, int r0, int cr0, ImageSize roi) {
        // Slices are addressed by moving the pointers: the kernel is told its kind by the code,
        // never its row in the frame. The packed destination moves by r0, as 4:2:2 has chroma in
        // every row, while the planar chroma planes move by cr0.
        const u8* y = Y.row(r0);
        const u8* c = C.row(cr0);
        if (packed)
            return q4_kvriYCbCr420ToYCbCr422_Filter_8u_P2C2R(y, Y.step(), c, C.step(), D.p[0].row(r0), D.p[0].step(),
                                                             roi, code);
        u8* d[3] = {D.p[0].row(r0), D.p[1].row(cr0), D.p[2].row(cr0)};
        return q4_kvriYCbCr420ToYCrCb420_Filter_8u_P2P3R(y, Y.step(), c, C.step(), d, D.steps.data(), roi, code);
    }
    // The model of the same call on `want`.
    void model(mci::Expects& want, Call c, bool aligned, int r0, int cr0, int W, int H) const {
        // Reads the same source rows through the same pointers as call(), so model and kernel may
        // both reach above r0 into the previous slice.
        const mci::In y{Y.row(r0), Y.step()}, cc{C.row(cr0), C.step()};
        // Moves the model's output to the row where the call's destination pointer stands. The
        // product is taken in ptrdiff_t, so a negative step walks the right way.
        auto at = [&](size_t i, int row) {
            mci::Out o = want.out(i);
            return mci::Out{o.base + ptrdiff_t(row) * o.step, o.step};
        };
        if (packed) {
            // The packed form has no aligned variant in the model, so `aligned` matters for planar
            // frames alone.
            mci::deint_packed(c, W, H, y, cc, at(0, r0));
        } else {
            mci::deint_planar(c, aligned, W, H, y, cc, at(0, r0), at(1, cr0), at(2, cr0));
        }
    }
};

// Both destinations in every standard layout at widths from 2 to n and around the
// 8- to 64-pixel blocks: f(packed, layout, width) under a trace naming them.
template <class F>
void each_frame_kind(int n, F f) {
    const auto ws = kvt::widths(n, {8, 16, 32, 64}, 64);
    for (bool packed : {true, false})
        for (const auto& L : kvt::standard_layouts())
            for (int w : ws) {
                // Width 1 is refused with StatusSizeError (see Statuses), so there is nothing to
                // compare with the model.
                if (w < 2) continue;
                SCOPED_TRACE(std::string(packed ? "packed " : "planar ") + L.name() + " w=" + std::to_string(w));
                f(packed, L, w);
                // A failed ASSERT leaves only the function it stands in. Without this test the
                // sweep would go on through all remaining layouts and widths.
                if (::testing::Test::HasFatalFailure()) return;
            }
}

TEST(Deint, WholeFrameMatchesModel) {
    kvt::Seeded seed(106);
    each_frame_kind(4, [&](bool packed, const kvt::Layout& L, int w) {
        for (int h = 2; h <= 20; ++h) {
            SCOPED_TRACE("h=" + std::to_string(h));
            // The call gets the raw w and h and must round them down itself; the model gets the
            // even W and H. For 5 x 7 the converted area is 4 x 6, while the planar chroma planes
            // are 3 x 4, so their last column and row must stay untouched.
            const int cw = (w + 1) / 2, W = w & ~1, H = h & ~1;
            const mci::Geoms dst =
                packed ? mci::Geoms{{2 * w, h}} : mci::Geoms{{w, h}, {cw, (h + 1) / 2}, {cw, (h + 1) / 2}};
            mci::run(
                {{w, h}, {W, h / 2}}, dst, L, seed.rng,
                [&](const std::vector<mci::In>& s, const std::vector<mci::Out>& d) {
                    // Code 21 below is 1 + 4 + 16, the three slice bits together. The planar model
                    // runs with aligned = false for whole frames at every layout and width.
                    if (packed) mci::deint_packed(Call::Whole, W, H, s[0], s[1], d[0]);
                    else mci::deint_planar(Call::Whole, false, W, H, s[0], s[1], d[0], d[1], d[2]);
                },
                [&](kvt::Planes& s, kvt::Planes& d) {
                    if (packed)
                        return q4_kvriYCbCr420ToYCbCr422_Filter_8u_P2C2R(s.ptrs[0], s.steps[0], s.ptrs[1], s.steps[1],
                                                                         d.ptrs[0], d.steps[0], {w, h}, 21);
                    return q4_kvriYCbCr420ToYCrCb420_Filter_8u_P2P3R(s.ptrs[0], s.steps[0], s.ptrs[1], s.steps[1],
                                                                     d.mptrs(), d.steps.data(), {w, h}, 21);
                },
                StatusOk, "whole frame");
            if (::testing::Test::HasFatalFailure()) return;
        }
    });
}

// A frame of the sum of the slice heights, converted slice by slice: after every
// call the destination equals the model, and the rows the calls write cover the
// frame exactly once.
void run_sequence(bool packed, int w, const std::vector<int>& hs, const kvt::Layout& L, bool aligned,
                  std::mt19937& rng) {
    int N = 0;
    for (int h : hs) N += h;
    Frame f(packed, w, N, L, L);
    f.fill(rng);
    // Taken once, before the first slice, and carried through the loop. After each call it holds
    // all slices so far, and the rows of later slices still have their starting bytes, so writing
    // too early fails as well as writing wrongly.
    mci::Expects want(f.D);
    std::vector<int> lumaHits(size_t(N), 0), chromaHits(size_t(N / 2), 0);
    int r0 = 0;
    for (size_t i = 0; i < hs.size(); ++i) {
        // Position decides the kind: first is Top, last is Bottom, the rest are Middle. The list
        // needs at least two heights, since a single one would run as Top and leave the end of the
        // frame unwritten.
        const Call c = i == 0 ? Call::Top : i + 1 == hs.size() ? Call::Bottom : Call::Middle;
        SCOPED_TRACE(std::string(name_of(c)) + " at row " + std::to_string(r0) + " height " + std::to_string(hs[i]));
        f.model(want, c, aligned, r0, r0 / 2, w & ~1, hs[i]);
        ASSERT_EQ(f.call(code_of(c), r0, r0 / 2, {w, hs[i]}), StatusOk);
        ASSERT_TRUE(want.matches(f.D));
        // The listed rows are relative to the slice and can be negative. With heights 4 and 4, Top
        // can finish rows 0 and 1 only, and Bottom, starting at row 4, begins its writing two rows
        // higher, at row 2.
        for (int r : mci::luma_rows_written(c, hs[i], packed)) ++lumaHits[size_t(r0 + r)];
        for (int p : mci::chroma_rows_written(c, hs[i])) ++chromaHits[size_t(r0 / 2 + p)];
        r0 += hs[i];
    }
    // A count of 0 is a gap between slices and 2 an overlap. The counts come from the model's row
    // lists; the byte comparison above ties those lists to the kernel.
    for (int r = 0; r < N; ++r) EXPECT_EQ(lumaHits[size_t(r)], 1) << "luma row " << r;
    // A packed frame has no chroma planes, its chroma lies in the luma rows already counted, so
    // chromaHits is not checked there.
    if (!packed) {
        for (int p = 0; p < N / 2; ++p) EXPECT_EQ(chromaHits[size_t(p)], 1) << "chroma row " << p;
    }
}

// All heights are even, so r0 / 2 is an exact chroma row. First slices have at least 4 rows and
// later ones go down to 2; a Top slice of 2 rows is tried in ReadsOnlyTheListedRows.
const std::vector<std::vector<int>> kSequences = {
    {4, 4}, {4, 2, 2}, {6, 2, 4, 8}, {8, 6, 6}, {4, 10, 2}, {12, 4, 4, 4, 6}, {4, 2},
};

TEST(Deint, SliceSequencesMatchModel) {
    kvt::Seeded seed(1061);
    each_frame_kind(3, [&](bool packed, const kvt::Layout& L, int w) {
        // No slice here is taller than 12 rows, below the 16 that the aligned cases use, so the
        // model is told false for every layout.
        for (const auto& hs : kSequences) run_sequence(packed, w, hs, L, false, seed.rng);
    });
}

// Narrow frames take the exact filters in every kernel: the slice sequence then
// writes the same frame as the whole-frame call.
TEST(Deint, NarrowSliceSequenceEqualsWholeFrame) {
    kvt::Seeded seed(1062);
    for (bool packed : {true, false})
        for (int w = 2; w < (packed ? 8 : 16); ++w)
            for (const auto& hs : kSequences) {
                int N = 0;
                for (int h : hs) N += h;
                Frame f(packed, w, N, {}, {});
                f.fill(seed.rng);
                Frame g(packed, w, N, {}, {});
                g.Y.copy_from(f.Y);
                g.C.copy_from(f.C);
                // The destinations must start equal as well: with an odd width the last column is
                // not converted, and the comparison at the end covers whole planes.
                for (size_t i = 0; i < f.D.p.size(); ++i) g.D.p[i].copy_from(f.D.p[i]);
                int r0 = 0;
                for (size_t i = 0; i < hs.size(); ++i) {
                    const Call c = i == 0 ? Call::Top : i + 1 == hs.size() ? Call::Bottom : Call::Middle;
                    ASSERT_EQ(f.call(code_of(c), r0, r0 / 2, {w, hs[i]}), StatusOk);
                    r0 += hs[i];
                }
                // Code -1 has every bit set, so the three slice bits are among them and this is a
                // whole-frame call.
                ASSERT_EQ(g.call(-1, 0, 0, {w, N}), StatusOk);
                for (size_t i = 0; i < f.D.p.size(); ++i)
                    EXPECT_TRUE(kvt::same_bytes(f.D.p[i].bytes(), g.D.p[i].bytes()))
                        << (packed ? "packed" : "planar") << " w=" << w << " plane " << i;
            }
}

// Aligned planar buffers: the slice calls take the averaging forms on every column.
TEST(Deint, AlignedPathSequences) {
    kvt::Seeded seed(1063);
    // Widths are multiples of 64 and slice heights multiples of 16, and the `true` passed below
    // makes the model use the aligned forms for Top, Middle and Bottom alike.
    for (int w : {64, 128, 192})
        for (const auto& hs : std::vector<std::vector<int>>{{16, 16}, {16, 32, 16}, {32, 16, 16, 48}}) {
            SCOPED_TRACE("w=" + std::to_string(w));
            // Steps: luma 16 past the row, chroma and destinations multiples of 32.
            run_sequence(false, w, hs, kvt::Layout{32, 0, false, false}, true, seed.rng);
        }
}

// One condition of the aligned path broken at a time: the plain kernels run.
TEST(Deint, AlignedPathConditions) {
    kvt::Seeded seed(1064);
    struct Cond {
        const char* name;
        int w, h;
        int yExtra, cExtra, d1Extra;  // bytes added to steps that are otherwise multiples of 32
        int yOff, cOff, dOff;         // base offsets of the luma source, chroma source, destination plane 0
        // The path expected for this row of the table, handed to the model. The kernel does not
        // report its path; it is recognised by its bytes, because the forms round differently on
        // random input.
        bool aligned;
    };
    // Neighbouring entries mark the limits. Width 65 keeps the path because 64 columns are
    // converted, while 66 loses it. Sixteen extra bytes are accepted on the luma step but not on
    // the chroma or destination step, and 8 are too few even for luma.
    const std::vector<Cond> conds = {
        {"all aligned", 64, 16, 0, 0, 0, 0, 0, 0, true},
        {"width 65", 65, 16, 0, 0, 0, 0, 0, 0, true},
        {"width 66", 66, 16, 0, 0, 0, 0, 0, 0, false},
        {"width 128, height 32", 128, 32, 0, 0, 0, 0, 0, 0, true},
        {"height 18", 64, 18, 0, 0, 0, 0, 0, 0, false},
        {"luma step a multiple of 16", 64, 16, 16, 0, 0, 0, 0, 0, true},
        {"luma step a multiple of 8", 64, 16, 8, 0, 0, 0, 0, 0, false},
        {"chroma step a multiple of 16", 64, 16, 0, 16, 0, 0, 0, 0, false},
        {"destination step a multiple of 16", 64, 16, 0, 0, 16, 0, 0, 0, false},
        {"luma pointer", 64, 16, 0, 0, 0, 1, 0, 0, false},
        {"chroma pointer", 64, 16, 0, 0, 0, 0, 8, 0, false},
        {"destination pointer", 64, 16, 0, 0, 0, 0, 0, 4, false},
    };
    // Padding that takes a row up to a multiple of 32, plus the deliberate excess. For 65 bytes it
    // is 96 - 65 = 31; for 64 bytes it is 0, so an extra of 8 gives a step of 72.
    auto pad32 = [](int bytes, int extra) { return (bytes + 31) / 32 * 32 - bytes + extra; };
    for (const auto& k : conds)
        for (Call c : {Call::Top, Call::Middle, Call::Bottom}) {
            SCOPED_TRACE(std::string(k.name) + " " + name_of(c));
            // Rows: 4 above the slice, the slice, 4 below.
            const int rows = k.h + 8, r0 = 4, cw = (k.w + 1) / 2;
            // The 4 rows above the slice hold what Middle and Bottom need there: luma is read from
            // row -3 and output written from row -2. In chroma that is 2 rows, enough for the read
            // of row -1.
            kvt::Plane Y(k.w, rows, {pad32(k.w, k.yExtra), k.yOff, false, false});
            kvt::Plane C(k.w & ~1, rows / 2, {pad32(k.w & ~1, k.cExtra), k.cOff, false, false});
            kvt::Planes D;
            D.add(k.w, rows, {pad32(k.w, 0), k.dOff, false, false});
            // Only plane 1 gets the odd step and only plane 0 the odd pointer, so one unsuitable
            // plane out of three has to be enough to leave the aligned path.
            D.add(cw, rows / 2, {pad32(cw, k.d1Extra), 0, false, false});
            D.add(cw, rows / 2, {pad32(cw, 0), 0, false, false});
            Y.fill_random(seed.rng);
            C.fill_random(seed.rng);
            mci::fill(D, seed.rng);
            mci::Expects want(D);
            auto at = [&](size_t i, int row) {
                mci::Out o = want.out(i);
                return mci::Out{o.base + ptrdiff_t(row) * o.step, o.step};
            };
            // The model gets the even width, the kernel below the caller's k.w, so the entry with
            // width 65 also checks that the kernel rounds before it tests for the aligned path.
            mci::deint_planar(c, k.aligned, k.w & ~1, k.h, {Y.row(r0), Y.step()}, {C.row(r0 / 2), C.step()}, at(0, r0),
                              at(1, r0 / 2), at(2, r0 / 2));
            u8* d[3] = {D.p[0].row(r0), D.p[1].row(r0 / 2), D.p[2].row(r0 / 2)};
            ASSERT_EQ(q4_kvriYCbCr420ToYCrCb420_Filter_8u_P2P3R(Y.row(r0), Y.step(), C.row(r0 / 2), C.step(), d,
                                                                D.steps.data(), {k.w, k.h}, code_of(c)),
                      StatusOk);
            EXPECT_TRUE(want.matches(D));
        }
}

// The rows a call reads, relative to its pointers.
struct Reads {
    // Both ends are inclusive: lo to hi are luma rows, clo to chi chroma rows. Negative numbers
    // lie above the pointers given to the call.
    int lo, hi, clo, chi;
};
Reads reads_of(Call c, int H, bool packed) {
    switch (c) {
    case Call::Top:
        // The general line would give luma 0 to 0 here. Two rows are a case of their own: the
        // packed form reads on to luma row 2 and chroma row 1, past the slice, while the planar
        // form stays inside it.
        if (H == 2) return packed ? Reads{0, 2, 0, 1} : Reads{0, 1, 0, 0};
        // Top stops one row short of its end, as its last two rows are left to the next call. For
        // H = 4 it reads rows 0 to 2, row 2 being the lower neighbour of row 1.
        return {0, H - 2, 0, H / 2 - 1};
    // Output starts two rows above the slice, and filtering row -2 needs its upper neighbour, row
    // -3. For H = 4 that makes luma -3 to 2 and chroma -1 to 1.
    case Call::Middle: return {-3, H - 2, -1, H / 2 - 1};
    // Nothing follows a Bottom slice, so unlike Middle it also reads and finishes its last row, H
    // - 1.
    case Call::Bottom: return {-3, H - 1, -1, H / 2 - 1};
    case Call::Whole: return {0, H - 1, 0, H / 2 - 1};
    }
    return {};
}

// Sources holding exactly the rows a call may read, against an inaccessible page
// below them (positive steps) or above them (negative steps).
TEST(Deint, ReadsOnlyTheListedRows) {
    kvt::Seeded seed(1065);
    for (bool packed : {true, false})
        for (Call c : {Call::Top, Call::Middle, Call::Bottom, Call::Whole})
            for (int H : {2, 4, 6, 10})
                for (int w : {2, 9, 16, 33, 64, 70})
                    for (bool neg : {false, true}) {
                        SCOPED_TRACE(std::string(packed ? "packed " : "planar ") + name_of(c) +
                                     " H=" + std::to_string(H) + " w=" + std::to_string(w) + (neg ? " negative" : ""));
                        const Reads rd = reads_of(c, H, packed);
                        const kvt::Layout src{3, 0, neg, true};
                        // The ends are inclusive, hence the + 1: a Middle slice of 4 has 2 + 3 + 1
                        // = 6 luma rows and 1 + 1 + 1 = 3 chroma rows.
                        const int lumaRows = rd.hi - rd.lo + 1, chromaRows = rd.chi - rd.clo + 1;
                        // Destination rows: from 2 above (1 chroma row) to the slice's end.
                        Frame f(packed, w, H + 2, src, kvt::Layout{}, w & ~1, chromaRows);
                        // Replace the luma plane by one of exactly the rows read.
                        kvt::Plane Y(w & ~1, lumaRows, src);
                        Y.fill_random(seed.rng);
                        f.C.fill_random(seed.rng);
                        mci::fill(f.D, seed.rng);
                        mci::Expects want(f.D);
                        // Middle and Bottom write from two rows above their pointer, so they start
                        // at destination row 2 (chroma row 1) of the H + 2 rows; Top and Whole
                        // start at row 0.
                        const int d0 = c == Call::Middle || c == Call::Bottom ? 2 : 0;
                        // Row 0 of the plane is the first row the call may read, so the call's own
                        // row 0 is -lo: with lo = -3 the pointer is at plane row 3. The model uses
                        // these pointers too and is bound by the same limits.
                        const mci::In y{Y.row(-rd.lo), Y.step()}, cc{f.C.row(-rd.clo), f.C.step()};
                        auto at = [&](size_t i, int row) {
                            mci::Out o = want.out(i);
                            return mci::Out{o.base + ptrdiff_t(row) * o.step, o.step};
                        };
                        const int W = w & ~1;
                        if (packed) mci::deint_packed(c, W, H, y, cc, at(0, d0));
                        else mci::deint_planar(c, false, W, H, y, cc, at(0, d0), at(1, d0 / 2), at(2, d0 / 2));
                        // Both calls get the even W, not w, because the source rows hold just W
                        // bytes before the padding.
                        Status st;
                        if (packed) {
                            st = q4_kvriYCbCr420ToYCbCr422_Filter_8u_P2C2R(Y.row(-rd.lo), Y.step(), f.C.row(-rd.clo),
                                                                           f.C.step(), f.D.p[0].row(d0),
                                                                           f.D.p[0].step(), {W, H}, code_of(c));
                        } else {
                            u8* d[3] = {f.D.p[0].row(d0), f.D.p[1].row(d0 / 2), f.D.p[2].row(d0 / 2)};
                            st = q4_kvriYCbCr420ToYCrCb420_Filter_8u_P2P3R(Y.row(-rd.lo), Y.step(), f.C.row(-rd.clo),
                                                                           f.C.step(), d, f.D.steps.data(), {W, H},
                                                                           code_of(c));
                        }
                        ASSERT_EQ(st, StatusOk);
                        EXPECT_TRUE(want.matches(f.D));
                    }
}

TEST(Deint, SliceCodes) {
    kvt::Seeded seed(1066);
    for (bool packed : {true, false}) {
        Frame ref(packed, 20, 8, {}, {});
        ref.fill(seed.rng);
        // The reference for the codes below. Width 20 and height 8 are even, so the conversion
        // covers every destination byte.
        ASSERT_EQ(ref.call(21, 0, 0, {20, 8}), StatusOk);
        // Any code with the three slice bits set is the whole frame.
        for (int code : {23, 31, -1, 0x7fffffff, 21 | 64}) {
            Frame f(packed, 20, 8, {}, {});
            f.fill(seed.rng);
            // Only the sources are made equal; f keeps its own random destination. A byte left
            // unwritten would then most likely differ from ref.
            f.Y.copy_from(ref.Y);
            f.C.copy_from(ref.C);
            EXPECT_EQ(f.call(code, 0, 0, {20, 8}), StatusOk) << code;
            for (size_t i = 0; i < f.D.p.size(); ++i)
                EXPECT_TRUE(kvt::same_bytes(f.D.p[i].bytes(), ref.D.p[i].bytes())) << "code " << code;
        }
        // Every other code is refused and writes nothing.
        for (int code : {0, 2, 3, 5, 17, 20, 8, 64, -2, 1 | 16, 4 | 16}) {
            // Extra bits are tolerated only beside all three slice bits: 23 passes above, but 3,
            // which is 1 with the same extra bit, is refused. So are the pairs 5, 17 and 20, and
            // -2, which lacks only bit 1.
            Frame f(packed, 20, 8, {}, {});
            f.fill(seed.rng);
            mci::Expects untouched(f.D);
            // Starting at row 2 with height 4 leaves two destination rows above and below the
            // slice, so a write outside it would still land in the plane and be noticed.
            EXPECT_EQ(f.call(code, 2, 1, {20, 4}), StatusBadArgument) << code;
            EXPECT_TRUE(untouched.matches(f.D)) << code;
        }
    }
}

TEST(Deint, Statuses) {
    u8 buf[4][512] = {};
    u8* p[3] = {buf[0], buf[1], buf[2]};
    u8* p2null[3] = {buf[0], buf[1], nullptr};
    int st[3] = {32, 16, 16};
    const ImageSize ok{4, 4};
    auto packed = [&](const u8* y, const u8* c, u8* d, ImageSize r, int code) {
        // The returned lambda runs after this one has returned, so it must copy its arguments;
        // references to the parameters would dangle.
        return [=] { return q4_kvriYCbCr420ToYCbCr422_Filter_8u_P2C2R(y, 32, c, 32, d, 32, r, code); };
    };
    auto planar = [&](const u8* y, const u8* c, u8* const* d, const int* s, ImageSize r, int code) {
        return [=] { return q4_kvriYCbCr420ToYCrCb420_Filter_8u_P2P3R(y, 32, c, 32, d, s, r, code); };
    };
    // Cases with two errors fix the order of the tests: null pointers before the size, the size
    // before the code. The planar array's entries are tested in between: with plane 2 null, width
    // 0 gives StatusSizeError, but width 1, also too small, gives StatusNullPointer.
    kvt::expect_statuses({
        {"packed ok", packed(buf[0], buf[1], buf[3], ok, 21), StatusOk},
        {"packed null luma", packed(nullptr, buf[1], buf[3], ok, 21), StatusNullPointer},
        {"packed null chroma", packed(buf[0], nullptr, buf[3], ok, 21), StatusNullPointer},
        {"packed null dst", packed(buf[0], buf[1], nullptr, ok, 21), StatusNullPointer},
        {"packed null dst, bad code", packed(buf[0], buf[1], nullptr, ok, 0), StatusNullPointer},
        {"packed width 1", packed(buf[0], buf[1], buf[3], {1, 4}, 21), StatusSizeError},
        {"packed height 1", packed(buf[0], buf[1], buf[3], {4, 1}, 21), StatusSizeError},
        {"packed height 1, bad code", packed(buf[0], buf[1], buf[3], {4, 1}, 0), StatusSizeError},
        {"packed code 5", packed(buf[0], buf[1], buf[3], ok, 5), StatusBadArgument},
        {"planar ok", planar(buf[0], buf[1], p, st, ok, 21), StatusOk},
        {"planar null luma", planar(nullptr, buf[1], p, st, ok, 21), StatusNullPointer},
        {"planar null chroma", planar(buf[0], nullptr, p, st, ok, 21), StatusNullPointer},
        {"planar null array", planar(buf[0], buf[1], nullptr, st, ok, 21), StatusNullPointer},
        {"planar null steps", planar(buf[0], buf[1], p, nullptr, ok, 21), StatusNullPointer},
        {"planar null plane 2, width 0", planar(buf[0], buf[1], p2null, st, {0, 4}, 21), StatusSizeError},
        {"planar null plane 2, width 2", planar(buf[0], buf[1], p2null, st, {2, 4}, 21), StatusNullPointer},
        {"planar null plane 2, width 1", planar(buf[0], buf[1], p2null, st, {1, 4}, 21), StatusNullPointer},
        {"planar width 1", planar(buf[0], buf[1], p, st, {1, 4}, 21), StatusSizeError},
        {"planar height 1", planar(buf[0], buf[1], p, st, {4, 1}, 21), StatusSizeError},
        {"planar code 17", planar(buf[0], buf[1], p, st, ok, 17), StatusBadArgument},
    });
}

}  // namespace
