// Sequence start-up and shutdown. Sequence_Prepare stands in until the
// sequence chunk readers land: there are no event functions to bind yet.
#pragma once

// True: nothing to prepare.
bool Sequence_Prepare();
// Empties the sequence, instance and curve tables (Sequences_FreeAll).
void Sequences_Shutdown();
