// Frames made at run time: adding, merging, creating and copying frames,
// the box, cull radius and masks derived from frame images, and the frame
// images and bounds handed out. Textures go to the recording device.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "gfx/bitmap32.h"
#include "gfx/bitmap_tbitmap.h"
#include "gfx/texture_table.h"
#include "objmodel/services.h"
#include "sprite/nine_slice.h"
#include "sprite/sprite.h"
#include "support/gpu_harness.h"
#include "support/raised_message.h"

namespace {

// A 32-bit bitmap filled with one pixel word (0xAARRGGBB), with `spot`
// pixels (x, y, word) drawn over it.
struct Spot {
    int x, y;
    uint32_t word;
};
// Pixels are addressed by the pitch that Lock reports and not by width * 4. Spots are drawn after
// the fill and in list order, so a later one wins, and their coordinates must lie inside the
// bitmap because nothing checks them.
std::unique_ptr<TBitmap> MakeBitmap(int32_t width, int32_t height, uint32_t fill, std::vector<Spot> spots = {})
{
    auto bitmap = std::make_unique<TBitmap>();
    bitmap->SetPixelFormat(kPixelFormat32Bit);
    bitmap->SetWidth(width);
    bitmap->SetHeight(height);
    uint8_t* row = nullptr;
    int32_t pitch = 0;
    uint8_t* pixels = bitmap->Lock(0, &row, &pitch);
    for (int32_t y = 0; y < height; ++y)
        for (int32_t x = 0; x < width; ++x) std::memcpy(pixels + y * pitch + x * 4, &fill, 4);
    for (const Spot& s : spots) std::memcpy(pixels + s.y * pitch + s.x * 4, &s.word, 4);
    return bitmap;
}

// Alpha is the top byte: 0xFF here, 0 in the clear word below. The box and mask tests depend on
// that byte.
constexpr uint32_t kOpaque = 0xFF102030;
constexpr uint32_t kClear = 0x00000000;

// Swaps in the object model services and a recording device for each test. Sprites local to a test
// body are already destroyed when TearDown frees the textures, and the services are restored last.
class RuntimeFramesTest : public testing::Test {
protected:
    void SetUp() override
    {
        // Saved before the install call, which replaces the global table; saving afterwards would
        // make TearDown restore the wrong one.
        savedServices_ = g_ObjectModelServices;
        ObjectModel_InstallServices();
        testsupport::UseRecordingDevice();
    }
    void TearDown() override
    {
        Texture_FreeAll();
        g_ObjectModelServices = savedServices_;
    }
    // A run-time sprite of `count` frames of the size.
    static void Fill(CSprite& sprite, int count, int32_t width, int32_t height, uint32_t fill = kOpaque)
    {
        // The bitmap is a temporary that dies at the end of the statement, so the sprite has to
        // keep its own pixels and never this pointer.
        for (int i = 0; i < count; ++i) sprite.AddFrameFromImage(MakeBitmap(width, height, fill).get(), false, false, true);
    }

