/*
 * Creates and destroys stream records, and passes sync group calls on to g_OggAudio. A stream's id
 * is kStreamIdBase plus its slot in g_SoundTables.streams, and voices refer to the stream by that
 * id. Audio_PlayInSyncGroup checks that the sound exists, plays through the decoder and has its
 * group loaded before handing it over.
 */
#include "audio/audio_streams.h"

#include <memory>

#include "audio/audio_groups.h"
#include "audio/ogg_audio.h"
#include "audio/ogg_decode.h"
#include "audio/sound_assets.h"
#include "audio/voices.h"
#include "core/console.h"
#include "data/file_sandbox.h"
#include "data/file_whole.h"
#include "debug/debug_event_log.h"
#include "debug/debug_overlay.h"

namespace {

constexpr size_t kStreamPathArea = 2048;

}  // namespace

int32_t Audio_CreateStream(const char* fileName)
{
    if (!fileName) fileName = "";
    char path[kStreamPathArea];
    // An empty path marks the file as not found: neither branch below may run, and the buffer
    // would otherwise be read uninitialised.
    path[0] = 0;
    if (File_ExistsInSaveArea(fileName)) {
        File_ResolveSavePath(path, sizeof path, fileName);
    } else if (File_ExistsInBundle(fileName)) {
        File_ResolveBundlePath(path, sizeof path, fileName);
    }
    if (!path[0]) {
        DebugConsole->Output("audio_create_stream : could not file file '%s'\n", fileName);
        return -1;
    }
    auto& table = g_SoundTables.streams;
    // The first empty slot is reused before the table grows. With slots 0 and 1 taken, the new
    // stream gets slot 2 and the id kStreamIdBase + 2.
    size_t slot = 0;
    while (slot < table.size() && table[slot]) ++slot;
    if (slot == table.size()) table.emplace_back();
    table[slot] = std::make_unique<SoundAsset>();
    SoundAsset* record = table[slot].get();
    record->streamed = true;
    record->compressed = true;
    record->alBuffer = 0;
    record->channels = 1;
    record->length = 0.0f;
    record->fileName = path;
    record->resolvedPath = std::string(path);
    record->destroyed = false;
    const int32_t id = kStreamIdBase + int32_t(slot);
    DebugConsole->Output("create stream %d\n", id);
    return id;
}

int32_t Audio_DestroyStream(int32_t id)
{
    // Stream ids lie between these two bases; rejecting the rest first keeps the subtraction below
    // from going negative.
    if (id < kStreamIdBase || id >= kVoiceIdBase) {
        DebugConsole->Output("audio_destroy_stream : Invalid stream id: %d\n", id);
        return -1;
    }
    auto& table = g_SoundTables.streams;
    const size_t slot = size_t(id - kStreamIdBase);
    if (slot >= table.size() || !table[slot]) return -1;
    // Voices are found by the stream's id, so they are stopped while the record still stands for
    // it.
    for (auto& v : g_VoicePool.voices)
        if (v->inUse && v->soundId == id) Audio_StopVoice(v.get(), true);
    // The record is only marked, not freed, since a channel may still be using it. Its slot stays
    // taken meanwhile, so Audio_CreateStream can't give the same id to another file.
    table[slot]->destroyed = true;
    return 1;
}

int32_t Audio_CreateSyncGroup(bool looping)
{
    const int32_t group = g_OggAudio.CreateSyncGroup(looping);
    Audio_CheckALError("Audio_CreateSyncGroup");
    return group;
}

void Audio_DestroySyncGroup(int32_t group) { g_OggAudio.DestroySyncGroup(group); }

int32_t Audio_PlayInSyncGroup(int32_t group, int32_t soundId)
{
    if (!Audio_IsActive()) return -1;
    SoundAsset* record = Audio_GetSound(soundId);
    if (!record) {
        DebugConsole->Output("Error: no sound exists for soundid %d\n", soundId);
        return -1;
    }
    if (!record->PlaysThroughOgg()) {
        DebugConsole->Output("Error: cannot play uncompressed sounds in a sync group\n");
        return -1;
    }
    if (!AudioGroup_IsLoaded(record->audioGroup)) {
        DebugConsole->Output("%s: Audio Group %d is not loaded\n", Audio_GetName(soundId), record->audioGroup);
        return -1;
    }
    Ogg_ResolvePath(record, false);
    return g_OggAudio.PlaySound(-1, record, false, 0.0f, 1, group);
}

// Assigns the whole flags word, so turning on this panel turns off the sync group panel, and the
// reverse holds in Audio_SyncGroupDebug.
void Audio_Debug(bool enable) { DebugOverlayFlags = enable ? kOverlayAudioPanel : 0; }

void Audio_SyncGroupDebug(int32_t group)
{
    DebugOverlayFlags = group == -1 ? 0 : kOverlaySyncGroupPanel;
    g_OggAudio.SetDebugSyncGroup(group);
}
