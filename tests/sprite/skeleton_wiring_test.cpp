// Skeleton sprites packed by korvelt-pack from a manifest (skeleton JSON,
// atlas text, PNG page) and the skeleton instances of the instances that
// show them: made on first request, replaced when the sprite changes,
// copied with the instance, and the frame count behind image_number.
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <string>
#include <utility>

#include "core/array_ref.h"
#include "data/ds_list.h"
#include "data/ds_pools.h"
#include "game/instance.h"
#include "game/run_state.h"
#include "gfx/builtins_graphic.h"
#include "gfx/vertex_batch.h"
#include "image_encoders.h"
#include "pack_manifest.h"
#include "room/room.h"
#include "room/room_draw_view.h"
#include "room/room_instances.h"
#include "sprite/skeleton.h"
#include "sprite/skeleton_fixture.h"
#include "sprite/skeleton_instance.h"
#include "sprite/skeleton_sprite.h"
#include "sprite/sprite_draw.h"
#include "sprite/sprite_support.h"
#include "sprite/sprite_table.h"
#include "sprite/sprite_table_ops.h"
#include "support/builtin_call_support.h"
#include "support/gpu_harness.h"
#include "support/raised_message.h"
#include "support/recording_console.h"
#include "vm/runtime_error.h"
#include "vm/string_values.h"

namespace {

namespace fs = std::filesystem;

// Both sprites come from the same page.png: spr_skel is the skeleton and spr_gem the plain bitmap
// that tests switch to or expect to be refused. The tests find them by these names, and the file
// names are read relative to folder_.
constexpr const char* kManifest = R"({ "header": { "name": "g", "version2": true },
  "sprites": [ { "name": "spr_skel", "skeleton": "skel.json", "atlas": "skel.atlas", "pages": [ "page.png" ] },
               { "name": "spr_gem", "file": "page.png", "bboxMode": "full" } ] })";

// Fixture that writes the pack inputs to a folder of its own for each test. SetUp packs nothing,
// so a test has to call Pack before Sprite_Find can answer for the manifest's sprites; a test of
// manifest errors calls TryPack instead, which loads nothing.
class PackedSkeletonTest : public SpriteFileTest {
protected:
    void SetUp() override
    {
        SpriteFileTest::SetUp();
        std::random_device rd;
        // Two random numbers in the name keep test processes that run at the same time from
        // sharing a folder, where one's TearDown would remove the other's files.
        folder_ = fs::temp_directory_path() / ("kv_skeleton_test_" + std::to_string(rd()) + std::to_string(rd()));
        fs::create_directories(folder_);
        Write("skel.json", kSkeletonJson);
        Write("skel.atlas", kSkeletonAtlas);
        kvtool::PngImageSpec spec;
        spec.width = 64;
        spec.height = 32;
        // Four bytes a pixel, all 0xFF: 64 * 32 * 4 = 8192 bytes of opaque white.
        spec.rows.assign(size_t(spec.width) * size_t(spec.height) * 4, 0xFF);
        std::vector<uint8_t> png;
        // A fatal failure in SetUp makes GoogleTest skip the test body but still run TearDown, so
        // the folder is removed in that case too.
        ASSERT_TRUE(kvtool::EncodePng(spec, &png));
        Write("page.png", std::string(png.begin(), png.end()));
    }
    void TearDown() override
    {
        fs::remove_all(folder_);
        SpriteFileTest::TearDown();
    }
    // Writes a file into folder_, replacing one of the same name. Binary mode keeps the PNG's
    // bytes as they are on Windows, where text mode would expand line feeds; the stream is a
    // temporary, so the file is closed and complete when the statement ends.
    void Write(const std::string& name, const std::string& bytes)
    {
        std::ofstream(folder_ / name, std::ios::binary).write(bytes.data(), std::streamsize(bytes.size()));
    }
    // Runs the manifest step alone and drops the writer, so a test can look at the result and the
    // error text without touching the sprite table.
    bool TryPack(const std::string& manifest, std::string* error)
    {
        kvtool::DataFileWriter w;
        return kvtool::LoadPackManifest(manifest, folder_.string(), &w, error);
    }
    // Goes the whole way from manifest to loaded sprites: the manifest fills the writer, Build
    // turns that into the file's bytes, Load takes them and ScanAndWalk reads them in. A failed
    // ASSERT here leaves only Pack, and the calling test goes on to its next line.
    void Pack(const std::string& manifest)
    {
        kvtool::DataFileWriter w;
        std::string error;
        ASSERT_TRUE(kvtool::LoadPackManifest(manifest, folder_.string(), &w, &error)) << error;
        Load(Build(w));
        std::string out, err;
        ASSERT_TRUE(ScanAndWalk(&out, &err)) << out << err;
    }
    // A new instance that shows spr_skel (the caller deletes it).
    static CInstance* ShowingTheSkeleton()
    {
        auto* i = new CInstance(0.0f, 0.0f, 100001, -1, false);
        i->Instance_SetSpriteIndex(Sprite_Find("spr_skel"));
        return i;
    }
    // Asks through Instance_GetSkeleton, which can make a skeleton that is not there yet. Tests
    // that must see whether one exists right now read the skeleton field instead.
    static CSkeletonInstance* SkeletonOf(CInstance* i) { return static_cast<CSkeletonInstance*>(i->Instance_GetSkeleton()); }
    fs::path folder_;
};

