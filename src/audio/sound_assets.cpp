/*
 * Reads the sound chunks into records, readies those records for playback and answers lookups by
 * id. Audio_Load comes first and replaces the tables; Audio_WAVs then points the records of a
 * group at their bytes, and Audio_PrepareSound turns the bytes into a mixer buffer or keeps them
 * compressed for the Ogg decoder. Records point into the file's memory instead of copying the
 * bytes, so that memory has to outlive them. The lookups work on g_SoundTables, and voice ids are
 * first translated to the id of the sound they play.
 */
#include "audio/sound_assets.h"

#include <cstring>

#include "audio/audio_groups.h"
#include "audio/mixer_interface.h"
#include "audio/ogg_audio.h"
#include "audio/ogg_decode.h"
#include "audio/voices.h"
#include "audio/wave_reader.h"
#include "core/byte_order.h"
#include "core/console.h"
#include "game/data_file.h"

SoundTables g_SoundTables;
bool g_NewAudioSystem = false;
bool g_AudioOff = false;

namespace {

// The last field read from an entry is the 4-byte audio index at offset 32, which makes 36 bytes.
constexpr size_t kEntrySize = 36;

// Kind 0 leaves all flags off, 1 to 100 set both streamed and compressed, 102 sets compressed
// alone and 103 sets decompressOnLoad alone. Other values, such as 101, change nothing and leave a
// plain sound.
void SetKind(SoundAsset* r, uint32_t k)
{
    if (k < 100) {
        r->streamed = r->compressed = k > 0;
    } else if (k == 100) {
        r->streamed = r->compressed = true;
    } else if (k == 102) {
        r->compressed = true;
    } else if (k == 103) {
        r->decompressOnLoad = true;
    }
}

template <class Table>
SoundAsset* Slot(const Table& table, int32_t i)
{
    // The sign is tested before the cast, which would turn a negative index into a huge one. An
    // empty slot and an index out of range both give null.
    return i >= 0 && size_t(i) < table.size() ? table[size_t(i)].get() : nullptr;
}

}  // namespace

void Audio_ClearSounds()
{
    // Sync groups read their layers' records from their own thread.
    g_OggAudio.DestroySyncGroups();
    // Group load threads prepare records, and group files hold their bytes.
    g_AudioGroupManager.ForgetSounds();
    // The buffers of the assets refer to the image's samples in place.
    for (auto& asset : g_SoundTables.assets) {
        // Both -1 and 0 stand for no mixer buffer.
        if (asset && asset->alBuffer > 0) {
            const uint32_t buffer = uint32_t(asset->alBuffer);
            alDeleteBuffers(1, &buffer);
            alGetError();  // one still attached to a source stays with it
        }
    }
    g_SoundTables = SoundTables{};
}

bool Audio_Load(const uint8_t* image, size_t imageSize, size_t data, uint32_t size, std::string* error)
{
    StartupConsole->Output("Audio_Load()\n");
    Audio_ClearSounds();
    const DataImage file{image, imageSize};
    if (!file.Has(data, size) || size < 4) return DataFile_Fail(error, "SOND", data, "count missing");
    const uint32_t count = ReadLE32(image + data);
    // Dividing the space avoids the overflow that multiplying the count could cause. A 12-byte
    // chunk has room for (12 - 4) / 4 = 2 offsets, so a count of 3 fails.
    if (count > (size - 4) / 4) return DataFile_Fail(error, "SOND", data, "count exceeds the chunk");
    // Filled locally and moved over at the end, so an early return drops the half-read list.
    SoundTables tables;
    tables.assets.resize(count);
    tables.names.resize(count);
    for (uint32_t i = 0; i < count; ++i) {
        const size_t slot = data + 4 + 4 * size_t(i);
        const uint32_t at = ReadLE32(image + slot);
        // The slot stays empty instead of being skipped over, which keeps a sound's id equal to
        // its position in the list.
        if (at == 0) continue;
        if (!file.Has(at, kEntrySize)) return DataFile_Fail(error, "SOND", slot, "sound entry outside the file");
        const uint8_t* e = image + at;
        const char* name = file.TextAt(ReadLE32(e));
        const char* fileName = file.TextAt(ReadLE32(e + 12));
        if (!name) return DataFile_Fail(error, "SOND", at, "sound name outside the file");
        if (!fileName) return DataFile_Fail(error, "SOND", at + 12, "sound file name outside the file");
        auto r = std::make_unique<SoundAsset>();
        r->fileName = fileName;
        r->gain = ReadLEFloat(e + 20);
        r->audioGroup = int32_t(ReadLE32(e + 28));
        r->audioIndex = int32_t(ReadLE32(e + 32));
        SetKind(r.get(), ReadLE32(e + 4));
        r->alBuffer = 0;
        tables.assets[i] = std::move(r);
        tables.names[i] = name;
    }
    g_SoundTables.assets = std::move(tables.assets);
    g_SoundTables.names = std::move(tables.names);
    return true;
}

