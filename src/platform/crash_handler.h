// Crash handling: the fatal-signal handler and the text crash report that
// stands in for a memory dump on this system.
//
// The handler runs on its own stack (so a stack overflow is reported too),
// calls the filter the program installed, then ends the process with exit
// code 1. The filter runs in signal context on a broken process: it may only
// print and write the report, never return into the faulting code.
#pragma once

#include <string>

// code: the signal number; address: the faulting address (null when the
// signal has none).
using CrashFilter = void (*)(int code, void* address);

// Installs the filter for SIGSEGV, SIGBUS, SIGFPE, SIGILL and SIGABRT.
// Installing again replaces the filter.
void CrashHandler_Install(CrashFilter filter);
bool CrashHandler_Installed();

// A new random identifier in the 8-4-4-4-12 hexadecimal form.
std::string CrashReport_NewId();
// "<folder><id>.txt" when the folder already ends with '/' or '\', else
// "<folder>/<id>.txt".
std::string CrashReport_Path(const std::string& folder, const std::string& id);
// Writes the report: the given text, the native stack of the calling thread
// and, when full, the process's memory map. The folder is created first.
// False when the file cannot be created.
bool CrashReport_Write(const std::string& path, const std::string& text, bool full);
