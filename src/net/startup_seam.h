// Stand-in until Steam is built: nothing to close at shutdown.
#pragma once

void Steam_Shutdown();
