// Internal base of every kvrcc source: the public records, the implementation
// linkage, row addressing and the saturation table.
#pragma once

#include <kvrcc.h>
#include <kvrcc_impl.h>  // generated: q4_<name> has the type of <name>

#include <cstddef>
#include <array>
#include <cstdint>
#include <type_traits>

// Implementations and internal entry points: C names, visible only inside the library.
#define KVR_IMPL extern "C" __attribute__((visibility("hidden")))

namespace kvr {

using u8 = uint8_t;
using u16 = uint16_t;
using u32 = uint32_t;
using s16 = int16_t;
using s32 = int32_t;
using s64 = int64_t;

// Address of row y of an image: base plus the 64-bit signed product y * step.
template <class T>
inline T* row_at(T* base, ptrdiff_t step, ptrdiff_t y) {
    using B = std::conditional_t<std::is_const_v<T>, const char, char>;
    return reinterpret_cast<T*>(reinterpret_cast<B*>(base) + y * step);
}

}  // namespace kvr

// The shared saturation table: 370 zeros, the values 0..255, 374 bytes of 255.
// CHOP_ARRAY points at its zero entry, so CHOP_ARRAY[v] is v clamped to 0..255
// for every v from -370 to 629.
extern "C" __attribute__((visibility("hidden"))) const std::array<uint8_t, 1000> chop;
extern "C" __attribute__((visibility("hidden"))) const uint8_t* const CHOP_ARRAY;

namespace kvr {
// The same table read at its entry 498 (the entry holding 128): CHOP128[v] is
// v + 128 clamped to 0..255 for v from -498 to 501.
inline const uint8_t* chop128() { return chop.data() + 498; }
}  // namespace kvr
