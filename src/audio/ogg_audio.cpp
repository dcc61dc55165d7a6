/*
 * Passes play, pause, stop and seek requests to the threads that decode sounds. A source index
 * picks a thread by remainder and a channel in it by division; the request is left in that channel
 * under the thread's lock, and a thread is started the first time it is needed. Synchronised
 * groups run beside these on threads of their own, kept in numbered slots. Tick has to be called
 * regularly: it releases voices whose channel has ended, frees destroyed sounds no longer in use
 * and clears finished groups.
 */
#include "audio/ogg_audio.h"

#include "audio/mixer_interface.h"
#include "audio/sound_assets.h"
#include "audio/voices.h"
#include "core/console.h"
#include "platform/thread.h"

COggAudio g_OggAudio;

COggAudio::~COggAudio() { Shutdown(); }

void COggAudio::Init(int32_t threads, int32_t sources)
{
    // Makes a second Init start afresh. With no threads asked for, the channel count stays 0 and
    // source lookups give null.
    Shutdown();
    if (threads <= 0) return;
    if (sources < 0) sources = 0;
    // Rounded down so that all threads carry equally many channels: 50 sources on 4 threads become
    // 48, 12 for each.
    channelCount_ = sources - sources % threads;
    for (int32_t i = 0; i < threads; ++i) threads_.push_back(std::make_unique<OggThread>());
}

void COggAudio::Shutdown()
{
    groups_.clear();  // each group stops its thread as it goes
    for (auto& t : threads_) t->Stop();
    threads_.clear();
    channelCount_ = 0;
}

OggThread* COggAudio::RunningThread(int32_t source)
{
    if (threads_.empty() || source < 0 || source >= channelCount_) return nullptr;
    const auto count = int32_t(threads_.size());
    // With 4 threads, source 13 belongs to thread 1, as its channel 3.
    OggThread* t = threads_[size_t(source % count)].get();
    if (!t->IsRunning() && !t->Start(source % count, count, channelCount_ / count)) return nullptr;
    return t;
}

// Unlike RunningThread this does not start a thread: one that is not running has nothing to pause,
// resume or find.
SOggChannel* COggAudio::ChannelOf(int32_t source, OggThread** thread)
{
    if (threads_.empty() || source < 0 || source >= channelCount_) return nullptr;
    const auto count = int32_t(threads_.size());
    OggThread* t = threads_[size_t(source % count)].get();
    if (!t->IsRunning()) return nullptr;
    if (thread) *thread = t;
    return t->Channel(source / count);
}

int32_t COggAudio::PlaySound(int32_t source, SoundAsset* sound, bool loop, float startSeconds, uint32_t mask,
                             int32_t syncGroup)
{
    if (!sound) return -1;
    // A streamed sound without a resolved path is refused before a thread or channel is touched.
    if (sound->streamed && !sound->resolvedPath) {
        DebugConsole->Output("COggAudio::PlaySound- could not find audio file for sound %s\n",
                             sound->fileName.c_str());
        return -1;
    }
    // In a group the source index is not used; the group's own result is returned.
    if (syncGroup != -1) {
        OggSyncThread* group = SyncGroup(syncGroup);
        return group ? group->AddSound(sound, loop, startSeconds, mask) : -1;
    }
    OggThread* t = RunningThread(source);
    if (!t) return -1;
    const int32_t index = source / int32_t(threads_.size());
    SOggChannel* c = t->Channel(index);
    if (!c) return -1;
    {
        // All fields change under one lock, so code that takes the same lock sees either the old
        // request or the complete new one.
        MutexLock<Mutex> lock(t->Lock());
        c->listenerMask = mask;
        // Assigned, not combined, so a stop or seek still waiting in the channel is replaced. A
        // start time of 0 or less sets no seek flag.
        c->command = uint8_t(kOggStart | (loop ? kOggLoop : 0) | (startSeconds > 0.0f ? kOggSeek : 0));
        c->startSeconds = startSeconds > 0.0f ? startSeconds : 0.0f;
        c->pendingSound = sound;
        c->active = 1;
        c->buffersPlayed = 0;
    }
    alBufferName(c->buffers[0], sound->fileName.c_str());
    alBufferName(c->buffers[1], sound->fileName.c_str());
    // This is the channel's index within its thread, not the source index: source 13 on 4 threads
    // returns 3.
    return index;
}

