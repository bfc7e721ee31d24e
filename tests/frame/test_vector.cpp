// Vector copy, fills and add / subtract a constant, against element-wise models,
// at every length around the block sizes and every address offset.
#include "frame/engines.h"
#include "frame/primitives.h"
#include "frame/rowkernels.h"
#include "frame/simd.h"
#include "support/harness.h"

#include <cmath>
#include <cstring>
#include <limits>

namespace {

using kvt::Layout;
using kvt::Plane;

// fake_cache stands in for the cache size query of the kvr functions. A test sets g_cache to the
// size it wants reported and zeroes g_calls before the call, so the counter then tells whether
// that call asked for the size at all.
int g_calls = 0;
int64_t g_cache = -1;
int64_t fake_cache() {
    ++g_calls;
    return g_cache;
}

// Buffers of `bytes` at a given offset mod 16, or ending at a page end.
Plane buffer(size_t bytes, int offset, bool pageEnd = false) {
    // A single row of `bytes` bytes, so the guard checks apply directly to the two ends of the
    // vector.
    return Plane(int(bytes), 1, {0, offset, false, pageEnd});
}

TEST(VectorCopy, EveryLengthAndOffset) {
    kvt::Seeded rng(21);
    const auto lens = kvt::widths(140, {64, 128, 256}, 1100);
    for (int so : {0, 1, 4, 8, 12, 15})
        for (int dof : {0, 1, 2, 8, 15})
            for (bool pe : {false, true})
                for (int n : lens) {
                    // The two sides take opposite page end flags, so in each pass exactly one of
                    // source and destination ends at a page end.
                    Plane s = buffer(size_t(n), so, pe), d = buffer(size_t(n), dof, !pe);
                    s.fill_random(rng.rng);
                    d.fill(0);
                    ASSERT_EQ(q4_kvrsCopy_8u(s.base(), d.base(), n), StatusOk);
                    ASSERT_EQ(std::memcmp(d.base(), s.base(), size_t(n)), 0) << n << " " << so << " " << dof;
                    ASSERT_TRUE(d.guards_intact()) << n << " " << so << " " << dof;
                }
}

// Both aligned, at page offsets that pick the forward and the backward order.
TEST(VectorCopy, BothDirections) {
    kvt::Seeded rng(22);
    std::vector<uint8_t> mem(3 * 8192 + 64);
    // Rounding up to a page costs at most 4095 of the 24640 bytes. The furthest source byte lies
    // below page + 7080 and the destination with its guards spans at most page + 8176 to page +
    // 11208, so the two never overlap and both stay inside mem.
    uint8_t* page = reinterpret_cast<uint8_t*>((reinterpret_cast<uintptr_t>(mem.data()) + 4095) & ~uintptr_t(4095));
    for (int srcOff : {0, 16, 160, 176, 4000, 4080})
        for (int n : {64, 65, 100, 127, 128, 200, 1000, 3000}) {
            uint8_t* d = page + 8192;
            const uint8_t* s = page + srcOff;
            std::vector<uint8_t> want(s, s + n);
            for (int i = 0; i < n; ++i) page[srcOff + i] = uint8_t(rng.rng());
            // The snapshot is taken after the source gets its random bytes, and the result is
            // compared with it rather than with the source, so a copy that damaged its own source
            // would still be noticed.
            want.assign(s, s + n);
            // Sixteen marker bytes go on each side of the destination. The loop over g below
            // checks d[-1] to d[-16] and d[n] to d[n + 15].
            std::memset(d - 16, 0xA5, size_t(n) + 32);
            ASSERT_EQ(q4_ownsCopy_8u(s, d, n), d);
            ASSERT_EQ(std::memcmp(d, want.data(), size_t(n)), 0) << srcOff << " " << n;
            for (int g = 1; g <= 16; ++g) {
                ASSERT_EQ(d[-g], 0xA5);
                ASSERT_EQ(d[n - 1 + g], 0xA5);
            }
        }
}

// The addresses are plain numbers that no memory backs, so copy_bytes_path has to decide from the
// pointer values, the length and the reported cache size without reading through the pointers.
// `asks` says whether the decision may query the cache, which keeps the query off the paths that
// don't need it.
TEST(VectorCopy, PathChoice) {
    struct Case {
        uintptr_t src, dst;
        int n;
        int64_t cache;
        kvr::CopyPath path;
        bool asks;
    };
    using P = kvr::CopyPath;
    const int MiB = 1 << 20;
    // Lengths count after the step that aligns the destination. From 0x1003 to 0x2001 that step
    // takes 15 bytes and leaves the source at 0x1012, still unaligned, with far more than 1 MiB to
    // go, so the cache is asked. From 0x1001 to 0x2001 the same step aligns both sides and the
    // cache is not asked. A cache of 2 MiB + 2 halves to 1048577, one more than the 1048576 bytes
    // to copy, hence no streaming.
    const Case cases[] = {
        {0x1000, 0x2000, 63, 4 * MiB, P::Short, false},
        {0x1000, 0x2001, 64, 4 * MiB, P::Short, false},        // 15 bytes to align, 49 left
        {0x1001, 0x2001, 80, 4 * MiB, P::Aligned, false},      // aligned together after the first step
        {0x1001, 0x2001, 4 * MiB, 0, P::Aligned, false},       // no streaming test on that path
        {0x1000, 0x2000, MiB, 2 * MiB, P::Streaming, true},    // at half the cache
        {0x1000, 0x2000, MiB, 2 * MiB + 2, P::Aligned, true},  // below half
        {0x1000, 0x2000, MiB - 1, 0, P::Aligned, false},       // below 1 MiB
        {0x1004, 0x2000, MiB, 2 * MiB, P::Streaming, true},
        {0x1004, 0x2000, 4 * MiB, -1, P::Unaligned, true},  // cache unknown
        {0x1003, 0x2001, 2 * MiB, 0, P::Streaming, true},   // source unaligned after the first step
    };
    for (const Case& c : cases) {
        g_calls = 0;
        g_cache = c.cache;
        EXPECT_EQ(kvr::copy_bytes_path(reinterpret_cast<void*>(c.src), reinterpret_cast<void*>(c.dst), c.n, fake_cache),
                  c.path)
            << std::hex << c.src << " " << c.dst << std::dec << " " << c.n;
        // An exact count also rejects a decision that queries the cache twice.
        EXPECT_EQ(g_calls, c.asks ? 1 : 0) << c.n;
    }
}

TEST(VectorCopy, StreamingPathCopiesExactly) {
    kvt::Seeded rng(23);
    // A reported cache of 0 makes half the cache 0, so a copy that reaches the cache test streams
    // whatever the size of the real cache.
    g_cache = 0;
    for (int dof : {0, 5})
        for (int n : {(1 << 20) + 16, (1 << 20) + 77, 262144 * 5 + 4097}) {
            // The source ends at a page end; the destination is aligned (or becomes so
            // with the source still unaligned).
            Plane s = buffer(size_t(n), 0, true), d = buffer(size_t(n) + 16, dof);
            // A source that becomes aligned together with the destination can take the path
            // without a streaming test, so such pairs are left out. With dof 0 and the first
            // length, a multiple of 16, the source ending at a page end is itself aligned and the
            // pass is skipped. With dof 5 the step is 11 bytes, and the first length still keeps
            // 1048581 bytes, above 1 MiB.
            if (kvr::aligned16(s.base() + (16 - dof) % 16)) continue;
            s.fill_random(rng.rng);
            g_calls = 0;
            // The choice is asserted separately because copy_bytes gives the same bytes on every
            // path; the comparison alone could not show that the streaming loop ran.
            ASSERT_EQ(kvr::copy_bytes_path(s.base(), d.base(), n, fake_cache), kvr::CopyPath::Streaming);
            kvr::copy_bytes(s.base(), d.base(), n, fake_cache);
            ASSERT_EQ(std::memcmp(d.base(), s.base(), size_t(n)), 0) << n;
            ASSERT_TRUE(d.guards_intact());
        }
}

TEST(VectorCopy, WordsAndStatuses) {
    kvt::Seeded rng(24);
    for (int n : {1, 2, 3, 15, 16, 17, 100, 1001}) {
        // One spare element at each end lets the copies start at index 1, so b[0] and b[n + 1] can
        // show a write outside the range.
        std::vector<int32_t> a(size_t(n) + 2), b(size_t(n) + 2, 0x5A5A5A5A), c(size_t(n) + 2, 0x5A5A5A5A);
        for (auto& x : a) x = int32_t(rng.rng());
        ASSERT_EQ(q4_kvrsCopy_32s(a.data() + 1, b.data() + 1, n), StatusOk);
        // The float copy gets random integer bits, among which NaN patterns can occur, and is
        // compared as integers. Passing the values through arithmetic could change such bits.
        ASSERT_EQ(q4_kvrsCopy_32f(reinterpret_cast<float*>(a.data()) + 1, reinterpret_cast<float*>(c.data()) + 1, n),
                  StatusOk);
        for (int i = 0; i < n; ++i) {
            ASSERT_EQ(b[size_t(i) + 1], a[size_t(i) + 1]);
            ASSERT_EQ(c[size_t(i) + 1], a[size_t(i) + 1]);
        }
        EXPECT_EQ(b[0], 0x5A5A5A5A);
        EXPECT_EQ(b[size_t(n) + 1], 0x5A5A5A5A);
    }
    uint8_t u[4] = {};
    float f[4] = {};
    int32_t w[4] = {};
    // Cases with both a null pointer and a bad length expect StatusNullPointer, which fixes the
    // order: pointers first, then the length. Adding zero with length 0 is listed on its own
    // because a zero constant acts as a plain copy and must still reject the length.
    kvt::expect_statuses({
        {"8u null src", [&] { return q4_kvrsCopy_8u(nullptr, u, 0); }, StatusNullPointer},
        {"8u null dst", [&] { return q4_kvrsCopy_8u(u, nullptr, 1); }, StatusNullPointer},
        {"8u len 0", [&] { return q4_kvrsCopy_8u(u, u + 1, 0); }, StatusSizeError},
        {"32s null dst", [&] { return q4_kvrsCopy_32s(w, nullptr, -1); }, StatusNullPointer},
        {"32s len -1", [&] { return q4_kvrsCopy_32s(w, w, -1); }, StatusSizeError},
        {"32f null src", [&] { return q4_kvrsCopy_32f(nullptr, f, 1); }, StatusNullPointer},
        {"32f len 0", [&] { return q4_kvrsCopy_32f(f, f, 0); }, StatusSizeError},
        {"set null", [&] { return q4_kvrsSet_32f(1.0f, nullptr, 0); }, StatusNullPointer},
        {"set len 0", [&] { return q4_kvrsSet_32f(1.0f, f, 0); }, StatusSizeError},
        {"addc null src", [&] { return q4_kvrsAddC_32f(nullptr, f, 0, 1.0f); }, StatusNullPointer},
        {"addc null dst", [&] { return q4_kvrsAddC_32f(f, nullptr, 1, 1.0f); }, StatusNullPointer},
        {"addc len 0", [&] { return q4_kvrsAddC_32f(f, f, 0, 1.0f); }, StatusSizeError},
        {"addc len 0, value 0", [&] { return q4_kvrsAddC_32f(f, f, 0, 0.0f); }, StatusSizeError},
        {"subc null dst", [&] { return q4_kvrsSubC_32f(f, nullptr, 0, 1.0f); }, StatusNullPointer},
        {"subc len -5", [&] { return q4_kvrsSubC_32f(f, f, -5, 1.0f); }, StatusSizeError},
    });
    // A fill or an addition that handled even one element despite its bad length would leave a
    // nonzero value in f.
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(u[i], 0);
        EXPECT_EQ(f[i], 0.0f);
    }
}

