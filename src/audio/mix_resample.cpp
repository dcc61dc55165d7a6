// The six resamplers (linear interpolation in 14-bit fixed point) and the
// position rules they share with the advance.
#include <cmath>
#include <cstring>

#include "audio/mix_loop.h"

namespace mix_detail {

bool SettlePosition(const MixerSource* source, const MixerBuffer*& buffer, uint64_t& p, int32_t* crossed,
                    bool addLoopStart)
{
    while (buffer && p >= buffer->frameCount) {
        if (source->looping) {
            // Nothing between the loop start and the end: the source cannot go on.
            if (buffer->loopStart >= buffer->frameCount) return false;
            p = buffer->loopStart + (p - buffer->frameCount) % (buffer->frameCount - buffer->loopStart);
            return true;
        }
        // Only the source's own queue is followed: an attached buffer may sit
        // in another source's queue.
        const MixerBuffer* next = buffer->queueOwner == source ? buffer->queueNext : nullptr;
        if (!next) return false;
        p = p - buffer->frameCount + (addLoopStart ? next->loopStart : 0);
        buffer = next;
        if (crossed) ++*crossed;
    }
    return buffer != nullptr;
}

}  // namespace mix_detail

uint32_t ALu_ResampleStep(const MixerSource* source, const MixerBuffer* buffer, const ALCdevice_struct* device)
{
    const float step = source->lastBlockDoppler * source->pitch * static_cast<float>(buffer->frequency) /
                       static_cast<float>(device->frequency) * static_cast<float>(kMixFractionOne);
    // Bounded so that fraction + step never wraps 32 bits; NaN (no rates) is 0.
    constexpr float kMaxStep = 4294950912.0f;  // 2^32 - 16384
    if (!(step > 0.0f)) return 0;
    if (step >= kMaxStep) return 0xFFFFC000u;
    return static_cast<uint32_t>(step);
}

namespace {

template <class T>
float Sample(const uint8_t* at);

template <>
float Sample<uint8_t>(const uint8_t* at)
{
    return (static_cast<float>(*at) - 128.0f) / 128.0f;
}

template <>
float Sample<int16_t>(const uint8_t* at)
{
    int16_t v;
    std::memcpy(&v, at, sizeof v);  // samples may lie unaligned inside a file
    return static_cast<float>(v) / 32768.0f;
}

template <>
float Sample<float>(const uint8_t* at)
{
    float v;
    std::memcpy(&v, at, sizeof v);
    return v;
}

template <int C, class T>
int32_t Resample(float* block, int32_t n, const MixerBuffer* buffer, const MixerSource* source,
                 const ALCdevice_struct* device)
{
    const uint32_t step = ALu_ResampleStep(source, buffer, device);
    uint64_t p = source->playPosition;
    uint32_t f = source->positionFraction & kMixFractionMask;
    // The position may lie past the end (offsets set there, or data replaced
    // by a shorter one): bound the first read as every later one.
    if (!mix_detail::SettlePosition(source, buffer, p, nullptr, true)) return 0;
    constexpr size_t kFrameBytes = sizeof(T) * C;
    for (int32_t i = 0; i < n; ++i) {
        const uint8_t* data = static_cast<const uint8_t*>(buffer->data);
        const uint8_t* a = data + p * kFrameBytes;
        const uint8_t* b = a;
        if (p + 1 < buffer->frameCount) {
            b = a + kFrameBytes;
        } else if (source->looping) {
            const uint64_t wrapped = buffer->loopStart + (p + 1 - buffer->frameCount);
            if (wrapped < buffer->frameCount) b = data + wrapped * kFrameBytes;
        }
        const float t = static_cast<float>(f) / static_cast<float>(kMixFractionOne);
        for (int c = 0; c < C; ++c) {
            const float va = Sample<T>(a + c * sizeof(T));
            const float vb = Sample<T>(b + c * sizeof(T));
            block[i * C + c] = va + (vb - va) * t;
        }
        f += step;
        p += f >> kMixFractionBits;
        f &= kMixFractionMask;
        // The frame just written came from inside the buffer, so it counts.
        if (p >= buffer->frameCount && !mix_detail::SettlePosition(source, buffer, p, nullptr, true)) return i + 1;
    }
    return n;
}

}  // namespace

// The six table entries, one per channel count and sample kind.
#define KV_DEFINE_RESAMPLER(name, channels, type)                                                      \
    int32_t name(float* block, int32_t n, const MixerBuffer* buffer, const MixerSource* source,        \
                 const ALCdevice_struct* device)                                                       \
    {                                                                                                  \
        return Resample<channels, type>(block, n, buffer, source, device);                             \
    }
KV_DEFINE_RESAMPLER(ALu_ResampleMono8, 1, uint8_t)
KV_DEFINE_RESAMPLER(ALu_ResampleMono16, 1, int16_t)
KV_DEFINE_RESAMPLER(ALu_ResampleMonoFloat, 1, float)
KV_DEFINE_RESAMPLER(ALu_ResampleStereo8, 2, uint8_t)
KV_DEFINE_RESAMPLER(ALu_ResampleStereo16, 2, int16_t)
KV_DEFINE_RESAMPLER(ALu_ResampleStereoFloat, 2, float)
#undef KV_DEFINE_RESAMPLER

ALu_Resampler ALu_FindResampler(int32_t channels, int32_t bytesPerSample)
{
    static constexpr ALu_Resampler kTable[2][3] = {
        {ALu_ResampleMono8, ALu_ResampleMono16, ALu_ResampleMonoFloat},
        {ALu_ResampleStereo8, ALu_ResampleStereo16, ALu_ResampleStereoFloat},
    };
    if (channels < 1 || channels > 2) return nullptr;
    switch (bytesPerSample) {
    case 1: return kTable[channels - 1][0];
    case 2: return kTable[channels - 1][1];
    case 4: return kTable[channels - 1][2];
    default: return nullptr;
    }
}
