// TextBuilder: the growable byte buffer in which the object model assembles
// joins, descriptions and replacements; and the member-list text of objects.
//
// Invariants: an empty builder has a null buffer and zero capacity and
// length; after any append the text is zero-terminated and
// length < capacity. Capacity grows by 1.5 so long joins append in amortised
// constant time. The destructor frees the block, so a runtime error thrown
// mid-build leaks nothing.
#pragma once

#include <cstdint>

#include "core/object_base.h"
#include "core/value.h"

struct TextBuilder {
    char* buffer = nullptr;
    int32_t capacity = 0;  // bytes
    int32_t length = 0;    // bytes used, terminator not counted

    TextBuilder() = default;
    ~TextBuilder() { Free(); }
    TextBuilder(const TextBuilder&) = delete;
    TextBuilder& operator=(const TextBuilder&) = delete;

    // Room for n more bytes; the write position (buffer + length). The caller
    // writes and then advances length itself.
    char* Reserve(int32_t n);
    // A zero-terminated text; null appends nothing.
    void Append(const char* text);
    // n bytes of text (which need not be zero-terminated).
    void Append(const char* text, int32_t n);
    // The value's display text; undefined raises "unable to add undefined to
    // a string".
    void AppendValue(const RValue& value);
    void Free();

    const char* Text() const { return buffer != nullptr ? buffer : ""; }
};

// out (released first) = a new string of n bytes of text.
void SetStringBytes(RValue* out, const char* text, int32_t n);

// Native "toString" listing an object's own members: "{ name : value, ... }".
void OwnMembersToString(QvObjectBase* self, QvObjectBase* other, RValue* result, int32_t argc, RValue** args);
