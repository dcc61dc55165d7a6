// Script values for tests: one place that builds them.
#pragma once

#include <cstdint>
#include <limits>

#include "core/value.h"

namespace testvals {

// The reals at the edges that many tests feed the runtime.
inline constexpr double kInf = std::numeric_limits<double>::infinity();
inline constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

inline RValue OfKind(uint32_t kind)
{
    RValue r{};
    r.kind = kind;
    return r;
}

inline RValue Undefined() { return OfKind(VALUE_UNDEFINED); }

inline RValue Ptr(void* p)
{
    RValue r = OfKind(VALUE_PTR);
    r.ptr = p;
    return r;
}

inline RValue Real(double v)
{
    RValue r = OfKind(VALUE_REAL);
    r.real = v;
    return r;
}

inline RValue Bool(bool v)
{
    RValue r = OfKind(VALUE_BOOL);
    r.real = v ? 1.0 : 0.0;
    return r;
}

inline RValue Int32(int32_t v)
{
    RValue r = OfKind(VALUE_INT32);
    r.i32 = v;
    return r;
}

inline RValue Int64(int64_t v)
{
    RValue r = OfKind(VALUE_INT64);
    r.i64 = v;
    return r;
}

}  // namespace testvals
