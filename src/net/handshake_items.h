// The fixed items of the framed connection handshake, shared by the client,
// the server and the debugger link (both ends must agree on them).
#pragma once

#include <cstdint>

// Server to every new client of a framed server: 17 characters and a zero.
inline constexpr char kHandshakeGreeting[18] = "KORVELT-FRAMED-V1";
inline constexpr int32_t kHandshakeGreetingSize = 18;

// Client to server after a correct greeting: A, B, 16, 0.
inline constexpr uint32_t kHandshakeReplyA = 0xCAFEF00Du;
inline constexpr uint32_t kHandshakeReplyB = 0x4B4F5256u;
inline constexpr int32_t kHandshakeReplySize = 16;
inline constexpr uint32_t kHandshakeReply[4] = {kHandshakeReplyA, kHandshakeReplyB, 16u, 0u};

// Server to client after a correct reply: C, D, 12.
inline constexpr uint32_t kHandshakeAnswerC = 0xF00DCAFEu;
inline constexpr uint32_t kHandshakeAnswerD = 0x56524F4Bu;
inline constexpr int32_t kHandshakeAnswerSize = 12;
inline constexpr uint32_t kHandshakeAnswer[3] = {kHandshakeAnswerC, kHandshakeAnswerD, 12u};

// Server to a client it refuses: six characters, no zero.
inline constexpr char kHandshakeFarewell[7] = "BYEBYE";
inline constexpr int32_t kHandshakeFarewellSize = 6;
