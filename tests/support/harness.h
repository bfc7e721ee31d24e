// Test support shared by every family: guarded planes, page-end planes, seeded
// fills, width sweeps and status tables.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <random>
#include <string>
#include <vector>

#include <kvrcc/types.h>

namespace kvt {

// Why a test that needs images past the streaming limit cannot run with a
// last-level cache of `llc` bytes, or "" when it can.
inline std::string streaming_skip_reason(int64_t llc) {
    if (llc == 0) return "cache size unknown: no call streams";
    if (llc > (int64_t(96) << 20)) return "a " + std::to_string(llc) + "-byte cache needs images too large for a test";
    return "";
}

// How a test plane lays out its rows.
struct Layout {
    int pad = 0;            // bytes between the end of one row and the start of the next
    int offset = 0;         // base address mod 16 (ignored for page-end planes)
    bool negative = false;  // negative step: row 0 at the highest address
    bool pageEnd = false;   // the highest byte of the plane is followed by an inaccessible page
    std::string name() const;
};

// The layouts every family should sweep: tight, padded, unaligned, negative, page end.
const std::vector<Layout>& standard_layouts();
// A 16-byte-aligned layout with a step that is a multiple of 16 (for aligned paths).
Layout aligned_layout(int rowBytes);

// A plane of `rows` rows of `rowBytes` bytes, surrounded by canary bytes (guards
// before and after, and in the padding between rows). Every plane has its own
// canary pattern on each side, drawn from its serial number and the side, so bytes
// copied from another plane's guards are told apart from the plane's own.
// guards_intact() tells which side was written and whose pattern it now holds.
// Page-end planes put the padding before each row, so the last byte of the
// highest row is the last accessible byte.
class Plane {
public:
    static constexpr uint8_t kCanary = 0xA5;  // seed of the canary patterns
    static constexpr size_t kGuard = 64;
    enum class Side { Before, Between, After };

    Plane(int rowBytes, int rows, const Layout& layout = {});
    ~Plane();
    Plane(const Plane&) = delete;
    Plane& operator=(const Plane&) = delete;
    Plane(Plane&& o) noexcept;

    uint8_t* base() const { return base_; }  // row 0
    int step() const { return static_cast<int>(step_); }
    uint8_t* row(int y) const { return base_ + ptrdiff_t(y) * step_; }
    template <class T>
    T* as() const {
        return reinterpret_cast<T*>(base_);
    }
    template <class T>
    T* row_as(int y) const {
        return reinterpret_cast<T*>(row(y));
    }
    int row_bytes() const { return rowBytes_; }
    int rows() const { return rows_; }

    void fill(uint8_t v);
    void fill_random(std::mt19937& rng);
    // Copies the pixel bytes (not the guards) from another plane of the same geometry.
    void copy_from(const Plane& o);
    // The pixel bytes, rows concatenated.
    std::vector<uint8_t> bytes() const;
    ::testing::AssertionResult guards_intact() const;
    // This plane's serial number (counted from 0 over the program's planes), and
    // the canary its pattern puts at offset `k` from the start of its memory.
    int serial() const { return serial_; }
    uint8_t canary(Side side, size_t k) const;

private:
    Side side_of(size_t k) const;               // k outside the pixel spans
    std::string trace_pattern(size_t k) const;  // whose guard pattern starts at byte k
    int serial_ = 0;
    size_t pixelsBegin_ = 0, pixelsEnd_ = 0;  // lowest and highest pixel offsets (end exclusive)
    uint8_t* mem_ = nullptr;
    size_t memSize_ = 0;
    size_t mapSize_ = 0;  // non-zero for mmap'ed page-end planes
    uint8_t* base_ = nullptr;
    ptrdiff_t step_ = 0;
    int rowBytes_ = 0, rows_ = 0;
    bool pageEnd_ = false;
    std::vector<std::pair<size_t, size_t>> pixelSpans_;  // [begin, end) offsets within mem_
};

// Several planes (P2, P3, P4 images) with pointer and step arrays ready to pass.
struct Planes {
    std::vector<Plane> p;
    std::vector<uint8_t*> ptrs;
    std::vector<int> steps;
    void add(int rowBytes, int rows, const Layout& layout = {});
    const uint8_t* const* cptrs() const { return ptrs.data(); }
    uint8_t* const* mptrs() { return ptrs.data(); }
    ::testing::AssertionResult guards_intact() const;
};

// Rows far apart in reserved address space (pages are backed only when touched),
// so that row offsets pass 2^31 bytes: `rows` rows `step` bytes apart, the last
// one `lastRowBytes` long. base is null when the space cannot be reserved.
struct FarRows {
    FarRows(int rows, ptrdiff_t step, size_t lastRowBytes = 4096);
    ~FarRows();
    FarRows(const FarRows&) = delete;
    FarRows& operator=(const FarRows&) = delete;
    bool ok() const { return base != nullptr; }
    uint8_t* row(int y) const { return base + ptrdiff_t(y) * step; }

