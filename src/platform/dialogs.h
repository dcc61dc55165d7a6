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
// one pressed, closeId when the box was closed with the window's close
// button, kDialogFailed when no box can be shown or the game was asked to
// quit while it was open. Where a drawn window can open the box is a report
// form (the text scrolls, the window fits the screen); otherwise an SDL
// message box, which Escape also closes.
int32_t Platform_AskButtons(const char* caption, const char* utf8Text, const DialogButton* buttons, int32_t count,
                            int32_t closeId);
// True when a box would be shown (a window system or a script is present).
bool Dialogs_CanShow();
// SDL video runs on a driver a player can see.
bool Dialogs_HasWindowSystem();

// ---- forms with texts ------------------------------------------------------
//
// The script's own dialogs: an input query, a Yes/No question, a message, a
// login and the open and save file dialogs. A modal question or message is an
// SDL message box; the other forms, and every queued form, show in the drawn
// window, so without it (or the scripted answerer) they cannot be shown (the
// failure answer). A report (the boxes of Platform_AskButtons: the error
// report and its buttons) shows a text of any length in a scrolling box, in a
// window that fits the screen.

enum class DialogForm : int32_t {
    InputQuery = 0, Question = 1, Message = 2, Login = 3, OpenFile = 4, SaveFile = 5, Report = 6
};

// What a form shows. Texts are UTF-8.
struct DialogContent {
    DialogForm form = DialogForm::Message;
    std::string caption;
    std::string prompt;    // the prompt or message; the file dialog's title
    std::string text;      // the edit's first text: default, user name, folder and file name
    std::string password;  // the login's password edit
    std::string filter;    // file dialogs: description|pattern|description|pattern...
    std::string defaultExtension;  // save: added to a chosen name without one
    // Report: its buttons, left to right (the reply's button is the id of the
    // one pressed), the id the window's close button answers, and the
    // largest size the window's client area may take (0: no limit).
    std::vector<DialogButton> buttons;
    int32_t closeId = 0;
    int32_t maxWidth = 0, maxHeight = 0;
};

// The player's answer: button 1 for OK or Yes, 0 for Cancel, No or a closed
// box, kDialogFailed when nothing could be shown.
struct DialogReply {
    int32_t button = kDialogFailed;
    std::string text;      // the edit's text, the user name or the chosen path
    std::string password;
};

// Shows the form and waits for the answer.
DialogReply Dialogs_RunModal(const DialogContent& content);

// Queued forms: one at a time stays open while the main loop runs; its answer
// goes to the handler from a later Dialogs_PumpQueued. False (and nothing
// open) when it cannot be shown, or while another is open.
using DialogReplyHandler = void (*)(int32_t token, const DialogReply& reply);
bool Dialogs_OpenQueued(const DialogContent& content, int32_t token, DialogReplyHandler handler);
// Run by the window's event drain: answers the open form when it has one.
void Dialogs_PumpQueued();
bool Dialogs_QueuedIsOpen();
// Closes the open form without an answer (shutdown, tests).
void Dialogs_CloseQueued();

// The path a file dialog gives for a typed name: relative to the dialog's
// folder (the current one when it names none), with the default extension
// added on save to a name without one.
std::string Dialogs_CompletePath(const DialogContent& content, const std::string& typed);

// ---- the drawn window (test tooling) ----------------------------------------
//
// The input query, login and file forms, and the queued question and
// message, show in a drawn window of their own where a window system is
// present.

// Lets the drawn window open under the offscreen driver too (tests drive it
// with synthetic events). A non-empty environment variable
// "KORVELT_TEST_DIALOG_WINDOW" allows it for the whole run (end-to-end games).
void Dialogs_AllowOffscreenWindow(bool on);
// The SDL window id of the open queued form's drawn window, 0 when none: the
// event script addresses its events to it, as a player's input goes to the
// dialog in front.
uint32_t Dialogs_QueuedWindowId();
// Called with the SDL window id each time a drawn window opens (modal or
// queued), before it waits for the player.
using DialogWindowObserver = void (*)(uint32_t windowId);
void Dialogs_SetWindowObserver(DialogWindowObserver observer);
// The pixels of the drawn window last shown and still open (0xAARRGGBB, rows
// top first); false when none is open.
bool Dialogs_DrawnImage(int32_t* width, int32_t* height, std::vector<uint32_t>* pixels);

// ---- the scripted answerer --------------------------------------------------

// A box as the scripted answerer saw it.
struct ShownDialog {
    std::string caption;
    std::string text;
    std::vector<std::string> buttons;
    DialogForm form = DialogForm::Message;
    std::string fill;      // the first edit's text when shown
    std::string password;  // the login's password edit
    std::string filter;
    std::string defaultExtension;
};
// Installs the answerer: each box takes the next answer (a button id or the
// close id), kDialogFailed once they run out.
void Dialogs_ScriptAnswers(std::vector<int32_t> answers);
// The same with texts: each form takes the next reply.
void Dialogs_ScriptReplies(std::vector<DialogReply> replies);
// Parses a script of replies, one a line, and installs it; gives the number
// of malformed lines (reported on standard error and skipped):
//   ok [TEXT]        OK or Yes; TEXT is the edit's text or the chosen path
//   yes | no | cancel
//   login NAME PASSWORD   NAME runs to the first space (two spaces: empty)
//   button N         a message box's button id
// Blank lines and lines starting with '#' are skipped.
int32_t Dialogs_ParseScript(const std::string& text);
// Test tooling: installs the script of the file named by the environment
// variable "KORVELT_TEST_DIALOGS", once per process; nothing without it.
void Dialogs_LoadScriptFromEnvironment();
void Dialogs_StopScript();
bool Dialogs_ScriptActive();
// The next scripted reply (kDialogFailed once they run out), recording what
// was shown.
DialogReply Dialogs_ScriptedReply(ShownDialog shown);
// The two halves: recording a box shown, taking the next reply (false when
// none is left).
void Dialogs_ScriptRecord(ShownDialog shown);
bool Dialogs_ScriptTake(DialogReply* reply);
const std::vector<ShownDialog>& Dialogs_ScriptedShown();

// A native debugger is tracing the process.
bool Platform_DebuggerAttached();
// Stops in the attached debugger.
void Platform_DebugBreak();
