// The gpu_ sampler-state built-ins (a plain form for all 8 stages or stage 0,
// an _ext form for one stage; a stage outside 0-7 is ignored), and the whole
// requested state read into and written from a ds_map.
#include <bit>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <utility>

#include "core/console.h"
#include "core/string_record.h"
#include "data/ds_map.h"
#include "data/ds_pools.h"
#include "gfx/builtins_3d.h"
#include "gfx/gpu_state.h"
#include "vm/arg_getters.h"
#include "vm/builtin_registry.h"
#include "vm/runtime_error.h"
#include "vm/string_values.h"

namespace {

// Moves texture sampler settings between scripts and the per-stage words of the GPU state block,
// and copies the whole state to and from a ds_map. For single settings, a table row names the
// word, the kind of conversion and the messages; WriteSetting and ReadSetting do the converting,
// and four templated handlers per row wrap them. For the map, two key tables serve both
// directions, so the names written by gpu_get_state are the ones gpu_set_state looks for. Floats
// are kept in the words as bit patterns throughout.
enum class SamplerKind { Filter, Repeat, Int, Float, Aniso };

// One setting: the words it writes, how its argument is read, and the names
// and messages of its plain and _ext setters and getters.
struct SamplerRow {
    SamplerKind kind;
    // The word the getters read. Filter and Repeat also write a second word, which WriteSetting
    // picks by kind.
    int word;
    const char* setNames[2];  // second: the alias without the underscore, or null
    const char* setExtNames[2];
    const char* getNames[2];
    const char* getExtNames[2];
    const char* setMessage;
    const char* setExtMessage;
    const char* getMessage;
    const char* getExtMessage;
    // The answer when the argument count is wrong or the stage is out of range: 0 for the two
    // on/off settings, -1 for the others.
    double getPreset;
};

// The row position is the template argument of all four handlers of a setting, and registration
// covers the table by its size.
const SamplerRow kSamplerRows[] = {
    {SamplerKind::Filter, kSS_MagFilter, {"gpu_set_tex_filter", "gpu_set_texfilter"},
     {"gpu_set_tex_filter_ext", "gpu_set_texfilter_ext"}, {"gpu_get_tex_filter", "gpu_get_texfilter"},
     {"gpu_get_tex_filter_ext", "gpu_get_texfilter_ext"}, "gpu_set_texfilter() - should be passed a single parameter",
     "gpu_set_texfilter_ext() - incorrect number of parameters, should be (stage,linear)",
     "gpu_get_texfilter() - shouldn't take any arguments",
     "gpu_get_texfilter_ext() - wrong number of arguments - should take stage index", 0.0},
    {SamplerKind::Repeat, kSS_AddressU, {"gpu_set_tex_repeat", "gpu_set_texrepeat"},
     {"gpu_set_tex_repeat_ext", "gpu_set_texrepeat_ext"}, {"gpu_get_tex_repeat", "gpu_get_texrepeat"},
     {"gpu_get_tex_repeat_ext", "gpu_get_texrepeat_ext"}, "gpu_set_texrepeat() - should be passed a single parameter",
     "gpu_set_texrepeat_ext() - incorrect number of parameters, should be (stage,repeat)",
     "gpu_get_texrepeat() - shouldn't take any arguments",
     "gpu_get_texrepeat_ext() - wrong number of arguments - should take stage index", 0.0},
    {SamplerKind::Int, kSS_MipFilter, {"gpu_set_tex_mip_filter", nullptr}, {"gpu_set_tex_mip_filter_ext", nullptr},
     {"gpu_get_tex_mip_filter", nullptr}, {"gpu_get_tex_mip_filter_ext", nullptr},
     "gpu_set_texmipfilter() - should be passed a single parameter",
     "gpu_set_texmipfilter_ext() - incorrect number of parameters, should be (stage,filter)",
     "gpu_get_texmipfilter() - shouldn't take any arguments",
     "gpu_get_texmipfilter_ext() - incorrect number of parameters, should take stage index", -1.0},
    {SamplerKind::Float, kSS_MipBias, {"gpu_set_tex_mip_bias", nullptr}, {"gpu_set_tex_mip_bias_ext", nullptr},
     {"gpu_get_tex_mip_bias", nullptr}, {"gpu_get_tex_mip_bias_ext", nullptr},
     "gpu_set_texmipbias() - should be passed a single parameter",
     "gpu_set_texmipbias_ext() - incorrect number of parameters, should be (stage,bias)",
     "gpu_get_texmipbias() - shouldn't take any parameters",
     "gpu_get_texmipbias_ext() - incorrect number of parameters, should take stage index", -1.0},
    {SamplerKind::Float, kSS_MinMip, {"gpu_set_tex_min_mip", nullptr}, {"gpu_set_tex_min_mip_ext", nullptr},
     {"gpu_get_tex_min_mip", nullptr}, {"gpu_get_tex_min_mip_ext", nullptr},
     "gpu_set_texminmip() - should be passed a single parameter",
     "gpu_set_texminmip_ext() - incorrect number of parameters, should be (stage,minmip)",
     "gpu_get_texminmip() - shouldn't take any parameters",
     "gpu_get_texminmip_ext() - incorrect number of parameters, should take stage index", -1.0},
    {SamplerKind::Float, kSS_MaxMip, {"gpu_set_tex_max_mip", nullptr}, {"gpu_set_tex_max_mip_ext", nullptr},
     {"gpu_get_tex_max_mip", nullptr}, {"gpu_get_tex_max_mip_ext", nullptr},
     "gpu_set_texmaxmip() - should be passed a single parameter",
     "gpu_set_texmaxmip_ext() - incorrect number of parameters, should be (stage,maxmip)",
     "gpu_get_texmaxmip() - shouldn't take any parameters", "gpu_get_texmaxmip_ext() - should take stage index", -1.0},
    {SamplerKind::Aniso, kSS_MaxAniso, {"gpu_set_tex_max_aniso", nullptr}, {"gpu_set_tex_max_aniso_ext", nullptr},
     {"gpu_get_tex_max_aniso", nullptr}, {"gpu_get_tex_max_aniso_ext", nullptr},
     "gpu_set_texmaxaniso() - should be passed a single parameter",
     "gpu_set_texmaxaniso_ext() - incorrect number of parameters, should be (stage,maxaniso)",
     "gpu_get_texmaxaniso() - shouldn't take any parameters", "gpu_get_texmaxaniso_ext() - should take stage index",
     -1.0},
    {SamplerKind::Int, kSS_MipEnable, {"gpu_set_tex_mip_enable", nullptr}, {"gpu_set_tex_mip_enable_ext", nullptr},
     {"gpu_get_tex_mip_enable", nullptr}, {"gpu_get_tex_mip_enable_ext", nullptr},
     "gpu_set_texmipenable() - should be passed a single parameter",
     "gpu_set_texmipenable_ext() - incorrect number of parameters, should be (stage,mipenable)",
     "gpu_get_texmipenable() - shouldn't take any parameters", "gpu_get_texmipenable_ext() - should take stage index",
     -1.0},
};

// Guards the stage numbers that come from scripts before they are used as an index.
bool ValidStage(int32_t stage) { return stage >= 0 && stage < kGPUSamplerStages; }

// Reads the setting's value from args[i] and writes it to one stage, or to
// every stage when stage is -1. An anisotropy outside 1-16 writes nothing.
void WriteSetting(const SamplerRow& row, RValue* args, int i, int32_t stage, bool anyStage)
{
    uint32_t words[2] = {0, 0};
    // -1 marks an unused second word, which the write loop skips; only Filter and Repeat fill it
    // in.
    int wordIndex[2] = {row.word, -1};
    switch (row.kind) {
    case SamplerKind::Filter:
        // One switch drives both filters, so the magnifying and minifying words stay equal when
        // set this way.
        words[0] = words[1] = GetArgBool(args, i) ? 1 : 0;
        wordIndex[1] = kSS_MinFilter;
        break;
    case SamplerKind::Repeat:
        // The sense is inverted: repeat on stores 0 and repeat off stores 1, in both address
        // words. ReadSetting inverts it back.
        words[0] = words[1] = GetArgBool(args, i) ? 0 : 1;
        wordIndex[1] = kSS_AddressV;
        break;
    case SamplerKind::Int: words[0] = uint32_t(GetArgInt32(args, i)); break;
    // Keeps the float's bits, so a bias of -0.5 is stored as 0xBF000000 instead of being cut to a
    // whole number.
    case SamplerKind::Float: words[0] = std::bit_cast<uint32_t>(GetArgFloat(args, i)); break;
    case SamplerKind::Aniso: {
        const int32_t value = GetArgInt32(args, i);
        // Both ends are allowed: 1 and 16 are stored, 0 and 17 only print a console message and
        // leave the old value. No runtime error is raised.
        if (value < 1 || value > 16) {
            DebugConsole->Output("gpu_set_tex_max_aniso() - value must be between 1 and 16\n");
            return;
        }
        words[0] = uint32_t(value);
        break;
    }
    }
    // Comes after the value has been read, so the value argument is converted even when the stage
    // is then ignored. The flag, not the number, selects all stages: a script passing -1 to an
    // _ext setter writes nothing.
    if (!anyStage && !ValidStage(stage)) return;
    for (int s = 0; s < kGPUSamplerStages; ++s) {
        if (!anyStage && s != stage) continue;
        for (int k = 0; k < 2; ++k)
            if (wordIndex[k] >= 0) GPUState_SetSamplerState(s, wordIndex[k], words[k]);
    }
}

// Undoes the conversion of WriteSetting for one stage. The stage must already be in range: callers
// pass 0 or a number that went through ValidStage.
double ReadSetting(const SamplerRow& row, int32_t stage)
{
    const uint32_t v = GPUState_GetSamplerState(stage, row.word);
    switch (row.kind) {
    // Looks at the magnifying word alone, and only the value 1 counts as on. A minifying filter
    // set differently through gpu_set_state does not show here.
    case SamplerKind::Filter: return v == 1 ? 1.0 : 0.0;
    // Matches the inverted storage: word 0 reads as repeat on, any other value as off, and only
    // the U address is looked at.
    case SamplerKind::Repeat: return v == 0 ? 1.0 : 0.0;
    case SamplerKind::Float: return double(std::bit_cast<float>(v));
    default: return double(v);
    }
}

// Writes the value to all stages, which is what lets the plain getter look at a single one.
template <int Row>
void F_SamplerSet(RValue& result, CInstance*, CInstance*, int32_t argc, RValue* args)
{
    SetReal(result, -1.0);
    if (argc != 1) {
        RaiseRuntimeError("%s", kSamplerRows[Row].setMessage);
        return;
    }
    WriteSetting(kSamplerRows[Row], args, 0, -1, true);
}

template <int Row>
void F_SamplerSetExt(RValue& result, CInstance*, CInstance*, int32_t argc, RValue* args)
{
    SetReal(result, -1.0);
    if (argc != 2) {
        RaiseRuntimeError("%s", kSamplerRows[Row].setExtMessage);
        return;
    }
    // The stage is argument 0 and the value argument 1, so the index passed for the value is 1.
    // The stage is converted first, before WriteSetting runs.
    WriteSetting(kSamplerRows[Row], args, 1, GetArgInt32(args, 0), false);
}

template <int Row>
void F_SamplerGet(RValue& result, CInstance*, CInstance*, int32_t argc, RValue*)
{
    SetReal(result, kSamplerRows[Row].getPreset);
    if (argc != 0) {
        RaiseRuntimeError("%s", kSamplerRows[Row].getMessage);
        return;
    }
    // Stage 0 stands for all of them. After an _ext setter has changed stage 3 only, this still
    // answers the value of stage 0.
    SetReal(result, ReadSetting(kSamplerRows[Row], 0));
}

template <int Row>
void F_SamplerGetExt(RValue& result, CInstance*, CInstance*, int32_t argc, RValue* args)
{
    SetReal(result, kSamplerRows[Row].getPreset);
    if (argc != 1) {
        RaiseRuntimeError("%s", kSamplerRows[Row].getExtMessage);
        return;
    }
    const int32_t stage = GetArgInt32(args, 0);
    // A stage outside the range keeps the preset, so gpu_get_tex_mip_bias_ext(8) answers -1
    // without raising an error.
    if (ValidStage(stage)) SetReal(result, ReadSetting(kSamplerRows[Row], stage));
}

// Registers one handler under both spellings. The array decays to a pointer, so names must have
// two entries; a null one means there is no alias.
void RegisterPair(const char* const names[2], BuiltinFunctionHandler handler, int32_t count)
{
    for (int i = 0; i < 2; ++i)
        if (names[i]) RegisterBuiltinFunction(names[i], handler, count, 0);
}

// Four separate folds, so registration goes by form and not by setting: all plain setters, then
// all _ext setters, then the plain getters, then the _ext getters.
template <size_t... I>
void RegisterSamplerRows(std::index_sequence<I...>)
{
    (RegisterPair(kSamplerRows[I].setNames, F_SamplerSet<int(I)>, 1), ...);
    (RegisterPair(kSamplerRows[I].setExtNames, F_SamplerSetExt<int(I)>, 2), ...);
    (RegisterPair(kSamplerRows[I].getNames, F_SamplerGet<int(I)>, 0), ...);
    (RegisterPair(kSamplerRows[I].getExtNames, F_SamplerGetExt<int(I)>, 1), ...);
}

// ---- the state as a ds_map ------------------------------------------------------

struct StateKey {
    const char* key;
    int index;
    // Tells whether the word holds float bits. A wrong flag would put the bit pattern into the map
    // as a huge whole number, 1065353216 in place of 1.0.
    bool isFloat;
};

// The names are matched exactly and are what scripts see in the map, so renaming one breaks
// scripts that use it. The bare 33 is the separate-alpha switch written by the blend setters.
const StateKey kRenderKeys[] = {
    {"blendenable", kRS_BlendEnable, false},      {"ztestenable", kRS_ZTestEnable, false},
    {"zfunc", kRS_ZFunc, false},                  {"zwriteenable", kRS_ZWriteEnable, false},
    {"fogenable", kRS_FogEnable, false},          {"fogcolor", kRS_FogColour, false},
    {"fogstart", kRS_FogStart, true},             {"fogend", kRS_FogEnd, true},
    {"cullmode", kRS_CullMode, false},            {"srcblend", kRS_SrcBlend, false},
    {"destblend", kRS_DestBlend, false},          {"srcblendalpha", kRS_SrcBlendAlpha, false},
    {"destblendalpha", kRS_DestBlendAlpha, false}, {"sepalphaenable", 33, false},
    {"colorwriteenable", kRS_ColourWriteEnable, false}, {"alphatestenable", kRS_AlphaTestEnable, false},
    {"alphatestref", kRS_AlphaRef, false},        {"alphatestfunc", 11, false},
};

// Each name is a prefix that gets a stage number appended, such as magfilter0 to magfilter7. No
// name here begins another one; a new name must keep to that, because the first matching prefix
// wins.
const StateKey kSamplerKeys[] = {
    {"magfilter", kSS_MagFilter, false}, {"minfilter", kSS_MinFilter, false}, {"mipfilter", kSS_MipFilter, false},
    {"addressu", kSS_AddressU, false},   {"addressv", kSS_AddressV, false},   {"mipmip", kSS_MinMip, true},
    {"maxmip", kSS_MaxMip, true},        {"mipbias", kSS_MipBias, true},      {"maxaniso", kSS_MaxAniso, false},
    {"mipenable", kSS_MipEnable, false},
};

// Every uint32_t fits a double exactly, so whole-number states lose nothing on the way into the
// map.
double StateAsReal(uint32_t bits, bool isFloat)
{
    return isFloat ? double(std::bit_cast<float>(bits)) : double(bits);
}

// The opposite direction: a float key with 1.5 becomes 0x3FC00000 again. The value is passed as a
// one-item argument list so the ordinary argument getters can convert it.
uint32_t ValueAsState(RValue* value, bool isFloat)
{
    return isFloat ? std::bit_cast<uint32_t>(GetArgFloat(value, 0)) : uint32_t(GetArgInt32(value, 0));
}

// Builds a temporary string key, adds the pair and then releases the key, as the string was
// created here. The real value holds nothing that needs releasing.
void AddReal(CDS_Map* map, const char* key, double v)
{
    RValue k{};
    NewStringRecord(&k, key);
    RValue value{};
    value.kind = VALUE_REAL;
    value.real = v;
    map->Add(k, value);
    ReleaseValue(&k);
}

// Creates a new map with 18 render entries and 10 sampler names for each of 8 stages, 98 in all.
// Nothing here destroys it, so the script that receives the index has to.
void F_GpuGetState(RValue& result, CInstance*, CInstance*, int32_t, RValue*)
{
    SetReal(result, -1.0);
    // Held until the function returns, so creating the map, looking it up and filling it happen
    // under one lock.
    DsMutexScope lock;
    const int32_t index = DsMap_Create();
    CDS_Map* map = DsMap_Get(index);
    if (map == nullptr) return;
    for (const StateKey& k : kRenderKeys) AddReal(map, k.key, StateAsReal(GPUState_GetRenderState(k.index), k.isFloat));
    for (const StateKey& k : kSamplerKeys) {
        for (int stage = 0; stage < kGPUSamplerStages; ++stage) {
            // The longest prefix has 9 characters; with one stage digit and the terminator that
            // makes 11, well within the buffer.
            char key[24];
            std::snprintf(key, sizeof key, "%s%d", k.key, stage);
            AddReal(map, key, StateAsReal(GPUState_GetSamplerState(stage, k.index), k.isFloat));
        }
    }
    SetReal(result, index);
}

// One map entry: an exact render key, else the first sampler key that begins
// the text with the stage number after it; anything else is ignored.
void ApplyStateEntry(const char* key, RValue* value)
{
    for (const StateKey& k : kRenderKeys) {
        if (std::strcmp(key, k.key) == 0) {
            GPUState_SetRenderState(k.index, ValueAsState(value, k.isFloat));
            return;
        }
    }
    for (const StateKey& k : kSamplerKeys) {
        const size_t n = std::strlen(k.key);
        // Compares only the prefix length, leaving the rest of the key to be read as the stage.
        if (std::strncmp(key, k.key, n) != 0) continue;
        // A key without digits gives 0, so plain "magfilter" sets stage 0, while "magfilter12"
        // gives 12 and is dropped by the range check.
        const long stage = std::strtol(key + n, nullptr, 10);
        // Out-of-range stages are ignored by the setter; keep the cast in range.
        if (stage >= 0 && stage < kGPUSamplerStages)
            GPUState_SetSamplerState(int(stage), k.index, ValueAsState(value, k.isFloat));
        // Stops at the first matching prefix even when its stage was out of range.
        return;
    }
}

// Applies whatever entries the map has. States without a key keep their current value, so a script
// can pass a map with just the few it wants to change.
void F_GpuSetState(RValue& result, CInstance*, CInstance*, int32_t argc, RValue* args)
{
    SetReal(result, -1.0);
    if (argc != 1) {
        RaiseRuntimeError("gpu_set_state() - wrong number of arguments - should take ds_map");
        return;
    }
    // Taken before the lookup and kept through the walk, so the map pointer is used only under the
    // lock.
    DsMutexScope lock;
    CDS_Map* map = DsMap_Get(GetArgInt32(args, 0));
    if (map == nullptr) {
        RaiseRuntimeError("gpu_set_state() - ds_map index is invalid");
        return;
    }
    // The order of the walk does not matter for differently named states, since each entry writes
    // one word of its own.
    map->ForEachEntry([](const DsMapEntry& entry) {
        const RValue& key = entry.key;
        // Keys that are not strings name no state.
        if (key.Kind() == VALUE_STRING && key.str != nullptr && key.str->text != nullptr)
            ApplyStateEntry(key.str->text, const_cast<RValue*>(&entry.value));  // the getters only read
    });
}

}  // namespace

// Has external linkage because the render-state registration calls it as its last step; it is not
// part of the sampler registration below.
void GpuStateBuiltins_RegisterMap()
{
    RegisterBuiltinFunction("gpu_get_state", F_GpuGetState, 0, 0);
    RegisterBuiltinFunction("gpu_set_state", F_GpuSetState, 1, 0);
}

void RegisterGPUSamplerStateBuiltins() { RegisterSamplerRows(std::make_index_sequence<std::size(kSamplerRows)>{}); }