// 32-bit copies of 2^29 elements or more go to the byte copy in pieces of
// 0x7FFFFFE0 bytes; together the pieces cover every element exactly once.
TEST(VectorCopy, WordPieces) {
    // A piece is 0x1FFFFFF8 elements. 0x1FFFFFFF elements are 0x7FFFFFFC bytes and still fit an
    // int, so they go in one call. 0x20000000 needs two, the second of 32 bytes. 0x3FFFFFF0 is
    // exactly two full pieces, and 0x7FFFFFFF takes four full pieces and a last one of 124 bytes.
    for (int len : {1, 0x1FFFFFFF, 0x20000000, 0x3FFFFFF0, 0x7FFFFFFF}) {
        // Neither address is ever dereferenced: the callback only compares pointers, so lengths of
        // gigabytes need no memory.
        auto* s = reinterpret_cast<const uint8_t*>(uintptr_t(1) << 44);
        auto* d = reinterpret_cast<uint8_t*>(uintptr_t(1) << 45);
        int64_t at = 0;
        int calls = 0;
        kvr::copy_words_in_pieces(s, d, len, [&](const uint8_t* a, uint8_t* b, int n) {
            EXPECT_EQ(a, s + at);
            EXPECT_EQ(b, d + at);
            // The lower bound rules out an empty trailing piece when the length is an exact
            // multiple of the piece size.
            EXPECT_GE(n, 4);
            EXPECT_EQ(n % 4, 0);
            at += n;
            ++calls;
        });
        EXPECT_EQ(at, int64_t(len) * 4) << len;
        // Full pieces are split off while more than 0x1FFFFFFF elements remain, so this is the
        // excess over that limit divided by the piece size, rounded up. The remainder makes the
        // one extra call.
        const int64_t pieces = len > 0x1FFFFFFF ? (int64_t(len) - 0x1FFFFFFF + 0x1FFFFFF7) / 0x1FFFFFF8 : 0;
        EXPECT_EQ(calls, pieces + 1) << len;
    }
}

