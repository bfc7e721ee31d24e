// Sweeps shared by the BT.709 and v210 tests: the sizes, layouts and fills each
// conversion is checked at, and conversions between guarded planes and the
// model's images.
#pragma once

#include "packed422/model_bt709.h"
#include "support/runner.h"

#include <array>
#include <cstring>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace t709 {

struct Case {
    int w, h;
    kvt::Layout src, dst;
    kvt::Pattern pattern;
    std::string name() const {
        return "w=" + std::to_string(w) + " h=" + std::to_string(h) + " src{" + src.name() + "} dst{" + dst.name() +
               "} " + kvt::pattern_name(pattern);
    }
};

// Widths 1..70 and around 80, 96, 112, 128; heights 1..5 and 7; the source and
// destination layouts rotate through the standard ones (padded, unaligned,
// negative, page end), and every few cases take a saturating fill.
inline std::vector<Case> cases() {
    const auto& L = kvt::standard_layouts();
    const int n = int(L.size());
    std::vector<Case> v;
    int k = 0;
    for (int w : kvt::widths(70, {16, 32}, 130, 1))
        for (int h : {1, 2, 3, 4, 5, 7}) {
            const kvt::Pattern p = k % 5 == 3    ? kvt::Pattern::Corners
                                   : k % 11 == 7 ? kvt::Pattern::Max
                                   : k % 13 == 5 ? kvt::Pattern::Zero
                                                 : kvt::Pattern::Random;
            v.push_back({w, h, L[(w + h) % n], L[(w + 2 * h + 3) % n], p});
            ++k;
        }
    // The narrowest rows with every pairing of the page-end layouts.
    for (int w = 1; w <= 9; ++w)
        for (const kvt::Layout& s : L)
            for (const kvt::Layout& d : L)
                if (s.pageEnd || d.pageEnd) v.push_back({w, 1 + w % 3, s, d, kvt::Pattern::Random});
    return v;
}

// A plane of a call as the model sees it: `w` pixels of `ch` bytes by `rows` rows.
struct Dim {
    int w, rows, ch;
};
using Imgs = std::vector<m709::Img>;
// Writes the expected destination images (which hold the previous content) and
// returns the expected status.
using Model = std::function<Status(const Imgs& src, Imgs& dst)>;

// One call on the shared runner: sources filled by the pattern, destinations
// random (so unwritten bytes are checked as kept), every destination compared
// with the model's images, every guard and the sources checked.
inline void run(const std::vector<Dim>& src, const std::vector<Dim>& dst, const kvt::Layout& sl,
                const kvt::Layout& dl, kvt::Pattern pattern, bool alignedLayouts, std::mt19937& rng,
                const Model& model, const kvt::Call& call, const std::string& what) {
    auto geoms = [](const std::vector<Dim>& dims) {
        std::vector<kvt::PlaneGeom> v;
        for (const Dim& d : dims) v.push_back({d.w * d.ch, d.rows});
        return v;
    };
    auto images = [](const std::vector<Dim>& dims, const kvt::PlaneBytes& b) {
        Imgs v;
        for (size_t i = 0; i < dims.size(); ++i) {
            v.emplace_back(dims[i].w, dims[i].rows, dims[i].ch);
            v.back().px = b[i];
        }
        return v;
    };
    kvt::run_planes(
        geoms(src), geoms(dst), sl, dl, alignedLayouts, pattern, rng,
        [&](const kvt::PlaneBytes& s, kvt::PlaneBytes& d, bool) {
            Imgs di = images(dst, d);
            const Status st = model(images(src, s), di);
            for (size_t i = 0; i < di.size(); ++i) d[i] = di[i].px;
            return st;
        },
        call, what);
}
// The same in the layouts and fill of a case.
inline void run(const Case& c, const std::vector<Dim>& src, const std::vector<Dim>& dst, std::mt19937& rng,
                const Model& model, const kvt::Call& call, const std::string& what) {
    run(src, dst, c.src, c.dst, c.pattern, false, rng, model, call, what + " " + c.name());
}

