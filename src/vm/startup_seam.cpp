#include "vm/startup_seam.h"

#include "core/console.h"
#include "core/value.h"
#include "game/run_state.h"
#include "vm/runtime_error.h"

bool ErrorBoxesEnabled = true;
bool ErrorAlreadyShown = false;

bool Script_Prepare() { return true; }
void Script_Free() {}
void VM_ClearBreakpoints() {}
void Variables_ClearGlobalFlags() {}

void HandleUnhandledException(const QvZSLException& exception)
{
    const RValue& value = exception.Value();
    const char* text = "unhandled exception";
    if (value.Kind() == VALUE_STRING && value.str && value.str->text) text = value.str->text;
    DebugConsole->Output("%s\n", text);
    GameRunning = false;
}

std::vector<std::string> Script_CallStackTexts() { return {}; }
const char* Script_CurrentFunctionName() { return nullptr; }
