// Gamma correction and tone mapping: the curve tables and the row kernels of
// the table forms.
#pragma once

#include "frame/base.h"
#include "gamma/gamma_curve.h"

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

// Float gamma block size: values per call of the power kernel.
inline constexpr int kBlock = 384;

}  // namespace kvr::gamma