    ObjectModelServices savedServices_;
};

TEST_F(RuntimeFramesTest, TheFirstFrameSizesTheSpriteAndLaterOnesAreStretchedToIt)
{
    CSprite sprite;
    sprite.AddFrameFromImage(MakeBitmap(64, 32, kOpaque).get(), false, false, true);
    EXPECT_EQ(sprite.width, 64);
    EXPECT_EQ(sprite.height, 32);
    // A 16 by 16 image added to a 64 by 32 sprite must be stored at 64 by 32, since all frames
    // share the sprite's size.
    sprite.AddFrameFromImage(MakeBitmap(16, 16, kOpaque).get(), false, false, true);
    ASSERT_EQ(sprite.frameCount, 2);
    ASSERT_EQ(sprite.frameImages.size(), 2u);
    EXPECT_EQ(sprite.frameImages[1]->GetWidth(), 64);
    EXPECT_EQ(sprite.frameImages[1]->GetHeight(), 32);
    // Textures and owned entries follow the images.
    EXPECT_EQ(sprite.textureSlotCount, 2);
    EXPECT_TRUE(sprite.ownsEntries);
    ASSERT_EQ(sprite.frames.size(), 2u);
    EXPECT_EQ(TPageEntry_Get(sprite.frames[1], kTPageTargetWidth), 64);
    // Entry i refers to the texture in slot i, so frames, entries and slots have to stay in step.
    EXPECT_EQ(TPageEntry_Get(sprite.frames[1], kTPageTexture), sprite.textureSlots[1]);
}

TEST_F(RuntimeFramesTest, MergingAppendsCopiesAtTheDestinationsSize)
{
    CSprite destination, source;
    Fill(destination, 2, 20, 10);
    Fill(source, 3, 8, 8);
    // 2 + 3 frames give 5, and the 8 by 8 images are stretched to 20 by 10. The source is only
    // read and keeps its 3 frames.
    destination.Merge(&source);
    ASSERT_EQ(destination.frameCount, 5);
    ASSERT_EQ(destination.frameImages.size(), 5u);
    for (const auto& image : destination.frameImages) {
        EXPECT_EQ(image->GetWidth(), 20);
        EXPECT_EQ(image->GetHeight(), 10);
    }
    EXPECT_EQ(source.frameCount, 3);
    EXPECT_EQ(destination.frames.size(), 5u);
}

TEST_F(RuntimeFramesTest, MergingNeedsFrameImagesOnBothSides)
{
    // A data-file sprite: frames on a page, no frame images.
    TPageEntry entry = {};
    CSprite asset, duplicated;
    asset.frames.push_back(&entry);
    asset.frameCount = 1;
    Fill(duplicated, 1, 4, 4);
    // Each side is tried in turn as the one without frame images, and the two messages differ by
    // side, so the checks must tell destination from source.
    EXPECT_EQ(testsupport::RaisedMessage([&] { asset.Merge(&duplicated); }),
              "sprite_merge() requires the destination sprite to have been duplicated");
    EXPECT_EQ(testsupport::RaisedMessage([&] { duplicated.Merge(&asset); }),
              "sprite_merge() requires the source sprite to have been duplicated");
    // The refused merge must leave the destination as it was, with no frame appended.
    EXPECT_EQ(duplicated.frameCount, 1);
    // The list points at a local entry, so it is emptied before the sprite is destroyed.
    asset.frames.clear();
}

TEST_F(RuntimeFramesTest, CollisionMaskBoxesByMode)
{
    CSprite sprite;
    Fill(sprite, 1, 32, 32);
    // Mode 2 takes the box from the arguments but clamps it to the frame: -5 becomes 0, and 1000
    // becomes 31, the last pixel of 32. Right and bottom are inclusive.
    sprite.SetCollisionMask(true, 2, -5, -5, 1000, 1000, SPRITE_MASK_RECTANGLE, 0);
    EXPECT_EQ(sprite.bboxMode, SPRITE_BBOX_MANUAL);
    EXPECT_EQ((std::vector<int32_t>{sprite.bboxLeft, sprite.bboxTop, sprite.bboxRight, sprite.bboxBottom}),
              (std::vector<int32_t>{0, 0, 31, 31}));
    EXPECT_TRUE(sprite.masksPresent);

    CSprite clear;
    Fill(clear, 2, 16, 16, kClear);
    // Mode 0 searches the images for visible pixels. With none in either frame the box must fall
    // back to zeros and not keep the start values of the search.
    clear.SetCollisionMask(true, 0, 0, 0, 0, 0, SPRITE_MASK_PRECISE, 0);
    EXPECT_EQ((std::vector<int32_t>{clear.bboxLeft, clear.bboxTop, clear.bboxRight, clear.bboxBottom}),
              (std::vector<int32_t>{0, 0, 0, 0}));
}

TEST_F(RuntimeFramesTest, AutomaticMaskUsesTheToleranceAndCropsOwnedEntries)
{
    CSprite sprite;
    // A faint pixel at (2, 3), solid ones at (4, 6) and (9, 11).
    sprite.AddFrameFromImage(MakeBitmap(16, 16, kClear, {{2, 3, 0x40FFFFFF}, {4, 6, kOpaque}, {9, 11, kOpaque}}).get(),
                             false, false, true);
    // Tolerance 0x40 in the alpha byte's place: the faint pixel is not above it.
    for (int pass = 0; pass < 2; ++pass) {  // the same result when run again
        // The tolerance is compared in the alpha byte, so 0x40 is shifted into the top byte. A
        // pixel of alpha 0x40 is not greater than it and stays out, leaving the box from (4, 6) to
        // (9, 11).
        sprite.SetCollisionMask(false, 0, 0, 0, 0, 0, SPRITE_MASK_PRECISE, 0x40u << 24);
        EXPECT_EQ((std::vector<int32_t>{sprite.bboxLeft, sprite.bboxTop, sprite.bboxRight, sprite.bboxBottom}),
                  (std::vector<int32_t>{4, 6, 9, 11}));
        // The entry is cut to every pixel with any alpha.
        const TPageEntry* e = sprite.frames[0];
        EXPECT_EQ(TPageEntry_Get(e, kTPageTargetX), 2);
        EXPECT_EQ(TPageEntry_Get(e, kTPageTargetY), 3);
        // The second pass guards against cropping an entry twice: adding the offset to an already
        // cropped source would give 4 and 6 instead of 2 and 3.
        EXPECT_EQ(TPageEntry_Get(e, kTPageSourceX), 2);
        EXPECT_EQ(TPageEntry_Get(e, kTPageSourceY), 3);
        // The crop ignores the tolerance and includes the faint pixel: 9 - 2 + 1 = 8 wide and 11 -
        // 3 + 1 = 9 high.
        EXPECT_EQ(TPageEntry_Get(e, kTPageTargetWidth), 8);
        EXPECT_EQ(TPageEntry_Get(e, kTPageTargetHeight), 9);
        EXPECT_EQ(TPageEntry_Get(e, kTPageSourceWidth), 8);
    }
    const SpriteMask* mask = sprite.MaskForImage(0);
    ASSERT_NE(mask, nullptr);
    // These masks hold one byte per pixel at y * width + x, unlike the packed masks stored in a
    // file. The mask follows the tolerance, so (4, 6) is set and the faint (2, 3) is not.
    EXPECT_EQ(mask->bytes[6 * 16 + 4], 1);
    EXPECT_EQ(mask->bytes[3 * 16 + 2], 0);
}

TEST_F(RuntimeFramesTest, SharedMasksAreTheUnionInTheFirst)
{
    CSprite sprite;
    sprite.AddFrameFromImage(MakeBitmap(4, 4, kClear, {{0, 0, kOpaque}}).get(), false, false, true);
    sprite.AddFrameFromImage(MakeBitmap(4, 4, kClear, {{3, 3, kOpaque}}).get(), false, false, true);
    // The first argument chooses one mask per frame; false merges the frames into a single mask.
    sprite.SetCollisionMask(false, 1, 0, 0, 0, 0, SPRITE_MASK_PRECISE, 0);
    EXPECT_FALSE(sprite.oneMaskPerFrame);
    EXPECT_EQ(sprite.maskCount, 1);
    // Asking for image 1 returns the shared mask, holding byte 0 from the first frame and byte 15
    // (3 * 4 + 3) from the second.
    const SpriteMask* mask = sprite.MaskForImage(1);
    ASSERT_NE(mask, nullptr);
    EXPECT_EQ(mask->bytes[0], 1);
    EXPECT_EQ(mask->bytes[15], 1);
    sprite.SetCollisionMask(true, 1, 0, 0, 0, 0, SPRITE_MASK_PRECISE, 0);
    EXPECT_EQ(sprite.maskCount, 2);
    // Going back to separate masks rebuilds them from the images, so the first frame's pixel must
    // be gone from the second frame's mask.
    EXPECT_EQ(sprite.MaskForImage(1)->bytes[0], 0);
}

TEST_F(RuntimeFramesTest, MasksFromImagesOnlyForPreciseTransparentSprites)
{
    CSprite sprite;
    sprite.AddFrameFromImage(MakeBitmap(4, 4, kClear, {{1, 2, kOpaque}}).get(), false, false, true);
    ASSERT_TRUE(sprite.masksPresent);  // a new sprite is precise and transparent
    EXPECT_EQ(sprite.MaskForImage(0)->bytes[2 * 4 + 1], 1);
    // Setting the field alone rebuilds nothing; the following call looks at it again and drops the
    // masks.
    sprite.precise = false;
    sprite.BuildMasksFromImages();
    EXPECT_FALSE(sprite.masksPresent);
    EXPECT_EQ(sprite.MaskForImage(0), nullptr);
}

TEST_F(RuntimeFramesTest, BoxCullRadiusAndClear)
{
    CSprite sprite;
    Fill(sprite, 1, 10, 10);
    sprite.UpdateBBox();
    // The root of 10² + 10² is about 14.14, rounded up to 15.
    EXPECT_EQ(sprite.cullRadius, 15);
    sprite.Clear();
    // A cleared sprite is 1 by 1 and not 0 by 0, though it has no frames.
    EXPECT_EQ(sprite.width, 1);
    EXPECT_EQ(sprite.height, 1);
    EXPECT_EQ(sprite.frameCount, 0);
    EXPECT_TRUE(sprite.frameImages.empty());
    EXPECT_TRUE(sprite.frames.empty());
    EXPECT_EQ(sprite.textureSlotCount, 0);
    EXPECT_FALSE(sprite.masksPresent);
}

TEST_F(RuntimeFramesTest, CreateFromImageMakesAOneFrameSpriteKeepingTheName)
{
    CSprite sprite;
    Fill(sprite, 3, 5, 5);
    // Set after the frames are made, to show that replacing the three frames with one leaves the
    // name alone.
    sprite.name = "spr_kept";
    // Not transparent: no background keyed out, and the box is the frame.
    sprite.CreateFromImage(MakeBitmap(12, 7, kOpaque).get(), false, false, false, true, 3, 4, true);
    EXPECT_STREQ(sprite.name, "spr_kept");
    EXPECT_EQ(sprite.frameCount, 1);
    EXPECT_EQ(sprite.width, 12);
    EXPECT_EQ(sprite.height, 7);
    EXPECT_EQ(sprite.xOrigin, 3);
    EXPECT_EQ(sprite.yOrigin, 4);
    EXPECT_FALSE(sprite.precise);
    EXPECT_FALSE(sprite.transparent);
    EXPECT_EQ((std::vector<int32_t>{sprite.bboxLeft, sprite.bboxTop, sprite.bboxRight, sprite.bboxBottom}),
              (std::vector<int32_t>{0, 0, 11, 6}));
}

TEST_F(RuntimeFramesTest, CopiesShareDataFileEntriesAndOwnTheirOwn)
{
    TPageEntry entry = {};
    CSprite asset;
    asset.frames.push_back(&entry);
    asset.frameCount = 1;
    asset.width = 8;
    asset.height = 6;
    CSprite shared;
    shared.CopyFrom(&asset);
    ASSERT_EQ(shared.frames.size(), 1u);
    // A sprite without frame images is copied by sharing its entry pointers, and the copy must not
    // claim ownership of them, or it would free entries it did not create.
    EXPECT_EQ(shared.frames[0], &entry);
    EXPECT_FALSE(shared.ownsEntries);
    EXPECT_EQ(shared.width, 8);

    CSprite runtime;
    Fill(runtime, 2, 4, 4);
    runtime.xOrigin = 2;
    auto* nine = new CNineSliceData();
    nine->left = 3;
    nine->tileModes[4] = 2;
    nine->enabled = true;
    runtime.SetNineSlice(nine);
    CSprite copy;
    copy.CopyFrom(&runtime);
    EXPECT_EQ(copy.frameCount, 2);
    ASSERT_EQ(copy.frameImages.size(), 2u);
    EXPECT_NE(copy.frameImages[0].get(), runtime.frameImages[0].get());
    EXPECT_TRUE(copy.ownsEntries);
    // A run-time sprite's copy gets its own images and its own entries, so either sprite can be
    // destroyed or changed without touching the other.
    EXPECT_NE(copy.frames[0], runtime.frames[0]);
    EXPECT_EQ(copy.xOrigin, 2);
    ASSERT_NE(copy.nineSlice, nullptr);
    EXPECT_NE(copy.nineSlice, nine);
    EXPECT_EQ(copy.nineSlice->left, 3);
    EXPECT_EQ(copy.nineSlice->tileModes[4], 2);
    EXPECT_TRUE(copy.nineSlice->enabled);
    // The copied settings are a new object marked dirty, with a proxy made for the copy.
    EXPECT_TRUE(copy.nineSlice->dirty);
    EXPECT_NE(copy.proxy, nullptr);
    // Both sprites point at the same local entry, so both lists are emptied before the sprites are
    // destroyed.
    asset.frames.clear();
    shared.frames.clear();
}

TEST_F(RuntimeFramesTest, FrameImagesAndBoundsAreHandedOut)
{
    CSprite sprite;
    sprite.AddFrameFromImage(MakeBitmap(6, 6, kClear, {{2, 1, kOpaque}, {4, 3, kOpaque}}).get(), false, false, true);
    // One frame exists, so index 1 is the first one past the end; both it and -1 answer null.
    EXPECT_EQ(sprite.GetFrameImage(1), nullptr);
    EXPECT_EQ(sprite.GetFrameImage(-1), nullptr);
    // The returned bitmap belongs to the caller and is released with this pointer.
    std::unique_ptr<TBitmap> image = sprite.GetFrameImage(0);
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->GetWidth(), 6);
    uint32_t word = 0;
    std::memcpy(&word, image->GetPixels() + 1 * image->GetPitch() + 2 * 4, 4);
    EXPECT_EQ(word, kOpaque);

