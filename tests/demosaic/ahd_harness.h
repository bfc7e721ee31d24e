// Shared harness of the AHD test programs, generic over the sample type
// (uint8_t or uint16_t): a page-guarded work buffer, a region run checked
// against the model element for element, the sweeps both widths run and a
// status-case maker. Each program keeps the cases only its width has.
#pragma once

#include "demosaic/model_ahd.h"
#include "demosaic/mosaic_planes.h"

#include <kvrcc_impl.h>

#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <type_traits>
#include <utility>
#include <vector>

namespace mdm::ahd {

template <class T>
constexpr int kMaxSample = sizeof(T) == 1 ? 255 : 65535;

// Minimum work-buffer step in bytes for a region `w` pixels wide.
template <class T>
constexpr int work_step(int w) {
    return int(sizeof(T)) * (w + 6);
}

// A work buffer of 30 rows of `step` bytes (rows lie a whole number of samples
// apart, so an odd 16-bit step rounds down) whose last byte the call may use is
// the last accessible byte before an inaccessible page. The bytes from kLead
// before row 0 up to it are filled with a pattern; intact() checks that nothing
// changed outside the first w + 6 samples of each row, less the last `tail`
// bytes of row 29 (the 8-bit form leaves those alone). `odd` moves the
// buffer one byte down, to an odd address (its last byte then lies one before
// the page end).
template <class T>
class WorkBuf {
public:
    WorkBuf(int w, int step, uint8_t pattern = 0x5A, bool odd = false, int tail = 0)
        : used_(work_step<T>(w)), last_(used_ - tail), step_(step), pattern_(pattern) {
        const size_t page = size_t(sysconf(_SC_PAGESIZE));
        const size_t span = size_t(29 * step + last_);
        const size_t bytes = span + kLead;
        map_ = ((bytes + page - 1) / page + 1) * page;
        mem_ = static_cast<uint8_t*>(mmap(nullptr, map_, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0));
        mprotect(mem_ + map_ - page, page, PROT_NONE);
        base_ = mem_ + map_ - page - span - (odd ? 1 : 0);
        std::memset(base_ - kLead, pattern, bytes);
    }
    WorkBuf(const WorkBuf&) = delete;
    WorkBuf& operator=(const WorkBuf&) = delete;
    ~WorkBuf() { munmap(mem_, map_); }
    T* ptr() const { return reinterpret_cast<T*>(base_); }
    const uint8_t* bytes() const { return base_; }
    ::testing::AssertionResult intact() const {
        const int row = step_ - step_ % int(sizeof(T));
        for (const uint8_t* p = base_ - kLead; p < base_ + 29 * step_ + last_; ++p) {
            const ptrdiff_t off = p - base_;
            if (off >= 0 && off / row < 30 && off % row < (off / row == 29 ? last_ : used_)) continue;
            if (*p != pattern_) return ::testing::AssertionFailure() << "work buffer byte " << off << " written";
        }
        return ::testing::AssertionSuccess();
    }

private:
    static constexpr size_t kLead = 64;
    int used_, last_, step_;
    uint8_t pattern_;
    size_t map_ = 0;
    uint8_t* mem_ = nullptr;
    uint8_t* base_ = nullptr;
};

// The exported entry of the form.
template <class T>
Status demosaic_ahd(const T* src, ImageRect roi, ImageSize size, int srcStep, T* dst, int dstStep, int grid, T* tmp,
                    int tmpStep) {
    if constexpr (std::is_same_v<T, uint8_t>)
        return q4_kvriDemosaicAHD_8u_C1C3R(src, roi, size, srcStep, dst, dstStep, BayerGrid(grid), tmp, tmpStep);
    else return q4_kvriDemosaicAHD_16u_C1C3R(src, roi, size, srcStep, dst, dstStep, BayerGrid(grid), tmp, tmpStep);
}

struct Opts {
    kvt::Layout src{}, dst{};
    int tmpExtra = 0;  // bytes beyond the minimum work-buffer step
    uint8_t tmpFill = 0x5A;
    bool tmpOdd = false;  // the work buffer at an odd address
    int tmpTail = 0;      // bytes at the end of work row 29 the call never uses
};

// Runs region (rx, ry, rw, rh) of mosaic m and compares every destination
// element with the model; guards around the destination and the work buffer.
template <class T>
::testing::AssertionResult matches(const Mosaic& m, int grid, int rx, int ry, int rw, int rh, const Opts& run = {}) {
    Rect reg{};
    const std::vector<int> want = demosaic(m, grid, rx, ry, rw, rh, kMaxSample<T>, reg);
    const int dw = std::max<int>(int(reg.w), 1), dh = std::max<int>(int(reg.h), 1);
    std::mt19937 rng(uint32_t(m.W * 131 + m.H));
    const int tstep = work_step<T>(dw) + run.tmpExtra;
    WorkBuf<T> tmp(dw, tstep, run.tmpFill, run.tmpOdd, run.tmpTail);
    const std::string what = "region (" + std::to_string(rx) + ", " + std::to_string(ry) + ", " + std::to_string(rw) +
                             ", " + std::to_string(rh) + ") of " + std::to_string(m.W) + "x" + std::to_string(m.H) +
                             " grid " + std::to_string(grid);
    auto r = run_mosaic<T>(
        m, 3 * dw, dh, run.src, run.dst, rng,
        [&](std::vector<uint8_t>& d) {
            // An empty region leaves the destination as it was.
            for (size_t k = 0; k < want.size(); ++k) kvt::set_elem<T>(d, k, want[k]);
        },
        [&](const T* s, int ss, T* d, int ds) {
            return demosaic_ahd<T>(s, {rx, ry, rw, rh}, {m.W, m.H}, ss, d, ds, grid, tmp.ptr(), tstep);
        },
        what);
    if (!r) return r;
    if (auto g = tmp.intact(); !g) return g << " (" << what << ")";
    return ::testing::AssertionSuccess();
}

// Every grid, image sizes 5..24 both ways, random, extreme and flat mosaics: the
// whole image and random regions (negative origins, past the edges, empty).
template <class T>
void sweep_sizes_and_regions(uint32_t seed, const Opts& run = {}) {
    kvt::Seeded s(seed);
    for (int W = 5; W <= 24; ++W)
        for (int H = 5; H <= 24; ++H)
            for (Fill f : {Fill::Random, Fill::Extreme, Fill::Flat}) {
                if (f == Fill::Flat && (W + H) % 5) continue;
                const Mosaic m = make_mosaic<T>(W, H, f, s.rng);
                for (int grid = 0; grid < 4; ++grid) {
                    ASSERT_TRUE(matches<T>(m, grid, 0, 0, W, H, run)) << fill_name(f);
                    for (int k = 0; k < 2; ++k) {
                        const int rx = int(s.rng() % unsigned(W + 6)) - 4, ry = int(s.rng() % unsigned(H + 6)) - 4;
                        const int rw = int(s.rng() % unsigned(W + 4)) - 1, rh = int(s.rng() % unsigned(H + 4)) - 1;
                        ASSERT_TRUE(matches<T>(m, grid, rx, ry, rw, rh, run)) << fill_name(f);
                    }
                }
            }
}

// Interiors of widths 2..40 and several heights in larger images, every grid,
// one image for each fill fills(iw) lists.
template <class T>
void sweep_interior_widths(uint32_t seed, const std::function<std::vector<Fill>(int)>& fills, const Opts& run = {}) {
    kvt::Seeded s(seed);
    for (int iw = 2; iw <= 40; ++iw)
        for (Fill f : fills(iw)) {
            const int W = iw + 11 + int(s.rng() % 3), H = 12 + int(s.rng() % 30);
            const Mosaic m = make_mosaic<T>(W, H, f, s.rng);
            for (int grid = 0; grid < 4; ++grid) ASSERT_TRUE(matches<T>(m, grid, 0, 0, W, H, run)) << fill_name(f);
        }
}

// Source and destination layouts of `layouts` (padded, unaligned, negative
// steps, page end) over images `sizes`: the whole image through either layout
// and a region hanging off the top; region sums past 32 bits clip in 64.
template <class T>
void sweep_layouts(uint32_t seed, const std::vector<kvt::Layout>& layouts,
                   const std::vector<std::pair<int, int>>& sizes, const Opts& base = {}) {
    kvt::Seeded s(seed);
    for (const kvt::Layout& L : layouts)
        for (auto [W, H] : sizes) {
            SCOPED_TRACE(L.name());
            const Mosaic m = make_mosaic<T>(W, H, Fill::Random, s.rng);
            Opts src = base, dst = base;
            src.src = L;
            dst.dst = L;
            for (int grid = 0; grid < 4; ++grid) {
                ASSERT_TRUE(matches<T>(m, grid, 0, 0, W, H, src));
                ASSERT_TRUE(matches<T>(m, grid, 0, 0, W, H, dst));
                ASSERT_TRUE(matches<T>(m, grid, 1, -2, W - 2, H, dst));
            }
            ASSERT_TRUE(matches<T>(m, 1, 2, 1, INT32_MAX, INT32_MAX, base));
            ASSERT_TRUE(matches<T>(m, 2, INT32_MAX - 1, 0, INT32_MAX, 4, base));
        }
}

// The work buffer: any pattern before the call, the minimum step and larger
// (odd) steps, with `odd_address` an odd address for the 0x80 pattern, give the
// same output, and nothing but the used bytes of its 30 rows changes.
template <class T>
void sweep_work_buffer(uint32_t seed, const std::vector<std::pair<int, int>>& sizes, bool odd_address,
                       const Opts& base = {}) {
    kvt::Seeded s(seed);
    for (auto [W, H] : sizes) {
        const Mosaic m = make_mosaic<T>(W, H, Fill::Random, s.rng);
        for (int extra : {0, 1, 2, 7, 64})
            for (uint8_t fill : {0x00, 0xFF, 0x80}) {
                Opts run = base;
                run.tmpExtra = extra;
                run.tmpFill = fill;
                run.tmpOdd = odd_address && fill == 0x80;
                ASSERT_TRUE(matches<T>(m, 1, 0, 0, W, H, run)) << "extra " << extra;
                ASSERT_TRUE(matches<T>(m, 2, 3, 1, W - 4, H - 1, run)) << "extra " << extra;
            }
    }
}

// A strip call with a phase outside 0..3 touches neither the destination nor
// the work buffer; strip(src, srcStep, dst, dstStep, tmp, tmpStep, phase) runs
// the 4x4 region at (0, 0) of a flat 8x8 image; `tail` as in WorkBuf.
template <class T, class Strip>
void check_bad_phase(Strip strip, int tail = 0) {
    const Mosaic m{8, 8, std::vector<int>(64, 7)};
    const TPlane<T> src = mosaic_plane<T>(m);
    TPlane<T> d(3 * 4, 4);
    d.p.fill(0x33);
    const int tstep = work_step<T>(4);
    WorkBuf<T> t(4, tstep, 0x44, false, tail);
    for (int ph : {4, -1}) {
        strip(src.base(), src.step(), d.base(), d.step(), t.ptr(), tstep, ph);
        for (uint8_t v : d.p.bytes()) ASSERT_EQ(v, 0x33);
        for (int k = 0; k < 30 * tstep - tail; ++k) ASSERT_EQ(t.bytes()[k], 0x44);
    }
}

// Status cases: buffers of 64 x 64 samples, source and destination steps of 64
// and 192 samples; rig(src, dst, work buffer, roi, size, grid, work step)
// returns the call as a status-table thunk.
template <class T>
struct StatusRig {
    std::vector<T> src = std::vector<T>(64 * 64, 1), dst = std::vector<T>(64 * 64 * 3), tmp = std::vector<T>(30 * 64);
    T *S = src.data(), *D = dst.data(), *Tmp = tmp.data();
    std::function<Status()> operator()(const T* s, T* d, T* t, ImageRect roi, ImageSize sz, int grid, int tstep) const {
        return
            [=] { return demosaic_ahd<T>(s, roi, sz, 64 * int(sizeof(T)), d, 192 * int(sizeof(T)), grid, t, tstep); };
    }
};

// The status cases of both forms on the rig's 20x20 image, with the minimum
// work step of the whole region; each form adds the cases where they differ.
template <class T>
std::vector<kvt::StatusCase> shared_statuses(const StatusRig<T>& call) {
    const ImageRect r{0, 0, 20, 20};
    const ImageSize z{20, 20};
    const int ws = work_step<T>(20);
    T *S = call.S, *D = call.D, *Tm = call.Tmp;
    return {
        {"ok", call(S, D, Tm, r, z, 1, ws), StatusOk},
        {"null src", call(nullptr, D, Tm, r, z, 1, ws), StatusNullPointer},
        {"null dst", call(S, nullptr, Tm, r, z, 1, ws), StatusNullPointer},
        {"width 4", call(S, D, Tm, r, {4, 20}, 1, ws), StatusSizeError},
        {"height 4", call(S, D, Tm, r, {20, 4}, 1, ws), StatusSizeError},
        {"grid 4", call(S, D, Tm, r, z, 4, ws), StatusBadArgument},
        {"grid -1", call(S, D, Tm, r, z, -1, ws), StatusBadArgument},
        {"5x5", call(S, D, Tm, {0, 0, 5, 5}, {5, 5}, 3, work_step<T>(5)), StatusOk},
        {"work step one below", call(S, D, Tm, r, z, 1, ws - 1), StatusStepError},
        {"work step of the clipped width", call(S, D, Tm, {14, 0, 20, 20}, z, 1, work_step<T>(6)), StatusOk},
        {"work step negative", call(S, D, Tm, r, z, 1, -ws), StatusStepError},
        {"empty region, any work step", call(S, D, Tm, {0, 0, 0, 20}, z, 1, 0), StatusOk},
        {"region past the edge", call(S, D, Tm, {20, 0, 4, 4}, z, 1, 0), StatusOk},
    };
}

}  // namespace mdm::ahd
