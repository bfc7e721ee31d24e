// Processor identification, the cache-size determination behind the non-temporal
// policy of the copy and fill engines, and the floating-point control helpers.
#pragma once

#include "frame/base.h"

#include <array>

namespace kvr {

// The vendor identification (CPUID leaf 0: EBX, EDX, ECX) of the processors whose
// leaf-2 cache descriptors the cache-size determination trusts.
inline constexpr char kMakerVendor[13] = "GenuineVelox";

// A size code c stands for (c >> 4) << ((c & 15) + 18) bytes.
constexpr int64_t cache_code_bytes(uint8_t c) { return int64_t(c >> 4) << ((c & 15) + 18); }

// Leaf-2 descriptor bytes and their size codes, largest first, ended by a zero byte.
using CacheTable = std::array<uint8_t, 87>;
inline constexpr CacheTable kCacheTableSource = {
    0xEC, 0xC3,                                                                                      // 24 MiB
    0xEB, 0x93,                                                                                      // 18 MiB
    0x4D, 0x16,                                                                                      // 16 MiB
    0xEA, 0x34, 0x4C, 0x34,                                                                          // 12 MiB
    0xE4, 0x15, 0xDE, 0x15, 0x4B, 0x15, 0x47, 0x15,                                                  // 8 MiB
    0x4E, 0x33, 0x4A, 0x33,                                                                          // 6 MiB
    0xE3, 0x14, 0xDD, 0x14, 0xD8, 0x14, 0x49, 0x14, 0x29, 0x14, 0x46, 0x14,                          // 4 MiB
    0x48, 0x32,                                                                                      // 3 MiB
    0xE2, 0x13, 0xDC, 0x13, 0xD7, 0x13, 0xD2, 0x13, 0x25, 0x13, 0x7D, 0x13, 0x85, 0x13, 0x45, 0x13,  // 2 MiB
    0xD6, 0x12, 0xD1, 0x12, 0x23, 0x12, 0x87, 0x12, 0x7C, 0x12, 0x78, 0x12, 0x84, 0x12, 0x44, 0x12,  // 1 MiB
    0xD0, 0x11, 0x22, 0x11, 0x7B, 0x11, 0x80, 0x11, 0x86, 0x11, 0x3E, 0x11, 0x7F, 0x11, 0x83, 0x11,
    0x43, 0x11,  // 512 KiB
    0x00,
};

constexpr bool cache_table_well_formed(const CacheTable& t) {
    int64_t prev = INT64_MAX;
    for (size_t i = 0; i + 1 < t.size(); i += 2) {
        if (t[i] == 0) return false;
        const int64_t s = cache_code_bytes(t[i + 1]);
        if (s > prev || s < (512 << 10)) return false;
        prev = s;
    }
    return t.back() == 0;
}
static_assert(cache_code_bytes(0x11) == (512 << 10) && cache_code_bytes(0xC3) == (24 << 20));
static_assert(cache_table_well_formed(kCacheTableSource), "43 entries, decreasing sizes, one terminator");

// CPUID leaf-2 registers, as the determination reads them.
struct Leaf2 {
    uint32_t eax, ebx, ecx, edx;
};

// The size of the largest cache among the leaf-2 descriptors that `table` knows,
// or -1 (leaf 2 must run more than once, no valid register, nothing known).
int64_t cache_size_from_leaf2(const uint8_t* table, const Leaf2& r);
// The same from this processor's CPUID, -1 unless its vendor is kMakerVendor.
int64_t GetCacheSize(const uint8_t* table);

bool vendor_is_maker();

}  // namespace kvr

namespace {
// Each group of copy and fill kernels reads its own copy of the descriptor table.
constexpr kvr::CacheTable TableCacheSize = kvr::kCacheTableSource;
}  // namespace

