// Surface records, ids and the surface stack on the recording device: what
// binds, what pushes, what is refused and with which text.
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <utility>

#include "core/header_flags.h"
#include "gfx/camera.h"
#include "gfx/gpu_device.h"
#include "gfx/gpu_texture.h"
#include "gfx/render_targets.h"
#include "gfx/surface.h"
#include "gfx/texture_table.h"
#include "gfx/transform.h"
#include "support/gpu_harness.h"
#include "support/raised_message.h"

namespace {

using testsupport::RaisedMessage;

// The two texts differ only in the case of their first letter, and that letter tells which limit
// was hit: this one answers a full stack of surface frames, kBackEndFull a full stack of render
// target levels. The tests compare whole strings, so neither may be reworded or merged with the
// other.
const char kStackFull[] =
    "Surface stack is full - ensure surface_reset_target() is called for each surface_set_target().";
const char kBackEndFull[] =
    "surface stack is full - ensure surface_reset_target() is called for each surface_set_target().";

// Surfaces, stacks and cameras live in globals that outlast a test object, so the fixture sets
// them up and clears them around each test. That is why tests can name exact ids and counts, such
// as a first surface of 0.
class SurfaceStackTest : public testing::Test {
protected:
    void SetUp() override
    {
        device_ = &testsupport::UseRecordingDevice();
        AppSurface_ResetWords();
    }
    void TearDown() override
    {
        testsupport::ResetDrawingState();
        AppSurface_ResetWords();
        // The camera test creates a camera and turns GameVersion2Flag on. Left in place, they
        // would carry over into whichever test runs next in the same process.
        CameraManager_Shutdown();
        CameraViewCache_Clear();
        DefaultCameraId = -1;
        GameVersion2Flag = false;
    }
    // Pops frames until none are left. The loop relies on each reset taking one frame off the
    // stack.
    static void ResetAll()
    {
        while (Surface_StackDepth() > 0) Surface_ResetTarget();
    }
    gpu::RecordingDevice* device_ = nullptr;
};

TEST_F(SurfaceStackTest, IdsCountUpAndAreNeverReusedBelowTheCounter)
{
    EXPECT_EQ(Surface_Create(8, 8), 0);
    EXPECT_EQ(Surface_Create(8, 8), 1);
    EXPECT_EQ(Surface_Create(4, 2), 2);
    // Frees an id from the middle: the next create answers 3, not the vacant 1, so a stale id
    // cannot come to mean a new surface.
    Surface_Free(1, false);
    EXPECT_FALSE(Surface_Exists(1));
    EXPECT_EQ(Surface_Create(8, 8), 3);
    EXPECT_EQ(Surface_GetWidth(2), 4);
    EXPECT_EQ(Surface_GetHeight(2), 2);
    EXPECT_EQ(Surface_GetWidth(1), -1);
    EXPECT_EQ(Surface_GetTexture(1), -1);
    EXPECT_TRUE(Texture_Exists(Surface_GetTexture(2)));
    // Four were made and one freed, which leaves ids 0, 2 and 3.
    EXPECT_EQ(Surface_Count(), 3);
}

TEST_F(SurfaceStackTest, SizesOutsideWhatATextureHoldsAreRefused)
{
    const int32_t most = Graphics::GetMaxTextureSize();
    // Each pair spoils one dimension and keeps the other at a valid 8, so width and height are
    // both shown to be checked, at zero, below zero and one past the device's limit.
    for (const auto& [w, h] : std::initializer_list<std::pair<int32_t, int32_t>>{
             {0, 8}, {8, 0}, {-1, 8}, {8, -5}, {most + 1, 8}, {8, most + 1}}) {
        int32_t id = 0;
        // Copies: clang 14 cannot capture a structured binding.
        EXPECT_EQ(RaisedMessage([&, w = w, h = h] { id = Surface_Create(w, h); }), "Invalid surface dimensions")
            << w << "x" << h;
    }
    EXPECT_EQ(Surface_Count(), 0);
    EXPECT_EQ(Texture_Count(), 0) << "no texture was made";
}

TEST_F(SurfaceStackTest, SettingTheSameSurfaceTwicePushesTwoFramesAndBindsOnce)
{
    const int32_t s = Surface_Create(16, 8);
    // Counted after the create, so only binds made by the sets and resets below are measured.
    const int binds = device_->targetBinds;
    ASSERT_TRUE(Surface_SetTarget(0, s));
    ASSERT_TRUE(Surface_SetTarget(0, s));
    EXPECT_EQ(device_->targetBinds, binds + 1);
    EXPECT_EQ(Surface_StackDepth(), 2);
    // Frames and back-end levels are counted apart: two sets of one surface give two frames but
    // one level, because the second set finds the surface already bound.
    EXPECT_EQ(g_RenderTargets.current, 1) << "one back-end push";
    EXPECT_EQ(Surface_GetTarget(), s);
    EXPECT_EQ(g_Viewport.width, 16);
    EXPECT_EQ(g_Viewport.height, 8);
    EXPECT_EQ(g_ViewState.width, 16);
    EXPECT_EQ(g_ViewState.height, 8);

    ASSERT_TRUE(Surface_ResetTarget());
    EXPECT_EQ(device_->targetBinds, binds + 1) << "the inner reset changes nothing";
    ASSERT_TRUE(Surface_ResetTarget());
    EXPECT_EQ(device_->targetBinds, binds + 2) << "the outer one rebinds once";
    EXPECT_EQ(g_RenderTargets.current, 0);
    EXPECT_EQ(Surface_GetTarget(), -1);
}

TEST_F(SurfaceStackTest, ResetRestoresTheSavedPortAndView)
{
    // The values all differ from each other and from the 32 x 32 surface, so a field left over
    // from the surface or restored into the wrong place would show.
    Graphics_SetPort(3, 4, 50, 60);
    Graphics_SetViewArea(10, 20, 300, 200, 0);
    const int32_t s = Surface_Create(32, 32);
    ASSERT_TRUE(Surface_SetTarget(0, s));
    // Shows that the set really replaced the view; without this, the checks after the reset would
    // also pass if nothing had ever changed.
    EXPECT_EQ(g_ViewState.x, 0);
    ASSERT_TRUE(Surface_ResetTarget());
    EXPECT_EQ(g_Viewport.x, 3);
    EXPECT_EQ(g_Viewport.y, 4);
    EXPECT_EQ(g_Viewport.width, 50);
    EXPECT_EQ(g_Viewport.height, 60);
    EXPECT_EQ(g_ViewState.x, 10);
    EXPECT_EQ(g_ViewState.y, 20);
    EXPECT_EQ(g_ViewState.width, 300);
    EXPECT_EQ(g_ViewState.height, 200);
}

TEST_F(SurfaceStackTest, WithCamerasTheDefaultCameraViewsTheSurfaceAndTheResetRestoresTheActiveOne)
{
    GameVersion2Flag = true;
    CCamera* camera = CameraManager_CreateCamera();
    camera->viewX = 100;
    camera->viewY = 50;
    camera->viewWidth = 320;
    camera->viewHeight = 240;
    // The arguments are the centre of the view: 100 + 320 / 2 = 260 and 50 + 240 / 2 = 170.
    camera->Build2DView(260, 170);
    CameraManager.defaultCamera = camera->id;
    DefaultCamera_Fetch();
    CameraManager_SetActiveCamera(camera->id);
    // Copies taken by value before the set, since the same camera object is changed while the
    // surface is bound.
    const Matrix view = camera->GetViewMat(), projection = camera->GetProjMat();

    const int32_t s = Surface_Create(32, 16);
    ASSERT_TRUE(Surface_SetTarget(0, s));
    // The active camera stays the same object; its own view is what moves to 0 and takes the
    // surface's 32 x 16.
    EXPECT_EQ(CameraManager_GetActiveCamera(), camera);
    EXPECT_EQ(camera->GetViewX(), 0);
    EXPECT_EQ(camera->GetViewWidth(), 32);
    EXPECT_EQ(camera->GetViewHeight(), 16);
    ASSERT_TRUE(Surface_ResetTarget());
    EXPECT_EQ(camera->GetViewX(), 100);
    EXPECT_EQ(camera->GetViewWidth(), 320);
    // Elements are compared for equality with no tolerance, so a restored matrix that differed by
    // a rounding error would fail.
    for (int i = 0; i < 16; ++i) {
        EXPECT_EQ(camera->GetViewMat().m[i], view.m[i]) << i;
        EXPECT_EQ(camera->GetProjMat().m[i], projection.m[i]) << i;
    }
}

TEST_F(SurfaceStackTest, TheEighteenthSetRaisesForEverySlot)
{
    const int32_t s = Surface_Create(8, 8);
    const int32_t other = Surface_Create(8, 8);
    // Setting one surface over and over fills the frames while using a single back-end level, so
    // the frame limit is reached first.
    for (int i = 0; i < kSurfaceStackFrames; ++i) ASSERT_TRUE(Surface_SetTarget(0, s)) << i;
    EXPECT_EQ(RaisedMessage([&] { Surface_SetTarget(0, s); }), kStackFull);
    EXPECT_EQ(RaisedMessage([&] { Surface_SetTarget(2, other); }), kStackFull) << "slots 1-3 push no frame but check";
    EXPECT_EQ(Surface_GetTargetExt(2), -1);
    EXPECT_EQ(Surface_StackDepth(), kSurfaceStackFrames);
    ResetAll();
    EXPECT_EQ(Surface_GetTarget(), -1);
}

TEST_F(SurfaceStackTest, AnExhaustedBackEndStackRaisesTheLowerCaseText)
{
    int32_t ids[kRenderTargetLevels];
    for (int32_t& id : ids) id = Surface_Create(4, 4);
    // Each surface is different, so each set takes a level as well as a frame. One set fewer than
    // kRenderTargetLevels succeeds, because level 0 is in use before anything is set.
    for (int i = 0; i < kRenderTargetLevels - 1; ++i) ASSERT_TRUE(Surface_SetTarget(0, ids[i])) << i;
    EXPECT_EQ(RaisedMessage([&] { Surface_SetTarget(0, ids[kRenderTargetLevels - 1]); }), kBackEndFull);
    // The frame is pushed before the back end refuses. With 4 levels, for example, three sets
    // succeed, the fourth raises, the depth is 4 and the target is still the third surface. The
    // frame stack must hold at least kRenderTargetLevels frames, or the other message would come
    // first.
    EXPECT_EQ(Surface_StackDepth(), kRenderTargetLevels) << "the frame stays pushed";
    EXPECT_EQ(Surface_GetTarget(), ids[kRenderTargetLevels - 2]);
}

TEST_F(SurfaceStackTest, SlotsOneToThreeBindWithoutAFrame)
{
    const int32_t a = Surface_Create(8, 8), b = Surface_Create(8, 8);
    ASSERT_TRUE(Surface_SetTarget(0, a));
    ASSERT_TRUE(Surface_SetTarget(1, b));
    EXPECT_EQ(Surface_StackDepth(), 1);
    EXPECT_EQ(Surface_GetTargetExt(1), b);
    EXPECT_EQ(device_->colourTargets[1], testsupport::HandleOf(Texture_GetGPUTexture(Surface_GetTexture(b))));
    // A surface in slot 1 counts as on the stack even though no frame was pushed for it.
    EXPECT_TRUE(Surface_IsOnStack(b));
    ASSERT_TRUE(Surface_ResetTarget());
    // Slot 1 was bound after the set of slot 0, so undoing that set empties it too.
    EXPECT_EQ(Surface_GetTargetExt(1), -1);
    EXPECT_EQ(device_->colourTargets[1], 0u) << "the pop restores the level before the set";
    // Valid slots are 0 to 3; -1 and 4 are the nearest values outside.
    for (int32_t slot : {-1, 4, 100}) {
        EXPECT_EQ(Surface_GetTargetExt(slot), -1);
        EXPECT_FALSE(Surface_SetTarget(slot, a));
    }
}

TEST_F(SurfaceStackTest, RefusalsAndTheirTexts)
{
    EXPECT_EQ(RaisedMessage([] { Surface_SetTarget(0, 42); }), "Trying to set a surface target that does not exist.");
    EXPECT_EQ(RaisedMessage([] { Surface_ResetTarget(); }),
              "Unbalanced surface stack. you are trying to pop a surface that has not been set.");
    EXPECT_EQ(RaisedMessage([] { Surface_DrawPart(42, 0, 0, 1, 1, 0, 0, 1, 1, 0xFFFFFF, 1); }),
              "Trying to use non-existing surface.");
    // The other draw forms answer false quietly.
    const uint32_t colours[4] = {};
    EXPECT_FALSE(Surface_Draw(42, 0, 0, 1, 1, 0, 0xFFFFFF, 1));
    EXPECT_FALSE(Surface_DrawStretched(42, 0, 0, 1, 1, 0xFFFFFF, 1));
    EXPECT_FALSE(Surface_DrawGeneral(42, 0, 0, 1, 1, 0, 0, 1, 1, 0, colours, 1));
    EXPECT_FALSE(Surface_DrawAt(42, 0, 0));
    EXPECT_FALSE(Surface_DrawTiled(42, 0, 0, 1, 1, true, true, 0, 0, 10, 10, 0xFFFFFF, 1));
    EXPECT_FALSE(Surface_Resize(42, 4, 4));
}

TEST_F(SurfaceStackTest, TheCurrentTargetCannotBeResized)
{
    const int32_t s = Surface_Create(8, 8);
    const int32_t texture = Surface_GetTexture(s);
    ASSERT_TRUE(Surface_SetTarget(0, s));
    EXPECT_EQ(RaisedMessage([&] { Surface_Resize(s, 20, 20); }),
              "Surface in use via surface_set_target(). It can not be resized until it has been removed from the "
              "surface stack.");
    // The refusal comes before any change: size and texture id are as they were.
    EXPECT_EQ(Surface_GetWidth(s), 8);
    EXPECT_EQ(Surface_GetTexture(s), texture);
    ASSERT_TRUE(Surface_ResetTarget());
    ASSERT_TRUE(Surface_Resize(s, 20, 10));
    EXPECT_EQ(Surface_GetWidth(s), 20);
    EXPECT_EQ(Surface_GetHeight(s), 10);
    // The texture id is asked for again, so the check holds whether or not a resize keeps the old
    // one.
    EXPECT_EQ(Texture_GetSlot(Surface_GetTexture(s))->width, 20);
}

TEST_F(SurfaceStackTest, ASurfaceSavedInAFrameCannotBeResized)
{
    const int32_t a = Surface_Create(8, 8), b = Surface_Create(8, 8);
    ASSERT_TRUE(Surface_SetTarget(0, a));
    ASSERT_TRUE(Surface_SetTarget(0, b));
    // Here `a` is no longer the current target, but the frame pushed for `b` will bring it back,
    // so it still counts as in use.
    EXPECT_TRUE(Surface_IsOnStack(a));
    EXPECT_NE(RaisedMessage([&] { Surface_Resize(a, 4, 4); }), "");
    ResetAll();
    EXPECT_FALSE(Surface_IsOnStack(a));
}

TEST_F(SurfaceStackTest, FreeingABoundSurfacePopsOnceBeforeItsTextureGoes)
{
    const int32_t a = Surface_Create(8, 8), b = Surface_Create(8, 8);
    ASSERT_TRUE(Surface_SetTarget(0, a));
    ASSERT_TRUE(Surface_SetTarget(0, b));
    // Read before the free, because a freed surface answers -1 for its texture.
    const int32_t textureB = Surface_GetTexture(b);
    Surface_Free(b, false);
    EXPECT_FALSE(Surface_Exists(b));
    EXPECT_FALSE(Texture_Exists(textureB));
    EXPECT_EQ(Surface_StackDepth(), 1);
    EXPECT_EQ(Surface_GetTarget(), a);
    // The device itself must be back on `a`, not just the record of the current target.
    EXPECT_EQ(device_->colourTargets[0], testsupport::HandleOf(Texture_GetGPUTexture(Surface_GetTexture(a))));
}

TEST_F(SurfaceStackTest, AFreedSlotOneSurfaceLeavesItsSlotWithoutAFrame)
{
    const int32_t b = Surface_Create(8, 8);
    ASSERT_TRUE(Surface_SetTarget(1, b));
    // With no frame to pop, the free has to clear the slot by itself, both in the record and on
    // the device.
    ASSERT_EQ(Surface_StackDepth(), 0);
    Surface_Free(b, false);
    EXPECT_EQ(Surface_GetTargetExt(1), -1);
    EXPECT_EQ(device_->colourTargets[1], 0u);
}

TEST_F(SurfaceStackTest, TheApplicationSurfaceKeepsItsSizeAndGoesOnlyWhenForced)
{
    const int32_t app = Surface_Create(8, 8);
    g_AppSurface.surfaceId = app;
    g_AppSurface.width = 640;
    g_AppSurface.height = 480;
    // The surface was created 8 x 8, so 640 shows that the application surface answers with the
    // size in g_AppSurface; the resize below writes its new size there.
    EXPECT_EQ(Surface_GetWidth(app), 640);
    ASSERT_TRUE(Surface_Resize(app, 20, 30));
    EXPECT_EQ(g_AppSurface.width, 20);
    EXPECT_EQ(g_AppSurface.height, 30);
    Surface_Free(app, false);
    EXPECT_TRUE(Surface_Exists(app));
    Surface_Free(app, true);
    EXPECT_FALSE(Surface_Exists(app));
}

TEST_F(SurfaceStackTest, FreeAllForgetsEverySurfaceAndTheApplicationSurface)
{
    const int32_t app = Surface_Create(8, 8);
    const int32_t other = Surface_Create(8, 8);
    g_AppSurface.surfaceId = app;
    ASSERT_TRUE(Surface_SetTarget(0, other));
    // No force is asked for, yet the application surface goes as well, and its id is reset so that
    // it does not name a surface that is gone.
    Surface_FreeAll();
    EXPECT_EQ(Surface_GetWidth(app), -1);
    EXPECT_EQ(Surface_GetWidth(other), -1);
    EXPECT_EQ(g_AppSurface.surfaceId, kNoApplicationSurface);
    EXPECT_EQ(Surface_StackDepth(), 0) << "the bound one was popped";
    EXPECT_EQ(Surface_GetTarget(), -1);
    EXPECT_EQ(Surface_Count(), 0);
    EXPECT_EQ(Surface_Create(8, 8), 2) << "the counter goes on";
}

TEST_F(SurfaceStackTest, WithoutADeviceNothingBinds)
{
    const int32_t s = Surface_Create(8, 8);
    // The surface is created while a device is still present, so the missing device is the only
    // reason for the refusals. The set fails before pushing a frame, which leaves nothing to
    // reset.
    Graphics::SetDevice(nullptr);
    EXPECT_FALSE(Surface_SetTarget(0, s));
    EXPECT_EQ(Surface_StackDepth(), 0);
    EXPECT_EQ(Surface_GrabBitmap(s, 0, 0, 2, 2), nullptr);
}

}  // namespace
