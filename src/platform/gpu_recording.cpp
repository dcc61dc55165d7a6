/*
 * Implements a device that keeps objects as plain memory and turns each draw into a self-contained
 * record. Creation calls take a handle from one shared counter and store the contents or
 * description under it; the Set calls only note which handles are bound. Draw then looks those
 * handles up and copies what they name, so later updates or releases cannot change a record
 * already made. State must therefore be bound, and buffers filled, before the Draw that is to show
 * them.
 */
#include "platform/gpu_recording.h"

#include <algorithm>
#include <cstring>

namespace gpu {

// The contents start as zeros, and the entry in buffers outlives Release, as it is history and not
// storage.
Handle RecordingDevice::CreateVertexBuffer(size_t bytes, bool dynamic)
{
    const Handle h = ++next_;
    live_[h] = 1;
    bufferData_[h].assign(bytes, 0);
    buffers.push_back({h, bytes, dynamic});
    return h;
}

// Returns a pointer straight into the stored bytes, so writes land at once and Unmap has nothing
// to do. The pointer dies when the buffer is released. Refused mappings return null and leave no
// record; mode is recorded but does not clear the old contents.
void* RecordingDevice::Map(Handle buffer, size_t offset, size_t bytes, MapMode mode)
{
    auto it = bufferData_.find(buffer);
    if (it == bufferData_.end() || offset + bytes > it->second.size()) return nullptr;
    maps.push_back({buffer, offset, bytes, mode});
    return it->second.data() + offset;
}

void RecordingDevice::Unmap(Handle) {}

void RecordingDevice::UpdateBuffer(Handle buffer, const void* data, size_t bytes)
{
    auto it = bufferData_.find(buffer);
    if (it == bufferData_.end()) return;
    // The smaller size wins: 16 bytes sent to a 12-byte buffer store 12, and a shorter update
    // leaves the tail as it was.
    std::memcpy(it->second.data(), data, std::min(bytes, it->second.size()));
}

Handle RecordingDevice::CreateTexture(int32_t width, int32_t height, TextureFormat format, bool renderTarget,
                                      const void* pixels, size_t pitch)
{
    if (width <= 0 || height <= 0) return 0;
    const Handle h = ++next_;
    live_[h] = 1;
    TextureRecord& t = textures[h];
    t.width = width;
    t.height = height;
    t.format = format;
    t.renderTarget = renderTarget;
    // Other formats keep pixels empty, which is how UpdateTexture and ReadTexturePixels know to
    // refuse them.
    if (format == TextureFormat::RGBA8) {
        t.pixels.assign(static_cast<size_t>(width) * static_cast<size_t>(height), 0);
        if (pixels) UpdateTexture(h, 0, 0, width, height, pixels, pitch);
    }
    return h;
}

void RecordingDevice::UpdateTexture(Handle texture, int32_t x, int32_t y, int32_t width, int32_t height,
                                    const void* pixels, size_t pitch)
{
    auto it = textures.find(texture);
    // A rectangle that does not fit is dropped whole, not clipped.
    if (it == textures.end() || it->second.pixels.empty() || x < 0 || y < 0 || width <= 0 || height <= 0 ||
        x + width > it->second.width || y + height > it->second.height)
        return;
    TextureRecord& t = it->second;
    // Rows are tight in the store but pitch bytes apart in the source. In a texture 8 wide, a
    // rectangle at x 2, y 3 starts at pixel 3 * 8 + 2 = 26.
    for (int32_t row = 0; row < height; ++row)
        std::memcpy(&t.pixels[static_cast<size_t>(y + row) * static_cast<size_t>(t.width) + static_cast<size_t>(x)],
                    static_cast<const uint8_t*>(pixels) + static_cast<size_t>(row) * pitch,
                    static_cast<size_t>(width) * 4);
}

void RecordingDevice::UploadTextureLevel(Handle texture, int level, int32_t width, int32_t height, const void* pixels,
                                         size_t pitch)
{
    auto it = textures.find(texture);
    if (it == textures.end() || level < 1 || width <= 0 || height <= 0 || pixels == nullptr) return;
    TextureRecord& t = it->second;
    t.levels = std::max(t.levels, level + 1);
    // Level 0 lives in pixels, so level n is entry n - 1. Sending level 3 first makes levels 4 and
    // leaves entries 0 and 1 empty until they arrive.
    if (t.mipPixels.size() < static_cast<size_t>(level)) t.mipPixels.resize(static_cast<size_t>(level));
    std::vector<uint32_t>& out = t.mipPixels[static_cast<size_t>(level - 1)];
    out.assign(static_cast<size_t>(width) * static_cast<size_t>(height), 0);
    for (int32_t row = 0; row < height; ++row)
        std::memcpy(&out[static_cast<size_t>(row) * static_cast<size_t>(width)],
                    static_cast<const uint8_t*>(pixels) + static_cast<size_t>(row) * pitch,
                    static_cast<size_t>(width) * 4);
}

bool RecordingDevice::ReadTexturePixels(Handle texture, int32_t x, int32_t y, int32_t width, int32_t height, void* out)
{
    auto it = textures.find(texture);
    if (it == textures.end() || it->second.pixels.empty() || x < 0 || y < 0 || width <= 0 || height <= 0 ||
        x + width > it->second.width || y + height > it->second.height)
        return false;
    const TextureRecord& t = it->second;
    // The output is packed, width * 4 bytes per row, whatever the texture's width.
    for (int32_t row = 0; row < height; ++row)
        std::memcpy(static_cast<uint8_t*>(out) + static_cast<size_t>(row) * static_cast<size_t>(width) * 4,
                    &t.pixels[static_cast<size_t>(y + row) * static_cast<size_t>(t.width) + static_cast<size_t>(x)],
                    static_cast<size_t>(width) * 4);
    return true;
}

void RecordingDevice::SetTexture(int stage, Handle texture)
{
    if (stage >= 0 && stage < kTextureStages) textures_[stage] = texture;
}

void RecordingDevice::SetRenderTargets(const Handle colour[kColourTargets], Handle depthStencil)
{
    target_ = colour[0];
    for (int i = 0; i < kColourTargets; ++i) colourTargets[i] = colour[i];
    depthTarget = depthStencil;
    ++targetBinds;
}

// The target index is ignored: one colour is kept, the last one cleared on any target.
void RecordingDevice::ClearColour(int, const float rgba[4])
{
    std::memcpy(clearColour_, rgba, sizeof clearColour_);
    ++clears;
}

// Nothing is rasterised: read-back gives the last clear colour.
bool RecordingDevice::ReadPixels(int32_t, int32_t, int32_t width, int32_t height, void* out)
{
    if (target_ == 0 || width <= 0 || height <= 0) return false;
    uint8_t px[4];
    // Adding 0.5 rounds to nearest instead of down: 0.5 gives 127.5 + 0.5 = 128. The clamp comes
    // first so the cast stays within a byte.
    for (int i = 0; i < 4; ++i) px[i] = static_cast<uint8_t>(std::clamp(clearColour_[i], 0.0f, 1.0f) * 255.0f + 0.5f);
    auto* bytes = static_cast<uint8_t*>(out);
    for (size_t i = 0; i < static_cast<size_t>(width) * static_cast<size_t>(height); ++i) std::memcpy(bytes + i * 4, px, 4);
    return true;
}

Handle RecordingDevice::CreateBlendState(const BlendDesc& desc) { return Keep(blends_, desc); }
Handle RecordingDevice::CreateDepthStencilState(const DepthStencilDesc& desc) { return Keep(depthStencils_, desc); }
Handle RecordingDevice::CreateRasterizerState(const RasterizerDesc& desc) { return Keep(rasterizers_, desc); }
Handle RecordingDevice::CreateSamplerState(const SamplerDesc& desc) { return Keep(samplerDescs_, desc); }

void RecordingDevice::SetBlendState(Handle state, const float blendFactor[4])
{
    blend_ = state;
    std::memcpy(blendFactor_, blendFactor, sizeof blendFactor_);
}

void RecordingDevice::SetDepthStencilState(Handle state, uint32_t stencilRef)
{
    depthStencil_ = state;
    stencilRef_ = stencilRef;
}

void RecordingDevice::SetRasterizerState(Handle state) { rasterizer_ = state; }

void RecordingDevice::SetSamplers(int firstStage, int count, const Handle* samplers)
{
    for (int i = 0; i < count; ++i) {
        const int stage = firstStage + i;
        // Stages are tested one at a time, so a run that crosses the end still binds its valid
        // part.
        if (stage >= 0 && stage < kTextureStages) samplers_[stage] = samplers[i];
    }
}

Handle RecordingDevice::CreateInputLayout(const InputLayoutDesc& desc, Handle) { return Keep(layouts, desc); }

Handle RecordingDevice::CreateProgram(const char*, const char*, ProgramReflection* out, int* failedStage,
                                      std::string* log)
{
    // A failure leaves the reflection untouched and uses up no handle.
    if (failStage >= 0) {
        if (failedStage) *failedStage = failStage;
        if (log) *log = failLog;
        return 0;
    }
    if (out) *out = reflection;
    // Not entered in programs, so draws with it keep builtin at 0.
    const Handle h = ++next_;
    live_[h] = 1;
    return h;
}

Handle RecordingDevice::CreateConstantBuffer(size_t bytes)
{
    return Keep(constantBuffers, std::vector<uint8_t>(bytes));
}

void RecordingDevice::UpdateConstantBuffer(Handle buffer, const void* data, size_t bytes)
{
    auto it = constantBuffers.find(buffer);
    if (it == constantBuffers.end() || data == nullptr) return;
    ++constantUpdates;
    std::memcpy(it->second.data(), data, std::min(bytes, it->second.size()));
}

void RecordingDevice::SetConstantBuffer(ShaderStage stage, int slot, Handle buffer)
{
    // Both stages share one array, so an oversized vertex slot would otherwise land on a pixel
    // slot.
    if (slot < 0 || slot >= kConstantSlotsPerStage) return;
    constantBound_[ConstantBindingPoint(stage, slot)] = buffer;
}

namespace {

// A quad list is recorded as the triangle list it draws.
void ExpandQuads(DrawRecord& d)
{
    // Whole quads only; a zero stride yields none and avoids dividing by zero.
    const size_t stride = d.stride, quads = stride ? d.vertices.size() / stride / 4 : 0;
    std::vector<uint8_t> triangles(quads * 6 * stride);
    // Corners 0 1 2 and 2 3 0 share the diagonal and keep the quad's winding.
    static constexpr int kCorner[6] = {0, 1, 2, 2, 3, 0};
    for (size_t q = 0; q < quads; ++q)
        for (int k = 0; k < 6; ++k)
            std::memcpy(&triangles[(q * 6 + k) * stride], &d.vertices[(q * 4 + kCorner[k]) * stride], stride);
    d.primitive = 4;
    d.quadList = true;
    // Divides first to drop leftovers: 10 vertices make 2 quads, so 12.
    d.count = d.count / 4 * 6;
    d.vertices = std::move(triangles);
}

}  // namespace

void RecordingDevice::Draw(uint32_t primitiveType, uint32_t count, Handle buffer, uint32_t stride, uint32_t offset)
{
    DrawRecord d;
    d.primitive = primitiveType;
    d.count = count;
    d.stride = stride;
    d.offset = offset;
    d.buffer = buffer;
    std::copy(std::begin(textures_), std::end(textures_), d.textures);
    d.program = program_;
    d.layout = layout_;
    // A handle missing from its table leaves the record's default value, here and in the lookups
    // below.
    if (auto it = layouts.find(layout_); it != layouts.end()) d.formatCode = it->second.formatCode;
    if (auto it = blends_.find(blend_); it != blends_.end()) d.blend = it->second;
    std::memcpy(d.blendFactor, blendFactor_, sizeof d.blendFactor);
    if (auto it = depthStencils_.find(depthStencil_); it != depthStencils_.end()) d.depthStencil = it->second;
    d.stencilRef = stencilRef_;
    if (auto it = rasterizers_.find(rasterizer_); it != rasterizers_.end()) d.rasterizer = it->second;
    for (int s = 0; s < kTextureStages; ++s) {
        if (auto it = samplerDescs_.find(samplers_[s]); it != samplerDescs_.end()) {
            d.samplers[s] = it->second;
            // Tells a bound sampler from a default description.
            d.samplerBound[s] = true;
        }
    }
    d.viewport = viewport_;
    d.scissor = scissor_;
    if (auto it = programs.find(program_); it != programs.end()) d.builtin = it->second;
    for (int p = 0; p < kConstantBindingPoints; ++p)
        if (auto it = constantBuffers.find(constantBound_[p]); it != constantBuffers.end()) d.constants[p] = it->second;
    if (auto it = bufferData_.find(buffer); it != bufferData_.end()) {
        // Both ends are clamped to the buffer: with 100 bytes, offset 40 and 10 vertices of 12
        // bytes, 60 bytes are kept, not 120.
        const size_t begin = std::min<size_t>(offset, it->second.size());
        const size_t end = std::min<size_t>(begin + static_cast<size_t>(count) * stride, it->second.size());
        d.vertices.assign(it->second.begin() + static_cast<std::ptrdiff_t>(begin),
                          it->second.begin() + static_cast<std::ptrdiff_t>(end));
    }
    // Has to follow the vertex copy, since it rearranges those bytes.
    if (primitiveType == kQuadList) ExpandQuads(d);
    draws.push_back(std::move(d));
}

void RecordingDevice::Release(Handle object)
{
    // Handles are unique across kinds, so erasing from every table hits only the one that holds
    // the object.
    live_.erase(object);
    bufferData_.erase(object);
    textures.erase(object);
    constantBuffers.erase(object);
    // Unbinds the buffer wherever it was bound, so later draws record no bytes there.
    for (Handle& h : constantBound_)
        if (h == object) h = 0;
}

// constantUpdates and targetBinds run on, so compare them with an earlier reading.
void RecordingDevice::ClearRecords()
{
    draws.clear();
    buffers.clear();
    maps.clear();
    clears = 0;
    presents = 0;
}

}  // namespace gpu
