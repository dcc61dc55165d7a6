// UTF-16 views of the object model's UTF-8 strings.
//
// Script strings are UTF-8, but the ES5 string methods count and index in
// UTF-16 code units. C_UTF16String is a unit copy of a text; the routines
// here convert unit ranges back to UTF-8 and read single units straight off
// the UTF-8 text.
//
// Decoding does not validate (a lead byte picks the sequence length, payload
// bits are combined as they are), but never reads past a zero byte: a zero
// ends every text. Encoding writes every unit value as itself, so a lone
// surrogate survives as its three-byte form.
#pragma once

#include <cstdint>

#include "core/value.h"

struct TextBuilder;

using COwnedObject = OwnedPointerObject;

class C_UTF16String : public COwnedObject {
public:
    explicit C_UTF16String(const char* utf8);
    ~C_UTF16String() override;
    C_UTF16String(const C_UTF16String&) = delete;
    C_UTF16String& operator=(const C_UTF16String&) = delete;

    char16_t* units = nullptr;  // not zero-terminated; null when count is 0
    int32_t count = 0;
};

// One code point at *cursor, advancing past it; a zero byte gives 0 and does
// not advance.
int32_t Utf8_DecodeLoose(const char** cursor);
// Standard UTF-8 of cp (any value below 0x200000, surrogates included);
// returns the byte count (1..4). out holds at least 4 bytes.
int Utf8_EncodeLoose(char* out, int32_t cp);

// Units to UTF-8: a high surrogate followed by a low one makes one code point;
// a high surrogate followed by anything else is dropped; a lone surrogate at
// the end or a low one on its own is written as itself. Output stops at the
// first unit 0.
void AppendUtf16AsUtf8(TextBuilder& out, const char16_t* units, int32_t count);

// result (released first) = a new string of units [start, start + count) of s;
// the range is clipped to the string.
void Utf16RangeToString(const C_UTF16String& s, RValue* result, int32_t start, int32_t count);

// The index-th UTF-16 unit of a string value; 0 beyond either end or for a
// value that is not a string.
char16_t Utf16UnitAt(const RValue& s, int32_t index);
