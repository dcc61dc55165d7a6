// SPRT records of every layout written by the writer and read back by the
// program's chunk walk, and records that do not fit refused by name.
#include <cstring>

#include "core/console.h"
#include "sequence/sequence_asset.h"
#include "sequence/sprite_sequence.h"
#include "sprite/nine_slice.h"
#include "sprite/sprite_gc_proxy.h"
#include "sprite/sprite_support.h"
#include "skeleton_block_writer.h"
#include "vector_block_writer.h"

namespace {

using kvtool::SpriteSpec;

// One layout: how the record is written and which header it is read under.
struct LayoutCase {
    // Becomes the test's name suffix through the lambda at the instantiation, so it must be unique
    // within the list and hold nothing but letters, digits and underscores.
    const char* label;
    bool version2;
    bool extended;
    bool countInFrameBlock;
    uint32_t recordVersion;
    // Written and read counts are kept apart because the last case writes 2 frames and must read
    // 0; in the other cases they agree.
    int32_t framesWritten;
    int32_t framesRead;
    bool speedRead;  // speed and speed type come from the record
};

class SpriteLayoutTest : public SpriteFileTest, public testing::WithParamInterface<LayoutCase> {};

// Every case writes the same speed, collision kind and mask and varies just the layout, so a wrong
// result points at the place a field was read from and not at the field's value.
TEST_P(SpriteLayoutTest, FramesMasksAndSpeedAreReadFromTheRightPlaces)
{
    const LayoutCase& c = GetParam();
    SpriteSpec s = NamedSprite("spr_case");
    s.extended = c.extended;
    s.countInFrameBlock = c.countInFrameBlock;
    s.recordVersion = c.recordVersion;
    // 12.5 and 1 differ from the 30 and 0 expected when the record's speed is not read, so a
    // default can't pass for a value read from the record, or the other way round.
    s.speed = 12.5f;
    s.speedType = 1;
    s.collisionKind = 1;
    for (int32_t i = 0; i < c.framesWritten; ++i) s.frames.push_back(i);
    // The writer takes one byte per pixel, here 10 by 20 pixels all solid. The stored form checked
    // below packs eight pixels into a byte.
    s.masks.assign(1, std::vector<uint8_t>(10 * 20, 1));
    std::string error;
    ASSERT_TRUE(LoadSprites({s}, c.version2, &error)) << error;
    CSprite* sprite = Sprite_Lookup(0);
    ASSERT_NE(sprite, nullptr);
    // Has to stop the test on a mismatch, because the loop below indexes the frame list up to this
    // count.
    ASSERT_EQ(sprite->frameCount, c.framesRead);
    ASSERT_EQ(sprite->frames.size(), size_t(c.framesRead));
    // Frame i was written as page i, so an offset list read one word too early or too late shows
    // up as a wrong page.
    for (int32_t i = 0; i < c.framesRead; ++i) EXPECT_EQ(sprite->frames[size_t(i)], Page(size_t(i))) << i;
    // The mask count word sits right after the frame list.
    EXPECT_EQ(sprite->storedMaskCount, 1);
    ASSERT_NE(sprite->storedMasks, nullptr);
    // A solid row of 10 pixels is 11111111 followed by 11 and six padding bits, which gives 0xFF
    // and 0xC0.
    EXPECT_EQ(sprite->storedMasks[0], 0xFF);
    EXPECT_EQ(sprite->storedMasks[1], 0xC0);  // 10 pixels: two bytes a row
    // One mask is stored in every case, so it counts as one per frame just when a single frame was
    // read, as in the case with 1 frame. With 0, 2, 3 or 4 frames the flag is false.
    EXPECT_EQ(sprite->oneMaskPerFrame, c.framesRead == 1);
    EXPECT_FLOAT_EQ(sprite->speed, c.speedRead ? 12.5f : 30.0f);
    EXPECT_EQ(sprite->speedType, c.speedRead ? 1u : 0u);
    EXPECT_TRUE(sprite->precise);
    EXPECT_EQ(sprite->kind, SPRITE_KIND_BITMAP);
}
// The extended cases that carry the version flag take their speed from the record. The last case
// reads an extended record without that flag: no frames and the default speed, yet the mask count
// and mask bytes must still be found.
INSTANTIATE_TEST_SUITE_P(
    Layouts, SpriteLayoutTest,
    testing::Values(LayoutCase{"LegacyThreeFrames", false, false, false, 1, 3, 3, false},
                    LayoutCase{"LegacyThreeFramesVersion2", true, false, false, 1, 3, 3, false},
                    LayoutCase{"LegacyCountInBlockVersion2", true, false, true, 1, 2, 2, false},
                    LayoutCase{"ExtendedVersion1", true, true, false, 1, 4, 4, true},
                    LayoutCase{"ExtendedVersion2", true, true, false, 2, 1, 1, true},
                    LayoutCase{"ExtendedVersion3", true, true, false, 3, 2, 2, true},
                    LayoutCase{"ExtendedWithoutVersion2Flag", false, true, false, 3, 2, 0, false}),
    [](const testing::TestParamInfo<LayoutCase>& info) { return std::string(info.param.label); });

TEST_F(SpriteFileTest, LegacyRecordWithThreeFramesReadsOffsetsFromPlus60)
{
    SpriteSpec s = NamedSprite("spr_three");
    // Pages out of order, so a reader that took the frame's position for its page would fail.
    s.frames = {2, 0, 1};
    ASSERT_TRUE(LoadSprites({s}, false));
    // The word 4 bytes into the chunk's data is the first record's offset, counted from the start
    // of the image and not from the chunk.
    const size_t record = ReadLE32(g_GameData.image + ChunkData("SPRT") + 4);
    // With the count at +56, the three frame offsets take +60, +64 and +68.
    EXPECT_EQ(ReadLE32(g_GameData.image + record + 56), 3u);
    const CSprite* sprite = Sprite_Lookup(0);
    ASSERT_EQ(sprite->frameCount, 3);
    // Compares addresses: a frame read from the file is a pointer to the entry inside the loaded
    // image, not a copy of it.
    EXPECT_EQ(reinterpret_cast<const uint8_t*>(sprite->frames[0]), g_GameData.image + ReadLE32(g_GameData.image + record + 60));
    EXPECT_EQ(sprite->frames[0], Page(2));
    EXPECT_EQ(sprite->storedMaskCount, 0);
    EXPECT_EQ(sprite->storedMasks, nullptr);
}

TEST_F(SpriteFileTest, ExtendedVersion1RecordHasItsKindDataAtPlus76)
{
    SpriteSpec s = NamedSprite("spr_ext");
    s.extended = true;
    s.recordVersion = 1;
    // Pages 5 and 6 instead of 0 and 1, so that a frame's index and its page can't be confused.
    s.frames = {5, 6};
    ASSERT_TRUE(LoadSprites({s}, true));
    const size_t record = ReadLE32(g_GameData.image + ChunkData("SPRT") + 4);
    EXPECT_EQ(ReadLE32(g_GameData.image + record + 76), 2u);  // the frame count
    EXPECT_EQ(Sprite_Lookup(0)->frames[1], Page(6));
}

TEST_F(SpriteFileTest, RecordFieldsAndCullRadiusAreRead)
{
    SpriteSpec s = NamedSprite("spr_fields", 10, 20);
    // The four box edges all differ, so two edges read in the wrong order would be noticed.
    s.bboxLeft = 1;
    s.bboxTop = 2;
    s.bboxRight = 8;
    s.bboxBottom = 17;
    s.transparent = false;
    s.smooth = true;
    s.preload = false;
    s.bboxMode = 2;
    // Kind 2 must set the rotated box and leave precise off, whereas kind 1 in the layout test
    // sets precise.
    s.collisionKind = 2;
    s.frames = {0};
    ASSERT_TRUE(LoadSprites({s}));
    const CSprite* sp = Sprite_Lookup(0);
    EXPECT_EQ(sp->width, 10);
    EXPECT_EQ(sp->height, 20);
    EXPECT_EQ(sp->bboxLeft, 1);
    EXPECT_EQ(sp->bboxTop, 2);
    EXPECT_EQ(sp->bboxRight, 8);
    EXPECT_EQ(sp->bboxBottom, 17);
    EXPECT_FALSE(sp->transparent);
    EXPECT_TRUE(sp->smooth);
    EXPECT_FALSE(sp->preload);
    EXPECT_EQ(sp->bboxMode, 2u);
    EXPECT_FALSE(sp->precise);
    EXPECT_TRUE(sp->rotatedBox);
    // The root of 500 is about 22.36; rounding up keeps the corners inside the radius.
    EXPECT_EQ(sp->cullRadius, 23);  // ceil(sqrt(10² + 20²))
    EXPECT_STREQ(sp->name, "spr_fields");
    EXPECT_EQ(sp->index, 0);
}

TEST_F(SpriteFileTest, FourFramesWithOneStoredMaskShareIt)
{
    SpriteSpec s = NamedSprite("spr_shared", 3, 2);
    s.collisionKind = 1;
    s.frames = {0, 1, 2, 3};
    // Two rows of three pixels, 1 0 1 and 0 1 0. Each row starts on a new byte, so the mask takes
    // two bytes, 10100000 and 01000000.
    s.masks = {{1, 0, 1, 0, 1, 0}};
    ASSERT_TRUE(LoadSprites({s}));
    const CSprite* sp = Sprite_Lookup(0);
    EXPECT_FALSE(sp->oneMaskPerFrame);
    EXPECT_EQ(sp->storedMaskCount, 1);
    EXPECT_EQ(sp->storedMasks[0], 0xA0);  // 1 0 1, top bit first
    EXPECT_EQ(sp->storedMasks[1], 0x40);  // 0 1 0
}

// A missing sprite keeps its slot, because sprites are addressed by index: the third one must stay
// at 2 and not move up to 1.
TEST_F(SpriteFileTest, EmptySlotsStayEmptyAndNamesMapToIndices)
{
    SpriteSpec gap;
    gap.present = false;
    std::string error;
    ASSERT_TRUE(LoadSprites({NamedSprite("spr_a"), gap, NamedSprite("spr_c")}, true, &error)) << error;
    // The count covers empty slots too, so it is the bound for indices, and an index below it can
    // still look up as null.
    EXPECT_EQ(Sprite_Count(), 3);
    EXPECT_EQ(Sprite_CountUsed(), 2);
    EXPECT_EQ(Sprite_Lookup(1), nullptr);
    EXPECT_EQ(Sprite_Find("spr_c"), 2);
    EXPECT_EQ(Sprite_Find("spr_b"), -1);
    EXPECT_EQ(Sprite_Lookup(2)->index, 2);
}

TEST_F(SpriteFileTest, SequenceAndNineSliceBlocksAreTakenUp)
{
    SpriteSpec s = NamedSprite("spr_more");
    s.extended = true;
    s.recordVersion = 3;
    // The record's origin differs from the sequence's 7 and -3, which lets the checks below show
    // that the embedded sequence's origin replaces it.
    s.xOrigin = 4;
    s.yOrigin = 5;
    s.hasSequence = true;
    kvtool::SequenceSpec q;
    q.name = "spr_more_seq";
    q.xorigin = 7;
    q.yorigin = -3;
    s.sequence = {q};
    s.hasNineSlice = true;
    // Left, top, right and bottom, the enabled flag, then five tile modes: 4 + 1 + 5 makes the ten
    // words of the block.
    s.nineSlice = {2, 3, 4, 5, true, {1, 2, 3, 4, 0}};
    ASSERT_TRUE(LoadSprites({s}));
    const CSprite* sp = Sprite_Lookup(0);
    ASSERT_NE(sp->sequence, nullptr);
    EXPECT_STREQ(sp->sequence->name, "spr_more_seq");
    EXPECT_EQ(sp->xOrigin, 7);
    EXPECT_EQ(sp->yOrigin, -3);
    // The ten words of the nine-slice block become an attached object, dirty,
    // kept alive by the sprite's collector proxy.
    const CNineSliceData* nine = sp->nineSlice;
    ASSERT_NE(nine, nullptr);
    EXPECT_EQ(nine->kindTag, kNineSliceKindTag);
    EXPECT_EQ(nine->left, 2);
    EXPECT_EQ(nine->top, 3);
    EXPECT_EQ(nine->right, 4);
    EXPECT_EQ(nine->bottom, 5);
    EXPECT_TRUE(nine->enabled);
    // The modes were written as 1, 2, 3, 4, 0, so slot i holds (i + 1) % 5, and the last slot
    // wraps to 0.
    for (int i = 0; i < 5; ++i) EXPECT_EQ(nine->tileModes[i], (i + 1) % 5);
    EXPECT_TRUE(nine->dirty);
    ASSERT_NE(sp->proxy, nullptr);
    EXPECT_EQ(sp->proxy->sprite, sp);
}

TEST_F(SpriteFileTest, EmbeddedSequenceCutShortFailsTheLoad)
{
    SpriteSpec s = NamedSprite("spr_cut");
    s.extended = true;
    s.recordVersion = 3;
    s.hasSequence = true;
    s.sequenceBlock = {0, 0, 0, 0};  // a name offset of 0, then the chunk ends
    std::string output;
    // A sequence that can't be read fails the whole load; the sprite is not kept without it.
    EXPECT_FALSE(LoadSprites({s}, true, &output));
    EXPECT_NE(output.find("SPRT chunk at offset"), std::string::npos) << output;
}

TEST_F(SpriteFileTest, AnEmbeddedSpriteFramesSequenceAnswersTheAnimationStep)
{
    SpriteSpec s = NamedSprite("spr_frames");
    s.extended = true;
    s.recordVersion = 3;
    s.hasSequence = true;
    kvtool::SequenceSpec q;
    // Three keys of length 2 starting at 0, 2 and 4 fill the length of 6 exactly, so one head unit
    // is worth half an image.
    q.length = 6;
    q.loopmode = 1;
    q.playbackSpeed = 10;
    q.playbackSpeedType = 1;
    kvtool::TrackSpec frames;
    frames.model = "GMSpriteFramesTrack";
    for (int32_t i = 0; i < 3; ++i) {
        kvtool::KeySpec key;
        key.ints = {i};
        kvtool::KeyframeSpec frame;
        frame.frame = float(2 * i);
        frame.length = 2;
        frame.keys = {key};
        frames.keyframes.push_back(frame);
    }
    q.tracks = {frames};
    s.sequence = {q};
    // The second sprite has no sequence and serves as the negative case at index 1 below.
    ASSERT_TRUE(LoadSprites({s, NamedSprite("spr_plain")}));

    SpriteSequenceInfo info;
    ASSERT_TRUE(Sprite_EmbeddedSequence(0, &info));
    EXPECT_TRUE(info.spriteFramesTrack);
    EXPECT_EQ(info.playbackSpeed, 10.0f);
    EXPECT_EQ(info.speedType, 1);
    EXPECT_FALSE(info.reportsEvents);
    EXPECT_FALSE(Sprite_EmbeddedSequence(1, &info));
    // Index 7 lies past the two loaded sprites and must answer false like a sprite without a
    // sequence.
    EXPECT_FALSE(Sprite_EmbeddedSequence(7, &info));

    // The frame runs on from a key's image toward the next key's.
    EXPECT_EQ(Sequence_FrameAtHead(0, 2.0f), 1.0f);
    // Head 3 is half-way through the key that starts at 2 with image 1: 1 + (3 - 2) / 2 = 1.5.
    EXPECT_EQ(Sequence_FrameAtHead(0, 3.0f), 1.5f);
    // The last key has no successor but still advances: 2 + (5.5 - 4) / 2 = 2.75.
    EXPECT_EQ(Sequence_FrameAtHead(0, 5.5f), 2.75f);
    // A head past the length of 6 gives -1 and is not wrapped first, so wrapping is a separate
    // step.
    EXPECT_EQ(Sequence_FrameAtHead(0, 9.0f), -1.0f);
    // Image 1.5 of 3 lies half-way through the second key; image 4 is the
    // second key of the second loop.
    float head = -1;
    ASSERT_TRUE(Sequence_HeadForImageIndex(0, 1.5f, 3, &head));
    EXPECT_FLOAT_EQ(head, 3.0f);
    ASSERT_TRUE(Sequence_HeadForImageIndex(0, 4.0f, 3, &head));
    // Image 4 of 3 is one full loop, 6 units, plus image 1, whose key starts at 2: 6 + 2 = 8. The
    // result may therefore exceed the sequence's length.
    EXPECT_FLOAT_EQ(head, 8.0f);
    EXPECT_FALSE(Sequence_HeadForImageIndex(1, 1.0f, 3, &head));

    head = 7.0f;
    // The head is passed by address and changed in place: 7 - 6 = 1. The call returns false here
    // although it moved the head, so its result doesn't tell whether a wrap took place.
    EXPECT_FALSE(Sequence_WrapHeadPosition(0, &head, 1.0f));
    EXPECT_FLOAT_EQ(head, 1.0f);
}

TEST_F(SpriteFileTest, DetachingNineSliceSettingsLetsTheProxyGo)
{
    CSprite sprite;
    auto* nine = new CNineSliceData();
    sprite.SetNineSlice(nine);
    ASSERT_NE(sprite.proxy, nullptr);
    Sprite_GCProxy* proxy = sprite.proxy;
    sprite.SetNineSlice(new CNineSliceData());  // the same proxy serves the next object
    EXPECT_EQ(sprite.proxy, proxy);
    sprite.SetNineSlice(nullptr);
    EXPECT_EQ(sprite.proxy, nullptr);
    EXPECT_EQ(sprite.nineSlice, nullptr);
    // Reads the proxy through the saved pointer after the sprite dropped it. Detaching must
    // therefore clear the back pointer and leave the object itself alive.
    EXPECT_EQ(proxy->sprite, nullptr);
}

TEST_F(SpriteFileTest, FailedSkeletonPrintsTheBannerAndStaysInTheTable)
{
    SpriteSpec s = NamedSprite("spr_spine");
    s.extended = true;
    s.kind = 2;
    // The text is not valid JSON, so building the skeleton fails while the record around it is
    // well formed.
    kvtool::SetSkeletonBlock(s, "{not json", "page.png\nsize: 4, 4\n", {{1, 1, {1, 2, 3, 4}}});
    std::string output;
    // Unlike a damaged vector block, a skeleton that can't be built does not fail the load: the
    // error is printed and the sprite keeps its index.
    ASSERT_TRUE(LoadSprites({s}, true, &output)) << output;
    const std::string bangs(77, '!');
    EXPECT_NE(output.find(bangs + "\n" + bangs + "\nSpine Error Detected: spr_spine - "), std::string::npos) << output;
    const CSprite* sp = Sprite_Lookup(0);
    ASSERT_NE(sp, nullptr);
    EXPECT_EQ(sp->kind, SPRITE_KIND_SKELETON);
    EXPECT_EQ(sp->frameCount, kSkeletonFrameCount);
}

TEST_F(SpriteFileTest, VectorRecordKeepsItsPreRenderedFrames)
{
    SpriteSpec s = NamedSprite("spr_vec");
    s.extended = true;
    s.kind = 1;
    s.frames = {3};
    kvtool::VectorBlockSpec block;
    // Two frames in the vector block against one page in the record: frameCount follows the block
    // and the frames list follows the record, so the two sizes may differ for this kind.
    block.frames.resize(2);
    block.bounds[1] = 200;  // 10 pixels wide
    block.bounds[3] = 100;
    s.vectorBlock = kvtool::BuildVectorBlock(block);
    ASSERT_TRUE(LoadSprites({s}));
    const CSprite* sp = Sprite_Lookup(0);
    EXPECT_EQ(sp->kind, SPRITE_KIND_VECTOR);
    ASSERT_EQ(sp->frames.size(), 1u);
    EXPECT_EQ(sp->frames[0], Page(3));
    EXPECT_EQ(sp->frameCount, 2);
    // Bounds are twentieths of a pixel: 200 / 20 = 10 wide and 100 / 20 = 5 high.
    EXPECT_EQ(sp->width, 10);
    EXPECT_EQ(sp->height, 5);
}

TEST_F(SpriteFileTest, DamagedVectorBlockStopsTheLoadNamingTheOffset)
{
    SpriteSpec s = NamedSprite("spr_vec");
    s.extended = true;
    s.kind = 1;
    kvtool::VectorBlockSpec block;
    block.frames.resize(1);
    s.vectorBlock = kvtool::BuildVectorBlock(block);
    const uint32_t huge = 0x10000000u;  // the item count, after the length and version words
    std::memcpy(s.vectorBlock.data() + 8, &huge, 4);
    std::string error;
    EXPECT_FALSE(LoadSprites({s}, true, &error));
    EXPECT_NE(error.find("SPRT chunk at offset"), std::string::npos) << error;
    EXPECT_NE(error.find("vector block: items exceed the block"), std::string::npos) << error;
    // After a refused load the table is empty, with no half-read sprite left in it.
    EXPECT_EQ(Sprite_Count(), 0);
}

// A damaged record: the patch given the record's offset, the error expected.
struct BadCase {
    const char* label;
    size_t field;  // byte offset in the record (or past the frame list)
    uint32_t value;
    const char* message;
};
class SpriteBadRecordTest : public SpriteFileTest, public testing::WithParamInterface<BadCase> {};

TEST_P(SpriteBadRecordTest, StopsTheLoadNamingTheOffset)
{
    const BadCase& c = GetParam();
    size_t record = 0;
    // Set before LoadSprites, which runs it on the built image. It captures locals by reference,
    // so it must not be called once the test body has ended.
    patch = [&](uint8_t* image, size_t sprt) {
        record = ReadLE32(image + sprt + 4);
        const uint32_t v = c.value;
        std::memcpy(image + record + c.field, &v, 4);
    };
    SpriteSpec s = NamedSprite("spr_bad");
    // Two frames in the legacy layout fix the offsets used by the cases: count at +56, frame
    // offsets at +60 and +64, mask count at +68. Changing the number of frames moves the mask
    // count and breaks the TooManyMasks case.
    s.frames = {0, 1};
    s.collisionKind = 1;
    s.masks = {std::vector<uint8_t>(200, 1)};
    std::string error;
    EXPECT_FALSE(LoadSprites({s}, false, &error));
    EXPECT_NE(error.find("SPRT chunk at offset"), std::string::npos) << error;
    EXPECT_NE(error.find(c.message), std::string::npos) << error;
    EXPECT_EQ(Sprite_Count(), 0);
}
// 0xFFFFFFFE reads as -2, and 0x80000000 as the lowest 32-bit integer. 0x10000000 is positive and
// gets past a sign check, but its list would need 1 GiB. 500 masks of 20 rows at 2 bytes a row
// would need 20000 bytes where a single mask is stored.
INSTANTIATE_TEST_SUITE_P(
    Records, SpriteBadRecordTest,
    testing::Values(BadCase{"NameOutside", 0, 0x7FFFFFF0u, "sprite name outside the file"},
                    BadCase{"NegativeWidth", 4, 0xFFFFFFFEu, "negative sprite size"},
                    BadCase{"HugeFrameCount", 56, 0x10000000u, "frame list exceeds the chunk"},
                    BadCase{"NegativeFrameCount", 56, 0x80000000u, "negative frame count"},
                    BadCase{"FrameOutside", 60, 0x7FFFFFF0u, "texture-page entry outside the file"},
                    BadCase{"TooManyMasks", 68, 500u, "stored masks exceed the chunk"}),
    [](const testing::TestParamInfo<BadCase>& info) { return std::string(info.param.label); });

TEST_F(SpriteFileTest, RecordOffsetOutsideTheChunkIsRefused)
{
    // Overwrites the entry in the offset table and not the record, so the bounds check has to come
    // before any field of the record is read.
    patch = [](uint8_t* image, size_t sprt) {
        const uint32_t v = 0x7FFFFFF0u;
        std::memcpy(image + sprt + 4, &v, 4);
    };
    std::string error;
    EXPECT_FALSE(LoadSprites({NamedSprite("spr_x")}, true, &error));
    EXPECT_NE(error.find("sprite record exceeds the chunk"), std::string::npos) << error;
}

TEST_F(SpriteFileTest, UnknownKindIsRefused)
{
    SpriteSpec s = NamedSprite("spr_kind");
    s.extended = true;
    // The vector and skeleton tests use kinds 1 and 2; a number outside the known kinds must stop
    // the load and not fall back to a bitmap.
    s.kind = 7;
    std::string error;
    EXPECT_FALSE(LoadSprites({s}, true, &error));
    EXPECT_NE(error.find("unknown sprite kind"), std::string::npos) << error;
}

TEST_F(SpriteFileTest, TheImageIsNotWritten)
{
    SpriteSpec s = NamedSprite("spr_same");
    s.frames = {0, 1};
    s.collisionKind = 1;
    s.masks = {std::vector<uint8_t>(200, 1)};
    // Builds the file by hand so that the test keeps its own bytes to compare with the loaded
    // image afterwards.
    kvtool::DataFileWriter w;
    AddPages(w, 2);
    kvtool::SetSpritesChunk(w, {s});
    const std::vector<uint8_t> bytes = Build(w);
    Load(bytes);
    const size_t sprt = ChunkData("SPRT");
    std::string out, err;
    ASSERT_TRUE(ScanAndWalk(&out, &err)) << out << err;
    const size_t tpag = ChunkData("TPAG");
    // Compares from the SPRT data up to the TPAG data, which follows it in this file; the
    // difference is unsigned and relies on that order. Unpacking masks or patching offsets in
    // place would show here.
    EXPECT_EQ(std::memcmp(g_GameData.image + sprt, bytes.data() + sprt, tpag - sprt), 0);
}

}  // namespace
