// libFuzzer target over the hiscore.dat reader: any bytes load without
// reading outside them, and the table they leave writes a file that loads
// back to the same table (so the runtime's own file always reads whole).
//
// Input layout: the file's bytes as they lie.
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "input/high_score_table.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > (1u << 20)) return 0;
    HighScore_Reset();
    // The fuzzer's buffer is exactly `size` bytes: a read past it is caught.
    HighScore_LoadFromBytes(size ? data : nullptr, size);
    const std::vector<uint8_t> first = HighScore_Serialize();
    HighScore_Reset();
    HighScore_LoadFromBytes(first.data(), first.size());
    if (HighScore_Serialize() != first) std::abort();
    return 0;
}
