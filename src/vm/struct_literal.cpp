#include "vm/struct_literal.h"

#include <cstring>
#include <string>

#include "core/block_pools.h"
#include "core/gc_generations.h"
#include "core/object_base.h"
#include "core/script_services.h"
#include "core/string_record.h"
#include "objmodel/internal_builtins.h"
#include "objmodel/property_access.h"
#include "vm/entry_switches.h"
#include "vm/interpreter.h"
#include "vm/value_conversions.h"
#include "vm/variable_names.h"

namespace {

constexpr int32_t kShapePairsMax = 32;
constexpr int kShapeSlotBits = 4;

struct ShapeMember {
    const char* text;  // in the shape's names
    int32_t length;
    int32_t id;
    int32_t at;  // the member's entry in the finished map
    uint32_t hash;
};

// A site's last literal: its names, and (usable) where its members go.
struct LiteralShape {
    uint32_t generation = 0;
    int32_t argc = 0;  // 0: nothing kept
    int32_t capacity = 0;
    bool usable = false;
    ShapeMember members[kShapePairsMax];
    std::string names;
};

LiteralShape Shapes[1 << kShapeSlotBits];

LiteralShape& ShapeFor(const void* site)
{
    const auto a = reinterpret_cast<uintptr_t>(site);
    return Shapes[(a * 0x9E3779B97F4A7C15ull) >> (64 - kShapeSlotBits)];
}

// A name argument's text as the member name map is asked for it: "" for a
// null record or text.
struct NameText {
    const char* text;
    int32_t length;
};

inline NameText NameOf(const RValue& name)
{
    if (name.str == nullptr || name.str->text == nullptr) return {"", 0};
    return {name.str->text, name.str->length};
}

// n bytes of each are equal; short texts by two loads a side that may
// overlap (never past the n bytes).
inline bool SameText(const char* a, const char* b, int32_t n)
{
    const auto same = [&](auto word) {
        const size_t size = sizeof word;
        decltype(word) a0, a1, b0, b1;
        std::memcpy(&a0, a, size);
        std::memcpy(&a1, a + n - size, size);
        std::memcpy(&b0, b, size);
        std::memcpy(&b1, b + n - size, size);
        return ((a0 ^ b0) | (a1 ^ b1)) == 0;
    };
    if (n > 16) return std::memcmp(a, b, static_cast<size_t>(n)) == 0;
    if (n >= 8) return same(uint64_t{});
    if (n >= 4) return same(uint32_t{});
    if (n >= 2) return same(uint16_t{});
    return n == 0 || a[0] == b[0];
}

// The argument's reference to a name record goes. The holder of the only
// reference reads an exact count, so the last one needs no atomic update.
inline void ReleaseName(StringRecord* record)
{
    if (record == nullptr) return;
    if (StringRecord_Count(record) == 1) {
        StringRecord_Free(record);
        return;
    }
    ReleaseStringRecord(record);
}

// The argument's value into a member's block already in the map, as
// Internal_SetLiteralMemberId's copy leaves it, and the argument's reference
// released: a string's count moves with it, an object passes the barrier
// with the new object as its owner, anything else is copied under it.
inline void SetMember(QvObjectBase* object, RValue* block, const RValue& value)
{
    const uint32_t kind = value.Kind();
    if (!((kSlowPathKindBits >> (value.kind & 31)) & 1) || kind == VALUE_STRING) {
        block->i64 = value.i64;
        block->flags = kAllPropertyFlags;
        block->kind = value.kind;
        return;
    }
    if (kind == VALUE_OBJECT) {
        block->obj = value.obj;
        block->flags = value.flags;
        block->kind = value.kind;
        if (value.obj != nullptr && ValueWriteBarrierHook != nullptr) {
            if (ValueWriteBarrierHook == GC_ValueCopyBarrier) {
                GC_RecordReference(object, value.obj);
            } else {
                ContextStackScope owner(object);
                ValueWriteBarrierHook(*block);
            }
        }
        block->flags = kAllPropertyFlags;
        return;  // releasing an object value does nothing
    }
    block->i64 = 0;
    block->flags = kAllPropertyFlags;
    block->kind = static_cast<uint32_t>(object->defaultMemberKind);
    ContextStackScope owner(object);
    CopyValue(block, &value);
    block->flags = kAllPropertyFlags;
    RValue argument = value;
    ReleaseValue(&argument);
}

// The general way: each name's id by its text, each member set by
// Internal_SetLiteralMemberId; ids (when given) gets them.
void FillGeneral(QvObjectBase* object, int32_t argc, const uint8_t* sp, int32_t* ids)
{
    ContextStackScope owner(object);
    for (int32_t i = 0; i + 1 < argc; i += 2) {
        const RValue name = VM_LoadValue(sp + 16 * i);
        RValue value = VM_LoadValue(sp + 16 * (i + 1));
        const NameText text = NameOf(name);
        const int32_t id = FindOrAddInstanceVariableText(text.text, static_cast<size_t>(text.length));
        if (ids != nullptr) ids[i / 2] = id;
        Internal_SetLiteralMemberId(object, id, &value);
        // The arguments' references go as the member has its own.
        ReleaseName(name.str);
        ReleaseValue(&value);
    }
}

// Whether every name is a string of the shape's text, in order.
bool Matches(const LiteralShape& shape, int32_t argc, const uint8_t* sp)
{
    if (shape.argc != argc || shape.generation != ScriptMemberIdGeneration) return false;
    for (int32_t i = 0; i < argc / 2; ++i) {
        const RValue name = VM_LoadValue(sp + 32 * i);
        if (name.Kind() != VALUE_STRING) return false;
        const NameText text = NameOf(name);
        const ShapeMember& m = shape.members[i];
        if (text.length != m.length || !SameText(text.text, m.text, text.length)) return false;
    }
    return true;
}

// Each member straight into its entry of the map at the final capacity.
void FillFromShape(QvObjectBase* object, const LiteralShape& shape, int32_t argc, const uint8_t* sp)
{
    PropertyMap* map = object->EmptyMemberMap(shape.capacity);
    if (map == nullptr) [[unlikely]] {
        FillGeneral(object, argc, sp, nullptr);
        return;
    }
    for (int32_t i = 0; i < argc / 2; ++i) {
        const RValue name = VM_LoadValue(sp + 32 * i);
        const RValue value = VM_LoadValue(sp + 32 * i + 16);
        const ShapeMember& m = shape.members[i];
        RValue* block = RValueBlock_Alloc();
        map->PlaceAt(m.at, m.id, block, m.hash);
        SetMember(object, block, value);
        ReleaseName(name.str);
    }
}

// The general way, the shape kept from what it made: usable when every name
// has its own id of the member name map (which holds while the generation
// does) and so a member of its own.
void FillRecording(LiteralShape& shape, QvObjectBase* object, int32_t argc, const uint8_t* sp)
{
    const int32_t pairs = argc / 2;
    shape.argc = 0;
    if (pairs == 0 || pairs > kShapePairsMax) {
        FillGeneral(object, argc, sp, nullptr);
        return;
    }
    int32_t lengths[kShapePairsMax];
    shape.names.clear();
    for (int32_t i = 0; i < pairs; ++i) {
        const NameText text = NameOf(VM_LoadValue(sp + 32 * i));
        lengths[i] = text.length;
        shape.names.append(text.text, static_cast<size_t>(text.length));
        shape.names.push_back('\0');
    }
    int32_t ids[kShapePairsMax];
    FillGeneral(object, argc, sp, ids);

    const char* text = shape.names.c_str();
    const PropertyMap* map = object->members;
    bool usable = map != nullptr && map->Count() == pairs;
    for (int32_t i = 0; i < pairs; ++i) {
        ShapeMember& m = shape.members[i];
        m.text = text;
        m.length = lengths[i];
        m.id = ids[i];
        text += lengths[i] + 1;
        const PropertyMap::Entry* e = usable && ids[i] >= 0 ? map->Find(ids[i]) : nullptr;
        if (e == nullptr || LookupVariableSlotByName(m.text) != ids[i]) {
            usable = false;
            continue;
        }
        m.at = map->IndexOf(e);
        m.hash = e->hash;
    }
    shape.usable = usable;
    shape.capacity = map != nullptr ? map->Capacity() : 0;
    shape.generation = ScriptMemberIdGeneration;
    shape.argc = argc;
}

inline bool NamesAreStrings(int32_t argc, const uint8_t* sp)
{
    for (int32_t i = 0; i + 1 < argc; i += 2)
        if (VM_LoadValue(sp + 16 * i).Kind() != VALUE_STRING) return false;
    return true;
}

inline uint8_t* Finish(QvObjectBase* object, int32_t argc, uint8_t* sp, uint8_t* argsEnd)
{
    if (argc & 1) VM_ReleaseStackValue(sp + 16 * (argc - 1));
    ResetScratchStrings();
    RValue result;
    result.obj = object;
    result.flags = 0;
    result.kind = VALUE_OBJECT;
    VM_StoreValue(argsEnd - 16, result);
    return argsEnd - 16;
}

}  // namespace

