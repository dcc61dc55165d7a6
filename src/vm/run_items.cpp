/*
 * Pairs the string-handle and target-list marks, so one release covers both tables.
 */
#include "vm/run_items.h"

RunItemsMark VM_MarkRunItems()
{
    return {StringHandle_Mark(), VM_WithTargetsMark()};
}

void VM_ReleaseRunItemsSince(const RunItemsMark& mark)
{
    StringHandle_ReleaseSince(mark.strings);
    VM_ReleaseWithTargetsSince(mark.targets);
}
