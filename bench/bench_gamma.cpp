// Gamma correction and tone mapping on a 1920x1080 frame, each beside memcpy of
// the same bytes and the closest peer: the 8-bit table form beside a 256-entry
// lookup, the float gamma beside an element-wise power, the tone maps beside a
// maximum (or mean) search plus a scaled conversion to 8 bits. Run with
// --benchmark_enable_random_interleaving and repetitions to alternate them.
#include "entry.h"

#include <kvrcc.h>

#include "peers.h"

#include <cmath>
#include <cstring>
#include <vector>

namespace {

using kvb::Entry;
using kvb::f32;
using kvb::kH;
using kvb::kW;
// Pixels per frame, 2,073,600. Byte counts below are this times the bytes per pixel: 3 for three
// 8-bit channels, 12 for three floats, 16 for four.
constexpr size_t kPix = size_t(kW) * kH;
const ImageSize kRoi{kW, kH};

// A float frame of values uniformly in [0, scale).
std::function<void(uint8_t*)> unit_floats(size_t n, float scale) {
    // Captures n and scale by value, since the returned function is stored in an entry and runs
    // long after this call. n counts floats, not bytes.
    return [n, scale](uint8_t* p) {
        float* f = reinterpret_cast<float*>(p);
        // The seed is fixed, so each call with the same arguments writes the same frame, and ours
        // and the peer get equal input.
        uint32_t x = 7;
        for (size_t i = 0; i < n; ++i) {
            // Unsigned arithmetic wraps modulo 2^32, which the generator relies on.
            x = x * 1664525u + 1013904223u;
            // Keeps the top 24 bits, which a float holds exactly, and divides by 2^24, so the
            // quotient stays below 1. With x = 0x80000000 and scale 40 this is 8388608 / 16777216
            // * 40 = 20.
            f[i] = float(x >> 8) / 16777216.0f * scale;
        }
    };
}

using Table8 = Status (*)(const uint8_t*, int, uint8_t*, int, ImageSize);
Entry table8(const char* name, Table8 fn) {
    return {name, 3 * kPix, 3 * kPix, [fn](uint8_t* s, uint8_t* d) { fn(s, 3 * kW, d, 3 * kW, kRoi); }};
}
using Float3 = Status (*)(const float*, int, float*, int, ImageSize, float, float);
// Steps are in bytes even though the pointers are to floats: 12 * 1920 = 23040 per row. The final
// 0 and 1 match the range of the prepared values.
Entry float3(const char* name, Float3 fn) {
    Entry e{name, 12 * kPix, 12 * kPix,
            [fn](uint8_t* s, uint8_t* d) { fn(f32(s), 12 * kW, f32(d), 12 * kW, kRoi, 0.0f, 1.0f); }};
    e.prepare = unit_floats(3 * kPix, 1.0f);
    return e;
}
// The other float layouts: in place on the source, four-element pixels (element
// 3 kept), and three planes one after another.
using Float3I = Status (*)(float*, int, ImageSize, float, float);
// The source is overwritten, so without a new prepare a second call works on the first call's
// result. The destination buffer stays unused.
Entry float3_inplace(const char* name, Float3I fn) {
    Entry e{name, 12 * kPix, 12 * kPix, [fn](uint8_t* s, uint8_t*) { fn(f32(s), 12 * kW, kRoi, 0.0f, 1.0f); }};
    e.prepare = unit_floats(3 * kPix, 1.0f);
    return e;
}
// Fills four floats per pixel, so element 3 holds an ordinary value too, and the step grows to 16
// * 1920 = 30720 bytes.
Entry float4(const char* name, Float3 fn) {
    Entry e{name, 16 * kPix, 16 * kPix,
            [fn](uint8_t* s, uint8_t* d) { fn(f32(s), 16 * kW, f32(d), 16 * kW, kRoi, 0.0f, 1.0f); }};
    e.prepare = unit_floats(4 * kPix, 1.0f);
    return e;
}
Entry float4_inplace(const char* name, Float3I fn) {
    Entry e{name, 16 * kPix, 16 * kPix, [fn](uint8_t* s, uint8_t*) { fn(f32(s), 16 * kW, kRoi, 0.0f, 1.0f); }};
    e.prepare = unit_floats(4 * kPix, 1.0f);
    return e;
}
using FloatP = Status (*)(const float* const[3], int, float* const[3], int, ImageSize, float, float);
// The three planes share one buffer, which is why the total is still 12 bytes per pixel while a
// plane's row takes only 4 * 1920 = 7680 bytes.
Entry float_planar(const char* name, FloatP fn) {
    Entry e{name, 12 * kPix, 12 * kPix, [fn](uint8_t* s, uint8_t* d) {
                // The offset is added to a float pointer, so kPix advances by one whole plane of 4
                // * kPix bytes.
                const float* src[3] = {f32(s), f32(s) + kPix, f32(s) + 2 * kPix};
                float* dst[3] = {f32(d), f32(d) + kPix, f32(d) + 2 * kPix};
                fn(src, 4 * kW, dst, 4 * kW, kRoi, 0.0f, 1.0f);
            }};
    e.prepare = unit_floats(3 * kPix, 1.0f);
    return e;
}
using FloatPI = Status (*)(float* const[3], int, ImageSize, float, float);
Entry float_planar_inplace(const char* name, FloatPI fn) {
    Entry e{name, 12 * kPix, 12 * kPix, [fn](uint8_t* s, uint8_t*) {
                // The pointer array is rebuilt on each call and lives only as long as it.
                float* p[3] = {f32(s), f32(s) + kPix, f32(s) + 2 * kPix};
                fn(p, 4 * kW, kRoi, 0.0f, 1.0f);
            }};
    e.prepare = unit_floats(3 * kPix, 1.0f);
    return e;
}
using Tone = Status (*)(const float*, int, uint8_t*, int, ImageSize);
// Four bytes go in and one comes out per pixel, so the two steps differ: 7680 for the source, 1920
// for the destination.
Entry tone(const char* name, Tone fn) {
    Entry e{name, 4 * kPix, kPix, [fn](uint8_t* s, uint8_t* d) { fn(f32(s), 4 * kW, d, kW, kRoi); }};
    // Values run up to 40, well past 1, so the tone map has a range to compress.
    e.prepare = unit_floats(kPix, 40.0f);
    return e;
}

std::vector<Entry> entries() {
    return {
        table8("kvriGammaFwd_8u_C3R", kvriGammaFwd_8u_C3R),
        table8("kvriGammaInv_8u_C3R", kvriGammaInv_8u_C3R),
        // In place: the call works on the source.
        {"kvriGammaFwd_8u_C3IR", 3 * kPix, 3 * kPix,
         [](uint8_t* s, uint8_t*) { kvriGammaFwd_8u_C3IR(s, 3 * kW, kRoi); }},
        {"kvriGammaFwd_16u_C3R", 6 * kPix, 6 * kPix,
         [](uint8_t* s, uint8_t* d) {
             // Three 16-bit channels make 6 bytes per pixel, and the step of 11520 is again in
             // bytes.
             kvriGammaFwd_16u_C3R(reinterpret_cast<const uint16_t*>(s), 6 * kW, reinterpret_cast<uint16_t*>(d),
                                  6 * kW, kRoi);
         }},
        float3("kvriGammaFwd_32f_C3R", kvriGammaFwd_32f_C3R),
        float3("kvriGammaInv_32f_C3R", kvriGammaInv_32f_C3R),
        float3_inplace("kvriGammaFwd_32f_C3IR", kvriGammaFwd_32f_C3IR),
        float3_inplace("kvriGammaInv_32f_C3IR", kvriGammaInv_32f_C3IR),
        float4("kvriGammaFwd_32f_AC4R", kvriGammaFwd_32f_AC4R),
        float4("kvriGammaInv_32f_AC4R", kvriGammaInv_32f_AC4R),
        float4_inplace("kvriGammaFwd_32f_AC4IR", kvriGammaFwd_32f_AC4IR),
        float4_inplace("kvriGammaInv_32f_AC4IR", kvriGammaInv_32f_AC4IR),
        float_planar("kvriGammaFwd_32f_P3R", kvriGammaFwd_32f_P3R),
        float_planar("kvriGammaInv_32f_P3R", kvriGammaInv_32f_P3R),
        float_planar_inplace("kvriGammaFwd_32f_IP3R", kvriGammaFwd_32f_IP3R),
        float_planar_inplace("kvriGammaInv_32f_IP3R", kvriGammaInv_32f_IP3R),
        tone("kvriToneMapLinear_32f8u_C1R", kvriToneMapLinear_32f8u_C1R),
        tone("kvriToneMapMean_32f8u_C1R", kvriToneMapMean_32f8u_C1R),
    };
}

std::vector<kvb::Peer> peers() {
    std::vector<kvb::Peer> v;
#ifdef KVRCC_HAVE_OPENCV
    v.push_back({"kvriGammaFwd_8u_C3R", {"OpenCV LUT", 3 * kPix, 3 * kPix, [](uint8_t* s, uint8_t* d) {
                                             // Built on the first call and kept, so later calls
                                             // time the lookup without the 256 powers.
                                             static const std::vector<uint8_t> table = [] {
                                                 std::vector<uint8_t> t(256);
                                                 // Rounds to the nearest level: 0 stays 0, 255 stays
                                                 // 255, and 128 becomes 255 * (128 / 255)^0.45, about
                                                 // 187.
                                                 for (int i = 0; i < 256; ++i)
                                                     t[i] = uint8_t(std::lround(255.0 * std::pow(i / 255.0, 0.45)));
                                                 return t;
                                             }();
                                             // The table has one channel, so cv::LUT applies it to
                                             // all three channels of the picture. The const_cast
                                             // is there because the Mat constructor takes a
                                             // non-const pointer; the table is only read.
                                             const cv::Mat in(kH, kW, CV_8UC3, s),
                                                 lut(1, 256, CV_8UC1, const_cast<uint8_t*>(table.data()));
                                             cv::Mat out(kH, kW, CV_8UC3, d);
                                             cv::LUT(in, lut, out);
                                         }}});
    Entry pow{"OpenCV pow", 12 * kPix, 12 * kPix, [](uint8_t* s, uint8_t* d) {
                  const cv::Mat in(kH, kW, CV_32FC3, s);
                  cv::Mat out(kH, kW, CV_32FC3, d);
                  // A bare power on each float, with out already of the right size and type so
                  // that the result lands in d.
                  cv::pow(in, 0.45, out);
              }};
    pow.prepare = unit_floats(3 * kPix, 1.0f);
    v.push_back({"kvriGammaFwd_32f_C3R", pow});
    // Builds both tone-map peers, which differ only in how the scale is found. linear is captured
    // by value because the inner lambda outlives this call.
    auto cv_tone = [](const char* label, bool linear) {
        Entry e{label, 4 * kPix, kPix, [linear](uint8_t* s, uint8_t* d) {
                    const cv::Mat in(kH, kW, CV_32FC1, s);
                    cv::Mat out(kH, kW, CV_8UC1, d);
                    double scale;
                    if (linear) {
                        double mn, mx;
                        cv::minMaxLoc(in, &mn, &mx);
                        // The brightest pixel maps to 255. With a maximum near 40 the scale is
                        // about 6.375, so 20 lands near 127.5. The prepared frame keeps the
                        // maximum above zero.
                        scale = 255.0 / mx;
                    } else {
                        // Twice the mean maps to 255, so a mean of 20 also gives 6.375. The index
                        // picks the single channel from the four-element Scalar.
                        scale = 255.0 / (2.0 * cv::mean(in)[0]);
                    }
                    // convertTo rounds and saturates, so values above twice the mean end at 255 in
                    // the mean form.
                    in.convertTo(out, CV_8U, scale);
                }};
        // Same count and scale as in tone(), hence the same pixels as our rows.
        e.prepare = unit_floats(kPix, 40.0f);
        return e;
    };
    v.push_back({"kvriToneMapLinear_32f8u_C1R", cv_tone("OpenCV minMaxLoc+convertTo", true)});
    v.push_back({"kvriToneMapMean_32f8u_C1R", cv_tone("OpenCV mean+convertTo", false)});
#endif
    return v;
}

// Registration happens as a side effect of this initialiser, before main.
const bool kRegistered = kvb::register_entries("gamma", entries(), peers());

}  // namespace
