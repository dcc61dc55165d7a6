// Seeds of shader_blob_fuzz: shader program blobs with every list, and an
// empty one.
#include <cstdint>
#include <string>
#include <vector>

#include "seed_writer.h"
#include "shader_blob_writer.h"

namespace {

// Fills one blob description with buffers, variables, samplers, inputs and bytecode, leaves a
// second at its defaults, serialises both with WriteShaderBlob and saves them as blob0 and blob1,
// stopping at the first failed write.
bool WriteShaderBlobSeeds(const std::filesystem::path& folder)
{
    kvtool::ShaderBlobSpec full;
    full.buffers = {{"Globals", 0, 320}, {"Tint", 1, 32}};
    full.variables = {{"kv_Matrices", 0, 0, 320, 5, 4, 4, 5}, {"weights", 1, 16, 52, 0, 1, 1, 4}};
    full.samplers = {{"sampler__kv_BaseTexture", 0}};
    full.inputs = {{"POSITION", 0}, {"COLOR", 0}, {"TEXCOORD", 1}};
    // Just the DXBC signature of compiled Direct3D shaders and four zero bytes, not a complete
    // shader.
    full.bytecode = {'D', 'X', 'B', 'C', 0, 0, 0, 0};
    const std::vector<uint8_t> seeds[] = {kvtool::WriteShaderBlob(full), kvtool::WriteShaderBlob({})};
    int n = 0;
    for (const std::vector<uint8_t>& bytes : seeds)
        if (!WriteSeedFile(folder / ("blob" + std::to_string(n++)), bytes.data(), bytes.size())) return false;
    return true;
}

const SeedWriterRegistration kRegistration("shader_blob_fuzz", WriteShaderBlobSeeds);

}  // namespace
