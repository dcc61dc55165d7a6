/*
 * Turns uniform writes aimed at the current game shader into bytes in the CPU copies of its
 * constant buffers, then sends those copies to the device. The setters check the index through
 * CurrentWithUniform and end in WriteShaderUniform, which lays the data out and marks the buffer
 * dirty. Nothing reaches the GPU until BindShaderConstantBuffers runs, so it has to come after the
 * writes and before the draw that needs them. Several writes between two binds cost one upload per
 * buffer.
 */
#include "gfx/shader_uniforms.h"

#include <algorithm>
#include <climits>
#include <type_traits>
#include <cstring>

#include "core/console.h"
#include "gfx/gpu_device.h"

DeviceShader* g_CurrentGameShader = nullptr;

namespace {

constexpr uint32_t kClassMatrixColumns = 5;

// Shared gate of the setters: null without a current shader, without a linked program or for an
// index outside its uniforms. A lookup result of -1 can therefore be passed straight in and is
// refused.
DeviceShader* CurrentWithUniform(int32_t index)
{
    DeviceShader* s = g_CurrentGameShader;
    if (index < 0 || s == nullptr || s->program == 0) return nullptr;
    if (static_cast<size_t>(index) >= s->uniforms.size()) return nullptr;
    return s;
}

// A real as a 32-bit integer: truncated, NaN as 0, the ends of the range
// where it runs past them.
int32_t TruncatedInt(double d)
{
    // NaN is the one value unequal to itself. These tests come before the cast because converting
    // an out-of-range double to an integer is undefined in C++; -1.9 passes them and gives -1.
    if (!(d == d)) return 0;
    if (d <= -2147483648.0) return INT32_MIN;
    if (d >= 2147483647.0) return INT32_MAX;
    return static_cast<int32_t>(d);
}

// 1-4 components of the current game shader's uniform `index` (missing ones 0).
template <class T>
bool SetComponents(int32_t index, int32_t count, const double values[4])
{
    DeviceShader* s = CurrentWithUniform(index);
    if (s == nullptr) return false;
    // A count of 0 still writes one component and 9 writes four, which keeps the reads inside
    // values[4].
    count = std::clamp(count, 1, 4);
    T v[4] = {};
    for (int i = 0; i < count; ++i) {
        if constexpr (std::is_same_v<T, float>)
            v[i] = static_cast<float>(values[i]);
        else
            v[i] = TruncatedInt(values[i]);
    }
    // Only the counted components are handed over: count 2 passes 8 bytes, and a plain
    // four-component uniform keeps its last two.
    Graphics::WriteShaderUniform(s, index, v, static_cast<size_t>(count) * 4);
    return true;
}

}  // namespace

gpu::Handle DeviceShader::GetInputLayout(uint32_t format)
{
    return Graphics::GetInputLayout(format, layouts, attributes.data(), static_cast<int>(attributes.size()), program);
}

