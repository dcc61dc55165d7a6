/*
 * Answers both format questions from one constant table, which a linear search matches by enum
 * value. The two public functions share that search and turn a miss into 0, so callers must rule
 * out unknown formats before dividing by a frame size.
 */
#include "audio/mixer_formats.h"

#include "audio/mixer_constants.h"

namespace {

// One table row; bytes per sample times channels is the frame size, so AL_FORMAT_51CHN16 takes 2 x
// 6 = 12 bytes per frame.
struct FormatInfo {
    int32_t format;
    int32_t bytesPerSample;
    int32_t channels;
};

// 8-bit samples are unsigned (128 is silence), 16-bit signed, 4-byte samples
// floats (the 32-bit multichannel formats too), 8-byte samples doubles.
constexpr FormatInfo kFormats[] = {
    {AL_FORMAT_MONO8, 1, 1},           {AL_FORMAT_MONO16, 2, 1},
    {AL_FORMAT_STEREO8, 1, 2},         {AL_FORMAT_STEREO16, 2, 2},
    {AL_FORMAT_QUAD8, 1, 4},           {AL_FORMAT_QUAD16, 2, 4},
    {AL_FORMAT_QUAD32, 4, 4},          {AL_FORMAT_51CHN8, 1, 6},
    {AL_FORMAT_51CHN16, 2, 6},         {AL_FORMAT_51CHN32, 4, 6},
    {AL_FORMAT_61CHN8, 1, 7},          {AL_FORMAT_61CHN16, 2, 7},
    {AL_FORMAT_61CHN32, 4, 7},         {AL_FORMAT_71CHN8, 1, 8},
    {AL_FORMAT_71CHN16, 2, 8},         {AL_FORMAT_71CHN32, 4, 8},
    {AL_FORMAT_QUAD8_LOKI, 1, 4},      {AL_FORMAT_QUAD16_LOKI, 2, 4},
    {AL_FORMAT_MONO_FLOAT32, 4, 1},    {AL_FORMAT_STEREO_FLOAT32, 4, 2},
    {AL_FORMAT_MONO_DOUBLE_EXT, 8, 1}, {AL_FORMAT_STEREO_DOUBLE_EXT, 8, 2},
};

// Null for a format without a row, which both callers must test before reading it.
const FormatInfo* FindFormat(int32_t format)
{
    for (const FormatInfo& info : kFormats) {
        if (info.format == format) return &info;
    }
    return nullptr;
}

}  // namespace

int32_t FormatBytesPerSample(int32_t format)
{
    const FormatInfo* info = FindFormat(format);
    return info ? info->bytesPerSample : 0;
}

int32_t FormatChannels(int32_t format)
{
    const FormatInfo* info = FindFormat(format);
    return info ? info->channels : 0;
}
