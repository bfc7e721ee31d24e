// Full-range YUV, exhaustively: the exact Q16 forms over every input they take.
// A 4096 x 4096 image holds each of the 2^24 colours (or Y, U, V triples) once,
// so every pixel goes through the vector blocks; the result must equal the model
// byte for byte. 4:4:4 forms are per pixel; the 4:2:0 inverse reads (U, V) per
// 2x2 block, laid out so that every (Y, U, V) occurs; the 4:2:0 forward form
// covers every colour's luma and 2^22 distinct blocks' chroma, from planes and
// from 3-byte and 4-byte interleaved pixels; the 4:2:2 forward forms from interleaved pixels cover
// every colour and 2^23 distinct pairs.
#include "model_yuv_full.h"

#include <gtest/gtest.h>

#include <kvrcc.h>

#include <kvrcc_impl.h>

#include <cstdint>
#include <vector>

namespace {

using namespace myf;

constexpr int kSide = 4096;
constexpr size_t kAll = size_t(kSide) * kSide;

// Colour index i (0 .. 2^24 - 1) as its three bytes.
struct Tri {
    int a, b, c;
};
Tri tri(size_t i) { return {int(i >> 16), int((i >> 8) & 0xFF), int(i & 0xFF)}; }

// Reports the first mismatch only; a count of all of them.
struct Mismatch {
    size_t count = 0;
    std::string first;
    void operator()(size_t i, const char* what, int got, int want) {
        if (got == want) return;
        if (count++ == 0)
            first = std::string(what) + " at " + std::to_string(i) + ": got " + std::to_string(got) + ", want " +
                    std::to_string(want);
    }
};

TEST(YuvFullExhaustive, Inverse444EveryTriple) {
    Bytes y(kAll), u(kAll), v(kAll), yuva(4 * kAll);
    for (size_t i = 0; i < kAll; ++i) {
        const Tri t = tri(i);
        y[i] = uint8_t(t.a);
        u[i] = uint8_t(t.b);
        v[i] = uint8_t(t.c);
        yuva[4 * i] = uint8_t(t.a);
        yuva[4 * i + 1] = uint8_t(t.b);
        yuva[4 * i + 2] = uint8_t(t.c);
        yuva[4 * i + 3] = uint8_t(i * 7);
    }
    const ImageSize roi{kSide, kSide};
    {
        Bytes r(kAll), g(kAll), b(kAll);
        const uint8_t* src[3] = {y.data(), u.data(), v.data()};
        uint8_t* dst[3] = {r.data(), g.data(), b.data()};
        ASSERT_EQ(q4_kvriYUVToRGB_8u_P3R(src, kSide, dst, kSide, roi), StatusOk);
        Mismatch m;
        for (size_t i = 0; i < kAll; ++i) {
            const Rgb e = i_exact(cQ16B, y[i], u[i], v[i], false, false, false);
            m(i, "P3R R", r[i], e.r);
            m(i, "P3R G", g[i], e.g);
            m(i, "P3R B", b[i], e.b);
        }
        EXPECT_EQ(m.count, 0u) << m.first;
    }
    {
        Bytes d(4 * kAll);
        for (size_t i = 0; i < d.size(); ++i) d[i] = uint8_t(i * 13 + 5);
        ASSERT_EQ(q4_kvriYUVToRGB_8u_AC4R(yuva.data(), 4 * kSide, d.data(), 4 * kSide, roi), StatusOk);
        Mismatch m;
        for (size_t i = 0; i < kAll; ++i) {
            const Rgb e = i_exact(cQ16, y[i], u[i], v[i], true, false, true);
            m(i, "AC4R R", d[4 * i], e.r);
            m(i, "AC4R G", d[4 * i + 1], e.g);
            m(i, "AC4R B", d[4 * i + 2], e.b);
            m(i, "AC4R alpha kept", d[4 * i + 3], uint8_t((4 * i + 3) * 13 + 5));
        }
        EXPECT_EQ(m.count, 0u) << m.first;
    }
}

TEST(YuvFullExhaustive, Inverse420EveryTriple) {
    // Block k (of 2048 x 2048) carries (U, V) = k mod 2^16; its four pixels take
    // Y = 4 (k >> 16) + i, so each (U, V) meets all 256 values of Y.
    constexpr int kC = kSide / 2;
    Bytes y(kAll), u(kAll / 4), v(kAll / 4);
    for (int by = 0; by < kC; ++by)
        for (int bx = 0; bx < kC; ++bx) {
            const size_t k = size_t(by) * kC + bx;
            u[k] = uint8_t(k >> 8);
            v[k] = uint8_t(k);
            for (int i = 0; i < 4; ++i)
                y[size_t(2 * by + i / 2) * kSide + 2 * bx + i % 2] = uint8_t(4 * (k >> 16) + i);
        }
    Bytes r(kAll), g(kAll), b(kAll);
    const uint8_t* src[3] = {y.data(), u.data(), v.data()};
    uint8_t* dst[3] = {r.data(), g.data(), b.data()};
    const int steps[3] = {kSide, kC, kC};
    ASSERT_EQ(q4_kvriYUV420ToRGB_8u_P3R(src, steps, dst, kSide, {kSide, kSide}), StatusOk);
    Mismatch m;
    for (size_t i = 0; i < kAll; ++i) {
        const size_t k = (i / kSide / 2) * kC + (i % kSide) / 2;
        const Rgb e = i_exact(cQ16, y[i], u[k], v[k], false, false, false);
        m(i, "R", r[i], e.r);
        m(i, "G", g[i], e.g);
        m(i, "B", b[i], e.b);
    }
    EXPECT_EQ(m.count, 0u) << m.first;
}

TEST(YuvFullExhaustive, ForwardAC4EveryColour) {
    Bytes s(4 * kAll), d(4 * kAll);
    for (size_t i = 0; i < kAll; ++i) {
        const Tri t = tri(i);
        s[4 * i] = uint8_t(t.a);
        s[4 * i + 1] = uint8_t(t.b);
        s[4 * i + 2] = uint8_t(t.c);
        s[4 * i + 3] = uint8_t(i);
    }
    for (size_t i = 0; i < d.size(); ++i) d[i] = uint8_t(i * 13 + 5);
    ASSERT_EQ(q4_kvriRGBToYUV_8u_AC4R(s.data(), 4 * kSide, d.data(), 4 * kSide, {kSide, kSide}), StatusOk);
    Mismatch m;
    for (size_t i = 0; i < kAll; ++i) {
        const Tri t = tri(i);
        const Px p{t.a, t.b, t.c};
        const Yuv1 e = f_q16diff(&p, 1, 0x8000, 0x8000);
        m(i, "Y", d[4 * i], e.y[0]);
        m(i, "U", d[4 * i + 1], e.u);
        m(i, "V", d[4 * i + 2], e.v);
        m(i, "alpha kept", d[4 * i + 3], uint8_t((4 * i + 3) * 13 + 5));
    }
    EXPECT_EQ(m.count, 0u) << m.first;
}

// Every colour once (scrambled so that blocks mix distant colours) through a
// 4:2:0 forward export, given the colour planes and writing Y, U, V planes of
// kSide and kSide / 2; each 2x2 block must equal the model form.
template <class Call, class Form>
void forward420_every_colour(Call call, Form form) {
    Bytes r(kAll), g(kAll), b(kAll);
    for (size_t i = 0; i < kAll; ++i) {
        const Tri t = tri((i * 0x9E3779u) & (kAll - 1));  // odd multiplier: a permutation of 2^24
        r[i] = uint8_t(t.a);
        g[i] = uint8_t(t.b);
        b[i] = uint8_t(t.c);
    }
    constexpr int kC = kSide / 2;
    Bytes y(kAll), u(kAll / 4), v(kAll / 4);
    uint8_t* dst[3] = {y.data(), u.data(), v.data()};
    ASSERT_EQ(call(r, g, b, dst), StatusOk);
    Mismatch m;
    for (int by = 0; by < kC; ++by)
        for (int bx = 0; bx < kC; ++bx) {
            Px p[4];
            size_t at[4];
            for (int i = 0; i < 4; ++i) {
                at[i] = size_t(2 * by + i / 2) * kSide + 2 * bx + i % 2;
                p[i] = {r[at[i]], g[at[i]], b[at[i]]};
            }
            const Yuv1 e = form(p);
            for (int i = 0; i < 4; ++i) m(at[i], "Y", y[at[i]], e.y[i]);
            const size_t k = size_t(by) * kC + bx;
            m(k, "U", u[k], e.u);
            m(k, "V", v[k], e.v);
        }
    EXPECT_EQ(m.count, 0u) << m.first;
}

TEST(YuvFullExhaustive, Forward420EveryColourLuma) {
    forward420_every_colour(
        [](const Bytes& r, const Bytes& g, const Bytes& b, uint8_t* const dst[3]) {
            const uint8_t* src[3] = {r.data(), g.data(), b.data()};
            const int steps[3] = {kSide, kSide / 2, kSide / 2};
            return q4_kvriRGBToYUV420_8u_P3R(src, kSide, dst, steps, {kSide, kSide});
        },
        [](const Px* p) { return f_q16diff(p, 4, 0, 0x1FFFF); });
}

// The same colours interleaved: every block of the contiguous image goes through
// the vector blocks of the Q6 term-rounded form.
TEST(YuvFullExhaustive, Forward420InterleavedEveryColourLuma) {
    forward420_every_colour(
        [](const Bytes& r, const Bytes& g, const Bytes& b, uint8_t* const dst[3]) {
            Bytes rgb(3 * kAll);
            for (size_t i = 0; i < kAll; ++i) rgb[3 * i] = r[i], rgb[3 * i + 1] = g[i], rgb[3 * i + 2] = b[i];
            return q4_kvriRGBToYUV420_8u_C3P3(rgb.data(), dst, {kSide, kSide});
        },
        [](const Px* p) { return f_q6(p, 4); });
}

// The same colours as 4-byte BGRA pixels: every block through the Q2 widened blocks.
TEST(YuvFullExhaustive, Forward420BgraEveryColourLuma) {
    forward420_every_colour(
        [](const Bytes& r, const Bytes& g, const Bytes& b, uint8_t* const dst[3]) {
            Bytes bgra(4 * kAll);
            for (size_t i = 0; i < kAll; ++i)
                bgra[4 * i] = b[i], bgra[4 * i + 1] = g[i], bgra[4 * i + 2] = r[i], bgra[4 * i + 3] = uint8_t(i);
            const int steps[3] = {kSide, kSide / 2, kSide / 2};
            return q4_kvriBGRToYUV420_8u_AC4P3R(bgra.data(), 4 * kSide, dst, steps, {kSide, kSide});
        },
        f_q2_block);
}

// Every colour once, scrambled, as one image through the 4:2:2 forward exports:
// from interleaved pixels to planes with the source aligned (Q6 term-rounded
// pairs) and misaligned (Q15 split, truncated), to 2-byte pixels (Q15 split,
// rounded), and from planes (Q2 widened pairs); each pair must equal the model.
TEST(YuvFullExhaustive, Forward422EveryColour) {
    Bytes buf(3 * kAll + 32);
    const size_t al = (16 - reinterpret_cast<uintptr_t>(buf.data()) % 16) % 16;
    auto colour = [](size_t i) { return tri((i * 0x9E3779u) & (kAll - 1)); };
    auto fill = [&](uint8_t* rgb) {
        for (size_t i = 0; i < kAll; ++i) {
            const Tri t = colour(i);
            rgb[3 * i] = uint8_t(t.a), rgb[3 * i + 1] = uint8_t(t.b), rgb[3 * i + 2] = uint8_t(t.c);
        }
    };
    // got(j, o) reads pair j's Y0, Y1, U, V into o.
    auto expect = [&](const char* what, auto got, auto form) {
        Mismatch m;
        for (size_t j = 0; j < kAll / 2; ++j) {
            const Tri t0 = colour(2 * j), t1 = colour(2 * j + 1);
            const Px p[2] = {{t0.a, t0.b, t0.c}, {t1.a, t1.b, t1.c}};
            const Yuv1 e = form(p);
            int o[4];
            got(j, o);
            m(j, "Y0", o[0], e.y[0]);
            m(j, "Y1", o[1], e.y[1]);
            m(j, "U", o[2], e.u);
            m(j, "V", o[3], e.v);
        }
        EXPECT_EQ(m.count, 0u) << what << ": " << m.first;
    };
    constexpr int kC = kSide / 2;
    Bytes y(kAll + 16), u(kAll / 2 + 16), v(kAll / 2 + 16);
    uint8_t* dst[3] = {y.data(), u.data(), v.data()};
    for (uint8_t*& d : dst) d += (16 - reinterpret_cast<uintptr_t>(d) % 16) % 16;
    const int steps[3] = {kSide, kC, kC};
    auto planes = [&](size_t j, int* o) {
        o[0] = dst[0][2 * j], o[1] = dst[0][2 * j + 1], o[2] = dst[1][j], o[3] = dst[2][j];
    };
    for (const bool aligned : {true, false}) {
        uint8_t* rgb = buf.data() + al + (aligned ? 0 : 1);
        fill(rgb);
        ASSERT_EQ(q4_kvriRGBToYUV422_8u_C3P3R(rgb, 3 * kSide, dst, steps, {kSide, kSide}), StatusOk);
        if (aligned) expect("C3P3R aligned", planes, [](const Px* p) { return f_q6(p, 2); });
        else expect("C3P3R misaligned", planes, [](const Px* p) { return f_q15split(p, false); });
    }
    {
        fill(buf.data());
        Bytes d(2 * kAll);
        ASSERT_EQ(q4_kvriRGBToYUV422_8u_C3C2R(buf.data(), 3 * kSide, d.data(), 2 * kSide, {kSide, kSide}), StatusOk);
        expect(
            "C3C2R", [&](size_t j, int* o) { o[0] = d[4 * j], o[1] = d[4 * j + 2], o[2] = d[4 * j + 1], o[3] = d[4 * j + 3]; },
            [](const Px* p) { return f_q15split(p, true); });
    }
    Bytes r(kAll), g(kAll), b(kAll);
    for (size_t i = 0; i < kAll; ++i) {
        const Tri t = colour(i);
        r[i] = uint8_t(t.a), g[i] = uint8_t(t.b), b[i] = uint8_t(t.c);
    }
    const uint8_t* src[3] = {r.data(), g.data(), b.data()};
    ASSERT_EQ(q4_kvriRGBToYUV422_8u_P3R(src, kSide, dst, steps, {kSide, kSide}), StatusOk);
    expect("P3R", planes, f_q2_pair);
}

}  // namespace
