// Sprites added while the game runs, from files written into a throw-away
// game folder and save area, from web addresses through the asynchronous
// queue, and the table operations (new, duplicate, assign, delete, replace).
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

#include "core/file_system.h"
#include "core/memory_manager.h"
#include "data/ds_map.h"
#include "data/ds_pools.h"
#include "data/file_sandbox.h"
#include "data/http_request.h"
#include "game/async_queue.h"
#include "gfx/bitmap32.h"
#include "gfx/png_writer.h"
#include "gfx/texture_table.h"
#include "objmodel/services.h"
#include "skeleton_fixture.h"
#include "sprite/skeleton.h"
#include "sprite/skeleton_sprite.h"
#include "sprite/sprite.h"
#include "sprite/sprite_table.h"
#include "sprite/sprite_table_ops.h"
#include "support/file_bytes.h"
#include "support/gpu_harness.h"
#include "support/http_test_server.h"
#include "support/raised_message.h"
#include "support/recording_console.h"
#include "support/temp_game_folders.h"
#include "vector_block_writer.h"
#include "vm/string_values.h"

namespace {

using testsupport::WriteFileBytes;

// Gives each test empty game and save folders, the recording graphics device and a fresh sprite
// table. A test writes files with PutInGame or PutInSave, adds them by name, then inspects the
// slot through Sprite_Lookup. Indexes such as 0 or 1 in the tests hold because the table starts
// empty.
class SpriteTableOpsTest : public testing::Test {
protected:
    void SetUp() override
    {
        // A fatal failure inside Enter only leaves Enter itself; the wrapper also stops SetUp, so
        // no test runs with unset paths.
        ASSERT_NO_FATAL_FAILURE(folders_.Enter("korvelt_sprites_"));
        root_ = folders_.root;
        game_ = folders_.game;
        save_ = folders_.save;
        // Copied before the install call overwrites the global, because TearDown puts this copy
        // back.
        savedServices_ = g_ObjectModelServices;
        ObjectModel_InstallServices();
        testsupport::UseRecordingDevice();
        Sprite_Init();
    }
    void TearDown() override
    {
        // Runs from the users down to what they use: requests that may still name a sprite, then
        // sprites, then textures. The folders go last.
        AsyncRequests_FreeAll();
        Sprite_Free();
        Texture_FreeAll();
        g_ObjectModelServices = savedServices_;
        folders_.Leave();
    }
    // The bytes of an opaque PNG of width x height (made in the save area).
    std::string Png(int32_t width, int32_t height, uint8_t red = 200)
    {
        // Every byte starts at 255, so only red has to be written per pixel. With red 0 each pixel
        // is (0, 255, 255), still opaque.
        std::vector<uint8_t> rgba(size_t(width) * size_t(height) * 4, 255);
        for (size_t i = 0; i < rgba.size(); i += 4) rgba[i] = red;
        // The bare name lands in the save area, which is why the next line reads it back from
        // there. The check is an EXPECT because an ASSERT cannot be used in a function that
        // returns a value.
        EXPECT_TRUE(write_png_file("scratch.png", rgba.data(), width, height));
        return testsupport::ReadFileBytes(save_ + "/scratch.png");
    }
    void PutInGame(const std::string& name, const std::string& bytes) { WriteFileBytes(game_ + "/" + name, bytes); }
    void PutInSave(const std::string& name, const std::string& bytes) { WriteFileBytes(save_ + "/" + name, bytes); }
    // Reads a number from a result map. A missing map, a missing key and a value that is not a
    // real all give -12345, which no test expects, so each shows up as a failed comparison.
    static double MapReal(int32_t map, const char* key)
    {
        RValue k{};
        k.kind = VALUE_UNDEFINED;
        CreateStringValue(&k, key);
        const DsMapEntry* e = DsMap_Get(map) ? DsMap_Get(map)->Find(k) : nullptr;
        // The key string is needed only for the search. The entry belongs to the map, so it can
        // still be read after this release.
        ReleaseValue(&k);
        return e && e->value.Kind() == VALUE_REAL ? e->value.real : -12345;
    }
    // Returns the new index, or -1 on failure. The flags and origin are fixed here, so tests vary
    // only the file and the frame count.
    int32_t Add(const std::string& name, int32_t frames = 1)
    {
        return Sprite_Add(name.c_str(), frames, false, false, false, true, 0, 0);
    }

