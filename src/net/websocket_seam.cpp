// Stand-in until WebSocket is built: no upgrade request is sent, no reply is
// ever accepted (the handle is closed), no frame goes out, and a server
// refuses every upgrade (the client is freed without an event).
#include "net/network_server.h"
#include "net/socket_record.h"

int64_t qvSocket::SendWebSocketRequest(const char*, int32_t) { return -1; }

int32_t qvSocket::WaitWebSocketReply(int32_t, bool)
{
    Close();
    return 0;
}

int64_t qvSocket::SendWebSocketFrame(const void*, int32_t, bool) { return -1; }

bool qvServer::AcceptWebSocket(qvSocket*, const uint8_t*, int32_t) { return false; }
