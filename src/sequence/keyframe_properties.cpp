// The members of keyframe stores, keyframes and channel keys.
#include <algorithm>
#include <cmath>
#include <vector>

#include "core/array_ref.h"
#include "core/gc_generations.h"
#include "core/memory_manager.h"
#include "core/script_services.h"
#include "sequence/keyframe_store.h"
#include "sequence/script_fields.h"
#include "sequence/sequence_asset.h"
#include "sequence/sequence_links.h"
#include "sequence/sequence_properties.h"
#include "sequence/sequence_tables.h"
#include "vm/arg_getters.h"
#include "vm/array_access.h"

using namespace seqaccess;

namespace {

// A real or colour key no longer follows a curve.
void DropCurve(CCurveKeyBase* key)
{
    // The index and the pointer both have to go: the row builder takes a key as following a curve
    // while either is set, and would then not read the key's own value.
    key->curveIndex = -1;
    key->embeddedCurveFlag = 0;
    key->embeddedCurve = nullptr;
}

// ---- the store's own member ------------------------------------------------------
void StoreGetKeyframes(QvObjectBase* s, QvObjectBase*, RValue* r, int32_t c, RValue** a)
{
    auto* store = static_cast<IKeyframeStore*>(s);
    GetObjectList(r, reinterpret_cast<QvObjectBase* const*>(store->keyframes), store->count, c, a);
}
void StoreSetKeyframes(QvObjectBase* s, QvObjectBase*, RValue*, int32_t c, RValue** a)
{
    if (!RefuseElementWrite(c, a, "keyframes")) KeyframeStore_ReplaceFromScript(static_cast<IKeyframeStore*>(s), c, a);
}

// ---- keyframes -------------------------------------------------------------------
// The store that holds the keyframe stays sorted by frame: the range searches
// assume it.
void KeyframeSetFrame(QvObjectBase* s, QvObjectBase* o, RValue* r, int32_t c, RValue** a)
{
    if (RefuseIndex(c, a, 1) || SetterValue(c, a) == nullptr) return;
    auto* keyframe = static_cast<KeyframeBase*>(s);
    SetFloat<&KeyframeBase::frame>(s, o, r, c, a);
    // The resort comes after the write because it has to place the keyframe by its new frame. A
    // keyframe that no store holds just keeps the new number.
    if (IKeyframeStore* store = KeyframeStore_FindHolder(keyframe)) KeyframeStore_Resort(store, keyframe);
}
// Without an index every key by ascending channel; with one the index-th key
// of the channel table.
void KeyframeGetChannels(QvObjectBase* s, QvObjectBase*, RValue* r, int32_t c, RValue** a)
{
    std::vector<CTrackKeyBase*> keys;
    static_cast<KeyframeBase*>(s)->CollectChannelKeys(&keys);
    int64_t index;
    // An indexed read skips the sort and counts in table order, so it need not match the whole
    // list. If the table walks channel 2 before channel 0, the list starts with channel 0 while
    // index 0 gives the key of channel 2.
    if (!Indexed(c, a, 0, &index))
        std::stable_sort(keys.begin(), keys.end(),
                         [](const CTrackKeyBase* x, const CTrackKeyBase* y) { return x->channel < y->channel; });
    GetObjectList(r, reinterpret_cast<QvObjectBase* const*>(keys.data()), int32_t(keys.size()), c, a);
}
// Channel replacement: every entry a key of the keyframe's key class (keys of
// another class would be read as the wrong class by the evaluation).
void KeyframeSetChannels(QvObjectBase* s, QvObjectBase*, RValue*, int32_t c, RValue** a)
{
    if (RefuseElementWrite(c, a, "channels")) return;
    const RValue* value = SetterValue(c, a);
    if (value == nullptr || value->Kind() != VALUE_ARRAY || value->arr == nullptr) return;
    const int32_t n = value->arr->length;
    const RValue* items = value->arr->items;
    // An empty array may come without storage. It passes, and the replacement at the end then
    // empties the channel table.
    if (n > 0 && items == nullptr) {
        RaiseRuntimeError("Invalid array passed to channels property");
        return;
    }
    auto* keyframe = static_cast<KeyframeBase*>(s);
    std::vector<CTrackKeyBase*> keys;
    // Entries are collected aside first because ReplaceChannelKeys clears the table at once: with
    // a bad entry 2, entries 0 and 1 are dropped too and the keyframe keeps its old keys.
    for (int32_t i = 0; i < n; ++i) {
        const RValue& item = items[i];
        // The order of the tests matters: the object must exist before its kind is read, and must
        // be a channel key before the cast that HoldsKey needs for its class check.
        if (item.Kind() != VALUE_OBJECT || item.obj == nullptr || item.obj->kindTag != kKindChannelKey ||
            !keyframe->HoldsKey(static_cast<CTrackKeyBase*>(item.obj))) {
            RaiseRuntimeError("Entry %d in array passed to channels property is not an keyframe channel", i);
            return;
        }
        keys.push_back(static_cast<CTrackKeyBase*>(item.obj));
    }
    keyframe->ReplaceChannelKeys(keys.data(), int32_t(keys.size()));
}

// ---- channel keys ----------------------------------------------------------------
void MessageGetEvents(QvObjectBase* s, QvObjectBase*, RValue* r, int32_t c, RValue** a)
{
    auto* key = static_cast<CMessageEventKey*>(s);
    int64_t index;
    if (Indexed(c, a, 0, &index)) {
        // The range is tested on the 64-bit index, before it is narrowed for the error text; a
        // narrowed one could wrap round into the valid range.
        if (index < 0 || index >= key->messageCount) {
            RaiseRuntimeError("Trying to access entry %d in an array with %d elements", int32_t(index),
                              key->messageCount);
            return;
        }
        Script_NewString(r, key->messages[index]);
        return;
    }
    RefDynamicArrayOfRValue* array = NewArrayObject();
    if (key->messageCount > 0) {
        Array_AllocItems(array, key->messageCount);
        array->length = key->messageCount;
        for (int32_t i = 0; i < key->messageCount; ++i) Script_NewString(&array->items[i], key->messages[i]);
    }
    r->kind = VALUE_ARRAY;
    r->flags = 0;
    r->arr = array;
}
// Message replacement: every entry a string; the texts are copied.
void MessageSetEvents(QvObjectBase* s, QvObjectBase*, RValue*, int32_t c, RValue** a)
{
    if (RefuseElementWrite(c, a, "events")) return;
    const RValue* value = SetterValue(c, a);
    if (value == nullptr || value->Kind() != VALUE_ARRAY || value->arr == nullptr) return;
    const int32_t n = value->arr->length;
    RValue* items = value->arr->items;
    if (n > 0 && items == nullptr) {
        RaiseRuntimeError("Invalid array passed to events property");
        return;
    }
    // A full pass over the kinds comes before the first free, so one wrong entry leaves the old
    // messages whole.
    for (int32_t i = 0; i < n; ++i) {
        if (items[i].Kind() != VALUE_STRING) {
            RaiseRuntimeError("Entry %d in array passed to events property is not a string", i);
            return;
        }
    }
    auto* key = static_cast<CMessageEventKey*>(s);
    for (int32_t i = 0; i < key->messageCount; ++i) KV_FREE(key->messages[i]);
    KV_FREE(key->messages);
    // The old pointer and count are cleared before AddMessage runs, which would otherwise start
    // from a list already freed. With an empty array the key ends here without messages.
    key->messages = nullptr;
    key->messageCount = 0;
    for (int32_t i = 0; i < n; ++i) key->AddMessage(GetArgString(items, i));
}

// A real key's value replaces its curve.
void RealSetValue(QvObjectBase* s, QvObjectBase*, RValue*, int32_t c, RValue** a)
{
    if (RefuseIndex(c, a, 1)) return;
    const RValue* value = SetterValue(c, a);
    if (value == nullptr) return;
    auto* key = static_cast<CRealTrackKey*>(s);
    key->value = float(ValueToReal(*value));
    DropCurve(key);
}

// ---- colour and curve of real and colour keys ------------------------------------
// The colour word's components as reals, in the order alpha, red, green, blue.
void ColourComponents(uint32_t word, double out[4])
{
    // Alpha sits in the top byte and red in the lowest. 0x80FF0040 gives alpha 128/255, red
    // 64/255, green 0 and blue 1.
    out[0] = double((word >> 24) & 0xFF) / 255.0;
    out[1] = double(word & 0xFF) / 255.0;
    out[2] = double((word >> 8) & 0xFF) / 255.0;
    out[3] = double((word >> 16) & 0xFF) / 255.0;
}

void ColourGet(QvObjectBase* s, QvObjectBase*, RValue* r, int32_t c, RValue** a)
{
    double parts[4];
    ColourComponents(uint32_t(static_cast<CColorTrackKey*>(s)->colour), parts);
    GetColourComponents(r, parts, parts, c, a);
}

void ColourSet(QvObjectBase* s, QvObjectBase*, RValue*, int32_t c, RValue** a)
{
    if (RefuseIndex(c, a, 1)) return;
    const RValue* value = SetterValue(c, a);
    if (value == nullptr) return;
    uint32_t word;
    if (value->Kind() == VALUE_ARRAY) {
        const RefDynamicArrayOfRValue* array = value->arr;
        // A list of the wrong length is refused before anything is written, so both the colour and
        // the curve stay.
        if (array == nullptr || array->items == nullptr || array->length != 4) {
            RaiseRuntimeError("Invalid array passed to color property");
            return;
        }
        // One component as a byte, truncated: 0.5 gives 127. Above the range 1.5 becomes 382 and
        // wraps to 126, and -0.1 becomes -25 and wraps to 231. NaN and infinity count as 0, and
        // the fmod keeps the value small enough for the 64-bit cast.
        auto byte = [&](int32_t i) {
            const double v = ValueToReal(array->items[i]) * 255.0;
            // Out-of-range values keep their low 8 bits, as an unsigned
            // conversion would, without the undefined cast of a negative.
            return uint32_t(int64_t(std::isfinite(v) ? std::fmod(v, 4294967296.0) : 0.0)) & 0xFF;
        };
        // Same layout as ColourComponents takes apart: the array [1, 0.5, 0, 0] packs to
        // 0xFF00007F.
        word = (byte(0) << 24) | byte(1) | (byte(2) << 8) | (byte(3) << 16);
    } else {
        // The number carries its own alpha in the top byte, so plain 255 is full red with alpha 0.
        word = uint32_t(ValueToInt32(*value));
    }
    auto* key = static_cast<CColorTrackKey*>(s);
    key->colour = int32_t(word);
    DropCurve(key);
}

void CurveGet(QvObjectBase* s, QvObjectBase*, RValue* r, int32_t c, RValue** a)
{
    if (RefuseIndex(c, a, 0)) return;
    auto* key = static_cast<CCurveKeyBase*>(s);
    // The key's own curve goes before the table. CurveSet fills one of the two and clears the
    // other, so the order does not hide a table curve it stored.
    if (key->embeddedCurveFlag != 0 && key->embeddedCurve != nullptr)
        ReturnObject(r, key->embeddedCurve);
    else
        ReturnObject(r, ObjectArray_Get(key->curveIndex));
}

// A curve of the table by its id, or one in no table as the key's own.
void CurveSet(QvObjectBase* s, QvObjectBase*, RValue*, int32_t c, RValue** a)
{
    if (RefuseIndex(c, a, 1)) return;
    const RValue* value = SetterValue(c, a);
    // Other values, null included, are ignored without an error. This setter cannot take a curve
    // away, while writing the key's value or colour does.
    if (value == nullptr || value->Kind() != VALUE_OBJECT || value->obj == nullptr ||
        value->obj->kindTag != kKindAnimCurve)
        return;
    auto* key = static_cast<CCurveKeyBase*>(s);
    auto* curve = static_cast<CAnimCurve*>(value->obj);
    // An id of -1 doubles as the mark for no table slot. Id 7 leaves index 7 and no pointer; id -1
    // leaves index -1, the pointer and the flag.
    key->curveIndex = curve->id;
    if (curve->id == -1) {
        key->embeddedCurve = curve;
        key->embeddedCurveFlag = 1;
    } else {
        key->embeddedCurve = nullptr;
        key->embeddedCurveFlag = 0;
    }
    GC_RecordReference(key, curve);
}

void SequenceKeyGet(QvObjectBase* s, QvObjectBase*, RValue* r, int32_t c, RValue** a)
{
    // The key keeps a number, so each read looks up whatever sequence holds that slot at the time.
    if (!RefuseIndex(c, a, 0)) ReturnObject(r, IntArray_Get(static_cast<CSequenceTrackKey*>(s)->sequence));
}
// A sequence object or the index of an existing sequence.
void SequenceKeySet(QvObjectBase* s, QvObjectBase*, RValue*, int32_t c, RValue** a)
{
    if (RefuseIndex(c, a, 1)) return;
    const RValue* value = SetterValue(c, a);
    if (value == nullptr) return;
    // A null object or one of another kind leaves -1 here and then meets the same lookup test as a
    // number.
    int32_t index = -1;
    if (value->Kind() == VALUE_OBJECT && value->obj != nullptr && value->obj->kindTag == kKindSequence)
        index = static_cast<CSequence*>(value->obj)->id;
    else if (value->Kind() != VALUE_OBJECT)
        index = ValueToInt32(*value);
    // Tested before the write, so a refused value leaves the key on its former sequence.
    if (IntArray_Get(index) == nullptr) {
        RaiseRuntimeError("Invalid sequence passed to sequence property of keyframe channel");
        return;
    }
    static_cast<CSequenceTrackKey*>(s)->sequence = index;
}

void StringGetValue(QvObjectBase* s, QvObjectBase*, RValue* r, int32_t c, RValue** a)
{
    const char* text = static_cast<CStringTrackKey*>(s)->value;
    if (!RefuseIndex(c, a, 0)) Script_NewString(r, text != nullptr ? text : "");
}
void StringSetValue(QvObjectBase* s, QvObjectBase*, RValue*, int32_t c, RValue** a)
{
    if (RefuseIndex(c, a, 1)) return;
    if (SetterValue(c, a) == nullptr) return;
    const char* text = GetArgString(a[0], 0);
    auto* key = static_cast<CStringTrackKey*>(s);
    KV_FREE(key->value);
    // The key owns this copy and the next write frees it, so no shared or literal text may be put
    // into value.
    key->value = Sequence_CopyText(text);
}

#define KV_CHANNEL_ROW {"channel", GetNumber<&CTrackKeyBase::channel>, SetInt<&CTrackKeyBase::channel>}

}  // namespace

