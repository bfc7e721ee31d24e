// Sweeps for the colour-model conversions: every export against a per-pixel
// model over widths, heights and layouts (guards, unaligned, negative steps,
// page ends), with the destination's fourth element checked in AC4R images.
#pragma once

#include "support/runner.h"  // the shared sweep runner
#include "support/harness.h"
#include "support/row_tests.h"

#include <kvrcc.h>
#include <kvrcc_impl.h>

#include <array>
#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <optional>
#include <string>
#include <vector>

namespace tdl {

template <class T>
using Export = Status (*)(const T*, int, T*, int, ImageSize);

template <class T>
using A3 = std::array<T, 3>;
using P3i = std::array<int, 3>;

// Model of one pixel: the three source elements and whether the pixel falls in a
// vector block (true) or in the pixels that finish the row; the destination
// elements may be of another type than the source's.
template <class S, class D = S>
using Model = std::function<A3<D>(const S* in, bool block)>;

// A model written on the unsigned code scale, f(codes, block) -> codes, as a
// model of T elements: 16s elements are the codes minus 32768.
template <class T, class F>
Model<T> on_codes(F f) {
    return [f](const T* in, bool block) {
        constexpr int off = std::is_same_v<T, int16_t> ? 32768 : 0;
        const P3i o = f(P3i{int(in[0]) + off, int(in[1]) + off, int(in[2]) + off}, block);
        return A3<T>{T(o[0] - off), T(o[1] - off), T(o[2] - off)};
    };
}

template <class T>
inline T get(const uint8_t* p) {
    T v;
    std::memcpy(&v, p, sizeof(T));
    return v;
}
template <class T>
inline void put(uint8_t* p, T v) {
    std::memcpy(p, &v, sizeof(T));
}

// Source elements: random codes over the whole range, with the extremes mixed in;
// floats mostly in -0.25..1.25, with exact 0 and 1 and a few specials.
template <class T>
inline T random_element(std::mt19937& rng) {
    const uint32_t k = rng();
    if constexpr (std::is_floating_point_v<T>) {
        switch (k % 64) {
        case 0: return 0.f;
        case 1: return 1.f;
        case 2: return std::numeric_limits<float>::quiet_NaN();
        case 3: return -0.f;
        case 4: return 2.f;
        default: return float(int(k >> 8) % 6000 - 1000) / 4000.f;
        }
    } else {
        switch (k % 16) {
        case 0: return std::numeric_limits<T>::min();
        case 1: return std::numeric_limits<T>::max();
        default: return T(k >> 8);
        }
    }
}

struct Geometry {
    std::vector<int> widths;
    std::vector<int> heights;
};
inline Geometry standard_geometry() { return {{1, 2, 3, 4, 5, 6, 7, 8, 9, 11, 12, 15, 16, 17, 67, 130}, {1, 2, 3}}; }

// The standard layouts with the padding rounded up to whole elements (an odd
// 16-bit step has its own test).
inline std::vector<kvt::Layout> layouts_for(size_t elem) {
    std::vector<kvt::Layout> v;
    for (kvt::Layout l : kvt::standard_layouts()) {
        l.pad = int((size_t(l.pad) + elem - 1) / elem * elem);
        v.push_back(l);
    }
    return v;
}

// Runs fn on every geometry and layout on the shared runner and compares with
// the model: the first `block` pixels of each group of width & ~(block - 1) use
// the block form. Sources take random_element values, every destination byte
// the model leaves (the fourth element of AC4R pixels) keeps its value.
template <class S, class D = S>
void sweep(Status (*fn)(const S*, int, D*, int, ImageSize), int channels, int block, const Model<S, D>& model,
           uint32_t seed, const Geometry& geo, const std::vector<kvt::Layout>& layouts) {
    kvt::Seeded sd(seed);
    const kvt::SourceFill fill = [](kvt::Plane& p, std::mt19937& rng) {
        for (int y = 0; y < p.rows(); ++y)
            for (size_t i = 0; i < size_t(p.row_bytes()) / sizeof(S); ++i)
                put<S>(p.row(y) + i * sizeof(S), random_element<S>(rng));
    };
    for (const kvt::Layout& lay : layouts) {
        for (int h : geo.heights) {
            for (int w : geo.widths) {
                const size_t srb = size_t(w) * channels * sizeof(S), drb = size_t(w) * channels * sizeof(D);
                const int blocked = w & ~(block - 1);
                kvt::run_planes(
                    {{int(srb), h}}, {{int(drb), h}}, lay, lay, false, fill, sd.rng,
                    [&](const kvt::PlaneBytes& s, kvt::PlaneBytes& d, bool) {
                        for (int y = 0; y < h; ++y)
                            for (int x = 0; x < w; ++x) {
                                S in[3];
                                for (int c = 0; c < 3; ++c)
                                    in[c] = get<S>(&s[0][y * srb + (size_t(x) * channels + c) * sizeof(S)]);
                                const A3<D> o = model(in, x < blocked);
                                for (int c = 0; c < 3; ++c)
                                    put<D>(&d[0][y * drb + (size_t(x) * channels + c) * sizeof(D)], o[c]);
                            }
                        return StatusOk;
                    },
                    [&](kvt::Planes& s, kvt::Planes& d) {
                        return fn(s.p[0].as<const S>(), s.steps[0], d.p[0].as<D>(), d.steps[0], ImageSize{w, h});
                    },
                    "w=" + std::to_string(w) + " h=" + std::to_string(h) + " ch=" + std::to_string(channels));
                if (::testing::Test::HasFatalFailure()) return;
            }
        }
    }
}
// The same over the standard geometry, in the standard layouts with the padding
// rounded up to whole elements.
template <class T>
void sweep(Export<T> fn, int channels, int block, const Model<T>& model, uint32_t seed = 1,
           const Geometry& geo = standard_geometry()) {
    sweep<T, T>(fn, channels, block, model, seed, geo, layouts_for(sizeof(T)));
}

// One pixel repeated along a row of width w, converted by fn: the outputs of
// pixel 0 and pixel w - 1.
template <class T>
std::array<std::array<T, 3>, 2> first_last(Export<T> fn, int channels, int w, std::array<T, 3> px) {
    std::vector<T> s(size_t(w) * channels), d(size_t(w) * channels);
    for (int x = 0; x < w; ++x)
        for (int c = 0; c < 3; ++c) s[size_t(x) * channels + c] = px[c];
    const int step = int(size_t(w) * channels * sizeof(T));
    EXPECT_EQ(fn(s.data(), step, d.data(), step, ImageSize{w, 1}), StatusOk);
    std::array<std::array<T, 3>, 2> r{};
    for (int c = 0; c < 3; ++c) {
        r[0][c] = d[size_t(c)];
        r[1][c] = d[size_t(w - 1) * channels + c];
    }
    return r;
}

// A worked value through an export: the input repeated along a row of 5, where
// pixel 0 lies in a block and pixel 4 is converted on its own. `pixel` is given
// where the single-pixel form gives another result than the block.
template <class T>
struct Worked {
    const char* what;
    Export<T> fn;
    int ch;
    A3<T> in, block;
    std::optional<A3<T>> pixel = std::nullopt;
};
template <class T>
void check_worked(const Worked<T>& c) {
    const auto r = first_last<T>(c.fn, c.ch, 5, c.in);
    const std::string at = std::string(c.what) + " ch " + std::to_string(c.ch) + " in " + std::to_string(+c.in[0]) +
                           "," + std::to_string(+c.in[1]) + "," + std::to_string(+c.in[2]);
    EXPECT_EQ(r[0], c.block) << at << " (block)";
    EXPECT_EQ(r[1], c.pixel.value_or(c.block)) << at << " (single pixel)";
}

// A float worked value through an export, in a block and alone as above: each
// element within `tol` of the expected one, or NaN where that is NaN.
struct WorkedNear {
    const char* what;
    Export<float> fn;
    int ch;
    A3<float> in, out;
    double tol;
};
inline void check_worked_near(const WorkedNear& c) {
    const auto r = first_last<float>(c.fn, c.ch, 5, c.in);
    for (int p = 0; p < 2; ++p)
        for (int k = 0; k < 3; ++k) {
            const std::string at = std::string(c.what) + " ch " + std::to_string(c.ch) + " in " +
                                   std::to_string(c.in[0]) + "," + std::to_string(c.in[1]) + "," +
                                   std::to_string(c.in[2]) + (p ? " single pixel" : " block") + " element " +
                                   std::to_string(k);
            if (std::isnan(c.out[k])) EXPECT_TRUE(std::isnan(r[p][k])) << at;
            else EXPECT_NEAR(r[p][k], c.out[k], c.tol) << at;
        }
}

// Many random pixels through each path: one long row whose width is a whole
// number of blocks (every pixel in a block), then rows of block - 1 pixels (every
// pixel single). `fill` produces the source elements.
template <class T>
void dense(Export<T> fn, int channels, int block, const Model<T>& model, int n, uint32_t seed,
           const std::function<T(std::mt19937&)>& fill = random_element<T>) {
    kvt::Seeded sd(seed);
    n = n / block * block;
    std::vector<T> src(size_t(n) * channels), dst(src.size());
    for (T& v : src) v = fill(sd.rng);
    for (int pass = 0; pass < 2; ++pass) {
        const bool blocks = pass == 0;
        const int w = blocks ? n : block - 1;
        for (int x = 0; x < n; x += w) {
            const int ww = std::min(w, n - x);
            const int step = int(size_t(ww) * channels * sizeof(T));
            ASSERT_EQ(fn(&src[size_t(x) * channels], step, &dst[size_t(x) * channels], step, ImageSize{ww, 1}), StatusOk);
        }
        for (int x = 0; x < n; ++x) {
            const T* in = &src[size_t(x) * channels];
            const std::array<T, 3> o = model(in, blocks);
            const T* d = &dst[size_t(x) * channels];
            if (std::memcmp(d, o.data(), 3 * sizeof(T)) != 0) {
                FAIL() << (blocks ? "block" : "single") << " pixel " << x << " in (" << +in[0] << "," << +in[1]
                       << "," << +in[2] << ") got (" << +d[0] << "," << +d[1] << "," << +d[2] << ") want ("
                       << +o[0] << "," << +o[1] << "," << +o[2] << ")";
            }
        }
    }
}

// Every 8-bit colour through a row kernel (src, dst, width, channels), in both
// channel counts: rows of 65536 pixels (every pixel in a block) and rows one
// pixel shorter than a block (every pixel single). The destination's fourth
// bytes must keep their value.
inline void every_colour(const char* name, void (*k)(const uint8_t*, uint8_t*, int, int),
                         const std::function<P3i(P3i)>& block, const std::function<P3i(P3i)>& pixel, int c3Block) {
    constexpr int N = 65536;
    for (int ch : {3, 4}) {
        const int tailWidth = (ch == 3 ? c3Block : 4) - 1;
        std::vector<uint8_t> src(size_t(N) * ch), dstB(size_t(N) * ch), dstT(size_t(N) * ch);
        for (int hi = 0; hi < 256; ++hi) {
            for (int i = 0; i < N; ++i) {
                uint8_t* p = &src[size_t(i) * ch];
                p[0] = uint8_t(hi);
                p[1] = uint8_t(i >> 8);
                p[2] = uint8_t(i);
                if (ch == 4) p[3] = uint8_t(i * 7);
            }
            std::memset(dstB.data(), 0x5A, dstB.size());
            std::memset(dstT.data(), 0x5A, dstT.size());
            k(src.data(), dstB.data(), N, ch);
            for (int x = 0; x < N; x += tailWidth)
                k(&src[size_t(x) * ch], &dstT[size_t(x) * ch], std::min(tailWidth, N - x), ch);
            for (int i = 0; i < N; ++i) {
                const uint8_t* s = &src[size_t(i) * ch];
                const P3i in{s[0], s[1], s[2]};
                const P3i wb = block(in), wt = pixel(in);
                const uint8_t* b = &dstB[size_t(i) * ch];
                const uint8_t* t = &dstT[size_t(i) * ch];
                const bool okB = b[0] == wb[0] && b[1] == wb[1] && b[2] == wb[2] && (ch == 3 || b[3] == 0x5A);
                const bool okT = t[0] == wt[0] && t[1] == wt[1] && t[2] == wt[2] && (ch == 3 || t[3] == 0x5A);
                if (!okB || !okT) {
                    FAIL() << name << " ch=" << ch << " in (" << in[0] << "," << in[1] << "," << in[2]
                           << ") block got (" << int(b[0]) << "," << int(b[1]) << "," << int(b[2])
                           << ") want (" << wb[0] << "," << wb[1] << "," << wb[2] << "); pixel got (" << int(t[0])
                           << "," << int(t[1]) << "," << int(t[2]) << ") want (" << wt[0] << "," << wt[1] << ","
                           << wt[2] << ")";
                }
            }
        }
    }
}

// An export with its model on the code scale, f(codes, block) -> codes, and the
// pixels of its vector blocks.
template <class T>
struct CodeSweep {
    const char* name;
    Export<T> fn;
    int ch;
    int block;
    std::function<P3i(P3i, bool)> model;
};

// The sweep of a code-scale export; the 16-bit forms also over dense rows: 16u
// of random codes, of codes near the maximum (near-grays and two-channel maxima)
// and of codes near zero, 16s of random codes.
template <class T>
void check_code_sweep(const CodeSweep<T>& e) {
    const Model<T> m = on_codes<T>(e.model);
    sweep<T>(e.fn, e.ch, e.block, m);
    if constexpr (std::is_same_v<T, uint16_t>) {
        dense<T>(e.fn, e.ch, 4, m, 1 << 18, 5, [](std::mt19937& r) { return uint16_t(r()); });
        dense<T>(e.fn, e.ch, 4, m, 1 << 16, 6, [](std::mt19937& r) { return uint16_t(65530 + r() % 6); });
        dense<T>(e.fn, e.ch, 4, m, 1 << 16, 7, [](std::mt19937& r) { return uint16_t(r() % 4); });
    } else if constexpr (std::is_same_v<T, int16_t>) {
        dense<T>(e.fn, e.ch, 4, m, 1 << 16, 8, [](std::mt19937& r) { return int16_t(r()); });
    }
}

// An export on the code scale with its block form and its single-pixel form.
template <class T>
struct FormSweep {
    const char* name;
    Export<T> fn;
    int ch;
    P3i (*block)(P3i);
    P3i (*pixel)(P3i);
};
// Its model: the block form for the pixels of a block, the pixel form elsewhere.
template <class T>
Model<T> forms_model(const FormSweep<T>& e) {
    return on_codes<T>([block = e.block, pixel = e.pixel](P3i p, bool b) { return (b ? block : pixel)(p); });
}

// Registers <suite>.MatchesModel/<name> for every row of a table of exports:
// run(row), by default the sweep of a code-scale export.
inline constexpr auto kCodeSweep = [](const auto& e) { check_code_sweep(e); };
template <class Rows, class Run = decltype(kCodeSweep)>
bool register_sweeps(const char* suite, const Rows& rows, Run run = kCodeSweep) {
    return kvt::register_rows(suite, "MatchesModel", rows, run);
}

// Parameterised tests are named by their parameter's name.
inline constexpr auto by_name = [](const auto& info) { return std::string(info.param.name); };

// Test parameters print as their name.
template <class P>
    requires requires(const P& p) { p.name; }
void PrintTo(const P& p, std::ostream* os) {
    *os << p.name;
}

}  // namespace tdl
