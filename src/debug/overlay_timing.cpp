/*
 * Times the nested sections of a frame with a replaceable clock, turns them into frame-rate
 * figures and recognises the click sequences that unlock the overlay's controls.
 * TimingBar_StartFrame empties the section list and opens "Total" as section 0; TimingBar_Begin
 * and TimingBar_End then nest inside it through a stack of section indices, and
 * Overlay_EndFrameTiming closes what is left and reads section 0. Clicks go through
 * Overlay_ApplyClick, which picks what to do from the current flag word.
 */
#include "debug/overlay_timing.h"

#include <cstdlib>

#include "core/timing.h"
#include "debug/debug_event_log.h"
#include "debug/debug_overlay.h"
#include "gfx/gpu_device.h"

namespace {

OverlayTimingState s_timing;

uint64_t EngineClock() { return static_cast<uint64_t>(Timing_Microseconds()); }
OverlayClockFn s_overlayClock = EngineClock;

uint64_t s_overlayStepClock = 0;
uint64_t s_stepMicros = 0;
// Advances before it returns: with a step of 100, the reads after a reset give 100, 200, 300.
uint64_t StepClock() { return s_overlayStepClock += s_stepMicros; }

// Our own cells: the corners clockwise and the centre for the panel, each
// corner twice anticlockwise for the toggles.
constexpr OverlayClickStep kPanelSteps[7] = {{0, 0, 1}, {9, 0, 1}, {9, 9, 1}, {0, 9, 1},
                                             {0, 0, 1}, {9, 9, 1}, {5, 5, 1}};
constexpr OverlayClickStep kToggleSteps[8] = {{0, 0, 1}, {0, 0, 1}, {0, 9, 1}, {0, 9, 1},
                                              {9, 9, 1}, {9, 9, 1}, {9, 0, 1}, {9, 0, 1}};
constexpr OverlayClickSequence kPanelSequence{kPanelSteps, 7};
constexpr OverlayClickSequence kToggleSequence{kToggleSteps, 8};

constexpr float kOverlayMicrosPerSecond = 1000000.0f;

}  // namespace

OverlayTimingState& Overlay_Timing() { return s_timing; }

void Overlay_SetClock(OverlayClockFn clock) { s_overlayClock = clock ? clock : EngineClock; }

void Overlay_UseStepClock(uint64_t microsPerRead)
{
    s_overlayStepClock = 0;
    s_stepMicros = microsPerRead;
    s_overlayClock = microsPerRead != 0 ? StepClock : EngineClock;
}

uint64_t Overlay_Now() { return s_overlayClock(); }

void Overlay_ResetTiming()
{
    // The recorded sections and the rate figures are left alone. With frameOpen false, the next
    // TimingBar_Begin starts a new frame by itself.
    s_timing.scale = kTimingBarScale;
    s_timing.depth = 0;
    s_timing.dropped = 0;
    s_timing.frameOpen = false;
}

void TimingBar_StartFrame()
{
    OverlayTimingState& t = s_timing;
    t.depth = 0;
    t.dropped = 0;
    // Must be set before the TimingBar_Begin call below, which would otherwise start the frame
    // again and recurse without end.
    t.frameOpen = true;
    t.frameStart = Overlay_Now();
    t.count = 0;
    Graphics::ResetFrameCounters();
    TimingBar_Begin(kBarTotal, "Total");
}

void TimingBar_Begin(uint32_t colour, const char* name)
{
    OverlayTimingState& t = s_timing;
    if (!t.frameOpen) TimingBar_StartFrame();
    // Every open section is a recorded one, so the stack never outgrows the
    // section array.
    if (t.count >= kTimingBarSections) {
        ++t.dropped;
        return;
    }
    TimingBarSection& s = t.sections[t.count];
    s.start = Overlay_Now();
    // A section that is still open reads as zero length until its end is stamped.
    s.end = s.start;
    s.colour = colour;
    s.name = name;
    t.stack[t.depth++] = t.count++;
}

void TimingBar_End()
{
    OverlayTimingState& t = s_timing;
    // Once the array is full, every further open in the frame is dropped, so dropped sections are
    // the innermost ones and their ends arrive first. After two dropped opens, the next two ends
    // just count down and the third closes a recorded section.
    if (t.dropped > 0) {
        --t.dropped;
        return;
    }
    if (t.depth <= 0) return;
    t.sections[t.stack[--t.depth]].end = Overlay_Now();
}

