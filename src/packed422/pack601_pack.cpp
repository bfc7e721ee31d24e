// BT.601 studio-range packers of RGB/BGR into 4:2:2 (pair chroma from the sum of
// the pair's two colours): Y0,Cb,Y1,Cr, Y0,Cr,Y1,Cb, planar, and Cb,Y0,Cr,Y1
// from four-byte BGR with its aligned path.
#include "packed422/pack601.h"
#include "packed422/pack601_simd.h"

#include "frame/checks.h"
#include "frame/drivers.h"

#include <type_traits>

namespace kvr::p601 {
namespace {

// ---------------------------------------------------------------------------
// Plain packers: rounded Q14 products in the blocks, Q16 sums with the member's
// chroma rounding constant K in the last pairs.

// Luma and chroma of one block, sharing the samples scaled by 64: the even and
// odd bytes of a channel (one multiply-add each) are its luma operands, and their
// sum is its pair sums. Each (v + 64 c + 32) >> 6 of a final value is the rounding
// multiply of v by 512 with c (16 for luma, 128 for chroma) added to the bytes
// after the pack: the values stay inside the pack's range (see PlainLanes), so
// the bytes are those of packing the shifted sums.
struct PlainLanes {
    // Largest luma sum: white, each product rounded up at most.
    static constexpr int kLumaMax = (255 * 64 * 2 * LumaQ14::r + 16384) / 32768 +
                                    (255 * 64 * 2 * LumaQ14::g + 16384) / 32768 +
                                    (255 * 64 * 2 * LumaQ14::b + 16384) / 32768;
    // Largest chroma magnitude: the positive weight times the largest pair sum.
    static constexpr int kChromaMax = (510 * 64 * ChromaQ14::cbB + 16384) / 32768 + 1;
};
static_assert(PlainLanes::kLumaMax <= 239 * 64 + 31);  // (v + 32) >> 6 in 0..239: Y in 16..255
static_assert(PlainLanes::kChromaMax <= 8159 && ChromaQ14::cbB == ChromaQ14::crR &&
              ChromaQ14::cbG + ChromaQ14::cbR <= ChromaQ14::cbB &&
              ChromaQ14::crG + ChromaQ14::crB <= ChromaQ14::crR + 1);

// ShiftChroma: the chroma finished as (v + offset) >> 6 and an unsigned pack
// instead, for sources that need no shuffles to split their channels: their
// blocks are bound by the multiplies, and the shifts go to the other pipes.
template <bool ShiftChroma>
inline Block plain_block(const Px& p) {
    static_assert(2 * LumaQ14::g <= 32767);
    const __m128i ke = _mm_set1_epi16(0x0040), ko = _mm_set1_epi16(0x4000), k512 = _mm_set1_epi16(512);
    auto m = [](__m128i v, int16_t w) { return _mm_mulhrs_epi16(v, _mm_set1_epi16(w)); };
    const __m128i re = _mm_maddubs_epi16(p.r, ke), ro = _mm_maddubs_epi16(p.r, ko);
    const __m128i ge = _mm_maddubs_epi16(p.g, ke), go = _mm_maddubs_epi16(p.g, ko);
    const __m128i be = _mm_maddubs_epi16(p.b, ke), bo = _mm_maddubs_epi16(p.b, ko);
    auto luma = [&](__m128i r, __m128i g, __m128i b) {
        const __m128i s =
            _mm_add_epi16(_mm_add_epi16(m(r, 2 * LumaQ14::r), m(g, 2 * LumaQ14::g)), m(b, 2 * LumaQ14::b));
        return _mm_mulhrs_epi16(s, k512);
    };
    const __m128i eo = _mm_add_epi8(_mm_packus_epi16(luma(re, ge, be), luma(ro, go, bo)), _mm_set1_epi8(16));
    const __m128i y = _mm_shuffle_epi8(eo, _mm_setr_epi8(0, 8, 1, 9, 2, 10, 3, 11, 4, 12, 5, 13, 6, 14, 7, 15));
    const __m128i sr = _mm_add_epi16(re, ro), sg = _mm_add_epi16(ge, go), sb = _mm_add_epi16(be, bo);
    const __m128i cb =
        _mm_sub_epi16(_mm_sub_epi16(m(sb, ChromaQ14::cbB), m(sg, ChromaQ14::cbG)), m(sr, ChromaQ14::cbR));
    const __m128i cr =
        _mm_sub_epi16(_mm_sub_epi16(m(sr, ChromaQ14::crR), m(sg, ChromaQ14::crG)), m(sb, ChromaQ14::crB));
    if constexpr (ShiftChroma) {
        const __m128i off = _mm_set1_epi16(ChromaQ14::offset);
        return {y,
                _mm_packus_epi16(_mm_srai_epi16(_mm_add_epi16(cb, off), 6), _mm_srai_epi16(_mm_add_epi16(cr, off), 6))};
    }
    const __m128i c = _mm_packs_epi16(_mm_mulhrs_epi16(cb, k512), _mm_mulhrs_epi16(cr, k512));
    return {y, _mm_add_epi8(c, _mm_set1_epi8(char(128)))};
}
static_assert(LumaQ14::offset == 16 * 64 + 32 && ChromaQ14::offset == 128 * 64 + 32);

template <class Src>
constexpr bool kShiftChroma = std::is_same_v<Src, Planar3>;

template <int K, class Src, class Dst>
void row_plain(const Src& s, const Dst& d, int width) {
    const int x = block_part(s, d, width, [](const Px& p, bool) { return plain_block<kShiftChroma<Src>>(p); });
    exact_pairs(s, d, x, width, [](int r0, int g0, int b0, int r1, int g1, int b1, int& cb, int& cr) {
        const int sr = r0 + r1, sg = g0 + g1, sb = b0 + b1;
        cb = (sum_cb(sr, sg, sb) + 16777216 + K) >> 17;
        cr = (sum_cr(sr, sg, sb) + 16777216 + K) >> 17;
    });
}

// Chroma rounding constants of the plain packers: an eighth or a half of a step.
constexpr int kEighth = 16384, kHalf = 65536;

// The export forms over the source channel order, the destination byte order (or
// planes), the chroma rounding and, for packed destinations, the smallest width.
template <class O, C2Order P, int K, int MinWidth>
Status packed_to_packed(const u8* pSrc, int srcStep, u8* pDst, int dstStep, ImageSize roi) {
    if (const Status st = check_ptrs_size(roi, MinWidth, 1, pSrc, pDst)) return st;
    drive(
        roi.height, [](const u8* s, u8* d, int w) { row_plain<K>(Interleaved<O>{s}, Packed<P>{d}, w); }, roi.width,
        rows(pSrc, srcStep), rows(pDst, dstStep));
    return StatusOk;
}

template <class O, int K>
Status packed_to_planar(const u8* pSrc, int srcStep, u8* const pDst[3], const int dstStep[3], ImageSize roi) {
    if (any_null(pSrc, pDst) || any_plane_null<3>(pDst)) return StatusNullPointer;
    if (size_below(roi, 2, 1)) return StatusSizeError;
    if (dstStep == nullptr) return StatusNullPointer;
    drive(
        roi.height,
        [](const u8* s, u8* y, u8* cb, u8* cr, int w) {
            row_plain<K>(Interleaved<O>{s}, Planar3Dst{y, cb, cr}, w);
        },
        roi.width, rows(pSrc, srcStep), rows(pDst[0], dstStep[0]), rows(pDst[1], dstStep[1]),
        rows(pDst[2], dstStep[2]));
    return StatusOk;
}

template <C2Order P>
Status planar_to_packed(const u8* const pSrc[3], int srcStep, u8* pDst, int dstStep, ImageSize roi) {
    if (any_null(pSrc, pDst)) return StatusNullPointer;
    if (size_below(roi, 1, 1)) return StatusSizeError;
    if (any_plane_null<3>(pSrc)) return StatusNullPointer;
    drive(
        roi.height,
        [](const u8* r, const u8* g, const u8* b, u8* d, int w) {
            row_plain<kHalf>(Planar3{r, g, b}, Packed<P>{d}, w);
        },
        roi.width, rows(pSrc[0], srcStep), rows(pSrc[1], srcStep), rows(pSrc[2], srcStep), rows(pDst, dstStep));
    return StatusOk;
}

// ---------------------------------------------------------------------------
// Four-byte BGR to Cb,Y0,Cr,Y1: truncated high-half products in the blocks.

inline __m128i luma_cbycr(const Px& p) {
    const __m128i z = _mm_setzero_si128();
    const __m128i wr = _mm_set1_epi16(short(CbYCrBlockQ16::yR)), wg = _mm_set1_epi16(short(CbYCrBlockQ16::yG)),
                  wb = _mm_set1_epi16(short(CbYCrBlockQ16::yB)), off = _mm_set1_epi16(short(CbYCrBlockQ16::yOffset));
    auto half = [&](__m128i r, __m128i g, __m128i b) {  // samples in the high byte of each lane
        __m128i s = _mm_adds_epu16(_mm_mulhi_epu16(r, wr), _mm_mulhi_epu16(g, wg));
        s = _mm_adds_epu16(_mm_adds_epu16(s, _mm_mulhi_epu16(b, wb)), off);
        return _mm_srli_epi16(s, 7);
    };
    return _mm_packus_epi16(half(_mm_unpacklo_epi8(z, p.r), _mm_unpacklo_epi8(z, p.g), _mm_unpacklo_epi8(z, p.b)),
                            half(_mm_unpackhi_epi8(z, p.r), _mm_unpackhi_epi8(z, p.g), _mm_unpackhi_epi8(z, p.b)));
}

inline __m128i chroma_cbycr(const Px& p) {
    const __m128i sr = pair_sums64(p.r), sg = pair_sums64(p.g), sb = pair_sums64(p.b);
    auto q = [](__m128i v, int16_t w) { return _mm_mulhi_epi16(v, _mm_set1_epi16(w)); };
    const __m128i off = _mm_set1_epi16(CbYCrBlockQ16::cOffset);
    __m128i cb =
        _mm_add_epi16(_mm_add_epi16(q(sr, CbYCrBlockQ16::cbR), q(sg, CbYCrBlockQ16::cbG)), q(sb, CbYCrBlockQ16::cbB));
    __m128i cr =
        _mm_add_epi16(_mm_add_epi16(q(sr, CbYCrBlockQ16::crR), q(sg, CbYCrBlockQ16::crG)), q(sb, CbYCrBlockQ16::crB));
    cb = _mm_srai_epi16(_mm_add_epi16(cb, off), 7);
    cr = _mm_srai_epi16(_mm_add_epi16(cr, off), 7);
    return _mm_packus_epi16(cb, cr);
}

// Exact pair chroma of this packer: Cr rounds with 65534, two below the 65536
// of Cb. Meant as it stands; the documented results depend on it.
constexpr int kCbYCrCbRound = 16777216 + 65536, kCbYCrCrRound = 16777216 + 65534;

template <bool A>
void row_bgr_cbycr(const u8* src, u8* dst, int width) {
    const Interleaved<BGRX4, A> s{src};
    const Packed<kCbYCr422, false> d{dst};
    const int x = block_part(s, d, width, [](const Px& p, bool) { return Block{luma_cbycr(p), chroma_cbycr(p)}; });
    exact_pairs(s, d, x, width, [](int r0, int g0, int b0, int r1, int g1, int b1, int& cb, int& cr) {
        const int sr = r0 + r1, sg = g0 + g1, sb = b0 + b1;
        cb = (sum_cb(sr, sg, sb) + kCbYCrCbRound) >> 17;
        cr = (sum_cr(sr, sg, sb) + kCbYCrCrRound) >> 17;
    });
    lone_pixel(s, d, width);
}

}  // namespace
}  // namespace kvr::p601

