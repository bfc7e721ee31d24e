// Full-range YUV to RGB, 4:4:4, 4:2:2 and 4:2:0: the model against the worked
// values, then every function against the model over the sweep, then statuses.
#include "model_yuv_full_runner.h"
#include "yuv/yuv_full_impl.h"

#include <kvrcc.h>

#include <kvrcc_impl.h>  // q4_<name> with the type of the public <name>

namespace {

using namespace myf;

// ---------------------------------------------------------------------------
// Model compositions.

enum class Sub { S444, S422, S420 };

// Y, U, V of pixel (x, y) from planes (chroma subsampled as `sub`) or from an
// interleaved 4:4:4 source of `bpp` bytes per pixel.
struct In {
    // Source rows are tightly packed: w is both the pixel width and the row pitch in pixels, so a
    // pointer to one w-wide image is all get() needs.
    const Planes* s;
    int w;
    Sub sub;
    int bpp = 0;  // 0: planar
    void get(int x, int y, int& Y, int& U, int& V) const {
        if (bpp) {
            // Interleaved pixels take only their first three bytes. With bpp 4 the fourth byte is
            // stepped over and never reaches the conversion.
            const uint8_t* p = &(*s)[0][(size_t(y) * w + x) * bpp];
            Y = p[0], U = p[1], V = p[2];
            return;
        }
        Y = (*s)[0][size_t(y) * w + x];
        size_t c = 0;
        switch (sub) {
        case Sub::S444: c = size_t(y) * w + x; break;
        // An odd width needs a chroma sample for its last pixel alone: at w = 5, x = 4 reads index
        // 2 of the row, so c422(w) must cover three samples.
        case Sub::S422: c = size_t(y) * c422(w) + x / 2; break;
        // Chroma rows hold w / 2 samples rounded down. At w = 5, x = 4 would give index 2, already
        // the first sample of the next chroma row, so callers must stay inside whole 2x2 blocks,
        // as convert() does.
        case Sub::S420: c = size_t(y / 2) * (w / 2) + x / 2; break;
        }
        U = (*s)[1][c];
        V = (*s)[2][c];
    }
};

// Writes R, G, B of pixel (x, y): planes, or `bpp`-byte pixels (BGR order on
// request; alpha >= 0 goes to the fourth byte).
struct OutRgb {
    Planes* d;
    int w, bpp = 0;
    bool bgr = false;
    // The "no alpha" mark is -1 because 0 is a real alpha that has to be written. With -1 the
    // fourth byte of a 4-byte pixel keeps whatever the destination held. A 3-byte pixel must leave
    // this at -1, or put() would write into its neighbour.
    int alpha = -1;
    void put(int x, int y, Rgb c) const {
        if (!bpp) {
            (*d)[0][size_t(y) * w + x] = c.r;
            (*d)[1][size_t(y) * w + x] = c.g;
            (*d)[2][size_t(y) * w + x] = c.b;
            return;
        }
        uint8_t* p = &(*d)[0][(size_t(y) * w + x) * bpp];
        // The bgr flag only swaps the byte positions of R and B; the values come from the form
        // unchanged.
        p[bgr ? 2 : 0] = c.r;
        p[1] = c.g;
        p[bgr ? 0 : 2] = c.b;
        if (alpha >= 0) p[3] = uint8_t(alpha);
    }
};

// Converts every pixel of the region (4:4:4 and 4:2:2) or of the whole 2x2
// blocks (4:2:0) with form(Y, U, V, x, w).
using IForm = std::function<Rgb(int Y, int U, int V, int x, int w)>;
// The choice of arithmetic belongs to f, which sees the column and width because many forms differ
// between the leading block of a row and its tail.
void convert(const In& in, const OutRgb& out, int w, int h, const IForm& f) {
    const bool blocks = in.sub == Sub::S420;
    // For 4:2:0 an odd last column or row is not visited, so a 5x3 image converts 4x2 pixels and
    // the rest of the destination keeps its bytes.
    const int W = blocks ? w & ~1 : w, H = blocks ? h & ~1 : h;
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x) {
            int Y, U, V;
            in.get(x, y, Y, U, V);
            // f gets the untrimmed w, not W, so its tail limits are worked out from the width the
            // caller passed.
            out.put(x, y, f(Y, U, V, x, w));
        }
}

