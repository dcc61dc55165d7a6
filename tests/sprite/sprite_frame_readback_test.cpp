// Frames read back from texture pages written to a real GL device: whole
// frames, cropped frames placed at their offsets, a page holding a frame at
// half size, and the box of a sprite whose frames lie only on pages.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "gfx/bitmap32.h"
#include "gfx/texture_table.h"
#include "sprite/sprite.h"
#include "sprite/sprite_table.h"
#include "sprite/sprite_table_ops.h"
#include "support/gpu_harness.h"

namespace {

// Page pixel at (x, y) as the page holds it (red first): opaque, x in red
// and y in green.
uint32_t PageWord(int x, int y) { return 0xFF000000u | uint32_t(y) << 8 | uint32_t(x); }
// The same pixel read back into a frame image, which holds blue first.
uint32_t ImageWord(int x, int y) { return 0xFF000000u | uint32_t(x) << 16 | uint32_t(y) << 8; }

class FrameReadbackTest : public testsupport::GLRenderTest {
protected:
    void SetUp() override
    {
        GLRenderTest::SetUp();
        if (HasFatalFailure()) return;
        std::vector<uint32_t> pixels(64 * 32);
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 64; ++x) pixels[size_t(y) * 64 + size_t(x)] = PageWord(x, y);
        page_ = Texture_CreateFromData(64, 32, pixels.data(), pixels.size() * 4);
        ASSERT_GE(page_, 0);
    }
    void TearDown() override
    {
        sprite_.frames.clear();
        Texture_FreeAll();
        GLRenderTest::TearDown();
    }
    // An entry of a 16 x 16 frame: page source rectangle, offsets, cropped size.
    void AddFrame(int16_t sx, int16_t sy, int16_t sw, int16_t sh, int16_t tx, int16_t ty, int16_t cw, int16_t ch,
                  int16_t texture = -1)
    {
        entries_.push_back({});
        const int16_t fields[11] = {sx, sy, sw, sh, tx, ty, cw, ch, 16, 16, texture < 0 ? int16_t(page_) : texture};
        for (int k = 0; k < 11; ++k) TPageEntry_Set(&entries_.back(), TPageField(k), fields[k]);
    }
    void Attach()
    {
        sprite_.frames.clear();
        for (const TPageEntry& e : entries_) sprite_.frames.push_back(&e);
        sprite_.frameCount = int32_t(entries_.size());
        sprite_.width = sprite_.height = 16;
    }
    static uint32_t At(const CBitmap32& image, int x, int y)
    {
        return image.GetPixels()[size_t(y) * size_t(image.GetWidth()) + size_t(x)];
    }

    int32_t page_ = -1;
    std::vector<TPageEntry> entries_;
    CSprite sprite_;
};

TEST_F(FrameReadbackTest, FramesComeBackFromTheirPagesAtTheirOffsets)
{
    entries_.reserve(4);
    AddFrame(0, 0, 16, 16, 0, 0, 16, 16);   // the whole frame
    AddFrame(16, 0, 8, 8, 4, 2, 8, 8);      // cropped: 8 x 8 at (4, 2)
    AddFrame(32, 0, 8, 8, 0, 0, 16, 16);    // held at half size
    AddFrame(40, 16, 16, 16, 0, 0, 8, 8);   // a page part wider than its frame
    Attach();
    ASSERT_TRUE(sprite_.FetchFrameImages());
    ASSERT_EQ(sprite_.frameImageCount, 4);
    ASSERT_EQ(sprite_.frameImages.size(), 4u);

    const CBitmap32& whole = *sprite_.frameImages[0];
    ASSERT_EQ(whole.GetWidth(), 16);
    EXPECT_EQ(At(whole, 0, 0), ImageWord(0, 0));
    EXPECT_EQ(At(whole, 15, 9), ImageWord(15, 9));

    const CBitmap32& cropped = *sprite_.frameImages[1];
    ASSERT_EQ(cropped.GetWidth(), 16);
    EXPECT_EQ(At(cropped, 3, 2), 0u);  // outside the cropped part: clear
    EXPECT_EQ(At(cropped, 4, 2), ImageWord(16, 0));
    EXPECT_EQ(At(cropped, 11, 9), ImageWord(23, 7));
    EXPECT_EQ(At(cropped, 12, 9), 0u);

    // Half size on the page: the image keeps the page's 8 x 8.
    const CBitmap32& half = *sprite_.frameImages[2];
    EXPECT_EQ(half.GetWidth(), 8);
    EXPECT_EQ(half.GetHeight(), 8);
    EXPECT_EQ(At(half, 7, 7), ImageWord(39, 7));

    // The factor counts as 1: the frame's full size, the read clipped to it.
    const CBitmap32& wide = *sprite_.frameImages[3];
    EXPECT_EQ(wide.GetWidth(), 16);
    EXPECT_EQ(At(wide, 15, 15), ImageWord(55, 31));
}

TEST_F(FrameReadbackTest, AnUnreadableFrameStopsTheReadKeepingWhatWasRead)
{
    AddFrame(0, 0, 16, 16, 0, 0, 16, 16);
    AddFrame(0, 0, 16, 16, 0, 0, 16, 16, 77);  // no such texture
    Attach();
    EXPECT_FALSE(sprite_.FetchFrameImages());
    EXPECT_EQ(sprite_.frameImageCount, 1);
    EXPECT_EQ(sprite_.frameImages.size(), 1u);
}

TEST_F(FrameReadbackTest, TheAutomaticBoxOfPageFramesIsReadBack)
{
    // The page is opaque everywhere: the cropped frame's box is its part.
    AddFrame(16, 0, 8, 8, 4, 2, 8, 8);
    Attach();
    sprite_.transparent = true;
    sprite_.bboxMode = SPRITE_BBOX_AUTOMATIC;
    sprite_.UpdateBBox();
    EXPECT_EQ((std::vector<int32_t>{sprite_.bboxLeft, sprite_.bboxTop, sprite_.bboxRight, sprite_.bboxBottom}),
              (std::vector<int32_t>{4, 2, 11, 9}));
}

TEST_F(FrameReadbackTest, DuplicatingAPageSpriteHeldAtHalfSizeDrawsItAtFullSize)
{
    Sprite_Init();
    AddFrame(32, 0, 8, 8, 0, 0, 16, 16);  // a 16 x 16 frame held as 8 x 8 on the page
    auto asset = std::make_unique<CSprite>();
    asset->frames.push_back(&entries_[0]);
    asset->frameCount = 1;
    asset->width = asset->height = 16;
    const int32_t source = Sprite_AppendSlot(std::move(asset));
    const int32_t copy = Sprite_Duplicate(source);
    ASSERT_GE(copy, 0);
    const CSprite* c = Sprite_Lookup(copy);
    ASSERT_EQ(c->frameImages.size(), 1u);
    EXPECT_EQ(c->frameImages[0]->GetWidth(), 8);
    EXPECT_TRUE(c->ownsEntries);
    ASSERT_EQ(c->frames.size(), 1u);
    EXPECT_NE(c->frames[0], &entries_[0]);
    EXPECT_EQ(TPageEntry_Get(c->frames[0], kTPageSourceWidth), 8);
    EXPECT_EQ(TPageEntry_Get(c->frames[0], kTPageTargetWidth), 16);
    EXPECT_EQ(TPageEntry_Get(c->frames[0], kTPageTargetHeight), 16);
    EXPECT_EQ(TPageEntry_Get(c->frames[0], kTPageBoundingWidth), 16);
    Sprite_Lookup(source)->frames.clear();  // the entries are the test's
    Sprite_Free();
}

}  // namespace
