// Name resolution, error texts and hex dumps of the socket layer.
#include <cstdio>
#include <cstring>

#include "core/console.h"
#include "net/socket_record.h"

bool Network_ResolveAddress(const char* host, NetAddress* address)
{
    *address = NetAddress{};
    if (host == nullptr) return false;
    // No lookup for the local name: it must work without a resolver.
    const char* name = std::strcmp(host, "localhost") == 0 ? "127.0.0.1" : host;
    const int code = NetSocket_Resolve(name, address);
    if (code != 0) {
        g_NetworkLastError = code;
        return false;
    }
    return true;
}

bool Network_ResolveToText(const char* host, char out[16])
{
    NetAddress address;
    if (!Network_ResolveAddress(host, &address)) return false;
    std::snprintf(out, 16, "%d.%d.%d.%d", address.octets[0], address.octets[1], address.octets[2], address.octets[3]);
    return true;
}

const char* Network_WinsockErrorText(int32_t code)
{
    switch (code) {
    case 10004: return "Error (WSAEINTR): interrupted system call\n";
    case 10009: return "Error (WSAEBADF): bad file number\n";
    case 10013: return "Error (WSAEACCES): permission denied\n";
    case 10014: return "Error (WSAEFAULT): bad address\n";
    case 10022: return "Error (WSAEINVAL): invalid argument\n";
    case 10024: return "Error (WSAEMFILE): too many open files\n";
    case 10035: return "Error (WSAEWOULDBLOCK): operation would block\n";
    case 10036: return "Error (WSAEINPROGRESS): operation now in progress\n";
    case 10037: return "Error (WSAEALREADY): operation already in progress\n";
    case 10038: return "Error (WSAENOTSOCK): socket operation on non-socket\n";
    case 10039: return "Error (WSAEDESTADDRREQ): destination address required\n";
    case 10040: return "Error (WSAEDESTADDRREQ): message too long\n";
    case 10041: return "Error (WSAEPROTOTYPE): protocol wrong type for socket\n";
    case 10042: return "Error (WSAEPROTOTYPE): bad protocol option / protocol not available\n";
    case 10043: return "Error (WSAEPROTONOSUPPORT): protocol not suppported\n";
    case 10045: return "Error (WSAEOPNOTSUPP): operation not supported on socket\n";
    case 10060: return "Error (WSAETIMEDOUT): Connection timed out.\n";
    case 10061: return "Error (WSAECONNREFUSED): Connection refused.\n";
    case 10108: return "Error (WSASERVICE_NOT_FOUND): (Winsock2)\n";
    default: return nullptr;
    }
}

void Network_LogErrorCode(int32_t code)
{
    const char* text = Network_WinsockErrorText(code);
    if (text != nullptr) DebugConsole->Output("%s", text);
}

void Network_LogWinsockError() { Network_LogErrorCode(NetSocket_LastError()); }

void Network_HexDump(tagIConsole* console, const uint8_t* bytes, int32_t length)
{
    if (console == nullptr || bytes == nullptr) return;
    for (int32_t offset = 0; offset < length; offset += 16) {
        const int32_t count = length - offset < 16 ? length - offset : 16;
        // 10 + 3 per byte + tab + 2 per byte + newline, well inside 128.
        char line[128];
        int n = std::snprintf(line, sizeof line, "%08x :: ", static_cast<unsigned>(offset));
        for (int32_t i = 0; i < count; ++i) n += std::snprintf(line + n, sizeof line - n, " %02x", bytes[offset + i]);
        n += std::snprintf(line + n, sizeof line - n, "\t");
        for (int32_t i = 0; i < count; ++i) {
            const uint8_t c = bytes[offset + i];
            const bool plain = (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
            n += std::snprintf(line + n, sizeof line - n, " %c", plain ? c : '.');
        }
        std::snprintf(line + n, sizeof line - n, "\n");
        console->Output("%s", line);
    }
}
