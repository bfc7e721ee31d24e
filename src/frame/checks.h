// Argument checks shared by every family. Each helper returns the first failing
// status in its documented order, or StatusOk.
#pragma once

#include "frame/base.h"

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

}  // namespace kvr