// The three flags turn on rounding per channel, with the middle one for G. For (90, 60, 240)
// truncation gives R 217 and G 51, this form gives 218 and 51, and exact_all gives 218 and 52.
Rgb exact_rb(int Y, int U, int V) { return i_exact(cQ16, Y, U, V, true, false, true); }
Rgb exact_all(int Y, int U, int V) { return i_exact(cQ16, Y, U, V, true, true, true); }
Rgb exact_trunc(int Y, int U, int V) { return i_exact(cQ16, Y, U, V, false, false, false); }
// Same truncation as exact_trunc with another coefficient set, and the two are not
// interchangeable: (0, 6, 135) gives G 43 here and 44 there.
Rgb exact_truncB(int Y, int U, int V) { return i_exact(cQ16B, Y, U, V, false, false, false); }

// 4:2:2 planar rows: half-unit (Q13A) below w & ~15, exact truncated pairs, the
// odd last pixel by `odd`.
IForm row422(Rgb (*odd)(int, int, int)) {
    return [odd](int Y, int U, int V, int x, int w) {
        if (x < (w & ~15)) return i_half(cQ13A, Y, U, V);
        if ((w & 1) && x == w - 1) return odd(Y, U, V);
        return exact_trunc(Y, U, V);
    };
}
const IForm kP3AC4R_422 = [](int Y, int U, int V, int x, int w) {
    return x < (w & ~3) ? i_sixteenth(Y, U, V) : exact_trunc(Y, U, V);
};
// Whole groups of two chroma pairs use the sixteenth form: w = 6 has three pairs, so columns 0 to
// 3 use it and 4 and 5 are exact. This is the same column limit as w & ~3 in the 4:2:2 form; what
// differs is the tail, rounded here and truncated there.
const IForm kP3AC4R_420 = [](int Y, int U, int V, int x, int w) {
    return x / 2 < ((w / 2) & ~1) ? i_sixteenth(Y, U, V) : exact_all(Y, U, V);
};

// The width must be even because joining rows then keeps each luma pair with its own chroma
// sample; an odd row would shift every pair after it. The product is taken in 64 bits so a large
// image cannot overflow the comparison.
bool one_run(int w, int h) { return (w & 1) == 0 && int64_t(w) * h >= 256; }

// Whole-image 4:2:2: one run over w * h pixels (a single row), or by rows.
void m422_whole(const Planes& s, Planes& d, int w, int h, int bpp, Rgb (*odd)(int, int, int)) {
    const bool run = one_run(w, h);
    // Treating the image as one row moves the tail to the end of the image. 20x13 becomes W = 260,
    // so pixels 0 to 255 use the half form and only the last four are exact; row by row, columns
    // 16 to 19 of each row would be exact. A run has an even W, so odd is used only on the row
    // path.
    const int W = run ? w * h : w, H = run ? 1 : h;
    convert({&s, W, Sub::S422}, {&d, W, bpp}, W, H, row422(odd));
}

// Packed 4:2:2 (Y0, U, Y1, V): the odd last pixel takes its own Y and U bytes
// and the V byte of the pair before; a one-pixel row its U byte for both.
void m422_c2(const Planes& s, Planes& d, int w, int h) {
    const OutRgb out{&d, w, 3};
    for (int y = 0; y < h; ++y) {
        const uint8_t* r = &s[0][size_t(y) * 2 * w];
        // A one-pixel row has two bytes, Y and U, and no pair before it to borrow V from: r[2 * x
        // - 1] would lie in front of the row.
        if (w == 1) {
            // The one difference du stands in for both chroma terms, so G uses a single combined
            // factor. For Y = 90, U = 60, du is -68: R is 90 - 77.5, giving 12, G is 90 + 66.3,
            // giving 156, and B falls below zero and is clamped to 0.
            const i64 Y = r[0], du = r[1] - 128;
            out.put(0, y, {sat(fdiv(65536 * Y + 74711 * du, 65536)), sat(fdiv(65536 * Y - 63897 * du, 65536)),
                           sat(fdiv(65536 * Y + 133169 * du, 65536))});
            continue;
        }
        for (int x = 0; x < w; ++x) {
            // Two pixels share four bytes, so x = 2 and x = 3 both start at byte 4, with U at byte
            // 5 and V at byte 7.
            const int pairStart = 2 * (x & ~1);
            int Y = r[2 * x], U = r[pairStart + 1], V;
            // The pair of an odd last pixel is cut short. At w = 3 the row has six bytes and the
            // usual V position, byte 7, is outside it, so U comes from byte 5 and V from byte 3.
            if ((w & 1) && x == w - 1) {
                U = r[2 * x + 1];
                V = r[2 * x - 1];
            } else {
                V = r[pairStart + 3];
            }
            out.put(x, y, x < (w & ~15) ? i_half(cQ13A, Y, U, V) : exact_all(Y, U, V));
        }
    }
}

