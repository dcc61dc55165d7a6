/*
 * Stores shader specs in a chunk emitter that writes a count, an offset table and one entry for
 * each present shader. Offsets to data that comes later are reserved as zeros and patched once its
 * position is known, so whatever is left out keeps offset 0. GLSLShader prepares a spec with small
 * blobs from WriteShaderBlob, and ShaderErrorText makes bytes that can fill a program slot
 * instead.
 */
#include "shaders_chunk_writer.h"

#include "shader_blob_writer.h"

namespace kvtool {

std::vector<uint8_t> ShaderErrorText(const std::string& text)
{
    std::vector<uint8_t> bytes(text.begin(), text.end());
    bytes.push_back(0);
    return bytes;
}

ShaderSpec GLSLShader(const std::string& name, const std::string& vertex, const std::string& fragment, int pair)
{
    ShaderSpec s;
    s.name = name;
    // pair must be 0 to 2: pair 2 fills texts[4] and texts[5], the last two.
    s.texts[2 * pair] = vertex;
    s.texts[2 * pair + 1] = fragment;
    ShaderBlobSpec blob;
    blob.bytecode = {0x44, 0x58, 0x42, 0x43};
    s.vertexProgram = WriteShaderBlob(blob);
    s.pixelProgram = WriteShaderBlob(blob);
    s.attributes = {"in_Position", "in_Colour", "in_TextureCoord"};
    return s;
}

void SetShadersChunk(DataFileWriter& writer, std::vector<ShaderSpec> shaders)
{
    writer.SetChunkEmitter("SHDR", [shaders = std::move(shaders)](ChunkBuilder& c, std::string*) {
        c.U32(uint32_t(shaders.size()));
        const size_t table = c.Size();
        c.Zeros(4 * shaders.size());
        for (size_t i = 0; i < shaders.size(); ++i) {
            const ShaderSpec& s = shaders[i];
            // A skipped shader keeps its zero table slot, so the positions of later shaders do not
            // shift.
            if (!s.present) continue;
            c.PatchLocalOffset(table + 4 * i, c.Size());
            c.StringOffset(s.name, true);
            c.U32(s.type | (s.extendedVersion >= 0 ? 0x80000000u : 0u));
            for (const std::string& text : s.texts) c.StringOffset(text, true);
            // The device programs and blocks follow the entry; patched below.
            const size_t programs = c.Size();
            c.Zeros(8);
            c.U32(uint32_t(s.attributes.size()));
            for (const std::string& a : s.attributes) c.StringOffset(a, true);
            size_t blocks = 0;
            // Version 1 adds four offset and size pairs (32 bytes). Version 2 adds 16 bytes more,
            // with the offsets of E and F at +32 and +40 and a zero word after each.
            if (s.extendedVersion >= 0) {
                c.U32(uint32_t(s.extendedVersion));
                blocks = c.Size();
                if (s.extendedVersion >= 1) {
                    for (int b = 0; b < 4; ++b) {
                        c.U32(0);
                        c.U32(uint32_t(s.blocks[b].size()));
                    }
                }
                if (s.extendedVersion >= 2) c.Zeros(16);
            }
            auto place = [&c](const std::vector<uint8_t>& bytes, size_t at) {
                // Empty data leaves the reserved offset zero. Otherwise the alignment must precede
                // the patch, or the offset would point at padding.
                if (bytes.empty()) return;
                c.Align4();
                c.PatchLocalOffset(at, c.Size());
                c.Bytes(bytes.data(), bytes.size());
            };
            place(s.vertexProgram, programs);
            place(s.pixelProgram, programs + 4);
            if (s.extendedVersion >= 1)
                for (int b = 0; b < 4; ++b) place(s.blocks[b], blocks + 8 * b);
            if (s.extendedVersion >= 2)
                for (int b = 0; b < 2; ++b) place(s.blocks[4 + b], blocks + 32 + 8 * b);
            c.Align4();
        }
        return true;
    });
}

}  // namespace kvtool
