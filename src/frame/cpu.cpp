// Processor queries, the cache-size determination and the floating-point control
// helpers.
#include "frame/cpu.h"
#include "frame/primitives.h"

#include <cpuid.h>
#include <cstring>
#include <xmmintrin.h>

namespace {

// Reads processor identity, features, cache size and time stamps through CPUID and counter
// instructions, and reads or changes the SSE and x87 control registers. Small wrappers around
// single instructions sit at the bottom; the exported entry points pick bits out of what they
// return. Cache lookups flatten the CPUID leaf 2 registers into descriptor bytes and match them
// against a caller's table. The x87 helpers translate between the hardware word and an abstract
// bit layout. Nothing is cached here, so a query executes its instructions again on every call,
// while control-register changes stay in force for the calling thread.
struct Regs {
    uint32_t a, b, c, d;
};

Regs cpuid(uint32_t leaf, uint32_t sub = 0) {
    Regs r;
    __cpuid_count(leaf, sub, r.a, r.b, r.c, r.d);
    return r;
}

int bit(uint32_t v, int n) { return int((v >> n) & 1u); }

// Reads XCR0, the register states the operating system has enabled. The instruction faults unless
// CPUID reports OSXSAVE, so callers test that bit first.
uint64_t xgetbv0() {
    uint32_t lo, hi;
    __asm__ volatile("xgetbv" : "=a"(lo), "=d"(hi) : "c"(0));
    return (uint64_t(hi) << 32) | lo;
}

bool has_rdtscp() {
    // Leaf 0x80000000 returns the highest extended leaf; asking for one beyond it would give
    // unrelated data.
    if (cpuid(0x80000000u).a < 0x80000001u) return false;
    return bit(cpuid(0x80000001u).d, 27) != 0;
}

uint64_t rdtsc() {
    uint32_t lo, hi;
    __asm__ volatile("rdtsc" : "=a"(lo), "=d"(hi));
    return (uint64_t(hi) << 32) | lo;
}

uint64_t rdtscp() {
    uint32_t lo, hi, aux;
    __asm__ volatile("rdtscp" : "=a"(lo), "=d"(hi), "=c"(aux));
    return (uint64_t(hi) << 32) | lo;
}

// CPUID is a serialising instruction: earlier instructions finish before it and later ones start
// after it. The memory clobber also stops the compiler from moving memory accesses across it.
void serialise() {
    uint32_t a, b, c, d;
    __asm__ volatile("cpuid" : "=a"(a), "=b"(b), "=c"(c), "=d"(d) : "a"(0), "c"(0) : "memory");
}

uint32_t fnstcw() {
    uint16_t cw;
    __asm__ volatile("fnstcw %0" : "=m"(cw));
    return cw;
}
void fldcw(uint32_t v) {
    const uint16_t cw = uint16_t(v);
    __asm__ volatile("fldcw %0" : : "m"(cw));
}
uint32_t fnstsw() {
    uint16_t sw;
    __asm__ volatile("fnstsw %0" : "=m"(sw));
    return sw;
}
// Makes a pending unmasked x87 exception surface here, before the control or status word is
// touched.
void fwait() { __asm__ volatile("fwait"); }
void fnclex() { __asm__ volatile("fnclex"); }

// The x87 exception bits 0..5 (invalid, denormal, zero divide, overflow, underflow,
// precision) and their abstract values.
constexpr uint32_t kExceptionAbstract[6] = {0x10, 0x80000, 0x08, 0x04, 0x02, 0x01};

}  // namespace

