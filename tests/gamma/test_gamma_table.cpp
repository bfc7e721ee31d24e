// Gamma through the curve tables: the tables against the rule regenerated here,
// all 24 functions against a lookup model (every layout, in place and not,
// unaligned and page-end rows, guard bytes), and the status table.
#include "gamma/gamma_fixture.h"
#include "gamma/model_gamma.h"

#include <kvrcc.h>

#include "gamma/gamma.h"

#include <cstring>
#include <functional>

namespace {

using kvt::Layout;
using kvt::Plane;
using tgam::Fn;

// ---- The tables ----

TEST(GammaTables, EqualTheRuleEntryForEntry) {
    using namespace kvr::gamma;
    // Each entry wraps its table in an index-to-int callable, so the 8-bit and 16-bit tables share
    // one comparison loop. The number n is both the last valid index and the scale N handed to
    // mg::table, hence 255 and 65535 rather than the entry counts.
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
        // The bound is inclusive because mg::table returns n + 1 entries. After five mismatches
        // the scan of this table ends, which keeps a wholly wrong 16-bit table from printing tens
        // of thousands of failures; the failures are non-fatal, so the next table is still
        // compared.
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
    // The values are consecutive entries starting at index, so index 251 with five values ends
    // exactly at 255, the last 8-bit entry. The member t is a reference to one of the four vectors
    // above, which must outlive the array.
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

const std::vector<Fn>& functions() {
    // The second macro argument is the element size in bytes and the third the direction. They
    // must agree with the named functions, since the lookup test picks its model table from
    // f.bytes and f.forward.
    static const std::vector<Fn> v = {
        KVT_GAMMA_SIX(GammaFwd_8u, 1, true),
        KVT_GAMMA_SIX(GammaInv_8u, 1, false),
        KVT_GAMMA_SIX(GammaFwd_16u, 2, true),
        KVT_GAMMA_SIX(GammaInv_16u, 2, false),
    };
    return v;
}

// Here e counts elements, not bytes. The 16-bit value is read with memcpy because a row may start
// at an odd address, where dereferencing a uint16_t pointer would be undefined behaviour.
unsigned element(const uint8_t* row, int bytes, int e) {
    if (bytes == 1) return row[e];
    uint16_t v;
    std::memcpy(&v, row + 2 * e, 2);
    return v;
}
// Counterpart of element(): v is narrowed to the element width, which loses nothing for table
// values, as they stay within 0..255 or 0..65535.
void set_element(uint8_t* row, int bytes, int e, unsigned v) {
    if (bytes == 1) {
        row[e] = uint8_t(v);
        return;
    }
    const uint16_t u = uint16_t(v);
    std::memcpy(row + 2 * e, &u, 2);
}

TEST(GammaTableFunctions, MatchTheLookupModel) {
    // Indexed as [bytes - 1][forward], so the inverse table has to come first in each pair: false
    // selects slot 0 and true slot 1.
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
        // The model works on one element at a time: s and d already point at the element
        // concerned, which is why both accesses use index 0. The table is captured by reference
        // and belongs to the enclosing test, so it outlives the calls.
        const tgam::ElementModel lookup = [&](const uint8_t* s, uint8_t* d) {
            set_element(d, f.bytes, 0, unsigned(table[element(s, f.bytes, 0)]));
        };
        for (size_t li = 0; li < layouts.size(); ++li) {
            const Layout& ls = layouts[li];
            // The destination takes the layout two places further on, wrapping round at the end of
            // the list, so that source and destination need not share the same alignment or
            // padding.
            const Layout& ld = layouts[(li + 2) % layouts.size()];
            for (int w : ws)
                for (int h : {1, 3}) {
                    tgam::run(f, w, h, ls, ld, [](Plane& p, std::mt19937& rng) { p.fill_random(rng); }, seeded.rng,
                              lookup);
                    // A fatal assertion inside a called function leaves only that function, so the
                    // test has to look for it here to stop instead of repeating the failure for
                    // the remaining widths and layouts.
                    if (HasFatalFailure()) return;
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
            // The in-place call below overwrites buf8, so the out-of-place call gets its own copy
            // of the input.
            std::vector<uint8_t> in8 = buf8;
            ASSERT_EQ(d.c3r8(in8.data() + off, 258, out8.data() + off, 258, {86, 1}), StatusOk);
            ASSERT_EQ(d.c3ir8(buf8.data() + off, 258, {86, 1}), StatusOk);
            for (int i = 0; i < 258; ++i) {
                ASSERT_EQ(out8[size_t(off + i)], t8[size_t(i & 255)]) << "8u value " << (i & 255) << " offset " << off;
                ASSERT_EQ(buf8[size_t(off + i)], t8[size_t(i & 255)]) << "8u in place, value " << (i & 255) << " offset " << off;
            }
            // 65536 values as 21846 pixels, at byte offsets 0..3 (odd ones too).
            const int n = 3 * 21846;
            // The row takes 2 * n = 131076 bytes, and the 8 spare bytes leave room for the largest
            // start offset of 3. As n is 65538, the last two elements wrap to 0 and 1, which is
            // why the checks mask the index with 0xFFFF.
            std::vector<uint8_t> in16(2 * size_t(n) + 8), out16(2 * size_t(n) + 8);
            for (int i = 0; i < n; ++i) {
                const uint16_t v = uint16_t(i);
                std::memcpy(in16.data() + off + 2 * i, &v, 2);
            }
            uint16_t* s = reinterpret_cast<uint16_t*>(in16.data() + off);  // accessed only through memcpy here
            // Both 16-bit calls read the same buffer, so the out-of-place one must run first;
            // after the in-place call the buffer holds converted values.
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
    // 5321 and 5322 straddle the inverse threshold, 0.0812 * 65535 = 5321.4. The first is linear,
    // 5321 / 4.5 = 1182.4, giving 1182; the second takes the power segment and gives 1179. The
    // inverse table therefore steps down here and must not be assumed monotonic.
    const uint16_t in16[3] = {5321, 5322, 12009};
    uint16_t out16[3];
    ASSERT_EQ(q4_kvriGammaInv_16u_C3R(in16, 6, out16, 6, {1, 1}), StatusOk);
    EXPECT_EQ(std::vector<uint16_t>(out16, out16 + 3), (std::vector<uint16_t>{1182, 1179, 3196}));
    // Input 41 lies on the linear segment and gives 41 * 4.5 = 184.5, a tie that goes to the even
    // 184.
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
            // Element i holds (i + shift) mod 256, so over the 256 shifts each position meets each
            // byte value exactly once; element 5 at shift 253, for example, holds 2.
            for (int shift = 0; shift < 256; ++shift) {
                for (int i = 0; i < n; ++i) s[i] = uint8_t(i + shift);
                ASSERT_EQ(d.c3r(s, src.step(), o, dst.step(), {w, 1}), StatusOk);
                // This must follow the out-of-place call, since it replaces the source with its
                // result. The loop refills s at the start of the next shift.
                ASSERT_EQ(d.c3ir(s, src.step(), {w, 1}), StatusOk);
                for (int i = 0; i < n; ++i) {
                    const int v = (i + shift) & 255;
                    ASSERT_EQ(o[i], t[size_t(v)]) << "width " << w << ", element " << i << ", value " << v;
                    ASSERT_EQ(s[i], t[size_t(v)]) << "in place, width " << w << ", element " << i << ", value " << v;
                }
            }
            // The guards are checked once per width, after all 512 calls on this pair of planes,
            // so a failure here names neither the shift nor which of the two forms caused it.
            ASSERT_TRUE(src.guards_intact());
            ASSERT_TRUE(dst.guards_intact());
        }
    }
}

// ---- Statuses ----

TEST(GammaTableFunctions, Statuses) {
    for (const Fn& f : functions()) {
        SCOPED_TRACE(f.name);
        tgam::StatusTable t(f);
        // These functions take no vMin and vMax, so the shared cases are used alone, without the
        // range cases that the float test puts before them. The check for an unwritten destination
        // has to come after the cases have run.
        kvt::expect_statuses(t.shared_cases());
        EXPECT_TRUE(t.unwritten());
    }
}

}  // namespace
