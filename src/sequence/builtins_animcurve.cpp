// A curve argument is a curve struct or a curve id in the curve table; curves
// are not found by name here. A struct may outlive its slot, so the exists
// and destroy built-ins also ask the table.
#include "sequence/builtins_animcurve.h"

#include <cstring>

#include "core/header_flags.h"
#include "sequence/builtin_results.h"
#include "sequence/anim_curve.h"
#include "sequence/sequence_tables.h"
#include "vm/arg_getters.h"
#include "vm/builtin_registry.h"
#include "vm/runtime_error.h"

namespace {

using seqbuiltins::CountIs;
using seqbuiltins::IsStruct;

// The kind tag has to match before a cast, because the value holds just a base object pointer.
bool IsCurveStruct(const RValue& value) { return IsStruct(value) && value.obj->kindTag == kKindAnimCurve; }

// A curve struct (of any kind tag: callers check), or a curve id.
CAnimCurve* CurveOf(RValue* args, int32_t i)
{
    const RValue& given = ArgValue(args, i);
    // A struct of another kind gives null. A curve struct is returned without asking the table, so
    // one that has left its slot still comes back; anything that is not an object is read as an id
    // and looked up.
    if (given.Kind() == VALUE_OBJECT) return IsCurveStruct(given) ? static_cast<CAnimCurve*>(given.obj) : nullptr;
    return ObjectArray_Get(GetArgInt32(args, i));
}

void F_AnimCurveCreate(RValue& result, CInstance*, CInstance*, int32_t, RValue*)
{
    // Set first, so that every path that raises an error leaves -1 as the result.
    SetReal(result, -1);
    CAnimCurve* curve = AnimCurve_Create();
    if (curve == nullptr) {
        RaiseRuntimeError("animcurve_create() - could not create new curve");
        return;
    }
    SetObject(result, curve);
}

void F_AnimCurveDestroy(RValue& result, CInstance*, CInstance*, int32_t argc, RValue* args)
{
    SetReal(result, -1);
    if (!CountIs(argc, 1, "animcurve_destroy() - requires a curve ID or object")) return;
    CAnimCurve* curve = CurveOf(args, 0);
    // CurveOf does not check a struct against the table, so a curve that was already removed is
    // turned away here. One found by id came from the table and needs no second look.
    if (IsStruct(args[0]) && !AnimCurve_IsRegistered(curve)) curve = nullptr;
    if (curve == nullptr) {
        RaiseRuntimeError("animcurve_destroy() - specified curve not valid");
        return;
    }
    if (curve->fromData) {
        RaiseRuntimeError("animcurve_destroy() - can't delete a curve created in the IDE");
        return;
    }
    AnimCurve_Remove(curve);
}

void F_AnimCurveExists(RValue& result, CInstance*, CInstance*, int32_t argc, RValue* args)
{
    SetReal(result, -1);
    if (!CountIs(argc, 1, "animcurve_exists() - requires an animcurve ID or struct")) return;
    bool exists;
    // The kind test runs before the cast, so a struct that is not a curve answers 0 without an
    // error. The -1 set above remains only when the argument count is wrong.
    if (args[0].Kind() == VALUE_OBJECT)
        exists = IsCurveStruct(args[0]) && AnimCurve_IsRegistered(static_cast<CAnimCurve*>(args[0].obj));
    else
        exists = AnimCurve_Exists(GetArgInt32(args, 0));
    SetReal(result, exists ? 1 : 0);
}

void F_AnimCurveGet(RValue& result, CInstance*, CInstance*, int32_t argc, RValue* args)
{
    SetReal(result, -1);
    if (!CountIs(argc, 1, "animcurve_get() - requires a curve ID")) return;
    // Given a struct, this hands the same curve back, with no test that it is still registered,
    // unlike the destroy built-in.
    CAnimCurve* curve = CurveOf(args, 0);
    if (curve == nullptr) {
        RaiseRuntimeError("animcurve_get() - specified curve not valid");
        return;
    }
    SetObject(result, curve);
}

// The first channel, in channel order, named exactly `name`; -1 when none.
int32_t ChannelIndexByName(const CAnimCurve* curve, const char* name)
{
    // Null and unnamed channels are skipped but keep their place, so the result is a position in
    // the channel array: with a null first entry, a match in the second gives 1.
    for (int32_t i = 0; i < curve->channelCount; ++i) {
        const CAnimCurveChannel* c = curve->channels[i];
        if (c != nullptr && c->name != nullptr && std::strcmp(c->name, name) == 0) return i;
    }
    return -1;
}

void F_AnimCurveGetChannel(RValue& result, CInstance*, CInstance*, int32_t argc, RValue* args)
{
    SetReal(result, -1);
    if (!CountIs(argc, 2, "animcurve_get_channel() - wrong number of arguments")) return;
    // CurveOf gives null both for a wrong struct and for an unknown id. Testing the struct here
    // lets the first raise an error while the second quietly returns -1.
    if (args[0].Kind() == VALUE_OBJECT && !IsCurveStruct(args[0])) {
        RaiseRuntimeError(
            "animcurve_get_channel() - invalid object specified as curve object (either null or wrong type)");
        return;
    }
    CAnimCurve* curve = CurveOf(args, 0);
    if (curve == nullptr) return;
    // A name that matches nothing also leaves -1 without an error, whereas an index out of range
    // or an empty entry raises one.
    if (args[1].Kind() == VALUE_STRING) {
        const int32_t i = ChannelIndexByName(curve, GetArgString(args, 1));
        if (i >= 0) SetObject(result, curve->channels[i]);
        return;
    }
    const int32_t i = GetArgInt32(args, 1);
    // Checked before the array is read: with 3 channels, 0 to 2 pass.
    if (i < 0 || i >= curve->channelCount) {
        RaiseRuntimeError("animcurve_get_channel() - specified channel index out of range");
        return;
    }
    if (curve->channels[i] == nullptr) {
        RaiseRuntimeError("animcurve_get_channel() - specified channel is invalid");
        return;
    }
    SetObject(result, curve->channels[i]);
}

void F_AnimCurveGetChannelIndex(RValue& result, CInstance*, CInstance*, int32_t argc, RValue* args)
{
    SetReal(result, -1);
    if (!CountIs(argc, 2, "animcurve_get_channel_index() - wrong number of arguments")) return;
    CAnimCurve* curve = CurveOf(args, 0);
    if (curve == nullptr) {
        RaiseRuntimeError("animcurve_get_channel_index() - specified curve not valid");
        return;
    }
    // The kind is tested rather than converted, so a number is refused and not searched for as
    // text.
    if (args[1].Kind() != VALUE_STRING) {
        RaiseRuntimeError("animcurve_get_channel_index() - second parameter must be a channel name");
        return;
    }
    // A missing name gives -1 and raises nothing, so scripts can use this call to test for a
    // channel.
    SetReal(result, ChannelIndexByName(curve, GetArgString(args, 1)));
}

void F_AnimCurveChannelEvaluate(RValue& result, CInstance*, CInstance*, int32_t argc, RValue* args)
{
    // Failure leaves 0 here, where the curve built-ins leave -1.
    SetReal(result, 0);
    if (!CountIs(argc, 2, "animcurvechannel_evaluate() - wrong number of arguments")) return;
    // The channel need not belong to a curve, so one made by animcurve_channel_new is accepted
    // too.
    if (!IsStruct(args[0]) || args[0].obj->kindTag != kKindCurveChannel) {
        RaiseRuntimeError("animcurvechannel_evaluate() - first parameter is not valid animation curve channel");
        return;
    }
    auto* channel = static_cast<CAnimCurveChannel*>(args[0].obj);
    // This may rebuild the samples first when a point has changed. Evaluate clamps the position,
    // so 1.5 reads the curve at 1.
    SetReal(result, channel->Evaluate(GetArgFloat(args, 1)));
}

void F_AnimCurveChannelNew(RValue& result, CInstance*, CInstance*, int32_t, RValue*)
{
    // The new channel is linear and has no points, so evaluating it gives 0 until some are added.
    SetObject(result, new CAnimCurveChannel());
}

void F_AnimCurvePointNew(RValue& result, CInstance*, CInstance*, int32_t, RValue*)
{
    // The point starts at position 0 and value 0 with flat handles, and no channel refers to it
    // yet.
    SetObject(result, new CCurvePoint());
}

}  // namespace

void InitAnimCurveFunctions()
{
    // With the flag clear, none of these names is registered.
    if (!GameVersion2Flag) return;
    RegisterBuiltinFunction("animcurve_create", F_AnimCurveCreate, 0, 0);
    RegisterBuiltinFunction("animcurve_destroy", F_AnimCurveDestroy, 1, 0);
    RegisterBuiltinFunction("animcurve_exists", F_AnimCurveExists, 1, 0);
    RegisterBuiltinFunction("animcurve_get", F_AnimCurveGet, 1, 0);
    RegisterBuiltinFunction("animcurve_get_channel", F_AnimCurveGetChannel, 2, 0);
    RegisterBuiltinFunction("animcurve_get_channel_index", F_AnimCurveGetChannelIndex, 2, 0);
    RegisterBuiltinFunction("animcurve_channel_evaluate", F_AnimCurveChannelEvaluate, 2, 0);
    RegisterBuiltinFunction("animcurve_channel_new", F_AnimCurveChannelNew, 0, 0);
    RegisterBuiltinFunction("animcurve_point_new", F_AnimCurvePointNew, 0, 0);
}
