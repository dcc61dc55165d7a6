/*
 * Reads extension packages from a game's data image, defines their functions with the
 * external-function table and routes calls by function id. Loading or adding fills the package
 * list, and Extension_DefineNative then builds the per-id tables from it, so a function can be
 * called by id only after that step. A call checks its id against those tables and passes the
 * external index found there to ExtCall_Dispatch. Name and argument-count lookups walk the package
 * list instead and work before defining. The list and the tables live in one static state, which
 * Extension_FreeAll resets as a whole.
 */
#include "net/extension_packages.h"

#include <korvelt_extension.h>

#include <cstdio>
#include <random>

#include "game/command_line.h"
#include "game/data_file.h"
#include "game/instance.h"
#include "net/extension_interface.h"
#include "net/external_functions.h"
#include "room/room_instances.h"
#include "vm/calls.h"
#include "vm/constants.h"
#include "vm/runtime_error.h"
#include "vm/script_table.h"

namespace {

// The package list owns the function objects. The per-id tables only borrow pointers to them, so
// they must be rebuilt or cleared whenever packages go away.
struct ExtensionState {
    std::vector<std::unique_ptr<CExtensionPackage>> packages;
    // Per id, sized by the largest id plus one.
    std::vector<CExtensionFunction*> functions;
    // The index DLL_Define gave for the id, or -1 when the id is a gap or its library or symbol
    // was not found.
    std::vector<int32_t> externalIndex;
    std::vector<int32_t> callKind;  // 0 a native library function, -1 none
    // At -1 the range checks refuse each id, which keeps calls made before any definition out of
    // the empty tables.
    int32_t largestId = -1;
};
ExtensionState s_extensions;

// Handed to every library; libraries may keep the pointer for the run.
QvTrovikInterface s_interface;

// Elements below both the old and the new size keep their objects and addresses.
template <class T>
void Resize(std::vector<std::unique_ptr<T>>& items, size_t n)
{
    const size_t old = items.size();
    items.resize(n);
    // resize leaves null pointers in the new places. The loops over files, functions and constants
    // dereference without a test, so each place must get an object here.
    for (size_t i = old; i < n; ++i) items[i] = std::make_unique<T>();
}

// ---- the chunk reader -----------------------------------------------------------

struct ChunkReader {
    DataImage file;
    std::string* error;

    // Returns false so that a check can end in "|| Fail(...)", recording the place and field in
    // the same expression. The caller may pass no error string.
    bool Fail(size_t offset, const char* field)
    {
        if (error) *error = DataFile_Error("EXTN", offset, field);
        return false;
    }
    bool Word(size_t offset, const char* field, uint32_t* out)
    {
        return file.U32(offset, out) || Fail(offset, field);
    }
    // The text a word at offset points to; 0 is the empty text.
    bool Text(size_t offset, const char* field, std::string* out)
    {
        uint32_t at = 0;
        if (!Word(offset, field, &at)) return false;
        if (at == 0) {
            out->clear();
            return true;
        }
        const char* text = file.TextAt(at);
        if (text == nullptr) return Fail(offset, field);
        *out = text;
        return true;
    }
    // A count of words following at offset must fit in the image.
    bool Count(size_t countOffset, size_t first, const char* field, uint32_t* count)
    {
        if (!Word(countOffset, field, count)) return false;
        // The product is taken in size_t: in 32 bits a count of 0x40000000 times 4 would wrap to 0
        // and pass. Success here is what lets the callers read the counted words with ReadLE32 and
        // no further check.
        return file.Has(first, size_t(*count) * 4) || Fail(countOffset, field);
    }

    // The record is six words (name, id, call type, result kind, external name, argument count),
    // followed by one word per argument kind.
    bool Function(size_t at, CExtensionFunction* f)
    {
        uint32_t id = 0, callType = 0, result = 0, count = 0;
        if (!Text(at, "function name", &f->name) || !Word(at + 4, "function id", &id) ||
            !Word(at + 8, "function call type", &callType) || !Word(at + 12, "function result kind", &result) ||
            !Text(at + 16, "function external name", &f->externalName) ||
            !Count(at + 20, at + 24, "function argument count", &count))
            return false;
        if (id >= kExtensionMaxId) return Fail(at + 4, "function id");
        f->id = int32_t(id);
        f->callType = int32_t(callType);
        f->resultKind = int32_t(result);
        f->argumentCount = int32_t(count);
        // The kinds array is fixed, so only the first 16 are stored while argumentCount keeps the
        // full number: a count of 18 stores 16 kinds and stays 18.
        for (uint32_t i = 0; i < count && i < uint32_t(kExtensionArgumentKinds); ++i)
            f->argumentKinds[i] = int32_t(ReadLE32(file.base + at + 24 + 4 * size_t(i)));
        return true;
    }

