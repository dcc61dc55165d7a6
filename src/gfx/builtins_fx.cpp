// Thin handlers over the effects manager and the room's layers: every one
// presets -1, checks its arguments in a fixed order (the effect before the
// layer), then acts. A layer or parameter that is not found is not an error.
#include "gfx/builtins_fx.h"

#include "core/header_flags.h"
#include "gfx/effects_manager.h"
#include "room/layer_operations.h"
#include "room/layers.h"
#include "room/room.h"
#include "vm/arg_getters.h"
#include "vm/array_values.h"
#include "vm/builtin_registry.h"
#include "vm/runtime_error.h"
#include "vm/string_values.h"

namespace {

// Hands the condition back so that a handler can check, raise and leave in one line. The message
// is passed as an argument to a fixed format, so a percent sign in it would be printed and not
// interpreted.
bool CountIs(bool ok, const char* message)
{
    if (!ok) RaiseRuntimeError("%s", message);
    return ok;
}

// The effect of args[0], after raising `message` when it is none.
EffectInstance* EffectArg(RValue* args, const char* message)
{
    // static_cast checks nothing at run time, so the IsEffectValue test is what makes this cast
    // valid. Callers must stop on null, as the error has then been raised already.
    if (IsEffectValue(args[0])) return static_cast<EffectInstance*>(args[0].obj);
    RaiseRuntimeError("%s", message);
    return nullptr;
}

void F_FxCreate(RValue& result, CInstance*, CInstance*, int32_t argc, RValue* args)
{
    SetReal(result, -1);
    if (!CountIs(argc == 1, "fx_create() - wrong number of arguments")) return;
    EffectInstance* effect = EffectsManager::CreateEffect(GetArgString(args, 0));
    // No effect for that name is not treated as an error: the script simply gets the preset -1.
    if (effect == nullptr) return;
    // The preset left a real in the result, so kind, flags and pointer are all replaced to turn it
    // into an object value.
    result.kind = VALUE_OBJECT;
    result.flags = 0;
    result.obj = effect;
}

void F_FxGetName(RValue& result, CInstance*, CInstance*, int32_t argc, RValue* args)
{
    SetReal(result, -1);
    if (!CountIs(argc == 1, "fx_get_name() - wrong number of arguments")) return;
    EffectInstance* effect = EffectArg(args, "fx_get_name() - parameter should be an FX object");
    if (effect == nullptr) return;
    const EffectInfo* info = effect->description;
    // Either the description or its name may be missing. Both cases answer an empty string, which
    // keeps -1 for a failed check.
    NewStringRecord(&result, info != nullptr && info->name ? info->name->c_str() : "");
}

void F_FxGetParameterNames(RValue& result, CInstance*, CInstance*, int32_t argc, RValue* args)
{
    SetReal(result, -1);
    if (!CountIs(argc == 1, "fx_get_parameter_names() - wrong number of arguments")) return;
    EffectInstance* effect = EffectArg(args, "fx_get_parameter_names() - parameter should be an FX object");
    if (effect != nullptr) effect->GetParameterNames(&result);
}

void F_FxGetParameter(RValue& result, CInstance*, CInstance*, int32_t argc, RValue* args)
{
    SetReal(result, -1);
    if (!CountIs(argc == 2, "fx_get_parameter() - wrong number of arguments")) return;
    EffectInstance* effect = EffectArg(args, "fx_get_parameter() - first parameter should be an FX object");
    if (effect == nullptr) return;
    // A null pointer leaves the preset -1 in place, so a script cannot tell a missing parameter
    // from one whose value is -1.
    if (const RValue* value = effect->GetParameter(GetArgString(args, 1))) CopyValue(&result, value);
}

void F_FxGetParameters(RValue& result, CInstance*, CInstance*, int32_t argc, RValue* args)
{
    SetReal(result, -1);
    if (!CountIs(argc == 1, "fx_get_parameters() - wrong number of arguments")) return;
    EffectInstance* effect = EffectArg(args, "fx_get_parameters() - parameter should be an FX object");
    if (effect != nullptr) effect->GetParameters(&result);
}

void F_FxSetParameter(RValue& result, CInstance*, CInstance*, int32_t argc, RValue* args)
{
    SetReal(result, -1);
    // The function is registered with a count of -1 because the number of values varies, so this
    // check sets the lower bound: an effect, a name and one value.
    if (!CountIs(argc >= 3, "fx_set_parameter() - wrong number of arguments")) return;
    EffectInstance* effect = EffectArg(args, "fx_set_parameter() - first parameter should be an FX object");
    if (effect == nullptr) return;
    const char* name = GetArgString(args, 1);
    // A single value is passed as it is, with no array around it; a script can thus also hand over
    // an array of its own.
    if (argc == 3) {
        effect->SetParameter(name, args[2]);
        return;
    }
    // Further values travel as one array, which the parameter copies.
    OwnedValue values;
    NewArrayValue(&values.v, 0, nullptr);
    // Starts at 2 to step over the effect and the name. With argc 5 it pushes arguments 2, 3 and
    // 4, giving an array of three values in script order.
    for (int32_t i = 2; i < argc; ++i) Array_PushValue(&values.v, args[i]);
    effect->SetParameter(name, values.v);
}

void F_FxSetParameters(RValue& result, CInstance*, CInstance*, int32_t argc, RValue* args)
{
    SetReal(result, -1);
    if (!CountIs(argc == 2, "fx_set_parameters() - wrong number of arguments")) return;
    EffectInstance* effect = EffectArg(args, "fx_set_parameters() - first parameter should be an FX object");
    if (effect == nullptr) return;
    // Both tests are needed, since a value of object kind can still hold a null pointer.
    if (args[1].Kind() != VALUE_OBJECT || args[1].obj == nullptr) {
        RaiseRuntimeError("fx_set_parameters() - second parameter should be a parameter struct");
        return;
    }
    effect->SetParameters(args[1]);
}

// A string names a layer (ignoring case), any other value is a layer id.
RoomLayer* LayerArg(CRoom* room, RValue* args, int32_t i)
{
    // With no room the argument is not even read, and callers see the same null as for a layer
    // that was not found.
    if (room == nullptr) return nullptr;
    if (ArgValue(args, i).Kind() == VALUE_STRING) return FindLayerByName(room, GetArgString(args, i));
    return FindLayerById(room, GetArgInt32(args, i));
}

void F_LayerSetFx(RValue& result, CInstance*, CInstance*, int32_t argc, RValue* args)
{
    SetReal(result, -1);
    if (!CountIs(argc == 2, "layer_set_fx() - wrong number of arguments")) return;
    // EffectArg looks only at argument 0, so the effect in argument 1 is tested directly; the
    // value itself is then stored on the layer.
    if (!IsEffectValue(args[1])) {
        RaiseRuntimeError("layer_set_fx() - second parameter should be an FX object");
        return;
    }
    CRoom* room = GetTargetRoom();
    RoomLayer* layer = LayerArg(room, args, 0);
    // This also covers a missing room: LayerArg answers null for one, so past this line room can
    // be used without a test of its own.
    if (layer == nullptr) return;
    SetLayerEffect(layer, args[1]);
    // The layer's value and the room's list of effect layers are changed as a pair; layer_clear_fx
    // undoes both. Changing only one would leave them in disagreement.
    room->AddFXLayer(layer->id);
}

void F_LayerGetFx(RValue& result, CInstance*, CInstance*, int32_t argc, RValue* args)
{
    SetReal(result, -1);
    if (!CountIs(argc == 1, "layer_get_fx() - wrong number of arguments")) return;
    RoomLayer* layer = LayerArg(GetTargetRoom(), args, 0);
    // A layer without an effect, for example after layer_clear_fx has stored undefined there,
    // leaves the answer at -1.
    if (layer != nullptr && IsEffectValue(layer->effect)) CopyValue(&result, &layer->effect);
}

void F_LayerClearFx(RValue& result, CInstance*, CInstance*, int32_t argc, RValue* args)
{
    SetReal(result, -1);
    if (!CountIs(argc == 1, "layer_clear_fx() - wrong number of arguments")) return;
    CRoom* room = GetTargetRoom();
    RoomLayer* layer = LayerArg(room, args, 0);
    if (layer == nullptr) return;
    // Clearing goes through the same SetLayerEffect as setting, with an undefined value in place
    // of an effect; layer_get_fx then no longer finds one.
    RValue none{};
    none.kind = VALUE_UNDEFINED;
    SetLayerEffect(layer, none);
    room->RemoveFXLayer(layer->id);
}

}  // namespace

void InitFxFunctions()
{
    // The flag is read once, here, so it must have its final value before this runs. When it is
    // off, none of these names is registered.
    if (!GameVersion2Flag) return;
    RegisterBuiltinFunction("fx_create", F_FxCreate, 1, 0);
    RegisterBuiltinFunction("fx_get_name", F_FxGetName, 1, 0);
    RegisterBuiltinFunction("fx_get_parameter_names", F_FxGetParameterNames, 1, 0);
    RegisterBuiltinFunction("fx_get_parameter", F_FxGetParameter, 2, 0);
    RegisterBuiltinFunction("fx_get_parameters", F_FxGetParameters, 1, 0);
    RegisterBuiltinFunction("fx_set_parameter", F_FxSetParameter, -1, 0);
    RegisterBuiltinFunction("fx_set_parameters", F_FxSetParameters, 2, 0);
    RegisterBuiltinFunction("layer_set_fx", F_LayerSetFx, 2, 0);
    RegisterBuiltinFunction("layer_get_fx", F_LayerGetFx, 1, 0);
    RegisterBuiltinFunction("layer_clear_fx", F_LayerClearFx, 1, 0);
}
