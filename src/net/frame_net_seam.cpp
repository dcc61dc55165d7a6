#include "net/frame_net_seam.h"

void Steam_Update() {}
