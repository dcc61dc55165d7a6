/*
 * Translates vertex semantics between usage numbers and names, and gives the bytes per pixel of a
 * few texture formats; both directions read the same name table.
 */
#include <strings.h>

#include "platform/gpu.h"

namespace gpu {

const char* SemanticName(uint32_t usage)
{
    static constexpr const char* kNames[] = {"INVALID", "POSITION", "COLOR",     "NORMAL",   "TEXCOORD",
                                             "BLENDWEIGHT", "BLENDINDICES", "PSIZE", "TANGENT", "BINORMAL",
                                             "TESSFACTOR", "POSITIONT", "FOG", "DEPTH", "SAMPLE"};
    return usage < sizeof(kNames) / sizeof(kNames[0]) ? kNames[usage] : kNames[0];
}

uint32_t SemanticCode(const char* name)
{
    // Usages 1 to 12 are searched, ignoring case: "fog" gives 12, while "INVALID" or an unknown
    // name falls through to TexCoord.
    for (uint32_t usage = 1; usage <= 12; ++usage)
        if (strcasecmp(name, SemanticName(usage)) == 0) return usage;
    return static_cast<uint32_t>(VertexUsage::TexCoord);
}

int32_t TextureBytesPerPixel(TextureFormat format)
{
    switch (format) {
    case TextureFormat::RGBA8:
    case TextureFormat::R32F: return 4;
    case TextureFormat::RGB565:
    case TextureFormat::R16F: return 2;
    // Zero tells the caller that the format has no size here.
    default: return 0;
    }
}

}  // namespace gpu