    // Copies of the paths in folders_, which is private to the fixture. The root lies above the
    // game folder, so a test can place a file outside the game folder.
    std::string root_, game_, save_;
    ObjectModelServices savedServices_;

private:
    testsupport::TempGameFolders folders_;
};

TEST_F(SpriteTableOpsTest, MissingBadAndOutsideFilesLeaveTheTableAsItWas)
{
    PutInGame("bad.png", "not an image at all");
    // A JPEG signature, a header segment, then a table segment cut short.
    static const char kBrokenJpeg[] = "\xFF\xD8\xFF\xE0\x00\x10JFIF\x00\x01\x01\x00\x00\x01\x00\x01\x00\x00"
                                      "\xFF\xDB\x00\x02";
    // The explicit length keeps the zero bytes inside the data. Built from the pointer alone, the
    // string would end at the first zero, after four bytes. The -1 drops the terminator.
    PutInGame("broken.jpg", std::string(kBrokenJpeg, sizeof kBrokenJpeg - 1));
    // A valid PNG that really exists, so its refusal below can only come from where it lies.
    WriteFileBytes(root_ + "/outside/far.png", Png(4, 4));
    testsupport::RecordingConsole console;
    testsupport::ConsoleCapture capture(DebugConsole, console);
    for (const char* name : {"missing.png", "bad.png", "broken.jpg", "../outside/far.png"}) {
        // An empty message means nothing was raised: a file that cannot be loaded is reported by
        // the -1 alone.
        EXPECT_EQ(testsupport::RaisedMessage([&] { EXPECT_EQ(Add(name), -1) << name; }), "") << name;
        EXPECT_EQ(Sprite_Count(), 0) << name;
    }
    EXPECT_EQ(Sprite_Find("__newsprite0"), -1);
    EXPECT_EQ(Sprite_Add(nullptr, 1, false, false, false, true, 0, 0), -1);
}

TEST_F(SpriteTableOpsTest, AStripBecomesEqualFramesAndTheSaveAreaComesFirst)
{
    PutInGame("strip.png", Png(100, 10));
    // The width is divided as integers: 100 / 3 = 33, so three frames cover 99 columns.
    const int32_t index = Add("strip.png", 3);
    ASSERT_EQ(index, 0);
    const CSprite* s = Sprite_Lookup(index);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->frameCount, 3);
    EXPECT_EQ(s->width, 33);  // the last column is dropped
    EXPECT_EQ(s->height, 10);
    EXPECT_EQ(s->index, 0);
    EXPECT_STREQ(s->name, "__newsprite0");
    EXPECT_EQ(Sprite_Find("__newsprite0"), 0);
    EXPECT_TRUE(s->preload);

    // A frame count of 0 is one frame of the whole image.
    const CSprite* whole = Sprite_Lookup(Add("strip.png", 0));
    ASSERT_NE(whole, nullptr);
    EXPECT_EQ(whole->frameCount, 1);
    EXPECT_EQ(whole->width, 100);

    // Now both folders hold the name. A width of 7 instead of 100 shows which file was read.
    PutInSave("strip.png", Png(7, 5));
    const CSprite* saved = Sprite_Lookup(Add("strip.png", 1));
    ASSERT_NE(saved, nullptr);
    EXPECT_EQ(saved->width, 7);
}

