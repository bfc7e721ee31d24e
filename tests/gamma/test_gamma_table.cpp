// Gamma through the curve tables: the tables against the rule regenerated here,
// all 24 functions against a lookup model (every layout, in place and not,
// unaligned and page-end rows, guard bytes), and the status table.
#include "gamma/model_gamma.h"
#include "support/harness.h"

#include <kvrcc.h>
#include <kvrcc_impl.h>

#include "gamma/gamma.h"

#include <cstring>
#include <functional>

namespace {

using kvt::Layout;
using kvt::Plane;
using kvt::Planes;

// ---- The tables ----

TEST(GammaTables, EqualTheRuleEntryForEntry) {
    using namespace kvr::gamma;
    const struct {
        const char* name;
        bool forward;
        int n;
        std::function<int(int)> entry;
    } tables[] = {
        {"tableFwd8u", true, 255, [](int i) { return int(tableFwd8u[size_t(i)]); }},
        {"tableInv8u", false, 255, [](int i) { return int(tableInv8u[size_t(i)]); }},
        {"tableFwd16u", true, 65535, [](int i) { return int(tableFwd16u[size_t(i)]); }},
        {"tableInv16u", false, 65535, [](int i) { return int(tableInv16u[size_t(i)]); }},
    };
    for (const auto& t : tables) {
        const std::vector<int> want = mg::table(t.forward, t.n);
        int bad = 0;
        for (int i = 0; i <= t.n && bad < 5; ++i)
            if (t.entry(i) != want[size_t(i)]) {
                ADD_FAILURE() << t.name << "[" << i << "] = " << t.entry(i) << ", rule gives " << want[size_t(i)];
                ++bad;
            }
    }
}

// The documented entries, checked on the model (which the tables must equal).
TEST(GammaTables, ModelGivesTheDocumentedEntries) {
    const std::vector<int> f8 = mg::table(true, 255), i8 = mg::table(false, 255);
    const std::vector<int> f16 = mg::table(true, 65535), i16 = mg::table(false, 65535);
    const struct {
        const std::vector<int>& t;
        const char* name;
        int index;
        std::vector<int> values;
    } cases[] = {
        {f8, "Fwd8u", 0, {0, 4, 9, 14, 18, 23, 27, 30}},
        {f8, "Fwd8u", 251, {253, 254, 254, 255, 255}},
        {i8, "Inv8u", 0, {0, 0, 0, 1, 1}},
        {i8, "Inv8u", 16, {4, 4, 4, 4, 4, 5}},
        {i8, "Inv8u", 251, {247, 249, 251, 253, 255}},
        {f16, "Fwd16u", 0, {0, 4, 9, 14, 18, 22, 27, 32}},
        {f16, "Fwd16u", 41, {184}},
        {f16, "Fwd16u", 1179, {5306, 5326}},
        {f16, "Fwd16u", 17474, {33244}},
        {f16, "Fwd16u", 65535, {65535}},
        {i16, "Inv16u", 5316, {1181, 1182, 1182, 1182, 1182, 1182, 1179, 1179}},
        {i16, "Inv16u", 12009, {3196}},
        {i16, "Inv16u", 65535, {65535}},
    };
    for (const auto& c : cases)
        for (size_t k = 0; k < c.values.size(); ++k)
            EXPECT_EQ(c.t[size_t(c.index) + k], c.values[k]) << c.name << "[" << c.index + int(k) << "]";
}

// ---- The 24 functions against the lookup model ----

enum class Lay { C3, AC4, P3 };

// One call shape for every function: plane pointers and steps of both sides (the
// in-place forms get the destination side, prefilled with the source).
using Call = std::function<Status(uint8_t* const* src, int srcStep, uint8_t* const* dst, int dstStep, ImageSize)>;

struct Fn {
    const char* name;
    int bytes;  // element size
    bool forward;
    Lay lay;
    bool inPlace;
    Call call;
};

template <class T>
Call c3r(Status (*fn)(const T*, int, T*, int, ImageSize)) {
    return [fn](uint8_t* const* s, int ss, uint8_t* const* d, int ds, ImageSize r) {
        return fn(reinterpret_cast<const T*>(s[0]), ss, reinterpret_cast<T*>(d[0]), ds, r);
    };
}
template <class T>
Call c3ir(Status (*fn)(T*, int, ImageSize)) {
    return [fn](uint8_t* const*, int, uint8_t* const* d, int ds, ImageSize r) { return fn(reinterpret_cast<T*>(d[0]), ds, r); };
}
template <class T>
Call p3r(Status (*fn)(const T* const*, int, T* const*, int, ImageSize)) {
    return [fn](uint8_t* const* s, int ss, uint8_t* const* d, int ds, ImageSize r) {
        const T* sp[3] = {};
        T* dp[3] = {};
        for (int k = 0; k < 3; ++k) {
            if (s) sp[k] = reinterpret_cast<const T*>(s[k]);
            if (d) dp[k] = reinterpret_cast<T*>(d[k]);
        }
        return fn(s ? sp : nullptr, ss, d ? dp : nullptr, ds, r);
    };
}
template <class T>
Call ip3r(Status (*fn)(T* const*, int, ImageSize)) {
    return [fn](uint8_t* const*, int, uint8_t* const* d, int ds, ImageSize r) {
        T* dp[3] = {};
        for (int k = 0; k < 3 && d; ++k) dp[k] = reinterpret_cast<T*>(d[k]);
        return fn(d ? dp : nullptr, ds, r);
    };
}

#define KVT_SIX(Dir, fwd, bits, T)                                                                       \
    {"Gamma" #Dir "_" #bits "u_C3R", bits / 8, fwd, Lay::C3, false, c3r<T>(q4_kvriGamma##Dir##_##bits##u_C3R)},      \
    {"Gamma" #Dir "_" #bits "u_C3IR", bits / 8, fwd, Lay::C3, true, c3ir<T>(q4_kvriGamma##Dir##_##bits##u_C3IR)},    \
    {"Gamma" #Dir "_" #bits "u_AC4R", bits / 8, fwd, Lay::AC4, false, c3r<T>(q4_kvriGamma##Dir##_##bits##u_AC4R)},   \
    {"Gamma" #Dir "_" #bits "u_AC4IR", bits / 8, fwd, Lay::AC4, true, c3ir<T>(q4_kvriGamma##Dir##_##bits##u_AC4IR)}, \
    {"Gamma" #Dir "_" #bits "u_P3R", bits / 8, fwd, Lay::P3, false, p3r<T>(q4_kvriGamma##Dir##_##bits##u_P3R)},      \
    {"Gamma" #Dir "_" #bits "u_IP3R", bits / 8, fwd, Lay::P3, true, ip3r<T>(q4_kvriGamma##Dir##_##bits##u_IP3R)}

const std::vector<Fn>& functions() {
    static const std::vector<Fn> v = {
        KVT_SIX(Fwd, true, 8, uint8_t),
        KVT_SIX(Inv, false, 8, uint8_t),
        KVT_SIX(Fwd, true, 16, uint16_t),
        KVT_SIX(Inv, false, 16, uint16_t),
    };
    return v;
}
#undef KVT_SIX

int elements_per_row(Lay l, int w) { return l == Lay::C3 ? 3 * w : l == Lay::AC4 ? 4 * w : w; }
int plane_count(Lay l) { return l == Lay::P3 ? 3 : 1; }

unsigned element(const uint8_t* row, int bytes, int e) {
    if (bytes == 1) return row[e];
    uint16_t v;
    std::memcpy(&v, row + 2 * e, 2);
    return v;
}
void set_element(uint8_t* row, int bytes, int e, unsigned v) {
    if (bytes == 1) {
        row[e] = uint8_t(v);
        return;
    }
    const uint16_t u = uint16_t(v);
    std::memcpy(row + 2 * e, &u, 2);
}

// Source and destination side of one call, destination prefilled with other
// random data (the element-3 check of AC4) or, in place, with the source.
struct Images {
    Planes src, dst;
    Images(const Fn& f, int w, int h, const Layout& ls, const Layout& ld, std::mt19937& rng) {
        const int rowBytes = elements_per_row(f.lay, w) * f.bytes;
        for (int p = 0; p < plane_count(f.lay); ++p) {
            src.add(rowBytes, h, ls);
            dst.add(rowBytes, h, f.inPlace ? ls : ld);
            src.p.back().fill_random(rng);
            if (f.inPlace)
                dst.p.back().copy_from(src.p.back());
            else
                dst.p.back().fill_random(rng);
        }
    }
};

// Expected destination of every plane: table entries, element 3 of each AC4
// pixel as the destination held it.
std::vector<std::vector<uint8_t>> model(const Fn& f, const Images& im, const std::vector<int>& table) {
    std::vector<std::vector<uint8_t>> out;
    for (size_t p = 0; p < im.src.p.size(); ++p) {
        const Plane& s = im.src.p[p];
        const Plane& d = im.dst.p[p];
        std::vector<uint8_t> want = d.bytes();
        const int n = s.row_bytes() / f.bytes;
        for (int y = 0; y < s.rows(); ++y)
            for (int e = 0; e < n; ++e) {
                if (f.lay == Lay::AC4 && e % 4 == 3) continue;
                set_element(want.data() + size_t(y) * size_t(s.row_bytes()), f.bytes, e,
                            unsigned(table[element(s.row(y), f.bytes, e)]));
            }
        out.push_back(std::move(want));
    }
    return out;
}

TEST(GammaTableFunctions, MatchTheLookupModel) {
    const std::vector<int> tables[2][2] = {{mg::table(false, 255), mg::table(true, 255)},
                                           {mg::table(false, 65535), mg::table(true, 65535)}};
    std::vector<int> ws;
    for (int w = 1; w <= 40; ++w) ws.push_back(w);
    for (int w = 64; w <= 70; ++w) ws.push_back(w);
    std::vector<Layout> layouts;  // steps must be positive
    for (const Layout& l : kvt::standard_layouts())
        if (!l.negative) layouts.push_back(l);
    kvt::Seeded seeded;
    for (const Fn& f : functions()) {
        SCOPED_TRACE(f.name);
        const std::vector<int>& table = tables[f.bytes - 1][f.forward];
        for (size_t li = 0; li < layouts.size(); ++li) {
            const Layout& ls = layouts[li];
            const Layout& ld = layouts[(li + 2) % layouts.size()];
            SCOPED_TRACE("src " + ls.name() + ", dst " + ld.name());
            for (int w : ws)
                for (int h : {1, 3}) {
                    Images im(f, w, h, ls, ld, seeded.rng);
                    const auto want = model(f, im, table);
                    ASSERT_EQ(f.call(im.src.mptrs(), im.src.steps[0], im.dst.mptrs(), im.dst.steps[0], {w, h}), StatusOk);
                    for (size_t p = 0; p < want.size(); ++p)
                        ASSERT_TRUE(kvt::plane_equals(im.dst.p[p], want[p])) << "plane " << p << ", width " << w << ", height " << h;
                    ASSERT_TRUE(im.dst.guards_intact()) << "width " << w;
                    ASSERT_TRUE(im.src.guards_intact()) << "width " << w;
                }
        }
    }
}

// Every 8-bit value and every 16-bit value through the C3 forms, in place and
// not, at a row start of each alignment: the documented values among them.
TEST(GammaTableFunctions, EveryValueInPlaceAndNot) {
    const struct {
        Status (*c3r8)(const uint8_t*, int, uint8_t*, int, ImageSize);
        Status (*c3ir8)(uint8_t*, int, ImageSize);
        Status (*c3r16)(const uint16_t*, int, uint16_t*, int, ImageSize);
        Status (*c3ir16)(uint16_t*, int, ImageSize);
        bool forward;
    } dirs[] = {{q4_kvriGammaFwd_8u_C3R, q4_kvriGammaFwd_8u_C3IR, q4_kvriGammaFwd_16u_C3R, q4_kvriGammaFwd_16u_C3IR, true},
                {q4_kvriGammaInv_8u_C3R, q4_kvriGammaInv_8u_C3IR, q4_kvriGammaInv_16u_C3R, q4_kvriGammaInv_16u_C3IR, false}};
    for (const auto& d : dirs) {
        SCOPED_TRACE(d.forward ? "forward" : "inverse");
        const std::vector<int> t8 = mg::table(d.forward, 255), t16 = mg::table(d.forward, 65535);
        for (int off = 0; off < 4; ++off) {
            // 256 values as 86 pixels (the last two elements repeat 0 and 1).
            std::vector<uint8_t> buf8(off + 258 + 16), out8(off + 258 + 16);
            for (int i = 0; i < 258; ++i) buf8[size_t(off + i)] = uint8_t(i);
            std::vector<uint8_t> in8 = buf8;
            ASSERT_EQ(d.c3r8(in8.data() + off, 258, out8.data() + off, 258, {86, 1}), StatusOk);
            ASSERT_EQ(d.c3ir8(buf8.data() + off, 258, {86, 1}), StatusOk);
            for (int i = 0; i < 258; ++i) {
                ASSERT_EQ(out8[size_t(off + i)], t8[size_t(i & 255)]) << "8u value " << (i & 255) << " offset " << off;
                ASSERT_EQ(buf8[size_t(off + i)], t8[size_t(i & 255)]) << "8u in place, value " << (i & 255) << " offset " << off;
            }
            // 65536 values as 21846 pixels, at byte offsets 0..3 (odd ones too).
            const int n = 3 * 21846;
            std::vector<uint8_t> in16(2 * size_t(n) + 8), out16(2 * size_t(n) + 8);
            for (int i = 0; i < n; ++i) {
                const uint16_t v = uint16_t(i);
                std::memcpy(in16.data() + off + 2 * i, &v, 2);
            }
            uint16_t* s = reinterpret_cast<uint16_t*>(in16.data() + off);  // accessed only through memcpy here
            ASSERT_EQ(d.c3r16(s, 2 * n, reinterpret_cast<uint16_t*>(out16.data() + off), 2 * n, {21846, 1}), StatusOk);
            ASSERT_EQ(d.c3ir16(s, 2 * n, {21846, 1}), StatusOk);
            for (int i = 0; i < n; ++i) {
                uint16_t a, b;
                std::memcpy(&a, out16.data() + off + 2 * i, 2);
                std::memcpy(&b, in16.data() + off + 2 * i, 2);
                ASSERT_EQ(a, t16[size_t(i & 0xFFFF)]) << "16u value " << (i & 0xFFFF) << " offset " << off;
                ASSERT_EQ(b, t16[size_t(i & 0xFFFF)]) << "16u in place, value " << (i & 0xFFFF) << " offset " << off;
            }
        }
    }
    // The documented values through the library.
    const uint8_t in[6] = {0, 1, 3, 4, 5, 255};
    uint8_t out[6];
    ASSERT_EQ(q4_kvriGammaFwd_8u_C3R(in, 6, out, 6, {2, 1}), StatusOk);
    EXPECT_EQ(std::vector<uint8_t>(out, out + 6), (std::vector<uint8_t>{0, 4, 14, 18, 23, 255}));
    const uint16_t in16[3] = {5321, 5322, 12009};
    uint16_t out16[3];
    ASSERT_EQ(q4_kvriGammaInv_16u_C3R(in16, 6, out16, 6, {1, 1}), StatusOk);
    EXPECT_EQ(std::vector<uint16_t>(out16, out16 + 3), (std::vector<uint16_t>{1182, 1179, 3196}));
    const uint16_t f16[3] = {41, 17474, 65535};
    ASSERT_EQ(q4_kvriGammaFwd_16u_C3R(f16, 6, out16, 6, {1, 1}), StatusOk);
    EXPECT_EQ(std::vector<uint16_t>(out16, out16 + 3), (std::vector<uint16_t>{184, 33244, 65535}));
}

// Every 8-bit value at every element position of rows of 1..24 pixels (two
// full 16-element blocks and every tail length), in place and not.
TEST(GammaTableFunctions, EveryValueAtEveryPosition8u) {
    const struct {
        Status (*c3r)(const uint8_t*, int, uint8_t*, int, ImageSize);
        Status (*c3ir)(uint8_t*, int, ImageSize);
        bool forward;
    } dirs[] = {{q4_kvriGammaFwd_8u_C3R, q4_kvriGammaFwd_8u_C3IR, true}, {q4_kvriGammaInv_8u_C3R, q4_kvriGammaInv_8u_C3IR, false}};
    for (const auto& d : dirs) {
        SCOPED_TRACE(d.forward ? "forward" : "inverse");
        const std::vector<int> t = mg::table(d.forward, 255);
        for (int w = 1; w <= 24; ++w) {
            const int n = 3 * w;
            kvt::Layout pe;
            pe.pageEnd = true;
            kvt::Plane src(n, 1, pe), dst(n, 1, pe);
            uint8_t* s = src.base();
            uint8_t* o = dst.base();
            for (int shift = 0; shift < 256; ++shift) {
                for (int i = 0; i < n; ++i) s[i] = uint8_t(i + shift);
                ASSERT_EQ(d.c3r(s, src.step(), o, dst.step(), {w, 1}), StatusOk);
                ASSERT_EQ(d.c3ir(s, src.step(), {w, 1}), StatusOk);
                for (int i = 0; i < n; ++i) {
                    const int v = (i + shift) & 255;
                    ASSERT_EQ(o[i], t[size_t(v)]) << "width " << w << ", element " << i << ", value " << v;
                    ASSERT_EQ(s[i], t[size_t(v)]) << "in place, width " << w << ", element " << i << ", value " << v;
                }
            }
            ASSERT_TRUE(src.guards_intact());
            ASSERT_TRUE(dst.guards_intact());
        }
    }
}

// ---- Statuses ----

TEST(GammaTableFunctions, Statuses) {
    for (const Fn& f : functions()) {
        SCOPED_TRACE(f.name);
        const int rowBytes = elements_per_row(f.lay, 2) * f.bytes;
        const int planes = plane_count(f.lay);
        Planes s, d;
        for (int p = 0; p < planes; ++p) {
            s.add(rowBytes, 2);
            d.add(rowBytes, 2);
            s.p.back().fill(7);
            d.p.back().fill(9);
        }
        const std::vector<uint8_t> before = d.p[0].bytes();
        const int ss = s.steps[0], ds = d.steps[0];
        auto with = [&](int nullIndex) {  // nullIndex: plane pointer made null (src 0..2, dst 3..5)
            std::vector<uint8_t*> sp = s.ptrs, dp = d.ptrs;
            if (nullIndex >= 0 && nullIndex < 3) sp[size_t(nullIndex)] = nullptr;
            if (nullIndex >= 3) dp[size_t(nullIndex - 3)] = nullptr;
            return std::make_pair(sp, dp);
        };
        std::vector<kvt::StatusCase> cases;
        const int nulls = f.inPlace ? planes : 2 * planes;
        for (int k = 0; k < nulls; ++k) {
            const int idx = f.inPlace ? k + 3 : (k < planes ? k : 3 + k - planes);
            cases.push_back({"null pointer " + std::to_string(idx), [&, idx] {
                                 auto [sp, dp] = with(idx);
                                 return f.call(sp.data(), ss, dp.data(), ds, {2, 2});
                             },
                             StatusNullPointer});
            cases.push_back({"null pointer with width 0", [&, idx] {
                                 auto [sp, dp] = with(idx);
                                 return f.call(sp.data(), ss, dp.data(), ds, {0, 2});
                             },
                             StatusNullPointer});
        }
        const auto plain = [&](ImageSize r, int sStep, int dStep) {
            return [&, r, sStep, dStep] { return f.call(s.mptrs(), sStep, d.mptrs(), dStep, r); };
        };
        cases.push_back({"width 0", plain({0, 2}, ss, ds), StatusSizeError});
        cases.push_back({"height 0", plain({2, 0}, ss, ds), StatusSizeError});
        cases.push_back({"width -1", plain({-1, 2}, ss, ds), StatusSizeError});
        cases.push_back({"width 0, step 0", plain({0, 2}, 0, 0), StatusSizeError});
        cases.push_back({"destination step 0, one row", plain({1, 1}, ss, 0), StatusStepError});
        cases.push_back({"destination step -1", plain({2, 2}, ss, -ds), StatusStepError});
        if (!f.inPlace) cases.push_back({"source step 0", plain({1, 1}, 0, ds), StatusStepError});
        kvt::expect_statuses(cases);
        for (const Plane& p : d.p) EXPECT_EQ(p.bytes(), before) << "a failing call wrote";
        // The null plane-pointer arrays of the planar forms.
        if (f.lay == Lay::P3) {
            EXPECT_EQ(f.call(f.inPlace ? s.mptrs() : nullptr, ss, f.inPlace ? nullptr : d.mptrs(), ds, {2, 2}),
                      StatusNullPointer);
            if (!f.inPlace) { EXPECT_EQ(f.call(s.mptrs(), ss, nullptr, ds, {2, 2}), StatusNullPointer); }
        }
    }
}

}  // namespace
