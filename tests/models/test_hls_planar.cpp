// 8-bit BGR <-> HLS with planar sides, and BGR to HLS on four-byte pixels: the
// status orders, every export over widths and layouts against the model (alpha
// planes and bytes copied bit for bit), and every colour through both paths.
#include "model_hls.h"
#include "runner.h"

namespace {

using mhls::C3;
using tdl::PrintTo;  // parameters print as their names

// C3k and AC4k keep the elements of a pixel side by side in one plane, while P3k and AP4k give
// each element a plane of its own. With the 4 kinds, element 3 is alpha.
enum Kind { C3k, AC4k, P3k, AP4k };
constexpr int channels(Kind k) { return k == C3k || k == P3k ? 3 : 4; }
constexpr bool planar(Kind k) { return k == P3k || k == AP4k; }

// One side of a call: an interleaved plane or three or four planes.
struct Side {
    Kind kind;
    std::vector<kvt::Plane> p;
    std::vector<uint8_t*> ptrs;
    Side(Kind k, int w, int h, const kvt::Layout& lay) : kind(k) {
        // A planar side gets planes w elements wide, an interleaved one a single plane holding
        // whole pixels: 8 pixels of AC4k make a row of 32 bytes.
        if (planar(k))
            for (int c = 0; c < channels(k); ++c) p.emplace_back(w, h, lay);
        else
            p.emplace_back(w * channels(k), h, lay);
        // The addresses are taken once p has its final size, so growth of the vector can't come
        // between a plane and its pointer. A Side must therefore not have planes added later.
        for (auto& q : p) ptrs.push_back(q.base());
    }
    // Plane 0 can speak for the whole side because its planes are built with one width and one
    // layout, and an export takes a single step per side.
    int step() const { return p[0].step(); }
    uint8_t& at(int x, int y, int c) {
        return planar(kind) ? p[size_t(c)].row(y)[x] : p[0].row(y)[size_t(x) * channels(kind) + c];
    }
};

// An export called with plane-pointer arrays for both sides (an interleaved side
// passes element 0); a null array stands for a null pointer or array.
using Call = std::function<Status(uint8_t* const* s, int ss, uint8_t* const* d, int ds, ImageSize r)>;
// Wraps an export of either signature in the common Call type. S and D are deduced from the export
// itself, so a table row needs only the function's name.
template <class S, class D>
Call call(Status (*fn)(S, int, D, int, ImageSize)) {
    return [fn](uint8_t* const* s, int ss, uint8_t* const* d, int ds, ImageSize r) {
        S sp;
        D dp;
        // With one pointer level removed, a plane-pointer array is still a pointer and a plain
        // pixel pointer is not. The array is passed through whole, whereas the plain pointer is
        // element 0, and a null array must be caught before it is indexed.
        if constexpr (std::is_pointer_v<std::remove_pointer_t<S>>) sp = s;
        else sp = s ? s[0] : nullptr;
        if constexpr (std::is_pointer_v<std::remove_pointer_t<D>>) dp = d;
        else dp = d ? d[0] : nullptr;
        return fn(sp, ss, dp, ds, r);
    };
}

struct Form {
    const char* name;
    Kind src, dst;
    // True for BGR to HLS, false for HLS to BGR.
    bool forward;
    bool blocks;       // the first width & ~3 pixels take the block path
    bool alphaKept;    // a fourth destination byte that keeps its value (no alpha copy)
    Call fn;
};

// BGRToHLS_P3C3R is the one row without blocks, as it uses the single-pixel arithmetic at every
// position. In the HLSToBGR rows the blocks flag has no effect on the expected values, because the
// inverse model takes no path argument.
const Form kForms[] = {
    {"BGRToHLS_AC4P4R", AC4k, AP4k, true, true, false, call(q4_kvriBGRToHLS_8u_AC4P4R)},
    {"BGRToHLS_AP4C4R", AP4k, AC4k, true, true, false, call(q4_kvriBGRToHLS_8u_AP4C4R)},
    {"BGRToHLS_AP4R", AP4k, AP4k, true, true, false, call(q4_kvriBGRToHLS_8u_AP4R)},
    {"BGRToHLS_C3P3R", C3k, P3k, true, true, false, call(q4_kvriBGRToHLS_8u_C3P3R)},
    {"BGRToHLS_P3C3R", P3k, C3k, true, false, false, call(q4_kvriBGRToHLS_8u_P3C3R)},
    {"BGRToHLS_P3R", P3k, P3k, true, true, false, call(q4_kvriBGRToHLS_8u_P3R)},
    {"HLSToBGR_AC4P4R", AC4k, AP4k, false, true, false, call(q4_kvriHLSToBGR_8u_AC4P4R)},
    {"HLSToBGR_AP4C4R", AP4k, AC4k, false, true, false, call(q4_kvriHLSToBGR_8u_AP4C4R)},
    {"HLSToBGR_AP4R", AP4k, AP4k, false, true, false, call(q4_kvriHLSToBGR_8u_AP4R)},
    {"HLSToBGR_C3P3R", C3k, P3k, false, true, false, call(q4_kvriHLSToBGR_8u_C3P3R)},
    {"HLSToBGR_P3C3R", P3k, C3k, false, true, false, call(q4_kvriHLSToBGR_8u_P3C3R)},
    {"HLSToBGR_P3R", P3k, P3k, false, true, false, call(q4_kvriHLSToBGR_8u_P3R)},
    {"BGRToHLS_AC4R", AC4k, AC4k, true, true, true, call(q4_kvriBGRToHLS_8u_AC4R)},
};

// The expected output pixel: BGR(A) in, HLS(A) out, or the reverse.
C3 model(const Form& f, const uint8_t (&in)[4], bool block) {
    // Memory holds blue first and the model takes red first, so the input is reversed here. The
    // inverse reverses its result instead, since its input is already in H, L, S order.
    if (f.forward) return mhls::bgr_hls8({in[2], in[1], in[0]}, block);
    const C3 rgb = mhls::hls_bgr8({in[0], in[1], in[2]});
    return {rgb[2], rgb[1], rgb[0]};
}

class Forms : public ::testing::TestWithParam<Form> {};

// The planes of one side of a call: three or four planes, or one interleaved.
std::vector<kvt::PlaneGeom> geometry(Kind k, int w, int h) {
    if (!planar(k)) return {{w * channels(k), h}};
    return std::vector<kvt::PlaneGeom>(size_t(channels(k)), {w, h});
}
// Element c of pixel (x, y) in a side's plane bytes.
template <class Bytes>
auto& element(Kind k, Bytes& b, int w, int x, int y, int c) {
    // These buffers are packed, with no step padding between rows. For w = 5, pixel (2, 1) and c =
    // 3, an AC4k side reads plane 0 at (5 + 2) * 4 + 3 = 31 and an AP4k side reads plane 3 at 7.
    return planar(k) ? b[size_t(c)][size_t(y) * w + x] : b[0][(size_t(y) * w + x) * channels(k) + c];
}

TEST_P(Forms, MatchesModel) {
    const Form& f = GetParam();
    kvt::Seeded sd(3);
    std::vector<kvt::Layout> lays;
    for (const kvt::Layout& l : kvt::standard_layouts())
        if (!l.negative) lays.push_back(l);  // steps below 1 are refused
    for (const kvt::Layout& lay : lays)
        for (int h : {1, 2, 3})
            for (int w : {1, 2, 3, 4, 5, 7, 8, 9, 12, 13, 31, 67}) {
                // Pixels left of this index are expected from the block arithmetic and the rest
                // from the single-pixel one. A width of 13 gives 12 and one single pixel, a width
                // of 3 gives 0. The widths in the loop cover both sides of several multiples of
                // four.
                const int blocked = f.blocks ? w & ~3 : 0;
                // Where alpha is kept, only three elements are predicted and the fourth stays in d
                // as it was handed over, so the comparison also covers bytes the export must leave
                // alone.
                const int nOut = channels(f.dst) == 4 && !f.alphaKept ? 4 : 3;
                kvt::run_planes(
                    geometry(f.src, w, h), geometry(f.dst, w, h), lay, lay, false, kvt::Pattern::Random, sd.rng,
                    [&](const kvt::PlaneBytes& s, kvt::PlaneBytes& d, bool) {
                        for (int y = 0; y < h; ++y)
                            for (int x = 0; x < w; ++x) {
                                // Element 3 is filled only from a four-channel source. The forms
                                // that write a fourth element all have such a source, so the zero
                                // is not used as an alpha value.
                                uint8_t in[4] = {0, 0, 0, 0};
                                for (int c = 0; c < channels(f.src); ++c) in[c] = element(f.src, s, w, x, y, c);
                                const C3 o = model(f, in, x < blocked);
                                for (int c = 0; c < nOut; ++c)
                                    element(f.dst, d, w, x, y, c) = uint8_t(c < 3 ? o[size_t(c)] : in[3]);
                            }
                        return StatusOk;
                    },
                    [&](kvt::Planes& s, kvt::Planes& d) {
                        return f.fn(s.mptrs(), s.steps[0], d.mptrs(), d.steps[0], ImageSize{w, h});
                    },
                    "w=" + std::to_string(w) + " h=" + std::to_string(h));
                // A fatal failure inside a helper returns only from that helper, so the loops have
                // to be left explicitly. Otherwise one fault would be reported again for the
                // remaining geometries.
                if (HasFatalFailure()) return;
            }
}

// Null pointers first (pointers, then planes in order), then steps, then the
// size; the four-channel interleaved form tests the size before the steps.
TEST_P(Forms, StatusOrder) {
    const Form& f = GetParam();
    // The interleaved four-byte form is the one row with alphaKept set, so the flag also
    // identifies the form with the other test order.
    const bool sizeFirst = f.alphaKept;
    struct Args {
        bool nullSrc = false, nullDst = false;
        int srcPlane = -1, dstPlane = -1;
        // Because 1 stands for the side's real step, a literal step of 1 can't be requested
        // through Args.
        int ss = 1, ds = 1;  // 1: the side's own step
        ImageSize r{8, 2};
    };
    auto run = [f](Args a) {
        // The buffers are 8 by 2 whatever size a.r asks for, so a case with a bad size or step
        // still passes real memory, and the status comes from the argument under test.
        Side s(f.src, 8, 2, {}), d(f.dst, 8, 2, {});
        if (a.srcPlane >= 0) s.ptrs[size_t(a.srcPlane)] = nullptr;
        if (a.dstPlane >= 0) d.ptrs[size_t(a.dstPlane)] = nullptr;
        std::vector<std::vector<uint8_t>> before;
        for (auto& q : d.p) before.push_back(q.bytes());
        const Status st = f.fn(a.nullSrc ? nullptr : s.ptrs.data(), a.ss == 1 ? s.step() : a.ss,
                               a.nullDst ? nullptr : d.ptrs.data(), a.ds == 1 ? d.step() : a.ds, a.r);
        // A refused call must leave the destination as it was. If a byte changed, 1000 is returned
        // in place of the real status, so the case can't pass on a correct code alone.
        if (st != StatusOk)
            for (size_t i = 0; i < d.p.size(); ++i)
                if (d.p[i].bytes() != before[i]) return Status(1000);  // written before failing
        return st;
    };
    std::vector<kvt::StatusCase> cases;
    // The inner lambda copies run and a, because the cases are executed later, when this call's
    // arguments are gone.
    auto add = [&](std::string name, Args a, Status want) { cases.push_back({name, [run, a] { return run(a); }, want}); };
    add("ok", {}, StatusOk);
    // Several arguments are wrong at once here, which is what shows the order: the null pointer
    // must win over the zero steps and the zero size.
    add("null src, zero size, zero steps", {true, false, -1, -1, 0, 0, {0, 0}}, StatusNullPointer);
    add("null dst, zero size, zero steps", {false, true, -1, -1, 0, 0, {0, 0}}, StatusNullPointer);
    // The planar test in the loop condition gives no cases for an interleaved side, which has no
    // plane array to put a null into.
    for (int c = 0; planar(f.src) && c < channels(f.src); ++c)
        add("null src plane " + std::to_string(c) + ", zero steps", {false, false, c, -1, 0, 0, {0, 0}}, StatusNullPointer);
    for (int c = 0; planar(f.dst) && c < channels(f.dst); ++c)
        add("null dst plane " + std::to_string(c) + ", zero steps", {false, false, -1, c, 0, 0, {0, 0}}, StatusNullPointer);
    // With both step and size bad, the status reveals which one the form checks first. The later
    // cases have a single bad argument and expect the same answer from every form.
    const Status zeroBoth = sizeFirst ? StatusSizeError : StatusStepError;
    add("src step 0, size 0", {false, false, -1, -1, 0, 1, {0, 0}}, zeroBoth);
    add("dst step -4, width 0", {false, false, -1, -1, 1, -4, {0, 2}}, zeroBoth);
    add("src step 0", {false, false, -1, -1, 0, 1, {8, 2}}, StatusStepError);
    add("dst step -1", {false, false, -1, -1, 1, -1, {8, 2}}, StatusStepError);
    add("width 0", {false, false, -1, -1, 1, 1, {0, 2}}, StatusSizeError);
    add("height -1", {false, false, -1, -1, 1, 1, {8, -1}}, StatusSizeError);
    kvt::expect_statuses(cases);
}

// Every colour through both forward paths, and every HLS triple back: one row
// of 65536 pixels (blocks) and rows of three (single pixels), planes B, G, R.
TEST(HlsPlanar, EveryColour) {
    constexpr int N = 65536;
    std::vector<uint8_t> in[3], outB[3], outT[3];
    for (int c = 0; c < 3; ++c) in[c].resize(N), outB[c].resize(N), outT[c].resize(N);
    for (int dir = 0; dir < 2; ++dir)
        for (int hi = 0; hi < 256; ++hi) {
            // The outer loop supplies the first element and i the other two: i = 0x1234 gives 0x12
            // and 0x34. Together they run through all 2^24 triples, read as B, G, R when dir is 0
            // and as H, L, S when it is 1.
            for (int i = 0; i < N; ++i) in[0][i] = uint8_t(hi), in[1][i] = uint8_t(i >> 8), in[2][i] = uint8_t(i);
            const uint8_t* const s[3] = {in[0].data(), in[1].data(), in[2].data()};
            uint8_t* const b[3] = {outB[0].data(), outB[1].data(), outB[2].data()};
            auto fn = dir == 0 ? q4_kvriBGRToHLS_8u_P3R : q4_kvriHLSToBGR_8u_P3R;
            ASSERT_EQ(fn(s, N, b, N, {N, 1}), StatusOk);
            // Three pixels are fewer than a block, which forces the single-pixel path. As 65536 =
            // 3 * 21845 + 1, the last call has a width of 1.
            for (int x = 0; x < N; x += 3) {
                const uint8_t* const s1[3] = {in[0].data() + x, in[1].data() + x, in[2].data() + x};
                uint8_t* const t1[3] = {outT[0].data() + x, outT[1].data() + x, outT[2].data() + x};
                ASSERT_EQ(fn(s1, N, t1, N, {std::min(3, N - x), 1}), StatusOk);
            }
            // The planar-to-interleaved forward form takes the single-pixel arithmetic
            // at every position.
            std::vector<uint8_t> inter(size_t(3) * N);
            if (dir == 0) {
                ASSERT_EQ(q4_kvriBGRToHLS_8u_P3C3R(s, N, inter.data(), 3 * N, {N, 1}), StatusOk);
            }
            for (int i = 0; i < N; ++i) {
                const C3 p{in[0][i], in[1][i], in[2][i]};
                if (dir == 0) {
                    const C3 want = mhls::bgr_hls8({p[2], p[1], p[0]}, false);
                    const C3 got{inter[3 * size_t(i)], inter[3 * size_t(i) + 1], inter[3 * size_t(i) + 2]};
                    ASSERT_EQ(got, want) << "P3C3 in " << p[0] << "," << p[1] << "," << p[2];
                }
                for (int pass = 0; pass < 2; ++pass) {
                    C3 want;
                    if (dir == 0) {
                        want = mhls::bgr_hls8({p[2], p[1], p[0]}, pass == 0);
                    } else {
                        const C3 rgb = mhls::hls_bgr8(p);
                        want = {rgb[2], rgb[1], rgb[0]};
                    }
                    const auto& o = pass == 0 ? outB : outT;
                    const C3 got{o[0][i], o[1][i], o[2][i]};
                    if (got != want) {
                        FAIL() << (dir == 0 ? "BGRToHLS" : "HLSToBGR") << (pass == 0 ? " block" : " single") << " in ("
                               << p[0] << "," << p[1] << "," << p[2] << ") got (" << got[0] << "," << got[1] << ","
                               << got[2] << ") want (" << want[0] << "," << want[1] << "," << want[2] << ")";
                    }
                    if (dir == 0) {
                        // Code 255 would be a full turn, the same hue as 0. The BGR forms
                        // truncate, so the largest hue they give is 254.
                        ASSERT_NE(got[0], 255);
                    }
                }
            }
        }
}

// Every colour through the four-byte BGR form, in blocks and single pixels; the
// fourth bytes keep their value.
TEST(HlsPlanar, EveryColourFourByte) {
    constexpr int N = 65536;
    std::vector<uint8_t> src(size_t(4) * N), blk(src.size()), one(src.size());
    for (int hi = 0; hi < 256; ++hi) {
        for (int i = 0; i < N; ++i) {
            uint8_t* p = &src[size_t(4) * i];
            // The source alpha varies with i, and since 5 is odd, i * 5 equals the 0x5A fill for
            // just one i in 256. An export that copied alpha would therefore show at nearly every
            // pixel.
            p[0] = uint8_t(hi), p[1] = uint8_t(i >> 8), p[2] = uint8_t(i), p[3] = uint8_t(i * 5);
        }
        std::memset(blk.data(), 0x5A, blk.size());
        std::memset(one.data(), 0x5A, one.size());
        ASSERT_EQ(q4_kvriBGRToHLS_8u_AC4R(src.data(), 4 * N, blk.data(), 4 * N, {N, 1}), StatusOk);
        // Rows of three pixels again avoid the blocks, here with a step of 12 bytes, which is
        // exactly one such row.
        for (int x = 0; x < N; x += 3)
            ASSERT_EQ(q4_kvriBGRToHLS_8u_AC4R(&src[size_t(4) * x], 12, &one[size_t(4) * x], 12, {std::min(3, N - x), 1}),
                      StatusOk);
        for (int i = 0; i < N; ++i) {
            const uint8_t* p = &src[size_t(4) * i];
            for (int pass = 0; pass < 2; ++pass) {
                const uint8_t* o = &(pass == 0 ? blk : one)[size_t(4) * i];
                const C3 want = mhls::bgr_hls8({p[2], p[1], p[0]}, pass == 0), got{o[0], o[1], o[2]};
                if (got != want || o[3] != 0x5A) {
                    FAIL() << (pass == 0 ? "block" : "single") << " in (" << +p[0] << "," << +p[1] << "," << +p[2]
                           << ") got (" << got[0] << "," << got[1] << "," << got[2] << "," << +o[3] << ") want ("
                           << want[0] << "," << want[1] << "," << want[2] << ")";
                }
            }
        }
    }
}

// The worked values of the BGR forms: truncation in both paths.
TEST(HlsPlanar, WorkedValues) {
    struct Case {
        C3 bgr, hls;
    };
    // An S of -1 marks full saturation, checked as 254 or more. For B, G, R = 0, 0, 3, L is 3 / 2
    // = 1.5, cut to 1. For 1, 0, 255 the hue lies 1/255 of a sixth-turn below red, 254.83 in
    // codes, cut to 254, and L is 127.5, cut to 127.
    const Case cases[] = {{{0, 0, 3}, {0, 1, -1}}, {{0, 255, 0}, {85, 127, -1}}, {{1, 0, 255}, {254, 127, -1}},
                          {{77, 77, 77}, {0, 77, 0}}};
    // A width of 4 is one block, 5 adds a single pixel after it, and 1 has only a single pixel.
    // Looking at pixels 0 and w - 1 thus reaches both paths.
    for (int w : {4, 5, 1})
        for (const Case& c : cases) {
            // The source alpha stays 0 and the destination starts at 0x33, so a copied or cleared
            // fourth byte would be noticed.
            std::vector<uint8_t> src(size_t(w) * 4), dst(size_t(w) * 4, 0x33);
            for (int x = 0; x < w; ++x)
                for (int k = 0; k < 3; ++k) src[size_t(x) * 4 + k] = uint8_t(c.bgr[size_t(k)]);
            ASSERT_EQ(q4_kvriBGRToHLS_8u_AC4R(src.data(), 4 * w, dst.data(), 4 * w, {w, 1}), StatusOk);
            for (int x : {0, w - 1}) {
                EXPECT_EQ(dst[size_t(x) * 4], c.hls[0]) << w;
                EXPECT_EQ(dst[size_t(x) * 4 + 1], c.hls[1]) << w;
                if (c.hls[2] >= 0) EXPECT_EQ(dst[size_t(x) * 4 + 2], c.hls[2]);
                else EXPECT_GE(dst[size_t(x) * 4 + 2], 254);  // a full saturation follows the estimate
                EXPECT_EQ(dst[size_t(x) * 4 + 3], 0x33);
            }
        }
}

// Each row of kForms becomes one MatchesModel and one StatusOrder test. A new export needs only a
// new row, with a name of its own, since gtest requires distinct names within a suite.
INSTANTIATE_TEST_SUITE_P(Exports, Forms, ::testing::ValuesIn(kForms), tdl::by_name);

}  // namespace
