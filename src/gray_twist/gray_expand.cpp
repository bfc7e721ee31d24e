// Gray to colour: each gray element copied bit for bit into channels 0..2, the
// alpha value into channel 3 of four-channel pixels.
#include "frame/checks.h"
#include "frame/drivers.h"
#include "gray_twist/gray_shuffle.h"

#include <array>

namespace kvr::gray {
namespace {

// Output vector v of the expansion of one 16-byte vector of gray elements of E
// bytes into C-element pixels; bytes of channel 3 are left zero.
template <int E, int C>
constexpr Mask expand_mask(int v) {
    return make_mask([=](int j) {
        const int p = 16 * v + j, i = p / (C * E), ch = (p / E) % C, b = p % E;
        return ch < 3 ? i * E + b : -1;
    });
}

template <class T, int C>
struct Expand {
    static constexpr int E = sizeof(T);
    static constexpr auto masks = [] {
        std::array<Mask, C> a{};
        for (int v = 0; v < C; ++v) a[v] = expand_mask<E, C>(v);
        return a;
    }();

    // The alpha element in every channel-3 position, zero elsewhere.
    static __m128i alpha_vector(T alpha) {
        if constexpr (C == 3) {
            (void)alpha;
            return _mm_setzero_si128();
        } else {
            alignas(16) T a[16 / E] = {};
            for (int i = 0; i < 16 / E; ++i)
                if (i % 4 == 3) a[i] = alpha;
            return _mm_load_si128(reinterpret_cast<const __m128i*>(a));
        }
    }

    static void expand(__m128i g, __m128i a, __m128i (&out)[C]) {
        for (int v = 0; v < C; ++v) out[v] = _mm_or_si128(_mm_shuffle_epi8(g, masks[v].v()), a);
    }

    // count is a multiple of 4: whole vectors of 16 bytes of gray, then groups of 4.
    static void row(const T* s, T* d, int count, T alpha) {
        constexpr int P = 16 / E;
        const __m128i a = alpha_vector(alpha);
        int x = 0;
        for (; x + P <= count; x += P) {
            __m128i out[C];
            expand(loadu(s + x), a, out);
            store_exact<16 * C>(d + x * C, out);
        }
        for (; x < count; x += 4) {
            __m128i in[1], out[C];
            load_exact<4 * E>(s + x, in);
            expand(in[0], a, out);
            store_exact<4 * C * E>(d + x * C, out);
        }
    }
};

template <class T, int C>
Status to_colour(const T* src, int srcStep, T* dst, int dstStep, ImageSize roi, T alpha) {
    if (const Status st = check_ptrs_size(roi, 1, 1, src, dst); st != StatusOk) return st;
    drive(
        roi.height,
        [&](const T* s, T* d, int w) {
            const int n = w & ~3;
            Expand<T, C>::row(s, d, n, alpha);
            for (int x = n; x < w; ++x) {
                // Byte copies: float payloads pass unchanged.
                for (int k = 0; k < 3; ++k) std::memcpy(d + x * C + k, s + x, sizeof(T));
                if constexpr (C == 4) std::memcpy(d + x * C + 3, &alpha, sizeof(T));
            }
        },
        roi.width, rows(src, srcStep), rows(dst, dstStep));
    return StatusOk;
}

// Three channels: no alpha argument.
template <class T>
Status to_colour3(const T* src, int srcStep, T* dst, int dstStep, ImageSize roi) {
    return to_colour<T, 3>(src, srcStep, dst, dstStep, roi, T{});
}

}  // namespace

#include "bind/gray_twist/exports_gray_expand.inc"

}  // namespace kvr::gray
