// The per-frame sequence update: heads, flags, the node tree and matrices of
// sequence elements in a room, and the evaluation of track parameters.
#include <cmath>
#include <memory>
#include <vector>

#include "core/matrix.h"
#include "core/memory_manager.h"
#include "core/timing.h"
#include "room/layer_elements.h"
#include "room/layer_operations.h"
#include "room/layer_pools.h"
#include "room/room.h"
#include "sequence/eval_node.h"
#include "sequence/eval_parameters.h"
#include "sequence/head_position.h"
#include "sequence/sequence_events.h"
#include "sequence/sequence_update.h"
#include "sprite/sprite.h"
#include "sprite/sprite_table.h"
#include "sequence_fixture.h"

namespace {

// Plays sequences in a room at a known frame rate and checks what each update leaves in the
// instance, its head, its flags and its tree of eval nodes. Tests of the whole update go through
// Play, which puts an element on a layer, then InstanceOf, then one or more
// SequenceManager_UpdateAll calls that move the head and evaluate the tracks. Tests of track
// parameters skip the room and call EvaluateParameters, TrackEvalNode_InheritFromParent or
// ComposeMatrix on a node of their own. The track builders give keyframes over [0, 100) by
// default, so the heads used here fall inside them.
class SequenceUpdateTest : public SequenceTest {
protected:
    void SetUp() override
    {
        SequenceTest::SetUp();
        // At 60 updates a second a sequence of speed 30 moves 30 / 60 = 0.5 frames per update; the
        // head positions expected below rest on this.
        GameFrameTimer.SetFps(60.0);
    }
    void TearDown() override
    {
        // The layers and the elements on them go before the base fixture takes down what it set
        // up.
        FreeRoomLayers(&room);
        GameFrameTimer.SetFps(0.0);
        SequenceTest::TearDown();
    }

    // A real sub-track of a subType holding one keyframe with a value per
    // channel over [frame, frame + length).
    static CSequenceRealTrack* RealParam(int32_t subType, std::initializer_list<float> values, float frame = 0,
                                         float length = 100, bool creation = false)
    {
        auto* t = new CSequenceRealTrack();
        t->subType = subType;
        t->creationTrack = creation;
        // The map is keyed by channel, so {5, 7} becomes 5 on channel 0 and 7 on channel 1.
        auto* map = new ChannelMap<CRealTrackKey>();
        int32_t c = 0;
        for (float v : values) {
            auto* key = new CRealTrackKey();
            key->channel = c;
            key->value = v;
            map->Insert(c++, key);
        }
        // EXPECT and not ASSERT, because a fatal assertion can only be used in a function that
        // returns void.
        EXPECT_TRUE(t->Keys()->AddKeyframe(frame, length, false, false, map));
        return t;
    }
    // Builds a colour sub-track with one key on channel 0, active over [0, 100). The key holds all
    // four components packed in one value, with red in the low byte and alpha in the high byte.
    static CSequenceColorTrack* ColourParam(int32_t subType, uint32_t colour)
    {
        auto* t = new CSequenceColorTrack();
        t->subType = subType;
        auto* map = Keys<CColorTrackKey>({0});
        map->Find(0)->value->colour = int32_t(colour);
        EXPECT_TRUE(t->Keys()->AddKeyframe(0, 100, false, false, map));
        return t;
    }
    // The defaults suit most tests: half a frame per update at 60 fps, and a stop at the end
    // instead of a loop.
    static CSequence* NewSequence(float length, float speed = 30, int32_t loopmode = kLoopOnce)
    {
        CSequence* s = Sequence_Create();
        s->length = length;
        s->playbackSpeed = speed;
        s->loopmode = loopmode;
        return s;
    }
    // A live sequence element playing the sequence on layer "L".
    SequenceElement* Play(CSequence* sequence, float layerX = 0, float layerY = 0)
    {
        // The layer is made on the first call and reused after that, so a second Play in one test
        // adds another element beside the first. Its position is set again each time, which also
        // moves the elements already there.
        if (layer == nullptr) layer = CreateNamedLayer(&room, 0, "L");
        layer->x = layerX;
        layer->y = layerY;
        auto* e = ElementPool_Take<SequenceElement>();
        // Set before the element joins the layer: the instance is made for this sequence at that
        // point, and tests read it through InstanceOf before any update has run.
        e->sequenceIndex = sequence->id;
        AddElementToLayer(&room, layer, e, true);
        return e;
    }
    // Goes through the id stored in the element, so it is useful only once the element is on a
    // layer.
    static CSequenceInstance* InstanceOf(const SequenceElement* e) { return PtrArray_Get(e->sequenceInstanceId); }

