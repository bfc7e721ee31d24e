// Gray and YCoCg conversions on a 1920x1080 frame, each beside memcpy of the
// same bytes; 8-bit gray also beside OpenCV's BGR2GRAY and libyuv's RGB24ToJ400.
#include "entry.h"

#include <kvrcc.h>

#include <functional>

#include "peers.h"

namespace {

using kvb::kH;
using kvb::kW;
// Counts pixels, not bytes; the helpers multiply it by the channel count and the element size.
constexpr size_t kPix = size_t(kW) * kH;
const ImageSize kRoi{kW, kH};

using kvb::Entry;

// Start of a plane in a buffer that holds planes one after another. The cast comes before the
// addition, so the offset is in elements: plane 1 of int16_t begins 2 * kPix = 4,147,200 bytes in.
template <class T>
T* at(uint8_t* p, size_t plane) { return reinterpret_cast<T*>(p) + plane * kPix; }

// Covers conversions whose source and result share an element type. ch is the number of channels
// stored per source pixel, so an AC4 source needs 4 even if only three of them matter.
template <class T>
Entry gray(const char* name, int ch, Status (*fn)(const T*, int, T*, int, ImageSize)) {
    // Steps are byte counts: three uint16_t channels give 3 * 2 * 1920 = 11520 for the source and
    // 3840 for the result. The products are size_t, hence the casts to the int parameters. The
    // capture copies fn and ch, which the stored lambda needs after this function returns.
    return {name, ch * sizeof(T) * kPix, sizeof(T) * kPix, [=](uint8_t* s, uint8_t* d) {
                fn(reinterpret_cast<T*>(s), int(ch * sizeof(T) * kW), reinterpret_cast<T*>(d), int(sizeof(T) * kW), kRoi);
            }};
}

// Packed pixels in, three planes out. S and D may differ in size: from uint8_t to int16_t a
// three-channel pixel takes 3 bytes in and 6 bytes out.
template <class S, class D>
Entry fwd(const char* name, int ch, Status (*fn)(const S*, int, D* const*, int, ImageSize)) {
    return {name, ch * sizeof(S) * kPix, 3 * sizeof(D) * kPix, [=](uint8_t* s, uint8_t* d) {
                // The planes lie back to back in d, which is why the result size is 3 * sizeof(D)
                // * kPix. The array only has to last for the call.
                D* p[3] = {at<D>(d, 0), at<D>(d, 1), at<D>(d, 2)};
                fn(reinterpret_cast<S*>(s), int(ch * sizeof(S) * kW), p, int(sizeof(D) * kW), kRoi);
            }};
}

// The mirror of fwd: three planes of P in, packed three-channel pixels of D out. From int32_t to
// int16_t that is 12 bytes in and 6 out per pixel.
template <class P, class D>
Entry inv3(const char* name, Status (*fn)(const P* const*, int, D*, int, ImageSize)) {
    return {name, 3 * sizeof(P) * kPix, 3 * sizeof(D) * kPix, [=](uint8_t* s, uint8_t* d) {
                // The plane step below covers one element per pixel, while the packed step covers
                // three.
                const P* p[3] = {at<P>(s, 0), at<P>(s, 1), at<P>(s, 2)};
                fn(p, int(sizeof(P) * kW), reinterpret_cast<D*>(d), int(3 * sizeof(D) * kW), kRoi);
            }};
}
// Separate from inv3 because these functions take one more argument of type D and write four
// channels per pixel.
template <class P, class D>
Entry inv4(const char* name, Status (*fn)(const P* const*, int, D*, int, ImageSize, D)) {
    return {name, 3 * sizeof(P) * kPix, 4 * sizeof(D) * kPix, [=](uint8_t* s, uint8_t* d) {
                const P* p[3] = {at<P>(s, 0), at<P>(s, 1), at<P>(s, 2)};
                // D(1) gives the constant the destination's own type, as the signature requires.
                fn(p, int(sizeof(P) * kW), reinterpret_cast<D*>(d), int(4 * sizeof(D) * kW), kRoi, D(1));
            }};
}

// The template arguments state the element types and must agree with the function passed beside
// them, or the call does not compile. Rows that fit no helper's signature are written out in full.
std::vector<Entry> entries() {
    return {
        gray<uint8_t>("kvriRGBToGray_8u_C3C1R", 3, kvriRGBToGray_8u_C3C1R),
        gray<uint8_t>("kvriRGBToGray_8u_AC4C1R", 4, kvriRGBToGray_8u_AC4C1R),
        gray<uint16_t>("kvriRGBToGray_16u_C3C1R", 3, kvriRGBToGray_16u_C3C1R),
        gray<int16_t>("kvriRGBToGray_16s_C3C1R", 3, kvriRGBToGray_16s_C3C1R),
        gray<float>("kvriRGBToGray_32f_C3C1R", 3, kvriRGBToGray_32f_C3C1R),
        {"kvriColorToGray_64f_C3C1R", 24 * kPix, 8 * kPix,
         [](uint8_t* s, uint8_t* d) {
             // Has an extra pointer argument, passed as null, so it does not fit gray(). Three
             // doubles make 24 bytes per source pixel and one makes 8 per result.
             kvriColorToGray_64f_C3C1R(reinterpret_cast<double*>(s), 24 * kW, reinterpret_cast<double*>(d), 8 * kW, kRoi, nullptr);
         }},
        {"kvriGrayToRGB_8u_C1C3R", kPix, 3 * kPix,
         [](uint8_t* s, uint8_t* d) { kvriGrayToRGB_8u_C1C3R(s, kW, d, 3 * kW, kRoi); }},
        {"kvriGrayToRGB_8u_C1C4R", kPix, 4 * kPix,
         [](uint8_t* s, uint8_t* d) { kvriGrayToRGB_8u_C1C4R(s, kW, d, 4 * kW, kRoi, 255); }},
        fwd<uint8_t, int16_t>("kvriBGRToYCoCg_8u16s_C3P3R", 3, kvriBGRToYCoCg_8u16s_C3P3R),
        fwd<uint8_t, int16_t>("kvriBGRToYCoCg_8u16s_C4P3R", 4, kvriBGRToYCoCg_8u16s_C4P3R),
        fwd<uint8_t, int16_t>("kvriBGRToYCoCg_Rev_8u16s_C3P3R", 3, kvriBGRToYCoCg_Rev_8u16s_C3P3R),
        fwd<int16_t, int32_t>("kvriSBGRToYCoCg_16s32s_C3P3R", 3, kvriSBGRToYCoCg_16s32s_C3P3R),
        fwd<int16_t, int16_t>("kvriSBGRToYCoCg_16s_C3P3R", 3, kvriSBGRToYCoCg_16s_C3P3R),
        fwd<int16_t, int16_t>("kvriSBGRToYCoCg_Rev_16s_C3P3R", 3, kvriSBGRToYCoCg_Rev_16s_C3P3R),
        inv3<int16_t, uint8_t>("kvriYCoCgToBGR_16s8u_P3C3R", kvriYCoCgToBGR_16s8u_P3C3R),
        inv4<int16_t, uint8_t>("kvriYCoCgToBGR_16s8u_P3C4R", kvriYCoCgToBGR_16s8u_P3C4R),
        inv3<int16_t, uint8_t>("kvriYCoCgToBGR_Rev_16s8u_P3C3R", kvriYCoCgToBGR_Rev_16s8u_P3C3R),
        inv3<int16_t, int16_t>("kvriYCoCgToSBGR_16s_P3C3R", kvriYCoCgToSBGR_16s_P3C3R),
        inv3<int32_t, int16_t>("kvriYCoCgToSBGR_32s16s_P3C3R", kvriYCoCgToSBGR_32s16s_P3C3R),
        inv3<int32_t, int16_t>("kvriYCoCgToSBGR_Rev_32s16s_P3C3R", kvriYCoCgToSBGR_Rev_32s16s_P3C3R),
        fwd<uint8_t, uint8_t>("kvriRGBToYCoCg_8u_C3P3R", 3, kvriRGBToYCoCg_8u_C3P3R),
        inv3<uint8_t, uint8_t>("kvriYCoCgToRGB_8u_P3C3R", kvriYCoCgToRGB_8u_P3C3R),
    };
}

// A row may have several peers: the 8-bit C3 gray name appears once for each library that is built
// in. With neither, the list is empty.
std::vector<kvb::Peer> peers() {
    std::vector<kvb::Peer> v;
#ifdef KVRCC_HAVE_OPENCV
    v.push_back({"kvriRGBToGray_8u_C3C1R", {"OpenCV cvtColor BGR2GRAY", 3 * kPix, kPix, [](uint8_t* s, uint8_t* d) {
                                                const cv::Mat a(kH, kW, CV_8UC3, s);
                                                cv::Mat b(kH, kW, CV_8UC1, d);
                                                // b wraps d and already has the result's size and
                                                // type, so the conversion writes there without
                                                // allocating.
                                                cv::cvtColor(a, b, cv::COLOR_BGR2GRAY);
                                            }}});
    v.push_back({"kvriRGBToGray_16u_C3C1R", {"OpenCV cvtColor BGR2GRAY", 6 * kPix, 2 * kPix, [](uint8_t* s, uint8_t* d) {
                                                 // The 16-bit types double both byte counts: 6 in and
                                                 // 2 out per pixel.
                                                 const cv::Mat a(kH, kW, CV_16UC3, s);
                                                 cv::Mat b(kH, kW, CV_16UC1, d);
                                                 cv::cvtColor(a, b, cv::COLOR_BGR2GRAY);
                                             }}});
#endif
#ifdef KVRCC_HAVE_LIBYUV
    v.push_back({"kvriRGBToGray_8u_C3C1R", {"libyuv RGB24ToJ400", 3 * kPix, kPix, [](uint8_t* s, uint8_t* d) {
                                                // Steps come straight after each pointer and are in
                                                // bytes, 5760 and 1920; width and height follow as
                                                // separate arguments.
                                                libyuv::RGB24ToJ400(s, 3 * kW, d, kW, kW, kH);
                                            }}});
#endif
    return v;
}

// The call must run before main to be of use, so it sits in a namespace-scope initialiser.
const bool kRegistered = kvb::register_entries("gray", entries(), peers());

}  // namespace
