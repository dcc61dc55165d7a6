// Handlers of the string built-ins: check the arguments, call the text
// operations of string_ops.h, make the result. RaiseRuntimeError returns only
// while errors are suppressed, so every raise is followed by a return.
//
// A call with fewer arguments than a built-in reads is refused with
// "<name> :: takes N arguments" before any argument is touched: the argument
// array holds only what the call passed.
#include "vm/builtins_string.h"

#include <cstring>
#include <string>
#include <string_view>

#include "core/value.h"
#include "vm/arg_getters.h"
#include "vm/builtin_registry.h"
#include "vm/runtime_error.h"
#include "vm/string_ops.h"
#include "vm/string_values.h"
#include "vm/utf8_text.h"
#include "vm/value_conversions.h"

namespace {

// A text with an embedded zero byte ends there, as every reader of the
// record's NUL-terminated text would see it.
void SetStringBytes(RValue& result, const char* bytes, size_t n)
{
    // The cut comes before the size test, so only the bytes ahead of a zero count against the
    // limit. The length is passed along because the source need not be terminated: chr hands over
    // a bare four-byte array.
    n = BoundedStringLength(bytes, n);
    if (n > static_cast<size_t>(kMaxStringResultBytes)) {
        RaiseRuntimeError("%s :: resulting string is too long", RunningBuiltinName ? RunningBuiltinName : "string");
        return;
    }
    // The limit test has to come first, because the length is narrowed to 32 bits here.
    StringRecord* record = NewStringRecordOfLength(static_cast<int32_t>(n));
    // An empty view may carry a null pointer, which memcpy must not be given even for zero bytes.
    if (n != 0) std::memcpy(record->text, bytes, n);
    // The old value is released only once the new record is filled: the bytes may belong to the
    // string result still holds, and releasing first could free them before the copy.
    ReleaseValue(&result);
    // The new record is handed to result without a further reference being taken, so it must not
    // be released here.
    result.str = record;
    result.flags = 0;
    result.kind = VALUE_STRING;
}

void SetString(RValue& result, std::string_view text) { SetStringBytes(result, text.data(), text.size()); }

// Lets the built-ins that can lengthen a text refuse before building it. The length is 64-bit so
// that a sum or product too large for an int32 arrives intact; a length equal to the limit still
// passes.
bool FitsString(int64_t bytes, const char* name)
{
    if (bytes <= kMaxStringResultBytes) return true;
    RaiseRuntimeError("%s :: resulting string is too long", name);
    return false;
}

// ---- characters ------------------------------------------------------------

void F_Chr(RValue& result, CInstance*, CInstance*, int32_t argc, RValue* args)
{
    if (!NeedArgs(argc, 1, "chr")) return;
    const int32_t cp = GetArgInt32(args, 0);
    // Four bytes are the longest UTF-8 form of a code point.
    char bytes[4];
    size_t n = 0;
    // Code point 0 gives an empty string, since a text cannot hold a zero byte.
    if (cp == 0) {
        n = 0;
    } else if (cp < 0x80) {
        // Negative values land in this branch too and keep their low seven bits: -1 gives byte
        // 127.
        bytes[0] = static_cast<char>(cp & 0x7F);
        n = 1;
    } else {
        // The encoder moves the pointer it is given, so it gets a separate cursor and bytes still
        // marks the start. For 8364 it writes the three bytes E2 82 AC.
        char* cursor = bytes;
        n = static_cast<size_t>(Utf8_Encode(&cursor, cp));
    }
    SetStringBytes(result, bytes, n);
}

void F_AnsiChar(RValue& result, CInstance*, CInstance*, int32_t argc, RValue* args)
{
    if (!NeedArgs(argc, 1, "ansi_char")) return;
    // Makes one raw byte and does no UTF-8 encoding, so values from 128 up are not a whole
    // character by themselves. Only the low eight bits count: 321 gives 65, the letter A, and 256
    // gives 0, hence an empty string.
    const char byte = static_cast<char>(GetArgInt32(args, 0) & 0xFF);
    SetStringBytes(result, &byte, byte == 0 ? 0 : 1);
}

void F_Ord(RValue& result, CInstance*, CInstance*, int32_t argc, RValue* args)
{
    if (!NeedArgs(argc, 1, "ord")) return;
    const char* text = GetArgString(args, 0);
    // Decoding advances the pointer, which here is only the local copy.
    SetReal(result, Utf8_DecodeOrByte(&text));
}

// ---- lengths and single positions -------------------------------------------

void F_StringLength(RValue& result, CInstance*, CInstance*, int32_t argc, RValue* args)
{
    if (!NeedArgs(argc, 1, "string_length")) return;
    SetReal(result, static_cast<double>(Utf8_Length(GetArgString(args, 0))));
}

void F_StringByteLength(RValue& result, CInstance*, CInstance*, int32_t argc, RValue* args)
{
    if (!NeedArgs(argc, 1, "string_byte_length")) return;
    // Counts bytes, not characters: an accented letter stored as two UTF-8 bytes adds 2 here.
    SetReal(result, static_cast<double>(std::strlen(GetArgString(args, 0))));
}

void F_StringByteAt(RValue& result, CInstance*, CInstance*, int32_t argc, RValue* args)
{
    if (!NeedArgs(argc, 2, "string_byte_at")) return;
    const char* text = GetArgString(args, 0);
    // Widened to 64 bits so that n - 1 cannot overflow for the smallest 32-bit index.
    const int64_t n = GetArgInt32(args, 1);
    const int64_t bytes = static_cast<int64_t>(std::strlen(text));
    // An empty text has no byte to clamp to: for n = 2 the expression below would give index -1.
    if (bytes == 0) {
        SetReal(result, 0);
        return;
    }
    // Positions start at 1 and are clamped to the text: in "abc", 0 reads the first byte, 97, and
    // 9 reads the last, 99.
    const int64_t at = n - 1 < 0 ? 0 : (n - 1 >= bytes ? bytes - 1 : n - 1);
    // The cast keeps bytes from 128 up positive where char is signed.
    SetReal(result, static_cast<unsigned char>(text[at]));
}

void F_StringSetByteAt(RValue& result, CInstance*, CInstance*, int32_t argc, RValue* args)
{
    if (!NeedArgs(argc, 3, "string_set_byte_at")) return;
    const char* text = GetArgString(args, 0);
    const int64_t n = GetArgInt32(args, 1);
    const int32_t byte = GetArgInt32(args, 2);
    // The edit is made on a copy, so the string passed in, which other values may share, is not
    // changed.
    std::string copy(text);
    // Here a position outside the text is an error, where string_byte_at clamps it. An empty text
    // refuses every position.
    if (n < 1 || n > static_cast<int64_t>(copy.size())) {
        RaiseRuntimeError("string_set_byte_at : index beyond end of string");
        return;
    }
    // Writing a zero byte shortens the result, because SetString cuts at it: "abc" with 0 at
    // position 2 becomes "a".
    copy[static_cast<size_t>(n - 1)] = static_cast<char>(byte & 0xFF);
    SetString(result, copy);
}

void F_StringCharAt(RValue& result, CInstance*, CInstance*, int32_t argc, RValue* args)
{
    if (!NeedArgs(argc, 2, "string_char_at")) return;
    const char* text = GetArgString(args, 0);
    // Whatever the operation returns lives until the end of this statement, which is enough
    // because SetString copies the bytes.
    SetString(result, StringOps_CharAt(text, GetArgInt32(args, 1)));
}

void F_StringOrdAt(RValue& result, CInstance*, CInstance*, int32_t argc, RValue* args)
{
    if (!NeedArgs(argc, 2, "string_ord_at")) return;
    const char* text = GetArgString(args, 0);
    const int32_t n = GetArgInt32(args, 1);
    // Turns the 1-based position into a number of characters to skip; positions below 1 read the
    // first character. The subtraction is done in 64 bits.
    const char* at = Utf8_Skip(text, n < 1 ? 0 : int64_t(n) - 1);
    // Landing on the terminating zero gives -1, which tells a position past the end from any real
    // character.
    SetReal(result, *at == 0 ? -1 : Utf8_DecodeOrByte(&at));
}

// ---- pieces -----------------------------------------------------------------

void F_StringCopy(RValue& result, CInstance*, CInstance*, int32_t argc, RValue* args)
{
    if (!NeedArgs(argc, 3, "string_copy")) return;
    const char* text = GetArgString(args, 0);
    // Read into a local before the call below: C++ does not fix the order in which call arguments
    // are evaluated, so this keeps the getters, and any errors they raise, in argument order.
    const int32_t index = GetArgInt32(args, 1);
    SetString(result, StringOps_Copy(text, index, GetArgInt32(args, 2)));
}

void F_StringDelete(RValue& result, CInstance*, CInstance*, int32_t argc, RValue* args)
{
    if (!NeedArgs(argc, 3, "string_delete")) return;
    const char* text = GetArgString(args, 0);
    const int32_t index = GetArgInt32(args, 1);
    SetString(result, StringOps_Delete(text, index, GetArgInt32(args, 2)));
}

void F_StringInsert(RValue& result, CInstance*, CInstance*, int32_t argc, RValue* args)
{
    if (!NeedArgs(argc, 3, "string_insert")) return;
    // The part to insert comes first and the text second, the reverse of string_copy and
    // string_delete, which start with the text.
    const char* part = GetArgString(args, 0);
    const char* text = GetArgString(args, 1);
    const int32_t index = GetArgInt32(args, 2);
    // Each length is widened before the addition, so two long texts cannot overflow the sum and
    // slip under the limit.
    if (!FitsString(int64_t(std::strlen(part)) + int64_t(std::strlen(text)), "string_insert")) return;
    SetString(result, StringOps_Insert(part, text, index));
}

// ---- searching --------------------------------------------------------------

void F_StringPos(RValue& result, CInstance*, CInstance*, int32_t argc, RValue* args)
{
    if (!NeedArgs(argc, 2, "string_pos")) return;
    // The searched-for part is the first argument and the text the second; the other search
    // built-ins and string_count keep this order.
    const char* part = GetArgString(args, 0);
    SetReal(result, static_cast<double>(StringOps_Pos(part, GetArgString(args, 1))));
}

void F_StringPosExt(RValue& result, CInstance*, CInstance*, int32_t argc, RValue* args)
{
    if (!NeedArgs(argc, 3, "string_pos_ext")) return;
    const char* part = GetArgString(args, 0);
    const char* text = GetArgString(args, 1);
    SetReal(result, static_cast<double>(StringOps_PosExt(part, text, GetArgInt32(args, 2))));
}

void F_StringLastPos(RValue& result, CInstance*, CInstance*, int32_t argc, RValue* args)
{
    // Too few arguments give 0 here without an error, unlike the other handlers, which refuse the
    // call through NeedArgs.
    if (argc < 2) {
        SetReal(result, 0);
        return;
    }
    const char* part = GetArgString(args, 0);
    SetReal(result, static_cast<double>(StringOps_LastPos(part, GetArgString(args, 1))));
}

void F_StringLastPosExt(RValue& result, CInstance*, CInstance*, int32_t argc, RValue* args)
{
    if (!NeedArgs(argc, 3, "string_last_pos_ext")) return;
    const char* part = GetArgString(args, 0);
    const char* text = GetArgString(args, 1);
    SetReal(result, static_cast<double>(StringOps_LastPosExt(part, text, GetArgInt32(args, 2))));
}

void F_StringCount(RValue& result, CInstance*, CInstance*, int32_t argc, RValue* args)
{
    if (!NeedArgs(argc, 2, "string_count")) return;
    const char* part = GetArgString(args, 0);
    SetReal(result, static_cast<double>(StringOps_Count(part, GetArgString(args, 1))));
}

// Shared body of string_replace and string_replace_all, which differ in the all flag and in the
// name used for errors. The text comes first here, before the part to look for.
void Replace(RValue& result, int32_t argc, RValue* args, bool all, const char* name)
{
    if (!NeedArgs(argc, 3, name)) return;
    const char* text = GetArgString(args, 0);
    const char* part = GetArgString(args, 1);
    const char* with = GetArgString(args, 2);
    // The final length is worked out before anything is built: replacing every "a" of "aaaa" by
    // "xyz" needs 12 bytes. The same all flag must go to both calls, or the check would measure a
    // different result.
    if (!FitsString(StringOps_ReplaceLength(text, part, with, all), name)) return;
    SetString(result, StringOps_Replace(text, part, with, all));
}

void F_StringReplace(RValue& result, CInstance*, CInstance*, int32_t argc, RValue* args)
{
    Replace(result, argc, args, false, "string_replace");
}

void F_StringReplaceAll(RValue& result, CInstance*, CInstance*, int32_t argc, RValue* args)
{
    Replace(result, argc, args, true, "string_replace_all");
}

// ---- whole-text transforms --------------------------------------------------

void F_StringRepeat(RValue& result, CInstance*, CInstance*, int32_t argc, RValue* args)
{
    if (!NeedArgs(argc, 2, "string_repeat")) return;
    const char* text = GetArgString(args, 0);
    const int32_t n = GetArgInt32(args, 1);
    // Checked before building because a short text and a large count can ask for a huge result:
    // "ab" three times is 6 bytes, but the count may be any 32-bit number.
    if (!FitsString(StringOps_RepeatLength(text, n), "string_repeat")) return;
    SetString(result, StringOps_Repeat(text, n));
}

// Shared body of the three filters; keep is a bit mask of the character classes that stay.
void Filter(RValue& result, int32_t argc, RValue* args, uint32_t keep, const char* name)
{
    if (!NeedArgs(argc, 1, name)) return;
    SetString(result, StringOps_Filter(GetArgString(args, 0), keep));
}

void F_StringDigits(RValue& result, CInstance*, CInstance*, int32_t argc, RValue* args)
{
    Filter(result, argc, args, kFilterDigits, "string_digits");
}

void F_StringLetters(RValue& result, CInstance*, CInstance*, int32_t argc, RValue* args)
{
    Filter(result, argc, args, kFilterLetters, "string_letters");
}

void F_StringLettersDigits(RValue& result, CInstance*, CInstance*, int32_t argc, RValue* args)
{
    // The two class bits are combined, so a character of either class stays.
    Filter(result, argc, args, kFilterLetters | kFilterDigits, "string_lettersdigits");
}

void F_StringLower(RValue& result, CInstance*, CInstance*, int32_t argc, RValue* args)
{
    if (!NeedArgs(argc, 1, "string_lower")) return;
    SetString(result, StringOps_ChangeCase(GetArgString(args, 0), false));
}

void F_StringUpper(RValue& result, CInstance*, CInstance*, int32_t argc, RValue* args)
{
    if (!NeedArgs(argc, 1, "string_upper")) return;
    SetString(result, StringOps_ChangeCase(GetArgString(args, 0), true));
}

void F_StringFormat(RValue& result, CInstance*, CInstance*, int32_t argc, RValue* args)
{
    if (!NeedArgs(argc, 3, "string_format")) return;
    // A string passes through unchanged, and the width and decimals are then not read, although
    // the call must still supply them.
    if (args[0].Kind() == VALUE_STRING) {
        CopyValue(&result, &args[0]);
        return;
    }
    const double value = GetArgReal(args, 0);
    const int32_t total = GetArgInt32(args, 1);
    SetString(result, StringOps_Format(value, total, GetArgInt32(args, 2)));
}

void F_StringHashToNewline(RValue& result, CInstance*, CInstance*, int32_t argc, RValue* args)
{
    if (!NeedArgs(argc, 1, "string_hash_to_newline")) return;
    const RValue& value = args[0];
    if (value.Kind() == VALUE_STRING) {
        // A string value may hold no record, or a record without text; both are treated as empty.
        const char* text = value.str != nullptr && value.str->text != nullptr ? value.str->text : "";
        SetString(result, StringOps_HashToNewline(text));
        return;
    }
    // Any other kind: its display text, as drawn text shows it.
    TextBuffer buffer;
    // Frees the buffer on every way out, including an exception. It is set up before the text is
    // appended so that a failure halfway is covered too, and it runs only after SetString has
    // copied the result.
    struct Free {
        TextBuffer& b;
        ~Free() { TextBuffer_Free(b); }
    } release{buffer};
    AppendValueText(buffer, value);
    // The base pointer is still null if nothing was appended, so an empty text stands in for it.
    SetString(result, StringOps_HashToNewline(buffer.base != nullptr ? buffer.base : ""));
}

struct StringBuiltin {
    const char* name;
    BuiltinFunctionHandler handler;
    // Matches the count each handler requires through NeedArgs, except that string_last_pos also
    // accepts fewer. Change both together.
    int32_t argumentCount;
};

// Rows are registered from top to bottom and the function indices follow that order, so moving or
// inserting a row shifts the ones after it.
const StringBuiltin kStringBuiltins[] = {
    {"chr", F_Chr, 1},
    {"ansi_char", F_AnsiChar, 1},
    {"ord", F_Ord, 1},
    {"string_length", F_StringLength, 1},
    {"string_byte_length", F_StringByteLength, 1},
    {"string_byte_at", F_StringByteAt, 2},
    {"string_set_byte_at", F_StringSetByteAt, 3},
    {"string_char_at", F_StringCharAt, 2},
    {"string_ord_at", F_StringOrdAt, 2},
    {"string_copy", F_StringCopy, 3},
    {"string_delete", F_StringDelete, 3},
    {"string_insert", F_StringInsert, 3},
    {"string_pos", F_StringPos, 2},
    {"string_pos_ext", F_StringPosExt, 3},
    {"string_last_pos", F_StringLastPos, 2},
    {"string_last_pos_ext", F_StringLastPosExt, 3},
    {"string_count", F_StringCount, 2},
    {"string_replace", F_StringReplace, 3},
    {"string_replace_all", F_StringReplaceAll, 3},
    {"string_repeat", F_StringRepeat, 2},
    {"string_digits", F_StringDigits, 1},
    {"string_letters", F_StringLetters, 1},
    {"string_lettersdigits", F_StringLettersDigits, 1},
    {"string_lower", F_StringLower, 1},
    {"string_upper", F_StringUpper, 1},
    {"string_format", F_StringFormat, 3},
    {"string_hash_to_newline", F_StringHashToNewline, 1},
};

}  // namespace

void InitStringFunctions()
{
    for (const StringBuiltin& b : kStringBuiltins) RegisterBuiltinFunction(b.name, b.handler, b.argumentCount, 0);
}
