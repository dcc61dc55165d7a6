// Writes the SHDR chunk: game shaders with their six program texts (GLSL
// pairs at any of the three positions), the two device programs (blobs made
// with WriteShaderBlob, or a build error text when only one is given), the
// attribute names and the extended block of versions 1 and 2.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "data_file_writer.h"

namespace kvtool {

struct ShaderSpec {
    bool present = true;  // false leaves a zero entry offset (takes no index)
    std::string name;
    uint32_t type = 1;
    std::string texts[6];                 // empty: offset 0
    std::vector<uint8_t> vertexProgram;   // empty: offset 0
    std::vector<uint8_t> pixelProgram;    // empty: offset 0
    std::vector<std::string> attributes;
    int32_t extendedVersion = -1;         // -1: no extended block (bit 31 clear)
    std::vector<uint8_t> blocks[6];       // A-D (with sizes), E, F; empty: offset 0
};

// The bytes of a text as a device program (a build error text), NUL included.
std::vector<uint8_t> ShaderErrorText(const std::string& text);

// A shader whose programs are the GLSL pair at position `pair` (0-2) and
// whose device programs are minimal blobs.
ShaderSpec GLSLShader(const std::string& name, const std::string& vertex, const std::string& fragment,
                      int pair = 0);

void SetShadersChunk(DataFileWriter& writer, std::vector<ShaderSpec> shaders);

}  // namespace kvtool
