// The pre-reflected program blob of a game shader (one for the vertex and one
// for the pixel program): a header of 13 little-endian words, then the
// constant-buffer, variable, sampler and input-element records, names as
// offsets of NUL-terminated strings, and the bytecode. Offsets count from the
// start of the blob; 0 means absent.
//
// The blob comes from the game data file: every count, offset and size is
// checked against the blob, and a blob that does not fit is refused (the
// shader is then incompatible), never read past.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

struct ShaderBlob {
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

    static constexpr size_t kHeaderSize = 52;
    static constexpr size_t kBufferRecord = 20, kVariableRecord = 32, kSamplerRecord = 12, kFourthRecord = 12,
                            kInputRecord = 20;

    // Fills this from `size` bytes at `data`; false (and this emptied) when
    // anything lies outside the blob.
    bool Parse(const uint8_t* data, size_t size);
};