using namespace kvr;
using namespace kvr::p601;

KVR_IMPL void q4_myAlBGRToCbYCr422_8u_AC4C2R(const uint8_t* pSrc, uint8_t* pDst, int width, int height, int srcStep,
                                             int dstStep) {
    drive(height, row_bgr_cbycr<true>, width, rows(pSrc, srcStep), rows(pDst, dstStep));
}
KVR_IMPL void q4_myBGRToCbYCr422_8u_AC4C2R(const uint8_t* pSrc, uint8_t* pDst, int width, int height, int srcStep,
                                           int dstStep) {
    drive(height, row_bgr_cbycr<false>, width, rows(pSrc, srcStep), rows(pDst, dstStep));
}

KVR_IMPL Status q4_kvriBGRToCbYCr422_8u_AC4C2R(const uint8_t* pSrc, int srcStep, uint8_t* pDst, int dstStep,
                                               ImageSize roiSize) {
    if (const Status st = check_ptrs_size(roiSize, 1, 1, pSrc, pDst)) return st;
    walk_by_alignment(q4_myAlBGRToCbYCr422_8u_AC4C2R, q4_myBGRToCbYCr422_8u_AC4C2R, pSrc, srcStep, pDst, dstStep,
                      roiSize);
    return StatusOk;
}

#include "bind/packed422/exports_pack601.inc"
