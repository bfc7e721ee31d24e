// Row kernels for channel-wise and masked copies and multi-channel fills.
#include "frame/bytemove.h"
#include "frame/rowkernels.h"
#include "frame/simd.h"

#include <cstring>

namespace kvr {
namespace {

// Channels 0..2 of every 4-byte pixel, and channel 3.
inline constexpr uint32_t mask3A8u = 0x00FFFFFFu;
inline constexpr uint32_t maskA8u = 0xFF000000u;
// The same for four 16-bit elements.
inline constexpr uint64_t mask3A16s = 0x0000FFFFFFFFFFFFull;
inline constexpr uint64_t maskA16s = 0xFFFF000000000000ull;
static_assert((mask3A8u | maskA8u) == 0xFFFFFFFFu && (mask3A8u & maskA8u) == 0);
static_assert((mask3A16s | maskA16s) == ~0ull && (mask3A16s & maskA16s) == 0);

inline __m128i blend(__m128i keep, __m128i take, __m128i sel) {
    return _mm_or_si128(_mm_and_si128(sel, take), _mm_andnot_si128(sel, keep));
}

// A mask byte counts as set when it is not zero: adding 127 with unsigned
// saturation sets its top bit.
inline __m128i mask_set(const uint8_t* m) {
    return _mm_cmplt_epi8(_mm_adds_epu8(loadu(m), _mm_set1_epi8(127)), _mm_setzero_si128());
}

// The pattern registers of a multi-channel fill, starting `phase` bytes into the
// pattern; built from the pattern's own bytes only.
template <int P>
void pattern_at(const uint8_t* pattern, size_t phase, __m128i (&r)[P / 16]) {
    alignas(16) uint8_t b[P];
    for (int i = 0; i < P; ++i) b[i] = pattern[(phase + size_t(i)) % P];
    for (int k = 0; k < P / 16; ++k) r[k] = _mm_load_si128(reinterpret_cast<const __m128i*>(b + 16 * k));
}

// Fill of len bytes with pixels of `Pixel` bytes from a pattern of P bytes (48 for
// three-channel pixels, 16 for the others): align the destination with one
// unaligned store, blocks of 48 (P = 48) or 64 bytes, up to two or three 16-byte
// pieces, then pixel-sized pieces backwards from the end of the run.
template <int P, int Pixel>
void fill_multi(const uint8_t* pattern, uint8_t* dst, uint32_t len, int nonTemporal) {
    static_assert((P == 16 || P == 48) && P % Pixel == 0);
    constexpr int kBlock = P == 48 ? 48 : 64;
    __m128i r[P / 16];
    pattern_at<P>(pattern, 0, r);
    size_t i = 0, n = len;
    if (n >= 64) {
        if (const size_t mis = reinterpret_cast<uintptr_t>(dst) & 15; mis != 0) {
            storeu(dst, r[0]);
            i = 16 - mis;
            pattern_at<P>(pattern, i, r);
        }
        if (n - i >= size_t(kBlock)) {
            for (; n - i >= size_t(kBlock); i += kBlock)
                unrolled<kBlock / 16>([&](int k) {
                    auto* p = reinterpret_cast<__m128i*>(dst + i + 16 * k);
                    if (nonTemporal) _mm_stream_si128(p, r[k % (P / 16)]);
                    else _mm_store_si128(p, r[k % (P / 16)]);
                });
            if (nonTemporal) _mm_sfence();
        }
    }
    for (int k = 0; n - i >= 16 && k < (P == 48 ? 2 : 3); ++k, i += 16) storeu(dst + i, r[k % (P / 16)]);
    for (size_t e = n; e > i; e -= Pixel) std::memcpy(dst + e - Pixel, pattern, Pixel);
}

}  // namespace
}  // namespace kvr

using namespace kvr;

KVR_IMPL void q4_owniCopy8u_C1C4_R2(const uint8_t* src, uint8_t* dst, uint32_t len) {
    size_t i = 0;
    for (; i < len && (reinterpret_cast<uintptr_t>(src + i) & 3) != 0; ++i) dst[4 * i] = src[i];
    const __m128i keep = _mm_set1_epi32(int(0xFFFFFF00u));
    for (; i + 8 <= len; i += 8) {
        // Eight source bytes spread to byte 0 of eight pixels.
        const __m128i s = _mm_unpacklo_epi8(loadl(src + i), _mm_setzero_si128());
        const __m128i lo = _mm_unpacklo_epi16(s, _mm_setzero_si128()), hi = _mm_unpackhi_epi16(s, _mm_setzero_si128());
        uint8_t* d = dst + 4 * i;
        storeu(d, _mm_or_si128(_mm_and_si128(loadu(d), keep), lo));
        storeu(d + 16, _mm_or_si128(_mm_and_si128(loadu(d + 16), keep), hi));
    }
    for (; i < len; ++i) dst[4 * i] = src[i];
}

