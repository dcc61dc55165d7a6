/*
 * Holds back each present so that frames keep the target rate, then waits for the display's blank
 * through a replaceable output. WaitForVBlank carries its timing error from call to call as drift
 * in g_Pacing and records the blank waits in a ring. When the output cannot be acquired or too
 * many waits are long, FallBack sets VsyncTimingFailed.
 */
#include "gfx/frame_pacing.h"

#include <algorithm>

#include "core/console.h"
#include "game/main_loop.h"
#include "gfx/display.h"

PacingState g_Pacing;

namespace {

constexpr int64_t kMaxWait = 1000000;

// No output of this platform waits for a vertical blank: presenting with a
// swap interval does it instead, so the first pacing call falls back to
// sleeping.
class NoOutput final : public PacingOutput {
public:
    bool Acquire() override { return false; }
    void WaitForVBlank() override {}
    void Release() override {}
};
NoOutput s_noOutput;
PacingOutput* s_output = &s_noOutput;

void FallBack(const char* message)
{
    DebugConsole->Output("%s", message);
    VsyncTimingFailed = 1;
    Pacing_ResetStatistics();
}

// Stores one wait in the ring; the oldest leaves when it is full.
void RecordWait(int64_t wait, float threshold)
{
    // One slot stays free, so equal indices mean an empty ring and at most 59 waits are held. When
    // the oldest leaves, its share of longWaits must leave with it.
    const int32_t next = (g_Pacing.writeIndex + 1) % kPacingRingSize;
    if (next == g_Pacing.readIndex) {
        if (static_cast<float>(g_Pacing.waits[g_Pacing.readIndex]) > threshold) --g_Pacing.longWaits;
        g_Pacing.readIndex = (g_Pacing.readIndex + 1) % kPacingRingSize;
    }
    g_Pacing.waits[g_Pacing.writeIndex] = wait;
    if (static_cast<float>(wait) > threshold) ++g_Pacing.longWaits;
    g_Pacing.writeIndex = next;
}

}  // namespace

// The pointer is only borrowed, so the output must outlive its use here.
void Pacing_SetOutput(PacingOutput* output) { s_output = output ? output : &s_noOutput; }

void Pacing_Reset()
{
    g_Pacing = PacingState{};
}

void Pacing_ResetStatistics()
{
    g_Pacing.writeIndex = 0;
    g_Pacing.readIndex = 0;
    g_Pacing.longWaits = 0;
}

namespace Graphics {

bool WaitForVBlank()
{
    const FrameClock& clock = MainLoop_Clock();
    // Taken before the first call replaces -1, so that call leaves the drift alone.
    const int64_t previous = g_Pacing.last;
    const int64_t now = clock.now();
    if (g_Pacing.last == -1) g_Pacing.last = now;

    const float refreshPeriod = 1000000.0f / DisplayRefreshRate;
    const int32_t target = TargetFps > 0 ? TargetFps : 60;
    const int64_t framePeriod = static_cast<int64_t>(1000000.0 / static_cast<double>(target));

    bool result = false;
    if (WindowSizeCountdown == 1) {
        result = false;
    } else if (PresentInterval < 1) {
        result = true;
    } else if ((now - g_Pacing.last) - g_Pacing.drift >= framePeriod) {
        result = true;  // late already: present at once
    } else {
        const int64_t elapsed = now - g_Pacing.last;
        // At 60 frames a second the period is 16666; with 5000 elapsed and a drift of -1000 the
        // wait is 16666 - 1500 - 5000 - 1000 = 9166 microseconds.
        int64_t wait = std::clamp((framePeriod - kPacingEarlyMargin) - elapsed + g_Pacing.drift, int64_t{0}, kMaxWait);
        if (wait > 0) wait = DrainDeadObjects(wait);
        clock.sleep(wait);
        if (!s_output->Acquire()) {
            FallBack("Vsync timing not supported in this output configuration - reverting to sleep-based timing\n");
        } else {
            const int64_t start = clock.now();
            s_output->WaitForVBlank();
            // At 60 Hz a wait above about 18333 microseconds counts as long.
            RecordWait(clock.now() - start, refreshPeriod * 1.1f);
            if (g_Pacing.longWaits >= kPacingLongWaitLimit)
                FallBack("Vsync wait times out of bounds - reverting to sleep based timing\n");
            s_output->Release();
        }
    }

    g_Pacing.last = clock.now();
    if (previous != -1) {
        const int64_t limit = static_cast<int64_t>(refreshPeriod);
        g_Pacing.drift += framePeriod - (g_Pacing.last - previous);
        // Limited to one refresh period, so a single long stall is not made up over many frames.
        g_Pacing.drift = std::clamp(g_Pacing.drift, -limit, limit);
    }
    return result;
}

}  // namespace Graphics
