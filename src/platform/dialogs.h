// Messages and questions that must reach the player.
//
// A box is shown as an SDL message box when a window system is present (SDL
// video is up on a driver with one; not "offscreen" or "dummy"); otherwise
// nothing is shown and the text goes to standard error, so no headless run
// ever waits. While a scripted answerer is installed (tests) no box is shown
// at all: each box is recorded and answered from the script.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Shows a top-most message box with an OK button and gives its result (1 for
// OK). Without a window system the text goes to standard error.
int Platform_ShowMessage(const char* utf8Text);

struct DialogButton {
    int32_t id;
    const char* label;
};
// The failure answer: no box could be shown.
inline constexpr int32_t kDialogFailed = -1;
// Shows a modal box with the buttons (left to right) and gives the id of the
// one pressed, closeId when the box was closed without one (Escape, the close
// button), kDialogFailed when no box can be shown.
int32_t Platform_AskButtons(const char* caption, const char* utf8Text, const DialogButton* buttons, int32_t count,
                            int32_t closeId);
// True when a box would be shown (a window system or a script is present).
bool Dialogs_CanShow();

// A box as the scripted answerer saw it.
struct ShownDialog {
    std::string caption;
    std::string text;
    std::vector<std::string> buttons;
};
// Installs the answerer: each box takes the next answer (a button id or the
// close id), kDialogFailed once they run out.
void Dialogs_ScriptAnswers(std::vector<int32_t> answers);
void Dialogs_StopScript();
const std::vector<ShownDialog>& Dialogs_ScriptedShown();

// A native debugger is tracing the process.
bool Platform_DebuggerAttached();
// Stops in the attached debugger.
void Platform_DebugBreak();
