// Minimal: what start-up, the crash handler and shutdown ask of the script
// engine beyond what is built (script preparation, breakpoints,
// the error reporter's switches and its unhandled-exception path).
#pragma once

#include <string>
#include <vector>

class QvZSLException;

// "-noerrors" and "-headless" clear it: runtime errors are not shown in the
// error dialog.
extern bool ErrorBoxesEnabled;
// The error reporter has already shown an error in this run.
extern bool ErrorAlreadyShown;

// Minimal: true, there are no scripts or global initialisers to run.
bool Script_Prepare();
void Script_Free();
void VM_ClearBreakpoints();
// Clears the per-global-variable flag bytes.
void Variables_ClearGlobalFlags();

// Minimal: the framed report and the game's handler are not built; the
// message goes to DebugConsole and the game stops running.
void HandleUnhandledException(const QvZSLException& exception);

// The script call stack as debug_get_callstack builds it (one text per frame)
// and the name of the function the interpreter runs. Minimal: empty, no
// script frames are recorded yet.
std::vector<std::string> Script_CallStackTexts();
const char* Script_CurrentFunctionName();
