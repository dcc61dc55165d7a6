// Sequences playing in a written game's room: the instances instance tracks
// place (and replace), what the track writes into them, the event overrides
// and moment functions with the sequence instance as self, and the message
// broadcasts with their maps.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "core/matrix.h"
#include "data/async_event_maps.h"
#include "data/ds_collect.h"
#include "data/ds_map.h"
#include "data/ds_pools.h"
#include "game/collision_queries.h"
#include "game/instance_lifecycle.h"
#include "game/room_game_support.h"
#include "objmodel/function_objects.h"
#include "room/layer_elements.h"
#include "room/layer_operations.h"
#include "room/layer_pools.h"
#include "sequence/eval_node.h"
#include "sequence/head_position.h"
#include "sequence/seq_path.h"
#include "sequence/sequence_asset.h"
#include "sequence/sequence_events.h"
#include "sequence/sequence_instance.h"
#include "sequence/sequence_tables.h"
#include "sequence/sequence_update.h"
#include "sequence/track_playback.h"
#include "sprite/sprite.h"
#include "sprite/sprite_table.h"
#include "vm/runtime_error.h"
#include "vm/string_values.h"

namespace {

using namespace roomgame;

// What the recording function saw in each call.
struct Call {
    // The self argument as passed, kept as a bare pointer: the tests only compare it with known
    // instances.
    QvObjectBase* self;
    std::string message;  // async_load's "message" while it ran, "" without a map
    // AsyncLoadMapId as it stood during the call. Kept so that a test can ask after the broadcast
    // whether that map still exists.
    int32_t map;
};
// Global because Record and Throw are installed as plain function pointers and have no object to
// write to. SetUp empties it before each test.
std::vector<Call> g_calls;

// Stands in for a script function. It copies what it needs out of the current async map while the
// broadcast is still running, since the map is destroyed afterwards, and leaves the result value
// untouched.
void Record(QvObjectBase* self, QvObjectBase*, RValue*, int32_t, RValue**)
{
    Call c{self, "", AsyncLoadMapId};
    if (CDS_Map* map = DsMap_Get(AsyncLoadMapId)) {
        OwnedValue key;
        CreateStringValue(&key.v, "message");
        // The kind is checked before str is read, so a missing "message" or one that is not a
        // string leaves the text empty.
        if (const DsMapEntry* e = map->Find(key.v); e != nullptr && e->value.Kind() == VALUE_STRING)
            c.message = e->value.str->text;
    }
    g_calls.push_back(c);
}

// Records before it throws, so the call can still be examined once the exception has been caught.
void Throw(QvObjectBase* self, QvObjectBase* other, RValue* result, int32_t argc, RValue** args)
{
    Record(self, other, result, argc, args);
    throw QvZSLException(RValue{{0.0}, 0, VALUE_UNDEFINED});
}

// Plays sequences in a small real room. LoadAndStart comes first in each test because Play needs
// the room it sets; NewSequence, InstanceTrack and SetMember then build the sequence before Play
// puts it on a layer.
class SequencePlaybackTest : public RoomGameTest {
protected:
    void SetUp() override
    {
        RoomGameTest::SetUp();
        g_calls.clear();
    }
    void TearDown() override
    {
        // Sequences go first: their event members still point at the function objects that the
        // next line deletes.
        Sequences_FreeAll();
        for (CFunctionObject* f : functions_) delete f;
        Ds_FreeAll();
        AsyncLoadMapId = -1;
        RoomGameTest::TearDown();
    }