namespace kvr {

// The vendor string is spread over EBX, EDX, ECX in that order, and has no terminator, hence the
// fixed 12-byte compare.
bool vendor_is_maker() {
    const Regs r = cpuid(0);
    char v[12];
    std::memcpy(v, &r.b, 4);
    std::memcpy(v + 4, &r.d, 4);
    std::memcpy(v + 8, &r.c, 4);
    return std::memcmp(v, kMakerVendor, 12) == 0;
}

namespace {
// The descriptor bytes of leaf 2: the upper three of EAX and all four of EBX, ECX
// and EDX, each register only when its bit 31 is clear. Returns their count, or -1
// when leaf 2 would have to run more than once.
int leaf2_descriptors(const Leaf2& r, uint8_t (&out)[15]) {
    // The low byte of EAX is the run count, not a descriptor, which is why the loop below starts
    // at byte 1. At most 3 + 12 = 15 bytes are stored, the exact size of out.
    if ((r.eax & 0xFF) != 1) return -1;
    int n = 0;
    if (!(r.eax >> 31))
        for (int i = 1; i < 4; ++i) out[n++] = uint8_t(r.eax >> (8 * i));
    for (uint32_t v : {r.ebx, r.ecx, r.edx})
        if (!(v >> 31))
            for (int i = 0; i < 4; ++i) out[n++] = uint8_t(v >> (8 * i));
    return n;
}

bool listed(const uint8_t (&desc)[15], int n, uint8_t key) {
    for (int i = 0; i < n; ++i)
        if (desc[i] == key) return true;
    return false;
}

Leaf2 read_leaf2() {
    const Regs r = cpuid(2);
    return {r.a, r.b, r.c, r.d};
}
}  // namespace

// The table is a list of (descriptor, size code) byte pairs ended by a zero descriptor. Table
// order decides when several descriptors match, not register order. Gives -1 for no match or no
// usable descriptors.
int64_t cache_size_from_leaf2(const uint8_t* table, const Leaf2& r) {
    uint8_t desc[15];
    const int n = leaf2_descriptors(r, desc);
    if (n <= 0) return -1;
    for (const uint8_t* e = table; *e != 0; e += 2)
        if (listed(desc, n, e[0])) return cache_code_bytes(e[1]);
    return -1;
}

// The -1 for another vendor or an unknown cache makes plane_copy_streams choose ordinary stores.
int64_t GetCacheSize(const uint8_t* table) {
    if (!vendor_is_maker()) return -1;
    return cache_size_from_leaf2(table, read_leaf2());
}

// Same search as cache_size_from_leaf2, but the entry holds the size itself instead of a code. The
// list ends at the entry whose key is 0.
int32_t cache_size_from_entries(const CacheDescriptorEntry* table, const Leaf2& r) {
    uint8_t desc[15];
    const int n = leaf2_descriptors(r, desc);
    if (n <= 0) return -1;
    for (const CacheDescriptorEntry* e = table; e->key != 0; ++e)
        if (listed(desc, n, uint8_t(e->key))) return int32_t(e->size);
    return -1;
}

// Example: 0x027F has all six exception bits set (0x8001F) and precision code 2 (0x10000), giving
// 0x9001F.
uint32_t x87_to_abstract(uint32_t cw) {
    uint32_t v = 0;
    for (int i = 0; i < 6; ++i)
        if (cw & (1u << i)) v |= kExceptionAbstract[i];
    switch ((cw >> 8) & 3) {
    case 0: v |= 0x20000; break;  // 24-bit
    case 2: v |= 0x10000; break;  // 53-bit
    default: break;               // 64-bit, and the reserved code
    }
    v |= (cw >> 2) & 0x300;  // rounding control
    if (cw & 0x1000) v |= 0x40000;
    return v;
}

// Inverse of x87_to_abstract for the fields it carries; other control bits come out as 0.
// Precision 0 means 64-bit here, so it must set both hardware bits, while 0x20000 (24-bit) sets
// none. Example: 0x9001F becomes 0x023F.
uint32_t abstract_to_x87(uint32_t value) {
    uint32_t cw = 0;
    for (int i = 0; i < 6; ++i)
        if (value & kExceptionAbstract[i]) cw |= 1u << i;
    switch (value & 0x30000) {
    case 0: cw |= 0x300; break;
    case 0x10000: cw |= 0x200; break;
    default: break;
    }
    cw |= (value & 0x300) << 2;
    if (value & 0x40000) cw |= 0x1000;
    return cw;
}

// Status flags occupy the same bits 0..5 as the control word's masks, so one table serves both.
// Example: 0x05 (invalid, zero divide) gives 0x10 | 0x08 = 0x18.
uint32_t x87_flags_to_abstract(uint32_t sw) {
    uint32_t v = 0;
    for (int i = 0; i < 6; ++i)
        if (sw & (1u << i)) v |= kExceptionAbstract[i];
    return v;
}

}  // namespace kvr

// ---- Rounding-mode helpers ----

// Only the rounding-control field is taken from rc, so no other bit of the
// register can be set by accident.
KVR_IMPL uint32_t kvr_set_rc_ssx(uint32_t rc) {
    const uint32_t old = _mm_getcsr();
    rc &= 0x6000;
    // The register is written only when the rounding field really changes; the whole previous
    // value is returned either way, so a caller can restore from it.
    if ((old & 0x6000) != rc) _mm_setcsr((old & ~0x6000u) | rc);
    return old;
}

// Loading MXCSR with a reserved bit set faults, hence the mask.
KVR_IMPL void kvr_set_cw_ssx(uint32_t value) { _mm_setcsr(value & kvr::kMxcsrDefined); }

