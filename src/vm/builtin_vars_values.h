// The value conventions every built-in variable getter and setter shares.
//
// A setter takes its value as a real (other kinds through ValueToReal, which
// raises its own error for kinds without a number) and narrows it:
//   float         single precision
//   round         nearest integer, halves to even (the default rounding mode)
//   trunc         toward zero
//   round-flag    true when the rounded value is at least 1
//   nonzero-flag  true when the value in single precision, rounded, is not 0
// Integer results outside the 32-bit range come out as INT32_MIN, never as
// undefined behaviour. A getter's out holds no reference, so it is written
// without being released first.
#pragma once

#include <cmath>
#include <cstdint>

#include "core/string_record.h"
#include "core/value.h"
#include "vm/builtin_variables.h"
#include "vm/string_values.h"
#include "vm/value_conversions.h"

inline double BVar_Real(const RValue* value)
{
    return value->Kind() == VALUE_REAL ? value->real : ValueToReal(*value);
}

inline float BVar_Float(const RValue* value) { return static_cast<float>(BVar_Real(value)); }

inline int32_t BVar_RoundReal(double real) { return TruncateToInt32(std::nearbyint(real)); }
inline int32_t BVar_Round(const RValue* value) { return BVar_RoundReal(BVar_Real(value)); }
// float, then round.
inline int32_t BVar_FloatRound(const RValue* value) { return BVar_RoundReal(BVar_Float(value)); }
inline int32_t BVar_Trunc(const RValue* value) { return TruncateToInt32(BVar_Real(value)); }
inline bool BVar_RoundFlag(const RValue* value) { return std::nearbyint(BVar_Real(value)) >= 1.0; }
inline bool BVar_NonzeroFlag(const RValue* value)
{
    return std::nearbyint(static_cast<double>(BVar_Float(value))) != 0.0;
}

inline bool BVar_SetReal(RValue* out, double real)
{
    out->real = real;
    out->flags = 0;
    out->kind = VALUE_REAL;
    return true;
}

inline bool BVar_SetUndefined(RValue* out)
{
    out->ptr = nullptr;
    out->flags = 0;
    out->kind = VALUE_UNDEFINED;
    return true;
}

// Rows modelling a fixed-size array: an index outside [0, count), the
// index-less form included, addresses element 0.
inline int32_t BVar_Slot(int32_t index, int32_t count) { return index >= 0 && index < count ? index : 0; }

// A text row that shares its record (captions, error_last): a string value's
// record is kept (one more count) and the previous record released; any
// other kind changes nothing.
inline bool BVar_ShareText(StringRecord** held, const RValue* value)
{
    if (value->Kind() != VALUE_STRING || value->str == nullptr) return true;
    StringRecord* record = value->str;
    StringRecord_AddRef(record);
    if (*held != nullptr) ReleaseStringRecord(*held);
    *held = record;
    return true;
}

inline bool BVar_ReadText(const StringRecord* record, RValue* out)
{
    BVar_SetUndefined(out);
    CreateStringValueFromRecord(out, record);
    return true;
}
