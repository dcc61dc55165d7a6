// The room draw on a running room without a device: which draw events and
// layer scripts run, in what order and at what vertex depth; view following
// and the view-port records; legacy tile sorting; the GUI matrices.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/global_object.h"
#include "game/frame_test_support.h"
#include "gfx/display.h"
#include "gfx/draw_state.h"
#include "gfx/mouse_mapping.h"
#include "gfx/surface.h"
#include "gfx/transform.h"
#include "room/layer_operations.h"
#include "room/layers.h"
#include "room/room_draw.h"
#include "room/room_draw_view.h"
#include "sprite/sprite_frame_select.h"
#include "support/raised_message.h"

namespace {

using frametest::FrameTest;

// One event or script seen during a draw.
struct Seen {
    // This and the fields below are copied while the event runs, because the draw changes the
    // globals behind them as it goes on.
    int32_t objectIndex;  // -1 for the layer script instance
    int32_t type, subtype;
    int32_t owner;  // the event object (a layer id while a layer script runs)
    float depth;
    bool drawing;  // the current drawing instance is self
    int32_t id;
    bool cullingOff;
};
// Filled by See in call order. SetUp empties it, and tests that draw more than once clear it
// between passes.
std::vector<Seen> g_seen;

// The probe: a built-in that the tests' draw events and layer scripts call. It records who runs,
// for which event and at what depth, and returns undefined.
void See(RValue& result, CInstance* self, CInstance*, int32_t, RValue*)
{
    // The layer script instance is no object's instance, so it is recorded as -1.
    const bool layerScript = self == LayerScriptInstance;
    g_seen.push_back({layerScript ? -1 : self->i_objindex, CurrentEventType, CurrentEventSubtype, CurrentEventObject,
                      Graphics_GetDepth(), self == CurrentDrawingInstance, self->i_id,
                      SpriteCullingOff});
    result.kind = VALUE_UNDEFINED;
}

// Runs the room draw with one piece of probe code, used both as the code of draw events and as
// script 5 for layers. Tests build layers, instances and events with the helpers, draw, then read
// g_seen. TearDown frees the layers and the layer script instance, then detaches the shared code
// from every event before the base class cleans up.
class RoomDrawTest : public FrameTest {
protected:
    void SetUp() override
    {
        FrameTest::SetUp();
        g_seen.clear();
        RegisterBuiltinFunction("see", See, -1, 0);
        see_ = h.Code("call.i see, 0\npopz.v\nexit.i\n");
        h.Script(5, "layer_script", "call.i see, 0\npopz.v\nexit.i\n");
        // Set for every test, since the view-following test turns it off.
        GameVersion2Flag = true;
        RoomDraw_Reset();
        ForceDrawDepth = false;
        g_Display.clientWidth = 64;
        g_Display.clientHeight = 48;
        ViewPorts.appSurfaceEnabled = false;
    }
    void TearDown() override
    {
        FreeRoomLayers(room.get());
        // Draws make this instance when a layer script first runs. Left alive, it would break the
        // tests that expect it to be null.
        LayerScriptInstance_Drop();
        ForceDrawDepth = false;
        ViewPorts = ViewPortsState{};
        g_Display.clientWidth = g_Display.clientHeight = 0;
        // All these events point at the same see_ code, so none of them may keep it when the base
        // class tears down.
        for (CObjectEvent* e : mine_) e->code = nullptr;
        FrameTest::TearDown();
    }
    // Gives the object a probe event. The event lists are rebuilt after each insert because a pass
    // uses them to tell whether any object has its event.
    void OnSee(CObjectDef* d, int32_t type, int32_t subtype)
    {
        CObjectEvent* e = ObjectTable_NewEvent(see_, d->index);
        d->events.Insert(MakeObjectEventKey(type, subtype), e);
        mine_.push_back(e);
        Object_BuildEventLists();
    }
    // Makes an instance on the layer with the visible flag set, which drawing requires.
    CInstance* OnLayer(RoomLayer* layer, int32_t objectIndex)
    {
        CInstance* i = room->CreateInstanceOnLayer(10, 10, layer, objectIndex);
        i->flags |= kInstVisible;
        return i;
    }
    // Script 5 (the probe) as the layer's begin script, and its end script too.
    static void GiveLayerScripts(RoomLayer* layer, bool end)
    {
        RValue script{};
        script.kind = VALUE_REAL;
        // The script's index as a real, matching the one registered in SetUp.
        script.real = 5;
        SetLayerBeginScript(layer, script);
        if (end) SetLayerEndScript(layer, script);
    }
    std::vector<int32_t> Subtypes() const
    {
        std::vector<int32_t> out;
        for (const Seen& s : g_seen) out.push_back(s.subtype);
        return out;
    }