TEST_F(PackedSkeletonTest, APackedSkeletonSpriteLoadsWithItsDataAndAtlasPage)
{
    Pack(kManifest);
    const CSprite* sprite = Sprite_Lookup(Sprite_Find("spr_skel"));
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->kind, SPRITE_KIND_SKELETON);
    ASSERT_NE(sprite->skeleton, nullptr);
    EXPECT_TRUE(sprite->skeleton->IsValid());
    EXPECT_EQ(sprite->skeleton->GetAtlasPageCount(), 1);
    // A page whose texture was not made would show as a negative index here; the page count above
    // would not reveal it.
    EXPECT_GE(sprite->skeleton->GetAtlasPageTexture(0), 0);
    EXPECT_EQ(sprite->width, 64);
    EXPECT_EQ(sprite->height, 32);
}

// Runs a table of broken sprite entries, each wrong in one way with its other parts good, so the
// error found can only come from the part under test.
TEST_F(PackedSkeletonTest, TheManifestNamesTheFieldOfAMissingOrBadSkeletonPart)
{
    // This file can be read but not decoded, which sets its error apart from that of gone.json,
    // which does not exist.
    Write("bad.png", "not a picture");
    const struct {
        const char* sprite;
        const char* field;
    } cases[] = {
        {R"({ "name": "s", "skeleton": "skel.json", "pages": [ "page.png" ] })", "sprites[0].atlas: missing"},
        {R"({ "name": "s", "skeleton": "skel.json", "atlas": "skel.atlas" })", "sprites[0].pages: missing"},
        {R"({ "name": "s", "skeleton": "gone.json", "atlas": "skel.atlas", "pages": [ "page.png" ] })",
         "sprites[0].skeleton: cannot read gone.json"},
        {R"({ "name": "s", "skeleton": "skel.json", "atlas": "skel.atlas", "pages": [ "bad.png" ] })",
         "sprites[0].pages: bad.png is not a PNG image"},
        {R"({ "name": "s", "skeleton": "skel.json", "atlas": "skel.atlas", "pages": [ 3 ] })",
         "sprites[0].pages: item 0 is not a file name"},
        {R"({ "name": "s", "skeleton": "skel.json", "atlas": "skel.atlas", "pages": [ "page.png" ], "file": "page.png" })",
         "sprites[0].skeleton: a sprite has a file, a vector block or a skeleton, only one"},
    };
    for (const auto& c : cases) {
        std::string error;
        // The entry is wrapped as the only element of the sprites array, which is why the expected
        // texts all say sprites[0].
        EXPECT_FALSE(TryPack(std::string(R"({ "header": { "name": "g" }, "sprites": [ )") + c.sprite + " ] }", &error))
            << c.sprite;
        // Looks for the text anywhere in the error, so the packer may put more around it.
        EXPECT_NE(error.find(c.field), std::string::npos) << error;
    }
}

// Follows one instance from no sprite to the skeleton, to the bitmap and back, checking the
// skeleton and the frame count as the sprite changes.
TEST_F(PackedSkeletonTest, AnInstanceGetsItsSkeletonOnRequestAndLosesItWithItsSprite)
{
    Pack(kManifest);
    const int32_t skel = Sprite_Find("spr_skel"), gem = Sprite_Find("spr_gem");
    auto* i = new CInstance(10.0f, 20.0f, 100001, -1, false);
    EXPECT_EQ(i->Instance_GetSkeleton(), nullptr);
    i->Instance_SetSpriteIndex(skel);
    CSkeletonInstance* first = SkeletonOf(i);
    ASSERT_NE(first, nullptr);
    // A second request must return the same object; a new one for each request would lose the
    // animation and pose set on the first.
    EXPECT_EQ(SkeletonOf(i), first);
    // Nothing has set an animation yet, so "walk" is what a new skeleton instance starts with on
    // track 0.
    EXPECT_EQ(first->GetAnimationName(0), "walk");
    // 2 s of "walk" at the frames per second the sprite plays at.
    const float fps = float(Skeleton_Fps(Sprite_Lookup(skel)));
    // The count follows the length of the animation, not stored frames: at 30 frames per second,
    // for example, 2 s would give 60.
    EXPECT_FLOAT_EQ(i->Instance_GetImageNumber(), 2 * fps);
    // The bitmap has one frame, so the count must fall back to 1 along with the loss of the
    // skeleton.
    i->Instance_SetSpriteIndex(gem);
    EXPECT_EQ(i->Instance_GetSkeleton(), nullptr);
    EXPECT_FLOAT_EQ(i->Instance_GetImageNumber(), 1);
    i->Instance_SetSpriteIndex(skel);
    ASSERT_NE(SkeletonOf(i), nullptr);
    delete i;  // frees the skeleton instance (the leak check sees it)
}

