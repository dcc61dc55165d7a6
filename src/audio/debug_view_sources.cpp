// The mixer's panel of the debug overlay: a row per source that has been
// started (playing white, paused yellow, stopped red), columns measured in
// the overlay font, then a bar per queued buffer with a marker at the play
// position in the current one.
#include <cstdint>

#include "audio/audio_debug_views.h"
#include "audio/mixer_objects.h"
#include "audio/voices.h"
#include "debug/debug_overlay.h"

namespace {

constexpr float kLeft = 10.0f, kTop = 100.0f;
constexpr uint32_t kWhite = 0xFFFFFFFFu;
constexpr uint32_t kShadow = 0x0FF00000u;
constexpr uint32_t kBufferColour = 0xFFFF0000u;
constexpr float kBarWidth = 100.0f, kBarPitch = 105.0f;

uint32_t RowColour(int32_t state)
{
    switch (state) {
    case AL_PLAYING: return 0xFFFFFFFFu;
    case AL_PAUSED: return 0xFF00FFFFu;
    case AL_STOPPED: return 0xFF0000FFu;
    default: return 0;
    }
}

// The source plays for the audio layer: the voice of its slot is in use.
bool IsLive(const MixerSource& source)
{
    const auto& voices = g_VoicePool.voices;
    const size_t index = size_t(source.id) - 1;
    return source.id > 0 && index < voices.size() && voices[index] && voices[index]->inUse;
}

struct Columns {
    float x1, x2, x3, x4, x5, x6, bars;
};

void DrawRow(const MixerSource& source, float y, uint32_t colour, const Columns& c, float h)
{
    const bool live = IsLive(source);
    const MixerBuffer* current = live ? source.currentBuffer : nullptr;
    Overlay_PrintShadowed(kLeft, y, kShadow, colour, "%d", int32_t(source.id));
    Overlay_PrintShadowed(c.x1, y, kShadow, colour, "%d", current ? int32_t(current->id) : -1);
    Overlay_PrintShadowed(c.x2, y, kShadow, colour, "%d", source.buffersProcessed);
    Overlay_PrintShadowed(c.x3, y, kShadow, colour, "%d", source.buffersQueued);
    Overlay_PrintShadowed(c.x4, y, kShadow, colour, "%d", int32_t(source.gainInUse * 65536.0f));
    Overlay_PrintShadowed(c.x5, y, kShadow, colour, "%-10s", current ? current->name : "none");
    Overlay_PrintShadowed(c.x6, y, kShadow, colour, "%08x", source.playPosition);
    int32_t k = 0;
    for (const MixerBuffer* b = source.queueHead; b != nullptr; b = b->queueNext, ++k) {
        const float x = c.bars + kBarPitch * float(k);
        Overlay_Quad(x, y, kBarWidth, h, colour);
        Overlay_PrintShadowed(x + 40.0f, y, 0, kBufferColour, "%d", int32_t(b->id));
        // An empty buffer has no position to mark.
        if (b == source.currentBuffer && b->frameCount > 0) {
            const int64_t at = int64_t(source.playPosition) * 100 / int64_t(b->frameCount);
            Overlay_Quad(x + float(at), y, 1.0f, h, kBufferColour);
        }
    }
}

}  // namespace

void DrawAudioDebug()
{
    const float w3 = float(Overlay_TextWidth("MMM", 3));
    const float w5 = float(Overlay_TextWidth("MMMMM", 5));
    const float w8 = float(Overlay_TextWidth("MMMMMMMM", 8));
    mixer_detail::ContextLock lock;
    if (lock.context == nullptr) return;
    const float h = Overlay_LineHeight();
    Overlay_PrintShadowed(kLeft, kTop, kShadow, kWhite, "Audio Debug!");
    Overlay_PrintShadowed(kLeft, kTop + h, kShadow, kWhite, "Active Sources");
    Columns c{};
    c.x1 = kLeft + w3;
    c.x2 = c.x1 + w3;
    c.x3 = c.x2 + w3;
    c.x4 = c.x3 + w3;
    c.x5 = c.x4 + w5;
    c.x6 = c.x5 + 2.0f * w8;
    c.bars = c.x6 + w8;
    float y = kTop + 2.0f * h;
    for (const MixerSource* s = lock.context->sourceHead; s != nullptr; s = s->next) {
        const uint32_t colour = RowColour(s->state);
        if (colour == 0) continue;
        DrawRow(*s, y, colour, c, h);
        y += h;
    }
}
