// The modal dialogs: the main thread waits in the dialogs layer for the
// answer, which goes to the caller only (never to the request list).
#include <cstring>

#include "core/console.h"
#include "core/memory_manager.h"
#include "input/dialog_requests.h"
#include "platform/dialogs.h"

namespace {

bool RunFileDialog(DialogForm form, const char* filter, const char* fileName, const char* folder, const char* title,
                   std::string* outPath)
{
    DialogContent content;
    content.form = form;
    content.filter = filter ? filter : "";
    content.prompt = title ? title : "";
    content.caption = content.prompt;
    // The path field starts with folder and name.
    std::string path = folder ? folder : "";
    if (!path.empty() && path.back() != '/') path += '/';
    content.text = path + (fileName ? fileName : "");
    if (form == DialogForm::SaveFile) content.defaultExtension = FileDialog_DefaultExtension(content.filter.c_str());
    const DialogReply reply = Dialogs_RunModal(content);
    if (reply.button != 1 || reply.text.empty()) return false;
    if (outPath) *outPath = reply.text;
    return true;
}

// Filled by nothing in this system; shutdown still walks it.
int32_t s_eventTableCount = 0;
void** s_eventTable = nullptr;

}  // namespace

bool Dialog_InputQuery(const char* caption, const char* prompt, const char* defaultText, std::string* outText)
{
    DialogContent content;
    content.form = DialogForm::InputQuery;
    content.caption = caption ? caption : "";
    content.prompt = prompt ? prompt : "";
    content.text = Dialog_CutText(defaultText);
    const DialogReply reply = Dialogs_RunModal(content);
    if (reply.button != 1) return false;
    if (outText) *outText = Dialog_CutText(reply.text.c_str());
    return true;
}

bool Dialog_Question(const char* caption, const char* text)
{
    DialogContent content;
    content.form = DialogForm::Question;
    content.caption = caption ? caption : "";
    content.prompt = text ? text : "";
    const bool yes = Dialogs_RunModal(content).button == 1;
    Dialog_ReportQuestion(yes);
    return yes;
}

void Dialog_ReportQuestion(bool yes)
{
    DebugConsole->Output("%s", yes ? "Finished dialog - IDOK\n" : "Finished dialog - IDCANCEL\n");
}

std::string FileDialog_DefaultExtension(const char* filter)
{
    if (!filter) return {};
    const char* bar = std::strchr(filter, '|');
    if (!bar) return {};
    const char* dot = std::strchr(bar + 1, '.');
    if (!dot) return {};
    // A pattern list ("*.png;*.jpg") proposes its first pattern's extension.
    const size_t length = std::strcspn(dot + 1, "|;");
    return std::string(dot + 1, length);
}

bool FileDialog_Open(const char* filter, const char* fileName, const char* folder, const char* title,
                     std::string* outPath)
{
    return RunFileDialog(DialogForm::OpenFile, filter, fileName, folder, title, outPath);
}

bool FileDialog_Save(const char* filter, const char* fileName, const char* folder, const char* title,
                     std::string* outPath)
{
    return RunFileDialog(DialogForm::SaveFile, filter, fileName, folder, title, outPath);
}

bool ShowOpenGameDialog(char* path, int capacity)
{
    if (!path || capacity <= 0) return false;
    path[0] = '\0';
    std::string chosen;
    if (!FileDialog_Open("All Files (*.*)|*.*", "", "", "", &chosen)) return false;
    if (chosen.size() + 1 > static_cast<size_t>(capacity)) return false;
    std::memcpy(path, chosen.c_str(), chosen.size() + 1);
    return true;
}

void Events_FreeTable()
{
    for (int32_t i = 0; i < s_eventTableCount; ++i) {
        if (s_eventTable[i]) {
            KV_FREE(s_eventTable[i]);
            s_eventTable[i] = nullptr;
        }
    }
}
