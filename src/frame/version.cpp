// Version record, saturation table and the library's load and unload hooks.
#include "frame/base.h"

#include <array>

namespace {

constexpr std::array<uint8_t, 1000> make_chop() {
    std::array<uint8_t, 1000> t{};
    for (int i = 0; i < 1000; ++i) {
        const int v = i - 370;
        t[i] = static_cast<uint8_t>(v < 0 ? 0 : v > 255 ? 255 : v);
    }
    return t;
}
constexpr auto kChop = make_chop();
static_assert(kChop[369] == 0 && kChop[370] == 0 && kChop[371] == 1);
static_assert(kChop[625] == 255 && kChop[626] == 255 && kChop[999] == 255);

#define KVR_STR_(x) #x
#define KVR_STR(x) KVR_STR_(x)

const LibVersion s_libVer = {
    KVRCC_VERSION_MAJOR,
    KVRCC_VERSION_MINOR,
    KVRCC_VERSION_PATCH,
    59881,
    {'q', '4', 0, 0},
    {0, 0, 0, 0},
    "kvrCC SSE4.2 (q4)",
    KVR_STR(KVRCC_VERSION_MAJOR) "." KVR_STR(KVRCC_VERSION_MINOR) "." KVR_STR(KVRCC_VERSION_PATCH) " Brav (r59881)",
    "Jul 12 2018",
};

}  // namespace

// Read-only data; CHOP_ARRAY itself is relocated once at load and then read-only.
extern "C" constexpr std::array<uint8_t, 1000> chop = kChop;
extern "C" const uint8_t* const CHOP_ARRAY = chop.data() + 370;

KVR_IMPL const LibVersion* q4_kvrccGetLibVersion(void) { return &s_libVer; }

// The library does no work at load or unload.
extern "C" __attribute__((visibility("hidden"), constructor)) void initializer(void) {}
extern "C" __attribute__((visibility("hidden"), destructor)) void destructor(void) {}
