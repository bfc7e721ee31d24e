// Colour twist with a 3x4 matrix: every type and layout against the model, byte for
// byte, the clamp and rounding table under each caller rounding mode, statuses,
// and the float C3 one-run and non-temporal paths.
#include "frame/streaming.h"
#include "gray_twist/model_twist_io.h"

#include <kvrcc_impl.h>

#include <array>
#include <cmath>
#include <cstring>

using ttwist::Image;
using ttwist::Lay;

namespace {

template <class T>
struct Api {
    using C = Status (*)(const T*, int, T*, int, ImageSize, const float[3][4]);
    using I = Status (*)(T*, int, ImageSize, const float[3][4]);
    using P = Status (*)(const T* const[3], int, T* const[3], int, ImageSize, const float[3][4]);
    using IP = Status (*)(T* const[3], int, ImageSize, const float[3][4]);
    C c3, ac4;
    I c3i, ac4i;
    P p3;
    IP ip3;
};

const Api<float> k32f = {q4_kvriColorTwist_32f_C3R,  q4_kvriColorTwist_32f_AC4R, q4_kvriColorTwist_32f_C3IR,
                         q4_kvriColorTwist_32f_AC4IR, q4_kvriColorTwist_32f_P3R,  q4_kvriColorTwist_32f_IP3R};
const Api<uint8_t> k8u = {q4_kvriColorTwist32f_8u_C3R,  q4_kvriColorTwist32f_8u_AC4R, q4_kvriColorTwist32f_8u_C3IR,
                          q4_kvriColorTwist32f_8u_AC4IR, q4_kvriColorTwist32f_8u_P3R,  q4_kvriColorTwist32f_8u_IP3R};
const Api<uint16_t> k16u = {q4_kvriColorTwist32f_16u_C3R,   q4_kvriColorTwist32f_16u_AC4R,
                            q4_kvriColorTwist32f_16u_C3IR,  q4_kvriColorTwist32f_16u_AC4IR,
                            q4_kvriColorTwist32f_16u_P3R,   q4_kvriColorTwist32f_16u_IP3R};
const Api<int16_t> k16s = {q4_kvriColorTwist32f_16s_C3R,   q4_kvriColorTwist32f_16s_AC4R,
                           q4_kvriColorTwist32f_16s_C3IR,  q4_kvriColorTwist32f_16s_AC4IR,
                           q4_kvriColorTwist32f_16s_P3R,   q4_kvriColorTwist32f_16s_IP3R};

template <class T>
const Api<T>& api();
template <>
const Api<float>& api<float>() { return k32f; }
template <>
const Api<uint8_t>& api<uint8_t>() { return k8u; }
template <>
const Api<uint16_t>& api<uint16_t>() { return k16u; }
template <>
const Api<int16_t>& api<int16_t>() { return k16s; }

template <class T>
const char* type_name() {
    return std::is_same_v<T, float> ? "32f" : std::is_same_v<T, uint8_t> ? "8u" : std::is_same_v<T, uint16_t> ? "16u" : "16s";
}

// One call of the form of a layout on the planes of src, into those of dst, or
// in place on src when dst is null.
template <class T>
Status call(Lay lay, const kvt::Planes& src, const kvt::Planes* dst, ImageSize roi, const float t[3][4]) {
    const Api<T>& a = api<T>();
    T* const s = reinterpret_cast<T*>(src.ptrs[0]);
    T* const* sp = reinterpret_cast<T* const*>(src.ptrs.data());
    const int ss = src.steps[0];
    if (!dst) {
        switch (lay) {
        case Lay::C3: return a.c3i(s, ss, roi, t);
        case Lay::AC4: return a.ac4i(s, ss, roi, t);
        case Lay::P3: return a.ip3(sp, ss, roi, t);
        }
    }
    T* const d = reinterpret_cast<T*>(dst->ptrs[0]);
    T* const* dp = reinterpret_cast<T* const*>(dst->ptrs.data());
    const int ds = dst->steps[0];
    switch (lay) {
    case Lay::C3: return a.c3(s, ss, d, ds, roi, t);
    case Lay::AC4: return a.ac4(s, ss, d, ds, roi, t);
    case Lay::P3: return a.p3(sp, ss, dp, ds, roi, t);
    }
    return StatusOk;
}

// The planes of a w x h image of a layout.
std::vector<kvt::PlaneGeom> geometry(Lay lay, int w, int h, int elemBytes) {
    return std::vector<kvt::PlaneGeom>(lay == Lay::P3 ? 3 : 1, {w * ttwist::elems(lay) * elemBytes, h});
}

// One call of a form on a random image against the model: the float forms round
// in the caller's mode, the integer forms to nearest; the call leaves the caller's
// mode as it was.
template <class T>
void run_twist(Lay lay, bool inplace, const float t[3][4], int w, int h, const kvt::Layout& ls,
               const kvt::Layout& ld, uint32_t mode, std::mt19937& rng, const std::string& what) {
    const kvt::Expect expect = [&](const kvt::PlaneBytes& s, kvt::PlaneBytes& d, bool) {
        ttwist::Mxcsr model(std::is_same_v<T, float> ? mode : 0);
        ttwist::expected<T>(lay, w, h, s, d, t);
        return StatusOk;
    };
    auto run = [&](const kvt::Planes& s, const kvt::Planes* d) {
        ttwist::Mxcsr caller(mode);
        const Status st = call<T>(lay, s, d, {w, h}, t);
        EXPECT_EQ(_mm_getcsr() & 0x6000u, mode) << what << ": caller rounding changed";
        return st;
    };
    const auto geom = geometry(lay, w, h, int(sizeof(T)));
    const kvt::SourceFill fill = ttwist::fill_values<T>;
    if (inplace)
        kvt::run_planes(geom, geom, ls, ls, false, fill, rng, kvt::in_place_expect(expect),
                        kvt::in_place_call([&](kvt::Planes& image) { return run(image, nullptr); }),
                        what + " in place");
    else
        kvt::run_planes(geom, geom, ls, ld, false, fill, rng, expect,
                        [&](kvt::Planes& s, kvt::Planes& d) { return run(s, &d); }, what);
}

struct Matrix {
    const char* name;
    float t[3][4];
};

// Identity, ties (halves of integers), random in range, and random far out of range.
template <class T>
std::vector<Matrix> matrices(std::mt19937& rng) {
    const float range = std::is_same_v<T, float> ? 100.0f : mtwist::Limits<T>::hi - mtwist::Limits<T>::lo;
    std::uniform_real_distribution<float> c(-1.5f, 1.5f), wide(-4.0f, 4.0f), off(-range / 2, range / 2),
        far(-2 * range, 2 * range);
    std::vector<Matrix> v = {{"identity", {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}}},
                             {"halves", {{0.5f, 0, 0, 0}, {0, 0.5f, 0, 0.5f}, {0.25f, 0.25f, 0, 0}}},
                             // 8-bit results up to about 2^30 in magnitude, and past 2^31
                             {"near 2^30", {{4.2e6f, 0, 0, -1e3f}, {0, -4.2e6f, 0, 0.5f}, {1e6f, 1e6f, 1e6f, 0}}},
                             {"past 2^31", {{1e7f, 0, 0, 0}, {0, -1e7f, 0, 0}, {0, 0, 3e4f, 0.5f}}}};
    for (int i = 0; i < 2; ++i) {
        Matrix m{i ? "wide" : "random", {}};
        for (auto& r : m.t) {
            for (int j = 0; j < 3; ++j) r[j] = i ? wide(rng) : c(rng);
            r[3] = i ? far(rng) : off(rng);
        }
        v.push_back(m);
    }
    return v;
}

