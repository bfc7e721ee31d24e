// The shared sweep runner: a function under test is described by the geometry of
// its source and destination planes, a call and a model; the runner fills seeded
// random images at many widths, heights and layouts (tight, padded, odd offset,
// negative step, page end, and 16-byte-aligned planes), calls the function, and
// compares every destination plane byte for byte with the model, then checks
// every guard of every plane. A family supplies only its table of cases and its
// models.
#pragma once

#include "support/harness.h"

#include <cstring>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace kvt {

// One plane of a call: its row bytes and rows, and the layout of this plane when
// it differs from the side's (planes whose steps differ within one call).
struct PlaneGeom {
    int rowBytes, rows;
    std::optional<Layout> layout = std::nullopt;
};
using PlaneBytes = std::vector<std::vector<uint8_t>>;  // the pixel bytes of each plane, rows concatenated

struct RunCase {
    std::string name;
    std::function<std::vector<PlaneGeom>(int w, int h)> src, dst;
    std::function<Status(Planes& s, Planes& d, ImageSize roi)> call;
    // Fills the expected destination planes (which hold the previous content).
    // `aligned`: every plane pointer and step is a multiple of 16.
    std::function<void(const PlaneBytes& s, PlaneBytes& d, int w, int h, bool aligned)> model;
    bool whole = false;  // contiguous image without steps: tight layouts only
    int minW = 1, minH = 1;
    bool odd420 = false;  // WarningOddSize for an odd width or height
};

// Every plane pointer and step a multiple of 16.
inline bool is_aligned(const Planes& p) {
    for (size_t i = 0; i < p.p.size(); ++i)
        if ((reinterpret_cast<uintptr_t>(p.ptrs[i]) & 15) || (p.steps[i] & 15)) return false;
    return true;
}

inline Status expected_status(const RunCase& f, int w, int h) {
    if (w < f.minW || h < f.minH) return StatusSizeError;
    if (f.odd420 && ((w | h) & 1)) return WarningOddSize;
    return StatusOk;
}

// The core of every run: guarded planes of the given geometry in the given layouts
// (each plane 16-byte aligned instead when alignedLayouts), sources filled with
// `pattern`, destinations with random bytes; `expect` turns the sources and the
// destinations' prior bytes into the expected destination bytes and returns the
// expected status; then the call, the byte comparison of every destination plane,
// every guard, and the sources left as they were.
// A source filler writes the pixel bytes of one source plane (for element types
// whose random bytes are not all valid inputs, such as floats in a range).
using Expect = std::function<Status(const PlaneBytes& s, PlaneBytes& d, bool aligned)>;
using Call = std::function<Status(Planes& s, Planes& d)>;
using SourceFill = std::function<void(Plane& p, std::mt19937& rng)>;
inline void run_planes(const std::vector<PlaneGeom>& src, const std::vector<PlaneGeom>& dst, const Layout& sl,
                       const Layout& dl, bool alignedLayouts, const SourceFill& fill, std::mt19937& rng,
                       const Expect& expect, const Call& call, const std::string& what);
