/*
 * Turns the event functions that sequences hold as numbers or names into method values stored as
 * object members. Sequence_Prepare walks the slots of the sequence table and runs two passes on
 * each sequence found, one for its event-function map and one for its moment keyframes; both build
 * their values through UnboundMethod. Only sequences already in the table are bound.
 */
#include "sequence/sequence_startup.h"

#include "core/gc_generations.h"
#include "core/memory_manager.h"
#include "sequence/sequence_asset.h"
#include "sequence/sequence_tables.h"
#include "vm/builtin_registry.h"
#include "vm/builtins_type.h"

namespace {

// A method value of the function with no self; null when none can be made.
QvObjectBase* UnboundMethod(int32_t function)
{
    RValue args[2]{};
    args[0].kind = VALUE_OBJECT;
    args[0].obj = nullptr;
    args[1].kind = VALUE_REAL;
    args[1].real = double(function);
    RValue result{};
    // Preset to a real so that the kind test below tells a made method from a call that left the
    // result alone.
    result.kind = VALUE_REAL;
    result.real = -1.0;
    MethodValue(result, nullptr, nullptr, 2, args);
    return result.Kind() == VALUE_OBJECT ? result.obj : nullptr;
}

void BindEventFunctions(CSequence* sequence)
{
    int32_t cursor = -1;
    int32_t index = 0;
    int32_t function = 0;
    while (sequence->eventFunctions->Iterate(&cursor, &index, &function)) {
        // The index picks a slot of SequenceEventNames, so one outside that array is skipped.
        if (index < 0 || index >= kSequenceEventNameCount) continue;
        QvObjectBase* method = UnboundMethod(function);
        if (method != nullptr) sequence->AddObjectMember(SequenceEventNames[index], method, 0);
    }
}

void BindMomentEvents(CSequence* sequence)
{
    CKeyFrameStore<CMomentEventKey>* store = sequence->momentKeyframes;
    if (store == nullptr) return;
    for (int32_t i = 0; i < store->count; ++i) {
        CMomentEventKey* key = store->At(i)->FirstChannelKey();
        if (key == nullptr || key->eventFunctionName == nullptr) continue;
        int32_t function = -1;
        if (FindFunctionByName(key->eventFunctionName, &function)) {
            QvObjectBase* method = UnboundMethod(function);
            if (method != nullptr) key->AddObjectMember("event", method, 0);
        }
        // Freed even when no function has that name, so a second run skips this key.
        KV_FREE(key->eventFunctionName);
        key->eventFunctionName = nullptr;
    }
}

}  // namespace

bool Sequence_Prepare()
{
    for (int32_t i = 0; i < SequenceManager.sequenceCapacity; ++i) {
        CSequence* sequence = SequenceManager.sequences[i];
        if (sequence == nullptr) continue;
        BindEventFunctions(sequence);
        BindMomentEvents(sequence);
    }
    return true;
}

void Sequences_Shutdown() { Sequences_FreeAll(); }
