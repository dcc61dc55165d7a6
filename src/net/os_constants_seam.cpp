#include "net/os_constants_seam.h"

// The platform services add their rows here when they are built.
void RegisterOsConstants() {}
