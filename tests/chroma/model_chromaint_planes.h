// Glue between the guarded test planes and the reference models: row accessors
// over a plane, and an expected image that starts as a copy of a destination
// plane, is written by a model and compared with the plane after the call.
#pragma once

#include "chroma/model_chromaint.h"
#include "support/harness.h"

#include <vector>

namespace mci {

inline In in(const kvt::Plane& p) { return {p.base(), p.step()}; }
inline Out out(kvt::Plane& p) { return {p.base(), p.step()}; }

// A copy of a plane's pixel bytes (rows of row_bytes(), row 0 first).
struct Expect {
    int rb;
    std::vector<u8> px;
    explicit Expect(const kvt::Plane& p) : rb(p.row_bytes()), px(p.bytes()) {}
    Out out() { return {px.data(), rb}; }
    In in() const { return {px.data(), rb}; }
};

// Expected images of a set of planes.
struct Expects {
    std::vector<Expect> e;
    explicit Expects(const kvt::Planes& p) {
        for (const auto& q : p.p) e.emplace_back(q);
    }
    Out out(size_t i) { return e[i].out(); }
    ::testing::AssertionResult matches(const kvt::Planes& p) const {
        for (size_t i = 0; i < e.size(); ++i) {
            auto r = kvt::plane_equals(p.p[i], e[i].px);
            if (!r) return ::testing::AssertionFailure() << "plane " << i << ": " << r.message();
        }
        return p.guards_intact();
    }
};

// Random pixels in every plane.
inline void fill(kvt::Planes& p, std::mt19937& rng) {
    for (auto& q : p.p) q.fill_random(rng);
}

}  // namespace mci
