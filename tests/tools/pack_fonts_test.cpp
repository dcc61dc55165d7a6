// korvelt-pack's "fonts" section: a TrueType file rendered at pack time onto
// a texture page, read back by the program's FONT reader; and wrong fields
// refused with their manifest path.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>

#include "data_file_writer.h"
#include "game/data_file_support.h"
#include "pack_manifest.h"
#include "sprite/font.h"
#include "sprite/font_table.h"

namespace {

namespace fs = std::filesystem;

// Renders a real font file through the manifest loader and reads the result back from the
// runtime's font table. SetUp builds a scratch folder with one good and one broken font, and Pack
// runs manifest, image build, load and chunk walk in that order. The font table is global, so
// TearDown empties it before the base fixture cleans up, and the folder goes last. The refusal
// test needs no image and calls the loader directly.
class PackFontsTest : public DataFileTest {
protected:
    void SetUp() override
    {
        DataFileTest::SetUp();
        std::random_device rd;
        folder_ = fs::temp_directory_path() / ("kv_pack_fonts_" + std::to_string(rd()) + std::to_string(rd()));
        fs::create_directories(folder_);
        // The error_code overload keeps a missing system font from throwing. The assertion below
        // then reports what to install, and a fatal failure in SetUp makes gtest skip the test
        // body.
        std::error_code ec;
        fs::copy_file("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", folder_ / "sans.ttf", ec);
        ASSERT_FALSE(ec) << "DejaVuSans.ttf: install Debian's fonts-dejavu-core";
        std::ofstream(folder_ / "junk.ttf") << "not a font";
    }
    void TearDown() override
    {
        Font_Free();
        DataFileTest::TearDown();
        fs::remove_all(folder_);
    }
    bool Pack(const std::string& manifest, std::string* error)
    {
        kvtool::DataFileWriter w;
        if (!kvtool::LoadPackManifest(manifest, folder_.string(), &w, error)) return false;
        // Reached only with an accepted manifest. After this point the error string is replaced by
        // whatever the scan and walk printed, on success as well as on failure.
        Load(Build(w));
        std::string out, err;
        const bool ok = ScanAndWalk(&out, &err);
        *error = out + err;
        return ok;
    }
    fs::path folder_;
};

TEST_F(PackFontsTest, RenderedFontIsReadBackWithItsPageAndKerning)
{
    std::string error;
    ASSERT_TRUE(Pack(R"({"fonts": [{"name": "fnt_sans", "file": "sans.ttf", "size": 12, "first": 32, "last": 127,
                                    "bold": true}]})",
                     &error))
        << error;
    ASSERT_EQ(Font_Count(), 1);
    const CFontKV* font = Font_Data(0);
    ASSERT_NE(font, nullptr);
    EXPECT_STREQ(Font_GetName(0), "fnt_sans");
    EXPECT_STREQ(font->GetFontName(), "sans.ttf");
    EXPECT_EQ(font->GetSize(), 12.0f);
    EXPECT_TRUE(font->GetBold());
    EXPECT_EQ(font->GetFirst(), 32);
    EXPECT_EQ(font->GetLast(), 127);
    EXPECT_EQ(font->antialias, 2);
    // 126 - 32 + 1 = 95 glyphs, while GetLast above still gives the requested 127.
    EXPECT_EQ(font->glyphCount, 95);  // 32..126: the face has no 127
    ASSERT_NE(font->GetTPageEntry(), nullptr);
    CFontKV* mutableFont = Font_Data(0);
    const FontGlyph* a = mutableFont->GetGlyph('A', false);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->W(), 11);  // as the runtime's own loader measures DejaVu Sans 12
    EXPECT_EQ(a->H(), 15);
    EXPECT_EQ(a->Shift(), 11);
    const FontGlyph* v = mutableFont->GetGlyph('V', false);
    const uint8_t* pair = font->FindKerning('A', v);
    ASSERT_NE(pair, nullptr);
    // The amount sits two bytes into the pair as a signed 16-bit value. Without the cast, -1 would
    // compare as 65535.
    EXPECT_EQ(int16_t(ReadLE16(pair + 2)), -1);
    // The glyph's pixels lie inside the page entry.
    EXPECT_LE(a->X() + a->W(), TPageEntry_Get(font->GetTPageEntry(), kTPageSourceWidth));
}

struct BadFont {
    const char* json;
    const char* error;
};

TEST_F(PackFontsTest, WrongFieldsAreRefusedWithTheirPath)
{
    // The bounds are checked against each other as well as alone: last 60 is a valid code, yet it
    // is refused because first is 70.
    const BadFont cases[] = {
        {R"({"fonts": [{"name": "f"}]})", "manifest: fonts[0].file: missing"},
        {R"({"fonts": [{"name": "f", "file": "none.ttf"}]})", "manifest: fonts[0].file: cannot read none.ttf"},
        {R"({"fonts": [{"name": "f", "file": "junk.ttf"}]})", "manifest: fonts[0].file: not a font FreeType can open"},
        {R"({"fonts": [{"name": "f", "file": "sans.ttf", "size": 0}]})", "manifest: fonts[0].size: must lie in 1 to 400"},
        {R"({"fonts": [{"name": "f", "file": "sans.ttf", "first": 70, "last": 60}]})",
         "manifest: fonts[0].last: must lie in first to 65535"},
        {R"({"fonts": [{"name": "f", "file": "sans.ttf", "colour": 1}]})", "manifest: fonts[0].colour: unknown field"},
        {R"({"fonts": [{"file": "sans.ttf"}]})", "manifest: fonts[0].name: missing"},
    };
    for (const BadFont& c : cases) {
        kvtool::DataFileWriter w;
        std::string error;
        EXPECT_FALSE(kvtool::LoadPackManifest(c.json, folder_.string(), &w, &error)) << c.json;
        EXPECT_NE(error.find(c.error), std::string::npos) << "got: " << error;
    }
}

}  // namespace
