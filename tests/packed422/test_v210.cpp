// v210 to 5-6-5 colour and gray, checked word for word against the reference
// model, with sources that end right after the last word a row may read.
#include "packed422/bt709.h"
#include "packed422/model_v210.h"
#include "support/runner.h"

#include <smmintrin.h>

#include <array>
#include <random>
#include <cstring>

using namespace mv210;

namespace {

using Fn = Status (*)(const uint32_t*, int, uint16_t*, int, ImageSize);

struct Export {
    const char* name;
    Fn fn;
    bool gray, rLow;
};
const Export kExports[] = {
    {"BGR", q4_kvriYUV422v210ToBGR_709HDTV_32u16u_C3, false, false},
    {"RGB", q4_kvriYUV422v210ToRGB_709HDTV_32u16u_C3, false, true},
    {"Gray", q4_kvriYUV422v210ToGray_709HDTV_32u16u_C3C1, true, false},
};

uint16_t model_value(const Export& e, Pixel p) { return e.gray ? uint16_t(p.y) : colour(p, e.rLow); }

// Words a row of w pixels reads.
int row_words(int w, bool gray) { return 4 * (w / 6) + tail_words(w % 6, gray); }

// Layouts whose steps and bases keep the element alignment (steps count elements).
const std::vector<kvt::Layout>& src_layouts() {
    static const std::vector<kvt::Layout> v = {
        {0, 0, false, false}, {8, 4, false, false}, {16, 12, false, false}, {0, 0, false, true}, {4, 0, false, true}};
    return v;
}
const std::vector<kvt::Layout>& dst_layouts() {
    static const std::vector<kvt::Layout> v = {
        {0, 0, false, false}, {6, 2, false, false}, {16, 14, false, false}, {0, 0, false, true}, {2, 0, false, true}};
    return v;
}

// The expected destination bytes: the model's values over the destination's own
// (`want` holds them), from the source rows of `srcRowBytes` bytes.
void expected(const Export& e, const std::vector<uint8_t>& src, size_t srcRowBytes, std::vector<uint8_t>& want, int w) {
    const size_t rowBytes = 2 * size_t(w);
    for (size_t y = 0; y < want.size() / rowBytes; ++y) {
        std::vector<uint32_t> words(size_t(4 * (w / 6 + 1)), 0);
        std::memcpy(words.data(), &src[y * srcRowBytes], srcRowBytes);
        for (int x = 0; x < w; ++x) {
            const uint16_t v = model_value(e, pixel(&words[size_t(4 * (x / 6))], x % 6));
            std::memcpy(&want[y * rowBytes + 2 * size_t(x)], &v, 2);
        }
    }
}
std::vector<uint8_t> expected(const Export& e, const kvt::Plane& src, const kvt::Plane& dst, int w) {
    std::vector<uint8_t> want = dst.bytes();
    expected(e, src.bytes(), size_t(src.row_bytes()), want, w);
    return want;
}

Status run(const Export& e, const kvt::Plane& src, kvt::Plane& dst, int w) {
    return e.fn(src.as<const uint32_t>(), src.step() / 4, dst.as<uint16_t>(), dst.step() / 2, {w, src.rows()});
}

TEST(V210Model, DocumentedValues) {
    // Gray: the six Y fields come back unchanged.
    const uint32_t g[4] = {0u << 10, 1023u | 64u << 20, 940u << 10, 512u | 3u << 20};
    const int ys[6] = {0, 1023, 64, 940, 512, 3};
    for (int i = 0; i < 6; ++i) EXPECT_EQ(pixel(g, i).y, ys[i]);
    // Neutral chroma leaves R = G = B = Y.
    for (int y : {0, 1, 511, 512, 1023}) {
        const Rgb c = rgb({y, 512, 512});
        EXPECT_EQ((std::array{c.r, c.g, c.b}), (std::array{y, y, y}));
    }
    // Y 0 and Cr 0: R is -788 and its field 0.
    EXPECT_EQ(rgb({0, 512, 0}).r, -788);
    EXPECT_EQ(colour({0, 512, 0}, true) & 31, 0);
    // The fifth pixel: Cb from bits 20..29 of w2, Cr from bits 10..19 of w3.
    const uint32_t t[4] = {0, 0, 700u << 20, 300u << 10 | 5u};
    EXPECT_EQ(pixel(t, 4).cb, 700);
    EXPECT_EQ(pixel(t, 4).cr, 300);
    EXPECT_EQ(pixel(t, 4).y, 5);
    EXPECT_EQ(round_even(2.5f), 2);
    EXPECT_EQ(round_even(3.5f), 4);
    EXPECT_EQ(round_even(-2.5f), -2);
}

TEST(V210, MatchesModel) {
    kvt::Seeded seed(210);
    const auto& ls = src_layouts();
    const auto& ld = dst_layouts();
    int k = 0;
    for (const Export& e : kExports)
        for (int w : kvt::widths(70, {6, 12}, 130, 1))
            for (int h : {1, 2, 3, 4, 5, 7}) {
                const kvt::Layout& a = ls[size_t(k) % ls.size()];
                const kvt::Layout& b = ld[size_t(k / 3) % ld.size()];
                ++k;
                const int srcRowBytes = 4 * row_words(w, e.gray);
                kvt::run_planes(
                    {{srcRowBytes, h}}, {{2 * w, h}}, a, b, false,
                    k % 4 == 1 ? kvt::Pattern::Corners : kvt::Pattern::Random, seed.rng,
                    [&](const kvt::PlaneBytes& s, kvt::PlaneBytes& d, bool) {
                        expected(e, s[0], size_t(srcRowBytes), d[0], w);
                        return StatusOk;
                    },
                    [&](kvt::Planes& s, kvt::Planes& d) { return run(e, s.p[0], d.p[0], w); },
                    std::string(e.name) + " w=" + std::to_string(w) + " h=" + std::to_string(h));
                if (HasFatalFailure()) return;
            }
}

// Pixels whose products and sums, rounded in another mode, would give another
// 5-6-5 word: the model evaluated under round-down or round-up differs from nearest.
// (The pixel is read after the mode is set, so no arithmetic is shared between modes.)
__attribute__((noinline)) uint16_t colour_in_mode(Pixel p, unsigned csr) {
    const unsigned base = _mm_getcsr();
    _mm_setcsr(csr);
    volatile int y = p.y, cb = p.cb, cr = p.cr;
    volatile uint16_t c = colour({y, cb, cr}, false);
    _mm_setcsr(base);
    return c;
}

std::vector<Pixel> mode_sensitive_pixels(size_t n) {
    std::vector<Pixel> v;
    const unsigned base = _mm_getcsr();
    for (int y = 0; y < 1024 && v.size() < n; ++y)
        for (int c = 0; c < 1024 && v.size() < n; ++c) {
            const Pixel p{y, 1023 - c, c};
            const uint16_t nearest = colour_in_mode(p, base & ~0x6000u);
            for (unsigned m : {unsigned(_MM_ROUND_DOWN), unsigned(_MM_ROUND_UP)})
                if (colour_in_mode(p, (base & ~0x6000u) | m) != nearest) {
                    v.push_back(p);
                    break;
                }
        }
    return v;
}

// Every rounding mode (and flush-to-zero) of the caller gives the same words, and
// the caller's control register is left as it was.
TEST(V210, IndependentOfRoundingMode) {
    kvt::Seeded seed(2101);
    const unsigned base = _mm_getcsr();
    const unsigned modes[] = {_MM_ROUND_NEAREST, _MM_ROUND_DOWN, _MM_ROUND_UP, _MM_ROUND_TOWARD_ZERO,
                              _MM_ROUND_UP | _MM_FLUSH_ZERO_ON | 0x40u /* denormals are zero */};
    const std::vector<Pixel> sensitive = mode_sensitive_pixels(48);
    ASSERT_GE(sensitive.size(), 8u) << "too few pixels whose words depend on the rounding mode";
    for (const Export& e : kExports)
        for (int w : {1, 5, 6, 7, 17, 64}) {
            kvt::Plane src(4 * row_words(w, e.gray), 3);
            src.fill_random(seed.rng);
            // Row 1: groups of one mode-sensitive pixel each (all six pixels alike).
            for (int g = 0; 4 * g < src.row_bytes() / 4; ++g) {
                const Pixel p = sensitive[size_t(g) % sensitive.size()];
                const uint32_t y = uint32_t(p.y), u = uint32_t(p.cb), v = uint32_t(p.cr);
                const uint32_t words[4] = {u | y << 10 | v << 20, y | u << 10 | y << 20, v | y << 10 | u << 20,
                                           y | v << 10 | y << 20};
                std::memcpy(src.row(1) + 16 * g, words, std::min<size_t>(16, size_t(src.row_bytes() - 16 * g)));
            }
            kvt::Plane dst(2 * w, 3);
            const std::vector<uint8_t> want = expected(e, src, dst, w);
            for (unsigned m : modes) {
                const unsigned csr = (base & ~(0x6000u | 0x8040u)) | m;
                _mm_setcsr(csr);
                const Status st = run(e, src, dst, w);
                const unsigned after = _mm_getcsr();
                _mm_setcsr(base);
                EXPECT_EQ(st, StatusOk);
                EXPECT_EQ(after & ~0x3fu, csr & ~0x3fu) << "control register changed";
                EXPECT_TRUE(kvt::plane_equals(dst, want)) << e.name << " w " << w << " mode " << std::hex << m;
            }
        }
}

// Fields of 0 and 1023 drive colours far outside 0..1023: each is limited before it
// is cut to its field, so nothing spills into the neighbouring field.
TEST(V210, ExtremeChromaStaysInItsField) {
    struct C {
        int y, cb, cr;
        uint16_t bgr;
    };
    const C table[] = {
        {1023, 1023, 1023, uint16_t(31 | 43 << 5 | 31 << 11)},  // G = 1023 - 0.459 * 511 - 0.183 * 511 = 695
        {0, 0, 0, uint16_t(0 | 20 << 5 | 0 << 11)},             // G = 0.459 * 512 + 0.183 * 512 = 329
        {1023, 0, 1023, uint16_t(2 | 55 << 5 | 31 << 11)},      // B = 93, R = 1810, G = 1023 - 234.5 + 93.7
    };
    for (const C& c : table) {
        // One pixel of the first group: Cb, Y, Cr all in w0.
        const uint32_t w0 = uint32_t(c.cb) | uint32_t(c.y) << 10 | uint32_t(c.cr) << 20 | 0xC0000000u;
        uint16_t out[2] = {0, 0xBEEF};
        ASSERT_EQ(q4_kvriYUV422v210ToBGR_709HDTV_32u16u_C3(&w0, 1, out, 1, {1, 1}), StatusOk);
        EXPECT_EQ(out[0], c.bgr) << "Y " << c.y << " Cb " << c.cb << " Cr " << c.cr;
        EXPECT_EQ(out[0], colour({c.y, c.cb, c.cr}, false));
        EXPECT_EQ(out[1], 0xBEEF);
    }
}

// Bits 30 and 31 of every word change nothing.
TEST(V210, TopBitsIgnored) {
    kvt::Seeded seed(2102);
    const int w = 23, words = row_words(w, false);
    std::vector<uint32_t> a(static_cast<size_t>(words)), b(a.size());
    for (size_t i = 0; i < a.size(); ++i) {
        a[i] = uint32_t(seed.rng()) & 0x3fffffffu;
        b[i] = a[i] | (uint32_t(seed.rng()) & 0xc0000000u) | 0x80000000u;
    }
    for (const Export& e : kExports) {
        std::vector<uint16_t> da(static_cast<size_t>(w)), db(static_cast<size_t>(w));
        ASSERT_EQ(e.fn(a.data(), words, da.data(), w, {w, 1}), StatusOk);
        ASSERT_EQ(e.fn(b.data(), words, db.data(), w, {w, 1}), StatusOk);
        EXPECT_EQ(da, db) << e.name;
    }
}

// Rows 2^31 elements and more from the base: the row offset is a 64-bit product.
TEST(V210, RowsBeyond2GiB) {
    const int w = 14, h = 3, words = row_words(w, false), step = 1 << 30;  // 4 GiB per row
    const kvt::FarRows far(h, ptrdiff_t(step) * 4, size_t(words) * 4);
    ASSERT_TRUE(far.ok());
    uint32_t* src = reinterpret_cast<uint32_t*>(far.base);
    std::mt19937 rng(28);
    std::vector<uint16_t> want(size_t(w) * h), got(want.size());
    for (int y = 0; y < h; ++y) {
        uint32_t* row = src + ptrdiff_t(y) * step;
        for (int i = 0; i < words; ++i) row[i] = uint32_t(rng());
        std::vector<uint32_t> padded(16, 0);
        std::memcpy(padded.data(), row, size_t(words) * 4);
        for (int x = 0; x < w; ++x) want[size_t(y * w + x)] = colour(pixel(&padded[size_t(4 * (x / 6))], x % 6), true);
    }
    EXPECT_EQ(q4_kvriYUV422v210ToRGB_709HDTV_32u16u_C3(src, step, got.data(), w, {w, h}), StatusOk);
    EXPECT_EQ(got, want);
}

TEST(V210, Statuses) {
    uint32_t s[16] = {};
    uint16_t d[16];
    std::vector<kvt::StatusCase> cases;
    for (const Export& e : kExports) {
        auto c = [&](const char* what, const uint32_t* src, int ss, uint16_t* dst, int ds, ImageSize r, Status want) {
            cases.push_back({std::string(e.name) + " " + what, [=] { return e.fn(src, ss, dst, ds, r); }, want});
        };
        c("null src", nullptr, 4, d, 6, {6, 1}, StatusNullPointer);
        c("null dst", s, 4, nullptr, 6, {6, 1}, StatusNullPointer);
        c("null before size", nullptr, 0, d, 0, {0, 0}, StatusNullPointer);
        c("width 0", s, 4, d, 6, {0, 1}, StatusSizeError);
        c("height 0", s, 4, d, 6, {6, 0}, StatusSizeError);
        c("srcStep 0", s, 0, d, 6, {6, 1}, StatusSizeError);
        c("srcStep -4", s, -4, d, 6, {6, 1}, StatusSizeError);
        c("dstStep 0", s, 4, d, 0, {6, 1}, StatusSizeError);
        c("dstStep -6", s, 4, d, -6, {6, 1}, StatusSizeError);
        c("steps 1", s, 1, d, 1, {1, 2}, StatusOk);
        c("width 7", s, 16, d, 16, {7, 1}, StatusOk);
    }
    kvt::expect_statuses(cases);
}

// The four words of a group with lumas y[0..5] and the pairs' cb[0..2], cr[0..2].
void put_group(uint32_t* w, const uint32_t y[6], const uint32_t cb[3], const uint32_t cr[3]) {
    w[0] = cb[0] | y[0] << 10 | cr[0] << 20;
    w[1] = y[1] | cb[1] << 10 | y[2] << 20;
    w[2] = cr[1] | y[3] << 10 | cb[2] << 20;
    w[3] = y[4] | cr[2] << 10 | y[5] << 20;
}

// The export over whole groups `src` (rows of w pixels) against the model, pixel
// by pixel; the first few differences are reported.
void expect_groups(const Export& e, const std::vector<uint32_t>& src, int w, const std::string& what) {
    const int h = int(src.size() / 4 * 6 / size_t(w));
    std::vector<uint16_t> got(size_t(w) * size_t(h));
    ASSERT_EQ(e.fn(src.data(), w / 6 * 4, got.data(), w, {w, h}), StatusOk);
    size_t bad = 0;
    for (size_t gi = 0; gi < src.size() / 4; ++gi)
        for (int i = 0; i < 6; ++i) {
            const uint16_t want = model_value(e, pixel(&src[gi * 4], i));
            if (got[gi * 6 + size_t(i)] != want && bad++ < 5)
                ADD_FAILURE() << e.name << what << " group " << gi << " pixel " << i << ": " << got[gi * 6 + size_t(i)]
                              << " want " << want;
        }
    EXPECT_EQ(bad, 0u) << e.name << what;
}

// Every Cb, Cr pair at every position of a group, each pixel with its own Y (all
// 1024 values pass every position over the rows), in rows long enough for the
// widest vector blocks, against the model.
TEST(V210, EveryChromaPairAtEveryPosition) {
    constexpr int kGroups = 1024, kW = 6 * kGroups;
    std::vector<uint32_t> src(size_t(kGroups) * 4 * 1024);
    for (int cb = 0; cb < 1024; ++cb)
        for (int cr = 0; cr < 1024; ++cr) {
            uint32_t y[6];
            for (int i = 0; i < 6; ++i) y[i] = uint32_t((cb * 7 + cr + i * 171) & 1023);
            const uint32_t u[3] = {uint32_t(cb), uint32_t(cb), uint32_t(cb)};
            const uint32_t v[3] = {uint32_t(cr), uint32_t(cr), uint32_t(cr)};
            put_group(&src[(size_t(cb) * kGroups + size_t(cr)) * 4], y, u, v);
        }
    for (const Export& e : kExports) expect_groups(e, src, kW, "");
}

// Every luma with every Cr (red depends on nothing else) and every luma with every
// Cb (so for blue), at a few values of the other chroma, against the model.
TEST(V210, EveryLumaWithEveryChroma) {
    constexpr int kW = 6 * 1024, kPixels = 1024 * 1024, kRows = (kPixels + kW - 1) / kW;
    std::vector<uint32_t> src(size_t(kRows) * kW / 6 * 4);
    for (const bool crVaries : {true, false})
        for (const uint32_t other : {0u, 300u, 512u, 1023u}) {
            // Pixel i: chroma i / 1024 (shared by pixels 2j and 2j + 1), luma i % 1024.
            for (size_t g = 0; g < src.size() / 4; ++g) {
                uint32_t y[6], c[3], o[3] = {other, other, other};
                for (int i = 0; i < 6; ++i) y[i] = uint32_t((g * 6 + size_t(i)) % kPixels) & 1023;
                for (int k = 0; k < 3; ++k) c[k] = uint32_t((g * 6 + size_t(2 * k)) % kPixels) >> 10;
                put_group(&src[g * 4], y, crVaries ? o : c, crVaries ? c : o);
            }
            for (const Export& e : kExports)
                if (!e.gray) expect_groups(e, src, kW, (crVaries ? " Cb=" : " Cr=") + std::to_string(other));
        }
}

// Runs of pixel pairs with Cb 28, Cr 120, whose green chroma sum is a float half
// (so that, for 11 lumas, adding the luma first as documented gives another 6-bit
// field than rounding the sum first), of many lengths between runs of other
// chroma, with every luma: the words match the model wherever the runs start and end,
// also over whole stretches of 64 blocks.
TEST(V210, RunsOfChromaOnAHalf) {
    constexpr int kW = 6 * 4 * 200, kH = 10;  // row r starts at run r
    std::vector<uint32_t> src(size_t(kW) / 6 * 4 * kH);
    kvt::Seeded seed(28);
    std::uniform_int_distribution<uint32_t> any(0, 1023);
    const int runs[] = {1, 2, 3, 7, 8, 9, 16, 40, 64, 129};
    uint32_t luma = 0;  // every luma in turn on the runs on a half
    for (int r = 0; r < kH; ++r) {
        size_t g = size_t(r) * kW / 6;
        for (int k = 0; g < size_t(r + 1) * kW / 6; ++k) {
            const bool half = k % 2 == 0;
            for (int n = 0; n < 4 * runs[(k / 2 + r) % std::size(runs)] && g < size_t(r + 1) * kW / 6; ++n, ++g) {
                uint32_t y[6], u[3], v[3];
                for (uint32_t& x : y) x = half ? luma++ % 1024 : any(seed.rng);
                for (int i = 0; i < 3; ++i) u[i] = half ? 28 : any(seed.rng), v[i] = half ? 120 : any(seed.rng);
                put_group(&src[g * 4], y, u, v);
            }
        }
    }
    for (const Export& e : kExports) expect_groups(e, src, kW, "");
}

// The lane identities the 5-6-5 packing relies on, for every 16-bit value: the
// high product by 2048 is the shift right by 5; masking then multiplying by 64 is
// the shift right by 5 then left by 11; on values limited to 1023, masking then
// doubling is the shift right by 4 then left by 5.
TEST(V210, PackingLaneIdentities) {
    for (int v0 = 0; v0 < 65536; v0 += 8) {
        alignas(16) uint16_t in[8], a[8], b[8], c[8];
        for (int i = 0; i < 8; ++i) in[i] = uint16_t(v0 + i);
        const __m128i v = _mm_load_si128(reinterpret_cast<const __m128i*>(in));
        const __m128i lim = _mm_min_epu16(v, _mm_set1_epi16(1023));
        const __m128i g = _mm_and_si128(lim, _mm_set1_epi16(0x3f0));
        _mm_store_si128(reinterpret_cast<__m128i*>(a), _mm_mulhi_epu16(v, _mm_set1_epi16(2048)));
        _mm_store_si128(reinterpret_cast<__m128i*>(b),
                        _mm_mullo_epi16(_mm_and_si128(v, _mm_set1_epi16(0x3e0)), _mm_set1_epi16(64)));
        _mm_store_si128(reinterpret_cast<__m128i*>(c), _mm_add_epi16(g, g));
        for (int i = 0; i < 8; ++i) {
            const unsigned x = in[i], l = x < 1023 ? x : 1023;
            ASSERT_EQ(a[i], x >> 5) << x;
            ASSERT_EQ(b[i], uint16_t((x >> 5) << 11)) << x;
            ASSERT_EQ(c[i], (l >> 4) << 5) << x;
        }
    }
}

}  // namespace