    CRoom room;
    // Null until the first Play; released with the room's layers in TearDown.
    RoomLayer* layer = nullptr;
};

TEST_F(SequenceUpdateTest, APlayOnceSequenceAdvancesByItsSpeedAndStopsAtItsEnd)
{
    // One frame long, so two updates of 0.5 reach the end exactly.
    CSequence* s = NewSequence(1.0f);
    auto* graphic = new CSequenceGraphicTrack();
    s->AddTrack(graphic);
    SequenceElement* e = Play(s);
    CSequenceInstance* inst = InstanceOf(e);
    ASSERT_NE(inst, nullptr);

    SequenceManager_UpdateAll(&room);
    EXPECT_TRUE(inst->started);
    // The first update both starts the instance and moves it, from 0 to 0.5.
    EXPECT_FLOAT_EQ(inst->headPosition, 0.5f);
    EXPECT_FALSE(inst->finished);
    ASSERT_NE(inst->rootEvalNode, nullptr);
    EXPECT_EQ(inst->rootEvalNode->track, graphic);

    SequenceManager_UpdateAll(&room);
    EXPECT_FLOAT_EQ(inst->headPosition, 1.0f);
    // The update that reaches the end still evaluated the tracks.
    EXPECT_FLOAT_EQ(inst->rootEvalNode->lastEvalHeadPosition, 1.0f);
    EXPECT_TRUE(inst->finished);
    EXPECT_TRUE(inst->wrappedThisStep);

    inst->headPosition = 0.25f;  // moving the head alone does not bring it back
    SequenceManager_UpdateAll(&room);
    EXPECT_FLOAT_EQ(inst->headPosition, 0.25f);
    // Still the value of the previous update: a finished instance is neither moved nor evaluated,
    // even with its head back inside the sequence.
    EXPECT_FLOAT_EQ(inst->rootEvalNode->lastEvalHeadPosition, 1.0f);
    EXPECT_TRUE(inst->finished);
}

TEST_F(SequenceUpdateTest, APausedStartedInstanceRunsOnlyWhenItsElementChanged)
{
    CSequence* s = NewSequence(10.0f);
    s->AddTrack(new CSequenceGraphicTrack());
    SequenceElement* e = Play(s);
    CSequenceInstance* inst = InstanceOf(e);
    SequenceManager_UpdateAll(&room);
    ASSERT_FLOAT_EQ(inst->headPosition, 0.5f);
    inst->paused = true;
    // A head position the node has not seen, so lastEvalHeadPosition tells whether an evaluation
    // took place.
    inst->headPosition = 3.0f;
    SequenceManager_UpdateAll(&room);
    EXPECT_FLOAT_EQ(inst->rootEvalNode->lastEvalHeadPosition, 0.5f);

    // A change to the element forces one evaluation in spite of the pause, so that the new
    // placement reaches the nodes.
    e->changeFlags = kSequenceChangedPosition;
    SequenceManager_UpdateAll(&room);
    EXPECT_FLOAT_EQ(inst->headPosition, 3.0f);  // evaluated, not moved
    EXPECT_FLOAT_EQ(inst->rootEvalNode->lastEvalHeadPosition, 3.0f);
    // The update consumes the flags; if they stayed set, the paused instance would be evaluated on
    // each later update too.
    EXPECT_EQ(e->changeFlags, 0u);

    // A paused instance that never started gets its first update.
    SequenceElement* fresh = Play(s);
    // Each element has an instance of its own, so pausing this one before its first update leaves
    // the earlier one as it was.
    InstanceOf(fresh)->paused = true;
    SequenceManager_UpdateAll(&room);
    EXPECT_TRUE(InstanceOf(fresh)->started);
    // Started, but the pause still holds the head at 0.
    EXPECT_FLOAT_EQ(InstanceOf(fresh)->headPosition, 0.0f);
}

TEST_F(SequenceUpdateTest, TheRootMatrixPlacesTheSequenceOnTheLayer)
{
    CSequence* s = NewSequence(10.0f);
    s->xorigin = 8;
    s->yorigin = 8;
    SequenceElement* e = Play(s, 10, 0);
    e->x = 100;
    e->y = 50;
    e->xScale = 2;
    Matrix root;
    SequenceManager_BuildRootMatrix(&root, s, e, layer);
    // The layer's origin point goes through origin, scale and both positions: x = -8 * 2 + 100 +
    // 10 = 94, y = -8 * 1 + 50 + 0 = 42. The origin is scaled, the positions are not.
    EXPECT_FLOAT_EQ(root.m[12], 94.0f);
    EXPECT_FLOAT_EQ(root.m[13], 42.0f);

    // Everything neutral: identity.
    s->xorigin = s->yorigin = 0;
    e->x = e->y = 0;
    e->xScale = 1;
    layer->x = 0;
    SequenceManager_BuildRootMatrix(&root, s, e, layer);
    Matrix identity;
    Matrix_Identity(identity);
    // Compared exactly, not within a tolerance: neutral values must leave no rounding behind.
    for (int32_t i = 0; i < 16; ++i) EXPECT_EQ(root.m[i], identity.m[i]) << i;
}

TEST_F(SequenceUpdateTest, NodesFollowTracksByPositionAndAreReused)
{
    CSequence* s = NewSequence(10.0f);
    auto* a = new CSequenceGraphicTrack();
    auto* b = new CSequenceGroupTrack();
    auto* param = RealParam(kParamPosition, {5, 7});
    b->AddSubTrack(param);
    auto* child = new CSequenceGraphicTrack();
    b->AddSubTrack(child);
    s->AddTrack(a);
    s->AddTrack(b);  // list: b, a
    CSequenceInstance* inst = InstanceOf(Play(s));
    SequenceManager_UpdateAll(&room);
    TrackEvalNode* first = inst->rootEvalNode;
    ASSERT_NE(first, nullptr);
    // AddTrack puts a track at the front of the list, so the root node belongs to b, the track
    // added last.
    EXPECT_EQ(first->track, b);
    // The position sub-track writes channel 0 to x and channel 1 to y, and with no origin or scale
    // set the same 5 arrives in the matrix translation.
    EXPECT_FLOAT_EQ(first->posx, 5);
    EXPECT_FLOAT_EQ(first->posy, 7);
    EXPECT_FLOAT_EQ(first->matrix[12], 5);
    ASSERT_NE(first->firstChild, nullptr);  // the real sub-track has no node
    EXPECT_EQ(first->firstChild->track, child);
    EXPECT_EQ(first->firstChild->parent, first);
    EXPECT_EQ(first->firstChild->nextSibling, nullptr);
    ASSERT_NE(first->nextSibling, nullptr);
    EXPECT_EQ(first->nextSibling->track, a);
    // Top-level nodes are chained as siblings and have no parent, unlike the child of b above.
    EXPECT_EQ(first->nextSibling->parent, nullptr);

    SequenceManager_UpdateAll(&room);
    // The same pointer after a second update: the node is evaluated again at 0.5 + 0.5 = 1, not
    // made anew.
    EXPECT_EQ(inst->rootEvalNode, first);
    EXPECT_FLOAT_EQ(first->lastEvalHeadPosition, 1.0f);
}

TEST_F(SequenceUpdateTest, ANestedSequenceUnderAStoppedParentRunsAtFactorOne)
{
    CSequence* nested = NewSequence(20.0f, 30.0f);
    nested->AddTrack(new CSequenceGraphicTrack());
    // Speed 0 keeps the parent's head where it is put, and leaves no usable ratio between the
    // nested speed of 30 and the parent's.
    CSequence* parent = NewSequence(10.0f, 0.0f);
    auto* track = new CSequenceSequenceTrack();
    auto* map = Keys<CSequenceTrackKey>({0});
    map->Find(0)->value->sequence = nested->id;
    // The keyframe covers [0, 10), so a head at 3 is three frames into the nested sequence.
    ASSERT_TRUE(track->Keys()->AddKeyframe(0, 10, false, false, map));
    parent->AddTrack(track);
    CSequenceInstance* inst = InstanceOf(Play(parent));
    inst->headPosition = 3.0f;
    SequenceManager_UpdateAll(&room);
    TrackEvalNode* node = inst->rootEvalNode;
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(node->nestedSequence, nested);
    EXPECT_EQ(node->voiceId, nested->id);
    ASSERT_NE(node->firstChild, nullptr);
    // (3 - 0) * 1 = 3: with the parent stopped, the nested head follows the distance into the
    // keyframe unscaled.
    EXPECT_FLOAT_EQ(node->firstChild->lastEvalHeadPosition, 3.0f);
}

TEST_F(SequenceUpdateTest, PlayingBackwardsEvaluatesTheNestedKeyframeActiveAtTheNewHead)
{
    CSequence* first = NewSequence(20.0f, 30.0f);
    first->AddTrack(new CSequenceGraphicTrack());
    CSequence* second = NewSequence(20.0f, 30.0f);
    second->AddTrack(new CSequenceGraphicTrack());
    CSequence* parent = NewSequence(10.0f, 30.0f);
    auto* track = new CSequenceSequenceTrack();
    auto* a = Keys<CSequenceTrackKey>({0});
    a->Find(0)->value->sequence = first->id;
    auto* b = Keys<CSequenceTrackKey>({0});
    b->Find(0)->value->sequence = second->id;
    // The two keyframes meet at 5: the first nested sequence is active over [0, 5), the second
    // over [5, 10).
    ASSERT_TRUE(track->Keys()->AddKeyframe(0, 5, false, false, a));
    ASSERT_TRUE(track->Keys()->AddKeyframe(5, 5, false, false, b));
    parent->AddTrack(track);
    // One whole frame per update, so that a single step from 5.5 to 4.5 crosses the boundary at 5.
    GameFrameTimer.SetFps(30.0);
    CSequenceInstance* inst = InstanceOf(Play(parent));
    inst->headPosition = 5.5f;
    inst->headDirection = -1.0f;
    SequenceManager_UpdateAll(&room);
    EXPECT_FLOAT_EQ(inst->headPosition, 4.5f);
    TrackEvalNode* node = inst->rootEvalNode;
    ASSERT_NE(node, nullptr);
    // Chosen by the head after the move. At the old head of 5.5 it would have been the second
    // sequence.
    EXPECT_EQ(node->nestedSequence, first);
    ASSERT_NE(node->firstChild, nullptr);
    // Both sequences run at speed 30, so the nested head is 4.5 - 0 = 4.5, the same as the
    // parent's.
    EXPECT_FLOAT_EQ(node->firstChild->lastEvalHeadPosition, 4.5f);
}

// ---- parameters ----

TEST_F(SequenceUpdateTest, TrackNamesMapToParameterKindsWithoutRegardToCase)
{
    // The last two rows are names with no match, one lacking its underscore and one empty; both
    // give 0, as a null name does.
    const struct {
        const char* name;
        int32_t subType;
    } cases[] = {{"position", 14}, {"Scale", 15},          {"gain", 5},         {"pitch", 6},
                 {"falloff", 7},   {"rotation", 8},        {"blend_add", 9},    {"BLEND_MULTIPLY", 10},
                 {"mask", 12},     {"subject", 13},        {"origin", 16},      {"image_speed", 17},
                 {"image_index", 18}, {"IMAGE_ANGLE", 19}, {"image_blend", 20}, {"imageangle", 0},
                 {"", 0}};
    for (const auto& c : cases) EXPECT_EQ(Sequence_ParameterSubTypeFromName(c.name), c.subType) << c.name;
    EXPECT_EQ(Sequence_ParameterSubTypeFromName(nullptr), 0);

    auto* g = new CSequenceGraphicTrack();
    g->AddSubTrack(RealParam(Sequence_ParameterSubTypeFromName("IMAGE_ANGLE"), {30}));
    TrackEvalNode node;
    // The last argument is the inherited mask: a cleared bit means that the parent wrote that
    // parameter. All bits set stands for no parent writes.
    node.EvaluateParameters(g, 1, 10, 0xFFFFFFFFu);
    EXPECT_FLOAT_EQ(node.rotation, 30);
    // An image angle sets the node's rotation as well, so it marks bit 8 for rotation beside its
    // own bit 19.
    EXPECT_EQ(node.writtenParams, (1u << 8) | (1u << 19));
}

TEST_F(SequenceUpdateTest, OfTwoSubTracksOfOneKindTheLaterWins)
{
    auto* g = new CSequenceGraphicTrack();
    g->AddSubTrack(RealParam(kParamScale, {3, 4}));  // prepended: last in the list
    g->AddSubTrack(RealParam(kParamScale, {1.5f, 2}));
    // Leaves no bit in writtenParams: the check below finds the scale bit alone.
    g->AddSubTrack(new CSequenceBoolTrack());
    TrackEvalNode node;
    node.EvaluateParameters(g, 1, 10, 0xFFFFFFFFu);
    // The walk meets {1.5, 2} first and {3, 4} after it, and the later write stays.
    EXPECT_FLOAT_EQ(node.scalex, 3);
    EXPECT_FLOAT_EQ(node.scaley, 4);
    EXPECT_EQ(node.writtenParams, 1u << kParamScale);
}

TEST_F(SequenceUpdateTest, ACreationTrackWritesOnceUntilTheParentWritesTheSameParameter)
{
    auto* g = new CSequenceGraphicTrack();
    g->AddSubTrack(RealParam(kParamGain, {0.5f}, 0, 100, true));
    TrackEvalNode node;
    node.EvaluateParameters(g, 1, 10, 0xFFFFFFFFu);
    EXPECT_FLOAT_EQ(node.gain, 0.5f);
    // The kept bit is what stops the next evaluation from writing the value again.
    EXPECT_EQ(node.keptParams, 1u << kParamGain);

    // A value no track holds, so that a repeated write would show.
    node.gain = 9;  // a later evaluation leaves it
    node.EvaluateParameters(g, 2, 10, 0xFFFFFFFFu);
    EXPECT_FLOAT_EQ(node.gain, 9);
    EXPECT_EQ(node.writtenParams, 0u);

    // The parent wrote gain: the inherited mask drops the bit.
    const uint32_t parentWrote = 1u << kParamGain;
    // Clearing the gain bit in the mask lifts the hold: the track writes its 0.5 over the 9, and
    // the kept bit is gone afterwards.
    node.EvaluateParameters(g, 3, 10, ~parentWrote);
    EXPECT_FLOAT_EQ(node.gain, 0.5f);
    EXPECT_EQ(node.keptParams, 0u);
}

TEST_F(SequenceUpdateTest, AChildCopiesOrMultipliesItsParentsColour)
{
    TrackEvalNode parent;
    auto* pg = new CSequenceGraphicTrack();
    pg->AddSubTrack(ColourParam(kParamBlendMultiply, 0xFF0000FFu));  // opaque red
    pg->AddSubTrack(RealParam(kParamGain, {0.5f}));
    parent.EvaluateParameters(pg, 1, 10, 0xFFFFFFFFu);
    // 0xFF0000FF splits into red 255, green 0 and alpha 255, scaled to 1, 0 and 1.
    EXPECT_FLOAT_EQ(parent.colormultiply[0], 1);
    EXPECT_FLOAT_EQ(parent.colormultiply[1], 0);
    EXPECT_FLOAT_EQ(parent.colormultiply[3], 1);

    TrackEvalNode plain;
    plain.EvaluateParameters(new CSequenceGraphicTrack(), 1, 10, 0xFFFFFFFFu);
    // Inheriting comes last: it combines values that both nodes must have evaluated already.
    TrackEvalNode_InheritFromParent(&plain, &parent);
    EXPECT_FLOAT_EQ(plain.colormultiply[0], 1);
    EXPECT_FLOAT_EQ(plain.colormultiply[1], 0);
    EXPECT_FLOAT_EQ(plain.gain, 0.5f);
    // The child has no parameters of its own, so it also takes over the record of what its parent
    // wrote.
    EXPECT_EQ(plain.writtenParams, parent.writtenParams);

    TrackEvalNode tinted;
    auto* cg = new CSequenceGraphicTrack();
    cg->AddSubTrack(ColourParam(kParamImageBlend, 0x80FFFFFFu));  // white at half alpha
    cg->AddSubTrack(RealParam(kParamGain, {0.5f}));
    tinted.EvaluateParameters(cg, 1, 10, 0xFFFFFFFFu);
    TrackEvalNode_InheritFromParent(&tinted, &parent);
    // Image blend lands in colormultiply too and is multiplied by the parent's: red 1 * 1, green 1
    // * 0, alpha 128 / 255 * 1. Gain multiplies likewise, 0.5 * 0.5 = 0.25.
    EXPECT_FLOAT_EQ(tinted.colormultiply[0], 1);
    EXPECT_FLOAT_EQ(tinted.colormultiply[1], 0);
    EXPECT_FLOAT_EQ(tinted.colormultiply[3], 128.0f / 255.0f);
    EXPECT_FLOAT_EQ(tinted.gain, 0.25f);
}

TEST_F(SequenceUpdateTest, ImageSpeedIntegratesFromTheActiveGraphicKeyframe)
{
    auto* g = new CSequenceGraphicTrack();
    // Active over [10, 20): a head at 15 is inside it, one at 25 is past it.
    ASSERT_TRUE(g->Keys()->AddKeyframe(10, 10, false, false, Keys<CGraphicTrackKey>({0})));
    g->AddSubTrack(RealParam(kParamImageSpeed, {2}));
    TrackEvalNode node;
    node.EvaluateParameters(g, 15, 100, 0xFFFFFFFFu);
    EXPECT_FLOAT_EQ(node.imagespeed, 2);
    // The start of the active keyframe, not the head at 15.
    EXPECT_FLOAT_EQ(node.imageSpeedFrame, 10);
    EXPECT_EQ(node.overrideFlags, kOverrideImageSpeed);

    // No active keyframe: -1.
    node.EvaluateParameters(g, 25, 100, 0xFFFFFFFFu);
    EXPECT_FLOAT_EQ(node.imageSpeedFrame, -1);
}

TEST_F(SequenceUpdateTest, TheNodeMatrixAppliesOriginScaleRotationThenPosition)
{
    TrackEvalNode node;
    node.xorigin = 4;
    node.yorigin = 2;
    node.scalex = 2;
    node.scaley = 3;
    node.rotation = 0;
    node.posx = 10;
    node.posy = 20;
    node.ComposeMatrix();
    // (0, 0) -> (-4, -2) -> (-8, -6) -> (2, 14)
    EXPECT_FLOAT_EQ(node.matrix[12], 2);
    EXPECT_FLOAT_EQ(node.matrix[13], 14);
    // ComposeMatrix builds from the fields each time, so a second call replaces the first result
    // instead of adding to it.
    node.rotation = 90;
    node.ComposeMatrix();
    Matrix r;
    Matrix::BuildRotationZ(r, 90);
    // The point (-8, -6) turned by the rotation, then moved.
    EXPECT_NEAR(node.matrix[12], -8 * r.m[0] + -6 * r.m[4] + 10, 1e-4);
    EXPECT_NEAR(node.matrix[13], -8 * r.m[1] + -6 * r.m[5] + 20, 1e-4);
}

}  // namespace

