// Seeds of shader_chunk_fuzz: data files with SHDR chunks made by the data-file
// writer: GLSL pairs at the first and third positions, an entry with only a
// build error text, an empty slot, and extended blocks of versions 1 and 2.
#include <cstdio>
#include <string>

#include "data_file_writer.h"
#include "seed_writer.h"
#include "shaders_chunk_writer.h"

namespace {

constexpr const char* kVertex = "#version 330 core\nin vec4 a_POSITION0;\nvoid main() { gl_Position = a_POSITION0; }\n";
constexpr const char* kFragment = "#version 330 core\nout vec4 c;\nuniform vec4 u_tint;\nvoid main() { c = u_tint; }\n";

bool WriteShaderSeeds(const std::filesystem::path& folder)
{
    kvtool::DataFileWriter w;
    kvtool::ShaderSpec a = kvtool::GLSLShader("shd_a", kVertex, kFragment);
    a.extendedVersion = 2;
    a.blocks[0] = {1, 2, 3, 4};
    a.blocks[4] = {5};
    kvtool::ShaderSpec b = kvtool::GLSLShader("shd_b", kVertex, kFragment, 2);
    b.extendedVersion = 1;
    b.blocks[2] = {9, 9};
    kvtool::ShaderSpec broken;
    broken.name = "shd_broken";
    broken.vertexProgram = kvtool::ShaderErrorText("error: undeclared identifier");
    kvtool::ShaderSpec gap;
    gap.present = false;
    kvtool::SetShadersChunk(w, {a, gap, b, broken});
    std::vector<uint8_t> bytes;
    std::string error;
    if (!w.Build(&bytes, &error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return false;
    }
    return WriteSeedFile(folder / "shaders.win", bytes.data(), bytes.size());
}

const SeedWriterRegistration kRegistration("shader_chunk_fuzz", WriteShaderSeeds);

}  // namespace
