/*
 * Builds and tears down sequence objects, binds their event functions, and supplies the growable
 * event list and the object array builder. A sequence creates its two key stores on construction
 * and reports them, along with its linked tracks, when the collector marks it. Events gather in
 * global lists through Append, and Free gives a list's storage back.
 */
#include "sequence/sequence_asset.h"

#include "core/array_ref.h"
#include "core/gc_generations.h"
#include "core/memory_manager.h"
#include "sequence/sequence_script.h"
#include "vm/array_access.h"
#include "vm/builtin_registry.h"

const char* const SequenceEventNames[kSequenceEventNameCount] = {
    "event_create", "event_destroy", "event_clean_up", "event_step", "event_step_begin", "event_step_end",
    "event_async_system",
};

PendingEventList PendingMessageEvents;
PendingEventList PendingMomentEvents;
PendingEventList PendingSpriteEvents;

namespace {

// Has event_broadcast_message on top of the names in SequenceEventNames; the constructor gives
// every sequence a member for each entry.
const char* const kEventMembers[] = {
    "event_create",     "event_destroy",  "event_clean_up",     "event_step",
    "event_step_begin", "event_step_end", "event_async_system", "event_broadcast_message",
};

}  // namespace

CSequence::CSequence()
    : CSequenceBaseClass(kKindSequence),
      messageEventKeyframes(new CKeyFrameStore<CMessageEventKey>()),
      momentKeyframes(new CKeyFrameStore<CMomentEventKey>()),
      eventFunctions(new EventFunctionMap(128))
{
    GC_RecordReference(this, messageEventKeyframes);
    GC_RecordReference(this, momentKeyframes);
    Sequence_InitScriptObject(this);
    for (const char* member : kEventMembers) AddRealMember(member, -1.0, 0);
}

CSequence::~CSequence()
{
    // The name and the function map belong to the sequence alone. The key stores and tracks are
    // collector objects, reached through Mark, so they are not deleted here.
    KV_FREE(name);
    delete eventFunctions;
}

bool CSequence::Mark(uint32_t* bitmap, int32_t bitCount)
{
    // When the base returns false the children are not visited.
    if (!QvObjectBase::Mark(bitmap, bitCount)) return false;
    GCMarkObject(messageEventKeyframes, false);
    GCMarkObject(momentKeyframes, false);
    for (CSequenceBaseTrack* t = firstTrack; t != nullptr; t = t->next) GCMarkObject(t, false);
    return true;
}

void CSequence::AddTrack(CSequenceBaseTrack* track) { SequenceTracks_Prepend(this, &firstTrack, &lastTrack, track); }

void CSequence::AddEventFunction(int32_t index, const char* functionName)
{
    // Indices outside the name table select no member: nothing to bind.
    if (index < 0 || index >= kSequenceEventNameCount || functionName == nullptr) return;
    int32_t function = -1;
    // A name that matches no function leaves the map as it was, so an earlier binding for the
    // index stays.
    if (!FindFunctionByName(functionName, &function)) return;
    eventFunctions->Insert(index, function);
}

void PendingEventList::Append(QvObjectBase* object, int64_t value)
{
    if (count == capacity) {
        // Doubling keeps appends cheap: five events grow the list through 1, 2, 4 and 8 slots.
        const int32_t grown = capacity == 0 ? 1 : capacity * 2;
        items = static_cast<PendingEvent*>(KV_REALLOC(items, sizeof(PendingEvent) * size_t(grown)));
        capacity = grown;
    }
    items[count++] = PendingEvent{object, value};
}

void PendingEventList::Free()
{
    KV_FREE(items);
    items = nullptr;
    count = 0;
    capacity = 0;
}

void MakeObjectArrayValue(RValue* result, QvObjectBase* const* objects, int32_t count)
{
    RefDynamicArrayOfRValue* array = NewArrayObject();
    // With count 0 the objects pointer is never read, so it may be null, as the data of an empty
    // vector can be.
    if (count > 0) {
        Array_AllocItems(array, count);
        array->length = count;
        for (int32_t i = 0; i < count; ++i) {
            array->items[i].kind = VALUE_OBJECT;
            array->items[i].flags = 0;
            array->items[i].obj = objects[i];
            // Tells the collector that the new array refers to this object.
            GC_RecordReference(array, objects[i]);
        }
    }
    result->kind = VALUE_ARRAY;
    result->flags = 0;
    result->arr = array;
}
