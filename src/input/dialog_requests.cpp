#include "input/dialog_requests.h"

#include <cctype>
#include <cstdlib>
#include <cstring>

#include "core/memory_manager.h"
#include "data/ds_pools.h"
#include "gfx/display.h"
#include "platform/dialogs.h"

namespace {

DIALOG_REQ_CONTEXT* s_dialogHead = nullptr;  // newest; the tail is on screen

char* TrackedCopy(const std::string& text)
{
    auto* copy = static_cast<char*>(KV_ALLOC(text.size() + 1, false));
    std::memcpy(copy, text.c_str(), text.size() + 1);
    return copy;
}

void Unlink(DIALOG_REQ_CONTEXT* request)
{
    for (DIALOG_REQ_CONTEXT** link = &s_dialogHead; *link; link = &(*link)->nextDialog) {
        if (*link == request) {
            *link = request->nextDialog;
            request->nextDialog = nullptr;
            return;
        }
    }
}

DIALOG_REQ_CONTEXT* FindQueued(int32_t id)
{
    for (DIALOG_REQ_CONTEXT* r = s_dialogHead; r; r = r->nextDialog)
        if (r->id == id) return r;
    return nullptr;
}

// A request deleted without its event (shutdown) leaves the dialog queue.
void CleanUp(HTTP_REQ_CONTEXT* record) { Unlink(static_cast<DIALOG_REQ_CONTEXT*>(record)); }

const char* DataText(const HTTP_REQ_CONTEXT* r) { return r->data ? reinterpret_cast<const char*>(r->data) : ""; }

int32_t InputResult(HTTP_REQ_CONTEXT* record, void*, int32_t* mapId)
{
    const char* text = DataText(record);
    *mapId = DsMap_CreateFromPairs(4, "id", static_cast<double>(record->id), nullptr, "result", 0.0, text, "value",
                                   Dialog_LeadingNumber(text), nullptr, "status", static_cast<double>(record->status),
                                   nullptr);
    Dialog_Remove(static_cast<DIALOG_REQ_CONTEXT*>(record));
    return ASYNC_DIALOG;
}

int32_t MessageResult(HTTP_REQ_CONTEXT* record, void*, int32_t* mapId)
{
    *mapId = DsMap_CreateFromPairs(2, "id", static_cast<double>(record->id), nullptr, "status",
                                   static_cast<double>(record->status), nullptr);
    Dialog_Remove(static_cast<DIALOG_REQ_CONTEXT*>(record));
    return ASYNC_DIALOG;
}

// The data text is "name", a separator, "password": the separator sits at
// the name's length (the second length field) when the text reaches it.
int32_t LoginResult(HTTP_REQ_CONTEXT* record, void*, int32_t* mapId)
{
    const char* text = DataText(record);
    const size_t textBytes = record->data ? static_cast<size_t>(record->length > 0 ? record->length - 1 : 0) : 0;
    size_t nameLength = record->contentLength > 0 ? static_cast<size_t>(record->contentLength) : 0;
    if (nameLength > textBytes) nameLength = textBytes;
    const std::string name(text, nameLength);
    const std::string password = nameLength < textBytes ? std::string(text + nameLength + 1) : std::string();
    *mapId = DsMap_CreateFromPairs(4, "id", static_cast<double>(record->id), nullptr, "username", 0.0, name.c_str(),
                                   "password", 0.0, password.c_str(), "status", static_cast<double>(record->status),
                                   nullptr);
    Dialog_Remove(static_cast<DIALOG_REQ_CONTEXT*>(record));
    return ASYNC_DIALOG;
}

AsyncResultCallback ResultCallback(DialogKind kind)
{
    switch (kind) {
    case DIALOG_MESSAGE: return MessageResult;
    case DIALOG_LOGIN: return LoginResult;
    default: return InputResult;
    }
}

// The layer's answer to the form on screen.
void OnReply(int32_t id, const DialogReply& reply)
{
    const DIALOG_REQ_CONTEXT* request = FindQueued(id);
    if (!request) return;
    const bool ok = reply.button == 1;
    switch (request->kind) {
    case DIALOG_INPUT_QUERY:
        Dialog_StoreResult(id, ok ? 1 : 0, TrackedCopy(ok ? Dialog_CutText(reply.text.c_str()) : std::string()));
        break;
    case DIALOG_QUESTION:
        Dialog_ReportQuestion(ok);
        Dialog_StoreResult(id, ok ? 1 : 0, TrackedCopy(ok ? "1" : ""));
        break;
    case DIALOG_MESSAGE: Dialog_StoreResult(id, 1, TrackedCopy("OK")); break;
    case DIALOG_LOGIN: {
        if (!ok) {
            Dialog_StoreLoginResult(id, 0, TrackedCopy(std::string()));
            break;
        }
        const std::string name = Dialog_CutText(reply.text.c_str());
        const std::string text = Dialog_CutText((name + "#" + reply.password).c_str());
        const size_t nameLength = name.size() < text.size() ? name.size() : text.size();
        Dialog_StoreLoginResult(id, static_cast<int32_t>(nameLength), TrackedCopy(text));
        break;
    }
    }
}

int32_t Queue(DialogKind kind, const char* first, const char* second, const char* third)
{
    Graphics::PrepareForDialog();
    auto* request = new DIALOG_REQ_CONTEXT(kind, first, second, third, ResultCallback(kind));
    const bool wasEmpty = s_dialogHead == nullptr;
    request->nextDialog = s_dialogHead;
    s_dialogHead = request;
    const int32_t id = request->id;
    if (wasEmpty) Dialog_ShowNext();
    return id;
}

HTTP_REQ_CONTEXT* FindRequest(int32_t id)
{
    for (HTTP_REQ_CONTEXT* r = AsyncRequests_Head(); r; r = r->next)
        if (r->id == id) return r;
    return nullptr;
}

// Under the mutex: the record takes the text; false (text untouched) for an
// id no longer listed.
bool Store(int32_t id, int32_t status, char* text, int32_t bytes, int32_t secondLength)
{
    HTTP_REQ_CONTEXT* r = FindRequest(id);
    if (!r) return false;
    if (r->data) KV_FREE(r->data);
    r->data = reinterpret_cast<uint8_t*>(text);
    r->status = status;
    r->length = bytes;
    r->capacity = bytes;
    r->contentLength = secondLength < 0 ? bytes : secondLength;
    r->state.store(ASYNC_STATE_FINISHED);
    return true;
}

}  // namespace

