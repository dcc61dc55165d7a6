// Value makers shared by the container tests. Tests only.
#pragma once

#include <string>
#include <vector>

#include "core/value.h"
#include "data/value_compare.h"
#include "vm/string_values.h"

inline RValue DsReal(double d) { RValue v{}; v.real = d; v.kind = VALUE_REAL; return v; }
inline RValue DsInt32(int32_t i) { RValue v{}; v.i32 = i; v.kind = VALUE_INT32; return v; }
inline RValue DsBool(bool b) { RValue v{}; v.real = b ? 1 : 0; v.kind = VALUE_BOOL; return v; }
inline RValue DsUndefined() { RValue v{}; v.kind = VALUE_UNDEFINED; return v; }

// A string value released at the end of the scope.
class DsText {
public:
    explicit DsText(const char* text) { value_.kind = VALUE_UNDEFINED; NewStringRecord(&value_, text); }
    explicit DsText(const std::string& text) : DsText(text.c_str()) {}
    ~DsText() { ReleaseValue(&value_); }
    DsText(const DsText&) = delete;
    DsText& operator=(const DsText&) = delete;
    operator const RValue&() const { return value_; }
    const RValue& value() const { return value_; }

private:
    RValue value_{};
};

// A value held by the test and released at the end of the scope.
class DsHeld {
public:
    DsHeld() { value_.kind = VALUE_UNDEFINED; }
    ~DsHeld() { ReleaseValue(&value_); }
    DsHeld(const DsHeld&) = delete;
    DsHeld& operator=(const DsHeld&) = delete;
    RValue* operator&() { return &value_; }
    const RValue& operator*() const { return value_; }
    const RValue* operator->() const { return &value_; }

private:
    RValue value_{};
};

inline std::string DsTextOf(const RValue& v) {
    if (v.Kind() == VALUE_STRING) return RValue_GetStringOrEmpty(v);
    if (v.Kind() == VALUE_REAL) return std::to_string(v.real);
    return "<kind " + std::to_string(v.Kind()) + ">";
}
