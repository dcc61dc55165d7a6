// The shader built-ins: selection, lookups, uniform setters, texture stages
// and the texel queries.
#include <algorithm>
#include <cstdint>
#include <vector>

#include "core/array_ref.h"
#include "core/value.h"
#include "gfx/game_shaders.h"
#include "gfx/padded_args.h"
#include "gfx/gpu_texture.h"
#include "gfx/shader_selection.h"
#include "gfx/shader_table.h"
#include "gfx/shader_uniforms.h"
#include "gfx/texture_table.h"
#include "gfx/texture_value.h"
#include "gfx/transform.h"
#include "gfx/vertex_batch.h"
#include "objmodel/standard_setup.h"
#include "vm/arg_getters.h"
#include "vm/builtin_registry.h"
#include "vm/runtime_error.h"

namespace {

// Answers from the pending selection, the one last asked for, even if it is not yet applied; -1
// when there is none.
void F_ShaderCurrent(RValue& result, CInstance*, CInstance*, int32_t, RValue*)
{
    StdSetReal(&result, Shader_IndexOf(Shader_GetPending()));
}

void F_ShaderGetName(RValue& result, CInstance*, CInstance*, int32_t argc, RValue* given)
{
    PaddedArgs<1> padded(argc, given);
    RValue* args = padded.args;
    // Set before the index is checked, so an illegal index leaves undefined behind and not a stale
    // value.
    result.kind = VALUE_UNDEFINED;
    const int32_t index = GetArgInt32(args, 0);
    if (!Shader_Exists(index)) {
        RaiseRuntimeError("Illegal shader index %d", index);
        return;
    }
    StdSetString(&result, Shader_GetName(index));
}

// shader_get_uniform and shader_get_sampler_index: a name's index, -1.
template <int32_t (*Lookup)(const ShaderRecord*, const char*)>
void F_ShaderLookup(RValue& result, CInstance*, CInstance*, int32_t argc, RValue* given)
{
    PaddedArgs<2> padded(argc, given);
    RValue* args = padded.args;
    // The answer stays -1 when the handle is illegal.
    StdSetReal(&result, -1.0);
    const ShaderRecord* record = Shader_Get(GetArgInt32(args, 0));
    if (record == nullptr) {
        RaiseRuntimeError("Illegal shader handle");
        return;
    }
    StdSetReal(&result, Lookup(record, GetArgString(args, 1)));
}

// Reports the hasError mark left by loading; nothing is compiled here. An illegal handle raises
// and leaves 0.
void F_ShaderIsCompiled(RValue& result, CInstance*, CInstance*, int32_t argc, RValue* given)
{
    PaddedArgs<1> padded(argc, given);
    RValue* args = padded.args;
    StdSetReal(&result, 0.0);
    const ShaderRecord* record = Shader_Get(GetArgInt32(args, 0));
    if (record == nullptr) {
        RaiseRuntimeError("Illegal shader handle");
        return;
    }
    StdSetReal(&result, record->hasError ? 0.0 : 1.0);
}

// Before any uniform write: what was queued draws with the old values, and a
// pending selection becomes the shader the value lands in.
void PrepareUniformWrite()
{
    Graphics::Flush();
    Shader_ApplyIfChanged();
}

// One body for the float and integer forms: the values are gathered as doubles and Setter decides
// how they are stored.
template <bool (*Setter)(int32_t, int32_t, const double[4])>
void F_SetUniform(RValue&, CInstance*, CInstance*, int32_t argc, RValue* args)
{
    if (argc < 1) return;
    const int32_t uniform = GetArgInt32(args, 0);
    double values[4] = {};
    // Values past the fourth are ignored: with argc = 7 there are 6 values and 4 are used.
    // Components not given stay 0 in the array, and the setter is told how many were given.
    const int32_t count = std::min(argc - 1, 4);
    for (int32_t i = 0; i < count; ++i) values[i] = GetArgReal(args, i + 1);
    PrepareUniformWrite();
    // The uniform alone sets no component.
    if (count > 0) Setter(uniform, count, values);
}

// The array argument, or null after raising "Illegal argument type".
const RefDynamicArrayOfRValue* ArrayArg(int32_t argc, RValue* args)
{
    // The argument count is tested first, so args[1] is not touched when it was not passed.
    // Passing this check also means args[0] is present for the callers.
    if (argc < 2 || args[1].Kind() != VALUE_ARRAY || args[1].arr == nullptr) {
        RaiseRuntimeError("Illegal argument type");
        return nullptr;
    }
    return args[1].arr;
}

// shader_set_uniform_f_array and _i_array: each item read with `Read` into a
// scratch block (the float form followed by four zeros).
template <typename T, T (*Read)(RValue*, int), bool (*Set)(int32_t, int32_t, const T*), size_t Trailing>
void F_SetUniformArray(RValue&, CInstance*, CInstance*, int32_t argc, RValue* args)
{
    // A wrong type is refused before anything is flushed or applied, unlike an empty array, which
    // raises only after PrepareUniformWrite.
    const RefDynamicArrayOfRValue* array = ArrayArg(argc, args);
    if (array == nullptr) return;
    const int32_t uniform = GetArgInt32(args, 0);
    PrepareUniformWrite();
    const int32_t length = array->length;
    if (length <= 0) {
        RaiseRuntimeError("Illegal array count %d", length);
        return;
    }
    // The trailing items are zero and are not counted in the length handed to Set. For the float
    // form, 3 items make a block of 7 while the length passed stays 3.
    std::vector<T> scratch(size_t(length) + Trailing, T{});
    for (int32_t i = 0; i < length; ++i) scratch[size_t(i)] = Read(array->items, i);
    Set(uniform, length, scratch.data());
}

// Takes only the uniform; the value is the world matrix as it stands at the time of the call, so a
// later change of that matrix needs another call.
void F_SetUniformMatrix(RValue&, CInstance*, CInstance*, int32_t argc, RValue* given)
{
    PaddedArgs<1> padded(argc, given);
    RValue* args = padded.args;
    const int32_t uniform = GetArgInt32(args, 0);
    PrepareUniformWrite();
    Graphics::SetShaderConstantsMatrix(uniform, 1, &g_Matrices[kMatrixWorld]);
}

void F_SetUniformMatrixArray(RValue&, CInstance*, CInstance*, int32_t argc, RValue* args)
{
    const RefDynamicArrayOfRValue* array = ArrayArg(argc, args);
    if (array == nullptr) return;
    const int32_t uniform = GetArgInt32(args, 0);
    PrepareUniformWrite();
    // Only whole matrices are sent: an array of 35 gives 35 - 3 = 32 items, so two matrices, and
    // the last three items are ignored. An array shorter than 16 raises an error.
    const int32_t length = array->length - array->length % 16;
    if (array->length < 16) {
        RaiseRuntimeError("Illegal array count %d", length);
        return;
    }
    std::vector<Matrix> matrices(size_t(length / 16));
    // Item 18 goes to matrix 18 / 16 = 1, element 18 % 16 = 2; the items keep the element order of
    // Matrix::m.
    for (int32_t i = 0; i < length; ++i) matrices[size_t(i / 16)].m[i % 16] = GetArgFloat(array->items, i);
    Graphics::SetShaderConstantsMatrix(uniform, length / 16, matrices.data());
}

void F_ShadersAreSupported(RValue& result, CInstance*, CInstance*, int32_t, RValue*)
{
    StdSetReal(&result, Graphics::ShadersSupported() ? 1.0 : 0.0);
}

// A refused value leaves the stage as it was, without a flush. Any other value that is not a
// texture clears the stage.
void F_TextureSetStage(RValue&, CInstance*, CInstance*, int32_t argc, RValue* args)
{
    if (argc < 2) return;
    const int32_t stage = GetArgInt32(args, 0);
    const TextureValue t = ResolveTextureValue(args[1]);
    if (t.kind == TextureValueKind::Refused) return;
    // Draws already queued must use the texture that was on the stage when they were made.
    Graphics::Flush();
    Graphics::SetTexture(stage, t.kind == TextureValueKind::Texture ? Texture_GetGPUTexture(t.texture) : nullptr);
}

// The size comes from the texture's own width or height: 256 gives 1 / 256 = 0.00390625. A missing
// argument, a value that is not a texture or a size of 0 gives 1, which also keeps the division
// away from zero.
template <bool Width>
void F_TexelSize(RValue& result, CInstance*, CInstance*, int32_t argc, RValue* args)
{
    StdSetReal(&result, 1.0);
    if (argc < 1) return;
    const TextureValue t = ResolveTextureValue(args[0]);
    if (t.kind != TextureValueKind::Texture) return;
    const GPUTexture* texture = Texture_GetGPUTexture(t.texture);
    if (texture == nullptr) return;
    const int32_t size = Width ? texture->width : texture->height;
    if (size > 0) StdSetReal(&result, 1.0 / size);
}

// F_Shader_Set reads its first argument without looking at the count, so the call goes through
// PaddedArgs and passes a count of 1.
void F_ShaderSet(RValue& result, CInstance* self, CInstance* other, int32_t argc, RValue* given)
{
    PaddedArgs<1> padded(argc, given);
    F_Shader_Set(result, self, other, 1, padded.args);
}

}  // namespace

