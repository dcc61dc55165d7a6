// The debug overlay's bookkeeping, kept apart from its drawing so that it
// can be checked without a device: the frame's timing-bar sections, the
// frame-rate figures, and the hidden click sequences that unlock the panel.
//
// A frame's sections live from TimingBar_StartFrame (scene start) to
// Overlay_Draw (scene end). They are stored in order in a fixed array of
// 1,024; later ones are dropped. Every section still open at the end of a
// frame is closed there, so each has an end of this frame.
#pragma once

#include <cstdint>

inline constexpr int32_t kTimingBarSections = 1024;
// Four 60 Hz frames span the window width.
inline constexpr float kTimingBarScale = 66666.664f;

struct TimingBarSection {
    uint64_t start = 0;
    uint64_t end = 0;
    uint32_t colour = 0;
    const char* name = nullptr;
};

struct OverlayTimingState {
    TimingBarSection sections[kTimingBarSections];
    int32_t count = 0;
    int32_t stack[kTimingBarSections] = {};  // open sections, innermost last
    int32_t depth = 0;
    // Opens not recorded (past the cap) whose ends are still to come: their
    // ends must not close a recorded section.
    int32_t dropped = 0;
    uint64_t frameStart = 0;
    bool frameOpen = false;
    float scale = kTimingBarScale;
    uint32_t framesSeen = 0;
    int32_t minRate = 2147483647;
    int32_t maxRate = -2147483647 - 1;
    int32_t averageRate = 30;
    float previousFpsReal = 0.0f;
};

OverlayTimingState& Overlay_Timing();

// The microsecond clock the sections are stamped with. Tests inject their
// own; null restores the engine clock. Overlay_UseStepClock makes a clock
// that advances by a fixed step on every read (deterministic pictures in
// the end-to-end games); 0 restores the engine clock.
using OverlayClockFn = uint64_t (*)();
void Overlay_SetClock(OverlayClockFn clock);
void Overlay_UseStepClock(uint64_t microsPerRead);
uint64_t Overlay_Now();

// Resets the timing state (scale, depth, frame-open flag).
void Overlay_ResetTiming();

void TimingBar_StartFrame();
void TimingBar_Begin(uint32_t colour, const char* name);
void TimingBar_End();

// Engine sections.
inline constexpr uint32_t kBarTotal = 0xFF000080, kBarIO = 0xFF00FF00, kBarUpdate = 0xFF0000FF,
                          kBarDraw = 0xFF00FFFF, kBarScroll = 0xFF008080, kBarCollector = 0xFFFF0000,
                          kBarTimingWait = 0xFF804040, kBarText = 0x00FFFF00;

// End of frame: opens the frame when not open, closes every open section,
// computes the frame's rates (fps_real from the "Total" section and the rate
// with the last present's time; the minimum, maximum and average move after
// 100 frames) and returns the new fps_real. The previous fps_real is kept in
// previousFpsReal for the frame-rate line.
float Overlay_EndFrameTiming(float currentFpsReal, int64_t presentMicros);

// One hidden click sequence: steps of (column, row, tolerance) over a 10 x 10
// grid of the window.
struct OverlayClickStep {
    int32_t column, row, tolerance;
};
struct OverlayClickSequence {
    const OverlayClickStep* steps;
    int32_t length;
};
const OverlayClickSequence& Overlay_PanelSequence();
const OverlayClickSequence& Overlay_ToggleSequence();
// Feeds a click at window pixel (x, y) to the sequence; true when it completes
// it. Both sequences share `progress`.
bool Overlay_FeedClick(const OverlayClickSequence& sequence, int32_t* progress, float x, float y, float windowWidth,
                       float windowHeight);

// The flag changes of one click with the panel shown (CLOSE, FPS, AUDIO) or
// not; returns the new flag word.
uint32_t Overlay_ApplyClick(uint32_t flags, int32_t* progress, float x, float y, float windowWidth,
                            float windowHeight);