// Layouts of the sweep: source offsets 0, 4, 8, 12 bytes, padded rows, page end.
const std::vector<kvt::Layout>& layouts() {
    static const std::vector<kvt::Layout> v = {{0, 0}, {0, 4}, {6, 8}, {0, 12}, {16, 0}, {0, 0, false, true},
                                               {4, 0, false, true}};
    return v;
}

struct Shape {
    int w, h;
};

// Widths 1..9 and around 16, 32, 48 and 64 pixels, heights 1 to 3.
std::vector<Shape> small_shapes() {
    std::vector<Shape> v;
    int n = 0;
    for (int w : kvt::widths(9, {16, 64}, 64, 1)) v.push_back({w, 1 + n++ % 3});
    return v;
}

template <class T>
void sweep(const std::vector<Shape>& shapes, uint32_t seed) {
    kvt::Seeded sd(seed);
    const auto mats = matrices<T>(sd.rng);
    int n = 0;
    for (Lay lay : {Lay::C3, Lay::AC4, Lay::P3})
        for (bool inplace : {false, true})
            for (const Matrix& m : mats)
                for (const Shape& shape : shapes)
                    for (size_t li = 0; li < layouts().size(); ++li, ++n) {
                        const uint32_t mode = ttwist::kModes[n % 4];
                        run_twist<T>(lay, inplace, m.t, shape.w, shape.h, layouts()[li],
                                     layouts()[(li + 3) % layouts().size()], mode, sd.rng,
                                     std::string(type_name<T>()) + " " + ttwist::lay_name(lay) + " " + m.name + " " +
                                         std::to_string(shape.w) + "x" + std::to_string(shape.h) +
                                         " caller rounding " + ttwist::mode_name(mode));
                        if (::testing::Test::HasFatalFailure()) return;
                    }
}

