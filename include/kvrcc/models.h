/* kvrcc: colour models: XYZ, YCC, HSV, HLS, LUV and Lab.
 *
 * Every function converts the pixels of a region between linear RGB and the
 * model, C3R on three interleaved channels, AC4R on four whose fourth element is
 * neither read as input nor changed in the destination (several 8- and 16-bit
 * conversions rewrite it with the value they have just read, so nothing else may
 * write a destination's fourth channel during a call).
 *
 * Codes: 8u and 16u data hold value x 255 or x 65535; 16s data holds the 16u code
 * minus 32768; 32f data holds the value itself. HSV hue is turns x 255 (8u) or
 * x 65535 (16u); a hue code of a full turn reads as hue 0.
 *
 * Statuses: StatusNullPointer if pSrc or pDst is null (tested first),
 * StatusSizeError if the width or height is below 1, else StatusOk. Steps are in
 * bytes and are not tested; 16-bit steps are rounded down to a multiple of 2 and
 * float steps to a multiple of 4 (toward minus infinity); rows need no alignment.
 *
 * Integer conversions work in fixed point (8u) or single precision (16-bit, HSV)
 * with the library's own constants. Pixels converted in the vector blocks at the
 * start of a row and the few that finish it can differ by one code on the same
 * input (8u XYZ, 8u YCC, 16u and 16s YCC forward, 16u YCC inverse, 8u HSV hue of
 * two-channel maxima). YCC is not full-scale on the way back: RGB white gives
 * YCC (181, 156, 137) in 8u, which converts back to (245, 245, 245).
 * Float XYZ clamps Z to 0..1 (a NaN Z gives 0) and leaves X and Y as computed;
 * float XYZ-to-RGB and YCC-to-RGB clamp each result to 0..1, a NaN staying NaN.
 * The 8u HSV forward conversion divides with the processor's reciprocal
 * estimate, so its last bits follow the processor. */
#ifndef KVRCC_MODELS_H
#define KVRCC_MODELS_H

#include "types.h"

