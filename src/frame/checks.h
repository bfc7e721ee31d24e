// Argument checks shared by every family. Each helper returns the first failing
// status in its documented order, or StatusOk.
#pragma once

#include "frame/base.h"

#include <initializer_list>

namespace kvr {

template <class... P>
constexpr bool any_null(const P*... p) {
    return ((p == nullptr) || ...);
}

constexpr bool size_below(ImageSize s, int minW, int minH) { return s.width < minW || s.height < minH; }

// Pointers first, then the size.
template <class... P>
inline Status check_ptrs_size(ImageSize roi, int minW, int minH, const P*... p) {
    if (any_null(p...)) return StatusNullPointer;
    if (size_below(roi, minW, minH)) return StatusSizeError;
    return StatusOk;
}

// The size first, then the pointers.
template <class... P>
inline Status check_size_ptrs(ImageSize roi, int minW, int minH, const P*... p) {
    if (size_below(roi, minW, minH)) return StatusSizeError;
    if (any_null(p...)) return StatusNullPointer;
    return StatusOk;
}

// Every plane pointer of an N-plane array (the array itself checked by the caller).
template <int N, class T>
constexpr bool any_plane_null(T* const* planes) {
    for (int i = 0; i < N; ++i)
        if (planes[i] == nullptr) return true;
    return false;
}

// ---------------------------------------------------------------------------
// One rule per check order. A call's arguments fall into the outer pointers
// (images, plane-pointer arrays, step arrays), the size, the planes of its
// plane-pointer arrays, and pointers tested last; a rule says the minimum size and
// whether the planes are tested with the outer pointers or after the size.

enum class PlanesAt : uint8_t { WithPointers, AfterSize };
struct CheckRule {
    int minW, minH;
    PlanesAt planes;
};

// The n plane pointers of one plane-pointer array.
struct PlaneList {
    const void* const* p;
    int n;
};
template <class T>
PlaneList planes(T* const* p, int n) {
    return {reinterpret_cast<const void* const*>(p), n};
}

// The orders in use.
inline constexpr CheckRule kPtrsSizePlanes{1, 1, PlanesAt::AfterSize};     // pointers, size, planes
inline constexpr CheckRule kPtrsSizePlanes2x2{2, 2, PlanesAt::AfterSize};  // the same, at least 2 x 2
inline constexpr CheckRule kPtrsPlanesSize{1, 1, PlanesAt::WithPointers};  // pointers and planes, size
inline constexpr CheckRule kPtrsPlanesSize2x2{2, 2, PlanesAt::WithPointers};
inline constexpr CheckRule kPtrsPlanesSize4x1{4, 1, PlanesAt::WithPointers};  // 4:1:1: width at least 4
inline constexpr CheckRule kPtrsPlanesSize2x4{2, 4, PlanesAt::WithPointers};  // interlaced 4:2:0: 2 x 4

// StatusNullPointer for a null outer pointer; then, by the rule, a null plane
// before or after StatusSizeError for a size below the minimum; then
// StatusNullPointer for a null pointer of `late`.
inline Status check(const CheckRule& rule, ImageSize roi, std::initializer_list<const void*> ptrs,
                    std::initializer_list<PlaneList> lists = {}, std::initializer_list<const void*> late = {}) {
    auto planeNull = [&] {
        for (const PlaneList& l : lists)
            for (int i = 0; i < l.n; ++i)
                if (l.p[i] == nullptr) return true;
        return false;
    };
    for (const void* p : ptrs)
        if (p == nullptr) return StatusNullPointer;
    if (rule.planes == PlanesAt::WithPointers && planeNull()) return StatusNullPointer;
    if (size_below(roi, rule.minW, rule.minH)) return StatusSizeError;
    if (rule.planes == PlanesAt::AfterSize && planeNull()) return StatusNullPointer;
    for (const void* p : late)
        if (p == nullptr) return StatusNullPointer;
    return StatusOk;
}

// ---------------------------------------------------------------------------
// The status after a conversion that leaves part of an odd-sized region unwritten.

// 4:2:0: an odd width or height (the last column or row is not converted).
constexpr Status odd420_status(ImageSize roi) { return ((roi.width | roi.height) & 1) ? WarningOddSize : StatusOk; }
// 4:1:1: a width that is not a multiple of 4.
constexpr Status odd411_status(ImageSize roi) { return roi.width % 4 ? WarningOddSize : StatusOk; }
// Interlaced 4:2:0: an odd width or a height that is not a multiple of 4.
constexpr Status odd_interlaced_status(ImageSize roi) {
    return ((roi.width & 1) || (roi.height & 3)) ? WarningOddSize : StatusOk;
}

}  // namespace kvr
