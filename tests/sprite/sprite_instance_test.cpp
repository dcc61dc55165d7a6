// A sprite packed from a PNG strip by korvelt-pack and loaded by the chunk
// walk: an instance that shows it reports its frames and animates through
// the frame loop's animation step.
#include <filesystem>
#include <fstream>
#include <random>

#include "core/timing.h"
#include "game/instance.h"
#include "game/sprite_animation.h"
#include "image_encoders.h"
#include "pack_manifest.h"
#include "sprite/sprite_support.h"

namespace {

namespace fs = std::filesystem;

class PackedSpriteTest : public SpriteFileTest {
protected:
    // The base class is set up first and torn down last, so the folder lives entirely inside its
    // lifetime. Two random numbers in the folder's name keep test processes that run at the same
    // time out of each other's files.
    void SetUp() override
    {
        SpriteFileTest::SetUp();
        std::random_device rd;
        folder_ = fs::temp_directory_path() / ("kv_sprite_test_" + std::to_string(rd()) + std::to_string(rd()));
        fs::create_directories(folder_);
    }
    void TearDown() override
    {
        fs::remove_all(folder_);
        SpriteFileTest::TearDown();
    }
    // A strip of `frames` 3 x 2 frames, every pixel opaque.
    void WriteStrip(const std::string& name, int frames)
    {
        kvtool::PngImageSpec spec;
        spec.width = 3 * frames;
        spec.height = 2;
        // Four bytes for each pixel, all 0xFF, make the strip opaque white; the frames differ only
        // by position.
        spec.rows.assign(size_t(spec.width) * 2 * 4, 0xFF);
        std::vector<uint8_t> png;
        ASSERT_TRUE(kvtool::EncodePng(spec, &png));
        // The stream is a temporary, closed at the end of this statement, so the PNG is complete
        // on disk before Pack reads it.
        std::ofstream(folder_ / name, std::ios::binary)
            .write(reinterpret_cast<const char*>(png.data()), std::streamsize(png.size()));
    }
    void Pack(const std::string& manifest)
    {
        // File names in the manifest are looked up in folder_, so WriteStrip has to run before
        // this. The packed bytes then go through the same load and chunk walk as a data file, and
        // sprites can be found by name only after that.
        kvtool::DataFileWriter w;
        std::string error;
        ASSERT_TRUE(kvtool::LoadPackManifest(manifest, folder_.string(), &w, &error)) << error;
        Load(Build(w));
        std::string out, err;
        ASSERT_TRUE(ScanAndWalk(&out, &err)) << out << err;
    }
    fs::path folder_;
};

TEST_F(PackedSpriteTest, InstanceOfAFourFrameSpriteReportsFourImagesAndAnimates)
{
    WriteStrip("walk.png", 4);
    Pack(R"({ "header": { "name": "g", "version2": true },
              "sprites": [ { "name": "spr_walk", "file": "walk.png", "frames": 4, "speed": 1, "speedType": "frames" } ] })");
    const int32_t sprite = Sprite_Find("spr_walk");
    // The manifest's only sprite takes index 0, which the frames-per-second test below relies on
    // without a lookup.
    ASSERT_EQ(sprite, 0);
    auto* i = new CInstance(10.0f, 20.0f, 100001, -1, false);
    i->Instance_SetSpriteIndex(sprite);
    EXPECT_EQ(i->Instance_GetImageNumber(), 4);
    i->i_imagespeed = 1.0f;
    // At one frame for each step the index reaches 4 on the fourth step and wraps to 0, then goes
    // on to 1.
    const float expected[] = {1.0f, 2.0f, 3.0f, 0.0f, 1.0f};
    for (float e : expected) {
        UpdateSpriteAnimation(i);
        EXPECT_FLOAT_EQ(i->i_imageindex, e);
    }
    delete i;
}

// The first keyframe starts at 3 and not at 0, which tells a head moved to the start of frame
// zero's key from one that was merely cleared.
TEST_F(PackedSpriteTest, ASpriteWhoseFramesASequenceTimesRestartsAtTheHeadOfFrameZero)
{
    WriteStrip("walk.png", 2);
    Pack(R"({ "header": { "name": "g", "version2": true },
              "sprites": [
                { "name": "spr_timed", "file": "walk.png", "frames": 2,
                  "sequence": { "name": "timed", "length": 7, "tracks": [ { "model": "SpriteFramesTrack",
                    "keyframes": [ { "frame": 3, "length": 2, "keys": [ { "ints": [0] } ] },
                                   { "frame": 5, "length": 2, "keys": [ { "ints": [1] } ] } ] } ] } },
                { "name": "spr_plain", "file": "walk.png", "frames": 2 } ] })");
    auto* i = new CInstance(10.0f, 20.0f, 100001, -1, false);
    // 7 and 99 are values that no reset here produces, so a field left untouched is told from one
    // that was set.
    i->i_imageindex = 7.0f;
    i->sequenceHead = 99.0f;
    i->Instance_SetSpriteIndex(Sprite_Find("spr_timed"));
    EXPECT_FLOAT_EQ(i->i_imageindex, 0.0f);
    EXPECT_FLOAT_EQ(i->sequenceHead, 3.0f);  // the first keyframe's time
    // Both fields are spoiled again, since the first switch left them at 0 and 3. The plain sprite
    // must reset the image index but leave the head alone.
    i->i_imageindex = 7.0f;
    i->sequenceHead = 99.0f;
    i->Instance_SetSpriteIndex(Sprite_Find("spr_plain"));
    EXPECT_FLOAT_EQ(i->i_imageindex, 0.0f);
    EXPECT_FLOAT_EQ(i->sequenceHead, 99.0f);  // no sequence times its frames
    delete i;
}

TEST_F(PackedSpriteTest, FramesPerSecondSpeedIsDividedByTheGameSpeed)
{
    WriteStrip("walk.png", 4);
    Pack(R"({ "header": { "name": "g", "version2": true },
              "sprites": [ { "name": "spr_walk", "file": "walk.png", "frames": 4, "speed": 30, "speedType": "fps" } ] })");
    // The step divides by this global rate: 30 / 60 * image speed 1 = 0.5 of a frame. It is set
    // back to 0 at the end so that 60 does not carry over into later tests.
    GameFrameTimer.SetFps(60.0);
    auto* i = new CInstance(10.0f, 20.0f, 100001, -1, false);
    i->Instance_SetSpriteIndex(0);
    i->i_imagespeed = 1.0f;
    UpdateSpriteAnimation(i);
    EXPECT_FLOAT_EQ(i->i_imageindex, 0.5f);  // 30 frames a second at 60 game frames a second
    delete i;
    GameFrameTimer.SetFps(0.0);
}

}  // namespace
