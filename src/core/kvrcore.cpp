// The cache-size query of the core library, answered from CPUID's deterministic
// cache parameters (CPUID leaf 4, or leaf 0x8000001D on processors that use it) or, failing that,
// from the cache sizes the operating system reports; found once per process.
#include "kvrcore.h"

#include <cpuid.h>
#include <cstdio>

namespace {

constexpr int32_t kOk = 0;
constexpr int32_t kNullPointer = -8;
constexpr int32_t kNotSupported = -9999;

long long largest_from_leaf(unsigned leaf) {
    unsigned a, b, c, d;
    long long best = 0;
    for (unsigned i = 0; i < 64; ++i) {
        __cpuid_count(leaf, i, a, b, c, d);
        const unsigned type = a & 31;  // 0: no more caches, 1 data, 2 instruction, 3 unified
        if (type == 0) break;
        if (type == 2) continue;
        const long long ways = ((b >> 22) & 0x3ff) + 1;
        const long long parts = ((b >> 12) & 0x3ff) + 1;
        const long long line = (b & 0xfff) + 1;
        const long long sets = static_cast<long long>(c) + 1;
        const long long size = ways * parts * line * sets;
        if (size > best) best = size;
    }
    return best;
}

long long largest_from_cpuid() {
    const unsigned maxStd = __get_cpuid_max(0, nullptr);
    if (maxStd >= 4) {
        const long long s = largest_from_leaf(4);
        if (s > 0) return s;
    }
    const unsigned maxExt = __get_cpuid_max(0x80000000u, nullptr);
    if (maxExt >= 0x8000001Du) return largest_from_leaf(0x8000001Du);
    return 0;
}

long long largest_from_sysfs() {
    long long best = 0;
    for (int i = 0; i < 16; ++i) {
        char path[96];
        std::snprintf(path, sizeof path, "/sys/devices/system/cpu/cpu0/cache/index%d/size", i);
        FILE* f = std::fopen(path, "r");
        if (!f) break;
        long long v = 0;
        char unit = 0;
        if (std::fscanf(f, "%lld%c", &v, &unit) >= 1) {
            if (unit == 'K') v *= 1024;
            else if (unit == 'M') v *= 1024 * 1024;
            if (v > best) best = v;
        }
        std::fclose(f);
    }
    return best;
}

}  // namespace

extern "C" __attribute__((visibility("default"))) int32_t kvrGetMaxCacheSizeB(int32_t* pSizeByte) {
    if (pSizeByte == nullptr) return kNullPointer;
    // The processor's caches do not change while a program runs: ask once.
    static const long long size = [] {
        const long long s = largest_from_cpuid();
        return s > 0 ? s : largest_from_sysfs();
    }();
    if (size <= 0 || size > 0x7fffffffLL) return kNotSupported;
    *pSizeByte = static_cast<int32_t>(size);
    return kOk;
}