TEST(Twist3, Float32AgainstModel) { sweep<float>(small_shapes(), 1804); }
TEST(Twist3, Unsigned8AgainstModel) { sweep<uint8_t>(small_shapes(), 1801); }
TEST(Twist3, Unsigned16AgainstModel) { sweep<uint16_t>(small_shapes(), 1802); }
TEST(Twist3, Signed16AgainstModel) { sweep<int16_t>(small_shapes(), 1803); }

// Large 8-bit regions, as long rows and as many short ones: the same bytes at
// every width.
TEST(Twist3, Unsigned8LargeRegionsAgainstModel) {
    sweep<uint8_t>({{1, 4096}, {2, 2048}, {3, 1366}, {5, 820}, {7, 586}, {64, 64}, {63, 65}, {4096, 1}, {4095, 1}},
                   1805);
}

// Planes are reached through their own distances from plane 0: three planes of one
// buffer in the order 2, 0, 1 (plane 0 in the middle, plane 1 last), both sides,
// out of place and in place, on a small and a larger region.
template <class T>
void planes_in_any_order() {
    kvt::Seeded sd(1806);
    const Matrix m = matrices<T>(sd.rng)[2];
    for (Shape sh : {Shape{13, 3}, Shape{97, 43}}) {
        const size_t planeElems = size_t(sh.w) * sh.h;
        const int step = sh.w * int(sizeof(T));
        std::vector<T> sbuf(3 * planeElems), dbuf(3 * planeElems), ref(3 * planeElems);
        for (T& v : sbuf) v = ttwist::random_value<T>(sd.rng);
        for (T& v : dbuf) v = ttwist::random_value<T>(sd.rng);
        auto planes = [&](std::vector<T>& b) {
            return std::array<T*, 3>{b.data() + planeElems, b.data() + 2 * planeElems, b.data()};
        };
        const auto sp = planes(sbuf), dp = planes(dbuf), rp = planes(ref);
        for (size_t i = 0; i < planeElems; ++i) {
            const T px[3] = {sp[0][i], sp[1][i], sp[2][i]};
            T out[3];
            mtwist::pixel3<T>(m.t, px, out);
            for (int k = 0; k < 3; ++k) rp[k][i] = out[k];
        }
        SCOPED_TRACE(::testing::Message() << type_name<T>() << " " << sh.w << "x" << sh.h);
        const T* cs[3] = {sp[0], sp[1], sp[2]};
        T* ds[3] = {dp[0], dp[1], dp[2]};
        ASSERT_EQ(api<T>().p3(cs, step, ds, step, {sh.w, sh.h}, m.t), StatusOk);
        EXPECT_TRUE(std::memcmp(dbuf.data(), ref.data(), ref.size() * sizeof(T)) == 0) << "P3R";
        T* is[3] = {sp[0], sp[1], sp[2]};
        ASSERT_EQ(api<T>().ip3(is, step, {sh.w, sh.h}, m.t), StatusOk);
        EXPECT_TRUE(std::memcmp(sbuf.data(), ref.data(), ref.size() * sizeof(T)) == 0) << "IP3R";
    }
}

TEST(Twist3, PlanesInAnyOrder) {
    planes_in_any_order<float>();
    planes_in_any_order<uint8_t>();
    planes_in_any_order<uint16_t>();
    planes_in_any_order<int16_t>();
}