    // obj_a (0) probes its create event; obj_b (1) is the game's own instance
    // 100001.
    void LoadAndStart()
    {
        // Only obj_a has a probed event, so an entry in g_log shows that an obj_a was created.
        kvtool::ObjectSpec a;
        a.name = "obj_a";
        a.events = {On(0, 0, ProbeCode(kCreateEvent))};
        kvtool::ObjectSpec b;
        b.name = "obj_b";
        w.header.lastInstanceId = 100001;
        LoadGame({a, b}, {Room("rm_0", {Inst(1, 100001)})});
        StartGame();
        room = g_RunState.currentRoom;
        ASSERT_NE(room, nullptr);
        // Drops what starting the game logged, so that later entries come from the sequences
        // alone.
        g_log.clear();
    }
    static CSequence* NewSequence(float length)
    {
        CSequence* s = Sequence_Create();
        s->length = length;
        s->playbackSpeed = 1;
        s->playbackSpeedType = 1;  // one frame per game frame
        return s;
    }
    // An instance track whose keyframes (frame, object) each last 5 frames.
    static CSequenceInstanceTrack* InstanceTrack(std::vector<std::pair<float, int32_t>> keys)
    {
        auto* t = new CSequenceInstanceTrack();
        // Every keyframe gets its own channel map with a single key on channel 0, so changing one
        // key cannot affect another.
        for (auto [frame, object] : keys) {
            auto* map = new ChannelMap<CInstanceTrackKey>();
            auto* key = new CInstanceTrackKey();
            key->channel = 0;
            key->objectIndex = object;
            map->Insert(0, key);
            // EXPECT rather than ASSERT, because ASSERT returns without a value and this helper
            // has to return the track.
            EXPECT_TRUE(t->Keys()->AddKeyframe(frame, 5, false, false, map));
        }
        return t;
    }
    // Puts the sequence on the shared layer as an element. By the time it returns, the playing
    // instance exists and its create override has run, so InstanceOf may be called at once.
    SequenceElement* Play(CSequence* s)
    {
        // Made on first use, so several elements played by one test share the layer.
        if (layer == nullptr) layer = CreateNamedLayer(room, 0, "L");
        auto* e = ElementPool_Take<SequenceElement>();
        // Has to be set before the element joins the layer, since the playing instance is made
        // from it during that call.
        e->sequenceIndex = s->id;
        AddElementToLayer(room, layer, e, true);
        return e;
    }
    static CSequenceInstance* InstanceOf(const SequenceElement* e) { return PtrArray_Get(e->sequenceInstanceId); }
    // A function object that records its calls.
    CFunctionObject* Recorder()
    {
        // The fixture owns the object through functions_, and TearDown deletes it. The sequence
        // members that refer to it do not.
        CFunctionObject* f = NewFunctionObject(0);
        f->pointerEntry = Record;
        functions_.push_back(f);
        return f;
    }
    // Writes the member's slot directly, so the member has to exist already. It returns void
    // because ASSERT_NE needs a plain return.
    static void SetMember(QvObjectBase* o, const char* name, QvObjectBase* function)
    {
        RValue* m = o->FindMember(name);
        ASSERT_NE(m, nullptr) << name;
        m->kind = VALUE_OBJECT;
        m->flags = 0;
        m->obj = function;
    }
    // The ids of the spawned-instance entries, in table order.
    static std::vector<int32_t> SpawnedIds(CSequenceInstance* playing)
    {
        std::vector<int32_t> ids;
        // An entry that has no instance yet adds its -1, so the list length is the number of
        // entries, not of living instances.
        SeqPathMap_ForEach(playing->spawnedInstances, [&](SpawnedInstanceEntry& e) { ids.push_back(e.instanceId); });
        return ids;
    }

