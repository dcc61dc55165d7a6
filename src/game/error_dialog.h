// The "Code Error" box in which a runtime error is shown to the player; the
// answer decides whether the game aborts or goes on.
#pragma once

#include <cstdint>

struct ErrorDialogState {
    const char* text = nullptr;  // not owned (the error report owns it); null after "Clear"
    bool canIgnore = false;      // the "Ignore" button is offered
};
// The one state of the process (made empty at start-up).
ErrorDialogState& ErrorDialog_GetState();
void ErrorDialog_CreateState();

// What the error report hands over: the framed text and whether it may be
// ignored.
struct ErrorDialogRecord {
    const char* text;
    bool canIgnore;
};

// Button ids of the box.
inline constexpr int32_t kErrorDialogClose = 2;  // Escape or the close button
inline constexpr int32_t kErrorDialogAbort = 3;
inline constexpr int32_t kErrorDialogIgnore = 4;
inline constexpr int32_t kErrorDialogCopy = 1063;
inline constexpr int32_t kErrorDialogClear = 1064;
// The end code of a box that cannot be shown (the caller goes on).
inline constexpr int32_t kErrorDialogFailed = -1;

// The box while it is open: the state, the text it shows and, once it has
// ended, its end code.
struct ErrorDialogSession {
    ErrorDialogState* state = nullptr;
    const char* shownText = nullptr;
    bool ended = false;
    int32_t endCode = 0;
};
// Handles one button of the box; 1 when it was handled, 0 otherwise (the box
// then stays open). Abort ends with 1, Ignore with 0; Copy puts the text on
// the clipboard; Clear forgets the text and shows a blank.
int32_t ErrorDialog_Proc(ErrorDialogSession& session, int32_t button);

// Shows the box modally: 1 for "Abort", 0 for "Ignore", kErrorDialogFailed
// when it cannot be shown (the text then goes to standard error).
int32_t ErrorDialog_Show(const ErrorDialogRecord& record);