// ---------------------------------------------------------------------------
// Clamp and rounding of the integer forms, whatever the caller's rounding mode.

struct Clamp {
    float d;  // the twisted value (the matrix offset, all weights 0)
    int u8, u16, s16;
};
const float kNaN = std::numeric_limits<float>::quiet_NaN(), kInf = std::numeric_limits<float>::infinity();
const Clamp kClamp[] = {
    {255.6f, 255, 256, 256},       {-100.4f, 0, 0, -100},      {2.5f, 2, 2, 2},
    {3.5f, 4, 4, 4},               {-0.5f, 0, 0, 0},           {-1.5f, 0, 0, -2},
    {254.5f, 254, 254, 254},       {65534.5f, 255, 65534, 32767}, {70000.0f, 255, 65535, 32767},
    {-32767.5f, 0, 0, -32768},     {-40000.0f, 0, 0, -32768},  {kNaN, 255, 65535, 32767},
    {kInf, 255, 65535, 32767},     {-kInf, 0, 0, -32768},
};

template <class T>
int want_of(const Clamp& c) {
    return std::is_same_v<T, uint8_t> ? c.u8 : std::is_same_v<T, uint16_t> ? c.u16 : c.s16;
}

template <class T>
void clamp_table() {
    kvt::Seeded sd(18);
    // Width 5: four pixels of a block and a single one; 4097: a long row.
    for (int W : {5, 4097})
    for (const Clamp& c : kClamp)
        for (uint32_t mode : ttwist::kModes)
            for (Lay lay : {Lay::C3, Lay::AC4, Lay::P3}) {
                SCOPED_TRACE(::testing::Message() << type_name<T>() << " " << ttwist::lay_name(lay) << " d=" << c.d
                                                  << " caller rounding " << ttwist::mode_name(mode) << " width " << W);
                Image<T> src(lay, W, 1, {}), dst(lay, W, 1, {});
                src.fill_random(sd.rng);
                dst.fill_random(sd.rng);
                const float t[3][4] = {{0, 0, 0, c.d}, {0, 0, 0, 1.5f}, {0, 0, 0, 0}};
                uint32_t before, after;
                Status st;
                {
                    ttwist::Mxcsr caller(mode);
                    if (mode) _mm_setcsr(_mm_getcsr() | 0x08);  // a flag the caller had raised
                    before = _mm_getcsr();
                    st = call<T>(lay, src.pl, &dst.pl, {W, 1}, t);
                    after = _mm_getcsr();
                }
                ASSERT_EQ(st, StatusOk);
                for (int x = 0; x < W; ++x) {
                    ASSERT_EQ(int(dst.at(0, x, 0)), want_of<T>(c)) << "pixel " << x;
                    ASSERT_EQ(int(dst.at(1, x, 0)), 2) << "pixel " << x;  // 1.5 to even
                    ASSERT_EQ(int(dst.at(2, x, 0)), 0) << "pixel " << x;
                }
                if (mode) {
                    // Another mode: the caller's whole register comes back, flags included.
                    EXPECT_EQ(after, before);
                } else {
                    // Round to nearest: nothing written back, the call's flags stay.
                    EXPECT_EQ(after & ~0x3Fu, before & ~0x3Fu);
                    EXPECT_TRUE(after & 0x20) << "inexact raised by 1.5";
                    if (std::isnan(c.d)) {
                        EXPECT_TRUE(after & 0x01) << "invalid raised by NaN";
                    }
                }
            }
}

TEST(Twist3, ClampAndRoundUnsigned8) { clamp_table<uint8_t>(); }
TEST(Twist3, ClampAndRoundUnsigned16) { clamp_table<uint16_t>(); }
TEST(Twist3, ClampAndRoundSigned16) { clamp_table<int16_t>(); }

TEST(Twist3, DocumentedEightBitValues) {
    // (100, 0, 0) with row 0 = (1, 0, 0, 155.6) is 255.6: clamped to 255, not 256
    // wrapped; with (1, 0, 0, -100.4) it is 0.
    for (float off : {155.6f, -100.4f}) {
        const uint8_t px[3] = {100, 0, 0};
        uint8_t out[3] = {};
        const float t[3][4] = {{1, 0, 0, off}, {0, 1, 0, 0}, {0, 0, 1, 0}};
        ASSERT_EQ(q4_kvriColorTwist32f_8u_C3R(px, 3, out, 3, {1, 1}, t), StatusOk);
        EXPECT_EQ(out[0], off > 0 ? 255 : 0);
        EXPECT_EQ(out[1], 0);
    }
}

