#include "sequence/startup_seam.h"

bool Sequence_Prepare() { return true; }
void Sequences_Shutdown() {}
