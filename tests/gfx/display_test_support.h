// A stand-in for the window system under the display: it keeps every call
// in order, answers from its fields, and makes recording devices (or fails
// to). Also a clock the pacing reads and an output that waits a set time.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "game/main_loop.h"
#include "gfx/display.h"
#include "gfx/frame_pacing.h"
#include "gfx/gpu_device.h"
#include "platform/gpu_recording.h"

namespace displaytest {

// Fake time in microseconds. It moves only when FakeSleep or FakeOutput adds to it, so pacing
// results do not depend on the machine's speed.
inline int64_t g_now = 0;
inline std::vector<int64_t> g_sleeps;
inline int64_t FakeNow() { return g_now; }
// Each request is written down, but only a positive one moves the clock: sleeps of 500 and -20
// leave both in g_sleeps and advance g_now by 500.
inline void FakeSleep(int64_t micros)
{
    g_sleeps.push_back(micros);
    if (micros > 0) g_now += micros;
}
inline const FrameClock kFakeClock{FakeNow, FakeSleep};

// Each wait takes its length from the front of nextWaits, then falls back to waitMicros. With
// nextWaits {200, 300} three waits last 200, 300 and 1000, and g_now moves on by 1500.
class FakeOutput final : public PacingOutput {
public:
    bool Acquire() override { return available; }
    void WaitForVBlank() override
    {
        const int64_t wait = nextWaits.empty() ? waitMicros : nextWaits.front();
        if (!nextWaits.empty()) nextWaits.erase(nextWaits.begin());
        waits.push_back(wait);
        g_now += wait;
    }
    void Release() override {}

    bool available = true;
    int64_t waitMicros = 1000;
    std::vector<int64_t> nextWaits;
    std::vector<int64_t> waits;
};

class FakeHost : public DisplayHost {
public:
    void* Window() override { return window; }
    bool CreateDevice(void*, std::string* error) override
    {
        // Logged before the refusal, so a failed attempt is in the list too, while devicesMade and
        // current stay as they were.
        calls.push_back("CreateDevice");
        if (failDevice) {
            *error = "refused";
            return false;
        }
        auto device = std::make_unique<gpu::RecordingDevice>();
        device->sampleCounts = sampleCounts;
        // Does not own the device: Graphics takes it on the next line, so the pointer is good only
        // until that device is replaced or shut down.
        current = device.get();
        Graphics::SetDevice(std::move(device));
        ++devicesMade;
        return true;
    }
    void ShowWindow() override { calls.push_back("ShowWindow"); }
    void PumpMessages() override { calls.push_back("PumpMessages"); }
    bool ClientRect(int32_t* x, int32_t* y, int32_t* width, int32_t* height) override
    {
        *x = rectX;
        *y = rectY;
        *width = rectWidth;
        *height = rectHeight;
        return true;
    }
    void SetClientRect(int32_t x, int32_t y, int32_t width, int32_t height) override
    {
        calls.push_back("SetClientRect " + std::to_string(x) + " " + std::to_string(y) + " " + std::to_string(width) +
                        " " + std::to_string(height));
        // The rectangle is stored, so a later ClientRect answers with the size just set, as a real
        // window would.
        rectX = x;
        rectY = y;
        rectWidth = width;
        rectHeight = height;
    }
    void SetFullScreenStyle(bool on) override { calls.push_back(on ? "FullScreenStyle" : "WindowedStyle"); }
    bool SetFullScreen(bool on) override
    {
        // Only logged. The rectangle does not change, so a test sees just the moves made through
        // SetClientRect.
        calls.push_back(on ? "SetFullScreen on" : "SetFullScreen off");
        return true;
    }
    void SendIcons() override { calls.push_back("SendIcons"); }
    void ScreenSize(int32_t* width, int32_t* height) override
    {
        *width = screenWidth;
        *height = screenHeight;
    }
    int32_t Monitor() override { return monitor; }
    bool MonitorMode(DisplayMode* out) override
    {
        // On failure the caller's mode is left untouched.
        if (!hasMode) return false;
        *out = mode;
        return true;
    }
    double CompositionRate() override { return compositionRate; }
    int32_t ModeCount() override { return static_cast<int32_t>(modes.size()); }
    bool Mode(int32_t index, DisplayMode* out) override
    {
        *out = modes[static_cast<size_t>(index)];
        return true;
    }
    bool SetMode(const DisplayMode& wanted) override
    {
        // A refused request is kept as well, and an accepted one does not change what MonitorMode
        // answers.
        requests.push_back(wanted);
        return acceptModes;
    }
    bool HasFocus() override { return focus; }
    void MousePosition(int32_t* x, int32_t* y) override
    {
        *x = mouseX;
        *y = mouseY;
    }
    void WarpMouse(int32_t x, int32_t y) override
    {
        // Leaves mouseX and mouseY alone, so a test sees the request in the list and not through
        // MousePosition.
        calls.push_back("WarpMouse " + std::to_string(x) + " " + std::to_string(y));
    }
    // Nobody waits, and g_now stands still as well.
    void SleepMilliseconds(int32_t ms) override { calls.push_back("Sleep " + std::to_string(ms)); }

    // The calls made since `from`, joined by "; ".
    std::string CallsFrom(size_t from) const
    {
        std::string out;
        for (size_t i = from; i < calls.size(); ++i) out += (out.empty() ? "" : "; ") + calls[i];
        return out;
    }

    int window_ = 1;
    // A window handle that is not null; it points into this object and lives as long as it does.
    void* window = &window_;
    bool failDevice = false;
    uint32_t sampleCounts = (1u << 2) | (1u << 4);
    gpu::RecordingDevice* current = nullptr;
    int devicesMade = 0;
    std::vector<std::string> calls;
    int32_t rectX = 100, rectY = 50, rectWidth = 320, rectHeight = 240;
    int32_t screenWidth = 1920, screenHeight = 1080;
    int32_t monitor = 0;
    bool hasMode = true;
    DisplayMode mode{1920, 1080, 32, 60};
    double compositionRate = 0.0;
    std::vector<DisplayMode> modes;
    std::vector<DisplayMode> requests;
    bool acceptModes = true;
    bool focus = true;
    int32_t mouseX = 0, mouseY = 0;
};

// A display started on a FakeHost with a recording device and fake pacing.
class DisplayTest : public testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    // Starts the display at width x height with the flags.
    void Start(int32_t width = 320, int32_t height = 240, uint32_t flags = 0);

    FakeHost host;
    FakeOutput output;
};

}  // namespace displaytest
