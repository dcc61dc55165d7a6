// Per-frame layer motion and element animation on a room read from a written
// file (sprites, a tileset and the room's layers), at an injected frame rate.
#include "game/data_file_support.h"

#include <cmath>
#include <memory>
#include <vector>

#include "backgrounds_chunk_writer.h"
#include "core/object_table.h"
#include "core/timing.h"
#include "game/instance.h"
#include "layers_chunk_writer.h"
#include "room/layer_motion.h"
#include "room/layer_operations.h"
#include "room/layer_pools.h"
#include "room/room.h"
#include "room/room_table.h"
#include "rooms_chunk_writer.h"
#include "sequence/sprite_sequence.h"
#include "sprite/background_table.h"
#include "sprite/sprite_animation_frames.h"
#include "sprite/sprite_table.h"
#include "sprites_chunk_writer.h"
#include "vm/code.h"

namespace {

using kvtool::LayerSpec;

// Writes a small data file with one four-frame sprite, one tileset and one room, loads it, and
// steps a running copy of the room with UpdateRoomLayers to see how far layers and elements move.
// The spec builders supply the layers, LoadRoom turns them into a loaded room, and the tests read
// the elements back through First. Element speeds depend on the frame timer, so the tests that
// step a room inject 60 frames per second after loading it. The tables, the timer and the sequence
// services are global, and TearDown clears them between tests.
constexpr int32_t kFourFrames = 0;  // sprite 0: four frames
constexpr int32_t kTileset = 0;     // background 0: a tileset of 4 frames per tile

// Declared ahead because LoadStepSprite, inside the fixture, uses it before its definition.
LayerSpec SpriteLayer(float imageIndex, float speed, int32_t speedType);

// Keeps two sets of layers: those of the room table, read from the file, and those of `running`,
// which the tests step and change. They are freed separately.
class LayerMotionTest : public DataFileTest {
protected:
    // The definitions' layers have to go before Room_Free, since Room_Data is how they are
    // reached. The base class tears down last.
    void TearDown() override
    {
        FreeRoomLayers(&running);
        for (int32_t i = 0; i < Room_Count(); ++i) FreeRoomLayers(Room_Data(i));
        Room_Free();
        Background_Free();
        Sprite_Free();
        CodeMain_Shutdown();
        SetLastInstanceId(0);
        // The injected frame rate and the lambdas a test puts in the service table would otherwise
        // carry over into the next test.
        GameFrameTimer.SetFps(0.0);
        LayerSequenceServices_Reset();
        DataFileTest::TearDown();
    }
    // One room whose layers are given; a running copy of it in `running`.
    void LoadRoom(std::vector<LayerSpec> layers, int64_t frameTime = 100000, int32_t framesPerTile = 4)
    {
        kvtool::DataFileWriter w;
        // Four pages, so that each of the sprite's frame indices 0 to 3 names a page that exists.
        // The tileset uses page 0 again.
        for (int i = 0; i < 4; ++i) w.AddTexturePage(kvtool::MakeTexturePage(0, 0, 4, 4, 0, 0, 4, 4, 4, 4, 0));
        kvtool::SpriteSpec s;
        s.name = "spr_four";
        s.width = s.height = 4;
        s.frames = {0, 1, 2, 3};
        kvtool::SetSpritesChunk(w, {s});
        kvtool::BackgroundSpec t;
        t.name = "ts";
        t.page = 0;
        t.tileCount = 2;
        t.framesPerTile = framesPerTile;
        t.frameTime = frameTime;
        // Two tiles times the frames per tile: 8 entries for 4 frames. The clamp gives an empty
        // list for a count of -1, which would turn into a huge size_t otherwise.
        t.tileIds.assign(size_t(2 * std::max(framesPerTile, 0)), 1);
        kvtool::SetBackgroundsChunk(w, {t});
        kvtool::RoomSpec r;
        r.name = "rm";
        r.layerFormat = 2;
        kvtool::AddRoomsChunk(w, {r}, kvtool::LayerRecordsEmitter({std::move(layers)}));
        Load(Build(w));
        std::string out, err;
        // The ASSERT macros return from the function they stand in, so this helper has to return
        // void.
        ASSERT_TRUE(ScanAndWalk(&out, &err)) << out << err;
        // UpdateRoomLayers moves nothing while this flag is clear, so a room loaded without it
        // could not show any motion.
        ASSERT_TRUE(GameVersion2Flag);
        BuildRoomLayers(&running, Room_Data(0));
    }
    // One layer of one sprite element stepping a frame a frame, at 60 fps.
    SpriteElement* LoadStepSprite()
    {
        // Speed type 1 counts per game frame, so a speed of 1 adds one whole frame an update,
        // whatever the frame rate.
        LoadRoom({SpriteLayer(0.0f, 1.0f, 1)});
        GameFrameTimer.SetFps(60.0);
        return static_cast<SpriteElement*>(First());
    }
    // An element of the pool holding the instance, and its return.
    static InstanceElement* ElementOf(CInstance* instance)
    {
        // The element is not linked to a layer yet, and the instance stays the caller's. GiveBack
        // is the matching release.
        auto* e = ElementPool_Take<InstanceElement>();
        e->instance = instance;
        return e;
    }
    // Unlinks before returning the element, so that the layer's list never holds an element of the
    // pool's free stock. The instance pointer is cleared because the test still owns the instance.
    static void GiveBack(RoomLayer* layer, InstanceElement* e)
    {
        layer->elements.Unlink(e);
        e->instance = nullptr;
        ElementPool_GiveElement(e);
    }
    // The layer index must be in range, as the walk does not test for the end of the list. An
    // existing layer without elements gives null. Callers cast the result to the element type of
    // the layer they asked for.
    LayerElement* First(int layer = 0)
    {
        RoomLayer* l = running.layers.head;
        for (int i = 0; i < layer; ++i) l = l->next;
        return l->elements.head;
    }
    CRoom running;
};

// The one background element is described inside the layer spec itself, not in a list as sprites
// are. Speed type 0 means frames per second, 1 means frames per game frame.
LayerSpec BackgroundLayer(float imageIndex, float speed, int32_t speedType)
{
    LayerSpec l;
    l.id = 10;
    l.type = 1;
    l.background.spriteIndex = kFourFrames;
    l.background.imageIndex = imageIndex;
    l.background.imageSpeed = speed;
    l.background.speedType = speedType;
    return l;
}

// Takes its arguments in the order BackgroundLayer does, so that a FrameCase can feed either.
LayerSpec SpriteLayer(float imageIndex, float speed, int32_t speedType)
{
    LayerSpec l;
    l.id = 20;
    l.type = 3;
    kvtool::LayerSpriteSpec s;
    s.name = "el";
    s.spriteIndex = kFourFrames;
    s.imageIndex = imageIndex;
    s.imageSpeed = speed;
    s.speedType = speedType;
    l.sprites = {s};
    return l;
}

LayerSpec TilemapLayer()
{
    LayerSpec l;
    l.id = 30;
    l.type = 4;
    l.tilesetIndex = kTileset;
    l.width = 2;
    l.height = 1;
    // One word per cell, width x height = 2 of them.
    l.cells = {1, 2};
    return l;
}

struct FrameCase {
    const char* label;
    bool sprite;  // a sprite element, else a background element
    // Start is an image index in frames; speed is in the unit that speedType selects.
    float start, speed;
    int32_t speedType;
    float after;  // after one step at 60 frames per second
};

class LayerFrameTest : public LayerMotionTest, public testing::WithParamInterface<FrameCase> {};

TEST_P(LayerFrameTest, ElementsAdvanceAndWrapOnce)
{
    const FrameCase& c = GetParam();
    LoadRoom({c.sprite ? SpriteLayer(c.start, c.speed, c.speedType) : BackgroundLayer(c.start, c.speed, c.speedType)});
    GameFrameTimer.SetFps(60.0);
    UpdateRoomLayers(&running);
    LayerElement* e = First();
    ASSERT_NE(e, nullptr);
    // A sprite element holds its image index itself, while a background element holds it in a
    // separate data block.
    const float index = c.sprite ? static_cast<SpriteElement*>(e)->imageIndex
                                 : static_cast<BackgroundElement*>(e)->data->imageIndex;
    EXPECT_FLOAT_EQ(index, c.after);
}

// Wrapping adds or subtracts the frame count of 4 and keeps the fraction: 3.5 + 1 = 4.5 becomes
// 0.5, and 0.2 - 1 = -0.8 becomes 3.2. A per-second speed is divided by the frame rate: 1 + 30 /
// 60 = 1.5.
INSTANTIATE_TEST_SUITE_P(
    Steps, LayerFrameTest,
    testing::Values(FrameCase{"BackgroundTwoPerSecond", false, 0.0f, 2.0f, 0, 2.0f / 60.0f},
                    FrameCase{"BackgroundTwoPerFrame", false, 0.0f, 2.0f, 1, 2.0f},
                    FrameCase{"BackgroundWrapsAtTheFrameCount", false, 3.5f, 1.0f, 1, 0.5f},
                    FrameCase{"SpriteWrapsForward", true, 3.5f, 1.0f, 1, 0.5f},
                    FrameCase{"SpriteWrapsBackward", true, 0.2f, -1.0f, 1, 3.2f},
                    FrameCase{"SpritePerSecond", true, 1.0f, 30.0f, 0, 1.5f}),
    [](const testing::TestParamInfo<FrameCase>& info) { return std::string(info.param.label); });

TEST_F(LayerMotionTest, TilemapAdvancesBySixthsAtTenFramesPerSecond)
{
    // The default frame time of 100000 is in microseconds, a tenth of a second per tile frame, so
    // one update at 60 fps adds 10 / 60 of a frame.
    LoadRoom({TilemapLayer()});
    GameFrameTimer.SetFps(60.0);
    auto* t = static_cast<TilemapElement*>(First());
    UpdateRoomLayers(&running);
    EXPECT_NEAR(t->frame, 1.0f / 6.0f, 1e-6f);
    // Makes 25 updates in all. Rounding adds up over that many additions, hence the wider
    // tolerance of the last check.
    for (int i = 0; i < 24; ++i) UpdateRoomLayers(&running);
    // 25 sixths wrap at 4 frames: 1/6.
    EXPECT_NEAR(t->frame, 1.0f / 6.0f, 1e-4f);
}

TEST_F(LayerMotionTest, TilesetWithoutFrameTimeOrFramesStaysOnFrameZero)
{
    const struct {
        int64_t frameTime;
        int32_t framesPerTile;
    } cases[] = {{0, 4}, {-5, 4}, {100000, 0}, {100000, -1}};
    for (const auto& c : cases) {
        LoadRoom({TilemapLayer()}, c.frameTime, c.framesPerTile);
        GameFrameTimer.SetFps(60.0);
        auto* t = static_cast<TilemapElement*>(First());
        // Starts away from zero, so that the check tells a reset to frame 0 from a frame that was
        // merely left alone.
        t->frame = 2.5f;
        UpdateRoomLayers(&running);
        EXPECT_EQ(t->frame, 0.0f) << c.frameTime << " " << c.framesPerTile;
        // Dividing or wrapping by a zero count could yield NaN, which would then stay in the
        // element for good.
        EXPECT_FALSE(std::isnan(t->frame));
        // Each pass loads another file, so the room's layers, the room table and the code are
        // released first, in the order TearDown uses.
        FreeRoomLayers(&running);
        for (int32_t i = 0; i < Room_Count(); ++i) FreeRoomLayers(Room_Data(i));
        Room_Free();
        CodeMain_Shutdown();
    }
}

TEST_F(LayerMotionTest, LayersMoveBySpeedWhileInvisibleAndNotInVersionOneGames)
{
    LayerSpec l = TilemapLayer();
    // Visibility must not matter: x goes 10, 11.5, 13 and y drops by 2 in the first update.
    l.visible = 0;
    l.x = 10.0f;
    l.hspeed = 1.5f;
    l.vspeed = -2.0f;
    LoadRoom({l});
    GameFrameTimer.SetFps(60.0);
    RoomLayer* layer = running.layers.head;
    UpdateRoomLayers(&running);
    EXPECT_FLOAT_EQ(layer->x, 11.5f);
    EXPECT_FLOAT_EQ(layer->y, -2.0f);
    UpdateRoomLayers(&running);
    EXPECT_FLOAT_EQ(layer->x, 13.0f);

    // With the flag clear, both the layer position and the tile frame must stand still.
    GameVersion2Flag = false;
    const float frame = static_cast<TilemapElement*>(First())->frame;
    UpdateRoomLayers(&running);
    EXPECT_FLOAT_EQ(layer->x, 13.0f);
    EXPECT_EQ(static_cast<TilemapElement*>(First())->frame, frame);
    // The flag is still clear here; a null room has to be accepted in that state.
    UpdateRoomLayers(nullptr);
}

TEST_F(LayerMotionTest, WalkOfALayerStopsAtItsFirstDeactivatedInstance)
{
    SpriteElement* sprite = LoadStepSprite();
    RoomLayer* layer = running.layers.head;
    auto awake = std::make_unique<CInstance>(0.0f, 0.0f, 100001, -1, false);
    auto sleeping = std::make_unique<CInstance>(0.0f, 0.0f, 100002, -1, false);
    sleeping->flags |= kInstDeactivated;
    InstanceElement* active = ElementOf(awake.get());
    InstanceElement* asleep = ElementOf(sleeping.get());
    // Inserting after null puts the element at the head, so the list is active, sprite.
    layer->elements.InsertAfter(nullptr, active);  // before the sprite: the walk goes on
    UpdateRoomLayers(&running);
    EXPECT_FLOAT_EQ(sprite->imageIndex, 1.0f);
    // The list becomes active, asleep, sprite, and the index stays at the 1.0 of the first update.
    layer->elements.InsertAfter(active, asleep);  // now the walk ends before the sprite
    UpdateRoomLayers(&running);
    EXPECT_FLOAT_EQ(sprite->imageIndex, 1.0f);
    // The elements leave the layer while their instances still exist: the unique_ptrs end with
    // this scope, before TearDown frees the layer.
    for (InstanceElement* e : {active, asleep}) GiveBack(layer, e);
}

// A layer left with no animating element is passed over; a sprite element
// put back on it animates again from the next frame.
TEST_F(LayerMotionTest, SpriteElementAddedToALayerOfInstancesAnimates)
{
    SpriteElement* sprite = LoadStepSprite();
    RoomLayer* layer = running.layers.head;
    auto awake = std::make_unique<CInstance>(0.0f, 0.0f, 100001, -1, false);
    InstanceElement* element = ElementOf(awake.get());
    // Unlinking does not free the sprite element, so the test can hold on to it and link it again.
    layer->elements.Unlink(sprite);
    layer->elements.PushFront(element);
    UpdateRoomLayers(&running);
    EXPECT_FLOAT_EQ(sprite->imageIndex, 0.0f);
    // The insertion has to raise the list's count of animating elements again. A count left at
    // zero would make the update skip the layer and the index would stay 0.
    layer->elements.InsertAfter(element, sprite);
    UpdateRoomLayers(&running);
    EXPECT_FLOAT_EQ(sprite->imageIndex, 1.0f);
    GiveBack(layer, element);
}

TEST_F(LayerMotionTest, AnimationFrameCountsOfSprites)
{
    LoadRoom({});
    // Sprite 0 is the only one loaded, so index 1 is just past the end of the table. Both it and a
    // negative index count as 0 frames.
    EXPECT_EQ(Sprite_GetAnimationFrameCount(kFourFrames), 4);
    EXPECT_EQ(Sprite_GetAnimationFrameCount(1), 0);
    EXPECT_EQ(Sprite_GetAnimationFrameCount(-1), 0);
}

// The sequence calls of a sprite element whose sprite embeds a sequence.
std::vector<std::string> g_calls;

TEST_F(LayerMotionTest, SpriteElementWithASequenceMovesItsHeadThroughTheServices)
{
    LoadRoom({SpriteLayer(0.0f, 2.0f, 0)});
    GameFrameTimer.SetFps(60.0);
    g_calls.clear();
    // The lambdas capture nothing and so write to a log at namespace scope. Returning true tells
    // the update that this sprite embeds a sequence, here one of 30 frames per second.
    g_LayerSequenceServices.embedded = [](int32_t sprite, SpriteSequenceInfo* out) {
        g_calls.push_back("embedded " + std::to_string(sprite));
        out->playbackSpeed = 30.0f;
        out->speedType = 0;
        out->spriteFramesTrack = true;
        return true;
    };
    // Receives the head already advanced, together with the step that moved it.
    g_LayerSequenceServices.wrapHead = [](int32_t, float* head, float step, float* direction) {
        g_calls.push_back("wrap " + std::to_string(*head) + " " + std::to_string(step));
        *direction = -*direction;  // a reflecting sequence
        return false;
    };
    // Returns 3, which differs from the head's 2, so the image index can be seen to come from this
    // call.
    g_LayerSequenceServices.frameAtHead = [](int32_t, float head) {
        g_calls.push_back("frame " + std::to_string(head));
        return 3.0f;
    };
    g_LayerSequenceServices.queueEventKeys = [](int32_t element, int32_t, float rate, float speed, float imageSpeed,
                                                float direction, float from, float to) {
        g_calls.push_back("queue " + std::to_string(element) + " " + std::to_string(rate) + " " +
                          std::to_string(speed) + " " + std::to_string(imageSpeed) + " " + std::to_string(direction) +
                          " " + std::to_string(from) + " " + std::to_string(to));
    };
    auto* e = static_cast<SpriteElement*>(First());
    e->sequenceHead = 1.0f;
    UpdateRoomLayers(&running);
    // Head 1 + 30 / 60 x direction 1 x image speed 2 = 2.
    const std::string id = std::to_string(e->id);
    // The queue gets the direction the reflection left.
    const std::string queued = "queue " + id + " 60.000000 30.000000 2.000000 -1.000000 1.000000 2.000000";
    // The order matters: the head is wrapped before the frame is looked up at it, and the events
    // of the span from 1 to 2 are queued last. std::to_string prints six decimals.
    EXPECT_EQ(g_calls,
              (std::vector<std::string>{"embedded 0", "wrap 2.000000 1.000000", "frame 2.000000", queued}));
    EXPECT_FLOAT_EQ(e->sequenceHead, 2.0f);
    EXPECT_FLOAT_EQ(e->sequenceDirection, -1.0f);
    EXPECT_FLOAT_EQ(e->imageIndex, 3.0f);
}

}  // namespace
