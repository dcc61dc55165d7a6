// Stand-in until reliable datagrams are built: a reliable send is a plain
// framed datagram and there are no resend timers to run.
#pragma once

#include <cstdint>

class qvSocket;

// What the datagram send gives: its length with the header, or negative.
int64_t Rely_Send(qvSocket* socket, const char* host, int32_t port, const void* bytes, int32_t size);
void Rely_Update();
