// The YCbCr-to-RGB tests on the shared sweep runner: a case names its source
// planes, its destination kind, a per-pixel model and the call; the runner makes
// the guarded planes at every width, height and layout, calls, and compares.
// Source and Dest are the two views a case sees: the model reads the source bytes
// and sets expected pixels, the call takes the planes' pointers and steps.
#pragma once

#include "support/runner.h"
#include "yuv/model_ycbcr601_inv.h"

#include <algorithm>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace myci {

// Destination kinds: interleaved 3 or 4 bytes (alpha written or byte 3 kept), or planes R, G, B.
struct DstKind {
    int bytes;  // 3, 4, or 1 for planes
    bool bgr;
    bool alpha;  // 4-byte pixels: write alpha (else keep byte 3)
};
inline constexpr DstKind kRGB3{3, false, false}, kBGR3{3, true, false}, kRGBA{4, false, true}, kBGRA{4, true, true},
    kRGBx{4, false, false}, kPlanesRGB{1, false, false};

// Source planes as (row bytes, rows); a plane of no samples still gets one byte so
// that its pointer is valid.
using PlaneSizes = std::vector<std::pair<int, int>>;
inline std::vector<kvt::PlaneGeom> geoms(const PlaneSizes& planes) {
    std::vector<kvt::PlaneGeom> g;
    for (auto [bytes, rows] : planes) g.push_back({std::max(bytes, 1), std::max(rows, 1)});
    return g;
}
inline std::vector<kvt::PlaneGeom> dst_geoms(const DstKind& k, int w, int h) {
    return std::vector<kvt::PlaneGeom>(k.bytes == 1 ? 3 : 1, {w * (k.bytes == 1 ? 1 : k.bytes), h});
}

// The source: pointers and steps for the call, or each plane's bytes for the model.
struct Source {
    kvt::Planes* img = nullptr;
    const kvt::PlaneBytes* dense = nullptr;
    std::vector<int> rowBytes;

    explicit Source(kvt::Planes& p) : img(&p) {}
    Source(const kvt::PlaneBytes& bytes, const PlaneSizes& planes) : dense(&bytes) {
        for (const auto& g : geoms(planes)) rowBytes.push_back(g.rowBytes);
    }
    int at(int plane, int x, int y) const {
        return (*dense)[size_t(plane)][size_t(y) * size_t(rowBytes[size_t(plane)]) + size_t(x)];
    }
    const uint8_t* row(int plane, int y) const {
        return (*dense)[size_t(plane)].data() + size_t(y) * size_t(rowBytes[size_t(plane)]);
    }
    const uint8_t* const* ptrs() const { return img->cptrs(); }
    const int* steps() const { return img->steps.data(); }
};

// The destination: the planes for the call, or the expected bytes for the model.
struct Dest {
    DstKind kind;
    int width;
    int alpha;
    kvt::Planes* img = nullptr;
    kvt::PlaneBytes* want = nullptr;

    Dest(DstKind k, int w, int a, kvt::Planes& p) : kind(k), width(w), alpha(a), img(&p) {}
    Dest(DstKind k, int w, int a, kvt::PlaneBytes& expected) : kind(k), width(w), alpha(a), want(&expected) {}
    void set(int x, int y, Rgb c) {
        if (kind.bytes == 1) {
            const size_t i = size_t(y) * size_t(width) + size_t(x);
            (*want)[0][i] = uint8_t(c.r);
            (*want)[1][i] = uint8_t(c.g);
            (*want)[2][i] = uint8_t(c.b);
            return;
        }
        put((*want)[0], Dst{kind.bytes, kind.bgr, kind.alpha ? alpha : -1}, width, x, y, c);
    }
    uint8_t* ptr() { return img->ptrs[0]; }
    uint8_t* const* mptrs() { return img->mptrs(); }
    int step() const { return img->steps[0]; }
};

using Call = std::function<Status(const Source&, Dest&, ImageSize, uint8_t alpha)>;

// A function under test: its source planes at w x h, its destination, the model
// (which sets every pixel the function writes) and the call.
struct InvCase {
    std::string name;
    std::function<PlaneSizes(int w, int h)> planes;
    DstKind dst;
    std::function<void(const Source&, Dest&, int w, int h)> model;
    Call call;
    int minWidth = 1;
    bool odd420 = false;  // WarningOddSize for an odd width or height
};

// The alpha value of a run, known to both the call and the model.
inline uint8_t alpha_for(int w, int h) { return uint8_t(w * 37 + h * 11 + 5); }

// Widths 1..70, the runner's wide ones, and two more across a 16-pixel block's edges.
inline const std::vector<int>& inv_widths() {
    static const std::vector<int> v = [] {
        std::vector<int> w = kvt::sweep_widths();
        for (int x : {95, 257}) w.push_back(x);
        return w;
    }();
    return v;
}

// Every width, height and layout of the runner.
inline void sweep(const InvCase& c, uint32_t seed = 0) {
    kvt::RunCase r;
    r.name = c.name;
    r.src = [c](int w, int h) { return geoms(c.planes(w, h)); };
    r.dst = [c](int w, int h) { return dst_geoms(c.dst, w, h); };
    r.call = [c](kvt::Planes& s, kvt::Planes& d, ImageSize roi) {
        const uint8_t a = alpha_for(roi.width, roi.height);
        Source src(s);
        Dest dst(c.dst, roi.width, a, d);
        return c.call(src, dst, roi, a);
    };
    r.model = [c](const kvt::PlaneBytes& s, kvt::PlaneBytes& d, int w, int h, bool) {
        Source src(s, c.planes(w, h));
        Dest dst(c.dst, w, alpha_for(w, h), d);
        c.model(src, dst, w, h);
    };
    r.minW = c.minWidth;
    r.odd420 = c.odd420;
    kvt::sweep_case(r, seed, inv_widths());
}

// Tight planes for a test with chosen inputs, random until the test writes them.
struct Image {
    kvt::Planes s, d;
    DstKind kind;
    int width;
    kvt::PlaneBytes before;  // the destination as made
    Image(const PlaneSizes& planes, DstKind k, int w, int h, std::mt19937& rng) : kind(k), width(w) {
        for (const auto& g : geoms(planes)) s.add(g.rowBytes, g.rows);
        for (const auto& g : dst_geoms(k, w, h)) d.add(g.rowBytes, g.rows);
        for (auto& p : s.p) p.fill_random(rng);
        for (auto& p : d.p) p.fill_random(rng);
        for (auto& p : d.p) before.push_back(p.bytes());
    }
    Status call(const Call& f, ImageSize roi, uint8_t alpha) {
        Source src(s);
        Dest dst(kind, width, alpha, d);
        return f(src, dst, roi, alpha);
    }
    // The destination as it was made, guards included.
    ::testing::AssertionResult untouched() const {
        for (size_t i = 0; i < before.size(); ++i)
            if (auto r = kvt::same_bytes(d.p[i].bytes(), before[i]); !r) return r << " (plane " << i << ")";
        return d.guards_intact();
    }
};

}  // namespace myci
