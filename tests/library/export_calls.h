// Calls of every exported function with generated arguments.
//
// The table of exports comes from the one export list (the generated
// export_list.inc); each entry calls its function through the public
// prototype, so the argument types are the header's own. What the types do not
// say (which int is a row step, how many planes an array holds) is read from the
// parameter names and array bounds of the public headers themselves.
//
// Every pointer argument points into an Arena: one heap block per pointer (and
// per plane of a plane array) with the base well inside it, so that the small
// sizes and steps these tests pass, negative steps included, stay within the
// block. A destination is any pointer to non-const data.
#pragma once

#include <kvrcc.h>

#include <cstdint>
#include <cstring>
#include <map>
#include <random>
#include <set>
#include <string>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

namespace kvlib {

// One parameter as the public header declares it.
struct Param {
    std::string name;
    int count = 0;  // the bound of an array parameter ("const int dstStep[3]" -> 3)
};

// Prototypes of every "Status kvri...(...)" in the public headers, by name.
std::map<std::string, std::vector<Param>> header_prototypes();
// Every status value the public header declares.
std::set<int> documented_statuses();

// The largest row step these tests pass, and the memory around every base.
// Sizes stay within 16 x 16 pixels, so a row holds at most 512 bytes; the room
// after the base also holds 30 work rows of the largest step.
constexpr int kStep = 512;
constexpr size_t kBefore = 9 * 1024;   // 16 rows of -kStep below the base, and more
constexpr size_t kAfter = 20 * 1024;
constexpr size_t kBlock = kBefore + kAfter;
constexpr int kPlanes = 4;

struct Block {
    std::vector<uint8_t> mem = std::vector<uint8_t>(kBlock);
    uint8_t* base() { return mem.data() + kBefore; }
};

// How the arguments of one call are chosen.
struct Choice {
    enum Kind { Random, Plain } kind = Random;
    int nullParam = -1;  // this pointer parameter is null ...
    int nullEntry = -1;  // ... or, for an array parameter, this entry of it
};

// A pointer parameter: its position, its number of planes (0: a single
// pointer) and whether the function may write through it.
struct PointerParam {
    int pos;
    int planes;
    bool writable;
};

// The memory of one caller: a block for every pointer (and plane), filled from
// a seed when it is first used.
class Arena {
public:
    explicit Arena(uint32_t seed) : rng_(seed) {}
    uint8_t* base(int param, int entry) {
        auto [it, fresh] = blocks_.try_emplace({param, entry});
        if (fresh)
            for (auto& x : it->second.mem) x = static_cast<uint8_t>(rng_());
        return it->second.base();
    }
    // Creates the blocks of every pointer parameter, so that a snapshot taken
    // before a call covers everything the call may touch.
    void prepare(const std::vector<PointerParam>& ptrs) {
        for (const auto& p : ptrs) {
            if (p.planes == 0) base(p.pos, -1);
            for (int e = 0; e < p.planes; ++e) base(p.pos, e);
        }
    }
    using Snapshot = std::map<std::pair<int, int>, std::vector<uint8_t>>;
    Snapshot snapshot() const {
        Snapshot s;
        for (const auto& [k, b] : blocks_) s[k] = b.mem;
        return s;
    }
    void restore(const Snapshot& s) {
        for (const auto& [k, m] : s) blocks_[k].mem = m;
    }
    // The blocks whose bytes differ from the snapshot.
    std::vector<std::pair<int, int>> changed(const Snapshot& s) const {
        std::vector<std::pair<int, int>> out;
        for (const auto& [k, m] : s) {
            auto it = blocks_.find(k);
            if (it == blocks_.end() || it->second.mem != m) out.push_back(k);
        }
        return out;
    }
    std::mt19937& rng() { return rng_; }

private:
    std::mt19937 rng_;
    std::map<std::pair<int, int>, Block> blocks_;
};

// The scalar values one call takes, drawn once per call and kept, so that a
// call can be repeated exactly (the concurrency test repeats them per thread).
struct Draw {
    std::vector<int64_t> ints;
    std::vector<double> reals;
};

// Builds the arguments of one call.
class Args {
public:
    // elementSteps: the function's steps count elements (of up to 4 bytes), not bytes.
    Args(Arena& arena, const std::vector<Param>& params, Choice choice, Draw& draw, bool elementSteps = false)
        : arena_(arena), params_(params), choice_(choice), draw_(draw), stepUnit_(elementSteps ? 4 : 1) {}

