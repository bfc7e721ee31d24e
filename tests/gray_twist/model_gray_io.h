// Typed access to the harness's byte planes for the gray and YCoCg tests, and
// the element-aligned layouts the typed forms are swept over.
#pragma once

#include "support/harness.h"

#include <cstring>
#include <vector>

namespace gio {

template <class T>
T get(const kvt::Plane& p, int y, int i) {
    T v;
    std::memcpy(&v, p.row(y) + size_t(i) * sizeof(T), sizeof v);
    return v;
}
template <class T>
void put(kvt::Plane& p, int y, int i, T v) {
    std::memcpy(p.row(y) + size_t(i) * sizeof(T), &v, sizeof v);
}
template <class T>
std::vector<T> row(const kvt::Plane& p, int y, int n) {
    std::vector<T> v(n);
    std::memcpy(v.data(), p.row(y), size_t(n) * sizeof(T));
    return v;
}

// Layouts whose steps are whole elements of `elem` bytes: tight, padded with an
// element-aligned odd offset, a 16-byte-aligned padded one, negative, page end.
inline std::vector<kvt::Layout> layouts(int elem) {
    return {{0, 0, false, false},
            {3 * elem, elem, false, false},
            {16, 0, false, false},
            {elem, 16 - elem, true, false},
            {0, 0, false, true},
            {2 * elem, 0, true, true}};
}

}  // namespace gio
