// Ending the program when it is asked to: SIGINT (Ctrl+C in a terminal) and
// SIGTERM (a service stop, a launcher, `kill`).
//
// The handler only records the request. The main thread's message pump sees
// it as it sees the window's close button, and the game ends through its
// game-end path. Where the main thread cannot come back to the pump the
// process ends at once with exit code 128 + the signal, as a process killed
// by the signal would:
//   - while a blocking system dialog is open (a message box: SDL shows it in
//     a process of its own, which is ended first; see TerminationBlocking);
//   - when a second request comes half a second or more after the first (a
//     second Ctrl+C); one sent twice at once is one;
//   - when code that never returns (a script's endless loop) finds the
//     request pending for too long (the interpreter's branch check calls
//     Termination_EndNow).
// The handler takes SIGINT and SIGTERM from SDL, whose own handler would only
// queue a quit event that a busy main thread never reads.
#pragma once

#include <cstdint>

// Installs the handler (once per process; before SDL's events start).
void Termination_Install();
// The first signal asked for, 0 while none was.
int Termination_Signal();
// 128 + that signal (0 while none was).
int32_t Termination_ExitCode();
// Ends the process now with the code: the child processes of the main thread
// (a message box's) are ended, the standard streams flushed, and no
// destructor or exit handler runs.
[[noreturn]] void Termination_EndNow(int32_t exitCode);

// Brackets a call that blocks the main thread in a system dialog. While one is
// open a request ends the process at once; a request already pending when it
// opens ends the process before the dialog shows.
class TerminationBlocking {
public:
    TerminationBlocking();
    ~TerminationBlocking();
    TerminationBlocking(const TerminationBlocking&) = delete;
    TerminationBlocking& operator=(const TerminationBlocking&) = delete;
};

// Test hook: forgets a request (the handler stays).
void Termination_Reset();
