// The members of "Sequence" and of the four track classes.
#include "sequence/sequence_properties.h"

#include <algorithm>
#include <vector>

#include "core/array_ref.h"
#include "core/console.h"
#include "core/gc_generations.h"
#include "core/memory_manager.h"
#include "core/script_services.h"
#include "sequence/eval_parameters.h"
#include "sequence/script_fields.h"
#include "sequence/sequence_asset.h"
#include "sequence/sequence_links.h"
#include "sequence/sequence_tracks.h"

using namespace seqaccess;

namespace {

// The tracks of a list from first to last.
void GetTrackList(RValue* result, CSequenceBaseTrack* first, int32_t argc, RValue** args)
{
    // The member pointer names the link to follow, so one walk serves both a sequence's tracks and
    // a track's sub-tracks.
    GetLinkedList(result, first, &CSequenceBaseTrack::next, argc, args);
}

// A store's keyframes in store order.
void GetKeyframes(RValue* result, IKeyframeStore* store, int32_t argc, RValue** args)
{
    // The cast rereads the array of KeyframeBase pointers as base pointers without adjusting them,
    // so QvObjectBase has to stay at the start of a KeyframeBase.
    GetObjectList(result, reinterpret_cast<QvObjectBase* const*>(store->keyframes), store->count, argc, args);
}

// The entries of a script array given to a list setter; false (nothing to
// do) for anything that is not an array with items.
bool ArrayEntries(int32_t argc, RValue** args, const char* property, RValue** items, int32_t* count)
{
    const RValue* value = SetterValue(argc, args);
    // A missing value, a value of another kind and an array value without an array all end quietly
    // here; nothing is raised.
    if (value == nullptr || value->Kind() != VALUE_ARRAY || value->arr == nullptr) return false;
    *count = value->arr->length;
    *items = value->arr->items;
    // An array of length zero passes even without an items pointer, so assigning an empty array
    // clears a list. Only a positive length without items raises.
    if (*count > 0 && *items == nullptr) {
        RaiseRuntimeError("Invalid array passed to %s property", property);
        return false;
    }
    return true;
}

// Track-list replacement. Every entry must be a track, and the owner track
// or one of its parents is refused too (it would become its own ancestor),
// naming the entry; a track given twice is linked once, and a track still in
// another list leaves it first, so the lists stay acyclic. A sequence's list
// is built by prepending (so it reads back reversed), a track's in array
// order with the entries' parent set.
void ReplaceTracks(QvObjectBase* owner, CSequenceBaseTrack* parent, CSequenceBaseTrack** first,
                   CSequenceBaseTrack** last, int32_t argc, RValue** args)
{
    RValue* items = nullptr;
    int32_t n = 0;
    if (!ArrayEntries(argc, args, "tracks", &items, &n)) return;
    // The new list is collected here first, and no link changes until the whole array has been
    // checked. A wrong entry at index 3 therefore raises while the old list is still in place.
    std::vector<CSequenceBaseTrack*> tracks;
    for (int32_t i = 0; i < n; ++i) {
        const RValue& item = items[i];
        if (item.Kind() != VALUE_OBJECT || item.obj == nullptr) continue;  // empty entries are skipped
        const bool isTrack = item.obj->kindTag == kKindTrack;
        // The cast is made only once kindTag has shown a track. Otherwise the pointer stays null,
        // and the test below stops at !isTrack before it asks about ancestors.
        auto* track = isTrack ? static_cast<CSequenceBaseTrack*>(item.obj) : nullptr;
        if (!isTrack || SequenceTrack_IsAncestorOrSelf(track, parent)) {
            RaiseRuntimeError("Entry %d in array passed to tracks property is not a track", i);
            return;
        }
        // The first position of a repeated track counts: [A, B, A] gives A, B. Linking A a second
        // time would clear its next pointer and lose B from the chain.
        if (std::find(tracks.begin(), tracks.end(), track) == tracks.end()) tracks.push_back(track);
    }
    // Entries leave their present lists before any of their links are rewritten below; otherwise
    // former neighbours would go on pointing at a track that has moved.
    for (CSequenceBaseTrack* track : tracks) SequenceTrack_Unlink(track);
    // The old list's links go first: a dropped track keeps no sibling.
    for (CSequenceBaseTrack* t = *first; t != nullptr;) {
        // Read before the links are cleared, or the walk would end after the first track.
        CSequenceBaseTrack* next = t->next;
        t->next = t->previous = nullptr;
        // Only a parent link to this very track is cleared; one that points elsewhere stays. For a
        // sequence the parent argument is null, so no parent link is touched.
        if (parent != nullptr && t->parent == parent) t->parent = nullptr;
        t = next;
    }
    *first = *last = nullptr;
    for (CSequenceBaseTrack* track : tracks) {
        track->next = track->previous = nullptr;
        // A null parent marks a sequence's list. Its tracks are handed to the prepend helper, and
        // their parent is not set here.
        if (parent == nullptr) {
            SequenceTracks_Prepend(owner, first, last, track);
            continue;
        }
        // Appending [A, B] to the emptied list: A gets no previous and becomes first and last; B
        // then gets A as previous, A's next becomes B, and last moves on to B.
        track->parent = parent;
        // The collector is told about this reference, the one from the former last track to its
        // successor and the one from the owner, each with the object that holds it.
        GC_RecordReference(track, parent);
        track->previous = *last;
        if (*last != nullptr) {
            (*last)->next = track;
            GC_RecordReference(*last, track);
        } else {
            *first = track;
        }
        *last = track;
        GC_RecordReference(owner, track);
    }
}

// "name" of sequences and tracks.
void GetText(const char* text, RValue* result, int32_t argc, RValue** args)
{
    // A name that was never set is a null pointer and reads as an empty string.
    if (!RefuseIndex(argc, args, 0)) Script_NewString(result, text != nullptr ? text : "");
}
// Returns true only when the text was really replaced, so that a caller can update what depends on
// it.
bool SetText(char** text, int32_t argc, RValue** args)
{
    if (RefuseIndex(argc, args, 1)) return false;
    const RValue* value = SetterValue(argc, args);
    if (value == nullptr) return false;
    // The field owns its text. Both early returns lie above this line, so a refused or missing
    // value leaves the old text allocated and in use.
    KV_FREE(*text);
    *text = ValueText(*value);
    return true;
}

// An int32 member with a range of accepted values; anything else is reported
// on the debug console and changes nothing.
void SetBounded(int32_t* field, int32_t last, const char* warning, int32_t argc, RValue** args)
{
    if (RefuseIndex(argc, args, 1)) return;
    const RValue* value = SetterValue(argc, args);
    if (value == nullptr) return;
    // The range is tested on the converted integer, while the warning prints the value as a real
    // number; the warning text therefore needs one %f. With last = 2, the integers 0, 1 and 2 are
    // stored and 3 is reported.
    const int32_t v = ValueToInt32(*value);
    if (v < 0 || v > last) {
        DebugConsole->Output(warning, ValueToReal(*value));
        return;
    }
    *field = v;
}

// ---- sequence --------------------------------------------------------------------
CSequence* Seq(QvObjectBase* self) { return static_cast<CSequence*>(self); }

void SeqGetName(QvObjectBase* s, QvObjectBase*, RValue* r, int32_t c, RValue** a) { GetText(Seq(s)->name, r, c, a); }
void SeqSetName(QvObjectBase* s, QvObjectBase*, RValue*, int32_t c, RValue** a) { SetText(&Seq(s)->name, c, a); }
// Accepts 0 to 2.
void SeqSetLoopmode(QvObjectBase* s, QvObjectBase*, RValue*, int32_t c, RValue** a)
{
    SetBounded(&Seq(s)->loopmode, 2, "Trying to set loopmode property of sequence to out-of-bounds value %f\n", c, a);
}
// Accepts 0 and 1.
void SeqSetSpeedType(QvObjectBase* s, QvObjectBase*, RValue*, int32_t c, RValue** a)
{
    SetBounded(&Seq(s)->playbackSpeedType, 1,
               "Trying to set playbackSpeedType property of sequence to out-of-bounds value %f\n", c, a);
}
// "length" and "volume" store at least 0.
void SetAtLeastZero(float* field, int32_t argc, RValue** args)
{
    if (RefuseIndex(argc, args, 1)) return;
    const RValue* value = SetterValue(argc, args);
    if (value == nullptr) return;
    // A NaN fails the comparison just as a negative number does, so it is stored as 0 as well: -5
    // gives 0, 2.5 stays 2.5.
    const double v = ValueToReal(*value);
    *field = v > 0 ? float(v) : 0.0f;
}
void SeqSetLength(QvObjectBase* s, QvObjectBase*, RValue*, int32_t c, RValue** a) { SetAtLeastZero(&Seq(s)->length, c, a); }
void SeqSetVolume(QvObjectBase* s, QvObjectBase*, RValue*, int32_t c, RValue** a) { SetAtLeastZero(&Seq(s)->volume, c, a); }

// The event stores read as their keyframes; no index.
void GetEventStore(IKeyframeStore* store, RValue* result, int32_t argc, RValue** args)
{
    if (RefuseIndex(argc, args, 0)) return;
    // Without a store the getter answers -1 instead of an array, so scripts must be ready for a
    // number here.
    if (store == nullptr) {
        ReturnReal(result, -1.0);
        return;
    }
    GetKeyframes(result, store, argc, args);
}
void SeqGetMessages(QvObjectBase* s, QvObjectBase*, RValue* r, int32_t c, RValue** a)
{
    GetEventStore(Seq(s)->messageEventKeyframes, r, c, a);
}
void SeqGetMoments(QvObjectBase* s, QvObjectBase*, RValue* r, int32_t c, RValue** a)
{
    GetEventStore(Seq(s)->momentKeyframes, r, c, a);
}
void SetEventStore(IKeyframeStore* store, int32_t argc, RValue** args)
{
    // The write of a single element is refused first, because the replacement below takes a whole
    // array and expects the index to be dealt with already.
    if (RefuseElementWrite(argc, args, "keyframes")) return;
    // Reading a missing store gives -1, but writing to it raises, since there is nowhere to put
    // the keyframes.
    if (store == nullptr) {
        RaiseRuntimeError("Sequence data is corrupted");
        return;
    }
    KeyframeStore_ReplaceFromScript(store, argc, args);
}
void SeqSetMessages(QvObjectBase* s, QvObjectBase*, RValue*, int32_t c, RValue** a)
{
    SetEventStore(Seq(s)->messageEventKeyframes, c, a);
}
void SeqSetMoments(QvObjectBase* s, QvObjectBase*, RValue*, int32_t c, RValue** a)
{
    SetEventStore(Seq(s)->momentKeyframes, c, a);
}
void SeqGetTracks(QvObjectBase* s, QvObjectBase*, RValue* r, int32_t c, RValue** a) { GetTrackList(r, Seq(s)->firstTrack, c, a); }
void SeqSetTracks(QvObjectBase* s, QvObjectBase*, RValue*, int32_t c, RValue** a)
{
    // The null parent selects the prepending branch of ReplaceTracks; the sequence itself is the
    // owner reported for the new references.
    if (!RefuseElementWrite(c, a, "tracks")) ReplaceTracks(s, nullptr, &Seq(s)->firstTrack, &Seq(s)->lastTrack, c, a);
}

// ---- tracks ----------------------------------------------------------------------
CSequenceBaseTrack* Track(QvObjectBase* self) { return static_cast<CSequenceBaseTrack*>(self); }

void TrackGetName(QvObjectBase* s, QvObjectBase*, RValue* r, int32_t c, RValue** a) { GetText(Track(s)->name, r, c, a); }
void TrackSetName(QvObjectBase* s, QvObjectBase*, RValue*, int32_t c, RValue** a)
{
    CSequenceBaseTrack* track = Track(s);
    // The sub-type follows the name: it is worked out again after each successful rename and kept
    // when the write was refused. Its own row has no setter.
    if (SetText(&track->name, c, a)) track->subType = Sequence_ParameterSubTypeFromName(track->name);
}
void TrackGetTraits(QvObjectBase* s, QvObjectBase*, RValue* r, int32_t c, RValue** a)
{
    if (RefuseIndex(c, a, 0)) return;
    r->kind = VALUE_INT32;
    r->flags = 0;
    // The 64-bit field is cleared before the 32-bit one is set, so no stale upper half is left
    // beside the value.
    r->i64 = 0;
    r->i32 = Track(s)->traits;
}
void TrackGetTracks(QvObjectBase* s, QvObjectBase*, RValue* r, int32_t c, RValue** a)
{
    GetTrackList(r, Track(s)->firstSubTrack, c, a);
}
void TrackSetTracks(QvObjectBase* s, QvObjectBase*, RValue*, int32_t c, RValue** a)
{
    CSequenceBaseTrack* track = Track(s);
    // The track is both owner and parent here, so the entries keep their array order, get this
    // track as parent and are checked against its ancestors.
    if (!RefuseElementWrite(c, a, "tracks"))
        ReplaceTracks(s, track, &track->firstSubTrack, &track->lastSubTrack, c, a);
}
void TrackGetVisible(QvObjectBase* s, QvObjectBase*, RValue* r, int32_t c, RValue** a)
{
    if (!RefuseIndex(c, a, 0)) ReturnReal(r, Track(s)->IsVisible() ? 1.0 : 0.0);
}
void TrackSetVisible(QvObjectBase* s, QvObjectBase*, RValue*, int32_t c, RValue** a)
{
    if (RefuseIndex(c, a, 1)) return;
    const RValue* value = SetterValue(c, a);
    // A call without a value leaves the flag as it was.
    if (value != nullptr) Track(s)->SetVisible(ValueToBool(*value));
}
void TrackGetEnabled(QvObjectBase* s, QvObjectBase*, RValue* r, int32_t c, RValue** a)
{
    if (!RefuseIndex(c, a, 0)) ReturnReal(r, Track(s)->IsEnabled() ? 1.0 : 0.0);
}
void TrackSetEnabled(QvObjectBase* s, QvObjectBase*, RValue*, int32_t c, RValue** a)
{
    if (RefuseIndex(c, a, 1)) return;
    const RValue* value = SetterValue(c, a);
    if (value != nullptr) Track(s)->SetEnabled(ValueToBool(*value));
}
void TrackGetLinked(QvObjectBase* s, QvObjectBase*, RValue* r, int32_t c, RValue** a)
{
    // Not a stored flag: it is worked out from the linked track on each read and so cannot
    // disagree with "linkedTrack".
    if (!RefuseIndex(c, a, 0)) ReturnReal(r, Track(s)->GetLinkedTrack() != nullptr ? 1.0 : 0.0);
}
void TrackGetLinkedTrack(QvObjectBase* s, QvObjectBase*, RValue* r, int32_t c, RValue** a)
{
    if (!RefuseIndex(c, a, 0)) ReturnObject(r, Track(s)->GetLinkedTrack());
}
void TrackGetKeyframes(QvObjectBase* s, QvObjectBase*, RValue* r, int32_t c, RValue** a)
{
    // No index is refused here, unlike in the sequence's event stores: the arguments go on to
    // GetKeyframes, which can use the index to pick one element.
    IKeyframeStore* store = Track(s)->GetKeyframeStore();
    if (store == nullptr) {
        ReturnReal(r, -1.0);
        return;
    }
    GetKeyframes(r, store, c, a);
}
void TrackSetKeyframes(QvObjectBase* s, QvObjectBase*, RValue*, int32_t c, RValue** a)
{
    if (RefuseElementWrite(c, a, "keyframes")) return;
    IKeyframeStore* store = Track(s)->GetKeyframeStore();
    if (store == nullptr) {
        RaiseRuntimeError("Track data is corrupted");
        return;
    }
    KeyframeStore_ReplaceFromScript(store, c, a);
}

// ---- clip-mask tracks ------------------------------------------------------------
CSequenceClipMaskTrack* Clip(QvObjectBase* self) { return static_cast<CSequenceClipMaskTrack*>(self); }

// The sub-track a value names when it is a track of the type; null otherwise.
CSequenceBaseTrack* TrackOfType(int32_t argc, RValue** args, int32_t type)
{
    const RValue* value = SetterValue(argc, args);
    if (value == nullptr || value->Kind() != VALUE_OBJECT || value->obj == nullptr) return nullptr;
    // The kind is tested before the cast, because the type field exists only in track objects.
    if (value->obj->kindTag != kKindTrack) return nullptr;
    auto* track = static_cast<CSequenceBaseTrack*>(value->obj);
    return track->type == type ? track : nullptr;
}
void ClipGetMask(QvObjectBase* s, QvObjectBase*, RValue* r, int32_t c, RValue** a)
{
    if (!RefuseIndex(c, a, 0)) ReturnObject(r, Clip(s)->maskTrack);
}
// A replaced part leaves the clip mask; the new one leaves the list that held
// it and takes the clip mask as its parent. The clip mask itself or one of
// its parents is refused.
void SetClipPart(QvObjectBase* s, int32_t c, RValue** a, int32_t type,
                 CSequenceBaseTrack* CSequenceClipMaskTrack::*slot, const char* invalid)
{
    if (RefuseIndex(c, a, 1)) return;
    CSequenceClipMaskTrack* clip = Clip(s);
    CSequenceBaseTrack* track = TrackOfType(c, a, type);
    // A missing value, a non-track and a track of the wrong type all arrive as null and raise, so
    // a part can be exchanged through this setter but not emptied.
    if (track == nullptr || SequenceTrack_IsAncestorOrSelf(track, clip)) {
        RaiseRuntimeError("%s", invalid);
        return;
    }
    // Assigning the part already in place changes nothing; going on would take it out of its own
    // clip mask first.
    if (clip->*slot == track) return;
    // The old part's parent is cleared only while it still names this clip mask, so a part that
    // has since been given another parent keeps it.
    if (CSequenceBaseTrack* old = clip->*slot; old != nullptr && old->parent == clip) old->parent = nullptr;
    // Unlinking comes before the slot and the parent are set, while the track's links still
    // describe its former place.
    SequenceTrack_Unlink(track);
    // The member pointer decides which part is written. Each setter passes its own type constant
    // with its slot, so a mask is not accepted as a subject.
    clip->*slot = track;
    GC_RecordReference(clip, track);
    track->parent = clip;
    GC_RecordReference(track, clip);
}
void ClipSetMask(QvObjectBase* s, QvObjectBase*, RValue*, int32_t c, RValue** a)
{
    SetClipPart(s, c, a, kTrackClipMaskMask, &CSequenceClipMaskTrack::maskTrack,
                "Attempting to set mask track to an invalid value");
}
void ClipGetSubject(QvObjectBase* s, QvObjectBase*, RValue* r, int32_t c, RValue** a)
{
    if (!RefuseIndex(c, a, 0)) ReturnObject(r, Clip(s)->subjectTrack);
}
void ClipSetSubject(QvObjectBase* s, QvObjectBase*, RValue*, int32_t c, RValue** a)
{
    SetClipPart(s, c, a, kTrackClipMaskSubject, &CSequenceClipMaskTrack::subjectTrack,
                "Attempting to set subject track to an invalid value");
}

// ---- real and colour tracks ------------------------------------------------------
void ParamSetInterpolation(QvObjectBase* s, QvObjectBase*, RValue*, int32_t c, RValue** a)
{
    // Accepts 0 and 1.
    SetBounded(&static_cast<CSequenceParameterTrack*>(s)->interpolation, 1,
               "Trying to set interpolation property of track to out-of-bounds value %f\n", c, a);
}

// The ten rows shared by the track classes, kept in one place so that each table starts with the
// same members in the same order. A row added here also needs the array sizes below and in the
// header raised by one.
#define KV_TRACK_ROWS                                                                 \
    {"type", GetNumber<&CSequenceBaseTrack::type>, nullptr},                          \
        {"name", TrackGetName, TrackSetName},                                         \
        {"subType", GetNumber<&CSequenceBaseTrack::subType>, nullptr},                \
        {"traits", TrackGetTraits, SetInt<&CSequenceBaseTrack::traits>},              \
        {"tracks", TrackGetTracks, TrackSetTracks},                                   \
        {"visible", TrackGetVisible, TrackSetVisible},                                \
        {"enabled", TrackGetEnabled, TrackSetEnabled},                                \
        {"linked", TrackGetLinked, nullptr},                                          \
        {"linkedTrack", TrackGetLinkedTrack, nullptr},                                \
        {"keyframes", TrackGetKeyframes, TrackSetKeyframes}

}  // namespace