// Instances in the room lose skeletons made from a sprite's data when that
// data goes, and make a new one (or none) from what the sprite then holds;
// the ASan build sees any pointer left into the freed data.
void ExpectSkeletonsDroppedBy(bool (*change)(int32_t skel, int32_t gem))
{
    // The caller must have packed the manifest already. As change is a plain function pointer,
    // only a lambda without captures fits, so both sprite indices are handed to it as arguments.
    const int32_t skel = Sprite_Find("spr_skel"), gem = Sprite_Find("spr_gem");
    RoomInstances_Install();
    auto room = std::make_unique<CRoom>();
    // The room is made current before the instances join it and before the change runs, so the
    // change happens with both of them in the current room.
    SetCurrentRoom(room.get());
    auto* i = new CInstance(0.0f, 0.0f, 100001, -1, false);
    RoomInstances_AppendDeactivated(room.get(), i);
    i->Instance_SetSpriteIndex(skel);
    // Reads the field with no Instance_GetSkeleton call in between, so the skeleton must already
    // exist once the sprite is set.
    ASSERT_NE(i->skeleton, nullptr);
    // A copy keeps pointers into the same data.
    auto* copy = new CInstance(0.0f, 0.0f, 100002, -1, false);
    RoomInstances_AppendDeactivated(room.get(), copy);
    copy->Instance_CopyFrom(i, false);
    ASSERT_NE(copy->skeleton, nullptr);
    // EXPECT rather than ASSERT, so a failed change still reaches the unlinking and the deletes
    // below.
    EXPECT_TRUE(change(skel, gem));
    // The fields are read directly because a getter could make a new skeleton and hide that the
    // old one had stayed.
    EXPECT_EQ(i->skeleton, nullptr);
    EXPECT_EQ(copy->skeleton, nullptr);
    EXPECT_EQ(i->Instance_GetSkeleton(), nullptr);  // the sprite is no skeleton now
    // The test owns both instances. They leave the room before it is destroyed and are deleted
    // after it, so the room holds no pointer to them at either point.
    room->UnlinkInstance(i);
    room->UnlinkInstance(copy);
    // Cleared before the reset so the current room never points at a destroyed one.
    SetCurrentRoom(nullptr);
    room.reset();
    delete i;
    delete copy;
}

// After the delete the instances still hold the old sprite index, which now names no sprite, so
// asking again for a skeleton must give null.
TEST_F(PackedSkeletonTest, DeletingTheSpriteDropsTheInstancesSkeletons)
{
    Pack(kManifest);
    ExpectSkeletonsDroppedBy([](int32_t skel, int32_t) { return Sprite_Delete(skel); });
}

// Here the index goes on naming a sprite, but one that now holds a bitmap, so the instances'
// skeletons have lost the data they were made from although the sprite index is unchanged.
TEST_F(PackedSkeletonTest, AssigningABitmapToTheSpriteDropsTheInstancesSkeletons)
{
    Pack(kManifest);
    ExpectSkeletonsDroppedBy([](int32_t skel, int32_t gem) { return Sprite_Assign(skel, gem); });
}

TEST_F(PackedSkeletonTest, TheImageIndexKeepsItsPlaceWhenTheAnimationChangesLength)
{
    Pack(kManifest);
    auto* i = new CInstance(0.0f, 0.0f, 100001, -1, false);
    i->Instance_SetSpriteIndex(Sprite_Find("spr_skel"));
    CSkeletonInstance* s = SkeletonOf(i);
    ASSERT_NE(s, nullptr);
    // Taken before the animation changes, since the same getter answers for "wave" afterwards.
    const float walk = i->Instance_GetImageNumber();
    i->i_imageindex = walk / 2;
    EXPECT_FLOAT_EQ(i->Instance_GetImageIndex(), walk / 2);
    // False is the good answer here: SetAnimation reports true when it does not find the name.
    ASSERT_FALSE(s->SetAnimation("wave"));  // 1.5 s instead of 2 s
    EXPECT_FLOAT_EQ(i->Instance_GetImageIndex(), walk / 2 * 0.75f);
    delete i;
}

// Covers both directions of a copy: a source with a skeleton gives the target its own, and a
// source without one takes the target's away.
TEST_F(PackedSkeletonTest, ACopiedInstanceGetsItsOwnCopyOfTheSkeleton)
{
    Pack(kManifest);
    auto* a = new CInstance(0.0f, 0.0f, 100001, -1, false);
    auto* b = new CInstance(0.0f, 0.0f, 100002, -1, false);
    a->Instance_SetSpriteIndex(Sprite_Find("spr_skel"));
    ASSERT_NE(SkeletonOf(a), nullptr);
    // Animation and skin are set to something other than the starting "walk", so a freshly made
    // skeleton could not pass for a copy.
    SkeletonOf(a)->SetAnimation("wave");
    SkeletonOf(a)->SetSkin("red");
    b->Instance_CopyFrom(a, false);
    // Checked on the field before SkeletonOf is used on b, because that call could make the
    // missing skeleton itself.
    ASSERT_NE(b->skeleton, nullptr);
    // Two instances sharing one skeleton would both free it in the deletes below.
    EXPECT_NE(b->skeleton, a->skeleton);
    EXPECT_EQ(SkeletonOf(b)->GetAnimationName(0), "wave");
    EXPECT_EQ(SkeletonOf(b)->GetSkinName(), "red");
    // A source without a skeleton leaves none behind.
    auto* c = new CInstance(0.0f, 0.0f, 100003, -1, false);
    b->Instance_CopyFrom(c, false);
    EXPECT_EQ(b->skeleton, nullptr);
    delete a;
    delete b;
    delete c;
}

