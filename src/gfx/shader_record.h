// The game shader record as the drawing back end sees it: what the SHDR
// reader hands over (name, type word, the two program texts of this back end
// and their reflection blobs when present) and what the back end fills in
// when it makes the device shader.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

struct ShaderRecord {
    int32_t index = 0;
    const char* name = nullptr;
    int32_t type = 0;
    // The GLSL texts of this back end; with one missing the other holds the
    // build tools' error text.
    const char* vertexProgram = nullptr;
    const char* pixelProgram = nullptr;
    // The reflection blobs that come with the texts (optional).
    const uint8_t* vertexBlob = nullptr;
    size_t vertexBlobSize = 0;
    const uint8_t* pixelBlob = nullptr;
    size_t pixelBlobSize = 0;

    bool hasError = false;
    std::string errorText;
    uint8_t errorStage = 0;  // 0 vertex, 1 pixel
    int32_t backendShader = -1;
    int32_t baseTextureSampler = -1;
    // kv_Matrices, kv_Lights_Direction, kv_Lights_PosRange, kv_Lights_Colour,
    // kv_AmbientColour, kv_LightingEnabled.
    int32_t uniformIndices[6] = {-1, -1, -1, -1, -1, -1};
};
