// libFuzzer target over the reader of received network streams: the input's
// bytes arrive at a socket in chunks whose sizes come from the first byte,
// and are cut into packets and delivered as data events, as a peer's would
// be. Any input must end in delivered packets, a carried remainder or a
// closed connection, never a read outside what arrived.
#include <sys/socket.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>

#include "core/console.h"
#include "game/async_queue.h"
#include "net/socket_record.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static DummyConsole quiet;
    DebugConsole = &quiet;
    OutputConsole = &quiet;
    if (size < 1) return 0;
    int ends[2];
    if (socketpair(AF_UNIX, SOCK_STREAM, 0, ends) != 0) return 0;
    {
        qvSocket reader(SOCKET_KIND_TCP);
        reader.handle = ends[0];
        // Chunk sizes from 1 to 64, cycling through the first byte's bits.
        const uint8_t pattern = data[0];
        size_t at = 1;
        int step = 0;
        while (at < size) {
            size_t n = 1 + static_cast<size_t>(((pattern >> (step % 8)) * 13 + step) % 64);
            if (n > size - at) n = size - at;
            if (write(ends[1], data + at, n) != static_cast<ssize_t>(n)) break;
            at += n;
            ++step;
            if (!reader.ReceiveStream(nullptr)) break;
        }
        AsyncRequests_FreeAll();
    }  // the reader closes its end
    close(ends[1]);
    return 0;
}
