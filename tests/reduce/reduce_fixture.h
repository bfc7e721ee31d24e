// Test plumbing for bit-depth reduction: every export by type pair and layout,
// typed element access to test planes, source fills and the expected image
// from the model.
#pragma once

#include "reduce/model_diffusion.h"
#include "support/harness.h"
#include "support/runner.h"

#include "frame/primitives.h"

#include <kvrcc_impl.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <string>
#include <random>
#include <span>
#include <sys/mman.h>
#include <unistd.h>

namespace treduce {

using mreduce::Kind;
using mreduce::PairDesc;

enum class Lay { C1, C3, AC4, C4 };
inline const char* lay_name(Lay l) { return l == Lay::C1 ? "C1" : l == Lay::C3 ? "C3" : l == Lay::AC4 ? "AC4" : "C4"; }
inline int lay_pix(Lay l) { return l == Lay::C1 ? 1 : l == Lay::C3 ? 3 : 4; }
inline int lay_red(Lay l) { return l == Lay::C1 ? 1 : l == Lay::C4 ? 4 : 3; }
inline const Lay kLays[4] = {Lay::C1, Lay::C3, Lay::AC4, Lay::C4};

using Fn = Status (*)(const void*, int, void*, int, ImageSize, int, int, int, uint8_t*);

// One export behind the untyped call shape; the element types come from its own.
// F is the implementation's pointer, read at the call.
template <class S, class D>
using Typed = Status (*)(const S*, int, D*, int, ImageSize, int, int, int, uint8_t*);
template <const auto& F>
Status call(const void* s, int ss, void* d, int ds, ImageSize r, int n, int dt, int l, uint8_t* b) {
    return [&]<class S, class D>(Typed<S, D> f) {
        return f(static_cast<const S*>(s), ss, static_cast<D*>(d), ds, r, n, dt, l, b);
    }(F);
}

// fns[pair][layout], pairs in the order of mreduce::pairs().
#define KVT_REDUCE_LAYOUTS(pair)                                                                          \
    {                                                                                                     \
        call<q4_kvriReduceBits_##pair##_C1R>, call<q4_kvriReduceBits_##pair##_C3R>,                       \
            call<q4_kvriReduceBits_##pair##_AC4R>, call<q4_kvriReduceBits_##pair##_C4R>                   \
    }
inline Fn fn(int pair, Lay lay) {
    static const Fn t[8][4] = {
        KVT_REDUCE_LAYOUTS(8u),    KVT_REDUCE_LAYOUTS(16u),    KVT_REDUCE_LAYOUTS(16s),
        KVT_REDUCE_LAYOUTS(16u8u), KVT_REDUCE_LAYOUTS(16s8u),  KVT_REDUCE_LAYOUTS(32f8u),
        KVT_REDUCE_LAYOUTS(32f16u), KVT_REDUCE_LAYOUTS(32f16s),
    };
    return t[pair][int(lay)];
}
#undef KVT_REDUCE_LAYOUTS
inline int pair_index(const char* name) {
    for (size_t i = 0; i < mreduce::pairs().size(); ++i)
        if (std::strcmp(mreduce::pairs()[i].name, name) == 0) return int(i);
    return -1;
}

// Typed element access to a plane row.
inline mreduce::Elem get(const PairDesc& p, const uint8_t* row, int i) {
    mreduce::Elem e;
    switch (p.src) {
        case Kind::U8: e.i = row[i]; break;
        case Kind::U16: { uint16_t v; std::memcpy(&v, row + 2 * i, 2); e.i = v; break; }
        case Kind::S16: { int16_t v; std::memcpy(&v, row + 2 * i, 2); e.i = v; break; }
        default: std::memcpy(&e.f, row + 4 * i, 4);
    }
    return e;
}
inline void put_src(const PairDesc& p, uint8_t* row, int i, const mreduce::Elem& e) {
    switch (p.src) {
        case Kind::U8: row[i] = uint8_t(e.i); break;
        case Kind::U16: { const uint16_t v = uint16_t(e.i); std::memcpy(row + 2 * i, &v, 2); break; }
        case Kind::S16: { const int16_t v = int16_t(e.i); std::memcpy(row + 2 * i, &v, 2); break; }
        default: std::memcpy(row + 4 * i, &e.f, 4);
    }
}
inline void put_dst(const PairDesc& p, uint8_t* row, int i, int64_t v) {
    if (p.dst == Kind::U8) row[i] = uint8_t(v);
    else { const uint16_t u = uint16_t(v); std::memcpy(row + 2 * i, &u, 2); }
}

inline int64_t get_dst(const PairDesc& p, const uint8_t* row, int i) {
    if (p.dst == Kind::U8) return row[i];
    if (p.dst == Kind::U16) {
        uint16_t v;
        std::memcpy(&v, row + 2 * i, 2);
        return v;
    }
    int16_t v;
    std::memcpy(&v, row + 2 * i, 2);
    return v;
}

// A source element: mostly random over the range, with levels, their
// neighbours and (for floats) values outside 0..1 and non-finite ones mixed in.
inline mreduce::Elem random_elem(const PairDesc& p, int L, std::mt19937& rng) {
    mreduce::Elem e;
    const int pick = int(rng() % 16);
    if (p.floatSrc()) {
        static const float specials[] = {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
                                         -std::numeric_limits<float>::infinity(), 1e10f, -1e10f, 3.0f, -0.5f, 2e5f, 1.0f,
                                         0.0f, 0.5f, 1.0000001f};
        if (pick == 0) e.f = specials[rng() % (sizeof specials / sizeof specials[0])];
        else if (pick < 5) e.f = float(rng() % (L + 1)) / float(L) + float(int(rng() % 3) - 1) * 1e-7f;
        else e.f = std::uniform_real_distribution<float>(-0.05f, 1.05f)(rng);
        return e;
    }
    const int64_t lo = p.src == Kind::S16 ? -32768 : 0, hi = p.src == Kind::U8 ? 255 : lo + 65535;
    if (pick < 4) {
        const double step = double(hi - lo) / L;
        e.i = mreduce::clampi(lo + int64_t(double(rng() % (L + 1)) * step) + int(rng() % 3) - 1, lo, hi);
    } else if (pick == 4) {
        e.i = (rng() & 1) ? hi : lo;
    } else {
        e.i = lo + int64_t(rng() % uint32_t(hi - lo + 1));
    }
    return e;
}

inline void fill_source(const PairDesc& p, kvt::Plane& src, int elems, int L, std::mt19937& rng) {
    for (int y = 0; y < src.rows(); ++y)
        for (int i = 0; i < elems; ++i) put_src(p, src.row(y), i, random_elem(p, L, rng));
}

// Methods the sweeps cover.
enum class Method { None, Ordered, OrderedNoise, Floyd, Jarvis, Stucki };
inline int dither_of(Method m) {
    switch (m) {
        case Method::None: return 0;
        case Method::Floyd: return 1;
        case Method::Jarvis: return 2;
        case Method::Stucki: return 3;
        default: return 4;
    }
}
inline bool diffusion(Method m) { return m == Method::Floyd || m == Method::Jarvis || m == Method::Stucki; }

// The noise tables the documented generator calls draw (seed 0).
inline mreduce::Tables tables(float low, float high) {
    alignas(16) uint8_t st[2][64];
    mreduce::Tables t;
    t.value.resize(1024);
    t.index.resize(1024);
    q4_kvrsRandUniformInit_16s(st[0], 0, 1024, 0);
    q4_kvrsRandUniform_16s(t.index.data(), 1024, st[0]);
    q4_kvrsRandUniformInit_32f(st[1], low, high, 0);
    q4_kvrsRandUniform_32f(t.value.data(), 1024, st[1]);
    return t;
}
inline mreduce::Tables ordered_tables(int noise) { return tables(float(-noise) / 100.0f, float(noise) / 100.0f); }

// The expected destination: `want` (the destination's bytes as they were, rows
// concatenated) with every reduced element replaced by the model's value of the
// source bytes `src` (rows concatenated).
// For error diffusion, *errs receives the errors of the last channel pass.
inline std::vector<uint8_t> expected(const PairDesc& p, Lay lay, Method m, int L, int noise,
                                     const std::vector<uint8_t>& src, std::vector<uint8_t> want, int width, int height,
                                     mreduce::ErrPlane* errs = nullptr) {
    const int pix = lay_pix(lay), red = lay_red(lay);
    const size_t srcRow = size_t(width * pix * p.srcSize()), dstRow = size_t(width * pix * p.dstSize());
    auto in_row = [&](int y) { return src.data() + size_t(y) * srcRow; };
    auto out_row = [&](int y) { return want.data() + size_t(y) * dstRow; };
    if (diffusion(m)) {
        mreduce::Tables tb;
        if (noise) {
            float lo, hi;
            mreduce::diffusion_bounds(p, L, noise, lo, hi);
            tb = tables(lo, hi);
        }
        for (int c = 0; c < red; ++c) {
            const mreduce::Channel ch{width, height, [&](int x, int y) { return get(p, in_row(y), x * pix + c); },
                                      [&](int x, int y, int64_t v) { put_dst(p, out_row(y), x * pix + c, v); }};
            mreduce::ErrPlane e = m == Method::Floyd
                                      ? mreduce::floyd_steinberg(p, ch, L, noise ? &tb : nullptr)
                                      : mreduce::jarvis_stucki(p, ch, L, dither_of(m), noise ? &tb : nullptr);
            if (errs) *errs = std::move(e);
        }
        return want;
    }
    const mreduce::Tables tb = m == Method::OrderedNoise ? ordered_tables(noise) : mreduce::Tables{};
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            for (int c = 0; c < red; ++c) {
                const mreduce::Elem e = get(p, in_row(y), x * pix + c);
                int64_t v;
                if (m == Method::None) v = mreduce::no_dither(p, e, L);
                else if (m == Method::Ordered) v = mreduce::ordered(p, e, L, x, y);
                else v = mreduce::ordered_noise(p, e, L, x, y, tb, lay == Lay::C4);
                put_dst(p, out_row(y), x * pix + c, v);
            }
    return want;
}

// A W x H image whose elements all equal e through the export of `pair` in `lay`
// (tight rows, a large scratch buffer, the destination prefilled with 0x5A):
// every destination element, rows concatenated.
inline std::vector<int64_t> run_const(const char* pair, Lay lay, Method m, int levels, mreduce::Elem e, int W, int H,
                                      int noise = 0) {
    const int pi = pair_index(pair);
    const PairDesc& p = mreduce::pairs()[size_t(pi)];
    const int n = W * lay_pix(lay) * H;
    std::vector<uint8_t> src(size_t(n * p.srcSize())), dst(size_t(n * p.dstSize()), 0x5A);
    for (int i = 0; i < n; ++i) put_src(p, src.data(), i, e);
    alignas(64) static uint8_t buf[1 << 16];
    EXPECT_EQ(fn(pi, lay)(src.data(), W * lay_pix(lay) * p.srcSize(), dst.data(), W * lay_pix(lay) * p.dstSize(),
                          {W, H}, noise, dither_of(m), levels, buf),
              StatusOk);
    std::vector<int64_t> out;
    for (int i = 0; i < n; ++i) out.push_back(get_dst(p, dst.data(), i));
    return out;
}

// A scratch buffer of `size` bytes starting at an address with the given value
// mod 64, prefilled with noise, followed by canaries up to an inaccessible page.
class Scratch {
public:
    Scratch(size_t size, int mod64, std::mt19937& rng) {
        page_ = size_t(sysconf(_SC_PAGESIZE));
        const size_t need = size + 64 + 128;
        dataPages_ = (need + page_ - 1) / page_ + 1;
        mem_ = static_cast<uint8_t*>(mmap(nullptr, (dataPages_ + 1) * page_, PROT_READ | PROT_WRITE,
                                          MAP_PRIVATE | MAP_ANONYMOUS, -1, 0));
        mprotect(mem_ + dataPages_ * page_, page_, PROT_NONE);
        uint8_t* end = mem_ + dataPages_ * page_;
        // the latest start at or before end - size with the requested alignment
        uintptr_t s = reinterpret_cast<uintptr_t>(end) - size;
        s -= (s - uintptr_t(mod64)) & 63;
        buf_ = reinterpret_cast<uint8_t*>(s);
        size_ = size;
        std::memset(mem_, 0xA5, dataPages_ * page_);
        for (size_t i = 0; i < size; ++i) buf_[i] = uint8_t(rng());
    }
    ~Scratch() { munmap(mem_, (dataPages_ + 1) * page_); }
    uint8_t* get() const { return buf_; }
    bool outside_intact() const {
        for (uint8_t* q = mem_; q < mem_ + dataPages_ * page_; ++q)
            if ((q < buf_ || q >= buf_ + size_) && *q != 0xA5) return false;
        return true;
    }

private:
    size_t page_ = 0, dataPages_ = 0, size_ = 0;
    uint8_t* mem_ = nullptr;
    uint8_t* buf_ = nullptr;
};

// Layouts for typed planes: pads in whole elements so the element-step methods
// meet the same rows; offsets cover every row start mod 16, both step signs and
// page-end planes.
inline std::vector<kvt::Layout> typed_layouts(int elemSize) {
    std::vector<kvt::Layout> v;
    for (int off = 0; off < 16; ++off)
        v.push_back({elemSize * (off % 5), off, (off & 1) != 0, false});
    v.push_back({0, 0, false, true});
    v.push_back({elemSize * 3, 0, true, true});
    return v;
}

inline std::vector<int> level_list(const PairDesc& p) {
    if (p.dst8()) return {2, 3, 4, 8, 42, 17, 255, 256, 100, 5};
    return {2, 3, 4, 256, 1000, 65535, 65536, 42, 4097, 3000};
}

// The error rows left in the buffer (at its 64-byte boundary, after the noise
// block with noise) hold the model's errors of the last rows of the last pass,
// bit for bit, with zero guards: a check on the exact sum order.
inline ::testing::AssertionResult error_rows_match(uint8_t* buffer, bool noise, bool fs, const mreduce::ErrPlane& e) {
    uint8_t* a = buffer + ((0 - reinterpret_cast<uintptr_t>(buffer)) & 63) + (noise ? 6256 : 0);
    const int w = e.w, rows = fs ? 2 : 3, guard = fs ? 1 : 2, len = w + 2 * guard;
    for (int k = 0; k < rows && k < e.h; ++k) {
        const int y = e.h - 1 - k;
        const int slot = fs ? (y % 2 == 0 ? 1 : 0) : (y + 2) % 3;
        for (int i = 0; i < len; ++i) {
            float got;
            std::memcpy(&got, a + 4 * (size_t(slot) * size_t(len) + size_t(i)), 4);
            const int x = i - guard;
            const float want = (x < 0 || x >= w) ? 0.0f : e.at(x, y);
            if (std::memcmp(&got, &want, 4) != 0)
                return ::testing::AssertionFailure() << "error of row " << y << " column " << x << ": " << got
                                                     << " vs " << want;
        }
    }
    return ::testing::AssertionSuccess();
}

struct Case {
    int pair;
    Lay lay;
    Method m;
    int width, height, L, noise;
    kvt::Layout sl, dl;
};

// One call against the model on the shared runner: random destination content,
// guards, and where the method needs one a prefilled scratch buffer of exactly the
// reported size at a random alignment, ending at an inaccessible page.
inline void check_run(const Case& r, std::mt19937& rng) {
    const PairDesc& p = mreduce::pairs()[size_t(r.pair)];
    const int elems = r.width * lay_pix(r.lay);
    const int noise = r.m == Method::Ordered ? 0 : r.noise;
    mreduce::ErrPlane errs(0, 0);
    std::unique_ptr<Scratch> buf;
    int size = 0;
    ASSERT_EQ(q4_kvriReduceBitsGetBufferSize(1, {r.width, r.height}, noise, dither_of(r.m), &size), StatusOk);
    const std::string what = std::string(p.name) + "_" + lay_name(r.lay) + " method " +
                             std::to_string(int(r.m)) + " " + std::to_string(r.width) + "x" +
                             std::to_string(r.height) + " levels " + std::to_string(r.L + 1) + " noise " +
                             std::to_string(noise);
    kvt::run_planes(
        {{elems * p.srcSize(), r.height}}, {{elems * p.dstSize(), r.height}}, r.sl, r.dl, false,
        [&](kvt::Plane& s, std::mt19937& g) { fill_source(p, s, elems, r.L, g); }, rng,
        [&](const kvt::PlaneBytes& s, kvt::PlaneBytes& d, bool) {
            d[0] = expected(p, r.lay, r.m, r.L, noise, s[0], d[0], r.width, r.height, &errs);
            return StatusOk;
        },
        [&](kvt::Planes& s, kvt::Planes& d) {
            if (size > 0) buf = std::make_unique<Scratch>(size_t(size), int(rng() % 64), rng);
            return fn(r.pair, r.lay)(s.ptrs[0], s.steps[0], d.ptrs[0], d.steps[0], {r.width, r.height}, noise,
                                     dither_of(r.m), r.L + 1, buf ? buf->get() : nullptr);
        },
        what);
    if (::testing::Test::HasFatalFailure()) return;
    if (buf) {
        EXPECT_TRUE(buf->outside_intact()) << what;
    }
    if (diffusion(r.m)) {
        EXPECT_TRUE(error_rows_match(buf->get(), noise != 0, r.m == Method::Floyd, errs)) << what;
    }
}

// Every type pair and layout for each of `methods` at widths 1..40 and 64..70,
// heights 1..9, cycling through level counts, `noises` and plane layouts.
inline void sweep_pairs(uint32_t seed, std::span<const Method> methods, const std::vector<int>& noises) {
    kvt::Seeded sd(seed);
    std::vector<int> ws;
    for (int w = 1; w <= 40; ++w) ws.push_back(w);
    for (int w = 64; w <= 70; ++w) ws.push_back(w);
    for (int pi = 0; pi < 8; ++pi) {
        const PairDesc& p = mreduce::pairs()[size_t(pi)];
        const auto sls = typed_layouts(p.srcSize()), dls = typed_layouts(p.dstSize());
        const auto lv = level_list(p);
        for (Lay lay : kLays)
            for (Method m : methods) {
                size_t k = 0;
                for (int w : ws) {
                    const Case r{pi, lay, m, w, 1 + (w * 5 + int(lay)) % 9, lv[k % lv.size()] - 1,
                                 noises[k % noises.size()], sls[k % sls.size()], dls[(k * 7 + 3) % dls.size()]};
                    check_run(r, sd.rng);
                    if (::testing::Test::HasFailure()) return;
                    ++k;
                }
            }
    }
}

// ImageMagick as a command-line peer: the tool's name, or null when absent, and
// 8-bit gray images through PGM files.
inline const char* magick_tool() {
    if (std::system("command -v magick >/dev/null 2>&1") == 0) return "magick";
    if (std::system("command -v convert >/dev/null 2>&1") == 0) return "convert";
    return nullptr;
}
inline void write_pgm(const std::string& path, const std::vector<uint8_t>& px, int w, int h) {
    std::ofstream f(path, std::ios::binary);
    f << "P5\n" << w << " " << h << "\n255\n";
    f.write(reinterpret_cast<const char*>(px.data()), std::streamsize(px.size()));
}
inline std::vector<uint8_t> read_pgm(const std::string& path, int& w, int& h) {
    std::ifstream f(path, std::ios::binary);
    std::string magic;
    int mx = 0;
    f >> magic >> w >> h >> mx;
    f.get();
    std::vector<uint8_t> px(magic == "P5" && mx == 255 ? size_t(w) * size_t(h) : 0);
    f.read(reinterpret_cast<char*>(px.data()), std::streamsize(px.size()));
    return px;
}

// An 8-bit gray image through the tool: `tool <in> <options> <out>`, the files
// named after `name` in the test's temporary folder. The output pixels, or none
// when the tool fails.
inline std::vector<uint8_t> magick_gray(const char* tool, const std::vector<uint8_t>& img, int w, int h,
                                        const std::string& options, const std::string& name) {
    const std::string dir = ::testing::TempDir(), in = dir + name + "_in.pgm", out = dir + name + "_out.pgm";
    write_pgm(in, img, w, h);
    const std::string cmd = std::string(tool) + " " + in + " " + options + " " + out + " >/dev/null 2>&1";
    if (std::system(cmd.c_str()) != 0) {
        ADD_FAILURE() << cmd;
        return {};
    }
    int ow = 0, oh = 0;
    return read_pgm(out, ow, oh);
}

}  // namespace treduce