TEST_F(SpriteTableOpsTest, VectorAndSkeletonFileNamesChooseTheirLoaders)
{
    const std::string png = Png(8, 8);
    PutInGame("image.QVS", png);
    // Kept so that the failed add can be shown to leave no empty slot behind.
    const int32_t count = Sprite_Count();
    EXPECT_EQ(Add("image.QVS"), -1);  // an image is not a vector block
    EXPECT_EQ(Sprite_Count(), count);
    kvtool::VectorBlockSpec block;
    block.frames.resize(3);
    // Bounds count twentieths of a pixel: 400 / 20 = 20 wide and 200 / 20 = 10 high.
    block.bounds[1] = 400;  // 20 x 10 pixels
    block.bounds[3] = 200;
    const std::vector<uint8_t> bytes = kvtool::BuildVectorBlock(block);
    PutInGame("shape.QVS", std::string(bytes.begin(), bytes.end()));
    const CSprite* shape = Sprite_Lookup(Add("shape.QVS"));
    ASSERT_NE(shape, nullptr);
    EXPECT_EQ(shape->kind, SPRITE_KIND_VECTOR);
    EXPECT_EQ(shape->frameCount, 3);
    EXPECT_EQ(shape->width, 20);
    EXPECT_EQ(shape->height, 10);
    // PNG bytes under a skeleton's file name. Unlike the vector case above, a failure here is
    // followed by a second attempt.
    PutInGame("hero.json", png);
    const int32_t index = Add("hero.json");
    // Shows that the skeleton loader was asked first and that the image was not simply recognised
    // by its content.
    EXPECT_STREQ(Skeleton_LastFileAsked(), "hero.json");
    ASSERT_GE(index, 0);  // no skeleton loads, so the file is tried as an image
    EXPECT_EQ(Sprite_Lookup(index)->kind, SPRITE_KIND_BITMAP);
}

TEST_F(SpriteTableOpsTest, AJsonFileWithItsAtlasAndPageMakesASkeletonSprite)
{
    std::string atlas = kSkeletonAtlas;
    // The atlas text names its own page, so the name must match the PNG written below. The 8 is
    // the length of "page.png".
    atlas.replace(atlas.find("page.png"), 8, "knight.png");
    std::filesystem::create_directories(game_ + "/art");
    PutInGame("art/knight.atlas", atlas);
    PutInGame("art/knight.json", kSkeletonJson);
    PutInGame("art/knight.png", Png(64, 32));
    testsupport::RecordingConsole console;
    testsupport::ConsoleCapture capture(DebugConsole, console);
    // Only the JSON file is named; the atlas and the page have to be found beside it in the same
    // folder.
    const int32_t index = Add("art/knight.json");
    ASSERT_GE(index, 0);
    const CSprite* s = Sprite_Lookup(index);
    EXPECT_EQ(s->kind, SPRITE_KIND_SKELETON);
    ASSERT_NE(s->skeleton, nullptr);
    EXPECT_TRUE(s->skeleton->IsValid());
    EXPECT_EQ(s->skeleton->atlas->pages[0]->width, 64);    // from the PNG
    EXPECT_GE(s->skeleton->GetAtlasPageTexture(0), 0);
    // Searched for within the text rather than compared whole, so other console lines do not
    // matter.
    EXPECT_NE(console.text.find("First region name: body, x: 0, y: 0\n"), std::string::npos) << console.text;
    EXPECT_NE(console.text.find("First page name: knight.png, size: 64, 32\n"), std::string::npos);
    EXPECT_NE(console.text.find("Default skin name: default\n"), std::string::npos);
}

// A loopback port with nothing listening: the download fails without
// leaving the machine.
std::string RefusedUrl(const char* file)
{
    // Keeps a proxy set in the environment from answering for the loopback address, which would
    // change how the download fails.
    setenv("no_proxy", "127.0.0.1,localhost", 1);
    return "http://127.0.0.1:" + std::to_string(httptest::Server::ClosedPort()) + "/" + file;
}

