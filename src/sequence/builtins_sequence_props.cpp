// Thin handlers over the sequence table: check the count, preset -1, find
// the sequence, then read or write its fields. A missing sequence is not an
// error for the getters and setters; they leave the preset result.
#include "sequence/builtins_sequence_props.h"

#include <vector>

#include "core/header_flags.h"
#include "sequence/builtin_results.h"
#include "core/memory_manager.h"
#include "sequence/seq_path.h"
#include "sequence/sequence_argument.h"
#include "sequence/sequence_asset.h"
#include "sequence/sequence_instance.h"
#include "sequence/sequence_tables.h"
#include "vm/arg_getters.h"
#include "vm/array_values.h"
#include "vm/builtin_registry.h"
#include "vm/runtime_error.h"
#include "vm/string_values.h"

namespace {

using seqbuiltins::CountIs;
using seqbuiltins::IsStruct;

void F_SequenceCreate(RValue& result, CInstance*, CInstance*, int32_t, RValue*)
{
    SetReal(result, -1);
    CSequence* sequence = Sequence_Create();
    if (sequence == nullptr) {
        RaiseRuntimeError("sequence_create() - could not create new sequence");
        return;
    }
    // The script receives the sequence as a struct, not as its id; the other built-ins here accept
    // either form through Sequence_FromArgument.
    SetObject(result, sequence);
}

void F_SequenceDestroy(RValue& result, CInstance*, CInstance*, int32_t argc, RValue* args)
{
    SetReal(result, -1);
    // The count check has to come first, because both the lookup and the struct test below read
    // args[0].
    if (!CountIs(argc, 1, "sequence_destroy() - requires a sequence ID or object")) return;
    CSequence* sequence = Sequence_FromArgument(args, 0);
    // A struct outlives its slot: it must still be in the table.
    if (IsStruct(args[0]) && !Sequence_IsRegistered(sequence)) sequence = nullptr;
    if (sequence == nullptr) {
        RaiseRuntimeError("sequence_destroy() - specified sequence not valid");
        return;
    }
    // This test must stay ahead of Sequence_Remove: a sequence with fromData set is refused and
    // keeps its place in the table.
    if (sequence->fromData) {
        RaiseRuntimeError("sequence_destroy() - can't delete a sequence created in the IDE");
        return;
    }
    Sequence_Remove(sequence);
}

// The getters and setters share one shape: count, preset, lookup.
CSequence* TargetSequence(RValue& result, int32_t argc, int32_t count, RValue* args, const char* countMessage)
{
    // The preset comes before anything that can fail, so a caller that gets null simply returns.
    // The setters never write a result of their own, so they answer -1 on success as well.
    SetReal(result, -1);
    if (!CountIs(argc, count, countMessage)) return nullptr;
    return Sequence_FromArgument(args, 0);
}

void F_SequenceGetName(RValue& result, CInstance*, CInstance*, int32_t argc, RValue* args)
{
    // A sequence without a name reads as an empty string, while a missing sequence leaves the real
    // -1, so a script can tell the two apart by type.
    if (CSequence* s = TargetSequence(result, argc, 1, args, "sequence_get_name() - wrong number of arguments"))
        NewStringRecord(&result, s->name != nullptr ? s->name : "");
}

void F_SequenceGetLength(RValue& result, CInstance*, CInstance*, int32_t argc, RValue* args)
{
    if (CSequence* s = TargetSequence(result, argc, 1, args, "sequence_get_length() - wrong number of arguments"))
        SetReal(result, s->length);
}

void F_SequenceGetFps(RValue& result, CInstance*, CInstance*, int32_t argc, RValue* args)
{
    // Reads the field that F_SequenceFps writes, after its clamp: a speed of -30 set there reads
    // back as 0.
    if (CSequence* s = TargetSequence(result, argc, 1, args, "sequence_get_fps() - wrong number of arguments"))
        SetReal(result, s->playbackSpeed);
}

void F_SequenceGetLoopmode(RValue& result, CInstance*, CInstance*, int32_t argc, RValue* args)
{
    if (CSequence* s = TargetSequence(result, argc, 1, args, "sequence_get_loopmode() - wrong number of arguments"))
        SetReal(result, s->loopmode);
}

void F_SequenceName(RValue& result, CInstance*, CInstance*, int32_t argc, RValue* args)
{
    CSequence* s = TargetSequence(result, argc, 2, args, "sequence_name() - wrong number of arguments");
    if (s == nullptr) return;
    // The new text is copied before the old name is freed. A runtime error while the argument is
    // read therefore leaves s->name on live memory, and an argument that shares the old text is
    // still readable during the copy.
    char* copy = Sequence_CopyText(GetArgString(args, 1));
    KV_FREE(s->name);
    s->name = copy;
}

void F_SequenceLength(RValue& result, CInstance*, CInstance*, int32_t argc, RValue* args)
{
    CSequence* s = TargetSequence(result, argc, 2, args, "sequence_length() - wrong number of arguments");
    if (s == nullptr) return;
    const int32_t length = GetArgInt32(args, 1);
    // The argument passes through int32 first, so the length is always a whole number and never
    // negative: 60 is stored as 60.0f, while 0 and -5 both become 0.0f.
    s->length = length < 1 ? 0.0f : float(length);
}

void F_SequenceFps(RValue& result, CInstance*, CInstance*, int32_t argc, RValue* args)
{
    CSequence* s = TargetSequence(result, argc, 2, args, "sequence_fps() - wrong number of arguments");
    if (s == nullptr) return;
    const double speed = GetArgReal(args, 1);
    // Unlike the length, the speed keeps its fraction: 29.5 is stored as 29.5f and -30 as 0.0f.
    // Testing for greater than 0 also sends NaN to 0.0f, which a test for negative values would
    // let through.
    s->playbackSpeed = speed > 0 ? float(speed) : 0.0f;
}

void F_SequenceLoopmode(RValue& result, CInstance*, CInstance*, int32_t argc, RValue* args)
{
    CSequence* s = TargetSequence(result, argc, 2, args, "sequence_loopmode() - wrong number of arguments");
    if (s == nullptr) return;
    s->loopmode = GetArgInt32(args, 1);
}

void F_SequenceGetTracks(RValue& result, CInstance*, CInstance*, int32_t argc, RValue* args)
{
    CSequence* s = TargetSequence(result, argc, 1, args, "sequence_get_tracks() - wrong number of arguments");
    if (s == nullptr) return;
    // Ids are gathered as doubles because the array is built from reals. Only the sequence's own
    // tracks are listed, in link order; sub-tracks are reached through sequence_track_get_tracks.
    // A sequence without tracks gives an empty array, not -1.
    std::vector<double> ids;
    for (CSequenceBaseTrack* t = s->firstTrack; t != nullptr; t = t->next) ids.push_back(t->id);
    NewArrayValue(&result, int32_t(ids.size()), ids.data());
}

void F_SequenceGetObjects(RValue& result, CInstance*, CInstance*, int32_t argc, RValue* args)
{
    CSequence* s = TargetSequence(result, argc, 1, args, "sequence_get_objects() - wrong number of arguments");
    if (s == nullptr) return;
    std::vector<int32_t> objects;
    s->CollectObjects(&objects);
    // CollectObjects fills int32 values, so this second vector widens them to the doubles
    // NewArrayValue reads. Every int32 fits a double exactly, so no object index changes.
    std::vector<double> reals(objects.begin(), objects.end());
    NewArrayValue(&result, int32_t(reals.size()), reals.data());
}

void F_SequenceInstanceOverrideObject(RValue& result, CInstance*, CInstance*, int32_t argc, RValue* args)
{
    SetReal(result, -1);
    if (!CountIs(argc, 3, "sequence_instance_override_object() - wrong number of arguments")) return;
    // Only a struct is taken here, never an id. The kind tag must be checked before the
    // static_cast below, which would accept a struct of any kind.
    if (!IsStruct(args[0]) || args[0].obj->kindTag != kKindSequenceInstance) {
        RaiseRuntimeError("sequence_instance_override_object() - specified sequence instance is not valid");
        return;
    }
    auto* instance = static_cast<CSequenceInstance*>(args[0].obj);
    // The instance holds its sequence as an index, which may no longer lead to one. That case is
    // no error: the call ends with -1 and nothing is overridden.
    CSequence* sequence = IntArray_Get(instance->sequence);
    if (sequence == nullptr) return;
    const int32_t object = GetArgInt32(args, 1);
    const int32_t replacement = GetArgInt32(args, 2);
    // The scope pops the sequence again when a runtime error leaves the walk.
    SeqPathScope scope(sequence->identity);
    // The walk starts at the first top-level track and must run while the scope above holds the
    // sequence's identity. The result stays -1 even when the override was applied.
    instance->SpawnTrackInstances(sequence->firstTrack, object, replacement, -1);
}

}  // namespace