void COggAudio::PauseSound(int32_t source)
{
    OggThread* t = nullptr;
    SOggChannel* c = ChannelOf(source, &t);
    if (!c) return;
    // alGetSourcei leaves its output alone when it fails, so this start value keeps the state
    // defined.
    int32_t state = 0;
    alGetSourcei(c->source, AL_SOURCE_STATE, &state);
    if (state == AL_PLAYING) {
        alSourcePause(c->source);
        return;
    }
    if (state == AL_PAUSED) return;
    MutexLock<Mutex> lock(t->Lock());
    // Three cases remain for a source not yet playing: the start still waits and is marked to
    // begin paused, it is under way and the pause is left for afterwards, or it has already
    // happened.
    if (c->command & kOggStart) {
        c->command |= kOggStartPaused;
    } else if (c->starting) {
        c->afterStart = kOggPauseAfterStart;
    } else {
        // The start was taken and has played since the state was read.
        alGetSourcei(c->source, AL_SOURCE_STATE, &state);
        if (state == AL_PLAYING) alSourcePause(c->source);
    }
}

void COggAudio::ResumeSound(int32_t source, SoundVoice* voice)
{
    OggThread* t = nullptr;
    SOggChannel* c = ChannelOf(source, &t);
    if (!c) return;
    int32_t state = 0;
    alGetSourcei(c->source, AL_SOURCE_STATE, &state);
    if (state == AL_PAUSED) {
        // The mask is set before the play call, because alSourcePlay copies the context's mask
        // into the source.
        SetListenerMask(uint32_t(voice ? voice->listenerMask : 1));
        alSourcePlay(c->source);
        return;
    }
    if (state == AL_PLAYING) return;
    MutexLock<Mutex> lock(t->Lock());
    if (c->command & kOggStart) {
        // Only the pause mark goes; the start itself stays pending and will play normally.
        c->command &= uint8_t(~kOggStartPaused);
    } else if (c->starting) {
        c->afterStart = kOggResumeAfterStart;
    } else {
        // The start was taken and has played, paused, since the state was read.
        alGetSourcei(c->source, AL_SOURCE_STATE, &state);
        if (state == AL_PAUSED) {
            SetListenerMask(uint32_t(voice ? voice->listenerMask : 1));
            alSourcePlay(c->source);
        }
    }
}

void COggAudio::StopSound(int32_t source)
{
    OggThread* t = RunningThread(source);
    if (!t) return;
    SOggChannel* c = t->Channel(source / int32_t(threads_.size()));
    MutexLock<Mutex> lock(t->Lock());
    // Replaces whatever was waiting, so a start that has not been taken yet is dropped.
    c->command = kOggStop;
}

void COggAudio::SeekSound(int32_t source, float seconds)
{
    OggThread* t = RunningThread(source);
    if (!t) return;
    SOggChannel* c = t->Channel(source / int32_t(threads_.size()));
    MutexLock<Mutex> lock(t->Lock());
    // Added to the waiting command, so a pending start is kept and begins at the new time.
    c->command |= kOggSeek;
    c->startSeconds = seconds;
}

SOggChannel* COggAudio::FindChannel(int32_t source, int32_t syncGroup)
{
    if (syncGroup != -1) {
        // Group channels carry no source index, so none matches a real source.
        OggSyncThread* group = SyncGroup(syncGroup);
        if (!group) return nullptr;
        for (int32_t i = 0; i < group->ChannelCount(); ++i)
            if (group->Channel(i)->sourceIndex == source) return group->Channel(i);
        return nullptr;
    }
    return ChannelOf(source, nullptr);
}

void COggAudio::Suspend()
{
    // The flag goes up before the wait. The caller then blocks, asking once a millisecond, until
    // the running decode threads have reported in; group threads are not waited for.
    g_OggSuspended = true;
    for (auto& t : threads_) {
        if (!t->IsRunning()) continue;
        while (!t->IsSuspended()) Platform_Sleep(1);
        DebugConsole->Output("Ogg thread %d suspended\n", t->FirstSource());
    }
}

void COggAudio::Resume() { g_OggSuspended = false; }

// A sound counts as played from the moment it is requested, since pendingSound is compared as
// well. Tick relies on this before it frees a destroyed sound.
bool COggAudio::PlaysSound(const SoundAsset* sound)
{
    for (auto& g : groups_) {
        if (!g) continue;
        MutexLock<Mutex> lock(g->Lock());
        for (int32_t i = 0; i < g->ChannelCount(); ++i) {
            const SOggChannel* c = g->Channel(i);
            if (c->active.load() && (c->sound == sound || c->pendingSound == sound)) return true;
        }
    }
    for (auto& t : threads_) {
        if (!t->IsRunning()) continue;
        MutexLock<Mutex> lock(t->Lock());
        for (int32_t i = 0; i < t->ChannelCount(); ++i) {
            const SOggChannel* c = t->Channel(i);
            if (c->active.load() && (c->sound == sound || c->pendingSound == sound)) return true;
        }
    }
    return false;
}