// ---- Fills ----

// Model: element i of the destination is the pattern.
template <int Size>
void check_fill(const uint8_t* d, const uint8_t* pat, uint32_t n, const char* what) {
    // A failed ASSERT returns from this helper only; the caller goes on to its guard check.
    for (uint32_t i = 0; i < n; ++i)
        ASSERT_EQ(std::memcmp(d + size_t(i) * Size, pat, Size), 0) << what << " element " << i << " of " << n;
}

// Size is given explicitly and Fill deduced; each caller's lambda adapts one fill function to the
// common (pattern, destination, count) shape.
template <int Size, class Fill>
void sweep_fill(Fill fill, const char* what) {
    kvt::Seeded rng(25);
    uint8_t pat[Size];
    // Setting the low bit keeps every pattern byte nonzero, so an element left at the zeroes
    // written beforehand can't pass for a filled one.
    for (auto& b : pat) b = uint8_t(rng.rng() | 1);
    const auto lens = kvt::widths(40, {4, 16, 64}, 200);
    for (int off = 0; off < 16; ++off)
        for (bool pe : {false, true})
            for (int n : lens) {
                Plane d = buffer(size_t(n) * Size, off, pe);
                d.fill(0);
                fill(pat, d.base(), uint32_t(n));
                check_fill<Size>(d.base(), pat, uint32_t(n), what);
                ASSERT_TRUE(d.guards_intact()) << what << " n " << n << " off " << off;
            }
}

