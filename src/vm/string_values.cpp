/*
 * Builds reference-counted string records and converts text to and from numbers and booleans.
 * Makers that replace a value's content first copy the text into a new record, then release the
 * old content, then store the record, so a value can be rebuilt from its own text. Parsing goes
 * through two helpers that report whether anything was read; the Text functions return that
 * outcome, and the String functions turn a failure into a flag and an optional runtime error. The
 * C locale object, made on first use and then kept, is the state these parsers share.
 */
#include "vm/string_values.h"

#include <algorithm>
#include <clocale>
#include <cstdlib>
#include <cstring>
#include <locale.h>
#include <strings.h>

#include "core/memory_manager.h"
#include "vm/runtime_error.h"

namespace {

char* CopyBytes(const char* text, size_t length) {
    char* copy = static_cast<char*>(KV_ALLOC(length + 1, false));
    std::memcpy(copy, text, length);
    copy[length] = '\0';
    return copy;
}

// Takes over the text pointer without copying it. The callers here pass null, giving a record
// whose text is null rather than an empty string.
StringRecord* NewRecord(char* text, int32_t length) {
    auto* record = static_cast<StringRecord*>(KV_ALLOC(sizeof(StringRecord), true));
    record->text = text;
    record->refCount = 1;
    record->length = length;
    return record;
}

// A record and its text in one block (NewStringRecordOfLength).
StringRecord* NewRecordWithInlineText(size_t length) {
    return NewStringRecordOfLength(static_cast<int32_t>(length));
}

// The length is given, not measured, so zero bytes inside a record's text are copied too. The
// terminator is already in place from NewStringRecordOfLength.
StringRecord* RecordCopying(const char* text, size_t length) {
    if (text == nullptr) return NewRecord(nullptr, 0);
    StringRecord* record = NewRecordWithInlineText(length);
    std::memcpy(record->text, text, length);
    return record;
}

// Overwrites without releasing: whatever the value held must be released beforehand, or its
// reference is lost.
void MakeString(RValue* value, StringRecord* record) {
    value->str = record;
    value->kind = VALUE_STRING;
}

locale_t CLocale() {
    static const locale_t c = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
    return c;
}

// strtod from the text's start; true when at least one character was read.
bool ParseReal(const char* text, double* out) {
    if (text == nullptr) {
        *out = 0.0;
        return false;
    }
    char* end = nullptr;
    *out = strtod_l(text, &end, CLocale());
    // An untouched end pointer is the sign of failure, since a result of 0 may also come from a
    // valid "0".
    return end != text;
}

bool ParseInt64(const char* text, int64_t* out) {
    if (text == nullptr) {
        *out = 0;
        return false;
    }
    char* end = nullptr;
    *out = strtoll_l(text, &end, 10, CLocale());
    return end != text;
}

const char* Shown(const char* text) { return text != nullptr ? text : ""; }

void NoteFailure(bool* failed) {
    if (failed != nullptr) *failed = true;
}

}  // namespace

void CreateStringValue(RValue* value, const char* text) {
    // Copy before releasing: the text may be the value's own.
    StringRecord* record = NewStringRecordFromText(text);
    ReleaseValue(value);
    MakeString(value, record);
}

void NewStringRecord(RValue* value, const char* text) {
    MakeString(value, NewStringRecordFromText(text));
}

void CreateStringValueFromRecord(RValue* value, const StringRecord* record) {
    // Copy before releasing: the value may hold the kept record itself.
    StringRecord* copy = record != nullptr ? RecordCopying(record->text, static_cast<size_t>(record->length))
                                           : NewRecord(nullptr, 0);
    ReleaseValue(value);
    MakeString(value, copy);
}

StringRecord* NewStringRecordFromText(const char* text) {
    return RecordCopying(text, text != nullptr ? std::strlen(text) : 0);
}

void StringRecord_AppendInPlace(StringRecord* record, const char* bytes, int32_t n) {
    const size_t length = static_cast<size_t>(record->length);
    const size_t needed = length + static_cast<size_t>(n) + 1;
    // The address alone tells the two layouts apart, and it matters: an inline text is not a block
    // of its own and can't be passed to KV_REALLOC.
    if (record->text == StringRecord_InlineText(record)) {
        // The text shares the record's block: it moves to a block of its own
        // once it outgrows what the record's block has room for.
        const size_t capacity = MemoryManager::BlockCapacity(record) - sizeof(StringRecord);
        if (needed > capacity) {
            // With a capacity of 40 and 42 bytes needed, the new block gets 60. From then on the
            // text is no longer inline, so later appends take the other branch.
            char* moved = static_cast<char*>(KV_ALLOC(std::max(needed, capacity + capacity / 2), false));
            std::memcpy(moved, record->text, length);
            record->text = moved;
        }
    } else {
        const size_t capacity = MemoryManager::BlockCapacity(record->text);
        if (needed > capacity) {
            const size_t grown = std::max(needed, capacity + capacity / 2);
            record->text = static_cast<char*>(KV_REALLOC(record->text, grown));
        }
    }
    // Writes over the old terminator; a new one follows the appended bytes. The length is stored
    // without it: 10 bytes plus 5 need 16 and leave a length of 15.
    std::memcpy(record->text + length, bytes, static_cast<size_t>(n));
    record->text[needed - 1] = '\0';
    record->length = static_cast<int32_t>(needed - 1);
}