// The library call and the model of C3C4R both use this value, so the fourth byte is compared as
// well. Being nonzero, it also tells a written alpha from a cleared byte.
const uint8_t kAlpha = 0x7B;

// Each entry pairs a library call with the model that predicts it: name, source and destination
// shapes, the call, the model, then optional settings. The first of these is true just for the
// functions that take no steps. A new function needs its entry here to be covered by the sweep.
std::vector<Fn> inverse_functions() {
    std::vector<Fn> v;
    auto c3 = [](int w, int h) { return one(3 * w, h); };
    auto c4 = [](int w, int h) { return one(4 * w, h); };
    auto p3 = [](int w, int h) { return three(w, h); };
    // Both chroma sides round down, matching the index In::get uses for S420; changing one without
    // the other would read the wrong samples.
    auto s420 = [](int w, int h) { return yuv(w, h, w / 2, h / 2); };
    auto s422 = [](int w, int h) { return yuv(w, h, c422(w), h); };

    v.push_back({"YUVToRGB_C3R", c3, c3,
                 [](kvt::Planes& s, kvt::Planes& d, ImageSize r) {
                     return q4_kvriYUVToRGB_8u_C3R(s.ptrs[0], s.steps[0], d.ptrs[0], d.steps[0], r);
                 },
                 [](const Planes& s, Planes& d, int w, int h, bool) {
                     convert({&s, w, Sub::S444, 3}, {&d, w, 3}, w, h, [](int Y, int U, int V, int x, int w) {
                         // Whole groups of eight pixels use the unit form and the remainder the
                         // rounded R and B form. At width 17, columns 0 to 15 are unit and column
                         // 16 is exact.
                         return x < (w & ~7) ? i_unit(Y, U, V) : exact_rb(Y, U, V);
                     });
                 }});
    v.push_back({"YUVToRGB_AC4R", c4, c4,
                 [](kvt::Planes& s, kvt::Planes& d, ImageSize r) {
                     return q4_kvriYUVToRGB_8u_AC4R(s.ptrs[0], s.steps[0], d.ptrs[0], d.steps[0], r);
                 },
                 [](const Planes& s, Planes& d, int w, int h, bool) {
                     // No alpha is given, so the model leaves each fourth destination byte as it
                     // was. There is no column limit either: one form serves the entire row.
                     convert({&s, w, Sub::S444, 4}, {&d, w, 4}, w, h,
                             [](int Y, int U, int V, int, int) { return exact_rb(Y, U, V); });
                 }});
    v.push_back({"YUVToRGB_C3C4R", c3, c4,
                 [](kvt::Planes& s, kvt::Planes& d, ImageSize r) {
                     return q4_kvriYUVToRGB_8u_C3C4R(s.ptrs[0], s.steps[0], d.ptrs[0], d.steps[0], r, kAlpha);
                 },
                 [](const Planes& s, Planes& d, int w, int h, bool) {
                     convert({&s, w, Sub::S444, 3}, {&d, w, 4, false, kAlpha}, w, h,
                             [](int Y, int U, int V, int x, int w) {
                                 // The limit is the same as in C3R but both forms differ: eighth
                                 // units in front, and a tail that rounds G too.
                                 return x < (w & ~7) ? i_eighth(Y, U, V) : exact_all(Y, U, V);
                             });
                 }});
    v.push_back({"YUVToRGB_P3C3R", p3, c3,
                 [](kvt::Planes& s, kvt::Planes& d, ImageSize r) {
                     return q4_kvriYUVToRGB_8u_P3C3R(s.cptrs(), s.steps[0], d.ptrs[0], d.steps[0], r);
                 },
                 [](const Planes& s, Planes& d, int w, int h, bool) {
                     convert({&s, w, Sub::S444}, {&d, w, 3}, w, h, [](int Y, int U, int V, int x, int w) {
                         return x < (w & ~15) ? i_half(cQ13A, Y, U, V) : exact_truncB(Y, U, V);
                     });
                 }});
    v.push_back({"YUVToRGB_P3R", p3, p3,
                 [](kvt::Planes& s, kvt::Planes& d, ImageSize r) {
                     return q4_kvriYUVToRGB_8u_P3R(s.cptrs(), s.steps[0], d.mptrs(), d.steps[0], r);
                 },
                 [](const Planes& s, Planes& d, int w, int h, bool) {
                     convert({&s, w, Sub::S444}, {&d, w}, w, h,
                             [](int Y, int U, int V, int, int) { return exact_truncB(Y, U, V); });
                 }});

    // These three do not look at the column, so the 4:2:0 functions using them have no separate
    // tail. The models below capture them by value because the entries outlive this function; a
    // reference would dangle once the vector is returned.
    const IForm trunc420 = [](int Y, int U, int V, int, int) { return exact_trunc(Y, U, V); };
    const IForm halfA = [](int Y, int U, int V, int, int) { return i_half(cQ13A, Y, U, V); };
    const IForm halfB = [](int Y, int U, int V, int, int) { return i_half(cQ13B, Y, U, V); };
    v.push_back({"YUV420ToRGB_P3R", s420, p3,
                 [](kvt::Planes& s, kvt::Planes& d, ImageSize r) {
                     return q4_kvriYUV420ToRGB_8u_P3R(s.cptrs(), s.steps.data(), d.mptrs(), d.steps[0], r);
                 },
                 [=](const Planes& s, Planes& d, int w, int h, bool) {
                     convert({&s, w, Sub::S420}, {&d, w}, w, h, trunc420);
                 },
                 false, 1, 1, true});
    v.push_back({"YUV420ToRGB_P3", s420, p3,
                 [](kvt::Planes& s, kvt::Planes& d, ImageSize r) {
                     return q4_kvriYUV420ToRGB_8u_P3(s.cptrs(), d.mptrs(), r);
                 },
                 [=](const Planes& s, Planes& d, int w, int h, bool) {
                     convert({&s, w, Sub::S420}, {&d, w}, w, h, trunc420);
                 },
                 true, 1, 1, true});
    v.push_back({"YUV420ToRGB_P3C3R", s420, c3,
                 [](kvt::Planes& s, kvt::Planes& d, ImageSize r) {
                     return q4_kvriYUV420ToRGB_8u_P3C3R(s.cptrs(), s.steps.data(), d.ptrs[0], d.steps[0], r);
                 },
                 [=](const Planes& s, Planes& d, int w, int h, bool) {
                     convert({&s, w, Sub::S420}, {&d, w, 3}, w, h, halfA);
                 },
                 false, 1, 1, true});
    v.push_back({"YUV420ToRGB_P3C3", s420, c3,
                 [](kvt::Planes& s, kvt::Planes& d, ImageSize r) {
                     return q4_kvriYUV420ToRGB_8u_P3C3(s.cptrs(), d.ptrs[0], r);
                 },
                 [=](const Planes& s, Planes& d, int w, int h, bool) {
                     convert({&s, w, Sub::S420}, {&d, w, 3}, w, h, halfA);
                 },
                 true, 1, 1, true});
    v.push_back({"YUV420ToBGR_P3C3R", s420, c3,
                 [](kvt::Planes& s, kvt::Planes& d, ImageSize r) {
                     return q4_kvriYUV420ToBGR_8u_P3C3R(s.cptrs(), s.steps.data(), d.ptrs[0], d.steps[0], r);
                 },
                 [=](const Planes& s, Planes& d, int w, int h, bool) {
                     // BGR output has its own coefficient set besides the swapped bytes: (0, 0,
                     // 228) gives R 114 with cQ13B against 113 with cQ13A. The 2, 2 below agrees
                     // with the status table, where a width or height of 1 is a size error for
                     // this function.
                     convert({&s, w, Sub::S420}, {&d, w, 3, true}, w, h, halfB);
                 },
                 false, 2, 2, true});
    v.push_back({"YUV420ToRGB_P3AC4R", s420, c4,
                 [](kvt::Planes& s, kvt::Planes& d, ImageSize r) {
                     return q4_kvriYUV420ToRGB_8u_P3AC4R(s.cptrs(), s.steps.data(), d.ptrs[0], d.steps[0], r);
                 },
                 [](const Planes& s, Planes& d, int w, int h, bool) {
                     // Alpha 0 is written, not skipped, so this model expects every converted
                     // pixel to end in a zero byte.
                     convert({&s, w, Sub::S420}, {&d, w, 4, false, 0}, w, h, kP3AC4R_420);
                 },
                 false, 1, 1, true});
    v.push_back({"YUV422ToRGB_C2C3R", [](int w, int h) { return one(2 * w, h); }, c3,
                 [](kvt::Planes& s, kvt::Planes& d, ImageSize r) {
                     return q4_kvriYUV422ToRGB_8u_C2C3R(s.ptrs[0], s.steps[0], d.ptrs[0], d.steps[0], r);
                 },
                 [](const Planes& s, Planes& d, int w, int h, bool) { m422_c2(s, d, w, h); }});
    v.push_back({"YUV422ToRGB_P3R", s422, p3,
                 [](kvt::Planes& s, kvt::Planes& d, ImageSize r) {
                     return q4_kvriYUV422ToRGB_8u_P3R(s.cptrs(), s.steps.data(), d.mptrs(), d.steps[0], r);
                 },
                 [](const Planes& s, Planes& d, int w, int h, bool) {
                     // Planar output computes the odd last pixel with i_q13, while the packed
                     // P3C3R form below uses exact_trunc there.
                     convert({&s, w, Sub::S422}, {&d, w}, w, h, row422(i_q13));
                 }});
    v.push_back({"YUV422ToRGB_P3", s422, p3,
                 [](kvt::Planes& s, kvt::Planes& d, ImageSize r) {
                     // Without steps the image is contiguous, which is what allows the one-run
                     // path; the model has to choose between run and rows in the same way.
                     return q4_kvriYUV422ToRGB_8u_P3(s.cptrs(), d.mptrs(), r);
                 },
                 [](const Planes& s, Planes& d, int w, int h, bool) { m422_whole(s, d, w, h, 0, i_q13); }, true});
    v.push_back({"YUV422ToRGB_P3C3R", s422, c3,
                 [](kvt::Planes& s, kvt::Planes& d, ImageSize r) {
                     return q4_kvriYUV422ToRGB_8u_P3C3R(s.cptrs(), s.steps.data(), d.ptrs[0], d.steps[0], r);
                 },
                 [](const Planes& s, Planes& d, int w, int h, bool) {
                     convert({&s, w, Sub::S422}, {&d, w, 3}, w, h, row422(exact_trunc));
                 }});
    v.push_back({"YUV422ToRGB_P3C3", s422, c3,
                 [](kvt::Planes& s, kvt::Planes& d, ImageSize r) {
                     return q4_kvriYUV422ToRGB_8u_P3C3(s.cptrs(), d.ptrs[0], r);
                 },
                 [](const Planes& s, Planes& d, int w, int h, bool) { m422_whole(s, d, w, h, 3, exact_trunc); },
                 true});
    v.push_back({"YUV422ToRGB_P3AC4R", s422, c4,
                 [](kvt::Planes& s, kvt::Planes& d, ImageSize r) {
                     return q4_kvriYUV422ToRGB_8u_P3AC4R(s.cptrs(), s.steps.data(), d.ptrs[0], d.steps[0], r);
                 },
                 [](const Planes& s, Planes& d, int w, int h, bool) {
                     convert({&s, w, Sub::S422}, {&d, w, 4, false, 0}, w, h, kP3AC4R_422);
                 }});
    return v;
}