// FindAttachment is asked on the sprite's data but also takes the skeleton instance, because
// attachments made at run time belong to the instance and not to the sprite.
TEST_F(PackedSkeletonTest, FindAttachmentLooksInEverySkinAndTheMadeAttachments)
{
    Pack(kManifest);
    CSprite* skel = Sprite_Lookup(Sprite_Find("spr_skel"));
    CInstance* i = ShowingTheSkeleton();
    CSkeletonInstance* s = SkeletonOf(i);
    ASSERT_NE(s, nullptr);
    EXPECT_TRUE(skel->skeleton->FindAttachment(*s, "hitbox", "clip"));
    EXPECT_TRUE(skel->skeleton->FindAttachment(*s, "body", "body"));
    EXPECT_FALSE(skel->skeleton->FindAttachment(*s, "body", "clip"));  // another slot's
    EXPECT_FALSE(skel->skeleton->FindAttachment(*s, "nope", "body"));
    // The same question is asked before and after CreateAttachment, so the later true can only
    // come from the attachment just made. Creation names no slot, yet the attachment is then found
    // for "hitbox".
    EXPECT_FALSE(skel->skeleton->FindAttachment(*s, "hitbox", "spr_gem"));
    ASSERT_TRUE(s->CreateAttachment("spr_gem", Sprite_Lookup(Sprite_Find("spr_gem")), 0, 0, 0, 1, 1, 0, -1, 1));
    EXPECT_TRUE(skel->skeleton->FindAttachment(*s, "hitbox", "spr_gem"));
    delete i;
}

// Drawing is what advances the skeleton: Sprite_DrawInstance takes the instance's image index and
// leaves the track and the bones at that frame.
TEST_F(PackedSkeletonTest, DrawingTheInstancePosesItsSkeletonAtItsImageIndex)
{
    Pack(kManifest);
    CSprite* skel = Sprite_Lookup(Sprite_Find("spr_skel"));
    CInstance* i = ShowingTheSkeleton();
    CSkeletonInstance* s = SkeletonOf(i);
    ASSERT_NE(s, nullptr);
    const float frames = i->Instance_GetImageNumber();
    // Steps through frames 0 to 3 one draw at a time, as a running game would, so the pose is
    // checked after several advances and not after a single jump.
    for (int f = 0; f <= 3; ++f) {
        i->i_imageindex = float(f);
        Sprite_DrawInstance(*skel, i);
    }
    // Three frames of the 2 s walk: the hip turns 60 degrees a 2 s.
    EXPECT_NEAR(s->GetTrackFrame(0), 3.0f, 1e-3f);
    // Bone 1 is the hip, which rests at 90 degrees. If "walk" has 60 frames, frame 3 adds 60 * 3 /
    // 60 = 3 degrees and the hip stands at 93.
    EXPECT_NEAR(s->skeleton->bones[1]->rotation, 90.0f + 60.0f * 3.0f / frames, 1e-3f);
    // The global names an instance only during its draw; left set, it would point at freed memory
    // after the delete below.
    EXPECT_EQ(Skeleton_CurrentInstance, nullptr);
    delete i;
}

// Adds calls to builtins by name on top of the packed sprites. HeldBuiltinCalls keeps values used
// in those calls until ReleaseHeld.
class SkeletonBuiltinsTest : public PackedSkeletonTest, protected HeldBuiltinCalls {
protected:
    void SetUp() override
    {
        PackedSkeletonTest::SetUp();
        // Registers the builtins that the tests then call by name.
        InitGraphicFunctions();
    }
    void TearDown() override
    {
        // The held values go first, while what the base fixture set up still exists.
        ReleaseHeld();
        PackedSkeletonTest::TearDown();
    }
    // A result that is not a string becomes "<not text>", so a wrong kind of value cannot pass
    // where a test expects an empty string.
    static std::string Text(const RValue& v) { return v.kind == VALUE_STRING && v.str ? v.str->text : "<not text>"; }
};

// Without a skeleton the builtins raise nothing and leave a fixed result, which differs between
// them: 0 for skeleton_animation_set, -1 for its _ext form, an empty string for the animation's
// name, and arrays that keep their usual form.
TEST_F(SkeletonBuiltinsTest, AnInstanceWithoutASkeletonGetsThePresetResults)
{
    Pack(kManifest);
    auto* i = new CInstance(0.0f, 0.0f, 100001, -1, false);
    i->Instance_SetSpriteIndex(Sprite_Find("spr_gem"));
    EXPECT_EQ(Call("skeleton_animation_set", {Str("walk")}, i).real, 0);
    EXPECT_EQ(Call("skeleton_animation_set_ext", {Str("walk"), Num(0)}, i).real, -1);
    EXPECT_EQ(Text(Call("skeleton_animation_get", {}, i)), "");
    EXPECT_EQ(Call("skeleton_slot_colour_get", {Str("body")}, i).real, -1);
    const RValue box = Call("skeleton_get_minmax", {}, i);
    ASSERT_EQ(box.kind, VALUE_ARRAY);
    // Four zeros, so a script can read all four sides without checking first.
    ASSERT_EQ(box.arr->length, 4);
    for (int k = 0; k < 4; ++k) EXPECT_EQ(box.arr->items[k].real, 0) << k;
    const RValue bounds = Call("skeleton_get_bounds", {Num(0)}, i);
    ASSERT_EQ(bounds.kind, VALUE_ARRAY);
    // A count of 0 followed by an empty name, with no coordinates after them.
    ASSERT_EQ(bounds.arr->length, 2);
    EXPECT_EQ(bounds.arr->items[0].real, 0);
    EXPECT_EQ(Text(bounds.arr->items[1]), "");
    const RValue frames = Call("skeleton_animation_get_event_frames", {Str("walk"), Str("step")}, i);
    ASSERT_EQ(frames.kind, VALUE_ARRAY);
    ASSERT_EQ(frames.arr->length, 1);
    EXPECT_EQ(frames.arr->items[0].real, -1);
    EXPECT_EQ(Call("skeleton_attachment_create", {Str("a"), Num(Sprite_Find("spr_gem")), Num(0), Num(0), Num(0),
                                                  Num(1), Num(1), Num(0)}, i).real, -1);
    // None of the calls above may have given the bitmap instance a skeleton as a side effect.
    EXPECT_EQ(i->Instance_GetSkeleton(), nullptr);
    delete i;
}

