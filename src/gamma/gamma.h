// Gamma correction and tone mapping: the curve tables, the row kernels of the
// table forms, and what the table and float forms share (their layouts, element
// access and argument checks).
#pragma once

#include "frame/base.h"
#include "frame/checks.h"
#include "frame/layout.h"
#include "gamma/gamma_curve.h"

#include <cstring>

namespace kvr::gamma {

// The four tables of the 8- and 16-bit forms, one copy each.
extern const std::array<uint8_t, 256> tableFwd8u;
extern const std::array<uint8_t, 256> tableInv8u;
extern const std::array<uint16_t, 65536> tableFwd16u;
extern const std::array<uint16_t, 65536> tableInv16u;

// Replaces each of n contiguous elements by its table entry (src may be dst).
void lookup_run(const uint8_t* src, uint8_t* dst, ptrdiff_t n, const uint8_t* table);
void lookup_run(const uint16_t* src, uint16_t* dst, ptrdiff_t n, const uint16_t* table);
// Elements 0, 1 and 2 of each of n 4-element pixels; element 3 is not touched.
void lookup_ac4(const uint8_t* src, uint8_t* dst, ptrdiff_t n, const uint8_t* table);
void lookup_ac4(const uint16_t* src, uint16_t* dst, ptrdiff_t n, const uint16_t* table);

// The layouts of the gamma functions: three interleaved channels, four of which
// the fourth is neither read nor written, and three planes.
enum class Layout { C3, AC4, P3 };

// Elements of rows reached through byte steps, which may start at any address:
// the frame's.
using kvr::load_elem;
using kvr::store_elem;

// The argument checks of the gamma functions after their own (the float range):
// the pointers, plane pointers included, then the size, then the steps, which
// must be positive. An in-place call passes its image as both sides.
inline Status check_steps(int srcStep, int dstStep) {
    return srcStep < 1 || dstStep < 1 ? StatusStepError : StatusOk;
}
template <class T>
inline Status check_image(const T* src, int srcStep, const T* dst, int dstStep, ImageSize roi) {
    if (const Status st = check(kPtrsPlanesSize, roi, {src, dst})) return st;
    return check_steps(srcStep, dstStep);
}
template <class T>
inline Status check_planes(const T* const* src, int srcStep, const T* const* dst, int dstStep, ImageSize roi) {
    if (const Status st = check(kPtrsPlanesSize, roi, {src, dst}, {planes(src, 3), planes(dst, 3)})) return st;
    return check_steps(srcStep, dstStep);
}

// Float gamma block size: values per call of the power kernel.
inline constexpr int kBlock = 384;

}  // namespace kvr::gamma