inline void run_planes(const std::vector<PlaneGeom>& src, const std::vector<PlaneGeom>& dst, const Layout& sl,
                       const Layout& dl, bool alignedLayouts, Pattern pattern, std::mt19937& rng, const Expect& expect,
                       const Call& call, const std::string& what) {
    run_planes(
        src, dst, sl, dl, alignedLayouts, [pattern](Plane& p, std::mt19937& r) { fill_pattern(p, pattern, r); }, rng,
        expect, call, what + " " + pattern_name(pattern));
}
inline void run_planes(const std::vector<PlaneGeom>& src, const std::vector<PlaneGeom>& dst, const Layout& sl,
                       const Layout& dl, bool alignedLayouts, const SourceFill& fill, std::mt19937& rng,
                       const Expect& expect, const Call& call, const std::string& what) {
    Planes s, d;
    auto layout_of = [&](const PlaneGeom& g, const Layout& side) {
        return alignedLayouts ? aligned_layout(g.rowBytes) : g.layout ? *g.layout : side;
    };
    for (const PlaneGeom& g : src) s.add(g.rowBytes, g.rows, layout_of(g, sl));
    for (const PlaneGeom& g : dst) d.add(g.rowBytes, g.rows, layout_of(g, dl));
    for (auto& p : s.p) fill(p, rng);
    for (auto& p : d.p) p.fill_random(rng);
    PlaneBytes sb, want;
    for (auto& p : s.p) sb.push_back(p.bytes());
    for (auto& p : d.p) want.push_back(p.bytes());
    const bool aligned = is_aligned(s) && is_aligned(d);
    const Status status = expect(sb, want, aligned);
    const std::string where = what + " src " + sl.name() + " dst " + dl.name() + (aligned ? " aligned" : "");
    ASSERT_EQ(call(s, d), status) << where;
    for (size_t i = 0; i < d.p.size(); ++i) { ASSERT_TRUE(plane_equals(d.p[i], want[i])) << where << " plane " << i; }
    ASSERT_TRUE(d.guards_intact()) << where;
    ASSERT_TRUE(s.guards_intact()) << where << " (source guards written)";
    for (size_t i = 0; i < s.p.size(); ++i) {
        ASSERT_TRUE(same_bytes(s.p[i].bytes(), sb[i])) << where << " source plane " << i << " changed";
    }
}

// One call of a case on a random image in the given layouts.
inline void run_one(const RunCase& f, int w, int h, const Layout& sl, const Layout& dl, std::mt19937& rng,
                    bool alignedLayouts = false) {
    run_planes(
        f.src(w, h), f.dst(w, h), sl, dl, alignedLayouts, Pattern::Random, rng,
        [&](const PlaneBytes& s, PlaneBytes& d, bool aligned) {
            f.model(s, d, w, h, aligned);
            return expected_status(f, w, h);
        },
        [&](Planes& s, Planes& d) {
            return f.call(s, d, {w, h});
        },
        f.name + " " + std::to_string(w) + "x" + std::to_string(h));
}

// The layouts of a contiguous image: tight rows at offsets 0, 1, 3, and page end.
inline const std::vector<Layout>& whole_layouts() {
    static const std::vector<Layout> v = {
        {0, 0, false, false}, {0, 1, false, false}, {0, 3, false, false}, {0, 0, false, true}};
    return v;
}

// Widths 1..70 and a few above.
inline const std::vector<int>& sweep_widths() {
    static const std::vector<int> v = [] {
        std::vector<int> w;
        for (int i = 1; i <= 70; ++i) w.push_back(i);
        for (int i : {79, 80, 81, 96, 127, 128, 129, 200}) w.push_back(i);
        return w;
    }();
    return v;
}

// The full sweep: the given widths (sweep_widths() by default) at heights 1, 2, 3,
// 4, 7; every standard layout for source and destination, and 16-byte-aligned
// planes.
inline void sweep_case(const RunCase& f, uint32_t seed, const std::vector<int>& widths = sweep_widths()) {
    Seeded sd(seed);
    const auto& layouts = f.whole ? whole_layouts() : standard_layouts();
    for (int w : widths) {
        for (int h : kHeights) {
            if (w < f.minW || h < f.minH) continue;
            for (const auto& l : layouts) run_one(f, w, h, l, l, sd.rng);
            if (!f.whole) run_one(f, w, h, {}, {}, sd.rng, true);  // tight layouts start aligned
            if (::testing::Test::HasFatalFailure()) return;
        }
    }
}

// One parameterised test per case of a list, each swept with its own seed
// (SeedBase plus the case's index) and named after its case:
//     class FwdSweep : public kvt::CaseSweep<forward_functions, 1000> {};
//     TEST_P(FwdSweep, MatchesModel) { run(); }
//     INSTANTIATE_TEST_SUITE_P(All, FwdSweep, FwdSweep::all(), FwdSweep::name);
template <std::vector<RunCase> (*List)(), uint32_t SeedBase>
class CaseSweep : public ::testing::TestWithParam<size_t> {
public:
    static const std::vector<RunCase>& cases() {
        static const std::vector<RunCase> v = List();
        return v;
    }
    static auto all() { return ::testing::Range<size_t>(0, cases().size()); }
    static std::string name(const ::testing::TestParamInfo<size_t>& i) { return cases()[i.param].name; }

protected:
    void run() const {
        const RunCase& f = cases()[GetParam()];
        SCOPED_TRACE(f.name);
        sweep_case(f, SeedBase + uint32_t(GetParam()));
    }
};