namespace Graphics {

int32_t GetUniformIndex(const DeviceShader* shader, const char* name)
{
    if (shader == nullptr || name == nullptr) return -1;
    const std::string underscored = std::string("_") + name;
    // Both spellings are tried on each uniform in one pass, so the earlier uniform wins whichever
    // spelling it matches.
    for (size_t i = 0; i < shader->uniforms.size(); ++i)
        if (shader->uniforms[i].name == name || shader->uniforms[i].name == underscored) return static_cast<int32_t>(i);
    return -1;
}

int32_t GetSamplerIndex(const DeviceShader* shader, const char* name)
{
    if (shader == nullptr || name == nullptr) return -1;
    const std::string prefixed = std::string("sampler__") + name;
    // The result is the bind slot, not the position in the list, unlike GetUniformIndex.
    for (const ShaderSampler& s : shader->samplers)
        if (s.name == name || s.name == prefixed) return s.slot;
    return -1;
}

void WriteShaderUniform(DeviceShader* shader, int32_t index, const void* data, size_t length)
{
    if (shader == nullptr || index < 0 || static_cast<size_t>(index) >= shader->uniforms.size()) return;
    const ShaderUniform& u = shader->uniforms[index];
    if (u.buffer >= shader->buffers.size()) return;
    ShaderConstantBuffer& cb = shader->buffers[u.buffer];
    // Whatever the reflection said, the writes stay inside the CPU copy.
    if (u.offset >= cb.cpu.size()) return;
    const size_t size = std::min<size_t>(u.size, cb.cpu.size() - u.offset);
    uint8_t* out = cb.cpu.data() + u.offset;
    const auto* in = static_cast<const uint8_t*>(data);
    if (u.columns != 4 && u.elements != 0 && u.rows == 1) {
        // Each element of an array of scalars or short vectors is padded to
        // a 16-byte register.
        const size_t element = static_cast<size_t>(u.columns) * 4;
        // A trailing part of an element is not counted in n. Zero columns give n = 0 and end in
        // the message below instead of a division by zero.
        const size_t n = element ? length / element : 0;
        if (n < 1) {
            OutputConsole->Output("Trying to set too little data for shader uniform %s...\n", u.name.c_str());
            return;
        }
        // The last element needs no padding after it. Three two-component elements take 2 * 16 + 8
        // = 40 bytes, so 24 bytes of input fit a uniform of size 40 and land at offsets 0, 16 and
        // 32.
        if (n * 16 - 16 + element > u.size) {
            OutputConsole->Output("Trying to set too much data for shader uniform %s...\n", u.name.c_str());
            return;
        }
        for (size_t k = 0; k < n; ++k)
            if (16 * k + element <= size) std::memcpy(out + 16 * k, in + element * k, element);
        const size_t rest = length - n * element;
        if (rest > 0 && 16 * n < size) std::memcpy(out + 16 * n, in + n * element, std::min(rest, size - 16 * n));
    } else if (shader->typeWord == 1 && u.columns == 4 && u.rows == 4 && u.classCode == kClassMatrixColumns) {
        // Only whole matrices are copied: 100 bytes of input store one and drop the other 36.
        // Going through in16 also means `data` needs no float alignment.
        for (size_t m = 0; (m + 1) * 64 <= length && (m + 1) * 64 <= size; ++m) {
            float in16[16], out16[16];
            std::memcpy(in16, in + 64 * m, 64);
            for (int r = 0; r < 4; ++r)
                for (int c = 0; c < 4; ++c) out16[r * 4 + c] = in16[c * 4 + r];
            std::memcpy(out + 64 * m, out16, 64);
        }
    } else {
        std::memcpy(out, in, std::min(length, size));
    }
    cb.dirty = true;
}

bool SetShaderUniformF(int32_t index, int32_t count, const double values[4])
{
    return SetComponents<float>(index, count, values);
}

bool SetShaderUniformI(int32_t index, int32_t count, const double values[4])
{
    return SetComponents<int32_t>(index, count, values);
}

bool SetEffectUniformI(int32_t index, int32_t count, const double values[4])
{
    return SetShaderUniformI(index, count, values);
}

bool SetShaderConstantsF(int32_t index, int32_t count, const float* values)
{
    DeviceShader* s = CurrentWithUniform(index);
    // A negative count has to be refused here, since the cast to size_t would make it a huge
    // length. True means that the index was accepted, not that WriteShaderUniform found the data
    // fitting.
    if (s == nullptr || count < 0) return false;
    WriteShaderUniform(s, index, values, static_cast<size_t>(count) * 4);
    return true;
}

bool SetShaderConstantsI(int32_t index, int32_t count, const int32_t* values)
{
    DeviceShader* s = CurrentWithUniform(index);
    if (s == nullptr || count < 0) return false;
    WriteShaderUniform(s, index, values, static_cast<size_t>(count) * 4);
    return true;
}

bool SetShaderConstantsMatrix(int32_t index, int32_t count, const Matrix* matrices)
{
    DeviceShader* s = CurrentWithUniform(index);
    if (s == nullptr || count < 0) return false;
    WriteShaderUniform(s, index, matrices, static_cast<size_t>(count) * 64);
    return true;
}

void UploadGameShaderMatrices(const Matrix matrices[5])
{
    // A shader without the matrices uniform has index -1, which the setter refuses, so nothing is
    // written.
    if (g_CurrentGameShader) SetShaderConstantsMatrix(g_CurrentGameShader->matricesIndex, 5, matrices);
}

void BindShaderConstantBuffers(DeviceShader& shader)
{
    gpu::Device* device = Device();
    // Leaving before the loop keeps the dirty flags, so the pending data goes up on a later call
    // that has a device.
    if (device == nullptr) return;
    for (ShaderConstantBuffer& cb : shader.buffers) {
        // Loose uniforms have no device buffer to bind; they go to the program itself, and only
        // when changed.
        if (cb.slot < 0) {
            if (cb.dirty) device->SetProgramUniforms(shader.program, cb.cpu.data(), cb.cpu.size());
            cb.dirty = false;
            continue;
        }
        if (cb.dirty) {
            device->UpdateConstantBuffer(cb.buffer, cb.cpu.data(), cb.cpu.size());
            cb.dirty = false;
        }
        // Binding happens on every call, even for a buffer whose contents did not change.
        device->SetConstantBuffer(cb.stage ? gpu::ShaderStage::Pixel : gpu::ShaderStage::Vertex, cb.slot, cb.buffer);
    }
}

bool ShadersSupported() { return true; }

}  // namespace Graphics
