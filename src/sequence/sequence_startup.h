// Sequence start-up and shutdown.
#pragma once

// Binds the sequences' event functions: each entry of a sequence's event-
// function map becomes a method value (no self) in its "event_" member, and
// each moment keyframe's named function a method value in its first key's
// "event" member (the name is then dropped). A moment keyframe without keys
// is skipped. Always true.
bool Sequence_Prepare();
// Empties the sequence, instance and curve tables (Sequences_FreeAll).
void Sequences_Shutdown();
