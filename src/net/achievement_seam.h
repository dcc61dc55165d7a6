// Minimal: the achievement post queue and its cache file are not built yet.
// Nothing is carried over from an earlier run, and the service is marked
// unavailable at start-up, as it always is on this platform.
#pragma once

// Queues the posts a previous run left in the cache file (none yet).
void LoadAchievementCache();
void Platform_SetAchievementsAvailable(bool available);
bool Platform_AchievementsAvailable();
// Marks the service unavailable: this platform has none.
void Platform_InitAchievements();