#ifdef __cplusplus
extern "C" {
#endif

/* RGB to XYZ and back (D65) */
Status kvriRGBToXYZ_8u_C3R(const uint8_t* pSrc, int srcStep, uint8_t* pDst, int dstStep, ImageSize roiSize);
Status kvriRGBToXYZ_8u_AC4R(const uint8_t* pSrc, int srcStep, uint8_t* pDst, int dstStep, ImageSize roiSize);
Status kvriRGBToXYZ_16u_C3R(const uint16_t* pSrc, int srcStep, uint16_t* pDst, int dstStep, ImageSize roiSize);
Status kvriRGBToXYZ_16u_AC4R(const uint16_t* pSrc, int srcStep, uint16_t* pDst, int dstStep, ImageSize roiSize);
Status kvriRGBToXYZ_16s_C3R(const int16_t* pSrc, int srcStep, int16_t* pDst, int dstStep, ImageSize roiSize);
Status kvriRGBToXYZ_16s_AC4R(const int16_t* pSrc, int srcStep, int16_t* pDst, int dstStep, ImageSize roiSize);
Status kvriRGBToXYZ_32f_C3R(const float* pSrc, int srcStep, float* pDst, int dstStep, ImageSize roiSize);
Status kvriRGBToXYZ_32f_AC4R(const float* pSrc, int srcStep, float* pDst, int dstStep, ImageSize roiSize);
Status kvriXYZToRGB_8u_C3R(const uint8_t* pSrc, int srcStep, uint8_t* pDst, int dstStep, ImageSize roiSize);
Status kvriXYZToRGB_8u_AC4R(const uint8_t* pSrc, int srcStep, uint8_t* pDst, int dstStep, ImageSize roiSize);
Status kvriXYZToRGB_16u_C3R(const uint16_t* pSrc, int srcStep, uint16_t* pDst, int dstStep, ImageSize roiSize);
Status kvriXYZToRGB_16u_AC4R(const uint16_t* pSrc, int srcStep, uint16_t* pDst, int dstStep, ImageSize roiSize);
Status kvriXYZToRGB_16s_C3R(const int16_t* pSrc, int srcStep, int16_t* pDst, int dstStep, ImageSize roiSize);
Status kvriXYZToRGB_16s_AC4R(const int16_t* pSrc, int srcStep, int16_t* pDst, int dstStep, ImageSize roiSize);
Status kvriXYZToRGB_32f_C3R(const float* pSrc, int srcStep, float* pDst, int dstStep, ImageSize roiSize);
Status kvriXYZToRGB_32f_AC4R(const float* pSrc, int srcStep, float* pDst, int dstStep, ImageSize roiSize);

/* RGB to YCC and back */
Status kvriRGBToYCC_8u_C3R(const uint8_t* pSrc, int srcStep, uint8_t* pDst, int dstStep, ImageSize roiSize);
Status kvriRGBToYCC_8u_AC4R(const uint8_t* pSrc, int srcStep, uint8_t* pDst, int dstStep, ImageSize roiSize);
Status kvriRGBToYCC_16u_C3R(const uint16_t* pSrc, int srcStep, uint16_t* pDst, int dstStep, ImageSize roiSize);
Status kvriRGBToYCC_16u_AC4R(const uint16_t* pSrc, int srcStep, uint16_t* pDst, int dstStep, ImageSize roiSize);
Status kvriRGBToYCC_16s_C3R(const int16_t* pSrc, int srcStep, int16_t* pDst, int dstStep, ImageSize roiSize);
Status kvriRGBToYCC_16s_AC4R(const int16_t* pSrc, int srcStep, int16_t* pDst, int dstStep, ImageSize roiSize);
Status kvriRGBToYCC_32f_C3R(const float* pSrc, int srcStep, float* pDst, int dstStep, ImageSize roiSize);
Status kvriRGBToYCC_32f_AC4R(const float* pSrc, int srcStep, float* pDst, int dstStep, ImageSize roiSize);
Status kvriYCCToRGB_8u_C3R(const uint8_t* pSrc, int srcStep, uint8_t* pDst, int dstStep, ImageSize roiSize);
Status kvriYCCToRGB_8u_AC4R(const uint8_t* pSrc, int srcStep, uint8_t* pDst, int dstStep, ImageSize roiSize);
Status kvriYCCToRGB_16u_C3R(const uint16_t* pSrc, int srcStep, uint16_t* pDst, int dstStep, ImageSize roiSize);
Status kvriYCCToRGB_16u_AC4R(const uint16_t* pSrc, int srcStep, uint16_t* pDst, int dstStep, ImageSize roiSize);
Status kvriYCCToRGB_16s_C3R(const int16_t* pSrc, int srcStep, int16_t* pDst, int dstStep, ImageSize roiSize);
Status kvriYCCToRGB_16s_AC4R(const int16_t* pSrc, int srcStep, int16_t* pDst, int dstStep, ImageSize roiSize);
Status kvriYCCToRGB_32f_C3R(const float* pSrc, int srcStep, float* pDst, int dstStep, ImageSize roiSize);
Status kvriYCCToRGB_32f_AC4R(const float* pSrc, int srcStep, float* pDst, int dstStep, ImageSize roiSize);

/* RGB to HSV and back */
Status kvriRGBToHSV_8u_C3R(const uint8_t* pSrc, int srcStep, uint8_t* pDst, int dstStep, ImageSize roiSize);
Status kvriRGBToHSV_8u_AC4R(const uint8_t* pSrc, int srcStep, uint8_t* pDst, int dstStep, ImageSize roiSize);
Status kvriRGBToHSV_16u_C3R(const uint16_t* pSrc, int srcStep, uint16_t* pDst, int dstStep, ImageSize roiSize);
Status kvriRGBToHSV_16u_AC4R(const uint16_t* pSrc, int srcStep, uint16_t* pDst, int dstStep, ImageSize roiSize);
Status kvriHSVToRGB_8u_C3R(const uint8_t* pSrc, int srcStep, uint8_t* pDst, int dstStep, ImageSize roiSize);
Status kvriHSVToRGB_8u_AC4R(const uint8_t* pSrc, int srcStep, uint8_t* pDst, int dstStep, ImageSize roiSize);
Status kvriHSVToRGB_16u_C3R(const uint16_t* pSrc, int srcStep, uint16_t* pDst, int dstStep, ImageSize roiSize);
Status kvriHSVToRGB_16u_AC4R(const uint16_t* pSrc, int srcStep, uint16_t* pDst, int dstStep, ImageSize roiSize);
/* ---- HLS and the LUV inverse ----
 *
 * HLS: H is turns x 255 (8u) or x 65535 (16u; 16s holds the 16u code minus
 * 32768), a float hue is in turns; L and S are value x 255 / x 65535 / value.
 * A hue code of a full turn reads as hue 0. The interleaved conversions check
 * and treat steps like the functions above. Pixels in the vector blocks at the
 * start of a row and the few that finish it use different arithmetic and can
 * differ by one code on the same input; several use the processor's
 * reciprocal estimate, so their last bits follow the processor.
 *
 * The BGR forms below have B, G, R (plane 0 or byte 0 blue), H, L, S on the
 * other side, and an alpha plane or byte that the A forms copy unchanged.
 * kvriBGRToHLS_8u_AC4R leaves the destination's fourth byte unchanged and
 * returns StatusNullPointer, then StatusSizeError, then StatusStepError (a
 * step below 1). The planar-side forms (one step for all planes of a side)
 * return StatusNullPointer (pointers, then every plane pointer), then
 * StatusStepError (a step below 1), then StatusSizeError. */

Status kvriRGBToHLS_8u_C3R(const uint8_t* pSrc, int srcStep, uint8_t* pDst, int dstStep, ImageSize roiSize);
Status kvriRGBToHLS_8u_AC4R(const uint8_t* pSrc, int srcStep, uint8_t* pDst, int dstStep, ImageSize roiSize);
Status kvriRGBToHLS_16u_C3R(const uint16_t* pSrc, int srcStep, uint16_t* pDst, int dstStep, ImageSize roiSize);
Status kvriRGBToHLS_16u_AC4R(const uint16_t* pSrc, int srcStep, uint16_t* pDst, int dstStep, ImageSize roiSize);
Status kvriRGBToHLS_16s_C3R(const int16_t* pSrc, int srcStep, int16_t* pDst, int dstStep, ImageSize roiSize);
Status kvriRGBToHLS_16s_AC4R(const int16_t* pSrc, int srcStep, int16_t* pDst, int dstStep, ImageSize roiSize);
Status kvriRGBToHLS_32f_C3R(const float* pSrc, int srcStep, float* pDst, int dstStep, ImageSize roiSize);
Status kvriRGBToHLS_32f_AC4R(const float* pSrc, int srcStep, float* pDst, int dstStep, ImageSize roiSize);
Status kvriHLSToRGB_8u_C3R(const uint8_t* pSrc, int srcStep, uint8_t* pDst, int dstStep, ImageSize roiSize);
Status kvriHLSToRGB_8u_AC4R(const uint8_t* pSrc, int srcStep, uint8_t* pDst, int dstStep, ImageSize roiSize);
Status kvriHLSToRGB_16u_C3R(const uint16_t* pSrc, int srcStep, uint16_t* pDst, int dstStep, ImageSize roiSize);
Status kvriHLSToRGB_16u_AC4R(const uint16_t* pSrc, int srcStep, uint16_t* pDst, int dstStep, ImageSize roiSize);
Status kvriHLSToRGB_16s_C3R(const int16_t* pSrc, int srcStep, int16_t* pDst, int dstStep, ImageSize roiSize);
Status kvriHLSToRGB_16s_AC4R(const int16_t* pSrc, int srcStep, int16_t* pDst, int dstStep, ImageSize roiSize);
Status kvriHLSToRGB_32f_C3R(const float* pSrc, int srcStep, float* pDst, int dstStep, ImageSize roiSize);
Status kvriHLSToRGB_32f_AC4R(const float* pSrc, int srcStep, float* pDst, int dstStep, ImageSize roiSize);
Status kvriBGRToHLS_8u_AC4R(const uint8_t* pSrc, int srcStep, uint8_t* pDst, int dstStep, ImageSize roiSize);
Status kvriBGRToHLS_8u_AC4P4R(const uint8_t* pSrc, int srcStep, uint8_t* const pDst[4], int dstStep, ImageSize roiSize);
Status kvriBGRToHLS_8u_AP4C4R(const uint8_t* const pSrc[4], int srcStep, uint8_t* pDst, int dstStep, ImageSize roiSize);
Status kvriBGRToHLS_8u_AP4R(const uint8_t* const pSrc[4], int srcStep, uint8_t* const pDst[4], int dstStep, ImageSize roiSize);
Status kvriBGRToHLS_8u_C3P3R(const uint8_t* pSrc, int srcStep, uint8_t* const pDst[3], int dstStep, ImageSize roiSize);
Status kvriBGRToHLS_8u_P3C3R(const uint8_t* const pSrc[3], int srcStep, uint8_t* pDst, int dstStep, ImageSize roiSize);
Status kvriBGRToHLS_8u_P3R(const uint8_t* const pSrc[3], int srcStep, uint8_t* const pDst[3], int dstStep, ImageSize roiSize);
Status kvriHLSToBGR_8u_AC4P4R(const uint8_t* pSrc, int srcStep, uint8_t* const pDst[4], int dstStep, ImageSize roiSize);
Status kvriHLSToBGR_8u_AP4C4R(const uint8_t* const pSrc[4], int srcStep, uint8_t* pDst, int dstStep, ImageSize roiSize);
Status kvriHLSToBGR_8u_AP4R(const uint8_t* const pSrc[4], int srcStep, uint8_t* const pDst[4], int dstStep, ImageSize roiSize);
Status kvriHLSToBGR_8u_C3P3R(const uint8_t* pSrc, int srcStep, uint8_t* const pDst[3], int dstStep, ImageSize roiSize);
Status kvriHLSToBGR_8u_P3C3R(const uint8_t* const pSrc[3], int srcStep, uint8_t* pDst, int dstStep, ImageSize roiSize);
Status kvriHLSToBGR_8u_P3R(const uint8_t* const pSrc[3], int srcStep, uint8_t* const pDst[3], int dstStep, ImageSize roiSize);

/* LUV (D65) to linear RGB or BGR. 8u codes: L x 2.55, (u + 134) x 255/354,
 * (v + 140) x 255/262; 16u codes the same over 65535 (16s: minus 32768); float
 * values as they are. An L of 0 (below 9e-5 in float) is black. Float results
 * are clamped to 0..1, integer results saturated (also beyond the 32-bit range).
 * The C3R forms of 8u and 32f and the BGR forms use their byte steps unchanged;
 * the others round them down to whole elements. Statuses as above. */
Status kvriLUVToRGB_8u_C3R(const uint8_t* pSrc, int srcStep, uint8_t* pDst, int dstStep, ImageSize roiSize);
Status kvriLUVToRGB_8u_AC4R(const uint8_t* pSrc, int srcStep, uint8_t* pDst, int dstStep, ImageSize roiSize);
Status kvriLUVToRGB_16u_C3R(const uint16_t* pSrc, int srcStep, uint16_t* pDst, int dstStep, ImageSize roiSize);
Status kvriLUVToRGB_16u_AC4R(const uint16_t* pSrc, int srcStep, uint16_t* pDst, int dstStep, ImageSize roiSize);
Status kvriLUVToRGB_16s_C3R(const int16_t* pSrc, int srcStep, int16_t* pDst, int dstStep, ImageSize roiSize);
Status kvriLUVToRGB_16s_AC4R(const int16_t* pSrc, int srcStep, int16_t* pDst, int dstStep, ImageSize roiSize);
Status kvriLUVToRGB_32f_C3R(const float* pSrc, int srcStep, float* pDst, int dstStep, ImageSize roiSize);
Status kvriLUVToRGB_32f_AC4R(const float* pSrc, int srcStep, float* pDst, int dstStep, ImageSize roiSize);
Status kvriLUVToBGR_8u_C3R(const uint8_t* pSrc, int srcStep, uint8_t* pDst, int dstStep, ImageSize roiSize);
Status kvriLUVToBGR_32f_C3R(const float* pSrc, int srcStep, float* pDst, int dstStep, ImageSize roiSize);

#ifdef __cplusplus
}
#endif

