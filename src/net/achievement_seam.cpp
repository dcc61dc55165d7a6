/*
 * Keeps a single availability flag for the achievement service; it starts false, and
 * LoadAchievementCache does nothing.
 */
#include "net/achievement_seam.h"

namespace {
bool s_available = false;
}  // namespace

void LoadAchievementCache() {}
void Platform_SetAchievementsAvailable(bool available) { s_available = available; }
bool Platform_AchievementsAvailable() { return s_available; }
void Platform_InitAchievements() { Platform_SetAchievementsAvailable(false); }
