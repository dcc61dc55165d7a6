// libFuzzer target over the test tooling's input-event scripts: any text must
// end in a script of well-formed events and a count of skipped lines, never a
// crash. The events are not pushed (SDL is not started here).
#include <cstdint>
#include <string>

#include "platform/event_script.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // No line reports: the fuzzer's own output and any sanitizer report keep
    // standard error.
    EventScript_Parse(std::string(reinterpret_cast<const char*>(data), size), nullptr);
    EventScript_Clear();
    return 0;
}
