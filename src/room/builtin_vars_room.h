// The getters (GV_) and setters (SV_) of the room, background and view rows
// of the built-in variable table, and their registration.
#pragma once

#include <cstdint>

#include "vm/builtin_variables.h"

void Room_RegisterBuiltinVariables();

// ---- room, background and view (builtin_vars_room.cpp) -----------------------
KV_BVAR_BOTH(Room)
KV_BVAR_GET(RoomFirst)
KV_BVAR_GET(RoomLast)
KV_BVAR_BOTH(RoomWidth)
KV_BVAR_BOTH(RoomHeight)
KV_BVAR_BOTH(RoomCaption)
KV_BVAR_BOTH(RoomSpeed)
KV_BVAR_BOTH(RoomPersistent)
KV_BVAR_BOTH(TransitionKind)
KV_BVAR_BOTH(TransitionSteps)
KV_BVAR_GET(InstanceCount)
KV_BVAR_GET(InstanceId)
KV_BVAR_BOTH(BackgroundColour)      // background_color and background_colour
KV_BVAR_BOTH(BackgroundShowColour)  // background_showcolor and background_showcolour
KV_BVAR_BOTH(BackgroundVisible)
KV_BVAR_BOTH(BackgroundForeground)
KV_BVAR_BOTH(BackgroundIndex)
KV_BVAR_BOTH(BackgroundX)
KV_BVAR_BOTH(BackgroundY)
KV_BVAR_GET(BackgroundWidth)
KV_BVAR_GET(BackgroundHeight)
KV_BVAR_BOTH(BackgroundHTiled)
KV_BVAR_BOTH(BackgroundVTiled)
KV_BVAR_BOTH(BackgroundXScale)
KV_BVAR_BOTH(BackgroundYScale)
KV_BVAR_BOTH(BackgroundHSpeed)
KV_BVAR_BOTH(BackgroundVSpeed)
KV_BVAR_BOTH(BackgroundBlend)
KV_BVAR_BOTH(BackgroundAlpha)
KV_BVAR_BOTH(ViewEnabled)
KV_BVAR_GET(ViewCurrent)
KV_BVAR_BOTH(ViewVisible)
KV_BVAR_BOTH(ViewXView)
KV_BVAR_BOTH(ViewYView)
KV_BVAR_BOTH(ViewWView)
KV_BVAR_BOTH(ViewHView)
KV_BVAR_BOTH(ViewXPort)
KV_BVAR_BOTH(ViewYPort)
KV_BVAR_BOTH(ViewWPort)
KV_BVAR_BOTH(ViewHPort)
KV_BVAR_BOTH(ViewAngle)
KV_BVAR_BOTH(ViewHBorder)
KV_BVAR_BOTH(ViewVBorder)
KV_BVAR_BOTH(ViewHSpeed)
KV_BVAR_BOTH(ViewVSpeed)
KV_BVAR_BOTH(ViewObject)
KV_BVAR_BOTH(ViewSurfaceId)
KV_BVAR_BOTH(ViewCamera)
