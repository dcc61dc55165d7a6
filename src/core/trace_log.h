// A binary log of named events, for tracing a run.
//
// Records are appended with no file header:
//   "NAME" u32 length, text   -- first sighting of a name; its id is its position
//   "EVNT" u32 length, text   -- one formatted event, at most 511 bytes
// Nothing in the runtime attaches a writer, so every call returns at once
// unless a tool or test attaches one.
#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

class TraceLog {
public:
    // capacity 0: every append opens, writes and closes the file.
    void Attach(const std::string& fileName, size_t bufferCapacity);
    void Detach();  // flushes what is buffered
    bool Attached() const { return attached_; }

    [[gnu::format(printf, 2, 3)]] void WriteEvent(const char* format, ...);
    void WriteName(const char* text);

    void BeginBlock(const char*) {}
    void EndBlock() {}

private:
    void Append(const void* data, size_t size);
    void AppendRecord(const char tag[4], const char* text, uint32_t length);
    void Flush();

    bool attached_ = false;
    std::string fileName_;
    std::vector<char> buffer_;
    size_t capacity_ = 0;
    std::unordered_map<std::string, uint32_t> names_;
    uint32_t nextId_ = 0;
};

extern TraceLog g_TraceLog;
