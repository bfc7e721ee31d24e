// Image plumbing of the YCbCr-to-RGB tests: guarded source and destination
// planes, the expected destination built by the reference model, and the
// geometry sweep (widths, heights, layouts).
#pragma once

#include "support/harness.h"
#include "yuv/model_ycbcr601_inv.h"

#include <algorithm>
#include <functional>
#include <string>

namespace myci {

// Destination kinds: interleaved 3 or 4 bytes (alpha written or byte 3 kept), or planes R, G, B.
struct DstKind {
    int bytes;  // 3, 4, or 1 for planes
    bool bgr;
    bool alpha;  // 4-byte pixels: write alpha (else keep byte 3)
};
inline constexpr DstKind kRGB3{3, false, false}, kBGR3{3, true, false}, kRGBA{4, false, true}, kBGRA{4, true, true},
    kRGBx{4, false, false}, kPlanesRGB{1, false, false};

// Guarded destination and its expected contents (rows concatenated per plane).
struct Dest {
    DstKind kind;
    int width;
    int alpha;
    kvt::Planes img;
    std::vector<std::vector<uint8_t>> want;

    Dest(DstKind k, int w, int h, const kvt::Layout& lay, std::mt19937& rng, int alphaValue)
        : kind(k), width(w), alpha(alphaValue) {
        const int planes = k.bytes == 1 ? 3 : 1;
        for (int i = 0; i < planes; ++i) {
            img.add(w * (k.bytes == 1 ? 1 : k.bytes), h, lay);
            img.p.back().fill_random(rng);
            want.push_back(img.p.back().bytes());
        }
    }
    void set(int x, int y, Rgb c) {
        if (kind.bytes == 1) {
            const size_t i = size_t(y) * width + x;
            want[0][i] = uint8_t(c.r);
            want[1][i] = uint8_t(c.g);
            want[2][i] = uint8_t(c.b);
            return;
        }
        put(want[0], Dst{kind.bytes, kind.bgr, kind.alpha ? alpha : -1}, width, x, y, c);
    }
    uint8_t* ptr() { return img.ptrs[0]; }
    int step() const { return img.steps[0]; }
    ::testing::AssertionResult check() const {
        for (size_t i = 0; i < want.size(); ++i) {
            if (auto r = kvt::plane_equals(img.p[i], want[i]); !r) return r << " (destination plane " << i << ")";
        }
        return img.guards_intact();
    }
    ::testing::AssertionResult untouched() const {
        for (size_t i = 0; i < want.size(); ++i)
            if (auto r = kvt::same_bytes(img.p[i].bytes(), want[i]); !r) return r << " (plane " << i << ")";
        return img.guards_intact();
    }
};

// Random source planes of the given row sizes; `dense[i]` holds plane i's bytes.
struct Source {
    kvt::Planes img;
    std::vector<std::vector<uint8_t>> dense;
    std::vector<int> rowBytes;
    Source(std::initializer_list<std::pair<int, int>> planes, const kvt::Layout& lay, std::mt19937& rng) {
        for (auto [bytes, rows] : planes) {
            // A plane of no samples still gets one byte so that its pointer is valid.
            img.add(std::max(bytes, 1), std::max(rows, 1), lay);
            img.p.back().fill_random(rng);
            dense.push_back(img.p.back().bytes());
            rowBytes.push_back(std::max(bytes, 1));
        }
    }
    int at(int plane, int x, int y) const { return dense[size_t(plane)][size_t(y) * rowBytes[size_t(plane)] + x]; }
    const uint8_t* const* ptrs() const { return img.cptrs(); }
    const int* steps() const { return img.steps.data(); }
};

struct Geometry {
    int w, h;
    kvt::Layout layout;
};

// Widths 1..70 and a few wide ones, each at a height from the standard list, over
// every standard layout; heights 1..7 in full at a handful of widths.
inline std::vector<Geometry> geometries(int minWidth = 1) {
    std::vector<int> ws;
    for (int w = std::max(1, minWidth); w <= 70; ++w) ws.push_back(w);
    for (int w : {95, 127, 128, 129, 200, 257}) ws.push_back(w);
    std::vector<Geometry> g;
    const auto& lays = kvt::standard_layouts();
    for (size_t li = 0; li < lays.size(); ++li) {
        for (size_t i = 0; i < ws.size(); ++i)
            g.push_back({ws[i], kvt::kHeights[(i + li) % kvt::kHeights.size()], lays[li]});
        for (int w : {std::max(minWidth, 1), 17, 33})
            for (int h : kvt::kHeights) g.push_back({w, h, lays[li]});
    }
    return g;
}

inline std::string describe(const Geometry& g) {
    return std::to_string(g.w) + "x" + std::to_string(g.h) + " " + g.layout.name();
}

}  // namespace myci
