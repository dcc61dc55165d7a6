/*
 * Appends a string constant to a string local in one step, either inside the existing record or
 * through a new one. Every check comes before the first change to the string, so after false the
 * separate instructions can still run.
 */
#include "vm/local_append.h"

#include <cstdint>
#include <cstring>

#include "core/string_record.h"
#include "vm/local_access.h"
#include "vm/string_handles.h"
#include "vm/string_values.h"

bool VM_AppendConstantToLocal(DispatchEntry* e, VMExecContext* c)
{
    RValue* m = VM_FindLocal(e->aux, e, c);
    if (m == nullptr || m->kind != VALUE_STRING || m->str == nullptr || m->str->text == nullptr) return false;
    const char* constant = VM_StringTableText(e[1].aux);
    if (constant == nullptr) return false;
    const size_t n = std::strlen(constant);
    StringRecord* record = m->str;
    // The sum is taken in 64 bits, since two int32 lengths could overflow.
    if (static_cast<int64_t>(record->length) + static_cast<int64_t>(n) > INT32_MAX - 1) return false;
    if (StringRecord_Count(record) == 1) {
        StringRecord_AppendInPlace(record, constant, static_cast<int32_t>(n));
    } else {
        StringRecord* joined = NewStringRecordOfLength(record->length + static_cast<int32_t>(n));
        std::memcpy(joined->text, record->text, static_cast<size_t>(record->length));
        std::memcpy(joined->text + record->length, constant, n);
        m->str = joined;
        // The old record is released last because its text is the source of the copy.
        ReleaseStringRecord(record);
    }
    m->flags = 0;
    return true;
}
