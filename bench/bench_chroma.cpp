// The byte-moving chroma conversions on a 1920x1080 frame, each beside memcpy of
// the same bytes ((read + written) / 2, so that both move as much memory) and,
// where libyuv has the same operation, beside libyuv (as installed, or limited
// to SSE4.1 with --peers_sse41); in cache and out of it (a working set past the
// last-level cache, beside memcpy of the same). NV12 to I420 also runs with its
// luma source on a 16-byte boundary and one byte past it.
#include "entry.h"

#include <kvrcc.h>

#ifdef KVRCC_HAVE_LIBYUV
#include <libyuv.h>
#endif

#include <string>

namespace {

using kvb::kH;
using kvb::kW;

// How the samples are spread over buffers, as planes() lays them out: C1 is one byte per pixel, C2
// is packed with two bytes per pixel, P2 is luma plus interleaved chroma pairs, and P3 is three
// separate planes.
enum Kind { C1, C2, P2, P3 };
struct Fmt {
    Kind k;
    // Only the planar kinds use this for their sizes. For C1 and C2, planes() ignores it, so the
    // 422 given with the gray destination changes nothing.
    int samp;  // 422, 420 or 411
};

using kvb::Planes;
using At = Planes::At;

// The tightly packed planes of a 1920x1080 image of one format.
Planes planes(Fmt f, size_t shift = 0) {
    // Chroma width and height in samples. 411 quarters the width only (480x1080), 420 halves both
    // (960x540), and 422 halves the width only (960x1080).
    const int cw = f.samp == 411 ? kW / 4 : kW / 2, ch = f.samp == 420 ? kH / 2 : kH;
    switch (f.k) {
    case C2: return Planes({{2 * kW, kH}}, shift);
    case C1: return Planes({{kW, kH}}, shift);
    // The second plane holds two bytes per chroma position, hence 2 * cw. For 420 it is 1920 bytes
    // by 540 rows; for 411 it is 960 bytes by 1080 rows.
    case P2: return Planes({{kW, kH}, {2 * cw, ch}}, shift);
    // P3 leaves the switch for the return below, so the function still returns a value on every
    // path without a default label.
    case P3: break;
    }
    return Planes({{kW, kH}, {cw, ch}, {cw, ch}}, shift);
}

using Fn = void (*)();
// Erases a conversion's signature so that functions of different shapes fit in one table column. A
// function pointer may be cast to another function type and back, but must not be called through
// the wrong one, so call() has to restore the exact signature.
template <class T>
Fn F(T* f) { return reinterpret_cast<Fn>(f); }

// Restores the signature that F() erased, choosing it from the source and destination kinds alone;
// the subsampling plays no part. The kinds in a Row must therefore match the parameter list of its
// function, because the compiler can no longer check it. The region is always the full luma size,
// whatever the chroma format.
Status call(Fn fn, Fmt from, Fmt to, const At& a, const At& b) {
    const ImageSize roi{kW, kH};
    // Read-only view of the source planes for the signatures that take a plane array. It is filled
    // for every kind, though the one- and two-plane branches below pass their pointers singly.
    const uint8_t* const sp[3] = {a.p[0], a.p[1], a.p[2]};
    uint8_t* const* dp = b.p;
    // C1 and C2 both pass as one pointer and one step, so C1 is folded into C2. The gray row, C2
    // to C1, thus becomes C2 to C2 and reaches the last return.
    const Kind s = from.k == C1 ? C2 : from.k, d = to.k == C1 ? C2 : to.k;
    if (s == C2 && d == P2) return reinterpret_cast<Status (*)(const uint8_t*, int, uint8_t*, int, uint8_t*, int, ImageSize)>(fn)(a.p[0], a.s[0], b.p[0], b.s[0], b.p[1], b.s[1], roi);
    if (s == C2 && d == P3) return reinterpret_cast<Status (*)(const uint8_t*, int, uint8_t* const*, const int*, ImageSize)>(fn)(a.p[0], a.s[0], dp, b.s, roi);
    if (s == P3 && d == P2) return reinterpret_cast<Status (*)(const uint8_t* const*, const int*, uint8_t*, int, uint8_t*, int, ImageSize)>(fn)(sp, a.s, b.p[0], b.s[0], b.p[1], b.s[1], roi);
    if (s == P3 && d == P3) return reinterpret_cast<Status (*)(const uint8_t* const*, const int*, uint8_t* const*, const int*, ImageSize)>(fn)(sp, a.s, dp, b.s, roi);
    if (s == P2 && d == C2) return reinterpret_cast<Status (*)(const uint8_t*, int, const uint8_t*, int, uint8_t*, int, ImageSize)>(fn)(a.p[0], a.s[0], a.p[1], a.s[1], b.p[0], b.s[0], roi);
    if (s == P3 && d == C2) return reinterpret_cast<Status (*)(const uint8_t* const*, const int*, uint8_t*, int, ImageSize)>(fn)(sp, a.s, b.p[0], b.s[0], roi);
    if (s == P2 && d == P3) return reinterpret_cast<Status (*)(const uint8_t*, int, const uint8_t*, int, uint8_t* const*, const int*, ImageSize)>(fn)(a.p[0], a.s[0], a.p[1], a.s[1], dp, b.s, roi);
    // Reached by single-buffer conversions, C2 to C2 after the folding above. A P2 to P2 row would
    // also fall through to here and be called with too few arguments, so adding one needs its own
    // branch first.
    return reinterpret_cast<Status (*)(const uint8_t*, int, uint8_t*, int, ImageSize)>(fn)(a.p[0], a.s[0], b.p[0], b.s[0], roi);
}

using PeerFn = int (*)(const At&, const At&);

#ifdef KVRCC_HAVE_LIBYUV
// These adapters give libyuv functions of different shapes the one PeerFn signature. The wrapped
// function is a template argument, so each instantiation is a plain function whose address can
// stand in a table, with nothing to capture. This one takes three source planes and writes one
// packed buffer.
template <auto f> int I3C(const At& s, const At& d) { return f(s.p[0], s.s[0], s.p[1], s.s[1], s.p[2], s.s[2], d.p[0], d.s[0], kW, kH); }
template <auto f> int CI3(const At& s, const At& d) { return f(s.p[0], s.s[0], d.p[0], d.s[0], d.p[1], d.s[1], d.p[2], d.s[2], kW, kH); }
// Takes luma and interleaved chroma as the source and writes three planes. libyuv expects a
// pointer and step pair per plane, sources first, then width and height in luma pixels.
template <auto f> int N2I3(const At& s, const At& d) { return f(s.p[0], s.s[0], s.p[1], s.s[1], d.p[0], d.s[0], d.p[1], d.s[1], d.p[2], d.s[2], kW, kH); }
template <auto f> int I3N2(const At& s, const At& d) { return f(s.p[0], s.s[0], s.p[1], s.s[1], s.p[2], s.s[2], d.p[0], d.s[0], d.p[1], d.s[1], kW, kH); }
template <auto f> int I3I3(const At& s, const At& d) { return f(s.p[0], s.s[0], s.p[1], s.s[1], s.p[2], s.s[2], d.p[0], d.s[0], d.p[1], d.s[1], d.p[2], d.s[2], kW, kH); }
template <auto f> int CC(const At& s, const At& d) { return f(s.p[0], s.s[0], d.p[0], d.s[0], kW, kH); }
// Splits one packed source into luma and interleaved chroma, so the third plane slot of the
// destination is not touched.
template <auto f> int CN2(const At& s, const At& d) { return f(s.p[0], s.s[0], d.p[0], d.s[0], d.p[1], d.s[1], kW, kH); }
// Packed 4:2:2 re-orders as 4-byte pixel shuffles.
constexpr uint8_t kSwap16[16] = {1, 0, 3, 2, 5, 4, 7, 6, 9, 8, 11, 10, 13, 12, 15, 14};
// Swaps bytes 1 and 3 of each 4-byte group and keeps 0 and 2. Y0 Cb Y1 Cr thus becomes Y0 Cr Y1
// Cb, while kSwap16 swaps neighbouring bytes and trades luma and chroma positions.
constexpr uint8_t kSwap13[16] = {0, 3, 2, 1, 4, 7, 6, 5, 8, 11, 10, 9, 12, 15, 14, 13};
// ARGBShuffle counts its width in 4-byte pixels, and one such group covers two 4:2:2 pixels. The
// width is therefore kW / 2: 960 groups of 4 bytes make the 3,840 bytes of a row.
template <const uint8_t* M> int Shuffle(const At& s, const At& d) { return libyuv::ARGBShuffle(s.p[0], s.s[0], d.p[0], d.s[0], M, kW / 2, kH); }
#endif

// The two formats do double duty: planes() derives the buffer sizes and steps from them, and
// call() derives the signature. A wrong kind calls the function with the wrong arguments, and a
// wrong subsampling gives it wrong chroma planes.
struct Row {
    const char* name;
    Fn fn;
    Fmt from, to;
};

const std::vector<Row>& rows() {
    // Built on the first call and then shared by entries() and peers(). Being local to the
    // function, it is ready whenever static initialisation first asks for it.
    static const std::vector<Row> v = {
        {"kvriCbYCr422ToYCbCr420_8u_C2P2R", F(kvriCbYCr422ToYCbCr420_8u_C2P2R), {C2, 422}, {P2, 420}},
        {"kvriCbYCr422ToYCbCr420_8u_C2P3R", F(kvriCbYCr422ToYCbCr420_8u_C2P3R), {C2, 422}, {P3, 420}},
        {"kvriCbYCr422ToYCrCb420_8u_C2P3R", F(kvriCbYCr422ToYCrCb420_8u_C2P3R), {C2, 422}, {P3, 420}},
        {"kvriYCbCr422ToYCbCr420_8u_C2P2R", F(kvriYCbCr422ToYCbCr420_8u_C2P2R), {C2, 422}, {P2, 420}},
        {"kvriYCbCr422ToYCrCb420_8u_C2P2R", F(kvriYCbCr422ToYCrCb420_8u_C2P2R), {C2, 422}, {P2, 420}},
        {"kvriYCbCr422ToYCbCr420_8u_C2P3R", F(kvriYCbCr422ToYCbCr420_8u_C2P3R), {C2, 422}, {P3, 420}},
        {"kvriYCrCb422ToYCbCr420_8u_C2P3R", F(kvriYCrCb422ToYCbCr420_8u_C2P3R), {C2, 422}, {P3, 420}},
        {"kvriYCbCr422ToYCrCb420_8u_C2P3R", F(kvriYCbCr422ToYCrCb420_8u_C2P3R), {C2, 422}, {P3, 420}},
        {"kvriYCbCr422ToYCbCr420_8u_P3P2R", F(kvriYCbCr422ToYCbCr420_8u_P3P2R), {P3, 422}, {P2, 420}},
        {"kvriYCbCr422ToYCbCr420_8u_P3R", F(kvriYCbCr422ToYCbCr420_8u_P3R), {P3, 422}, {P3, 420}},
        {"kvriYCbCr420ToCbYCr422_8u_P2C2R", F(kvriYCbCr420ToCbYCr422_8u_P2C2R), {P2, 420}, {C2, 422}},
        {"kvriYCbCr420ToYCbCr422_8u_P2C2R", F(kvriYCbCr420ToYCbCr422_8u_P2C2R), {P2, 420}, {C2, 422}},
        {"kvriYCrCb420ToCbYCr422_8u_P3C2R", F(kvriYCrCb420ToCbYCr422_8u_P3C2R), {P3, 420}, {C2, 422}},
        {"kvriYCrCb420ToYCbCr422_8u_P3C2R", F(kvriYCrCb420ToYCbCr422_8u_P3C2R), {P3, 420}, {C2, 422}},
        {"kvriYCbCr420ToYCbCr422_8u_P2P3R", F(kvriYCbCr420ToYCbCr422_8u_P2P3R), {P2, 420}, {P3, 422}},
        {"kvriYCbCr420ToYCbCr422_8u_P3R", F(kvriYCbCr420ToYCbCr422_8u_P3R), {P3, 420}, {P3, 422}},
        {"kvriYCrCb420ToYCbCr422_8u_P3R", F(kvriYCrCb420ToYCbCr422_8u_P3R), {P3, 420}, {P3, 422}},
        {"kvriYCbCr411ToYCbCr420_8u_P2P3R", F(kvriYCbCr411ToYCbCr420_8u_P2P3R), {P2, 411}, {P3, 420}},
        {"kvriYCbCr411ToYCrCb420_8u_P2P3R", F(kvriYCbCr411ToYCrCb420_8u_P2P3R), {P2, 411}, {P3, 420}},
        {"kvriYCbCr411ToYCbCr420_8u_P3P2R", F(kvriYCbCr411ToYCbCr420_8u_P3P2R), {P3, 411}, {P2, 420}},
        {"kvriYCbCr411ToYCbCr420_8u_P3R", F(kvriYCbCr411ToYCbCr420_8u_P3R), {P3, 411}, {P3, 420}},
        {"kvriYCbCr420ToYCbCr411_8u_P2P3R", F(kvriYCbCr420ToYCbCr411_8u_P2P3R), {P2, 420}, {P3, 411}},
        {"kvriYCbCr420ToYCbCr411_8u_P3P2R", F(kvriYCbCr420ToYCbCr411_8u_P3P2R), {P3, 420}, {P2, 411}},
        {"kvriYCrCb420ToYCbCr411_8u_P3P2R", F(kvriYCrCb420ToYCbCr411_8u_P3P2R), {P3, 420}, {P2, 411}},
        {"kvriYCbCr411ToYCbCr422_8u_P2C2R", F(kvriYCbCr411ToYCbCr422_8u_P2C2R), {P2, 411}, {C2, 422}},
        {"kvriYCbCr411ToYCbCr422_8u_P2P3R", F(kvriYCbCr411ToYCbCr422_8u_P2P3R), {P2, 411}, {P3, 422}},
        {"kvriYCbCr411ToYCbCr422_8u_P3C2R", F(kvriYCbCr411ToYCbCr422_8u_P3C2R), {P3, 411}, {C2, 422}},
        {"kvriYCbCr411ToYCrCb422_8u_P3C2R", F(kvriYCbCr411ToYCrCb422_8u_P3C2R), {P3, 411}, {C2, 422}},
        {"kvriYCbCr411ToYCbCr422_8u_P3R", F(kvriYCbCr411ToYCbCr422_8u_P3R), {P3, 411}, {P3, 422}},
        {"kvriYCbCr411ToYCrCb422_8u_P3R", F(kvriYCbCr411ToYCrCb422_8u_P3R), {P3, 411}, {P3, 422}},
        {"kvriCbYCr422ToYCbCr411_8u_C2P3R", F(kvriCbYCr422ToYCbCr411_8u_C2P3R), {C2, 422}, {P3, 411}},
        {"kvriYCbCr422ToYCbCr411_8u_C2P2R", F(kvriYCbCr422ToYCbCr411_8u_C2P2R), {C2, 422}, {P2, 411}},
        {"kvriYCbCr422ToYCbCr411_8u_C2P3R", F(kvriYCbCr422ToYCbCr411_8u_C2P3R), {C2, 422}, {P3, 411}},
        {"kvriYCrCb422ToYCbCr411_8u_C2P3R", F(kvriYCrCb422ToYCbCr411_8u_C2P3R), {C2, 422}, {P3, 411}},
        {"kvriYCbCr422ToYCbCr411_8u_P3P2R", F(kvriYCbCr422ToYCbCr411_8u_P3P2R), {P3, 422}, {P2, 411}},
        {"kvriYCbCr422ToYCbCr411_8u_P3R", F(kvriYCbCr422ToYCbCr411_8u_P3R), {P3, 422}, {P3, 411}},
        {"kvriCbYCr422ToYCbCr422_8u_C2R", F(kvriCbYCr422ToYCbCr422_8u_C2R), {C2, 422}, {C2, 422}},
        {"kvriYCbCr422ToCbYCr422_8u_C2R", F(kvriYCbCr422ToCbYCr422_8u_C2R), {C2, 422}, {C2, 422}},
        {"kvriYCbCr422ToYCrCb422_8u_C2R", F(kvriYCbCr422ToYCrCb422_8u_C2R), {C2, 422}, {C2, 422}},
        {"kvriCbYCr422ToYCbCr422_8u_C2P3R", F(kvriCbYCr422ToYCbCr422_8u_C2P3R), {C2, 422}, {P3, 422}},
        {"kvriYCbCr422_8u_C2P3R", F(kvriYCbCr422_8u_C2P3R), {C2, 422}, {P3, 422}},
        {"kvriYCrCb422ToYCbCr422_8u_C2P3R", F(kvriYCrCb422ToYCbCr422_8u_C2P3R), {C2, 422}, {P3, 422}},
        {"kvriYCbCr422_8u_P3C2R", F(kvriYCbCr422_8u_P3C2R), {P3, 422}, {C2, 422}},
        {"kvriYCbCr422ToCbYCr422_8u_P3C2R", F(kvriYCbCr422ToCbYCr422_8u_P3C2R), {P3, 422}, {C2, 422}},
        {"kvriYCbCr422ToYCrCb422_8u_P3C2R", F(kvriYCbCr422ToYCrCb422_8u_P3C2R), {P3, 422}, {C2, 422}},
        {"kvriYCbCr411_8u_P2P3R", F(kvriYCbCr411_8u_P2P3R), {P2, 411}, {P3, 411}},
        {"kvriYCbCr411_8u_P3P2R", F(kvriYCbCr411_8u_P3P2R), {P3, 411}, {P2, 411}},
        {"kvriYCbCr420_8u_P2P3R", F(kvriYCbCr420_8u_P2P3R), {P2, 420}, {P3, 420}},
        {"kvriYCbCr420_8u_P3P2R", F(kvriYCbCr420_8u_P3P2R), {P3, 420}, {P2, 420}},
        {"kvriYCbCr420ToYCrCb420_8u_P2P3R", F(kvriYCbCr420ToYCrCb420_8u_P2P3R), {P2, 420}, {P3, 420}},
        {"kvriYCrCb420ToYCbCr420_8u_P3P2R", F(kvriYCrCb420ToYCbCr420_8u_P3P2R), {P3, 420}, {P2, 420}},
        {"kvriYCbCr422ToGray_8u_C2C1R", F(kvriYCbCr422ToGray_8u_C2C1R), {C2, 422}, {C1, 422}},
    };
    return v;
}

// The libyuv function doing the same work, where there is one.
struct PeerRow {
    // Has to equal a Row name character for character; a name that matches no row is simply never
    // looked up, and its peer never appears.
    const char* name;
    const char* peerName;
    PeerFn peer;
};
// Looks the name up by linear search and returns the matching record, or null when there is no
// counterpart. The lookup runs only while benchmarks are being registered, so its cost does not
// enter the timings.
const PeerRow* peer_of(const char* name) {
#ifdef KVRCC_HAVE_LIBYUV
    // Static because the function hands out pointers into this array, which must outlive the call.
    static const PeerRow peers[] = {
        {"kvriCbYCr422ToYCbCr420_8u_C2P2R", "UYVYToNV12", &CN2<libyuv::UYVYToNV12>},
        {"kvriCbYCr422ToYCbCr420_8u_C2P3R", "UYVYToI420", &CI3<libyuv::UYVYToI420>},
        {"kvriCbYCr422ToYCrCb420_8u_C2P3R", "UYVYToI420", &CI3<libyuv::UYVYToI420>},
        {"kvriYCbCr422ToYCbCr420_8u_C2P2R", "YUY2ToNV12", &CN2<libyuv::YUY2ToNV12>},
        {"kvriYCbCr422ToYCrCb420_8u_C2P2R", "YUY2ToNV12", &CN2<libyuv::YUY2ToNV12>},
        {"kvriYCbCr422ToYCbCr420_8u_C2P3R", "YUY2ToI420", &CI3<libyuv::YUY2ToI420>},
        {"kvriYCrCb422ToYCbCr420_8u_C2P3R", "YUY2ToI420", &CI3<libyuv::YUY2ToI420>},
        {"kvriYCbCr422ToYCrCb420_8u_C2P3R", "YUY2ToI420", &CI3<libyuv::YUY2ToI420>},
        {"kvriYCbCr422ToYCbCr420_8u_P3P2R", "I422ToNV21", &I3N2<libyuv::I422ToNV21>},
        {"kvriYCbCr422ToYCbCr420_8u_P3R", "I422ToI420", &I3I3<libyuv::I422ToI420>},
        {"kvriYCrCb420ToCbYCr422_8u_P3C2R", "I420ToUYVY", &I3C<libyuv::I420ToUYVY>},
        {"kvriYCrCb420ToYCbCr422_8u_P3C2R", "I420ToYUY2", &I3C<libyuv::I420ToYUY2>},
        {"kvriYCbCr420ToYCbCr422_8u_P3R", "I420ToI422", &I3I3<libyuv::I420ToI422>},
        {"kvriYCrCb420ToYCbCr422_8u_P3R", "I420ToI422", &I3I3<libyuv::I420ToI422>},
        {"kvriCbYCr422ToYCbCr422_8u_C2R", "ARGBShuffle", &Shuffle<kSwap16>},
        {"kvriYCbCr422ToCbYCr422_8u_C2R", "ARGBShuffle", &Shuffle<kSwap16>},
        {"kvriYCbCr422ToYCrCb422_8u_C2R", "ARGBShuffle", &Shuffle<kSwap13>},
        {"kvriCbYCr422ToYCbCr422_8u_C2P3R", "UYVYToI422", &CI3<libyuv::UYVYToI422>},
        {"kvriYCbCr422_8u_C2P3R", "YUY2ToI422", &CI3<libyuv::YUY2ToI422>},
        {"kvriYCrCb422ToYCbCr422_8u_C2P3R", "YUY2ToI422", &CI3<libyuv::YUY2ToI422>},
        {"kvriYCbCr422_8u_P3C2R", "I422ToYUY2", &I3C<libyuv::I422ToYUY2>},
        {"kvriYCbCr422ToCbYCr422_8u_P3C2R", "I422ToUYVY", &I3C<libyuv::I422ToUYVY>},
        {"kvriYCbCr422ToYCrCb422_8u_P3C2R", "I422ToYUY2", &I3C<libyuv::I422ToYUY2>},
        {"kvriYCbCr420_8u_P2P3R", "NV12ToI420", &N2I3<libyuv::NV12ToI420>},
        {"kvriYCbCr420_8u_P3P2R", "I420ToNV12", &I3N2<libyuv::I420ToNV12>},
        {"kvriYCbCr420ToYCrCb420_8u_P2P3R", "NV12ToI420", &N2I3<libyuv::NV12ToI420>},
        {"kvriYCrCb420ToYCbCr420_8u_P3P2R", "I420ToNV12", &I3N2<libyuv::I420ToNV12>},
        {"kvriYCbCr422ToGray_8u_C2C1R", "YUY2ToY", &CC<libyuv::YUY2ToY>},
    };
    // One side of the comparison is made a std::string so that the characters are compared;
    // comparing two const char pointers would compare addresses.
    for (const PeerRow& p : peers)
        if (std::string(p.name) == name) return &p;
#endif
    (void)name;
    // Reached when no name matches. Without libyuv this is all that is left of the function, so
    // peers() then returns an empty list.
    return nullptr;
}

// Turns a table row into a benchmark entry. The shift goes to the source layout only; the
// destination keeps the default of 0, so a shifted entry differs from the plain one in its source
// alone.
kvb::Entry entry(const Row& r, size_t shift = 0) {
    const Planes from = planes(r.from, shift), to = planes(r.to);
    // The row and both layouts are captured by value, because the closure runs long after these
    // locals are gone. Plane pointers are worked out on each call from whichever buffers are
    // passed in.
    kvb::Entry e{r.name, from.bytes(), to.bytes(), [r, from, to](uint8_t* s, uint8_t* d) {
                     call(r.fn, r.from, r.to, from.at(s), to.at(d));
                 }};
    e.outOfCache = true;
    return e;
}

std::vector<kvb::Entry> entries() {
    std::vector<kvb::Entry> v;
    for (const Row& r : rows()) {
        v.push_back(entry(r));
        // The NV12 to I420 row yields three entries: the plain one pushed above and two variants
        // that differ only in the source shift, 0 against 1.
        if (std::string(r.name) == "kvriYCbCr420_8u_P2P3R") {
            kvb::Entry aligned = entry(r), misaligned = entry(r, 1);
            // entry() has already switched this flag on, so it is cleared again for both variants;
            // only the plain entry keeps it.
            aligned.outOfCache = misaligned.outOfCache = false;
            v.push_back(kvb::variant(aligned, "aligned"));
            v.push_back(kvb::variant(misaligned, "misaligned"));
        }
    }
    return v;
}

// Goes through the same rows as entries() and keeps those with a libyuv counterpart. The peer is
// filed under the row's own name, which ties it to the entry it is compared with.
std::vector<kvb::Peer> peers() {
    std::vector<kvb::Peer> v;
    for (const Row& r : rows())
        if (const PeerRow* p = peer_of(r.name)) {
            // The same unshifted layouts as the plain entry, so both sides report equal byte
            // counts and see the same plane positions.
            const Planes from = planes(r.from), to = planes(r.to);
            // Copying the function pointer out lets the closure hold just that, rather than a
            // pointer to the record.
            const PeerFn fn = p->peer;
            v.push_back({r.name,
                         {std::string("libyuv ") + p->peerName, from.bytes(), to.bytes(),
                          [fn, from, to](uint8_t* s, uint8_t* d) { fn(from.at(s), to.at(d)); }}});
        }
    return v;
}

// The order in which the two arguments are evaluated is unspecified. That does not matter here,
// since whichever comes first builds the shared table in rows() and the other reuses it.
const bool kRegistered = kvb::register_entries("chroma", entries(), peers());

}  // namespace
