/*
 * Empty bodies: both calls return at once, leaving their arguments untouched.
 */
#include "net/server_seam.h"

void Network_PollServers() {}
void Server_ReceiveClientData(qvServer*, qvSocket*, const uint8_t*, int32_t) {}
