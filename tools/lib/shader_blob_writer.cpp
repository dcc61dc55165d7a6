/*
 * Builds a shader program blob in one byte vector: a 52-byte header, four tables of fixed-size
 * records, NUL-terminated names, then the bytecode. Table positions follow from the list sizes
 * alone, so the header and tables are reserved first as zeros and filled in place. Names are
 * appended while the records are filled, and the bytecode goes last because its offset is the size
 * reached by then.
 */
#include "shader_blob_writer.h"

namespace kvtool {

namespace {

// Overwrites four bytes, low byte first; they must already exist, since the vector is not grown
// here.
void Put(std::vector<uint8_t>& out, size_t at, uint32_t w)
{
    for (int i = 0; i < 4; ++i) out[at + i] = static_cast<uint8_t>(w >> (8 * i));
}

}  // namespace

std::vector<uint8_t> WriteShaderBlob(const ShaderBlobSpec& s)
{
    const size_t header = 52;
    const size_t buffersAt = header;
    const size_t variablesAt = buffersAt + 20 * s.buffers.size();
    const size_t samplersAt = variablesAt + 32 * s.variables.size();
    const size_t inputsAt = samplersAt + 12 * s.samplers.size();
    const size_t namesAt = inputsAt + 20 * s.inputs.size();
    // One buffer, two variables, one sampler and no inputs put the tables at 52, 72, 136 and 148,
    // with names from 148 on. Words that no Put below reaches stay zero.
    std::vector<uint8_t> out(namesAt);
    auto name = [&out](const std::string& text) {
        const size_t at = out.size();
        out.insert(out.end(), text.begin(), text.end());
        out.push_back(0);
        return static_cast<uint32_t>(at);
    };
    Put(out, 0, s.kind);
    Put(out, 4, static_cast<uint32_t>(s.buffers.size()));
    Put(out, 8, static_cast<uint32_t>(s.variables.size()));
    Put(out, 12, static_cast<uint32_t>(s.samplers.size()));
    Put(out, 20, static_cast<uint32_t>(s.inputs.size()));
    Put(out, 24, static_cast<uint32_t>(s.bytecode.size()));
    Put(out, 28, s.buffers.empty() ? 0 : static_cast<uint32_t>(buffersAt));
    Put(out, 32, s.variables.empty() ? 0 : static_cast<uint32_t>(variablesAt));
    Put(out, 36, s.samplers.empty() ? 0 : static_cast<uint32_t>(samplersAt));
    Put(out, 44, s.inputs.empty() ? 0 : static_cast<uint32_t>(inputsAt));
    for (size_t i = 0; i < s.buffers.size(); ++i) {
        const size_t at = buffersAt + 20 * i;
        // name() can reallocate out, so Put takes the vector and an index; a pointer into the old
        // data would dangle.
        Put(out, at, name(s.buffers[i].name));
        Put(out, at + 4, s.buffers[i].slot);
        Put(out, at + 16, s.buffers[i].size);
    }
    for (size_t i = 0; i < s.variables.size(); ++i) {
        const auto& v = s.variables[i];
        const size_t at = variablesAt + 32 * i;
        const uint32_t words[8] = {name(v.name), v.buffer, v.offset, v.size, v.classCode, v.columns, v.rows, v.elements};
        for (int k = 0; k < 8; ++k) Put(out, at + 4 * k, words[k]);
    }
    for (size_t i = 0; i < s.samplers.size(); ++i) {
        const size_t at = samplersAt + 12 * i;
        Put(out, at, name(s.samplers[i].name));
        Put(out, at + 4, s.samplers[i].slot);
    }
    for (size_t i = 0; i < s.inputs.size(); ++i) {
        const size_t at = inputsAt + 20 * i;
        Put(out, at, name(s.inputs[i].semantic));
        Put(out, at + 4, s.inputs[i].index);
    }
    if (!s.bytecode.empty()) {
        Put(out, 48, static_cast<uint32_t>(out.size()));
        out.insert(out.end(), s.bytecode.begin(), s.bytecode.end());
    }
    return out;
}

}  // namespace kvtool
