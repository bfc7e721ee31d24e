// Vector copy (bytes, 32-bit elements) and add / subtract a float constant.
#include "frame/bytemove.h"
#include "frame/cpu.h"
#include "frame/engines.h"
#include "frame/primitives.h"
#include "frame/simd.h"

#include <cstring>

namespace kvr {

namespace {

// One 64-byte block: four aligned loads, then four aligned stores.
inline void block64(const uint8_t* s, uint8_t* d) {
    const __m128i a = load16a(s), b = load16a(s + 16), c = load16a(s + 32), e = load16a(s + 48);
    store16a(d, a);
    store16a(d + 16, b);
    store16a(d + 32, c);
    store16a(d + 48, e);
}

// Fewer than 64 bytes: 32, 16 and 8 bytes in 8-byte moves and 4 bytes by the bits
// of n, then the last 0..3 bytes.
void copy_short(const uint8_t* s, uint8_t* d, size_t n) {
    for (size_t b = 32; b >= 8; b /= 2)
        if (n & b)
            for (size_t k = 0; k < b; k += 8) move<8>(d, s);
    if (n & 4) move<4>(d, s);
    for (size_t i = 0; i < (n & 3); ++i) d[i] = s[i];
}

// Source and destination both 16-byte aligned. The direction only keeps the page
// offsets of loads and recent stores apart.
void copy_aligned(const uint8_t* s, uint8_t* d, size_t n) {
    const ptrdiff_t off =
        ptrdiff_t(reinterpret_cast<uintptr_t>(s) & 4095) - ptrdiff_t(reinterpret_cast<uintptr_t>(d) & 4095);
    if ((off >= 1 && off <= 160) || off < -3936) {
        for (; n >= 64; n -= 64, s += 64, d += 64) block64(s, d);
        move_by_bits<32, true>(d, s, n);
        return;
    }
    size_t e = n;
    for (size_t b = 1; b <= 8; b *= 2)
        if (n & b) {
            e -= b;
            std::memcpy(d + e, s + e, b);
        }
    for (size_t b = 16; b <= 32; b *= 2)
        if (n & b) {
            e -= b;
            for (size_t k = 0; k < b; k += 16) store16a(d + e + k, load16a(s + e + k));
        }
    while (e >= 64) {
        e -= 64;
        block64(s + e, d + e);
    }
}

// Destination aligned, source not: unaligned loads, aligned stores.
void copy_unaligned_src(const uint8_t* s, uint8_t* d, size_t n) {
    for (; n >= 64; n -= 64, s += 64, d += 64) unrolled<4>([&](int k) { store16a(d + 16 * k, loadu(s + 16 * k)); });
    copy_short(s, d, n);
}

inline void touch(const uint8_t* p) { __asm__ volatile("" : : "r"(*reinterpret_cast<const volatile uint8_t*>(p))); }

// Streaming copy to an aligned destination: each 256 KiB of source is touched
// once per 64-byte line before it is streamed out.
void copy_streaming(const uint8_t* s, uint8_t* d, size_t n) {
    constexpr size_t kChunk = 262144;
    for (; n >= kChunk; n -= kChunk, s += kChunk, d += kChunk) {
        for (size_t k = 0; k < kChunk; k += 64) touch(s + k);
        for (size_t k = 0; k < kChunk; k += 16) _mm_stream_si128(reinterpret_cast<__m128i*>(d + k), loadu(s + k));
    }
    if (n == 0) {
        _mm_sfence();
        return;
    }
    for (ptrdiff_t k = ptrdiff_t(n) - 64; k >= 0; k -= 64) touch(s + k);
    for (; n >= 16; n -= 16, s += 16, d += 16) _mm_stream_si128(reinterpret_cast<__m128i*>(d), loadu(s));
    _mm_sfence();
    copy_short(s, d, n);
}

bool copy_streams(size_t n, CacheQuery cache) {
    if (n < 1048576) return false;
    const int64_t size = cache();
    return size != -1 && int64_t(n) >= (size >> 1);
}

}  // namespace

int64_t cache_of_vector_copy() { return GetCacheSize(TableCacheSize.data()); }

namespace {
// The path of a byte copy, and where it starts after the first alignment step
// (`lead`: one unaligned 16-byte copy at the original addresses).
struct CopyPlan {
    CopyPath path;
    bool lead;
    size_t skip;  // bytes the alignment step advanced
};

CopyPlan plan_copy(uintptr_t s, uintptr_t d, size_t n, CacheQuery cache) {
    if (n < 64) return {CopyPath::Short, false, 0};
    if (d & 15) {
        const size_t adv = 16 - (d & 15);
        if (n - adv < 64) return {CopyPath::Short, true, adv};
        if (((s + adv) & 15) == 0) return {CopyPath::Aligned, true, adv};
        return {copy_streams(n - adv, cache) ? CopyPath::Streaming : CopyPath::Unaligned, true, adv};
    }
    if (copy_streams(n, cache)) return {CopyPath::Streaming, false, 0};
    return {(s & 15) == 0 ? CopyPath::Aligned : CopyPath::Unaligned, false, 0};
}
}  // namespace

CopyPath copy_bytes_path(const void* src, const void* dst, int n, CacheQuery cache) {
    return plan_copy(reinterpret_cast<uintptr_t>(src), reinterpret_cast<uintptr_t>(dst), size_t(n), cache).path;
}

uint8_t* copy_bytes(const uint8_t* s, uint8_t* d, int n32, CacheQuery cache) {
    const CopyPlan plan = plan_copy(reinterpret_cast<uintptr_t>(s), reinterpret_cast<uintptr_t>(d), size_t(n32), cache);
    if (plan.lead) storeu(d, loadu(s));
    const size_t n = size_t(n32) - plan.skip;
    const uint8_t* sp = s + plan.skip;
    uint8_t* dp = d + plan.skip;
    switch (plan.path) {
    case CopyPath::Short: copy_short(sp, dp, n); break;
    case CopyPath::Aligned: copy_aligned(sp, dp, n); break;
    case CopyPath::Unaligned: copy_unaligned_src(sp, dp, n); break;
    case CopyPath::Streaming: copy_streaming(sp, dp, n); break;
    }
    return d;
}

}  // namespace kvr

