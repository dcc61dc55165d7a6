// Tracks come as a track struct or a track id (TrackIdMap); the made objects
// are attached to nothing, the game attaches them through their members.
#include "sequence/builtins_sequence_track.h"

#include <vector>

#include "core/header_flags.h"
#include "sequence/builtin_results.h"
#include "data/ds_pools.h"
#include "sequence/anim_curve.h"
#include "sequence/keyframe_store.h"
#include "sequence/sequence_tracks.h"
#include "vm/arg_getters.h"
#include "vm/array_values.h"
#include "vm/builtin_registry.h"
#include "vm/runtime_error.h"
#include "vm/string_values.h"

namespace {

using seqbuiltins::CountIs;

// A track struct, or a track id.
CSequenceBaseTrack* SequenceTrack_FromArgument(RValue* args, int32_t i)
{
    // The value's kind decides the route. A struct of another kind gives null and is never tried
    // as an id, and the tag test comes before the cast because static_cast checks nothing at run
    // time.
    const RValue& value = ArgValue(args, i);
    if (value.Kind() == VALUE_OBJECT)
        return value.obj != nullptr && value.obj->kindTag == kKindTrack ? static_cast<CSequenceBaseTrack*>(value.obj)
                                                                         : nullptr;
    return TrackIdMap_Find(GetArgInt32(args, i));
}

CSequenceBaseTrack* TargetTrack(RValue& result, double preset, int32_t argc, RValue* args, const char* countMessage)
{
    // The preset is what a script sees for an unknown track, and it differs by caller: -1 for
    // name, type and curves, 0 for the keyframe count and the sub-tracks.
    SetReal(result, preset);
    if (!CountIs(argc, 1, countMessage)) return nullptr;
    return SequenceTrack_FromArgument(args, 0);
}

void F_TrackGetName(RValue& result, CInstance*, CInstance*, int32_t argc, RValue* args)
{
    if (CSequenceBaseTrack* t = TargetTrack(result, -1, argc, args, "sequence_track_get_name() - wrong number of arguments"))
        NewStringRecord(&result, t->name != nullptr ? t->name : "");
}

void F_TrackGetType(RValue& result, CInstance*, CInstance*, int32_t argc, RValue* args)
{
    if (CSequenceBaseTrack* t = TargetTrack(result, -1, argc, args, "sequence_track_get_type() - wrong number of arguments"))
        SetReal(result, t->type);
}

void F_TrackGetAnimcurves(RValue& result, CInstance*, CInstance*, int32_t argc, RValue* args)
{
    CSequenceBaseTrack* t = TargetTrack(result, -1, argc, args, "sequence_track_get_animcurves() - wrong number of arguments");
    if (t == nullptr) return;
    std::vector<double> ids;
    // An empty slot becomes -1 instead of being skipped, so positions match the track's owned
    // list: curve 5, an empty slot and curve 9 give [5, -1, 9].
    for (int32_t i = 0; i < t->ownedCurveCount; ++i)
        ids.push_back(t->ownedCurves[i] != nullptr ? t->ownedCurves[i]->id : -1);
    NewArrayValue(&result, int32_t(ids.size()), ids.data());
}

void F_TrackGetNumKeyframes(RValue& result, CInstance*, CInstance*, int32_t argc, RValue* args)
{
    if (CSequenceBaseTrack* t =
            TargetTrack(result, 0, argc, args, "sequence_track_get_numkeyframes() - wrong number of arguments"))
        SetReal(result, t->GetNumKeyframes());
}

void F_TrackGetTracks(RValue& result, CInstance*, CInstance*, int32_t argc, RValue* args)
{
    // With preset 0, an unknown track gives the real 0 and not an array, whereas a known track
    // without sub-tracks gives an empty array.
    CSequenceBaseTrack* t = TargetTrack(result, 0, argc, args, "sequence_track_get_tracks() - wrong number of arguments");
    if (t == nullptr) return;
    std::vector<double> ids;
    // Sub-tracks hang from firstSubTrack and are linked through next. Only direct children are
    // listed, so a script walks deeper levels by calling again with the returned ids.
    for (CSequenceBaseTrack* sub = t->firstSubTrack; sub != nullptr; sub = sub->next) ids.push_back(sub->id);
    NewArrayValue(&result, int32_t(ids.size()), ids.data());
}

// ---- the keyframe description -----------------------------------------------

template <class T>
T* FirstKey(KeyframeBase* keyframe)
{
    // The cast is checked at run time because the caller picks T from the track's type, not from
    // the keyframe. A keyframe of another key class gives null, and its entries are left out
    // instead of being read through the wrong layout.
    auto* typed = dynamic_cast<Keyframe<T>*>(keyframe);
    return typed != nullptr ? typed->FirstChannelKey() : nullptr;
}

// The curve a real key follows, as an id: an owned curve of the track when
// the key embeds it, else one of the curve table; -1 when none.
double CurveIndexOf(CSequenceBaseTrack* track, const CRealTrackKey* key)
{
    // -1 means the key follows no curve, so neither lookup is tried. Otherwise embeddedCurveFlag
    // picks the place to search: with curveIndex 3, a set flag asks the track for its own curve 3,
    // a clear one asks the shared table.
    if (key->curveIndex == -1) return -1;
    const CAnimCurve* curve =
        key->embeddedCurveFlag != 0 ? track->FindOwnedCurve(key->curveIndex) : ObjectArray_Get(key->curveIndex);
    return curve != nullptr ? curve->id : -1;
}

// The per-type entries from the keyframe's first channel key; a keyframe
// without keys adds none.
void AddTypeEntries(int32_t map, CSequenceBaseTrack* track, KeyframeBase* keyframe)
{
    switch (track->type) {
    case kTrackGraphic:
        if (auto* k = FirstKey<CGraphicTrackKey>(keyframe)) DsMapAddRealByKey(map, "sprite_index", k->spriteIndex);
        break;
    case kTrackAudio:
        if (auto* k = FirstKey<CAudioTrackKey>(keyframe)) {
            DsMapAddRealByKey(map, "sound_index", k->soundIndex);
            DsMapAddRealByKey(map, "emitter_index", k->emitterIndex);
            DsMapAddRealByKey(map, "mode", k->playbackMode);
        }
        break;
    case kTrackReal:
        if (auto* k = FirstKey<CRealTrackKey>(keyframe)) {
            DsMapAddRealByKey(map, "value", k->value);
            DsMapAddRealByKey(map, "curve_index", CurveIndexOf(track, k));
        }
        break;
    case kTrackColour:
        // The uint32_t cast keeps a colour with its top bit set positive: 0xFF0000FF is stored as
        // 4278190335, not as a negative number.
        if (auto* k = FirstKey<CColorTrackKey>(keyframe)) DsMapAddRealByKey(map, "value", uint32_t(k->colour));
        break;
    case kTrackBool:
        // Any nonzero value is reported as 1, so a script can compare with true directly.
        if (auto* k = FirstKey<CBoolTrackKey>(keyframe)) DsMapAddRealByKey(map, "value", k->value != 0 ? 1 : 0);
        break;
    case kTrackString:
        if (auto* k = FirstKey<CStringTrackKey>(keyframe)) {
            // Without text the same entry holds the real 0, so a reader of "value" has to expect
            // either type.
            if (k->value != nullptr) DsMapAddStringByKey(map, "value", k->value);
            else DsMapAddRealByKey(map, "value", 0);
        }
        break;
    case kTrackSequence:
        if (auto* k = FirstKey<CSequenceTrackKey>(keyframe)) DsMapAddRealByKey(map, "sequence_index", k->sequence);
        break;
    case kTrackInstance:
        if (auto* k = FirstKey<CInstanceTrackKey>(keyframe)) DsMapAddRealByKey(map, "object_index", k->objectIndex);
        break;
    default: break;
    }
}

// Must stay in step with the switch in AddTypeEntries. A type accepted here without a case there
// would yield a map holding only the four common entries, which looks the same as a keyframe
// without keys.
bool DescribedType(int32_t type) { return (type >= kTrackGraphic && type <= kTrackSequence) || type == kTrackInstance; }

void F_TrackGetKeyframe(RValue& result, CInstance*, CInstance*, int32_t argc, RValue* args)
{
    SetReal(result, -1);
    if (!CountIs(argc, 2, "sequence_track_get_keyframe() - wrong number of arguments")) return;
    CSequenceBaseTrack* track = SequenceTrack_FromArgument(args, 0);
    const int32_t index = GetArgInt32(args, 1);
    // The index counts from 0: with 3 keyframes, 0 to 2 are valid, and -1 or 3 leaves the result
    // at -1 without an error. The track is tested for null before its count is asked for.
    if (index < 0 || track == nullptr || index >= track->GetNumKeyframes()) return;
    IKeyframeStore* store = track->GetKeyframeStore();
    // The index is checked again against the store itself, because the array read below relies on
    // store->count and not on what GetNumKeyframes reported.
    if (store == nullptr || index >= store->count) return;
    KeyframeBase* keyframe = store->keyframes[index];
    if (keyframe == nullptr || !DescribedType(track->type)) return;
    const char* none = nullptr;
    // Every refusal lies above this point, so a refused call leaves no map behind. Each of the 4
    // entries is a name, a number and a text slot, the text being null here. A plain keyframe at
    // frame 12 with length 1 gives key 12, length 1, stretch 0 and disabled 0.
    const int32_t map = DsMap_CreateFromPairs(4, "key", double(keyframe->frame), none, "length",
                                              double(keyframe->length), none, "stretch",
                                              keyframe->stretch ? 1.0 : 0.0, none, "disabled",
                                              keyframe->disabled ? 1.0 : 0.0, none);
    AddTypeEntries(map, track, keyframe);
    // The map's id goes to the script and nothing here frees the map, so each successful call adds
    // one that lives until it is destroyed.
    SetReal(result, map);
}

// ---- constructors by type code ------------------------------------------------

// A keyframe (keyframe true) or a key of the class the code names; null for
// a code without a key class.
template <bool keyframe>
QvObjectBase* NewKeyObject(int32_t type)
{
    // The pointer argument only carries the type T and is never dereferenced, which is why the
    // cases can pass null. The constexpr branch then builds either a whole keyframe for T or a
    // bare key.
    auto make = []<class T>(T*) -> QvObjectBase* {
        if constexpr (keyframe) return new Keyframe<T>();
        else return new T();
    };
    // The codes are not contiguous: 8 to 12 have no case, so they end in null like any unknown
    // number, and NewKeyBuiltin turns that into a runtime error.
    switch (type) {
    case 1: return make(static_cast<CGraphicTrackKey*>(nullptr));
    case 2: return make(static_cast<CAudioTrackKey*>(nullptr));
    case 3: return make(static_cast<CRealTrackKey*>(nullptr));
    case 4: return make(static_cast<CColorTrackKey*>(nullptr));
    case 5: return make(static_cast<CBoolTrackKey*>(nullptr));
    case 6: return make(static_cast<CStringTrackKey*>(nullptr));
    case 7: return make(static_cast<CSequenceTrackKey*>(nullptr));
    case 13: return make(static_cast<CSpriteFramesTrackKey*>(nullptr));
    case 14: return make(static_cast<CInstanceTrackKey*>(nullptr));
    case 15: return make(static_cast<CMessageEventKey*>(nullptr));
    case 16: return make(static_cast<CMomentEventKey*>(nullptr));
    default: return nullptr;
    }
}

template <bool keyframe>
void NewKeyBuiltin(RValue& result, int32_t argc, RValue* args, const char* countMessage)
{
    SetReal(result, -1);
    if (!CountIs(argc, 1, countMessage)) return;
    // The type code is converted only after the count check, as args[0] need not exist before it.
    // The new object is referenced by nothing but the result.
    QvObjectBase* made = NewKeyObject<keyframe>(GetArgInt32(args, 0));
    if (made == nullptr) {
        RaiseRuntimeError("Unsupported keyframe type");
        return;
    }
    SetObject(result, made);
}

void F_KeyframeNew(RValue& result, CInstance*, CInstance*, int32_t argc, RValue* args)
{
    NewKeyBuiltin<true>(result, argc, args, "sequencekeyframe_new() - requires a type parameter");
}

void F_KeyframeDataNew(RValue& result, CInstance*, CInstance*, int32_t argc, RValue* args)
{
    NewKeyBuiltin<false>(result, argc, args, "sequencekeyframedata_new() - requires a type parameter");
}

void F_TrackNew(RValue& result, CInstance*, CInstance*, int32_t argc, RValue* args)
{
    SetReal(result, -1);
    if (!CountIs(argc, 1, "sequencetrack_new() - requires a type parameter")) return;
    // SequenceTrack_Create decides which codes are valid; this list is separate from the key codes
    // above, so a code accepted here need not have a key class.
    CSequenceBaseTrack* track = SequenceTrack_Create(GetArgInt32(args, 0));
    if (track == nullptr) {
        RaiseRuntimeError("Unsupported track type");
        return;
    }
    SetObject(result, track);
}

}  // namespace

void InitSequenceTrackFunctions()
{
    if (!GameVersion2Flag) return;
    // Each count registered here repeats the one the handler checks: 2 for
    // sequence_track_get_keyframe, which takes a track and an index, and 1 for the others.
    RegisterBuiltinFunction("sequence_track_get_name", F_TrackGetName, 1, 0);
    RegisterBuiltinFunction("sequence_track_get_type", F_TrackGetType, 1, 0);
    RegisterBuiltinFunction("sequence_track_get_animcurves", F_TrackGetAnimcurves, 1, 0);
    RegisterBuiltinFunction("sequence_track_get_numkeyframes", F_TrackGetNumKeyframes, 1, 0);
    RegisterBuiltinFunction("sequence_track_get_keyframe", F_TrackGetKeyframe, 2, 0);
    RegisterBuiltinFunction("sequence_track_get_tracks", F_TrackGetTracks, 1, 0);
    RegisterBuiltinFunction("sequence_keyframe_new", F_KeyframeNew, 1, 0);
    RegisterBuiltinFunction("sequence_keyframedata_new", F_KeyframeDataNew, 1, 0);
    RegisterBuiltinFunction("sequence_track_new", F_TrackNew, 1, 0);
}
