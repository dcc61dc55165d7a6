/*
 * Frees a record's text separately only when it lies outside the record's own block.
 */
#include "core/string_record.h"

#include "core/memory_manager.h"

void StringRecord_Free(StringRecord* record) {
    if (record->text != StringRecord_InlineText(record)) MemoryManager::Free(record->text);
    record->text = nullptr;
    record->length = 0;
    MemoryManager::Free(record);
}