DIALOG_REQ_CONTEXT::DIALOG_REQ_CONTEXT(DialogKind dialogKind, const char* firstText, const char* secondText,
                                       const char* thirdText, AsyncResultCallback result)
    : HTTP_REQ_CONTEXT(nullptr, 0, result, CleanUp, nullptr, false),
      first(Dialog_CutText(firstText)),
      second(Dialog_CutText(secondText)),
      third(Dialog_CutText(thirdText)),
      hasThird(thirdText != nullptr),
      kind(dialogKind)
{
}

std::string Dialog_CutText(const char* text)
{
    if (!text) return {};
    size_t n = std::strlen(text);
    if (n < kDialogTextBytes) return std::string(text, n);
    n = kDialogTextBytes - 1;
    // Back off continuation bytes so the cut falls before a character.
    while (n > 0 && (static_cast<unsigned char>(text[n]) & 0xC0) == 0x80) --n;
    return std::string(text, n);
}

double Dialog_LeadingNumber(const char* text)
{
    if (!text) return 0.0;
    const char* p = text;
    while (std::isspace(static_cast<unsigned char>(*p))) ++p;
    const char* start = p;
    if (*p == '+' || *p == '-') ++p;
    const char* digits = p;
    while (std::isdigit(static_cast<unsigned char>(*p))) ++p;
    bool any = p != digits;
    if (*p == '.') {
        const char* fraction = ++p;
        while (std::isdigit(static_cast<unsigned char>(*p))) ++p;
        any = any || p != fraction;
    }
    if (!any) return 0.0;
    if (*p == 'e' || *p == 'E') {
        const char* q = p + 1;
        if (*q == '+' || *q == '-') ++q;
        if (std::isdigit(static_cast<unsigned char>(*q))) {
            while (std::isdigit(static_cast<unsigned char>(*q))) ++q;
            p = q;
        }
    }
    // Only the matched part goes to strtod: it would also take hex, inf, nan.
    const std::string number(start, p);
    return std::strtod(number.c_str(), nullptr);
}

int32_t Dialog_QueueInputQuery(const char* caption, const char* prompt, const char* defaultText)
{
    return Queue(DIALOG_INPUT_QUERY, caption, prompt, defaultText ? defaultText : "");
}

int32_t Dialog_QueueQuestion(const char* caption, const char* text)
{
    return Queue(DIALOG_QUESTION, caption, text, nullptr);
}

int32_t Dialog_QueueMessage(const char* caption, const char* text)
{
    return Queue(DIALOG_MESSAGE, caption, text, nullptr);
}

int32_t Dialog_QueueLogin(const char* userName, const char* password)
{
    return Queue(DIALOG_LOGIN, userName, password, nullptr);
}

void Dialog_ShowNext()
{
    DIALOG_REQ_CONTEXT* tail = s_dialogHead;
    if (!tail) return;
    while (tail->nextDialog) tail = tail->nextDialog;
    DialogContent content;
    content.form = static_cast<DialogForm>(tail->kind);
    if (tail->kind == DIALOG_LOGIN) {
        content.caption = "Login";
        content.text = tail->first;
        content.password = tail->second;
    } else {
        content.caption = tail->first;
        content.prompt = tail->second;
        content.text = tail->third;
    }
    Dialogs_OpenQueued(content, tail->id, OnReply);
}

void Dialog_Remove(DIALOG_REQ_CONTEXT* request)
{
    if (request) Unlink(request);
    Dialog_ShowNext();
}

int32_t Dialog_QueueLength()
{
    int32_t n = 0;
    for (DIALOG_REQ_CONTEXT* r = s_dialogHead; r; r = r->nextDialog) ++n;
    return n;
}

void Dialog_ResetQueue()
{
    s_dialogHead = nullptr;
    Dialogs_CloseQueued();
}

void Dialog_StoreResult(int32_t id, int32_t status, char* text)
{
    HttpMutex_Lock();
    const int32_t bytes = text ? static_cast<int32_t>(std::strlen(text)) + 1 : 0;
    const bool taken = Store(id, status, text, bytes, -1);
    HttpMutex_Unlock();
    if (!taken && text) KV_FREE(text);
}

void Dialog_StoreLoginResult(int32_t id, int32_t nameLength, char* text)
{
    // The length fields describe the whole text, separator and password
    // included, though the name ends at the separator once it is cut there.
    const size_t whole = text ? std::strlen(text) : 0;
    size_t name = nameLength > 0 ? static_cast<size_t>(nameLength) : 0;
    if (name > whole) name = whole;
    if (name > 0 && name < whole) text[name] = '\0';
    const int32_t status = name > 0 ? static_cast<int32_t>(name) + 1 : 0;
    HttpMutex_Lock();
    const bool taken = Store(id, status, text, static_cast<int32_t>(whole + 1), static_cast<int32_t>(name));
    HttpMutex_Unlock();
    if (!taken && text) KV_FREE(text);
}
