// Makers of string values and heap texts, and the text-to-value parsers that
// the value conversions and the interpreter's opcodes share.
//
// Every text here is a tracked-allocator block. A new StringRecord has count 1
// and length = the text's byte length; a null text gives a record with a null
// text and length 0.
//
// Parsing: a text converts when the platform's parser (strtod, or a base-10
// integer parser) reads at least one character from its start, leading white
// space skipped; trailing characters are ignored ("12abc" is 12). Parsing is
// done in the "C" locale whatever the process locale is.
#pragma once

#include <cstddef>
#include <cstdint>

#include "core/memory_manager.h"
#include "core/string_record.h"
#include "core/value.h"

// A record's text; null for no record.
inline const char* VM_RecordText(const StringRecord* record) { return record ? record->text : nullptr; }

// Releases what the value held, then makes it a string holding a copy.
void CreateStringValue(RValue* value, const char* text);
// The same for a value that holds nothing yet (no release).
void NewStringRecord(RValue* value, const char* text);
// Releases what the value held, then makes it a string with a new record that
// copies the kept record's text; the kept record is untouched.
void CreateStringValueFromRecord(RValue* value, const StringRecord* record);

StringRecord* NewStringRecordFromText(const char* text);
// Appends n bytes to the text of a record its caller holds alone (count 1,
// a text of its own); the text block grows by half its size at least, so a
// run of appends copies each byte a bounded number of times.
void StringRecord_AppendInPlace(StringRecord* record, const char* bytes, int32_t n);
// Count 1, length n, a text block of n + 1 bytes for the caller to fill (its
// last byte is already 0). n below 0 is taken as 0. The text shares the
// record's block (one allocation for the most common string there is); it
// leaves the block only when it grows past it (StringRecord_AppendInPlace),
// and StringRecord_Free knows an inline text by its address.
inline StringRecord* NewStringRecordOfLength(int32_t n)
{
    const size_t length = n > 0 ? static_cast<size_t>(n) : 0;
    auto* record = static_cast<StringRecord*>(KV_ALLOC(sizeof(StringRecord) + length + 1, false));
    record->text = StringRecord_InlineText(record);
    record->refCount = 1;
    record->length = static_cast<int32_t>(length);
    record->text[length] = '\0';
    return record;
}

// A tracked heap copy; null gives null. Free it with FreeBlockVM.
char* DuplicateString(const char* text);
void FreeBlockVM(void* block);

// The position of the first zero byte within the first n bytes, else n.
size_t BoundedStringLength(const char* text, size_t n);

// The 32-bit integer's text in radix 2 to 36 (lower-case digits); negative
// values carry a '-' in radix 10 and are read as unsigned in the others. The
// buffer holds at least 34 bytes. An unsupported radix gives "".
char* IntToText(int32_t value, char* buffer, int radix);

// False on failure, out untouched.
bool TextToBool(const char* text, bool* out);
// False on failure; out then holds the parser's result, 0.
bool TextToReal(const char* text, double* out);
// 32-bit base 10; out of range clamps to the int32 limits. False on failure,
// out untouched.
bool TextToInt32(const char* text, int32_t* out);
bool TextToInt64(const char* text, int64_t* out);

// The interpreter's conversions. On failure *failed is set (it is never
// cleared, so one flag can collect several conversions; it may be null) and,
// with report set, "unable to convert string \"...\" to ..." is raised.
bool StringToBool(const char* text, bool report, bool* failed);
double StringToReal(const char* text, bool report, bool* failed);
int64_t StringToInt64(const char* text, bool report, bool* failed);
