/*
 * Defines the group count that the header's inline AudioGroup_Count returns.
 */
#include "audio/audio_groups_seam.h"

int32_t g_AudioGroupCount = 0;
