// The filtering chroma conversions on the shared sweep runner: a call names its
// source and destination planes, a model that reads the source rows and writes
// the expected destination rows through row views, and the call itself; the
// runner makes the guarded planes, compares every destination plane and every
// guard, and checks the source is left as it was.
#pragma once

#include "chroma/model_chromaint.h"
#include "support/runner.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace mci {

// Planes of the given row bytes and rows.
using Geoms = std::vector<kvt::PlaneGeom>;

// The model: source rows in, expected destination rows out (they hold the
// destination's previous bytes), one view per plane.
using Model = std::function<void(const std::vector<In>& s, const std::vector<Out>& d)>;
using PlanesCall = std::function<Status(kvt::Planes& s, kvt::Planes& d)>;

inline void run(const Geoms& src, const Geoms& dst, const kvt::Layout& L, std::mt19937& rng, const Model& model,
                const PlanesCall& call, Status want, const std::string& what) {
    kvt::run_planes(
        src, dst, L, L, false, kvt::Pattern::Random, rng,
        [&](const kvt::PlaneBytes& s, kvt::PlaneBytes& d, bool) {
            std::vector<In> ins;
            std::vector<Out> outs;
            for (size_t i = 0; i < s.size(); ++i) ins.push_back({s[i].data(), src[i].rowBytes});
            for (size_t i = 0; i < d.size(); ++i) outs.push_back({d[i].data(), dst[i].rowBytes});
            model(ins, outs);
            return want;
        },
        call, what);
}

// Random pixels in every plane.
inline void fill(kvt::Planes& p, std::mt19937& rng) {
    for (auto& q : p.p) q.fill_random(rng);
}

// For tests that make several calls on one destination (slice sequences): the
// expected bytes of every plane, written by the model between the calls.
struct Expects {
    std::vector<std::vector<u8>> px;
    std::vector<int> rb;
    explicit Expects(const kvt::Planes& p) {
        for (const auto& q : p.p) {
            px.push_back(q.bytes());
            rb.push_back(q.row_bytes());
        }
    }
    Out out(size_t i) { return {px[i].data(), rb[i]}; }
    ::testing::AssertionResult matches(const kvt::Planes& p) const {
        for (size_t i = 0; i < px.size(); ++i) {
            auto r = kvt::plane_equals(p.p[i], px[i]);
            if (!r) return ::testing::AssertionFailure() << "plane " << i << ": " << r.message();
        }
        return p.guards_intact();
    }
};

// The status cases of a three-planes-to-three-planes call: each pointer array,
// plane and step array null in turn (a null destination plane at `nullPlaneSize`,
// to show it is found before the sizes), then the size cases given.
using PlanesFn = Status (*)(const uint8_t* const*, const int*, uint8_t* const*, const int*, ImageSize);
struct SizeCase {
    std::string name;
    ImageSize size;
    Status want;
};
inline std::vector<kvt::StatusCase> planes_statuses(const std::string& n, PlanesFn f, ImageSize ok,
                                                    ImageSize nullPlaneSize, const std::vector<SizeCase>& sizes) {
    const auto b = std::make_shared<kvt::StatusBuffers>(1024, 0, std::array{32, 16, 16});
    // Each call holds the buffers it points into.
    auto c = [f, b](const uint8_t* const* s, const int* ss, uint8_t* const* d, const int* ds, ImageSize r) {
        return [f, b, s, ss, d, ds, r] { return f(s, ss, d, ds, r); };
    };
    const int* st = b->steps.data();
    std::vector<kvt::StatusCase> v = {
        {n + " ok", c(b->cplanes, st, b->planes, st, ok), StatusOk},
        {n + " null src", c(nullptr, st, b->planes, st, ok), StatusNullPointer},
        {n + " null dst", c(b->cplanes, st, nullptr, st, ok), StatusNullPointer},
        {n + " null src steps", c(b->cplanes, nullptr, b->planes, st, ok), StatusNullPointer},
        {n + " null dst steps", c(b->cplanes, st, b->planes, nullptr, ok), StatusNullPointer},
    };
    for (int k = 0; k < 3; ++k) {
        const std::string plane = " plane " + std::to_string(k);
        v.push_back({n + " null src" + plane, c(b->choled[k], st, b->planes, st, ok), StatusNullPointer});
        v.push_back({n + " null dst" + plane, c(b->cplanes, st, b->holed[k], st, nullPlaneSize), StatusNullPointer});
    }
    for (const SizeCase& sc : sizes)
        v.push_back({n + " " + sc.name, c(b->cplanes, st, b->planes, st, sc.size), sc.want});
    return v;
}
// The same for several functions of one check order.
inline std::vector<kvt::StatusCase> planes_statuses(const std::vector<std::pair<std::string, PlanesFn>>& fns,
                                                    ImageSize ok, ImageSize nullPlaneSize,
                                                    const std::vector<SizeCase>& sizes) {
    std::vector<kvt::StatusCase> v;
    for (const auto& [n, f] : fns) {
        const auto one = planes_statuses(n, f, ok, nullPlaneSize, sizes);
        v.insert(v.end(), one.begin(), one.end());
    }
    return v;
}

}  // namespace mci
