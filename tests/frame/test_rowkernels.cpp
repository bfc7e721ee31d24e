// Channel-wise and masked copies and multi-channel fills, against byte models,
// with guarded destinations, page-end sources and page-end pattern buffers.
#include "frame/rowkernels.h"
#include "support/runner.h"

#include <cstring>

namespace {

using kvt::Plane;
using kvt::PlaneBytes;
using kvt::Planes;

// A one-row buffer at an offset from a 16-byte boundary, or ending at a page end.
kvt::Layout at(int off, bool pageEnd) { return {0, off, false, pageEnd}; }

// One call of a row kernel on the runner: one-row planes of the given bytes, the
// destinations random before the call (bytes the kernel must keep are checked),
// every guard and the sources left unchanged.
void run_row(const std::vector<kvt::PlaneGeom>& src, const std::vector<kvt::PlaneGeom>& dst, const kvt::Layout& sl,
             const kvt::Layout& dl, const kvt::SourceFill& fill, std::mt19937& rng,
             const std::function<void(const PlaneBytes& s, PlaneBytes& d)>& model,
             const std::function<void(Planes& s, Planes& d)>& call, const std::string& what) {
    // The row calls yield no status here, so both wrappers return a constant StatusOk and the byte
    // comparison decides the outcome. The flag that run_planes hands to the model is ignored.
    kvt::run_planes(
        src, dst, sl, dl, false, fill, rng,
        [&](const PlaneBytes& s, PlaneBytes& d, bool) {
            model(s, d);
            return StatusOk;
        },
        [&](Planes& s, Planes& d) {
            call(s, d);
            return StatusOk;
        },
        what);
}
// Draws from the generator passed in, so a test's data follow from its seed and the order of its
// calls.
const kvt::SourceFill kRandom = [](Plane& p, std::mt19937& rng) { p.fill_random(rng); };

// Built on the first call and returned by reference after that, so every test that loops over it
// sees the same list.
const std::vector<int>& lengths() {
    static const auto v = kvt::widths(40, {8, 16, 32}, 100);
    return v;
}

// The kernels take n as a pixel count, not a byte count: the four-channel side of each call is 4 *
// n bytes long. For n = 3 the C1C4 copy may write bytes 0, 4 and 8 of the twelve, and the nine
// between them must keep their random values.
TEST(ChannelCopy, C1C4AndC4C1) {
    kvt::Seeded rng(41);
    // The destination offset also selects the page-end case: 1 puts the source at a page end, 3
    // puts the destination there, and 0 puts neither there.
    for (int so : {0, 1, 2, 3})
        for (int dof : {0, 1, 3})
            for (int n : lengths()) {
                const std::string what = std::to_string(n) + " " + std::to_string(so) + " " + std::to_string(dof);
                run_row(
                    {{n, 1}}, {{4 * n, 1}}, at(so, dof == 1), at(dof, dof == 3), kRandom, rng.rng,
                    [&](const PlaneBytes& s, PlaneBytes& d) {
                        for (int i = 0; i < n; ++i) d[0][size_t(4 * i)] = s[0][size_t(i)];
                    },
                    [&](Planes& s, Planes& d) { q4_owniCopy8u_C1C4_R2(s.p[0].base(), d.p[0].base(), uint32_t(n)); },
                    "C1C4 " + what);
                // The reverse direction takes the first byte of each group of four: for n = 2,
                // source bytes 0 and 4 land in destination bytes 0 and 1.
                run_row(
                    {{4 * n, 1}}, {{n, 1}}, at(so, dof == 1), at(dof, dof == 3), kRandom, rng.rng,
                    [&](const PlaneBytes& s, PlaneBytes& d) {
                        for (int i = 0; i < n; ++i) d[0][size_t(i)] = s[0][size_t(4 * i)];
                    },
                    [&](Planes& s, Planes& d) { q4_owniCopy8u_C4C1_R2(s.p[0].base(), d.p[0].base(), uint32_t(n)); },
                    "C4C1 " + what);
                // A fatal assertion inside a helper returns only from that helper, so the loops
                // have to stop here or one failure would repeat for every later length.
                if (HasFatalFailure()) return;
            }
}

TEST(MaskedCopy, SetAndCopy) {
    kvt::Seeded rng(42);
    // All sixteen bytes are equal, so the model can expect 0xE7 at each selected position
    // whichever pattern byte the kernel takes for it.
    alignas(16) uint8_t pattern[16];
    std::memset(pattern, 0xE7, 16);
    // Masks: none set, all set, mixed, and values 1 and 128..255 that count as set.
    for (int kind = 0; kind < 4; ++kind) {
        // Kind 1 draws from 1..255, kind 2 from 0 and 1, and kind 3 gives 0 or a value in
        // 128..255. A kernel that looked only at the top bit would miss the value 1, and one that
        // tested for a signed value above zero would miss 128..255.
        const kvt::SourceFill mask = [kind](Plane& m, std::mt19937& r) {
            for (int i = 0; i < m.row_bytes(); ++i)
                m.base()[i] = kind == 0   ? 0
                              : kind == 1 ? uint8_t(1 + r() % 255)
                              : kind == 2 ? uint8_t(r() & 1)
                                          : uint8_t(r() % 3 == 0 ? 0 : 128 + r() % 128);
        };
        // the source and the mask, each ending at a page end
        const kvt::SourceFill fill = kvt::per_plane({kRandom, mask});
        for (int off : {0, 5})
            for (int n : lengths()) {
                // Plane 0 holds the pixels and plane 1 the mask; the fill list, the models and the
                // calls all rely on this order. The mask has a layout of its own, so the offset
                // applies to the source and destination only.
                const std::vector<kvt::PlaneGeom> src = {{n, 1}, {n, 1, at(0, true)}};
                const std::string what = std::to_string(kind) + " " + std::to_string(n);
                run_row(
                    src, {{n, 1}}, at(off, true), at(off, false), fill, rng.rng,
                    [&](const PlaneBytes& s, PlaneBytes& d) {
                        for (int i = 0; i < n; ++i)
                            if (s[1][size_t(i)]) d[0][size_t(i)] = s[0][size_t(i)];
                    },
                    [&](Planes& s, Planes& d) {
                        q4_owniCopy_8u_C1M_R2(s.p[0].base(), d.p[0].base(), uint32_t(n), s.p[1].base());
                    },
                    "copy " + what);
                // The set kernel reads only the mask. The pixel plane stays in the list unused so
                // that the mask keeps index 1.
                run_row(
                    src, {{n, 1}}, at(off, true), at(off, false), fill, rng.rng,
                    [&](const PlaneBytes& s, PlaneBytes& d) {
                        for (int i = 0; i < n; ++i)
                            if (s[1][size_t(i)]) d[0][size_t(i)] = 0xE7;
                    },
                    [&](Planes& s, Planes& d) { q4_owniSet_8u_C1M_R2(pattern, d.p[0].base(), uint32_t(n), s.p[1].base()); },
                    "set " + what);
                if (HasFatalFailure()) return;
            }
    }
}

// Every multi-channel fill writes pixel bytes in phase from the start of the run,
// reads nothing beyond its pattern (placed at a page end) and writes nothing
// beyond the run.
TEST(MultiChannelFill, EveryLengthOffsetAndPath) {
    using Fill = void (*)(const uint8_t*, uint8_t*, uint32_t, int);
    // Both sizes are in bytes: pattern is how much the kernel may read, pixel is the period after
    // which the fill repeats.
    struct F {
        const char* name;
        Fill fn;
        int pattern, pixel;
    };
    // Each pattern holds whole pixels in whole 16-byte blocks. Pixels of 3, 6 and 12 bytes need 48
    // bytes for that, which is 16, 8 and 4 pixels; the other sizes divide 16.
    const F fills[] = {
        {"8u_C3", q4_owniSet_8u_C3_R2, 48, 3},    {"8u_C4", q4_owniSet_8u_C4_R2, 16, 4},
        {"16s_C1", q4_owniSet_16s_C1_R2, 16, 2},  {"16s_C3", q4_owniSet_16s_C3_R2, 48, 6},
        {"16s_C4", q4_owniSet_16s_C4_R2, 16, 8},  {"32f_C3", q4_owniSet_32f_C3_R2, 48, 12},
        {"32f_C4", q4_owniSet_32f_C4_R2, 16, 16},
    };
    kvt::Seeded rng(43);
    for (const F& f : fills) {
        // Sixteen bytes cover the largest pixel in the table; shorter pixels use only the first
        // f.pixel of them.
        uint8_t pixel[16];
        for (auto& b : pixel) b = uint8_t(rng.rng());
        const kvt::SourceFill pat = [&](Plane& p, std::mt19937&) {
            for (int i = 0; i < f.pattern; ++i) p.base()[i] = pixel[i % f.pixel];
        };
        // The model ignores nt, so both values must give the same bytes. Three-byte pixels visit
        // all sixteen offsets, the others 0, 3, 6, 9, 12 and 15. Pixel counts run 1 to 30 one by
        // one, then 37, 44, 51, 58 and 65.
        for (int nt : {0, 1})
            for (int off = 0; off < 16; off += (f.pixel == 3 ? 1 : 3))
                for (int pixels = 1; pixels <= 70; pixels += (pixels < 30 ? 1 : 7)) {
                    // The length is in bytes and is a whole number of pixels.
                    const int n = pixels * f.pixel;
                    run_row(
                        {{f.pattern, 1}}, {{n, 1}}, at(0, true), at(off, off == 0), pat, rng.rng,
                        [&](const PlaneBytes&, PlaneBytes& d) {
                            // Phase counts from the first byte written, not from an aligned
                            // address. With offset 3 and a 4-byte pixel, the first 16-byte
                            // boundary is at i = 13, where pixel[1] is expected.
                            for (int i = 0; i < n; ++i) d[0][size_t(i)] = pixel[i % f.pixel];
                        },
                        [&](Planes& s, Planes& d) { f.fn(s.p[0].base(), d.p[0].base(), uint32_t(n), nt); },
                        std::string(f.name) + " len " + std::to_string(n) + " off " + std::to_string(off) + " nt " +
                            std::to_string(nt));
                    if (HasFatalFailure()) return;
                }
    }
}

TEST(AlphaKeepingCopy, EightAndSixteenBit) {
    kvt::Seeded rng(44);
    // The offsets are even, which keeps the 16-bit elements on 2-byte addresses.
    for (int so : {0, 2, 8})
        for (int dof : {0, 2, 4, 8})
            for (int px = 1; px <= 40; ++px) {
                // The kernels count elements, alpha included: three pixels give a length of 12 for
                // both element sizes, but 12 bytes for 8u and 24 for 16s.
                const int n8 = 4 * px;
                const std::string what = std::to_string(px) + " " + std::to_string(so) + " " + std::to_string(dof);
                for (size_t e : {1, 2}) {  // element bytes: 8u, 16s
                    const int bytes = n8 * int(e);
                    run_row(
                        {{bytes, 1}}, {{bytes, 1}}, at(so, true), at(dof, false), kRandom, rng.rng,
                        [&](const PlaneBytes& s, PlaneBytes& d) {
                            // Every fourth element keeps the destination's old value. For one
                            // 16-bit pixel, bytes 0 to 5 are copied and bytes 6 and 7 stay.
                            for (int i = 0; i < n8; ++i)
                                if (i % 4 != 3) std::memcpy(&d[0][size_t(i) * e], &s[0][size_t(i) * e], e);
                        },
                        [&](Planes& s, Planes& d) {
                            if (e == 1) q4_owniCopy8u_AC4_R2(s.p[0].base(), d.p[0].base(), uint32_t(n8));
                            else q4_owniCopy16s_AC4_R2(s.p[0].as<const int16_t>(), d.p[0].as<int16_t>(), uint32_t(n8));
                        },
                        (e == 1 ? "8u " : "16s ") + what);
                }
                if (HasFatalFailure()) return;
            }
}

}  // namespace