    template <class T>
    T make(int i);

private:
    const Param* param(int i) const { return i < int(params_.size()) ? &params_[i] : nullptr; }
    bool is_step(int i) const {
        const Param* p = param(i);
        return p && (p->name.find("Step") != std::string::npos || p->name.find("step") != std::string::npos);
    }
    int count(int i) const {
        const Param* p = param(i);
        return p && p->count > 0 ? p->count : kPlanes;
    }
    // The next drawn value of this call from `drawn` (drawn on first use; `slot`
    // counts the values this call has taken).
    template <class T>
    T pick_from(std::vector<T>& drawn, size_t& slot, const std::vector<T>& choices) {
        if (slot < drawn.size()) return drawn[slot++];
        const T v = choices[arena_.rng()() % choices.size()];
        drawn.push_back(v);
        ++slot;
        return v;
    }
    int64_t pick(const std::vector<int64_t>& choices) { return pick_from(draw_.ints, slot_, choices); }
    double pick_real(const std::vector<double>& choices) { return pick_from(draw_.reals, rslot_, choices); }
    int64_t step() {
        if (choice_.kind == Choice::Plain) return kStep / stepUnit_;
        return pick({kStep, kStep, kStep, -kStep, 0, 1, 3, 64, 257, kStep - 1}) / stepUnit_;
    }
    int64_t extent() {
        if (choice_.kind == Choice::Plain) return pick({8, 16});
        return pick({-1, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 15, 16, INT32_MIN});
    }
    int64_t scalar() {
        if (choice_.kind == Choice::Plain) return pick({0, 1, 2, 3, 4, 8, 16, 100, 255});
        return pick({0, 1, 2, 3, 4, 5, 7, 8, 16, 100, 255, 256, -1, -100, 65535, 65536, INT32_MAX, INT32_MIN});
    }
    double real() {
        const double inf = __builtin_inf(), nan = __builtin_nan("");
        if (choice_.kind == Choice::Plain) return pick_real({0.0, 0.45, 1.0, 2.2, 255.0, -1.0});
        return pick_real({0.0, 0.45, 1.0, -1.0, 2.2, 255.0, 1e-40, 1e30, nan, inf, -inf});
    }
    void* pointer(int i, int entry) {
        if (choice_.nullParam == i && (choice_.nullEntry < 0 || choice_.nullEntry == entry)) return nullptr;
        return arena_.base(i, entry);
    }

