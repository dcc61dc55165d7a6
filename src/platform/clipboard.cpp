/*
 * Forwards clipboard calls through a replaceable table of function pointers and supplies SDL's set
 * for it. Each wrapper tests its own pointer, so an empty or partly filled table can be used.
 */
#include "platform/clipboard.h"

#include <SDL.h>

ClipboardServices g_ClipboardServices;

bool Clipboard_HasText()
{
    return g_ClipboardServices.hasText != nullptr && g_ClipboardServices.hasText();
}

std::string Clipboard_GetText()
{
    std::string text;
    // A failed read may leave partial text behind, hence the clear.
    if (g_ClipboardServices.getText == nullptr || !g_ClipboardServices.getText(&text)) text.clear();
    return text;
}

void Clipboard_SetText(const char* utf8)
{
    if (g_ClipboardServices.setText != nullptr && utf8 != nullptr) g_ClipboardServices.setText(utf8);
}

namespace {

bool SdlHasText() { return SDL_HasClipboardText() == SDL_TRUE; }

bool SdlGetText(std::string* utf8)
{
    if (!SDL_HasClipboardText()) return false;
    char* text = SDL_GetClipboardText();
    if (!text) return false;
    *utf8 = text;
    // SDL allocated this text, so SDL's own free releases it.
    SDL_free(text);
    return true;
}

bool SdlSetText(const char* utf8) { return SDL_SetClipboardText(utf8 ? utf8 : "") == 0; }

}  // namespace

void Clipboard_UseSdl(bool on)
{
    g_ClipboardServices = on ? ClipboardServices{SdlHasText, SdlGetText, SdlSetText} : ClipboardServices{};
}
