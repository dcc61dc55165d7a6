// libFuzzer target over the game shader program blob reader: any input is
// either refused or read wholly inside itself, with no allocation out of
// proportion to it. The bytes are copied into a block of exactly their size,
// so a read past the end is a sanitizer report.
#include <cstdint>
#include <cstring>
#include <memory>

#include "gfx/shader_blob.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::unique_ptr<uint8_t[]> copy(new uint8_t[size ? size : 1]);
    if (size) std::memcpy(copy.get(), data, size);
    ShaderBlob blob;
    if (blob.Parse(copy.get(), size)) {
        size_t names = 0;
        for (const auto& v : blob.variables) names += v.name.size();
        for (const auto& s : blob.samplers) names += s.name.size();
        volatile size_t sink = names + blob.bytecode.size();
        (void)sink;
    }
    return 0;
}
