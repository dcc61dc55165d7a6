// Stand-in until cameras are built: no camera of a version-2 room is ever made,
// so every id is -1.
#pragma once

#include <cstdint>

struct RoomView;

// A camera made from a room view's rectangle and port; its id, -1 when none.
int32_t CameraManager_CreateFromRoomView(const RoomView& view);
// A new camera copied from the camera with this id; its id, -1 when none.
int32_t CameraManager_CloneCamera(int32_t cameraId);
// Notes the current last-found camera index after the rooms are read.
void CameraManager_NoteLastFoundCamera();