// A bitmap sprite passed to draw_skeleton draws nothing and raises nothing;
// the skeleton sprite in its place draws.
TEST_F(SkeletonBuiltinsTest, DrawSkeletonOfABitmapSpriteDrawsNothing)
{
    gpu::RecordingDevice& device = testsupport::UseRecordingDevice();
    Pack(kManifest);
    // Whatever was batched before this point is sent and then forgotten, so the records hold only
    // the draws made below.
    Graphics::Flush();
    device.ClearRecords();
    const auto draw = [&](int32_t sprite) {
        return testsupport::RaisedMessage([&] {
            Call("draw_skeleton", {Num(sprite), Str("walk"), Str("default"), Num(0), Num(30), Num(30), Num(1), Num(1),
                                   Num(0), Num(0xFFFFFF), Num(1)});
        });
    };
    EXPECT_EQ(draw(Sprite_Find("spr_gem")), "");
    // Draws wait in the batch and reach the device only on a flush; without this the list would be
    // empty even if the bitmap had been drawn.
    Graphics::Flush();
    EXPECT_TRUE(device.draws.empty());
    // The same call with the skeleton sprite shows that the test can see a draw, which gives the
    // empty list above its meaning.
    EXPECT_EQ(draw(Sprite_Find("spr_skel")), "");
    Graphics::Flush();
    EXPECT_FALSE(device.draws.empty());
}

// Registered with 4 arguments, it reads 11: a shorter call raises the
// getter's complaint about a missing one instead of reading past the call.
TEST_F(SkeletonBuiltinsTest, AShortDrawSkeletonInstanceCallReadsNothingPastItsArguments)
{
    Pack(kManifest);
    CInstance* i = ShowingTheSkeleton();
    ASSERT_NE(SkeletonOf(i), nullptr);
    // The builtin is given an id and not a pointer, so the instance must be in the id hash to be
    // found. It is taken out again before the delete, or the hash would keep a pointer to freed
    // memory.
    InstanceIdHash_Insert(i);
    const std::string raised = testsupport::RaisedMessage(
        [&] { Call("draw_skeleton_instance", {Num(i->i_id), Str("walk"), Str("default"), Num(0)}); });
    // rfind with start position 0 matches only at the beginning, so this is a prefix test; the
    // argument's number is left open.
    EXPECT_EQ(raised.rfind("draw_skeleton_instance argument ", 0), 0u) << raised;
    EXPECT_NE(raised.find("incorrect type (undefined) expecting a Number"), std::string::npos) << raised;
    InstanceIdHash_Remove(i->i_id);
    delete i;
}

