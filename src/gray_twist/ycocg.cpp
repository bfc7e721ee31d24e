// YCoCg and YCoCg-R between interleaved BGR pixels and Y, Co, Cg planes.
//
// Every form converts 8 pixels per vector step and finishes the row pixel by
// pixel with the same arithmetic, so a pixel converts the same at any position,
// alignment or width. 16-bit lanes where the form's arithmetic is 16-bit (all
// 8-bit pixels, the 16s YCoCg-R planes, the 16s inverses), 32-bit lanes where it
// is 32-bit. The 32-bit-plane forms stream their stores, when the call writes
// past the cache, on rows whose pointers are 16-byte aligned and whose width is a
// multiple of 8, and fence once after the last row.
#include "frame/checks.h"
#include "frame/drivers.h"
#include "frame/streaming.h"
#include "gray_twist/gray_shuffle.h"

namespace kvr::gray {
namespace {

enum class Xf { YCoCg, Rev };

// ---------------------------------------------------------------- scalar forms
struct Ycc {
    int32_t y, co, cg;
};
struct Bgr {
    int32_t b, g, r;
};

// Forward in exact 32-bit arithmetic (8u and 16s32s forms; 16s saturates after).
inline Ycc fwd_exact(Xf xf, int32_t b, int32_t g, int32_t r) {
    if (xf == Xf::YCoCg) return {(r + 2 * g + b + 2) >> 2, (r - b + 1) >> 1, (2 * g - r - b + 2) >> 2};
    const int32_t co = r - b, t = b + (co >> 1), cg = g - t;
    return {t + (cg >> 1), co, cg};
}
// Forward YCoCg-R with every step reduced to signed 16 bits.
inline Ycc fwd_rev16(int16_t b, int16_t g, int16_t r) {
    const int16_t co = int16_t(r - b), t = int16_t(b + (co >> 1)), cg = int16_t(g - t);
    return {int16_t(t + (cg >> 1)), co, cg};
}
// Inverse with every step reduced to signed 16 bits.
inline Bgr inv16(Xf xf, int16_t y, int16_t co, int16_t cg) {
    if (xf == Xf::YCoCg) {
        const int16_t t = int16_t(y - cg);
        return {int16_t(t - co), int16_t(y + cg), int16_t(t + co)};
    }
    const int16_t t = int16_t(y - (cg >> 1)), g = int16_t(cg + t), b = int16_t(t - (co >> 1));
    return {b, g, int16_t(b + co)};
}
// Inverse in 32 bits with wrapping sums; the caller keeps the low 16 bits.
inline Bgr inv32(Xf xf, int32_t y, int32_t co, int32_t cg) {
    const auto add = [](int32_t a, int32_t b) { return int32_t(uint32_t(a) + uint32_t(b)); };
    const auto sub = [](int32_t a, int32_t b) { return int32_t(uint32_t(a) - uint32_t(b)); };
    if (xf == Xf::YCoCg) {
        const int32_t t = sub(y, cg);
        return {sub(t, co), add(y, cg), add(t, co)};
    }
    const int32_t t = sub(y, cg >> 1), g = add(cg, t), b = sub(t, co >> 1);
    return {b, g, add(b, co)};
}

inline int16_t sat16(int32_t v) { return int16_t(v < -32768 ? -32768 : v > 32767 ? 32767 : v); }
inline uint8_t sat8(int32_t v) { return uint8_t(v < 0 ? 0 : v > 255 ? 255 : v); }

// ---------------------------------------------------------------- vector forms
struct V3 {
    __m128i a, b, c;  // Y, Co, Cg or B, G, R
};

// The lane operations of the vector forms: 16-bit or 32-bit lanes.
struct Lanes16 {
    static __m128i add(__m128i a, __m128i b) { return _mm_add_epi16(a, b); }
    static __m128i sub(__m128i a, __m128i b) { return _mm_sub_epi16(a, b); }
    static __m128i sra(__m128i a, int n) { return _mm_srai_epi16(a, n); }
    static __m128i set1(int16_t v) { return _mm_set1_epi16(v); }
};
struct Lanes32 {
    static __m128i add(__m128i a, __m128i b) { return _mm_add_epi32(a, b); }
    static __m128i sub(__m128i a, __m128i b) { return _mm_sub_epi32(a, b); }
    static __m128i sra(__m128i a, int n) { return _mm_srai_epi32(a, n); }
    static __m128i set1(int32_t v) { return _mm_set1_epi32(v); }
};

template <class L>
inline V3 fwd_vec(Xf xf, __m128i b, __m128i g, __m128i r) {
    if (xf == Xf::YCoCg) {
        const __m128i two = L::set1(2), g2 = L::add(g, g), rb = L::add(r, b);
        return {L::sra(L::add(L::add(rb, g2), two), 2), L::sra(L::add(L::sub(r, b), L::set1(1)), 1),
                L::sra(L::add(L::sub(g2, rb), two), 2)};
    }
    const __m128i co = L::sub(r, b), t = L::add(b, L::sra(co, 1));
    const __m128i cg = L::sub(g, t);
    return {L::add(t, L::sra(cg, 1)), co, cg};
}
template <class L>
inline V3 inv_vec(Xf xf, __m128i y, __m128i co, __m128i cg) {
    if (xf == Xf::YCoCg) {
        const __m128i t = L::sub(y, cg);
        return {L::sub(t, co), L::add(y, cg), L::add(t, co)};
    }
    const __m128i t = L::sub(y, L::sra(cg, 1)), g = L::add(cg, t);
    const __m128i b = L::sub(t, L::sra(co, 1));
    return {b, g, L::add(b, co)};
}

// The low 16 bits of the 32-bit lanes of lo (pixels 0..3) and hi (4..7).
inline __m128i low16(__m128i lo, __m128i hi) {
    const __m128i m = _mm_setr_epi8(0, 1, 4, 5, 8, 9, 12, 13, -128, -128, -128, -128, -128, -128, -128, -128);
    return _mm_unpacklo_epi64(_mm_shuffle_epi8(lo, m), _mm_shuffle_epi8(hi, m));
}

template <bool Stream>
inline void put(void* p, __m128i v) {
    if constexpr (Stream) _mm_stream_si128(static_cast<__m128i*>(p), v);
    else storeu(p, v);
}

// ---------------------------------------------------------------- forward rows
// S: source element (uint8_t or int16_t), C: 3 or 4, D: plane element.
template <class S, int C, class D, Xf X>
struct Forward {
    // 16s YCoCg computes in 32 bits and saturates; the 16s32s forms are 32-bit.
    static constexpr bool k32 = sizeof(D) == 4 || (std::is_same_v<S, int16_t> && X == Xf::YCoCg);