TEST(VectorFill, EveryLengthAndOffset) {
    sweep_fill<4>(
        [](const uint8_t* p, uint8_t* d, uint32_t n) {
            float v;
            std::memcpy(&v, p, 4);
            ASSERT_EQ(q4_kvrsSet_32f(v, reinterpret_cast<float*>(d), int(n)), StatusOk);
        },
        "32f");
    sweep_fill<4>(
        [](const uint8_t* p, uint8_t* d, uint32_t n) { q4_ownsSet_32s_R2(reinterpret_cast<const uint32_t*>(p), d, n); },
        "32s");
    sweep_fill<2>(
        [](const uint8_t* p, uint8_t* d, uint32_t n) { q4_ownsSet_16u_R2(reinterpret_cast<const uint16_t*>(p), d, n); },
        "16u");
    sweep_fill<8>(
        [](const uint8_t* p, uint8_t* d, uint32_t n) { q4_ownsSet_64s_R2(reinterpret_cast<const uint64_t*>(p), d, n); },
        "64s");
    sweep_fill<16>([](const uint8_t* p, uint8_t* d,
                      uint32_t n) { q4_ownsSet_64sc_R2(reinterpret_cast<const uint64_t*>(p), d, n); },
                   "64sc");
}

// A float fill of 3 elements at 2 mod 4 writes exactly 12 bytes; NaN bits survive.
TEST(VectorFill, ExactBits) {
    alignas(16) uint8_t mem[32];
    std::memset(mem, 0xA5, sizeof mem);
    // The quiet bit 0x00400000 is clear. Arithmetic on the value would set it and give 0x7FE00001,
    // so only a fill that moves raw bits passes, and the check compares bytes because a NaN never
    // equals itself.
    const uint32_t bits = 0x7FA00001u;  // a signalling NaN
    float v;
    std::memcpy(&v, &bits, 4);
    ASSERT_EQ(q4_kvrsSet_32f(v, reinterpret_cast<float*>(mem + 2), 3), StatusOk);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(std::memcmp(mem + 2 + 4 * i, &bits, 4), 0) << i;
    EXPECT_EQ(mem[0], 0xA5);
    EXPECT_EQ(mem[1], 0xA5);
    for (int i = 14; i < 32; ++i) EXPECT_EQ(mem[i], 0xA5) << i;
}

