// Writes game shader program blobs (the pre-reflected form the SHDR chunk
// carries for each program) for tests, the SHDR writer and fuzzing seeds.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace kvtool {

struct ShaderBlobSpec {
    struct ConstantBuffer {
        std::string name;
        uint32_t slot = 0;
        uint32_t size = 0;
    };
    struct Variable {
        std::string name;
        uint32_t buffer = 0, offset = 0, size = 0, classCode = 0, columns = 0, rows = 0, elements = 0;
    };
    struct Sampler {
        std::string name;
        uint32_t slot = 0;
    };
    struct InputElement {
        std::string semantic;
        uint32_t index = 0;
    };
    uint32_t kind = 0;
    std::vector<ConstantBuffer> buffers;
    std::vector<Variable> variables;
    std::vector<Sampler> samplers;
    std::vector<InputElement> inputs;
    std::vector<uint8_t> bytecode;
};

// Header, records, names, then the bytecode; lists that are empty get offset 0.
std::vector<uint8_t> WriteShaderBlob(const ShaderBlobSpec& spec);

}  // namespace kvtool
