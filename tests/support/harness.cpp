/*
 * Supplies image tests with pixel memory surrounded by known bytes, and with the seeds, patterns,
 * status tables and comparisons used around a call. A Plane lays out its rows, writes a computed
 * guard pattern and enters itself in a list of live planes; the test fills the pixels, runs the
 * call and then asks for the guards to be checked. A damaged guard is searched for in the patterns
 * of the listed planes, to tell which memory was copied there. The list and the serial counter are
 * shared by the whole process without locking, so planes have to be created, moved and destroyed
 * on one thread at a time.
 */
#include "support/harness.h"

#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <set>
#include <sstream>

namespace kvt {

std::string Layout::name() const {
    std::ostringstream s;
    s << "pad=" << pad << " off=" << offset << (negative ? " neg" : "") << (pageEnd ? " pageEnd" : "");
    return s.str();
}

const std::vector<Layout>& standard_layouts() {
    // The six cover tight and padded rows, odd start offsets, negative steps and data ending at a
    // protected page. The offset has no effect together with pageEnd, where the end of the data
    // fixes its start.
    static const std::vector<Layout> v = {
        {0, 0, false, false}, {5, 1, false, false}, {16, 3, false, false},
        {3, 15, true, false}, {0, 0, false, true},  {7, 0, true, true},
    };
    return v;
}

Layout aligned_layout(int rowBytes) {
    // Rounds the step up to a multiple of 16: a row of 20 bytes gets a step of 32 and a padding of
    // 12, a row of 32 gets no padding.
    const int step = (rowBytes + 15) & ~15;
    return {step - rowBytes, 0, false, false};
}

namespace {
// Live planes, so that a damaged guard can be traced to the plane whose pattern
// was copied into it.
std::vector<const Plane*>& live_planes() {
    // Holds plain pointers that own nothing. The constructor adds, the move constructor replaces
    // and the destructor removes an entry; a stale one would make trace_pattern read freed memory.
    static std::vector<const Plane*> v;
    return v;
}
int next_serial() {
    // Each constructed plane gets its own number, which goes into its guard pattern and so tells
    // the planes apart.
    static int n = 0;
    return n++;
}
const char* side_name(Plane::Side s) {
    switch (s) {
    case Plane::Side::Before: return "before the first row";
    case Plane::Side::Between: return "in the padding between rows";
    case Plane::Side::After: return "after the last row";
    }
    return "?";
}
}  // namespace

// Computes the expected guard byte from serial, side and position, so no copy of the guards has to
// be kept. Since the position counts, guard bytes copied to another place differ from what belongs
// there.
uint8_t Plane::canary(Side side, size_t k) const {
    uint32_t h =
        uint32_t(serial_) * 0x9E3779B1u ^ (uint32_t(side) + 1) * 0x85EBCA77u ^ uint32_t(k) * 0xC2B2AE3Du ^ kCanary;
    // The shifts and the multiplication carry the high bits down into the low byte, the only part
    // returned.
    h ^= h >> 15;
    h *= 0x2C1B3C6Du;
    h ^= h >> 12;
    return uint8_t(h);
}

Plane::Side Plane::side_of(size_t k) const {
    // Pixels count as Between as well, so callers have to exclude them through pixelSpans_.
    return k < pixelsBegin_ ? Side::Before : k >= pixelsEnd_ ? Side::After : Side::Between;
}

Plane::Plane(int rowBytes, int rows, const Layout& layout)
    : serial_(next_serial()), rowBytes_(rowBytes), rows_(rows), pageEnd_(layout.pageEnd) {
    // Only the local count is raised, so that a plane without rows still has a slot and a base
    // pointer; rows_ keeps the requested number and the row loops then do nothing.
    if (rows < 1) rows = 1;
    const size_t slot = size_t(std::max(rowBytes, 0)) + size_t(layout.pad);
    const size_t body = slot * size_t(rows);
    // At a page end the padding goes in front of each row instead of behind it, so the last pixel
    // byte touches the protected page.
    const size_t inRowOffset = layout.pageEnd ? size_t(layout.pad) : 0;  // where a row starts in its slot
    size_t bodyStart;
    if (layout.pageEnd) {
        const size_t page = size_t(sysconf(_SC_PAGESIZE));
        const size_t used = kGuard + body;
        // Rounds up to whole pages, because protection works by page. With 5000 used bytes and
        // pages of 4096, two pages hold data and a third is mapped behind them.
        const size_t dataPages = (used + page - 1) / page;
        mapSize_ = (dataPages + 1) * page;
        void* m = mmap(nullptr, mapSize_, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (m == MAP_FAILED) std::abort();
        mem_ = static_cast<uint8_t*>(m);
        memSize_ = dataPages * page;
        // A read or write just past the last row now faults at once; a stray read would leave no
        // trace in the guard bytes.
        mprotect(mem_ + memSize_, page, PROT_NONE);
        bodyStart = memSize_ - body;
    } else {
        // The 16 spare bytes make room for an offset of up to 15 with a full guard still behind
        // the body. The allocation is rounded up because aligned_alloc expects a multiple of the
        // alignment.
        memSize_ = kGuard + 16 + body + kGuard;
        mem_ = static_cast<uint8_t*>(std::aligned_alloc(64, (memSize_ + 63) & ~size_t(63)));
        bodyStart = kGuard + size_t(layout.offset & 15);
    }
    step_ = layout.negative ? -ptrdiff_t(slot) : ptrdiff_t(slot);
    // With a negative step row 0 lies in the highest slot. For 3 rows of 40 bytes the base is 80
    // bytes into the body and row 2 is at its start.
    const size_t row0Slot = layout.negative ? size_t(rows - 1) : 0;
    base_ = mem_ + bodyStart + row0Slot * slot + inRowOffset;
    for (int y = 0; y < rows_; ++y) {
        const size_t b = size_t(row(y) - mem_);
        pixelSpans_.push_back({b, b + size_t(std::max(rowBytes_, 0))});
    }
    // Without pixels both limits stay at the base, so the memory divides into before and after
    // with nothing between.
    pixelsBegin_ = pixelsEnd_ = size_t(base_ - mem_);
    if (rowBytes_ > 0) {
        pixelsBegin_ = memSize_;
        for (const auto& s : pixelSpans_)
            pixelsBegin_ = std::min(pixelsBegin_, s.first), pixelsEnd_ = std::max(pixelsEnd_, s.second);
    }
    // Must follow the limits set above, since side_of reads them and the pattern depends on the
    // side.
    for (size_t k = 0; k < memSize_; ++k) mem_[k] = canary(side_of(k), k);  // pixels are overwritten by fills
    live_planes().push_back(this);
}

Plane::~Plane() {
    // A null mem_ marks a plane that was moved from; its memory and its list entry belong to the
    // new owner.
    if (!mem_) return;
    auto& live = live_planes();
    live.erase(std::remove(live.begin(), live.end(), this), live.end());
    if (mapSize_) munmap(mem_, mapSize_);
    else std::free(mem_);
}

// The memory stays where it is and only its ownership moves, so pointers to the pixels remain
// valid. The serial has to move too, as the guards were written with it. Being noexcept lets a
// growing vector move its planes.
Plane::Plane(Plane&& o) noexcept
    : serial_(o.serial_),
      pixelsBegin_(o.pixelsBegin_),
      pixelsEnd_(o.pixelsEnd_),
      mem_(o.mem_),
      memSize_(o.memSize_),
      mapSize_(o.mapSize_),
      base_(o.base_),
      step_(o.step_),
      rowBytes_(o.rowBytes_),
      rows_(o.rows_),
      pageEnd_(o.pageEnd_),
      pixelSpans_(std::move(o.pixelSpans_)) {
    if (o.mem_)
        std::replace(live_planes().begin(), live_planes().end(), static_cast<const Plane*>(&o),
                     static_cast<const Plane*>(this));
    o.mem_ = nullptr;
}

void Plane::fill(uint8_t v) {
    for (int y = 0; y < rows_; ++y) std::memset(row(y), v, size_t(rowBytes_));
}

void Plane::fill_random(std::mt19937& rng) {
    // Draws one number per byte in row order, so the same generator state gives the same image
    // whatever the step or padding.
    for (int y = 0; y < rows_; ++y)
        for (int x = 0; x < rowBytes_; ++x) row(y)[x] = uint8_t(rng());
}

void Plane::copy_from(const Plane& o) {
    // The dimensions are those of the target, so the source needs at least as many rows and bytes
    // per row; the two steps may differ.
    for (int y = 0; y < rows_; ++y) std::memcpy(row(y), o.row(y), size_t(rowBytes_));
}

std::vector<uint8_t> Plane::bytes() const {
    std::vector<uint8_t> v;
    v.reserve(size_t(rowBytes_) * size_t(rows_));
    for (int y = 0; y < rows_; ++y) v.insert(v.end(), row(y), row(y) + rowBytes_);
    return v;
}

// Looks for the damaged bytes starting at k (up to 8 of them) among the guard
// patterns of every live plane, this one included.
std::string Plane::trace_pattern(size_t k) const {
    std::vector<size_t> run;
    // The run ends at 8 bytes, at a pixel, at an intact guard byte or where the side changes.
    for (size_t j = k; j < memSize_ && run.size() < 8 && side_of(j) == side_of(k); ++j) {
        bool pixel = false;
        for (const auto& s : pixelSpans_) pixel = pixel || (j >= s.first && j < s.second);
        if (pixel || mem_[j] == canary(side_of(j), j)) break;
        run.push_back(j);
    }
    // One or two bytes would match some position by chance too often to name a plane.
    if (run.size() < 3) return "too few bytes to trace";
    for (const Plane* p : live_planes()) {
        std::vector<bool> isPixel(p->memSize_, false);
        for (const auto& s : p->pixelSpans_)
            for (size_t j = s.first; j < s.second; ++j) isPixel[j] = true;
        // Tries each position of the plane and leaves out its pixels, whose contents are not the
        // pattern. The first match is reported.
        for (size_t at = 0; at + run.size() <= p->memSize_; ++at) {
            bool match = true;
            for (size_t i = 0; match && i < run.size(); ++i)
                match = !isPixel[at + i] && mem_[run[i]] == p->canary(p->side_of(at + i), at + i);
            if (match)
                return "they hold plane #" + std::to_string(p->serial_) + "'s pattern from " +
                       side_name(p->side_of(at)) + (p == this ? " (its own, moved)" : "");
        }
    }
    return "they match no plane's guard pattern";
}

::testing::AssertionResult Plane::guards_intact() const {
    std::vector<std::pair<size_t, size_t>> spans = pixelSpans_;
    // With a negative step the spans were stored from high to low addresses, and the walk below
    // needs them ascending.
    std::sort(spans.begin(), spans.end());
    size_t pos = 0;
    // Checks the gap before each span, and with the extra last round the gap up to memSize_. Spans
    // 64 to 84 and 96 to 116 in 200 bytes give the gaps 0 to 63, 84 to 95 and 116 to 199.
    for (size_t i = 0; i <= spans.size(); ++i) {
        const size_t end = i < spans.size() ? spans[i].first : memSize_;
        for (size_t k = pos; k < end; ++k) {
            if (mem_[k] != canary(side_of(k), k)) {
                return ::testing::AssertionFailure()
                       << "plane #" << serial_ << ": canary overwritten " << side_name(side_of(k)) << " (byte "
                       << (ptrdiff_t(k) - ptrdiff_t(base_ - mem_)) << " relative to row 0, value " << int(mem_[k])
                       << "; " << trace_pattern(k) << ")";
            }
        }
        if (i < spans.size()) pos = spans[i].second;
    }
    return ::testing::AssertionSuccess();
}

void Planes::add(int rowBytes, int rows, const Layout& layout) {
    // Growing the vector may move earlier planes, but the pointers already in ptrs stay valid
    // because the pixel memory does not move.
    p.emplace_back(rowBytes, rows, layout);
    ptrs.push_back(p.back().base());
    steps.push_back(p.back().step());
}

::testing::AssertionResult Planes::guards_intact() const {
    for (size_t i = 0; i < p.size(); ++i) {
        auto r = p[i].guards_intact();
        if (!r) return ::testing::AssertionFailure() << "plane " << i << ": " << r.message();
    }
    return ::testing::AssertionSuccess();
}

FarRows::FarRows(int rows, ptrdiff_t s, size_t lastRowBytes)
    : step(s), size(size_t(std::max(rows - 1, 0)) * size_t(s) + lastRowBytes) {
    // MAP_NORESERVE allows steps of gigabytes: address space is taken for the whole range, but
    // only touched pages use memory. On failure base is null, which the user has to test.
    void* m = mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
    base = m == MAP_FAILED ? nullptr : static_cast<uint8_t*>(m);
}

FarRows::~FarRows() {
    if (base) munmap(base, size);
}

static uint32_t seed_from_env(uint32_t fallback) {
    // Base 0 accepts decimal and 0x forms; text that is not a number gives seed 0. The variable
    // replaces the seed of each Seeded object in the run.
    if (const char* s = std::getenv("KVRCC_TEST_SEED")) return uint32_t(std::strtoul(s, nullptr, 0));
    return fallback;
}

// rng and trace both read seed, so the class has to declare seed before them.
Seeded::Seeded(uint32_t s)
    : seed(seed_from_env(s)),
      rng(seed),
      trace(__FILE__, __LINE__, "seed " + std::to_string(seed) + " (set KVRCC_TEST_SEED to repeat)") {}

void fill_pattern(Plane& p, Pattern pat, std::mt19937& rng) {
    switch (pat) {
    case Pattern::Random: p.fill_random(rng); break;
    case Pattern::Zero: p.fill(0); break;
    case Pattern::Max: p.fill(255); break;
    case Pattern::Ramp:
        // The sum wraps at 256, so x 40 in row 0 gives 280 - 256 = 24. The different factors make
        // shifted bytes and swapped rows visible.
        for (int y = 0; y < p.rows(); ++y)
            for (int x = 0; x < p.row_bytes(); ++x) p.row(y)[x] = uint8_t(x * 7 + y * 13);
        break;
    case Pattern::Corners:
        for (int y = 0; y < p.rows(); ++y)
            for (int x = 0; x < p.row_bytes(); ++x) p.row(y)[x] = (rng() & 1) ? 255 : 0;
        break;
    }
}

const char* pattern_name(Pattern p) {
    switch (p) {
    case Pattern::Random: return "random";
    case Pattern::Zero: return "zero";
    case Pattern::Max: return "max";
    case Pattern::Ramp: return "ramp";
    case Pattern::Corners: return "corners";
    }
    return "?";
}

// Returns the widths 1 to n and those near multiples of each block, sorted and without duplicates.
// For n 3, block 16, maxWidth 32 and around 1 these are 1, 2, 3, 15, 16, 17, 31, 32, 33. A block
// above maxWidth still contributes its first multiple.
std::vector<int> widths(int n, std::initializer_list<int> blocks, int maxWidth, int around) {
    std::set<int> s;
    for (int w = 1; w <= n; ++w) s.insert(w);
    for (int b : blocks)
        for (int m = b; m <= std::max(maxWidth, b); m += b)
            for (int d = -around; d <= around; ++d)
                if (m + d >= 1) s.insert(m + d);
    return {s.begin(), s.end()};
}

void expect_statuses(const std::vector<StatusCase>& cases) {
    for (const auto& c : cases) EXPECT_EQ(c.call(), c.expected) << c.name;
}

std::vector<StatusCase> pointers_then_size(const std::string& name, const ImageCall& call,
                                           std::initializer_list<ImageSize> ok) {
    // Planes 0 and 1 are the source and the destination; each case holds them.
    const auto b = std::make_shared<StatusBuffers>(4096, 0, std::array{0, 0, 0});
    auto c = [b, call](bool nullSrc, bool nullDst, ImageSize r) {
        return [b, call, nullSrc, nullDst, r] {
            return call(nullSrc ? nullptr : b->cplanes[0], nullDst ? nullptr : b->planes[1], r);
        };
    };
    // The first accepted size supplies the good width and height for the failing cases, so the
    // list must not be empty.
    const int w = ok.begin()->width, h = ok.begin()->height;
    std::vector<StatusCase> v;
    // Exactly one pointer is null each time. The rows that also have an empty size prove that
    // pointers are checked before the size.
    for (bool src : {true, false}) {
        const std::string n = name + (src ? " null src" : " null dst");
        v.push_back({n, c(src, !src, {w, h}), StatusNullPointer});
        v.push_back({n + ", width 0", c(src, !src, {0, h}), StatusNullPointer});
        v.push_back({n + ", height 0", c(src, !src, {w, 0}), StatusNullPointer});
    }
    for (auto [what, r] : {std::pair{" width 0", ImageSize{0, h}}, std::pair{" height 0", ImageSize{w, 0}},
                           std::pair{" width -1", ImageSize{-1, h}}, std::pair{" height -1", ImageSize{w, -1}},
                           std::pair{" 0x0", ImageSize{0, 0}}})
        v.push_back({name + what, c(false, false, r), StatusSizeError});
    for (ImageSize r : ok)
        v.push_back(
            {name + " " + std::to_string(r.width) + "x" + std::to_string(r.height), c(false, false, r), StatusOk});
    return v;
}

::testing::AssertionResult same_bytes(const std::vector<uint8_t>& got, const std::vector<uint8_t>& want) {
    // Comparing sizes first keeps the loop, which runs over got, inside want.
    if (got.size() != want.size())
        return ::testing::AssertionFailure() << "size " << got.size() << " != " << want.size();
    for (size_t i = 0; i < got.size(); ++i)
        if (got[i] != want[i])
            return ::testing::AssertionFailure()
                   << "first difference at byte " << i << ": got " << int(got[i]) << ", want " << int(want[i]);
    return ::testing::AssertionSuccess();
}

::testing::AssertionResult plane_equals(const Plane& got, const std::vector<uint8_t>& want) {
    // want is packed without padding, in the form that bytes() returns, so images with different
    // steps can be compared.
    const int rb = got.row_bytes();
    if (want.size() != size_t(rb) * size_t(got.rows()))
        return ::testing::AssertionFailure()
               << "expected image has " << want.size() << " bytes, plane " << size_t(rb) * size_t(got.rows());
    for (int y = 0; y < got.rows(); ++y)
        for (int x = 0; x < rb; ++x)
            if (got.row(y)[x] != want[size_t(y) * rb + x])
                return ::testing::AssertionFailure() << "row " << y << " byte " << x << ": got " << int(got.row(y)[x])
                                                     << ", want " << int(want[size_t(y) * rb + x]);
    return ::testing::AssertionSuccess();
}

}  // namespace kvt