const PropertyRow kKeyframeStoreRow = {"keyframes", StoreGetKeyframes, StoreSetKeyframes};

// frame needs more than a field write because it decides the order in the store. The size is
// written out: a forgotten row would leave null pointers at the end, and an extra one would not
// compile.
const PropertyRow kKeyframeRows[5] = {
    {"frame", GetNumber<&KeyframeBase::frame>, KeyframeSetFrame},
    {"length", GetNumber<&KeyframeBase::length>, SetFloat<&KeyframeBase::length>},
    {"stretch", GetNumber<&KeyframeBase::stretch>, SetBool<&KeyframeBase::stretch>},
    {"disabled", GetNumber<&KeyframeBase::disabled>, SetBool<&KeyframeBase::disabled>},
    {"channels", KeyframeGetChannels, KeyframeSetChannels},
};

const PropertyRow kPlainKeyRows[1] = {KV_CHANNEL_ROW};
const PropertyRow kAudioKeyRows[4] = {
    KV_CHANNEL_ROW,
    {"soundIndex", GetNumber<&CAudioTrackKey::soundIndex>, SetInt<&CAudioTrackKey::soundIndex>},
    {"emitterIndex", GetNumber<&CAudioTrackKey::emitterIndex>, SetInt<&CAudioTrackKey::emitterIndex>},
    {"playbackMode", GetNumber<&CAudioTrackKey::playbackMode>, SetInt<&CAudioTrackKey::playbackMode>},
};
const PropertyRow kBoolKeyRows[2] = {KV_CHANNEL_ROW,
                                     {"value", GetNumber<&CBoolTrackKey::value>, SetBool<&CBoolTrackKey::value>}};
