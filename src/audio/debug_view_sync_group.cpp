// The sync-group panel of the debug overlay: the selected group's counts,
// its source's queued buffers as bars with a marker at the play offset, and
// one line per layer coloured by the source's state (or, while it plays, by
// whether the layer is audible).
#include <cstdint>

#include "audio/audio_debug_views.h"
#include "audio/mixer_interface.h"
#include "audio/ogg_audio.h"
#include "audio/ogg_decode.h"
#include "audio/ogg_sync_thread.h"
#include "audio/sound_assets.h"
#include "debug/debug_overlay.h"
#include "platform/mutex.h"

namespace {

constexpr float kGroupLeft = 10.0f, kGroupTop = 100.0f;
constexpr uint32_t kGroupShadow = 0xFF000000u;
constexpr uint32_t kGroupWhite = 0xFFFFFFFFu;
constexpr uint32_t kMarker = 0xFF0000FFu;
constexpr float kGroupAudibleGain = 0.01f;
constexpr int64_t kGroupBlockBytes = 16384;

// What one layer's line shows, read under the group's mutex.
struct LayerLine {
    const char* name = "NULL";
    int32_t channels = 1;
    int32_t rate = 44100;
    uint32_t colour = kMarker;
    int64_t total = 0;
    int64_t syncLength = 0;
};

// The layer's sound: the one waiting to be taken by the group thread, else
// the one it plays.
SoundAsset* LayerSound(const SOggChannel& c) { return c.pendingSound ? c.pendingSound : c.sound; }

LayerLine ReadLayer(SOggChannel& c, int32_t state)
{
    LayerLine line;
    if (SoundAsset* sound = LayerSound(c)) {
        if (sound->sampleRate <= 0) Ogg_ResolveSoundInfo(sound);
        line.name = sound->fileName.c_str();
        line.channels = sound->channels;
        line.rate = sound->sampleRate;
        if (sound->gain > kGroupAudibleGain) line.colour = 0xFF00FF00u;
    }
    line.syncLength = c.totalSamples.load();
    // The sample total is the one the group thread read when it opened the
    // stream: the decoder itself is the group thread's.
    const int64_t total = c.openState.load() != kOggClosed ? line.syncLength : 0;
    switch (state) {
    case AL_INITIAL:
        line.colour = 0xFF00FFFFu;
        break;
    case AL_PAUSED:
        line.colour = 0xFFFF0000u;
        line.total = total;
        break;
    case AL_STOPPED:
        line.colour = 0xFFFF00FFu;
        line.total = total;
        break;
    case AL_PLAYING:
        line.total = total;
        break;
    default:
        break;
    }
    return line;
}

void DrawQueue(OggSyncThread& group, float y, float h)
{
    int32_t queued = 0, offset = 0;
    alGetSourcei(group.Source(), AL_BUFFERS_QUEUED, &queued);
    alGetSourcei(group.Source(), AL_SAMPLE_OFFSET, &offset);
    int32_t channels = 1;
    {
        MutexLock<Mutex> lock(group.Lock());
        const SOggChannel* first = group.Channel(0);
        if (const SoundAsset* sound = first ? LayerSound(*first) : nullptr) channels = sound->channels;
    }
    for (int32_t i = 0; i < queued; ++i) {
        const float x = kGroupLeft + 105.0f * float(i);
        Overlay_Quad(x, y, 100.0f, h, kGroupWhite);
        if (i == 0)
            Overlay_Quad(kGroupLeft + float(int64_t(offset) * 200 * channels / kGroupBlockBytes), y, 1.0f, h, kMarker);
    }
    Overlay_PrintShadowed(kGroupLeft, y, kGroupShadow, kGroupWhite, "%d buffers queued", queued);
}

}  // namespace

void Audio_DrawSyncGroupDebug()
{
    const int32_t selected = g_OggAudio.DebugSyncGroup();
    if (selected == -1) return;
    const int32_t used = g_OggAudio.SyncGroupSlotsUsed();
    OggSyncThread* group = g_OggAudio.SyncGroup(selected);
    if (group == nullptr) {
        Overlay_PrintShadowed(kGroupLeft, kGroupTop, kGroupShadow, kGroupWhite, "Audio Sync Count %d", used);
        return;
    }
    const float h = Overlay_LineHeight();
    Overlay_PrintShadowed(kGroupLeft, kGroupTop, kGroupShadow, kGroupWhite,
                          "Audio Sync Count %d Debug %d, %d channels, %d fails", used, selected, group->ChannelCount(),
                          group->RestartCount());
    const float barRow = kGroupTop + 2.0f * h;
    DrawQueue(*group, barRow, h);
    int32_t state = 0;
    alGetSourcei(group->Source(), AL_SOURCE_STATE, &state);
    const int64_t handed = group->QueuedFrames();
    float y = barRow + 2.0f * h;
    for (int32_t i = 0; i < group->ChannelCount(); ++i, y += h) {
        SOggChannel* c = group->Channel(i);
        LayerLine line;
        {
            MutexLock<Mutex> lock(group->Lock());
            line = ReadLayer(*c, state);
        }
        // A layer not opened yet has no length to wrap the counter at.
        const long long position = line.syncLength > 0 ? handed % line.syncLength : handed;
        Overlay_PrintShadowed(kGroupLeft, y, kGroupShadow, line.colour,
                              "Channel %d : %s : %lld bytes %d channels %d hz synclen %lld (%lld)", i, line.name,
                              (long long)line.total, line.channels, line.rate, (long long)line.syncLength, position);
    }
}