// ---- Processor queries ----

KVR_IMPL int kvr_has_cpuid(void) { return 1; }
KVR_IMPL int kvr_has_rdtsc(void) { return bit(cpuid(1).d, 4); }
KVR_IMPL int kvr_is_mmx_extension(void) { return bit(cpuid(1).d, 23); }
KVR_IMPL int kvr_is_ssx_extension(void) { return bit(cpuid(1).d, 25); }
KVR_IMPL int kvr_is_kda_extension(void) { return bit(cpuid(1).d, 26); }
KVR_IMPL int kvr_is_mtq_extension(void) {
    const Regs r = cpuid(1);
    // The feature bit alone is not enough: bits 16..23 of EBX must also count more than one
    // logical processor.
    return bit(r.d, 28) && ((r.b >> 16) & 0xFF) > 1;
}
KVR_IMPL int kvr_is_ldb_extension(void) { return bit(cpuid(1).c, 0); }
KVR_IMPL int kvr_is_ux64d_extension(void) {
    if (cpuid(0x80000000u).a < 0x80000001u) return 0;
    return bit(cpuid(0x80000001u).d, 29);
}
KVR_IMPL int kvr_is_rdc_extension(void) { return bit(cpuid(1).c, 9); }
KVR_IMPL int kvr_is_sse41_extension(void) { return bit(cpuid(1).c, 19); }
KVR_IMPL int kvr_is_sse42_extension(void) { return bit(cpuid(1).c, 20); }
KVR_IMPL int kvr_is_movbe(void) { return bit(cpuid(1).c, 22); }
// XGETBV runs only once CPUID reports OSXSAVE (bit 27).
KVR_IMPL int kvr_is_avx_extension(void) {
    const uint32_t c = cpuid(1).c;
    if (!bit(c, 27) || !bit(c, 28)) return 0;
    // Bits 1 and 2 are the SSE and AVX register states; both must be enabled by the system.
    return (xgetbv0() & 6) == 6;
}
KVR_IMPL int kvr_is_avx512_extension(void) {
    if (!bit(cpuid(1).c, 27)) return 0;
    return (xgetbv0() & 0xE0) == 0xE0;
}
KVR_IMPL int kvr_get_cores_on_die(void) {
    if (int32_t(cpuid(0).a) < 4) return 1;
    // Leaf 4 stores the core count minus one in its top six bits: a field of 3 means 4 cores.
    return int(cpuid(4, 0).a >> 26) + 1;
}
KVR_IMPL int kvr_is_GenuineVelox(void) { return kvr::vendor_is_maker() ? 1 : 0; }

// Fields are stored raw; the extended family and model are not merged into the base ones. Example:
// EAX 0x000906EA gives family 6, model 14, extModel 9, stepping 10. The avx field is the CPUID bit
// alone, whereas kvr_is_avx_extension also asks whether the system enabled the state.
KVR_IMPL void kvr_get_tessera_ident(ProcessorIdentRecord* r) {
    const Regs l1 = cpuid(1);
    const Regs l2 = cpuid(2);
    r->family = int32_t((l1.a >> 8) & 15);
    r->stepping = int32_t(l1.a & 15);
    r->model = int32_t((l1.a >> 4) & 15);
    r->type = int32_t((l1.a >> 12) & 3);
    r->featureEdx = l1.d;
    r->leaf2Eax = l2.a;
    r->leaf2Edx = l2.d;
    r->mmx = bit(l1.d, 23);
    r->sse = bit(l1.d, 25);
    r->sse2 = bit(l1.d, 26);
    r->multithreading = kvr_is_mtq_extension();
    r->sse3 = bit(l1.c, 0);
    r->ext64 = kvr_is_ux64d_extension();
    r->ssse3 = bit(l1.c, 9);
    r->coresOnDie = kvr_get_cores_on_die();
    r->sse41 = bit(l1.c, 19);
    r->sse42 = bit(l1.c, 20);
    r->extFamily = int32_t((l1.a >> 20) & 0xFF);
    r->extModel = int32_t((l1.a >> 16) & 15);
    r->movbe = bit(l1.c, 22);
    r->avx = bit(l1.c, 28);
    r->osxsave = bit(l1.c, 27);
}

