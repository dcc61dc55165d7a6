#include "audio/wave_reader.h"

#include <cstring>

#include "audio/mixer_interface.h"
#include "core/byte_order.h"

namespace {


int32_t FormatOf(uint16_t channels, uint16_t bits)
{
    if (channels == 1 && bits == 16) return AL_FORMAT_MONO16;
    if (channels == 1 && bits == 8) return AL_FORMAT_MONO8;
    if (channels == 2 && bits == 16) return AL_FORMAT_STEREO16;
    if (channels == 2 && bits == 8) return AL_FORMAT_STEREO8;
    return 0;
}

uint32_t MakeBuffer(int32_t format, const uint8_t* samples, uint32_t size, uint32_t rate)
{
    uint32_t id = 0;
    alGenBuffers(1, &id);
    if (alGetError() != AL_NO_ERROR || id == 0) return 0;
    alBufferData(id, format, samples, size, static_cast<int32_t>(rate));
    if (alGetError() != AL_NO_ERROR) {
        alDeleteBuffers(1, &id);  // no buffer is left behind for a refused sound
        alGetError();
        return 0;
    }
    return id;
}

}  // namespace

uint32_t Wave_CreateBuffer(const void* bytes, int64_t length)
{
    const uint8_t* data = static_cast<const uint8_t*>(bytes);
    if (!data || length < 12) return 0;
    if (std::memcmp(data, "RIFF", 4) != 0 || std::memcmp(data + 8, "WAVE", 4) != 0) return 0;
    bool haveFormat = false;
    uint16_t channels = 0, bits = 0;
    uint32_t rate = 0;
    int64_t at = 12;
    while (length - at >= 4) {
        if (length - at < 8) return 0;  // the id without its size
        const uint8_t* id = data + at;
        const uint32_t size = ReadLE32(data + at + 4);
        const uint8_t* body = data + at + 8;
        if (static_cast<int64_t>(size) > length - at - 8) return 0;
        if (std::memcmp(id, "fmt ", 4) == 0) {
            if (size < 16 || ReadLE16(body) != 1) return 0;
            channels = ReadLE16(body + 2);
            rate = ReadLE32(body + 4);
            bits = ReadLE16(body + 14);
            haveFormat = true;
        } else if (std::memcmp(id, "data", 4) == 0) {
            if (!haveFormat) return 0;
            const int32_t format = FormatOf(channels, bits);
            // A rate of 0 would never move the sound on; one past 31 bits is no rate.
            if (format == 0 || rate == 0 || rate > 0x7FFFFFFFu) return 0;
            return MakeBuffer(format, body, size, rate);
        }
        // The pad byte after an odd chunk may be missing at the very end.
        at += 8 + static_cast<int64_t>(size) + (size & 1);
    }
    return 0;
}
