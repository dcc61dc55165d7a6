// Value makers shared by the container tests. Tests only.
#pragma once

#include <string>
#include <vector>

#include "core/value.h"
#include "support/value_builders.h"
#include "vm/value_compare.h"
#include "vm/string_values.h"

inline RValue DsReal(double d) { return testvals::Real(d); }
inline RValue DsInt32(int32_t i) { return testvals::Int32(i); }
inline RValue DsBool(bool b) { return testvals::Bool(b); }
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
