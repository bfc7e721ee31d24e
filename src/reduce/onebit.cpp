// Reduction of 8-bit gray to one bit per pixel: a fixed threshold, or Stucki
// error diffusion in integer arithmetic. Bits are packed first pixel in the most
// significant position, from a bit offset within the row's first byte; bits of
// the destination outside the region keep their values.
#include "reduce/reduce_drivers.h"

#include "frame/checks.h"
#include "frame/simd.h"

#include <cstring>
#include <tmmintrin.h>

namespace {

using namespace kvr;

// Writes a row's bits from position o (0..7) of its first byte on. The o bits
// before the first pixel are kept, and so are the bits after the last one.
class BitRow {
public:
    BitRow(uint8_t* d, int o) : d_(d), o_(o), carry_(o ? uint32_t(d[0] >> (8 - o)) : 0u) {}
    // Eight pixels, the first in the most significant bit.
    void push8(uint32_t b) {
        *d_++ = uint8_t((carry_ << (8 - o_)) | (b >> o_));
        carry_ = b & ((1u << o_) - 1u);
    }
    // Sixty-four pixels, the first in the most significant bit.
    void push64(uint64_t b) {
        const uint64_t out = o_ ? (uint64_t(carry_) << (64 - o_)) | (b >> o_) : b;
        const uint64_t be = __builtin_bswap64(out);
        std::memcpy(d_, &be, 8);
        d_ += 8;
        carry_ = uint32_t(b & ((1u << o_) - 1u));
    }
    // One pixel after those pushed so far (blocks of 8 or 64 come first); each
    // byte is written when it is complete.
    void push1(bool set) {
        bits_ = (bits_ << 1) | (set ? 1u : 0u);
        if (++n_ == 8) push8(bits_), bits_ = 0, n_ = 0;
    }
    // Writes the last pixels pushed one at a time, keeping the bits after them.
    void finish() {
        int total = o_ + n_;
        uint32_t bits = (carry_ << n_) | bits_;
        if (total >= 8) {
            *d_++ = uint8_t(bits >> (total - 8));
            total -= 8;
            bits &= (1u << total) - 1u;
        }
        if (total > 0) {
            const uint32_t keep = (1u << (8 - total)) - 1u;
            *d_ = uint8_t((bits << (8 - total)) | (*d_ & keep));
        }
    }

private:
    uint8_t* d_;
    int o_;
    uint32_t carry_;
    uint32_t bits_ = 0;  // pixels pushed one at a time, the last in bit 0
    int n_ = 0;          // how many (0..7)
};

// Sixteen samples to sixteen bits above the threshold, the first pixel in the
// most significant bit.
inline uint32_t bits16(__m128i v, __m128i thr) {
    const __m128i rev = _mm_setr_epi8(15, 14, 13, 12, 11, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1, 0);
    const __m128i le = _mm_cmpeq_epi8(_mm_subs_epu8(v, thr), _mm_setzero_si128());  // v <= threshold
    return ~uint32_t(_mm_movemask_epi8(_mm_shuffle_epi8(le, rev))) & 0xFFFFu;
}

void threshold_rows(const uint8_t* src, ptrdiff_t srcStep, uint8_t* dst, ptrdiff_t dstStep, int o, ImageSize roi,
                    uint8_t threshold) {
    const __m128i thr = _mm_set1_epi8(char(threshold));
    for (int y = 0; y < roi.height; ++y) {
        const uint8_t* s = row_at(src, srcStep, y);
        BitRow out(row_at(dst, dstStep, y), o);
        int x = 0;
        for (; x + 64 <= roi.width; x += 64)
            out.push64(uint64_t(bits16(loadu(s + x), thr)) << 48 | uint64_t(bits16(loadu(s + x + 16), thr)) << 32 |
                       uint64_t(bits16(loadu(s + x + 32), thr)) << 16 | uint64_t(bits16(loadu(s + x + 48), thr)));
        for (; x + 16 <= roi.width; x += 16) {
            const uint32_t b = bits16(loadu(s + x), thr);
            out.push8(b >> 8);
            out.push8(b & 0xFF);
        }
        for (; x < roi.width; ++x) out.push1(s[x] > threshold);
        out.finish();
    }
}

// Stucki diffusion in fixed point: a sample counts 8192 per level, an error
// 1024 per eighth of a level, and 23/1024 of the weighted sum of errors is
// passed on (23 * 42 / 1024, about 94%, of each error). White counts 2047 eighths.
void stucki_rows(const uint8_t* src, ptrdiff_t srcStep, uint8_t* dst, ptrdiff_t dstStep, int o, ImageSize roi,
                 uint8_t threshold, uint8_t* buffer) {
    const int w = roi.width;
    auto* rows = reinterpret_cast<int32_t*>(reduce::align64(buffer));
    std::memset(rows, 0, 3 * (size_t(w) + 4) * sizeof(int32_t));
    int32_t* e2 = rows + 2;
    int32_t* e1 = e2 + w + 4;
    int32_t* e0 = e1 + w + 4;
    const int32_t T = int32_t(threshold) * 8192;
    for (int y = 0; y < roi.height; ++y) {
        const uint8_t* s = row_at(src, srcStep, y);
        BitRow out(row_at(dst, dstStep, y), o);
        for (int x = 0; x < w; ++x) {
            const int32_t W = e2[x - 2] + e2[x + 2] + 8 * (e1[x] + e0[x - 1]) +
                              4 * (e2[x] + e1[x - 1] + e1[x + 1] + e0[x - 2]) +
                              2 * (e2[x - 1] + e2[x + 1] + e1[x - 2] + e1[x + 2]);
            const int32_t V = int32_t(s[x]) * 8192 + 23 * W;
            const bool set = V > T;
            e0[x] = (V >> 10) - (set ? 2047 : 0);
            out.push1(set);
        }
        out.finish();
        int32_t* old = e2;
        e2 = e1, e1 = e0, e0 = old;
    }
}

}  // namespace

// noise and seed are accepted and not used; only dstBitOffset mod 8 is used.
KVR_IMPL Status q4_kvriReduceBits_8u1u_C1R(const uint8_t* src, int srcStep, uint8_t* dst, int dstStep,
                                           int dstBitOffset, ImageSize roi, int noise, unsigned int seed,
                                           int ditherType, uint8_t threshold, uint8_t* buffer) {
    (void)noise, (void)seed;
    if (const Status st = check_ptrs_size(roi, 1, 1, src, dst)) return st;
    if (dstBitOffset < 0) return StatusSizeError;
    if (ditherType != 0 && ditherType != 3) return StatusDitherTypeError;
    if (ditherType == 3 && buffer == nullptr) return StatusNullPointer;
    const int o = dstBitOffset & 7;
    if (ditherType == 0) threshold_rows(src, srcStep, dst, dstStep, o, roi, threshold);
    else stucki_rows(src, srcStep, dst, dstStep, o, roi, threshold, buffer);
    return StatusOk;
}
