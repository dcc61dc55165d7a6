// Queued and modal dialogs for the script.
//
// A queued dialog is a request of the asynchronous request queue
// (DIALOG_REQ_CONTEXT). The requests also sit in the dialog queue, newest at
// the head; only the oldest (the tail) is on screen. Its answer is stored in
// the request (state 7) by the dialogs layer's reply; the queue's next frame
// delivers it as the "dialog" event (63) with a result map, and the result
// callback removes the request from the dialog queue and opens the next, so
// each dialog opens only after the previous answer's event has run.
//
// Texts are UTF-8 and cut to 8,193 bytes at a character boundary.
#pragma once

#include <cstdint>
#include <string>

#include "game/async_queue.h"

enum DialogKind : int32_t {
    DIALOG_INPUT_QUERY = 0,
    DIALOG_QUESTION = 1,
    DIALOG_MESSAGE = 2,
    DIALOG_LOGIN = 3,
};

inline constexpr size_t kDialogTextBytes = 8194;  // with the terminator

struct DIALOG_REQ_CONTEXT : HTTP_REQ_CONTEXT {
    DIALOG_REQ_CONTEXT(DialogKind kind, const char* first, const char* second, const char* third,
                       AsyncResultCallback result);

    std::string first;   // caption; the user name of a login
    std::string second;  // prompt or message; the password of a login
    std::string third;   // an input query's default
    bool hasThird = false;
    DialogKind kind;
    DIALOG_REQ_CONTEXT* nextDialog = nullptr;
};

// The text cut to at most 8,193 bytes without splitting a character.
std::string Dialog_CutText(const char* text);
// The leading decimal number of the text (after white space, with optional
// sign, fraction and exponent); 0 when it does not start with one.
double Dialog_LeadingNumber(const char* text);

// Queue a request and give its id; the first of an empty queue opens at once.
int32_t Dialog_QueueInputQuery(const char* caption, const char* prompt, const char* defaultText);
int32_t Dialog_QueueQuestion(const char* caption, const char* text);
int32_t Dialog_QueueMessage(const char* caption, const char* text);
int32_t Dialog_QueueLogin(const char* userName, const char* password);
// Opens the tail request; nothing for an empty queue or one that cannot open.
void Dialog_ShowNext();
// Unlinks the request (when queued), then opens the next.
void Dialog_Remove(DIALOG_REQ_CONTEXT* request);
// The dialog queue's length (tests).
int32_t Dialog_QueueLength();
// Forgets the dialog queue without deleting (the request list owns the
// requests) and closes the open form (shutdown, tests).
void Dialog_ResetQueue();

// Under "HttpMutex": the request with the id gets state 7, the status and the
// text (taken over; a tracked block). Unknown ids: the text is freed.
void Dialog_StoreResult(int32_t id, int32_t status, char* text);
// The same for a login: text is "name#password" (or empty); the byte at
// nameLength becomes the terminator and the status nameLength + 1 when the
// name is not empty, else the status is 0.
void Dialog_StoreLoginResult(int32_t id, int32_t nameLength, char* text);

// Modal dialogs: they report to their caller only.
bool Dialog_InputQuery(const char* caption, const char* prompt, const char* defaultText, std::string* outText);
bool Dialog_Question(const char* caption, const char* text);
// A question's end on the debug console: "Finished dialog - IDOK" or
// "Finished dialog - IDCANCEL".
void Dialog_ReportQuestion(bool yes);
// The chosen path, or false when cancelled. filter is "description|pattern|...".
bool FileDialog_Open(const char* filter, const char* fileName, const char* folder, const char* title,
                     std::string* outPath);
bool FileDialog_Save(const char* filter, const char* fileName, const char* folder, const char* title,
                     std::string* outPath);
// The open-file dialog for the game data file when none was given: the path
// (at most capacity bytes with the terminator), false when cancelled, when
// no dialog can be shown or when the path does not fit.
bool ShowOpenGameDialog(char* path, int capacity);
// The save dialog's default extension: the text after the first "." that
// follows the first "|", up to the next "|"; empty when there is none.
std::string FileDialog_DefaultExtension(const char* filter);

// Frees every entry of the shutdown table of event handles (nothing fills it).
void Events_FreeTable();
