/* kvrcc: status codes, image records and the version record. */
#ifndef KVRCC_TYPES_H
#define KVRCC_TYPES_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Result of every image operation: 0 success, < 0 error, > 0 warning (a result was written). */
typedef int32_t Status;

enum {
    StatusOk              = 0,
    WarningNoOperation    = 1,    /* tone mapping found nothing to map; nothing written */
    WarningOddSize        = 35,   /* the whole-block part was converted, the odd row/column left */
    StatusBadArgument     = -5,
    StatusSizeError       = -6,
    StatusNullPointer     = -8,
    StatusContextError    = -13,
    StatusStepError       = -16,
    StatusChannelsError   = -47,
    StatusRangeError      = -49,
    StatusLevelsError     = -54,
    StatusNoiseError      = -55,
    StatusDitherTypeError = -224,
    StatusSizeTooLarge    = -232
};

/* Width and height of an image or region of interest. */
typedef struct ImageSize {
    int32_t width;
    int32_t height;
} ImageSize;

/* A region inside a larger image. */
typedef struct ImageRect {
    int32_t x;
    int32_t y;
    int32_t width;
    int32_t height;
} ImageRect;

/* 64-bit forms taken by the _L functions. */
typedef struct ImageSize64 {
    int64_t width;
    int64_t height;
} ImageSize64;

typedef struct ImageRect64 {
    int64_t x;
    int64_t y;
    int64_t width;
    int64_t height;
} ImageRect64;

/* Colour of the 2x2 Bayer cell at image position (0,0). Passed as an int: a
 * value outside 0..3 is rejected with StatusBadArgument (in C++ the enumeration
 * has int as its underlying type, so every int a C caller passes is a valid
 * value to test). */
#ifdef __cplusplus
typedef enum BayerGrid : int {
#else
typedef enum BayerGrid {
#endif
    BayerBGGR = 0,
    BayerRGGB = 1,
    BayerGBRG = 2,
    BayerGRBG = 3
} BayerGrid;

/* The version record returned by kvrccGetLibVersion (48 bytes). */
typedef struct LibVersion {
    int32_t     major;      /* 2019 */
    int32_t     minor;      /* 0 */
    int32_t     update;     /* 0 */
    int32_t     build;      /* 59881 */
    char        cpuTag[4];  /* "q4" */
    char        reserved[4];
    const char* name;       /* "kvrCC SSE4.2 (q4)" */
    const char* version;    /* "2019.0.0 Brav (r59881)" */
    const char* buildDate;  /* "Jul 12 2018" */
} LibVersion;

#ifdef __cplusplus
static_assert(sizeof(LibVersion) == 48, "LibVersion is 48 bytes");
static_assert(__builtin_offsetof(LibVersion, cpuTag) == 16, "cpuTag at 16");
static_assert(__builtin_offsetof(LibVersion, name) == 24, "name at 24");
static_assert(__builtin_offsetof(LibVersion, version) == 32, "version at 32");
static_assert(__builtin_offsetof(LibVersion, buildDate) == 40, "buildDate at 40");
#else
_Static_assert(sizeof(LibVersion) == 48, "LibVersion is 48 bytes");
_Static_assert(__builtin_offsetof(LibVersion, name) == 24, "name at 24");
#endif

#ifdef __cplusplus
}
#endif

#endif
