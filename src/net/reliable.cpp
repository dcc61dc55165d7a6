/*
 * Keeps two records in one process-wide state: the numbers each peer has sent here, and the
 * datagrams sent from here that still await acknowledgement. An outgoing payload is sealed under a
 * fresh number, sent and queued. An incoming datagram passes the CRC and type checks, then its
 * number is recorded before its payload is delivered or its acknowledgements clear the resend
 * list. Rely_Update has to run regularly, since it alone flushes partly filled rings and repeats
 * overdue datagrams. Nothing here takes a lock, so the caller must hold it.
 */
#include "net/reliable.h"

#include <strings.h>

#include <algorithm>
#include <cstdlib>
#include <list>
#include <memory>
#include <string>
#include <vector>

#include "core/byte_order.h"
#include "core/console.h"
#include "core/digest.h"
#include "net/socket_record.h"
#include "net/socket_table.h"

namespace {

constexpr float kDefaultResendTime = 3.0f;
constexpr float kDefaultAckSendTime = 1.0f;
constexpr float kMaxResendTime = 30.0f;
constexpr float kMaxAckSendTime = 10.0f;

struct ReliablePeer {
    std::string address;
    int32_t port = 0;
    int32_t socketId = -1;
    // Unused slots hold 0, so an incoming number 0 counts as already received; the counter here
    // starts at 1.
    uint32_t ring[kRelyRingSize] = {};
    uint8_t ringStart = 0;
    uint8_t ringEnd = 0;
    uint64_t lastAckTime = 0;
    // When a sequenced datagram last came: the bound on the peer list
    // replaces the peer heard from longest ago.
    uint64_t lastHeard = 0;

    // The ring size is added so that a wrapped range stays positive: start 250 and end 3 give (3 +
    // 255 - 250) % 255 = 8. Equal indices mean none pending, so the ring can show at most 254.
    int32_t Pending() const { return (ringEnd + kRelyRingSize - ringStart) % kRelyRingSize; }
};

struct ResendEntry {
    uint32_t sequence = 0;
    // The whole datagram, kept here rather than in a game buffer a script
    // could free or change.
    std::vector<uint8_t> datagram;
    std::string address;
    int32_t port = 0;
    int32_t socketId = -1;
    // Time of the latest send, renewed by each successful resend.
    uint64_t sentTime = 0;
};

struct RelyState {
    uint32_t nextSequence = 1;
    float resendTime = kDefaultResendTime;
    float ackSendTime = kDefaultAckSendTime;
    std::vector<std::unique_ptr<ReliablePeer>> peers;  // in order of creation
    std::list<ResendEntry> resends;                    // oldest first
};

RelyState& State()
{
    static RelyState state;
    return state;
}

uint64_t Now() { return static_cast<uint64_t>(Network_Now()); }

bool SecondsPassed(uint64_t since, uint64_t now, float seconds)
{
    // A clock reading earlier than the start counts as no time passed; the unsigned subtraction
    // would otherwise give a huge span and fire the timer. Times are in microseconds.
    const uint64_t elapsed = now >= since ? now - since : 0;
    return static_cast<float>(static_cast<double>(elapsed) / 1000000.0) > seconds;
}

// Writes the header in front of a datagram whose payload is already in place,
// the CRC last (it covers the type and everything after it).
void SealDatagram(std::vector<uint8_t>& datagram, uint32_t type, uint32_t sequence)
{
    WriteLE32(datagram.data(), 0);
    WriteLE32(datagram.data() + 4, type);
    WriteLE32(datagram.data() + 8, sequence);
    // The vector must already have its final size: a 5-byte payload makes 17 bytes, of which the
    // CRC covers the last 13.
    WriteLE32(datagram.data(), Crc32Buffer(datagram.data() + 4, datagram.size() - 4));
}

// Sends a sealed sequenced datagram and queues it for resending.
int64_t SendAndQueue(std::vector<uint8_t> datagram, uint32_t sequence, int32_t socketId, const char* host,
                     int32_t port)
{
    // Sent before the vector is moved into the entry. The entry is queued whatever the send gives,
    // so a failed first send is tried again once the resend time has passed.
    const int64_t r = Rely_SendDatagram(socketId, host, port, datagram.data(), static_cast<int32_t>(datagram.size()));
    ResendEntry entry;
    entry.sequence = sequence;
    entry.datagram = std::move(datagram);
    entry.address = host != nullptr ? host : "";
    entry.port = port;
    entry.socketId = socketId;
    entry.sentTime = Now();
    State().resends.push_back(std::move(entry));
    return r;
}

void Rely_SendAcks(ReliablePeer& peer)
{
    const int32_t pending = peer.Pending();
    if (pending == 0) return;
    RelyState& s = State();
    std::vector<uint8_t> datagram(static_cast<size_t>(kRelyHeaderSize + pending * 4));
    int32_t at = peer.ringStart;
    for (int32_t i = 0; i < pending; ++i) {
        WriteLE32(datagram.data() + kRelyHeaderSize + i * 4, peer.ring[at]);
        at = (at + 1) % kRelyRingSize;
    }
    // An acknowledgement datagram takes a number of its own and waits in the resend list like a
    // payload, so a lost one is repeated.
    const uint32_t sequence = s.nextSequence++;
    SealDatagram(datagram, RELY_TYPE_ACKS, sequence);
    SendAndQueue(std::move(datagram), sequence, peer.socketId, peer.address.c_str(), peer.port);
    // Empties the pending range but leaves the numbers in their slots, where they still serve to
    // recognise duplicates.
    peer.ringStart = peer.ringEnd;
    peer.lastAckTime = Now();
}

// The address is compared as text and must not be null; callers put "" in its place.
ReliablePeer* FindPeer(int32_t socketId, const char* address, int32_t port)
{
    for (auto& peer : State().peers) {
        if (peer->socketId == socketId && peer->port == port && peer->address == address) return peer.get();
    }
    return nullptr;
}

ReliablePeer* MakePeer(int32_t socketId, const char* address, int32_t port)
{
    auto& peers = State().peers;
    if (peers.size() >= static_cast<size_t>(kRelyMaxPeers)) {
        auto oldest = std::min_element(peers.begin(), peers.end(),
                                       [](const auto& a, const auto& b) { return a->lastHeard < b->lastHeard; });
        // The peer's pending acknowledgements and duplicate history go with it. Datagrams waiting
        // to be resent to it stay, as each entry holds its own copy of the address.
        peers.erase(oldest);
    }
    auto peer = std::make_unique<ReliablePeer>();
    peer->address = address;
    peer->port = port;
    peer->socketId = socketId;
    peer->lastAckTime = Now();
    peers.push_back(std::move(peer));
    // The vector owns pointers, so the peer stays at this address when the vector grows; the
    // pointer is good until the peer is erased.
    return peers.back().get();
}

}  // namespace

