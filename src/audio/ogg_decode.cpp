#include "audio/ogg_decode.h"

#include <cstdio>
#include <algorithm>
#include <cstring>
#include <limits>

#include "audio/mixer_interface.h"
#include "audio/sound_assets.h"
#include "audio/voices.h"
#include "core/console.h"
#include "core/memory_manager.h"
#include "data/file_sandbox.h"
#include "data/file_whole.h"

namespace {

constexpr size_t kResolvedPathArea = 1024;
// The first block of a whole-sound decode holds the stated size when that is
// at most this many times the compressed bytes (ordinary Vorbis stays well
// under it), or at least 1 MiB; it doubles as decoded bytes arrive.
constexpr int64_t kFirstBlockRatio = 32;
constexpr int64_t kFirstBlockMin = int64_t(1) << 20;
constexpr int64_t kReadPiece = 16384;

OggMemSource* Source(void* source) { return static_cast<OggMemSource*>(source); }

}  // namespace

size_t OggMem_Read(void* destination, size_t size, size_t count, void* source)
{
    OggMemSource* s = Source(source);
    const size_t left = s->length - s->position;
    // size x count may wrap: the request is at most what is left anyway.
    size_t wanted = left;
    if (size != 0 && count <= left / size) wanted = size * count;
    if (size == 0) wanted = 0;
    if (wanted) std::memcpy(destination, s->data + s->position, wanted);
    s->position += wanted;
    return wanted;
}

int OggMem_Seek(void* source, ogg_int64_t offset, int origin)
{
    OggMemSource* s = Source(source);
    const auto length = static_cast<ogg_int64_t>(s->length);
    ogg_int64_t target;
    switch (origin) {
    case SEEK_SET: target = offset; break;
    case SEEK_CUR:
        if (offset > length) target = length + 1;  // past the end either way, without overflow
        else target = static_cast<ogg_int64_t>(s->position) + offset;
        break;
    case SEEK_END:
        if (offset < -length) target = length + 1;
        else target = length - offset;
        break;
    default: return -1;
    }
    // A position before the start is refused and leaves the position alone.
    if (target < 0) return -1;
    if (target > length) {
        s->position = s->length;
        return -1;
    }
    s->position = static_cast<size_t>(target);
    return 0;
}

int OggMem_Close(void*) { return 0; }

long OggMem_Tell(void* source) { return static_cast<long>(Source(source)->position); }

ov_callbacks OggMem_Callbacks()
{
    ov_callbacks callbacks;
    callbacks.read_func = OggMem_Read;
    callbacks.seek_func = OggMem_Seek;
    callbacks.close_func = OggMem_Close;
    callbacks.tell_func = OggMem_Tell;
    return callbacks;
}

int Ogg_OpenFile(const char* utf8Path, OggVorbis_File* file)
{
    std::FILE* f = utf8Path ? std::fopen(utf8Path, "rb") : nullptr;
    if (!f) return -1;
    const int error = ov_open(f, file, nullptr, 0);
    if (error != 0) std::fclose(f);
    return error;
}

bool Ogg_ResolvePath(SoundAsset* sound, bool loud)
{
    if (!sound->streamed || sound->resolvedPath) return true;
    char mapped[kResolvedPathArea];
    File_ResolveBundlePath(mapped, sizeof mapped, sound->fileName.c_str());
    if (mapped[0] && File_ExistsInBundle(sound->fileName.c_str())) {
        sound->resolvedPath = mapped;
        return true;
    }
    if (loud) DebugConsole->Output("can't find file for %s at %s\n", sound->fileName.c_str(), mapped);
    return false;
}

namespace {

void ReadInfo(SoundAsset* sound, bool loud)
{
    if (!Ogg_ResolvePath(sound, loud)) return;
    OggVorbis_File file;
    OggMemSource memory{sound->compressedData, sound->compressedSize, 0};
    int error;
    if (sound->streamed) {
        error = Ogg_OpenFile(sound->resolvedPath->c_str(), &file);
    } else {
        if (!sound->compressedData) return;
        error = ov_open_callbacks(&memory, &file, nullptr, 0, OggMem_Callbacks());
    }
    if (error != 0) return;
    const vorbis_info* info = ov_info(&file, -1);
    const ogg_int64_t total = ov_pcm_total(&file, -1);
    if (info) {
        sound->sampleRate = int32_t(info->rate);
        sound->channels = info->channels;
    }
    // A total the decoder cannot tell is an error code: the length stays 0.
    sound->totalSamples = total > 0 ? int64_t(total) : 0;
    sound->length = total > 0 && sound->sampleRate > 0 ? float(double(total) / sound->sampleRate) : 0.0f;
    ov_clear(&file);
}

}  // namespace

