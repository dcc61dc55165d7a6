// Buffer sounds and play queues: sounds made over a region of a binary buffer
// (the mixer reads the buffer's bytes in place), and queues that play such
// regions one after another on one voice, reporting each region to the game
// ("ev_audio_playback") once it has been played.
//
// A binary buffer that a buffer sound plays from is pinned: its in-use count
// is raised for each buffer sound and lowered when the sound is freed, and
// the buffer built-ins refuse to resize or delete it while the count is above
// 0. Region offsets, lengths, rates and formats come from scripts and are
// checked before the mixer sees them.
#pragma once

#include <cstdint>

struct SoundVoice;

// The sample layouts a buffer sound or queue accepts.
inline constexpr int32_t kAudioDataU8 = 1;   // "buffer_u8"
inline constexpr int32_t kAudioDataS16 = 4;  // "buffer_s16"
inline constexpr int32_t kAudioMono = 0, kAudioStereo = 1, kAudio3D = 2;
inline constexpr int32_t kQueueVoicePriority = 10;

// A new buffer sound id, or -1 (refusals print their lines; a data type or
// channel format out of range raises a runtime error).
int32_t Audio_CreateBufferSound(int32_t bufferIndex, int32_t dataType, int32_t rate, int32_t offset, int32_t length,
                                int32_t channelFormat);
// 1, or 0 when no such buffer sound exists (or the mixer still queues its
// buffer: the record and its pin stay then).
int32_t Audio_FreeBufferSound(int32_t id);
int32_t Audio_CreatePlayQueue(int32_t dataType, int32_t rate, int32_t channelFormat);
// Queues a region on the queue's voice; the voice's id or -1.
int32_t Audio_QueueSound(int32_t queueId, int32_t bufferIndex, int32_t offset, int32_t length);
// Unqueues the regions the mixer has played on the voice's source, frees
// their buffer sounds and reports each (shutdown 1 when the queue or its
// voice goes away, 0 from the tick).
void Audio_UnqueueProcessed(SoundVoice* voice, int32_t queueId, int32_t shutdown);
// The queue's voice: the first not being soft-stopped that plays it, or null.
SoundVoice* Audio_QueueVoice(int32_t queueId);
int32_t Audio_FreePlayQueue(int32_t id);
