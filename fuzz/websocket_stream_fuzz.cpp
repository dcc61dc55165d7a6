// libFuzzer target over the WebSocket frame reader: the input's bytes arrive
// at an upgraded WebSocket socket in chunks whose sizes come from the first
// byte, and are read as frames (carried across reads, reassembled,
// unmasked, pings answered) and then cut into packets, as a peer's would be.
// Any input must end in delivered messages, a carried remainder or a closed
// connection, never a read outside what arrived.
#include "stream_feed.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FeedStreamInChunks(SOCKET_KIND_WEBSOCKET, data, size);
    return 0;
}
