/* kvrcc: Bayer demosaicing.
 *
 * A single-channel Bayer mosaic (one 8- or 16-bit sample per pixel) becomes a
 * colour image. src points at the mosaic's pixel (0, 0) and srcSize is the whole
 * mosaic; region (x, y, width, height) names the pixels to produce, in image
 * coordinates, and dst points at the output pixel of image pixel (x, y). grid is
 * the colour of the 2x2 cell at image pixel (0, 0). Steps are in bytes, signed.
 *
 * The image frame is the band of two pixels along every edge (rows 0, 1, H-2,
 * H-1 and columns 0, 1, W-2, W-1); the rest is the interior.
 *
 * Regions: a region reaching past the right or bottom edge is cut to the image
 * and the output beyond it is left untouched; a negative x or y gives
 * StatusSizeError; a region that is empty after the cut returns StatusOk with
 * nothing written. */
#ifndef KVRCC_DEMOSAIC_H
#define KVRCC_DEMOSAIC_H

#include "types.h"

#ifdef __cplusplus
extern "C" {
#endif

/* Bilinear demosaicing to R, G, B (three elements per pixel, in that order).
 * Interior: red and blue bilinear; green at a red or blue site is the mean of the
 * two green neighbours along the direction (horizontal or vertical) in which the
 * same-colour samples two pixels away differ less, and the mean of all four when
 * both differ equally. Frame: bilinear interpolation on the image mirrored across
 * each edge (without repeating the edge sample), green at red and blue sites the
 * mean of four. Means round halves up.
 * Checks, in order: StatusNullPointer (src, dst), StatusSizeError (W or H below
 * 2), StatusBadArgument (grid outside 0..3), then the region rules above. The
 * 16-bit form takes byte steps and uses them rounded down to whole elements. */
Status kvriCFAToRGB_8u_C1C3R(const uint8_t* src, ImageRect region, ImageSize srcSize, int srcStep, uint8_t* dst,
                             int dstStep, BayerGrid grid);
Status kvriCFAToRGB_16u_C1C3R(const uint16_t* src, ImageRect region, ImageSize srcSize, int srcStep, uint16_t* dst,
                              int dstStep, BayerGrid grid);

/* VNG (variable number of gradients) demosaicing to B, G, R and a fourth channel.
 * Every interior pixel of the region is interpolated from its 5x5 neighbourhood;
 * colour differences are divided in single precision and rounded in the caller's
 * current rounding mode. scale points at three factors for blue, green and red,
 * in this order, applied last (null: 1.0 each); a scaled value saturates to the
 * element range, a NaN product stores 0. The fourth channel of interior pixels is
 * left as it was; every frame pixel of the region receives the whole pixel (fourth
 * channel included) of the nearest interior pixel.
 * Checks, in order: StatusNullPointer (src, then dst), StatusSizeTooLarge (region
 * width, height, then W, H above 2^31 - 1), StatusSizeError (W, then H below 5),
 * StatusBadArgument (grid outside 0..3), StatusOk at once for a region width or
 * height below 1; then the region rules above, and StatusSizeError, with nothing
 * written, for a cut region that holds no interior pixel. */
Status kvriCFAToBGRA_VNG_8u_C1C4R_L(const uint8_t* src, ImageSize64 srcSize, int64_t srcStep, const float* scale,
                                    uint8_t* dst, ImageRect64 region, int64_t dstStep, BayerGrid grid);
Status kvriCFAToBGRA_VNG_16u_C1C4R_L(const uint16_t* src, ImageSize64 srcSize, int64_t srcStep, const float* scale,
                                     uint16_t* dst, ImageRect64 region, int64_t dstStep, BayerGrid grid);

#ifdef __cplusplus
}
#endif