// ---------------------------------------------------------------------------
// The model against the worked values.

TEST(YuvFullInvModel, ReferenceTable) {
    // The sweep judges the library by the model, so the model itself is first pinned to fixed
    // numbers. The columns follow the order of the checks in the loop below.
    struct Row {
        int y, u, v;
        Rgb trunc, rb, all, half, sixteenth, eighth, unit;
    };
    const Row rows[] = {
        {90, 60, 240, {217, 51, 0}, {218, 51, 0}, {218, 52, 0}, {217, 51, 0}, {218, 52, 0}, {218, 52, 0}, {217, 50, 0}},
        {0, 0, 0, {0, 124, 0}, {0, 124, 0}, {0, 125, 0}, {0, 124, 0}, {0, 125, 0}, {0, 125, 0}, {0, 124, 0}},
        {255, 255, 255, {255, 131, 255}, {255, 131, 255}, {255, 131, 255}, {255, 130, 255}, {255, 131, 255},
         {255, 131, 255}, {255, 130, 255}},
    };
    auto same = [](Rgb a, Rgb b) { return a.r == b.r && a.g == b.g && a.b == b.b; };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.y);
        EXPECT_TRUE(same(exact_trunc(r.y, r.u, r.v), r.trunc));
        EXPECT_TRUE(same(exact_rb(r.y, r.u, r.v), r.rb));
        EXPECT_TRUE(same(exact_all(r.y, r.u, r.v), r.all));
        EXPECT_TRUE(same(i_half(cQ13A, r.y, r.u, r.v), r.half));
        EXPECT_TRUE(same(i_sixteenth(r.y, r.u, r.v), r.sixteenth));
        EXPECT_TRUE(same(i_eighth(r.y, r.u, r.v), r.eighth));
        EXPECT_TRUE(same(i_unit(r.y, r.u, r.v), r.unit));
    }
    // The single cases from here on are inputs where two forms part by one unit, so swapping one
    // form for another in the model shows up. The half form gives G 122 for (0, 0, 3), for
    // instance, where exact_trunc and i_q13 give 123.
    EXPECT_TRUE(same(exact_truncB(0, 6, 135), {7, 43, 0}));
    EXPECT_TRUE(same(exact_trunc(0, 6, 135), {7, 44, 0}));
    EXPECT_TRUE(same(exact_rb(0, 6, 135), {8, 44, 0}));
    EXPECT_TRUE(same(exact_all(0, 6, 135), {8, 44, 0}));
    EXPECT_TRUE(same(i_half(cQ13A, 0, 0, 228), {113, 0, 0}));
    EXPECT_TRUE(same(i_half(cQ13B, 0, 0, 228), {114, 0, 0}));
    EXPECT_TRUE(same(i_sixteenth(0, 0, 66), {0, 87, 0}));
    EXPECT_TRUE(same(exact_all(0, 0, 66), {0, 86, 0}));
    EXPECT_TRUE(same(i_half(cQ13A, 0, 0, 3), {0, 122, 0}));
    EXPECT_TRUE(same(exact_trunc(0, 0, 3), {0, 123, 0}));
    EXPECT_TRUE(same(i_q13(0, 0, 3), {0, 123, 0}));
    EXPECT_TRUE(same(i_half(cQ13A, 0, 0, 15), {0, 115, 0}));
    EXPECT_TRUE(same(exact_trunc(0, 0, 15), {0, 116, 0}));
    // A neutral pixel is gray in every form.
    for (int y : {0, 1, 90, 128, 254, 255})
        for (const Rgb& c : {exact_trunc(y, 128, 128), exact_rb(y, 128, 128), exact_all(y, 128, 128),
                             exact_truncB(y, 128, 128), i_half(cQ13A, y, 128, 128), i_half(cQ13B, y, 128, 128),
                             i_sixteenth(y, 128, 128), i_eighth(y, 128, 128), i_unit(y, 128, 128), i_q13(y, 128, 128)})
            EXPECT_TRUE(same(c, {uint8_t(y), uint8_t(y), uint8_t(y)})) << y;
}

