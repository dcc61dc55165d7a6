#include "debug/debug_game_data.h"

#include <cstring>

#include "core/console.h"
#include "data/buffer.h"
#include "debug/debugger_link.h"
#include "debug/debug_handles.h"
#include "debug/debug_packets.h"
#include "game/debug_info.h"
#include "game/object_definitions.h"
#include "game/timelines.h"
#include "net/socket_record.h"
#include "room/room.h"
#include "room/room_table.h"
#include "vm/builtin_registry.h"
#include "vm/code.h"
#include "vm/script_table.h"
#include "vm/variable_names.h"

namespace {

constexpr int32_t kEventTypeCount = 15;

// A count written as 0 now and patched when its list is complete.
class CountPatch {
public:
    explicit CountPatch(IBuffer* reply) : reply_(reply), at_(reply->position) { DebugWrite_U32(reply, 0); }
    void Finish(uint32_t count) { DebugWrite_PatchU32(reply_, at_, count); }

private:
    IBuffer* reply_;
    int32_t at_;
};

void WriteCodeRef(IBuffer* reply, const CCode* code)
{
    DebugWrite_U32(reply, code != nullptr ? static_cast<uint32_t>(code->index) : 0xFFFFFFFFu);
    DebugWrite_U64(reply, DebugHandle_ForCodeObject(code));
}

struct GameDataWalk {
    IBuffer* reply;
    uint32_t count;
};

void WriteObject(CObjectDef* definition, void* context)
{
    auto* walk = static_cast<GameDataWalk*>(context);
    IBuffer* reply = walk->reply;
    if (definition == nullptr) return;
    for (int32_t word : {definition->index, static_cast<int32_t>(definition->flags), definition->spriteIndex,
                         definition->maskIndex, definition->depth, definition->parentIndex})
        DebugWrite_U32(reply, static_cast<uint32_t>(word));
    Debug_WriteString(reply, definition->name);
    for (int32_t type = 0; type < kEventTypeCount; ++type) {
        CountPatch events(reply);
        uint32_t n = 0;
        int32_t cursor = -1;
        ObjectEventKey key = 0;
        CObjectEvent* event = nullptr;
        while (definition->events.Iterate(&cursor, &key, &event)) {
            if (static_cast<int32_t>(static_cast<uint64_t>(key) >> 32) != type) continue;
            DebugWrite_U32(reply, static_cast<uint32_t>(static_cast<int32_t>(key)));
            const CCode* code = event != nullptr ? event->code : nullptr;
            WriteCodeRef(reply, code);
            Debug_WriteString(reply, code != nullptr ? code->name : nullptr);
            ++n;
        }
        events.Finish(n);
    }
    ++walk->count;
}

// The name of the k-th instance creation code from the debug-information
// file, or null. Every offset is checked against the file.
const char* InstanceCodeName(uint32_t k)
{
    size_t size = 0;
    const uint8_t* image = DebugInfo_Image(&size);
    const uint8_t* table = DebugInfo_InstanceTable();
    if (image == nullptr || table == nullptr || k >= DebugInfo_InstanceCount()) return nullptr;
    const size_t entryAt = static_cast<size_t>(table - image) + 4 * size_t(k);
    if (entryAt + 4 > size) return nullptr;
    uint32_t offset = 0, nameAt = 0;
    std::memcpy(&offset, image + entryAt, 4);
    if (offset == 0 || size_t(offset) + 4 > size) return nullptr;
    std::memcpy(&nameAt, image + offset, 4);
    if (nameAt == 0 || nameAt >= size) return nullptr;
    const void* end = std::memchr(image + nameAt, 0, size - nameAt);
    return end != nullptr ? reinterpret_cast<const char*>(image + nameAt) : nullptr;
}

}  // namespace

void Debug_WriteObjects(IBuffer* reply)
{
    DebugWrite_U32(reply, DebugSectionTag("OBJ_"));
    CountPatch objects(reply);
    GameDataWalk walk{reply, 0};
    ObjectTable_ForEachRaw(WriteObject, &walk);
    objects.Finish(walk.count);
}

void Debug_WriteFunctionNames(IBuffer* reply)
{
    DebugWrite_U32(reply, DebugSectionTag("FUNC"));
    const int32_t functions = BuiltinFunctionCount();
    DebugWrite_U32(reply, static_cast<uint32_t>(functions));
    for (int32_t i = 0; i < functions; ++i) {
        const BuiltinFunction* f = BuiltinFunctionAt(i);
        Debug_WriteString(reply, f != nullptr ? f->name : nullptr);
    }
    CountPatch variables(reply);
    uint32_t count = 0;
    for (int32_t i = 0; i < InstanceSlotNames.count; ++i) {
        const char* name = InstanceSlotNames.items != nullptr ? InstanceSlotNames.items[i] : nullptr;
        if (name == nullptr) continue;
        DebugWrite_U32(reply, static_cast<uint32_t>(i + kInstanceVariableIdBase));
        Debug_WriteString(reply, name);
        ++count;
    }
    variables.Finish(count);
}

