// The core library's cache-size query, against what the system reports.
#include <kvrcore.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>

namespace {

long long largest_sysfs_cache() {
    long long best = 0;
    for (int i = 0; i < 16; ++i) {
        std::ifstream f("/sys/devices/system/cpu/cpu0/cache/index" + std::to_string(i) + "/size");
        std::ifstream t("/sys/devices/system/cpu/cpu0/cache/index" + std::to_string(i) + "/type");
        if (!f) break;
        std::string s, type;
        f >> s;
        t >> type;
        if (type == "Instruction") continue;
        long long v = std::stoll(s);
        if (s.back() == 'K') v *= 1024;
        if (s.back() == 'M') v *= 1024 * 1024;
        if (v > best) best = v;
    }
    return best;
}

TEST(Kvrcore, LargestCacheSize) {
    int32_t size = -1;
    ASSERT_EQ(kvrGetMaxCacheSizeB(&size), 0);
    EXPECT_GT(size, 0);
    if (const long long sys = largest_sysfs_cache(); sys > 0) { EXPECT_EQ(size, sys); }
}

TEST(Kvrcore, NullPointerIsAnError) { EXPECT_NE(kvrGetMaxCacheSizeB(nullptr), 0); }

}  // namespace