uint8_t* VM_MakeStructLiteral(int32_t argc, uint8_t* sp, VMExecContext* c, const void* site)
{
    if (ProfilerOn) return nullptr;
    LiteralShape& shape = ShapeFor(site);
    if (argc >= 2 && Matches(shape, argc, sp)) [[likely]] {
        QvObjectBase* object = QvObjectBase::AllocStruct();  // NewPlainObject()
        SetUpPlainObject(object);
        if (shape.usable) [[likely]] {
            FillFromShape(object, shape, argc, sp);
        } else {
            FillGeneral(object, argc, sp, nullptr);
        }
        return Finish(object, argc, sp, sp + 16 * argc);
    }
    if (!NamesAreStrings(argc, sp)) return nullptr;
    if (argc == 0) sp = VM_EnsureRoom(c, sp, 16);  // the result is pushed
    QvObjectBase* object = QvObjectBase::AllocStruct();
    SetUpPlainObject(object);
    if (argc < 2) {
        FillGeneral(object, argc, sp, nullptr);
    } else {
        FillRecording(shape, object, argc, sp);
    }
    return Finish(object, argc, sp, sp + 16 * argc);
}

uint8_t* VM_MakeStructLiteralGeneral(int32_t argc, uint8_t* sp, VMExecContext* c)
{
    if (ProfilerOn || !NamesAreStrings(argc, sp)) return nullptr;
    if (argc == 0) sp = VM_EnsureRoom(c, sp, 16);
    uint8_t* argsEnd = sp + 16 * argc;
    QvObjectBase* object = NewPlainObject();
    FillGeneral(object, argc, sp, nullptr);
    return Finish(object, argc, sp, argsEnd);
}

void VM_ForgetStructLiteralShapes()
{
    for (LiteralShape& shape : Shapes) {
        shape.argc = 0;
        shape.names.clear();
    }
}
