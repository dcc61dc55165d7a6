// Consoles: every line the runtime reports goes through one of three globals.
//
//   OutputConsole   ordinary output ("-output" file)
//   DebugConsole    warnings and errors ("-debugoutput" file)
//   StartupConsole  start-up progress; silent until "-debugoutput" is given
//
// Callers end every message with "\n". Output never takes a lock: each message
// is formatted into its own buffer and written with whole calls.
#pragma once

#include <cstdarg>
#include <string>

struct tagIConsole {
    virtual ~tagIConsole() = default;
    // Kept for the interface's shape; every console answers true.
    virtual bool Query(int, int) { return true; }
    virtual void OutputV(const char* format, va_list args) = 0;

    [[gnu::format(printf, 2, 3)]] void Output(const char* format, ...);
};

class DummyConsole final : public tagIConsole {
public:
    void OutputV(const char*, va_list) override {}
};

class TConsole final : public tagIConsole {
public:
    // Selector 1 writes to the "-debugoutput" file, 0 to the "-output" file.
    explicit TConsole(int fileSelector) : fileSelector_(fileSelector) {}
    void OutputV(const char* format, va_list args) override;

    static constexpr size_t kBufferSize = 4096;  // text is cut at 4,095 characters

private:
    int fileSelector_;
};

// Where consoles write, besides standard output. Filled from the command line.
struct ConsoleSettings {
    std::string outputFile;        // "-output"
    bool hasOutputFile = false;
    std::string debugOutputFile;   // "-debugoutput"
    bool hasDebugOutputFile = false;
    bool debugOutputFlag = false;  // "-outputdebugstring" or the debug built-in
};

extern ConsoleSettings g_ConsoleSettings;

// Each console text is handed here too: the debug layer installs its capture
// at start-up and keeps the text while the debugger link asks for it. Null
// until then.
extern void (*ConsoleCaptureHook)(const char* text);

extern tagIConsole* OutputConsole;
extern tagIConsole* DebugConsole;
extern tagIConsole* StartupConsole;

// "-debugoutput": the start-up console starts writing where DebugConsole does.
void Console_EnableStartupOutput();
// Back to the start values (a silent start-up console); for restarts and tests.
void Console_Reset();

// Folds each CR LF or LF CR pair, taken left to right, into one LF.
std::string Console_FoldLineEnds(const char* text, size_t length);
