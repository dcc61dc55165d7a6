// Code objects: one compiled piece of the game's code (script, event, timeline
// moment, creation code, global initialiser) with its bytecode buffer.
//
// A CCode is built from an entry of the CODE chunk. The chunk's offset table
// and the data file image are kept by the header pre-scan (Code_SetChunk); the
// constructor reads the entry through them, borrowing the bytecode from the
// file image. Every code object sits on one global list while it lives.
//
// CODE entry (offsets from the entry; file offsets are absolute, 0 = none):
//   +0  u32 name text file offset        +4 u32 bytecode length
//   format < 15:  +8 bytecode
//   format >= 15: +8 u16 locals, +10 u16 argument word (count bits 0-12,
//                 flags 13-15), +12 s32 bytecode offset relative to +12,
//                 +16 u32 offset of this entry inside a shared block
// Entries and offsets are untrusted: one that does not fit the file gives an
// empty code object and a warning on DebugConsole.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

#include "vm/vm_buffer.h"

struct RValue;
class CInstance;
class QvObjectBase;

// The CODE chunk as the header pre-scan found it.
struct CodeChunk {
    const uint8_t* file = nullptr;       // the loaded data file image
    size_t fileSize = 0;
    const uint8_t* offsetTable = nullptr;  // entryCount little-endian u32 file offsets
    uint32_t entryCount = 0;
    bool present = false;                // the game carries bytecode
    bool format15 = false;               // data file format 15 or later
};

// Kept by the pre-scan; the offset table must stay valid while code objects
// are made.
void Code_SetChunk(const CodeChunk& chunk);
const CodeChunk& Code_GetChunk();

inline constexpr uint32_t kCodeFlagArgumentsObject = 1u << 0;
inline constexpr uint32_t kCodeFlagLocalsSurvive = 1u << 1;
inline constexpr uint32_t kCodeFlagNoLocals = 1u << 2;
inline constexpr uint32_t kCodeFlagHasStatics = 1u << 31;

class CCode {
public:
    // codeIndex bit 31 marks code with statics; kindArgument is 0 everywhere.
    CCode(int32_t codeIndex, int32_t kindArgument);
    CCode(const CCode&) = delete;
    CCode& operator=(const CCode&) = delete;
    virtual ~CCode();

    // Made on first use; lives as long as the process (held by the root container).
    QvObjectBase* GetStatics();

    CCode* next = nullptr;
    // The code one step nearer the head (made after this one), null at the
    // head: freeing a code unlinks it without walking the list (a game frees
    // thousands at its end).
    CCode* prev = nullptr;
    int32_t kind = 1;     // kind argument + 1: always bytecode
    int32_t state = 1;
    const char* source = nullptr;  // borrowed from the debug information; "" without an entry
    std::unique_ptr<VMBuffer> codeBuffer;
    std::unique_ptr<VMBuffer> lineTable;
    const char* sourceAgain = nullptr;
    const char* name = nullptr;    // borrowed from the data file; null when absent
    int32_t index = 0;             // CODE index, bit 31 cleared
    void* precompiled = nullptr;   // always null: the interpreter runs all code
    int32_t unlisted = 0;
    int32_t entryOffset = 0;
    int32_t locals = 0;
    int32_t argumentCount = 0;
    uint32_t flags = 0;
    QvObjectBase* statics = nullptr;
};

struct CodeObjectList {
    CCode* head = nullptr;
    int32_t count = 0;
};
extern CodeObjectList g_CodeObjectList;

// Room and instance creation code: appends a code object for the index (null
// when the game carries no bytecode or the index is -1) and returns its position.
int32_t AddCodeEntry(int32_t codeIndex);
CCode* GetCodeEntry(int32_t position);
int32_t CodeEntryCount();

// The shared prototype of method values, made like a statics object.
QvObjectBase* NewMethodPrototype();

// "-oldexec" turns it off: then no code runs at all.
extern bool CodeExecutionEnabled;

// Runs the code with the arguments of the call running now (VM_CurrentArgs);
// always true. Code without bytecode leaves result as the caller preset it.
bool ExecuteCode(CInstance* self, CInstance* other, CCode* code, RValue* result, bool hasSelf);
// The entries event dispatch and script execution use; runtime errors leave
// them as the script exception, never as a false result. Script execution
// gives the script its own arguments.
bool ExecuteCodeReportingErrors(CInstance* self, CInstance* other, CCode* code, RValue* result, bool hasSelf);
bool ExecuteCodeOrError(CInstance* self, CInstance* other, CCode* code, RValue* result, bool hasSelf, int32_t argc,
                        RValue* args);

// Frees the creation-code entries made by AddCodeEntry.
void CodeMain_Shutdown();