KVR_IMPL uint8_t* q4_ownsCopy_8u(const uint8_t* src, uint8_t* dst, int len) {
    return kvr::copy_bytes(src, dst, len, kvr::cache_of_vector_copy);
}

KVR_IMPL Status q4_kvrsCopy_8u(const uint8_t* src, uint8_t* dst, int len) {
    if (src == nullptr || dst == nullptr) return StatusNullPointer;
    if (len < 1) return StatusSizeError;
    q4_ownsCopy_8u(src, dst, len);
    return StatusOk;
}

namespace {
// 32-bit elements, in pieces that keep each byte count within 31 bits.
Status copy_words(const void* src, void* dst, int len) {
    if (src == nullptr || dst == nullptr) return StatusNullPointer;
    if (len < 1) return StatusSizeError;
    kvr::copy_words_in_pieces(static_cast<const uint8_t*>(src), static_cast<uint8_t*>(dst), len,
                              [](const uint8_t* s, uint8_t* d, int n) { q4_ownsCopy_8u(s, d, n); });
    return StatusOk;
}

// dst[i] = src[i] op value: scalar below 11 elements; otherwise scalar up to a
// 16-byte-aligned destination (when it is 4-byte aligned), blocks of 8, scalar rest.
// Vectors need not be 4-byte aligned: single elements go through memcpy.
template <class Op>
inline void offset_one(const float* src, float* dst, float value, Op op) {
    float x;
    std::memcpy(&x, src, 4);
    x = op(x, value);
    std::memcpy(dst, &x, 4);
}

template <class Op>
void offset_kernel(const float* src, float* dst, int len, float value, Op op) {
    int i = 0;
    if (len >= 11) {
        const __m128 v = _mm_set1_ps(value);
        if ((reinterpret_cast<uintptr_t>(dst) & 3) == 0)
            for (; (reinterpret_cast<uintptr_t>(dst + i) & 15) != 0; ++i) offset_one(src + i, dst + i, value, op);
        for (; len - i >= 8; i += 8) {
            const __m128 a = _mm_loadu_ps(src + i), b = _mm_loadu_ps(src + i + 4);
            _mm_storeu_ps(dst + i, op(a, v));
            _mm_storeu_ps(dst + i + 4, op(b, v));
        }
    }
    for (; i < len; ++i) offset_one(src + i, dst + i, value, op);
}

struct Add {
    float operator()(float a, float b) const { return a + b; }
    __m128 operator()(__m128 a, __m128 b) const { return _mm_add_ps(a, b); }
};
struct Sub {
    float operator()(float a, float b) const { return a - b; }
    __m128 operator()(__m128 a, __m128 b) const { return _mm_sub_ps(a, b); }
};
}  // namespace

KVR_IMPL Status q4_kvrsCopy_32s(const int32_t* src, int32_t* dst, int len) { return copy_words(src, dst, len); }
KVR_IMPL Status q4_kvrsCopy_32f(const float* src, float* dst, int len) { return copy_words(src, dst, len); }

KVR_IMPL void q4_ownsAddC_32f(const float* src, float* dst, int len, float value) {
    offset_kernel(src, dst, len, value, Add{});
}
KVR_IMPL void q4_ownsSubC_32f(const float* src, float* dst, int len, float value) {
    offset_kernel(src, dst, len, value, Sub{});
}

// A zero constant copies, so -0.0 and NaN payloads pass through unchanged.
KVR_IMPL Status q4_kvrsAddC_32f(const float* src, float* dst, int len, float value) {
    if (src == nullptr || dst == nullptr) return StatusNullPointer;
    if (len < 1) return StatusSizeError;
    if (value == 0.0f)
        return q4_kvrsCopy_32s(reinterpret_cast<const int32_t*>(src), reinterpret_cast<int32_t*>(dst), len);
    q4_ownsAddC_32f(src, dst, len, value);
    return StatusOk;
}

KVR_IMPL Status q4_kvrsSubC_32f(const float* src, float* dst, int len, float value) {
    if (src == nullptr || dst == nullptr) return StatusNullPointer;
    if (len < 1) return StatusSizeError;
    if (value == 0.0f) return q4_kvrsCopy_32f(src, dst, len);
    q4_ownsSubC_32f(src, dst, len, value);
    return StatusOk;
}
