// The gpu_ render-state built-ins, the state push and pop, and the two flush
// built-ins. Setters answer -1; the values take effect at the next flush of
// the batch, when the GPU state block applies what changed.
#include <bit>
#include <cstdint>
#include <iterator>
#include <utility>

#include "core/array_ref.h"
#include "core/header_flags.h"
#include "debug/debug_event_log.h"
#include "game/data_file.h"
#include "gfx/builtins_3d.h"
#include "gfx/gpu_state.h"
#include "gfx/texture_table.h"
#include "gfx/vertex_batch.h"
#include "vm/arg_getters.h"
#include "vm/array_values.h"
#include "vm/builtin_registry.h"
#include "vm/runtime_error.h"

namespace {

// Gives scripts read and write access to the render-state words kept by the GPU state block.
// States that fit one word come from tables, whose rows become handlers through templates;
// blending, the colour write mask and fog touch several words or pack bits, so they have handlers
// of their own. A setter checks its argument count, converts the values and hands them to
// GPUState_SetRenderState, and the getters read those same words back, so no copy is kept here.
// Words are uint32_t, which is why the fog distances travel as float bit patterns.
constexpr int kSepAlphaEnable = 33;

// A switch or value setter: state := the argument (bool ones store 1 or 0).
struct SwitchSetter {
    const char* name;
    int state;
    // Picks the argument getter. True stores exactly 1 or 0; false stores the integer as given, so
    // gpu_set_blendenable(2) keeps 2 in the state word, and the matching getter still answers 1
    // because it tests for non-zero.
    bool asBool;
    const char* message;
};

// A row's position is the template argument of its handler, and registration walks the same
// positions, so a new row needs no other edit to become a built-in.
const SwitchSetter kSwitchSetters[] = {
    {"gpu_set_blendenable", kRS_BlendEnable, false,
     "gpu_set_blendenable() - wrong number of parameters (takes a single true\false parameter)"},
    {"gpu_set_ztestenable", kRS_ZTestEnable, false,
     "gpu_set_ztestenable() - wrong number of parameters (takes a single true\false parameter)"},
    {"gpu_set_zwriteenable", kRS_ZWriteEnable, true,
     "gpu_set_zwriteenable() - wrong number of parameters (takes a single true\false parameter)"},
    {"gpu_set_alphatestenable", kRS_AlphaTestEnable, true,
     "gpu_set_alphatestenable() - wrong number of parameters (takes a single true\false parameter)"},
    {"gpu_set_alphatestref", kRS_AlphaRef, false,
     "gpu_set_alphatestref() - wrong number of parameters (takes a single alpha value (0-255) parameter)"},
    {"gpu_set_zfunc", kRS_ZFunc, false, "gpu_set_zfunc() - should be passed a single parameter"},
    {"gpu_set_cullmode", kRS_CullMode, false, "gpu_set_cullmode() - should be passed a single parameter"},
};

// The handler signature has no room for a row number, so the row is a template parameter and each
// row gets a function of its own to register.
template <int Row>
void F_SwitchSetter(RValue& result, CInstance*, CInstance*, int32_t argc, RValue* args)
{
    const SwitchSetter& s = kSwitchSetters[Row];
    // Set before the count check so that the error path leaves a defined result as well.
    SetReal(result, -1.0);
    if (argc != 1) {
        RaiseRuntimeError("%s", s.message);
        return;
    }
    // The cast keeps the bits of a negative integer: -1 is stored as 4294967295, and a value
    // getter would report that number.
    GPUState_SetRenderState(s.state, s.asBool ? (GetArgBool(args, 0) ? 1u : 0u) : uint32_t(GetArgInt32(args, 0)));
}

// A getter of one render state: a switch (1 or 0) or the unsigned value.
struct StateGetter {
    const char* name;
    int state;
    // True folds any non-zero word to 1, hiding which number was stored; false reports the word
    // itself as an unsigned number.
    bool asSwitch;
    const char* message;
};

const StateGetter kStateGetters[] = {
    {"gpu_get_blendenable", kRS_BlendEnable, true, "gpu_get_blendenable() - shouldn't take any arguments"},
    {"gpu_get_ztestenable", kRS_ZTestEnable, true, "gpu_get_ztestenable() - shouldn't take any arguments"},
    {"gpu_get_zwriteenable", kRS_ZWriteEnable, true, "gpu_get_zwriteenable() - shouldn't take any arguments"},
    {"gpu_get_alphatestenable", kRS_AlphaTestEnable, true,
     "gpu_get_alphatestenable() - shouldn't take any arguments"},
    {"gpu_get_alphatestref", kRS_AlphaRef, false, "gpu_get_alphatestref() - shouldn't take any arguments"},
    {"gpu_get_zfunc", kRS_ZFunc, false, "gpu_get_zfunc() - shouldn't take any arguments"},
    {"gpu_get_cullmode", kRS_CullMode, false, "gpu_get_cullmode() - shouldn't take any arguments"},
};

// Answers 0 after a wrong argument count, where the setters answer -1.
template <int Row>
void F_StateGetter(RValue& result, CInstance*, CInstance*, int32_t argc, RValue*)
{
    const StateGetter& g = kStateGetters[Row];
    SetReal(result, 0.0);
    if (argc != 0) {
        RaiseRuntimeError("%s", g.message);
        return;
    }
    const uint32_t v = GPUState_GetRenderState(g.state);
    SetReal(result, g.asSwitch ? (v != 0 ? 1.0 : 0.0) : double(v));
}

// The blend factor getters: states 6, 7, 34 and 35.
struct FactorGetter {
    const char* name;
    int state;
    const char* message;
};

// These report raw factor numbers, so they are kept apart from the getters that can fold a word to
// 1 or 0.
const FactorGetter kFactorGetters[] = {
    {"gpu_get_blendmode_src", kRS_SrcBlend, "gpu_get_blendmode_src() - shouldn't take any arguments"},
    {"gpu_get_blendmode_dest", kRS_DestBlend, "gpu_get_blendmode_dest() - shouldn't take any arguments"},
    {"gpu_get_blendmode_srcalpha", kRS_SrcBlendAlpha, "gpu_get_blendmode_srcalpha() - shouldn't take any arguments"},
    {"gpu_get_blendmode_destalpha", kRS_DestBlendAlpha,
     "gpu_get_blendmode_destalpha() - shouldn't take any arguments"},
};

template <int Row>
void F_FactorGetter(RValue& result, CInstance*, CInstance*, int32_t argc, RValue*)
{
    const FactorGetter& g = kFactorGetters[Row];
    SetReal(result, 0.0);
    if (argc != 0) {
        RaiseRuntimeError("%s", g.message);
        return;
    }
    SetReal(result, double(GPUState_GetRenderState(g.state)));
}

// Every blend setter ends here and writes all five words each time. Leaving out the alpha pair or
// the flag would let values from an earlier separate-alpha call survive into a plain blend mode.
void SetBlendFactors(uint32_t src, uint32_t dest, uint32_t srcAlpha, uint32_t destAlpha, bool separate)
{
    GPUState_SetRenderState(kRS_SrcBlend, src);
    GPUState_SetRenderState(kRS_DestBlend, dest);
    GPUState_SetRenderState(kRS_SrcBlendAlpha, srcAlpha);
    GPUState_SetRenderState(kRS_DestBlendAlpha, destAlpha);
    // State 33 tells a four-factor blend from a two-factor one; the two-factor setters pass false
    // and repeat their colour pair for alpha.
    GPUState_SetRenderState(kSepAlphaEnable, separate ? 1 : 0);
}

// The items of a single array argument when it holds `needed` of them (or at
// least that many when `atLeast`); null otherwise.
RValue* ArrayItems(RValue* args, int32_t needed, bool atLeast)
{
    // Reads args[0] without looking at a count, so the caller must have made sure there is at
    // least one argument.
    const RValue& v = args[0];
    if (v.Kind() != VALUE_ARRAY || v.arr == nullptr) return nullptr;
    const int32_t n = v.arr->length;
    // With needed = 2 and atLeast set, an array of 3 passes and its third item is never read;
    // without atLeast, 4 means exactly 4.
    if (atLeast ? n < needed : n != needed) return nullptr;
    // Points into the array's own storage rather than a copy, so the callers use it at once and do
    // not keep it.
    return v.arr->items;
}

// Arguments given either as `count` values or as one array of them; null
// after raising.
RValue* SpreadOrArray(int32_t argc, RValue* args, int32_t count, bool atLeast, const char* countMessage,
                      const char* arrayMessage)
{
    // Tested before the array form, so count must not be 1: a lone array would then be returned as
    // if it were the value itself.
    if (argc == count) return args;
    if (argc != 1) {
        RaiseRuntimeError("%s", countMessage);
        return nullptr;
    }
    RValue* items = ArrayItems(args, count, atLeast);
    if (items == nullptr) RaiseRuntimeError("%s", arrayMessage);
    return items;
}

// Turns a mode number into a factor pair. Only the factors are stored, not the mode, so
// gpu_get_blendmode has to work back from them.
void F_GpuSetBlendmode(RValue& result, CInstance*, CInstance*, int32_t argc, RValue* args)
{
    SetReal(result, -1.0);
    if (argc != 1) {
        RaiseRuntimeError("gpu_set_blendmode() - should be passed a single parameter");
        return;
    }
    // The pair for mode 0, and also for any number without a case: mode 7 stores 5 and 6 and reads
    // back as mode 0.
    uint32_t src = 5, dest = 6;
    switch (GetArgInt32(args, 0)) {
    case 1: dest = 2; break;
    case 2: dest = 4; break;
    case 3: src = 1; dest = 4; break;
    default: break;
    }
    SetBlendFactors(src, dest, src, dest, false);
}

// Accepts any factor numbers unchecked. Passing 1 and 4 stores the same words as
// gpu_set_blendmode(3), so gpu_get_blendmode then answers 3.
void F_GpuSetBlendmodeExt(RValue& result, CInstance*, CInstance*, int32_t argc, RValue* args)
{
    SetReal(result, -1.0);
    RValue* v = SpreadOrArray(argc, args, 2, true, "gpu_set_blendmode_ext() - should be passed two parameters",
                              "gpu_set_blendmode_ext() - invalid array (must be 2 values)");
    if (v == nullptr) return;
    const uint32_t src = uint32_t(GetArgInt32(v, 0)), dest = uint32_t(GetArgInt32(v, 1));
    SetBlendFactors(src, dest, src, dest, false);
}

// Takes the colour pair first and the alpha pair second, in the order
// gpu_get_blendmode_ext_sepalpha returns them. The array must hold exactly 4 items.
void F_GpuSetBlendmodeExtSepalpha(RValue& result, CInstance*, CInstance*, int32_t argc, RValue* args)
{
    SetReal(result, -1.0);
    RValue* v = SpreadOrArray(argc, args, 4, false,
                              "gpu_set_blendmode_ext_sepalpha() - should be passed four parameters",
                              "gpu_set_blendmode_ext_sepalpha() - invalid array (must be 4 values)");
    if (v == nullptr) return;
    SetBlendFactors(uint32_t(GetArgInt32(v, 0)), uint32_t(GetArgInt32(v, 1)), uint32_t(GetArgInt32(v, 2)),
                    uint32_t(GetArgInt32(v, 3)), true);
}

void F_GpuSetColourwriteenable(RValue& result, CInstance*, CInstance*, int32_t argc, RValue* args)
{
    SetReal(result, -1.0);
    RValue* v = SpreadOrArray(argc, args, 4, false, "gpu_set_colourwriteenable() - should be passed four parameters",
                              "gpu_set_colourwriteenable() - invalid array (must be 4 values)");
    if (v == nullptr) return;
    // Argument i sets bit i when it is non-zero: (1, 0, 1, 1) gives 1 + 4 + 8 = 13. The mask
    // starts from 0, so channels not asked for are switched off.
    uint32_t mask = 0;
    for (int i = 0; i < 4; ++i)
        if (GetArgInt32(v, i) != 0) mask |= 1u << i;
    GPUState_SetRenderState(kRS_ColourWriteEnable, mask);
}

// Writes up to four words. All four values must be passed even to switch fog off, though only the
// first is read then.
void F_GpuSetFog(RValue& result, CInstance*, CInstance*, int32_t argc, RValue* args)
{
    SetReal(result, -1.0);
    RValue* v = SpreadOrArray(argc, args, 4, false,
                              "gpu_set_fog() - wrong number of parameters (parameters are (enable, color, start, end))",
                              "gpu_set_fog() - invalid array (must be 4 values)");
    if (v == nullptr) return;
    const int32_t enable = GetArgInt32(v, 0);
    GPUState_SetRenderState(kRS_FogEnable, uint32_t(enable));
    // Leaves the colour, start and end words as they were, so gpu_get_fog still reports the
    // previous ones while fog is off.
    if (enable == 0) return;
    // Forces the top byte to full: 0x0000FF is stored as 0xFF0000FF, and gpu_get_fog reports it
    // with that byte included.
    GPUState_SetRenderState(kRS_FogColour, uint32_t(GetArgInt32(v, 1)) | 0xFF000000u);
    // Stores the float's bits, not its rounded value: 1.0 becomes 0x3F800000. A plain numeric cast
    // would lose the fraction, and gpu_get_fog would decode the wrong number.
    GPUState_SetRenderState(kRS_FogStart, std::bit_cast<uint32_t>(GetArgFloat(v, 2)));
    GPUState_SetRenderState(kRS_FogEnd, std::bit_cast<uint32_t>(GetArgFloat(v, 3)));
}

// Finds the mode whose factor pair is stored now, or answers -1 when none of the four matches or
// when alpha uses other factors than colour.
void F_GpuGetBlendmode(RValue& result, CInstance*, CInstance*, int32_t argc, RValue*)
{
    SetReal(result, -1.0);
    if (argc != 0) {
        RaiseRuntimeError("gpu_get_blendmode() - shouldn't take any arguments");
        return;
    }
    const uint32_t src = GPUState_GetRenderState(kRS_SrcBlend), dest = GPUState_GetRenderState(kRS_DestBlend);
    // Compares the factors and not state 33, so a separate-alpha call with equal pairs, such as
    // (5, 2, 5, 2), still answers mode 1.
    if (src != GPUState_GetRenderState(kRS_SrcBlendAlpha) || dest != GPUState_GetRenderState(kRS_DestBlendAlpha))
        return;
    // Indexed by mode number and must agree with the switch in F_GpuSetBlendmode; a pair changed
    // in one place only would no longer read back as its mode.
    static constexpr uint32_t kModes[4][2] = {{5, 6}, {5, 2}, {5, 4}, {1, 4}};
    // The four pairs differ, so at most one matches and the loop needs no break.
    for (int mode = 0; mode < 4; ++mode)
        if (kModes[mode][0] == src && kModes[mode][1] == dest) SetReal(result, mode);
}

// The listed render states as an array of reals.
void StatesArray(RValue& result, const int* states, int n)
{
    // Room for four states, the largest list passed in; a longer list needs a larger buffer.
    double reals[4];
    for (int i = 0; i < n; ++i) reals[i] = double(GPUState_GetRenderState(states[i]));
    NewArrayValue(&result, n, reals);
}

void F_GpuGetBlendmodeExt(RValue& result, CInstance*, CInstance*, int32_t argc, RValue*)
{
    SetReal(result, -1.0);
    if (argc != 0) {
        RaiseRuntimeError("gpu_get_blendmode_ext() - shouldn't take any arguments");
        return;
    }
    static constexpr int kStates[2] = {kRS_SrcBlend, kRS_DestBlend};
    StatesArray(result, kStates, 2);
}

void F_GpuGetBlendmodeExtSepalpha(RValue& result, CInstance*, CInstance*, int32_t argc, RValue*)
{
    SetReal(result, -1.0);
    if (argc != 0) {
        RaiseRuntimeError("gpu_get_blendmode_ext_sepalpha() - shouldn't take any arguments");
        return;
    }
    static constexpr int kStates[4] = {kRS_SrcBlend, kRS_DestBlend, kRS_SrcBlendAlpha, kRS_DestBlendAlpha};
    StatesArray(result, kStates, 4);
}

// Unpacks the mask in the order the setter packed it, bit 0 first: 13 gives 1, 0, 1, 1.
void F_GpuGetColourwriteenable(RValue& result, CInstance*, CInstance*, int32_t argc, RValue*)
{
    SetReal(result, 0.0);
    if (argc != 0) {
        RaiseRuntimeError("gpu_get_colorwriteenable_r() - shouldn't take any arguments");
        return;
    }
    const uint32_t mask = GPUState_GetRenderState(kRS_ColourWriteEnable);
    double reals[4];
    for (int i = 0; i < 4; ++i) reals[i] = (mask >> i) & 1u;
    NewArrayValue(&result, 4, reals);
}

// Mirrors the argument order of gpu_set_fog. The enable word is folded to 1 or 0, and the two
// distances are turned back from bits into floats.
void F_GpuGetFog(RValue& result, CInstance*, CInstance*, int32_t, RValue*)
{
    const double reals[4] = {GPUState_GetRenderState(kRS_FogEnable) != 0 ? 1.0 : 0.0,
                             double(GPUState_GetRenderState(kRS_FogColour)),
                             double(std::bit_cast<float>(GPUState_GetRenderState(kRS_FogStart))),
                             double(std::bit_cast<float>(GPUState_GetRenderState(kRS_FogEnd)))};
    NewArrayValue(&result, 4, reals);
}

// Push and pop only forward to the state block; calls have to be paired by the script, as nothing
// here counts them.
void F_GpuPushState(RValue&, CInstance*, CInstance*, int32_t, RValue*) { GPUState_Push(); }
void F_GpuPopState(RValue&, CInstance*, CInstance*, int32_t, RValue*) { GPUState_Pop(); }

void F_DrawFlush(RValue& result, CInstance*, CInstance*, int32_t, RValue*)
{
    SetReal(result, 0.0);
    Graphics::Flush();
}

void F_DrawTextureFlush(RValue& result, CInstance*, CInstance*, int32_t, RValue*)
{
    SetReal(result, 0.0);
    // The queued batch goes out before the textures are flushed, because its draws may still refer
    // to them.
    Graphics::Flush();
    Graphics_FlushAllTextures(false);
    // The debug event is logged only when both conditions hold; the flush itself does not depend
    // on them.
    if (GameVersion2Flag && !g_GameData.debuggerDisabled) Debug_LogEvent(4, "Flushed all textures");
}

// The comma fold runs left to right, so the built-ins register in table order. Reordering rows
// therefore reorders the registrations.
template <size_t... I>
void RegisterSwitchRows(std::index_sequence<I...>)
{
    (RegisterBuiltinFunction(kSwitchSetters[I].name, F_SwitchSetter<int(I)>, 1, 0), ...);
}

template <size_t... I>
void RegisterGetterRows(std::index_sequence<I...>)
{
    (RegisterBuiltinFunction(kStateGetters[I].name, F_StateGetter<int(I)>, 0, 0), ...);
}

template <size_t... I>
void RegisterFactorRows(std::index_sequence<I...>)
{
    (RegisterBuiltinFunction(kFactorGetters[I].name, F_FactorGetter<int(I)>, 0, 0), ...);
}

}  // namespace

