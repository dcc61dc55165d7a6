#include "net/external_functions.h"

#include <korvelt_extension.h>

#include <cstdio>
#include <cstring>

#include "core/console.h"
#include "data/ds_pools.h"
#include "data/file_sandbox.h"
#include "data/file_whole.h"
#include "game/async_queue.h"
#include "game/command_line.h"
#include "platform/path_checks.h"
#include "vm/string_values.h"

DllFunctionTable g_DllFunctions;

// Our C interface hands script values to native functions as they are.
static_assert(sizeof(korvelt_value) == sizeof(RValue));
static_assert(offsetof(korvelt_value, flags) == offsetof(RValue, flags));
static_assert(offsetof(korvelt_value, kind) == offsetof(RValue, kind));
static_assert(sizeof(korvelt_string) == sizeof(StringRecord));
static_assert(offsetof(korvelt_string, text) == offsetof(StringRecord, text));
static_assert(offsetof(korvelt_string, length) == offsetof(StringRecord, length));

namespace {

constexpr size_t kLibraryPathLimit = 1024;

const char* const kFallbackNames[] = {
    "lib%s.so", "%s_x64.so", "lib%s_x64.so", "%s_arm.so", "lib%s_arm.so", "%s_arm64.so", "lib%s_arm64.so",
};

void PostEventCallback(int32_t map, int32_t kind) { Async_PostEvent(map, kind); }

// The position after the last separator ('/' or '\'), 0 without one.
size_t FileNameStart(const std::string& name)
{
    const size_t slash = name.find_last_of("/\\");
    return slash == std::string::npos ? 0 : slash + 1;
}

bool IsUnder(const std::string& path, const std::string& folder)
{
    std::string base = folder;
    while (base.size() > 1 && base.back() == '/') base.pop_back();
    return path.size() > base.size() && path.compare(0, base.size(), base) == 0 && path[base.size()] == '/';
}

// The real path of a game-folder file, or empty: not there, not readable or
// (after every link is followed) inside the save area.
std::string GameFolderFile(const std::string& name)
{
    if (!File_ExistsInBundle(name.c_str())) return std::string();
    std::string resolved, real;
    if (!File_ResolveBundle(name.c_str(), &resolved) || resolved.size() >= kLibraryPathLimit) return std::string();
    if (!Platform_CanonicalPath(resolved, &real)) return std::string();
    const std::string& save = FileSandbox_SaveArea();
    if (!save.empty()) {
        std::string realSave;
        if (!Platform_CanonicalPath(File_FullPath(save.c_str()), &realSave)) return std::string();
        if (real == realSave || IsUnder(real, realSave)) return std::string();
    }
    return resolved;
}

// The path a definition records: the game-folder file of that name, else the
// name as given.
std::string ResolveLibraryPath(const char* name)
{
    std::string inGame = GameFolderFile(name);
    return inGame.empty() ? std::string(name) : inGame;
}

void* OpenLoggingError(const std::string& path, std::string* firstError)
{
    std::string error;
    void* library = Extension_Open(path.c_str(), &error);
    if (library == nullptr && firstError->empty()) *firstError = error;
    return library;
}

// Loads the library a name stands for; null when nothing loads.
void* LoadLibraryFor(const char* name, const std::string& resolved)
{
    std::string firstError;
    const std::string given = name;
    const bool inGame = resolved != given || !GameFolderFile(given).empty();
    // A bare name not in the game folder goes to the system's library search;
    // any other name loads only from the game folder.
    if (inGame || FileNameStart(given) == 0) {
        if (void* library = OpenLoggingError(resolved, &firstError)) return library;
    }
    const size_t start = FileNameStart(given);
    const size_t dot = given.find('.', start);
    if (dot != std::string::npos) {
        const std::string folder = given.substr(0, start);
        const std::string stem = given.substr(start, dot - start);
        for (const char* pattern : kFallbackNames) {
            char candidate[kLibraryPathLimit];
            std::snprintf(candidate, sizeof candidate, pattern, stem.c_str());
            const std::string path = GameFolderFile(folder + candidate);
            if (path.empty()) continue;
            if (void* library = OpenLoggingError(path, &firstError)) return library;
        }
    }
    OutputConsole->Output("dlopen %s failed with error %s\n", resolved.c_str(),
                          firstError.empty() ? "not found" : firstError.c_str());
    return nullptr;
}

// Finds the symbol under its three names; false when none is exported.
bool ResolveSymbol(DllFunction* f, const int32_t* kinds, int32_t argumentCount)
{
    if (void* plain = Extension_Symbol(f->library, f->symbol.c_str())) {
        f->address = plain;
        f->convention = DLL_CONVENTION_CDECL;
        return true;
    }
    int32_t bytes = 0;
    for (int32_t i = 0; i < argumentCount; ++i) bytes += kinds[i] == kDllArgString ? 4 : 8;
    const std::string decorated = "_" + f->symbol + "@" + std::to_string(bytes);
    if (void* address = Extension_Symbol(f->library, decorated.c_str())) {
        f->address = address;
        f->convention = DLL_CONVENTION_STDCALL;
        return true;
    }
    if (void* native = Extension_Symbol(f->library, (f->symbol + "_native").c_str())) {
        f->address = native;
        f->convention = DLL_CONVENTION_NATIVE;
        return true;
    }
    return false;
}

// Stores the shape and prepares its call (the native form needs none).
bool SetShape(DllFunction* f, int32_t argumentCount, const int32_t* kinds, bool resultIsString)
{
    f->argumentCount = argumentCount;
    ExtensionSlot slots[kDllMaxArguments];
    for (int32_t i = 0; i < kDllMaxArguments; ++i) {
        f->argumentKinds[i] = i < argumentCount && kinds[i] == kDllArgString ? kDllArgString : kDllArgReal;
        slots[i] = f->argumentKinds[i] == kDllArgString ? ExtensionSlot::Pointer : ExtensionSlot::Real;
    }
    f->resultKind = resultIsString ? kDllArgString : kDllArgReal;
    return f->call.Prepare(argumentCount, slots, resultIsString ? ExtensionSlot::Pointer : ExtensionSlot::Real);
}

void RegisterCallbacks(const DllFunction& f)
{
    auto registerCallbacks = reinterpret_cast<korvelt_register_callbacks_fn>(f.address);
    registerCallbacks(PostEventCallback, DsMap_CreateFromPairs, DsMapAddRealByKey, DsMapAddStringByKey);
}

// The native form's result: numbers, pointers (never owning), undefined and
// null as they are; a string's text is copied (the library keeps its own
// record, which we never take a count of); an array, an object or a kind we
// do not know becomes the real 0.
void TakeNativeResult(const korvelt_value& out, RValue* result)
{
    const uint32_t kind = out.kind & KORVELT_KIND_MASK;
    switch (kind) {
    case KORVELT_KIND_STRING:
        CreateStringValue(result, out.u.str != nullptr && out.u.str->text != nullptr ? out.u.str->text : "");
        return;
    case KORVELT_KIND_REAL:
    case KORVELT_KIND_BOOL:
    case KORVELT_KIND_INT32:
    case KORVELT_KIND_INT64:
    case KORVELT_KIND_PTR:
    case KORVELT_KIND_UNDEFINED:
    case KORVELT_KIND_NULL:
        ReleaseValue(result);
        std::memcpy(&result->i64, &out.u.i64, sizeof out.u.i64);
        result->flags = 0;  // never an owned pointer
        result->kind = kind;
        return;
    default:
        SetReal(*result, 0.0);
    }
}

void CallNative(const DllFunction& f, CInstance* self, CInstance* other, int32_t argc, RValue* args, RValue* result)
{
    // Copies: the library cannot change our values or the references they hold.
    std::vector<korvelt_value> copies(size_t(argc > 0 ? argc : 0));
    if (!copies.empty()) std::memcpy(copies.data(), args, copies.size() * sizeof(korvelt_value));
    korvelt_value out{};
    out.kind = KORVELT_KIND_REAL;
    auto native = reinterpret_cast<korvelt_native_fn>(f.address);
    native(&out, self, other, int32_t(copies.size()), copies.empty() ? nullptr : copies.data());
    TakeNativeResult(out, result);
}

double ArgumentReal(const RValue& v)
{
    switch (v.Kind()) {
    case VALUE_REAL:
    case VALUE_BOOL: return v.real;
    case VALUE_INT32: return double(v.i32);
    case VALUE_INT64: return double(v.i64);
    default: return 0.0;
    }
}

void* ArgumentPointer(const RValue& v)
{
    switch (v.Kind()) {
    case VALUE_PTR: return v.ptr;
    case VALUE_STRING:
        // A string without text is the empty text, never a null pointer.
        return const_cast<char*>(v.str != nullptr && v.str->text != nullptr ? v.str->text : "");
    default: return nullptr;
    }
}

}  // namespace

