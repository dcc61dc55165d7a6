// The language table of the LANG chunk: entry keys and, per language, a name,
// a region and one text per key, with the current-language index.
//
// Every text pointer points into the loaded game data image (null for an
// offset of 0), so the table is valid only while that image is; loading a
// new table replaces the old one.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

struct LanguageEntry {
    const char* name;
    const char* region;
    const char** texts;  // one per entry key, in key order
};

struct LanguageTable {
    int32_t languageCount = 0;
    int32_t entryCount = 0;
    std::vector<const char*> keys;
    std::vector<LanguageEntry> languages;
    std::vector<const char*> texts;  // languageCount x entryCount, backing LanguageEntry::texts
    int32_t currentLanguage = -1;    // -1 while the table is empty
};

const LanguageTable& Language_Table();

// Reads the table from the chunk at `data` (size bytes) inside the image.
// False with *error set when the chunk is malformed; the table is then empty.
[[nodiscard]] bool LoadLanguageTable(const uint8_t* image, size_t imageSize, size_t data, uint32_t size, std::string* error);

// Reads the LANG chunk (data offset and size inside the image).
[[nodiscard]] bool LANG_Load(uint8_t* image, size_t imageSize, size_t data, uint32_t size, std::string* error);

// Empties the table (the image it points into is going away).
void Language_Reset();