// Members with a limited range or with owned data have setters of their own; the others use the
// templates, which write the field named by the member pointer. The order of the rows is the
// prototype order.
const PropertyRow kSequenceRows[11] = {
    {"name", SeqGetName, SeqSetName},
    {"loopmode", GetNumber<&CSequence::loopmode>, SeqSetLoopmode},
    {"playbackSpeed", GetNumber<&CSequence::playbackSpeed>, SetFloat<&CSequence::playbackSpeed>},
    {"playbackSpeedType", GetNumber<&CSequence::playbackSpeedType>, SeqSetSpeedType},
    {"length", GetNumber<&CSequence::length>, SeqSetLength},
    {"xorigin", GetNumber<&CSequence::xorigin>, SetFloat<&CSequence::xorigin>},
    {"yorigin", GetNumber<&CSequence::yorigin>, SetFloat<&CSequence::yorigin>},
    {"volume", GetNumber<&CSequence::volume>, SeqSetVolume},
    {"messageEventKeyframes", SeqGetMessages, SeqSetMessages},
    {"momentKeyframes", SeqGetMoments, SeqSetMoments},
    {"tracks", SeqGetTracks, SeqSetTracks},
};

const PropertyRow kTrackRows[10] = {KV_TRACK_ROWS};
// The ten shared rows plus two. The added accessors cast to CSequenceClipMaskTrack, so this table
// is only for objects of that class.
const PropertyRow kClipMaskTrackRows[12] = {KV_TRACK_ROWS, {"mask", ClipGetMask, ClipSetMask},
                                            {"subject", ClipGetSubject, ClipSetSubject}};