// Defined in the sampler-state file; declared here so that the ds_map pair can be registered with
// this group.
void GpuStateBuiltins_RegisterMap();

void RegisterFlushBuiltins()
{
    RegisterBuiltinFunction("draw_texture_flush", F_DrawTextureFlush, 0, 0);
    RegisterBuiltinFunction("draw_flush", F_DrawFlush, 0, 0);
}

// Keeps one fixed sequence: setters, getters, push and pop, then the ds_map pair. Insertions in
// the middle shift the place of everything after them.
void RegisterGPURenderStateBuiltins()
{
    RegisterSwitchRows(std::make_index_sequence<std::size(kSwitchSetters)>{});
    RegisterBuiltinFunction("gpu_set_blendmode", F_GpuSetBlendmode, 1, 0);
    // Registered with -1 in place of a fixed count because the handler accepts either separate
    // values or one array and checks the count itself.
    RegisterBuiltinFunction("gpu_set_blendmode_ext", F_GpuSetBlendmodeExt, -1, 0);
    RegisterBuiltinFunction("gpu_set_blendmode_ext_sepalpha", F_GpuSetBlendmodeExtSepalpha, -1, 0);
    RegisterBuiltinFunction("gpu_set_colourwriteenable", F_GpuSetColourwriteenable, -1, 0);
    RegisterBuiltinFunction("gpu_set_colorwriteenable", F_GpuSetColourwriteenable, -1, 0);
    RegisterBuiltinFunction("gpu_set_fog", F_GpuSetFog, -1, 0);
    RegisterGetterRows(std::make_index_sequence<std::size(kStateGetters)>{});
    RegisterBuiltinFunction("gpu_get_blendmode", F_GpuGetBlendmode, 0, 0);
    RegisterFactorRows(std::make_index_sequence<std::size(kFactorGetters)>{});
    RegisterBuiltinFunction("gpu_get_blendmode_ext", F_GpuGetBlendmodeExt, 0, 0);
    RegisterBuiltinFunction("gpu_get_blendmode_ext_sepalpha", F_GpuGetBlendmodeExtSepalpha, 0, 0);
    RegisterBuiltinFunction("gpu_get_colourwriteenable", F_GpuGetColourwriteenable, 0, 0);
    RegisterBuiltinFunction("gpu_get_colorwriteenable", F_GpuGetColourwriteenable, 0, 0);
    RegisterBuiltinFunction("gpu_get_fog", F_GpuGetFog, 0, 0);
    RegisterBuiltinFunction("gpu_push_state", F_GpuPushState, 0, 0);
    RegisterBuiltinFunction("gpu_pop_state", F_GpuPopState, 0, 0);
    GpuStateBuiltins_RegisterMap();
}
