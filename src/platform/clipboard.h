// The system clipboard: the calls installed in g_ClipboardServices, SDL's
// while the window layer's video runs (tests install their own). With none
// installed (no video) the clipboard cannot be opened: no text is offered, a
// read gives nothing and a write is dropped. Texts cross this interface as
// UTF-8, which is also SDL's clipboard text.
#pragma once

#include <string>

struct ClipboardServices {
    bool (*hasText)() = nullptr;
    // False when the clipboard cannot be opened or offers no text.
    bool (*getText)(std::string* utf8) = nullptr;
    // Empties the clipboard, then places the text unless it is empty; false
    // when the clipboard cannot be opened.
    bool (*setText)(const char* utf8) = nullptr;
};
extern ClipboardServices g_ClipboardServices;

bool Clipboard_HasText();
// The empty string when there is no text or the clipboard cannot be opened.
std::string Clipboard_GetText();
void Clipboard_SetText(const char* utf8);

// Installs SDL's clipboard (on) or removes it (off); the window layer calls
// it when its video starts and stops.
void Clipboard_UseSdl(bool on);
