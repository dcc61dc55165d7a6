#include "platform/machine_id.h"

#include <cstdio>
#include <string>

namespace {

std::string s_first = "/etc/machine-id";
std::string s_second = "/var/lib/dbus/machine-id";

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }

// The file's first 4 KiB, trimmed; empty when unreadable. An identifier is
// short: a large or endless file is not read whole.
std::string ReadTrimmed(const std::string& path)
{
    if (path.empty()) return std::string();
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr) return std::string();
    char bytes[4096];
    const size_t count = std::fread(bytes, 1, sizeof bytes, file);
    std::fclose(file);
    size_t begin = 0;
    size_t end = count;
    while (begin < end && IsSpace(bytes[begin])) ++begin;
    while (end > begin && IsSpace(bytes[end - 1])) --end;
    return std::string(bytes + begin, end - begin);
}

}  // namespace

std::string GetMachineId()
{
    std::string id = ReadTrimmed(s_first);
    if (id.empty()) id = ReadTrimmed(s_second);
    // A zero byte would cut the text the callers hash.
    const size_t zero = id.find('\0');
    if (zero != std::string::npos) id.resize(zero);
    return id.empty() ? std::string("NOT SUPPORTED") : id;
}

void MachineId_SetSourcesForTesting(const char* first, const char* second)
{
    if (first == nullptr) {
        s_first = "/etc/machine-id";
        s_second = "/var/lib/dbus/machine-id";
        return;
    }
    s_first = first;
    s_second = second != nullptr ? second : "";
}
