// Little-endian words as the debugger's packets carry them, for the tests'
// own debugger client.
#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <vector>

#include "debug/debug_packets.h"

namespace debugwire {

using Bytes = std::vector<uint8_t>;

inline Bytes Words(std::initializer_list<uint32_t> words)
{
    Bytes out;
    for (uint32_t w : words)
        for (int b = 0; b < 4; ++b) out.push_back(static_cast<uint8_t>(w >> (8 * b)));
    return out;
}

inline uint32_t U32(const Bytes& b, size_t at)
{
    uint32_t v = 0;
    for (int i = 0; i < 4; ++i) v |= static_cast<uint32_t>(b.at(at + i)) << (8 * i);
    return v;
}

inline void Append(Bytes* to, const Bytes& more) { to->insert(to->end(), more.begin(), more.end()); }

// A request: magic, 44, its size, the command and the parameter words.
inline Bytes Request(uint32_t command, std::initializer_list<uint32_t> parameters = {})
{
    Bytes out = Words({kDebugMagic, 44, static_cast<uint32_t>(16 + 4 * parameters.size()), command});
    Append(&out, Words(parameters));
    return out;
}

}  // namespace debugwire
