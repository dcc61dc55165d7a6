// Minimal: what the runtime error reporter reads of the game loop, until
// events, timelines and the error dialog are built. The event fields
// keep their start values (no event has run), names are "<undefined>" (or
// "<Unknown Event>"), and with no window the error dialog cannot be shown.
#pragma once

#include <cstdint>

// The room-change request: -100 ends the game, -400 aborts it.
extern int32_t RoomChangeRequest;
// The event being run: -2 room creation code, 100,000 a timeline moment, -1 a
// shader compilation report, otherwise the event type (0 before any event).
extern int32_t CurrentEventType;
extern int32_t CurrentEventSubtype;  // or the moment's time step
extern int32_t CurrentEventObject;   // the object index, or the timeline index

// The options' "every shown error ends the game" bit.
extern bool AllErrorsFatal;

const char* Event_GetName(int32_t type, int32_t subtype);
const char* TimeLine_GetName(int32_t index);

struct ErrorDialogRecord {
    const char* text;
    bool offerAbort;
};
// 1 when the user chose abort. Minimal: no window to show it in, 0.
int32_t ErrorDialog_Show(const ErrorDialogRecord& record);