KVR_IMPL uint64_t kvr_get_tessera_counter(void) { return rdtsc(); }
// RDTSCP runs only once CPUID reports it.
KVR_IMPL uint64_t kvrStartTscp(void) {
    if (!has_rdtscp()) return 0;
    // Serialising before the read keeps earlier work out of the measured span; kvrStopTscp
    // serialises after its read to keep later work out.
    serialise();
    return rdtscp();
}
KVR_IMPL uint64_t kvrStopTscp(void) {
    if (!has_rdtscp()) return 0;
    const uint64_t t = rdtscp();
    serialise();
    return t;
}
KVR_IMPL uint64_t kvrStartTsc(void) {
    serialise();
    return rdtsc();
}
KVR_IMPL uint64_t kvrStopTsc(void) {
    const uint64_t t = rdtsc();
    serialise();
    return t;
}

// ---- SSE control and status register ----

KVR_IMPL uint32_t kvr_clear_ssx(void) {
    const uint32_t old = _mm_getcsr();
    // The register's reset value: all exceptions masked, flags clear, round to nearest.
    _mm_setcsr(0x1F80);
    return old;
}
KVR_IMPL uint32_t ps_set_ssx(uint32_t value, uint32_t mask) {
    const uint32_t old = _mm_getcsr();
    _mm_setcsr(((old & ~mask) | (value & mask)) & kvr::kMxcsrDefined);
    return old;
}
KVR_IMPL uint32_t ps_get_ssx(void) { return _mm_getcsr(); }
KVR_IMPL int kvr_tst_daz_ssx(void) {
    // FXSAVE needs a 512-byte area aligned to 16. Bytes 28..31 receive the mask of supported MXCSR
    // bits, where bit 6 is denormals-are-zero; a zero mask comes from processors that lack that
    // mode.
    alignas(16) uint8_t image[512];
    std::memset(image, 0, sizeof image);
    __asm__ volatile("fxsave %0" : "=m"(image));
    uint32_t mask;
    std::memcpy(&mask, image + 28, 4);
    return mask != 0 && (mask & 0x40) != 0;
}

// ---- x87 control and status words ----

KVR_IMPL uint32_t ps_set_cw_fpu(uint32_t value, uint32_t mask) {
    const uint32_t old = fnstcw();
    fldcw((old & ~mask) | (value & mask));
    return old;
}
KVR_IMPL uint32_t ps_get_cw_fpu(void) { return fnstcw(); }
KVR_IMPL uint32_t ps_get_sw_fpu(void) { return fnstsw(); }
KVR_IMPL uint32_t ps_clear_fpu(void) {
    const uint32_t sw = fnstsw();
    fnclex();
    return sw;
}
// Both value and mask use the abstract layout, so the current word is translated, merged and
// translated back. Returns the new setting, unlike ps_set_cw_fpu, which returns the old word.
KVR_IMPL uint32_t kvr_control87(uint32_t value, uint32_t mask) {
    fwait();
    const uint32_t now = kvr::x87_to_abstract(fnstcw());
    const uint32_t v = (now & ~mask) | (value & mask);
    fldcw(kvr::abstract_to_x87(v));
    return v;
}
KVR_IMPL uint32_t kvr_status87(void) {
    fwait();
    return kvr::x87_flags_to_abstract(fnstsw());
}
KVR_IMPL uint32_t kvr_clear87(void) {
    // The flags must be read before fnclex wipes them.
    const uint32_t sw = fnstsw();
    fnclex();
    return kvr::x87_flags_to_abstract(sw);
}
KVR_IMPL void kvr_set_rcpc_fpu(uint32_t value, uint32_t mask) {
    const uint32_t cw = fnstcw();
    // The value must lie within mask: it is compared with the masked field and OR-ed in unmasked.
    // An equal field skips the reload.
    if ((cw & mask) != value) fldcw((cw & ~mask) | value);
}
KVR_IMPL void kvr_set_cw_fpu(uint32_t value) { fldcw(value & 0xFFFF); }

// Works on the bit pattern: an all-ones exponent with a nonzero fraction is a NaN, while a zero
// fraction is an infinity and gives 0.
KVR_IMPL int kvr_isnan(double x) {
    uint64_t b;
    std::memcpy(&b, &x, 8);
    return ((b >> 52) & 0x7FF) == 0x7FF && (b & ((uint64_t(1) << 52) - 1)) != 0;
}
KVR_IMPL int kvr_finite(double x) {
    uint64_t b;
    std::memcpy(&b, &x, 8);
    return ((b >> 52) & 0x7FF) != 0x7FF;
}

// Unlike GetCacheSize, this goes straight to leaf 2 without comparing the vendor.
KVR_IMPL int32_t ownGetCacheSize(const CacheDescriptorEntry* table) {
    const Regs r = cpuid(2);
    return kvr::cache_size_from_entries(table, {r.a, r.b, r.c, r.d});
}
