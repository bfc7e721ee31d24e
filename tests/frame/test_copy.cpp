// Plane copies (32- and 64-bit sizes) and the row copy kernel, against a
// byte-by-byte model, with guarded and page-end planes.
#include "frame/engines.h"
#include "frame/primitives.h"
#include "support/harness.h"
#include "support/runner.h"

#include <cstring>
#include <vector>

namespace {

using kvt::Layout;
using kvt::Plane;

// Model: row r of the destination holds row r of the source (rows walked top to
// bottom, so with a zero destination step the last source row wins).
std::vector<uint8_t> model_copy(const Plane& src, int width, int height) {
    std::vector<uint8_t> out;
    for (int y = 0; y < height; ++y) out.insert(out.end(), src.row(y), src.row(y) + width);
    return out;
}

using PlaneCopy = std::function<Status(const Plane&, Plane&, int, int)>;

// Every pair of standard layouts, heights 1 and 3, widths up to 300: the runner
// checks the copy byte for byte, every guard, and the source left as it was.
void sweep_plane_copy(const PlaneCopy& copy) {
    kvt::Seeded rng(11);
    const auto ws = kvt::widths(70, {16, 64, 128}, 300);
    for (const Layout& ls : kvt::standard_layouts())
        for (const Layout& ld : kvt::standard_layouts())
            for (int h : {1, 3}) {
                for (int w : ws) {
                    kvt::run_planes(
                        {{w, h}}, {{w, h}}, ls, ld, false, kvt::Pattern::Random, rng.rng,
                        [](const kvt::PlaneBytes& sb, kvt::PlaneBytes& d, bool) {
                            d[0] = sb[0];
                            return StatusOk;
                        },
                        [&](kvt::Planes& s, kvt::Planes& d) { return copy(s.p[0], d.p[0], w, h); },
                        std::to_string(w) + "x" + std::to_string(h));
                    if (::testing::Test::HasFatalFailure()) return;
                }
            }
}

TEST(PlaneCopy, EveryWidthAndLayout) {
    sweep_plane_copy([](const Plane& s, Plane& d, int w, int h) {
        return q4_kvriCopy_8u_C1R(s.base(), s.step(), d.base(), d.step(), {w, h});
    });
}

TEST(PlaneCopy64, EveryWidthAndLayout) {
    sweep_plane_copy([](const Plane& s, Plane& d, int w, int h) {
        return q4_kvriCopy_8u_C1R_L(s.base(), s.step(), d.base(), d.step(), {w, h});
    });
}

// Contiguous planes (width equal to both steps) take the one-run path; with only
// one step equal the copy goes row by row; the bytes are the same.
TEST(PlaneCopy, OneRunAndRowByRowAgree) {
    kvt::Seeded rng(12);
    for (int w : {1, 15, 63, 64, 200, 1000})
        for (int h : {1, 2, 7, 300}) {
            for (int dpad : {0, 3}) {
                Plane s(w, h), d(w, h, {dpad, 1, false, false});
                s.fill_random(rng.rng);
                ASSERT_EQ(q4_kvriCopy_8u_C1R(s.base(), s.step(), d.base(), d.step(), {w, h}), StatusOk);
                ASSERT_TRUE(kvt::plane_equals(d, model_copy(s, w, h))) << w << "x" << h << " pad " << dpad;
                ASSERT_TRUE(d.guards_intact());
            }
        }
}

// Zero steps: one source row into every destination row, or height writes of one row.
TEST(PlaneCopy, ZeroSteps) {
    std::vector<uint8_t> src(5 * 40), dst(5 * 40, 0);
    for (size_t i = 0; i < src.size(); ++i) src[i] = uint8_t(i * 7 + 1);
    ASSERT_EQ(q4_kvriCopy_8u_C1R(src.data(), 0, dst.data(), 40, {37, 5}), StatusOk);
    for (int y = 0; y < 5; ++y) EXPECT_EQ(std::memcmp(dst.data() + y * 40, src.data(), 37), 0) << y;
    std::vector<uint8_t> one(40, 0);
    ASSERT_EQ(q4_kvriCopy_8u_C1R_L(src.data(), 40, one.data(), 0, {37, 5}), StatusOk);
    EXPECT_EQ(std::memcmp(one.data(), src.data() + 4 * 40, 37), 0);
    EXPECT_EQ(one[37], 0);
    std::fill(one.begin(), one.end(), 0);
    ASSERT_EQ(q4_kvriCopy_8u_C1R(src.data(), 40, one.data(), 0, {37, 5}), StatusOk);
    EXPECT_EQ(std::memcmp(one.data(), src.data() + 4 * 40, 37), 0);
}

TEST(PlaneCopy, Statuses) {
    uint8_t a[4] = {1, 2, 3, 4}, b[4] = {};
    kvt::expect_statuses({
        {"null src", [&] { return q4_kvriCopy_8u_C1R(nullptr, 4, b, 4, {1, 1}); }, StatusNullPointer},
        {"null dst", [&] { return q4_kvriCopy_8u_C1R(a, 4, nullptr, 4, {1, 1}); }, StatusNullPointer},
        {"null before size", [&] { return q4_kvriCopy_8u_C1R(a, 4, nullptr, 4, {0, 0}); }, StatusNullPointer},
        {"width 0", [&] { return q4_kvriCopy_8u_C1R(a, 4, b, 4, {0, 1}); }, StatusSizeError},
        {"height -1", [&] { return q4_kvriCopy_8u_C1R(a, 4, b, 4, {1, -1}); }, StatusSizeError},
        {"L null src", [&] { return q4_kvriCopy_8u_C1R_L(nullptr, 4, b, 4, {0, 1}); }, StatusNullPointer},
        {"L null dst", [&] { return q4_kvriCopy_8u_C1R_L(a, 4, nullptr, 4, {1, 1}); }, StatusNullPointer},
        {"L width 0", [&] { return q4_kvriCopy_8u_C1R_L(a, 4, b, 4, {0, 1}); }, StatusSizeError},
        {"L height 0", [&] { return q4_kvriCopy_8u_C1R_L(a, 4, b, 4, {1, 0}); }, StatusSizeError},
        {"L negative 64-bit width", [&] { return q4_kvriCopy_8u_C1R_L(a, 4, b, 4, {int64_t(-1) << 40, 1}); }, StatusSizeError},
    });
    for (uint8_t v : b) EXPECT_EQ(v, 0);
    ASSERT_EQ(q4_kvriCopy_8u_C1R(a, 4, b, 4, {1, 1}), StatusOk);
    EXPECT_EQ(b[0], 1);
    EXPECT_EQ(b[1], 0);
}

// Streaming is chosen only for runs of at least 64 bytes, areas above 128 KiB and
// above half of a known cache size; the cache is asked only when the first two hold.
int g_cacheCalls = 0;
int64_t g_cacheSize = 0;
int64_t fake_cache() {
    ++g_cacheCalls;
    return g_cacheSize;
}

TEST(PlaneCopy, StreamingDecision) {
    struct Case {
        int64_t run, area, cache;
        bool asks, streams;
    };
    const int64_t MiB = 1 << 20;
    const Case cases[] = {
        {63, 1 << 30, 2 * MiB, false, false},       // short runs never stream
        {64, 131072, 2 * MiB, false, false},        // area at the threshold
        {64, 131073, 2 * MiB, true, false},         // below half the cache
        {64, MiB, 2 * MiB, true, false},            // exactly half
        {64, MiB + 1, 2 * MiB, true, true},         // one byte more
        {MiB + 1, MiB + 1, 2 * MiB, true, true},    // one run
        {64, int64_t(1) << 33, -1, true, false},    // cache unknown
        {4096, 200000, 0, true, true},              // a zero cache size streams
    };
    for (const Case& c : cases) {
        g_cacheCalls = 0;
        g_cacheSize = c.cache;
        EXPECT_EQ(kvr::plane_copy_streams(c.run, c.area, fake_cache), c.streams) << c.run << " " << c.area;
        EXPECT_EQ(g_cacheCalls, c.asks ? 1 : 0) << c.run << " " << c.area;
    }
}

// The streaming path gives the same bytes, and copy_plane with a small known cache
// takes it for every region that qualifies.
TEST(PlaneCopy, StreamingPathCopiesExactly) {
    kvt::Seeded rng(13);
    g_cacheSize = 4096;
    for (const Layout& ld : kvt::standard_layouts())
        for (int w : {64, 65, 127, 200, 1000, 4099}) {
            const int h = 131072 / w + 2;
            Plane s(w, h), d(w, h, ld);
            s.fill_random(rng.rng);
            g_cacheCalls = 0;
            kvr::copy_plane(s.base(), s.step(), d.base(), d.step(), w, h, fake_cache);
            EXPECT_EQ(g_cacheCalls, 1);
            ASSERT_TRUE(kvt::plane_equals(d, model_copy(s, w, h))) << w << " " << ld.name();
            ASSERT_TRUE(d.guards_intact()) << w << " " << ld.name();
        }
}

// A 64-bit row longer than 2^30 bytes goes to the vector copy in pieces of 2^30.
TEST(PlaneCopy64, LongRowsInPieces) {
    struct Call {
        const uint8_t* s;
        uint8_t* d;
        int n;
    };
    const int64_t piece = int64_t(1) << 30;
    for (int64_t w : {piece, piece + 1, 3 * piece + 5}) {
        std::vector<Call> calls;
        auto* s = reinterpret_cast<const uint8_t*>(uintptr_t(1) << 40);
        auto* d = reinterpret_cast<uint8_t*>(uintptr_t(1) << 42);
        const Status st = kvr::copy_rows_in_pieces(s, -7, d, 1 << 20, w, 2, [&](const uint8_t* a, uint8_t* b, int n) {
            calls.push_back({a, b, n});
            return StatusOk;
        });
        EXPECT_EQ(st, StatusOk);
        const int64_t per = (w + piece - 1) / piece;
        ASSERT_EQ(int64_t(calls.size()), 2 * per) << w;
        for (int r = 0; r < 2; ++r)
            for (int64_t k = 0; k < per; ++k) {
                const Call& c = calls[size_t(r * per + k)];
                EXPECT_EQ(c.s, s - 7 * r + k * piece);
                EXPECT_EQ(c.d, d + (r << 20) + k * piece);
                EXPECT_EQ(c.n, int(std::min(piece, w - k * piece)));
            }
    }
    // The row status is the last negative piece status; the call returns the last row's.
    int n = 0;
    const Status st = kvr::copy_rows_in_pieces(nullptr, 0, nullptr, 0, 2 * piece + 1, 1, [&](const uint8_t*, uint8_t*, int) {
        return ++n == 1 ? StatusSizeError : StatusOk;
    });
    EXPECT_EQ(st, StatusSizeError);
}

// The row copy kernel under both names, regular and streaming, at every length and
// destination offset, with the last source byte at a page end.
TEST(RowCopyKernel, EveryLengthAndOffset) {
    EXPECT_EQ(reinterpret_cast<void*>(&q4_ownccCopy_8u_C1_R2), reinterpret_cast<void*>(&q4_owniCopy_8u_C1_R2));
    kvt::Seeded rng(14);
    const auto lens = kvt::widths(200, {64, 256}, 1100);
    for (int nt : {0, 1})
        for (int soff : {0, 1, 8, 12})
            for (int doff : {0, 1, 3, 8, 15})
                for (int len : lens) {
                    Plane s(len + soff, 1, {0, 0, false, true}), d(len, 1, {0, doff, false, false});
                    s.fill_random(rng.rng);
                    d.fill(0);
                    q4_ownccCopy_8u_C1_R2(s.base() + soff, d.base(), uint32_t(len), nt);
                    ASSERT_EQ(std::memcmp(d.base(), s.base() + soff, size_t(len)), 0) << len << " nt " << nt;
                    ASSERT_TRUE(d.guards_intact()) << len << " doff " << doff;
                }
}

}  // namespace
