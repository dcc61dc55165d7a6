// The script table: script i is function index 100,000 + i.
//
// Minimal: only what the call operation needs (records, lookup by index, a
// way to fill the table). Loading the SCPT chunk, compiling and the name
// lookups are added by the scripts work.
#pragma once

#include <cstdint>

class CCode;

class CScript {
public:
    CScript() = default;
    CScript(const CScript&) = delete;
    CScript& operator=(const CScript&) = delete;
    virtual ~CScript() = default;

    void* sourceStream = nullptr;  // only for data files without bytecode
    CCode* code = nullptr;         // null until compiled
    void* precompiled = nullptr;   // always null: the interpreter runs all code
    int32_t codeIndex = 0;
    const char* name = nullptr;
    int32_t reserved = 0;
};

// 0-based; null out of range or for an empty index.
CScript* Script_Data(int32_t index);
// id below 100,000 is the index, otherwise id - 100,000.
bool Script_Exists(int32_t id);
int32_t Script_Count();

// Minimal: puts a script (not owned) at an index, growing the table; null
// empties the index. Script_ClearMinimal empties the table.
void Script_SetMinimal(int32_t index, CScript* script);
void Script_ClearMinimal();
