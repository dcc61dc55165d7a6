// Stand-in until sprites, masks and collisions are built: an instance's box is
// the point at its position (rounded to the nearest pixel).
#pragma once

class CInstance;

// Recomputes the box and clears the out-of-date flag; with updateTree the
// instance's tree entry is queued for an update as well.
void Instance_ComputeBBox(CInstance* instance, bool updateTree);
