// Reliable datagrams: a socket switched to reliable mode puts a RelyHeader
// (CRC-32 from offset 4, type, sequence number; little-endian) in front of
// every framed datagram it sends with network_send_udp, acknowledges what it
// receives in batches, drops duplicates and resends what is not acknowledged
// in time. Every datagram such a socket reads passes through the filter.
//
// Sequence numbers come from one process-wide counter (from 1). A peer is an
// address text, port and receiving socket id; each keeps a 255-entry ring of
// the numbers it sent us, the pending ones awaiting acknowledgement. Sent
// datagrams wait in the resend list, oldest first, until acknowledged.
//
// Peers are untrusted: short datagrams are dropped before any field is read,
// an acknowledgement list is read in whole words only, and the peer list is
// bounded (the peer heard from longest ago makes room for a new one).
//
// Everything here runs under "SocketMutex"; the clock is Network_Now.
#pragma once

#include <cstdint>

inline constexpr int32_t kRelyHeaderSize = 12;
inline constexpr int32_t kRelyPlainHeaderSize = 8;
inline constexpr int32_t kRelyRingSize = 255;
inline constexpr int32_t kRelyMaxPeers = 1024;

enum RelyType : uint32_t {
    RELY_TYPE_PLAIN = 0,
    RELY_TYPE_RELIABLE = 1,
    RELY_TYPE_ACKS = 2,
};

// Sends size bytes reliably from socket entry socketId: what the datagram
// send gives (header bytes included), or negative.
int64_t Rely_SendReliable(int32_t socketId, const char* host, int32_t port, const void* bytes, int32_t size);

// The payload of a datagram a reliable socket read (offset and length inside
// it); false when nothing is to be delivered.
bool Rely_FilterIncoming(int32_t socketId, const uint8_t* datagram, int32_t size, const char* address, int32_t port,
                         int32_t* payloadOffset, int32_t* payloadLength);

// Records a sequence number from a peer; false for a duplicate.
bool Rely_RecordReceived(int32_t socketId, const char* address, int32_t port, uint32_t sequence);

// The per-frame timers: acknowledgements due, at most one successful resend.
void Rely_Update();

// Sends bytes as one raw datagram from socket entry socketId.
int64_t Rely_SendDatagram(int32_t socketId, const char* host, int32_t port, const void* bytes, int32_t size);

// The layer's settings by name (without regard to case), the value as text:
// "resend_time" (seconds, taken when at most 30), "ack_send_time" (taken when
// at most 10). Other names and values change nothing. The runtime itself never
// calls it.
void Rely_SetOption(const char* name, const char* value);

// Frees every peer and waiting datagram, restores the settings and restarts
// the sequence counter at 1 (shutdown, and tests).
void Rely_Shutdown();

// ---- inspection (tests, benchmarks) --------------------------------------------
int32_t Rely_PendingResends();
int32_t Rely_PeerCount();
// The pending acknowledgements of a peer, or -1 when there is no such peer.
int32_t Rely_PendingAcks(int32_t socketId, const char* address, int32_t port);
