// The debugger's symbol blob: the game's debug-information file, sent whole.
#pragma once

class qvSocket;
class IBuffer;

// Command 21: u32 0xBE11C0DE, u32 total size, then the loaded
// debug-information file, or u32 0 when none is loaded (no command word).
// Builds the reply in the buffer and sends it to the client (when not null).
void Debug_SendQvDebug(qvSocket* client, IBuffer* reply);
