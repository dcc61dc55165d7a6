// The script table: the game's named scripts, read from the SCPT chunk.
// Script i is called by function index 100,000 + i.
//
// SCPT chunk (u32 little-endian; file offsets absolute, 0 = none):
//   count n, then n file offsets of script records (0: no script there)
//   record +0  file offset of the script's name
//   record +4  the script's CODE index when the game carries bytecode,
//              otherwise the file offset of its source text
// Names carry the prefix "zsl_Script_" when the compiler gave them one; the
// lookups by id accept a name with or without it.
//
// Lifecycle: Script_Init empties the table before the chunks are read,
// SCPT_Load fills it, the game's Script_Prepare compiles the scripts and runs
// the global initialisers, its Script_Free releases everything at shutdown
// (game/script_prepare.h). Main thread only.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "core/value.h"

class CCode;
class CInstance;
class QvObjectBase;

class CScript {
public:
    CScript() = default;
    CScript(const CScript&) = delete;
    CScript& operator=(const CScript&) = delete;
    virtual ~CScript();

    // Reads a record of the SCPT chunk; false when it does not fit the file.
    bool Load(const uint8_t* file, size_t fileSize, uint32_t recordOffset, bool hasBytecode);
    // Makes the code object; false when the game carries no bytecode.
    bool Compile();

    void* sourceStream = nullptr;  // only for data files without bytecode
    CCode* code = nullptr;         // null until compiled
    void* precompiled = nullptr;   // always null: the interpreter runs all code
    int32_t codeIndex = 0;
    const char* name = nullptr;    // borrowed from the data file (or the installer)
    int32_t reserved = 0;
    char* sourceText = nullptr;    // tracked copy, data files without bytecode only
    bool ownsCode = false;         // code was made by Compile
};

// {argument count, first argument}: how engine code hands arguments to
// Script_Execute, which consumes them.
struct ScriptArgumentsView {
    int32_t count;
    RValue* args;
};

// The chunk (file offsets are checked against the file). False, with the
// reason on DebugConsole, for a chunk or record that does not fit.
[[nodiscard]] bool SCPT_Load(const uint8_t* chunk, size_t chunkSize, const uint8_t* file, size_t fileSize);
void Script_Init();

// The table: parallel arrays of the scripts, tracked copies of their names
// and whether the table owns each script. Written only by the table's
// functions; read inline by Script_Data on every script call.
struct ScriptTable {
    CScript** scripts = nullptr;
    char** names = nullptr;
    bool* owned = nullptr;
    int32_t count = 0;
    int32_t capacity = 0;
};
extern ScriptTable g_ScriptTable;

// 0-based; null out of range or for an empty index.
inline CScript* Script_Data(int32_t index)
{
    if (static_cast<uint32_t>(index) >= static_cast<uint32_t>(g_ScriptTable.count)) return nullptr;
    return g_ScriptTable.scripts[index];
}
int32_t Script_Count();
// id below 100,000 is the index, otherwise id - 100,000.
bool Script_Exists(int32_t id);
// The index whose stored name is exactly the name, searching from the last
// index; -1 when absent.
int32_t Script_Find(const char* name);
// 100,000 + index of the script named name or "zsl_Script_<name>"; -1.
int32_t Script_FindIdByName(const char* name);
// The name without a leading "zsl_Script_"; "<undefined>" when absent.
const char* Script_GetName(int32_t id);
// The name as the data file holds it; "<undefined>" when absent.
const char* Script_GetQualifiedName(int32_t index);
CScript* FindScriptByCodeIndex(int32_t codeIndex);
// No script carries a native function: always null.
CScript* Script_FindByNativeFunction(void* function);

// Runs the script from engine code; consumes the view's arguments (each is
// left undefined). False for an unknown id or a script without code.
bool Script_Execute(int32_t id, CInstance* self, CInstance* other, int32_t argc, RValue* result,
                    const ScriptArgumentsView* view);

// The "toString" of method values: "function" plus the method's name.
void MethodToString(QvObjectBase* self, QvObjectBase* other, RValue* result, int32_t argc, RValue** args);

// For tests and tools: puts a script the caller keeps owning at an index
// (growing the table; null empties it), and empties the table without output.
void Script_Install(int32_t index, CScript* script);
void Script_ClearTable();
// For tests and tools: a table of scripts without code holding these names
// (an empty name is an empty index).
void Script_InstallNames(const std::vector<std::string>& names);