    static void pixel(const S* s, D* y, D* co, D* cg) {
        const int32_t b = load_elem<S>(s), g = load_elem<S>(s + 1), r = load_elem<S>(s + 2);
        Ycc o;
        if constexpr (std::is_same_v<S, int16_t> && std::is_same_v<D, int16_t> && X == Xf::Rev)
            o = fwd_rev16(int16_t(b), int16_t(g), int16_t(r));
        else
            o = fwd_exact(X, b, g, r);
        if constexpr (std::is_same_v<S, int16_t> && std::is_same_v<D, int16_t> && X == Xf::YCoCg)
            o = {sat16(o.y), sat16(o.co), sat16(o.cg)};
        store_elem<D>(y, D(o.y));
        store_elem<D>(co, D(o.co));
        store_elem<D>(cg, D(o.cg));
    }

    template <bool Stream>
    static void block8(const S* s, D* y, D* co, D* cg) {
        __m128i in[vectors(8 * C * sizeof(S))], ch[3];
        load_exact<8 * C * sizeof(S)>(s, in);
        gather3<sizeof(S), C, 2, false>(in, ch);
        if constexpr (!k32) {
            const V3 o = fwd_vec<Lanes16>(X, ch[0], ch[1], ch[2]);
            storeu(y, o.a);
            storeu(co, o.b);
            storeu(cg, o.c);
        } else {
            const auto hi = [](__m128i v) { return _mm_cvtepi16_epi32(_mm_srli_si128(v, 8)); };
            const V3 lo = fwd_vec<Lanes32>(X, _mm_cvtepi16_epi32(ch[0]), _mm_cvtepi16_epi32(ch[1]), _mm_cvtepi16_epi32(ch[2]));
            const V3 up = fwd_vec<Lanes32>(X, hi(ch[0]), hi(ch[1]), hi(ch[2]));
            if constexpr (sizeof(D) == 2) {
                storeu(y, _mm_packs_epi32(lo.a, up.a));
                storeu(co, _mm_packs_epi32(lo.b, up.b));
                storeu(cg, _mm_packs_epi32(lo.c, up.c));
            } else {
                put<Stream>(y, lo.a), put<Stream>(y + 4, up.a);
                put<Stream>(co, lo.b), put<Stream>(co + 4, up.b);
                put<Stream>(cg, lo.c), put<Stream>(cg + 4, up.c);
            }
        }
    }

