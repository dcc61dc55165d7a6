// The description of the game's code the debugger asks for when it connects
// (command 2): tagged sections naming code objects, objects and their events,
// scripts, built-in functions and variables, room creation codes and
// timelines, with the code handles the debugger places breakpoints by.
#pragma once

#include <cstdint>

class qvSocket;
class IBuffer;

// A section tag: four characters, the first in the most significant byte.
constexpr uint32_t DebugSectionTag(const char (&text)[5])
{
    return (uint32_t(uint8_t(text[0])) << 24) | (uint32_t(uint8_t(text[1])) << 16) |
           (uint32_t(uint8_t(text[2])) << 8) | uint32_t(uint8_t(text[3]));
}

// Builds the reply in the buffer and sends it (client may be null).
void Debug_SendGameData(qvSocket* client, IBuffer* reply);
// The sections, each appended to the reply.
void Debug_WriteObjects(IBuffer* reply);
void Debug_WriteFunctionNames(IBuffer* reply);
void Debug_WriteCreationCodes(IBuffer* reply);
