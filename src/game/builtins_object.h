// The object definition built-ins (object_exists ... object_event_add),
// without object_set_parent.
#pragma once

void InitObjectFunctions();