// ---------------------------------------------------------------------------
// The library against the documented examples.

TEST(YuvFullInv, VectorAndExactColumnsOfTheC3Kernel) {
    // Width 17: columns 0..15 in the unit form (217, 50, 0), column 16 exact (218, 51, 0).
    std::vector<uint8_t> src, dst(51);
    for (int i = 0; i < 17; ++i) src.insert(src.end(), {90, 60, 240});
    ASSERT_EQ(q4_kvriYUVToRGB_8u_C3R(src.data(), 51, dst.data(), 51, {17, 1}), StatusOk);
    for (int x = 0; x < 17; ++x) {
        // Only R and G are checked, as B is 0 in both forms for this colour and could not tell
        // them apart.
        EXPECT_EQ(dst[3 * x], x < 16 ? 217 : 218) << x;
        EXPECT_EQ(dst[3 * x + 1], x < 16 ? 50 : 51) << x;
    }
}

TEST(YuvFullInv, PackedWidthOneAndThree) {
    const uint8_t one[2] = {90, 60};
    uint8_t px[3];
    ASSERT_EQ(q4_kvriYUV422ToRGB_8u_C2C3R(one, 2, px, 3, {1, 1}), StatusOk);
    EXPECT_EQ(px[0], 12);
    EXPECT_EQ(px[1], 156);
    EXPECT_EQ(px[2], 0);
    const uint8_t three[6] = {10, 20, 30, 40, 50, 60};
    uint8_t out[9];
    ASSERT_EQ(q4_kvriYUV422ToRGB_8u_C2C3R(three, 6, out, 9, {3, 1}), StatusOk);
    // The third pixel is the odd one: Y = 50 and U = 60 are its own bytes and V = 40 comes from
    // the pair before, giving G 128.
    const uint8_t want[9] = {0, 104, 0, 0, 124, 0, 0, 128, 0};
    for (int i = 0; i < 9; ++i) EXPECT_EQ(out[i], want[i]) << i;
}

