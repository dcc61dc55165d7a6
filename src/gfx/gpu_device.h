// The device the drawing back end talks to, chosen once at display start: the
// GL back end, or the null one (with one line on DebugConsole saying why) when
// GL cannot start, so frames still run with nothing drawn. Tests install a
// recording device instead.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/gpu.h"

// Display flags (Graphics::Init's fourth argument): bit 3 interpolate.
constexpr uint32_t kDisplayFlagInterpolate = 0x8;
extern uint32_t Graphics_DisplayFlags;

namespace Graphics {

// The device in use, or null before one is started.
gpu::Device* Device();
// Installs `device` (null drops the current one, releasing the batch's and
// the state manager's device objects first).
void SetDevice(std::unique_ptr<gpu::Device> device);
// The same for a device its caller keeps (a test process keeps one GL device
// across its tests).
void SetBorrowedDevice(gpu::Device* device);

using GLDeviceFactory = std::unique_ptr<gpu::Device> (*)(void* window, std::string* error);
// Starts the GL back end on `window` (an SDL window, or null for a hidden one)
// through `factory` (the real one when null); on failure installs the null
// device and prints "GPU: OpenGL could not start (<reason>); nothing will be
// drawn\n" once. True when GL runs.
bool StartDevice(void* window, GLDeviceFactory factory = nullptr);

// Frame statistics of the debug overlay: draws and texture binds.
extern uint32_t DrawCallCount;
extern uint32_t TextureBindCount;
void ResetFrameCounters();

}  // namespace Graphics
