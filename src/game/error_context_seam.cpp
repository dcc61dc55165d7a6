#include "game/error_context_seam.h"

int32_t RoomChangeRequest = -1;  // -1: no change pending
int32_t CurrentEventType = 0;
int32_t CurrentEventSubtype = 0;
int32_t CurrentEventObject = 0;
bool AllErrorsFatal = false;

// Event_GetName lives with the event names, TimeLine_GetName with the timelines.

int32_t ErrorDialog_Show(const ErrorDialogRecord&)
{
    return 0;
}
