// The text work behind the string built-ins, apart from argument reading and
// value making.
//
// Positions and counts are code points, 1-based, and 0 means "none"; they are
// int64 so that no script-given number can overflow the arithmetic. Every
// operation takes NUL-terminated UTF-8 and walks it with the helpers of
// vm/utf8_text.h, so stray bytes are single code points and nothing reads past
// a terminator. Results are std::string; the handlers turn them into values.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

// The bytes of the code point at position n (1-based, below 1 taken as 1);
// empty beyond the end.
std::string_view StringOps_CharAt(const char* text, int64_t n);

std::string_view StringOps_Copy(const char* text, int64_t index, int64_t count);
std::string StringOps_Delete(const char* text, int64_t index, int64_t count);
std::string StringOps_Insert(const char* part, const char* text, int64_t index);

// 0 when part or text is empty or part is absent.
int64_t StringOps_Pos(const char* part, const char* text);
// The first match at a position above start; 0 for a negative start, an empty
// part or text, or no match.
int64_t StringOps_PosExt(const char* part, const char* text, int64_t start);
// An empty part gives the text's length; an empty text 0.
int64_t StringOps_LastPos(const char* part, const char* text);
// The last match at or before min(start, length - part length + 1); 0 for a
// start below 1, a part longer than the text, or no match. An empty part gives
// min(start, length).
int64_t StringOps_LastPosExt(const char* part, const char* text, int64_t start);
// Overlapping matches: each search resumes one byte after the previous match
// began. An empty part counts every byte position.
int64_t StringOps_Count(const char* part, const char* text);

// Part's bytes tested at code-point boundaries; an empty part changes nothing.
// With all, scanning goes on after each replacement (non-overlapping).
std::string StringOps_Replace(const char* text, const char* part, const char* with, bool all);
// Byte length of that result, for the size check.
int64_t StringOps_ReplaceLength(const char* text, const char* part, const char* with, bool all);

// Byte length of text repeated n times (0 for n <= 0), for the size check.
int64_t StringOps_RepeatLength(const char* text, int64_t n);
std::string StringOps_Repeat(const char* text, int64_t n);

enum StringFilter : uint32_t { kFilterDigits = 1, kFilterLetters = 2 };
// Keeps only ASCII digits and/or letters.
std::string StringOps_Filter(const char* text, uint32_t keep);

// Unicode simple case mapping of every cased code point (utf8proc); stray
// bytes are kept as they are.
std::string StringOps_ChangeCase(const char* text, bool upper);

// Fixed-point text of value with d = max(decimals, 0) decimals in a field of
// d + max(total, 0) characters, plus one for the point when decimals >= 1.
// Both counts are limited to kFormatMaxCount.
inline constexpr int32_t kFormatMaxCount = 1000;
std::string StringOps_Format(double value, int32_t total, int32_t decimals);

// Every '#' not preceded by a backslash becomes "\r\n"; backslashes stay.
std::string StringOps_HashToNewline(const char* text);
