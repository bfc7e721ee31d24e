// Typed access to the harness's byte planes for the gray and YCoCg tests, the
// element-aligned layouts the typed forms are swept over, and the status rows of
// the one-source, one-destination exports.
#pragma once

#include "support/harness.h"

#include <cstring>
#include <vector>

namespace tgray {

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

// The status rows of an export on one source and one destination that checks
// its pointers before the size: call(src, dst, size), valid at size ok.
template <class Call>
void add_ptrs_then_size(std::vector<kvt::StatusCase>& cases, const std::string& name, uint8_t* src, uint8_t* dst,
                        ImageSize ok, Call call) {
    const ImageSize noWidth{0, ok.height}, negHeight{ok.width, -5}, noHeight{ok.width, 0};
    cases.push_back({name + " ok", [=] { return call(src, dst, ok); }, StatusOk});
    cases.push_back({name + " null src", [=] { return call(nullptr, dst, ok); }, StatusNullPointer});
    cases.push_back({name + " null dst", [=] { return call(src, nullptr, ok); }, StatusNullPointer});
    cases.push_back({name + " width 0", [=] { return call(src, dst, noWidth); }, StatusSizeError});
    cases.push_back({name + " height -5", [=] { return call(src, dst, negHeight); }, StatusSizeError});
    cases.push_back({name + " null src and width 0", [=] { return call(nullptr, dst, noWidth); }, StatusNullPointer});
    cases.push_back({name + " null dst and height 0", [=] { return call(src, nullptr, noHeight); }, StatusNullPointer});
}

}  // namespace tgray

#include <sys/mman.h>

namespace tgray {

// A reserved 3.25 GiB span of address space of which only the touched pages are
// ever backed: rows 1.5 GiB apart put row 2 beyond 2^31 bytes from row 0, so a
// row offset formed in 32 bits would miss it.
struct WideSpan {
    static constexpr size_t kSize = size_t(13) << 28;
    static constexpr int kStep = 3 << 29;  // 1.5 GiB, a valid 32-bit step
    uint8_t* base = nullptr;
    WideSpan() {
        void* m = mmap(nullptr, kSize, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
        if (m != MAP_FAILED) base = static_cast<uint8_t*>(m);
    }
    ~WideSpan() {
        if (base) munmap(base, kSize);
    }
    WideSpan(const WideSpan&) = delete;
    WideSpan& operator=(const WideSpan&) = delete;
    uint8_t* row(int y) const { return base + size_t(y) * size_t(kStep); }
};

}  // namespace tgray
