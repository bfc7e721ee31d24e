// Sweeps shared by the BT.709 and v210 tests: the sizes, layouts and fills each
// conversion is checked at, and conversions between guarded planes and the
// model's images.
#pragma once

#include "packed422/model_bt709.h"
#include "support/harness.h"


#include <cstring>
#include <vector>

namespace t709 {

struct Case {
    int w, h;
    kvt::Layout src, dst;
    kvt::Pattern pattern;
    std::string name() const {
        return "w=" + std::to_string(w) + " h=" + std::to_string(h) + " src{" + src.name() + "} dst{" + dst.name() +
               "} " + kvt::pattern_name(pattern);
    }
};

// Widths 1..70 and around 80, 96, 112, 128; heights 1..5 and 7; the source and
// destination layouts rotate through the standard ones (padded, unaligned,
// negative, page end), and every few cases take a saturating fill.
inline std::vector<Case> cases() {
    const auto& L = kvt::standard_layouts();
    const int n = int(L.size());
    std::vector<Case> v;
    int k = 0;
    for (int w : kvt::widths(70, {16, 32}, 130, 1))
        for (int h : {1, 2, 3, 4, 5, 7}) {
            const kvt::Pattern p = k % 5 == 3    ? kvt::Pattern::Corners
                                   : k % 11 == 7 ? kvt::Pattern::Max
                                   : k % 13 == 5 ? kvt::Pattern::Zero
                                                 : kvt::Pattern::Random;
            v.push_back({w, h, L[(w + h) % n], L[(w + 2 * h + 3) % n], p});
            ++k;
        }
    // The narrowest rows with every pairing of the page-end layouts.
    for (int w = 1; w <= 9; ++w)
        for (const kvt::Layout& s : L)
            for (const kvt::Layout& d : L)
                if (s.pageEnd || d.pageEnd) v.push_back({w, 1 + w % 3, s, d, kvt::Pattern::Random});
    return v;
}

// A guarded plane filled by pattern, and the same bytes as a model image.
inline kvt::Plane make_src(int rowBytes, int rows, const kvt::Layout& l, kvt::Pattern p, std::mt19937& rng) {
    kvt::Plane pl(rowBytes, rows, l);
    kvt::fill_pattern(pl, p, rng);
    return pl;
}
inline ref709::Img image(const kvt::Plane& p, int ch) {
    ref709::Img m(p.row_bytes() / ch, p.rows(), ch);
    m.px = p.bytes();
    return m;
}
// A destination plane of random bytes (so unwritten bytes are checked as kept).
inline kvt::Plane make_dst(int rowBytes, int rows, const kvt::Layout& l, std::mt19937& rng) {
    kvt::Plane pl(rowBytes, rows, l);
    pl.fill_random(rng);
    return pl;
}

// Checks one destination plane against the model's image, bytes and guards.
inline ::testing::AssertionResult matches(const kvt::Plane& got, const ref709::Img& want) {
    if (auto r = got.guards_intact(); !r) return r;
    return kvt::plane_equals(got, want.px);
}

// `rows` rows of `rowBytes` at a step of 1 GiB.
struct FarRows : kvt::FarRows {
    static constexpr ptrdiff_t kStep = ptrdiff_t(1) << 30;
    FarRows(int rows, int rowBytes) : kvt::FarRows(rows, kStep, size_t(rowBytes)) {}
};

}  // namespace t709