#endif

/* ---- colour models: LUV forward and Lab ------------------------------------
 *
 * RGB to CIE L*u*v* and RGB to and from CIE L*a*b*, both D65, on linear RGB (no
 * gamma on either side).
 *
 * LUV codes: 8u L x 2.55, (u + 134) x 255/354, (v + 140) x 255/262; 16u
 * L x 655.35, (u + 134) x 65535/354, (v + 140) x 65535/262 (rounded from + 0.5);
 * 16s the 16u code minus 32768; 32f the values themselves, not clamped. Lab
 * codes: 8u L x 2.55, a + 128, b + 128; the 16u side of the mixed forms
 * L x 65535/100, (a + 128) x 255, (b + 128) x 255; 32f and 64f the values.
 *
 * Cube roots come from a table and a short series (double precision: its own
 * table-driven root), divisions from the processor's reciprocal estimate with
 * one Newton step, so the last float bits, and very rarely an 8-bit code,
 * follow the processor. Pixels at the start of a 16-bit LUV row (blocks of 4)
 * and the last width mod 4 can differ by one code on the same input; every
 * other form gives a pixel the same result wherever it lies in its row.
 * Float inputs outside 0..1 are converted by the same formulas; a value above
 * the cube-root table's range (Y or a normalised X, Y, Z above about 1.0078 for
 * LUV, 1.00002 for Lab) takes an exactly computed cube root. The planar float
 * Lab form limits its normalised X, Y, Z to at most 1. The Lab inverse always
 * cubes, so Lab (0, 128, 128) gives RGB (1, 1, 1) in 8 bits.
 *
 * Statuses: StatusNullPointer if a pointer is null (pSrc, then pDst; planar
 * forms: the step arrays first in the short forms, then the source and
 * destination plane arrays, the source planes, the source steps, the
 * destination planes, the destination steps), then StatusSizeError if the width
 * or height is below 1, else StatusOk. Steps are in bytes and not tested; 16-bit
 * LUV steps are rounded down to a multiple of 2, every float and double row
 * honours its byte step, and rows need no alignment. The four-channel 16-bit
 * LUV forms rewrite the destination's fourth element with the value they have
 * just read; the other AC4R forms do not write it. */
