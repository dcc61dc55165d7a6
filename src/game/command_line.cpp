/*
 * Turns the command line into settings. CommandLine_Join makes one line out of argv, and
 * ParseCommandLine splits it with CommandLine_NextToken and compares each word with the rows of
 * kOptions, whose apply functions write g_CommandLine and a number of globals owned by other
 * modules. The current word travels through s_tokenBuffer, which each NextToken call overwrites,
 * while s_tokens keeps the words for later lookup. The usage text is built from the same table, so
 * a new option needs only a new row.
 */
#include "game/command_line.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "core/console.h"
#include "core/gc_settings.h"
#include "core/header_flags.h"
#include "core/timing.h"
#include "debug/debug_event_log.h"
#include "game/run_state.h"
#include "vm/code.h"
#include "vm/error_report.h"

CommandLineOptions g_CommandLine;

namespace {

// Holds at most kMaxTokens words. Later words still pass through the buffer, so options among them
// take effect although CommandLine_Token cannot return them.
std::vector<std::string> s_tokens;
char s_tokenBuffer[kTokenBufferSize];

// Bytes are compared unsigned, so UTF-8 letters never end a token.
inline bool IsArgumentBlank(char c) { return static_cast<unsigned char>(c) < '!'; }

// Tells how many further words an option consumes: none, one, or two with the second read as a
// number.
enum class Arg { None, Text, TextThenNumber };

struct OptionRow {
    const char* name;
    Arg arg;
    const char* argumentNames;  // as the usage text shows them
    const char* help;           // one line of the usage text
    // Called with an empty text and 0 where the option takes no argument; the text is valid only
    // during the call, so an apply function has to copy what it keeps.
    void (*apply)(const char* text, int32_t number);
};

void SetDebugMode()
{
    g_CommandLine.debugMode = true;
    DebugOverlayFlags = 2;
    g_CommandLine.routeRigidBodyAsserts = true;
}

void SetText(std::string& slot, bool& has, const char* text)
{
    // The separate flag tells an option given with an empty argument from one not given at all.
    slot = text;
    has = true;
}

// The table's order is the order options are compared in; the usage text
// lists the rows in the same order, so it names exactly what is parsed.
const OptionRow kOptions[] = {
    {"-debug", Arg::None, "", "debug mode; only before a game file is known",
     [](const char*, int32_t) {
         // A game file already known (beside the program or an earlier
         // "-game") is not a game under development.
         if (!GameFilePath) SetDebugMode();
     }},
    {"-trace", Arg::None, "", "trace the script calls", [](const char*, int32_t) { TraceEnabled = true; }},
    {"-vmtrace", Arg::None, "", "accepted; no further effect",
     [](const char*, int32_t) { g_CommandLine.vmTrace = true; }},
    {"-ext", Arg::None, "", "native extension calls give 0, call nothing",
     [](const char*, int32_t) { g_CommandLine.extensionsOff = true; }},
    {"-noerrors", Arg::None, "", "runtime errors are not shown in a dialog",
     [](const char*, int32_t) {
         g_CommandLine.noErrors = true;
         ErrorBoxesEnabled = false;
     }},
    {"-oldexec", Arg::None, "", "the interpreter's new-execution flag off",
     [](const char*, int32_t) {
         g_CommandLine.newInterpreter = false;
         CodeExecutionEnabled = false;
     }},
    {"-noaudio", Arg::None, "", "no sound: audio operations do nothing",
     [](const char*, int32_t) { g_CommandLine.audioOn = false; }},
    {"-inawindow", Arg::None, "", "start in a window, not full screen",
     [](const char*, int32_t) { g_CommandLine.inAWindow = true; }},
    {"-minidump", Arg::None, "", "a crash writes a crash report",
     [](const char*, int32_t) { g_CommandLine.minidump = true; }},
    {"-fullminidump", Arg::None, "", "a crash writes a full crash report",
     [](const char*, int32_t) { g_CommandLine.fullMinidump = true; }},
    {"-outputdebugstring", Arg::None, "", "the consoles also write to standard error",
     [](const char*, int32_t) { g_ConsoleSettings.debugOutputFlag = true; }},
    {"-minidumpdir", Arg::Text, "<folder>", "the folder of the crash reports",
     [](const char* t, int32_t) { SetText(g_CommandLine.minidumpDir, g_CommandLine.hasMinidumpDir, t); }},
    {"-game", Arg::Text, "<file>", "the game data file [data.win beside korvelt]",
     [](const char* t, int32_t) { RunState_SetGameFilePath(t); }},
    {"-exit", Arg::Text, "<file>", "the game data file to run when this one ends",
     [](const char* t, int32_t) { SetText(g_CommandLine.exitGame, g_CommandLine.hasExitGame, t); }},
    {"-dir", Arg::Text, "<folder>", "accepted and stored; no further effect",
     [](const char* t, int32_t) { SetText(g_CommandLine.dir, g_CommandLine.hasDir, t); }},
    {"-qvdebugpath", Arg::Text, "<folder>", "accepted and stored; no further effect",
     [](const char* t, int32_t) { SetText(g_CommandLine.qvDebugPath, g_CommandLine.hasQvDebugPath, t); }},
    {"-record", Arg::Text, "<file>", "record the keyboard and mouse into the file",
     [](const char* t, int32_t) {
         // Playback wins over recording; the file named last is used.
         if (!g_CommandLine.playbackInput) g_CommandLine.recordInput = true;
         g_CommandLine.inputFile = t;
     }},
    {"-steam", Arg::None, "", "the store client's services on",
     [](const char*, int32_t) {
         g_CommandLine.steam = true;
         SteamFlag = true;
     }},
    {"-software", Arg::None, "", "accepted; no further effect",
     [](const char*, int32_t) { g_CommandLine.software = true; }},
    {"-intel", Arg::None, "", "accepted; no further effect", [](const char*, int32_t) { g_CommandLine.intel = true; }},
    {"-audiodebug", Arg::None, "", "the debug overlay shows audio information",
     [](const char*, int32_t) { DebugOverlayFlags += 0x10; }},
    {"-networkdebug", Arg::None, "", "log the network packets",
     [](const char*, int32_t) { g_CommandLine.networkDebug = true; }},
    {"-vanillaGFX", Arg::None, "", "accepted; no further effect",
     [](const char*, int32_t) { g_CommandLine.vanillaGfx = true; }},
    {"-playback", Arg::Text, "<file>", "replay the keyboard and mouse from the file",
     [](const char* t, int32_t) {
         g_CommandLine.playbackInput = true;
         g_CommandLine.recordInput = false;
         g_CommandLine.inputFile = t;
     }},
    {"-output", Arg::Text, "<file>", "the output console also writes to the file",
     [](const char* t, int32_t) {
         g_ConsoleSettings.outputFile = t;
         g_ConsoleSettings.hasOutputFile = true;
     }},
    {"-debugoutput", Arg::Text, "<file>", "the debug console and start-up also to the file",
     [](const char* t, int32_t) {
         g_ConsoleSettings.debugOutputFile = t;
         g_ConsoleSettings.hasDebugOutputFile = true;
         Console_EnableStartupOutput();
     }},
    {"-headless", Arg::None, "", "start the game and end: no main loop or dialogs",
     [](const char*, int32_t) {
         g_CommandLine.headless = true;
         HeadlessMode = true;
         AutoCollect = false;
         ErrorBoxesEnabled = false;
     }},
    {"-profiledump", Arg::TextThenNumber, "<file> <seconds>", "the profiler's dump file and interval",
     [](const char* t, int32_t seconds) {
         // The text is the first word after the option and the number the second: "-profiledump
         // out.txt 30" stores out.txt and 30.
         SetText(g_CommandLine.profileDumpFile, g_CommandLine.hasProfileDump, t);
         g_CommandLine.profileDumpSeconds = seconds;
     }},
    {"-sleepmargin", Arg::Text, "<ms>", "the sleep margin (options.ini's is not read)",
     [](const char* t, int32_t) {
         SleepMargin = CommandLine_Number(t);
         g_CommandLine.sleepMarginGiven = true;
     }},
    {"-multivb", Arg::None, "", "accepted; VertexBufferMethod is not read",
     [](const char*, int32_t) { g_CommandLine.multiVb = true; }},
    {"-novb", Arg::None, "", "as -multivb", [](const char*, int32_t) { g_CommandLine.multiVb = true; }},
    {"-compresstextures", Arg::None, "", "accepted; no further effect",
     [](const char*, int32_t) { g_CommandLine.compressTextures = true; }},
    {"-manualvsync", Arg::None, "", "accepted; AlternateSyncMethod is not read",
     [](const char*, int32_t) { g_CommandLine.manualVsync = true; }},
    {"-nodirectinput", Arg::None, "", "gamepads 4 to 11 and device changes are off",
     [](const char*, int32_t) { g_CommandLine.noDirectInput = true; }},
    {"-runTest", Arg::None, "", "accepted; no further effect",
     [](const char*, int32_t) { g_CommandLine.runTest = true; }},
};

}  // namespace

