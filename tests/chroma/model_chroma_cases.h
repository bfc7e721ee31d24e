// The byte-moving chroma conversions as the tests see them: every export with
// its source and destination formats and its documented size rules, a uniform
// way to call it, and guarded images in any format.
#pragma once

#include "chroma/model_chroma.h"
#include "support/runner.h"

#include <kvrcc.h>
#include <kvrcc_impl.h>  // q4_<name> with the type of the public <name>

#include <climits>


namespace tchroma {

using mchroma::Format;
using mchroma::Lay;
using mchroma::Samp;
using std::size_t;

using Fn = void (*)();
// Function pointers of different types survive a cast to Fn and back, but calling through the
// wrong type is undefined. The result is therefore only good for storing in the table; call() has
// to cast it back to the exact signature before using it.
template <class T>
Fn F(T* f) {
    return reinterpret_cast<Fn>(f);
}

// INT_MIN is the smallest int, so a test such as h < minH can never hold and no separate flag is
// needed.
inline constexpr int kAny = INT_MIN;  // height not tested

// Marks exports whose checks or status differ from the common pattern. WarnOdd is the value
// expected_ok() turns into a different status; the others record the order in which arguments are
// tested.
enum class Special {
    None,
    StepsFirst,  // the destination step array is tested with the pointers
    PlanesLate,  // pointers and array, size >= 1, destination planes, then 2 x 2
    WarnOdd,     // WarningOddSize for an odd width
};

// One export and all that is needed to drive it. The two formats do most of the work: they size
// the planes in geoms(), select the call signature through kind(), and tell the model how to
// decode and encode. A row whose layouts disagree with the function's real parameters would still
// compile, yet call() would then use a wrong signature.
struct Case {
    const char* name;
    Fn fn;
    Format from, to;
    int minW, minH;  // minH may be kAny
    // Must not be zero, since W() divides by it. It is 4 when either side is 4:1:1, where one
    // chroma sample spans four luma samples, and 2 for the other chroma conversions. The gray
    // export uses 1, so odd widths reach the model: at width 5 the last luma byte is read from
    // offset 4 * 2 + 0 = 8 of the row.
    int roundW;      // width rounded down to a multiple of this
    // Set for the rows with a 4:2:0 side, because one chroma row there serves two luma rows and an
    // odd last row would have no complete pair.
    bool hEven;      // height rounded down to even
    Special special;
    // Integer division drops the partial block: with roundW 4, a width of 7 gives 4 and a width of
    // 3 gives 0. On a zero size the model returns without writing a byte.
    int W(int w) const { return w / roundW * roundW; }
    // A height of 5 becomes 4 when hEven is set and 1 becomes 0; otherwise the height passes
    // through unchanged.
    int H(int h) const { return hEven ? h / 2 * 2 : h; }
};

// One line per export.
// clang-format off
inline const std::vector<Case>& cases() {
    // Built on the first call and kept for the rest of the program, so references to its rows stay
    // valid. The values are positional: name, function, source format, destination format, minW,
    // minH, roundW, hEven, special. The three plain ints are easy to swap without a compile error;
    // in "4, kAny, 4, false" the first 4 is the minimum width and the second the rounding. The
    // gray destination is given as 4:2:2 like its source, so the model copies the chroma unchanged
    // and encode() then ignores it.
    static const std::vector<Case> v = {
    {"kvriCbYCr422ToYCbCr420_8u_C2P2R", F(q4_kvriCbYCr422ToYCbCr420_8u_C2P2R), {Samp::S422, Lay::C2_CbYCr}, {Samp::S420, Lay::P2_CbCr}, 2, 2, 2, true, Special::None},
    {"kvriCbYCr422ToYCbCr420_8u_C2P3R", F(q4_kvriCbYCr422ToYCbCr420_8u_C2P3R), {Samp::S422, Lay::C2_CbYCr}, {Samp::S420, Lay::P3_YCbCr}, 2, 2, 2, true, Special::None},
    {"kvriCbYCr422ToYCrCb420_8u_C2P3R", F(q4_kvriCbYCr422ToYCrCb420_8u_C2P3R), {Samp::S422, Lay::C2_CbYCr}, {Samp::S420, Lay::P3_YCrCb}, 2, 2, 2, true, Special::None},
    {"kvriYCbCr422ToYCbCr420_8u_C2P2R", F(q4_kvriYCbCr422ToYCbCr420_8u_C2P2R), {Samp::S422, Lay::C2_YCbCr}, {Samp::S420, Lay::P2_CbCr}, 2, 2, 2, true, Special::None},
    {"kvriYCbCr422ToYCrCb420_8u_C2P2R", F(q4_kvriYCbCr422ToYCrCb420_8u_C2P2R), {Samp::S422, Lay::C2_YCbCr}, {Samp::S420, Lay::P2_CrCb}, 2, 2, 2, true, Special::None},
    {"kvriYCbCr422ToYCbCr420_8u_C2P3R", F(q4_kvriYCbCr422ToYCbCr420_8u_C2P3R), {Samp::S422, Lay::C2_YCbCr}, {Samp::S420, Lay::P3_YCbCr}, 2, 2, 2, true, Special::None},
    {"kvriYCrCb422ToYCbCr420_8u_C2P3R", F(q4_kvriYCrCb422ToYCbCr420_8u_C2P3R), {Samp::S422, Lay::C2_YCrCb}, {Samp::S420, Lay::P3_YCbCr}, 2, 2, 2, true, Special::None},
    {"kvriYCbCr422ToYCrCb420_8u_C2P3R", F(q4_kvriYCbCr422ToYCrCb420_8u_C2P3R), {Samp::S422, Lay::C2_YCbCr}, {Samp::S420, Lay::P3_YCrCb}, 2, 2, 2, true, Special::None},
    {"kvriYCbCr422ToYCbCr420_8u_P3P2R", F(q4_kvriYCbCr422ToYCbCr420_8u_P3P2R), {Samp::S422, Lay::P3_YCbCr}, {Samp::S420, Lay::P2_CbCr}, 2, 2, 2, true, Special::None},
    {"kvriYCbCr422ToYCbCr420_8u_P3R", F(q4_kvriYCbCr422ToYCbCr420_8u_P3R), {Samp::S422, Lay::P3_YCbCr}, {Samp::S420, Lay::P3_YCbCr}, 2, 2, 2, true, Special::None},
    {"kvriYCbCr420ToCbYCr422_8u_P2C2R", F(q4_kvriYCbCr420ToCbYCr422_8u_P2C2R), {Samp::S420, Lay::P2_CbCr}, {Samp::S422, Lay::C2_CbYCr}, 2, 2, 2, true, Special::None},
    {"kvriYCbCr420ToYCbCr422_8u_P2C2R", F(q4_kvriYCbCr420ToYCbCr422_8u_P2C2R), {Samp::S420, Lay::P2_CbCr}, {Samp::S422, Lay::C2_YCbCr}, 2, 2, 2, true, Special::None},
    {"kvriYCrCb420ToCbYCr422_8u_P3C2R", F(q4_kvriYCrCb420ToCbYCr422_8u_P3C2R), {Samp::S420, Lay::P3_YCrCb}, {Samp::S422, Lay::C2_CbYCr}, 2, 2, 2, true, Special::None},
    {"kvriYCrCb420ToYCbCr422_8u_P3C2R", F(q4_kvriYCrCb420ToYCbCr422_8u_P3C2R), {Samp::S420, Lay::P3_YCrCb}, {Samp::S422, Lay::C2_YCbCr}, 2, 2, 2, true, Special::None},
    {"kvriYCbCr420ToYCbCr422_8u_P2P3R", F(q4_kvriYCbCr420ToYCbCr422_8u_P2P3R), {Samp::S420, Lay::P2_CbCr}, {Samp::S422, Lay::P3_YCbCr}, 2, 2, 2, true, Special::None},
    {"kvriYCbCr420ToYCbCr422_8u_P3R", F(q4_kvriYCbCr420ToYCbCr422_8u_P3R), {Samp::S420, Lay::P3_YCbCr}, {Samp::S422, Lay::P3_YCbCr}, 2, 2, 2, true, Special::None},
    {"kvriYCrCb420ToYCbCr422_8u_P3R", F(q4_kvriYCrCb420ToYCbCr422_8u_P3R), {Samp::S420, Lay::P3_YCrCb}, {Samp::S422, Lay::P3_YCbCr}, 2, 2, 2, true, Special::None},
    {"kvriYCbCr411ToYCbCr420_8u_P2P3R", F(q4_kvriYCbCr411ToYCbCr420_8u_P2P3R), {Samp::S411, Lay::P2_CbCr}, {Samp::S420, Lay::P3_YCbCr}, 4, 2, 4, true, Special::None},
    {"kvriYCbCr411ToYCrCb420_8u_P2P3R", F(q4_kvriYCbCr411ToYCrCb420_8u_P2P3R), {Samp::S411, Lay::P2_CbCr}, {Samp::S420, Lay::P3_YCrCb}, 4, 2, 4, true, Special::None},
    {"kvriYCbCr411ToYCbCr420_8u_P3P2R", F(q4_kvriYCbCr411ToYCbCr420_8u_P3P2R), {Samp::S411, Lay::P3_YCbCr}, {Samp::S420, Lay::P2_CbCr}, 4, 2, 4, true, Special::None},
    {"kvriYCbCr411ToYCbCr420_8u_P3R", F(q4_kvriYCbCr411ToYCbCr420_8u_P3R), {Samp::S411, Lay::P3_YCbCr}, {Samp::S420, Lay::P3_YCbCr}, 4, 2, 4, true, Special::None},
    {"kvriYCbCr420ToYCbCr411_8u_P2P3R", F(q4_kvriYCbCr420ToYCbCr411_8u_P2P3R), {Samp::S420, Lay::P2_CbCr}, {Samp::S411, Lay::P3_YCbCr}, 4, 2, 4, true, Special::None},
    {"kvriYCbCr420ToYCbCr411_8u_P3P2R", F(q4_kvriYCbCr420ToYCbCr411_8u_P3P2R), {Samp::S420, Lay::P3_YCbCr}, {Samp::S411, Lay::P2_CbCr}, 4, 2, 4, true, Special::None},
    {"kvriYCrCb420ToYCbCr411_8u_P3P2R", F(q4_kvriYCrCb420ToYCbCr411_8u_P3P2R), {Samp::S420, Lay::P3_YCrCb}, {Samp::S411, Lay::P2_CbCr}, 4, 2, 4, true, Special::None},
    {"kvriYCbCr411ToYCbCr422_8u_P2C2R", F(q4_kvriYCbCr411ToYCbCr422_8u_P2C2R), {Samp::S411, Lay::P2_CbCr}, {Samp::S422, Lay::C2_YCbCr}, 4, kAny, 4, false, Special::None},
    {"kvriYCbCr411ToYCbCr422_8u_P2P3R", F(q4_kvriYCbCr411ToYCbCr422_8u_P2P3R), {Samp::S411, Lay::P2_CbCr}, {Samp::S422, Lay::P3_YCbCr}, 4, kAny, 4, false, Special::None},
    {"kvriYCbCr411ToYCbCr422_8u_P3C2R", F(q4_kvriYCbCr411ToYCbCr422_8u_P3C2R), {Samp::S411, Lay::P3_YCbCr}, {Samp::S422, Lay::C2_YCbCr}, 4, kAny, 4, false, Special::None},
    {"kvriYCbCr411ToYCrCb422_8u_P3C2R", F(q4_kvriYCbCr411ToYCrCb422_8u_P3C2R), {Samp::S411, Lay::P3_YCbCr}, {Samp::S422, Lay::C2_YCrCb}, 4, kAny, 4, false, Special::None},
    {"kvriYCbCr411ToYCbCr422_8u_P3R", F(q4_kvriYCbCr411ToYCbCr422_8u_P3R), {Samp::S411, Lay::P3_YCbCr}, {Samp::S422, Lay::P3_YCbCr}, 4, kAny, 4, false, Special::None},
    {"kvriYCbCr411ToYCrCb422_8u_P3R", F(q4_kvriYCbCr411ToYCrCb422_8u_P3R), {Samp::S411, Lay::P3_YCbCr}, {Samp::S422, Lay::P3_YCrCb}, 4, kAny, 4, false, Special::None},
    {"kvriCbYCr422ToYCbCr411_8u_C2P3R", F(q4_kvriCbYCr422ToYCbCr411_8u_C2P3R), {Samp::S422, Lay::C2_CbYCr}, {Samp::S411, Lay::P3_YCbCr}, 4, kAny, 4, false, Special::None},
    {"kvriYCbCr422ToYCbCr411_8u_C2P2R", F(q4_kvriYCbCr422ToYCbCr411_8u_C2P2R), {Samp::S422, Lay::C2_YCbCr}, {Samp::S411, Lay::P2_CbCr}, 4, kAny, 4, false, Special::None},
    {"kvriYCbCr422ToYCbCr411_8u_C2P3R", F(q4_kvriYCbCr422ToYCbCr411_8u_C2P3R), {Samp::S422, Lay::C2_YCbCr}, {Samp::S411, Lay::P3_YCbCr}, 4, 1, 4, false, Special::None},
    {"kvriYCrCb422ToYCbCr411_8u_C2P3R", F(q4_kvriYCrCb422ToYCbCr411_8u_C2P3R), {Samp::S422, Lay::C2_YCrCb}, {Samp::S411, Lay::P3_YCbCr}, 4, kAny, 4, false, Special::None},
    {"kvriYCbCr422ToYCbCr411_8u_P3P2R", F(q4_kvriYCbCr422ToYCbCr411_8u_P3P2R), {Samp::S422, Lay::P3_YCbCr}, {Samp::S411, Lay::P2_CbCr}, 4, kAny, 4, false, Special::None},
    {"kvriYCbCr422ToYCbCr411_8u_P3R", F(q4_kvriYCbCr422ToYCbCr411_8u_P3R), {Samp::S422, Lay::P3_YCbCr}, {Samp::S411, Lay::P3_YCbCr}, 4, kAny, 4, false, Special::None},
    {"kvriCbYCr422ToYCbCr422_8u_C2R", F(q4_kvriCbYCr422ToYCbCr422_8u_C2R), {Samp::S422, Lay::C2_CbYCr}, {Samp::S422, Lay::C2_YCbCr}, 2, 1, 2, false, Special::None},
    {"kvriYCbCr422ToCbYCr422_8u_C2R", F(q4_kvriYCbCr422ToCbYCr422_8u_C2R), {Samp::S422, Lay::C2_YCbCr}, {Samp::S422, Lay::C2_CbYCr}, 2, 1, 2, false, Special::None},
    {"kvriYCbCr422ToYCrCb422_8u_C2R", F(q4_kvriYCbCr422ToYCrCb422_8u_C2R), {Samp::S422, Lay::C2_YCbCr}, {Samp::S422, Lay::C2_YCrCb}, 2, kAny, 2, false, Special::None},
    {"kvriCbYCr422ToYCbCr422_8u_C2P3R", F(q4_kvriCbYCr422ToYCbCr422_8u_C2P3R), {Samp::S422, Lay::C2_CbYCr}, {Samp::S422, Lay::P3_YCbCr}, 2, 1, 2, false, Special::None},
    {"kvriYCbCr422_8u_C2P3R", F(q4_kvriYCbCr422_8u_C2P3R), {Samp::S422, Lay::C2_YCbCr}, {Samp::S422, Lay::P3_YCbCr}, 2, 1, 2, false, Special::StepsFirst},
    {"kvriYCrCb422ToYCbCr422_8u_C2P3R", F(q4_kvriYCrCb422ToYCbCr422_8u_C2P3R), {Samp::S422, Lay::C2_YCrCb}, {Samp::S422, Lay::P3_YCbCr}, 2, 1, 2, false, Special::StepsFirst},
    {"kvriYCbCr422_8u_P3C2R", F(q4_kvriYCbCr422_8u_P3C2R), {Samp::S422, Lay::P3_YCbCr}, {Samp::S422, Lay::C2_YCbCr}, 2, 1, 2, false, Special::None},
    {"kvriYCbCr422ToCbYCr422_8u_P3C2R", F(q4_kvriYCbCr422ToCbYCr422_8u_P3C2R), {Samp::S422, Lay::P3_YCbCr}, {Samp::S422, Lay::C2_CbYCr}, 2, 1, 2, false, Special::WarnOdd},
    {"kvriYCbCr422ToYCrCb422_8u_P3C2R", F(q4_kvriYCbCr422ToYCrCb422_8u_P3C2R), {Samp::S422, Lay::P3_YCbCr}, {Samp::S422, Lay::C2_YCrCb}, 2, kAny, 2, false, Special::None},
    {"kvriYCbCr411_8u_P2P3R", F(q4_kvriYCbCr411_8u_P2P3R), {Samp::S411, Lay::P2_CbCr}, {Samp::S411, Lay::P3_YCbCr}, 4, kAny, 4, false, Special::None},
    {"kvriYCbCr411_8u_P3P2R", F(q4_kvriYCbCr411_8u_P3P2R), {Samp::S411, Lay::P3_YCbCr}, {Samp::S411, Lay::P2_CbCr}, 4, kAny, 4, false, Special::None},
    {"kvriYCbCr420_8u_P2P3R", F(q4_kvriYCbCr420_8u_P2P3R), {Samp::S420, Lay::P2_CbCr}, {Samp::S420, Lay::P3_YCbCr}, 2, 2, 2, true, Special::None},
    {"kvriYCbCr420_8u_P3P2R", F(q4_kvriYCbCr420_8u_P3P2R), {Samp::S420, Lay::P3_YCbCr}, {Samp::S420, Lay::P2_CbCr}, 2, 2, 2, true, Special::None},
    {"kvriYCbCr420ToYCrCb420_8u_P2P3R", F(q4_kvriYCbCr420ToYCrCb420_8u_P2P3R), {Samp::S420, Lay::P2_CbCr}, {Samp::S420, Lay::P3_YCbCr}, 2, 2, 2, true, Special::PlanesLate},
    {"kvriYCrCb420ToYCbCr420_8u_P3P2R", F(q4_kvriYCrCb420ToYCbCr420_8u_P3P2R), {Samp::S420, Lay::P3_YCrCb}, {Samp::S420, Lay::P2_CbCr}, 2, 2, 2, true, Special::None},
    {"kvriYCbCr422ToGray_8u_C2C1R", F(q4_kvriYCbCr422ToGray_8u_C2C1R), {Samp::S422, Lay::C2_YCbCr}, {Samp::S422, Lay::C1_Gray}, 1, 1, 1, false, Special::None},
    };
    return v;
}
// clang-format on

inline const Case& find_case(const std::string& name) {
    // The std::string on the left makes this a comparison of characters, not of pointers.
    for (const auto& c : cases())
        if (name == c.name) return c;
    // ADD_FAILURE records the failure but does not leave the function, so a valid row must still
    // be returned. The test goes on with the first case and is reported as failed whatever that
    // case does.
    ADD_FAILURE() << "no case " << name;
    return cases().front();
}

// Layouts grouped by how their planes are passed: one pointer and step, two such pairs, or an
// array of three pointers with an array of steps.
enum class Kind { C, P2, P3 };
inline Kind kind(Lay l) {
    // Gray has a single plane as well, so it counts as C and a packed-to-gray export shares the
    // signature of a packed-to-packed one.
    const int n = mchroma::plane_count(l);
    return n == 1 ? Kind::C : n == 2 ? Kind::P2 : Kind::P3;
}

// The plane geometry of a format for a w x h region.
inline std::vector<kvt::PlaneGeom> geoms(Format f, int w, int h) {
    // Callers pass the full, unreduced size here, and chroma is rounded up. A 5 x 3 image in
    // three-plane 4:2:0 gets a 5 x 3 luma plane and two 3 x 2 chroma planes, although only 4 x 2
    // pixels are converted.
    std::vector<kvt::PlaneGeom> g;
    for (int i = 0; i < mchroma::plane_count(f.l); ++i) {
        int rb, rows;
        mchroma::plane_geometry(f, i, w, h, rb, rows);
        g.push_back({rb, rows});
    }
    return g;
}

// A guarded image of one format for a w x h region.
struct Image {
    Format f;
    // Kept in the model's plane order, luma or packed data at index 0, so an index means the same
    // plane here, in View and in Args.
    kvt::Planes planes;
    // aligned: every plane 16-byte aligned with a step that is a multiple of 16.
    Image(Format fmt, int w, int h, const kvt::Layout& lay = {}, bool aligned = false) : f(fmt) {
        // With aligned set, lay is ignored and each plane gets a layout derived from its own row
        // size, as luma and chroma rows can differ in length.
        for (const auto& g : geoms(f, w, h)) planes.add(g.rowBytes, g.rows, aligned ? kvt::aligned_layout(g.rowBytes) : lay);
    }
    void fill(std::mt19937& rng) {
        for (auto& p : planes.p) p.fill_random(rng);
    }
    void copy_from(const Image& o) {
        // The loop runs over this image's planes, so o needs at least as many, which holds when
        // both were made with the same format and size.
        for (size_t i = 0; i < planes.p.size(); ++i) planes.p[i].copy_from(o.planes.p[i]);
    }
    mchroma::View view() const {
        // Holds bare pointers into the planes and owns nothing, so it must not outlive the image.
        // Entries past the last plane stay null with step 0. The pointers are writable even though
        // the image is const here.
        mchroma::View v;
        for (size_t i = 0; i < planes.p.size(); ++i) {
            v.p[i] = planes.p[i].base();
            v.s[i] = planes.p[i].step();
        }
        return v;
    }
    ::testing::AssertionResult equals(const Image& want) const {
        // Stops at the first plane that differs, so the message names the lowest bad index.
        for (size_t i = 0; i < planes.p.size(); ++i) {
            auto r = kvt::plane_equals(planes.p[i], want.planes.p[i].bytes());
            if (!r) return ::testing::AssertionFailure() << "plane " << i << ": " << r.message();
        }
        // Reached only when every plane matches. It catches a write outside the planes that left
        // all pixels correct; the guards of want are not looked at.
        return planes.guards_intact();
    }
};

// Arguments of one call, with any pointer replaceable by null.
struct Args {
    // Null pointers and zero steps are the defaults, so planes a format does not have stay null. A
    // test can overwrite a single entry to pass one bad plane pointer or step.
    const uint8_t* sp[3] = {};
    int ss[3] = {};
    uint8_t* dp[3] = {};
    int ds[3] = {};
    // These replace the array argument itself, which is a different case from a null entry inside
    // the array. They matter only for a three-plane side; one- and two-plane sides pass their
    // pointers directly and ignore the flags.
    bool srcArrayNull = false, dstArrayNull = false, srcStepsNull = false, dstStepsNull = false;
    Args() = default;
    // Copies pointers and steps, not pixels, so the planes must live until the call is done. There
    // is room for three planes, the most any layout has.
    Args(const kvt::Planes& s, const kvt::Planes& d) {
        for (size_t i = 0; i < s.p.size(); ++i) {
            sp[i] = s.ptrs[i];
            ss[i] = s.steps[i];
        }
        for (size_t i = 0; i < d.p.size(); ++i) {
            dp[i] = d.ptrs[i];
            ds[i] = d.steps[i];
        }
    }
    Args(const Image& s, const Image& d) : Args(s.planes, d.planes) {}
};

using FnC2P2 = Status (*)(const uint8_t*, int, uint8_t*, int, uint8_t*, int, ImageSize);
using FnC2P3 = Status (*)(const uint8_t*, int, uint8_t* const*, const int*, ImageSize);
using FnP3P2 = Status (*)(const uint8_t* const*, const int*, uint8_t*, int, uint8_t*, int, ImageSize);
using FnP3P3 = Status (*)(const uint8_t* const*, const int*, uint8_t* const*, const int*, ImageSize);
using FnP2C2 = Status (*)(const uint8_t*, int, const uint8_t*, int, uint8_t*, int, ImageSize);
using FnP3C2 = Status (*)(const uint8_t* const*, const int*, uint8_t*, int, ImageSize);
using FnP2P3 = Status (*)(const uint8_t*, int, const uint8_t*, int, uint8_t* const*, const int*, ImageSize);
using FnC2C2 = Status (*)(const uint8_t*, int, uint8_t*, int, ImageSize);

inline Status call(const Case& c, const Args& a, ImageSize roi) {
    // The arrays passed on are those inside a, unless a flag asks for null.
    const uint8_t* const* sArr = a.srcArrayNull ? nullptr : a.sp;
    const int* sSt = a.srcStepsNull ? nullptr : a.ss;
    uint8_t* const* dArr = a.dstArrayNull ? nullptr : a.dp;
    const int* dSt = a.dstStepsNull ? nullptr : a.ds;
    // The pair of kinds alone decides the signature. The pairs exclude each other, so the order of
    // the tests below does not matter.
    const Kind s = kind(c.from.l), d = kind(c.to.l);
    // A two-plane side is passed as separate pointer and step arguments, luma first and
    // interleaved chroma second.
    if (s == Kind::C && d == Kind::P2)
        return reinterpret_cast<FnC2P2>(c.fn)(a.sp[0], a.ss[0], a.dp[0], a.ds[0], a.dp[1], a.ds[1], roi);
    if (s == Kind::C && d == Kind::P3) return reinterpret_cast<FnC2P3>(c.fn)(a.sp[0], a.ss[0], dArr, dSt, roi);
    if (s == Kind::P3 && d == Kind::P2)
        return reinterpret_cast<FnP3P2>(c.fn)(sArr, sSt, a.dp[0], a.ds[0], a.dp[1], a.ds[1], roi);
    if (s == Kind::P3 && d == Kind::P3) return reinterpret_cast<FnP3P3>(c.fn)(sArr, sSt, dArr, dSt, roi);
    if (s == Kind::P2 && d == Kind::C)
        return reinterpret_cast<FnP2C2>(c.fn)(a.sp[0], a.ss[0], a.sp[1], a.ss[1], a.dp[0], a.ds[0], roi);
    if (s == Kind::P3 && d == Kind::C) return reinterpret_cast<FnP3C2>(c.fn)(sArr, sSt, a.dp[0], a.ds[0], roi);
    if (s == Kind::P2 && d == Kind::P3)
        return reinterpret_cast<FnP2P3>(c.fn)(a.sp[0], a.ss[0], a.sp[1], a.ss[1], dArr, dSt, roi);
    // What remains is one plane to one plane, gray included. A two-plane to two-plane row would
    // also land here and be called with the wrong type; the table has none, so adding one needs
    // its own branch above.
    return reinterpret_cast<FnC2C2>(c.fn)(a.sp[0], a.ss[0], a.dp[0], a.ds[0], roi);
}

// A view of planes' bytes, rows concatenated, as the model reads and writes them.
inline mchroma::View view(const kvt::PlaneBytes& b, const std::vector<kvt::PlaneGeom>& g) {
    mchroma::View v;
    for (size_t i = 0; i < b.size(); ++i) {
        // View has only writable pointers, hence the cast. Source bytes arrive const and stay
        // unmodified because decode() only reads them; destination bytes come from a non-const
        // object, so encode() may write them.
        v.p[i] = const_cast<uint8_t*>(b[i].data());
        // The rows have no padding, so the step equals the row size. For a packed image 5 wide
        // that is 12 bytes, and row 2 starts at byte 24. b and g must list the same planes in the
        // same order.
        v.s[i] = g[i].rowBytes;
    }
    return v;
}

// Runs one export on a random w x h image on the shared runner: every destination
// plane against the model applied to the same source, every guard, the source
// unchanged. aligned: every plane 16-byte aligned with a step that is a multiple of 16.
inline void expect_model(const Case& c, int w, int h, const kvt::Layout& lay, std::mt19937& rng,
                         Status want = StatusOk, bool aligned = false) {
    // Sized from the full w x h, while the model below gets the reduced size. For a 4:1:1 to 4:2:0
    // case at 7 x 5 the planes hold 7 x 5 and the model converts 4 x 4.
    const auto sg = geoms(c.from, w, h), dg = geoms(c.to, w, h);
    kvt::run_planes(
        sg, dg, lay, lay, aligned, kvt::Pattern::Random, rng,
        [&](const kvt::PlaneBytes& s, kvt::PlaneBytes& d, bool) {
            // Writes into d in place through the view. Bytes outside the reduced region keep what
            // d held on entry, and that is what is expected of them.
            mchroma::convert(c.from, view(s, sg), c.to, view(d, dg), c.W(w), c.H(h));
            // The status is simply handed on: the model converts whatever want is, so a warning
            // still comes with a full set of expected pixels.
            return want;
        },
        [&](kvt::Planes& s, kvt::Planes& d) { return call(c, Args(s, d), {w, h}); },
        std::string(c.name) + " " + std::to_string(w) + "x" + std::to_string(h));
}

inline Status expected_ok(const Case& c, int w) {
    // Tests the caller's width, since W(w) is already even for such a case: 5 gives the warning, 4
    // gives StatusOk. expect_model() does not call this itself and defaults to StatusOk, so its
    // caller has to pass the result as want when odd widths are used.
    return c.special == Special::WarnOdd && (w & 1) ? WarningOddSize : StatusOk;
}

}  // namespace tchroma
