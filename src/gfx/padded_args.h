// Arguments of a built-in that may be called with fewer than it reads: the
// ones the call left out read as undefined, never past the caller's
// arguments (the interpreter does not hold calls to a registered count).
#pragma once

#include <cstdint>

#include "core/value.h"

template <int N>
struct PaddedArgs {
    RValue v[N];
    RValue* args;

    PaddedArgs(int32_t argc, RValue* given) : args(given)
    {
        if (argc >= N) return;
        for (int i = 0; i < N; ++i) {
            v[i] = RValue{};
            v[i].kind = VALUE_UNDEFINED;
            if (i < argc) v[i] = given[i];
        }
        args = v;
    }
};