TEST_F(SkeletonBuiltinsTest, TheInstanceBuiltinsDriveTheCallingInstancesSkeleton)
{
    Pack(kManifest);
    auto* i = new CInstance(0.0f, 0.0f, 100001, -1, false);
    i->Instance_SetSpriteIndex(Sprite_Find("spr_skel"));
    EXPECT_EQ(Text(Call("skeleton_animation_get", {}, i)), "walk");
    // Image index and track frame are both moved off 0 first, so that the reset below can be seen.
    i->i_imageindex = 5;
    Call("skeleton_animation_set_frame", {Num(0), Num(7)}, i);
    ASSERT_NE(Call("skeleton_animation_get_frame", {Num(0)}, i).real, 0);
    // An unknown name answers 1 and starts the image and the frame afresh.
    EXPECT_EQ(Call("skeleton_animation_set", {Str("nothing")}, i).real, 1);
    EXPECT_EQ(i->i_imageindex, 0);
    EXPECT_EQ(Call("skeleton_animation_get_frame", {Num(0)}, i).real, 0);
    // The 1 here goes with a known name on track 1, whereas skeleton_animation_set just above
    // answered 1 for an unknown one; the two results do not mean the same.
    EXPECT_EQ(Call("skeleton_animation_set_ext", {Str("wave"), Num(1)}, i).real, 1);
    EXPECT_EQ(Text(Call("skeleton_animation_get_ext", {Num(1)}, i)), "wave");
    // Red sits in the lowest byte and alpha in the highest, so 0xFF0000FF is opaque red, the body
    // slot's colour.
    EXPECT_EQ(Call("skeleton_slot_colour_get", {Str("body")}, i).real, double(0xFF0000FFu));
    // An unknown slot gives 0xFFFFFFFF read as an unsigned number, 4294967295, and not the -1 that
    // an instance without a skeleton gets.
    EXPECT_EQ(Call("skeleton_slot_colour_get", {Str("nope")}, i).real, 4294967295.0);
    // The fixture's walk raises no "wave" event.
    const RValue frames = Call("skeleton_animation_get_event_frames", {Str("walk"), Str("wave")}, i);
    ASSERT_EQ(frames.kind, VALUE_ARRAY);
    ASSERT_EQ(frames.arr->length, 1);
    EXPECT_EQ(frames.arr->items[0].real, -1);
    // A sprite index in place of an attachment name makes an attachment from that sprite and names
    // it after the sprite, as the next call shows.
    EXPECT_EQ(Call("skeleton_attachment_set", {Str("hitbox"), Num(Sprite_Find("spr_gem"))}, i).real, 1);
    EXPECT_EQ(Text(Call("skeleton_attachment_get", {Str("hitbox")}, i)), "spr_gem");
    // The second time finds the made attachment instead of making another.
    Call("skeleton_attachment_set", {Str("hitbox"), Num(Sprite_Find("spr_gem"))}, i);
    EXPECT_EQ(static_cast<CSkeletonInstance*>(i->skeleton)->createdAttachments.size(), 1u);
    // -1 empties the slot and still counts as success.
    EXPECT_EQ(Call("skeleton_attachment_set", {Str("hitbox"), Num(-1)}, i).real, 1);
    EXPECT_EQ(Text(Call("skeleton_attachment_get", {Str("hitbox")}, i)), "");
    const size_t made = static_cast<CSkeletonInstance*>(i->skeleton)->createdAttachments.size();
    // Only the third argument, -1, sets this call apart from an acceptable one; it is refused with
    // -1 and the count of made attachments must stay as it was.
    EXPECT_EQ(Call("skeleton_attachment_create", {Str("a"), Num(Sprite_Find("spr_gem")), Num(-1), Num(0), Num(0),
                                                  Num(1), Num(1), Num(0)}, i).real, -1);
    EXPECT_EQ(static_cast<CSkeletonInstance*>(i->skeleton)->createdAttachments.size(), made);
    // A skeleton sprite is no source for an attachment: a line, no error.
    testsupport::RecordingConsole console;
    {
        // The capture ends with this block, so the console is given back before the text is
        // checked.
        testsupport::ConsoleCapture capture(DebugConsole, console);
        EXPECT_EQ(Call("skeleton_attachment_create_colour", {Str("a"), Num(Sprite_Find("spr_skel")), Num(0), Num(0),
                                                             Num(0), Num(1), Num(1), Num(0), Num(0xFF), Num(1)}, i)
                      .real,
                  -1);
    }
    EXPECT_EQ(console.text, "ERROR: Sprite 'spr_skel' is not valid for use as an attachment (must be a bitmap)\n");
    EXPECT_EQ(static_cast<CSkeletonInstance*>(i->skeleton)->createdAttachments.size(), made);
    delete i;
}

// The slot search poses the instance at its image index wrapped by the
// length of its track 0, as the instance's draws do.
TEST_F(PackedSkeletonTest, TheSlotSearchPosesAtTheWrappedImageIndex)
{
    Pack(kManifest);
    const std::unique_ptr<CInstance> shows(ShowingTheSkeleton());
    const float frames = shows->Instance_GetImageNumber();
    // Keeps the cases apart: with more than 4 frames, the wrapped frames 3, frames - 0.5 and 2 are
    // all different and in range.
    ASSERT_GT(frames, 4);
    const int32_t list = DsList_Create();
    // With 60 frames, 63 wraps to 3 and -0.5 wraps up to 59.5, while 2 stays as it is. The
    // fraction is kept; nothing is rounded to a whole frame.
    for (const auto& [index, posed] : {std::pair{frames + 3, 3.0f}, std::pair{-0.5f, frames - 0.5f},
                                       std::pair{2.0f, 2.0f}}) {
        shows->i_imageindex = index;
        EXPECT_TRUE(Sprite_Lookup(shows->i_spriteindex)->FindSkeletonSlot(shows.get(), 0, 0, GetDsList(list)));
        // lastFrame is the frame the skeleton was last posed at, which shows what the search used.
        EXPECT_FLOAT_EQ(SkeletonOf(shows.get())->lastFrame, posed) << index;
    }
    DsList_Destroy(list);
}

// A list index that names no list raises; a map index that names no map
// answers 0.
TEST_F(SkeletonBuiltinsTest, TheInstanceBuiltinsRefuseBadListsAndMaps)
{
    Pack(kManifest);
    CInstance* i = ShowingTheSkeleton();
    // Runs a builtin on the instance and returns the message it raised, or an empty string if it
    // raised none.
    const auto raised = [&](const char* name, std::vector<RValue> args) {
        return testsupport::RaisedMessage([&] { Call(name, args, i); });
    };
    // One index beyond the lists in use and one below zero must end in the same message.
    EXPECT_EQ(raised("skeleton_find_slot", {Num(0), Num(0), Num(9999)}), "Data structure with index does not exist.");
    EXPECT_EQ(raised("skeleton_find_slot", {Num(0), Num(0), Num(-1)}), "Data structure with index does not exist.");
    EXPECT_EQ(raised("skeleton_slot_data_instance", {Num(9999)}), "Data structure with index does not exist.");
    for (const char* name :
         {"skeleton_bone_data_get", "skeleton_bone_data_set", "skeleton_bone_state_get", "skeleton_bone_state_set"})
        EXPECT_EQ(Call(name, {Str("hip"), Num(9999)}, i).real, 0) << name;
    delete i;
}

