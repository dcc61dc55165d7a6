// Pacing presentation to the display's vertical blank: the wait before a
// present, its drift and the statistics that decide to fall back to sleeping.
// The clock and the sleep are the frame loop's (MainLoop_SetClock); the
// output that waits for the blank comes through PacingOutput.
#pragma once

#include <cstdint>

// The display output that can wait for its next vertical blank.
class PacingOutput {
public:
    virtual ~PacingOutput() = default;
    // False when the window's output cannot be reached.
    virtual bool Acquire() = 0;
    virtual void WaitForVBlank() = 0;
    virtual void Release() = 0;
};
// The output in use (the platform's has none to offer); null restores it.
void Pacing_SetOutput(PacingOutput* output);

constexpr int kPacingRingSize = 60;
constexpr int kPacingLongWaitLimit = 10;
constexpr int64_t kPacingEarlyMargin = 1500;  // microseconds before the blank

struct PacingState {
    int64_t last = -1;
    int64_t previous = -1;
    int64_t drift = 0;
    int64_t waits[kPacingRingSize] = {};
    int32_t writeIndex = 0;
    int32_t readIndex = 0;
    int32_t longWaits = 0;
    int32_t monitor = -1;          // the monitor last presented on
    float compositionRate = 60.0f; // the compositor's, when it has one
    int64_t lastWaitMicros = 0;    // time spent in the last wait
};
extern PacingState g_Pacing;

// Back to the start state (display start, tests).
void Pacing_Reset();
// Ring indices and the long-wait count to 0.
void Pacing_ResetStatistics();

namespace Graphics {
// True when the frame was late or the present interval is below 1 (nothing
// waited), false otherwise.
bool WaitForVBlank();
}  // namespace Graphics
