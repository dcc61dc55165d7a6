/*
 * Formats each message into a fixed buffer and hands it to the capture hook, the platform debug
 * output, the console's own file and standard output, the first three only when set. Callers go
 * through three global pointers, of which StartupConsole is switched here between a silent object
 * and a writing one.
 */
#include "core/console.h"

#include <cstdio>
#include <cstring>

#include "core/header_flags.h"
#include "platform/debug_output.h"

ConsoleSettings g_ConsoleSettings;
void (*ConsoleCaptureHook)(const char* text) = nullptr;

static TConsole s_debugConsole(1);
static TConsole s_outputConsole(0);
static TConsole s_startupTConsole(1);
static DummyConsole s_startupDummy;

tagIConsole* OutputConsole = &s_outputConsole;
tagIConsole* DebugConsole = &s_debugConsole;
tagIConsole* StartupConsole = &s_startupDummy;

void tagIConsole::Output(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    OutputV(format, args);
    va_end(args);
}

std::string Console_FoldLineEnds(const char* text, size_t length)
{
    std::string out;
    out.reserve(length);
    for (size_t i = 0; i < length; ++i) {
        char c = text[i];
        if ((c == '\r' || c == '\n') && i + 1 < length) {
            char next = text[i + 1];
            // Both characters of a pair are consumed, so LF CR LF becomes two LFs, while CR CR or
            // a lone CR passes unchanged.
            if ((c == '\r' && next == '\n') || (c == '\n' && next == '\r')) {
                out.push_back('\n');
                ++i;
                continue;
            }
        }
        out.push_back(c);
    }
    return out;
}

void TConsole::OutputV(const char* format, va_list args)
{
    if (!format) return;

    if (!GameVersion2Flag) {
        // Older games see the whole text on standard output, however long.
        va_list copy;
        // vfprintf uses up the list it is given, and vsnprintf below still needs args.
        va_copy(copy, args);
        std::vfprintf(stdout, format, copy);
        va_end(copy);
    }

    char buffer[kBufferSize];
    int n = std::vsnprintf(buffer, sizeof buffer, format, args);
    if (n < 0) return;
    // n is the length before cutting: a message of 5,000 characters gives n = 5000 but leaves
    // 4,095 in the buffer, so the length is measured again.
    size_t length = std::strlen(buffer);

    if (ConsoleCaptureHook) ConsoleCaptureHook(buffer);
    if (g_ConsoleSettings.debugOutputFlag) Platform_DebugOutput(buffer);

    const std::string* file = nullptr;
    if (fileSelector_ == 1 && g_ConsoleSettings.hasDebugOutputFile) file = &g_ConsoleSettings.debugOutputFile;
    if (fileSelector_ == 0 && g_ConsoleSettings.hasOutputFile) file = &g_ConsoleSettings.outputFile;
    if (file) {
        // Closing after each message flushes it to the file at once; a file that cannot be opened
        // is skipped silently.
        if (FILE* f = std::fopen(file->c_str(), "a+")) {
            std::fwrite(buffer, 1, length, f);
            std::fclose(f);
        }
    }

    if (GameVersion2Flag) {
        std::string folded = Console_FoldLineEnds(buffer, length);
        std::fwrite(folded.data(), 1, folded.size(), stdout);
    }
    std::fflush(stdout);
}

void Console_EnableStartupOutput()
{
    StartupConsole = &s_startupTConsole;
}

void Console_Reset()
{
    // The settings, the capture hook and the other two pointers keep their values.
    StartupConsole = &s_startupDummy;
}
