// The model frame shared by every colour-model export: the status table, the
// conversion of byte steps to element steps, zero steps.
#include "runner.h"

#include "models/model_frame.h"

#include <vector>

namespace {

// Hides the element type so that 8-bit, 16-bit and float exports fit in one list. The callable
// takes flags rather than pointers, because only the typed wrapper can form a pointer of the right
// type, and it takes the destination as plain bytes so a caller can check them without knowing the
// type.
struct AnyExport {
    const char* name;
    std::function<Status(bool nullSrc, bool nullDst, ImageSize roi, std::vector<uint8_t>& dst)> call;
};

// Binds a typed export to the common call. The lambda copies the function pointer, but the name is
// kept as a bare pointer, so it has to outlive the result, as the macro's string literals do.
template <class T>
AnyExport any(const char* name, tdl::Export<T> fn) {
    return {name, [fn](bool ns, bool nd, ImageSize roi, std::vector<uint8_t>& dst) {
                // One zeroed source per element type. With a step of 64 elements, a 2x2 ROI of
                // four channels ends at element 64 + 8 = 72, well inside the 256.
                static const T src[256] = {};
                // The steps are whole multiples of the element size, so step rounding plays no
                // part here. The float case reaches furthest into the destination: 256 + 2 * 4 * 4
                // = 288 bytes of the caller's 1024.
                return fn(ns ? nullptr : src, 64 * int(sizeof(T)), nd ? nullptr : reinterpret_cast<T*>(dst.data()),
                          64 * int(sizeof(T)), roi);
            }};
}

// The label leaves out the q4_ prefix, while the function called has it. T is spelled out since it
// fixes both the pointer types and the byte steps of the wrapper.
#define KVRT_EXPORT(T, n) any<T>(#n, q4_##n)
const std::vector<AnyExport>& all_exports() {
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid and no order of static initialisation matters.
    static const std::vector<AnyExport> v = {
        KVRT_EXPORT(uint8_t, kvriRGBToXYZ_8u_C3R),   KVRT_EXPORT(uint8_t, kvriRGBToXYZ_8u_AC4R),
        KVRT_EXPORT(uint16_t, kvriRGBToXYZ_16u_C3R), KVRT_EXPORT(uint16_t, kvriRGBToXYZ_16u_AC4R),
        KVRT_EXPORT(int16_t, kvriRGBToXYZ_16s_C3R),  KVRT_EXPORT(int16_t, kvriRGBToXYZ_16s_AC4R),
        KVRT_EXPORT(float, kvriRGBToXYZ_32f_C3R),    KVRT_EXPORT(float, kvriRGBToXYZ_32f_AC4R),
        KVRT_EXPORT(uint8_t, kvriXYZToRGB_8u_C3R),   KVRT_EXPORT(uint8_t, kvriXYZToRGB_8u_AC4R),
        KVRT_EXPORT(uint16_t, kvriXYZToRGB_16u_C3R), KVRT_EXPORT(uint16_t, kvriXYZToRGB_16u_AC4R),
        KVRT_EXPORT(int16_t, kvriXYZToRGB_16s_C3R),  KVRT_EXPORT(int16_t, kvriXYZToRGB_16s_AC4R),
        KVRT_EXPORT(float, kvriXYZToRGB_32f_C3R),    KVRT_EXPORT(float, kvriXYZToRGB_32f_AC4R),
        KVRT_EXPORT(uint8_t, kvriRGBToYCC_8u_C3R),   KVRT_EXPORT(uint8_t, kvriRGBToYCC_8u_AC4R),
        KVRT_EXPORT(uint16_t, kvriRGBToYCC_16u_C3R), KVRT_EXPORT(uint16_t, kvriRGBToYCC_16u_AC4R),
        KVRT_EXPORT(int16_t, kvriRGBToYCC_16s_C3R),  KVRT_EXPORT(int16_t, kvriRGBToYCC_16s_AC4R),
        KVRT_EXPORT(float, kvriRGBToYCC_32f_C3R),    KVRT_EXPORT(float, kvriRGBToYCC_32f_AC4R),
        KVRT_EXPORT(uint8_t, kvriYCCToRGB_8u_C3R),   KVRT_EXPORT(uint8_t, kvriYCCToRGB_8u_AC4R),
        KVRT_EXPORT(uint16_t, kvriYCCToRGB_16u_C3R), KVRT_EXPORT(uint16_t, kvriYCCToRGB_16u_AC4R),
        KVRT_EXPORT(int16_t, kvriYCCToRGB_16s_C3R),  KVRT_EXPORT(int16_t, kvriYCCToRGB_16s_AC4R),
        KVRT_EXPORT(float, kvriYCCToRGB_32f_C3R),    KVRT_EXPORT(float, kvriYCCToRGB_32f_AC4R),
        KVRT_EXPORT(uint8_t, kvriRGBToHSV_8u_C3R),   KVRT_EXPORT(uint8_t, kvriRGBToHSV_8u_AC4R),
        KVRT_EXPORT(uint16_t, kvriRGBToHSV_16u_C3R), KVRT_EXPORT(uint16_t, kvriRGBToHSV_16u_AC4R),
        KVRT_EXPORT(uint8_t, kvriHSVToRGB_8u_C3R),   KVRT_EXPORT(uint8_t, kvriHSVToRGB_8u_AC4R),
        KVRT_EXPORT(uint16_t, kvriHSVToRGB_16u_C3R), KVRT_EXPORT(uint16_t, kvriHSVToRGB_16u_AC4R),
    };
    return v;
}
#undef KVRT_EXPORT

// Null pointers (source first, then destination) before sizes; width before
// height; nothing written on a failure. Every export of the frame.
TEST(ModelFrame, StatusTable) {
    struct Row {
        const char* what;
        bool nullSrc, nullDst;
        ImageSize roi;
        Status want;
    };
    // The rows that pair a null pointer with a bad size pin the order of the checks: either fault
    // alone has its own status, and the pointer's must win.
    const Row rows[] = {
        {"ok", false, false, {2, 2}, StatusOk},
        {"null src", true, false, {2, 2}, StatusNullPointer},
        {"null dst", false, true, {2, 2}, StatusNullPointer},
        {"both null", true, true, {2, 2}, StatusNullPointer},
        {"null src, width 0", true, false, {0, 2}, StatusNullPointer},
        {"null dst, height -1", false, true, {2, -1}, StatusNullPointer},
        {"width 0", false, false, {0, 2}, StatusSizeError},
        {"height 0", false, false, {2, 0}, StatusSizeError},
        {"width -5", false, false, {-5, 3}, StatusSizeError},
        {"height -5", false, false, {3, -5}, StatusSizeError},
        {"both 0", false, false, {0, 0}, StatusSizeError},
    };
    for (const AnyExport& e : all_exports()) {
        for (const Row& r : rows) {
            // A fresh buffer for every row, as the successful call writes into its own and would
            // otherwise spoil the byte count of the failures after it.
            std::vector<uint8_t> dst(1024, 0xA5);
            EXPECT_EQ(e.call(r.nullSrc, r.nullDst, r.roi, dst), r.want) << e.name << ": " << r.what;
            if (r.want != StatusOk) {
                EXPECT_EQ(std::count(dst.begin(), dst.end(), 0xA5), 1024) << e.name << ": " << r.what << " wrote";
            }
        }
    }
}

// Byte steps become element steps rounded toward minus infinity: a 16-bit step
// of 7 bytes addresses rows 6 bytes apart, -7 addresses them 8 bytes apart; a
// float step of 13 bytes addresses rows 12 bytes apart. A step of 0 converts the
// same row again.
TEST(ModelFrame, StepsInElements) {
    EXPECT_EQ((kvr::models::row_step<uint16_t>(7)), 6);
    EXPECT_EQ((kvr::models::row_step<uint16_t>(-7)), -8);
    EXPECT_EQ((kvr::models::row_step<float>(13)), 12);
    // -13 / 4 is -3.25, which rounds down to -4 elements or -16 bytes; integer division would cut
    // it to -3 and give -12.
    EXPECT_EQ((kvr::models::row_step<float>(-13)), -16);
    EXPECT_EQ((kvr::models::row_step<uint8_t>(-7)), -7);
    // With the unit set to bytes the step passes through unrounded. The inner parentheses keep the
    // comma between the template arguments from splitting the macro's arguments.
    EXPECT_EQ((kvr::models::row_step<float, kvr::models::StepUnit::Bytes>(13)), 13);

    // 16-bit, one pixel per row, 3 rows with a step of 7 bytes: row r at 6r bytes.
    {
        alignas(16) uint16_t src[16], dst[16];
        // Every source element differs, so a row read from a wrong offset gives other values; the
        // fill marks elements that no row may touch.
        for (int i = 0; i < 16; ++i) src[i] = uint16_t(1000 * i), dst[i] = 0xBEEF;
        ASSERT_EQ(q4_kvriRGBToXYZ_16u_C3R(src, 7, dst, 7, ImageSize{1, 3}), StatusOk);
        for (int r = 0; r < 3; ++r) {
            uint16_t row[3];
            // The expected row comes from the same export run on that row alone, so this checks
            // addressing and not colour arithmetic.
            ASSERT_EQ(q4_kvriRGBToXYZ_16u_C3R(src + 3 * r, 6, row, 6, ImageSize{1, 1}), StatusOk);
            for (int c = 0; c < 3; ++c) EXPECT_EQ(dst[3 * r + c], row[c]) << "row " << r;
        }
        // Rows start at elements 0, 3 and 6 and end at 8. A step rounded up to 8 bytes would put
        // the last row at 8 to 10 and overwrite this element.
        EXPECT_EQ(dst[9], 0xBEEF);
    }
    // Negative odd step: rows 8 bytes (4 elements) apart going down from the base.
    {
        alignas(16) uint16_t src[16], dst[16];
        for (int i = 0; i < 16; ++i) src[i] = uint16_t(3000 * i), dst[i] = 0xBEEF;
        // The base is element 8 so that the rows at 8, 4 and 0 all stay inside the arrays.
        ASSERT_EQ(q4_kvriXYZToRGB_16u_C3R(src + 8, -7, dst + 8, -7, ImageSize{1, 3}), StatusOk);
        for (int r = 0; r < 3; ++r) {
            uint16_t row[3];
            ASSERT_EQ(q4_kvriXYZToRGB_16u_C3R(src + 8 - 4 * r, 6, row, 6, ImageSize{1, 1}), StatusOk);
            for (int c = 0; c < 3; ++c) EXPECT_EQ(dst[8 - 4 * r + c], row[c]) << "row " << r;
            // Each row fills three of its four elements. Cutting -3.5 to -3 would place the second
            // row at 5 to 7 and overwrite the gap at 7.
            EXPECT_EQ(dst[8 - 4 * r + 3], 0xBEEF);
        }
    }
    // Float rows at an odd address with a step of 13 bytes: rows 12 bytes apart,
    // read and written without alignment.
    {
        alignas(16) uint8_t sb[80], db[80];
        for (int i = 0; i < 80; ++i) sb[i] = uint8_t(0x3C + (i % 3)), db[i] = 0x77;
        ASSERT_EQ(q4_kvriRGBToYCC_32f_C3R(reinterpret_cast<float*>(sb + 1), 13, reinterpret_cast<float*>(db + 1), 13,
                                          ImageSize{1, 4}),
                  StatusOk);
        for (int r = 0; r < 4; ++r) {
            float in[3], want[3], got[3];
            // Copied out bytewise, because reading a float through a misaligned pointer is
            // undefined in C++.
            std::memcpy(in, sb + 1 + 12 * r, 12);
            ASSERT_EQ(q4_kvriRGBToYCC_32f_C3R(in, 12, want, 12, ImageSize{1, 1}), StatusOk);
            std::memcpy(got, db + 1 + 12 * r, 12);
            EXPECT_EQ(std::memcmp(got, want, 12), 0) << "row " << r;
        }
        EXPECT_EQ(db[0], 0x77);
        // Four rows of 12 bytes fill bytes 1 to 48. With a true 13-byte step the last row would
        // cover 40 to 51 and change this one.
        EXPECT_EQ(db[49], 0x77);
    }
}

// Source and destination hold a single two-pixel row, so five rows fit only if the address never
// moves. Each pass rewrites the same six bytes, and the result must equal one conversion.
TEST(ModelFrame, ZeroStepRepeatsTheRow) {
    const uint8_t src[6] = {10, 20, 30, 200, 100, 50};
    uint8_t once[6], again[6];
    ASSERT_EQ(q4_kvriRGBToYCC_8u_C3R(src, 6, once, 6, ImageSize{2, 1}), StatusOk);
    ASSERT_EQ(q4_kvriRGBToYCC_8u_C3R(src, 0, again, 0, ImageSize{2, 5}), StatusOk);
    EXPECT_EQ(std::memcmp(once, again, 6), 0);
}

}  // namespace
