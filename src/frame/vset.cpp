// Vector fills: the 32-bit fill engine behind the float fill, and the 16-, 64- and
// 128-bit fills built on the same scheme.
#include "frame/bytemove.h"
#include "frame/cpu.h"
#include "frame/engines.h"
#include "frame/primitives.h"
#include "frame/rowkernels.h"
#include "frame/simd.h"

#include <cstring>

namespace kvr {

int64_t cache_of_vector_fill() { return GetCacheSize(TableCacheSize.data()); }

namespace {

// Element sizes 2, 4, 8 and 16: the 16-byte register holding the pattern, and the
// element count above which a fill (more than 1 MiB) considers streaming.
template <int Size>
struct Fill {
    static_assert(Size == 2 || Size == 4 || Size == 8 || Size == 16);
    static constexpr uint32_t kStreamAbove = (1u << 20) / Size;
    static constexpr int kShift = Size == 2 ? 1 : Size == 4 ? 2 : Size == 8 ? 3 : 4;
};

// The pattern of `Size` bytes starting `rot` bytes into it.
template <int Size>
void rotate(uint8_t (&p)[Size], int rot) {
    uint8_t t[Size];
    for (int i = 0; i < Size; ++i) t[i] = p[(i + rot) % Size];
    std::memcpy(p, t, Size);
}

template <int Size>
__m128i splat(const uint8_t (&p)[Size]) {
    alignas(16) uint8_t v[16];
    for (int i = 0; i < 16; ++i) v[i] = p[i % Size];
    return _mm_load_si128(reinterpret_cast<const __m128i*>(v));
}

// A last piece of `b` bytes (a multiple of Size, below 16) ending at `end`; the
// pattern register is in phase with `end - b`.
template <int Size>
void store_last(uint8_t* end, size_t b, __m128i v) {
    uint8_t* p = end - b;
    if (b == 0) return;
    if (b >= 8) {
        storel(p, v);
        storel(end - 8, v);  // overlaps when b < 16; 8 is a multiple of the period
    } else if (b >= 4) {
        std::memcpy(p, &v, 4);
        uint8_t t[16];
        storeu(t, v);
        std::memcpy(end - 4, t + (b - 4), 4);
    } else {
        std::memcpy(p, &v, b);
    }
}

// The fill of b bytes (a multiple of Size) at a Size-aligned destination with
// ordinary stores: one unaligned 16-byte store, 64-byte aligned blocks, up to three
// aligned 16-byte stores and a last piece ending at the end.
template <int Size>
void fill_ordinary(uint8_t* d, size_t b, const uint8_t (&p)[Size]) {
    const __m128i v = splat<Size>(p);
    if (b < 16) {
        store_last<Size>(d + b, b, v);
        return;
    }
    storeu(d, v);
    const size_t adv = (16 - (reinterpret_cast<uintptr_t>(d) & 15)) & 15;
    // Advancing by `adv` (a multiple of Size) keeps the register in phase.
    d += adv;
    b -= adv;
    for (; b >= 64; b -= 64, d += 64)
        unrolled<4>([&](int k) { _mm_store_si128(reinterpret_cast<__m128i*>(d + 16 * k), v); });
    for (; b >= 16; b -= 16, d += 16) _mm_store_si128(reinterpret_cast<__m128i*>(d), v);
    store_last<Size>(d + b, b, v);
}

}  // namespace

template <int Size>
void fill_elements(const void* pattern, void* dst, uint32_t len, CacheQuery cache) {
    uint8_t p[Size];
    std::memcpy(p, pattern, Size);
    auto* d = static_cast<uint8_t*>(dst);
    size_t n = len;
    const uintptr_t a = reinterpret_cast<uintptr_t>(d);
    if (a & 1) {
        // An odd destination: element by element.
        for (size_t i = 0; i < n; ++i) std::memcpy(d + i * Size, p, Size);
        return;
    }
    if (const int mis = int(a % Size); mis != 0) {
        // Store the first and the last element, then continue at the next multiple
        // of Size with the pattern rotated to that phase and one element fewer.
        std::memcpy(d, p, Size);
        if (n == 1) return;
        std::memcpy(d + (n - 1) * Size, p, Size);
        rotate<Size>(p, Size - mis);
        d += Size - mis;
        n -= 1;
    }
    if (n > Fill<Size>::kStreamAbove) {
        for (; n > 0 && !aligned16(d); --n, d += Size) std::memcpy(d, p, Size);
        const int64_t size = cache();
        if (size != -1 && int64_t(n) > (size >> Fill<Size>::kShift)) {
            const __m128i v = splat<Size>(p);
            constexpr size_t kPer = 16 / Size;
            for (; n >= kPer; n -= kPer, d += 16) _mm_stream_si128(reinterpret_cast<__m128i*>(d), v);
            _mm_sfence();
            for (; n > 0; --n, d += Size) std::memcpy(d, p, Size);
            return;
        }
    }
    fill_ordinary<Size>(d, n * Size, p);
}

template void fill_elements<2>(const void*, void*, uint32_t, CacheQuery);
template void fill_elements<4>(const void*, void*, uint32_t, CacheQuery);
template void fill_elements<8>(const void*, void*, uint32_t, CacheQuery);
template void fill_elements<16>(const void*, void*, uint32_t, CacheQuery);

}  // namespace kvr

KVR_IMPL void* q4_ownsSet_32s_R2(const uint32_t* pattern, void* dst, uint32_t len) {
    kvr::fill_elements<4>(pattern, dst, len, kvr::cache_of_vector_fill);
    return dst;
}

KVR_IMPL void q4_ownsSet_32s(uint32_t pattern, void* dst, uint32_t len) {
    const uint32_t p = pattern;
    q4_ownsSet_32s_R2(&p, dst, len);
}

KVR_IMPL void* q4_ownsSet_16u_R2(const uint16_t* pattern, void* dst, uint32_t len) {
    kvr::fill_elements<2>(pattern, dst, len, kvr::cache_of_vector_fill);
    return dst;
}

KVR_IMPL void* q4_ownsSet_64s_R2(const uint64_t* pattern, void* dst, uint32_t len) {
    kvr::fill_elements<8>(pattern, dst, len, kvr::cache_of_vector_fill);
    return dst;
}

KVR_IMPL void* q4_ownsSet_64sc_R2(const uint64_t* pattern, void* dst, uint32_t len) {
    kvr::fill_elements<16>(pattern, dst, len, kvr::cache_of_vector_fill);
    return dst;
}

KVR_IMPL Status q4_kvrsSet_32f(float value, float* dst, int len) {
    if (dst == nullptr) return StatusNullPointer;
    if (len < 1) return StatusSizeError;
    uint32_t bits;
    std::memcpy(&bits, &value, 4);
    q4_ownsSet_32s(bits, dst, uint32_t(len));
    return StatusOk;
}
