// A group table of `count` empty, unloaded groups (0 empties the table).
#pragma once

#include <memory>

#include "audio/audio_groups.h"

inline void SetAudioGroupCount(int count)
{
    g_AudioGroupManager.Clear();
    for (int i = 0; i < count; ++i) {
        auto group = std::make_unique<AudioGroup>();
        group->index = i;
        g_AudioGroupManager.groups.push_back(std::move(group));
    }
}