int32_t CommandLine_TokenCount() { return static_cast<int32_t>(s_tokens.size()); }

const char* CommandLine_Token(int32_t index)
{
    // An index out of range gives an empty string, so callers can use the result without a null
    // check.
    if (index < 0 || index >= CommandLine_TokenCount()) return "";
    return s_tokens[static_cast<size_t>(index)].c_str();
}

const char* CommandLine_TokenBuffer() { return s_tokenBuffer; }

size_t CommandLine_NextToken(size_t position, const char* line)
{
    // Cleared first, so that at the end of the line the caller reads an empty word and not the
    // previous one. The return value is where the next call has to start. For the line -game "my
    // game.win" -debug, a call at 0 yields -game and returns 5; a call at 5 yields my game.win and
    // returns 19.
    s_tokenBuffer[0] = '\0';
    if (!line || line[position] == '\0') return position;
    while (line[position] != '\0' && IsArgumentBlank(line[position])) ++position;
    if (line[position] == '\0') return position;

    size_t length = 0;
    bool quoted = false;
    for (char c = line[position]; c != '\0'; c = line[++position]) {
        // A quote switches quoting wherever it stands and is itself dropped, so a"b c"d becomes
        // the single word ab cd. There is no escape for a literal quote.
        if (c == '"') {
            quoted = !quoted;
            continue;
        }
        if (!quoted && IsArgumentBlank(c)) break;
        // Bytes beyond the limit are read but not stored, so an overlong word is cut and its tail
        // does not turn up as a word of its own. The terminator below needs kMaxTokenBytes to be
        // smaller than kTokenBufferSize.
        if (length < static_cast<size_t>(kMaxTokenBytes)) s_tokenBuffer[length++] = c;
    }
    s_tokenBuffer[length] = '\0';
    // A quoted empty word, "", is stored too and counts as a word.
    if (CommandLine_TokenCount() < kMaxTokens) s_tokens.emplace_back(s_tokenBuffer, length);
    return position;
}

