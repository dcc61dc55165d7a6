// Layer records of ROOM records written by the data-file writer, read by the
// program's own walk; a running room's copy of them; bad records.
#include "game/data_file_support.h"

#include "layers_chunk_writer.h"
#include "room/layer_operations.h"
#include "room/layer_pools.h"
#include "room/room.h"
#include "room/room_table.h"
#include "rooms_chunk_writer.h"
#include "vm/code.h"

namespace {

using kvtool::LayerSpec;

// Writes layer records into a data file, loads it through the program's walk, and compares the
// resulting layers and elements with what was written. LoadLayers drives the tests; between
// loading the image and walking it, it can run `patch`, which damages chosen words so that the
// reader's checks are exercised. LayerList and LayerRecord find the file offsets those patches
// write to. Some tests then copy the definition with BuildRoomLayers and compare the two rooms.
// Loading fills global tables, so a test that loads more than once clears them in between.
class LayerReaderTest : public DataFileTest {
protected:
    // The definitions' layers are reached through Room_Data and so go before Room_Free. After a
    // rejected load Room_Count is 0 and the loop does nothing.
    void TearDown() override
    {
        FreeRoomLayers(&running);
        for (int32_t i = 0; i < Room_Count(); ++i) FreeRoomLayers(Room_Data(i));
        Room_Free();
        CodeMain_Shutdown();
        SetLastInstanceId(0);
        DataFileTest::TearDown();
    }
    // One room of layer format 2 holding the layers; the walk's result.
    bool LoadLayers(std::vector<LayerSpec> layers, std::string* error = nullptr)
    {
        kvtool::DataFileWriter w;
        kvtool::RoomSpec r;
        r.name = "rm";
        r.layerFormat = 2;
        kvtool::AddRoomsChunk(w, {r}, kvtool::LayerRecordsEmitter({std::move(layers)}));
        Load(Build(w));
        // The image is changed in memory, after the writer has finished a well-formed file and
        // before the walk reads it. Without a patch the function object is empty and tests false.
        if (patch) patch(g_GameData.image, LayerList(g_GameData.image));
        std::string out, err;
        const bool ok = ScanAndWalk(&out, &err);
        // Both outputs are joined, so a caller can search for a message without knowing where it
        // was printed.
        if (error) *error = out + err;
        return ok;
    }
    // Walks the chunks to ROOM, where the first word is the room count and the second the offset
    // of the first room. That record in turn holds the offset of its layer list. Offsets count
    // from the start of the image; 0 means that no ROOM chunk was found.
    static uint32_t LayerList(const uint8_t* image)
    {
        ChunkWalker walker(image, g_GameData.size);
        ChunkRef c;
        std::string error;
        while (walker.Next(&c, &error)) {
            if (std::memcmp(c.tag, "ROOM", 4) != 0) continue;
            const uint32_t record = ReadLE32(image + c.data + 4);
            return ReadLE32(image + record + room_record::kLayers);
        }
        return 0;
    }
    // The list is a count followed by one offset per layer, so layer 1 is read at list + 8. The
    // index is not checked against the count.
    static uint32_t LayerRecord(const uint8_t* image, uint32_t list, int i)
    {
        return ReadLE32(image + list + 4 + 4 * i);
    }
    CRoom* Def() { return Room_Data(0); }
    // Snapshot from head to tail. In a definition index 0 is the element made last, because new
    // ones go to the front.
    static std::vector<LayerElement*> Elements(const RoomLayer* l)
    {
        std::vector<LayerElement*> out;
        for (LayerElement* e = l->elements.head; e; e = e->next) out.push_back(e);
        return out;
    }
    // Stays in force for later loads of the same test until it is set back to null.
    std::function<void(uint8_t*, uint32_t)> patch;
    CRoom running;
};

// The type selects which part of the spec matters: 1 background, 2 instances, 3 assets, 4 tilemap,
// 6 effect. Type 5 here has no elements.
LayerSpec Layer(int32_t id, int32_t type, int32_t depth, const std::string& name = "")
{
    LayerSpec l;
    l.id = id;
    l.type = type;
    l.depth = depth;
    l.name = name;
    return l;
}

TEST_F(LayerReaderTest, LayersAreListedByDepthAndRaiseTheHighestId)
{
    LayerSpec a = Layer(700, 5, 100, "First");
    a.x = 3.5f;
    a.hspeed = -1.0f;
    a.visible = 0;
    // Written in the order 700, 12, 950. Sorting by depth brings 12 to the front, and the two
    // layers of depth 100 keep their file order.
    ASSERT_TRUE(LoadLayers({a, Layer(12, 5, -50, "Low"), Layer(950, 5, 100, "Second")}));
    CRoom* d = Def();
    ASSERT_EQ(d->layers.count, 3);
    RoomLayer* l = d->layers.head;
    EXPECT_STREQ(l->name, "Low");
    EXPECT_STREQ(l->next->name, "First");
    EXPECT_STREQ(l->next->next->name, "Second");
    EXPECT_EQ(l->next->x, 3.5f);
    EXPECT_EQ(l->next->hspeed, -1.0f);
    EXPECT_EQ(l->next->visible, 0);
    EXPECT_EQ(l->next->automatic, 0);
    // The name is not copied but points into the loaded image, so the image has to outlive the
    // layer.
    EXPECT_TRUE(IsInGameFile(l->name));
    EXPECT_EQ(FindLayerById(d, 950), l->next->next);
    // The counter is global and may already stand higher from earlier work, so only a lower bound
    // holds.
    EXPECT_GE(HighestLayerId, 950);
    EXPECT_EQ(l->elements.count, 0);  // type 5: no elements
}

// Each new non-instance element goes to the front of the list.
TEST_F(LayerReaderTest, AssetsLayerMakesTilesSpritesThenSequences)
{
    LayerSpec l = Layer(1, 3, 0, "Assets");
    kvtool::LayerTileSpec t1, t2;
    t1.x = -4;
    t1.spriteIndex = 9;
    // The top byte is the alpha, 0x80 = 128 of 255, and the low 24 bits are the blend colour.
    t1.colour = 0x80112233u;
    t2.x = 8;
    l.tiles = {t1, t2};
    kvtool::LayerSpriteSpec s;
    s.name = "spr_tree";
    s.spriteIndex = 3;
    s.imageIndex = 2.5f;
    s.angle = 45.0f;
    l.sprites = {s};
    kvtool::LayerSequenceSpec q;
    q.name = "seq_intro";
    q.sequenceIndex = 4;
    q.recordFloat = 7.25f;
    q.headPosition = 1.5f;
    l.sequences = {q};
    // Element ids continue across loads, so the expected ids are counted from the value just
    // before this one.
    const int32_t firstId = NextElementId;
    ASSERT_TRUE(LoadLayers({l}));
    auto e = Elements(Def()->layers.head);
    ASSERT_EQ(e.size(), 4u);
    ASSERT_EQ(e[0]->type, kElementSequence);
    ASSERT_EQ(e[1]->type, kElementSprite);
    ASSERT_EQ(e[2]->type, kElementTile);
    ASSERT_EQ(e[3]->type, kElementTile);
    EXPECT_EQ(e[3]->id, firstId);  // made first
    EXPECT_EQ(e[2]->id, firstId + 1);
    EXPECT_EQ(e[1]->id, firstId + 2);
    EXPECT_EQ(e[0]->id, firstId + 3);
    auto* tile = static_cast<TileElement*>(e[3]);
    EXPECT_EQ(tile->x, -4.0f);
    EXPECT_EQ(tile->spriteIndex, 9);
    EXPECT_EQ(tile->blend, 0x112233);
    EXPECT_FLOAT_EQ(tile->alpha, 128.0f / 255.0f);
    EXPECT_EQ(tile->visible, 1);
    EXPECT_EQ(tile->name, nullptr);
    auto* sprite = static_cast<SpriteElement*>(e[1]);
    EXPECT_STREQ(sprite->name, "spr_tree");
    EXPECT_EQ(sprite->imageIndex, 2.5f);
    // The sequence head starts at the image index, since the record has one value for both.
    EXPECT_EQ(sprite->sequenceHead, 2.5f);
    EXPECT_EQ(sprite->angle, 45.0f);
    auto* seq = static_cast<SequenceElement*>(e[0]);
    EXPECT_EQ(seq->sequenceIndex, 4);
    EXPECT_EQ(seq->recordFloat, 7.25f);
    EXPECT_EQ(seq->headPosition, 1.5f);
    for (LayerElement* x : e) EXPECT_EQ(x->live, 0);
    EXPECT_EQ(FindElementById(Def(), firstId + 2), sprite);
}

TEST_F(LayerReaderTest, InstanceAndBackgroundLayers)
{
    LayerSpec inst = Layer(1, 2, 0);
    inst.instanceIds = {5, 6, 7};
    LayerSpec bg = Layer(2, 1, 10, "Sky");
    bg.background.spriteIndex = 12;
    bg.background.tiledHorizontally = 1;
    bg.background.colour = 0xFF00FF00u;
    bg.background.imageSpeed = 0.5f;
    bg.background.speedType = 1;
    ASSERT_TRUE(LoadLayers({inst, bg}));
    // Depth 0 puts the instance layer at the head and depth 10 puts the background at the tail.
    auto e = Elements(Def()->layers.head);
    ASSERT_EQ(e.size(), 3u);
    EXPECT_EQ(static_cast<InstanceElement*>(e[0])->instanceId, 7);
    EXPECT_EQ(static_cast<InstanceElement*>(e[1])->instanceId, 6);
    EXPECT_EQ(static_cast<InstanceElement*>(e[2])->instanceId, 5);
    EXPECT_EQ(FindInstanceElement(Def(), 6), e[1]);
    auto* b = static_cast<BackgroundElement*>(Def()->layers.tail->elements.head);
    ASSERT_NE(b->data, nullptr);
    // The background element takes the name of its layer.
    EXPECT_STREQ(b->name, "Sky");
    EXPECT_EQ(b->data->spriteIndex, 12);
    EXPECT_EQ(b->data->tiledHorizontally, 1);
    // 0xFF00FF00 splits into alpha 255 / 255 = 1 and blend 0x00FF00.
    EXPECT_EQ(b->data->blend, 0x00FF00);
    EXPECT_EQ(b->data->alpha, 1.0f);
    EXPECT_EQ(b->data->xScale, 1.0f);
    EXPECT_EQ(b->data->imageSpeed, 0.5f);
    EXPECT_EQ(b->data->speedType, 1);
}

TEST_F(LayerReaderTest, TilemapCellsAreTheFileWordsAndARunningRoomCopiesThem)
{
    LayerSpec l = Layer(1, 4, 0, "Tiles");
    l.tilesetIndex = 2;
    l.width = 3;
    l.height = 2;
    // Tile 4 carries a flag bit in the same word, which shows that cells arrive unmodified, flags
    // included.
    l.cells = {1, 2, 3, 4 | kTileMirror, 5, 0};
    ASSERT_TRUE(LoadLayers({l}));
    auto* t = static_cast<TilemapElement*>(Def()->layers.head->elements.head);
    ASSERT_EQ(t->type, kElementTilemap);
    // The definition reads its cells straight from the image. A running room needs memory of its
    // own, as a write to its cells would otherwise change the definition for the next visit.
    EXPECT_TRUE(IsInGameFile(t->cells));
    EXPECT_EQ(t->cells[3], 4u | kTileMirror);
    EXPECT_EQ(t->mask, 0x7FFFFFFFu);
    EXPECT_STREQ(t->name, "Tiles");

    BuildRoomLayers(&running, Def());
    auto* c = static_cast<TilemapElement*>(running.layers.head->elements.head);
    EXPECT_FALSE(IsInGameFile(c->cells));
    EXPECT_EQ(c->id, t->id);
    for (int i = 0; i < 6; ++i) EXPECT_EQ(c->cells[i], t->cells[i]);
    c->cells[0] = 99;
    EXPECT_EQ(t->cells[0], 1u);
}

TEST_F(LayerReaderTest, EffectParametersGroupByNameAndSkipTextures)
{
    LayerSpec l = Layer(1, 6, 0, "Fx");
    l.effectType = "_filter_colourise";
    // Each triple is kind, name and value. The two values of "a" become one parameter with two
    // floats, the colour's bytes FF 00 00 FF become 1, 0, 0, 1, and the kind 2 entry naming an
    // image file makes no parameter.
    l.triples = {{0, "a", "0.5"}, {0, "a", "-2"}, {1, "b", "#FF0000FF"}, {2, "t", "noise.png"}};
    ASSERT_TRUE(LoadLayers({l}));
    const LayerEffectInfo* info = Def()->layers.head->effectInfo.get();
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->type, "_filter_colourise");
    ASSERT_EQ(info->params.size(), 2u);
    EXPECT_EQ(info->params[0].name, "a");
    EXPECT_EQ(info->params[0].kind, kEffectParamFloat);
    EXPECT_EQ(info->params[0].floats, (std::vector<float>{0.5f, -2.0f}));
    EXPECT_EQ(info->params[1].name, "b");
    EXPECT_EQ(info->params[1].floats, (std::vector<float>{1, 0, 0, 1}));
}

