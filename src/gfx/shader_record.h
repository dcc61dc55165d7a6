// A game shader record: what the SHDR reader takes from the entry (name,
// type word, the six program texts, the entry's two device programs, the
// opaque blocks of the extended entry, the attribute names) and what the back
// end fills in when it makes the device shader. Pointers point into the game
// data file kept in memory.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

struct ShaderRecord {
    int32_t index = 0;
    const char* name = nullptr;
    int32_t type = 0;
    // The entry's program texts 1-6 (null when absent); this back end builds
    // from the first (vertex, fragment) pair of desktop GLSL 330 or later.
    const char* programTexts[6] = {};
    // The entry's device programs (words 8 and 9): the pre-reflected blobs,
    // or, when only one is present, the build tools' error text in it.
    const char* storedVertexProgram = nullptr;
    const char* storedPixelProgram = nullptr;
    // The extended block, kept opaque: blobs A-D with their sizes, E and F.
    const uint8_t* extraBlobs[6] = {};
    int32_t extraBlobSizes[4] = {};
    std::vector<const char*> attributeNames;

    // The GLSL texts the device shader is made from; with one missing the
    // other holds the build tools' error text.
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
