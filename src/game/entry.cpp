#include "game/entry.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <system_error>
#include <thread>
#include <vector>

#include "core/console.h"
#include "core/timing.h"
#include "data/file_sandbox.h"
#include "game/char_buffer.h"
#include "game/command_line.h"
#include "game/game_start.h"
#include "game/main_loop.h"
#include "game/main_window.h"
#include "game/run_state.h"
#include "game/runtime_services.h"
#include "game/startup.h"
#include "input/io_state.h"
#include "platform/crash_handler.h"
#include "platform/event_script.h"
#include "platform/files.h"
#include "platform/library_messages.h"
#include "platform/scheduler.h"
#include "platform/termination.h"
#include "vm/error_report.h"
#include "vm/interpreter.h"
#include "vm/unhandled_exception.h"

int32_t ExitCode = 0;

namespace {

std::thread::id s_mainThread;
std::string s_commandLine;
std::string s_firstCommandLine;  // unchanged for the life of the process
std::string s_exePath;
bool s_restart = false;
bool s_endProcess = false;

// Requests to end that the frame loop does not come back to serve.
constexpr int64_t kStuckPumpMicroseconds = 100000;
constexpr int64_t kRequestGraceMicroseconds = 1000000;
int64_t s_lastPump = 0;
int64_t s_lastWindowLook = 0;
int64_t s_requestSeenAt = 0;

constexpr size_t kRelaunchLineSize = 4096;

namespace fs = std::filesystem;

// True when the path exists and is a symbolic link.
bool IsLink(const std::string& path)
{
    std::error_code error;
    return fs::is_symlink(fs::symlink_status(path, error));
}

// The moved path of a name holding '@', or empty when the name is skipped.
std::string AtSignTarget(const std::string& folder, const std::string& name)
{
    std::string built;
    size_t start = 0;
    for (;;) {
        size_t at = name.find('@', start);
        std::string part = name.substr(start, at == std::string::npos ? std::string::npos : at - start);
        if (part.empty() || part == "." || part == "..") return {};
        built += part;
        if (at == std::string::npos) return built;
        std::string sub = folder + "/" + built;
        if (IsLink(sub)) return {};
        if (!Platform_MakeDirectory(sub.c_str())) return {};
        built += '/';
        start = at + 1;
    }
}

std::string DefaultGameFilePath()
{
    std::string path = GetExePath();
    size_t cut = path.find_last_of('/');
    return (cut == std::string::npos ? std::string() : path.substr(0, cut + 1)) + "data.win";
}

void DefaultGameFile()
{
    if (Entry_HasDefaultGameFile()) RunState_SetGameFilePath(DefaultGameFilePath().c_str());
}

// The libraries' own messages (a missing sound card, SDL's log) are for
// whoever debugs the game: on the debug console with "-debug" (or the
// "Debug" key) or "-networkdebug", else dropped.
void LibraryLine(const char* line)
{
    if (g_CommandLine.debugMode || g_CommandLine.networkDebug) DebugConsole->Output("%s", line);
}

// A signal asking the program to end is served as the window's close button
// is: the main loop ends and the game-end path runs.
void PumpMessages()
{
    if (std::this_thread::get_id() != s_mainThread) return;
    s_lastPump = Timing_Microseconds();
    if (!MainWindow_PumpMessages() || Termination_Signal() != 0) {
        GameRunning = false;
        QuitRequested = true;
    }
}

// Every 4,096 branches of script code: a script that never returns to the
// frame loop still hears the request to end (a signal, or the window's close
// button once the loop has not pumped for a while). A request the loop does
// not serve within a second ends the process from here: with exit code 128 +
// the signal, or the game's exit code for a closed window. The game-end path
// cannot run: the game's code is still inside that script.
void WatchLongRun()
{
    if (std::this_thread::get_id() != s_mainThread) return;
    const int64_t now = Timing_Microseconds();
    if (s_requestSeenAt == 0) {
        bool asked = Termination_Signal() != 0;
        const bool stuck = now - s_lastPump >= kStuckPumpMicroseconds;
        if (!asked && stuck && now - s_lastWindowLook >= kStuckPumpMicroseconds) {
            s_lastWindowLook = now;
            asked = MainWindow_QuitPending();
        }
        if (asked) s_requestSeenAt = now;
        return;
    }
    if (now - s_requestSeenAt >= kRequestGraceMicroseconds) Termination_EndNow(Entry_QuitExitCode());
}

// One run. False when the process must end at once with the exit code.
bool RunOnce()
{
    s_restart = false;
    DefaultGameFile();
    ParseCommandLine(s_commandLine.c_str());
    if (g_CommandLine.minidump || g_CommandLine.fullMinidump || g_CommandLine.headless)
        CrashHandler_Install(HeadlessExceptionFilter);
    if (GameFilePath) {
        std::string full = File_FullPath(GameFilePath);
        RunState_SetGameFilePath(full.c_str());
    }

    if (!InitRuntime()) {
        // The report of the exception that failed it has already ended the
        // process with its own code; should it come back, the run ends at
        // once with 0 before any window exists.
        ExitCode = 0;
        return false;
    }
    SetSchedulerResolution(Scheduler_GetCaps().minimumPeriod);
    StartUp();
    MainWindow_SetFocus();

    if (!g_CommandLine.headless && !s_endProcess) {
        // The frame's sleep does not pump: this is the frame's one pump, so
        // what arrives during a frame or its sleep reaches the next frame.
        while (GameRunning) {
            IO_CopyInputBlock();
            MainLoop_Frame();
            EventScript_FrameEnded();
            PumpMessages();
        }
    }
    if (!GameRunning && !s_endProcess) EndGame();

    CloseInputAndProfiler();
    MainWindow_PostQuit();
    ShutdownGame();
    if (!s_endProcess) RelaunchGame();
    RunState_Free();
    return true;
}

}  // namespace