TEST(YuvFullInv, Sixteenth420AndAlphaZero) {
    // Width 6 (three pairs) of (0, 0, 66): pairs 0 and 1 give 0, 87, 0; pair 2 gives 0, 86, 0.
    std::vector<uint8_t> y(12, 0), u(3, 0), v(3, 66), dst(48, 0xEE);
    // The three chroma samples serve both luma rows, so the two output rows must be equal. The
    // destination starts as 0xEE, so the alpha check passes only if the zero is really written.
    const uint8_t* s[3] = {y.data(), u.data(), v.data()};
    const int steps[3] = {6, 3, 3};
    ASSERT_EQ(q4_kvriYUV420ToRGB_8u_P3AC4R(s, steps, dst.data(), 24, {6, 2}), StatusOk);
    for (int row = 0; row < 2; ++row)
        for (int x = 0; x < 6; ++x) {
            const uint8_t* p = &dst[size_t(row) * 24 + 4 * x];
            EXPECT_EQ(p[1], x < 4 ? 87 : 86) << x;
            EXPECT_EQ(p[3], 0);
        }
}

TEST(YuvFullInv, OneRunWholeImage) {
    // 20x13 (260 pixels, even width) runs as one row: column 16 of row 0 is in the
    // vector part (0, 115, 0); at 21x13 the row path converts it exactly (0, 116, 0).
    for (int w : {20, 21}) {
        const int h = 13, cw = c422(w);
        std::vector<uint8_t> y(size_t(w) * h, 0), u(size_t(cw) * h, 0), v(size_t(cw) * h, 15), dst(size_t(3) * w * h);
        const uint8_t* s[3] = {y.data(), u.data(), v.data()};
        ASSERT_EQ(q4_kvriYUV422ToRGB_8u_P3C3(s, dst.data(), {w, h}), StatusOk);
        // This is the G byte of column 16 in row 0. 21x13 is 273 pixels, above the 256 limit, so
        // it is the odd width and not the size that sends it to the row path.
        EXPECT_EQ(dst[3 * 16 + 1], w == 20 ? 115 : 116);
    }
}

