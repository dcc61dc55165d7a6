// Minimal: sequences and animation curves, until they are built: none to
// prepare or free.
#pragma once

// Minimal: true, there are no sequences.
bool Sequence_Prepare();
void Sequences_Shutdown();
