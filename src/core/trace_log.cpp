/*
 * Turns events and names into tagged records, which pass through Append into a memory buffer. The
 * buffer reaches the file, opened in append mode, when the next piece would fill it, or on Detach.
 * Until Attach is called, both writers return without effect.
 */
#include "core/trace_log.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

TraceLog g_TraceLog;

void TraceLog::Attach(const std::string& fileName, size_t bufferCapacity)
{
    // Must come before the new name is stored, so that records still buffered go to the file they
    // were written for.
    Detach();
    fileName_ = fileName;
    capacity_ = bufferCapacity;
    buffer_.clear();
    buffer_.reserve(bufferCapacity);
    names_.clear();
    nextId_ = 0;
    attached_ = true;
}

void TraceLog::Detach()
{
    if (!attached_) return;
    Flush();
    attached_ = false;
}

void TraceLog::Flush()
{
    if (buffer_.empty()) return;
    if (FILE* f = std::fopen(fileName_.c_str(), "ab")) {
        std::fwrite(buffer_.data(), 1, buffer_.size(), f);
        std::fclose(f);
    }
    buffer_.clear();
}

void TraceLog::Append(const void* data, size_t size)
{
    if (capacity_ == 0 || size >= capacity_) {
        // Unbuffered, or a single write larger than the buffer: keep the
        // order by flushing first, then write straight through.
        Flush();
        if (FILE* f = std::fopen(fileName_.c_str(), "ab")) {
            std::fwrite(data, 1, size, f);
            std::fclose(f);
        }
        return;
    }
    // Keeps the buffered size below the capacity: with capacity 16 and 10 bytes held, a piece of 6
    // flushes first.
    if (buffer_.size() + size >= capacity_) Flush();
    const char* bytes = static_cast<const char*>(data);
    buffer_.insert(buffer_.end(), bytes, bytes + size);
}

void TraceLog::AppendRecord(const char tag[4], const char* text, uint32_t length)
{
    // Built by shifts, so the file is little-endian on any host: 300 is stored as 2C 01 00 00.
    unsigned char len[4] = {static_cast<unsigned char>(length), static_cast<unsigned char>(length >> 8),
                            static_cast<unsigned char>(length >> 16), static_cast<unsigned char>(length >> 24)};
    Append(tag, 4);
    Append(len, 4);
    Append(text, length);
}

void TraceLog::WriteEvent(const char* format, ...)
{
    if (!attached_ || !format) return;
    char text[512];
    va_list args;
    va_start(args, format);
    int n = std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    if (n < 0) return;
    // Measures the stored text, since n is the untruncated length: a 600-byte event gives n = 600
    // but only 511 bytes here.
    AppendRecord("EVNT", text, static_cast<uint32_t>(std::strlen(text)));
}

void TraceLog::WriteName(const char* text)
{
    if (!attached_ || !text) return;
    // A repeated name keeps its first id and writes nothing; the id advances only on insertion, so
    // ids match the order of NAME records.
    auto [it, inserted] = names_.emplace(text, nextId_);
    if (!inserted) return;
    ++nextId_;
    AppendRecord("NAME", text, static_cast<uint32_t>(std::strlen(text)));
}