int32_t CommandLine_Number(const char* text)
{
    if (!text) return 0;
    while (*text == ' ' || *text == '\t') ++text;
    bool negative = false;
    // The sign is stepped over in either case, but only '-' makes the number negative.
    if (*text == '-' || *text == '+') negative = *text++ == '-';
    int64_t value = 0;
    // Reading stops at the first character that is not a digit: "12ms" gives 12, and text without
    // leading digits gives 0.
    for (; *text >= '0' && *text <= '9'; ++text) {
        value = value * 10 + (*text - '0');
        // Holding the value at 2147483648 keeps the 64-bit sum from overflowing however many
        // digits follow. It is one above INT32_MAX so that "-2147483648" still comes out as
        // INT32_MIN, while the positive number is clamped to INT32_MAX.
        if (value > INT32_MAX) value = int64_t(INT32_MAX) + 1;  // clamped below
    }
    if (negative) value = -value;
    if (value > INT32_MAX) value = INT32_MAX;
    if (value < INT32_MIN) value = INT32_MIN;
    return static_cast<int32_t>(value);
}

void ParseCommandLine(const char* line)
{
    // These defaults are set again on each call, even for a null line. The other options, such as
    // the file and folder names, keep their values from an earlier parse until CommandLine_Reset.
    g_CommandLine.debugMode = false;
    g_CommandLine.extensionsOff = false;
    g_CommandLine.recordInput = false;
    g_CommandLine.playbackInput = false;
    g_CommandLine.newInterpreter = true;
    CodeExecutionEnabled = true;
    g_CommandLine.audioOn = true;
    g_CommandLine.inAWindow = false;
    DebugOverlayFlags = 0;
    if (!line) return;
    s_tokens.clear();

    size_t position = 0;
    // Ends because each call from a character other than the terminator moves on by at least one.
    // Trailing blanks yield one empty word, which matches no option.
    while (line[position] != '\0') {
        position = CommandLine_NextToken(position, line);
        // Copied because fetching the option's argument overwrites the buffer.
        std::string token = s_tokenBuffer;
        for (const OptionRow& option : kOptions) {
            if (token != option.name) continue;
            std::string text;
            int32_t number = 0;
            if (option.arg != Arg::None) {
                // The next word is taken as it stands, even if it looks like an option: after
                // "-game -debug" the file name is -debug and debug mode is not switched on. At the
                // end of the line the text is empty and the option is still applied.
                position = CommandLine_NextToken(position, line);
                text = s_tokenBuffer;
            }
            if (option.arg == Arg::TextThenNumber) {
                position = CommandLine_NextToken(position, line);
                number = CommandLine_Number(s_tokenBuffer);
            }
            option.apply(text.c_str(), number);
            break;
        }
    }
}

