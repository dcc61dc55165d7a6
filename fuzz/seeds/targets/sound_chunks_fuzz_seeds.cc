// Seeds of sound_chunks_fuzz: data files with SOND and AUDO chunks made by the
// data-file writer: plain WAVE sounds, every kind code, an empty sound slot,
// an empty audio entry, an index past the entry list, and an AGRP table
// with sounds in groups inside and outside it.
#include <cstdio>
#include <string>

#include "data_file_writer.h"
#include "seed_writer.h"
#include "sounds_chunk_writer.h"

namespace {

// Builds three data files in memory, each from a list of sounds and a list of audio entries, and
// saves them. Wave makes audio bytes, Sound and GroupSound make the descriptions, and Write passes
// both lists to a DataFileWriter, builds the file and stores it. A failed build or write returns
// false, and the files after it aren't attempted.
std::vector<uint8_t> Wave(uint16_t channels, uint16_t bits)
{
    std::vector<uint8_t> b;
    // Copies exactly four characters and no terminator, so "fmt " needs its trailing space.
    auto text = [&](const char* four) { b.insert(b.end(), four, four + 4); };
    auto u16 = [&](uint32_t v) { b.push_back(uint8_t(v)); b.push_back(uint8_t(v >> 8)); };
    auto u32 = [&](uint32_t v) { u16(v & 0xFFFF); u16(v >> 16); };
    text("RIFF"); u32(0); text("WAVE");
    // Format 1 is PCM. Both uses below come to 44100 bytes a second and 2 bytes a sample frame: 1
    // * 16 / 8 and 2 * 8 / 8.
    text("fmt "); u32(16); u16(1); u16(channels); u32(22050); u32(22050 * channels * bits / 8);
    u16(channels * bits / 8); u16(bits);
    text("data"); u32(64);
    for (int i = 0; i < 64; ++i) b.push_back(uint8_t(i * 37));
    return b;
}

bool Write(const std::filesystem::path& path, std::vector<kvtool::SoundSpec> sounds,
           std::vector<kvtool::AudioEntrySpec> entries, std::vector<std::string> groups = {})
{
    kvtool::DataFileWriter w;
    kvtool::SetGameSounds(w, std::move(sounds), std::move(entries));
    // With no group names the group chunk is not set here, as for the first two files.
    if (!groups.empty()) kvtool::SetAudioGroupsChunk(w, std::move(groups));
    std::vector<uint8_t> bytes;
    std::string error;
    if (!w.Build(&bytes, &error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return false;
    }
    return WriteSeedFile(path, bytes.data(), bytes.size());
}

kvtool::SoundSpec Sound(const char* name, uint32_t kind, uint32_t index)
{
    kvtool::SoundSpec s;
    s.name = name;
    s.kind = kind;
    s.fileName = std::string(name) + ".wav";
    s.audioIndex = index;
    return s;
}

kvtool::SoundSpec GroupSound(const char* name, uint32_t group)
{
    kvtool::SoundSpec s = Sound(name, 101, 0);
    s.group = group;
    return s;
}

bool WriteSoundSeeds(const std::filesystem::path& folder)
{
    kvtool::SoundSpec gap;
    gap.present = false;
    // In kinds.win three sounds share entry 0, "n" points at the absent entry 1, and "x" at 9,
    // past the two entries. In groups.win there are two names, so group 1 is in the table and 7 is
    // outside it.
    return Write(folder / "wave_sounds.win", {Sound("a", 101, 0), Sound("b", 0, 1), gap},
                 {{true, Wave(1, 16)}, {true, Wave(2, 8)}}) &&
           Write(folder / "kinds.win",
                 {Sound("s", 1, 0), Sound("c", 102, 0), Sound("d", 103, 0), Sound("n", 150, 1), Sound("x", 100, 9)},
                 {{true, {'O', 'g', 'g', 'S'}}, {false, {}}}) &&
           Write(folder / "groups.win", {Sound("a", 101, 0), GroupSound("g", 1), GroupSound("h", 7)},
                 {{true, Wave(1, 16)}}, {"audiogroup_default", "music"});
}

const SeedWriterRegistration kRegistration("sound_chunks_fuzz", WriteSoundSeeds);

}  // namespace