// Guards the overflow of the parameter array when the triples of one name do
// not stand together, and unset colour slots.
TEST_F(LayerReaderTest, SplitRunsOfOneNameJoinOneParameter)
{
    LayerSpec l = Layer(1, 6, 0, "Fx");
    l.effectType = "fx";
    // "red" does not have the # form, so its four colour slots must read as zeros. "pic.jpg" is
    // skipped although "s" already holds a text.
    l.triples = {{0, "a", "1"}, {2, "s", "hello"}, {0, "a", "2"}, {1, "c", "red"}, {2, "s", "pic.jpg"}};
    ASSERT_TRUE(LoadLayers({l}));
    const LayerEffectInfo* info = Def()->layers.head->effectInfo.get();
    // Parameters stand in the order their names first appear: a, s, c.
    ASSERT_EQ(info->params.size(), 3u);
    EXPECT_EQ(info->params[0].floats, (std::vector<float>{1, 2}));
    EXPECT_EQ(info->params[1].kind, kEffectParamText);
    EXPECT_EQ(info->params[1].texts, (std::vector<std::string>{"hello"}));
    EXPECT_EQ(info->params[2].floats, (std::vector<float>{0, 0, 0, 0}));
}

TEST_F(LayerReaderTest, RunningRoomKeepsTheDefinitionIds)
{
    LayerSpec a = Layer(40, 3, 0, "A");
    a.tiles = {kvtool::LayerTileSpec{}};
    kvtool::LayerSpriteSpec s;
    s.imageIndex = 3.0f;
    a.sprites = {s};
    LayerSpec fx = Layer(41, 6, 5, "Fx");
    fx.triples = {{0, "p", "1"}};
    ASSERT_TRUE(LoadLayers({a, fx}));
    // The second pass builds onto a room that still has layers. They must be dropped first, or the
    // count would be 4 and the tile added at the end of the first pass would remain.
    for (int visit = 0; visit < 2; ++visit) {
        BuildRoomLayers(&running, Def());
        ASSERT_EQ(running.layers.count, 2);
        RoomLayer* l = running.layers.head;
        EXPECT_EQ(l->id, 40);
        EXPECT_NE(l, Def()->layers.head);
        auto e = Elements(l);
        auto d = Elements(Def()->layers.head);
        ASSERT_EQ(e.size(), d.size());
        // Copied from the head, each in front of the last: the copy lists the
        // elements in the order of the file (tile, then sprite).
        for (size_t i = 0; i < e.size(); ++i) EXPECT_EQ(e[i]->id, d[d.size() - 1 - i]->id);
        ASSERT_EQ(e[1]->type, kElementSprite);
        EXPECT_EQ(static_cast<SpriteElement*>(e[1])->sequenceHead, 3.0f);
        ASSERT_NE(running.layers.tail->effectInfo, nullptr);
        // The effect data is a separate copy, so the running room and its definition can be freed
        // or changed independently.
        EXPECT_NE(running.layers.tail->effectInfo.get(), Def()->layers.tail->effectInfo.get());
        // An element made in this visit is gone in the next.
        AddElementToLayer(&running, l, ElementPool_Take<TileElement>(), true);
    }
}