    // Null until LoadAndStart has run.
    CRoom* room = nullptr;
    RoomLayer* layer = nullptr;
    // Owned here; deleted in TearDown after the sequences are gone.
    std::vector<CFunctionObject*> functions_;
};

// The two keyframes cover frames 0 to 5 and 5 to 10 with the same object. Entries are made per
// keyframe rather than per object, so the first update places two instances.
TEST_F(SequencePlaybackTest, TwoKeyframesNamingOneObjectPlaceTwoInstancesAndShowOnlyTheActiveOne)
{
    LoadAndStart();
    CSequence* s = NewSequence(10);
    s->AddTrack(InstanceTrack({{0, 0}, {5, 0}}));
    SequenceElement* e = Play(s);
    SequenceManager_UpdateAll(room);
    CSequenceInstance* playing = InstanceOf(e);
    EXPECT_EQ(Count(kCreateEvent, -1) + int32_t(g_log.size()), 2);  // two creation events ran
    const std::vector<int32_t> ids = SpawnedIds(playing);
    ASSERT_EQ(ids.size(), 2u);
    CInstance* first = FindInstanceById(ids[0]);
    CInstance* second = FindInstanceById(ids[1]);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_NE(first, second);
    // Table order does not say which keyframe an entry belongs to, so the test counts the visible
    // ones instead of naming one.
    int32_t visible = 0;
    for (CInstance* i : {first, second}) {
        EXPECT_NE(i->flags & kInstInSequence, 0u);
        EXPECT_EQ(i->sequenceInstance, playing);
        EXPECT_EQ(i->layerId, layer->id);  // placed on the element's layer
        visible += (i->flags & kInstVisible) != 0;
    }
    EXPECT_EQ(visible, 1);
    // The root node has to name the visible instance, whichever of the two that is.
    EXPECT_EQ(playing->rootEvalNode->assetId, (first->flags & kInstVisible) ? first->i_id : second->i_id);
}

// Covers both sides of ownership: the instance the sequence made is destroyed when replaced, while
// the one handed in is only borrowed and released at the end.
TEST_F(SequencePlaybackTest, ReplacingWithAnInstanceIdDestroysWhatTheSequenceMadeAndKeepsTheGivenOne)
{
    LoadAndStart();
    CSequence* s = NewSequence(10);
    s->AddTrack(InstanceTrack({{0, 0}}));
    SequenceElement* e = Play(s);
    SequenceManager_UpdateAll(room);
    CSequenceInstance* playing = InstanceOf(e);
    ASSERT_EQ(SpawnedIds(playing).size(), 1u);
    CInstance* made = FindInstanceById(SpawnedIds(playing)[0]);
    ASSERT_NE(made, nullptr);
    {
        // The spawn call is made outside an update here, so the sequence's path step has to be
        // pushed by hand.
        SeqPathScope scope(s->identity);
        // 100001 is the id of the room's own obj_b, not an object index.
        playing->SpawnTrackInstances(s->firstTrack, 0, 100001, -1);
    }
    EXPECT_EQ(SeqPath_Depth(), 0);
    EXPECT_NE(made->flags & kInstDestroyed, 0u);
    // Starts at -1 so that an empty table, where the callback never runs, fails the check for 0
    // below.
    int32_t created = -1;
    SeqPathMap_ForEach(playing->spawnedInstances, [&](SpawnedInstanceEntry& entry) {
        EXPECT_EQ(entry.instanceId, 100001);
        created = entry.createdBySequence;
    });
    EXPECT_EQ(created, 0);
    // Fetched before the sequence instance goes, so the flags of the same object can be read
    // afterwards.
    CInstance* given = FindInstanceById(100001);
    Sequence_DestroyInstance(playing);
    EXPECT_EQ(given->flags & kInstDestroyed, 0u);  // survives the sequence
    EXPECT_EQ(given->flags & kInstInSequence, 0u);
}

// The first spawn call only stores the replacement in both entries; the second, without a
// replacement, places instances from what was stored.
TEST_F(SequencePlaybackTest, ReplacingEveryKeyWithAnObjectPlacesThatObjectOnTheNextStart)
{
    LoadAndStart();
    CSequence* s = NewSequence(10);
    s->AddTrack(InstanceTrack({{0, 0}, {5, 0}}));
    // Made without an element or a layer, so no update runs and only the explicit calls below
    // place anything.
    CSequenceInstance* playing = Sequence_CreateInstance();
    playing->sequence = s->id;
    // Stays open to the end of the test, since the later spawn and attach calls work on the same
    // path.
    SeqPathScope scope(s->identity);
    playing->SpawnTrackInstances(s->firstTrack, -3, 1, -1);
    EXPECT_EQ(SpawnedIds(playing), (std::vector<int32_t>{-1, -1}));  // overridden, nothing placed yet
    playing->SpawnTrackInstances(s->firstTrack, -1, -1, -1);
    for (int32_t id : SpawnedIds(playing)) {
        CInstance* i = FindInstanceById(id);
        ASSERT_NE(i, nullptr);
        // The keys still name object 0, so an index of 1 can only come from the stored
        // replacement.
        EXPECT_EQ(i->i_objindex, 1);
    }
    EXPECT_TRUE(g_log.empty());  // no obj_a was made
    // Released from sequence control after the game destroyed one: nothing raised.
    InstanceDestroy(FindInstanceById(SpawnedIds(playing)[0]));
    playing->AttachSpawnedInstances(false);
}

// A mirror in x could also be written as a half turn with y mirrored. The test pins down the form
// used: the negative scale stays on its own axis, with an angle of 0 or -360.
TEST_F(SequencePlaybackTest, MirroredTransformsGiveTheInstanceAngleAndScales)
{
    LoadAndStart();
    struct Case {
        float sx, sy, angle, xscale, yscale;
    };
    for (const Case c : {Case{1, -1, 0, 1, -1}, Case{-1, 1, -360, -1, 1}}) {
        CSequence* s = NewSequence(10);
        s->AddTrack(InstanceTrack({{0, 0}}));
        SequenceElement* e = Play(s);
        SequenceManager_UpdateAll(room);
        CSequenceInstance* playing = InstanceOf(e);
        CInstance* i = FindInstanceById(SpawnedIds(playing)[0]);
        TrackEvalNode* node = playing->rootEvalNode;
        // Two of the bits that a script write to the node's matrix also sets. They mark the
        // transform as written, so the instance takes its angle and scales from the matrix.
        node->writtenParams = (1u << 8) | (1u << 15);
        Matrix world;
        Matrix_Identity(world);
        world.At(0, 0) = c.sx;
        world.At(1, 1) = c.sy;
        // The track step is called directly, with a node and world matrix filled in by hand.
        const SequenceTrackPass pass{e, s, playing, 1, 0, 1};
        SeqPathScope seq(s->identity);
        // The path runs from sequence to track, and this nesting has to match the one under which
        // the instance was spawned.
        SeqPathScope track(s->firstTrack->identity);
        Sequence_UpdateInstanceTrack(pass, node, &world, s->firstTrack);
        EXPECT_FLOAT_EQ(i->i_imageangle, c.angle) << c.sx;
        EXPECT_FLOAT_EQ(i->i_imagescalex, c.xscale) << c.sx;
        EXPECT_FLOAT_EQ(i->i_imagescaley, c.yscale) << c.sx;
    }
}

// The instance keeps its own colour as long as the element is plain white and opaque, and takes
// the element's as soon as it is not.
TEST_F(SequencePlaybackTest, AWhiteOpaqueElementWithoutAColourTrackLeavesBlendAndAlphaAlone)
{
    LoadAndStart();
    CSequence* s = NewSequence(10);
    s->AddTrack(InstanceTrack({{0, 0}}));
    SequenceElement* e = Play(s);
    SequenceManager_UpdateAll(room);
    CInstance* i = FindInstanceById(SpawnedIds(InstanceOf(e))[0]);
    // Neither white nor opaque, so an unwanted write by the update would show.
    i->i_imageblend = 0x123456;
    i->i_imagealpha = 0.5f;
    SequenceManager_UpdateAll(room);
    EXPECT_EQ(i->i_imageblend, 0x123456u);
    EXPECT_FLOAT_EQ(i->i_imagealpha, 0.5f);
    // A red element tints it: green and blue go, alpha takes the element's.
    e->blend = 0x0000FF;
    e->alpha = 0.25f;
    // Blend and alpha were written straight into the fields, so the change is flagged by hand.
    e->changeFlags = 1;
    SequenceManager_UpdateAll(room);
    // The element's colour replaces the old one. Multiplying would have given 0x000056, and an
    // alpha of 0.125 instead of 0.25.
    EXPECT_EQ(i->i_imageblend, 0x0000FFu);
    EXPECT_FLOAT_EQ(i->i_imagealpha, 0.25f);
    EXPECT_EQ(i->flags & kInstPlainDrawing, 0u);
}

// Two instances of one sequence share a single recorder under all eight overrides, so the self
// pointer alone tells which of them was called.
TEST_F(SequencePlaybackTest, PausedInstancesGetNoStepOverridesButCreateAndCleanUpStillRun)
{
    LoadAndStart();
    CSequence* s = NewSequence(10);
    CFunctionObject* f = Recorder();
    for (const char* name : {"event_create", "event_clean_up", "event_step", "event_step_begin", "event_step_end",
                             "event_async_system", "event_broadcast_message", "event_destroy"})
        SetMember(s, name, f);
    SequenceElement* running = Play(s);
    SequenceElement* paused = Play(s);
    CSequenceInstance* a = InstanceOf(running);
    CSequenceInstance* b = InstanceOf(paused);
    ASSERT_EQ(g_calls.size(), 2u);  // both creates
    EXPECT_EQ(g_calls[0].self, a);
    EXPECT_EQ(g_calls[1].self, b);
    // Paused only after both creates were recorded, so the difference below comes from the pause.
    b->Pause();
    g_calls.clear();
    // The three step events, the async system event and the broadcast: five events, each with an
    // override installed above.
    for (auto [type, subtype] : {std::pair{3, 0}, {3, 1}, {3, 2}, {7, 75}, {7, 76}})
        Sequence_PerformEventAll(room, type, subtype);
    ASSERT_EQ(g_calls.size(), 5u);
    // Five calls, all for the running instance, means one per event and none for the paused one.
    for (const Call& c : g_calls) EXPECT_EQ(c.self, a);
    g_calls.clear();
    Sequence_PerformEventAll(room, 7, 74);  // no override for other kinds
    Sequence_PerformEvent(b, 7, 76);        // nor for broadcasts one at a time
    EXPECT_TRUE(g_calls.empty());
    // Destroy (1) and clean-up (12) still reach a paused instance, unlike the step events.
    Sequence_PerformEvent(b, 1, 0);
    Sequence_PerformEvent(b, 12, 0);
    ASSERT_EQ(g_calls.size(), 2u);
    EXPECT_EQ(g_calls[1].self, b);
    // A paused instance queues nothing either.
    b->headPosition = 5;
    Sequence_QueueMessageEvents(b, s, paused->id, 60);
    EXPECT_EQ(PendingMessageEvents.count, 0);
}

// The function starts out bound to the room's obj_b, and the call has to override that binding.
TEST_F(SequencePlaybackTest, AMomentFunctionBoundElsewhereRunsWithTheSequenceInstanceAsSelf)
{
    LoadAndStart();
    CSequence* s = NewSequence(10);
    auto* map = new ChannelMap<CMomentEventKey>();
    auto* key = new CMomentEventKey();
    map->Insert(0, key);
    // A moment has length 0: it fires when the head passes frame 2, not while it stands in a
    // range.
    ASSERT_TRUE(s->momentKeyframes->AddKeyframe(2, 0, false, false, map));
    CFunctionObject* f = Recorder();
    f->boundSelf.kind = VALUE_OBJECT;
    f->boundSelf.obj = FindInstanceById(100001);
    SetMember(key, "event", f);
    SequenceElement* e = Play(s);
    CSequenceInstance* playing = InstanceOf(e);
    // Four updates take the head from 0 to 4, past frame 2 once, so a second call would mean the
    // moment fired twice.
    for (int32_t frame = 0; frame < 4; ++frame) SequenceManager_UpdateAll(room);
    ASSERT_EQ(g_calls.size(), 1u);
    EXPECT_EQ(g_calls[0].self, playing);
    // The binding no longer holds the game instance after the call; its kind has become a plain
    // number.
    EXPECT_EQ(f->boundSelf.Kind(), uint32_t(VALUE_REAL));
}

// All three texts sit on one key, so a single crossing of frame 1 has to produce three separate
// broadcasts in the order they were added.
TEST_F(SequencePlaybackTest, AKeyframeOfThreeMessagesBroadcastsEachWithItsOwnMap)
{
    LoadAndStart();
    CSequence* s = NewSequence(10);
    SetMember(s, "event_broadcast_message", Recorder());
    auto* map = new ChannelMap<CMessageEventKey>();
    auto* key = new CMessageEventKey();
    for (const char* text : {"one", "two", "three"}) key->AddMessage(text);
    map->Insert(0, key);
    ASSERT_TRUE(s->messageEventKeyframes->AddKeyframe(1, 0, false, false, map));
    Play(s);
    // The second update crosses frame 1; the third shows that nothing is sent again.
    for (int32_t frame = 0; frame < 3; ++frame) SequenceManager_UpdateAll(room);
    ASSERT_EQ(g_calls.size(), 3u);
    std::vector<std::string> texts;
    for (const Call& c : g_calls) {
        texts.push_back(c.message);
        EXPECT_FALSE(Ds_Exists(c.map, DS_KIND_MAP));  // gone once its broadcast ended
    }
    EXPECT_EQ(texts, (std::vector<std::string>{"one", "two", "three"}));
    EXPECT_EQ(AsyncLoadMapId, -1);
}

TEST_F(SequencePlaybackTest, AnExceptionFromABroadcastOverrideStillDestroysItsMap)
{
    LoadAndStart();
    CSequence* s = NewSequence(10);
    CFunctionObject* f = Recorder();
    // Swapping the entry of a recorder keeps the object in functions_, so it is still deleted in
    // TearDown.
    f->pointerEntry = Throw;
    SetMember(s, "event_broadcast_message", f);
    auto* map = new ChannelMap<CMessageEventKey>();
    auto* key = new CMessageEventKey();
    key->AddMessage("boom");
    map->Insert(0, key);
    ASSERT_TRUE(s->messageEventKeyframes->AddKeyframe(1, 0, false, false, map));
    Play(s);
    SequenceManager_UpdateAll(room);  // 0 -> 1
    EXPECT_THROW(SequenceManager_UpdateAll(room), QvZSLException);  // crosses the keyframe at 1
    ASSERT_EQ(g_calls.size(), 1u);
    EXPECT_EQ(g_calls[0].message, "boom");
    // The id was noted before the throw, so this shows that the map was destroyed while the
    // exception passed through.
    EXPECT_FALSE(Ds_Exists(g_calls[0].map, DS_KIND_MAP));
    EXPECT_EQ(AsyncLoadMapId, -1);
    // The path scopes opened by the update have to be popped on the way out too, or the next
    // sequence would start on a leftover path.
    EXPECT_EQ(SeqPath_Depth(), 0);
}

// Image speed gives the track a position within the sprite's own sequence, and the frame shown is
// whatever key lies there. The node is filled in by hand to test each way of choosing.
TEST_F(SequencePlaybackTest, AnImageSpeedTrackShowsTheFrameOfTheSpritesOwnSequence)
{
    LoadAndStart();
    // The sprite's own sequence shows frame k over [k, k + 1).
    auto* own = new CSequence();
    own->length = 4;
    own->playbackSpeed = 30;
    // Repeating makes a position past the end wrap: 9 in a length of 4 becomes 1.
    own->loopmode = kLoopRepeat;
    auto* frames = new CSequenceSpriteFramesTrack();
    for (int32_t k = 0; k < 4; ++k) {
        auto* map = new ChannelMap<CSpriteFramesTrackKey>();
        auto* key = new CSpriteFramesTrackKey();
        key->imageIndex = k;
        map->Insert(0, key);
        ASSERT_TRUE(frames->Keys()->AddKeyframe(float(k), 1, false, false, map));
    }
    own->AddTrack(frames);
    auto sprite = std::make_unique<CSprite>();
    sprite->frameCount = 4;
    sprite->sequence = own;
    const int32_t spriteIndex = Sprite_AppendSlot(std::move(sprite));

    CSequence* s = NewSequence(10);
    s->playbackSpeed = 30;
    s->playbackSpeedType = 0;
    s->AddTrack(InstanceTrack({{0, 0}}));
    SequenceElement* e = Play(s);
    SequenceManager_UpdateAll(room);
    CSequenceInstance* playing = InstanceOf(e);
    CInstance* i = FindInstanceById(SpawnedIds(playing)[0]);
    // Assigned after the instance has been placed, since obj_a is declared without a sprite.
    i->i_spriteindex = spriteIndex;
    TrackEvalNode* node = playing->rootEvalNode;
    struct Case {
        // Bit 17 stands for a written image speed and bit 18 for a written image index.
        uint32_t written;
        float imageSpeedFrame, imageindex, expected;
    };
    // The integrated frame 2.5 shows frame 2; 9 wraps to 1; a written image
    // index wins; without an integrated frame the index is left alone.
    for (const Case c : {Case{1u << 17, 2.5f, 0, 2}, Case{1u << 17, 9.0f, 0, 1},
                         Case{(1u << 17) | (1u << 18), 2.5f, 3.5f, 3.5f}, Case{1u << 17, -1, 0, 7}}) {
        // Outside the sprite's frames 0 to 3, so a 7 afterwards means the index was not touched.
        i->i_imageindex = 7;
        node->writtenParams = c.written;
        node->imageSpeedFrame = c.imageSpeedFrame;
        node->imageindex = c.imageindex;
        node->imagespeed = 0.5f;
        Matrix world;
        Matrix_Identity(world);
        const SequenceTrackPass pass{e, s, playing, 1, 0, 1};
        SeqPathScope seq(s->identity);
        SeqPathScope track(s->firstTrack->identity);
        Sequence_UpdateInstanceTrack(pass, node, &world, s->firstTrack);
        // The speed itself reaches the instance in every case, also when the index is left alone.
        EXPECT_FLOAT_EQ(i->i_imagespeed, 0.5f);
        EXPECT_FLOAT_EQ(i->i_imageindex, c.expected) << c.imageSpeedFrame;
    }
    Sprite_Free();
}

}  // namespace
