// The conversion kernels' streaming decision: the bytes a call writes against
// the last-level cache that the core library reports.
#include "frame/streaming.h"

#include <kvrcore.h>

#include <gtest/gtest.h>

namespace {

constexpr int64_t MiB = int64_t(1) << 20;

TEST(Streaming, DecisionAroundTheCacheSize) {
    struct Case {
        int64_t written, llc;
        bool streams;
    };
    const int64_t limit = 8 * MiB;  // a quarter of a 32 MiB cache
    ASSERT_EQ(kvr::stream_limit(32 * MiB), limit);
    const Case cases[] = {
        {0, 32 * MiB, false},
        {1920 * 1080 * 2, 32 * MiB, false},  // a 1080p 4:2:2 frame fits
        {limit - 1, 32 * MiB, false},
        {limit, 32 * MiB, false},
        {limit + 1, 32 * MiB, true},
        {4 * limit, 32 * MiB, true},
        {int64_t(1) << 62, 32 * MiB, true},  // no overflow on huge calls
        {-1, 32 * MiB, false},
        {MiB / 4 + 1, MiB, true},  // the limit follows the cache
        {MiB / 4, MiB, false},
        // An unknown cache keeps ordinary stores.
        {int64_t(1) << 40, 0, false},
        {int64_t(1) << 40, -1, false},
    };
    for (const Case& c : cases) EXPECT_EQ(kvr::streams_past(c.written, c.llc), c.streams) << c.written << " " << c.llc;
}

int32_t g_status = 0, g_size = 0;
int32_t fake_query(int32_t* size) {
    if (g_status == 0) *size = g_size;
    return g_status;
}

TEST(Streaming, ReportedCacheSize) {
    struct Case {
        int32_t status, size;
        int64_t llc;
    };
    const Case cases[] = {
        {0, 32 << 20, 32 * MiB}, {0, 1, 1}, {0, 0x7fffffff, 0x7fffffff},
        // A failed query or a size that is no size: unknown.
        {-9999, 32 << 20, 0}, {-8, 0, 0}, {0, 0, 0}, {0, -5, 0},
    };
    for (const Case& c : cases) {
        g_status = c.status;
        g_size = c.size;
        EXPECT_EQ(kvr::reported_cache(fake_query), c.llc) << c.status << " " << c.size;
    }
}

// This machine's size is the core library's answer, and the decision uses it.
TEST(Streaming, MachineCacheIsTheCoreLibrarysAnswer) {
    int32_t size = 0;
    const int64_t want = kvrGetMaxCacheSizeB(&size) == 0 && size > 0 ? size : 0;
    EXPECT_EQ(kvr::last_level_cache(), want);
    EXPECT_EQ(kvr::last_level_cache(), want);
    const int64_t llc = kvr::last_level_cache();
    if (llc == 0) {
        EXPECT_FALSE(kvr::streams(int64_t(1) << 40));
        return;
    }
    EXPECT_FALSE(kvr::streams(kvr::stream_limit(llc)));
    EXPECT_TRUE(kvr::streams(kvr::stream_limit(llc) + 1));
}

}  // namespace