int32_t DLL_Define(const char* libraryName, const char* symbol, int32_t /*callType*/, int32_t argumentCount,
                   const int32_t* argumentKinds, bool resultIsString)
{
    if (libraryName == nullptr || symbol == nullptr || argumentCount < 0) return -1;
    if (argumentCount > kDllMaxArguments) {
        DebugConsole->Output("ERROR :: DLL_Define :: function %s has too many parameters (limit 16) - has %d\n", symbol,
                             argumentCount);
        return -1;
    }
    if (argumentCount > 4) {
        for (int32_t i = 0; i < argumentCount; ++i) {
            if (argumentKinds[i] == kDllArgString) {
                DebugConsole->Output(
                    "ERROR :: DLL_Define :: function %s has more than 4 parameters and they are not all numbers\n",
                    symbol);
                return -1;
            }
        }
    }
    const std::string path = ResolveLibraryPath(libraryName);
    if (path.size() >= kLibraryPathLimit) return -1;

    auto& functions = g_DllFunctions.functions;
    void* library = nullptr;
    for (auto it = functions.rbegin(); it != functions.rend(); ++it) {
        // The library stays loaded once per path: take a handle a function
        // of that path still holds.
        if ((*it)->libraryPath == path && (*it)->library != nullptr) {
            library = (*it)->library;
            break;
        }
    }
    bool loadedHere = false;
    if (library == nullptr) {
        library = LoadLibraryFor(libraryName, path);
        if (library == nullptr) return -1;
        loadedHere = true;
    }

    DllFunction* record = nullptr;
    int32_t index = -1;
    for (int32_t i = int32_t(functions.size()) - 1; i >= 0; --i) {
        if (functions[size_t(i)]->libraryPath == path && functions[size_t(i)]->symbol == symbol) {
            record = functions[size_t(i)].get();
            index = i;
            break;
        }
    }
    if (record != nullptr && record->library == nullptr) {
        // Defined again after its library was freed: it binds to the library
        // now loaded, so that its calls work again instead of running an
        // address of an unloaded library.
        record->library = library;
        if (!ResolveSymbol(record, argumentKinds, argumentCount)) {
            record->library = nullptr;
            record->address = nullptr;
            if (loadedHere) Extension_Close(library);
            return -1;
        }
    } else if (record == nullptr) {
        auto fresh = std::make_unique<DllFunction>();
        fresh->libraryPath = path;
        fresh->library = library;
        fresh->symbol = symbol;
        if (!ResolveSymbol(fresh.get(), argumentKinds, argumentCount)) {
            // No record took the library: do not keep it loaded for nothing.
            if (loadedHere) Extension_Close(library);
            return -1;
        }
        functions.push_back(std::move(fresh));
        record = functions.back().get();
        index = int32_t(functions.size()) - 1;
    }
    if (!SetShape(record, argumentCount, argumentKinds, resultIsString)) return -1;
    // A native-form function has another signature: it is not handed the callbacks.
    if (std::strstr(symbol, "RegisterCallbacks") != nullptr && record->convention != DLL_CONVENTION_NATIVE)
        RegisterCallbacks(*record);
    return index;
}