    uint8_t* base = nullptr;
    ptrdiff_t step = 0;
    size_t size = 0;
};

// A seeded generator whose seed is reported when a test fails.
struct Seeded {
    explicit Seeded(uint32_t seed = 0);
    uint32_t seed;
    std::mt19937 rng;
    ::testing::ScopedTrace trace;
};

// Structured fills for 8-bit planes.
enum class Pattern { Random, Zero, Max, Ramp, Corners };
void fill_pattern(Plane& p, Pattern pat, std::mt19937& rng);
const char* pattern_name(Pattern p);

// Widths 1..n, plus every width within `around` of each given block size and its
// multiples up to maxWidth.
std::vector<int> widths(int n, std::initializer_list<int> blocks = {}, int maxWidth = 0, int around = 2);
inline const std::vector<int> kHeights = {1, 2, 3, 4, 7};

// Status tables: each row is one call and the status it must return.
struct StatusCase {
    std::string name;
    std::function<Status()> call;
    Status expected;
};
void expect_statuses(const std::vector<StatusCase>& cases);

// Buffers for the calls of a status table: three planes and one interleaved
// image, zero-filled, with the plane arrays whole and with plane k null
// (holed[k]), in mutable and const forms, and the planes' steps. The calls of a
// table share one through a shared_ptr, so that it lives as long as they do.
struct StatusBuffers {
    StatusBuffers(size_t planeBytes, size_t packedBytes, std::array<int, 3> planeSteps)
        : packed(packedBytes, 0), steps(planeSteps) {
        for (int i = 0; i < 3; ++i) {
            plane[i].assign(planeBytes, 0);
            planes[i] = plane[i].data();
            cplanes[i] = plane[i].data();
        }
        for (int k = 0; k < 3; ++k)
            for (int i = 0; i < 3; ++i) {
                holed[k][i] = i == k ? nullptr : planes[i];
                choled[k][i] = i == k ? nullptr : cplanes[i];
            }
    }
    StatusBuffers(const StatusBuffers&) = delete;
    StatusBuffers& operator=(const StatusBuffers&) = delete;

    std::vector<uint8_t> plane[3], packed;
    uint8_t* planes[3];
    const uint8_t* cplanes[3];
    uint8_t* holed[3][3];
    const uint8_t* choled[3][3];
    std::array<int, 3> steps;
};

// The status cases of a call from one image to another whose pointers are
// checked before its size: each pointer null, at the first size of `ok` and with
// its width or height 0; that size with its width or height 0 or -1, and 0 x 0;
// then every size of `ok`, which must convert. `call(src, dst, size)` passes the
// 4 KiB buffers it is given with the steps of its choice.
using ImageCall = std::function<Status(const uint8_t* src, uint8_t* dst, ImageSize size)>;
std::vector<StatusCase> pointers_then_size(const std::string& name, const ImageCall& call,
                                           std::initializer_list<ImageSize> ok = {{1, 1}});

// Compare two byte vectors and report the first differing index.
::testing::AssertionResult same_bytes(const std::vector<uint8_t>& got, const std::vector<uint8_t>& want);
// Compare plane rows with an expected image (rows concatenated, rowBytes each),
// reporting row and column of the first difference.
::testing::AssertionResult plane_equals(const Plane& got, const std::vector<uint8_t>& want);

}  // namespace kvt
