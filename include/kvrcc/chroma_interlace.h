/* kvrcc: Interlaced, deinterlacing, interpolated and 16:2:0 chroma conversions.
 *
 * All samples are unsigned bytes. Planar sides are a plane-pointer array and an
 * array of one row step per plane; every pointer, plane pointer and step array
 * must be non-null (StatusNullPointer otherwise). Steps are signed byte
 * distances and are used as given, negative steps included. */
#ifndef KVRCC_CHROMA_INTERLACE_H
#define KVRCC_CHROMA_INTERLACE_H

#include "types.h"

#ifdef __cplusplus
extern "C" {
#endif

/* ---- Interlaced 4:2:2 <-> 4:2:0 ----------------------------------------------
 * The top field (even rows) and the bottom field (odd rows) are re-sampled
 * separately; luma is copied. The working size is the width rounded down to even
 * and the height rounded down to a multiple of 4; minimum 2 x 4 (StatusSizeError).
 * When the width is odd or the height is not a multiple of 4 the working part is
 * converted, the remaining column and rows of every plane are left as they were,
 * and WarningOddSize is returned.
 *   4:2:2 -> 4:2:0, chroma row 2k  = (3 S[4k]   +   S[4k+2] + 2) >> 2
 *                   chroma row 2k+1 = (  S[4k+1] + 3 S[4k+3] + 2) >> 2
 *   4:2:0 -> 4:2:2, rows 0, 1 and the last two rows repeat the field's first and
 *   last chroma rows; between them each field is interpolated in eighths:
 *   top (5,3), (1,7); bottom (7,1), (3,5), rounded (+4) and shifted by 3. */
Status kvriCbYCr422ToYCbCr420_Interlace_8u_C2P3R(const uint8_t* pSrc, int srcStep, uint8_t* const pDst[3],
                                                 const int dstStep[3], ImageSize roiSize);
Status kvriYCbCr422To420_Interlace_8u_P3R(const uint8_t* const pSrc[3], const int srcStep[3], uint8_t* const pDst[3],
                                          const int dstStep[3], ImageSize roiSize);
Status kvriYCbCr420To422_Interlace_8u_P3R(const uint8_t* const pSrc[3], const int srcStep[3], uint8_t* const pDst[3],
                                          const int dstStep[3], ImageSize roiSize);
Status kvriYCbCr420ToCbYCr422_Interlace_8u_P3C2R(const uint8_t* const pSrc[3], const int srcStep[3], uint8_t* pDst,
                                                 int dstStep, ImageSize roiSize);

/* ---- Deinterlacing semi-planar 4:2:0 (luma plane, interleaved Cb,Cr plane) --------
 * Luma is filtered vertically 1,2,1 (3,1 and 1,3 on the first and last frame rows);
 * each output chroma row is the mean of two neighbouring source chroma rows. The
 * working size is the width and height rounded down to even; minimum 2 x 2.
 *
 * sliceCode: SliceTop (1), SliceMiddle (4), SliceBottom (16), or any code with
 * all three of those bits set (21, 23, 31, -1, ...) for the whole frame. Any other code returns StatusBadArgument and
 * writes nothing. A tall frame may be converted as a top slice, middle slices and a bottom slice, each call with
 * pointers at the slice's own first row and its own height; each call reads the rows its filters need around it in the
 * caller's frame and finishes the rows the call before it left open, so the sequence writes every row once. Relative to
 * the pointers of a call of working height H: top:    writes luma rows 0..H-3 (H = 2: row 0; packed: rows 0 and 1
 * always), chroma rows 0..H/2-2; reads luma 0..H-2 (packed H = 2: 0..2) and chroma 0..H/2-1; middle: writes luma rows
 * -2..H-3, chroma rows -1..H/2-2; reads luma -3..H-2, chroma -1..H/2-1; bottom: writes luma rows -2..H-1, chroma rows
 * -1..H/2-1; reads luma -3..H-1, chroma -1..H/2-1; whole:  writes and reads rows 0..H-1 (chroma 0..H/2-1). Wide blocks
 * of columns use rounding-up pair averages rather than the exact filters, so results may differ by a unit between
 * kernels. The planar form also has a path for aligned images (width rounded down to a multiple of 64, height a
 * multiple of 16, the source luma step a multiple of 16, the source chroma step
 * and every destination step multiples of 32, and the destination plane pointers
 * and both source pointers 16-byte aligned) whose slice calls use the averaging
 * forms on every column; the bytes a planar slice call writes therefore depend on
 * the alignment of its pointers and steps. The whole-frame call is the same on
 * both paths. */
enum { SliceTop = 1, SliceMiddle = 4, SliceBottom = 16 };

/* Packed destination Y0, Cb, Y1, Cr. */
Status kvriYCbCr420ToYCbCr422_Filter_8u_P2C2R(const uint8_t* pSrcY, int srcYStep, const uint8_t* pSrcCbCr,
                                              int srcCbCrStep, uint8_t* pDst, int dstStep, ImageSize roiSize,
                                              int sliceCode);
/* Planar 4:2:0 destination: plane 1 receives the first byte of each source chroma
 * pair (Cb) and plane 2 the second (Cr). Tests, in order: source pointers and the
 * destination arrays (StatusNullPointer), width and height of at least 1
 * (StatusSizeError), the destination plane pointers (StatusNullPointer), width and
 * height of at least 2 (StatusSizeError). */
Status kvriYCbCr420ToYCrCb420_Filter_8u_P2P3R(const uint8_t* pSrcY, int srcYStep, const uint8_t* pSrcCbCr,
                                              int srcCbCrStep, uint8_t* const pDst[3], const int dstStep[3],
                                              ImageSize roiSize, int sliceCode);

/* ---- 4:2:0 -> planar 4:2:2 with interpolated chroma rows ----------------------
 * Even chroma rows copy the source rows; odd rows take the four-tap filter
 * (-1, 9, 9, -1) / 16 rounded, with the source rows clamped at the top and the
 * bottom, saturated to 0..255. Luma is copied. Working size: width rounded down to
 * even, height rounded down to a multiple of 8; minimum 2 x 8. The destination is
 * always planar Y, Cb, Cr. */
Status kvriYCbCr420ToYCbCr422_Filter_8u_P2P3R(const uint8_t* pSrcY, int srcYStep, const uint8_t* pSrcCbCr,
                                              int srcCbCrStep, uint8_t* const pDst[3], const int dstStep[3],
                                              ImageSize roiSize);
Status kvriYCbCr420ToYCbCr422_Filter_8u_P3R(const uint8_t* const pSrc[3], const int srcStep[3], uint8_t* const pDst[3],
                                            const int dstStep[3], ImageSize roiSize);
/* Source planes Y, Cr, Cb. */
Status kvriYCrCb420ToYCbCr422_Filter_8u_P3R(const uint8_t* const pSrc[3], const int srcStep[3], uint8_t* const pDst[3],
                                            const int dstStep[3], ImageSize roiSize);

/* ---- Planar 16:2:0 and 4:1:1 <-> 4:2:0 -------------------------------------------
 * 16:2:0 has one chroma sample per 4 x 4 pixels. Sizes are not rounded: the width
 * and height must be multiples of 4 of at least 4 (for 4:2:0 -> 4:1:1 the height
 * must be even and at least 2), else StatusSizeError. Luma is copied; chroma is
 * interpolated with pair averages (rounding up on the wide column blocks, down on
 * the last columns) or decimated. */
Status kvriYCbCr1620To420_8u_P3R(const uint8_t* const pSrc[3], const int srcStep[3], uint8_t* const pDst[3],
                                 const int dstStep[3], ImageSize roiSize);
Status kvriYCbCr411To420_8u_P3R(const uint8_t* const pSrc[3], const int srcStep[3], uint8_t* const pDst[3],
                                const int dstStep[3], ImageSize roiSize);
Status kvriYCbCr420To1620_8u_P3R(const uint8_t* const pSrc[3], const int srcStep[3], uint8_t* const pDst[3],
                                 const int dstStep[3], ImageSize roiSize);
Status kvriYCbCr420To411_8u_P3R(const uint8_t* const pSrc[3], const int srcStep[3], uint8_t* const pDst[3],
                                const int dstStep[3], ImageSize roiSize);

#ifdef __cplusplus
}
#endif

#endif