TEST(Twist3, FloatSpecialValuesPassThrough) {
    // NaN in the matrix is stored; infinities propagate; the float forms never
    // touch the rounding mode.
    float src[3 * 5], dst[3 * 5];
    for (int i = 0; i < 15; ++i) src[i] = float(i);
    const float t[3][4] = {{kNaN, 0, 0, 0}, {0, 0, 0, kInf}, {1, 1, 1, -kInf}};
    ttwist::Mxcsr caller(0x6000);
    ASSERT_EQ(q4_kvriColorTwist_32f_C3R(src, 60, dst, 60, {5, 1}, t), StatusOk);
    EXPECT_EQ(_mm_getcsr() & 0x6000u, 0x6000u);
    for (int x = 0; x < 5; ++x) {
        EXPECT_TRUE(std::isnan(dst[3 * x])) << x;
        EXPECT_EQ(dst[3 * x + 1], kInf) << x;
        EXPECT_EQ(dst[3 * x + 2], -kInf) << x;
    }
}

// ---------------------------------------------------------------------------
// Statuses, in order: null pointers, size, steps; nothing written on failure.

template <class T>
void statuses() {
    SCOPED_TRACE(type_name<T>());
    const Api<T>& a = api<T>();
    const float t[3][4] = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}};
    T s[16] = {}, d[16];
    for (auto& v : d) v = T(7);
    T sp0[16] = {}, sp1[16] = {}, sp2[16] = {}, dp0[16], dp1[16], dp2[16];
    for (T* p : {dp0, dp1, dp2}) std::fill(p, p + 16, T(7));
    const T* sp[3] = {sp0, sp1, sp2};
    T* dp[3] = {dp0, dp1, dp2};
    const ImageSize ok{2, 2}, w0{0, 2}, h0{2, 0}, wneg{-1, 2};
    const int st = 4 * int(sizeof(T)) * 2;  // room for two AC4 pixels
    auto nullSrc = [&](int k) { const T* v[3] = {sp0, sp1, sp2}; v[k] = nullptr; return a.p3(v, 8, dp, 8, ok, t); };
    auto nullDst = [&](int k) { T* v[3] = {dp0, dp1, dp2}; v[k] = nullptr; return a.p3(sp, 8, v, 8, ok, t); };
    auto nullIp = [&](int k) { T* v[3] = {dp0, dp1, dp2}; v[k] = nullptr; return a.ip3(v, 8, ok, t); };
    std::vector<kvt::StatusCase> cases;
    for (auto [name, f] : {std::pair{"C3", a.c3}, std::pair{"AC4", a.ac4}}) {
        const std::string n = name;
        cases.push_back({n + " null src", [=, &d] { return f(nullptr, st, d, st, ok, t); }, StatusNullPointer});
        cases.push_back({n + " null dst", [=, &s] { return f(s, st, nullptr, st, ok, t); }, StatusNullPointer});
        cases.push_back({n + " null twist", [=, &s, &d] { return f(s, st, d, st, ok, nullptr); }, StatusNullPointer});
        cases.push_back({n + " null twist before size", [=, &s, &d] { return f(s, st, d, st, w0, nullptr); },
                         StatusNullPointer});
        cases.push_back({n + " width 0", [=, &s, &d] { return f(s, st, d, st, w0, t); }, StatusSizeError});
        cases.push_back({n + " height 0", [=, &s, &d] { return f(s, st, d, st, h0, t); }, StatusSizeError});
        cases.push_back({n + " width -1", [=, &s, &d] { return f(s, st, d, st, wneg, t); }, StatusSizeError});
        cases.push_back({n + " size before step", [=, &s, &d] { return f(s, 0, d, 0, h0, t); }, StatusSizeError});
        cases.push_back({n + " srcStep 0, height 1", [=, &s, &d] { return f(s, 0, d, st, {2, 1}, t); }, StatusStepError});
        cases.push_back({n + " dstStep 0", [=, &s, &d] { return f(s, st, d, 0, ok, t); }, StatusStepError});
        cases.push_back({n + " srcStep -8", [=, &s, &d] { return f(s, -8, d, st, ok, t); }, StatusStepError});
    }
    for (auto [name, f] : {std::pair{"C3I", a.c3i}, std::pair{"AC4I", a.ac4i}}) {
        const std::string n = name;
        cases.push_back({n + " null", [=] { return f(nullptr, st, ok, t); }, StatusNullPointer});
        cases.push_back({n + " null twist", [=, &d] { return f(d, st, w0, nullptr); }, StatusNullPointer});
        cases.push_back({n + " height 0", [=, &d] { return f(d, st, h0, t); }, StatusSizeError});
        cases.push_back({n + " step 0", [=, &d] { return f(d, 0, {1, 1}, t); }, StatusStepError});
    }
    cases.push_back({"P3 null src array", [&] { return a.p3(nullptr, 8, dp, 8, ok, t); }, StatusNullPointer});
    cases.push_back({"P3 null dst array", [&] { return a.p3(sp, 8, nullptr, 8, ok, t); }, StatusNullPointer});
    cases.push_back({"P3 null twist", [&] { return a.p3(sp, 8, dp, 8, ok, nullptr); }, StatusNullPointer});
    for (int k = 0; k < 3; ++k) {
        cases.push_back({"P3 null src plane " + std::to_string(k), [=] { return nullSrc(k); }, StatusNullPointer});
        cases.push_back({"P3 null dst plane " + std::to_string(k), [=] { return nullDst(k); }, StatusNullPointer});
        cases.push_back({"IP3 null plane " + std::to_string(k), [=] { return nullIp(k); }, StatusNullPointer});
    }
    cases.push_back({"P3 null plane before size", [&] { const T* v[3] = {sp0, nullptr, sp2}; return a.p3(v, 8, dp, 8, w0, t); },
                     StatusNullPointer});
    cases.push_back({"P3 width 0", [&] { return a.p3(sp, 8, dp, 8, w0, t); }, StatusSizeError});
    cases.push_back({"P3 srcStep 0", [&] { return a.p3(sp, 0, dp, 8, ok, t); }, StatusStepError});
    cases.push_back({"P3 dstStep -1", [&] { return a.p3(sp, 8, dp, -1, ok, t); }, StatusStepError});
    cases.push_back({"IP3 null array", [&] { return a.ip3(nullptr, 8, ok, t); }, StatusNullPointer});
    cases.push_back({"IP3 null twist", [&] { return a.ip3(dp, 8, ok, nullptr); }, StatusNullPointer});
    cases.push_back({"IP3 height 0", [&] { return a.ip3(dp, 8, h0, t); }, StatusSizeError});
    cases.push_back({"IP3 step 0", [&] { return a.ip3(dp, 0, ok, t); }, StatusStepError});
    {
        // A failing call leaves the caller's register as it was.
        ttwist::Mxcsr caller(0x2000);
        const uint32_t before = _mm_getcsr();
        kvt::expect_statuses(cases);
        EXPECT_EQ(_mm_getcsr(), before);
    }
    for (const T* p : {d, dp0, dp1, dp2})
        for (int i = 0; i < 16; ++i) EXPECT_EQ(p[i], T(7)) << "written on failure";
}