// The model image of a plane's bytes.
inline m709::Img image(const kvt::Plane& p, int ch) {
    m709::Img m(p.row_bytes() / ch, p.rows(), ch);
    m.px = p.bytes();
    return m;
}

// A uniform colour and the Y, Cb, Cr documented for it.
struct Colour {
    const char* name;
    int b, g, r, y, cb, cr;
    // `n` pixels of `ch` bytes, B, G, R (and a fourth byte 0).
    std::vector<uint8_t> pixels(int n, int ch) const {
        std::vector<uint8_t> v(size_t(n) * size_t(ch), 0);
        for (size_t i = 0; i < v.size(); i += size_t(ch))
            v[i] = uint8_t(b), v[i + 1] = uint8_t(g), v[i + 2] = uint8_t(r);
        return v;
    }
};

// A set's forward forms on the documented colours: each luma form of one pixel,
// each chroma form (Cb and Cr from the sums of `n` equal pixels).
using LumaForm = int (*)(int r, int g, int b);
struct ChromaForm {
    std::function<int(int sb, int sg, int sr)> cb, cr;
    int n;
};
inline void expect_forward_values(std::span<const Colour> colours, std::initializer_list<LumaForm> luma,
                                  std::initializer_list<ChromaForm> chroma) {
    for (const Colour& c : colours) {
        SCOPED_TRACE(c.name);
        int k = 0;
        for (LumaForm f : luma) EXPECT_EQ(f(c.r, c.g, c.b), c.y) << "luma form " << k++;
        k = 0;
        for (const ChromaForm& f : chroma) {
            EXPECT_EQ(f.cb(f.n * c.b, f.n * c.g, f.n * c.r), c.cb) << "chroma form " << k;
            EXPECT_EQ(f.cr(f.n * c.b, f.n * c.g, f.n * c.r), c.cr) << "chroma form " << k++;
        }
    }
}

// A Y, Cb, Cr sample and the B, G, R documented for it; gSub is the green of the
// subtracted block form.
struct InvValue {
    int Y, Cb, Cr, b, g, r, gSub;
    std::string name() const {
        return "Y " + std::to_string(Y) + " Cb " + std::to_string(Cb) + " Cr " + std::to_string(Cr);
    }
};

// An inverse set's exact form and both block forms against the documented values.
using InvForm = void (*)(int Y, int Cb, int Cr, int& b, int& g, int& r);
using InvBlockForm = void (*)(m709::G form, int Y, int Cb, int Cr, int& b, int& g, int& r);
inline void expect_inverse_values(InvForm exact, InvBlockForm block, std::span<const InvValue> table) {
    for (const InvValue& c : table) {
        SCOPED_TRACE(c.name());
        int b, g, r;
        exact(c.Y, c.Cb, c.Cr, b, g, r);
        EXPECT_EQ((std::array{b, g, r}), (std::array{c.b, c.g, c.r}));
        block(m709::G::Neg, c.Y, c.Cb, c.Cr, b, g, r);
        EXPECT_EQ((std::array{b, g, r}), (std::array{c.b, c.g, c.r}));
        block(m709::G::Sub, c.Y, c.Cb, c.Cr, b, g, r);
        EXPECT_EQ((std::array{b, g, r}), (std::array{c.b, c.gSub, c.r}));
    }
}

// Sizes one pixel wide or high, which 4:2:0 cannot pair.
inline constexpr ImageSize kThinSizes[] = {{1, 2}, {1, 4}, {2, 1}, {4, 1}};
inline std::string size_name(ImageSize r) { return std::to_string(r.width) + "x" + std::to_string(r.height); }

