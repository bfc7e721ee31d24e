// Plane fill and the row fill kernel, against a byte-by-byte model.
#include "frame/engines.h"
#include "frame/primitives.h"
#include "support/harness.h"
#include "support/runner.h"

#include <cstring>

namespace {

using kvt::Layout;
using kvt::Plane;

// The fill has no source, so the source list is empty and the source layout and fill pattern have
// no plane to act on.
TEST(PlaneFill, EveryWidthAndLayout) {
    kvt::Seeded rng(13);
    const auto ws = kvt::widths(70, {16, 64}, 260);
    for (const Layout& l : kvt::standard_layouts())
        for (int h : {1, 2, 5})
            for (int w : ws) {
                // The cast wraps modulo 256, so the value changes with the size: width 70 and
                // height 2 give 2172, which becomes 124.
                const uint8_t v = uint8_t(w * 31 + h);
                kvt::run_planes(
                    {}, {{w, h}}, l, l, false, kvt::Pattern::Random, rng.rng,
                    [&](const kvt::PlaneBytes&, kvt::PlaneBytes& d, bool) {
                        d[0].assign(d[0].size(), v);
                        return StatusOk;
                    },
                    [&](kvt::Planes&, kvt::Planes& d) { return q4_kvriSet_8u_C1R(v, d.p[0].base(), d.p[0].step(), {w, h}); },
                    std::to_string(w) + "x" + std::to_string(h));
                if (HasFatalFailure()) return;
            }
}

// A zero step is accepted, not rejected. All six rows land on the same 40 bytes, so indexes 3 to
// 42 become 9, and the bytes on both sides keep their 1.
TEST(PlaneFill, ZeroStepWritesOneRow) {
    std::vector<uint8_t> m(64, 1);
    ASSERT_EQ(q4_kvriSet_8u_C1R(9, m.data() + 3, 0, {40, 6}), StatusOk);
    for (int i = 0; i < 64; ++i) EXPECT_EQ(m[size_t(i)], i >= 3 && i < 43 ? 9 : 1) << i;
}

TEST(PlaneFill, Statuses) {
    uint8_t b[4] = {};
    // The null check comes before the size check: a null destination with size {0, -3} must report
    // the null pointer.
    kvt::expect_statuses({
        {"null dst", [&] { return q4_kvriSet_8u_C1R(1, nullptr, 4, {1, 1}); }, StatusNullPointer},
        {"null dst, bad size", [&] { return q4_kvriSet_8u_C1R(1, nullptr, 4, {0, -3}); }, StatusNullPointer},
        {"width 0", [&] { return q4_kvriSet_8u_C1R(1, b, 4, {0, 1}); }, StatusSizeError},
        {"height 0", [&] { return q4_kvriSet_8u_C1R(1, b, 4, {1, 0}); }, StatusSizeError},
    });
    // The rejected sizes must not have written anything. The 1x1 fill that follows shows that the
    // smallest valid size touches exactly one byte.
    for (uint8_t v : b) EXPECT_EQ(v, 0);
    ASSERT_EQ(q4_kvriSet_8u_C1R(7, b, 4, {1, 1}), StatusOk);
    EXPECT_EQ(b[0], 7);
    EXPECT_EQ(b[1], 0);
}

// The core library is asked only above 512 KiB; streaming needs its success and an
// area of at least the size it reports.
int g_calls = 0;
// fake_query has no context argument, so its replies and its call count pass through these
// variables. A test must set them before each call it examines.
int32_t g_status = 0, g_size = 0;
int32_t fake_query(int32_t* size) {
    ++g_calls;
    EXPECT_EQ(*size, 0) << "the size is preset to 0";
    // On a failing status the size stays at 0, so a caller that skipped the status check would
    // compare the area with 0 and stream.
    if (g_status == 0) *size = g_size;
    return g_status;
}

TEST(PlaneFill, StreamingDecision) {
    struct Case {
        int64_t area;
        int32_t status, size;
        bool asks, streams;
    };
    // The limits are tested on both sides: 524288 does not ask and 524289 does; a reported size
    // equal to the area streams and one byte more does not. A negative size still lets the fill
    // stream. The last area, 6442450944, needs 64 bits, as its low 32 bits read as a signed number
    // would be negative.
    const Case cases[] = {
        {524288, 0, 0, false, false},
        {524289, 0, 524289, true, true},
        {524289, 0, 524290, true, false},
        {524289, -1, 0, true, false},
        {524289, 0, -5, true, true},
        {int64_t(3) << 31, 0, 1 << 30, true, true},
    };
    for (const Case& c : cases) {
        g_calls = 0;
        g_status = c.status;
        g_size = c.size;
        EXPECT_EQ(kvr::plane_fill_streams(c.area, fake_query), c.streams) << c.area << " " << c.size;
        EXPECT_EQ(g_calls, c.asks ? 1 : 0) << c.area;
    }
}

TEST(PlaneFill, StreamingAndFailedQueryFillExactly) {
    for (int32_t status : {0, -9999})
        for (const Layout& l : {Layout{}, Layout{3, 5, true, false}, Layout{0, 0, false, true}})
            for (int w : {700, 1023, 4096}) {
                // The extra row lifts each area just above 524288, so the query is made: width 700
                // gives 749 rows and 524300 bytes, width 1023 gives 513 rows and 524799 bytes.
                const int h = 524288 / w + 1;
                Plane d(w, h, l);
                d.fill(0);
                g_calls = 0;
                g_status = status;
                // With status 0 a size of 1 selects streaming; with the failing status the regular
                // fill has to give the same bytes.
                g_size = 1;
                kvr::fill_plane(0xC3, d.base(), d.step(), w, h, fake_query);
                // One query serves the whole plane, including layouts whose rows do not touch.
                EXPECT_EQ(g_calls, 1);
                ASSERT_TRUE(kvt::plane_equals(d, std::vector<uint8_t>(size_t(w) * h, 0xC3))) << w << " " << l.name();
                ASSERT_TRUE(d.guards_intact());
            }
}

// A contiguous region merges into one run only while its size fits 32 bits;
// larger ones are filled row by row instead of wrapping to a short run.
TEST(PlaneFill, RunPlan) {
    struct Case {
        int w, step, h;
        int64_t runs;
        uint32_t len;
    };
    // One byte of gap (step 101) or a negative step keeps the rows separate. 65536 x 65535 is
    // 4294901760 and still fits, while 65536 x 65536 would wrap to 0. The unsigned suffixes matter
    // because these products overflow int.
    const Case cases[] = {
        {100, 100, 7, 1, 700},
        {100, 101, 7, 7, 100},
        {100, -100, 7, 7, 100},
        {65536, 65536, 65535, 1, 65536u * 65535u},
        {65536, 65536, 65536, 65536, 65536},             // 2^32 bytes
        {1 << 30, 1 << 30, 5, 5, 1u << 30},
        {0x7FFFFFFF, 0x7FFFFFFF, 2, 1, 0xFFFFFFFEu},
    };
    for (const Case& c : cases) {
        const kvr::FillRuns r = kvr::fill_runs(c.w, c.step, c.h);
        EXPECT_EQ(r.runs, c.runs) << c.w << " " << c.step << " " << c.h;
        EXPECT_EQ(r.length, c.len) << c.w << " " << c.step << " " << c.h;
    }
}

// The row kernel at every length and destination offset, regular and streaming.
TEST(RowFillKernel, EveryLengthAndOffset) {
    alignas(16) uint8_t pattern[16];
    for (int i = 0; i < 16; ++i) pattern[i] = 0x3C;
    for (int nt : {0, 1})
        for (int off = 0; off < 16; ++off)
            for (int len : kvt::widths(200, {64}, 600)) {
                // Only offset 7 also asks for a page end, which gives that case a limit right
                // behind the run.
                Plane d(len, 1, {0, off, false, off == 7});
                d.fill(0);
                q4_owniSet_8u_C1_R2(pattern, d.base(), uint32_t(len), nt);
                ASSERT_TRUE(kvt::plane_equals(d, std::vector<uint8_t>(size_t(len), 0x3C))) << len << " " << off;
                ASSERT_TRUE(d.guards_intact()) << len << " " << off;
            }
    // A zero length must write nothing; the pointer is valid, so a stray write would show up in
    // this byte.
    uint8_t one = 0;
    q4_owniSet_8u_C1_R2(pattern, &one, 0, 0);
    EXPECT_EQ(one, 0);
}

}  // namespace
