#include "game/builtins_external.h"

#include "net/external_functions.h"
#include "vm/arg_getters.h"
#include "vm/runtime_error.h"

// external_define(library, name, calltype, restype, argcount, kinds...): the
// function's index, -1 (and a runtime error) when it cannot be defined.
void F_ExternalDefine(RValue& result, CInstance*, CInstance*, int32_t argc, RValue* args)
{
    result.kind = VALUE_REAL;
    result.real = -1.0;
    if (argc < 5) {
        RaiseRuntimeError("Wrong number of arguments to external_define()");
        return;
    }
    const char* library = GetArgString(args, 0);
    const char* name = GetArgString(args, 1);
    const int32_t callType = GetArgInt32(args, 2);
    const int32_t resultType = GetArgInt32(args, 3);
    const int32_t argumentCount = GetArgInt32(args, 4);
    if (int64_t(argc) != int64_t(argumentCount) + 5) {
        RaiseRuntimeError("Wrong number of arguments to external_define()");
        return;
    }
    if (argumentCount >= 17) {
        RaiseRuntimeError("DLL functions can have at most 16 arguments");
        return;
    }
    int32_t kinds[kDllMaxArguments] = {};
    for (int32_t i = 0; i < argumentCount; ++i) {
        kinds[i] = GetArgInt32(args, 5 + i) == 1 ? kDllArgString : kDllArgReal;
        if (argumentCount > 4 && kinds[i] == kDllArgString) {
            RaiseRuntimeError("DLL functions with more than 4 arguments cannot have string arguments");
            return;
        }
    }
    const int32_t id = DLL_Define(library, name, callType, argumentCount, kinds, resultType == 1);
    result.real = double(id);
    if (id == -1) RaiseRuntimeError("Error defining an external function.");
}

// external_call(id, arguments...): -1 for a negative id, else the function's
// result (the real 0 when no call is made).
void F_ExternalCall(RValue& result, CInstance* self, CInstance* other, int32_t argc, RValue* args)
{
    result.kind = VALUE_REAL;
    result.real = 0.0;
    if (argc < 1) return;
    const int32_t id = GetArgInt32(args, 0);
    if (id < 0) {
        result.real = -1.0;
        return;
    }
    ExtCall_Dispatch(self, other, id, argc - 1, args + 1, &result);
}

// external_free(library): unloads the library defined under that path.
void F_ExternalFree(RValue&, CInstance*, CInstance*, int32_t argc, RValue* args)
{
    if (argc < 1) return;
    const char* library = GetArgString(args, 0);
    if (library != nullptr) DLL_Free(library);
}
