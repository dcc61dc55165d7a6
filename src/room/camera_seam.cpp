/*
 * Answers -1 for every camera request and does nothing else.
 */
#include "room/camera_seam.h"

int32_t CameraManager_CreateFromRoomView(const RoomView&) { return -1; }
int32_t CameraManager_CloneCamera(int32_t) { return -1; }
void CameraManager_NoteLastFoundCamera() {}
