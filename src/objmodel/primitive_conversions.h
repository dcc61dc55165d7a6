// The object model's abstract conversions (to number, string, boolean,
// integers, primitive) over every value kind, including the kinds ECMAScript
// lacks (int32, int64, pointers, vectors, arrays).
//
// Conversions that can run script code return a result code:
//   0 success, 1 no value could be produced (the caller raises a TypeError),
//   2 a script exception is unwinding (the caller returns at once).
// Only kinds a conversion does not handle raise runtime errors.
#pragma once

#include <cstdint>

struct RValue;

inline constexpr int kConvertOk = 0;
inline constexpr int kConvertNoValue = 1;
inline constexpr int kConvertException = 2;

// The NaN that undefined converts to.
inline constexpr uint64_t kUndefinedNaNBits = 0x7FFFFFFFFFFFFFFFull;

// Script white space: the ASCII and Latin-1 set, U+2028, and above U+00A0 the
// general categories Mc, Zs, Zl, Zp, Cc, Cf, Cs and Co.
bool IsWhiteSpace(int32_t codePoint);

bool JS_ToBoolean(const RValue& value);

// Numbers become reals; with keepInt64 clear a hexadecimal text within int32
// range is a real, any other hexadecimal text an int64.
int JS_ToNumber(RValue* out, const RValue& value, bool keepInt64);

// The number grammar alone, for text already in hand (null counts as empty).
void JS_TextToNumber(RValue* out, const char* text, bool keepInt64);

// Hints: 1 string; 0, 7, 10 number; anything else string for "Date" objects,
// number for the rest.
int F_JS_ToPrimitive(RValue* out, const RValue& value, int hint);

// out starts unset and becomes a string value.
int ToStringValue(RValue* out, const RValue& value);

// out becomes a real holding the integer.
int JS_ToInt32(RValue* out, const RValue& value);
int JS_ToUint32(RValue* out, const RValue& value);

double JS_ToIntegerReal(const RValue& value);
