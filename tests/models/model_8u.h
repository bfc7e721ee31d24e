// Reference models of the 8-bit XYZ and YCC conversions, one function per
// arithmetic form (vector block or single pixel), written from the documented
// formulas with their integers restated here.
#pragma once

#include <array>
#include <cstdint>

namespace mdl {

using P3 = std::array<int, 3>;

// Rounds toward minus infinity, as an arithmetic right shift does, where C++ division rounds
// toward zero: -7 by 4 gives q = -1 with remainder -3, so the result is -2.
inline int floor_div(int64_t a, int64_t b) {  // b > 0
    int64_t q = a / b;
    if ((a % b) != 0 && a < 0) --q;
    return int(q);
}
inline int sat(int v, int lo, int hi) { return v < lo ? lo : v > hi ? hi : v; }

// ---- RGB to XYZ
inline P3 rgb_xyz_block(P3 p) {
    const int r = p[0], g = p[1], b = p[2];
    return {sat(floor_div(13515 * r + 11717 * g + 5912 * b, 32768), 0, 255),
            sat(floor_div(6969 * r + 23434 * g + 2365 * b, 32768), 0, 255),
            sat(floor_div(634 * r + 3906 * g + 31137 * b, 32768), 0, 255)};
}
inline P3 rgb_xyz_pixel(P3 p) {
    const int r = p[0], g = p[1], b = p[2];
    // Only z can pass 255 (277 for white), so x and y need no limit. The y weights add up to
    // 65534, so white gives 254 here but 255 in the block form.
    const int z = floor_div(1267 * r + 7811 * g + 62274 * b, 65536);
    return {floor_div(27030 * r + 23434 * g + 11824 * b, 65536), floor_div(13937 * r + 46868 * g + 4729 * b, 65536),
            z > 255 ? 255 : z};
}

// ---- XYZ to RGB
inline P3 xyz_rgb_block(P3 p) {
    const int x = p[0], y = p[1], z = p[2];
    // Negative weights make the lower limit necessary: y = 255 alone gives -392 for red before the
    // cut.
    return {sat(floor_div(26546 * x - 12591 * y - 4083 * z, 8192), 0, 255),
            sat(floor_div(-7939 * x + 15368 * y + 340 * z, 8192), 0, 255),
            sat(floor_div(456 * x - 1671 * y + 8661 * z, 8192), 0, 255)};
}
inline P3 xyz_rgb_pixel(P3 p) {
    const int x = p[0], y = p[1], z = p[2];
    return {sat(floor_div(212368 * x - 100738 * y - 32671 * z, 65536), 0, 255),
            sat(floor_div(-63521 * x + 122944 * y + 2723 * z, 65536), 0, 255),
            sat(floor_div(3646 * x - 13372 * y + 69291 * z, 65536), 0, 255)};
}

// ---- RGB to YCC
inline P3 rgb_ycc_block(P3 p) {
    const int r = p[0], g = p[1], b = p[2];
    // Each product is floored on its own, which can lose more than flooring the sum: white gives
    // 16316 rather than 16317.
    const int t = floor_div(4898 * r, 256) + floor_div(9617 * g, 256) + floor_div(1867 * b, 256);
    const int y = floor_div(floor_div(int64_t(t) * 2921, 65536), 4);
    // 624 is 4 x 156, added before the last division, so greys land on 156; 548 does the same for
    // 137.
    const int c1 = floor_div(floor_div(int64_t(64 * b - t) * 1789, 65536) + 624, 4);
    const int c2 = floor_div(floor_div(int64_t(64 * r - t) * 2178, 65536) + 548, 4);
    return {sat(y, 0, 255), sat(c1, 0, 255), sat(c2, 0, 255)};
}
inline P3 rgb_ycc_pixel(P3 p) {
    const int r = p[0], g = p[1], b = p[2];
    const int s = 4898 * r + 9617 * g + 1867 * b;
    // No saturation is needed: for codes 0 to 255 the second value stays within 57 to 254 and the
    // third within 41 to 232.
    return {floor_div(int64_t(floor_div(s, 1024)) * 2921, 65536),
            floor_div(int64_t(floor_div(16384 * b - s, 1024)) * 1789, 65536) + 156,
            floor_div(int64_t(floor_div(16384 * r - s, 1024)) * 2178, 65536) + 137};
}

// ---- YCC to RGB
inline P3 ycc_rgb_block(P3 p) {
    const int Y = p[0], C1 = p[1], C2 = p[2];
    // yh, c1 and c2 carry 16 times the output scale; green halves that, hence its division by 8.
    // (181, 156, 137) gives yh = 3933 and 245 in all three channels.
    const int yh = floor_div(5563 * Y, 256);
    const int c1 = floor_div((C1 - 156) * 18168, 512);  // (C1 - 156) x 128 x 18168 / 65536
    const int c2 = floor_div((C2 - 137) * 14921, 512);
    const int r = floor_div(yh + c2, 16), b = floor_div(yh + c1, 16);
    const int g = floor_div(floor_div(yh, 2) + floor_div(-6357 * c1, 65536) + floor_div(-16679 * c2, 65536), 8);
    return {sat(r, 0, 255), sat(g, 0, 255), sat(b, 0, 255)};
}
inline P3 ycc_rgb_pixel(P3 p) {
    const int Y = p[0], C1 = p[1], C2 = p[2];
    // The chroma offsets are folded into the constants: 1022020 = 7460 x 137 and 1417104 = 9084 x
    // 156.
    const int r = floor_div(5564 * Y + 7460 * C2 - 1022020, 4096);
    const int b = floor_div(5564 * Y + 9084 * C1 - 1417104, 4096);
    const int g = floor_div(int64_t(16) * 5564 * Y - int64_t(794) * floor_div(9084 * C1 - 1417104, 256) -
                                int64_t(2084) * floor_div(7460 * C2 - 1022020, 256),
                            65536);
    return {sat(r, 0, 255), sat(g, 0, 255), sat(b, 0, 255)};
}

}  // namespace mdl
