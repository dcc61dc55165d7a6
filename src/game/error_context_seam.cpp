#include "game/error_context_seam.h"

int32_t RoomChangeRequest = 0;
int32_t CurrentEventType = 0;
int32_t CurrentEventSubtype = 0;
int32_t CurrentEventObject = 0;
bool AllErrorsFatal = false;

// Minimal: the event table proper replaces this.
const char* Event_GetName(int32_t, int32_t)
{
    return "<Unknown Event>";
}

const char* TimeLine_GetName(int32_t)
{
    return "<undefined>";
}

int32_t ErrorDialog_Show(const ErrorDialogRecord&)
{
    return 0;
}
