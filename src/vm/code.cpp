#include "vm/code.h"

#include <cstring>

#include "core/byte_order.h"
#include "core/console.h"
#include "core/gc_generations.h"
#include "core/memory_manager.h"
#include "core/object_base.h"
#include "core/object_container.h"
#include "vm/interpreter.h"
#include "vm/runtime_error.h"
#include "vm/script_debug_hooks.h"

CodeObjectList g_CodeObjectList;
bool CodeExecutionEnabled = true;

namespace {

CodeChunk s_chunk;

// Creation-code entries; a position is what rooms store in place of a CODE index.
struct CodeEntryTable {
    CCode** entries = nullptr;
    int32_t count = 0;
    int32_t capacity = 0;
};
CodeEntryTable s_entries;


// A NUL-terminated text at a file offset, or null when it does not end inside the file.
const char* TextAt(uint32_t offset)
{
    if (offset == 0 || offset >= s_chunk.fileSize) return nullptr;
    const void* end = std::memchr(s_chunk.file + offset, 0, s_chunk.fileSize - offset);
    return end ? reinterpret_cast<const char*>(s_chunk.file + offset) : nullptr;
}

// Decoded CODE entry; ok is false when the entry or its bytecode leaves the file.
struct CodeEntry {
    bool ok = false;
    const char* name = nullptr;
    const uint8_t* code = nullptr;
    uint32_t length = 0;
    uint16_t locals = 0;
    uint16_t argumentWord = 0;
    uint32_t sharedOffset = 0;
};

CodeEntry DecodeEntry(uint32_t index)
{
    CodeEntry e;
    const uint64_t entry = ReadLE32(s_chunk.offsetTable + 4 * static_cast<size_t>(index));
    const uint64_t header = s_chunk.format15 ? 20 : 8;
    if (entry + header > s_chunk.fileSize) return e;
    const uint8_t* p = s_chunk.file + entry;
    e.name = TextAt(ReadLE32(p));
    e.length = ReadLE32(p + 4);
    int64_t codeStart;
    if (s_chunk.format15) {
        int32_t relative;
        std::memcpy(&relative, p + 12, 4);
        codeStart = static_cast<int64_t>(entry) + 12 + relative;
        e.sharedOffset = ReadLE32(p + 16);
    } else {
        codeStart = static_cast<int64_t>(entry) + 8;
    }
    if (codeStart < 0 || static_cast<uint64_t>(codeStart) + e.length > s_chunk.fileSize) return e;
    e.code = s_chunk.file + codeStart;
    // For older formats these are the first bytecode bytes and carry no meaning.
    if (entry + 12 <= s_chunk.fileSize) {
        e.locals = ReadLE16(p + 8);
        e.argumentWord = ReadLE16(p + 10);
    }
    e.ok = true;
    return e;
}

}  // namespace

void Code_SetChunk(const CodeChunk& chunk)
{
    s_chunk = chunk;
}

const CodeChunk& Code_GetChunk()
{
    return s_chunk;
}

CCode::CCode(int32_t codeIndex, int32_t kindArgument)
{
    const uint32_t i = static_cast<uint32_t>(codeIndex) & 0x7FFFFFFFu;
    index = static_cast<int32_t>(i);
    source = "";

    if (s_chunk.present && i < s_chunk.entryCount) {
        CodeEntry e = DecodeEntry(i);
        if (!e.ok) {
            DebugConsole->Output("CODE entry %u lies outside the data file; it runs nothing\n", i);
        } else {
            codeBuffer = std::make_unique<VMBuffer>();
            name = e.name;
            const uint8_t* lines = nullptr;
            Script_CodeDebugInfo(index, &source, &lines);
            codeBuffer->code = e.code;
            codeBuffer->size = static_cast<int32_t>(e.length);
            codeBuffer->locals = e.locals;
            codeBuffer->argumentWord = e.argumentWord;
            if (s_chunk.format15) {
                entryOffset = static_cast<int32_t>(e.sharedOffset);
                locals = e.locals;
                argumentCount = e.argumentWord & 0x1FFF;
                flags = (e.argumentWord >> 13) & 7u;
            }
            if (lines) {
                lineTable = std::make_unique<VMBuffer>();
                lineTable->code = lines + 4;
                lineTable->size = static_cast<int32_t>(4 * ReadLE32(lines));
            }
        }
    }
    flags |= static_cast<uint32_t>(codeIndex) & kCodeFlagHasStatics;
    sourceAgain = source;
    state = 1;
    kind = kindArgument + 1;

    next = g_CodeObjectList.head;
    if (next != nullptr) next->prev = this;
    g_CodeObjectList.head = this;
    ++g_CodeObjectList.count;
}

