// With blocks: pushenv decides the targets once and leaves a with record on
// the interpreter stack; popenv takes the next target or ends the block.
//
// Records are 32-bit words, lowest address first, and keep the sizes the
// bytecode assumes. Instances are held as object-table indices + 1 (0 means
// none), never as pointers:
//   single  0, saved other, saved self
//   pair    second target, 0, saved other, saved self
//   list    -1, targets handle (8 bytes), saved other, saved self
// A list's targets block holds a cursor and entries 0..n-1, entry 0 empty,
// the others taken from the end; it is freed when the block ends.
//
// The stack is only as trustworthy as the bytecode, so popenv checks what it
// finds before using it: the two saved words carry a marker (bit 30, with bit
// 31 clear), a list's targets are named by a handle into the table of live
// target blocks (never by an address that could be freed twice or forged),
// and no record is looked for beyond the current frame. A popenv that finds
// no record is a runtime error.
#include "core/memory_manager.h"
#include "core/object_base.h"
#include "core/object_table.h"
#include "vm/context_code.h"
#include "vm/instance_access.h"
#include "vm/opcode_handlers.h"
#include "vm/opcodes.h"
#include "vm/run_items.h"
#include "vm/value_conversions.h"
#include "vm/vm_error.h"
#include "vm/with_list.h"

#include <vector>

uint64_t WithTargetsNextSerial = 1;
int32_t WithTargetsLive = 0;

namespace {

struct WithTargets {
    int32_t cursor;   // one past the next entry to take
    int32_t entries[1];
};

constexpr int32_t kSavedMark = 0x40000000;
constexpr int32_t kSavedMarkMask = int32_t(0xC0000000u);

int32_t Encode(const void* object)
{
    const int32_t index = object ? static_cast<const QvObjectBase*>(object)->tableIndex : -1;
    return index >= 0 && index < kSavedMark - 1 ? index + 1 : 0;
}

CInstance* Decode(int32_t word)
{
    return word > 0 ? reinterpret_cast<CInstance*>(ObjectTable_Get(word - 1)) : nullptr;
}

bool IsSavedWord(int32_t word) { return (word & kSavedMarkMask) == kSavedMark; }

// ---- live target blocks ---------------------------------------------------------
// Slot table: a record names its block by slot + 1 (low word) and a tagged
// generation (high word), so neither half is 0 or -1.
// serial: the order of registering (run_items.h).
struct TargetsSlot {
    WithTargets* list;
    uint32_t generation;
    uint64_t serial;
};
std::vector<TargetsSlot> LiveTargets;
std::vector<int32_t> FreeTargetSlots;

constexpr uint32_t kTargetsTag = 0x5E000000u;
constexpr uint32_t kTargetsGenerationMask = 0x00FFFFFFu;

uint64_t RegisterTargets(WithTargets* list)
{
    int32_t slot;
    if (!FreeTargetSlots.empty()) {
        slot = FreeTargetSlots.back();
        FreeTargetSlots.pop_back();
    } else {
        slot = static_cast<int32_t>(LiveTargets.size());
        LiveTargets.push_back({nullptr, 0, 0});
    }
    LiveTargets[size_t(slot)].list = list;
    LiveTargets[size_t(slot)].serial = WithTargetsNextSerial++;
    ++WithTargetsLive;
    const uint32_t high = kTargetsTag | (LiveTargets[size_t(slot)].generation & kTargetsGenerationMask);
    return (uint64_t(high) << 32) | uint64_t(uint32_t(slot + 1));
}

// The live block a handle names, else null.
WithTargets* TargetsOf(uint64_t handle)
{
    const int64_t slot = int64_t(handle & 0xFFFFFFFFu) - 1;
    const uint32_t high = uint32_t(handle >> 32);
    if (slot < 0 || slot >= int64_t(LiveTargets.size())) return nullptr;
    const TargetsSlot& t = LiveTargets[size_t(slot)];
    if (t.list == nullptr || high != (kTargetsTag | (t.generation & kTargetsGenerationMask))) return nullptr;
    return t.list;
}

void FreeTargets(uint64_t handle)
{
    const size_t slot = size_t((handle & 0xFFFFFFFFu) - 1);
    KV_FREE(LiveTargets[slot].list);
    LiveTargets[slot].list = nullptr;
    LiveTargets[slot].generation += 1;
    FreeTargetSlots.push_back(static_cast<int32_t>(slot));
    --WithTargetsLive;
}

}  // namespace

void VM_ReleaseWithTargetsMadeSince(WithTargetsMark mark)
{
    for (size_t slot = 0; slot < LiveTargets.size(); ++slot)
        if (LiveTargets[slot].list && LiveTargets[slot].serial >= mark.serial) FreeTargets(slot + 1);
}