#ifndef KVRCC_MODELS_LUV_LAB_H
#define KVRCC_MODELS_LUV_LAB_H

#include "types.h"

#ifdef __cplusplus
extern "C" {
#endif

/* RGB (or BGR) to LUV */
Status kvriBGRToLUV_8u_C3R(const uint8_t* pSrc, int srcStep, uint8_t* pDst, int dstStep, ImageSize roiSize);
Status kvriRGBToLUV_8u_C3R(const uint8_t* pSrc, int srcStep, uint8_t* pDst, int dstStep, ImageSize roiSize);
Status kvriRGBToLUV_8u_AC4R(const uint8_t* pSrc, int srcStep, uint8_t* pDst, int dstStep, ImageSize roiSize);
Status kvriBGRToLUV_32f_C3R(const float* pSrc, int srcStep, float* pDst, int dstStep, ImageSize roiSize);
Status kvriRGBToLUV_32f_C3R(const float* pSrc, int srcStep, float* pDst, int dstStep, ImageSize roiSize);
Status kvriRGBToLUV_32f_AC4R(const float* pSrc, int srcStep, float* pDst, int dstStep, ImageSize roiSize);
Status kvriRGBToLUV_16u_C3R(const uint16_t* pSrc, int srcStep, uint16_t* pDst, int dstStep, ImageSize roiSize);
Status kvriRGBToLUV_16u_AC4R(const uint16_t* pSrc, int srcStep, uint16_t* pDst, int dstStep, ImageSize roiSize);
Status kvriRGBToLUV_16s_C3R(const int16_t* pSrc, int srcStep, int16_t* pDst, int dstStep, ImageSize roiSize);
Status kvriRGBToLUV_16s_AC4R(const int16_t* pSrc, int srcStep, int16_t* pDst, int dstStep, ImageSize roiSize);

/* RGB (or BGR) to and from Lab, three interleaved channels */
Status kvriBGRToLab_32f_C3R(const float* pSrc, int srcStep, float* pDst, int dstStep, ImageSize roiSize);
Status kvriRGBToLab_32f_C3R(const float* pSrc, int srcStep, float* pDst, int dstStep, ImageSize roiSize);
Status kvriBGRToLab_8u_C3R(const uint8_t* pSrc, int srcStep, uint8_t* pDst, int dstStep, ImageSize roiSize);
Status kvriRGBToLab_8u_C3R(const uint8_t* pSrc, int srcStep, uint8_t* pDst, int dstStep, ImageSize roiSize);
Status kvriBGRToLab_8u16u_C3R(const uint8_t* pSrc, int srcStep, uint16_t* pDst, int dstStep, ImageSize roiSize);
Status kvriLabToBGR_32f_C3R(const float* pSrc, int srcStep, float* pDst, int dstStep, ImageSize roiSize);
Status kvriLabToRGB_32f_C3R(const float* pSrc, int srcStep, float* pDst, int dstStep, ImageSize roiSize);
Status kvriLabToBGR_8u_C3R(const uint8_t* pSrc, int srcStep, uint8_t* pDst, int dstStep, ImageSize roiSize);
Status kvriLabToRGB_8u_C3R(const uint8_t* pSrc, int srcStep, uint8_t* pDst, int dstStep, ImageSize roiSize);
Status kvriLabToBGR_16u8u_C3R(const uint16_t* pSrc, int srcStep, uint8_t* pDst, int dstStep, ImageSize roiSize);

/* Planar RGB to and from planar Lab, float and double; the _L forms take 64-bit
 * steps and sizes (a contiguous Lab-to-RGB image is converted as one run). */
Status kvriRGBToLab_32f_P3R(const float* const pSrc[3], const int srcStep[3], float* const pDst[3], const int dstStep[3],
                            ImageSize roiSize);
Status kvriRGBToLab_32f_P3R_L(const float* const pSrc[3], const int64_t srcStep[3], float* const pDst[3],
                              const int64_t dstStep[3], ImageSize64 roiSize);
Status kvriLabToRGB_32f_P3R(const float* const pSrc[3], const int srcStep[3], float* const pDst[3], const int dstStep[3],
                            ImageSize roiSize);
Status kvriLabToRGB_32f_P3R_L(const float* const pSrc[3], const int64_t srcStep[3], float* const pDst[3],
                              const int64_t dstStep[3], ImageSize64 roiSize);
Status kvriRGBToLab_64f_P3R(const double* const pSrc[3], const int srcStep[3], double* const pDst[3],
                            const int dstStep[3], ImageSize roiSize);
Status kvriRGBToLab_64f_P3R_L(const double* const pSrc[3], const int64_t srcStep[3], double* const pDst[3],
                              const int64_t dstStep[3], ImageSize64 roiSize);
Status kvriLabToRGB_64f_P3R(const double* const pSrc[3], const int srcStep[3], double* const pDst[3],
                            const int dstStep[3], ImageSize roiSize);
Status kvriLabToRGB_64f_P3R_L(const double* const pSrc[3], const int64_t srcStep[3], double* const pDst[3],
                              const int64_t dstStep[3], ImageSize64 roiSize);

#ifdef __cplusplus
}
#endif

#endif
