#include "sounds_chunk_writer.h"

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
            c.Align4();
            c.PatchLocalOffset(table + 4 * i, c.Size());
            c.U32(uint32_t(e.bytes.size()));
            c.Bytes(e.bytes.data(), e.bytes.size());
        }
        return true;
    });
}

void SetGameSounds(DataFileWriter& writer, std::vector<SoundSpec> sounds, std::vector<AudioEntrySpec> entries,
                   bool newAudio)
{
    OptionsSpec options;
    options.loadAudioGroups = newAudio;
    SetOptionsChunk(writer, options);
    SetSoundsChunk(writer, std::move(sounds));
    SetAudioChunk(writer, std::move(entries));
}

}  // namespace kvtool
