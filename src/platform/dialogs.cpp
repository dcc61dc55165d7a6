#include "platform/dialogs.h"

#include <cstdio>

// Minimal: the window layer adds the real dialog; until then there is never a
// display to show one on.
int Platform_ShowMessage(const char* utf8Text)
{
    if (!utf8Text) return 1;
    std::fputs(utf8Text, stderr);
    std::fputc('\n', stderr);
    std::fflush(stderr);
    return 1;
}