// Streaming starts above 1 MiB when the rest exceeds the whole cache.
template <int Size>
void check_streaming_fill(const char* what) {
    // The element count of exactly 1 MiB, the largest fill that must not query the cache.
    const uint32_t above = (1u << 20) / Size;
    struct Case {
        uint32_t n;
        int64_t cache;
        bool asks;
    };
    kvt::Seeded rng(26);
    uint8_t pat[Size];
    for (auto& b : pat) b = uint8_t(rng.rng());
    // In order: exactly 1 MiB, one element more, the same with the cache unknown, a cache as large
    // as the whole fill, and a cache the fill exceeds. The contents must be right whichever stores
    // are used.
    for (const Case& c : {Case{above, 0, false}, Case{above + 1, 0, true}, Case{above + 1, -1, true},
                          Case{above + 40, int64_t(above + 40) * Size, true}, Case{above + 40, 1 << 20, true}})
        for (int off : {0, 2, 6}) {
            Plane d = buffer(size_t(c.n) * Size, off, off == 6);
            d.fill(0);
            g_calls = 0;
            g_cache = c.cache;
            kvr::fill_elements<Size>(pat, d.base(), c.n, fake_cache);
            const uintptr_t a = reinterpret_cast<uintptr_t>(d.base());
            // An odd address never asks. When the address is not a multiple of Size, one element
            // is taken off before the comparison: with Size 4, offset 2 and 262145 elements,
            // 262144 remain, which is not above the limit, so no query is expected. With 40 extra
            // elements the query returns.
            EXPECT_EQ(g_calls, c.asks && !(a & 1) && c.n - (a % Size ? 1u : 0u) > above ? 1 : 0)
                << what << " " << c.n << " " << off;
            check_fill<Size>(d.base(), pat, c.n, what);
            ASSERT_TRUE(d.guards_intact()) << what;
        }
}

TEST(VectorFill, StreamingThresholds) {
    check_streaming_fill<2>("16u");
    check_streaming_fill<4>("32s");
    check_streaming_fill<8>("64s");
    check_streaming_fill<16>("64sc");
}

// ---- Add and subtract a constant ----