    // Returns whether the row was streamed (only when `stream`).
    static bool row(const S* s, D* y, D* co, D* cg, int width, bool stream) {
        if constexpr (sizeof(D) == 4) {
            if (stream && (width & 7) == 0 && aligned16(s) && aligned16(y) && aligned16(co) && aligned16(cg)) {
                for (int x = 0; x < width; x += 8) block8<true>(s + x * C, y + x, co + x, cg + x);
                return true;
            }
        }
        int x = 0;
        for (; x + 8 <= width; x += 8) block8<false>(s + x * C, y + x, co + x, cg + x);
        for (; x < width; ++x) pixel(s + x * C, y + x, co + x, cg + x);
        return false;
    }
};

// ---------------------------------------------------------------- inverse rows
// P: plane element (int16_t or int32_t), D: pixel element (uint8_t or int16_t).
template <class P, class D, int C, Xf X>
struct Inverse {
    static void pixel(const P* y, const P* co, const P* cg, D* d, D alpha) {
        Bgr o;
        if constexpr (sizeof(P) == 2) o = inv16(X, load_elem<P>(y), load_elem<P>(co), load_elem<P>(cg));
        else o = inv32(X, load_elem<P>(y), load_elem<P>(co), load_elem<P>(cg));
        const int32_t v[3] = {o.b, o.g, o.r};
        for (int k = 0; k < 3; ++k) {
            if constexpr (sizeof(D) == 1) store_elem<D>(d + k, sat8(int16_t(v[k])));
            else store_elem<D>(d + k, D(v[k]));
        }
        if constexpr (C == 4) store_elem<D>(d + 3, alpha);
    }

    // Y, Co, Cg of 8 pixels as signed 16-bit lanes of B, G, R.
    static V3 bgr16(const P* y, const P* co, const P* cg) {
        if constexpr (sizeof(P) == 2) return inv_vec<Lanes16>(X, loadu(y), loadu(co), loadu(cg));
        else if constexpr (X == Xf::YCoCg)  // sums only: the low 16 bits of the inputs decide
            return inv_vec<Lanes16>(X, low16(loadu(y), loadu(y + 4)), low16(loadu(co), loadu(co + 4)),
                             low16(loadu(cg), loadu(cg + 4)));
        else {
            const V3 lo = inv_vec<Lanes32>(X, loadu(y), loadu(co), loadu(cg));
            const V3 hi = inv_vec<Lanes32>(X, loadu(y + 4), loadu(co + 4), loadu(cg + 4));
            return {low16(lo.a, hi.a), low16(lo.b, hi.b), low16(lo.c, hi.c)};
        }
    }