    Arena& arena_;
    const std::vector<Param>& params_;
    Choice choice_;
    Draw& draw_;
    int stepUnit_;
    size_t slot_ = 0, rslot_ = 0;
    // Per-call storage for arrays of plane pointers and steps.
    std::vector<std::vector<void*>> planeArrays_;
    std::vector<std::vector<int64_t>> stepArrays_;
    std::vector<std::vector<int>> intArrays_;
};

template <class T>
T Args::make(int i) {
    if constexpr (std::is_same_v<T, ImageSize>) {
        return ImageSize{int(extent()), int(extent())};
    } else if constexpr (std::is_same_v<T, ImageSize64>) {
        return ImageSize64{extent(), extent()};
    } else if constexpr (std::is_same_v<T, ImageRect> || std::is_same_v<T, ImageRect64>) {
        using F = decltype(T{}.x);
        if (choice_.kind == Choice::Plain) return T{0, 0, F(pick({8, 16})), F(pick({8, 16}))};
        return T{F(pick({-2, -1, 0, 1, 3, 8, 15, 16, 20})), F(pick({-2, -1, 0, 1, 3, 8, 15, 16, 20})), F(extent()),
                 F(extent())};
    } else if constexpr (std::is_enum_v<T>) {
        if (choice_.kind == Choice::Plain) return static_cast<T>(pick({0, 1, 2, 3}));
        return static_cast<T>(pick({-1, 0, 1, 2, 3, 4}));
    } else if constexpr (std::is_integral_v<T>) {
        return static_cast<T>(is_step(i) ? step() : scalar());
    } else if constexpr (std::is_floating_point_v<T>) {
        return static_cast<T>(real());
    } else if constexpr (std::is_pointer_v<T>) {
        using E = std::remove_pointer_t<T>;           // what the pointer points at
        using EV = std::remove_cv_t<E>;
        if constexpr (std::is_pointer_v<EV>) {        // an array of plane pointers
            if (choice_.nullParam == i && choice_.nullEntry < 0) return nullptr;
            auto& a = planeArrays_.emplace_back(count(i));
            for (int e = 0; e < int(a.size()); ++e) a[e] = pointer(i, e);
            return reinterpret_cast<T>(a.data());
        } else if constexpr (std::is_integral_v<EV> && std::is_const_v<E>) {
            if (choice_.nullParam == i && choice_.nullEntry < 0) return nullptr;
            if (is_step(i)) {                          // an array of row steps
                auto& a = intArrays_.emplace_back(count(i));
                for (auto& s : a) s = int(step());
                if constexpr (sizeof(EV) == sizeof(int)) {
                    return reinterpret_cast<T>(a.data());
                } else {
                    auto& b = stepArrays_.emplace_back(a.begin(), a.end());
                    return reinterpret_cast<T>(b.data());
                }
            }
            return static_cast<T>(pointer(i, -1));
        } else {
            return static_cast<T>(pointer(i, -1));
        }
    } else {
        static_assert(sizeof(T) == 0, "an argument type the export sweep does not know");
    }
}

// One exported function, callable with generated arguments.
struct Export {
    const char* name;
    int arity;
    Status (*call)(Arena&, const std::vector<Param>&, Choice, Draw&);
    std::vector<PointerParam> (*pointers)(const std::vector<Param>&);
};

template <class F>
struct Signature;
template <class R, class... A>
struct Signature<R (*)(A...)> {
    static constexpr int arity = sizeof...(A);
    static constexpr bool returns_status = std::is_same_v<R, Status>;
    template <auto Fn, size_t... I>
    static Status call(Args& g, std::index_sequence<I...>) {
        // Braced initialisation evaluates the arguments left to right.
        std::tuple<A...> args{g.template make<A>(int(I))...};
        if constexpr (returns_status) return std::apply(Fn, args);
        else return StatusOk;
    }
    static std::vector<PointerParam> pointers(const std::vector<Param>& params) {
        std::vector<PointerParam> out;
        int i = 0;
        (add<A>(out, params, i++), ...);
        return out;
    }
    template <class T>
    static void add(std::vector<PointerParam>& out, const std::vector<Param>& params, int i) {
        if constexpr (std::is_pointer_v<T>) {
            using E = std::remove_pointer_t<T>;
            using EV = std::remove_cv_t<E>;
            if constexpr (std::is_pointer_v<EV>) {
                int bound = i < int(params.size()) && params[i].count > 0 ? params[i].count : kPlanes;
                out.push_back({i, bound, !std::is_const_v<std::remove_pointer_t<EV>>});
            } else {
                bool stepArray = std::is_integral_v<EV> && std::is_const_v<E> && i < int(params.size()) &&
                                 params[i].name.find("tep") != std::string::npos;
                if (!stepArray) out.push_back({i, 0, !std::is_const_v<E>});
            }
        }
    }
};

template <auto Fn>
struct Named {
    static inline const char* name = "";
};

template <auto Fn>
Export make_export(const char* name) {
    using S = Signature<decltype(Fn)>;
    Named<Fn>::name = name;
    if constexpr (!S::returns_status) return Export{name, S::arity, nullptr, &S::pointers};
    else return Export{name, S::arity,
                  [](Arena& a, const std::vector<Param>& p, Choice c, Draw& d) -> Status {
                      // The v210 readers count their steps in elements.
                      const bool elementSteps = std::string(Named<Fn>::name).find("v210") != std::string::npos;
                      Args g(a, p, c, d, elementSteps);
                      return S::template call<Fn>(g, std::make_index_sequence<S::arity>{});
                  },
                  &S::pointers};
}

// Every exported image operation (the version query returns no status and is left out).
const std::vector<Export>& exports();

// The drawn scalars of a call, for failure messages.
std::string describe(const Choice& c, const Draw& d);

}  // namespace kvlib
