// A background's draws on the recording device: the entry's draws when it
// has one, the texture slot's otherwise, with the angle in radians; and the
// texture step that gives a background made from an image its own entry.
#include <gtest/gtest.h>

#include <vector>

#include "gfx/bitmap32.h"
#include "gfx/draw_state.h"
#include "gfx/draw_test_support.h"
#include "gfx/texture_draw.h"
#include "gfx/texture_table.h"
#include "gfx/vertex_batch.h"
#include "sprite/background.h"
#include "support/gpu_harness.h"

namespace {

using gfxtest::ReadOpenBatch;

// Checks a background's draws by comparing geometry: Drawn runs one draw into an emptied batch,
// and ExpectSame compares its vertices with those of a direct call to the entry or texture
// function that should have been used. SetUp provides a texture page and an entry on it for
// backgrounds to point at. The last two tests turn to CreateTPageEntry and to who owns the entry
// afterwards.
class BackgroundDrawTest : public testing::Test {
protected:
    void SetUp() override
    {
        // The device comes first, since the texture below is created on it.
        testsupport::UseRecordingDevice();
        std::vector<uint32_t> pixels(64 * 64, 0xFFFFFFFF);
        page_ = Texture_CreateFromData(64, 64, pixels.data(), pixels.size() * 4);
        ASSERT_GE(page_, 0);
        // Eleven values in the order of TPageField, the last being the texture slot; a cast from
        // the loop index picks each field.
        const int16_t fields[11] = {8, 4, 20, 10, 2, 1, 20, 10, 24, 12, int16_t(page_)};
        for (int f = 0; f < 11; ++f) TPageEntry_Set(&entry_, TPageField(f), fields[f]);
    }
    void TearDown() override
    {
        Texture_FreeAll();
        DrawState_Reset();
    }
    // The vertices one draw leaves in a fresh batch.
    template <class Draw>
    static std::vector<Vertex24> Drawn(Draw draw)
    {
        // Without the reset, vertices of an earlier draw would be read back together with this
        // one's.
        Graphics::ResetBatchForFrame();
        draw();
        return ReadOpenBatch().v24;
    }
    static void ExpectSame(const std::vector<Vertex24>& a, const std::vector<Vertex24>& b)
    {
        ASSERT_EQ(a.size(), b.size());
        // Two draws that both produce nothing would otherwise pass as equal.
        ASSERT_FALSE(a.empty());
        for (size_t i = 0; i < a.size(); ++i) {
            EXPECT_FLOAT_EQ(a[i].x, b[i].x) << i;
            EXPECT_FLOAT_EQ(a[i].y, b[i].y) << i;
            EXPECT_FLOAT_EQ(a[i].u, b[i].u) << i;
            EXPECT_FLOAT_EQ(a[i].v, b[i].v) << i;
            EXPECT_EQ(a[i].colour, b[i].colour) << i;
        }
    }
    int32_t page_ = -1;
    // Belongs to the fixture; a background that points here must not release it.
    TPageEntry entry_{};
};

TEST(BackgroundAngleTest, NinetyDegreesIsHalfPiInSinglePrecision)
{
    // Exact comparison: the result has to be the float nearest to half pi.
    EXPECT_EQ(Background_DegreesToRadians(90.0f), 1.5707964f);
    EXPECT_EQ(Background_DegreesToRadians(0.0f), 0.0f);
}

TEST_F(BackgroundDrawTest, GeneralDrawPassesTheAngleInRadiansToTheEntry)
{
    CBackground b;
    b.entry = &entry_;
    const auto ours =
        Drawn([&] { EXPECT_TRUE(b.DrawGeneral(0, 0, 24, 12, 50, 60, 2, 1, 90, 0xFF, 0xFF00, 0xFF0000, 0xFFFFFF, 1)); });
    // The direct call takes the corner colours as an array, in the same order as the four separate
    // arguments above.
    const uint32_t colours[4] = {0xFF, 0xFF00, 0xFF0000, 0xFFFFFF};
    const auto direct =
        Drawn([&] { TPageEntry_DrawGeneral(&entry_, 0, 0, 24, 12, 50, 60, 2, 1, 1.5707964f, colours, 1); });
    ExpectSame(ours, direct);
}

TEST_F(BackgroundDrawTest, WithoutEntryTheTextureSlotIsDrawn)
{
    CBackground b;
    b.textureSlot = page_;
    const auto part = Drawn([&] { EXPECT_TRUE(b.DrawPart(4, 4, 16, 16, 10, 20, 1, 2, 0xFFFFFF, 0.5f)); });
    // DrawPart has no angle of its own, so the matching direct call passes 0.
    const auto direct = Drawn([&] { Texture_DrawPart(page_, 4, 4, 16, 16, 10, 20, 1, 2, 0, 0xFFFFFF, 0.5f); });
    ExpectSame(part, direct);
    const uint32_t colours[4] = {1, 2, 3, 4};
    const auto general = Drawn([&] { b.DrawGeneral(0, 0, 8, 8, 0, 0, 1, 1, 45, 1, 2, 3, 4, 1); });
    const auto generalDirect =
        Drawn([&] { Texture_DrawGeneral(page_, 0, 0, 8, 8, 0, 0, 1, 1, Background_DegreesToRadians(45), colours, 1); });
    ExpectSame(general, generalDirect);
    // Tiled along one axis only, which would show up if the two flags were swapped.
    const auto tiled = Drawn([&] { b.DrawTiled(3, 5, 1, 1, true, false, 0, 0, 100, 100, 0xFFFFFF, 1); });
    const auto tiledDirect = Drawn(
        [&] { Texture_DrawTiled(page_, 0, 0, 3, 5, 1, 1, true, false, 0, 0, 100, 100, 0xFFFFFF, 1); });
    ExpectSame(tiled, tiledDirect);
}

TEST_F(BackgroundDrawTest, EntryPartAndTiledDrawsUseTheEntry)
{
    CBackground b;
    b.entry = &entry_;
    // No slot to fall back on, so the vertices can only come from the entry.
    b.textureSlot = -1;
    ExpectSame(Drawn([&] { EXPECT_TRUE(b.DrawPart(0, 0, 24, 12, 7, 9, 1, 1, 0xFFFFFF, 1)); }),
               Drawn([&] { TPageEntry_DrawPart(&entry_, 0, 0, 24, 12, 7, 9, 1, 1, 0, 0xFFFFFF, 1); }));
    // Untiled: one quad at angle 0 from origin 0, 0.
    ExpectSame(Drawn([&] { b.DrawTiled(7, 9, 2, 2, false, false, 0, 0, 0, 0, 0xFFFFFF, 1); }),
               Drawn([&] { TPageEntry_Draw(&entry_, 0, 0, 7, 9, 2, 2, 0, 0xFFFFFF, 1); }));
}

TEST_F(BackgroundDrawTest, NothingToDrawWithNeitherEntryNorSlot)
{
    CBackground b;
    EXPECT_FALSE(b.DrawPart(0, 0, 1, 1, 0, 0, 1, 1, 0, 1));
    EXPECT_FALSE(b.DrawGeneral(0, 0, 1, 1, 0, 0, 1, 1, 0, 0, 0, 0, 0, 1));
    // DrawTiled is judged by its empty batch, where the other two draws report false.
    EXPECT_TRUE(Drawn([&] { b.DrawTiled(0, 0, 1, 1, true, true, 0, 0, 1, 1, 0, 1); }).empty());
}

TEST_F(BackgroundDrawTest, BackgroundFromAnImageMakesItsOwnWholeImageEntry)
{
    CBackground b;
    b.image = std::make_unique<CBitmap32>();
    ASSERT_TRUE(b.image->InitFilled(6, 5, 0x00FF00));
    // The slot has to exist before the entry is made, because the entry records it in its last
    // field.
    b.textureSlot = Texture_CreateFromBitmap32(b.image.get());
    b.CreateTPageEntry();
    ASSERT_NE(b.entry, nullptr);
    EXPECT_TRUE(b.ownsEntry);
    EXPECT_TRUE(TPageEntry_IsRegistered(b.entry));
    // The entry spans the whole image: offsets 0 and the size 6 by 5 repeated in each size pair.
    const int16_t expected[11] = {0, 0, 6, 5, 0, 0, 6, 5, 6, 5, int16_t(b.textureSlot)};
    for (int f = 0; f < 11; ++f) EXPECT_EQ(TPageEntry_Get(b.entry, TPageField(f)), expected[f]) << f;
    EXPECT_EQ(TPageEntry_FromValue(b.GetTPageEntry()), b.entry);
    // Made again, the old entry goes.
    const TPageEntry* first = b.entry;
    b.CreateTPageEntry();
    EXPECT_TRUE(b.ownsEntry);
    EXPECT_TRUE(TPageEntry_IsRegistered(b.entry));
    // The new entry may be given the address of the old one, and then that address is rightly
    // registered; the check makes sense only when they differ.
    if (b.entry != first) {
        EXPECT_FALSE(TPageEntry_IsRegistered(first));
    }
    // Saved because Clear sets the background's pointer to null.
    const TPageEntry* mine = b.entry;
    b.Clear();
    EXPECT_FALSE(TPageEntry_IsRegistered(mine));
    EXPECT_EQ(b.textureSlot, -1);
    EXPECT_EQ(b.entry, nullptr);
}

TEST_F(BackgroundDrawTest, AnEntryItDoesNotOwnIsKept)
{
    CBackground b;
    b.entry = &entry_;
    b.image = std::make_unique<CBitmap32>();
    // An entry is already set, so the image does not lead to a new one and ownership stays
    // unclaimed.
    b.CreateTPageEntry();
    EXPECT_EQ(b.entry, &entry_);
    EXPECT_FALSE(b.ownsEntry);
    CBackground none;
    // With no image there is nothing to make an entry from; the pointer stays null and its value
    // form is -1.
    none.CreateTPageEntry();
    EXPECT_EQ(none.entry, nullptr);
    EXPECT_EQ(int64_t(none.GetTPageEntry()), -1);
}

}  // namespace