void ExtCall_Dispatch(CInstance* self, CInstance* other, int32_t index, int32_t argc, RValue* args, RValue* result)
{
    SetReal(*result, 0.0);
    const DllFunction* f = DLL_GetFunction(index);
    if (f == nullptr || f->library == nullptr || f->address == nullptr) return;
    // "-ext" means no native code runs at all, the native form included.
    if (g_CommandLine.extensionsOff) return;
    if (f->convention == DLL_CONVENTION_NATIVE) {
        CallNative(*f, self, other, argc, args, result);
        return;
    }
    if (argc != f->argumentCount || !f->call.Prepared()) return;
    ExtensionValue values[kDllMaxArguments];
    for (int32_t i = 0; i < argc; ++i) {
        values[i].real = ArgumentReal(args[i]);
        values[i].pointer = ArgumentPointer(args[i]);
    }
    ExtensionValue out;
    f->call.Invoke(f->address, values, &out);
    if (f->resultKind == kDllArgString) {
        // The library keeps its text; a null text is the empty text.
        CreateStringValue(result, out.pointer != nullptr ? static_cast<const char*>(out.pointer) : "");
    } else {
        result->real = out.real;
    }
}

void DLL_Free(const char* libraryPath)
{
    if (libraryPath == nullptr) return;
    bool closed = false;
    for (auto& f : g_DllFunctions.functions) {
        if (f->library == nullptr || f->libraryPath != libraryPath) continue;
        if (!closed) Extension_Close(f->library);
        closed = true;
        f->library = nullptr;
    }
}

DllFunction* DLL_GetFunction(int32_t index)
{
    if (index < 0 || size_t(index) >= g_DllFunctions.functions.size()) return nullptr;
    return g_DllFunctions.functions[size_t(index)].get();
}

void DLL_FreeAll()
{
    for (auto& f : g_DllFunctions.functions) {
        if (f->library != nullptr) DLL_Free(f->libraryPath.c_str());
    }
    g_DllFunctions.functions.clear();
}
