// Script values as JSON documents (json-c): the writer that json_stringify,
// the object model's structs and the data subsystem's containers share.
//
// 64-bit integers a double cannot hold travel as the strings
// "@i64@<hex>$i64$". Writing is recursive over what the values hold; whether
// a container is written is decided by the path alone: one already on the
// path being written (itself, or a cycle through several containers) is
// null, every other one, shared or repeated, is written again.
//
// A kind word with marks in its top bits (the data subsystem's nested maps
// and lists) is written by the service the owner of the marks installs at
// start-up; without it such a value is null.
#pragma once

#include <cstdint>

#include "core/value.h"

struct json_object;

struct JsonWriteServices {
    // The JSON form of a value whose kind word is no plain kind; null for none.
    json_object* (*markedValue)(const RValue& value) = nullptr;
};
extern JsonWriteServices g_JsonWriteServices;

// The JSON form of a value; null (json-c's null) for none.
json_object* JsonFromValue(const RValue& value);

// Containers nested deeper than this are written as null; documents nested
// deeper do not parse.
inline constexpr int32_t kJsonMaxWriteDepth = 512;

// The containers being written, for the cycle guard. Entered() is false
// when the container is already on the path.
class JsonWriteVisit {
public:
    explicit JsonWriteVisit(const void* container);
    ~JsonWriteVisit();
    JsonWriteVisit(const JsonWriteVisit&) = delete;
    JsonWriteVisit& operator=(const JsonWriteVisit&) = delete;
    bool Entered() const { return entered_; }

private:
    bool entered_;
};