// The patch receives the image and the offset of the layer list in it.
struct BadCase {
    const char* name;
    std::function<void(uint8_t*, uint32_t)> patch;
};

TEST_F(LayerReaderTest, MalformedRecordsFailTheLoadNamingTheChunk)
{
    // The patches address layers by position in the file: 0 instances, 1 tilemap, 2 effect, 3
    // assets. The order of the specs passed to LoadLayers has to match.
    LayerSpec inst = Layer(1, 2, 0);
    inst.instanceIds = {1};
    LayerSpec tiles = Layer(2, 4, 0);
    tiles.width = tiles.height = 1;
    tiles.cells = {1};
    LayerSpec fx = Layer(3, 6, 0);
    fx.triples = {{0, "a", "1"}};
    LayerSpec assets = Layer(4, 3, 0);
    assets.sprites = {kvtool::LayerSpriteSpec{}};
    // Several values are chosen to overflow 32 bits: a count of 0x40000000 times 4 bytes wraps to
    // 0, and 0xFFFFFFF0 plus 16 does too. A bounds check that multiplied or added in 32 bits would
    // let them through.
    const std::vector<BadCase> cases = {
        {"layer count", [](uint8_t* im, uint32_t list) { WriteLE32(im + list, 0x40000000); }},
        {"layer offset", [](uint8_t* im, uint32_t list) { WriteLE32(im + list + 4, 0xFFFFFFF0u); }},
        {"layer name", [](uint8_t* im, uint32_t list) { WriteLE32(im + LayerRecord(im, list, 0), 0xFFFFFFF0u); }},
        {"instance count",
         [](uint8_t* im, uint32_t list) { WriteLE32(im + LayerRecord(im, list, 0) + 36, 0x10000000); }},
        {"tilemap size", [](uint8_t* im, uint32_t list) { WriteLE32(im + LayerRecord(im, list, 1) + 40, 70000); }},
        {"tilemap negative", [](uint8_t* im, uint32_t list) { WriteLE32(im + LayerRecord(im, list, 1) + 44, -1); }},
        {"effect count", [](uint8_t* im, uint32_t list) { WriteLE32(im + LayerRecord(im, list, 2) + 40, 1 << 28); }},
        {"effect number",
         [](uint8_t* im, uint32_t list) {
             // This word is the offset of the first triple's value text. Overwriting its first
             // character turns "1" into something that is no number.
             const uint32_t text = ReadLE32(im + LayerRecord(im, list, 2) + 52);
             im[text] = 'x';
         }},
        {"asset list",
         [](uint8_t* im, uint32_t list) { WriteLE32(im + LayerRecord(im, list, 3) + 40, 0xFFFFFFF0u); }},
    };
    for (const BadCase& c : cases) {
        patch = c.patch;
        std::string error;
        EXPECT_FALSE(LoadLayers({inst, tiles, fx, assets}, &error)) << c.name;
        EXPECT_NE(error.find("ROOM chunk at offset"), std::string::npos) << c.name << ": " << error;
        // A rejected load must leave no partly read room in the table.
        EXPECT_EQ(Room_Count(), 0) << c.name;
        // The failed load is cleaned up here, as the next case loads again within the same test.
        Room_Free();
        CodeMain_Shutdown();
    }
    // The same four layers load once nothing is damaged, which shows that the failures above came
    // from the patches and not from the specs.
    patch = nullptr;
    EXPECT_TRUE(LoadLayers({inst, tiles, fx, assets}));
}

}  // namespace