// A good call fills the list first, which shows that the list and the builtin work before the
// refusals are tried.
TEST_F(SkeletonBuiltinsTest, TheSpriteListsRefuseOtherSpritesAndBadLists)
{
    Pack(kManifest);
    const int32_t list = DsList_Create();
    Call("skeleton_bone_list", {Num(Sprite_Find("spr_skel")), Num(list)});
    // The fixture's skeleton has four bones.
    EXPECT_EQ(GetDsList(list)->Size(), 4);
    const auto raised = [&](const char* name, int32_t sprite, int32_t listIndex) {
        return testsupport::RaisedMessage([&] { Call(name, {Num(sprite), Num(listIndex)}); });
    };
    const int32_t gem = Sprite_Find("spr_gem"), skel = Sprite_Find("spr_skel");
    // The whole message is compared, and its prefix is not always the name of the builtin called:
    // skeleton_bone_list raises under skeleton_skin_list and skeleton_slot_data under
    // skeleton_slot_map.
    EXPECT_EQ(raised("skeleton_animation_list", gem, list), "skeleton_animation_list: Sprite is not a Skeleton");
    EXPECT_EQ(raised("skeleton_bone_list", gem, list), "skeleton_skin_list: Sprite is not a Skeleton");
    // An index that names no sprite gets the same message as a sprite of another kind.
    EXPECT_EQ(raised("skeleton_slot_data", -1, list), "skeleton_slot_map: Sprite is not a Skeleton");
    EXPECT_EQ(raised("skeleton_slot_list", skel, list + 1000), "Data structure with index does not exist.");
    DsList_Destroy(list);
}

// While errors are suppressed (a debugger watch) a refused sprite or list
// records the error and the call ends there: nothing is listed and the
// result stays -1.
TEST_F(SkeletonBuiltinsTest, WithErrorsSuppressedTheSpriteListsStopAtARefusal)
{
    Pack(kManifest);
    const int32_t list = DsList_Create();
    const int32_t gem = Sprite_Find("spr_gem"), skel = Sprite_Find("spr_skel");
    // The destructor puts both globals back however the test ends; left set, they would suppress
    // the errors that later tests in the process wait for.
    struct Restore {
        ~Restore() { ErrorsSuppressed = false, SuppressedErrorRaised = false; }
    } restore;
    ErrorsSuppressed = true;
    for (const char* name : {"skeleton_animation_list", "skeleton_skin_list", "skeleton_bone_list",
                             "skeleton_slot_list", "skeleton_slot_data"}) {
        // The three refusals: no such sprite, a sprite that is no skeleton, and a skeleton sprite
        // with an index that names no list.
        for (const auto& [sprite, listIndex] : {std::pair{-1, list}, std::pair{gem, list}, std::pair{skel, list + 1000}}) {
            SCOPED_TRACE(std::string(name) + " sprite " + std::to_string(sprite));
            // Cleared before each call, so the flag seen afterwards was raised by that call and
            // not by an earlier one.
            SuppressedErrorRaised = false;
            EXPECT_EQ(Call(name, {Num(sprite), Num(listIndex)}).real, -1);
            EXPECT_TRUE(SuppressedErrorRaised);
            // An entry here would mean the builtin had gone on after recording the error.
            EXPECT_EQ(GetDsList(list)->Size(), 0);
        }
    }
    CInstance* i = ShowingTheSkeleton();
    SuppressedErrorRaised = false;
    EXPECT_EQ(Call("skeleton_slot_data_instance", {Num(list + 1000)}, i).real, -1);
    EXPECT_TRUE(SuppressedErrorRaised);
    delete i;
    DsList_Destroy(list);
}