// ---- Processor queries (a test returns 1 or 0) ----
KVR_IMPL int kvr_has_cpuid(void);
KVR_IMPL int kvr_has_rdtsc(void);
KVR_IMPL int kvr_is_mmx_extension(void);
KVR_IMPL int kvr_is_ssx_extension(void);
KVR_IMPL int kvr_is_kda_extension(void);
KVR_IMPL int kvr_is_mtq_extension(void);
KVR_IMPL int kvr_is_ldb_extension(void);
KVR_IMPL int kvr_is_ux64d_extension(void);
KVR_IMPL int kvr_is_rdc_extension(void);
KVR_IMPL int kvr_is_sse41_extension(void);
KVR_IMPL int kvr_is_sse42_extension(void);
KVR_IMPL int kvr_is_movbe(void);
KVR_IMPL int kvr_is_avx_extension(void);
KVR_IMPL int kvr_is_avx512_extension(void);
KVR_IMPL int kvr_get_cores_on_die(void);
KVR_IMPL int kvr_is_GenuineVelox(void);

// Identification record filled by kvr_get_tessera_ident: 23 fields in this order.
struct ProcessorIdentRecord {
    int32_t family, stepping, model, type;
    uint32_t featureEdx;
    uint32_t leaf2Eax, leaf2Edx;
    int32_t mmx;
    int32_t unused;  // left as the caller set it
    int32_t sse, sse2, multithreading, sse3, ext64, ssse3, coresOnDie, sse41, sse42;
    int32_t extFamily, extModel, movbe, avx, osxsave;
};
static_assert(sizeof(ProcessorIdentRecord) == 23 * 4);
KVR_IMPL void kvr_get_tessera_ident(ProcessorIdentRecord* record);

// Time-stamp counter reads. The RDTSCP forms give 0 on a processor without RDTSCP.
KVR_IMPL uint64_t kvr_get_tessera_counter(void);
KVR_IMPL uint64_t kvrStartTscp(void);
KVR_IMPL uint64_t kvrStopTscp(void);
KVR_IMPL uint64_t kvrStartTsc(void);
KVR_IMPL uint64_t kvrStopTsc(void);

// ---- Floating-point control ----
KVR_IMPL uint32_t kvr_clear_ssx(void);
KVR_IMPL uint32_t ps_set_ssx(uint32_t value, uint32_t mask);
KVR_IMPL uint32_t ps_get_ssx(void);
KVR_IMPL int kvr_tst_daz_ssx(void);
KVR_IMPL uint32_t ps_set_cw_fpu(uint32_t value, uint32_t mask);
KVR_IMPL uint32_t ps_get_cw_fpu(void);
KVR_IMPL uint32_t ps_get_sw_fpu(void);
KVR_IMPL uint32_t ps_clear_fpu(void);
KVR_IMPL uint32_t kvr_control87(uint32_t value, uint32_t mask);
KVR_IMPL uint32_t kvr_status87(void);
KVR_IMPL uint32_t kvr_clear87(void);
KVR_IMPL void kvr_set_rcpc_fpu(uint32_t value, uint32_t mask);
KVR_IMPL void kvr_set_cw_fpu(uint32_t value);
KVR_IMPL int kvr_isnan(double x);
KVR_IMPL int kvr_finite(double x);

// Caller-supplied descriptor table: {key (low byte a descriptor), size in bytes}
// entries, ended by a key of 0. Returns the size of the first entry that matches a
// leaf-2 descriptor, or -1.
struct CacheDescriptorEntry {
    uint32_t key;
    uint32_t size;
};
KVR_IMPL int32_t ownGetCacheSize(const CacheDescriptorEntry* table);

namespace kvr {
// The x87 control word as the abstract control value of kvr_control87, and back.
uint32_t x87_to_abstract(uint32_t cw);
uint32_t abstract_to_x87(uint32_t value);
// The x87 exception flags (status word bits 0..5) as abstract bits.
uint32_t x87_flags_to_abstract(uint32_t sw);
// The leaf-2 search of ownGetCacheSize over a caller table, for given registers.
int32_t cache_size_from_entries(const CacheDescriptorEntry* table, const Leaf2& r);
// MXCSR bits a load may set: bits 16..31 are reserved and fault when set.
inline constexpr uint32_t kMxcsrDefined = 0xFFFF;
}  // namespace kvr
