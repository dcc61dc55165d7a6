// Minimal stand-in until audio groups are built: the group table holds only
// its size (0: the game has no groups, every sound belongs to group 0), and
// only group 0 is loaded; the tick's poll has no loads to finish.
#pragma once

#include <cstdint>

extern int32_t g_AudioGroupCount;
inline int32_t AudioGroup_Count() { return g_AudioGroupCount; }
inline bool AudioGroup_IsLoaded(int32_t group) { return group == 0; }
inline void AudioGroup_Poll() {}
