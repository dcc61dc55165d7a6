/*
 * Installs emitters for the sound, embedded-audio and audio-group chunks, and builds a standalone
 * audio-group file directly in memory. Each of them writes a count and a zeroed offset table, then
 * patches a slot when its entry is placed, so absent sounds and audio entries keep offset 0.
 * SetGameSounds combines the sound and audio emitters with an options chunk.
 */
#include "sounds_chunk_writer.h"

#include <cstring>

#include "game_chunks_writer.h"

namespace kvtool {

void SetSoundsChunk(DataFileWriter& writer, std::vector<SoundSpec> sounds)
{
    writer.SetChunkEmitter("SOND", [sounds = std::move(sounds)](ChunkBuilder& c, std::string*) {
        c.U32(uint32_t(sounds.size()));
        const size_t table = c.Size();
        c.Zeros(4 * sounds.size());
        for (size_t i = 0; i < sounds.size(); ++i) {
            const SoundSpec& s = sounds[i];
            // The slot still counts, so sound indices stay equal to positions in the vector.
            if (!s.present) continue;
            c.PatchLocalOffset(table + 4 * i, c.Size());
            c.StringOffset(s.name);
            c.U32(s.kind);
            c.U32(0);
            c.StringOffset(s.fileName);
            c.U32(0);
            c.F32(s.volume);
            c.F32(1.0f);  // pitch: stored, never read
            c.U32(s.group);
            c.U32(s.audioIndex);
        }
        return true;
    });
}

void SetAudioChunk(DataFileWriter& writer, std::vector<AudioEntrySpec> entries)
{
    writer.SetChunkEmitter("AUDO", [entries = std::move(entries)](ChunkBuilder& c, std::string*) {
        c.U32(uint32_t(entries.size()));
        const size_t table = c.Size();
        c.Zeros(4 * entries.size());
        for (size_t i = 0; i < entries.size(); ++i) {
            const AudioEntrySpec& e = entries[i];
            if (!e.present) continue;
            // Audio data can have any length, so each entry is aligned anew, before its offset is
            // taken.
            c.Align4();
            c.PatchLocalOffset(table + 4 * i, c.Size());
            // The length excludes the padding that may follow the bytes.
            c.U32(uint32_t(e.bytes.size()));
            c.Bytes(e.bytes.data(), e.bytes.size());
        }
        return true;
    });
}

void SetAudioGroupsChunk(DataFileWriter& writer, std::vector<std::string> names)
{
    writer.SetChunkEmitter("AGRP", [names = std::move(names)](ChunkBuilder& c, std::string*) {
        c.U32(uint32_t(names.size()));
        const size_t table = c.Size();
        c.Zeros(4 * names.size());
        for (size_t i = 0; i < names.size(); ++i) {
            c.PatchLocalOffset(table + 4 * i, c.Size());
            c.StringOffset(names[i]);
        }
        return true;
    });
}

namespace {

void PutLE32(std::vector<uint8_t>& out, size_t at, uint32_t v)
{
    for (int i = 0; i < 4; ++i) out[at + size_t(i)] = uint8_t(v >> (8 * i));
}

}  // namespace

std::vector<uint8_t> AudioGroupFile(const std::vector<AudioEntrySpec>& entries)
{
    // Sixteen header bytes, the entry count at 16 and the offset table from 20; two entries make
    // 28 bytes before the first audio data.
    std::vector<uint8_t> out(16 + 4 + 4 * entries.size(), 0);
    std::memcpy(out.data(), "FORM", 4);
    std::memcpy(out.data() + 8, "AUDO", 4);
    PutLE32(out, 16, uint32_t(entries.size()));
    for (size_t i = 0; i < entries.size(); ++i) {
        const AudioEntrySpec& e = entries[i];
        if (!e.present) continue;
        while (out.size() % 4) out.push_back(0);
        // Five audio bytes in the first of two entries put its length at 28 and its data at 32 to
        // 36; padding then moves the second entry to 40.
        PutLE32(out, 20 + 4 * i, uint32_t(out.size()));
        const size_t at = out.size();
        // PutLE32 only overwrites, so room for the length must be made first.
        out.resize(at + 4);
        PutLE32(out, at, uint32_t(e.bytes.size()));
        out.insert(out.end(), e.bytes.begin(), e.bytes.end());
    }
    // Both sizes wait until the entries are in. Each counts the bytes after its own word: from 8
    // for the file, from 16 for the chunk.
    PutLE32(out, 4, uint32_t(out.size() - 8));
    PutLE32(out, 12, uint32_t(out.size() - 16));
    return out;
}

void SetGameSounds(DataFileWriter& writer, std::vector<SoundSpec> sounds, std::vector<AudioEntrySpec> entries,
                   bool newAudio)
{
    // The other options keep their OptionsSpec defaults.
    OptionsSpec options;
    options.loadAudioGroups = newAudio;
    SetOptionsChunk(writer, options);
    SetSoundsChunk(writer, std::move(sounds));
    SetAudioChunk(writer, std::move(entries));
}

}  // namespace kvtool
