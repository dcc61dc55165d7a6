// Minimal stand-in until the capture device is built: the list of capture
// device names, each ending in a zero byte, the list ending with an empty
// name. Without capture support the list is empty.
#pragma once

const char* EnumerateCaptureDevices();
