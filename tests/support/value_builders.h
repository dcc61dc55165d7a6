// Script values for tests: one place that builds them.
#pragma once

#include <cstdint>

#include "core/value.h"

namespace testvals {

inline RValue OfKind(uint32_t kind)
{
    RValue r{};
    r.kind = kind;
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
