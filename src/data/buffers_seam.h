// Stand-in until buffers are built: there are none to free at shutdown.
#pragma once

void Buffers_Shutdown();
