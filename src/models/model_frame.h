// The colour-model frame: the export shell (checks, step conversion), the row
// driver, element access without alignment, and the kernel declarations.
//
// Every model conversion has the signature (src, srcStep, dst, dstStep, roi) and
// one row kernel (src row, dst row, width, channels). An export is one line of
// its exports_models*.def, the name and its implementation:
//     kvriRGBToXYZ_16u_AC4R  shell<q4_innerRGBToXYZ_16u_C3R, 4>
// A conversion that needs another driver (a flag, byte steps) passes it with
// shell_with<driver, channels, StepUnit>.
//
// Each model declares its row kernels in a header of its own (models/kernels_<model>.h);
// the row templates for 8-bit, 16-bit and float pixels are in lanes8.h and lanes_wide.h.
#pragma once

#include "frame/base.h"
#include "frame/checks.h"
#include "frame/layout.h"

#include <cstring>

namespace kvr::models {

// How an export turns its byte steps into row distances.
enum class StepUnit {
    Elements,  // byte step >> log2(element size): rounded down to whole elements
    Bytes,     // the byte step unchanged (rows addressed by bytes)
};

// Row distance in bytes for an element type.
template <class T, StepUnit U = StepUnit::Elements>
constexpr ptrdiff_t row_step(int step) {
    if constexpr (U == StepUnit::Bytes || sizeof(T) == 1) {
        return step;
    } else {
        constexpr int shift = sizeof(T) == 2 ? 1 : 2;
        static_assert(sizeof(T) == 2 || sizeof(T) == 4);
        return ptrdiff_t(step >> shift) * ptrdiff_t(sizeof(T));
    }
}

// A row kernel: src row, dst row, width, channel count (3 or 4); a kernel of one
// fixed layout takes no channel count.
template <class T>
using RowFn = void(const T* src, T* dst, int width, int channels);
template <class T>
using FixedRowFn = void(const T* src, T* dst, int width);
template <class T>
using RowKernel = RowFn<T>*;

// The plain driver: rows 0..height-1 in order, each row one kernel call.
template <class T, RowKernel<T> K>
void rows(const T* src, ptrdiff_t srcStep, T* dst, ptrdiff_t dstStep, ImageSize roi, int channels) {
    for (ptrdiff_t y = 0; y < roi.height; ++y) K(row_at(src, srcStep, y), row_at(dst, dstStep, y), roi.width, channels);
}

template <class T>
using Driver = void (*)(const T*, ptrdiff_t, T*, ptrdiff_t, ImageSize, int);

// The export shell: pSrc, then pDst, then width, then height; steps untested.
template <auto D, int Channels, StepUnit U = StepUnit::Elements, class T>
inline Status shell_with(const T* src, int srcStep, T* dst, int dstStep, ImageSize roi) {
    static_assert(Channels == 3 || Channels == 4);
    const Status st = check_ptrs_size(roi, 1, 1, src, dst);
    if (st != StatusOk) return st;
    D(src, row_step<T, U>(srcStep), dst, row_step<T, U>(dstStep), roi, Channels);
    return StatusOk;
}

template <auto K, int Channels, class T>
inline Status shell(const T* src, int srcStep, T* dst, int dstStep, ImageSize roi) {
    return shell_with<rows<T, K>, Channels>(src, srcStep, dst, dstStep, roi);
}

// Elements read and written without assuming their alignment.
template <class T>
inline T ld(const T* p) {
    T v;
    std::memcpy(&v, p, sizeof(T));
    return v;
}
template <class T>
inline void st(T* p, T v) {
    std::memcpy(p, &v, sizeof(T));
}

// The 16s codes are the 16u codes minus 32768.
inline int u16_of(s16 v) { return int(v) + 32768; }
inline int u16_of(u16 v) { return v; }
template <class T>
inline T code_of(int u) {
    if constexpr (std::is_same_v<T, s16>) return s16(u - 32768);
    else return T(u);
}

// A function as a callable type of its own, so that a row template taking it
// inlines the call instead of going through a pointer.
template <auto F>
constexpr auto fn = [](const auto&... a) { return F(a...); };

// Calls f with the order flag as a compile-time constant (std::true_type for
// B, G, R, when bgr is nonzero).
template <class F>
inline void by_order(int bgr, F f) {
    if (bgr) f(std::true_type{});
    else f(std::false_type{});
}

constexpr int clamp_int(int v, int lo, int hi) { return v < lo ? lo : (v > hi ? hi : v); }
// A 16-bit code limited to 0..65535, kept as an int.
using kvr::sat_u16;

}  // namespace kvr::models

// Element types and shapes of the kernel declarations.
using kvr::s16;
using kvr::u16;
using kvr::u8;
using kvr::models::FixedRowFn;
using kvr::models::RowFn;
