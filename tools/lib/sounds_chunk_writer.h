// Writers of the sound (SOND) and embedded-audio (AUDO) chunks for
// DataFileWriter. The game reads both only when its options select the new
// audio system (OptionsSpec::loadAudioGroups, the same option bit).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "data_file_writer.h"

namespace kvtool {

struct SoundSpec {
    bool present = true;  // false: an empty slot (offset 0)
    std::string name;
    uint32_t kind = 101;  // 0/101 plain, 1..99/100 streamed, 102 compressed, 103 decoded at start
    std::string fileName;
    float volume = 1.0f;
    uint32_t group = 0;
    uint32_t audioIndex = 0;
};

struct AudioEntrySpec {
    bool present = true;        // false: offset 0
    std::vector<uint8_t> bytes;  // one WAVE or Ogg file
};

void SetSoundsChunk(DataFileWriter& writer, std::vector<SoundSpec> sounds);
void SetAudioChunk(DataFileWriter& writer, std::vector<AudioEntrySpec> entries);
// The AGRP chunk: one entry per group name (group 0 first).
void SetAudioGroupsChunk(DataFileWriter& writer, std::vector<std::string> names);
// A whole audio-group file ("audiogroup<g>.dat"): a tag and size word, then
// one AUDO chunk whose entry offsets count from the start of the file.
std::vector<uint8_t> AudioGroupFile(const std::vector<AudioEntrySpec>& entries);
// Both chunks and a default OPTN chunk with the new-audio option as given.
void SetGameSounds(DataFileWriter& writer, std::vector<SoundSpec> sounds, std::vector<AudioEntrySpec> entries,
                   bool newAudio = true);

}  // namespace kvtool
