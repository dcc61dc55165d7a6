// Skeleton sprites from SPRT records and the frame-driven skeleton instances.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "core/header_flags.h"
#include "core/script_services.h"
#include "core/value.h"
#include "data/async_event_maps.h"
#include "data/ds_list.h"
#include "data/ds_map.h"
#include "data/ds_pools.h"
#include "skeleton_block_writer.h"
#include "skeleton_fixture.h"
#include "sprite/skeleton.h"
#include "sprite/skeleton_instance.h"
#include "sprite/skeleton_sprite.h"
#include "sprite/sprite_support.h"
#include "vm/value_conversions.h"

namespace {

// Builds sprite records around the fixture skeleton, loads them through the sprite loader and
// checks the resulting skeleton sprites and the instances posed from them. SkeletonSpriteTest
// loads the hero as sprite 0, and SkeletonInstanceTest adds one instance, which must go before the
// sprites are freed. Posing is driven by frame numbers: track time moves by the difference from
// the last frame posed, so the order of PoseAt calls matters. Instances keep their own bones,
// slots and tracks but share the sprite's skeleton data, so a change to that data reaches beyond
// one instance.
kvtool::SkeletonPageSpec RawPage(int32_t w, int32_t h)
{
    kvtool::SkeletonPageSpec page;
    page.width = w;
    page.height = h;
    page.image.assign(size_t(w) * size_t(h) * 4, 0x80);
    return page;
}

TEST(SkeletonScramble, RoundTripsAndChangesTheBytes)
{
    // Scrambling works in place, so it needs a copy of the constant fixture text. The length stays
    // the same, and the second call has to restore every byte.
    std::string text = kSkeletonJson;
    Skeleton_Scramble(reinterpret_cast<uint8_t*>(text.data()), text.size());
    EXPECT_NE(text, kSkeletonJson);
    EXPECT_EQ(text.find("\"bones\""), std::string::npos);
    Skeleton_Unscramble(reinterpret_cast<uint8_t*>(text.data()), text.size());
    EXPECT_EQ(text, kSkeletonJson);
}

class SkeletonSpriteTest : public SpriteFileTest {
protected:
    void SetUp() override
    {
        SpriteFileTest::SetUp();
        GameVersion2Flag = false;   // no room: 30 frames per second
    }
    // Loads a file with one sprite, using the given skeleton block version, and returns sprite 0.
    // A failed load is recorded without stopping the test, so callers check the result themselves.
    // The loader's text is copied out only when output is given.
    const CSprite* LoadSkeleton(uint32_t version, std::string* output = nullptr)
    {
        kvtool::SpriteSpec s = NamedSprite("spr_hero");
        kvtool::SetSkeletonBlock(s, kSkeletonJson, kSkeletonAtlas, {RawPage(64, 32)}, version);
        std::string out;
        EXPECT_TRUE(LoadSprites({s}, true, &out)) << out;
        GameVersion2Flag = false;   // the load sets it from the header
        if (output) *output = out;
        return Sprite_Lookup(0);
    }
};

TEST_F(SkeletonSpriteTest, LoadsFromEveryBlockVersion)
{
    for (uint32_t version : {0u, 1u, 2u}) {
        SCOPED_TRACE(version);
        std::string output;
        const CSprite* sp = LoadSkeleton(version, &output);
        ASSERT_NE(sp, nullptr);
        EXPECT_EQ(sp->kind, SPRITE_KIND_SKELETON);
        EXPECT_EQ(sp->frameCount, kSkeletonFrameCount);
        ASSERT_NE(sp->skeleton, nullptr);
        EXPECT_TRUE(sp->skeleton->IsValid()) << output;
        EXPECT_EQ(output.find("Spine Error Detected"), std::string::npos) << output;
        EXPECT_EQ(sp->skeleton->GetAtlasPageCount(), 1);
        EXPECT_EQ(sp->skeleton->atlas->pages[0]->width, 64);   // from the page record
        // A page index past the end gives the first page's texture.
        EXPECT_EQ(sp->skeleton->GetAtlasPageTexture(7), sp->skeleton->GetAtlasPageTexture(0));
        // walk lasts 2 seconds, which is 60 frames at 30 per second.
        EXPECT_EQ(sp->skeleton->FirstAnimationFrameCount(), 60);
        // Empties the sprite table so that the next version's sprite 0 is the newly loaded one.
        Sprite_Free();
    }
}

TEST_F(SkeletonSpriteTest, PagesAreTakenInOrder)
{
    kvtool::SpriteSpec s = NamedSprite("spr_two");
    // The atlas text claims 1 x 1 for the second page while its page record says 8 x 16. The
    // record's size must win, and it must go to the second page, not the first.
    const std::string atlas = kSkeletonAtlas + "\nsecond.png\nsize: 1, 1\nextra\n  bounds: 0, 0, 8, 8\n";
    kvtool::SetSkeletonBlock(s, kSkeletonJson, atlas, {RawPage(64, 32), RawPage(8, 16)});
    ASSERT_TRUE(LoadSprites({s}));
    const CSkeletonSprite* sk = Sprite_Lookup(0)->skeleton;
    ASSERT_TRUE(sk->IsValid());
    ASSERT_EQ(sk->GetAtlasPageCount(), 2);
    EXPECT_EQ(sk->atlas->pages[1]->width, 8);
    EXPECT_EQ(sk->atlas->pages[1]->height, 16);
}

TEST_F(SkeletonSpriteTest, UnreadableJsonPrintsTheBannerAndStaysInvalid)
{
    kvtool::SpriteSpec s = NamedSprite("spr_bad");
    kvtool::SetSkeletonBlock(s, R"({"bones": [{"name": "a", "parent": "ghost"}]})", kSkeletonAtlas, {RawPage(4, 4)});
    std::string output;
    // A skeleton that can't be read doesn't fail the load: the sprite still exists, its skeleton
    // reports itself invalid, and the reason is printed.
    ASSERT_TRUE(LoadSprites({s}, true, &output)) << output;
    const std::string bangs(77, '!');
    // Two rows of 77 marks stand on each side of the line with the sprite's name and the reader's
    // own error text.
    EXPECT_NE(output.find(bangs + "\n" + bangs + "\nSpine Error Detected: spr_bad - Parent bone not found: ghost\n" +
                          bangs + "\n" + bangs + "\n"),
              std::string::npos)
        << output;
    EXPECT_FALSE(Sprite_Lookup(0)->skeleton->IsValid());
}

// One length or count to enlarge in a skeleton block. A word of 0 or more is an index into the
// block's header words; -1 means the length inside the page record, which lies in the data after
// the texts. The field is the name expected in the error message.
struct BlockCut {
    const char* what;
    uint32_t version;
    int word;           // which word to enlarge
    const char* field;
};

class SkeletonBlockCut : public SkeletonSpriteTest, public testing::WithParamInterface<BlockCut> {};

TEST_P(SkeletonBlockCut, FailsTheLoadNamingTheField)
{
    kvtool::SpriteSpec s = NamedSprite("spr_cut");
    kvtool::SetSkeletonBlock(s, kSkeletonJson, kSkeletonAtlas, {RawPage(4, 4)}, GetParam().version);
    if (GetParam().word >= 0) {
        // A million more than the real value points far past the end of the data.
        s.skeletonWords[size_t(GetParam().word)] += 1000000;
    } else {
        // The page record's length word, after the texts and width, height.
        const size_t at = kSkeletonJson.size() + kSkeletonAtlas.size() + 8;
        // Sets the third of the length's four bytes, which makes the page far longer than the 64
        // bytes of a 4 x 4 image.
        s.skeletonData[at + 2] = 0x7F;
    }
    std::string output;
    // Unlike unreadable JSON, a length that doesn't fit fails the whole load, with a message
    // giving the chunk, the sprite and the field.
    EXPECT_FALSE(LoadSprites({s}, true, &output));
    EXPECT_NE(output.find("SPRT"), std::string::npos) << output;
    EXPECT_NE(output.find(std::string("spr_cut: skeleton block ") + GetParam().field), std::string::npos) << output;
}

// The same word has a different meaning in each version: word 2 is the page count in version 2 and
// the texture length in version 1.
INSTANTIATE_TEST_SUITE_P(Fields, SkeletonBlockCut,
                         testing::Values(BlockCut{"json", 2, 0, "skeleton JSON length"},
                                         BlockCut{"atlas", 2, 1, "atlas length"},
                                         BlockCut{"pages", 2, 2, "atlas page count"},
                                         BlockCut{"page", 2, -1, "atlas page length"},
                                         BlockCut{"texture", 1, 2, "texture length"}),
                         [](const testing::TestParamInfo<BlockCut>& info) { return std::string(info.param.what); });

class SkeletonInstanceTest : public SkeletonSpriteTest {
protected:
    void SetUp() override
    {
        SkeletonSpriteTest::SetUp();
        // The cast is needed because the instance and some tests work on a sprite that can be
        // changed; SetBoneData, for one, writes into its skeleton data.
        sprite_ = const_cast<CSprite*>(LoadSkeleton(2));
        ASSERT_TRUE(sprite_->skeleton->IsValid());
        inst_ = std::make_unique<CSkeletonInstance>(sprite_);
    }
    void TearDown() override
    {
        // The instance refers to the sprite's skeleton data, so it goes before the base class
        // tears the sprites down.
        inst_.reset();
        SkeletonSpriteTest::TearDown();
    }
    // Holds every input but the frame constant, so a change in track time comes from the frame
    // alone.
    void PoseAt(float frame) { inst_->Pose(frame, 0, 0, 1, 1, 0, nullptr, sprite_); }
    // Track 0 must have an animation, which a new instance gets by itself.
    float TrackTime() const { return inst_->state->tracks[0]->trackTime; }
    CSprite* sprite_ = nullptr;
    std::unique_ptr<CSkeletonInstance> inst_;
};

TEST_F(SkeletonInstanceTest, StartsOnTheFirstAnimationWithTheDefaultSkin)
{
    EXPECT_EQ(inst_->GetAnimationName(0), "walk");
    EXPECT_EQ(inst_->GetAnimationName(1), "");
    EXPECT_EQ(inst_->GetSkinName(), "default");
    EXPECT_EQ(inst_->GetAttachment("body"), "body");
    EXPECT_FLOAT_EQ(inst_->GetTrackFrameCount(sprite_, 0), 60);
    // A track that can't exist counts as 0 frames.
    EXPECT_FLOAT_EQ(inst_->GetTrackFrameCount(sprite_, -1), 0);
}

TEST_F(SkeletonInstanceTest, EachFrameAdvancesOneSixtiethAndTheLoopPointGoesForwards)
{
    PoseAt(0);
    EXPECT_FLOAT_EQ(TrackTime(), 0);
    PoseAt(1);
    // walk spreads its 2 seconds over 60 frames, so one frame is 1/30 of a second, a sixtieth of
    // the animation.
    EXPECT_NEAR(TrackTime(), 2.0f / 60, 1e-5);
    PoseAt(2);
    EXPECT_NEAR(TrackTime(), 4.0f / 60, 1e-5);
    // The rotation key adds 60 degrees over 60 frames: at frame 2 that is the setup 90 plus 2.
    EXPECT_NEAR(inst_->skeleton->bones[1]->rotation, 92, 1e-3);   // one degree a frame
    for (int f = 3; f <= 59; ++f) PoseAt(float(f));
    EXPECT_NEAR(TrackTime(), 59 * 2.0f / 60, 1e-4);
    PoseAt(0);
    // Track time is not wrapped back to 0 at the end of the loop: it goes from 59/30 to 60/30 and
    // keeps growing.
    EXPECT_NEAR(TrackTime(), 2.0f, 1e-4);    // one frame on, not 59 back
    EXPECT_EQ(inst_->direction, 0);
    PoseAt(1);
    EXPECT_NEAR(TrackTime(), 61.0f / 30, 1e-4);
    EXPECT_EQ(inst_->direction, 1);
    // Playing forwards, a lower frame is taken as across the loop point.
    PoseAt(0);
    // From frame 1 on to the next frame 0 is 59 frames, so the count goes from 61 to 120.
    EXPECT_NEAR(TrackTime(), 120.0f / 30, 1e-4);
    EXPECT_EQ(inst_->direction, -1);
    // Once backwards, a higher frame goes back across it: a negative step.
    PoseAt(59);
    // From 0 to 59 is now one frame back, 120 to 119, where a forward reading would have added 59.
    EXPECT_NEAR(TrackTime(), 119.0f / 30, 1e-4);
    // The same inputs again leave the state alone.
    PoseAt(59);
    EXPECT_NEAR(TrackTime(), 119.0f / 30, 1e-4);
}

TEST_F(SkeletonInstanceTest, SettingAnAnimationResetsTheFrameUnlessItMixes)
{
    PoseAt(10);
    // The return value tells whether a mix was started. There is none from walk to wave yet, so
    // the last frame goes back to 0 and the next pose counts from the start.
    EXPECT_FALSE(inst_->SetAnimation("wave"));
    EXPECT_FLOAT_EQ(inst_->lastFrame, 0);
    PoseAt(9);  // wave is 1.5 s: 45 frames; 9 frames in
    EXPECT_NEAR(TrackTime(), 9.0f / 30, 1e-5);
    inst_->SetMix("wave", "walk", 0.25f);
    EXPECT_TRUE(inst_->SetAnimation("walk"));
    // With a mix the last frame is kept, so the next pose steps on from 9 instead of from the
    // beginning.
    EXPECT_FLOAT_EQ(inst_->lastFrame, 9);
    // An unknown name also gives false, but leaves the current animation running.
    EXPECT_FALSE(inst_->SetAnimation("nothing"));
    EXPECT_EQ(inst_->GetAnimationName(0), "walk");
}

TEST_F(SkeletonInstanceTest, OtherTracksAndClearing)
{
    // A null name sets nothing on the track.
    EXPECT_FALSE(inst_->SetAnimationExt(nullptr, 1));
    EXPECT_EQ(inst_->GetAnimationName(1), "");
    EXPECT_FALSE(inst_->SetAnimationExt("wave", 1));   // set, but only track 0 reports
    EXPECT_EQ(inst_->GetAnimationName(1), "wave");
    // currentAnimation follows track 0 only, so wave on track 1 doesn't change it.
    EXPECT_EQ(inst_->currentAnimation->name, "walk");
    inst_->ClearTrack(1);
    EXPECT_EQ(inst_->GetAnimationName(1), "");
    // Clearing a track that was never used has to be harmless.
    inst_->ClearTrack(9);
}

TEST_F(SkeletonInstanceTest, FramesAndDurations)
{
    EXPECT_EQ(inst_->GetAnimationFrames("wave"), 45);
    EXPECT_FLOAT_EQ(inst_->GetAnimationDuration("wave"), 1.5f);
    EXPECT_EQ(inst_->GetAnimationFrames("missing"), 0);
    // The step key is at 1 second, which is frame 30 of walk.
    EXPECT_EQ(inst_->GetEventFrames("walk", "step"), (std::vector<float>{30}));
    // The event wave is declared in the skeleton but has no key in walk, so the list is empty, as
    // it is for an unknown animation.
    EXPECT_TRUE(inst_->GetEventFrames("walk", "wave").empty());
    EXPECT_TRUE(inst_->GetEventFrames("missing", "step").empty());
    inst_->SetFrame(0, 75);     // 75 wraps to 15 of 60
    // Frame 15 at 30 per second is 0.5 seconds.
    EXPECT_NEAR(TrackTime(), 0.5f, 1e-5);
    EXPECT_NEAR(inst_->GetTrackFrame(0), 15, 1e-4);
    // The track was moved without posing, so the bones are out of date until the next pose; the
    // flag records that.
    EXPECT_TRUE(inst_->poseDirty);
    EXPECT_FLOAT_EQ(inst_->GetTrackFrame(3), 0);
}

TEST_F(SkeletonInstanceTest, SlotColoursAndAlpha)
{
    // The fixture's red ff0000ff is written red first; the result has alpha on top and red in the
    // lowest byte, 0xAABBGGRR.
    EXPECT_EQ(uint32_t(inst_->GetSlotColour("body")), 0xFF0000FFu);
    // The -1 for an unknown slot has the same 32 bits as opaque white, so it can't be told from a
    // white slot.
    EXPECT_EQ(inst_->GetSlotColour("nope"), -1);
    inst_->SetSlotColour("body", 0x00FF00);    // 0xBBGGRR: green
    inst_->SetSlotAlpha("body", 0.5f);
    // The top byte stays FF although the slot's alpha is now 0.5: the alpha is read only through
    // GetSlotAlpha.
    EXPECT_EQ(uint32_t(inst_->GetSlotColour("body")), 0xFF00FF00u);
    EXPECT_FLOAT_EQ(inst_->GetSlotAlpha("body"), 0.5f);
    EXPECT_FLOAT_EQ(inst_->GetSlotAlpha("nope"), 1);
}

TEST_F(SkeletonInstanceTest, SkinsAndAttachments)
{
    inst_->SetSkin("red");
    EXPECT_EQ(inst_->GetSkinName(), "red");
    // With false as the last argument the skins are searched, so clip is found although it isn't
    // the slot's setup attachment.
    inst_->SetAttachment("hitbox", "clip", false);
    EXPECT_EQ(inst_->GetAttachment("hitbox"), "clip");
    // A name that isn't found keeps the present attachment; only a null name empties the slot.
    inst_->SetAttachment("hitbox", "unknown", false);
    EXPECT_EQ(inst_->GetAttachment("hitbox"), "clip");
    inst_->SetAttachment("hitbox", "box", true);       // made ones only: none
    EXPECT_EQ(inst_->GetAttachment("hitbox"), "clip");
    inst_->SetAttachment("hitbox", nullptr, false);
    EXPECT_EQ(inst_->GetAttachment("hitbox"), "");
    inst_->SetSkin(nullptr);
    EXPECT_EQ(inst_->GetSkinName(), "default");
    // Going back to the default skin also puts the slots in their setup state, which undoes the
    // cleared attachment.
    EXPECT_EQ(inst_->GetAttachment("hitbox"), "box");
}

TEST_F(SkeletonInstanceTest, BoneMapsLeaveTheRootsParentOutOfTheState)
{
    // Posing computes the world transforms that worldY is read from further down.
    PoseAt(0);
    const int32_t map = DsMap_Create();
    ASSERT_TRUE(inst_->GetBoneState("root", map));
    CDS_Map* m = DsMap_Get(map);
    RValue key;
    Script_SetString(&key, "parent");
    // The root has no parent, and its state map leaves the key out altogether, while the setup
    // data map below writes the key even for the root.
    EXPECT_FALSE(m->Exists(key));
    ASSERT_TRUE(inst_->GetBoneData("root", map));
    EXPECT_TRUE(m->Exists(key));
    ASSERT_TRUE(inst_->GetBoneState("hand", map));
    RValue worldY;
    Script_SetString(&worldY, "worldY");
    ASSERT_TRUE(m->Exists(worldY));
    // The hand sits at (10, 30) in the setup pose, and walk adds no rotation at frame 0.
    EXPECT_NEAR(m->Find(worldY)->value.real, 30, 1e-4);
    EXPECT_FALSE(inst_->GetBoneState("nobody", map));
    // An id that belongs to no map is refused even though the bone exists.
    EXPECT_FALSE(inst_->GetBoneData("hand", 999999));
    ReleaseValue(&key);
    ReleaseValue(&worldY);
    DsMap_Destroy(map);
}

TEST_F(SkeletonInstanceTest, BoneMapsSetSetupAndCurrentValues)
{
    const int32_t map = DsMap_Create();
    DsMap_Get(map)->AddString("x", 40, nullptr);
    DsMap_Get(map)->AddString("angle", 0, nullptr);
    // Writes the setup values in the sprite's own data, which instances of the sprite share. Only
    // keys present in the map are taken.
    ASSERT_TRUE(inst_->SetBoneData("hip", map));
    EXPECT_FLOAT_EQ(sprite_->skeleton->data->bones[1]->x, 40);
    EXPECT_FLOAT_EQ(sprite_->skeleton->data->bones[1]->rotation, 0);
    EXPECT_FLOAT_EQ(sprite_->skeleton->data->bones[1]->length, 20);   // absent: kept
    ASSERT_TRUE(inst_->SetBoneState("arm", map));
    // The same map now changes the arm of this instance alone: its current x goes from 20 to 40.
    EXPECT_FLOAT_EQ(inst_->skeleton->bones[2]->x, 40);
    EXPECT_FALSE(inst_->SetBoneState("nobody", map));
    EXPECT_FALSE(inst_->SetBoneData("hip", 999999));
    DsMap_Destroy(map);
}

TEST_F(SkeletonInstanceTest, ListsAndSlotMaps)
{
    CDS_List list;
    const CSkeletonSprite* sk = sprite_->skeleton;
    sk->ListAnimations(&list);
    sk->ListSkins(&list);
    sk->ListBones(&list);
    sk->ListSlots(&list);
    // Each call appends to the list, giving 2 animations, 2 skins, 4 bones and 3 slots. So index 3
    // is the second skin and index 10 the last slot.
    ASSERT_EQ(list.Size(), 2 + 2 + 4 + 3);
    EXPECT_STREQ(list.GetEntry(0)->str->text, "walk");
    EXPECT_STREQ(list.GetEntry(3)->str->text, "red");
    EXPECT_STREQ(list.GetEntry(10)->str->text, "hitbox");
    // A null list is accepted and ignored.
    sk->ListSlots(nullptr);
    CDS_List slots;
    sk->GetSlotData(&slots);
    ASSERT_EQ(slots.Size(), 3);
    // Emptying hitbox makes the two slot listings differ: the first describes the setup data, the
    // second this instance's current state.
    inst_->SetAttachment("hitbox", nullptr, false);
    inst_->GetSlotDataInstance(&slots);
    ASSERT_EQ(slots.Size(), 6);
    RValue key{};
    Script_SetString(&key, "attachment");
    // The instance's three entries follow the first three, so 2 and 5 both describe hitbox. Each
    // entry is the id of a map.
    for (int32_t i : {2, 5}) {
        const int32_t map = ValueToInt32(*slots.GetEntry(i));
        const DsMapEntry* e = DsMap_Get(map)->Find(key);
        ASSERT_NE(e, nullptr);
        ASSERT_EQ(e->value.Kind(), VALUE_STRING);
        EXPECT_STREQ(e->value.str->text, i == 2 ? "box" : "(none)");
        DsMap_Destroy(map);
    }
    ReleaseValue(&key);
}

TEST_F(SkeletonSpriteTest, AttachmentsMadeFromSpriteFrames)
{
    kvtool::SpriteSpec hero = NamedSprite("spr_hero");
    kvtool::SetSkeletonBlock(hero, kSkeletonJson, kSkeletonAtlas, {RawPage(64, 32)});
    kvtool::SpriteSpec hat = NamedSprite("spr_hat", 4, 4);
    // Two frames for the hat; the third sprite is left without any.
    hat.frames = {0, 1};
    kvtool::SpriteSpec empty = NamedSprite("spr_empty");
    std::string output;
    ASSERT_TRUE(LoadSprites({hero, hat, empty}, true, &output)) << output;
    CSkeletonInstance inst(Sprite_Lookup(0));
    ASSERT_NE(inst.skeleton, nullptr);
    // A sprite without frames can't become an attachment, so nothing is made.
    EXPECT_FALSE(inst.CreateAttachment("nothing", Sprite_Lookup(2), 0, 0, 0, 1, 1, 0, 0xFFFFFF, 1));
    // Frame 3 is past the hat's two frames and is still accepted. The colour 0x0000FF is red in
    // 0xBBGGRR order, and the alpha of 0.5 is passed separately.
    ASSERT_TRUE(inst.CreateAttachment("hat", Sprite_Lookup(1), 3, 2, 2, 1, 1, 0, 0x0000FF, 0.5f));
    ASSERT_EQ(inst.createdAttachments.size(), 1u);
    const spRegionAttachment* a = inst.createdAttachments[0];
    EXPECT_FLOAT_EQ(a->width, 4);
    EXPECT_FLOAT_EQ(a->x, 2);
    EXPECT_FLOAT_EQ(a->color.r, 1);
    EXPECT_FLOAT_EQ(a->color.b, 0);
    EXPECT_FLOAT_EQ(a->color.a, 0.5f);
    // Made attachments are found by name after the skins.
    inst.SetAttachment("hitbox", "hat", true);
    EXPECT_EQ(inst.GetAttachment("hitbox"), "hat");
    CSkeletonInstance copy;
    copy.CopyFrom(inst);
    // The attachment was made on the first instance only, so the copy has to carry it over for
    // hitbox to keep its hat.
    EXPECT_EQ(copy.GetAttachment("hitbox"), "hat");
}

TEST_F(SkeletonInstanceTest, EventsWithoutAnOwnerRunNothing)
{
    // With no current instance there is nobody to run an event for, so the crossed key must leave
    // no event data map behind.
    Skeleton_CurrentInstance = nullptr;
    for (int f = 0; f <= 40; ++f) PoseAt(float(f));  // crosses the key at 1 s
    EXPECT_EQ(EventDataMapId, -1);
}

TEST_F(SkeletonInstanceTest, CopiesKeepAnimationSkinAndPose)
{
    inst_->SetSkin("red");
    inst_->SetAnimationExt("wave", 1);
    PoseAt(12);
    CSkeletonInstance copy;
    copy.CopyFrom(*inst_);
    EXPECT_EQ(copy.GetSkinName(), "red");
    EXPECT_EQ(copy.GetAnimationName(0), "walk");
    EXPECT_EQ(copy.GetAnimationName(1), "wave");
    // The last frame is copied too, so the copy's next pose counts its step from 12 and not from
    // 0.
    EXPECT_FLOAT_EQ(copy.lastFrame, 12);
}

}  // namespace