    // In the record the finalisation name comes before the initialisation name. Constants are not
    // read from the chunk, so that list stays empty for loaded files.
    bool File(size_t at, CExtensionFile* file)
    {
        uint32_t kind = 0, count = 0;
        if (!Text(at, "file name", &file->fileName) || !Text(at + 4, "finalisation name", &file->finalName) ||
            !Text(at + 8, "initialisation name", &file->initName) || !Word(at + 12, "file kind", &kind) ||
            !Count(at + 16, at + 20, "function count", &count))
            return false;
        file->kind = int32_t(kind);
        file->SetFunctionCount(count);
        for (uint32_t i = 0; i < count; ++i) {
            const size_t slot = at + 20 + 4 * size_t(i);
            // The parameter hides the reader's own member of the same name, hence "this->".
            const uint32_t record = ReadLE32(this->file.base + slot);
            // An absent function fails the whole load, unlike an absent package or file record,
            // which is skipped.
            if (record == 0) return Fail(slot, "function record");
            if (!Function(record, file->functions[i].get())) return false;
        }
        return true;
    }

    bool Package(size_t at, CExtensionPackage* package)
    {
        uint32_t count = 0;
        if (!Text(at, "package name", &package->name) || !Text(at + 4, "package second name", &package->secondName) ||
            !Text(at + 8, "package third name", &package->thirdName) ||
            !Count(at + 12, at + 16, "file count", &count))
            return false;
        package->SetFileCount(count);
        for (uint32_t i = 0; i < count; ++i) {
            const uint32_t record = ReadLE32(file.base + at + 16 + 4 * size_t(i));
            // The file object stays in place with its defaults: empty names and no functions.
            if (record == 0) continue;
            if (!File(record, package->files[i].get())) return false;
        }
        return true;
    }
};

// ---- defining -----------------------------------------------------------------------

void CallInitialiseEntry(const std::string& fileName)
{
    // Tries the decorated C++ symbol first, then the plain C name. The argument kinds may be null
    // because the count is 0.
    int32_t index = DLL_Define(fileName.c_str(), kExtensionInitialiseSymbol, 0, 0, nullptr, false);
    if (index < 0) index = DLL_Define(fileName.c_str(), KORVELT_EXTENSION_INIT_NAME, 0, 0, nullptr, false);
    const DllFunction* entry = DLL_GetFunction(index);
    // A library that exports neither name gives index -1 and thus a null entry, and is passed over
    // without an error. A native-form symbol has another signature and must not be called with the
    // table.
    if (entry == nullptr || entry->address == nullptr || entry->convention == DLL_CONVENTION_NATIVE) return;
    ExtIface_FillTable(&s_interface);
    reinterpret_cast<korvelt_extension_init_fn>(entry->address)(&s_interface, unsigned(sizeof s_interface));
}

void DefineFile(CExtensionPackage* package, const CExtensionFile& file, bool callLibraries)
{
    for (const auto& f : file.functions) {
        f->package = package;
        const size_t id = size_t(f->id);
        // When two functions share an id, the one defined later takes the slot.
        s_extensions.functions[id] = f.get();
        int32_t kinds[kExtensionArgumentKinds];
        for (int32_t i = 0; i < kExtensionArgumentKinds; ++i)
            kinds[i] = f->argumentKinds[i] == kExtensionKindString ? kDllArgString : kDllArgReal;
        s_extensions.externalIndex[id] =
            DLL_Define(file.fileName.c_str(), f->externalName.c_str(), f->callType != 12 ? 1 : 0, f->argumentCount,
                       kinds, f->resultKind == kExtensionKindString);
        // Set even when DLL_Define gave -1. A call to such an id then counts as handled and yields
        // the real 0 from ExtCall_Dispatch.
        s_extensions.callKind[id] = 0;
    }
    if (callLibraries) CallInitialiseEntry(file.fileName);
}

// Fits Extension_CallFunction to the hook's signature by dropping its answer. For an id without a
// function the result is left untouched.
void CallHook(CInstance* self, CInstance* other, int32_t id, int32_t argc, RValue* args, RValue* result)
{
    Extension_CallFunction(self, other, id, argc, args, result);
}

// ---- initialisation and finalisation ----------------------------------------------------

const CExtensionFunction* PackageFunctionNamed(const CExtensionPackage& package, const std::string& name)
{
    for (const auto& file : package.files)
        for (const auto& f : file->functions)
            if (f->name == name) return f.get();
    return nullptr;
}

// An instance of no object and in no room, self and other of the call.
struct TemporaryInstance {
    CInstance* instance = new CInstance(0.0f, 0.0f, 0, -1, false);
    ~TemporaryInstance()
    {
        // With the collector running the instance is its to free.
        if (!RoomInstances_CollectorEnabled()) delete instance;
    }
};

// A script wins over a library function: for the name "boot" it looks for "zsl_Script_boot" first,
// then for a function "boot" in this package alone. The text in missing needs exactly one %s, for
// the name.
bool RunNamed(const CExtensionPackage& package, const std::string& name, const char* missing)
{
    TemporaryInstance temporary;
    CInstance* self = temporary.instance;
    RValue result{};
    result.kind = VALUE_UNDEFINED;
    const int32_t script = Script_Find(("zsl_Script_" + name).c_str());
    if (script >= 0) {
        const bool ran = Script_Execute(script, self, self, 0, &result, nullptr);
        ReleaseValue(&result);
        // The built text goes through "%s" so that a percent sign in the name is not taken as a
        // format.
        if (!ran) RaiseRuntimeError("%s", ("zsl_Script_" + name + " did not run").c_str());
        return ran;
    }
    if (const CExtensionFunction* f = PackageFunctionNamed(package, name)) {
        Extension_CallFunction(self, self, f->id, 0, nullptr, &result);
        ReleaseValue(&result);
        return true;
    }
    RaiseRuntimeError(missing, name.c_str());
    return false;
}

// The member pointer selects the initialisation or the finalisation name. Files run in list order
// for both, and the first failure stops the rest.
bool RunAll(std::string CExtensionFile::*which, const char* missing)
{
    for (const auto& package : s_extensions.packages) {
        if (!package) continue;
        for (const auto& file : package->files) {
            const std::string& name = (*file).*which;
            if (name.empty()) continue;
            if (!RunNamed(*package, name, missing)) return false;
        }
    }
    return true;
}

}  // namespace