bool Audio_WAVs(const uint8_t* chunk, uint32_t chunkSize, const uint8_t* fileBase, size_t fileSize, int32_t group,
                std::string* error)
{
    StartupConsole->Output("Audio_WAVs()\n");
    const size_t at = size_t(chunk - fileBase);
    if (chunkSize < 4) return DataFile_Fail(error, "AUDO", at, "count missing");
    const uint32_t count = ReadLE32(chunk);
    if (count > (chunkSize - 4) / 4) return DataFile_Fail(error, "AUDO", at, "count exceeds the chunk");
    // Every entry is checked before any asset is bound, so a bad list binds nothing.
    for (uint32_t i = 0; i < count; ++i) {
        const uint32_t entry = ReadLE32(chunk + 4 + 4 * size_t(i));
        if (entry == 0) continue;
        // The order matters: Has proves that the 4-byte count can be read and that the subtraction
        // cannot wrap. In a 1000-byte file, an entry at 900 may claim at most 96 bytes.
        if (!DataImage{fileBase, fileSize}.Has(entry, 4) || ReadLE32(fileBase + entry) > fileSize - entry - 4)
            return DataFile_Fail(error, "AUDO", at + 4 + 4 * size_t(i), "audio entry outside the file");
    }
    const bool noGroups = AudioGroup_Count() == 0;
    for (auto& asset : g_SoundTables.assets) {
        if (!asset) continue;
        // Without audio groups, the group number read from the entry is overridden, so a call for
        // group 0 binds every asset.
        if (noGroups) asset->audioGroup = 0;
        if (asset->audioGroup != group) continue;
        // An index past the list names no entry (a streamed sound needs none).
        const uint32_t index = uint32_t(asset->audioIndex);
        const uint32_t entry = index < count ? ReadLE32(chunk + 4 + 4 * size_t(index)) : 0;
        // Points at the entry's byte count, not at the audio itself; Audio_PrepareSound steps over
        // those 4 bytes. An asset of this group without an entry loses any earlier binding.
        asset->embedded = entry ? fileBase + entry : nullptr;
        asset->embeddedSize = entry ? ReadLE32(fileBase + entry) : 0;
    }
    return true;
}

void Audio_PrepareSound(SoundAsset* r, int32_t group)
{
    if (g_AudioOff || !r || !r->embedded) return;
    if (AudioGroup_Count() == 0) {
        r->audioGroup = 0;
    } else if (r->audioGroup != group) {
        return;
    }
    const uint8_t* bytes = r->embedded + 4;
    if (r->streamed) {
        r->resolvedPath.reset();
    } else if (r->decompressOnLoad) {
        // Set before the call because DecompressOgg is handed nothing but the record.
        r->compressedData = bytes;
        r->compressedSize = r->embeddedSize;
        const uint32_t buffer = DecompressOgg(r);
        r->alBuffer = int32_t(buffer);
        if (buffer) alBufferOwnData(buffer);
        return;
    }
    // Only the location of the bytes is kept. No mixer buffer is made, since such sounds play
    // through the Ogg decoder.
    if (r->compressed) {
        r->compressedData = bytes;
        r->compressedSize = r->embeddedSize;
        return;
    }
    if (r->streamed) return;
    // Clears an older error that would make the check below reject a good buffer.
    alGetError();
    const uint32_t buffer = Wave_CreateBuffer(bytes, r->embeddedSize);
    if (alGetError() == 0 && buffer != 0) r->alBuffer = int32_t(buffer);
}

bool Audio_Prepare()
{
    if (!Audio_IsActive()) return true;
    g_AudioGroupManager.AddSounds();
    for (auto& asset : g_SoundTables.assets)
        if (asset && asset->audioGroup == 0) Audio_PrepareSound(asset.get(), 0);
    return true;
}

