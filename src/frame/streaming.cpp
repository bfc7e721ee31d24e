// The last-level cache size behind the conversion kernels' streaming decision.
#include "frame/streaming.h"

#include <kvrcore.h>

namespace kvr {

int64_t reported_cache(CoreCacheQuery query) {
    int32_t size = 0;
    return query(&size) == 0 && size > 0 ? int64_t(size) : 0;
}

int64_t last_level_cache() {
    // The caches do not change while a program runs; the static's guard makes
    // the first query safe from any thread.
    static const int64_t size = reported_cache(kvrGetMaxCacheSizeB);
    return size;
}

}  // namespace kvr
