// The table of external functions: library functions that games define by
// library file, symbol and argument kinds, then call by the index defining
// gave (external_define / external_call, and later the extension packages).
//
// Libraries load with the extension layer (dlopen, calls through libffi), once
// per resolved path. A library name resolves to the file of that name in the
// game folder; failing that, a bare file name is handed to the system loader
// as it is (the system's library folders), while a name with a folder part
// is not loaded from anywhere else. Libraries never load from the save area,
// which the game can write: native code from there would be downloaded code
// run unchecked. When the name does not load, its stem (the file name up to
// its first '.') is tried in the same folder of the game as "lib%s.so",
// "%s_x64.so", "lib%s_x64.so", "%s_arm.so", "lib%s_arm.so", "%s_arm64.so" and
// "lib%s_arm64.so".
//
// Symbols are looked up as the plain name, as "_%s@%d" (8 bytes per number
// and 4 per text) and as our native form "<name>_native" (see
// include/korvelt_extension.h). The first two are called as C functions of
// doubles and texts; the native form with script values.
//
// Main thread only.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/value.h"
#include "platform/extension.h"

class CInstance;

inline constexpr int32_t kDllArgReal = 0;
inline constexpr int32_t kDllArgString = 1;
inline constexpr int32_t kDllMaxArguments = 16;

enum DllConvention : int32_t {
    DLL_CONVENTION_CDECL = 0,    // the plain name
    DLL_CONVENTION_STDCALL = 1,  // the "_%s@%d" name; called as a C function all the same
    DLL_CONVENTION_NATIVE = 2,   // "<name>_native", taking script values
};

struct DllFunction {
    std::string libraryPath;  // as resolved when defined; DLL_Free compares it
    void* library = nullptr;  // null once freed
    std::string symbol;       // as defined
    void* address = nullptr;
    int32_t convention = DLL_CONVENTION_CDECL;
    int32_t argumentCount = 0;
    int32_t argumentKinds[kDllMaxArguments] = {};
    int32_t resultKind = kDllArgReal;
    // Made when the function is defined (and again when a definition
    // changes its kinds), used by every call.
    ExtensionCall call;
};

// Records are never removed while the table lives; an index stays valid.
struct DllFunctionTable {
    std::vector<std::unique_ptr<DllFunction>> functions;
};
extern DllFunctionTable g_DllFunctions;

// The function's index, or -1 (reported on DebugConsole / OutputConsole).
// callType is accepted and not used: the convention follows from the name
// found. argumentKinds holds argumentCount entries (1 text, else number).
int32_t DLL_Define(const char* libraryName, const char* symbol, int32_t callType, int32_t argumentCount,
                   const int32_t* argumentKinds, bool resultIsString);

// Calls function index with script values; result is the real 0 unless the
// call is made. Unknown index, freed library or (for the C forms) a count
// other than the defined one: no call. "-ext" turns every call off.
void ExtCall_Dispatch(CInstance* self, CInstance* other, int32_t index, int32_t argc, RValue* args, RValue* result);

// Unloads the library of every function defined with exactly this path (as
// resolved); their records stay and their calls give the real 0.
void DLL_Free(const char* libraryPath);

// The record, or null outside the table.
DllFunction* DLL_GetFunction(int32_t index);

// Unloads every library and empties the table (end of a run, tests).
void DLL_FreeAll();
