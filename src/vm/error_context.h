// What a runtime error report names besides the code: the event being run
// and the shader whose compilation failed, which the game loop and the
// shader layer set and the report reads, and the game's option that makes
// every shown error end the game. Main thread.
#pragma once

#include <cstdint>

// The event being run: -2 room creation code, 100,000 a timeline moment, -1 a
// shader compilation report, otherwise the event type (0 before any event).
extern int32_t CurrentEventType;
extern int32_t CurrentEventSubtype;  // or the moment's time step
extern int32_t CurrentEventObject;   // the object index, or the timeline index

// Set by the shader layer (with CurrentEventType -1) before it reports a
// failed compilation.
extern const char* CurrentShaderName;
extern bool CurrentShaderIsFragment;

// The options' "every shown error ends the game" bit.
extern bool AllErrorsFatal;
