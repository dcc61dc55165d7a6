// Input layouts: a vertex format matched against the attributes a vertex
// program reads. Each program keeps a cache of {format code, layout}, failures
// included, checked entry-used-last first.
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "platform/gpu.h"

// An attribute a vertex program reads: usage code and semantic index.
struct ShaderAttribute {
    uint32_t usage = 0;
    uint32_t index = 0;
};

struct InputLayoutCache {
    std::vector<std::pair<uint32_t, gpu::Handle>> entries;  // format code, layout (0: none)
    int lastUsed = -1;
};

namespace Graphics {
// The layout for `format` (a built-in stride or a vertex-format id) against
// `program` reading `attributes`; 0 when none can be made ("Could not
// generate input layout ..." on DebugConsole when the device refuses it).
gpu::Handle GetInputLayout(uint32_t format, InputLayoutCache& cache, const ShaderAttribute* attributes, int count,
                           gpu::Handle program);
// The fixed elements of built-in format 16, 24 or 36 (a count of 0 otherwise).
gpu::InputLayoutDesc BuiltinFormatLayout(uint32_t format);
void ReleaseInputLayoutCache(InputLayoutCache& cache);
}  // namespace Graphics