float Overlay_EndFrameTiming(float currentFpsReal, int64_t presentMicros)
{
    OverlayTimingState& t = s_timing;
    if (!t.frameOpen) TimingBar_StartFrame();
    t.dropped = 0;
    // Every section still open ends with the frame, "Total" among them: a
    // frame step that stopped early (a room change) leaves more than the top
    // one open, and "Total" without an end would give no duration.
    const uint64_t now = t.depth > 0 ? Overlay_Now() : 0;
    while (t.depth > 0) t.sections[t.stack[--t.depth]].end = now;
    // Section 0 is "Total", because TimingBar_StartFrame opens it right after setting the count to
    // 0.
    const TimingBarSection& total = t.sections[0];
    // A frame shorter than the clock's step counts as one microsecond, so
    // the rate stays finite.
    const uint64_t duration = total.end > total.start ? total.end - total.start : 1;
    t.previousFpsReal = currentFpsReal;
    const float fpsReal = kOverlayMicrosPerSecond / static_cast<float>(duration);
    const uint64_t withPresent = duration + static_cast<uint64_t>(presentMicros > 0 ? presentMicros : 0);
    // With 15,000 µs of work and 1,667 µs of presenting, fpsReal is about 66.7, while this rate is
    // 1000000 / 16667, cut down to 59.
    const int32_t rate = static_cast<int32_t>(1000000u / withPresent);
    // The counter is raised after this test, so the first 101 calls leave the figures untouched.
    // The average weighs the newest frame as one half: an average of 60 followed by a rate of 30
    // gives 45.
    if (t.framesSeen > 100) {
        if (rate < t.minRate) t.minRate = rate;
        if (rate > t.maxRate) t.maxRate = rate;
        t.averageRate = (t.averageRate + rate) / 2;
    }
    ++t.framesSeen;
    return fpsReal;
}

const OverlayClickSequence& Overlay_PanelSequence() { return kPanelSequence; }
const OverlayClickSequence& Overlay_ToggleSequence() { return kToggleSequence; }

bool Overlay_FeedClick(const OverlayClickSequence& sequence, int32_t* progress, float x, float y, float windowWidth,
                       float windowHeight)
{
    if (windowWidth <= 0.0f || windowHeight <= 0.0f) return false;
    const float fc = x / windowWidth * 10.0f, fr = y / windowHeight * 10.0f;
    // Checked before the casts, since converting a float outside the integer range is undefined.
    // Written as a negated "inside" test, it also turns away NaN.
    if (!(fc > -1.0f && fc < 10.0f && fr > -1.0f && fr < 10.0f)) return false;
    const int32_t column = static_cast<int32_t>(fc), row = static_cast<int32_t>(fr);
    if (column < 0 || column > 9 || row < 0 || row > 9) return false;
    if (*progress < 0 || *progress >= sequence.length) *progress = 0;
    const OverlayClickStep& step = sequence.steps[*progress];
    // A tolerance of 1 lets the step for cell (0, 0) accept columns 0 to 1 and rows 0 to 1. In a
    // 640 x 480 window, a click at (600, 40) falls in cell (9, 0). A miss starts the sequence
    // over, and the missing click is not tried as a new first step.
    if (std::abs(column - step.column) <= step.tolerance && std::abs(row - step.row) <= step.tolerance) {
        if (++*progress == sequence.length) {
            *progress = 0;
            return true;
        }
        return false;
    }
    *progress = 0;
    return false;
}

uint32_t Overlay_ApplyClick(uint32_t flags, int32_t* progress, float x, float y, float windowWidth,
                            float windowHeight)
{
    // While the panel is hidden, a click can do no more than advance the panel's sequence; the
    // buttons below do not react.
    if (!(flags & kOverlayPanel)) {
        if (Overlay_FeedClick(kPanelSequence, progress, x, y, windowWidth, windowHeight)) flags |= kOverlayPanel;
        return flags;
    }
    // CLOSE takes the toggles away too, so the same click then counts
    // towards their sequence.
    if (y >= 81.0f && y <= 95.0f && x > windowWidth - 80.0f && x < windowWidth - 16.0f)
        flags &= ~(kOverlayPanel | kOverlayToggles);
    if (flags & kOverlayToggles) {
        if (x >= 11.0f && x <= 73.0f && y >= 11.0f && y <= 25.0f) flags ^= kDebugOverlayShown;
        else if (x > 10.0f && x < 74.0f && y > 30.0f && y < 46.0f) flags ^= kOverlayAudioPanel;
        return flags;
    }
    if (Overlay_FeedClick(kToggleSequence, progress, x, y, windowWidth, windowHeight)) flags |= kOverlayToggles;
    return flags;
}
