// The script's dialog forms over the scripted answerer, SDL or the drawn
// window.
//
// A modal question or message is an SDL message box; every other form, and
// every queued one, shows in the drawn dialog window. A queued form is "open"
// until a later pump answers it: the scripted answerer answers one form per
// pump, so queued answers arrive frame by frame as a player's would; a drawn
// window stays open while the game runs (modeless: no frame waits for it)
// and its answer goes out at the first pump after the player gave it.
// Without a window system nothing opens and the request stays unanswered.
#include <SDL.h>

#include <cstring>
#include <memory>
#include <unistd.h>

#include "platform/dialog_window.h"
#include "platform/dialogs.h"
#include "platform/termination.h"

namespace {

struct QueuedForm {
    bool open = false;
    DialogContent content;
    int32_t token = 0;
    DialogReplyHandler handler = nullptr;
    std::unique_ptr<DialogWindow> window;  // a drawn form's
};

QueuedForm& Queued()
{
    static QueuedForm form;
    return form;
}

std::vector<std::string> FormButtons(DialogForm form)
{
    switch (form) {
    case DialogForm::Question: return {"Yes", "No"};
    case DialogForm::Message: return {"OK"};
    default: return {"OK", "Cancel"};
    }
}

bool IsFileForm(DialogForm form) { return form == DialogForm::OpenFile || form == DialogForm::SaveFile; }

ShownDialog AsShown(const DialogContent& content)
{
    ShownDialog shown;
    shown.caption = content.caption;
    shown.text = content.prompt;
    shown.buttons = FormButtons(content.form);
    shown.form = content.form;
    shown.fill = content.text;
    shown.password = content.password;
    shown.filter = content.filter;
    shown.defaultExtension = content.defaultExtension;
    return shown;
}

// The scripted reply as the form would give it.
DialogReply Completed(const DialogContent& content, DialogReply reply)
{
    if (reply.button > 1) reply.button = 1;
    if (IsFileForm(content.form) && reply.button == 1) {
        if (reply.text.empty()) return DialogReply{0, {}, {}};  // a file dialog's OK needs a name
        reply.text = Dialogs_CompletePath(content, reply.text);
    }
    return reply;
}

DialogReply FromMessageBox(const DialogContent& content)
{
    DialogReply reply;
    if (!Dialogs_HasWindowSystem()) return reply;
    const bool question = content.form == DialogForm::Question;
    const SDL_MessageBoxButtonData yesNo[] = {
        {SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT, 1, "Yes"},
        {SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, 0, "No"},
    };
    const SDL_MessageBoxButtonData ok[] = {
        {SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT | SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, 1, "OK"},
    };
    SDL_MessageBoxData box{};
    box.flags = SDL_MESSAGEBOX_INFORMATION | SDL_MESSAGEBOX_BUTTONS_LEFT_TO_RIGHT;
    box.title = content.caption.c_str();
    box.message = content.prompt.c_str();
    box.numbuttons = question ? 2 : 1;
    box.buttons = question ? yesNo : ok;
    int pressed = -1;
    const TerminationBlocking blocking;  // a signal ends the box and the process
    if (SDL_ShowMessageBox(&box, &pressed) != 0) return reply;
    reply.button = pressed == 1 ? 1 : 0;
    return reply;
}

bool IsBoxForm(const DialogContent& content)
{
    return content.form == DialogForm::Question || content.form == DialogForm::Message;
}

std::string WorkingFolder()
{
    char buffer[4096];
    if (!getcwd(buffer, sizeof(buffer))) return {};
    return buffer;
}

}  // namespace

std::string Dialogs_CompletePath(const DialogContent& content, const std::string& typed)
{
    std::string path = typed;
    if (!path.empty() && path[0] != '/') {
        std::string folder = content.text.empty() || content.text[0] != '/' ? WorkingFolder() : std::string();
        // The edit holds folder and name; a typed name replaces the name.
        if (!content.text.empty() && content.text[0] == '/') {
            const size_t slash = content.text.rfind('/');
            folder = content.text.substr(0, slash);
        }
        if (!folder.empty() && folder.back() != '/') folder += '/';
        path = folder + path;
    }
    if (content.form == DialogForm::SaveFile && !content.defaultExtension.empty()) {
        const size_t slash = path.rfind('/');
        const size_t nameStart = slash == std::string::npos ? 0 : slash + 1;
        if (path.find('.', nameStart) == std::string::npos && nameStart < path.size())
            path += "." + content.defaultExtension;
    }
    return path;
}

DialogReply Dialogs_RunModal(const DialogContent& content)
{
    if (Dialogs_ScriptActive()) return Completed(content, Dialogs_ScriptedReply(AsShown(content)));
    if (IsBoxForm(content)) return FromMessageBox(content);
    return DialogWindow_RunModal(content);
}

bool Dialogs_OpenQueued(const DialogContent& content, int32_t token, DialogReplyHandler handler)
{
    QueuedForm& form = Queued();
    if (form.open || !handler) return false;
    if (Dialogs_ScriptActive()) {
        Dialogs_ScriptRecord(AsShown(content));
    } else {
        form.window = DialogWindow::Open(content);
        if (!form.window) return false;
    }
    form.open = true;
    form.content = content;
    form.token = token;
    form.handler = handler;
    return true;
}

void Dialogs_PumpQueued()
{
    QueuedForm& form = Queued();
    if (!form.open) return;
    DialogReply reply;
    if (form.window) {
        if (!form.window->Panel().Answered()) return;
        reply = form.window->Panel().Reply();
    } else {
        // A script that has run out leaves the form open, as a player who
        // has not answered yet would.
        if (!Dialogs_ScriptTake(&reply)) return;
        reply = Completed(form.content, std::move(reply));
    }
    const DialogReplyHandler handler = form.handler;
    const int32_t token = form.token;
    form = QueuedForm{};
    handler(token, reply);
}

bool Dialogs_QueuedIsOpen() { return Queued().open; }

void Dialogs_CloseQueued() { Queued() = QueuedForm{}; }

uint32_t Dialogs_QueuedWindowId()
{
    const QueuedForm& form = Queued();
    return form.window ? form.window->WindowId() : 0;
}

bool Dialogs_TakeWindowEvent(const SDL_Event& event)
{
    QueuedForm& form = Queued();
    return form.window && form.window->Take(event);
}
