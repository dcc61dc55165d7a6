// Minimal: the binary buffer table's release at shutdown, until buffers are
// built: there are none to free.
#pragma once

void Buffers_Shutdown();
