// The bits of a float or double and back.
#pragma once

#include <bit>
#include <cstdint>

namespace kvr::vm {

constexpr uint32_t fbits(float f) { return std::bit_cast<uint32_t>(f); }
constexpr float bitsf(uint32_t u) { return std::bit_cast<float>(u); }
constexpr uint64_t dbits(double d) { return std::bit_cast<uint64_t>(d); }
constexpr double bitsd(uint64_t u) { return std::bit_cast<double>(u); }

}  // namespace kvr::vm