// ---- In-place calls: functions that read and write the same planes ----
// The call of an in-place form: each destination plane (of the geometry of the
// source plane of the same index) first receives a copy of that source plane, then
// `call` converts the destination planes in place. The model sees the
// destinations' random prior bytes, which the copy replaces: an in-place model
// starts from the source bytes. Give the destination side the sources' layout.
inline Call in_place(const Call& call) {
    return [call](Planes& s, Planes& d) {
        for (size_t i = 0; i < d.p.size(); ++i) d.p[i].copy_from(s.p[i]);
        return call(s, d);
    };
}

// The same for a call that takes only the image it converts; in_place_expect
// starts the model from the source bytes.
inline Call in_place_call(std::function<Status(Planes& image)> call) {
    return in_place([call](Planes&, Planes& d) { return call(d); });
}
inline Expect in_place_expect(Expect expect) {
    return [expect](const PlaneBytes& s, PlaneBytes& d, bool aligned) {
        d = s;
        return expect(s, d, aligned);
    };
}

// ---- Typed elements in plane bytes ----
// Element i of a plane's bytes read or written as T, for the models of element
// types wider than a byte.
template <class T>
T elem(const std::vector<uint8_t>& b, size_t i) {
    T v;
    std::memcpy(&v, &b[i * sizeof(T)], sizeof(T));
    return v;
}
template <class T, class V>
void set_elem(std::vector<uint8_t>& b, size_t i, V v) {
    const T t = T(v);
    std::memcpy(&b[i * sizeof(T)], &t, sizeof(T));
}

}  // namespace kvt

// ---- Additions for the colour-model and row-kernel sweeps.
#include <cmath>
#include <cstring>
#include <memory>

namespace kvt {

// Bounded results (floating-point forms exact only to within a tolerance): a call
// wrapped so that every destination element of type T within `tol` of the
// expected one takes the expected bits after the call, so that the runner's byte
// comparison passes exactly the elements within the tolerance and reports the
// first one outside it (a `tol` of 0 asks for the exact bits). The expectation
// is wrapped to keep the expected bytes; the object outlives the run it serves.
template <class T>
struct WithinTolerance {
    double tol;
    PlaneBytes want;
    Expect expect(Expect e) {
        return [this, e](const PlaneBytes& s, PlaneBytes& d, bool aligned) {
            const Status st = e(s, d, aligned);
            want = d;
            return st;
        };
    }
    Call call(Call c) {
        return [this, c](Planes& s, Planes& d) {
            const Status st = c(s, d);
            for (size_t i = 0; i < d.p.size(); ++i)
                for (int y = 0; y < d.p[i].rows(); ++y)
                    for (size_t x = 0; x + sizeof(T) <= size_t(d.p[i].row_bytes()); x += sizeof(T)) {
                        uint8_t* got = d.p[i].row(y) + x;
                        const uint8_t* w = &want[i][size_t(y) * size_t(d.p[i].row_bytes()) + x];
                        T g, e;
                        std::memcpy(&g, got, sizeof(T));
                        std::memcpy(&e, w, sizeof(T));
                        if (tol > 0 && std::fabs(double(g) - double(e)) <= tol) std::memcpy(got, w, sizeof(T));
                    }
            return st;
        };
    }
};

// Sources whose planes hold different kinds of values (a mask beside an
// image, lightness beside chroma): one filler per source plane, in the order of
// the planes, for runs whose source planes are as many as the fillers.
inline SourceFill per_plane(std::vector<SourceFill> fills) {
    auto next = std::make_shared<size_t>(0);
    return [fills = std::move(fills), next](Plane& p, std::mt19937& rng) { fills[(*next)++ % fills.size()](p, rng); };
}

}  // namespace kvt
