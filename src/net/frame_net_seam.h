// Stand-in until Steam is built: no Steam client to service each frame.
#pragma once

void Steam_Update();
