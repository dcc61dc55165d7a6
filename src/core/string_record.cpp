#include "core/string_record.h"

#include "core/memory_manager.h"
#include "platform/mutex.h"

namespace {
// The label has no effect; this is the lock's historical name.
GlobalMutex StringRefMutex("MemoryManagerMutex");
}  // namespace

void StringRefMutex_Lock() { StringRefMutex.Lock(); }
void StringRefMutex_Unlock() { StringRefMutex.Unlock(); }

void ReleaseStringRecord(StringRecord* record) {
    if (record == nullptr) return;
    MutexLock<GlobalMutex> lock(StringRefMutex);
    if (--record->refCount == 0) {
        MemoryManager::Free(record->text);
        record->text = nullptr;
        record->length = 0;
        MemoryManager::Free(record);
    }
}