// B, G, R, unused to planar 4:2:0: the source, the plane array, each plane and
// the steps before the sizes; width and height at least 2, odd sizes warned.
using Planar420Fwd = Status (*)(const uint8_t*, int, uint8_t* const[3], const int[3], ImageSize);
inline std::vector<kvt::StatusCase> planar420_statuses(const std::string& n, Planar420Fwd f) {
    const auto b = std::make_shared<kvt::StatusBuffers>(64, 64, std::array{8, 4, 4});
    auto c = [f, b](const uint8_t* s, uint8_t* const* p, const int* st, ImageSize r) {
        return [f, b, s, p, st, r] { return f(s, 16, p, st, r); };
    };
    const uint8_t* src = b->packed.data();
    uint8_t* const* planes = b->planes;
    const int* steps = b->steps.data();
    std::vector<kvt::StatusCase> v = {
        {n + " null src", c(nullptr, planes, steps, {4, 4}), StatusNullPointer},
        {n + " null array", c(src, nullptr, steps, {4, 4}), StatusNullPointer},
        {n + " null steps", c(src, planes, nullptr, {4, 4}), StatusNullPointer},
        {n + " null before size", c(src, b->holed[2], steps, {1, 1}), StatusNullPointer},
        {n + " 3x3", c(src, planes, steps, {3, 3}), WarningOddSize},
        {n + " 4x4", c(src, planes, steps, {4, 4}), StatusOk},
    };
    for (int k = 0; k < 3; ++k)
        v.push_back({n + " null plane " + std::to_string(k), c(src, b->holed[k], steps, {4, 4}), StatusNullPointer});
    for (ImageSize r : kThinSizes) v.push_back({n + " " + size_name(r), c(src, planes, steps, r), StatusSizeError});
    return v;
}

// Planar 4:2:0 to B, G, R: the plane array and the destination, then the sizes
// (positive), then each plane and the steps; odd sizes warned. `f` makes the call
// with a destination step of four pixels.
using Planar420Inv = std::function<Status(const uint8_t* const*, const int*, uint8_t*, ImageSize)>;
inline std::vector<kvt::StatusCase> planar420_inverse_statuses(const std::string& n, const Planar420Inv& f) {
    const auto b = std::make_shared<kvt::StatusBuffers>(64, 256, std::array{8, 4, 4});
    auto c = [f, b](const uint8_t* const* p, const int* st, uint8_t* d, ImageSize r) {
        return [f, b, p, st, d, r] { return f(p, st, d, r); };
    };
    const uint8_t* const* planes = b->cplanes;
    const int* steps = b->steps.data();
    uint8_t* d = b->packed.data();
    std::vector<kvt::StatusCase> v = {
        {n + " null array", c(nullptr, steps, d, {4, 4}), StatusNullPointer},
        {n + " null dst", c(planes, steps, nullptr, {4, 4}), StatusNullPointer},
        {n + " size before planes", c(b->choled[0], steps, d, {0, 4}), StatusSizeError},
        {n + " height 0", c(planes, steps, d, {4, 0}), StatusSizeError},
        {n + " null steps", c(planes, nullptr, d, {4, 4}), StatusNullPointer},
        {n + " 3x2", c(planes, steps, d, {3, 2}), WarningOddSize},
        {n + " 2x2", c(planes, steps, d, {2, 2}), StatusOk},
        {n + " 4x4", c(planes, steps, d, {4, 4}), StatusOk},
    };
    for (int k = 0; k < 3; ++k)
        v.push_back({n + " null plane " + std::to_string(k), c(b->choled[k], steps, d, {4, 4}), StatusNullPointer});
    for (ImageSize r : kThinSizes) v.push_back({n + " " + size_name(r), c(planes, steps, d, r), WarningOddSize});
    return v;
}

// `rows` rows of `rowBytes` at a step of 1 GiB.
struct FarRows : kvt::FarRows {
    static constexpr ptrdiff_t kStep = ptrdiff_t(1) << 30;
    FarRows(int rows, int rowBytes) : kvt::FarRows(rows, kStep, size_t(rowBytes)) {}
};

}  // namespace t709
