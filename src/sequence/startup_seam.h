// Stand-in until sequences and animation curves are built: none to prepare or free.
#pragma once

// True: there are no sequences.
bool Sequence_Prepare();
void Sequences_Shutdown();
