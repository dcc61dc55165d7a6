// Thin handlers over the dialogs: read the arguments, show or queue, convert
// the answer. Modal dialogs end with IO_Clear because the keys and buttons
// the player used on the dialog must not reach the game as presses.
#include "input/builtins_dialog.h"

#include <iterator>

#include "core/support.h"
#include "core/text_buffer.h"
#include "core/value.h"
#include "data/file_sandbox.h"
#include "debug/debug_event_log.h"
#include "debug/debug_event_log.h"
#include "debug/debugger_link.h"
#include "game/builtins_misc.h"
#include "game/data_file.h"
#include "core/header_flags.h"
#include "gfx/game_window.h"
#include "input/dialog_requests.h"
#include "input/io_state.h"
#include "platform/dialogs.h"
#include "vm/arg_getters.h"
#include "vm/builtin_registry.h"
#include "vm/runtime_error.h"
#include "vm/string_values.h"
#include "vm/value_conversions.h"

namespace {

using misc_builtins::SetKindOnly;

// A value's text form with "#" read as a line break.
std::string DialogText(const RValue& value)
{
    // The buffer's base may be null after the append, which is taken as empty text. The text is
    // copied out before the buffer is freed.
    TextBuffer buffer;
    AppendValueText(buffer, value);
    std::string text = buffer.base ? buffer.base : "";
    TextBuffer_Free(buffer);
    Text_HashToNewline(text.data());
    // The conversion works in place on the characters, so the string's length is set again from
    // the terminator in case the text got shorter.
    text.resize(std::strlen(text.c_str()));
    return text;
}

std::string Caption()
{
    // A null caption becomes an empty string, since a std::string cannot be built from null.
    const char* caption = Window_GetCaption();
    return caption ? caption : "";
}

bool DebuggerLogs() { return GameVersion2Flag && !g_GameData.debuggerDisabled; }

// Keeps a connected debugger served while the main thread waits.
struct DebuggerServed {
    // The connection state is recorded once, so the destructor stops the thread exactly when the
    // constructor started it, even if the debugger connects or drops while the dialog is open.
    DebuggerServed() : on(Debug_IsConnected())
    {
        if (on) Debug_StartThread();
    }
    ~DebuggerServed()
    {
        if (on) Debug_StopThread();
    }
    // A copy would stop the thread a second time from its own destructor.
    DebuggerServed(const DebuggerServed&) = delete;
    DebuggerServed& operator=(const DebuggerServed&) = delete;
    bool on;
};

// Shared by get_string and get_integer: shows the modal input dialog and returns whether it was
// answered, with the text in `answer`. Missing arguments count as empty text. Only the prefilled
// text goes through DialogText here; the prompt is handed on as it is.
bool AskInput(int32_t argc, RValue* args, std::string* answer)
{
    const char* prompt = argc > 0 ? GetArgString(args, 0) : "";
    const std::string fill = argc > 1 ? DialogText(args[1]) : std::string();
    const std::string caption = Caption();
    bool ok;
    {
        // The inner block limits the debugger thread to the time the dialog is open; it has
        // stopped again before the input state is cleared.
        DebuggerServed served;
        ok = Dialog_InputQuery(caption.c_str(), prompt, fill.c_str(), answer);
    }
    IO_Clear();
    return ok;
}

void F_GetString(RValue& result, CInstance*, CInstance*, int32_t argc, RValue* args)
{
    std::string answer;
    // A cancelled dialog gives the empty string, whatever may have been left in `answer`.
    if (!AskInput(argc, args, &answer)) answer.clear();
    CreateStringValue(&result, answer.c_str());
}

void F_GetInteger(RValue& result, CInstance*, CInstance*, int32_t argc, RValue* args)
{
    std::string answer;
    // Cancelling yields undefined rather than 0, so a script can tell it from a typed 0.
    if (AskInput(argc, args, &answer))
        SetReal(result, Dialog_LeadingNumber(answer.c_str()));
    else
        SetKindOnly(result, VALUE_UNDEFINED);
}

void F_ShowMessage(RValue&, CInstance*, CInstance*, int32_t argc, RValue* args)
{
    const std::string text = argc > 0 ? DialogText(args[0]) : std::string();
    // Logged before the dialog opens, because the call below blocks until the player closes it.
    if (Debug_IsConnected() && DebuggerLogs()) Debug_LogEvent(1, "%s", "Show modal dialog");
    {
        DebuggerServed served;
        // The game's own dialog is used when it can be shown; otherwise the platform's message box
        // takes the text, without the caption.
        if (Dialogs_CanShow()) {
            DialogContent content;
            content.form = DialogForm::Message;
            content.caption = Caption();
            content.prompt = text;
            Dialogs_RunModal(content);
        } else {
            Platform_ShowMessage(text.c_str());
        }
    }
    IO_Clear();
}

void F_ShowQuestion(RValue& result, CInstance*, CInstance*, int32_t argc, RValue* args)
{
    const std::string text = argc > 0 ? DialogText(args[0]) : std::string();
    if (Debug_IsConnected() && DebuggerLogs()) Debug_LogEvent(1, "%s", "Show modal dialog");
    bool yes;
    {
        DebuggerServed served;
        // Waits for the answer with the debugger served; yes becomes 1 and no becomes 0 below.
        yes = Dialog_Question(Caption().c_str(), text.c_str());
    }
    IO_Clear();
    SetReal(result, yes ? 1.0 : 0.0);
}

void F_ShowError(RValue&, CInstance*, CInstance*, int32_t argc, RValue* args)
{
    const std::string message = argc > 0 ? DialogText(args[0]) : std::string();
    // The second argument is read, but its value does not change what happens.
    if (argc > 1) (void)GetArgBool(args, 1);
    // The text goes through "%s" so that a percent sign in the script's message is not taken as a
    // format directive.
    RaiseRuntimeError("%s", message.c_str());
    // Only reached while errors are suppressed.
    if (DebuggerLogs()) Debug_LogEvent(1, "%s", "Show error");
}

void F_GetStringAsync(RValue& result, CInstance*, CInstance*, int32_t argc, RValue* args)
{
    const char* prompt = argc > 0 ? GetArgString(args, 0) : "";
    const std::string fill = argc > 1 ? DialogText(args[1]) : std::string();
    // Returns at once with the number the queue hands out, not with the player's text.
    // get_integer_async uses this handler too, so both queue the same kind of request.
    SetReal(result, Dialog_QueueInputQuery(Caption().c_str(), prompt, fill.c_str()));
}

void F_ShowMessageAsync(RValue& result, CInstance*, CInstance*, int32_t argc, RValue* args)
{
    const std::string text = argc > 0 ? DialogText(args[0]) : std::string();
    // The result is the queue's number for this request. The input state is cleared when the
    // dialog is queued, not when it is answered.
    SetReal(result, Dialog_QueueMessage(Caption().c_str(), text.c_str()));
    IO_Clear();
}

void F_ShowQuestionAsync(RValue& result, CInstance*, CInstance*, int32_t argc, RValue* args)
{
    const std::string text = argc > 0 ? DialogText(args[0]) : std::string();
    // As with the queued message, the script gets the request's number here and not the yes or no.
    SetReal(result, Dialog_QueueQuestion(Caption().c_str(), text.c_str()));
    IO_Clear();
}

void F_GetLoginAsync(RValue& result, CInstance*, CInstance*, int32_t argc, RValue* args)
{
    const std::string name = argc > 0 ? GetArgString(args, 0) : "";
    const std::string password = argc > 1 ? GetArgString(args, 1) : "";
    // Name and password only prefill the request; a missing one is passed as empty text.
    SetReal(result, Dialog_QueueLogin(name.c_str(), password.c_str()));
}

// The chosen file joins the sandbox's whitelist: the player picked it, so
// the game may read (open) or write (save) it though it lies outside.
void FileDialog(RValue& result, int32_t argc, RValue* args, bool save)
{
    // Serves the short and the _ext names alike: the short ones are registered with two arguments,
    // so folder and title stay empty, while the _ext ones supply all four.
    const std::string filter = argc > 0 ? GetArgString(args, 0) : "";
    const std::string name = argc > 1 ? GetArgString(args, 1) : "";
    const std::string folder = argc > 2 ? GetArgString(args, 2) : "";
    const std::string title = argc > 3 ? GetArgString(args, 3) : "";
    std::string path;
    const bool chosen = save ? FileDialog_Save(filter.c_str(), name.c_str(), folder.c_str(), title.c_str(), &path)
                             : FileDialog_Open(filter.c_str(), name.c_str(), folder.c_str(), title.c_str(), &path);
    // A cancelled dialog adds nothing to either list and returns the empty string. A chosen path
    // joins one list only: the write list for save, the read list for open.
    if (chosen) File_WhitelistAdd(save ? g_FileWriteWhitelist : g_FileReadWhitelist, path.c_str(), false);
    CreateStringValue(&result, chosen ? path.c_str() : "");
    IO_Clear();
}

void F_GetOpenFilename(RValue& result, CInstance*, CInstance*, int32_t argc, RValue* args)
{
    FileDialog(result, argc, args, false);
}

void F_GetSaveFilename(RValue& result, CInstance*, CInstance*, int32_t argc, RValue* args)
{
    FileDialog(result, argc, args, true);
}

// One row per script name; the count is what the registry is told, while the handlers still test
// argc themselves.
struct DialogBuiltin {
    const char* name;
    BuiltinFunctionHandler handler;
    int32_t argumentCount;
};

// The order matters, because registration splits the table by index. A message dialog added among
// the first five rows must raise kMessageDialogs as well, or show_error would slip into the second
// part.
const DialogBuiltin kDialogBuiltins[] = {
    {"show_message", F_ShowMessage, 1},
    {"show_question", F_ShowQuestion, 1},
    {"show_message_async", F_ShowMessageAsync, 1},
    {"show_question_async", F_ShowQuestionAsync, 1},
    {"show_error", F_ShowError, 2},
    {"get_integer", F_GetInteger, 2},
    {"get_integer_async", F_GetStringAsync, 2},
    {"get_string", F_GetString, 2},
    {"get_string_async", F_GetStringAsync, 2},
    {"get_login_async", F_GetLoginAsync, 2},
    {"get_open_filename", F_GetOpenFilename, 2},
    {"get_save_filename", F_GetSaveFilename, 2},
    {"get_open_filename_ext", F_GetOpenFilename, 4},
    {"get_save_filename_ext", F_GetSaveFilename, 4},
};

// The interaction family puts other names between the message dialogs (the
// first five) and the input and file dialogs.
constexpr size_t kMessageDialogs = 5;

// Registers the rows from `first` up to but not including `end`, in table order.
void RegisterDialogRange(size_t first, size_t end)
{
    for (size_t i = first; i < end; ++i) {
        const DialogBuiltin& b = kDialogBuiltins[i];
        RegisterBuiltinFunction(b.name, b.handler, b.argumentCount, 0);
    }
}

}  // namespace

// Rows 0 to 4, show_message to show_error.
void RegisterDialogMessageBuiltins() { RegisterDialogRange(0, kMessageDialogs); }

// Rows 5 to 13, with the end taken from the table's size, so rows appended at the bottom are
// picked up without further change.
void RegisterDialogInputBuiltins() { RegisterDialogRange(kMessageDialogs, std::size(kDialogBuiltins)); }

// Registers both parts back to back, for a caller that needs no other names between them.
void RegisterDialogBuiltins()
{
    RegisterDialogMessageBuiltins();
    RegisterDialogInputBuiltins();
}