    template <bool Stream>
    static void block8(const P* y, const P* co, const P* cg, D* d, __m128i a) {
        const V3 o = bgr16(y, co, cg);
        if constexpr (sizeof(D) == 1) {
            const __m128i ch[4] = {_mm_packus_epi16(o.a, o.a), _mm_packus_epi16(o.b, o.b),
                                   _mm_packus_epi16(o.c, o.c), a};
            __m128i out[vectors(8 * C)];
            scatter<1, C, 1>(ch, out);
            store_exact<8 * C>(d, out);
        } else {
            const __m128i ch[4] = {o.a, o.b, o.c, a};
            __m128i out[vectors(16 * C)];
            scatter<2, C, 2>(ch, out);
            if constexpr (Stream)
                for (int v = 0; v < C; ++v) _mm_stream_si128(reinterpret_cast<__m128i*>(d) + v, out[v]);
            else
                store_exact<16 * C>(d, out);
        }
    }

    static bool row(const P* y, const P* co, const P* cg, D* d, int width, D alpha, bool stream) {
        const __m128i a = sizeof(D) == 1 ? _mm_set1_epi8(char(alpha)) : _mm_set1_epi16(int16_t(alpha));
        if constexpr (sizeof(P) == 4) {
            if (stream && (width & 7) == 0 && aligned16(d) && aligned16(y) && aligned16(co) && aligned16(cg)) {
                for (int x = 0; x < width; x += 8) block8<true>(y + x, co + x, cg + x, d + x * C, a);
                return true;
            }
        }
        int x = 0;
        for (; x + 8 <= width; x += 8) block8<false>(y + x, co + x, cg + x, d + x * C, a);
        for (; x < width; ++x) pixel(y + x, co + x, cg + x, d + x * C, alpha);
        return false;
    }
};

// ---------------------------------------------------------------- exports
enum class Size { Checked, Unchecked };

template <class S, int C, class D, Xf X, Size Z>
Status forward(const S* src, int srcStep, D* const dst[3], int dstStep, ImageSize roi) {
    if (dst == nullptr || src == nullptr || any_plane_null<3>(dst)) return StatusNullPointer;
    if (size_below(roi, 1, 1)) return Z == Size::Checked ? StatusSizeError : StatusOk;
    bool streamed = false;
    const bool stream = streams(3 * int64_t(sizeof(D)) * roi.width * roi.height);
    drive(
        roi.height,
        [&](const S* s, D* y, D* co, D* cg, int w) { streamed |= Forward<S, C, D, X>::row(s, y, co, cg, w, stream); },
        roi.width, rows(src, srcStep), rows(dst[0], dstStep), rows(dst[1], dstStep), rows(dst[2], dstStep));
    if (streamed) _mm_sfence();
    return StatusOk;
}

template <class P, class D, int C, Xf X, Size Z>
Status inverse(const P* const src[3], int srcStep, D* dst, int dstStep, ImageSize roi, D alpha) {
    if (src == nullptr || dst == nullptr || any_plane_null<3>(src)) return StatusNullPointer;
    if (size_below(roi, 1, 1)) return Z == Size::Checked ? StatusSizeError : StatusOk;
    bool streamed = false;
    const bool stream = streams(C * int64_t(sizeof(D)) * roi.width * roi.height);
    drive(
        roi.height,
        [&](const P* y, const P* co, const P* cg, D* d, int w) {
            streamed |= Inverse<P, D, C, X>::row(y, co, cg, d, w, alpha, stream);
        },
        roi.width, rows(src[0], srcStep), rows(src[1], srcStep), rows(src[2], srcStep), rows(dst, dstStep));
    if (streamed) _mm_sfence();
    return StatusOk;
}

// Three channels: no alpha argument.
template <class P, class D, Xf X, Size Z>
Status inverse3(const P* const src[3], int srcStep, D* dst, int dstStep, ImageSize roi) {
    return inverse<P, D, 3, X, Z>(src, srcStep, dst, dstStep, roi, D{});
}

}  // namespace

#include "bind/gray_twist/exports_ycocg.inc"

}  // namespace kvr::gray