namespace {

TEST_F(SequenceUpdateTest, AGraphicTrackTakesItsSpriteAndOriginOnlyFromEvaluatedPasses)
{
    auto sprite = std::make_unique<CSprite>();
    sprite->xOrigin = 6;
    sprite->yOrigin = 3;
    // The table takes over the sprite; from here on the test refers to it by index only.
    const int32_t index = Sprite_AppendSlot(std::move(sprite));
    CSequence* s = NewSequence(10.0f, 0.0f);  // the head stands still
    auto* g = new CSequenceGraphicTrack();
    auto* keys = Keys<CGraphicTrackKey>({0});
    keys->Find(0)->value->spriteIndex = index;
    ASSERT_TRUE(g->Keys()->AddKeyframe(0, 10, false, false, keys));
    ASSERT_TRUE(g->Keys()->AddKeyframe(10, 10, false, false, nullptr));  // no channel keys: passed over
    s->AddTrack(g);
    CSequenceInstance* inst = InstanceOf(Play(s));
    // Repeated updates at an unmoved head must leave the sprite and its origin in place.
    for (int32_t frame = 0; frame < 3; ++frame) SequenceManager_UpdateAll(&room);
    TrackEvalNode* node = inst->rootEvalNode;
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(node->assetId, index);
    EXPECT_FLOAT_EQ(node->xorigin, 6);
    EXPECT_FLOAT_EQ(node->yorigin, 3);
    // At position 0 and scale 1 the translation is just the negated origin.
    EXPECT_FLOAT_EQ(node->matrix[12], -6);
    EXPECT_FLOAT_EQ(node->matrix[13], -3);
    inst->headPosition = 10.5f;
    // The new head lies in the keyframe without keys, [10, 20), and past the old length of 10; the
    // longer sequence keeps it inside.
    s->length = 30;
    SequenceManager_UpdateAll(&room);
    // With no key to name a sprite, the node drops the earlier one.
    EXPECT_EQ(node->assetId, -1);
    Sprite_Free();
}

TEST_F(SequenceUpdateTest, AGraphicTrackQueuesTheMessageKeysItsSpritesSequenceCrosses)
{
    // The sprite's own sequence: frames on its first track, a message at 2.
    auto* own = new CSequence();
    // Made with new and not through Sequence_Create, so it is put in the root container by hand.
    root->Add(own);
    own->length = 4;
    own->playbackSpeed = 30;
    auto* frames = new CSequenceSpriteFramesTrack();
    ASSERT_TRUE(frames->Keys()->AddKeyframe(0, 4, false, false, Keys<CSpriteFramesTrackKey>({0})));
    own->AddTrack(frames);
    ASSERT_TRUE(own->messageEventKeyframes->AddKeyframe(2, 0, false, false, Keys<CMessageEventKey>({0})));
    auto sprite = std::make_unique<CSprite>();
    sprite->frameCount = 4;
    sprite->sequence = own;
    const int32_t index = Sprite_AppendSlot(std::move(sprite));

    CSequence* s = NewSequence(10.0f);  // 30 frames a second at 60: 0.5 a frame
    auto* g = new CSequenceGraphicTrack();
    auto* keys = Keys<CGraphicTrackKey>({0});
    keys->Find(0)->value->spriteIndex = index;
    ASSERT_TRUE(g->Keys()->AddKeyframe(0, 10, false, false, keys));
    s->AddTrack(g);
    CSequenceInstance* inst = InstanceOf(Play(s));
    std::vector<float> crossedAt;
    // Eight updates take the head from 0 to 4 in steps of 0.5, past the message at 2.
    for (int32_t frame = 0; frame < 8; ++frame) {
        SequenceManager_UpdateAll(&room);
        for (int32_t i = 0; i < PendingSpriteEvents.count; ++i) {
            EXPECT_EQ(PendingSpriteEvents.items[i].object, own->messageEventKeyframes->keyframes[0]);
            // The event names the playing instance, not the sprite's own sequence that holds the
            // message.
            EXPECT_EQ(PendingSpriteEvents.items[i].value, inst->id);
            crossedAt.push_back(inst->headPosition);
        }
        // Emptied after each update; an event left in the queue would be recorded again on the
        // next pass.
        Sequence_ClearEventQueue();
    }
    // Queued once, by the step from 2 to 2.5. The step from 1.5 to 2 only arrives at the key, so a
    // step counts its start and not its end.
    EXPECT_EQ(crossedAt, (std::vector<float>{2.5f}));
    Sprite_Free();
}

TEST_F(SequenceUpdateTest, SteadyFramesKeepNoNewBlocks)
{
    // 22 updates of 0.5 reach frame 11, well short of 100, so the loop never comes into play.
    CSequence* s = NewSequence(100.0f, 30.0f, kLoopRepeat);
    for (int32_t i = 0; i < 4; ++i) {
        auto* g = new CSequenceGraphicTrack();
        g->AddSubTrack(RealParam(kParamPosition, {float(i), 2}));
        g->AddSubTrack(RealParam(kParamRotation, {45}));
        g->AddSubTrack(ColourParam(kParamBlendMultiply, 0xFF808080u));
        s->AddTrack(g);
    }
    CSequenceInstance* inst = InstanceOf(Play(s));
    // The first updates build the nodes and whatever else is kept between frames; the count is
    // taken after them.
    SequenceManager_UpdateAll(&room);
    SequenceManager_UpdateAll(&room);
    const int64_t live = MemoryManager::GetLiveBlockCount();
    for (int32_t frame = 0; frame < 20; ++frame) SequenceManager_UpdateAll(&room);
    // Compares live blocks, so memory taken and given back within an update does not count.
    EXPECT_EQ(MemoryManager::GetLiveBlockCount(), live);
    EXPECT_FLOAT_EQ(inst->rootEvalNode->rotation, 45);
}

}  // namespace
