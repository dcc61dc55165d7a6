// Stand-in until achievements are built: nothing to save at shutdown.
#pragma once

void Achievements_SavePending();