SoundAsset* Audio_GetSound(int32_t id)
{
    // The bases are tested in rising order, so the id minus its base is never negative: 100005 is
    // buffer sound 5 and 200003 is queue 3. Destroyed streams are hidden, and voice ids give null,
    // so callers translate those first.
    if (id < 0) return nullptr;
    if (id < kBufferSoundIdBase) return Slot(g_SoundTables.assets, id);
    if (id < kQueueIdBase) return Slot(g_SoundTables.bufferSounds, id - kBufferSoundIdBase);
    if (id < kStreamIdBase) return Slot(g_SoundTables.queues, id - kQueueIdBase);
    if (id < kVoiceIdBase) {
        SoundAsset* s = Slot(g_SoundTables.streams, id - kStreamIdBase);
        return s && !s->destroyed ? s : nullptr;
    }
    return nullptr;
}

int32_t Audio_GetSoundCount() { return int32_t(g_SoundTables.assets.size()); }

const char* Audio_GetSoundName(int32_t index)
{
    if (index < 0 || size_t(index) >= g_SoundTables.names.size()) return nullptr;
    const auto& name = g_SoundTables.names[size_t(index)];
    return name ? name->c_str() : nullptr;
}

int32_t Audio_FindSoundByName(const char* text)
{
    if (!text) return -1;
    // Runs from the end, so of two sounds with the same name the higher index wins. The test comes
    // before the decrement, so index 0 is still visited and the unsigned counter ends the loop
    // without a wrapped index being used.
    for (size_t i = g_SoundTables.names.size(); i-- > 0;)
        if (g_SoundTables.names[i] && *g_SoundTables.names[i] == text) return int32_t(i);
    return -1;
}

const char* Audio_GetName(int32_t id)
{
    if (!g_NewAudioSystem) return "<undefined>";
    // Names exist for assets, so an id beyond the name table ends up as "<undefined>".
    if (id >= kVoiceIdBase) id = Audio_VoiceSoundId(id);
    const char* name = Audio_GetSoundName(id);
    return name ? name : "<undefined>";
}

int32_t Audio_GetType(int32_t id)
{
    if (g_AudioOff) return -1;
    const SoundAsset* r = Audio_GetSound(id);
    // Gives 1 for streamed, 0 for other sounds and -1 for no record. Voice ids are not translated
    // here, so they give -1.
    return r ? (r->streamed ? 1 : 0) : -1;
}

bool Audio_Exists(int32_t id)
{
    if (g_AudioOff) return false;
    if (id >= kVoiceIdBase) return Audio_VoiceIsLive(Audio_FindVoice(id));
    if (id >= kQueueIdBase) return true;
    return id >= 0 && id < kBufferSoundIdBase && Slot(g_SoundTables.assets, id) != nullptr;
}

float Audio_SoundLength(int32_t id)
{
    if (!Audio_IsActive()) return -1.0f;
    if (id >= kVoiceIdBase) id = Audio_VoiceSoundId(id);
    SoundAsset* r = Audio_GetSound(id);
    if (!r) return -1.0f;
    // A positive length is a cached result; 0 or below means it still has to be worked out.
    if (r->length > 0.0f) return r->length;
    if (r->PlaysThroughOgg()) {
        Ogg_ResolveSoundInfo(r);
        return r->length;
    }
    // With no mixer buffer to measure, the stored value is returned: -1 by default, 0 for a play
    // queue.
    if (r->alBuffer <= 0) return r->length;
    int32_t size = 0, bits = 0, channels = 0, frequency = 0;
    // Clears older errors so that the check after the four queries speaks for them alone.
    alGetError();
    const uint32_t b = uint32_t(r->alBuffer);
    alGetBufferi(b, AL_SIZE, &size);
    alGetBufferi(b, AL_BITS, &bits);
    alGetBufferi(b, AL_CHANNELS, &channels);
    alGetBufferi(b, AL_FREQUENCY, &frequency);
    if (alGetError() != 0) return -1.0f;
    // A buffer without a format, rate or channels has no length to divide out.
    const uint32_t bytesPerSample = uint32_t(bits) / 8;
    if (channels <= 0 || bytesPerSample == 0 || frequency <= 0) return -1.0f;
    // Frames over rate: 176400 bytes in 2 channels of 2 bytes are 44100 frames, or 1 second at
    // 44100 Hz. The result is stored, so later calls return early.
    r->length = float(uint32_t(size) / uint32_t(channels) / bytesPerSample) / float(frequency);
    return r->length;
}
