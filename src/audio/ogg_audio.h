// The Ogg playback manager behind compressed and streamed voices: four
// decode threads, started the first time one of their sources is used. The
// voice on source s is served by thread s mod 4, channel s div 4.
//
// Everything here runs on the main thread and talks to a channel only
// through the fields its thread's "OggMutex" guards.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "audio/ogg_sync_thread.h"
#include "audio/ogg_thread.h"

struct SoundAsset;
struct SoundVoice;

class COggAudio {
public:
    ~COggAudio();

    // Thread records for `threads` threads (none started); the channel count
    // is `sources` rounded down to a multiple of the thread count.
    void Init(int32_t threads, int32_t sources);
    // Starts `sound` on `source`'s channel: the channel number, or -1.
    // Sync group -1 plays alone; another index adds the sound to that group
    // (its slot, or -1).
    int32_t PlaySound(int32_t source, SoundAsset* sound, bool loop, float startSeconds, uint32_t mask,
                      int32_t syncGroup);
    void PauseSound(int32_t source);
    void ResumeSound(int32_t source, SoundVoice* voice);
    void StopSound(int32_t source);
    void SeekSound(int32_t source, float seconds);
    // The channel serving `source` (null when its thread is not running).
    SOggChannel* FindChannel(int32_t source, int32_t syncGroup);
    // Waits until every running thread idles; Resume lets them go on.
    void Suspend();
    void Resume();
    // Once a frame: prints the threads' messages, releases the voices of
    // ended channels and frees destroyed streams no channel still plays.
    void Tick(std::vector<std::unique_ptr<SoundVoice>>& voices);
    // Stops and frees every thread.
    void Shutdown();

    // ---- sync groups: a group's index is its slot in the table ----------------
    int32_t CreateSyncGroup(bool looping);
    void DestroySyncGroup(int32_t index);
    void PlaySyncGroup(int32_t index);
    void StopSyncGroup(int32_t index);
    void PauseSyncGroup(int32_t index);
    void ResumeSyncGroup(int32_t index);
    bool SyncGroupIsPlaying(int32_t index);
    // Seconds played, or -1 for an invalid index.
    double SyncGroupPosition(int32_t index);
    OggSyncThread* SyncGroup(int32_t index);
    // Stops and deletes every group (their sounds are about to go).
    void DestroySyncGroups() { groups_.clear(); }
    int32_t SyncGroupSlotsUsed() const { return int32_t(groups_.size()); }

    // The sync group the audio debug panel shows (-1 none).
    void SetDebugSyncGroup(int32_t group) { debugSyncGroup_ = group; }
    int32_t DebugSyncGroup() const { return debugSyncGroup_; }

    int32_t ThreadCount() const { return int32_t(threads_.size()); }
    int32_t ChannelCount() const { return channelCount_; }
    OggThread* Thread(int32_t i) { return i >= 0 && size_t(i) < threads_.size() ? threads_[size_t(i)].get() : nullptr; }

private:
    // The thread serving `source`, started when needed; null when it cannot run.
    OggThread* RunningThread(int32_t source);
    // The source's channel when its thread runs.
    SOggChannel* ChannelOf(int32_t source, OggThread** thread);
    bool PlaysSound(const SoundAsset* sound);

    std::vector<std::unique_ptr<OggThread>> threads_;
    int32_t channelCount_ = 0;
    int32_t debugSyncGroup_ = -1;
    std::vector<std::unique_ptr<OggSyncThread>> groups_;
};
extern COggAudio g_OggAudio;
