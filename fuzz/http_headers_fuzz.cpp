// libFuzzer target over the split of a server's raw response headers into
// the keys and values of the header map: any bytes must give only keys and
// values that lie inside one line (no CR or LF), each from a line holding
// ": ", without a read outside the text.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "platform/http_client.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string raw(reinterpret_cast<const char*>(data), size);
    size_t pairs = 0;
    HttpHeaders_ForEach(raw, [&](const std::string& key, const std::string& value) {
        if (key.find_first_of("\r\n") != std::string::npos || value.find_first_of("\r\n") != std::string::npos)
            std::abort();
        if (key.find(": ") != std::string::npos) std::abort();
        ++pairs;
    });
    if (pairs > size) std::abort();
    return 0;
}