KVR_IMPL void q4_owniCopy8u_C4C1_R2(const uint8_t* src, uint8_t* dst, uint32_t len) {
    size_t i = 0;
    for (; i < len && (reinterpret_cast<uintptr_t>(dst + i) & 3) != 0; ++i) dst[i] = src[4 * i];
    const __m128i low = _mm_set1_epi32(0xFF);
    for (; i + 8 <= len; i += 8) {
        const __m128i a = _mm_and_si128(loadu(src + 4 * i), low), b = _mm_and_si128(loadu(src + 4 * i + 16), low);
        const __m128i w = _mm_packs_epi32(a, b);
        storel(dst + i, _mm_packus_epi16(w, w));
    }
    for (; i < len; ++i) dst[i] = src[4 * i];
}

KVR_IMPL void q4_owniSet_8u_C1M_R2(const uint8_t* pattern, uint8_t* dst, uint32_t len, const uint8_t* mask) {
    const __m128i p = loadu(pattern);
    size_t i = 0;
    for (; i + 16 <= len; i += 16) {
        const __m128i sel = mask_set(mask + i);
        const int bits = _mm_movemask_epi8(sel);
        if (bits == 0) continue;
        storeu(dst + i, bits == 0xFFFF ? p : blend(loadu(dst + i), p, sel));
    }
    for (; i < len; ++i)
        if (mask[i] != 0) dst[i] = pattern[i & 15];
}

KVR_IMPL void q4_owniCopy_8u_C1M_R2(const uint8_t* src, uint8_t* dst, uint32_t len, const uint8_t* mask) {
    size_t i = 0;
    for (; i + 16 <= len; i += 16) {
        const __m128i sel = mask_set(mask + i);
        const int bits = _mm_movemask_epi8(sel);
        if (bits == 0) continue;
        storeu(dst + i, bits == 0xFFFF ? loadu(src + i) : blend(loadu(dst + i), loadu(src + i), sel));
    }
    for (; i < len; ++i)
        if (mask[i] != 0) dst[i] = src[i];
}

KVR_IMPL void q4_owniSet_8u_C3_R2(const uint8_t* p, uint8_t* d, uint32_t n, int nt) { fill_multi<48, 3>(p, d, n, nt); }
KVR_IMPL void q4_owniSet_8u_C4_R2(const uint8_t* p, uint8_t* d, uint32_t n, int nt) { fill_multi<16, 4>(p, d, n, nt); }
KVR_IMPL void q4_owniSet_16s_C1_R2(const uint8_t* p, uint8_t* d, uint32_t n, int nt) { fill_multi<16, 2>(p, d, n, nt); }
KVR_IMPL void q4_owniSet_16s_C3_R2(const uint8_t* p, uint8_t* d, uint32_t n, int nt) { fill_multi<48, 6>(p, d, n, nt); }
KVR_IMPL void q4_owniSet_16s_C4_R2(const uint8_t* p, uint8_t* d, uint32_t n, int nt) { fill_multi<16, 8>(p, d, n, nt); }
KVR_IMPL void q4_owniSet_32f_C3_R2(const uint8_t* p, uint8_t* d, uint32_t n, int nt) {
    fill_multi<48, 12>(p, d, n, nt);
}
KVR_IMPL void q4_owniSet_32f_C4_R2(const uint8_t* p, uint8_t* d, uint32_t n, int nt) {
    fill_multi<16, 16>(p, d, n, nt);
}

namespace {
// Channels 0..2 of every pixel of four T elements: blocks of 32 bytes blended when
// the destination is aligned to a whole element group, then pixel by pixel.
template <class T, uintptr_t kAlign>
void copy_ac4(const T* src, T* dst, uint32_t len, __m128i take) {
    constexpr size_t kPerBlock = 32 / sizeof(T);
    size_t i = 0;
    if ((reinterpret_cast<uintptr_t>(dst) & (kAlign - 1)) == 0)
        for (; i + kPerBlock <= len; i += kPerBlock)
            for (size_t k = 0; k < kPerBlock; k += 16 / sizeof(T))
                storeu(dst + i + k, blend(loadu(dst + i + k), loadu(src + i + k), take));
    for (; i + 4 <= len; i += 4) std::memcpy(dst + i, src + i, 3 * sizeof(T));
}
}  // namespace

KVR_IMPL void q4_owniCopy8u_AC4_R2(const uint8_t* src, uint8_t* dst, uint32_t len) {
    copy_ac4<uint8_t, 4>(src, dst, len, _mm_set1_epi32(int(mask3A8u)));
}

KVR_IMPL void q4_owniCopy16s_AC4_R2(const int16_t* src, int16_t* dst, uint32_t len) {
    copy_ac4<int16_t, 8>(src, dst, len, _mm_set1_epi64x(int64_t(mask3A16s)));
}