void CExtensionFile::SetFunctionCount(size_t n) { Resize(functions, n); }
void CExtensionFile::SetConstantCount(size_t n) { Resize(constants, n); }
void CExtensionPackage::SetFileCount(size_t n) { Resize(files, n); }

CExtensionPackage::CExtensionPackage()
{
    // Not the game's generator: making a package must not move its sequence.
    static std::minstd_rand random{std::random_device{}()};
    // The longest name is "temp998", 7 characters and a terminator. Names can repeat, and a
    // package read from the chunk gets its name replaced.
    char text[16];
    std::snprintf(text, sizeof text, "temp%d", int(random() % 999));
    name = text;
}

// Record offsets count from the start of the image, not of the chunk.
bool EXTN_Load(const uint8_t* image, size_t imageSize, size_t data, uint32_t size, std::string* error)
{
    Extension_FreeAll();
    ChunkReader reader{DataImage{image, imageSize}, error};
    if (!reader.file.Has(data, size) || size < 4) return reader.Fail(data, "package count");
    const uint32_t count = ReadLE32(image + data);
    // The first word is the count itself: a chunk of 12 bytes has room for (12 - 4) / 4 = 2
    // packages.
    if (count > (size - 4) / 4) return reader.Fail(data, "package count");
    std::vector<std::unique_ptr<CExtensionPackage>> packages(count);
    for (uint32_t i = 0; i < count; ++i) {
        const uint32_t record = ReadLE32(image + data + 4 + 4 * size_t(i));
        if (record == 0) continue;
        packages[i] = std::make_unique<CExtensionPackage>();
        if (!reader.Package(record, packages[i].get())) return false;
    }
    // Packages are gathered in a local list and stored only once each record has been read, so a
    // failure leaves the list empty.
    s_extensions.packages = std::move(packages);
    return true;
}

