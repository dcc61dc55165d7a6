/*
 * Hands back a static, permanently empty list that nobody has to free.
 */
#include "audio/capture_devices_seam.h"

const char* EnumerateCaptureDevices()
{
    static const char kEmptyList[2] = {0, 0};
    return kEmptyList;
}
