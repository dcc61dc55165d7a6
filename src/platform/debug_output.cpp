/*
 * Writes the text to standard error as given, adding no newline.
 */
#include "platform/debug_output.h"

#include <cstdio>

void Platform_DebugOutput(const char* text)
{
    std::fputs(text, stderr);
}