/* ---- AHD (adaptive homogeneity-directed) demosaicing, 16-bit ----
 *
 * kvriDemosaicAHD_16u_C1C3R writes R, G, B (three 16-bit samples, 6 bytes per
 * pixel) for the region roi of a W x H mosaic. pSrc is the mosaic's pixel (0, 0);
 * pDst is the output pixel of the first pixel of the clipped region, and image
 * pixel (X, Y) of it goes to pDst + (Y - y) * dstStep + 6 * (X - x) bytes. Steps
 * are in bytes and signed; no pointer or step needs any alignment.
 *
 * For every pixel two candidates are built, green interpolated along the row and
 * along the column (clamped between its two green neighbours; red and blue from
 * colour differences, saturated to 0..65535); a 3x3 vote of a homogeneity map
 * measured in integer luma and chroma chooses one. A zero vote repeats the last
 * non-zero vote of the same row of the same part of the region, horizontal before
 * the first. The region is cut into an interior (five pixels inside every edge,
 * starting on a red site, even sizes) and up to four strips; the strips read past
 * the image edge through indices reflected at the edge (again until inside, for
 * images 5 pixels wide or high). Where a row is split between two parts, the
 * right-hand part starts its zero-vote rule afresh.
 *
 * Clipping: a negative roi x or y moves the region to the image edge without
 * shortening it (the width and height are kept, then cut at the right and bottom
 * edges); a region empty after this returns StatusOk with nothing written.
 *
 * Work buffer: 30 rows of tmpBufStep bytes at pTmpBuf, for a clipped region w
 * pixels wide tmpBufStep >= 2 * (w + 6) (an odd step acts as the even one below
 * it) and at least 29 * tmpBufStep + 2 * (w + 6) bytes in all. Its content on
 * entry does not matter and it is scratch on return.
 *
 * Checks, in order: StatusNullPointer (pSrc, pDst or pTmpBuf null), StatusSizeError
 * (W or H below 5), StatusBadArgument (grid outside 0..3); StatusOk with nothing
 * written for an empty clipped region; StatusStepError for tmpBufStep below
 * 2 * (w + 6). srcStep must address H rows of W samples (it may be negative). */
#ifdef __cplusplus
extern "C" {
#endif

Status kvriDemosaicAHD_16u_C1C3R(const uint16_t* pSrc, ImageRect roi, ImageSize srcSize, int srcStep,
                                 uint16_t* pDst, int dstStep, BayerGrid grid, uint16_t* pTmpBuf, int tmpBufStep);

#ifdef __cplusplus
}
#endif

/* ---- AHD (adaptive homogeneity-directed) demosaicing, 8-bit ----
 *
 * kvriDemosaicAHD_8u_C1C3R writes R, G, B (3 bytes per pixel) for the region roi
 * of a W x H mosaic of one byte per sample. pSrc is the mosaic's pixel (0, 0);
 * pDst is the output pixel of the first pixel of the clipped region, and image
 * pixel (X, Y) of it goes to pDst + (Y - y) * dstStep + 3 * (X - x). Steps are in
 * bytes and signed; no pointer or step needs any alignment.
 *
 * For every pixel two candidates are built, green interpolated along the row and
 * along the column (clamped between its two green neighbours; red and blue from
 * colour differences, saturated to 0..255); a 3x3 vote of a homogeneity map
 * measured in integer luma and chroma chooses one. A zero vote repeats the last
 * non-zero vote of the same row of the same part of the region, horizontal before
 * the first. The region is cut into an interior (five pixels inside every edge,
 * starting on a red site, even sizes) and up to four strips (top, bottom, left,
 * right); the strips read past the image edge through indices mirrored at the
 * edge (again until inside, for images 5 pixels wide or high). Where a row is
 * split between two parts, the right-hand part starts its zero-vote rule afresh.
 *
 * Clipping: a negative roi x or y moves the region to the image edge without
 * shortening it (the width and height are kept, then cut at the right and bottom
 * edges); a region empty after this returns StatusOk with nothing written.
 *
 * Work buffer: 30 rows of tmpBufStep bytes at pTmpBuf; for a clipped region w
 * pixels wide tmpBufStep >= w + 6 and at least 29 * tmpBufStep + w + 2 bytes in
 * all. Its content on entry does not matter and it is scratch on return.
 *
 * Checks, in order: StatusNullPointer (pSrc or pDst null), StatusSizeError (W or
 * H below 5), StatusBadArgument (grid outside 0..3); StatusOk with nothing written
 * for an empty clipped region (pTmpBuf is then not used and may be null);
 * StatusNullPointer for a null pTmpBuf, StatusStepError for tmpBufStep below
 * w + 6. srcStep must address H rows of W samples (it may be negative). */
#ifdef __cplusplus
extern "C" {
#endif

Status kvriDemosaicAHD_8u_C1C3R(const uint8_t* pSrc, ImageRect roi, ImageSize srcSize, int srcStep,
                                uint8_t* pDst, int dstStep, BayerGrid grid, uint8_t* pTmpBuf, int tmpBufStep);

#ifdef __cplusplus
}
#endif

#endif
