// Game shaders on the device side: their constant buffers (CPU copies
// uploaded before a draw), uniforms and samplers, and the uniform writes.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/matrix.h"
#include "gfx/input_layout.h"
#include "platform/gpu.h"

struct ShaderConstantBuffer {
    int32_t slot = 0;  // -1: the program's loose uniforms (no device buffer)
    uint32_t size = 0;
    uint32_t stage = 0;  // 0 vertex, 1 pixel
    std::vector<uint8_t> cpu;  // size bytes, zero-filled
    gpu::Handle buffer = 0;
    bool dirty = false;
};

struct ShaderUniform {
    std::string name;
    uint32_t buffer = 0;  // index into the shader's constant buffers
    uint32_t offset = 0;
    uint32_t size = 0;
    uint32_t classCode = 0;
    uint32_t columns = 0, rows = 0, elements = 0;
};

struct ShaderSampler {
    std::string name;
    int32_t slot = 0;
    uint32_t stage = 0;
};

struct DeviceShader {
    gpu::Handle program = 0;
    uint32_t kind = 0;
    std::vector<ShaderConstantBuffer> buffers;  // the vertex program's first
    std::vector<ShaderSampler> samplers;
    std::vector<ShaderUniform> uniforms;
    std::vector<ShaderAttribute> attributes;
    InputLayoutCache layouts;
    // The type word of the shader's record (1: matrices reach it transposed).
    uint32_t typeWord = 0;
    // The kv_Matrices uniform index (-1 when it lacks one).
    int32_t matricesIndex = -1;
    // Given once per made shader and never again (0: none given): what a
    // cache keyed by a shader compares, since a shader made after the table
    // was emptied may get a freed one's address.
    uint64_t serial = 0;

    gpu::Handle GetInputLayout(uint32_t format);
};

// The current game shader; null while the built-in programs draw.
extern DeviceShader* g_CurrentGameShader;

namespace Graphics {
// Index of the first uniform named `name` or "_" + name; -1 when missing.
int32_t GetUniformIndex(const DeviceShader* shader, const char* name);
// Bind slot of the first sampler named `name` or "sampler__" + name; -1.
int32_t GetSamplerIndex(const DeviceShader* shader, const char* name);

// Stores `length` bytes into uniform `index` of `shader`, padding arrays of
// scalars and short vectors to 16-byte registers and transposing 4 x 4 float
// matrices for shaders of type word 1; never writes outside the uniform.
void WriteShaderUniform(DeviceShader* shader, int32_t index, const void* data, size_t length);

// Setters on the current game shader: false (and nothing written) without
// one or for an index that is not one of its uniforms.
bool SetShaderUniformF(int32_t index, int32_t count, const double values[4]);
bool SetShaderUniformI(int32_t index, int32_t count, const double values[4]);
bool SetEffectUniformI(int32_t index, int32_t count, const double values[4]);
bool SetShaderConstantsF(int32_t index, int32_t count, const float* values);
bool SetShaderConstantsI(int32_t index, int32_t count, const int32_t* values);
bool SetShaderConstantsMatrix(int32_t index, int32_t count, const Matrix* matrices);

// The five transform matrices into the current game shader's kv_Matrices.
void UploadGameShaderMatrices(const Matrix matrices[5]);
// Uploads the dirty constant buffers of `shader` and binds all of them.
void BindShaderConstantBuffers(DeviceShader& shader);
bool ShadersSupported();
}  // namespace Graphics
