// Test plumbing shared by the gamma tests: every gamma function behind one call
// shape, the planes of a call, and the status table of the checks the table and
// the float forms have in common (pointers and plane pointers, size, steps).
#pragma once

#include "support/harness.h"
#include "support/runner.h"

#include <kvrcc_impl.h>

#include <functional>
#include <string>
#include <type_traits>
#include <vector>

namespace tgam {

using kvt::Layout;
using kvt::Planes;

enum class Lay { C3, AC4, P3 };

inline int elements_per_row(Lay l, int w) { return l == Lay::C3 ? 3 * w : l == Lay::AC4 ? 4 * w : w; }
inline int plane_count(Lay l) { return l == Lay::P3 ? 3 : 1; }

// One call shape for every function: plane pointers and steps of both sides (the
// in-place forms get the destination side, prefilled with the source), and the
// value range of the float forms, which the table forms do not take. A null side
// reaches the function as a null pointer (or a null pointer array).
using Call = std::function<Status(uint8_t* const* src, int srcStep, uint8_t* const* dst, int dstStep, ImageSize,
                                  float vMin, float vMax)>;

struct Fn {
    const char* name;
    int bytes;  // element size
    bool forward;
    Lay lay;
    bool inPlace;
    Call call;
};

// fn(args..., vMin, vMax) for the float forms, fn(args...) for the table forms.
template <class F, class... A>
Status with_range(F fn, float lo, float hi, A... a) {
    if constexpr (std::is_invocable_v<F, A..., float, float>) return fn(a..., lo, hi);
    else return fn(a...);
}

template <class T>
T* plane(uint8_t* const* side, int k) {
    return side ? reinterpret_cast<T*>(side[k]) : nullptr;
}

// The four signatures: two images, one image in place, two sets of three planes,
// three planes in place.
template <class T, class... R>
    requires std::is_arithmetic_v<T>
Call wrap(Status (*fn)(const T*, int, T*, int, ImageSize, R...)) {
    return [fn](uint8_t* const* s, int ss, uint8_t* const* d, int ds, ImageSize r, float lo, float hi) {
        return with_range(fn, lo, hi, plane<const T>(s, 0), ss, plane<T>(d, 0), ds, r);
    };
}
template <class T, class... R>
    requires std::is_arithmetic_v<T>
Call wrap(Status (*fn)(T*, int, ImageSize, R...)) {
    return [fn](uint8_t* const*, int, uint8_t* const* d, int ds, ImageSize r, float lo, float hi) {
        return with_range(fn, lo, hi, plane<T>(d, 0), ds, r);
    };
}
template <class T, class... R>
Call wrap(Status (*fn)(const T* const*, int, T* const*, int, ImageSize, R...)) {
    return [fn](uint8_t* const* s, int ss, uint8_t* const* d, int ds, ImageSize r, float lo, float hi) {
        const T* sp[3] = {plane<const T>(s, 0), plane<const T>(s, 1), plane<const T>(s, 2)};
        T* dp[3] = {plane<T>(d, 0), plane<T>(d, 1), plane<T>(d, 2)};
        return with_range(fn, lo, hi, s ? sp : nullptr, ss, d ? dp : nullptr, ds, r);
    };
}
template <class T, class... R>
Call wrap(Status (*fn)(T* const*, int, ImageSize, R...)) {
    return [fn](uint8_t* const*, int, uint8_t* const* d, int ds, ImageSize r, float lo, float hi) {
        T* dp[3] = {plane<T>(d, 0), plane<T>(d, 1), plane<T>(d, 2)};
        return with_range(fn, lo, hi, d ? dp : nullptr, ds, r);
    };
}

// The six layouts of one direction and element type; `name` is the export name
// after its prefix and up to the layout (GammaFwd_8u).
#define KVT_GAMMA_SIX(name, bytes, fwd)                                                           \
    {#name "_C3R", bytes, fwd, tgam::Lay::C3, false, tgam::wrap(q4_kvri##name##_C3R)},       \
        {#name "_C3IR", bytes, fwd, tgam::Lay::C3, true, tgam::wrap(q4_kvri##name##_C3IR)},  \
        {#name "_AC4R", bytes, fwd, tgam::Lay::AC4, false, tgam::wrap(q4_kvri##name##_AC4R)}, \
        {#name "_AC4IR", bytes, fwd, tgam::Lay::AC4, true, tgam::wrap(q4_kvri##name##_AC4IR)}, \
        {#name "_P3R", bytes, fwd, tgam::Lay::P3, false, tgam::wrap(q4_kvri##name##_P3R)},   \
        {#name "_IP3R", bytes, fwd, tgam::Lay::P3, true, tgam::wrap(q4_kvri##name##_IP3R)}

// The planes of one call of f on w x h pixels: its source and destination side,
// the destination of an in-place form in the source's layout.
struct Sides {
    Planes src, dst;
    Sides(const Fn& f, int w, int h, const Layout& ls = {}, const Layout& ld = {}) {
        const int rowBytes = elements_per_row(f.lay, w) * f.bytes;
        for (int p = 0; p < plane_count(f.lay); ++p) {
            src.add(rowBytes, h, ls);
            dst.add(rowBytes, h, f.inPlace ? ls : ld);
        }
    }
    Sides(const Sides&) = delete;
    Sides& operator=(const Sides&) = delete;
    Status call(const Fn& f, ImageSize roi, float vMin = 0.0f, float vMax = 1.0f) {
        return f.call(src.mptrs(), src.steps[0], dst.mptrs(), dst.steps[0], roi, vMin, vMax);
    }
};

// One call of f on w x h pixels on the shared runner: sources filled by `fill`,
// destinations random (in place: a copy of the sources, in the sources' layout).
// The expected image keeps element 3 of every AC4 pixel as the destination held
// it and has `value(source element, expected element)` written at every other.
using ElementModel = std::function<void(const uint8_t* src, uint8_t* dst)>;
inline void run(const Fn& f, int w, int h, const Layout& ls, const Layout& ld, const kvt::SourceFill& fill,
                std::mt19937& rng, const ElementModel& value, float vMin = 0.0f, float vMax = 1.0f) {
    const int n = elements_per_row(f.lay, w);
    const std::vector<kvt::PlaneGeom> planes(size_t(plane_count(f.lay)), kvt::PlaneGeom{n * f.bytes, h});
    const kvt::Call call = [&](Planes& s, Planes& d) {
        return f.call(s.mptrs(), s.steps[0], d.mptrs(), d.steps[0], {w, h}, vMin, vMax);
    };
    kvt::run_planes(
        planes, planes, ls, f.inPlace ? ls : ld, false, fill, rng,
        [&](const kvt::PlaneBytes& s, kvt::PlaneBytes& d, bool) {
            for (size_t p = 0; p < d.size(); ++p) {
                if (f.inPlace) d[p] = s[p];
                for (size_t e = 0; e < size_t(n) * size_t(h); ++e)
                    if (f.lay != Lay::AC4 || e % 4 != 3) value(&s[p][e * size_t(f.bytes)], &d[p][e * size_t(f.bytes)]);
            }
            return StatusOk;
        },
        f.inPlace ? kvt::in_place(call) : call, std::string(f.name) + " " + std::to_string(w) + "x" + std::to_string(h));
}

// The status table of f on 2 x 2 images: calls with null pointers, null plane
// pointers, sizes and steps in and out of order, and what the destination held.
class StatusTable {
public:
    explicit StatusTable(const Fn& f) : f_(f), sides_(f, 2, 2) {
        for (auto& p : sides_.src.p) p.fill(7);
        for (auto& p : sides_.dst.p) p.fill(9);
        for (const auto& p : sides_.dst.p) before_.push_back(p.bytes());
    }
    uint8_t* const* src() const { return sides_.src.ptrs.data(); }
    uint8_t* const* dst() const { return sides_.dst.ptrs.data(); }
    int src_step() const { return sides_.src.steps[0]; }
    int dst_step() const { return sides_.dst.steps[0]; }

    // One call of f with the given pointer arrays, size, steps and range.
    std::function<Status()> call(uint8_t* const* sp, uint8_t* const* dp, ImageSize r, int ss, int ds, float lo = 0.0f,
                                 float hi = 1.0f) const {
        return [=, f = &f_] { return f->call(sp, ss, dp, ds, r, lo, hi); };
    }

    // The checks every gamma function makes after its own, in their order:
    // pointers and plane pointers, then the size, then the steps.
    std::vector<kvt::StatusCase> shared_cases() {
        const int ss = src_step(), ds = dst_step();
        std::vector<kvt::StatusCase> cases;
        const ImageSize sizes[] = {{2, 2}, {0, 2}};
        for (const ImageSize r : sizes) {
            const std::string at = r.width ? "" : " with width 0";
            // Each plane pointer of each side null in turn, then each pointer array.
            for (int side = f_.inPlace ? 1 : 0; side < 2; ++side) {
                for (int k = 0; k < plane_count(f_.lay); ++k) {
                    uint8_t* const* sp = side == 0 ? with_null(sides_.src.ptrs, k) : src();
                    uint8_t* const* dp = side == 1 ? with_null(sides_.dst.ptrs, k) : dst();
                    cases.push_back({"null plane " + std::to_string(k) + " of side " + std::to_string(side) + at,
                                     call(sp, dp, r, ss, ds), StatusNullPointer});
                }
                cases.push_back({"null side " + std::to_string(side) + at,
                                 call(side == 0 ? nullptr : src(), side == 1 ? nullptr : dst(), r, ss, ds),
                                 StatusNullPointer});
            }
            if (!f_.inPlace) cases.push_back({"both sides null" + at, call(nullptr, nullptr, r, ss, ds), StatusNullPointer});
        }
        cases.push_back({"width 0", call(src(), dst(), {0, 2}, ss, ds), StatusSizeError});
        cases.push_back({"height 0", call(src(), dst(), {2, 0}, ss, ds), StatusSizeError});
        cases.push_back({"width -1", call(src(), dst(), {-1, 2}, ss, ds), StatusSizeError});
        cases.push_back({"width 0, step 0", call(src(), dst(), {0, 2}, 0, 0), StatusSizeError});
        cases.push_back({"destination step 0, one row", call(src(), dst(), {1, 1}, ss, 0), StatusStepError});
        cases.push_back({"destination step negative", call(src(), dst(), {2, 2}, ss, -ds), StatusStepError});
        if (!f_.inPlace) cases.push_back({"source step 0", call(src(), dst(), {1, 1}, 0, ds), StatusStepError});
        return cases;
    }

    // The destination planes still hold what they held before the calls.
    ::testing::AssertionResult unwritten() const {
        for (size_t p = 0; p < before_.size(); ++p)
            if (sides_.dst.p[p].bytes() != before_[p])
                return ::testing::AssertionFailure() << "a failing call wrote destination plane " << p;
        return ::testing::AssertionSuccess();
    }

private:
    // A copy of the pointer array ptrs with plane k null, kept for the table's calls.
    uint8_t* const* with_null(const std::vector<uint8_t*>& ptrs, int k) {
        keep_.push_back(ptrs);
        keep_.back()[size_t(k)] = nullptr;
        return keep_.back().data();
    }

    const Fn& f_;
    Sides sides_;
    std::vector<std::vector<uint8_t>> before_;
    std::vector<std::vector<uint8_t*>> keep_;
};

}  // namespace tgam
