#include "platform/clipboard.h"

ClipboardServices g_ClipboardServices;

bool Clipboard_HasText()
{
    return g_ClipboardServices.hasText != nullptr && g_ClipboardServices.hasText();
}

std::string Clipboard_GetText()
{
    std::string text;
    if (g_ClipboardServices.getText == nullptr || !g_ClipboardServices.getText(&text)) text.clear();
    return text;
}

void Clipboard_SetText(const char* utf8)
{
    if (g_ClipboardServices.setText != nullptr && utf8 != nullptr) g_ClipboardServices.setText(utf8);
}
