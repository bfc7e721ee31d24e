// The filtering chroma conversions on the shared sweep runner: a call names its
// source and destination planes, a model that reads the source rows and writes
// the expected destination rows through row views, and the call itself; the
// runner makes the guarded planes, compares every destination plane and every
// guard, and checks the source is left as it was.
#pragma once

#include "chroma/model_chromaint.h"
#include "support/runner.h"

#include <functional>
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

}  // namespace mci
