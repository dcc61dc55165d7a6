// The process-wide socket table: scripts and events name sockets and servers
// by the index of their entry. An entry holds either a socket or a server;
// clients a server accepted take entries of their own (server-owned), read
// by their server rather than by the per-frame pass.
//
// Everything here runs under "SocketMutex" (re-entrant: a built-in holding it
// may allocate or send, a synchronous read polls the servers).
#pragma once

#include <cstdint>

class qvSocket;
struct qvServer;

inline constexpr int32_t kSocketTableSize = 1024;

struct SocketSlot {
    bool inUse = false;
    bool serverOwned = false;
    qvSocket* socket = nullptr;
    qvServer* server = nullptr;
};

extern SocketSlot g_SocketTable[kSocketTableSize];

void SocketMutex_Lock();
void SocketMutex_Unlock();

// The lowest free entry, marked in use with no socket and no server; -1 when
// all are taken.
int32_t SocketTable_Alloc();
// Every entry cleared; nothing is freed.
void SocketTable_Reset();
// The entry at index, or null out of range.
SocketSlot* SocketTable_Slot(int32_t index);
// The socket an entry's sends, time-outs, options and event addresses use:
// its own, or its server's listening socket; null when it has neither.
qvSocket* SocketTable_EntrySocket(int32_t index);

// Frees an entry and what it holds (a server's accepted clients too).
void FreeSocket(int32_t index);
// Frees the entry holding this socket; its index, or -1 when none does.
int32_t FreeSocketByObject(qvSocket* socket);

// The per-frame pass: pending connects and handshakes, servers, and reads of
// every script socket.
void Network_Update();
// Services every server of the table (while a synchronous read waits).
void Network_PollServers();
// Frees every entry at game end.
void Network_Shutdown();

// A datagram from an entry's socket to host:port: the datagram length
// (header included) or a negative code; -1 for a bad entry or buffer.
int64_t Network_SendUdp(int32_t index, const char* host, int32_t port, int32_t buffer, int32_t size, bool framed);
