/*
 * Start-up does nothing and succeeds; shutdown hands over to Sequences_FreeAll.
 */
#include "sequence/startup_seam.h"

#include "sequence/sequence_tables.h"

bool Sequence_Prepare() { return true; }
void Sequences_Shutdown() { Sequences_FreeAll(); }