int64_t Rely_SendDatagram(int32_t socketId, const char* host, int32_t port, const void* bytes, int32_t size)
{
    qvSocket* socket = SocketTable_EntrySocket(socketId);
    if (socket == nullptr) return -1;
    return socket->SendTo(host, port, bytes, size, false);
}

int64_t Rely_SendReliable(int32_t socketId, const char* host, int32_t port, const void* bytes, int32_t size)
{
    // Empty payloads are allowed, even with null bytes. The limit is subtracted from INT32_MAX
    // because adding the header to a large size would overflow.
    if (size < 0 || (bytes == nullptr && size > 0) || size > INT32_MAX - kRelyHeaderSize) return -1;
    RelyState& s = State();
    const uint32_t sequence = s.nextSequence++;
    std::vector<uint8_t> datagram(static_cast<size_t>(kRelyHeaderSize + size));
    if (size > 0) std::copy_n(static_cast<const uint8_t*>(bytes), size, datagram.data() + kRelyHeaderSize);
    SealDatagram(datagram, RELY_TYPE_RELIABLE, sequence);
    return SendAndQueue(std::move(datagram), sequence, socketId, host, port);
}

bool Rely_RecordReceived(int32_t socketId, const char* address, int32_t port, uint32_t sequence)
{
    if (address == nullptr) address = "";
    ReliablePeer* peer = FindPeer(socketId, address, port);
    if (peer == nullptr) peer = MakePeer(socketId, address, port);
    peer->lastHeard = Now();
    // Searches every slot, not just the pending ones, so a number is recognised until 255 newer
    // ones have overwritten it. A duplicate still refreshes lastHeard but is not queued for
    // acknowledgement again.
    if (std::find(std::begin(peer->ring), std::end(peer->ring), sequence) != std::end(peer->ring)) {
        DebugConsole->Output("Already received packet %d from %s:%d\n", static_cast<int32_t>(sequence), address, port);
        return false;
    }
    peer->ring[peer->ringEnd] = sequence;
    peer->ringEnd = static_cast<uint8_t>((peer->ringEnd + 1) % kRelyRingSize);
    // At 254 pending the ring has to be flushed at once: one more number would make the indices
    // equal and the whole batch would read as empty.
    if (peer->Pending() == kRelyRingSize - 1) Rely_SendAcks(*peer);
    return true;
}

