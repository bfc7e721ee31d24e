// Tables of the cube-root, reciprocal cube-root and two-thirds power kernels,
// built at compile time from their defining rules.
#pragma once

#include "vmath/vm_bits.h"

#include <array>
#include <cstddef>
#include <cstdint>

namespace kvr::vm::cbrt {

// c_j = 1 + (2j + 1)/64 = (65 + 2j)/64, the midpoint of the j-th 32nd of [1, 2).
constexpr int c_num(int j) { return 65 + 2 * j; }

// A positive normal float as M / 2^s with M its 24-bit integer significand.
struct Exact {
    __int128 M;
    int s;
};
constexpr Exact exact(float f) {
    const uint32_t b = fbits(f);
    return {__int128((b & 0x007FFFFF) | 0x00800000), 150 - int(b >> 23)};
}
// f^3 <= num / den, exactly (den > 0; both small positive integers).
constexpr bool cube_at_most(float f, __int128 num, __int128 den) {
    const Exact e = exact(f);
    return e.M * e.M * e.M * den <= (num << (3 * e.s));
}
// The largest float whose cube is at most num / den, from a nearby start.
constexpr float cbrt_down(long double start, __int128 num, __int128 den) {
    float f = float(start);
    while (!cube_at_most(f, num, den)) f = bitsf(fbits(f) - 1);
    while (cube_at_most(bitsf(fbits(f) + 1), num, den)) f = bitsf(fbits(f) + 1);
    return f;
}

struct Pair {
    float hi, lo;
};

struct Tables {
    float N[32];      // -1/c_j, nearest
    float C[96];      // cbrt(2^r c_j), toward zero
    float L[96];      // cbrt(2^r c_j) - C, nearest
    float D[96];      // (2^r c_j)^(-1/3), toward zero
    float Dl[96];     // (2^r c_j)^(-1/3) - D, nearest
};
constexpr Tables make_tables() {
    Tables t{};
    for (int j = 0; j < 32; ++j) {
        t.N[j] = -64.0f / float(c_num(j));
        for (int r = 0; r < 3; ++r) {
            const int k = 32 * r + j;
            const long double v = (long double)c_num(j) * (1 << r) / 64.0L;  // 2^r c_j, exact
            const long double cr = __builtin_cbrtl(v);
            t.C[k] = cbrt_down(cr, __int128(c_num(j)) << r, 64);
            t.L[k] = float(cr - t.C[k]);
            const long double ir = 1.0L / cr;
            t.D[k] = cbrt_down(ir, 64, __int128(c_num(j)) << r);
            t.Dl[k] = float(ir - t.D[k]);
        }
    }
    return t;
}
inline constexpr Tables kTab = make_tables();
static_assert(fbits(kTab.N[0]) == 0xBF7C0FC1 && fbits(kTab.N[1]) == 0xBF74898D && fbits(kTab.N[31]) == 0xBF010204);
static_assert(fbits(kTab.C[0]) == 0x3F80A9C9 && kTab.C[30] == 1.25f && fbits(kTab.C[32]) == 0x3FA21B02);
static_assert(fbits(kTab.C[64]) == 0x3FCC3D79 && fbits(kTab.C[95]) == 0x3FFF54E3);
static_assert(fbits(kTab.L[0]) == 0x32075326 && kTab.L[30] == 0.0f);
static_assert(fbits(kTab.D[0]) == 0x3F7EAE2D && fbits(kTab.D[30]) == 0x3F4CCCCC && fbits(kTab.D[32]) == 0x3F4A23D4);
static_assert(fbits(kTab.D[64]) == 0x3F207047 && fbits(kTab.D[95]) == 0x3F0055C7 && fbits(kTab.Dl[0]) == 0x3378220F);

// The values one lane reads, side by side, so that four lanes take four loads:
// N_j, the table value and its remainder for k = 32 r + j.
struct alignas(16) Row {
    float n, hi, lo, pad;
};
constexpr std::array<Row, 96> make_rows(bool inv) {
    std::array<Row, 96> t{};
    for (int k = 0; k < 96; ++k)
        t[std::size_t(k)] = {kTab.N[k % 32], inv ? kTab.D[k] : kTab.C[k], inv ? kTab.Dl[k] : kTab.L[k], 0.0f};
    return t;
}
inline constexpr std::array<Row, 96> kCbrtRows = make_rows(false), kInvCbrtRows = make_rows(true);

}  // namespace kvr::vm::cbrt
