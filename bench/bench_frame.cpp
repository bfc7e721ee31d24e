// Library frame primitives on a 1920x1080 frame: the plane copy and fill (each
// path forced, and in cache and out of it) and the vector copy, fill, add and
// subtract, beside memcpy (and, for the fills, memset) of the same bytes and the
// peers where installed. None of these is exported: rows carry the internal
// function's name.
#include "entry.h"

#include "frame/engines.h"
#include "frame/primitives.h"

#include "peers.h"

namespace {

using kvb::Entry;
using kvb::f32;
using kvb::Peer;
constexpr int kW = kvb::kW, kH = kvb::kH;
// One byte per pixel: 1920 * 1080 = 2,073,600.
constexpr size_t kBytes = size_t(kW) * kH;
// Same value as kBytes, but as an int element count for the vector calls, where it counts floats
// rather than bytes.
constexpr int kN = kW * kH;
// Four bytes for each of the kN floats, 8,294,400 in all.
constexpr size_t kFloatBytes = size_t(kN) * 4;

// A frame with padded rows, so the copy goes row by row.
constexpr int kPadStep = kW + 64;
// Counts the 64 padding bytes of each row as well, 1984 * 1080 = 2,142,720, although the padded
// calls are asked for only 1920 bytes per row.
constexpr size_t kPadBytes = size_t(kPadStep) * kH;

// Cache queries that force each path, whatever this processor reports.
int64_t tiny_cache() { return 0; }
// Paired with tiny_cache: rows built with nt false pass this one, rows with nt true pass
// tiny_cache.
int64_t no_cache() { return -1; }
// The fill_plane form of the query: the size goes out through the pointer and the return value is
// a status, so tiny_cache and no_cache cannot be used there.
int32_t core_tiny(int32_t* s) {
    *s = 1;
    return 0;
}
// Leaves the pointed-to size unwritten; the return value alone carries the answer.
int32_t core_none(int32_t*) { return -1; }

// Float vectors hold ordinary values.
void ordinary_floats(uint8_t* p) {
    // Writes kN floats, so p must have room for kFloatBytes. The mask repeats 0 to 1023, all exact
    // in a float: index 1500 gives 476.
    float* s = f32(p);
    for (int i = 0; i < kN; ++i) s[i] = float(i & 1023);
}

// Takes and returns the entry by value, so the caller's own entry keeps its flag unchanged.
Entry streams(Entry e) {
    e.outOfCache = true;
    return e;
}
// For rows that only write: it wraps fills whose source byte count is 0.
Entry fill(Entry e) {
    e.memsetRow = true;
    return e;
}
// The forced-path rows: the regular stores, and (variant) the non-temporal ones,
// each in cache and out of it.
template <class Make>
void both_paths(std::vector<Entry>& v, Make make) {
    // make runs once per path and its bool ends up as the nt flag inside the row's lambda. Both
    // rows thus share a name and byte counts, and only the second gets the suffix.
    v.push_back(streams(make(false)));
    v.push_back(streams(kvb::variant(make(true), "nontemporal")));
}

std::vector<Entry> entries() {
    std::vector<Entry> v;
    // The step equals the width, so rows lie back to back; the padded variant below calls the same
    // function with a gap after each row.
    const Entry copy = kvb::internal(KVB_INTERNAL(q4_kvriCopy_8u_C1R), kBytes, kBytes, [](uint8_t* s, uint8_t* d) {
        q4_kvriCopy_8u_C1R(s, kW, d, kW, {kW, kH});
    });
    v.push_back(streams(copy));
    v.push_back(kvb::variant(
        kvb::internal(KVB_INTERNAL(q4_kvriCopy_8u_C1R), kPadBytes, kPadBytes,
                      [](uint8_t* s, uint8_t* d) { q4_kvriCopy_8u_C1R(s, kPadStep, d, kPadStep, {kW, kH}); }),
        "padded"));
    // nt is captured by value because the stored lambda outlives the call to make that created it.
    both_paths(v, [](bool nt) {
        return kvb::internal(KVB_INTERNAL(kvr::copy_plane), kBytes, kBytes, [nt](uint8_t* s, uint8_t* d) {
            kvr::copy_plane(s, kW, d, kW, kW, kH, nt ? tiny_cache : no_cache);
        });
    });
    v.push_back(streams(kvb::internal(KVB_INTERNAL(q4_kvriCopy_8u_C1R_L), kBytes, kBytes, [](uint8_t* s, uint8_t* d) {
        q4_kvriCopy_8u_C1R_L(s, kW, d, kW, {kW, kH});
    })));
    // This function takes a plain byte count and a 0 or 1 flag in place of a cache query, so the
    // frame goes in as one run of kBytes.
    both_paths(v, [](bool nt) {
        return kvb::internal(KVB_INTERNAL(q4_owniCopy_8u_C1_R2), kBytes, kBytes, [nt](uint8_t* s, uint8_t* d) {
            q4_owniCopy_8u_C1_R2(s, d, uint32_t(kBytes), nt ? 1 : 0);
        });
    });

    // A fill reads nothing, hence the source count of 0 and the unnamed first parameter.
    v.push_back(streams(fill(kvb::internal(KVB_INTERNAL(q4_kvriSet_8u_C1R), 0, kBytes, [](uint8_t*, uint8_t* d) {
        q4_kvriSet_8u_C1R(0x5A, d, kW, {kW, kH});
    }))));
    v.push_back(kvb::variant(kvb::internal(KVB_INTERNAL(q4_kvriSet_8u_C1R), 0, kPadBytes,
                                           [](uint8_t*, uint8_t* d) { q4_kvriSet_8u_C1R(0x5A, d, kPadStep, {kW, kH}); }),
                             "padded"));
    // The same two-path scheme as the copy, with the core_ queries because fill_plane expects
    // their signature.
    both_paths(v, [](bool nt) {
        return kvb::internal(KVB_INTERNAL(kvr::fill_plane), 0, kBytes, [nt](uint8_t*, uint8_t* d) {
            kvr::fill_plane(0x5A, d, kW, kW, kH, nt ? core_tiny : core_none);
        });
    });

    // Vector primitives on one frame's worth of bytes or floats.
    v.push_back(streams(kvb::internal(KVB_INTERNAL(q4_kvrsCopy_8u), kBytes, kBytes,
                                      [](uint8_t* s, uint8_t* d) { q4_kvrsCopy_8u(s, d, int(kBytes)); })));
    both_paths(v, [](bool nt) {
        return kvb::internal(KVB_INTERNAL(kvr::copy_bytes), kBytes, kBytes, [nt](uint8_t* s, uint8_t* d) {
            kvr::copy_bytes(s, d, int(kBytes), nt ? tiny_cache : no_cache);
        });
    });
    v.push_back(streams(kvb::internal(KVB_INTERNAL(q4_kvrsCopy_32f), kFloatBytes, kFloatBytes,
                                      [](uint8_t* s, uint8_t* d) { q4_kvrsCopy_32f(f32(s), f32(d), kN); })));
    v.push_back(streams(fill(kvb::internal(KVB_INTERNAL(q4_kvrsSet_32f), 0, kFloatBytes,
                                           [](uint8_t*, uint8_t* d) { q4_kvrsSet_32f(1.5f, f32(d), kN); }))));
    // The count is in elements, kN, not bytes. The 4-byte pattern is passed by address and holds
    // the bits of 1.5f, the value q4_kvrsSet_32f writes in the row above.
    both_paths(v, [](bool nt) {
        return fill(kvb::internal(KVB_INTERNAL(kvr::fill_elements<4>), 0, kFloatBytes, [nt](uint8_t*, uint8_t* d) {
            const uint32_t p = 0x3FC00000u;
            kvr::fill_elements<4>(&p, d, uint32_t(kN), nt ? tiny_cache : no_cache);
        }));
    });
    Entry add = kvb::internal(KVB_INTERNAL(q4_kvrsAddC_32f), kFloatBytes, kFloatBytes,
                              [](uint8_t* s, uint8_t* d) { q4_kvrsAddC_32f(f32(s), f32(d), kN, 0.25f); });
    // Must be set before the entry is pushed and before the in-place variant is made from it,
    // since both work from the state of add at that moment.
    add.prepare = ordinary_floats;
    v.push_back(add);
    // push_back stored a copy of add, so replacing call here leaves the two-buffer row as it was.
    Entry inPlace = kvb::variant(add, "inplace");
    // Source and destination are the same buffer, so each call starts from the last result: an
    // element at 3 becomes 3.25, then 3.5, until the buffer is prepared again.
    inPlace.call = [](uint8_t* s, uint8_t*) { q4_kvrsAddC_32f(f32(s), f32(s), kN, 0.25f); };
    v.push_back(inPlace);
    Entry sub = kvb::internal(KVB_INTERNAL(q4_kvrsSubC_32f), kFloatBytes, kFloatBytes,
                              [](uint8_t* s, uint8_t* d) { q4_kvrsSubC_32f(f32(s), f32(d), kN, 0.25f); });
    sub.prepare = ordinary_floats;
    v.push_back(sub);
    return v;
}

// The first string of each peer names the row of ours it stands beside, so renaming a row in
// entries() means renaming it here too.
std::vector<Peer> peers() {
    std::vector<Peer> v;
#ifdef KVRCC_HAVE_LIBYUV
    v.push_back({"q4_kvriCopy_8u_C1R", {"libyuv CopyPlane", kBytes, kBytes, [](uint8_t* s, uint8_t* d) {
                                            libyuv::CopyPlane(s, kW, d, kW, kW, kH);
                                        }}});
    v.push_back({"q4_kvriSet_8u_C1R",
                 {"libyuv SetPlane", 0, kBytes, [](uint8_t*, uint8_t* d) { libyuv::SetPlane(d, kW, kW, kH, 0x5A); }}});
#endif
#ifdef KVRCC_HAVE_OPENCV
    v.push_back({"q4_kvriCopy_8u_C1R", {"OpenCV copyTo", kBytes, kBytes, [](uint8_t* s, uint8_t* d) {
                                            // The Mat headers wrap the benchmark's buffers without
                                            // copying or owning them.
                                            const cv::Mat a(kH, kW, CV_8UC1, s);
                                            cv::Mat b(kH, kW, CV_8UC1, d);
                                            // b already has the size and type of a, so copyTo
                                            // writes into d instead of allocating a new matrix.
                                            a.copyTo(b);
                                        }}});
    v.push_back({"q4_kvriSet_8u_C1R", {"OpenCV setTo", 0, kBytes, [](uint8_t*, uint8_t* d) {
                                           cv::Mat b(kH, kW, CV_8UC1, d);
                                           b.setTo(cv::Scalar(0x5A));
                                       }}});
    Entry add{"OpenCV add", kFloatBytes, kFloatBytes, [](uint8_t* s, uint8_t* d) {
                  const cv::Mat a(kH, kW, CV_32FC1, s);
                  cv::Mat b(kH, kW, CV_32FC1, d);
                  cv::add(a, cv::Scalar(0.25), b);
              }};
    // Gives the peer the same input values as the q4_kvrsAddC_32f row.
    add.prepare = ordinary_floats;
    v.push_back({"q4_kvrsAddC_32f", add});
    v.push_back({"q4_kvrsSet_32f", {"OpenCV setTo", 0, kFloatBytes, [](uint8_t*, uint8_t* d) {
                                        cv::Mat b(kH, kW, CV_32FC1, d);
                                        b.setTo(cv::Scalar(1.5));
                                    }}});
#endif
    return v;
}

// The initialiser runs during static initialisation, which registers the rows before main starts;
// the bool exists only to hold the result.
const bool kRegistered = kvb::register_entries("frame", entries(), peers());

}  // namespace
