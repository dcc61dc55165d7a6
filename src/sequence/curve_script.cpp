/*
 * Gives scripts named properties on curves, channels and points by binding getter and setter pairs
 * to one shared prototype per class. A property access lands in one of the small accessors, which
 * cast self to their class and pass the work to shared helpers for lists, names, integers and
 * floats. A setter that changed something then marks its object; those for a channel's type,
 * iterations and points also drop its samples. A refused write leaves the object and its mark as
 * they were. The three prototype pointers are the only state kept here, and they are cleared
 * together.
 */
#include "sequence/curve_script.h"

#include <cstring>

#include "core/array_ref.h"
#include "core/gc_generations.h"
#include "core/gc_thread.h"
#include "core/memory_manager.h"
#include "core/object_container.h"
#include "core/script_services.h"
#include "core/text_buffer.h"
#include "sequence/anim_curve.h"
#include "sequence/script_access.h"
#include "sequence/sequence_asset.h"
#include "vm/array_access.h"
#include "vm/runtime_error.h"
#include "vm/value_conversions.h"

namespace {

// One prototype per class, shared by all objects of that class. SetupClass gets the address of the
// pointer so that it can fill it in, and null means none has been made yet.
QvObjectBase* s_curvePrototype = nullptr;
QvObjectBase* s_channelPrototype = nullptr;
QvObjectBase* s_pointPrototype = nullptr;

using namespace seqaccess;

// "channels" and "points" reads: the whole list as a new array, or one entry.
template <class T>
void GetList(RValue* result, T* const* items, int32_t count, int32_t argc, RValue** args)
{
    // The cast reads an array of T* as an array of base pointers, which holds only while
    // QvObjectBase sits at the very start of T. A change to the inheritance of channels or points
    // must keep that.
    GetObjectList(result, reinterpret_cast<QvObjectBase* const*>(items), count, argc, args,
                  "Trying to access entry %d in an array with %d elements");
}

// "channels" and "points" writes: a whole array of objects of the kind, or
// nothing changes. True when the list was replaced.
template <class T>
bool SetList(QvObjectBase* owner, T*** items, int32_t* count, int32_t* capacity, int32_t kind, const char* property,
             const char* notAnEntry, int32_t argc, RValue** args)
{
    int64_t index;
    // Reading a single entry works, but writing one is refused with an error; a script has to read
    // the list, change its copy and assign the whole array.
    if (Indexed(argc, args, 1, &index)) {
        RaiseRuntimeError("Can't currently set an individual element of the %s property", property);
        return false;
    }
    const RValue* value = SetterValue(argc, args);
    // A value that is not an array is ignored without an error, and the false return keeps the
    // caller from marking the object.
    if (value == nullptr || value->Kind() != VALUE_ARRAY) return false;
    const RefDynamicArrayOfRValue* array = value->arr;
    // A null array counts as empty, so it clears the list instead of failing.
    const int32_t n = array != nullptr ? array->length : 0;
    if (n > 0 && array->items == nullptr) {
        RaiseRuntimeError("Invalid array passed to %s property", property);
        return false;
    }
    // All entries are checked before anything is allocated or replaced. If entry 2 of 3 is of the
    // wrong kind, the error names index 2 and the old list stays whole.
    for (int32_t i = 0; i < n; ++i) {
        const RValue& item = array->items[i];
        if (item.Kind() != VALUE_OBJECT || item.obj == nullptr || item.obj->kindTag != kind) {
            RaiseRuntimeError(notAnEntry, i);
            return false;
        }
    }
    // An empty array allocates nothing, so the list becomes a null pointer with count 0 and
    // capacity 0.
    T** fresh = n > 0 ? static_cast<T**>(KV_ALLOC(sizeof(T*) * size_t(n), false)) : nullptr;
    for (int32_t i = 0; i < n; ++i) {
        fresh[i] = static_cast<T*>(array->items[i].obj);
        // The owner's new reference is reported to the garbage collector, since a plain pointer
        // store into this array would go unnoticed by it.
        GC_RecordReference(owner, fresh[i]);
    }
    // Only the old pointer array is freed. The channels or points it named belong to the collector
    // and may still be held by a script. This has to wait until the new list is filled.
    KV_FREE(*items);
    *items = fresh;
    *count = n;
    *capacity = n;
    return true;
}

// "name" of curves and channels: read as a string, written as a copy of the
// value as text. False when nothing was written.
void GetName(const char* name, RValue* result, int32_t argc, RValue** args)
{
    if (!RefuseIndex(argc, args, 0)) Script_NewString(result, name != nullptr ? name : "");
}
// The field owns its text: the buffer from ValueText stays there until the next write hands it to
// KV_FREE. True tells the caller that the object must be marked as changed.
bool SetName(char** name, int32_t argc, RValue** args)
{
    if (RefuseIndex(argc, args, 1)) return false;
    const RValue* value = SetterValue(argc, args);
    if (value == nullptr) return false;
    KV_FREE(*name);
    *name = ValueText(*value);
    return true;
}

// ---- curve ----------------------------------------------------------------------
void CurveGetName(QvObjectBase* self, QvObjectBase*, RValue* result, int32_t argc, RValue** args)
{
    GetName(static_cast<CAnimCurve*>(self)->name, result, argc, args);
}
void CurveSetName(QvObjectBase* self, QvObjectBase*, RValue*, int32_t argc, RValue** args)
{
    auto* curve = static_cast<CAnimCurve*>(self);
    // Returning here on a refused write keeps the change stamp still, so nothing that depends on
    // it is rebuilt for no reason.
    if (!SetName(&curve->name, argc, args)) return;
    curve->ChangedSince(curve->changeStamp);
    curve->MarkChanged();
}
void CurveGetChannels(QvObjectBase* self, QvObjectBase*, RValue* result, int32_t argc, RValue** args)
{
    auto* curve = static_cast<CAnimCurve*>(self);
    GetList(result, curve->channels, curve->channelCount, argc, args);
}
void CurveSetChannels(QvObjectBase* self, QvObjectBase*, RValue*, int32_t argc, RValue** args)
{
    auto* curve = static_cast<CAnimCurve*>(self);
    if (!SetList(curve, &curve->channels, &curve->channelCount, &curve->channelCapacity, kKindCurveChannel, "channels",
                 "Entry %d in array passed to channels property is not an animation curve channel", argc, args))
        return;
    curve->ChangedSince(curve->changeStamp);
    curve->MarkChanged();
}

// ---- channel --------------------------------------------------------------------
void ChannelGetName(QvObjectBase* self, QvObjectBase*, RValue* result, int32_t argc, RValue** args)
{
    GetName(static_cast<CAnimCurveChannel*>(self)->name, result, argc, args);
}
void ChannelSetName(QvObjectBase* self, QvObjectBase*, RValue*, int32_t argc, RValue** args)
{
    auto* channel = static_cast<CAnimCurveChannel*>(self);
    if (!SetName(&channel->name, argc, args)) return;
    // Unlike the type, iterations and points setters, a rename leaves sampleCount alone. A rebuild
    // that is already due is carried out before the channel gets its new mark.
    if (channel->NeedsRebuild()) channel->Rebuild();
    channel->MarkChanged();
}
void ChannelGetType(QvObjectBase* self, QvObjectBase*, RValue* result, int32_t argc, RValue** args)
{
    if (!RefuseIndex(argc, args, 0)) ReturnReal(result, static_cast<CAnimCurveChannel*>(self)->type);
}
void ChannelGetIterations(QvObjectBase* self, QvObjectBase*, RValue* result, int32_t argc, RValue** args)
{
    if (!RefuseIndex(argc, args, 0)) ReturnReal(result, static_cast<CAnimCurveChannel*>(self)->iterations);
}
// "type" and "iterations": the int32 of the value; the samples are dropped.
void SetChannelInt(QvObjectBase* self, int32_t CAnimCurveChannel::*field, int32_t argc, RValue** args)
{
    if (RefuseIndex(argc, args, 1)) return;
    const RValue* value = SetterValue(argc, args);
    if (value == nullptr) return;
    auto* channel = static_cast<CAnimCurveChannel*>(self);
    channel->*field = ValueToInt32(*value);
    // Samples were computed from the old setting, so the count goes to 0 to keep them from being
    // used again. A new setter for anything that shapes the curve must do the same.
    channel->sampleCount = 0;
    channel->MarkChanged();
}
void ChannelSetType(QvObjectBase* self, QvObjectBase*, RValue*, int32_t argc, RValue** args)
{
    SetChannelInt(self, &CAnimCurveChannel::type, argc, args);
}
void ChannelSetIterations(QvObjectBase* self, QvObjectBase*, RValue*, int32_t argc, RValue** args)
{
    SetChannelInt(self, &CAnimCurveChannel::iterations, argc, args);
}
void ChannelGetPoints(QvObjectBase* self, QvObjectBase*, RValue* result, int32_t argc, RValue** args)
{
    auto* channel = static_cast<CAnimCurveChannel*>(self);
    GetList(result, channel->points, channel->pointCount, argc, args);
}
void ChannelSetPoints(QvObjectBase* self, QvObjectBase*, RValue*, int32_t argc, RValue** args)
{
    auto* channel = static_cast<CAnimCurveChannel*>(self);
    if (!SetList(channel, &channel->points, &channel->pointCount, &channel->pointCapacity, kKindCurvePoint, "points",
                 "Entry %d in array passed to points property is not a point", argc, args))
        return;
    // Reached only once the list was replaced; the samples still describe the old points, so they
    // are dropped before the channel is marked.
    channel->sampleCount = 0;
    channel->MarkChanged();
}

// ---- point ----------------------------------------------------------------------
void PointGet(QvObjectBase* self, float CCurvePoint::*field, RValue* result, int32_t argc, RValue** args)
{
    if (!RefuseIndex(argc, args, 0)) ReturnReal(result, static_cast<CCurvePoint*>(self)->*field);
}
void PointSet(QvObjectBase* self, float CCurvePoint::*field, int32_t argc, RValue** args)
{
    if (RefuseIndex(argc, args, 1)) return;
    const RValue* value = SetterValue(argc, args);
    if (value == nullptr) return;
    auto* point = static_cast<CCurvePoint*>(self);
    // The script's double is narrowed to float, so a value may not read back exactly: 0.1 returns
    // as about 0.100000001.
    point->*field = float(ValueToReal(*value));
    // Only the point is marked. No channel is known here, so no sampleCount is reset, in contrast
    // to ChannelSetPoints.
    point->MarkChanged();
}
void PointGetX(QvObjectBase* s, QvObjectBase*, RValue* r, int32_t c, RValue** a) { PointGet(s, &CCurvePoint::posx, r, c, a); }
void PointSetX(QvObjectBase* s, QvObjectBase*, RValue*, int32_t c, RValue** a) { PointSet(s, &CCurvePoint::posx, c, a); }
void PointGetY(QvObjectBase* s, QvObjectBase*, RValue* r, int32_t c, RValue** a) { PointGet(s, &CCurvePoint::value, r, c, a); }
void PointSetY(QvObjectBase* s, QvObjectBase*, RValue*, int32_t c, RValue** a) { PointSet(s, &CCurvePoint::value, c, a); }

// The strings are the names scripts use, and each row puts the getter before the setter. Both have
// similar signatures, so check the order when adding a row.
constexpr PropertyRow kCurveRows[] = {{"name", CurveGetName, CurveSetName},
                                      {"channels", CurveGetChannels, CurveSetChannels}};
constexpr PropertyRow kChannelRows[] = {{"name", ChannelGetName, ChannelSetName},
                                        {"type", ChannelGetType, ChannelSetType},
                                        {"iterations", ChannelGetIterations, ChannelSetIterations},
                                        {"points", ChannelGetPoints, ChannelSetPoints}};
// The Y accessors serve the property "value"; there is no script property named after them.
constexpr PropertyRow kPointRows[] = {{"posx", PointGetX, PointSetX}, {"value", PointGetY, PointSetY}};

}  // namespace

void AnimCurve_InitScriptObject(CAnimCurve* curve)
{
    // The reset function is passed along with the prototype slot, and all three classes pass the
    // same one, so a single call forgets every prototype.
    SetupClass(curve, &s_curvePrototype, "AnimationCurve", "AnimationCurvePrototype", kCurveRows,
               CurveScriptClasses_Reset);
}

void AnimCurveChannel_InitScriptObject(CAnimCurveChannel* channel)
{
    SetupClass(channel, &s_channelPrototype, "AnimationCurveChannel", "AnimationCurveChannelPrototype", kChannelRows,
               CurveScriptClasses_Reset);
}

void CurvePoint_InitScriptObject(CCurvePoint* point)
{
    SetupClass(point, &s_pointPrototype, "CurvePoint", "CurvePointPrototype", kPointRows, CurveScriptClasses_Reset);
}

void CurveScriptClasses_Reset()
{
    // Only the pointers are dropped; nothing is freed here. The next object set up for a class
    // finds null in its slot and starts afresh.
    s_curvePrototype = nullptr;
    s_channelPrototype = nullptr;
    s_pointPrototype = nullptr;
}