TEST_F(SpriteTableOpsTest, AWebAddressGivesAnEmptySpriteAtOnceAndAFailedEventLater)
{
    const std::string url = RefusedUrl("a.png");
    const int32_t index = Sprite_Add(url.c_str(), 2, false, false, false, true, 0, 0);
    // The slot and its name exist before any data arrives, with a frame count of 0 although two
    // frames were asked for.
    ASSERT_EQ(index, 0);
    EXPECT_EQ(Sprite_Lookup(index)->frameCount, 0);
    EXPECT_EQ(Sprite_Find("__newsprite0"), 0);
    // The request list is shared with the download code, so its head is read under the lock.
    HttpMutex_Lock();
    HTTP_REQ_CONTEXT* record = AsyncRequests_Head();
    HttpMutex_Unlock();
    ASSERT_NE(record, nullptr);
    const int32_t id = record->id;
    // The scheduler finishes the record once its worker has ended.
    for (int i = 0; i < 10000 && record->state.load() != ASYNC_STATE_FINISHED; ++i) {
        // Each pass lets the scheduler advance and then sleeps 1 ms, so a stuck download ends the
        // loop after about 10 seconds and fails the state check below.
        Http_Process();
        usleep(1000);
    }
    EXPECT_EQ(record->state.load(), ASYNC_STATE_FINISHED);
    EXPECT_EQ(record->url, url);
    int32_t map = -1;
    // Called by hand in place of the event dispatch. The callback creates the map and stores its
    // index; the test must destroy it.
    EXPECT_EQ(record->resultCallback(record, record->payload, &map), ASYNC_WEB_IMAGE_LOAD);
    EXPECT_EQ(MapReal(map, "status"), -1);
    EXPECT_EQ(MapReal(map, "id"), 0);
    EXPECT_EQ(record->id, id);
    EXPECT_EQ(Sprite_Lookup(index)->frameCount, 0);
    DsMapDestroyByIndex(map);
}

TEST_F(SpriteTableOpsTest, AFinishedDownloadFillsTheSprite)
{
    const std::string png = Png(30, 6);
    int32_t index = -1;
    // Reserves the slot and describes the load: origin (1, 2) and three frames, applied once the
    // data is decoded.
    SpriteLoadRequest* request = Sprite_CreateForAsync(&index, 1, 2, 3, kSpriteLoadPreload);
    ASSERT_EQ(index, 0);
    auto* record = new HTTP_REQ_CONTEXT("http://example.invalid/b.png", int32_t(png.size()), nullptr, nullptr,
                                        request, false);
    // Fits because the record was constructed with a buffer of png.size() bytes. Length and status
    // are then filled in by hand, as no download runs.
    std::memcpy(record->data, png.data(), png.size());
    record->length = int32_t(png.size());
    record->status = 200;
    int32_t map = -1;
    EXPECT_EQ(Sprite_AsyncLoaded(record, request, &map), ASYNC_WEB_IMAGE_LOAD);
    EXPECT_EQ(MapReal(map, "status"), 0);
    EXPECT_EQ(MapReal(map, "http_status"), 200);
    const CSprite* s = Sprite_Lookup(index);
    EXPECT_EQ(s->frameCount, 3);
    EXPECT_EQ(s->width, 10);
    EXPECT_EQ(s->xOrigin, 1);
    EXPECT_EQ(s->yOrigin, 2);
    DsMapDestroyByIndex(map);

    // Data that is no image: the line, and the sprite as it was.
    testsupport::RecordingConsole console;
    testsupport::ConsoleCapture capture(DebugConsole, console);
    // Overwrites the same number of bytes, so the record's length stays right and only the content
    // turns bad.
    std::memset(record->data, 'x', png.size());
    EXPECT_EQ(Sprite_AsyncLoaded(record, request, &map), ASYNC_WEB_IMAGE_LOAD);
    EXPECT_EQ(console.text, "Failed to decode data in Sprite_Add http://example.invalid/b.png\n");
    EXPECT_EQ(s->frameCount, 3);
    DsMapDestroyByIndex(map);
    // The record goes before the request because it holds the request as its payload. The test
    // made both and frees both.
    AsyncRequest_Discard(record);
    Sprite_AsyncRequestFree(request);
}

