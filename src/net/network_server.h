// A network server: one listening socket, the clients it accepted (up to a
// maximum), the greeting and handshake of framed clients, and the reading of
// their streams into packets for the game. A server on a datagram kind has
// no clients: it reads every datagram that reaches its port.
//
// The debugger link owns a server of its own outside the socket table; its
// clients are internal (no table entry, debugger packets handed on).
#pragma once

#include <cstdint>
#include <vector>

class qvSocket;
class IBuffer;

// The listening socket and the accepted clients: 1024 positions, the handles
// of the occupied ones kept in order for polling.
struct SocketSet {
    static constexpr int32_t kCapacity = 1024;
    int32_t capacity = kCapacity;
    int32_t handleCount = 0;
    int handles[kCapacity] = {};
    qvSocket* sockets[kCapacity] = {};

    // The first free position; false when every position is taken.
    bool Add(qvSocket* socket);
    // False when the socket is in no position.
    bool Remove(qvSocket* socket);
};

inline constexpr int32_t kServerMaxClients = 1014;
inline constexpr int32_t kServerReceiveSize = 65536;
inline constexpr int32_t kServerSecondBufferSize = 131072;
inline constexpr int kServerBacklog = 5;

struct qvServer {
    explicit qvServer(bool rawServer);
    ~qvServer();
    qvServer(const qvServer&) = delete;
    qvServer& operator=(const qvServer&) = delete;

    // 0, or negative when the listening socket could not be opened, bound or
    // set listening.
    int Start(int32_t kind, int32_t port, int32_t maxClients, bool internal);
    // One pass: accepts, reads clients (stream kinds) or datagrams.
    void Process();
    void HandleClientData(qvSocket* client, const uint8_t* bytes, int32_t size);
    // Takes the socket out of the client set, lowering the client count;
    // false when it was not there.
    bool RemoveClient(qvSocket* socket);
    void SetId(int32_t index);
    void Destroy();
    // The server side of a WebSocket upgrade request; false frees the client.
    bool AcceptWebSocket(qvSocket* client, const uint8_t* bytes, int32_t size);

    qvSocket* listening = nullptr;
    SocketSet* clients = nullptr;
    SocketSet* working = nullptr;
    uint8_t* receiveBuffer = nullptr;
    int32_t receiveSize = kServerReceiveSize;
    int32_t secondBufferSize = kServerSecondBufferSize;
    int32_t id = -1;
    // The address Start binds to; null: every interface (the debugger link
    // sets loopback or one address of this machine).
    const char* bindHost = nullptr;
    bool flag = false;
    bool raw = false;
    int32_t kind = 0;
    int32_t maxClients = kServerMaxClients;
    int32_t clientCount = 0;

private:
    void ProcessStream();
    void ProcessDatagrams();
    void AcceptClient();
    void Refuse(qvSocket* client);
    void DropClient(qvSocket* client);
    void FreePendingClients();
    // Clients that failed their handshake while their own stream was being
    // cut; freed once the read has returned.
    std::vector<qvSocket*> pendingFree_;
};

// The back end of network_create_server(_raw): the entry index, or -1.
int32_t Network_CreateServer(int32_t kind, int32_t port, int32_t maxClients, bool raw);