namespace {

// ---- finding records --------------------------------------------------------------
// One past the current frame's stack area: its items lie in [sp, end).
const uint8_t* FrameEnd(const VMExecContext* c)
{
    return c->frame ? reinterpret_cast<const uint8_t*>(c->frame) : c->stackBlock + c->stackSize;
}

bool Fits(const uint8_t* p, int32_t bytes, const uint8_t* end) { return p <= end && end - p >= bytes; }

// Saved other and saved self at p, inside the frame.
bool SavedWordsAt(const uint8_t* p, const uint8_t* end)
{
    return Fits(p, 8, end) && IsSavedWord(VM_Load<int32_t>(p)) && IsSavedWord(VM_Load<int32_t>(p + 4));
}

// A list record at p: its handle, else 0.
uint64_t ListRecordAt(const uint8_t* p, const uint8_t* end)
{
    if (!Fits(p, 20, end) || VM_Load<int32_t>(p) != -1 || !SavedWordsAt(p + 12, end)) return 0;
    const uint64_t handle = VM_Load<uint64_t>(p + 4);
    return TargetsOf(handle) ? handle : 0;
}

// Raises; while errors are suppressed the run ends after this instruction
// with the stack as it was.
uint8_t* NoRecord(uint8_t* sp, VMExecContext* c)
{
    VM_Error(c, "DoPopEnv :: no with record on the stack");
    return sp;
}

bool Live(CInstance* instance)
{
    return instance && (Instance_Flags(instance) & (kInstanceFlagDestroyed | kInstanceFlagDeactivated)) == 0;
}

// A with block's jump (a pushenv skipping its body, a popenv's next pass)
// counts as a branch: a loop made of with blocks still meets the checks.
void WithJump(uint32_t word, VMExecContext* c)
{
    VM_CountBranch();
    VM_JumpTo(word, c);
}

// Writes the single record ending at `end` and returns its start.
uint8_t* SingleRecord(uint8_t* end, int32_t savedOther, int32_t savedSelf)
{
    uint8_t* sp = end - 12;
    VM_Store<int32_t>(sp, 0);
    VM_Store<int32_t>(sp + 4, savedOther);
    VM_Store<int32_t>(sp + 8, savedSelf);
    return sp;
}

// The record for a list of targets in list order (self becomes one of them).
uint8_t* TargetsRecord(uint8_t* end, const std::vector<CInstance*>& targets, int32_t savedOther,
                       int32_t savedSelf, uint32_t word, VMExecContext* c)
{
    const size_t n = targets.size();
    if (n == 0) {
        WithJump(word, c);
        return SingleRecord(end, savedOther, savedSelf);
    }
    if (n == 1) {
        c->self = targets[0];
        return SingleRecord(end, savedOther, savedSelf);
    }
    if (n == 2) {
        c->self = targets[0];
        uint8_t* sp = SingleRecord(end, savedOther, savedSelf) - 4;
        VM_Store<int32_t>(sp, Encode(targets[1]));
        return sp;
    }
    // The last runs first; the others are taken from the end of the entries,
    // so they run in reverse list order.
    c->self = targets[n - 1];
    auto* list = static_cast<WithTargets*>(KV_ALLOC(sizeof(WithTargets) + sizeof(int32_t) * n, true));
    list->entries[0] = 0;
    for (size_t i = 0; i + 1 < n; ++i) list->entries[i + 1] = Encode(targets[i]);
    list->cursor = static_cast<int32_t>(n);
    uint8_t* sp = end - 20;
    VM_Store<int32_t>(sp, -1);
    VM_Store<uint64_t>(sp + 4, RegisterTargets(list));
    VM_Store<int32_t>(sp + 12, savedOther);
    VM_Store<int32_t>(sp + 16, savedSelf);
    return sp;
}

void ActiveInstances(std::vector<CInstance*>* out)
{
    out->clear();
    for (CInstance* i = Room_FirstActive(Room_Current()); i; i = Instance_NextActive(i))
        if (Live(i)) out->push_back(i);
    ForEachUnlistedReactivation(-3, [out](CInstance* i) { return out->push_back(i), true; });
}

void ObjectInstances(int32_t objectIndex, CObjectDef* object, std::vector<CInstance*>* out)
{
    for (ObjectInstanceNode* node = ObjectDef_Instances(object); node && node->element; node = node->next)
        if (Live(node->element)) WithList_Append(node->element);
    for (int32_t i = 0; i < ObjectChangeQueue.count; ++i) {
        CInstance* instance = ObjectChangeQueue.items[i];
        if (!Live(instance)) continue;
        CObjectDef* def = Instance_Object(instance);
        if (def && ObjectDef_Index(def) == objectIndex) WithList_AppendCheck(instance);
    }
    ForEachUnlistedReactivation(objectIndex, [](CInstance* instance) {
        WithList_AppendCheck(instance);
        return true;
    });
    WithList_Collect(out);
    WithList_Clear();
}

// sp: the saved words, already checked.
uint8_t* RestoreAndDrop(uint8_t* sp, VMExecContext* c)
{
    c->other = Decode(VM_Load<int32_t>(sp) & ~kSavedMarkMask);
    c->self = Decode(VM_Load<int32_t>(sp + 4) & ~kSavedMarkMask);
    return sp + 8;
}

// The early leave: the innermost record at or above sp within the frame (the
// body may have left items above it) ends, whatever targets it had left.
uint8_t* LeaveEarly(uint8_t* sp, VMExecContext* c)
{
    const uint8_t* end = FrameEnd(c);
    for (uint8_t* p = sp; Fits(p, 4, end); p += 4) {
        if (const uint64_t handle = ListRecordAt(p, end)) {
            FreeTargets(handle);
            return RestoreAndDrop(p + 12, c);
        }
        if (VM_Load<int32_t>(p) == 0 && SavedWordsAt(p + 4, end)) return RestoreAndDrop(p + 4, c);
    }
    return NoRecord(sp, c);
}

}  // namespace

