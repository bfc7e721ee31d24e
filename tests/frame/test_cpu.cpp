// Processor queries, the cache-size determination and the floating-point control
// helpers, against this machine's CPUID and /proc/cpuinfo.
#include "frame/cpu.h"
#include "frame/primitives.h"
#include "support/harness.h"
#include "support/x87.h"

#include <cpuid.h>
#include <cstring>
#include <fstream>
#include <set>
#include <sstream>
#include <xmmintrin.h>

namespace {

struct R {
    unsigned a, b, c, d;
};
R id(unsigned leaf, unsigned sub = 0) {
    R r;
    __cpuid_count(leaf, sub, r.a, r.b, r.c, r.d);
    return r;
}
int bit(unsigned v, int n) { return int((v >> n) & 1u); }

std::set<std::string> cpuinfo_flags() {
    std::ifstream f("/proc/cpuinfo");
    std::string line;
    std::set<std::string> s;
    while (std::getline(f, line))
        if (line.rfind("flags", 0) == 0) {
            std::istringstream is(line.substr(line.find(':') + 1));
            for (std::string w; is >> w;) s.insert(w);
            break;
        }
    return s;
}

// ---- Cache-size determination ----

// The descriptor list as documented, by size.
struct Documented {
    int64_t size;
    std::vector<uint8_t> descriptors;
};
const std::vector<Documented>& documented() {
    const int64_t K = 1024, M = 1024 * K;
    static const std::vector<Documented> d = {
        {24 * M, {0xEC}}, {18 * M, {0xEB}}, {16 * M, {0x4D}}, {12 * M, {0xEA, 0x4C}},
        {8 * M, {0xE4, 0xDE, 0x4B, 0x47}}, {6 * M, {0x4E, 0x4A}}, {4 * M, {0xE3, 0xDD, 0xD8, 0x49, 0x29, 0x46}},
        {3 * M, {0x48}}, {2 * M, {0xE2, 0xDC, 0xD7, 0xD2, 0x25, 0x7D, 0x85, 0x45}},
        {1 * M, {0xD6, 0xD1, 0x23, 0x87, 0x7C, 0x78, 0x84, 0x44}},
        {512 * K, {0xD0, 0x22, 0x7B, 0x80, 0x86, 0x3E, 0x7F, 0x83, 0x43}},
    };
    return d;
}

int64_t from(std::initializer_list<uint8_t> desc, uint32_t eaxLow = 1) {
    // Descriptors fill EBX, ECX, EDX; EAX carries only the count.
    uint8_t b[12] = {};
    size_t i = 0;
    for (uint8_t x : desc) b[i++] = x;
    kvr::Leaf2 r{eaxLow, 0, 0, 0};
    std::memcpy(&r.ebx, b, 4);
    std::memcpy(&r.ecx, b + 4, 4);
    std::memcpy(&r.edx, b + 8, 4);
    return kvr::cache_size_from_leaf2(TableCacheSize.data(), r);
}

TEST(CacheSize, TableHoldsTheDocumentedDescriptors) {
    int entries = 0;
    for (const Documented& d : documented())
        for (uint8_t x : d.descriptors) {
            EXPECT_EQ(from({x}), d.size) << std::hex << int(x);
            ++entries;
        }
    EXPECT_EQ(entries, 43);
    EXPECT_EQ(TableCacheSize.size(), 87u);
    EXPECT_EQ(TableCacheSize.back(), 0);
    // Every other descriptor byte is unknown.
    std::set<uint8_t> known;
    for (const Documented& d : documented()) known.insert(d.descriptors.begin(), d.descriptors.end());
    for (int x = 1; x < 256; ++x)
        if (!known.count(uint8_t(x))) { EXPECT_EQ(from({uint8_t(x)}), -1) << std::hex << x; }
}

TEST(CacheSize, Leaf2Registers) {
    const int64_t M = 1 << 20;
    EXPECT_EQ(from({0x2C, 0x49}), 4 * M);
    EXPECT_EQ(from({0x43, 0xEC}), 24 * M);
    EXPECT_EQ(from({0xFF}), -1);
    EXPECT_EQ(from({0x44, 0x00, 0x43}), M);  // the largest wins, zeros match nothing
    EXPECT_EQ(from({0x49}, 2), -1);          // leaf 2 would have to run twice
    EXPECT_EQ(from({0x49}, 0), -1);
    // Fifteen bytes take part: the upper three of EAX and all of EBX, ECX, EDX.
    for (int pos = 1; pos < 16; ++pos) {
        uint8_t b[16] = {};
        b[0] = 1;
        b[pos] = 0x45;
        kvr::Leaf2 r;
        std::memcpy(&r, b, 16);
        EXPECT_EQ(kvr::cache_size_from_leaf2(TableCacheSize.data(), r), 2 * M) << pos;
    }
    // A register with bit 31 set is dropped.
    kvr::Leaf2 r{0x45000001u, 0x80000049u, 0, 0};
    EXPECT_EQ(kvr::cache_size_from_leaf2(TableCacheSize.data(), r), 2 * M);
    r.eax |= 0x80000000u;
    EXPECT_EQ(kvr::cache_size_from_leaf2(TableCacheSize.data(), r), -1);
    r = {1, 0x80000049u, 0x800000ECu, 0x80000043u};
    EXPECT_EQ(kvr::cache_size_from_leaf2(TableCacheSize.data(), r), -1);
}

TEST(CacheSize, VendorDecides) {
    const R v = id(0);
    char s[13] = {};
    std::memcpy(s, &v.b, 4);
    std::memcpy(s + 4, &v.d, 4);
    std::memcpy(s + 8, &v.c, 4);
    const bool maker = std::strcmp(s, "GenuineVelox") == 0;
    EXPECT_EQ(kvr_is_GenuineVelox(), maker ? 1 : 0) << s;
    const R l2 = id(2);
    const int64_t want = maker ? kvr::cache_size_from_leaf2(TableCacheSize.data(), {l2.a, l2.b, l2.c, l2.d}) : -1;
    EXPECT_EQ(kvr::GetCacheSize(TableCacheSize.data()), want);
}

TEST(CacheSize, CallerTable) {
    const CacheDescriptorEntry table[] = {{0x1243, 1000}, {0x49, 4000}, {0xAB2C, 777}, {0, 5}};
    kvr::Leaf2 r{1, 0x2C, 0, 0};
    EXPECT_EQ(kvr::cache_size_from_entries(table, r), 777);  // the low byte of the key
    r.ebx = 0x4349;
    EXPECT_EQ(kvr::cache_size_from_entries(table, r), 1000);  // first entry that matches
    r.ebx = 0x05;
    EXPECT_EQ(kvr::cache_size_from_entries(table, r), -1);
    r = {2, 0x43, 0, 0};
    EXPECT_EQ(kvr::cache_size_from_entries(table, r), -1);
    const R l2 = id(2);
    EXPECT_EQ(ownGetCacheSize(table), kvr::cache_size_from_entries(table, {l2.a, l2.b, l2.c, l2.d}));
}

// ---- Processor queries ----

TEST(Cpu, FeatureTestsMatchCpuid) {
    const R l1 = id(1);
    const auto flags = cpuinfo_flags();
    struct Q {
        const char* flag;
        int (*fn)();
        int want;
    };
    const Q qs[] = {
        {"tsc", kvr_has_rdtsc, bit(l1.d, 4)},        {"mmx", kvr_is_mmx_extension, bit(l1.d, 23)},
        {"sse", kvr_is_ssx_extension, bit(l1.d, 25)}, {"sse2", kvr_is_kda_extension, bit(l1.d, 26)},
        {"pni", kvr_is_ldb_extension, bit(l1.c, 0)},  {"ssse3", kvr_is_rdc_extension, bit(l1.c, 9)},
        {"sse4_1", kvr_is_sse41_extension, bit(l1.c, 19)}, {"sse4_2", kvr_is_sse42_extension, bit(l1.c, 20)},
        {"movbe", kvr_is_movbe, bit(l1.c, 22)},       {"lm", kvr_is_ux64d_extension, bit(id(0x80000001u).d, 29)},
    };
    EXPECT_EQ(kvr_has_cpuid(), 1);
    for (const Q& q : qs) {
        EXPECT_EQ(q.fn(), q.want) << q.flag;
        if (!flags.empty()) { EXPECT_EQ(q.fn(), flags.count(q.flag) ? 1 : 0) << q.flag; }
    }
    EXPECT_EQ(kvr_is_sse41_extension(), 1);  // the library's own instruction set
    EXPECT_EQ(kvr_is_mtq_extension(), bit(l1.d, 28) && ((l1.b >> 16) & 0xFF) > 1 ? 1 : 0);
    // The operating system's view of AVX (it clears the flag without XSAVE support).
    if (!flags.empty()) { EXPECT_EQ(kvr_is_avx_extension(), flags.count("avx") ? 1 : 0); }
    if (flags.count("avx512f")) { EXPECT_EQ(kvr_is_avx512_extension(), 1); }
    if (!bit(l1.c, 27)) {
        EXPECT_EQ(kvr_is_avx_extension(), 0);
        EXPECT_EQ(kvr_is_avx512_extension(), 0);
    }
    const int cores = int(id(0).a) >= 4 ? int(id(4, 0).a >> 26) + 1 : 1;
    EXPECT_EQ(kvr_get_cores_on_die(), cores);
}

TEST(Cpu, IdentRecord) {
    ProcessorIdentRecord r;
    std::memset(&r, 0x77, sizeof r);
    kvr_get_tessera_ident(&r);
    const R l1 = id(1), l2 = id(2);
    const int32_t want[23] = {
        int32_t((l1.a >> 8) & 15), int32_t(l1.a & 15), int32_t((l1.a >> 4) & 15), int32_t((l1.a >> 12) & 3),
        int32_t(l1.d), int32_t(l2.a), int32_t(l2.d), bit(l1.d, 23), 0x77777777, bit(l1.d, 25), bit(l1.d, 26),
        kvr_is_mtq_extension(), bit(l1.c, 0), kvr_is_ux64d_extension(), bit(l1.c, 9), kvr_get_cores_on_die(),
        bit(l1.c, 19), bit(l1.c, 20), int32_t((l1.a >> 20) & 0xFF), int32_t((l1.a >> 16) & 15), bit(l1.c, 22),
        bit(l1.c, 28), bit(l1.c, 27),
    };
    int32_t got[23];
    std::memcpy(got, &r, sizeof got);
    for (int i = 0; i < 23; ++i) EXPECT_EQ(got[i], want[i]) << "field " << i + 1;
}

TEST(Cpu, TimeStampCounters) {
    const uint64_t a = kvr_get_tessera_counter(), b = kvr_get_tessera_counter();
    EXPECT_GE(b, a);
    const uint64_t s = kvrStartTsc(), e = kvrStopTsc();
    EXPECT_GE(e, s);
    const bool rdtscp = id(0x80000000u).a >= 0x80000001u && bit(id(0x80000001u).d, 27);
    const uint64_t sp = kvrStartTscp(), ep = kvrStopTscp();
    if (rdtscp) {
        EXPECT_GE(ep, sp);
        EXPECT_GT(sp, 0u);
    } else {
        EXPECT_EQ(sp, 0u);
        EXPECT_EQ(ep, 0u);
    }
}

// ---- SSE control and status register ----

struct SaveMxcsr {
    unsigned saved = _mm_getcsr();
    ~SaveMxcsr() { _mm_setcsr(saved); }
};

TEST(Mxcsr, RoundingModeHelpers) {
    SaveMxcsr keep;
    _mm_setcsr(0x1F80 | 0x0001);  // nearest, with the invalid flag raised
    EXPECT_EQ(kvr_set_rc_ssx(0), 0x1F81u);
    EXPECT_EQ(_mm_getcsr(), 0x1F81u);
    _mm_setcsr(0x1F80 | 0x6000 | 0x0020);  // toward zero, precision flag
    const uint32_t old = kvr_set_rc_ssx(0);
    EXPECT_EQ(old, 0x7FA0u);
    EXPECT_EQ(_mm_getcsr(), 0x1FA0u);
    kvr_set_cw_ssx(old);
    EXPECT_EQ(_mm_getcsr(), 0x7FA0u);
    for (uint32_t rc : {0x2000u, 0x4000u, 0x6000u, 0x0000u}) {
        _mm_setcsr(0x1F80);
        EXPECT_EQ(kvr_set_rc_ssx(rc), 0x1F80u);
        EXPECT_EQ(_mm_getcsr(), 0x1F80u | rc);
    }
    // Bits outside the rounding field are not taken from the argument, and reserved
    // bits are never loaded.
    _mm_setcsr(0x1F80);
    EXPECT_EQ(kvr_set_rc_ssx(0x6000 | 0x8040 | 0x10000), 0x1F80u);
    EXPECT_EQ(_mm_getcsr(), 0x7F80u);
    kvr_set_cw_ssx(0xFFFF0000u | 0x1F80u);
    EXPECT_EQ(_mm_getcsr(), 0x1F80u);
}

TEST(Mxcsr, ControlHelpers) {
    SaveMxcsr keep;
    _mm_setcsr(0x3F81);
    EXPECT_EQ(ps_get_ssx(), 0x3F81u);
    EXPECT_EQ(kvr_clear_ssx(), 0x3F81u);
    EXPECT_EQ(_mm_getcsr(), 0x1F80u);
    EXPECT_EQ(ps_set_ssx(0x6000, 0x6000), 0x1F80u);
    EXPECT_EQ(_mm_getcsr(), 0x7F80u);
    EXPECT_EQ(ps_set_ssx(0x0000, 0x0080), 0x7F80u);  // unmask invalid... and back
    EXPECT_EQ(_mm_getcsr(), 0x7F00u);
    ps_set_ssx(0xFFFFFFFFu, 0xFFFF0080u);             // reserved bits stay clear
    EXPECT_EQ(_mm_getcsr(), 0x7F80u);
    alignas(16) uint8_t image[512] = {};
    __asm__ volatile("fxsave %0" : "=m"(image));
    uint32_t mask;
    std::memcpy(&mask, image + 28, 4);
    EXPECT_EQ(kvr_tst_daz_ssx(), mask != 0 && (mask & 0x40) ? 1 : 0);
}

// ---- x87 control and status words ----

using kvt::x87_cw;
using kvt::x87_load_cw;
using kvt::x87_sw;

TEST(X87, AbstractControlValue) {
    struct Case {
        uint32_t cw, abstract, back;
    };
    const Case cases[] = {
        {0x037F, 0x0008001F, 0x033F},  // default: all masked, 64-bit, nearest (bit 6 is not described)
        {0x027F, 0x0009001F, 0x023F},  // 53-bit
        {0x007F, 0x000A001F, 0x003F},  // 24-bit
        {0x017F, 0x0008001F, 0x033F},  // reserved precision code reads as 64-bit
        {0x0C00, 0x00020300, 0x0C00},  // toward zero, 24-bit, nothing masked
        {0x1700, 0x00040100, 0x1700},  // infinity control, round down, 64-bit
        {0x0A01, 0x00010210, 0x0A01},  // round up, 53-bit, invalid masked
    };
    for (const Case& c : cases) {
        EXPECT_EQ(kvr::x87_to_abstract(c.cw), c.abstract) << std::hex << c.cw;
        EXPECT_EQ(kvr::abstract_to_x87(c.abstract), c.back) << std::hex << c.cw;
    }
    EXPECT_EQ(kvr::abstract_to_x87(0x30000), 0x0000u);
}

TEST(X87, Control87) {
    kvt::X87Restore keep;
    x87_load_cw(0x007F);  // 24-bit precision
    const uint32_t v = kvr_control87(0, 0);
    EXPECT_TRUE(v & 0x20000);
    EXPECT_EQ(x87_cw() & 0x0300, 0x0000);
    x87_load_cw(0x027F);  // 53-bit
    EXPECT_TRUE(kvr_control87(0, 0) & 0x10000);
    EXPECT_EQ(x87_cw() & 0x0300, 0x0200);
    // Set toward zero through the abstract value.
    const uint32_t r = kvr_control87(0x300, 0x300);
    EXPECT_EQ(r & 0x300, 0x300u);
    EXPECT_EQ(x87_cw() & 0x0C00, 0x0C00);
    EXPECT_EQ(ps_get_cw_fpu(), uint32_t(x87_cw()));
    const uint16_t before = x87_cw();
    EXPECT_EQ(ps_set_cw_fpu(0x0000, 0x0C00), before);
    EXPECT_EQ(x87_cw(), before & ~0x0C00);
    kvr_set_cw_fpu(0x1037F);
    EXPECT_EQ(x87_cw(), 0x037F);
    kvr_set_rcpc_fpu(0x0200, 0x0300);  // precision to 53-bit
    EXPECT_EQ(x87_cw(), 0x027F);
    kvr_set_rcpc_fpu(0x0200, 0x0300);  // already so: nothing loaded
    EXPECT_EQ(x87_cw(), 0x027F);
}

TEST(X87, StatusFlags) {
    kvt::X87Restore keep;
    kvt::x87_clear();
    EXPECT_EQ(kvr_status87(), 0u);
    kvt::x87_raise_zero_divide();
    EXPECT_TRUE(x87_sw() & 0x04);
    EXPECT_EQ(kvr_status87() & 0x08, 0x08u);
    EXPECT_EQ(ps_get_sw_fpu() & 0x3F, uint32_t(x87_sw() & 0x3F));
    EXPECT_EQ(kvr_clear87() & 0x08, 0x08u);
    EXPECT_EQ(x87_sw() & 0x3F, 0);
    kvt::x87_raise_zero_divide();
    EXPECT_EQ(ps_clear_fpu() & 0x04, 0x04u);
    EXPECT_EQ(x87_sw() & 0x3F, 0);
    EXPECT_EQ(kvr::x87_flags_to_abstract(0x3F), 0x8001Fu);
}

TEST(Float, NanAndFinite) {
    struct Case {
        uint64_t bits;
        int nan, finite;
    };
    const Case cases[] = {
        {0x7FF8000000000000ull, 1, 0}, {0x7FF0000000000001ull, 1, 0}, {0xFFF8000000000001ull, 1, 0},
        {0x7FF0000000000000ull, 0, 0}, {0xFFF0000000000000ull, 0, 0}, {0x7FEFFFFFFFFFFFFFull, 0, 1},
        {0x0000000000000001ull, 0, 1}, {0x8000000000000000ull, 0, 1}, {0x3FF0000000000000ull, 0, 1},
    };
    for (const Case& c : cases) {
        double x;
        std::memcpy(&x, &c.bits, 8);
        EXPECT_EQ(kvr_isnan(x), c.nan) << std::hex << c.bits;
        EXPECT_EQ(kvr_finite(x), c.finite) << std::hex << c.bits;
    }
}

}  // namespace