char* DuplicateString(const char* text) {
    if (text == nullptr) return nullptr;
    return CopyBytes(text, std::strlen(text));
}

void FreeBlockVM(void* block) { MemoryManager::Free(block); }

// memchr looks at no more than n bytes, so a text that fills its buffer without a terminator gives
// n.
size_t BoundedStringLength(const char* text, size_t n) {
    const void* zero = std::memchr(text, 0, n);
    return zero != nullptr ? static_cast<size_t>(static_cast<const char*>(zero) - text) : n;
}

char* IntToText(int32_t value, char* buffer, int radix) {
    if (radix < 2 || radix > 36) {
        buffer[0] = '\0';
        return buffer;
    }
    char digits[34];
    int n = 0;
    const bool negative = radix == 10 && value < 0;
    // Negating in unsigned arithmetic keeps the lowest int32 defined: its magnitude 2147483648
    // fits in a uint32_t. In radix 16, -10 is not negated and comes out as "fffffff6".
    uint32_t u = negative ? 0u - static_cast<uint32_t>(value) : static_cast<uint32_t>(value);
    do {
        const uint32_t d = u % static_cast<uint32_t>(radix);
        digits[n++] = static_cast<char>(d < 10 ? '0' + d : 'a' + (d - 10));
        u /= static_cast<uint32_t>(radix);
    } while (u != 0);
    // The digits were produced lowest first, so they are copied out backwards. Radix 2 needs at
    // most 32 of them.
    char* p = buffer;
    if (negative) *p++ = '-';
    while (n > 0) *p++ = digits[--n];
    *p = '\0';
    return buffer;
}

bool TextToBool(const char* text, bool* out) {
    double real;
    // Numbers are tried before words, and the comparison is strict: "0.5" gives false and "0.6"
    // true. A text that starts with a number never reaches the word tests, which need the whole
    // text to match, in either case.
    if (ParseReal(text, &real)) {
        *out = real > 0.5;
        return true;
    }
    if (text == nullptr) return false;
    if (strcasecmp(text, "true") == 0) {
        *out = true;
        return true;
    }
    if (strcasecmp(text, "false") == 0) {
        *out = false;
        return true;
    }
    return false;
}

bool TextToReal(const char* text, double* out) { return ParseReal(text, out); }

bool TextToInt32(const char* text, int32_t* out) {
    int64_t wide;
    if (!ParseInt64(text, &wide)) return false;
    // Parsing in 64 bits first makes the clamp possible: "3000000000" arrives whole and becomes
    // 2147483647. Text beyond even int64 is held at that type's limits by strtoll and then clamped
    // here.
    if (wide > INT32_MAX) wide = INT32_MAX;
    if (wide < INT32_MIN) wide = INT32_MIN;
    *out = static_cast<int32_t>(wide);
    return true;
}

bool TextToInt64(const char* text, int64_t* out) {
    int64_t parsed;
    // Parsing into a local keeps out unchanged on failure, because ParseInt64 writes 0 to its
    // target even then.
    if (!ParseInt64(text, &parsed)) return false;
    *out = parsed;
    return true;
}

bool StringToBool(const char* text, bool report, bool* failed) {
    bool result = false;
    if (TextToBool(text, &result)) return result;
    // The flag is set before the error is raised, so it holds even if raising doesn't return here.
    NoteFailure(failed);
    if (report) RaiseRuntimeError("unable to convert string \"%s\" to bool", Shown(text));
    return false;
}

double StringToReal(const char* text, bool report, bool* failed) {
    double result;
    if (ParseReal(text, &result)) return result;
    NoteFailure(failed);
    if (report) RaiseRuntimeError("unable to convert string \"%s\" to float", Shown(text));
    // result is 0 here, not uninitialised: ParseReal stores 0 both for null and for text it can't
    // read.
    return result;
}

int64_t StringToInt64(const char* text, bool report, bool* failed) {
    int64_t result;
    if (ParseInt64(text, &result)) return result;
    NoteFailure(failed);
    if (report) RaiseRuntimeError("unable to convert string \"%s\" to int64", Shown(text));
    return result;
}