CCode::~CCode()
{
    if (unlisted == 0) {
        (prev != nullptr ? prev->next : g_CodeObjectList.head) = next;
        if (next != nullptr) next->prev = prev;
        --g_CodeObjectList.count;
    }
    // The statics object belongs to the collector.
}

// A statics object and the method prototype are the same kind of object: an
// extensible struct with no prototype, class "[[Method]]", a "toString" that
// lists the members, and a place in the root container so it lives as long
// as the process. Without the object model there is no native function object
// for "toString" yet, and no get hook; both arrive with it.
QvObjectBase* NewMethodPrototype()
{
    QvObjectBase* object = QvObjectBase::Alloc(0, VALUE_UNSET, OBJECT_KIND_STRUCT, false);
    object->prototype = nullptr;
    object->className = "[[Method]]";
    object->getHook = g_ObjectModelServices.standardGetHook;
    if (g_ObjectModelServices.newNativeFunction) {
        QvObjectBase* toString = g_ObjectModelServices.newNativeFunction(Struct_ToString, 0);
        ContextStackScope owner(object);
        object->AddObjectMember("toString", toString, 6);
    }
    ObjectContainer_Add(object);
    return object;
}

QvObjectBase* CCode::GetStatics()
{
    if (!statics) statics = NewMethodPrototype();
    return statics;
}

int32_t AddCodeEntry(int32_t codeIndex)
{
    if (s_entries.count == s_entries.capacity) {
        int32_t capacity = (s_entries.capacity * 3 + 1) / 2;
        if (capacity <= s_entries.capacity) capacity = static_cast<int32_t>(s_chunk.entryCount);
        // Never stuck at a full table, whatever the chunk holds.
        if (capacity <= s_entries.capacity) capacity = s_entries.capacity + 1;
        auto* grown = static_cast<CCode**>(KV_REALLOC(s_entries.entries, sizeof(CCode*) * static_cast<size_t>(capacity)));
        if (!grown) return 0;
        s_entries.entries = grown;
        s_entries.capacity = capacity;
    }
    CCode* code = (s_chunk.present && codeIndex != -1) ? new CCode(codeIndex, 0) : nullptr;
    s_entries.entries[s_entries.count] = code;
    return s_entries.count++;
}

CCode* GetCodeEntry(int32_t position)
{
    if (position < 0 || position >= s_entries.count) return nullptr;
    return s_entries.entries[position];
}

int32_t CodeEntryCount()
{
    return s_entries.count;
}

namespace {

// Inlined into each entry: every event's run passes through one of them.
[[gnu::always_inline]] inline bool ExecuteWithArguments(CInstance* self, CInstance* other, CCode* code, RValue* result,
                                                        bool hasSelf, int32_t argc, RValue* args)
{
    if (!CodeExecutionEnabled) return true;
    SuppressedErrorRaised = false;
    if (code && code->codeBuffer && code->codeBuffer->size > 0) {
        if (ProfilerOn) Script_ProfileBegin(kProfileKindCode, code->index);
        VMExec(code, self, other, result, nullptr, argc, args, hasSelf ? 1 : 0, nullptr);
        if (ProfilerOn) Script_ProfileEnd();
    }
    return true;
}

}  // namespace

bool ExecuteCode(CInstance* self, CInstance* other, CCode* code, RValue* result, bool hasSelf)
{
    return ExecuteWithArguments(self, other, code, result, hasSelf, VM_CurrentArgCount(), VM_CurrentArgs());
}

bool ExecuteCodeOrError(CInstance* self, CInstance* other, CCode* code, RValue* result, bool hasSelf, int32_t argc,
                        RValue* args)
{
    return ExecuteWithArguments(self, other, code, result, hasSelf, argc, args);
}

void CodeMain_Shutdown()
{
    for (int32_t i = 0; i < s_entries.count; ++i) delete s_entries.entries[i];
    KV_FREE(s_entries.entries);
    s_entries = CodeEntryTable{};
}
