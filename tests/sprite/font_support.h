// Writes FONT (and SPRT) chunks with the data-file writer and loads them
// through the program's own chunk walk.
#pragma once

#include <string>
#include <vector>

#include "fonts_chunk_writer.h"
#include "sprite/font.h"
#include "sprite/font_table.h"
#include "sprite_support.h"

// Builds a data file in memory, loads it and runs the chunk walk over it, so that tests meet fonts
// just as the program reads them. A test describes fonts with NamedFont and GlyphSpec, may set
// fontPatch to damage the image, and then calls LoadFonts. The helper Line makes the strings that
// the font methods take.
class FontFileTest : public SpriteFileTest {
protected:
    // Fonts read from a file point into its image, so they are released before the base class
    // cleans up.
    void TearDown() override
    {
        Font_Free();
        Font_DeleteDefault();
        SpriteFileTest::TearDown();
    }
    bool LoadFonts(std::vector<kvtool::FontSpec> fonts, uint32_t formatVersion = 17, std::string* error = nullptr,
                   std::vector<kvtool::SpriteSpec> sprites = {})
    {
        kvtool::DataFileWriter w;
        w.header.version = uint8_t(formatVersion);
        AddPages(w, 8);
        kvtool::SetFontsChunk(w, std::move(fonts));
        if (!sprites.empty()) kvtool::SetSpritesChunk(w, std::move(sprites));
        Load(Build(w));
        // The patch has to run after Load, when the image exists, and before ScanAndWalk, which
        // parses it.
        if (fontPatch) fontPatch(g_GameData.image, ChunkData("FONT"));
        std::string out, err;
        const bool ok = ScanAndWalk(&out, &err);
        if (error) *error = out + err;
        return ok;
    }
    // File offset of record `index` of the loaded FONT chunk.
    static size_t RecordAt(uint8_t* image, size_t font, size_t index)
    {
        // The chunk starts with a 32-bit count followed by one 32-bit file offset per font, so the
        // offset of record 2 is read at font + 12.
        return ReadLE32(image + font + 4 + 4 * index);
    }
    // Left empty, the file is read as written. Once set, it applies to each later LoadFonts call
    // of the same test.
    std::function<void(uint8_t* image, size_t font)> fontPatch;
};

inline kvtool::FontGlyphSpec GlyphSpec(uint16_t ch, uint16_t x, uint16_t w, uint16_t h, int16_t shift,
                                       std::vector<std::pair<uint16_t, int16_t>> kerning = {})
{
    kvtool::FontGlyphSpec g;
    g.ch = ch;
    g.x = x;
    g.y = 0;
    g.w = w;
    g.h = h;
    g.shift = shift;
    g.kerning = std::move(kerning);
    return g;
}

inline kvtool::FontSpec NamedFont(const std::string& name)
{
    kvtool::FontSpec f;
    f.name = name;
    f.faceName = "Face of " + name;
    f.page = 0;
    f.glyphs = {GlyphSpec('A', 0, 5, 7, 6), GlyphSpec('B', 6, 5, 9, 6, {{'A', -1}})};
    return f;
}

// A zero-terminated line of 32-bit characters.
inline std::vector<uint32_t> Line(const std::string& text)
{
    std::vector<uint32_t> out(text.begin(), text.end());
    out.push_back(0);
    return out;
}
