// A console that keeps what the runtime writes to it, for tests that check
// printed text; ConsoleCapture points one of the console globals at it for a
// scope.
#pragma once

#include <cstdarg>
#include <cstdio>
#include <string>
#include <vector>

#include "core/console.h"

namespace testsupport {

class RecordingConsole final : public tagIConsole {
public:
    void OutputV(const char* format, va_list args) override
    {
        // Measured first, so long text is kept whole.
        va_list measure;
        va_copy(measure, args);
        const int length = std::vsnprintf(nullptr, 0, format, measure);
        va_end(measure);
        std::string line;
        if (length > 0) {
            line.resize(static_cast<size_t>(length));
            std::vsnprintf(line.data(), line.size() + 1, format, args);
        }
        text += line;
        calls.push_back(line);
    }
    // Every call's text joined.
    std::string All() const
    {
        std::string all;
        for (const std::string& c : calls) all += c;
        return all;
    }

    std::string text;                 // all text since made or last cleared
    std::vector<std::string> calls;   // one entry per output call
};

// Swaps a console global (OutputConsole, DebugConsole, StartupConsole) for a
// recording console until the end of the scope.
class ConsoleCapture {
public:
    ConsoleCapture(tagIConsole*& slot, tagIConsole& console) : slot_(slot), saved_(slot) { slot = &console; }
    ~ConsoleCapture() { slot_ = saved_; }
    ConsoleCapture(const ConsoleCapture&) = delete;
    ConsoleCapture& operator=(const ConsoleCapture&) = delete;

private:
    tagIConsole*& slot_;
    tagIConsole* saved_;
};

}  // namespace testsupport