TEST_F(SpriteTableOpsTest, DeletedSlotsAreNeverReused)
{
    PutInGame("a.png", Png(4, 4));
    const int32_t a = Add("a.png");
    const int32_t b = Sprite_New();
    EXPECT_EQ(b, a + 1);
    EXPECT_TRUE(Sprite_Delete(a));
    // The slot is already empty the second time, and 99 lies past the end; both give false.
    EXPECT_FALSE(Sprite_Delete(a));
    EXPECT_FALSE(Sprite_Delete(99));
    EXPECT_EQ(Sprite_Find("__newsprite0"), -1);
    EXPECT_EQ(Sprite_Find("__newsprite1"), 1);
    EXPECT_EQ(Sprite_New(), 2);
    // Counts slots rather than live sprites, so the deleted one is included.
    EXPECT_EQ(Sprite_Count(), 3);
}

TEST_F(SpriteTableOpsTest, DuplicateAssignAndReplace)
{
    PutInGame("a.png", Png(6, 4));
    PutInGame("b.png", Png(9, 3));
    const int32_t a = Add("a.png");
    const int32_t copy = Sprite_Duplicate(a);
    ASSERT_EQ(copy, 1);
    const CSprite* c = Sprite_Lookup(copy);
    EXPECT_EQ(c->width, 6);
    // The copy has a frame image of its own, which the alpha operation in the last test depends
    // on.
    EXPECT_EQ(c->frameImages.size(), 1u);
    EXPECT_STREQ(c->name, "__newsprite1");
    EXPECT_EQ(Sprite_Duplicate(7), -1);

    const int32_t empty = Sprite_New();
    EXPECT_TRUE(Sprite_Assign(empty, a));
    EXPECT_EQ(Sprite_Lookup(empty)->width, 6);
    // Assigning copies the picture but leaves the target its own index.
    EXPECT_EQ(Sprite_Lookup(empty)->index, empty);
    EXPECT_FALSE(Sprite_Assign(empty, 42));
    EXPECT_FALSE(Sprite_Assign(-1, a));

    EXPECT_TRUE(Sprite_Replace(a, "b.png", 1, false, false, false, true, 0, 0));
    EXPECT_EQ(Sprite_Lookup(a)->width, 9);
    // A missing file, a web address and an index outside the table each give false.
    EXPECT_FALSE(Sprite_Replace(a, "nothing.png", 1, false, false, false, true, 0, 0));
    EXPECT_FALSE(Sprite_Replace(a, RefusedUrl("c.png").c_str(), 1, false, false, false, true, 0, 0));
    EXPECT_FALSE(Sprite_Replace(50, "b.png", 1, false, false, false, true, 0, 0));
}

TEST_F(SpriteTableOpsTest, AlphaFromAnotherSpriteNeedsFramesOfItsOwn)
{
    PutInGame("a.png", Png(4, 4));
    PutInGame("dark.png", Png(4, 4, 0));
    CSprite* a = Sprite_Lookup(Add("a.png"));
    const CSprite* dark = Sprite_Lookup(Add("dark.png"));
    // Grey level of (0, 255, 255) is 170.
    a->SetAlphaFromSprite(dark);
    // Alpha is the top byte of the pixel. It is the mean of the source's channels: (0 + 255 + 255)
    // / 3 = 170.
    EXPECT_EQ(a->frameImages[0]->GetPixels()[0] >> 24, 170u);

    // Has a page entry but no frame image, as a sprite that was never duplicated. It is tried as
    // destination and then as source.
    TPageEntry entry = {};
    CSprite asset;
    asset.frames.push_back(&entry);
    asset.frameCount = 1;
    EXPECT_EQ(testsupport::RaisedMessage([&] { asset.SetAlphaFromSprite(dark); }),
              "sprite_set_alpha_from_sprite() requires the destination sprite to have been duplicated");
    EXPECT_EQ(testsupport::RaisedMessage([&] { a->SetAlphaFromSprite(&asset); }),
              "sprite_set_alpha_from_sprite() requires the source sprite to have been duplicated");
    // The list points at an entry on this test's stack, so it is emptied before the sprite is
    // destroyed.
    asset.frames.clear();
}

}  // namespace