// The per-id tables are not touched: the package's functions become callable by id with the next
// Extension_DefineNative.
void Extension_AddPackage(std::unique_ptr<CExtensionPackage> package)
{
    s_extensions.packages.push_back(std::move(package));
}

const std::vector<std::unique_ptr<CExtensionPackage>>& Extension_Packages() { return s_extensions.packages; }

// The call hook stays installed, but with the largest id back at -1 it finds nothing to call.
void Extension_FreeAll() { s_extensions = ExtensionState{}; }

bool Extension_DefineNative()
{
    ExtensionCallFunctionHook = CallHook;
    for (auto& package : s_extensions.packages) {
        if (!package) continue;
        // The entry is emptied, not erased, so the other packages keep their positions. This comes
        // before the tables are built, so they never point into a dropped package.
        if (package->name == "PellixGames") {
            package.reset();
            continue;
        }
        for (const auto& file : package->files)
            for (const auto& constant : file->constants)
                AddConstantFromDefinition(constant->name.c_str(), constant->value.c_str());
    }
    int32_t largest = -1;
    for (const auto& package : s_extensions.packages) {
        if (!package) continue;
        for (const auto& file : package->files)
            for (const auto& f : file->functions)
                if (f->id > largest) largest = f->id;
    }
    s_extensions.largestId = largest;
    // A largest id of 7 needs 8 slots; with no functions, -1 gives 0.
    const size_t slots = size_t(largest + 1);
    s_extensions.functions.assign(slots, nullptr);
    s_extensions.externalIndex.assign(slots, -1);
    s_extensions.callKind.assign(slots, -1);
    // "-ext": no native code runs, the initialisation entries included.
    const bool callLibraries = !g_CommandLine.extensionsOff;
    for (const auto& package : s_extensions.packages) {
        if (!package) continue;
        for (const auto& file : package->files) DefineFile(package.get(), *file, callLibraries);
    }
    return true;
}

bool Extension_Prepare() { return Extension_DefineNative(); }

bool Extension_RunInitFunctions()
{
    return RunAll(&CExtensionFile::initName, "Could not locate initialization function %s");
}

bool Extension_RunFinalFunctions()
{
    return RunAll(&CExtensionFile::finalName, "Could not locate finalization function %s");
}

bool Extension_CallFunction(CInstance* self, CInstance* other, int32_t id, int32_t argc, RValue* args,
                            RValue* result)
{
    // The range is tested before the table is indexed. Ids in a gap still hold -1 and are refused
    // too.
    if (id < 0 || id > s_extensions.largestId || s_extensions.callKind[size_t(id)] != 0) return false;
    ExtCall_Dispatch(self, other, s_extensions.externalIndex[size_t(id)], argc, args, result);
    return true;
}

bool Extension_CallById(CInstance* self, CInstance* other, int32_t scriptId, int32_t argc, RValue* args,
                        RValue* result)
{
    // Script id 500003 calls function 3; one below 500000 turns negative and is refused.
    return Extension_CallFunction(self, other, scriptId - 500000, argc, args, result);
}

int32_t Extension_FindFunction(const char* name)
{
    if (name == nullptr) return -1;
    for (const auto& package : s_extensions.packages) {
        if (!package) continue;
        for (const auto& file : package->files)
            for (const auto& f : file->functions)
                if (f->name == name) return f->id;
    }
    return -1;
}

// Per package the first function with the id; the first of those with a
// count of 0 or more answers, else the last one found.
int32_t Extension_GetArgCount(int32_t id)
{
    // If one package has the id with count -1 and a later one has it with 2, the answer is 2; with
    // only the first, it is -1.
    int32_t answer = -100;
    for (const auto& package : s_extensions.packages) {
        if (!package) continue;
        const CExtensionFunction* first = nullptr;
        for (const auto& file : package->files) {
            for (const auto& f : file->functions) {
                if (f->id == id) {
                    first = f.get();
                    break;
                }
            }
            if (first) break;
        }
        if (!first) continue;
        if (first->argumentCount >= 0) return first->argumentCount;
        answer = first->argumentCount;
    }
    return answer;
}

int32_t Extension_ExternalIndex(int32_t id)
{
    if (id < 0 || id > s_extensions.largestId) return -1;
    return s_extensions.externalIndex[size_t(id)];
}
