// LibRaw's AHD demosaic as a peer for quality and speed comparisons: a 16-bit
// Bayer mosaic is loaded as a synthetic raw frame, and the interpolation step
// alone runs on it (no black level, white balance, colour matrix or gamma).
#pragma once

#ifdef KVRCC_HAVE_LIBRAW
#include <libraw/libraw.h>

#include <cstdint>
#include <cstring>
#include <vector>

namespace mdm {

class LibRawAhd : public LibRaw {
public:
    // Prepares a W x H mosaic whose pixel (0, 0) has BayerGrid `grid` (0 BGGR,
    // 1 RGGB, 2 GBRG, 3 GRBG). False when LibRaw refuses the frame.
    bool load(const uint16_t* mosaic, int W, int H, int grid) {
        static const unsigned char kPattern[4] = {LIBRAW_OPENBAYER_BGGR, LIBRAW_OPENBAYER_RGGB,
                                                  LIBRAW_OPENBAYER_GBRG, LIBRAW_OPENBAYER_GRBG};
        // site colours of the cell (0 red, 1 green, 2 blue), row by row
        static const int kCell[4][4] = {{2, 1, 1, 0}, {0, 1, 1, 2}, {1, 2, 0, 1}, {1, 0, 2, 1}};
        raw_.assign(mosaic, mosaic + size_t(W) * size_t(H));
        W_ = W, H_ = H;
        if (open_bayer(reinterpret_cast<unsigned char*>(raw_.data()), unsigned(raw_.size() * 2), ushort(W),
                       ushort(H), 0, 0, 0, 0, 0, kPattern[grid], 0, 0, 0) != LIBRAW_SUCCESS)
            return false;
        if (unpack() != LIBRAW_SUCCESS || raw2image_ex(0) != LIBRAW_SUCCESS) return false;
        if (imgdata.sizes.iwidth != W || imgdata.sizes.iheight != H || imgdata.sizes.width != W ||
            imgdata.sizes.height != H)
            return false;
        const int* c = kCell[grid];
        imgdata.idata.filters = 0x01010101u * unsigned(c[0] | c[1] << 2 | c[2] << 4 | c[3] << 6);
        imgdata.idata.colors = 3;
        start_.assign(size_t(W) * size_t(H) * 4, 0);
        for (int r = 0; r < H; ++r)
            for (int x = 0; x < W; ++x) start_[(size_t(r) * W + x) * 4 + size_t(c[2 * (r & 1) + (x & 1)])] = mosaic[size_t(r) * W + x];
        return true;
    }
    // One demosaic of the loaded mosaic.
    void run() {
        std::memcpy(imgdata.image, start_.data(), start_.size() * 2);
        ahd_interpolate();
    }
    // R, G, B of pixel (x, y) after run().
    const ushort* pixel(int x, int y) const { return imgdata.image[size_t(y) * W_ + x]; }

private:
    std::vector<uint16_t> raw_, start_;
    int W_ = 0, H_ = 0;
};

}  // namespace mdm
#endif
