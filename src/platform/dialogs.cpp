/*
 * Puts a box in front of the player by the first way that works, and looks for an attached
 * debugger. A script comes first, so scripted runs open nothing even on a desktop.
 * Platform_AskButtons then tries the drawn report window, next the SDL message box, and finally
 * gives kDialogFailed. Platform_ShowMessage has no drawn step and falls back to standard error, so
 * its text is not lost in a headless run.
 */
#include "platform/dialogs.h"

#include <SDL.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstring>

#include "platform/dialog_window.h"
#include "platform/termination.h"

namespace {

// A driver that draws nowhere a player can see.
bool HasWindowSystem()
{
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0) return false;
    const char* driver = SDL_GetCurrentVideoDriver();
    // SDL gives a null driver name when video is not running, and strcmp must not see it.
    return driver && std::strcmp(driver, "offscreen") != 0 && std::strcmp(driver, "dummy") != 0 &&
           std::strcmp(driver, "evdev") != 0;
}

void ToStandardError(const char* utf8Text)
{
    std::fputs(utf8Text, stderr);
    std::fputc('\n', stderr);
    std::fflush(stderr);
}

// Returns the script's button id as it stands, without checking that it is among `buttons`. The
// labels are copied, so the record outlives the caller's array.
int32_t Scripted(const char* caption, const char* utf8Text, const DialogButton* buttons, int32_t count)
{
    ShownDialog shown;
    shown.caption = caption ? caption : "";
    shown.text = utf8Text ? utf8Text : "";
    for (int32_t i = 0; i < count; ++i) shown.buttons.emplace_back(buttons[i].label);
    return Dialogs_ScriptedReply(std::move(shown)).button;
}

// Room for the window's frame and caption around its client area.
constexpr int32_t kFrameAllowanceX = 16, kFrameAllowanceY = 48;

// The box as a report form in the drawn window, sized to fit the screen's
// usable area less a window frame; false when no drawn window can open.
bool AskInDrawnWindow(const char* caption, const char* utf8Text, const DialogButton* buttons, int32_t count,
                      int32_t closeId, int32_t* pressed)
{
    if (!Dialogs_DrawnWindowPossible() || !DialogFont::Get()) return false;
    DialogContent content;
    content.form = DialogForm::Report;
    content.caption = caption ? caption : "";
    content.prompt = utf8Text ? utf8Text : "";
    // Copies the ids and label pointers, not the label text; the caller's strings must last until
    // the modal run returns.
    content.buttons.assign(buttons, buttons + count);
    content.closeId = closeId;
    SDL_Rect usable{};
    // A usable area of 1920 x 1040 gives a limit of 1904 x 992. The floor of 1 matters because 0
    // means no limit, which is also what stays in place when SDL cannot tell the area.
    if (SDL_GetDisplayUsableBounds(0, &usable) == 0 && usable.w > 0 && usable.h > 0) {
        content.maxWidth = std::max(usable.w - kFrameAllowanceX, 1);
        content.maxHeight = std::max(usable.h - kFrameAllowanceY, 1);
    }
    // Kept apart from the answer: a report ended by a quit request opened and gives kDialogFailed,
    // and must not be followed by a second box.
    bool opened = false;
    const DialogReply reply = DialogWindow_RunModal(content, &opened);
    // A window that could not open falls back to the message box.
    if (!opened) return false;
    *pressed = reply.button;
    return true;
}

}  // namespace

bool Dialogs_HasWindowSystem() { return HasWindowSystem(); }

bool Dialogs_CanShow() { return Dialogs_ScriptActive() || HasWindowSystem(); }

int32_t Platform_AskButtons(const char* caption, const char* utf8Text, const DialogButton* buttons, int32_t count,
                            int32_t closeId)
{
    if (Dialogs_ScriptActive()) return Scripted(caption, utf8Text, buttons, count);
    if (count <= 0) return kDialogFailed;
    int32_t answered = kDialogFailed;
    // Tried before the window system test, because tests can allow the drawn window under the
    // offscreen driver.
    if (AskInDrawnWindow(caption, utf8Text, buttons, count, closeId, &answered)) return answered;
    if (!HasWindowSystem()) return kDialogFailed;
    std::vector<SDL_MessageBoxButtonData> data(static_cast<size_t>(count));
    for (int32_t i = 0; i < count; ++i) data[static_cast<size_t>(i)] = SDL_MessageBoxButtonData{0, buttons[i].id, buttons[i].label};
    SDL_MessageBoxData box{};
    box.flags = SDL_MESSAGEBOX_ERROR | SDL_MESSAGEBOX_BUTTONS_LEFT_TO_RIGHT;
    box.title = caption ? caption : "";
    box.message = utf8Text ? utf8Text : "";
    box.numbuttons = count;
    box.buttons = data.data();
    int pressed = -1;
    const TerminationBlocking blocking;  // a signal ends the box and the process
    if (SDL_ShowMessageBox(&box, &pressed) != 0) return kDialogFailed;
    // SDL leaves -1 when the box was closed without a button, so a button with a negative id would
    // be reported as closeId here.
    return pressed < 0 ? closeId : pressed;
}

int Platform_ShowMessage(const char* utf8Text)
{
    if (!utf8Text) return 1;
    static constexpr DialogButton kOk[] = {{1, "OK"}};
    if (Dialogs_ScriptActive()) {
        // The answer is ignored but still uses up one reply, so a script needs an entry for each
        // message as well.
        Scripted("", utf8Text, kOk, 1);
        return 1;
    }
    if (!HasWindowSystem()) return ToStandardError(utf8Text), 1;
    // Has to be a named object: it must live until the box returns, and a temporary would end with
    // its own statement.
    const TerminationBlocking blocking;
    if (SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_INFORMATION, "", utf8Text, nullptr) != 0) ToStandardError(utf8Text);
    return 1;
}

bool Platform_DebuggerAttached()
{
    // The kernel names the tracing process in the status file; 0 for none.
    FILE* status = std::fopen("/proc/self/status", "r");
    if (!status) return false;
    char line[256];
    bool traced = false;
    while (std::fgets(line, sizeof(line), status)) {
        if (std::strncmp(line, "TracerPid:", 10) == 0) {
            // "TracerPid:" is 10 characters, and %ld skips the tab after it: a value of 4242 means
            // traced, 0 means not. An unreadable number counts as not traced.
            long pid = 0;
            traced = std::sscanf(line + 10, "%ld", &pid) == 1 && pid != 0;
            break;
        }
    }
    std::fclose(status);
    return traced;
}

// Without a debugger to catch it, SIGTRAP ends the process by default, so ask
// Platform_DebuggerAttached first.
void Platform_DebugBreak() { std::raise(SIGTRAP); }
