/*
 * Makes the default player name as a reference-counted string record in a static object, and hands
 * out that record without adding a count.
 */
#include "game/high_score.h"

#include <cstring>

#include "core/memory_manager.h"

namespace {

struct DefaultName {
    StringRecord* record;

    DefaultName()
    {
        static constexpr char kText[] = "<nobody>";
        record = static_cast<StringRecord*>(KV_ALLOC(sizeof(StringRecord), true));
        record->text = static_cast<char*>(KV_ALLOC(sizeof kText, false));
        std::memcpy(record->text, kText, sizeof kText);
        record->refCount = 1;
        // The copied size includes the terminator, so nine bytes are stored and the length is 9 -
        // 1 = 8.
        record->length = static_cast<int32_t>(sizeof kText - 1);
    }
    ~DefaultName() { ReleaseStringRecord(record); }
    DefaultName(const DefaultName&) = delete;
    DefaultName& operator=(const DefaultName&) = delete;
};

DefaultName s_defaultName;

}  // namespace

StringRecord* HighScore_DefaultName() { return s_defaultName.record; }