TEST(Twist3, Statuses) {
    statuses<float>();
    statuses<uint8_t>();
    statuses<uint16_t>();
    statuses<int16_t>();
}

// ---------------------------------------------------------------------------
// Float C3: one run for contiguous images, non-temporal stores above 34992
// elements; all of them give the model's bytes.

TEST(Twist3, FloatC3RunsAndNonTemporal) {
    kvt::Seeded sd(34992);
    const Matrix m = matrices<float>(sd.rng)[2];
    struct Shape {
        int w, h;
    };
    // 108 x 108 is 34992 elements (ordinary stores), 108 x 109 is above.
    const Shape shapes[] = {{108, 108}, {108, 109}, {1, 11665}, {2, 5833}, {3, 3889}, {5, 2333}, {1000, 12}};
    const kvt::Layout dsts[] = {{0, 0}, {0, 4}, {0, 8}, {0, 12}, {0, 2}, {12, 0}, {0, 0, false, true}};
    for (const Shape& s : shapes)
        for (const kvt::Layout& dl : dsts) {
            // Contiguous source beside a contiguous destination gives the one-run path.
            const kvt::Layout sl = dl.pad ? kvt::Layout{4, 4} : kvt::Layout{0, 0};
            run_twist<float>(Lay::C3, false, m.t, s.w, s.h, sl, dl, 0, sd.rng,
                             std::to_string(s.w) + "x" + std::to_string(s.h));
            if (HasFatalFailure()) return;
        }
}