void Ogg_ReadSoundInfo(SoundAsset* sound)
{
    if (sound) ReadInfo(sound, true);
}

void Ogg_ResolveSoundInfo(SoundAsset* sound)
{
    if (sound) ReadInfo(sound, false);
}

int64_t Ogg_WholeSoundBytes(int64_t frames, int32_t channels)
{
    const int64_t frameBytes = channels == 1 ? 2 : 4;
    if (frames < 0 || frames > std::numeric_limits<int32_t>::max() / frameBytes) return -1;
    return frames * frameBytes;
}

uint32_t DecompressOgg(SoundAsset* sound)
{
    if (!sound || !sound->compressedData || sound->compressedSize == 0) return 0;
    const char* name = sound->fileName.c_str();
    DebugConsole->Output("Decoding ogg %s ...\n", name);
    OggMemSource memory{sound->compressedData, sound->compressedSize, 0};
    OggVorbis_File file;
    if (const int error = ov_open_callbacks(&memory, &file, nullptr, 0, OggMem_Callbacks())) {
        DebugConsole->Output("Error %d opening ogg stream for %s\n", error, name);
        return 0;
    }
    const vorbis_info* info = ov_info(&file, -1);
    const int32_t channels = info ? info->channels : 0;
    const int32_t rate = info ? int32_t(info->rate) : 0;
    const int32_t format = channels == 1 ? AL_FORMAT_MONO16 : AL_FORMAT_STEREO16;
    const ogg_int64_t total = ov_pcm_total(&file, -1);
    // An unknown total (an error code) or one too large for a buffer is
    // refused before any allocation. The total is only what the stream
    // claims: the block grows with the bytes actually decoded, up to it.
    const int64_t size = Ogg_WholeSoundBytes(total, channels);
    const int64_t first = std::max<int64_t>(kFirstBlockMin, int64_t(sound->compressedSize) * kFirstBlockRatio);
    int64_t capacity = size < 0 ? 0 : std::max<int64_t>(1, std::min<int64_t>(size, first));
    auto* block = capacity > 0 ? static_cast<char*>(KV_ALLOC(size_t(capacity), false)) : nullptr;
    int64_t filled = 0;
    int bitstream = 0;
    while (block && filled < size) {
        if (filled == capacity) {
            capacity = std::min(size, capacity * 2);
            auto* grown = static_cast<char*>(KV_REALLOC(block, size_t(capacity)));
            if (!grown) MemoryManager::Free(block);
            block = grown;
            if (!block) break;
        }
        // Asked for in pieces: the decoder is slower handed one vast area.
        const int piece = int(std::min<int64_t>(capacity - filled, kReadPiece));
        const long n = ov_read(&file, block + filled, piece, &bitstream);
        if (n <= 0) {
            if (n < 0) DebugConsole->Output("ov_read error: %d\n", int(n));
            break;
        }
        filled += n;
    }
    if (!block) {
        const int64_t shown = size >= 0 ? size : int64_t(total) * (channels == 1 ? 2 : 4);
        DebugConsole->Output("ERROR: failed to allocate buffer of %lld bytes for sound %s\n", (long long)shown, name);
        ov_clear(&file);
        return 0;
    }
    if (filled != size)
        DebugConsole->Output("Ogg unexpected decompressed size: %d (expected: %d)\n", int(filled), int(size));
    uint32_t buffer = 0;
    alGenBuffers(1, &buffer);
    if (buffer == 0) {
        MemoryManager::Free(block);
        ov_clear(&file);
        return 0;
    }
    alBufferData(buffer, format, block, filled, rate);
    ov_clear(&file);
    if (Audio_CheckALError("DecompressOgg: alBufferData") != AL_NO_ERROR) {
        // The buffer never took the block: neither is kept.
        alDeleteBuffers(1, &buffer);
        MemoryManager::Free(block);
        return 0;
    }
    return buffer;
}