TEST(VectorOffset, MatchesElementwiseModel) {
    kvt::Seeded rng(27);
    std::uniform_real_distribution<float> val(-1e6f, 1e6f);
    // These reach results that ordinary values don't: 3.4e38 plus 3e38 overflows to infinity,
    // infinity minus infinity is NaN, and 1e-40 is a denormal that flushing to zero would lose.
    const float specials[] = {0.0f,
                              -0.0f,
                              std::numeric_limits<float>::infinity(),
                              -std::numeric_limits<float>::infinity(),
                              std::numeric_limits<float>::quiet_NaN(),
                              1e-40f,
                              3.4e38f};
    const auto lens = kvt::widths(40, {8, 11}, 64);
    for (float value : {1.5f, -3.25f, 1e-30f, 3e38f, std::numeric_limits<float>::infinity()})
        for (int sub : {0, 1})
            for (int so : {0, 4, 8, 1})
                for (int dof : {0, 4, 12, 2})
                    for (int n : lens) {
                        // Offsets 1 and 2 leave the floats misaligned, which is why the test
                        // itself reads and writes elements through memcpy.
                        Plane s = buffer(size_t(n) * 4, so, true), d = buffer(size_t(n) * 4, dof);
                        auto* sf = reinterpret_cast<float*>(s.base());
                        for (int i = 0; i < n; ++i) {
                            float x = (rng.rng() % 5 == 0) ? specials[rng.rng() % 7] : val(rng.rng);
                            std::memcpy(s.base() + 4 * i, &x, 4);
                        }
                        auto* df = reinterpret_cast<float*>(d.base());
                        const Status st = sub ? q4_kvrsSubC_32f(sf, df, n, value) : q4_kvrsAddC_32f(sf, df, n, value);
                        ASSERT_EQ(st, StatusOk);
                        for (int i = 0; i < n; ++i) {
                            float x, got;
                            std::memcpy(&x, s.base() + 4 * i, 4);
                            std::memcpy(&got, d.base() + 4 * i, 4);
                            // The volatile reads make the model do one scalar operation per
                            // element at run time instead of being folded or vectorized.
                            const volatile float vx = x, vv = value;
                            const float want = sub ? vx - vv : vx + vv;
                            // NaN results need only be NaN, whatever their sign and payload.
                            // Others are compared bit by bit, so that 0.0 is not accepted for
                            // -0.0.
                            if (std::isnan(want)) ASSERT_TRUE(std::isnan(got)) << i;
                            else ASSERT_EQ(std::memcmp(&got, &want, 4), 0) << "n " << n << " i " << i << " " << x;
                        }
                        ASSERT_TRUE(d.guards_intact());
                    }
}

TEST(VectorOffset, ZeroCopiesAndInPlace) {
    // Both special elements tell a copy from an addition: arithmetic would turn this signalling
    // NaN into 0x7FC00001, and -0.0 + 0.0 gives 0.0. The memcmp below therefore passes only if a
    // zero constant of either sign leaves the bits alone.
    const uint32_t snan = 0x7F800001u;
    float src[13];
    for (int i = 0; i < 13; ++i) src[i] = float(i) - 6.0f;
    src[0] = -0.0f;
    std::memcpy(&src[1], &snan, 4);
    for (float zero : {0.0f, -0.0f})
        for (int sub : {0, 1}) {
            float dst[13];
            ASSERT_EQ(sub ? q4_kvrsSubC_32f(src, dst, 13, zero) : q4_kvrsAddC_32f(src, dst, 13, zero), StatusOk);
            EXPECT_EQ(std::memcmp(dst, src, sizeof src), 0) << "value " << zero << " sub " << sub;
        }
    // A NaN constant must not be taken for zero; otherwise these elements would come back
    // unchanged.
    float nan[3] = {1.0f, -0.0f, 0.0f};
    ASSERT_EQ(q4_kvrsAddC_32f(nan, nan, 3, std::numeric_limits<float>::quiet_NaN()), StatusOk);
    for (float x : nan) EXPECT_TRUE(std::isnan(x));
    std::vector<float> v(100);
    for (int i = 0; i < 100; ++i) v[size_t(i)] = float(i);
    // Source and destination are the same pointer, one float into the vector, and v[0] must stay
    // untouched.
    ASSERT_EQ(q4_kvrsAddC_32f(v.data() + 1, v.data() + 1, 99, 0.5f), StatusOk);
    EXPECT_EQ(v[0], 0.0f);
    for (int i = 1; i < 100; ++i) ASSERT_EQ(v[size_t(i)], float(i) + 0.5f);
}

}  // namespace
