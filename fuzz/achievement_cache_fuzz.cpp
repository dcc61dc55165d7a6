// libFuzzer target over the achievement cache file's record walk: untrusted
// bytes from the save area. Every record handed out must lie entirely inside
// the image, its name ending at a 0 byte before the 4 value bytes, and the
// walk must advance and end.
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "net/achievement_queue.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > (1u << 20)) return 0;
    size_t offset = 0;
    AchievementCacheRecord record;
    while (size_t used = AchievementCache_ReadRecord(data, size, offset, &record)) {
        const size_t n = std::strlen(record.name);
        if (used != 9 + n || offset + used > size) std::abort();
        if (record.name != reinterpret_cast<const char*>(data + offset + 4)) std::abort();
        offset += used;
    }
    return 0;
}
