// libFuzzer target over the reader of received network streams: the input's
// bytes arrive at a socket in chunks whose sizes come from the first byte,
// and are cut into packets and delivered as data events, as a peer's would
// be. Any input must end in delivered packets, a carried remainder or a
// closed connection, never a read outside what arrived.
#include "stream_feed.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FeedStreamInChunks(SOCKET_KIND_TCP, data, size);
    return 0;
}
