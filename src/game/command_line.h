// The command line: its tokenizer, the token list that parameter_count and
// parameter_string read, and the start-up options.
//
// Tokens are blank-separated words; '"' toggles quoting (blanks inside quotes
// belong to the token) and is never copied. Options compare case-sensitively
// and whole; unknown tokens are ignored; an option that expects an argument
// at the end of the line gets an empty text (or 0).
//
// Limits: the list keeps the first kMaxTokens tokens (later ones are still
// parsed as options) and a token keeps its first kMaxTokenBytes bytes.
//
// Effects on other subsystems are written at parse time where the owner's
// switch exists (consoles, sleep margin, interpreter, collector); the rest
// live in g_CommandLine for their owners to read.
#pragma once

#include <cstdint>
#include <string>

inline constexpr int32_t kMaxTokens = 100;
inline constexpr int32_t kTokenBufferSize = 4096;
inline constexpr int32_t kMaxTokenBytes = kTokenBufferSize - 1;

struct CommandLineOptions {
    // Reset at the start of every parse.
    bool debugMode = false;          // "-debug" (or the "Debug" key)
    bool extensionsOff = false;      // "-ext"
    bool recordInput = false;        // "-record"
    bool playbackInput = false;      // "-playback"
    bool newInterpreter = true;      // cleared by "-oldexec"
    bool audioOn = true;             // cleared by "-noaudio"
    bool inAWindow = false;          // "-inawindow"

    // Kept from run to run unless the line sets them again.
    bool routeRigidBodyAsserts = false;  // with debug mode
    bool vmTrace = false;
    bool noErrors = false;
    bool minidump = false;
    bool fullMinidump = false;
    bool steam = false;
    bool software = false;
    bool intel = false;
    bool networkDebug = false;
    bool vanillaGfx = false;
    bool headless = false;
    bool sleepMarginGiven = false;
    bool multiVb = false;            // "-multivb" or "-novb"
    bool compressTextures = false;
    bool manualVsync = false;
    bool noDirectInput = false;
    bool runTest = false;
    std::string minidumpDir;   bool hasMinidumpDir = false;
    std::string exitGame;      bool hasExitGame = false;
    std::string dir;           bool hasDir = false;
    std::string qvDebugPath;   bool hasQvDebugPath = false;
    std::string inputFile;     // "-record" / "-playback": the file named last
    std::string profileDumpFile; bool hasProfileDump = false;
    int32_t profileDumpSeconds = 0;
};

extern CommandLineOptions g_CommandLine;

// The parsed tokens, program name first.
int32_t CommandLine_TokenCount();
// Empty outside 0..count-1.
const char* CommandLine_Token(int32_t index);

// The token buffer (the token being parsed).
const char* CommandLine_TokenBuffer();

// Copies the next token of the line into the token buffer, appends it to the
// token list and gives the position after it.
size_t CommandLine_NextToken(size_t position, const char* line);

// Parses the whole line (UTF-8; null resets and stops).
void ParseCommandLine(const char* line);

// Decimal integer: leading blanks skipped, reading stops at the first other
// character, 0 for text that is no number.
int32_t CommandLine_Number(const char* text);

// Builds the one-line form of an argument vector that ParseCommandLine reads:
// arguments holding blanks or control characters are put in double quotes.
// A '"' inside an argument cannot be written in this form and is dropped.
std::string CommandLine_Join(int argc, const char* const* argv);

// The usage text: one line per option, in the order they are compared,
// then --help and --version (which the program's entry answers itself).
std::string CommandLine_Usage();

// Back to the start values, token list emptied (tests and process start).
void CommandLine_Reset();