    // With entries: the entry's offsets and source size.
    TPageEntry* entry = const_cast<TPageEntry*>(sprite.frames[0]);
    TPageEntry_Set(entry, kTPageTargetX, 2);
    TPageEntry_Set(entry, kTPageTargetY, 1);
    // The source size becomes 3 while the target size is left alone, so the bounds below show
    // which of the two is used.
    TPageEntry_Set(entry, kTPageSourceWidth, 3);
    TPageEntry_Set(entry, kTPageSourceHeight, 3);
    const SpriteFrameBounds b = sprite.GetFrameBounds(0);
    // With an entry, right and bottom are offset plus size: 2 + 3 = 5 and 1 + 3 = 4, one past the
    // last pixel. Without entries, further down, they are the last visible pixel itself, 4 and 3.
    EXPECT_EQ((std::vector<int32_t>{b.left, b.top, b.right, b.bottom}), (std::vector<int32_t>{2, 1, 5, 4}));
    // An index past the frames gives an all-zero box and no error.
    const SpriteFrameBounds none = sprite.GetFrameBounds(3);
    EXPECT_EQ((std::vector<int32_t>{none.left, none.top, none.right, none.bottom}), (std::vector<int32_t>{0, 0, 0, 0}));
    // Without entries: the image's visible pixels.
    sprite.FreeOwnedEntries();
    const SpriteFrameBounds visible = sprite.GetFrameBounds(0);
    EXPECT_EQ((std::vector<int32_t>{visible.left, visible.top, visible.right, visible.bottom}),
              (std::vector<int32_t>{2, 1, 4, 3}));
}

TEST_F(RuntimeFramesTest, SkeletonSlotsNeedASkeletonSprite)
{
    CSprite sprite;
    EXPECT_FALSE(sprite.FindSkeletonSlot(nullptr, 0, 0, nullptr));
    sprite.kind = SPRITE_KIND_SKELETON;
    // The kind alone is not enough: with no skeleton loaded, the lookup must still return false
    // and not reach for data that isn't there.
    EXPECT_FALSE(sprite.FindSkeletonSlot(nullptr, 0, 0, nullptr));
}

}  // namespace