// draw_sprite and draw_sprite_ext of a skeleton sprite draw it; in the
// instance's draw event they pose the instance's own skeleton.
TEST_F(SkeletonBuiltinsTest, DrawSpriteAndDrawSpriteExtDrawASkeletonSprite)
{
    gpu::RecordingDevice& device = testsupport::UseRecordingDevice();
    Pack(kManifest);
    const int32_t skel = Sprite_Find("spr_skel");
    CInstance* i = ShowingTheSkeleton();
    const struct {
        const char* name;
        std::vector<RValue> args;
    } cases[] = {
        {"draw_sprite", {Num(skel), Num(3), Num(30), Num(30)}},
        {"draw_sprite_ext", {Num(skel), Num(3), Num(30), Num(30), Num(2), Num(2), Num(45), Num(0xFFFFFF), Num(1)}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from an empty record, as the count below allows exactly one draw.
        Graphics::Flush();
        device.ClearRecords();
        // Stands for being inside the instance's draw event, which is how the sprite draw knows
        // whose skeleton to pose. It is set back to null before the checks and the delete.
        CurrentDrawingInstance = i;
        EXPECT_EQ(testsupport::RaisedMessage([&] { Call(c.name, c.args, i); }), "");
        CurrentDrawingInstance = nullptr;
        Graphics::Flush();
        // Both attachments end up in a single device draw.
        ASSERT_EQ(device.draws.size(), 1u);
        // Six vertices for the quad as two triangles and three for the triangle.
        EXPECT_EQ(device.draws[0].count, 9u);  // the body's quad and the arm's triangle
        ASSERT_NE(SkeletonOf(i), nullptr);
        EXPECT_FLOAT_EQ(SkeletonOf(i)->lastFrame, 3.0f);
        // Put back to 0 so the second case has to reach frame 3 itself and cannot pass on what the
        // first one left.
        SkeletonOf(i)->lastFrame = 0;
    }
    delete i;
}

// Reads the struct that sprite_get_info builds and compares it with the fixture's skeleton; bones
// and slots are taken by position, so the order of the data matters.
TEST_F(SkeletonBuiltinsTest, SpriteInfoOfASkeletonSpriteListsItsPagesNamesBonesAndSlots)
{
    Pack(kManifest);
    const RValue info = Call("sprite_get_info", {Num(Sprite_Find("spr_skel"))});
    ASSERT_EQ(info.kind, VALUE_OBJECT);
    QvObjectBase* o = info.obj;
    EXPECT_EQ(o->FindMember("type")->real, 2);
    EXPECT_EQ(o->FindMember("num_atlas")->real, 1);
    ASSERT_EQ(o->FindMember("atlas_textures")->arr->length, 1);
    EXPECT_EQ(Text(o->FindMember("animation_names")->arr->items[1]), "wave");
    EXPECT_EQ(Text(o->FindMember("skin_names")->arr->items[1]), "red");
    const RValue* bones = o->FindMember("bones");
    ASSERT_EQ(bones->arr->length, 4);
    // The root bone has a parent member that holds undefined, and not an empty name.
    EXPECT_EQ(bones->arr->items[0].obj->FindMember("parent")->kind, VALUE_UNDEFINED);
    QvObjectBase* hip = bones->arr->items[1].obj;
    EXPECT_EQ(Text(*hip->FindMember("parent")), "root");
    EXPECT_EQ(hip->FindMember("rotation")->real, 90);
    EXPECT_EQ(hip->FindMember("length")->real, 20);
    const RValue* slots = o->FindMember("slots");
    ASSERT_EQ(slots->arr->length, 3);
    QvObjectBase* body = slots->arr->items[0].obj;
    EXPECT_EQ(Text(*body->FindMember("bone")), "hip");
    // Colours are given as fractions from 0 to 1 here, unlike the packed integer of
    // skeleton_slot_colour_get.
    EXPECT_EQ(body->FindMember("red")->real, 1);
    EXPECT_EQ(body->FindMember("green")->real, 0);
    // The dark colour members exist only on a slot that has a dark colour: body lacks dark_red
    // altogether, while hitbox has it.
    EXPECT_FALSE(body->HasMember("dark_red"));
    QvObjectBase* hitbox = slots->arr->items[2].obj;
    EXPECT_TRUE(hitbox->HasMember("dark_red"));
    EXPECT_EQ(Text(*hitbox->FindMember("attachment")), "box");
}

TEST_F(SkeletonBuiltinsTest, TheBoundsBuiltinsAnswerTheBoundingPolygonsOfThePose)
{
    Pack(kManifest);
    CInstance* i = ShowingTheSkeleton();
    const RValue before = Call("skeleton_get_minmax", {}, i);
    ASSERT_EQ(before.kind, VALUE_ARRAY);
    EXPECT_EQ(before.arr->items[2].real, 0) << "no polygons before the first pose";
    // The draw poses the skeleton, and only then are there bounding polygons to answer with.
    Sprite_DrawInstance(*Sprite_Lookup(Sprite_Find("spr_skel")), i);
    EXPECT_EQ(Call("skeleton_get_num_bounds", {}, i).real, 1);
    const RValue box = Call("skeleton_get_minmax", {}, i);
    // The array runs min x, min y, max x, max y, so item 2 less item 0 is the width and item 3
    // less item 1 the height.
    EXPECT_FLOAT_EQ(float(box.arr->items[2].real - box.arr->items[0].real), 10.0f);
    EXPECT_FLOAT_EQ(float(box.arr->items[3].real - box.arr->items[1].real), 10.0f);
    const RValue polygon = Call("skeleton_get_bounds", {Num(0)}, i);
    // The vertex count and the attachment's name, then an x and a y for each of the 4 vertices: 2
    // + 8 = 10 items.
    ASSERT_EQ(polygon.arr->length, 2 + 8);
    EXPECT_EQ(polygon.arr->items[0].real, 4);
    EXPECT_EQ(Text(polygon.arr->items[1]), "box");
    // There is one polygon, so index 1 is past the end and gives the same two items as an instance
    // without a skeleton.
    const RValue none = Call("skeleton_get_bounds", {Num(1)}, i);
    ASSERT_EQ(none.arr->length, 2);
    EXPECT_EQ(none.arr->items[0].real, 0);
    EXPECT_EQ(Text(none.arr->items[1]), "");
    delete i;
}

}  // namespace