// Past the size at which the float C3 form streams its stores (out of place) or
// fetches its source ahead (in place), as one run of contiguous rows and as
// padded rows one by one: the same bytes as the model.
TEST(Twist3, FloatPastTheStreamingLimit) {
    const int64_t llc = kvr::last_level_cache();
    if (const std::string why = kvt::streaming_skip_reason(llc); !why.empty()) GTEST_SKIP() << why;
    kvt::Seeded sd(34993);
    const Matrix m = matrices<float>(sd.rng)[2];
    const int w = 1000, h = int(kvr::stream_limit(llc) / (12 * w)) + 1;
    ASSERT_TRUE(kvr::streams(int64_t(12) * w * h));
    for (const bool inplace : {false, true})
        for (const kvt::Layout& l : {kvt::Layout{0, 0}, kvt::Layout{16, 0}}) {
            run_twist<float>(Lay::C3, inplace, m.t, w, h, l, l, 0, sd.rng,
                             std::to_string(w) + "x" + std::to_string(h));
            if (HasFatalFailure()) return;
        }
}

// Every 8-bit colour once (a 4096 x 4096 region), through each layout, against the
// model: the matrices whose results stay well inside the 32-bit range and those
// that pass it give the same bytes as the per-pixel clamp and rounding.
TEST(Twist3, Unsigned8EveryColourAgainstModel) {
    kvt::Seeded sd(1807);
    constexpr int kSide = 4096;
    constexpr size_t kPix = size_t(kSide) * kSide;
    std::vector<uint8_t> c3(3 * kPix), ac4(4 * kPix), pl(3 * kPix), want(3 * kPix), out(4 * kPix);
    for (size_t i = 0; i < kPix; ++i)
        for (int k = 0; k < 3; ++k) {
            const uint8_t v = uint8_t(i >> (8 * k));
            c3[3 * i + k] = ac4[4 * i + k] = pl[k * kPix + i] = v;
        }
    for (size_t i = 0; i < kPix; ++i) ac4[4 * i + 3] = uint8_t(i * 7);
    for (const Matrix& m : matrices<uint8_t>(sd.rng)) {
        SCOPED_TRACE(m.name);
        for (size_t i = 0; i < kPix; ++i) mtwist::pixel3<uint8_t>(m.t, &c3[3 * i], &want[3 * i]);
        ASSERT_EQ(q4_kvriColorTwist32f_8u_C3R(c3.data(), 3 * kSide, out.data(), 3 * kSide, {kSide, kSide}, m.t),
                  StatusOk);
        ASSERT_EQ(std::memcmp(out.data(), want.data(), 3 * kPix), 0) << "C3";
        std::memcpy(out.data(), ac4.data(), 4 * kPix);
        ASSERT_EQ(q4_kvriColorTwist32f_8u_AC4IR(out.data(), 4 * kSide, {kSide, kSide}, m.t), StatusOk);
        for (size_t i = 0; i < kPix; ++i) {
            ASSERT_EQ(std::memcmp(&out[4 * i], &want[3 * i], 3), 0) << "AC4 pixel " << i;
            ASSERT_EQ(out[4 * i + 3], ac4[4 * i + 3]) << "AC4 fourth byte " << i;
        }
        const uint8_t* sp[3] = {pl.data(), pl.data() + kPix, pl.data() + 2 * kPix};
        uint8_t* dp[3] = {out.data(), out.data() + kPix, out.data() + 2 * kPix};
        ASSERT_EQ(q4_kvriColorTwist32f_8u_P3R(sp, kSide, dp, kSide, {kSide, kSide}, m.t), StatusOk);
        for (size_t i = 0; i < kPix; ++i)
            for (int k = 0; k < 3; ++k) ASSERT_EQ(dp[k][i], want[3 * i + k]) << "P3 pixel " << i;
    }
}

}  // namespace
