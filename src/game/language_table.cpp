/*
 * Turns a chunk of little-endian 32-bit words into a table of pointers into the game image. The
 * work goes into a local table that replaces the shared one only after every offset has resolved,
 * so a failure part-way leaves the shared table as the reset at the start made it.
 */
#include "game/language_table.h"

#include "game/data_file.h"

namespace {

LanguageTable s_languages;

}  // namespace

const LanguageTable& Language_Table() { return s_languages; }

void Language_Reset() { s_languages = LanguageTable{}; }

bool LoadLanguageTable(const uint8_t* image, size_t imageSize, size_t data, uint32_t size, std::string* error)
{
    Language_Reset();
    DataImage file{image, imageSize};
    auto fail = [&](size_t at, const char* what) {
        if (error) *error = DataFile_Error("LANG", data + at, what);
        return false;
    };
    if (!file.Has(data, size)) return fail(0, "chunk runs past the end of the file");
    if (size < 12) return fail(0, "counts missing");
    const uint8_t* p = image + data;
    // The counts are tested as signed numbers: a zero or a set top bit means no languages, which
    // is a success with an empty table.
    if (int32_t(ReadLE32(p + 4)) < 1 || int32_t(ReadLE32(p + 8)) < 1) return true;
    const uint32_t languages = ReadLE32(p + 4);
    const uint32_t entries = ReadLE32(p + 8);

    // Keys, then one record of N + 2 words per language; checked in 64 bits.
    const uint64_t words = 3 + uint64_t(entries) + uint64_t(languages) * (uint64_t(entries) + 2);
    // For 2 languages and 3 entries the layout takes 3 + 3 + 2 * 5 = 16 words, so a chunk under 64
    // bytes stops here, before the counts size any vector.
    if (words > size / 4) return fail(0, "language and entry counts exceed the chunk");

    LanguageTable table;
    auto text = [&](size_t word, const char** out) {
        const uint32_t offset = ReadLE32(p + 4 * word);
        *out = offset == 0 ? nullptr : file.TextAt(offset);
        return offset == 0 || *out != nullptr;
    };
    table.keys.resize(entries);
    for (uint32_t i = 0; i < entries; ++i)
        if (!text(3 + size_t(i), &table.keys[i])) return fail(4 * (3 + size_t(i)), "entry key outside the file");
    table.texts.resize(size_t(languages) * entries);
    table.languages.resize(languages);
    size_t word = 3 + size_t(entries);
    for (uint32_t l = 0; l < languages; ++l) {
        LanguageEntry& lang = table.languages[l];
        if (!text(word, &lang.name)) return fail(4 * word, "language name outside the file");
        if (!text(word + 1, &lang.region)) return fail(4 * (word + 1), "language region outside the file");
        word += 2;
        // Points into the buffer of table.texts, which must not be resized from here on. The move
        // at the end hands over that same buffer, so these pointers stay good.
        lang.texts = table.texts.data() + size_t(l) * entries;
        for (uint32_t i = 0; i < entries; ++i, ++word)
            if (!text(word, &lang.texts[i])) return fail(4 * word, "language text outside the file");
    }
    table.languageCount = int32_t(languages);
    table.entryCount = int32_t(entries);
    table.currentLanguage = 0;
    s_languages = std::move(table);
    return true;
}

bool LANG_Load(uint8_t* image, size_t imageSize, size_t data, uint32_t size, std::string* error)
{
    return LoadLanguageTable(image, imageSize, data, size, error);
}