void Debug_WriteCreationCodes(IBuffer* reply)
{
    DebugWrite_U32(reply, DebugSectionTag("CCOD"));
    const int32_t rooms = Room_Count();
    DebugWrite_U32(reply, static_cast<uint32_t>(rooms));
    uint32_t k = 0;  // instance creation codes across all rooms
    for (int32_t r = 0; r < rooms; ++r) {
        const CRoom* room = Room_Data(r);
        Debug_WriteString(reply, room != nullptr ? room->name.c_str() : nullptr);
        if (room != nullptr && room->creationCode != nullptr)
            WriteCodeRef(reply, room->creationCode);
        else
            DebugWrite_U32(reply, 0xFFFFFFFFu);
        CountPatch list(reply);
        uint32_t n = 0;
        if (room != nullptr && room->instanceDefinitions != nullptr) {
            for (const uint8_t* item : room->instanceDefinitions->items) {
                if (item == nullptr) continue;
                RoomInstanceRecord record;
                std::memcpy(&record, item, sizeof record);
                const CCode* code = record.creationCode >= 0 ? GetCodeEntry(record.creationCode) : nullptr;
                if (record.objectIndex < 0 || code == nullptr || code->index == -1) continue;
                WriteCodeRef(reply, code);
                Debug_WriteString(reply, InstanceCodeName(k++));
                DebugWrite_U32(reply, static_cast<uint32_t>(record.objectIndex));
                ++n;
            }
        }
        list.Finish(n);
    }
}

void Debug_SendGameData(qvSocket* client, IBuffer* reply)
{
    reply->Seek(BUFFER_SEEK_START, 0);
    DebugWrite_U32(reply, kDebugMagic);
    DebugWrite_U32(reply, 0);
    DebugWrite_U32(reply, DEBUG_COMMAND_GAME_DATA);

    DebugWrite_U32(reply, DebugSectionTag("VER_"));
    DebugWrite_U32(reply, 15);
    DebugWrite_U32(reply, 0);

    // The count is of the code objects written, so that it always matches
    // the list that follows.
    DebugWrite_U32(reply, DebugSectionTag("CODE"));
    CountPatch codes(reply);
    uint32_t walked = 0;
    for (const CCode* code = g_CodeObjectList.head; code != nullptr && walked <= uint32_t(g_CodeObjectList.count);
         code = code->next, ++walked) {
        DebugWrite_U32(reply, static_cast<uint32_t>(code->index));
        Debug_WriteString(reply, code->name);
    }
    codes.Finish(walked);
    DebugConsole->Output("%d code buffers added (%d)\n", static_cast<int>(walked), reply->position);

    Debug_WriteObjects(reply);

    DebugWrite_U32(reply, DebugSectionTag("SCRT"));
    CountPatch scripts(reply);
    const int32_t scriptCount = Script_Count();
    for (int32_t i = 0; i < scriptCount; ++i) {
        const CScript* script = Script_Data(i);
        const CCode* code = script != nullptr ? script->code : nullptr;
        if (code == nullptr || script->codeIndex == -1) {
            DebugWrite_U32(reply, 0xFFFFFFFFu);
        } else {
            const uint64_t address = DebugHandle_ForCodeObject(code);
            DebugWrite_U32(reply, static_cast<uint32_t>(code->index) & 0x7FFFFFFFu);
            DebugWrite_U64(reply, address);
            DebugWrite_U64(reply, code->entryOffset != 0 ? address + static_cast<uint32_t>(code->entryOffset) : 0);
        }
        Debug_WriteString(reply, script != nullptr ? script->name : nullptr);
    }
    scripts.Finish(static_cast<uint32_t>(scriptCount > 0 ? scriptCount : 0));

    Debug_WriteFunctionNames(reply);
    Debug_WriteCreationCodes(reply);

    DebugWrite_U32(reply, DebugSectionTag("TMLN"));
    const int32_t timelines = TimeLine_Count();
    DebugWrite_U32(reply, static_cast<uint32_t>(timelines > 0 ? timelines : 0));
    for (int32_t t = 0; t < timelines; ++t) {
        Debug_WriteString(reply, TimeLine_GetName(t));
        const CTimeLine* timeline = TimeLine_Lookup(t);
        const int32_t moments = timeline != nullptr ? timeline->Count() : 0;
        DebugWrite_U32(reply, static_cast<uint32_t>(moments));
        for (int32_t m = 0; m < moments; ++m) {
            DebugWrite_U32(reply, static_cast<uint32_t>(timeline->GetMomentTime(m)));
            // A moment runs an event's code, or a script (odd: its id above bit 0).
            const uintptr_t action = timeline->GetMomentAction(m);
            const CCode* code = nullptr;
            if (action & 1) {
                const CScript* script = Script_Data(static_cast<int32_t>(action >> 1));
                code = script != nullptr ? script->code : nullptr;
            } else if (action != 0) {
                code = reinterpret_cast<const CObjectEvent*>(action)->code;
            }
            WriteCodeRef(reply, code);
        }
    }

    const int32_t total = reply->position;
    reply->Seek(BUFFER_SEEK_START, 4);
    DebugWrite_U32(reply, static_cast<uint32_t>(total));
    reply->Seek(BUFFER_SEEK_START, total);
    Debug_Send(client, reply->data, total);
}