// One accessor pair under both spellings.
const PropertyRow kColourKeyRows[4] = {
    KV_CHANNEL_ROW,
    {"color", ColourGet, ColourSet},
    {"colour", ColourGet, ColourSet},
    {"curve", CurveGet, CurveSet},
};
const PropertyRow kGraphicKeyRows[2] = {
    KV_CHANNEL_ROW, {"spriteIndex", GetNumber<&CGraphicTrackKey::spriteIndex>, SetInt<&CGraphicTrackKey::spriteIndex>}};
const PropertyRow kInstanceKeyRows[2] = {
    KV_CHANNEL_ROW,
    {"objectIndex", GetNumber<&CInstanceTrackKey::objectIndex>, SetInt<&CInstanceTrackKey::objectIndex>}};
const PropertyRow kMessageKeyRows[2] = {KV_CHANNEL_ROW, {"events", MessageGetEvents, MessageSetEvents}};
// value goes through RealSetValue, as a plain field write would leave a curve in force over the
// new number.
const PropertyRow kRealKeyRows[3] = {
    KV_CHANNEL_ROW,
    {"value", GetNumber<&CRealTrackKey::value>, RealSetValue},
    {"curve", CurveGet, CurveSet},
};
const PropertyRow kSequenceKeyRows[2] = {KV_CHANNEL_ROW, {"sequence", SequenceKeyGet, SequenceKeySet}};
const PropertyRow kSpriteFramesKeyRows[2] = {
    KV_CHANNEL_ROW,
    {"imageIndex", GetNumber<&CSpriteFramesTrackKey::imageIndex>, SetInt<&CSpriteFramesTrackKey::imageIndex>}};
const PropertyRow kStringKeyRows[2] = {KV_CHANNEL_ROW, {"value", StringGetValue, StringSetValue}};
