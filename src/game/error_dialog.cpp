#include "game/error_dialog.h"

#include <cstdio>

#include "debug/debugger_link.h"
#include "game/builtins_debug.h"
#include "game/entry.h"
#include "platform/clipboard.h"
#include "platform/dialogs.h"
#include "platform/termination.h"
#include "platform/thread.h"

namespace {

ErrorDialogState s_state;

constexpr uint32_t kSettleMilliseconds = 100;

}  // namespace

ErrorDialogState& ErrorDialog_GetState() { return s_state; }

void ErrorDialog_CreateState() { s_state = ErrorDialogState{}; }

int32_t ErrorDialog_Proc(ErrorDialogSession& session, int32_t button)
{
    switch (button) {
    case kErrorDialogAbort:
        session.ended = true;
        session.endCode = 1;
        return 1;
    case kErrorDialogIgnore:
        session.ended = true;
        session.endCode = 0;
        return 1;
    case kErrorDialogCopy:
        if (!session.state->text) return 0;
        Clipboard_SetText(session.state->text);
        return 1;
    case kErrorDialogClear:
        session.state->text = nullptr;
        session.shownText = " ";
        return 1;
    default: return 0;
    }
}

int32_t ErrorDialog_Show(const ErrorDialogRecord& record)
{
    // A breakpoint with no debugger to catch it would end the process.
    if (BreakOnErrorFlag && Platform_DebuggerAttached()) Platform_DebugBreak();
    Platform_Sleep(kSettleMilliseconds);
    ProcessMessages();
    Platform_Sleep(kSettleMilliseconds);
    ProcessMessages();

    s_state.text = record.text;
    s_state.canIgnore = record.canIgnore;
    ErrorDialogSession session{&s_state, record.text ? record.text : ""};
    static constexpr DialogButton kAll[] = {
        {kErrorDialogCopy, "Copy"}, {kErrorDialogClear, "Clear"}, {kErrorDialogAbort, "Abort"},
        {kErrorDialogIgnore, "Ignore"}};
    const int32_t count = s_state.canIgnore ? 4 : 3;
    while (!session.ended) {
        // Asked to end while the error shows: the report ends the process
        // anyway, with no game-end path to run.
        if (Termination_Signal() != 0) Termination_EndNow(Termination_ExitCode());
        // While the box blocks the main thread a connected debugger is served
        // by its own thread.
        const bool serve = Debug_IsConnected();
        if (serve) Debug_StartThread();
        const int32_t pressed = Platform_AskButtons("Code Error", session.shownText, kAll, count, kErrorDialogClose);
        if (serve) Debug_StopThread();
        if (pressed == kDialogFailed) {
            std::fputs(record.text ? record.text : "", stderr);
            std::fputc('\n', stderr);
            std::fflush(stderr);
            return kErrorDialogFailed;
        }
        ErrorDialog_Proc(session, pressed);
    }
    return session.endCode;
}
