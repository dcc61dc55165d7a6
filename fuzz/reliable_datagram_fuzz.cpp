// libFuzzer target over the reliable-datagram filter: the input is cut into
// datagrams (a length byte, then that many bytes) from a handful of sender
// ports, each passed through the filter as a reliable socket's read would,
// with the frame timers run between them. Any input must end in delivered
// payloads inside the datagram or dropped ones, never a read outside it.
#include <cstddef>
#include <cstdint>

#include "core/console.h"
#include "net/reliable.h"
#include "net/socket_record.h"

namespace {

int64_t g_now = 0;
int64_t FuzzClock() { return g_now; }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static DummyConsole quiet;
    DebugConsole = &quiet;
    OutputConsole = &quiet;
    Network_SetClock(FuzzClock);
    g_now = 0;
    size_t at = 0;
    while (at + 2 <= size) {
        const int32_t port = 1000 + (data[at] & 7);
        const size_t length = data[at + 1];
        at += 2;
        const size_t n = length < size - at ? length : size - at;
        int32_t offset = -1;
        int32_t payload = -1;
        if (Rely_FilterIncoming(0, data + at, static_cast<int32_t>(n), "10.0.0.1", port, &offset, &payload)) {
            if (offset < 0 || payload < 0 || static_cast<size_t>(offset) + static_cast<size_t>(payload) != n) __builtin_trap();
        }
        at += n;
        g_now += 400000;
        Rely_Update();
    }
    Rely_Shutdown();
    Network_SetClock(nullptr);
    return 0;
}
