// The object definition built-ins (object_exists ... object_event_add).
#pragma once

void InitObjectFunctions();
