/* Converts a generated RGB image to full-range YUV 4:2:0 and back, and prints
 * the PSNR of the round trip. */
#include <kvrcc.h>

#include <math.h>
#include <stdio.h>
#include <stdlib.h>

/* Fills an RGB buffer with a test pattern, converts it to three planes and back through the
   library, then compares the two RGB buffers byte by byte. Both conversions share the same planes,
   steps and size, and either one failing ends the program with status 1. */
int main(void) {
    const int w = 640, h = 480;
    uint8_t* rgb = malloc((size_t)w * h * 3);
    uint8_t* back = malloc((size_t)w * h * 3);
    uint8_t* y = malloc((size_t)w * h);
    /* One chroma sample covers 2 x 2 pixels, so this plane is 320 x 240; w and h must stay even. */
    uint8_t* u = malloc((size_t)(w / 2) * (h / 2));
    uint8_t* v = malloc((size_t)(w / 2) * (h / 2));
    if (!rgb || !back || !y || !u || !v) return 1;

    /* A smooth colour field with a few sharp edges. */
    for (int j = 0; j < h; ++j)
        for (int i = 0; i < w; ++i) {
            uint8_t* p = rgb + ((size_t)j * w + i) * 3;
            p[0] = (uint8_t)(i * 255 / (w - 1));
            p[1] = (uint8_t)(j * 255 / (h - 1));
            /* Blue alternates in 40-pixel squares: i = 40, j = 0 gives 200, i = 40, j = 40 gives
               60. */
            p[2] = (uint8_t)(((i / 40 + j / 40) & 1) ? 200 : 60);
        }

    uint8_t* planes[3] = {y, u, v};
    const int steps[3] = {w, w / 2, w / 2};
    const ImageSize roi = {w, h};
    Status st = kvriRGBToYUV420_8u_C3P3R(rgb, 3 * w, planes, steps, roi);
    if (st != StatusOk) {
        fprintf(stderr, "RGB to YUV 4:2:0 failed: %d\n", st);
        return 1;
    }
    /* C does not implicitly convert uint8_t** to a pointer to const uint8_t* elements, hence a
       second array. */
    const uint8_t* cplanes[3] = {y, u, v};
    st = kvriYUV420ToRGB_8u_P3C3R(cplanes, steps, back, 3 * w, roi);
    if (st != StatusOk) {
        fprintf(stderr, "YUV 4:2:0 to RGB failed: %d\n", st);
        return 1;
    }

    double se = 0;
    for (size_t k = 0; k < (size_t)w * h * 3; ++k) {
        const double d = (double)rgb[k] - (double)back[k];
        se += d * d;
    }
    const double mse = se / ((double)w * h * 3);
    /* A zero mse would divide by zero, so identical images print 99. */
    printf("%dx%d RGB -> YUV 4:2:0 -> RGB: PSNR %.2f dB\n", w, h, mse > 0 ? 10 * log10(255.0 * 255.0 / mse) : 99.0);
    free(rgb);
    free(back);
    free(y);
    free(u);
    free(v);
    return 0;
}