// Ten shared rows plus one, used by both colour and real tracks; the added setter casts to
// CSequenceParameterTrack.
const PropertyRow kParameterTrackRows[11] = {
    KV_TRACK_ROWS, {"interpolation", GetNumber<&CSequenceParameterTrack::interpolation>, ParamSetInterpolation}};

void KeyframeStore_ReplaceFromScript(IKeyframeStore* store, int32_t argc, RValue** args)
{
    const RValue* value = SetterValue(argc, args);
    if (value == nullptr || value->Kind() != VALUE_ARRAY || value->arr == nullptr) return;
    const int32_t n = value->arr->length;
    const RValue* items = value->arr->items;
    // A positive length without items is ignored silently here, whereas ArrayEntries raises for
    // it.
    if (n > 0 && items == nullptr) return;
    // Keyframes of another key class would be read as keys of the wrong
    // class by the evaluation: refused like any other wrong entry.
    for (int32_t i = 0; i < n; ++i) {
        const RValue& item = items[i];
        // The tests run from left to right: the object must exist before its kind is read, and be
        // a keyframe before the cast for Holds. Empty entries raise here, while a track list skips
        // them.
        if (item.Kind() != VALUE_OBJECT || item.obj == nullptr || item.obj->kindTag != kKindKeyframe ||
            !store->Holds(static_cast<KeyframeBase*>(item.obj))) {
            RaiseRuntimeError("Invalid value found in keyframe array passed to keyframes property");
            return;
        }
    }
    if (n > store->capacity) {
        // Capacity grows to the next power of two that holds n: for n = 5 it goes 1, 2, 4, 8. It
        // does not shrink when a shorter array is assigned.
        int32_t grown = 1;
        while (grown < n) grown *= 2;
        store->keyframes = static_cast<KeyframeBase**>(KV_REALLOC(store->keyframes, sizeof(KeyframeBase*) * size_t(grown)));
        store->capacity = grown;
    }
    // Entries are copied in array order, repeats included, and are not sorted here.
    for (int32_t i = 0; i < n; ++i) {
        store->keyframes[i] = static_cast<KeyframeBase*>(items[i].obj);
        GC_RecordReference(store, store->keyframes[i]);
    }
    // The count alone decides what is in the store. Going from five keyframes to two leaves three
    // old pointers in the buffer beyond the count; an empty array sets it to 0.
    store->count = n;
}