// ---------------------------------------------------------------------------
// Every function against the model.

class YuvFullInvSweep : public kvt::CaseSweep<inverse_functions, 2000> {};
TEST_P(YuvFullInvSweep, MatchesModel) { run(); }
// The cases come from inverse_functions(), so this line needs no change when an entry is added
// there.
INSTANTIATE_TEST_SUITE_P(All, YuvFullInvSweep, YuvFullInvSweep::all(), YuvFullInvSweep::name);

TEST(YuvFullInvKernels, C3C4RBlockSizeByAlignmentNeverChangesAResult) {
    // Rows whose source and destination are 16-byte aligned take 16-pixel blocks.
    kvt::Seeded sd(11);
    // The widths sit on and around multiples of 16, while 24 and 40 leave one group of eight after
    // the 16-pixel blocks. The arrays hold 48 pixels, so a larger width needs larger arrays.
    for (int w : {15, 16, 17, 24, 31, 32, 33, 40}) {
        // The alignment applies to both arrays, and it is what selects the 16-pixel blocks.
        alignas(16) uint8_t src[3 * 48], dst[4 * 48];
        for (auto& b : src) b = uint8_t(sd.rng());
        // One plane is enough, because an interleaved In reads plane 0 only.
        Planes s = {Bytes(src, src + 3 * w)}, want = {Bytes(4 * w, 0)};
        convert({&s, w, Sub::S444, 3}, {&want, w, 4, false, 9}, w, 1, [](int Y, int U, int V, int x, int w) {
            // The limit stays at groups of eight and ignores alignment: the expected bytes are the
            // same whichever block size is used.
            return x < (w & ~7) ? i_eighth(Y, U, V) : exact_all(Y, U, V);
        });
        ASSERT_EQ(q4_kvriYUVToRGB_8u_C3C4R(src, 3 * w, dst, 4 * w, {w, 1}, 9), StatusOk);
        EXPECT_TRUE(kvt::same_bytes(Bytes(dst, dst + 4 * w), want[0])) << w;
    }
}

// ---------------------------------------------------------------------------
// Statuses and their order.

// The status arguments, with the planes these tables leave null and their empty sizes.
class YuvFullInvStatusTable : public myf::StatusArgs {
protected:
    // These arrays are themselves valid pointers with a null plane inside, which lets the tables
    // tell the check on an argument from the later check on its planes.
    uint8_t* const* nul = holed[1];
    const uint8_t* const* cnul = choled[2];
    // Only the width is zero, so one bad dimension has to be enough for the size error.
    const ImageSize zero{0, 1};
};

