// The engine's loose value conversions (ValueTo*), the kind names used in
// error messages, a value's display text (AppendValueText) and the scratch
// text that argument getters hand out.
//
// Conversions raise their own short messages through RaiseRuntimeError for
// kinds they refuse; while errors are suppressed they give 0, false or null.
//
// Display text of containers: strings inside arrays and structs are quoted;
// a container met again while it is still being printed (a cycle through any
// number of arrays and structs), or nesting deeper than kMaxValueTextDepth,
// prints the quoted recursion warning instead of recursing.
#pragma once

#include <cstddef>
#include <cstdint>

#include "core/text_buffer.h"

struct RValue;

const char* ValueKindName(const RValue& value);

bool ValueToBool(const RValue& value);
int32_t ValueToInt32(const RValue& value);
int64_t ValueToInt64(const RValue& value);
double ValueToReal(const RValue& value);
void* ValueToPtr(const RValue& value);
int32_t ValueToHashKey(const RValue& value);

// Truncation toward zero with the out-of-range results the conversions
// promise: 0x80000000 and INT64_MIN (NaN included), never undefined behaviour.
inline int32_t TruncateToInt32(double value)
{
    if (!(value > -2147483649.0 && value < 2147483648.0)) return INT32_MIN;
    return static_cast<int32_t>(value);
}
inline int64_t TruncateToInt64(double value)
{
    if (!(value >= -9223372036854775808.0 && value < 9223372036854775808.0)) return INT64_MIN;
    return static_cast<int64_t>(value);
}

// How many arrays and structs the text being built is inside.
extern int32_t ValueTextDepth;
inline constexpr int32_t kMaxValueTextDepth = 256;

void AppendValueText(TextBuffer& buffer, const RValue& value);

// Scratch text handed out by GetArgString: valid until the next reset, which
// the interpreter makes after every built-in call and the frame loop once per
// frame. A reservation never moves text handed out earlier in the same call.
char* ScratchString_Reserve(size_t n);
// Whether text was handed out since the last reset: most resets (every run of
// code makes one) find none and cost one test.
extern bool ScratchStringsInUse;
void ResetUsedScratchStrings();
inline void ResetScratchStrings()
{
    if (ScratchStringsInUse) ResetUsedScratchStrings();
}

// Tracked blocks for native extensions.
void* AllocBlock(size_t size);
void* ReallocBlock(void* block, size_t size);
void FreeBlock(void* block);
