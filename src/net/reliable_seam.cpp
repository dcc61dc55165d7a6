/*
 * Passes each send straight to the socket and keeps nothing to repeat.
 */
#include "net/reliable_seam.h"

#include "net/socket_record.h"

int64_t Rely_Send(qvSocket* socket, const char* host, int32_t port, const void* bytes, int32_t size)
{
    return socket->SendTo(host, port, bytes, size, true);
}

void Rely_Update() {}