    CCode* see_ = nullptr;
    std::vector<CObjectEvent*> mine_;
};

TEST_F(RoomDrawTest, LayersDrawDeepestFirstAtTheirDepthOrTheForcedOne)
{
    CObjectDef* d = Def(0, "obj");
    OnSee(d, kDrawEventType, kDrawSubDraw);
    // The layers are made in neither depth order, so the expected 300, 200, 100 cannot come from
    // creation order.
    RoomLayer* near = CreateNamedLayer(room.get(), 100, "near");
    RoomLayer* far = CreateNamedLayer(room.get(), 300, "far");
    RoomLayer* mid = CreateNamedLayer(room.get(), 200, "mid");
    OnLayer(near, 0);
    OnLayer(far, 0);
    OnLayer(mid, 0);
    for (const bool forced : {false, true}) {
        SCOPED_TRACE(forced);
        g_seen.clear();
        // Forcing replaces only the vertex depth. The layers are still visited by their own
        // depths, so the order is the same in both rounds.
        ForceDrawDepth = forced;
        ForcedDrawDepth = 500;
        Room_DrawLayers({0, 0, 100, 100});
        ASSERT_EQ(g_seen.size(), 3u);
        const float expected[3] = {300, 200, 100};
        for (size_t k = 0; k < 3; ++k) {
            EXPECT_EQ(g_seen[k].depth, forced ? 500.0f : expected[k]);
            EXPECT_TRUE(g_seen[k].drawing);
        }
    }
    // The current drawing instance must not outlive the pass.
    EXPECT_EQ(CurrentDrawingInstance, nullptr);
}

// Whether an instance's object draws is looked up per object, not per
// instance: an object that inherits a draw event when the game gives it a
// parent draws its instances from the next frame on; until then an
// instance without a sprite draws nothing.
TEST_F(RoomDrawTest, AnObjectGivenADrawingParentMidRunDrawsItsInstances)
{
    CObjectDef* parent = Def(0, "obj_parent");
    Def(1, "obj_child");
    OnSee(parent, kDrawEventType, kDrawSubDraw);
    RoomLayer* layer = CreateNamedLayer(room.get(), 0, "L");
    CInstance* child = OnLayer(layer, 1);
    // The child has neither an event nor a sprite yet, so the pass records nothing.
    Room_DrawLayers({0, 0, 100, 100});
    EXPECT_TRUE(g_seen.empty());
    // The test does not rebuild the event lists here: changing the parent has to be enough for the
    // next pass to find the inherited event.
    ASSERT_EQ(Object_SetParent(1, 0), ObjectParentChange::Changed);
    Room_DrawLayers({0, 0, 100, 100});
    ASSERT_EQ(g_seen.size(), 1u);
    EXPECT_EQ(g_seen[0].id, child->i_id);
    EXPECT_TRUE(g_seen[0].drawing);
    // A parent of -1 removes the link, and the child stops drawing again.
    ASSERT_EQ(Object_SetParent(1, -1), ObjectParentChange::Changed);
    g_seen.clear();
    Room_DrawLayers({0, 0, 100, 100});
    EXPECT_TRUE(g_seen.empty());
}

TEST_F(RoomDrawTest, ADeactivatedFirstInstanceEndsTheLayerWalkButItsScriptsRun)
{
    CObjectDef* d = Def(0, "obj");
    OnSee(d, kDrawEventType, kDrawSubDraw);
    RoomLayer* layer = CreateNamedLayer(room.get(), 0, "L");
    GiveLayerScripts(layer, true);
    OnLayer(layer, 0);
    OnLayer(layer, 0);
    // Deactivated instances' elements sit at the tail; here the first one is.
    LayerElement* first = layer->elements.head;
    ASSERT_NE(first, nullptr);
    ASSERT_EQ(first->type, kElementInstance);
    // The walk stops at the first deactivated instance, so the active one behind it is not drawn
    // either.
    static_cast<InstanceElement*>(first)->instance->flags |= kInstDeactivated;
    Room_DrawLayers({0, 0, 100, 100});
    // The two records are the begin and the end script. Both run on the layer script instance with
    // the layer's id as owner, although the walk ended at once.
    ASSERT_EQ(g_seen.size(), 2u);
    for (const Seen& s : g_seen) {
        EXPECT_EQ(s.objectIndex, -1);
        EXPECT_EQ(s.owner, layer->id);
    }
    // Once the scripts are done the shared instance belongs to no layer.
    EXPECT_EQ(LayerScriptInstance->layerId, -1);
    EXPECT_EQ(LayerScriptInstance->flags & kInstOnLayer, 0u);
}

TEST_F(RoomDrawTest, AnEventNoObjectHasRunsNoLayerScripts)
{
    Def(0, "obj");
    RoomLayer* layer = CreateNamedLayer(room.get(), 0, "L");
    GiveLayerScripts(layer, false);
    OnLayer(layer, 0);
    // No object has a GUI event, so the pass is skipped before the layer's begin script could run
    // or its instance be made.
    Room_DrawEventPass({0, 0, 10, 10}, kDrawEventType, kDrawSubGUI);
    EXPECT_TRUE(g_seen.empty());
    EXPECT_EQ(LayerScriptInstance, nullptr);
    // Once the layer script instance exists every pass visits every layer.
    Room_DrawLayers({0, 0, 10, 10});
    ASSERT_NE(LayerScriptInstance, nullptr);
    g_seen.clear();
    Room_DrawEventPass({0, 0, 10, 10}, kDrawEventType, kDrawSubGUI);
    // One record, because this layer has a begin script but no end script.
    EXPECT_EQ(g_seen.size(), 1u);
}

// With the global-self option a layer's scripts run on the global object,
// and no layer script instance is made for them.
TEST_F(RoomDrawTest, WithGlobalSelfLayerScriptsRunOnTheGlobalObject)
{
    Def(0, "obj");
    RoomLayer* layer = CreateNamedLayer(room.get(), 0, "L");
    GiveLayerScripts(layer, true);
    // An instance stands in for the global object, so the probe can read it.
    CInstance* global = OnLayer(CreateNamedLayer(room.get(), 50, "other"), 0);
    QvObjectBase* const saved = GlobalObject;
    // The cast works here only because the probe reads self as an instance. Object 0 has no draw
    // event, so the instance adds no record of its own.
    GlobalObject = reinterpret_cast<QvObjectBase*>(global);
    g_RunState.globalSelf = 1;
    Room_DrawLayers({0, 0, 100, 100});
    // Both globals are put back before the ASSERT below, which can leave the test early.
    g_RunState.globalSelf = 0;
    GlobalObject = saved;
    ASSERT_EQ(g_seen.size(), 2u);
    for (const Seen& s : g_seen) {
        EXPECT_EQ(s.id, global->i_id);
        EXPECT_EQ(s.owner, layer->id);
    }
    // Still null: the scripts ran without it.
    EXPECT_EQ(LayerScriptInstance, nullptr);
}

TEST_F(RoomDrawTest, TheSingleInstanceShortcutVisitsOnlyItsLayer)
{
    CObjectDef* d = Def(0, "obj");
    Def(1, "other");
    // Only object 0 has the GUI event, and its one instance sits on layer A, so the single record
    // must carry A's depth of 10.
    OnSee(d, kDrawEventType, kDrawSubGUI);
    RoomLayer* a = CreateNamedLayer(room.get(), 10, "A");
    RoomLayer* b = CreateNamedLayer(room.get(), 20, "B");
    OnLayer(a, 0);
    OnLayer(b, 1);
    Room_DrawEventPass({0, 0, 10, 10}, kDrawEventType, kDrawSubGUI);
    ASSERT_EQ(g_seen.size(), 1u);
    EXPECT_EQ(g_seen[0].depth, 10.0f);
    EXPECT_EQ(g_seen[0].subtype, kDrawSubGUI);
}

TEST_F(RoomDrawTest, AFrameRunsThePassesInOrderAndViewsOffDrawTheRoomOnce)
{
    CObjectDef* d = Def(0, "obj");
    for (const int32_t sub : {kDrawSubPreDraw, kDrawSubBegin, kDrawSubDraw, kDrawSubEnd, kDrawSubPostDraw,
                              kDrawSubGUIBegin, kDrawSubGUI, kDrawSubGUIEnd})
        OnSee(d, kDrawEventType, sub);
    OnLayer(CreateNamedLayer(room.get(), 0, "L"), 0);
    Room_Draw(room.get());
    // Each subtype appears once: with views off, the begin, draw and end passes run a single time
    // between pre-draw and post-draw.
    EXPECT_EQ(Subtypes(), (std::vector<int32_t>{kDrawSubPreDraw, kDrawSubBegin, kDrawSubDraw, kDrawSubEnd,
                                                kDrawSubPostDraw, kDrawSubGUIBegin, kDrawSubGUI, kDrawSubGUIEnd}));
    EXPECT_FALSE(RoomDraw_InGUIPass());
    // Nothing is culled in GUI space; the room's passes cull as usual.
    for (const Seen& s : g_seen) EXPECT_EQ(s.cullingOff, s.subtype == kDrawSubGUIBegin || s.subtype == kDrawSubGUI ||
                                                             s.subtype == kDrawSubGUIEnd) << s.subtype;
    // Culling has to be back on after the GUI passes, or the next frame's room passes would run
    // without it.
    EXPECT_FALSE(SpriteCullingOff);
}

TEST_F(RoomDrawTest, ViewsOnButNoneVisibleDrawNothingBetweenPreAndPostDraw)
{
    CObjectDef* d = Def(0, "obj");
    for (const int32_t sub : {kDrawSubPreDraw, kDrawSubBegin, kDrawSubDraw, kDrawSubEnd, kDrawSubPostDraw})
        OnSee(d, kDrawEventType, sub);
    OnLayer(CreateNamedLayer(room.get(), 0, "L"), 0);
    room->viewsEnabled = true;
    Room_Draw(room.get());
    // Pre-draw and post-draw belong to the frame and run without a view; begin, draw and end
    // belong to a view, and none is visible. No view narrows the starting spans either, so the
    // width stays negative and so does the scale.
    EXPECT_EQ(Subtypes(), (std::vector<int32_t>{kDrawSubPreDraw, kDrawSubPostDraw}));
    // The spans start from 999999 and -999999.
    EXPECT_LT(ViewPorts.surfaceScaleX, 0.0f);
}

TEST_F(RoomDrawTest, EachVisibleViewDrawsTheRoomOnce)
{
    CObjectDef* d = Def(0, "obj");
    OnSee(d, kDrawEventType, kDrawSubDraw);
    OnLayer(CreateNamedLayer(room.get(), 0, "L"), 0);
    room->viewsEnabled = true;
    // Views 0 and 3 leave a gap, so the draw must test each view's flag instead of stopping at the
    // first hidden one.
    room->views[0].visible = true;
    room->views[3].visible = true;
    Room_Draw(room.get());
    EXPECT_EQ(g_seen.size(), 2u);
    // The index goes back to 0 after the last view, although view 3 was drawn last.
    EXPECT_EQ(g_RunState.viewBeingDrawn, 0);
    EXPECT_EQ(ViewPorts.records[3].inUse, 1);
    EXPECT_EQ(ViewPorts.records[1].inUse, 0);
}

// View following of version-1 games: border, clamps and speed.
struct FollowCase {
    const char* name;
    // The view's left edge before the update and its width.
    float viewX, viewWidth;
    // The border is the distance kept between the instance and the view's edge; the speed limits
    // the movement of one update, with -1 for no limit.
    int32_t border, speed;
    float instanceX;
    float expectedX;
};

TEST_F(RoomDrawTest, VersionOneViewsFollowWithBorderClampAndSpeed)
{
    // Past the right border the new edge is x + border - width: 45 + 10 - 40 = 15. A border of at
    // least half the width centres instead: 45 - 20 = 25. Speed 5 covers only 5 of the 40 wanted.
    // At x 99 the sum is 69, cut to 60, where the view ends at the room's edge of 100. At x 2 it
    // is 2 - 10 = -8, raised to 0.
    const FollowCase cases[] = {
        {"inside the border: stays", 0, 40, 10, -1, 20, 0},
        {"past the right border: moves to keep it inside", 0, 40, 10, -1, 45, 15},
        {"border below half the width keeps it inside", 0, 40, 19, -1, 45, 24},
        {"border above half the width centres", 20, 40, 30, -1, 45, 25},
        {"border of half the width centres", 0, 40, 20, -1, 50, 30},
        {"speed -1 moves at once", 0, 40, 10, -1, 70, 40},
        {"speed 0 never moves", 0, 40, 10, 0, 70, 0},
        {"speed 5 moves at most 5", 0, 40, 10, 5, 70, 5},
        {"clamped to the room's right edge", 0, 40, 10, -1, 99, 60},
        {"clamped at 0", 30, 40, 10, -1, 2, 0},
    };
    // Selects the older games' view following.
    GameVersion2Flag = false;
    Def(0, "obj");
    CInstance* i = Make(0);
    room->viewsEnabled = true;
    RoomView& v = room->views[0];
    v.visible = true;
    v.followObject = 0;
    // The vertical values stay fixed, since the cases test only the horizontal ones.
    v.viewY = 0;
    v.viewHeight = 100;
    for (const FollowCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The update moves viewX, so each case writes its own starting edge again.
        v.viewX = c.viewX;
        v.viewWidth = c.viewWidth;
        v.borderHorizontal = c.border;
        v.speedHorizontal = c.speed;
        i->i_x = c.instanceX;
        Room_UpdateViews(room.get());
        EXPECT_EQ(v.viewX, c.expectedX);
    }
}

TEST_F(RoomDrawTest, LegacyTilesSortByDepthLargestFirstKeepingEqualOnesInOrder)
{
    // Empty, single, already sorted, reversed, and with equal depths. The last sorts to depths 7,
    // 5, 2, 2 with ids 3, 1, 0, 2.
    const std::vector<std::vector<float>> inputs = {{}, {1}, {3, 2, 1}, {1, 2, 3}, {2, 5, 2, 7}};
    for (const auto& depths : inputs) {
        room->tiles.clear();
        for (size_t k = 0; k < depths.size(); ++k) {
            RoomTile t;
            t.depth = depths[k];
            // The id is the tile's starting position, so among equal depths rising ids prove that
            // the sort kept their order.
            t.id = static_cast<int32_t>(k);
            room->tiles.push_back(t);
        }
        Room_SortLegacyTiles(room.get());
        // Starts at 1 to compare neighbours. For the empty and the single input the loop does not
        // run, and the sort only has to cope with them.
        for (size_t k = 1; k < room->tiles.size(); ++k) {
            EXPECT_GE(room->tiles[k - 1].depth, room->tiles[k].depth);
            if (room->tiles[k - 1].depth == room->tiles[k].depth) {
                EXPECT_LT(room->tiles[k - 1].id, room->tiles[k].id);
            }
        }
    }
}

TEST_F(RoomDrawTest, InARoomWithoutLayersInstancesDrawFromTheTailOfTheActiveList)
{
    CObjectDef* d = Def(0, "obj");
    OnSee(d, kDrawEventType, kDrawSubDraw);
    for (int k = 0; k < 3; ++k) Make(0);
    std::vector<int32_t> tailFirst;
    // The expected order is read from the list itself, tail to head, and every instance is made
    // visible on the way.
    for (CInstance* i = room->active.tail; i; i = i->roomPrev) {
        i->flags |= kInstVisible;
        tailFirst.push_back(i->i_id);
    }
    room->active.head->flags &= ~kInstVisible;  // invisible ones are skipped
    // The head was reached last, so its id is at the back of the expected list.
    tailFirst.pop_back();
    // The active list is kept deepest last; drawing walks it from the tail.
    Room_DrawView({0, 0, 100, 100});
    std::vector<int32_t> drawn;
    for (const Seen& s : g_seen) drawn.push_back(s.id);
    EXPECT_EQ(drawn, tailFirst);
}

TEST_F(RoomDrawTest, TheGUIMatricesMapTheGUISizeOntoTheWindow)
{
    Matrix view, inverse;
    float sx = 0, sy = 0, ox = 0, oy = 0;
    // A GUI of half the window's size: the scale is 64 / 32 = 2 and 48 / 24 = 2. The offset is
    // minus half the window, which puts view space's origin at its centre: GUI x 0 lands at -32
    // and GUI x 32 at 2 * 32 - 32 = 32.
    g_RoomDraw.gui.width = 32;
    g_RoomDraw.gui.height = 24;
    GUI_ComputeMatrices(view, inverse, &sx, &sy, &ox, &oy);
    EXPECT_EQ(sx, 2.0f);
    EXPECT_EQ(sy, 2.0f);
    EXPECT_EQ(ox, -32.0f);
    EXPECT_EQ(oy, -24.0f);
    // GUI (32, 24) is the window's bottom-right corner in view space.
    EXPECT_EQ(32 * view.At(0, 0) + view.At(3, 0), 32.0f);
    EXPECT_EQ(24 * view.At(1, 1) + view.At(3, 1), 24.0f);
    EXPECT_EQ(view.At(3, 2), 16000.0f);
    // The inverse takes window pixels back to GUI space.
    EXPECT_EQ(64 * inverse.At(0, 0) + inverse.At(3, 0), 32.0f);
    EXPECT_EQ(48 * inverse.At(1, 1) + inverse.At(3, 1), 24.0f);

    // When maximised, the scale is the one set here, not the one worked out from the GUI size: it
    // is 1 instead of 2, while the offsets stay at minus half the window.
    g_RoomDraw.gui.maximise = true;
    g_RoomDraw.gui.scaleX = g_RoomDraw.gui.scaleY = 1;
    GUI_ComputeMatrices(view, inverse, &sx, &sy, &ox, &oy);
    EXPECT_EQ(ox, -32.0f);
    EXPECT_EQ(oy, -24.0f);
    EXPECT_EQ(sx, 1.0f);
}

}  // namespace
