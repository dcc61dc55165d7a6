// The process entry and the restart loop.
//
// A process moves the files whose names encode a sub-folder, then runs the
// engine one or more times: each run takes "data.win" beside the program as
// the default game file, parses the command line, initialises, starts,
// drives the main loop, and shuts every subsystem down again. A run started
// with "-exit <file>" is followed by a run of that file (the command line
// becomes -game "<file>"). The exit code is the process's result.
#pragma once

#include <cstdint>
#include <string>

// 0 at entry; game_end and the unhandled-exception path store into it.
extern int32_t ExitCode;

// The process entry: the arguments as main received them (UTF-8).
int Game_Main(int argc, const char* const* argv);

// "data.win" beside the program opens for reading (the default game file).
bool Entry_HasDefaultGameFile();

// Pumps the main thread's pending window messages; from any other thread it
// returns at once. WM_QUIT stops the game and marks the quit request.
void ProcessMessages();
// The program's full path, computed once.
const char* GetExePath();
// Posts WM_QUIT to the main window.
void MainWindow_PostQuit();
// Ends the process after this run with the code: no further frames, no
// restart.
void Entry_EndProcess(int32_t exitCode);
// The exit code of a run that ends on a request to end that its game-end path
// cannot serve: 128 + the signal that asked, else ExitCode (the close button).
int32_t Entry_QuitExitCode();

// The kept command line (UTF-8).
const char* Entry_CommandLine();
void Entry_SetCommandLine(const char* line);
// End of a run: with "-exit" naming a file, prepares the next run of it.
void RelaunchGame();
bool Entry_RestartRequested();

// Moves every visible, writable file of the folder whose name holds '@' into
// the sub-folders the name spells ('@' read as a separator), creating them.
// Names that would leave the folder (an empty, "." or ".." part) or pass
// through a symbolic link are skipped. Gives the number of files moved.
int MoveAtSignFiles(const char* folder);

// The crash filter the entry installs with "-minidump", "-fullminidump" or
// "-headless": prints the script state and writes a crash report.
void HeadlessExceptionFilter(int code, void* address);
// Writes one crash report (in place of a memory dump); gives its path, empty
// on failure.
std::string CreateMiniDump(int code, void* address);
