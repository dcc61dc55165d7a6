// The identifier of the machine the runtime runs on.
#pragma once

#include <string>

// The text of /etc/machine-id, else of /var/lib/dbus/machine-id, without
// surrounding white space; "NOT SUPPORTED" when neither can be read (or
// holds only white space).
std::string GetMachineId();

// Test tooling: read these files instead of the system's two (null: the
// system's own again). The second may be null.
void MachineId_SetSourcesForTesting(const char* first, const char* second);
