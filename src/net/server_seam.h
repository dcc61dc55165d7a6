// Stand-in until the network server is built: no servers to service while a
// synchronous read waits, and packets of a server's clients go nowhere.
#pragma once

#include <cstdint>

struct qvServer;
class qvSocket;

void Network_PollServers();
void Server_ReceiveClientData(qvServer* server, qvSocket* client, const uint8_t* bytes, int32_t length);