int Game_Main(int argc, const char* const* argv)
{
    Termination_Install();
    Runtime_InstallServices();
    LibraryMessages_Route(LibraryLine);
    ExitCode = 0;
    s_endProcess = false;
    s_mainThread = std::this_thread::get_id();
    Timing_SetMessagePump(ProcessMessages);
    VMPumpMessagesHook = WatchLongRun;
    s_commandLine = CommandLine_Join(argc, argv);
    s_firstCommandLine = s_commandLine;
    MoveAtSignFiles(".");

    bool carryOn = true;
    do {
        carryOn = RunOnce();
    } while (carryOn && s_restart);

    Scheduler_Release();
    return ExitCode;
}

bool Entry_HasDefaultGameFile()
{
    FILE* file = std::fopen(DefaultGameFilePath().c_str(), "rb");
    if (!file) return false;
    std::fclose(file);
    return true;
}

void ProcessMessages() { PumpMessages(); }

const char* GetExePath()
{
    if (s_exePath.empty()) {
        std::error_code error;
        s_exePath = fs::read_symlink("/proc/self/exe", error).string();
    }
    return s_exePath.c_str();
}

void MainWindow_PostQuit() { MainWindow_PostQuitMessage(); }

void Entry_EndProcess(int32_t exitCode)
{
    ExitCode = exitCode;
    s_endProcess = true;
    GameRunning = false;
}

int32_t Entry_QuitExitCode() { return Termination_Signal() != 0 ? Termination_ExitCode() : ExitCode; }

const char* Entry_CommandLine() { return s_commandLine.c_str(); }

void Entry_SetCommandLine(const char* line) { s_commandLine = line ? line : ""; }

bool Entry_RestartRequested() { return s_restart; }

void RelaunchGame()
{
    if (!g_CommandLine.hasExitGame) return;
    GameAborting = false;
    char line[kRelaunchLineSize];
    std::snprintf(line, sizeof line, "-game \"%s\"", g_CommandLine.exitGame.c_str());
    s_commandLine = line;
    s_restart = true;
    g_CommandLine.exitGame.clear();
    g_CommandLine.hasExitGame = false;
    // The next game's header decides its save folder again.
    SavePrePend_Forget();
    FileSandbox_Reset();
}

int MoveAtSignFiles(const char* folder)
{
    // The names are taken first: moving files while walking would change
    // the folder being walked.
    std::vector<std::string> names;
    std::error_code error;
    for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        std::string name = it->path().filename().string();
        if (name.empty() || name[0] == '.' || name.find('@') == std::string::npos) continue;
        names.push_back(name);
    }

    int moved = 0;
    for (const std::string& name : names) {
        std::string from = std::string(folder) + "/" + name;
        // Only regular, writable files: folders, links, devices and
        // read-only files stay where they are.
        fs::file_status status = fs::symlink_status(from, error);
        if (error || !fs::is_regular_file(status) ||
            (status.permissions() & fs::perms::owner_write) == fs::perms::none)
            continue;
        std::string target = AtSignTarget(folder, name);
        if (target.empty()) continue;
        if (Platform_Rename(from.c_str(), (std::string(folder) + "/" + target).c_str()) == 0) ++moved;
    }
    return moved;
}

std::string CreateMiniDump(int code, void* address)
{
    std::string id = CrashReport_NewId();
    Log_Printf("CreateMiniDump called...\n");
    Log_Printf("minidump - %s\n", id.c_str());
    std::string folder = g_CommandLine.hasMinidumpDir ? g_CommandLine.minidumpDir : GetSavePrePend();
    if (folder.empty()) folder = ".";
    std::string path = CrashReport_Path(folder, id);

    CharBuffer text;
    CharBuffer_AppendFormat(&text, "Exception happened code=%08x address=%p\n", static_cast<unsigned>(code), address);
    CharBuffer_AppendFormat(&text, "Game: %s\n", GameFilePath ? GameFilePath : "");
    CharBuffer_AppendFormat(&text, "Script call stack:\n");
    for (const std::string& frame : Script_CallStackTexts()) CharBuffer_AppendFormat(&text, "%s\n", frame.c_str());
    bool written = CrashReport_Write(path, text.text, g_CommandLine.fullMinidump);
    CharBuffer_Free(&text);
    if (!written) {
        Log_Printf("CreateFile %s failed. Error: %u \n", path.c_str(), static_cast<unsigned>(errno));
        return {};
    }
    Log_Printf("Minidump created.\n");
    Log_Printf("Minidump filepath is %s.\n", path.c_str());
    return path;
}

void HeadlessExceptionFilter(int code, void* address)
{
    Log_Printf("\n");
    Log_Printf("Exception detected during headless!\n");
    Log_Printf("ZSL stack frame is!\n");
    for (const std::string& frame : Script_CallStackTexts()) Log_Printf("%s\n", frame.c_str());
    if (const char* name = Script_CurrentFunctionName(); name && *name) {
        Log_Printf("Failing function is\n");
        Log_Printf("%s\n", name);
    }
    if (g_CommandLine.minidump || g_CommandLine.fullMinidump || g_CommandLine.headless) CreateMiniDump(code, address);
    // A signal handler cannot unwind into the runtime's error path: the text
    // is printed and the process ends with exit code 1.
    Log_Printf("Exception happened code=%08x address=%p\n", static_cast<unsigned>(code), address);
}