bool Rely_FilterIncoming(int32_t socketId, const uint8_t* datagram, int32_t size, const char* address, int32_t port,
                         int32_t* payloadOffset, int32_t* payloadLength)
{
    if (address == nullptr) address = "";
    if (datagram == nullptr || size < kRelyPlainHeaderSize) return false;
    if (Crc32Buffer(datagram + 4, static_cast<size_t>(size - 4)) != ReadLE32(datagram)) {
        DebugConsole->Output("RELY: crc on incoming packet from %s:%d does not match, discarding!\n", address, port);
        return false;
    }
    // Only the low byte of the little-endian type word is examined.
    const uint8_t type = datagram[4];
    if (type == RELY_TYPE_PLAIN) {
        *payloadOffset = kRelyPlainHeaderSize;
        *payloadLength = size - kRelyPlainHeaderSize;
        return true;
    }
    if (type != RELY_TYPE_RELIABLE && type != RELY_TYPE_ACKS) {
        DebugConsole->Output("RELY: malformed packet from %s:%d (unknown type).  discarding!\n", address, port);
        return false;
    }
    // The first size check covered only the 8-byte plain header; the number read next lies in
    // bytes 8 to 11.
    if (size < kRelyHeaderSize) return false;
    if (!Rely_RecordReceived(socketId, address, port, ReadLE32(datagram + 8))) return false;
    if (type == RELY_TYPE_RELIABLE) {
        *payloadOffset = kRelyHeaderSize;
        *payloadLength = size - kRelyHeaderSize;
        return true;
    }
    auto& resends = State().resends;
    // A 22-byte datagram yields the words at 12 and 16; the two bytes left over are ignored.
    // Numbers with no waiting entry are skipped, so a repeated acknowledgement does no harm.
    for (int32_t at = kRelyHeaderSize; at + 4 <= size; at += 4) {
        const uint32_t acknowledged = ReadLE32(datagram + at);
        auto found = std::find_if(resends.begin(), resends.end(),
                                  [acknowledged](const ResendEntry& e) { return e.sequence == acknowledged; });
        if (found != resends.end()) resends.erase(found);
    }
    return false;
}

void Rely_Update()
{
    RelyState& s = State();
    const uint64_t now = Now();
    for (auto& peer : s.peers) {
        // lastAckTime moves only when something was sent, so after a long quiet spell a new number
        // is acknowledged at the next update.
        if (SecondsPassed(peer->lastAckTime, now, s.ackSendTime)) Rely_SendAcks(*peer);
    }
    while (!s.resends.empty()) {
        auto oldest = s.resends.begin();
        // The list is ordered by send time, so when the front entry is not due, none behind it is.
        if (!SecondsPassed(oldest->sentTime, now, s.resendTime)) break;
        const int64_t r = Rely_SendDatagram(oldest->socketId, oldest->address.c_str(), oldest->port,
                                            oldest->datagram.data(), static_cast<int32_t>(oldest->datagram.size()));
        if (r >= 0) {
            oldest->sentTime = Now();
            // Moved to the back with its new time, which keeps that order. Stopping here spreads a
            // backlog over several updates; an entry whose send fails is dropped instead and the
            // next one is tried.
            s.resends.splice(s.resends.end(), s.resends, oldest);
            break;
        }
        s.resends.erase(oldest);
    }
}

void Rely_SetOption(const char* name, const char* value)
{
    if (name == nullptr || value == nullptr) return;
    const float seconds = static_cast<float>(std::atof(value));
    if (strcasecmp(name, "resend_time") == 0 && seconds <= kMaxResendTime) State().resendTime = seconds;
    if (strcasecmp(name, "ack_send_time") == 0 && seconds <= kMaxAckSendTime) State().ackSendTime = seconds;
}

void Rely_Shutdown()
{
    RelyState& s = State();
    s.peers.clear();
    s.resends.clear();
    s.nextSequence = 1;
    s.resendTime = kDefaultResendTime;
    s.ackSendTime = kDefaultAckSendTime;
}

int32_t Rely_PendingResends() { return static_cast<int32_t>(State().resends.size()); }

int32_t Rely_PeerCount() { return static_cast<int32_t>(State().peers.size()); }

int32_t Rely_PendingAcks(int32_t socketId, const char* address, int32_t port)
{
    // -1 tells an unknown peer from a known one with nothing pending, which gives 0.
    const ReliablePeer* peer = FindPeer(socketId, address != nullptr ? address : "", port);
    return peer == nullptr ? -1 : peer->Pending();
}
