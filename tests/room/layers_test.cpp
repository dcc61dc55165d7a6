// The layer model: id allocation, the pools, the room maps' hash, lookups,
// tilemap resizing and what a layer frees when it goes back to its pool.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "game/data_file.h"
#include "room/int_key_hash.h"
#include "room/layer_operations.h"
#include "room/layer_pools.h"
#include "room/room.h"
#include "room/tilemap.h"

namespace {

// The id counters and the data file range are globals, so the fixture saves the counters before
// each test and puts them back afterwards. The room's layers go back to their pools first, before
// the data file range is cleared.
class LayersTest : public testing::Test {
protected:
    void SetUp() override
    {
        savedLast_ = LastLayerId;
        savedHighest_ = HighestLayerId;
    }
    void TearDown() override
    {
        FreeRoomLayers(&room);
        g_GameData.image = nullptr;
        g_GameData.size = 0;
        LastLayerId = savedLast_;
        HighestLayerId = savedHighest_;
    }
    CRoom room;
    int32_t savedLast_ = 0, savedHighest_ = 0;
};

// The maps' own policy must place keys exactly where IntKeyHash says.
TEST_F(LayersTest, RoomMapsHashKeysWithIntKeyHash)
{
    // The keys cover zero, both signs and both ends of the int32_t range.
    for (int32_t key : {0, 1, -1, 7, 100000, -123456, INT32_MAX, INT32_MIN}) {
        uint32_t expected = IntKeyHash(key);
        // The map does not use 0 as a key's hash, so a key that hashes to 0 gets the substitute
        // instead.
        if (expected == 0) expected = RoomLayerMap::kZeroHashSubstitute;
        EXPECT_EQ(RoomLayerMap::HashOf(key), expected) << key;
        EXPECT_EQ(IntKeyHash(key) & 0x80000000u, 0u);
    }
    // A fixed result, 0x1E3779B2. The loop only compares two functions with each other and would
    // still pass if both changed together.
    EXPECT_EQ(IntKeyHash(1), (0x1E3779B1u + 1u) & 0x7FFFFFFFu);
}

// Guards against run-time layers reusing ids stored in room definitions.
TEST_F(LayersTest, RunTimeLayerIdsStartAboveTheHighestStoredId)
{
    LastLayerId = 10;
    // Counting on from LastLayerId alone would give 11, which lies among the ids up to 900 that
    // stored rooms may use.
    HighestLayerId = 900;
    RoomLayer* a = CreateNamedLayer(&room, 0, "a");
    RoomLayer* b = CreateAutoLayer(&room, 0);
    EXPECT_EQ(a->id, 901);
    EXPECT_EQ(b->id, 902);
    EXPECT_EQ(LastLayerId, 902);
    EXPECT_EQ(b->automatic, 1);
    EXPECT_EQ(b->name, nullptr);
    EXPECT_EQ(FindLayerById(&room, 901), a);
}

TEST_F(LayersTest, PoolGrowsByItsGrowthCountAndDoubles)
{
    // A pool of its own, so the counts do not depend on what other tests took from the shared
    // ones.
    ElementPool<RoomLayer> pool(32);
    pool.Prime();
    EXPECT_EQ(pool.Allocated(), 32);
    EXPECT_EQ(pool.Growth(), 32);
    std::vector<RoomLayer*> taken;
    for (int i = 0; i < 32; ++i) taken.push_back(pool.Take());
    EXPECT_EQ(pool.Allocated(), 32);
    EXPECT_EQ(pool.FreeCount(), 0);
    // The free list is empty here, so the pool adds its growth count of 32, which makes 64
    // records, then doubles the count to 64. One new record is handed out and 31 stay free.
    taken.push_back(pool.Take());  // the 33rd
    EXPECT_EQ(pool.Allocated(), 64);
    EXPECT_EQ(pool.Growth(), 64);
    EXPECT_EQ(pool.FreeCount(), 31);
    // 31 free records plus the 33 given back make 64: growing loses none.
    for (RoomLayer* l : taken) pool.Give(l);
    EXPECT_EQ(pool.FreeCount(), 64);
}

TEST_F(LayersTest, FreshRecordsHoldThePoolValues)
{
    RoomLayer* l = ElementPool_TakeLayer();
    EXPECT_EQ(l->id, -1);
    EXPECT_EQ(l->visible, 1);
    EXPECT_EQ(l->shader, -1);
    EXPECT_EQ(l->beginScript.Kind(), VALUE_REAL);
    // A real -1 stands for "no script", which is why LayerHasBeginScript is false below.
    EXPECT_EQ(l->beginScript.real, -1.0);
    EXPECT_EQ(l->effect.Kind(), VALUE_UNDEFINED);
    EXPECT_FALSE(LayerHasBeginScript(l));
    ElementPool_GiveLayer(l);

    auto* s = ElementPool_Take<SpriteElement>();
    EXPECT_EQ(s->type, kElementSprite);
    EXPECT_EQ(s->blend, -1);
    EXPECT_EQ(s->sequenceDirection, 1.0f);
    ElementPool_GiveElement(s);
    auto* t = ElementPool_Take<TilemapElement>();
    EXPECT_EQ(t->mask, 0x7FFFFFFFu);
    EXPECT_EQ(t->tilesetIndex, -1);
    ElementPool_GiveElement(t);
}

TEST_F(LayersTest, GivenBackElementKeepsItsTypeAndIsNotFoundByItsOldId)
{
    RoomLayer* l = CreateNamedLayer(&room, 0, "L");
    auto* tile = ElementPool_Take<TileElement>();
    // The id is kept in a local because removal resets the element's own id to -1.
    const int32_t id = AddElementToLayer(&room, l, tile, true);
    EXPECT_EQ(FindElementById(&room, id), tile);
    RemoveElementById(&room, id, false, false);
    // The record is still readable after its removal because it went back to its pool. Its type
    // survives, while its id and layer link are cleared.
    EXPECT_EQ(tile->type, kElementTile);
    EXPECT_EQ(tile->id, -1);
    EXPECT_EQ(tile->layer, nullptr);
    EXPECT_EQ(FindElementById(&room, id), nullptr);
    EXPECT_EQ(l->elements.count, 0);
}

TEST_F(LayersTest, FindLayerByNameIgnoresAsciiCaseAndSkipsUnnamed)
{
    // This layer has a null name, so the search has to step over it without comparing text.
    CreateAutoLayer(&room, -10);
    RoomLayer* a = CreateNamedLayer(&room, 0, "Background");
    // The same name once case is ignored: the lookup must return the first match, the layer at
    // depth 0.
    CreateNamedLayer(&room, 5, "BACKGROUND");
    EXPECT_EQ(FindLayerByName(&room, "background"), a);
    EXPECT_EQ(FindLayerByName(&room, "backgroundx"), nullptr);
    EXPECT_EQ(FindLayerByName(&room, nullptr), nullptr);
    EXPECT_EQ(FindLayerByName(nullptr, "Background"), nullptr);
}

// Guards against freeing text that lives in the data file.
TEST_F(LayersTest, LayerNameInsideTheDataFileIsNotFreed)
{
    std::vector<uint8_t> image(64, 0);
    // Eight bytes: the seven letters and the terminator.
    std::memcpy(image.data() + 8, "in_file", 8);
    g_GameData.image = image.data();
    g_GameData.size = image.size();
    RoomLayer* inFile = ElementPool_TakeLayer();
    inFile->name = reinterpret_cast<const char*>(image.data() + 8);
    RoomLayer* owned = ElementPool_TakeLayer();
    owned->name = LayerText_Copy("owned");  // freed by the reset (a leak otherwise)
    ElementPool_GiveLayer(inFile);
    ElementPool_GiveLayer(owned);
    EXPECT_STREQ(reinterpret_cast<const char*>(image.data() + 8), "in_file");
    EXPECT_EQ(inFile->name, nullptr);
}

TEST_F(LayersTest, TilemapResizeKeepsTheOverlapAndZeroesTheRest)
{
    TilemapElement t;
    TilemapElement_Resize(&t, 10, 5);
    // Each value encodes its row and column and is never 0, so a kept cell cannot pass for a
    // zeroed one. Cell (3, 4) holds 404.
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 10; ++x) t.cells[x + y * 10] = static_cast<uint32_t>(100 * y + x + 1);
    // Narrower and taller at once: row 1 now starts at index 4 instead of 10, so rows must be
    // copied one by one, and rows 5 to 7 are new and zero.
    TilemapElement_Resize(&t, 4, 8);
    ASSERT_EQ(t.width, 4);
    ASSERT_EQ(t.height, 8);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 4; ++x)
            EXPECT_EQ(t.cells[x + y * 4], y < 5 ? static_cast<uint32_t>(100 * y + x + 1) : 0u) << x << "," << y;
    uint32_t* before = t.cells;
    TilemapElement_Resize(&t, 4, 8);  // same size: nothing happens
    EXPECT_EQ(t.cells, before);
    // Sizes below 1 become 1, and the one cell left keeps its value, 100 * 0 + 0 + 1.
    TilemapElement_Resize(&t, 0, 0);
    EXPECT_EQ(t.width, 1);
    EXPECT_EQ(t.height, 1);
    EXPECT_EQ(t.cells[0], 1u);
    // This element is a local that never goes to a pool, so the test frees the cells itself.
    TilemapCells_Free(t.cells);
}

TEST_F(LayersTest, EffectInfoCopyIsDeep)
{
    LayerEffectInfo info;
    info.type = "_filter_tint";
    LayerEffectParam p;
    p.name = "g_Tint";
    p.kind = kEffectParamFloat;
    p.floats = {1, 0, 0, 1};
    info.params.push_back(p);
    auto copy = LayerEffectInfo_Copy(&info);
    // Changing the source after the copy shows whether the two share their floats: a shallow copy
    // would read 5.
    info.params[0].floats[0] = 5;
    ASSERT_EQ(copy->params.size(), 1u);
    EXPECT_EQ(copy->params[0].floats[0], 1.0f);
    EXPECT_EQ(copy->params[0].ValueCount(), 4);
    EXPECT_EQ(LayerEffectInfo_Copy(nullptr), nullptr);
}

}  // namespace
