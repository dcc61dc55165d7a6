// Sequence element drawing on the recording device: the frame a graphic
// track shows, the end-of-sequence rule, invisible tracks, nested sequences
// and the stencil states of (nested) clip masks.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

#include "../gfx/draw_test_support.h"
#include "core/timing.h"
#include "game/instance.h"
#include "game/object_definitions.h"
#include "gfx/draw_state.h"
#include "gfx/gpu_state.h"
#include "gfx/texture_table.h"
#include "gfx/transform.h"
#include "gfx/vertex_batch.h"
#include "room/layer_operations.h"
#include "room/layer_pools.h"
#include "room/room.h"
#include "room/room_draw_view.h"
#include "room/sequence_draw.h"
#include "sequence/eval_node.h"
#include "sequence/head_position.h"
#include "sequence/seq_path.h"
#include "sequence/sequence_fixture.h"
#include "sequence/sequence_update.h"
#include "sprite/sprite.h"
#include "sprite/sprite_table.h"
#include "support/gpu_harness.h"

namespace {

// One quad as drawn: the texture slot its first corner shows (slot k starts
// at source x 32 * k). Positions stay in the world matrix, not the vertices.
struct Quad {
    // Worked back from the u coordinate on the 256 pixel wide page: u 0.25 is pixel 64, and 64 /
    // 32 gives slot 2.
    float slot;
};

// Builds sequences in code and reads back what was drawn from a recording device. MakeSprite gives
// each sprite frame its own slot on one shared texture page, the track helpers show such sprites
// over chosen spans, Play puts the sequence on a layer, and DrawAt evaluates it at one head
// position and returns a slot for each quad. The slot therefore tells which sprite and which frame
// was shown. Sprites, layers and textures sit in global tables or in the room, and TearDown
// empties them after each test.
class SequenceDrawTest : public SequenceTest {
protected:
    void SetUp() override
    {
        SequenceTest::SetUp();
        device = &testsupport::UseRecordingDevice();
        GameFrameTimer.SetFps(60.0);
        // All pixels are white, since no test looks at the picture; the texture coordinates alone
        // tell the slots apart.
        std::vector<uint32_t> pixels(256 * 32, 0xFFFFFFFF);
        page_ = Texture_CreateFromData(256, 32, pixels.data(), pixels.size() * 4);
        layer = CreateNamedLayer(&room, 0, "L");
        // The view covers the same 64 by 64 area that DrawAt passes as its draw rectangle.
        g_ViewState.left = g_ViewState.top = 0;
        g_ViewState.right = g_ViewState.bottom = 64;
    }
    void TearDown() override
    {
        // This loop must come before Sprite_Free, which destroys the sprites that these plain
        // pointers name.
        for (CSprite* s : sprites_) s->frames.clear();  // the entries are the test's
        Sprite_Free();
        FreeRoomLayers(&room);
        Texture_FreeAll();
        DrawState_Reset();
        ClipMask_Reset();
        g_ViewState = ViewState{};
        GameFrameTimer.SetFps(0.0);
        SequenceTest::TearDown();
        Instance_ForgetPrototype();  // went with every other object
    }
    // A sprite of `frames` 8 x 8 frames; frame i shows slot `slot` + i.
    int32_t MakeSprite(int32_t frames, int32_t slot = 0, float speed = 1.0f)
    {
        auto sprite = std::make_unique<CSprite>();
        for (int i = 0; i < frames; ++i) {
            // There are eight entries, so slot + i must stay below 8. Sprites may share a slot,
            // but then their quads cannot be told apart.
            TPageEntry* entry = &entries_[slot + i];
            const int16_t fields[11] = {int16_t(32 * (slot + i)), 0, 8, 8, 0, 0, 8, 8, 8, 8, int16_t(page_)};
            for (int k = 0; k < 11; ++k) TPageEntry_Set(entry, TPageField(k), fields[k]);
            sprite->frames.push_back(entry);
        }
        sprite->frameCount = frames;
        sprite->width = sprite->height = 8;
        // With speed 1 and this speed type, a graphic track moves on one frame for each unit of
        // the sequence.
        sprite->speed = speed;
        sprite->speedType = 1;
        // The plain pointer is taken before the move below, which leaves the local unique_ptr
        // empty.
        sprites_.push_back(sprite.get());
        return Sprite_AppendSlot(std::move(sprite));
    }
    static CSequence* NewSequence(float length, float speed = 1, int32_t type = 1)
    {
        // Sequence_Create supplies the id that Play and the nested sequence key use to refer to
        // the sequence.
        CSequence* s = Sequence_Create();
        s->length = length;
        s->playbackSpeed = speed;
        s->playbackSpeedType = type;
        return s;
    }
    // A graphic track showing the sprite over [frame, frame + length), placed
    // at (x, y) through a position sub-track.
    static CSequenceGraphicTrack* Graphic(int32_t sprite, float frame, float length, float x = 0, float y = 0)
    {
        auto* g = new CSequenceGraphicTrack();
        auto* keys = Keys<CGraphicTrackKey>({0});
        keys->Find(0)->value->spriteIndex = sprite;
        // The helper returns a value, so it can only use the non-fatal check; a refused keyframe
        // is reported and the test goes on.
        EXPECT_TRUE(g->Keys()->AddKeyframe(frame, length, false, false, keys));
        g->AddSubTrack(Position(x, y));
        return g;
    }
    // A parameter track with one constant value. Its keyframe starts at 0 and lasts 1000, longer
    // than any sequence here, so the value holds at every head a test uses.
    static CSequenceRealTrack* Param(int32_t subType, float value)
    {
        auto* t = new CSequenceRealTrack();
        t->subType = subType;
        auto* map = Keys<CRealTrackKey>({0});
        map->Find(0)->value->value = value;
        EXPECT_TRUE(t->Keys()->AddKeyframe(0, 1000, false, false, map));
        return t;
    }
    static CSequenceRealTrack* Position(float x, float y)
    {
        auto* t = new CSequenceRealTrack();
        t->subType = 14;
        // Position uses two channels in one keyframe: channel 0 holds x and channel 1 holds y.
        auto* map = Keys<CRealTrackKey>({0, 1});
        map->Find(0)->value->value = x;
        map->Find(1)->value->value = y;
        EXPECT_TRUE(t->Keys()->AddKeyframe(0, 1000, false, false, map));
        return t;
    }
    SequenceElement* Play(CSequence* sequence)
    {
        auto* e = ElementPool_Take<SequenceElement>();
        // The index is set before the element joins the layer; once Play returns, DrawAt expects
        // to find a sequence instance through the element.
        e->sequenceIndex = sequence->id;
        AddElementToLayer(&room, layer, e, true);
        return e;
    }
    // Evaluates the element at the head and draws it; the quads in draw order.
    std::vector<Quad> DrawAt(SequenceElement* e, float head)
    {
        CSequenceInstance* si = PtrArray_Get(e->sequenceInstanceId);
        si->paused = true;
        si->started = true;
        // Both head fields are equal, so the update sees no time pass and the result depends only
        // on the head given, whatever was drawn before.
        si->headPosition = si->previousHeadPosition = head;
        e->changeFlags = 0x4000;  // evaluated although paused
        SequenceManager_UpdateAll(&room);
        // Cleared after the update and before the draw, so that only the draws of this element are
        // counted.
        device->draws.clear();
        Graphics::ResetBatchForFrame();
        DrawSequenceElement(DrawRect{0, 0, 64, 64}, layer, e);
        // Quads wait in the batch until it is flushed; without this the device would have recorded
        // nothing yet.
        Graphics::Flush();
        std::vector<Quad> quads;
        for (const gpu::DrawRecord& d : device->draws) {
            // Draws with another vertex layout are passed over, because reading their bytes as
            // Vertex24 would give nonsense.
            if (d.stride != sizeof(Vertex24)) continue;
            const auto* v = reinterpret_cast<const Vertex24*>(d.vertices.data());
            // A quad is two triangles, six vertices. The bound leaves out an incomplete group at
            // the end: 12 vertices give quads at 0 and 6.
            for (size_t k = 0; k + 6 <= d.vertices.size() / sizeof(Vertex24); k += 6)
                quads.push_back({v[k].u * 256.0f / 32.0f});
        }
        return quads;
    }

