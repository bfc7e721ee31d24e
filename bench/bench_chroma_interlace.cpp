// The field-aware, deinterlacing, interpolating and 16:2:0 chroma conversions on
// a 1920x1080 frame, each beside memcpy of the same bytes ((read + written) / 2,
// so that both move as much memory).
#include "entry.h"

#include <kvrcc.h>

#include <functional>
#include <string>

namespace {

using kvb::kH;
using kvb::kW;

using kvb::Planes;
using Image = Planes::At;

// These layouts are initialised in the order they are written, and kRegistered at the end of the
// file reads them through rows(). They must stay above it, or the rows would copy objects not yet
// constructed.
const Planes kP420 = {{kW, kH}, {kW / 2, kH / 2}, {kW / 2, kH / 2}};
const Planes kP422 = {{kW, kH}, {kW / 2, kH}, {kW / 2, kH}};
const Planes kP411 = {{kW, kH}, {kW / 4, kH}, {kW / 4, kH}};
// Chroma is quartered both ways, 480x270, so each chroma sample covers a block of 4x4 luma pixels.
const Planes kP1620 = {{kW, kH}, {kW / 4, kH / 4}, {kW / 4, kH / 4}};
// The second plane is 1920 bytes wide: 960 chroma pairs of two bytes each, over 540 rows.
const Planes kNV12 = {{kW, kH}, {kW, kH / 2}};
const Planes kC2 = {{2 * kW, kH}};

using Call = std::function<Status(const Image&, Image&)>;
struct Row {
    const char* name;
    Planes from, to;
    // Each row wraps its own call in a lambda, so the compiler checks the arguments against the
    // real signature and no cast is needed.
    Call call;
};

const ImageSize kRoi{kW, kH};
// All three slice flags together present the frame as one slice that is top, middle and bottom at
// once. Only the two filter conversions that take a slice argument receive it.
constexpr int kWhole = SliceTop | SliceMiddle | SliceBottom;

std::vector<Row> rows() {
    return {
        {"kvriCbYCr422ToYCbCr420_Interlace_8u_C2P3R", kC2, kP420,
         [](const Image& a, Image& b) {
             return kvriCbYCr422ToYCbCr420_Interlace_8u_C2P3R(a.p[0], a.s[0], b.p, b.s, kRoi);
         }},
        {"kvriYCbCr422To420_Interlace_8u_P3R", kP422, kP420,
         [](const Image& a, Image& b) { return kvriYCbCr422To420_Interlace_8u_P3R(a.c(), a.s, b.p, b.s, kRoi); }},
        {"kvriYCbCr420To422_Interlace_8u_P3R", kP420, kP422,
         [](const Image& a, Image& b) { return kvriYCbCr420To422_Interlace_8u_P3R(a.c(), a.s, b.p, b.s, kRoi); }},
        {"kvriYCbCr420ToCbYCr422_Interlace_8u_P3C2R", kP420, kC2,
         [](const Image& a, Image& b) {
             return kvriYCbCr420ToCbYCr422_Interlace_8u_P3C2R(a.c(), a.s, b.p[0], b.s[0], kRoi);
         }},
        {"kvriYCbCr420ToYCbCr422_Filter_8u_P2C2R", kNV12, kC2,
         [](const Image& a, Image& b) {
             // The two source planes go in as separate pointer and step pairs, whereas three-plane
             // images are passed as arrays.
             return kvriYCbCr420ToYCbCr422_Filter_8u_P2C2R(a.p[0], a.s[0], a.p[1], a.s[1], b.p[0], b.s[0], kRoi,
                                                           kWhole);
         }},
        {"kvriYCbCr420ToYCrCb420_Filter_8u_P2P3R", kNV12, kP420,
         [](const Image& a, Image& b) {
             return kvriYCbCr420ToYCrCb420_Filter_8u_P2P3R(a.p[0], a.s[0], a.p[1], a.s[1], b.p, b.s, kRoi, kWhole);
         }},
        {"kvriYCbCr420ToYCbCr422_Filter_8u_P2P3R", kNV12, kP422,
         [](const Image& a, Image& b) {
             return kvriYCbCr420ToYCbCr422_Filter_8u_P2P3R(a.p[0], a.s[0], a.p[1], a.s[1], b.p, b.s, kRoi);
         }},
        {"kvriYCbCr420ToYCbCr422_Filter_8u_P3R", kP420, kP422,
         [](const Image& a, Image& b) { return kvriYCbCr420ToYCbCr422_Filter_8u_P3R(a.c(), a.s, b.p, b.s, kRoi); }},
        {"kvriYCrCb420ToYCbCr422_Filter_8u_P3R", kP420, kP422,
         [](const Image& a, Image& b) { return kvriYCrCb420ToYCbCr422_Filter_8u_P3R(a.c(), a.s, b.p, b.s, kRoi); }},
        {"kvriYCbCr1620To420_8u_P3R", kP1620, kP420,
         [](const Image& a, Image& b) { return kvriYCbCr1620To420_8u_P3R(a.c(), a.s, b.p, b.s, kRoi); }},
        {"kvriYCbCr411To420_8u_P3R", kP411, kP420,
         [](const Image& a, Image& b) { return kvriYCbCr411To420_8u_P3R(a.c(), a.s, b.p, b.s, kRoi); }},
        {"kvriYCbCr420To1620_8u_P3R", kP420, kP1620,
         [](const Image& a, Image& b) { return kvriYCbCr420To1620_8u_P3R(a.c(), a.s, b.p, b.s, kRoi); }},
        {"kvriYCbCr420To411_8u_P3R", kP420, kP411,
         [](const Image& a, Image& b) { return kvriYCbCr420To411_8u_P3R(a.c(), a.s, b.p, b.s, kRoi); }},
    };
}

// rows() returns a temporary that the range-for keeps alive only for the loop. Each closure
// therefore captures its row by value; a reference would dangle once this function returns.
std::vector<kvb::Entry> entries() {
    std::vector<kvb::Entry> v;
    for (const Row& r : rows())
        v.push_back({r.name, r.from.bytes(), r.to.bytes(), [r](uint8_t* s, uint8_t* d) {
                         // Call takes the destination by non-const reference, which cannot bind to
                         // a temporary, so it needs a named object. The source is taken by const
                         // reference and can be passed directly.
                         Image b = r.to.at(d);
                         r.call(r.from.at(s), b);
                     }});
    return v;
}

// The peer list is empty, so these entries have only the memcpy comparison.
const bool kRegistered = kvb::register_entries("chroma_interlace", entries(), {});

}  // namespace
