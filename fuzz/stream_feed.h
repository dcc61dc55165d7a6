// Shared by the stream fuzz targets: the input's bytes (after the first)
// arrive at a socket of the given kind in chunks whose sizes, 1 to 64, cycle
// through the first byte's bits, and the socket reads each chunk as a peer's
// would be read. What the socket writes back (pongs) is drained so the pair
// never fills.
#pragma once

#include <sys/socket.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>

#include "core/console.h"
#include "game/async_queue.h"
#include "net/socket_record.h"

inline void FeedStreamInChunks(int32_t kind, const uint8_t* data, size_t size)
{
    static DummyConsole quiet;
    DebugConsole = &quiet;
    OutputConsole = &quiet;
    if (size < 1) return;
    int ends[2];
    if (socketpair(AF_UNIX, SOCK_STREAM, 0, ends) != 0) return;
    {
        qvSocket reader(kind);
        reader.handle = ends[0];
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
            uint8_t sink[4096];
            while (recv(ends[1], sink, sizeof sink, MSG_DONTWAIT) > 0) {
            }
        }
        AsyncRequests_FreeAll();
    }  // the reader closes its end
    close(ends[1]);
}
