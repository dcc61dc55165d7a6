// Writes game shader program blobs (the pre-reflected form the SHDR chunk
// carries for each program) for tests, the SHDR writer and fuzzing seeds.
#pragma once

#include <cstdint>
#include <vector>

#include "gfx/shader_blob.h"

namespace kvtool {

// The runtime's parsed form doubles as the description to write.
using ShaderBlobSpec = ShaderBlob;

// Header, records, names, then the bytecode; lists that are empty get offset 0.
std::vector<uint8_t> WriteShaderBlob(const ShaderBlobSpec& spec);

}  // namespace kvtool