uint8_t* DoPushEnv(uint32_t word, uint8_t* sp, const uint8_t*, VMExecContext* c)
{
    sp = VM_EnsureRoom(c, sp, 24);
    const int32_t savedSelf = Encode(c->self) | kSavedMark;
    const int32_t savedOther = Encode(c->other) | kSavedMark;

    if (word & 0x800000u) {
        const RValue v = VM_LoadValue(sp);
        if (v.Kind() != VALUE_OBJECT) {
            VM_Error(c, "FOo");
            return sp;
        }
        c->other = c->self;
        c->self = reinterpret_cast<CInstance*>(v.obj);
        return SingleRecord(sp + 16, savedOther, savedSelf);
    }

    int32_t target = VM_Load<int32_t>(sp);
    uint8_t* end = sp + 4;
    CInstance* objectTarget = nullptr;
    if (target == -9) {
        const RValue v = VM_LoadValue(end);
        end += 16;
        switch (v.Kind()) {
        case VALUE_REAL:
        case VALUE_STRING:
        case VALUE_INT32:
        case VALUE_INT64:
        case VALUE_BOOL:
            target = ValueToInt32(v);
            VM_ReleaseStackValue(end - 16);
            break;
        case VALUE_OBJECT:
            objectTarget = reinterpret_cast<CInstance*>(v.obj);
            break;
        default:
            VM_Error(c, "invalid with reference");
            return sp;
        }
    }

    if (objectTarget) {
        c->other = c->self;
        c->self = objectTarget;
        return SingleRecord(end, savedOther, savedSelf);
    }
    switch (target) {
    case -1:
    case -6:
        c->other = c->self;
        return SingleRecord(end, savedOther, savedSelf);
    case -2:
        std::swap(c->self, c->other);
        return SingleRecord(end, savedOther, savedSelf);
    case -3: {
        c->other = c->self;
        std::vector<CInstance*> targets;
        ActiveInstances(&targets);
        return TargetsRecord(end, targets, savedOther, savedSelf, word, c);
    }
    case -5:
        VM_Error(c, "Cannot use global in with statement");
        return sp;
    case -7:
        VM_Error(c, "Cannot use local in with statement");
        return sp;
    default:
        break;
    }
    if (target >= 100000) {
        CInstance* instance = FindInstanceById(target);
        if (Live(instance)) {
            c->other = c->self;
            c->self = instance;
        } else {
            WithJump(word, c);
        }
        return SingleRecord(end, savedOther, savedSelf);
    }
    if (target >= 0) {
        c->other = c->self;
        std::vector<CInstance*> targets;
        if (CObjectDef* object = Object_Data(target)) ObjectInstances(target, object, &targets);
        return TargetsRecord(end, targets, savedOther, savedSelf, word, c);
    }
    WithJump(word, c);  // noone and every other negative code
    return SingleRecord(end, savedOther, savedSelf);
}

uint8_t* DoPopEnv(uint32_t word, uint8_t* sp, const uint8_t*, VMExecContext* c)
{
    if (((word >> 16) & 0xFF) == 0xF0) return LeaveEarly(sp, c);
    const uint8_t* end = FrameEnd(c);
    if (!Fits(sp, 4, end)) return NoRecord(sp, c);
    const int32_t first = VM_Load<int32_t>(sp);
    if (first == -1) {
        const uint64_t handle = ListRecordAt(sp, end);
        if (handle == 0) return NoRecord(sp, c);
        WithTargets* list = TargetsOf(handle);
        const int32_t next = list->entries[--list->cursor];  // entry 0 is the end, reached last
        if (next == 0) {
            FreeTargets(handle);
            return RestoreAndDrop(sp + 12, c);
        }
        c->self = Decode(next);
        WithJump(word, c);
        return sp;
    }
    if (first == 0) {
        if (!SavedWordsAt(sp + 4, end)) return NoRecord(sp, c);
        return RestoreAndDrop(sp + 4, c);
    }
    // A pair: the second target, then a single record.
    if (!Fits(sp, 16, end) || VM_Load<int32_t>(sp + 4) != 0 || !SavedWordsAt(sp + 8, end)) return NoRecord(sp, c);
    c->self = Decode(first);
    WithJump(word, c);
    return sp + 4;
}
