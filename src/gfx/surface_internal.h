// What the surface records and the surface stack share inside the drawing
// layer.
#pragma once

#include <cstdint>

// True when the id sits in one of the four target slots now.
bool SurfaceStack_IsBound(int32_t id);
// Before a bound surface's texture goes: pops the stack once, or, with no
// frame to pop (a slot 1-3 set alone), takes it out of its slots.
void SurfaceStack_ReleaseBinding(int32_t id);
// Empty stack and slots, nothing touched on the device.
void SurfaceStack_Reset();
