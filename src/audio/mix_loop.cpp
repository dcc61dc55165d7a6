// ALu_Mix and ALu_AdvanceSources: gathering, start delays, gains, resampling
// into the process-wide blocks and the conversion into the device's format.
#include "audio/mix_loop.h"

#include <cmath>
#include <cstring>
#include <vector>

#include "audio/mixer_formats.h"
#include "audio/mixer_panning.h"
#include "core/console.h"
#include "core/memory_manager.h"
#include "core/timing.h"

std::atomic<uint64_t> LastMixTime{0};

namespace {

// The two blocks and the gathered list: touched by the device thread only,
// grown when a block needs more, never shrunk or freed.
struct MixBlock {
    float* data = nullptr;
    size_t capacity = 0;  // floats

    // Growing frees the old block before allocating, so earlier contents are lost and earlier
    // pointers die. ALu_Mix therefore reserves both blocks before it mixes the first source.
    float* Reserve(size_t floats)
    {
        if (floats > capacity) {
            MemoryManager::Free(data);
            data = static_cast<float*>(MemoryManager::Alloc(floats * sizeof(float), "ALu", __LINE__, false));
            capacity = floats;
        }
        return data;
    }
};

MixBlock g_MixBlock;
MixBlock g_ResampleBlock;
std::vector<MixerSource*> g_Gathered;

// Frames of delay before a freshly started source begins in this block, or 0.
int32_t StartDelay(const MixerSource* source, int32_t frames)
{
    // Only a source still at frame 0 is delayed, and only once a mix has been timed. A stamp 5,000
    // microseconds after the last mix with a 48,000 Hz buffer gives 240 frames.
    const uint64_t last = LastMixTime.load();
    if (source->playPosition != 0 || last == 0) return 0;
    // The unsigned difference is read as signed, so a stamp older than the last mix turns negative
    // and gives no delay. A delay as long as the block or longer also becomes 0.
    const int64_t delta = static_cast<int64_t>(source->startStamp - last);
    const __int128 u = static_cast<__int128>(delta) * source->currentBuffer->frequency / 1000000;
    return u > 0 && u < frames ? static_cast<int32_t>(u) : 0;
}

void MixSource(ALCcontext* context, ALCdevice_struct* device, MixerSource* source, float* mix, float* resample,
               int32_t deviceChannels, int32_t frames)
{
    const MixerBuffer* buffer = source->currentBuffer;
    const int32_t start = StartDelay(source, frames);
    const int32_t n = frames - start;
    // Kept for ALu_AdvanceSources, which must move the source only by the frames it really played:
    // a delay of 240 in a 512-frame block leaves 272. Zero stands for the whole block.
    source->framesAfterStartDelay = start > 0 ? n : 0;
    bool wasJustStarted = false;
    // A fresh source has no earlier block to fade from, so its current gains are set outright and
    // the ramp length passed below is 0.
    if (source->justStarted) {
        source->gainInUse = source->gain;
        source->currentGains = ALu_ComputeSourceGains(source, context, device, source->gain);
        source->justStarted = false;
        wasJustStarted = true;
    }
    MixerGainSet target = ALu_ComputeSourceGains(source, context, device, source->gain);
    const int32_t channels = FormatChannels(buffer->format);
    const int32_t bytes = FormatBytesPerSample(buffer->format);
    const ALu_Resampler resampler = ALu_FindResampler(channels, bytes);
    if (!resampler) {
        DebugConsole->Output("no mixing function for %d source channels %d source bytes\n", channels, bytes);
        return;
    }
    // Must be set before the resampler runs, because ALu_ResampleStep reads it. ALu_AdvanceSources
    // later reads the same value, so the position moves at the step that was heard.
    source->lastBlockDoppler = target.doppler;
    const int32_t produced = resampler(resample, n, buffer, source, device);
    // The resampled frames begin at index 0, while the output pointer skips the start delay. When
    // the queue runs out early only the produced frames are added, but the ramp keeps the slope of
    // the full n frames.
    ALu_MixGains(channels, resample, deviceChannels, mix + static_cast<size_t>(start) * deviceChannels,
                 source->currentGains.gains, target.gains, wasJustStarted ? 0 : n, 0,
                 produced < n ? produced : n);
    source->currentGains = target;
    source->gainInUse = source->gain;
}

void Convert(const float* mix, void* output, size_t samples, int32_t bytesPerSample)
{
    // Any sample size other than 4 or 2 bytes leaves the output unwritten.
    if (bytesPerSample == 4) {
        std::memcpy(output, mix, samples * sizeof(float));
    } else if (bytesPerSample == 2) {
        int16_t* out = static_cast<int16_t*>(output);
        for (size_t i = 0; i < samples; ++i) {
            float s = mix[i] * 32768.0f;
            // The negated test is also true for NaN, which becomes silence instead of reaching the
            // integer cast. A sample of 1.0 scales to 32768 and is clamped to 32767 by the next
            // test.
            if (!(s > -32768.0f)) s = std::isnan(s) ? 0.0f : -32768.0f;
            if (s > 32767.0f) s = 32767.0f;
            out[i] = static_cast<int16_t>(s);
        }
    }
}

}  // namespace