    gpu::RecordingDevice* device = nullptr;
    CRoom room;
    RoomLayer* layer = nullptr;
    int32_t page_ = -1;
    // Sprite frames hold pointers into this array, so it has a fixed size and must not move while
    // the sprites exist.
    TPageEntry entries_[8] = {};
    // Not owning: the sprite table holds the sprites, and this list only lets TearDown reach them.
    std::vector<CSprite*> sprites_;
};

TEST_F(SequenceDrawTest, ASpriteWithOneFrameAlwaysShowsFrameZero)
{
    CSequence* s = NewSequence(10);
    // The only frame sits in slot 2, so a result of 2 cannot be mistaken for a zero left by
    // default.
    s->AddTrack(Graphic(MakeSprite(1, 2, 1.0f), 0, 10));
    SequenceElement* e = Play(s);
    for (float head : {0.0f, 1.0f, 3.5f, 9.0f}) {
        const std::vector<Quad> q = DrawAt(e, head);
        ASSERT_EQ(q.size(), 1u) << head;
        EXPECT_FLOAT_EQ(q[0].slot, 2.0f) << head;
    }
}

TEST_F(SequenceDrawTest, AGraphicTrackShowsTheFrameOfItsLocalTime)
{
    CSequence* s = NewSequence(10);
    s->AddTrack(Graphic(MakeSprite(3, 0, 1.0f), 2, 8));
    SequenceElement* e = Play(s);
    struct Case {
        float head;
        float frame;
    };
    // Local time is the head minus the keyframe start at 2, and the frame is its whole part,
    // wrapped at 3 frames. Head 4.5 gives 2.5 and so frame 2, head 5 gives 3 and wraps to frame 0,
    // and head 9 gives 7 and so frame 1.
    for (const Case& c : {Case{2, 0}, Case{3, 1}, Case{4.5f, 2}, Case{5, 0}, Case{9, 1}}) {
        const std::vector<Quad> q = DrawAt(e, c.head);
        ASSERT_EQ(q.size(), 1u) << c.head;
        EXPECT_FLOAT_EQ(q[0].slot, c.frame) << c.head;
    }
    EXPECT_TRUE(DrawAt(e, 1.0f).empty());  // before its keyframe
}

TEST_F(SequenceDrawTest, ASpriteWithItsOwnSequenceShowsTheFramesOfItsFramesTrack)
{
    // The sprite's own sequence: frames 2, 0, 1 one unit each, repeating.
    auto* own = new CSequence();
    root->Add(own);
    own->length = 3;
    own->playbackSpeed = 1;
    own->playbackSpeedType = 0;  // per second: one of its units per unit of the drawn sequence
    own->loopmode = kLoopRepeat;
    auto* frames = new CSequenceSpriteFramesTrack();
    // The order differs from plain counting, so a drawing that ignored the frames track would
    // already fail at head 0, where frame 2 is expected.
    const int32_t shown[3] = {2, 0, 1};
    for (int32_t k = 0; k < 3; ++k) {
        auto* keys = Keys<CSpriteFramesTrackKey>({0});
        keys->Find(0)->value->imageIndex = shown[k];
        ASSERT_TRUE(frames->Keys()->AddKeyframe(float(k), 1, false, false, keys));
    }
    own->AddTrack(frames);
    const int32_t sprite = MakeSprite(3, 0);
    Sprite_Lookup(sprite)->sequence = own;
    CSequence* s = NewSequence(10);
    s->AddTrack(Graphic(sprite, 0, 10));
    SequenceElement* e = Play(s);
    struct Case {
        float head, frame;
    };
    // Head 2.5 falls in the third keyframe, which shows image 1. Head 3 wraps to the start of the
    // three-unit sequence and shows image 2 again, and head 4 shows image 0.
    for (const Case& c : {Case{0, 2}, Case{1, 0}, Case{2.5f, 1}, Case{3, 2}, Case{4, 0}}) {
        const std::vector<Quad> q = DrawAt(e, c.head);
        ASSERT_EQ(q.size(), 1u) << c.head;
        EXPECT_FLOAT_EQ(q[0].slot, c.frame) << c.head;
    }
    // The sprite stays in the table until TearDown, so its link to this test's sequence is cut
    // here.
    Sprite_Lookup(sprite)->sequence = nullptr;
}

TEST_F(SequenceDrawTest, ImageIndexAndImageSpeedTracksChooseTheFrame)
{
    const int32_t sprite = MakeSprite(3, 0);
    struct Case {
        int32_t subType;
        float value, head, frame;
    };
    // An index track fixes the frame whatever the head: 7 is held to the last frame, 2, and -3 to
    // 0. A speed track still wraps: 2 frames a unit at head 2 is 4, and with 3 frames that is
    // frame 1.
    const Case cases[] = {
        {18, 1, 0, 1}, {18, 1, 2.5f, 1}, {18, 7, 1, 2}, {18, -3, 1, 0},  // image index, clamped
        {17, 2, 1, 2}, {17, 2, 2, 1},                                    // image speed: 2 frames a unit
    };
    for (const Case& c : cases) {
        // Each case gets a sequence and an element of its own, so no track or evaluated state is
        // left from the case before.
        CSequence* s = NewSequence(10);
        auto* g = Graphic(sprite, 0, 10);
        g->AddSubTrack(Param(c.subType, c.value));
        s->AddTrack(g);
        const std::vector<Quad> q = DrawAt(Play(s), c.head);
        ASSERT_EQ(q.size(), 1u) << c.subType << " " << c.head;
        EXPECT_FLOAT_EQ(q[0].slot, c.frame) << c.subType << " " << c.value << " " << c.head;
    }
}

TEST_F(SequenceDrawTest, TheColourIsTheNodesColourTimesTheElementBlendAndAlpha)
{
    CSequence* s = NewSequence(10);
    s->AddTrack(Graphic(MakeSprite(1, 0), 0, 10));
    SequenceElement* e = Play(s);
    e->blend = 0x0040FF80;  // blue 0x40, green 0xFF, red 0x80
    e->alpha = 0.5f;
    DrawAt(e, 1.0f);
    ASSERT_EQ(device->draws.size(), 1u);
    const auto* v = reinterpret_cast<const Vertex24*>(device->draws[0].vertices.data());
    // The alpha in the top byte is masked off and checked on its own. No colour track is present,
    // so the element's blend comes through unchanged.
    EXPECT_EQ(v[0].colour & 0xFFFFFFu, 0x0040FF80u);
    // Half of 255 is 127.5, which no byte can hold; the tolerance accepts either 127 or 128.
    EXPECT_NEAR(double(v[0].colour >> 24), 127.5, 1.0);
}

TEST_F(SequenceDrawTest, AHeadAtTheEndDrawsTheLastKeyframeOnlyWhenItEndsThere)
{
    CSequence* s = NewSequence(10);
    // This keyframe covers 5 to 10 and ends exactly where the sequence does. Its end is normally
    // excluded, so drawing at head 10 is a special case.
    s->AddTrack(Graphic(MakeSprite(1), 5, 5));
    SequenceElement* e = Play(s);
    EXPECT_EQ(DrawAt(e, 10.0f).size(), 1u);
    CSequence* t = NewSequence(10);
    // This one ends at 9, a unit before the end of the sequence, so the special case does not
    // apply and nothing is drawn.
    t->AddTrack(Graphic(MakeSprite(1), 5, 4));
    EXPECT_TRUE(DrawAt(Play(t), 10.0f).empty());
}

TEST_F(SequenceDrawTest, AnInvisibleTrackDrawsNothingBelowItButKeepsItsNode)
{
    CSequence* s = NewSequence(10);
    // Tracks are prepended: the hidden one comes first in the list.
    auto* shown = Graphic(MakeSprite(1, 0), 0, 10, 30, 20);
    s->AddTrack(shown);
    auto* hidden = Graphic(MakeSprite(1, 1), 0, 10, 5, 5);
    // The child is itself visible, so slot 2 staying away shows that a hidden track hides
    // everything below it.
    hidden->AddSubTrack(Graphic(MakeSprite(1, 2), 0, 10, 1, 1));
    hidden->SetVisible(false);
    s->AddTrack(hidden);
    SequenceElement* e = Play(s);
    const std::vector<Quad> q = DrawAt(e, 1.0f);
    ASSERT_EQ(q.size(), 1u);
    EXPECT_FLOAT_EQ(q[0].slot, 0.0f);
    // The shown track drew with its own node, the second of the list.
    TrackEvalNode* second = PtrArray_Get(e->sequenceInstanceId)->rootEvalNode->nextSibling;
    ASSERT_NE(second, nullptr);
    // Tracks and nodes are walked side by side. If a hidden track were skipped without stepping
    // past its node, the shown track would take the wrong node and so the wrong position. Quads
    // carry no position, so the node itself is checked.
    EXPECT_EQ(second->track, shown);
}

TEST_F(SequenceDrawTest, ANestedSequenceDrawsAtItsOwnLocalHead)
{
    CSequence* inner = NewSequence(4);
    inner->AddTrack(Graphic(MakeSprite(1, 3), 2, 2, 3, 4));
    CSequence* outer = NewSequence(20);
    auto* track = new CSequenceSequenceTrack();
    auto* keys = Keys<CSequenceTrackKey>({0});
    keys->Find(0)->value->sequence = inner->id;
    ASSERT_TRUE(track->Keys()->AddKeyframe(10, 5, false, false, keys));
    track->AddSubTrack(Position(20, 0));
    outer->AddTrack(track);
    SequenceElement* e = Play(outer);
    EXPECT_TRUE(DrawAt(e, 11.0f).empty());  // local head 1: before the inner keyframe
    // The outer keyframe starts at 10, so head 12 is local head 2, just where the inner keyframe
    // begins.
    const std::vector<Quad> q = DrawAt(e, 12.0f);
    ASSERT_EQ(q.size(), 1u);
    EXPECT_FLOAT_EQ(q[0].slot, 3.0f);
    EXPECT_TRUE(DrawAt(e, 16.0f).empty());  // past the keyframe
}

// A clip mask track with one graphic track as mask and one as subject.
CSequenceClipMaskTrack* ClipMask(CSequenceBaseTrack* maskContent, CSequenceBaseTrack* subjectContent)
{
    auto* clip = new CSequenceClipMaskTrack();
    auto* mask = new CSequenceClipMask_MaskTrack();
    auto* subject = new CSequenceClipMask_SubjectTrack();
    mask->AddSubTrack(maskContent);
    subject->AddSubTrack(subjectContent);
    clip->AddSubTrack(subject);
    clip->AddSubTrack(mask);  // prepended: the mask first
    return clip;
}

// The stencil state one quad is drawn with. A colourMask of 0 means that the quad changes no
// colour, and 15 means that all four channels are written.
struct StencilStep {
    bool enabled;
    uint32_t ref, func, pass, colourMask;
    bool alphaTest;
};

TEST_F(SequenceDrawTest, NestedClipMasksSetTheStencilStatesLevelByLevel)
{
    CSequence* s = NewSequence(10);
    // After the masks, a plain track draws with the game's states again.
    s->AddTrack(Graphic(MakeSprite(1, 5), 0, 10));
    CSequenceClipMaskTrack* inner = ClipMask(Graphic(MakeSprite(1, 2), 0, 10), Graphic(MakeSprite(1, 3), 0, 10));
    auto* subjectGroup = new CSequenceGroupTrack();
    subjectGroup->AddSubTrack(Graphic(MakeSprite(1, 4), 0, 10));  // drawn after the inner mask
    subjectGroup->AddSubTrack(inner);
    // The group's tracks are prepended too, so the inner mask is drawn before the sprite in slot
    // 4, which then has to find the outer level restored.
    s->AddTrack(ClipMask(Graphic(MakeSprite(1, 1), 0, 10), subjectGroup));
    SequenceElement* e = Play(s);
    DrawAt(e, 1.0f);
    std::vector<StencilStep> steps;
    std::vector<float> xs;
    for (const gpu::DrawRecord& d : device->draws) {
        const auto* v = reinterpret_cast<const Vertex24*>(d.vertices.data());
        for (size_t k = 0; k + 6 <= d.vertices.size() / sizeof(Vertex24); k += 6) {
            xs.push_back(v[k].u * 256.0f / 32.0f);
            // One step is stored for each quad, not for each draw call, so the list stays in line
            // with xs even when a batch holds several quads.
            steps.push_back({d.depthStencil.stencilEnable, d.stencilRef, d.depthStencil.front.func,
                             d.depthStencil.front.pass, d.blend.writeMask, false});
        }
    }
    // Slots in draw order: the outer mask 1, the inner mask 2 and its subject 3, then 2 again to
    // clear the inner level, the rest of the outer subject 4, 1 again to clear the outer level,
    // and last the plain track 5.
    const std::vector<float> order = {1, 2, 3, 2, 4, 1, 5};
    EXPECT_EQ(xs, order);
    // Fatal on purpose, because the loop below indexes both lists with the same k.
    ASSERT_EQ(steps.size(), order.size());
    const StencilStep expected[] = {
        {true, 1, 5, 3, 0, true},    // outer mask marks level 1
        {true, 2, 5, 3, 0, true},    // inner mask marks level 2
        {true, 2, 3, 7, 0, false},   // inner subject where the level is 2
        {true, 2, 3, 2, 0, true},    // inner mask cleared
        {true, 1, 4, 7, 15, false},  // outer subject again, as before the inner mask
        {true, 1, 3, 2, 0, true},    // outer mask cleared
        {false, 0, 8, 1, 15, false},
    };
    for (size_t k = 0; k < steps.size(); ++k) {
        SCOPED_TRACE(k);
        EXPECT_EQ(steps[k].enabled, expected[k].enabled);
        // With the stencil off, the other stencil values have no effect, so they are not compared.
        if (!expected[k].enabled) continue;
        EXPECT_EQ(steps[k].ref, expected[k].ref);
        EXPECT_EQ(steps[k].func, expected[k].func);
        EXPECT_EQ(steps[k].pass, expected[k].pass);
        EXPECT_EQ(steps[k].colourMask, expected[k].colourMask);
    }
    // Every level that was opened must be closed again, or later drawing in the frame would still
    // be clipped.
    EXPECT_EQ(ClipMask_ActiveLevels(), 0);
    EXPECT_EQ(GPUState_GetRenderState(kRS_StencilEnable), 0u);
    EXPECT_EQ(GPUState_GetRenderState(kRS_ColourWriteEnable), 15u);
    EXPECT_EQ(GPUState_GetRenderState(kRS_AlphaTestEnable), 0u);
}

TEST_F(SequenceDrawTest, AnInstanceTrackDrawsTheInstanceFoundUnderItsPath)
{
    CSequence* s = NewSequence(10);
    auto* track = new CSequenceInstanceTrack();
    auto* keys = Keys<CInstanceTrackKey>({0});
    // Kept because the key's identity is the last part of the path built below.
    CInstanceTrackKey* key = keys->Find(0)->value;
    ASSERT_TRUE(track->Keys()->AddKeyframe(0, 5, false, false, keys));
    s->AddTrack(track);
    SequenceElement* e = Play(s);
    CObjectDef object(0);
    auto* instance = new CInstance(0.0f, 0.0f, 100123, -1, false);
    instance->object = &object;
    instance->i_spriteindex = MakeSprite(1, 6);
    // The drawing finds the instance by its id, so it has to be in the id hash as well as in the
    // path map.
    InstanceIdHash_Insert(instance);
    // Entered as the sequence enters what it places: under the path of the
    // sequence, the track, the keyframe and the key.
    for (uint32_t item : {s->identity, track->identity, track->Keys()->At(0)->identity, key->identity})
        SeqPath_Push(item);
    // The path is copied while all four parts are on the stack. The pops then leave the stack as
    // it was, so that evaluation starts its own path from the same point.
    SeqPathKey path = SeqPath_Copy();
    for (int k = 0; k < 4; ++k) SeqPath_Pop();
    SpawnedInstanceEntry entry;
    // The entry holds the id and not a pointer, so an instance that has gone turns into a failed
    // lookup.
    entry.instanceId = instance->i_id;
    SeqPathMap_Insert(PtrArray_Get(e->sequenceInstanceId)->spawnedInstances, &path, entry);

    const std::vector<Quad> q = DrawAt(e, 1.0f);
    ASSERT_EQ(q.size(), 1u);
    EXPECT_FLOAT_EQ(q[0].slot, 6.0f);
    EXPECT_TRUE(DrawAt(e, 7.0f).empty()) << "no keyframe at the head";
    InstanceIdHash_Remove(instance->i_id);
    // The path map still has its entry here; only the id lookup fails, and the track then draws
    // nothing.
    EXPECT_TRUE(DrawAt(e, 1.0f).empty()) << "an instance that is gone";
    // Deleted only after it has left the hash, so that no lookup can return freed memory.
    delete instance;
}

TEST_F(SequenceDrawTest, KeyframeSpansStretchToTheNextKeyOrTheEnd)
{
    auto* g = new CSequenceGraphicTrack();
    // The keys are null because only start, length and the stretch flag, the third argument,
    // matter to the span.
    ASSERT_TRUE(g->Keys()->AddKeyframe(0, 2, true, false, nullptr));
    ASSERT_TRUE(g->Keys()->AddKeyframe(5, 2, false, false, nullptr));
    ASSERT_TRUE(g->Keys()->AddKeyframe(8, 1, true, false, nullptr));
    CSequence* s = NewSequence(12);
    s->AddTrack(g);
    const IKeyframeStore* store = g->GetKeyframeStore();
    // The first keyframe stretches past its length of 2 to the next start at 5, the second keeps
    // its own 2, and the third has no follower and so runs from 8 to the end at 12, which is 4.
    EXPECT_FLOAT_EQ(Keyframe_GetSpan(store, 0, 12), 5);
    EXPECT_FLOAT_EQ(Keyframe_GetSpan(store, 1, 12), 2);
    EXPECT_FLOAT_EQ(Keyframe_GetSpan(store, 2, 12), 4);
    // Indexes outside the three keyframes, above or below, give a span of 0.
    EXPECT_FLOAT_EQ(Keyframe_GetSpan(store, 3, 12), 0);
    EXPECT_FLOAT_EQ(Keyframe_GetSpan(store, -1, 12), 0);
}

}  // namespace