void InitSequencePropertyFunctions()
{
    if (!GameVersion2Flag) return;
    // The first number in each row matches the count its handler checks; change both together.
    // F_SequenceCreate is the exception, as it makes no check of its own.
    RegisterBuiltinFunction("sequence_create", F_SequenceCreate, 0, 0);
    RegisterBuiltinFunction("sequence_destroy", F_SequenceDestroy, 1, 0);
    RegisterBuiltinFunction("sequence_get_name", F_SequenceGetName, 1, 0);
    RegisterBuiltinFunction("sequence_get_length", F_SequenceGetLength, 1, 0);
    RegisterBuiltinFunction("sequence_get_fps", F_SequenceGetFps, 1, 0);
    RegisterBuiltinFunction("sequence_get_loopmode", F_SequenceGetLoopmode, 1, 0);
    RegisterBuiltinFunction("sequence_name", F_SequenceName, 2, 0);
    RegisterBuiltinFunction("sequence_length", F_SequenceLength, 2, 0);
    RegisterBuiltinFunction("sequence_fps", F_SequenceFps, 2, 0);
    RegisterBuiltinFunction("sequence_loopmode", F_SequenceLoopmode, 2, 0);
    RegisterBuiltinFunction("sequence_get_tracks", F_SequenceGetTracks, 1, 0);
    RegisterBuiltinFunction("sequence_get_objects", F_SequenceGetObjects, 1, 0);
    RegisterBuiltinFunction("sequence_instance_override_object", F_SequenceInstanceOverrideObject, 3, 0);
}