void COggAudio::Tick(std::vector<std::unique_ptr<SoundVoice>>& voices)
{
    for (auto& t : threads_) {
        if (!t->IsRunning()) continue;
        const std::string text = t->TakeMessages();
        if (!text.empty()) {
            DebugConsole->Output("ThreadIndex:(%d): ", t->FirstSource());
            DebugConsole->Output("%s", text.c_str());
        }
        for (int32_t i = 0; i < t->ChannelCount(); ++i) {
            SOggChannel* c = t->Channel(i);
            // The first channel without a voice slot ends the scan of this thread.
            if (c->sourceIndex < 0 || size_t(c->sourceIndex) >= voices.size()) break;
            SoundVoice* v = voices[size_t(c->sourceIndex)].get();
            bool ended;
            {
                // The same lock PlaySound holds while it fills in a request. It is let go again
                // before the voice is released.
                MutexLock<Mutex> lock(t->Lock());
                ended = c->active.load() == 0;
            }
            if (v && v->inUse && v->oggVoice && ended) Audio_ReleaseVoice(v);
        }
    }
    auto& streams = g_SoundTables.streams;
    // Counts down with an unsigned index: the test comes before the decrement, so slot 0 is still
    // visited. Slots are emptied, not erased, and the other indices stay valid.
    for (size_t slot = streams.size(); slot-- > 0;) {
        SoundAsset* s = streams[slot].get();
        if (s && s->destroyed && !PlaysSound(s)) streams[slot].reset();
    }
    for (size_t slot = 0; slot < groups_.size(); ++slot) {
        OggSyncThread* g = groups_[slot].get();
        if (!g) continue;
        const std::string text = g->TakeMessages();
        if (!text.empty()) {
            DebugConsole->Output("ThreadIndex:(%d): ", int(slot));
            DebugConsole->Output("%s", text.c_str());
        }
        // The emptied slot may be taken by a later CreateSyncGroup, so an old index can then name
        // a different group.
        if (g->IsFinished()) groups_[slot].reset();
    }
}

int32_t COggAudio::CreateSyncGroup(bool looping)
{
    size_t slot = 0;
    while (slot < groups_.size() && groups_[slot]) ++slot;
    // The list grows only when no emptied slot is left to reuse.
    if (slot == groups_.size()) groups_.emplace_back();
    auto group = std::make_unique<OggSyncThread>(looping);
    // A group has as many channels as one decode thread.
    const int32_t perThread = threads_.empty() ? 32 : channelCount_ / int32_t(threads_.size());
    // With 48 channels on 4 threads a group gets 12; without threads, or with a share of 0, it
    // gets 32.
    group->Start(int32_t(slot), perThread > 0 ? perThread : 32);
    groups_[slot] = std::move(group);
    return int32_t(slot);
}

OggSyncThread* COggAudio::SyncGroup(int32_t index)
{
    // Null covers both an index out of range and an emptied slot, so callers need a single test.
    if (index < 0 || size_t(index) >= groups_.size()) return nullptr;
    return groups_[size_t(index)].get();
}

void COggAudio::DestroySyncGroup(int32_t index)
{
    if (SyncGroup(index)) groups_[size_t(index)].reset();
}

void COggAudio::PlaySyncGroup(int32_t index)
{
    // An index that names no group is ignored, here and in the three calls below.
    if (OggSyncThread* g = SyncGroup(index)) g->RequestPlay();
}

void COggAudio::StopSyncGroup(int32_t index)
{
    if (OggSyncThread* g = SyncGroup(index)) g->RequestStop();
}

void COggAudio::PauseSyncGroup(int32_t index)
{
    if (OggSyncThread* g = SyncGroup(index)) g->RequestPause();
}

void COggAudio::ResumeSyncGroup(int32_t index)
{
    if (OggSyncThread* g = SyncGroup(index)) g->RequestResume();
}

bool COggAudio::SyncGroupIsPlaying(int32_t index)
{
    OggSyncThread* g = SyncGroup(index);
    return g && g->IsPlaying();
}

double COggAudio::SyncGroupPosition(int32_t index)
{
    OggSyncThread* g = SyncGroup(index);
    // -1 tells a missing group apart from one at position 0.
    return g ? g->Position() : -1.0;
}
