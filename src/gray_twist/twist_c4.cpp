// Colour twist with a 4x4 matrix on four-channel float data: every channel, the
// fourth included, is an input and an output, without offsets or clamping.
#include "frame/checks.h"
#include "frame/streaming.h"
#include "gray_twist/twist.h"

#include <cstring>
#include <smmintrin.h>

namespace {

struct Columns {
    __m128 c[4];
    explicit Columns(const float* block) {
        for (int j = 0; j < 4; ++j) c[j] = _mm_loadu_ps(block + 4 * j);
    }
    // ((p0 + p1) + p2) + p3 with pj = s[j] * column j.
    __m128 apply(__m128 s) const {
        const __m128 p0 = _mm_mul_ps(_mm_shuffle_ps(s, s, 0x00), c[0]);
        const __m128 p1 = _mm_mul_ps(_mm_shuffle_ps(s, s, 0x55), c[1]);
        const __m128 p2 = _mm_mul_ps(_mm_shuffle_ps(s, s, 0xAA), c[2]);
        const __m128 p3 = _mm_mul_ps(_mm_shuffle_ps(s, s, 0xFF), c[3]);
        return _mm_add_ps(_mm_add_ps(_mm_add_ps(p0, p1), p2), p3);
    }
};

}  // namespace

KVR_IMPL void q4_ownSetMatrix(const float twist[4][4], float block[16]) {
    __m128 r0 = _mm_loadu_ps(twist[0]), r1 = _mm_loadu_ps(twist[1]);
    __m128 r2 = _mm_loadu_ps(twist[2]), r3 = _mm_loadu_ps(twist[3]);
    _MM_TRANSPOSE4_PS(r0, r1, r2, r3);
    _mm_storeu_ps(block, r0);
    _mm_storeu_ps(block + 4, r1);
    _mm_storeu_ps(block + 8, r2);
    _mm_storeu_ps(block + 12, r3);
}

namespace {

// Two pixels per step, an odd last one alone; each pixel is read completely before
// it is written, so dst may be src.
template <bool NonTemporal>
void pixels(const float* src, float* dst, int64_t count, const float* block) {
    const Columns m(block);
    auto put = [](float* p, __m128 v) {
        if constexpr (NonTemporal) _mm_stream_ps(p, v);
        else _mm_storeu_ps(p, v);
    };
    int64_t i = 0;
    for (; i + 2 <= count; i += 2) {
        const __m128 a = _mm_loadu_ps(src + 4 * i), b = _mm_loadu_ps(src + 4 * i + 4);
        put(dst + 4 * i, m.apply(a));
        put(dst + 4 * i + 4, m.apply(b));
    }
    if (i < count) put(dst + 4 * i, m.apply(_mm_loadu_ps(src + 4 * i)));
    if constexpr (NonTemporal) _mm_sfence();
}

}  // namespace

KVR_IMPL void q4_innerColorTwist_32f_C4R(const float* src, float* dst, int64_t count, const float* block) {
    pixels<true>(src, dst, count, block);
}

KVR_IMPL void q4_innerColorTwist_32f_C4R_N(const float* src, float* dst, int64_t count, const float* block) {
    pixels<false>(src, dst, count, block);
}

namespace {
// Streams aligned rows of a call that writes past the cache.
void run(const float* src, float* dst, int64_t count, const float* block, bool stream) {
    const bool aligned = ((reinterpret_cast<uintptr_t>(src) | reinterpret_cast<uintptr_t>(dst)) & 15) == 0;
    (stream && aligned ? q4_innerColorTwist_32f_C4R : q4_innerColorTwist_32f_C4R_N)(src, dst, count, block);
}
}  // namespace

KVR_IMPL Status q4_kvriColorTwist_32f_C4R(const float* src, int srcStep, float* dst, int dstStep, ImageSize roi,
                                          const float twist[4][4]) {
    if (Status s = kvr::check_ptrs_size(roi, 1, 1, src, dst, twist)) return s;
    if (srcStep < 1 || dstStep < 1) return StatusStepError;
    float block[16];
    q4_ownSetMatrix(twist, block);
    const bool stream = kvr::streams(int64_t(roi.width) * roi.height * 16);
    if (srcStep == dstStep && int64_t(srcStep) == int64_t(roi.width) * 16) {
        run(src, dst, int64_t(roi.width) * roi.height, block, stream);
    } else {
        for (ptrdiff_t y = 0; y < roi.height; ++y)
            run(kvr::row_at(src, srcStep, y), kvr::row_at(dst, dstStep, y), roi.width, block, stream);
    }
    return StatusOk;
}
