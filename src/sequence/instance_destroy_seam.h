// Minimal until the instance built-ins land: destroying an instance that a
// sequence spawned marks it destroyed and requests the end-of-pass removal;
// its destroy and clean-up events are not run yet.
#pragma once

class CInstance;

// Nothing when the instance is already being destroyed.
void Sequence_InstanceDestroy(CInstance* instance);
