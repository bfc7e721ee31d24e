// The four curve tables, generated at compile time from the rule in gamma_curve.h.
#include "gamma/gamma.h"

namespace kvr::gamma {

constexpr std::array<uint8_t, 256> tableFwd8u = curve_table<uint8_t, 255>(Curve::Forward);
constexpr std::array<uint8_t, 256> tableInv8u = curve_table<uint8_t, 255>(Curve::Inverse);
constexpr std::array<uint16_t, 65536> tableFwd16u = curve_table<uint16_t, 65535>(Curve::Forward);
constexpr std::array<uint16_t, 65536> tableInv16u = curve_table<uint16_t, 65535>(Curve::Inverse);

// Entries that pin the rule: segment ends, ties that the float step sends up,
// and the step down of the inverse curve.
static_assert(tableFwd8u[0] == 0 && tableFwd8u[1] == 4 && tableFwd8u[3] == 14 && tableFwd8u[4] == 18 &&
              tableFwd8u[5] == 23 && tableFwd8u[7] == 30 && tableFwd8u[251] == 253 && tableFwd8u[255] == 255);
static_assert(tableInv8u[3] == 1 && tableInv8u[20] == 4 && tableInv8u[21] == 5 && tableInv8u[251] == 247 &&
              tableInv8u[255] == 255);
static_assert(tableFwd16u[7] == 32 && tableFwd16u[41] == 184 && tableFwd16u[1179] == 5306 &&
              tableFwd16u[1180] == 5326 && tableFwd16u[17474] == 33244 && tableFwd16u[65535] == 65535);
static_assert(tableInv16u[5321] == 1182 && tableInv16u[5322] == 1179 && tableInv16u[12009] == 3196 &&
              tableInv16u[65535] == 65535);

}  // namespace kvr::gamma