// Paired built-ins share one template body and differ only in the function or flag given as
// template argument. shader_reset reads no arguments, so it is registered directly, without a
// wrapper like the one for shader_set.
void InitShaderFunctions()
{
    RegisterBuiltinFunction("shader_set", F_ShaderSet, -1, 0);
    RegisterBuiltinFunction("shader_reset", F_Shader_Reset, -1, 0);
    RegisterBuiltinFunction("shader_current", F_ShaderCurrent, -1, 0);
    RegisterBuiltinFunction("shader_get_name", F_ShaderGetName, -1, 0);
    RegisterBuiltinFunction("shader_get_uniform", F_ShaderLookup<Graphics::GetUniformIndex>, -1, 0);
    RegisterBuiltinFunction("shader_get_sampler_index", F_ShaderLookup<Graphics::GetSamplerIndex>, -1, 0);
    RegisterBuiltinFunction("shader_is_compiled", F_ShaderIsCompiled, -1, 0);
    RegisterBuiltinFunction("shader_set_uniform_f", F_SetUniform<Graphics::SetShaderUniformF>, -1, 0);
    RegisterBuiltinFunction("shader_set_uniform_i", F_SetUniform<Graphics::SetShaderUniformI>, -1, 0);
    RegisterBuiltinFunction("shader_set_uniform_f_array",
                            F_SetUniformArray<float, GetArgFloat, Graphics::SetShaderConstantsF, 4>, -1, 0);
    RegisterBuiltinFunction("shader_set_uniform_i_array",
                            F_SetUniformArray<int32_t, GetArgInt32, Graphics::SetShaderConstantsI, 0>, -1, 0);
    RegisterBuiltinFunction("shader_set_uniform_matrix", F_SetUniformMatrix, -1, 0);
    RegisterBuiltinFunction("shader_set_uniform_matrix_array", F_SetUniformMatrixArray, -1, 0);
    RegisterBuiltinFunction("shaders_are_supported", F_ShadersAreSupported, -1, 0);
    RegisterBuiltinFunction("texture_set_stage", F_TextureSetStage, -1, 0);
    RegisterBuiltinFunction("texture_get_texel_width", F_TexelSize<true>, -1, 0);
    RegisterBuiltinFunction("texture_get_texel_height", F_TexelSize<false>, -1, 0);
}
