/*
 * Builds one packet from the debug-information image and sends it to the client. It rewinds the
 * reply to the start, so anything written there before is overwritten.
 */
#include "debug/debug_symbols.h"

#include "core/console.h"
#include "data/buffer.h"
#include "debug/debugger_link.h"
#include "debug/debug_packets.h"
#include "game/debug_info.h"
#include "net/socket_record.h"

void Debug_SendQvDebug(qvSocket* client, IBuffer* reply)
{
    size_t size = 0;
    const uint8_t* image = DebugInfo_Image(&size);
    // The wire's size word is 32 bits: a file too large for it goes as none.
    if (size > 0x7FFFFFFFu - 8u) image = nullptr;
    reply->Seek(BUFFER_SEEK_START, 0);
    DebugWrite_U32(reply, kDebugMagic);
    DebugWrite_U32(reply, 0);
    if (image != nullptr && size > 0)
        reply->WriteBufferBytes(image, 1, static_cast<int32_t>(size));
    else
        DebugWrite_U32(reply, 0);
    // The total includes the two leading words: a 100-byte file gives 108, and no file gives 12.
    // It is written back at offset 4.
    const int32_t total = reply->position;
    reply->Seek(BUFFER_SEEK_START, 4);
    DebugWrite_U32(reply, static_cast<uint32_t>(total));
    reply->Seek(BUFFER_SEEK_START, total);
    DebugConsole->Output("Debug_SendQvDebug: packet size %d\n", total);
    Debug_Send(client, reply->data, total);
}