void ALu_Mix(ALCdevice_struct* device, void* output, int32_t frames)
{
    mixer_detail::ContextLock lock;
    ALCcontext* context = lock.context;
    if (!context || frames <= 0) return;
    g_Gathered.clear();
    // The widest source is found before any mixing, so that one resample block of frames x widest
    // floats fits each gathered source in turn.
    int32_t widest = 1;
    for (MixerSource* s = context->sourceHead; s; s = s->next) {
        // A source is mixed only if its listener mask shares a bit with the device's.
        if (s->state != AL_PLAYING || !s->currentBuffer || (s->listenerMask & device->listenerMask) == 0) continue;
        g_Gathered.push_back(s);
        const int32_t channels = FormatChannels(s->currentBuffer->format);
        if (channels > widest) widest = channels;
    }
    const int32_t deviceChannels = FormatChannels(device->format);
    const int32_t bytesPerSample = FormatBytesPerSample(device->format);
    const size_t samples = static_cast<size_t>(frames) * static_cast<size_t>(deviceChannels);
    if (deviceChannels > 0) {
        float* mix = g_MixBlock.Reserve(samples);
        float* resample = g_ResampleBlock.Reserve(static_cast<size_t>(frames) * static_cast<size_t>(widest));
        // ALu_MixGains adds to what is there, so the block has to start silent.
        std::memset(mix, 0, samples * sizeof(float));
        for (MixerSource* s : g_Gathered) MixSource(context, device, s, mix, resample, deviceChannels, frames);
        Convert(mix, output, samples, bytesPerSample);
    }
    // Stored even when no source was playing; StartDelay measures the next block's fresh starts
    // from this moment.
    LastMixTime.store(static_cast<uint64_t>(Timing_Microseconds()));
}

// Runs after ALu_Mix for the same block: the resamplers leave positions alone, and the start delay
// used here was recorded by the mix.
void ALu_AdvanceSources(ALCdevice_struct* device, int32_t frames)
{
    mixer_detail::ContextLock lock;
    ALCcontext* context = lock.context;
    if (!context || frames < 0) return;
    for (MixerSource* s = context->sourceHead; s; s = s->next) {
        if (s->state != AL_PLAYING || !s->currentBuffer) continue;
        const uint64_t m = s->framesAfterStartDelay > 0 ? static_cast<uint64_t>(s->framesAfterStartDelay)
                                                        : static_cast<uint64_t>(frames);
        // Wide arithmetic: a long block at a high step must not wrap.
        const uint64_t t = s->positionFraction + m * ALu_ResampleStep(s, s->currentBuffer, device);
        // The upper bits are whole frames, the low 14 the new fraction. At step 8192, 512 device
        // frames give 4,194,304 units, or 256 buffer frames.
        uint64_t p = s->playPosition + (t >> kMixFractionBits);
        s->positionFraction = static_cast<uint32_t>(t & kMixFractionMask);
        const MixerBuffer* buffer = s->currentBuffer;
        int32_t crossed = 0;
        const bool goesOn = mix_detail::SettlePosition(s, buffer, p, &crossed, false);
        // Added before the outcome is checked, since buffers may be crossed in the very block
        // where the source ends. Finishing two queued buffers counts one here and the last one
        // below.
        s->buffersProcessed += crossed;
        if (goesOn) {
            s->currentBuffer = const_cast<MixerBuffer*>(buffer);
            s->playPosition = static_cast<uint32_t>(p);
            continue;
        }
        // The end: a queued source has finished its last buffer too; an
        // attached buffer stays attached for the next play.
        if (s->queueHead && buffer->queueOwner == s) {
            s->buffersProcessed++;
            s->currentBuffer = nullptr;
        } else if (s->queueHead) {
            s->currentBuffer = nullptr;
        }
        s->state = AL_STOPPED;
        s->playPosition = 0;
        s->positionFraction = 0;
    }
}

float ALu_ChannelMixCoefficient(int32_t sourceChannels, int32_t deviceChannels, int32_t i, int32_t j)
{
    // Mono feeds every output in full. Stereo is halved into a single output, and otherwise sends
    // input 0 to even outputs and input 1 to odd ones, except that outputs 2 and 3 of a 6 or 8
    // channel device take half of both.
    if (sourceChannels == 1) return 1.0f;
    if (sourceChannels != 2) return 0.0f;
    switch (deviceChannels) {
    case 1: return 0.5f;
    case 2: return i == j ? 1.0f : 0.0f;
    case 4: return j % 2 == i ? 1.0f : 0.0f;
    case 6:
    case 8:
        if (j == 2 || j == 3) return 0.5f;
        return j % 2 == i ? 1.0f : 0.0f;
    default: return 0.0f;
    }
}

void ALu_MixGains(int32_t sourceChannels, const float* input, int32_t deviceChannels, float* output,
                  float* current, const float* target, int32_t rampLength, int32_t frameOffset,
                  int32_t frameCount)
{
    constexpr float kRampEpsilon = 1.1920929e-7f;
    constexpr float kSilentGain = 0.001f;
    float* out = output + static_cast<ptrdiff_t>(frameOffset) * deviceChannels;
    for (int32_t i = 0; i < sourceChannels; ++i) {
        for (int32_t j = 0; j < deviceChannels; ++j) {
            const float k = ALu_ChannelMixCoefficient(sourceChannels, deviceChannels, i, j);
            float g = k * current[j];
            // The change per frame, with the channel coefficient applied to both ends. A ramp
            // length of 0 gives no slope, so the current gain is held for the whole call.
            const float h = rampLength < 1 ? 0.0f : (k * target[j] - g) / static_cast<float>(rampLength);
            if (std::fabs(h) > kRampEpsilon) {
                // A sloped call mixes no frames beyond rampLength, so the ramp must be at least as
                // long as frameCount, as it is in MixSource.
                const int32_t ramp = rampLength < frameCount ? rampLength : frameCount;
                for (int32_t f = 0; f < ramp; ++f) {
                    out[f * deviceChannels + j] += g * input[f * sourceChannels + i];
                    g += h;
                }
                current[j] = ramp == rampLength ? target[j] : g;
            } else if (std::fabs(g) > kSilentGain) {
                for (int32_t f = 0; f < frameCount; ++f) out[f * deviceChannels + j] += g * input[f * sourceChannels + i];
            }
        }
    }
}
