// The sequence built-ins that make, change and take apart sequences:
// sequence_create and sequence_destroy, the name, length, fps and loop-mode
// getters and setters, sequence_get_tracks, sequence_get_objects and
// sequence_instance_override_object. Registered in layer mode only.
#pragma once

void InitSequencePropertyFunctions();
