// Channel-wise and masked copies and multi-channel fills, against byte models,
// with guarded destinations, page-end sources and page-end pattern buffers.
#include "frame/rowkernels.h"
#include "support/harness.h"

#include <cstring>

namespace {

using kvt::Plane;

Plane buf(size_t bytes, int off, bool pageEnd) { return Plane(int(bytes), 1, {0, off, false, pageEnd}); }

const std::vector<int>& lengths() {
    static const auto v = kvt::widths(40, {8, 16, 32}, 100);
    return v;
}

TEST(ChannelCopy, C1C4AndC4C1) {
    kvt::Seeded rng(41);
    for (int so : {0, 1, 2, 3})
        for (int dof : {0, 1, 3})
            for (int n : lengths()) {
                Plane s1 = buf(size_t(n), so, dof == 1), d4 = buf(size_t(n) * 4, dof, dof == 3);
                s1.fill_random(rng.rng);
                d4.fill_random(rng.rng);
                std::vector<uint8_t> want = d4.bytes();
                for (int i = 0; i < n; ++i) want[size_t(4 * i)] = s1.base()[i];
                q4_owniCopy8u_C1C4_R2(s1.base(), d4.base(), uint32_t(n));
                ASSERT_TRUE(kvt::same_bytes(d4.bytes(), want)) << "C1C4 " << n << " " << so << " " << dof;
                ASSERT_TRUE(d4.guards_intact());

                Plane s4 = buf(size_t(n) * 4, so, dof == 1), d1 = buf(size_t(n), dof, dof == 3);
                s4.fill_random(rng.rng);
                d1.fill(0);
                std::vector<uint8_t> w1(static_cast<size_t>(n));
                for (int i = 0; i < n; ++i) w1[size_t(i)] = s4.base()[4 * i];
                q4_owniCopy8u_C4C1_R2(s4.base(), d1.base(), uint32_t(n));
                ASSERT_TRUE(kvt::same_bytes(d1.bytes(), w1)) << "C4C1 " << n << " " << so << " " << dof;
                ASSERT_TRUE(d1.guards_intact());
            }
}

TEST(MaskedCopy, SetAndCopy) {
    kvt::Seeded rng(42);
    alignas(16) uint8_t pattern[16];
    std::memset(pattern, 0xE7, 16);
    // Masks: none set, all set, mixed, and values 1 and 128..255 that count as set.
    for (int kind = 0; kind < 4; ++kind)
        for (int off : {0, 5})
            for (int n : lengths()) {
                Plane s = buf(size_t(n), off, true), m = buf(size_t(n), 0, true), d = buf(size_t(n), off, false);
                s.fill_random(rng.rng);
                d.fill_random(rng.rng);
                for (int i = 0; i < n; ++i)
                    m.base()[i] = kind == 0   ? 0
                                  : kind == 1 ? uint8_t(1 + rng.rng() % 255)
                                  : kind == 2 ? uint8_t(rng.rng() & 1)
                                              : uint8_t(rng.rng() % 3 == 0 ? 0 : 128 + rng.rng() % 128);
                const std::vector<uint8_t> orig = d.bytes();
                std::vector<uint8_t> wc = orig, ws = orig;
                for (int i = 0; i < n; ++i)
                    if (m.base()[i]) wc[size_t(i)] = s.base()[i], ws[size_t(i)] = 0xE7;
                q4_owniCopy_8u_C1M_R2(s.base(), d.base(), uint32_t(n), m.base());
                ASSERT_TRUE(kvt::same_bytes(d.bytes(), wc)) << "copy " << kind << " " << n;
                ASSERT_TRUE(d.guards_intact());
                d.copy_from(s);
                for (int i = 0; i < n; ++i) d.base()[i] = orig[size_t(i)];
                q4_owniSet_8u_C1M_R2(pattern, d.base(), uint32_t(n), m.base());
                ASSERT_TRUE(kvt::same_bytes(d.bytes(), ws)) << "set " << kind << " " << n;
                ASSERT_TRUE(d.guards_intact());
            }
}

// Every multi-channel fill writes pixel bytes in phase from the start of the run,
// reads nothing beyond its pattern (placed at a page end) and writes nothing
// beyond the run.
TEST(MultiChannelFill, EveryLengthOffsetAndPath) {
    using Fill = void (*)(const uint8_t*, uint8_t*, uint32_t, int);
    struct F {
        const char* name;
        Fill fn;
        int pattern, pixel;
    };
    const F fills[] = {
        {"8u_C3", q4_owniSet_8u_C3_R2, 48, 3},    {"8u_C4", q4_owniSet_8u_C4_R2, 16, 4},
        {"16s_C1", q4_owniSet_16s_C1_R2, 16, 2},  {"16s_C3", q4_owniSet_16s_C3_R2, 48, 6},
        {"16s_C4", q4_owniSet_16s_C4_R2, 16, 8},  {"32f_C3", q4_owniSet_32f_C3_R2, 48, 12},
        {"32f_C4", q4_owniSet_32f_C4_R2, 16, 16},
    };
    kvt::Seeded rng(43);
    for (const F& f : fills) {
        uint8_t pixel[16];
        for (auto& b : pixel) b = uint8_t(rng.rng());
        Plane pat = buf(size_t(f.pattern), 0, true);
        for (int i = 0; i < f.pattern; ++i) pat.base()[i] = pixel[i % f.pixel];
        for (int nt : {0, 1})
            for (int off = 0; off < 16; off += (f.pixel == 3 ? 1 : 3))
                for (int pixels = 1; pixels <= 70; pixels += (pixels < 30 ? 1 : 7)) {
                    const int n = pixels * f.pixel;
                    Plane d = buf(size_t(n), off, off == 0);
                    d.fill(0);
                    f.fn(pat.base(), d.base(), uint32_t(n), nt);
                    std::vector<uint8_t> want(static_cast<size_t>(n));
                    for (int i = 0; i < n; ++i) want[size_t(i)] = pixel[i % f.pixel];
                    ASSERT_TRUE(kvt::same_bytes(d.bytes(), want))
                        << f.name << " len " << n << " off " << off << " nt " << nt;
                    ASSERT_TRUE(d.guards_intact()) << f.name << " len " << n;
                }
    }
}

TEST(AlphaKeepingCopy, EightAndSixteenBit) {
    kvt::Seeded rng(44);
    for (int so : {0, 2, 8})
        for (int dof : {0, 2, 4, 8})
            for (int px = 1; px <= 40; ++px) {
                const int n8 = 4 * px;
                Plane s = buf(size_t(n8), so, true), d = buf(size_t(n8), dof, false);
                s.fill_random(rng.rng);
                d.fill_random(rng.rng);
                std::vector<uint8_t> want = d.bytes();
                for (int i = 0; i < n8; ++i)
                    if (i % 4 != 3) want[size_t(i)] = s.base()[i];
                q4_owniCopy8u_AC4_R2(s.base(), d.base(), uint32_t(n8));
                ASSERT_TRUE(kvt::same_bytes(d.bytes(), want)) << "8u " << px << " " << so << " " << dof;
                ASSERT_TRUE(d.guards_intact());

                Plane s16 = buf(size_t(n8) * 2, so, true), d16 = buf(size_t(n8) * 2, dof, false);
                s16.fill_random(rng.rng);
                d16.fill_random(rng.rng);
                std::vector<uint8_t> w16 = d16.bytes();
                for (int e = 0; e < n8; ++e)
                    if (e % 4 != 3) std::memcpy(&w16[size_t(2 * e)], s16.base() + 2 * e, 2);
                q4_owniCopy16s_AC4_R2(reinterpret_cast<const int16_t*>(s16.base()),
                                      reinterpret_cast<int16_t*>(d16.base()), uint32_t(n8));
                ASSERT_TRUE(kvt::same_bytes(d16.bytes(), w16)) << "16s " << px << " " << so << " " << dof;
                ASSERT_TRUE(d16.guards_intact());
            }
}

}  // namespace