// One table per family: 4:4:4, then 4:2:2 and 4:2:0.
TEST_F(YuvFullInvStatusTable, FullRange444) {
    // Some cases carry two faults to fix the order of the checks. A null src with a zero size
    // reports the null pointer, yet a null plane with a zero size reports the size, so the size
    // check stands between the pointer arguments and the planes they hold.
    std::vector<kvt::StatusCase> c = {
        {"C3R null src", [&] { return q4_kvriYUVToRGB_8u_C3R(nullptr, 8, buf, 8, zero); }, StatusNullPointer},
        {"C3R size", [&] { return q4_kvriYUVToRGB_8u_C3R(buf, 8, buf, 8, zero); }, StatusSizeError},
        {"AC4R null dst", [&] { return q4_kvriYUVToRGB_8u_AC4R(buf, 8, nullptr, 8, ok); }, StatusNullPointer},
        {"C3C4R size", [&] { return q4_kvriYUVToRGB_8u_C3C4R(buf, 8, buf, 8, {1, 0}, 0); }, StatusSizeError},
        {"P3C3R size before plane", [&] { return q4_kvriYUVToRGB_8u_P3C3R(cnul, 8, buf, 8, zero); }, StatusSizeError},
        {"P3C3R null plane", [&] { return q4_kvriYUVToRGB_8u_P3C3R(cnul, 8, buf, 8, ok); }, StatusNullPointer},
        {"P3R null dst plane", [&] { return q4_kvriYUVToRGB_8u_P3R(cpl, 8, nul, 8, ok); }, StatusNullPointer},
    };
    kvt::expect_statuses(c);
}

TEST_F(YuvFullInvStatusTable, Subsampled) {
    // An odd size is a warning for 4:2:0 and plain success for 4:2:2. The BGR function is
    // stricter: {1, 5} is a size error there but only a warning for P3R, while {3, 3} still holds
    // one whole block and gives the warning. A zero size is reported ahead of null steps.
    std::vector<kvt::StatusCase> c = {
        {"420 P3R null steps", [&] { return q4_kvriYUV420ToRGB_8u_P3R(cpl, nullptr, pl, 8, ok); }, StatusNullPointer},
        {"420 P3R plane before steps", [&] { return q4_kvriYUV420ToRGB_8u_P3R(cpl, nullptr, nul, 8, ok); },
         StatusNullPointer},
        {"420 P3R odd", [&] { return q4_kvriYUV420ToRGB_8u_P3R(cpl, st, pl, 8, {1, 5}); }, WarningOddSize},
        {"420 P3 odd", [&] { return q4_kvriYUV420ToRGB_8u_P3(cpl, pl, {5, 1}); }, WarningOddSize},
        {"420 P3C3 ok", [&] { return q4_kvriYUV420ToRGB_8u_P3C3(cpl, buf, ok); }, StatusOk},
        {"420 P3C3R size before steps", [&] { return q4_kvriYUV420ToRGB_8u_P3C3R(cpl, nullptr, buf, 8, zero); },
         StatusSizeError},
        {"BGR 420 width 1", [&] { return q4_kvriYUV420ToBGR_8u_P3C3R(cpl, st, buf, 8, {1, 5}); }, StatusSizeError},
        {"BGR 420 height 1", [&] { return q4_kvriYUV420ToBGR_8u_P3C3R(cpl, st, buf, 8, {5, 1}); }, StatusSizeError},
        {"BGR 420 2x2", [&] { return q4_kvriYUV420ToBGR_8u_P3C3R(cpl, st, buf, 8, ok); }, StatusOk},
        {"BGR 420 3x3", [&] { return q4_kvriYUV420ToBGR_8u_P3C3R(cpl, st, buf, 9, {3, 3}); }, WarningOddSize},
        {"AC4 420 null plane", [&] { return q4_kvriYUV420ToRGB_8u_P3AC4R(cnul, st, buf, 8, ok); }, StatusNullPointer},
        {"422 C2C3R odd ok", [&] { return q4_kvriYUV422ToRGB_8u_C2C3R(buf, 8, buf, 9, {3, 2}); }, StatusOk},
        {"422 P3 null dst", [&] { return q4_kvriYUV422ToRGB_8u_P3(cpl, nullptr, ok); }, StatusNullPointer},
        {"422 P3C3 null plane", [&] { return q4_kvriYUV422ToRGB_8u_P3C3(cnul, buf, ok); }, StatusNullPointer},
        {"422 P3C3R null steps", [&] { return q4_kvriYUV422ToRGB_8u_P3C3R(cpl, nullptr, buf, 8, ok); },
         StatusNullPointer},
        {"422 P3R odd ok", [&] { return q4_kvriYUV422ToRGB_8u_P3R(cpl, st, pl, 8, {3, 3}); }, StatusOk},
        {"422 P3AC4R size", [&] { return q4_kvriYUV422ToRGB_8u_P3AC4R(cpl, st, buf, 8, zero); }, StatusSizeError},
    };
    kvt::expect_statuses(c);
}

}  // namespace
