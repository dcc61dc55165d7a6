#include "objmodel/equality.h"

#include "objmodel/property_access.h"

// Minimal until equality is built.
int LooseEquals(RValue* result, const RValue& x, const RValue& y)
{
    result->kind = VALUE_REAL;
    result->flags = 0;
    result->real = StrictEquals(x, y) ? 1.0 : 0.0;
    return 0;
}

bool StrictEquals(const RValue& x, const RValue& y) { return x.Kind() == y.Kind() && SameValue(x, y); }

int CompareLessThan(RValue* result, const RValue&, const RValue&, bool)
{
    result->kind = VALUE_UNDEFINED;
    result->flags = 0;
    return 0;
}
