// Internals of the copy and fill primitives: the non-temporal decisions and the
// engines, parameterised by the cache-size query so that each decision can be
// exercised on its own.
#pragma once

#include "frame/base.h"
#include "frame/streaming.h"

namespace kvr {

// Size in bytes of the largest cache, or -1 when it cannot be determined.
using CacheQuery = int64_t (*)();
// The fill asks the core library (CoreCacheQuery: a status, 0 on success, and a size).

// ---- 8-bit plane copy ----
// Whether a plane copy of `area` bytes in runs of `run` bytes streams its stores.
bool plane_copy_streams(int64_t run, int64_t area, CacheQuery cache);
void copy_plane(const uint8_t* src, int srcStep, uint8_t* dst, int dstStep, int width, int height, CacheQuery cache);
// The 64-bit plane copy, row by row, each row in pieces of at most kCopyPiece bytes
// handed to `copy(src, dst, len)`; returns the status of the last row.
inline constexpr int64_t kCopyPiece = int64_t(1) << 30;
template <class Copy>
Status copy_rows_in_pieces(const uint8_t* src, int64_t srcStep, uint8_t* dst, int64_t dstStep, int64_t width,
                           int64_t height, Copy&& copy) {
    Status st = StatusOk;
    for (int64_t r = 0; r < height; ++r) {
        const uint8_t* s = src + r * srcStep;
        uint8_t* d = dst + r * dstStep;
        if (width <= kCopyPiece) {
            st = copy(s, d, int(width));
            continue;
        }
        st = StatusOk;
        for (int64_t done = 0; done < width;) {
            const int64_t piece = width - done < kCopyPiece ? width - done : kCopyPiece;
            const Status ps = copy(s + done, d + done, int(piece));
            if (ps < 0) st = ps;
            done += piece;
        }
    }
    return st;
}

// ---- 8-bit plane fill ----
// Whether a fill of `area` bytes streams its stores; calls `query` only when the
// area is above the threshold.
bool plane_fill_streams(int64_t area, CoreCacheQuery query);
// How the fill walks a region: `runs` runs of `length` bytes, `dstStep` apart. Rows
// merge into one run only when the region is contiguous and its size fits the
// 32-bit run length of the row kernel.
struct FillRuns {
    int64_t runs;
    uint32_t length;
};
FillRuns fill_runs(int width, int dstStep, int height);
void fill_plane(uint8_t value, uint8_t* dst, int dstStep, int width, int height, CoreCacheQuery query);

// ---- Vector engines ----
// Byte copy of n >= 1 bytes (the two vectors must not overlap).
uint8_t* copy_bytes(const uint8_t* src, uint8_t* dst, int n, CacheQuery cache);
// Which path the byte copy takes for n bytes at these addresses.
enum class CopyPath { Short, Aligned, Unaligned, Streaming };
CopyPath copy_bytes_path(const void* src, const void* dst, int n, CacheQuery cache);

// Fill of n elements of `Size` bytes (2, 4, 8 or 16) with the pattern at `pattern`.
template <int Size>
void fill_elements(const void* pattern, void* dst, uint32_t n, CacheQuery cache);

// The 32-bit element copies: 4 * len bytes handed to `copy(src, dst, bytes)` in
// pieces of kWordPieceBytes while more than 0x1FFFFFFF elements remain, so every
// byte count fits 31 bits.
inline constexpr int kWordPieceBytes = 0x7FFFFFE0;
template <class Copy>
void copy_words_in_pieces(const uint8_t* src, uint8_t* dst, int len, Copy&& copy) {
    int64_t left = len;
    for (; left > 0x1FFFFFFF; left -= kWordPieceBytes / 4, src += kWordPieceBytes, dst += kWordPieceBytes)
        copy(src, dst, kWordPieceBytes);
    copy(src, dst, int(left * 4));
}

// The cache queries of the plane copy, the vector copy and the vector fills, each
// over its own copy of the descriptor table.
int64_t cache_of_copy();
int64_t cache_of_vector_copy();
int64_t cache_of_vector_fill();

}  // namespace kvr