std::string CommandLine_Join(int argc, const char* const* argv)
{
    std::string line;
    for (int i = 0; i < argc; ++i) {
        if (i > 0) line.push_back(' ');
        std::string arg;
        // An empty argument has to be written as "" or it would vanish between two blanks and
        // shift the words after it.
        bool needsQuotes = argv[i][0] == '\0';
        for (const char* p = argv[i]; *p; ++p) {
            // Quotes inside an argument are left out because NextToken would take them as quoting
            // and could join or split words. The arguments korvelt, -game and my game.win give
            // korvelt -game "my game.win".
            if (*p == '"') continue;
            if (IsArgumentBlank(*p)) needsQuotes = true;
            arg.push_back(*p);
        }
        if (needsQuotes) line += '"' + arg + '"';
        else line += arg;
    }
    return line;
}

std::string CommandLine_Usage()
{
    std::string text =
        "Usage: korvelt [-game <file>] [option ...]\n"
        "Plays a game data file: the one -game names, else data.win beside the program.\n"
        "Options (compared whole and case-sensitively; other words are ignored):\n";
    auto left = [](const char* name, const char* arguments) {
        return *arguments ? std::string(name) + ' ' + arguments : std::string(name);
    };
    size_t width = 0;
    // The width of the widest left column, measured before any row is written so that all help
    // texts start in the same column.
    for (const OptionRow& option : kOptions) width = std::max(width, left(option.name, option.argumentNames).size());
    auto line = [&](const std::string& head, const char* help) {
        // The inner min keeps the unsigned subtraction from wrapping if a head is wider than the
        // measured width, which the two rows added by hand are not part of. With a width of 29,
        // "-ext" is followed by 27 blanks.
        text += "  " + head + std::string(width - std::min(width, head.size()) + 2, ' ') + help + '\n';
    };
    for (const OptionRow& option : kOptions) line(left(option.name, option.argumentNames), option.help);
    // Listed for the reader only: neither this row nor the next is in kOptions, so
    // ParseCommandLine does not act on them.
    line("--help, -h", "this text");
    line("--version", "the program's version");
    return text;
}

void CommandLine_Reset()
{
    // Restores this module's own state only. Globals that options wrote elsewhere, such as
    // HeadlessMode or ErrorBoxesEnabled, keep their values.
    g_CommandLine = CommandLineOptions{};
    s_tokens.clear();
    s_tokenBuffer[0] = '\0';
}
