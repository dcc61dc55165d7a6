// Cameras: matrices and the two-dimensional test, applying a camera to the
// device, following, the camera table and the camera built-ins.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "core/array_ref.h"
#include "core/header_flags.h"
#include "game/game_loop_state.h"
#include "game/instance.h"
#include "game/run_state.h"
#include "gfx/camera.h"
#include "gfx/transform.h"
#include "gfx/vertex_batch.h"
#include "objmodel/function_objects.h"
#include "room/room.h"
#include "support/builtin_call_support.h"
#include "support/gpu_harness.h"
#include "support/raised_message.h"
#include "support/value_builders.h"
#include "vm/array_values.h"
#include "vm/builtin_registry.h"
#include "vm/builtin_variables.h"

namespace {

using testvals::Real;

// Fixture for cameras on a recording device. Each test starts with an emptied camera table, a
// function registry holding just what InitCameraFunctions adds, and a 2000 by 1000 current room.
class CameraTest : public HeldBuiltinCallTest {
protected:
    void SetUp() override
    {
        testsupport::UseRecordingDevice();
        Graphics::ResetTransforms();
        CameraManager_Shutdown();
        // Clearing first makes the registry count exact, which AllBuiltinsAreRegistered depends
        // on.
        ClearBuiltinFunctions();
        InitCameraFunctions();
        room_.width = 2000;
        room_.height = 1000;
        // The run state now points into the fixture, so TearDown has to clear the pointer before
        // room_ is destroyed.
        g_RunState.currentRoom = &room_;
    }
    void TearDown() override
    {
        for (RValue& v : held_) ReleaseValue(&v);
        held_.clear();
        CameraManager_Shutdown();
        g_RunState.currentRoom = nullptr;
        // Set by the test on view cameras; resetting it here covers that test even if it ends
        // early.
        GameVersion2Flag = false;
    }
    std::string Raised(const char* name, std::vector<RValue> args = {})
    {
        return testsupport::RaisedMessage([&] { Call(name, std::move(args)); });
    }
    int32_t CreateView(double x, double y, double w, double h)
    {
        return static_cast<int32_t>(Call("camera_create_view", {Real(x), Real(y), Real(w), Real(h)}).real);
    }
    // Widens the 16 elements to doubles in storage order and builds an array value from them. The
    // entry in held_ is released by TearDown, so callers must not release the result.
    RValue MatrixArray(const Matrix& m)
    {
        double reals[16];
        for (int i = 0; i < 16; ++i) reals[i] = m.m[i];
        held_.push_back(RValue{});
        held_.back().kind = VALUE_UNDEFINED;
        NewArrayValue(&held_.back(), 16, reals);
        return held_.back();
    }

    CRoom room_;
};

TEST_F(CameraTest, CreateViewIsTwoDimensionalUntilAPerspectiveProjection)
{
    const int32_t id = CreateView(0, 0, 640, 360);
    CCamera* camera = CameraManager_GetCamera(id);
    ASSERT_NE(camera, nullptr);
    EXPECT_TRUE(camera->Is2D());

    Matrix p;
    // 0.5625 is 360 / 640, so the projection has the proportions of the 640 by 360 view it
    // replaces.
    Matrix::BuildPerspective(p, 1, -0.5625f, 1, 32000);
    Call("camera_set_proj_mat", {Real(id), MatrixArray(p)});
    EXPECT_FALSE(camera->Is2D());

    // With a camera that is not two-dimensional, the view state falls back to the whole room, here
    // 0, 0, 2000, 1000, and the 640 by 360 rectangle is not used.
    camera->Apply();
    EXPECT_EQ(g_ViewState.x, 0.0f);
    EXPECT_EQ(g_ViewState.y, 0.0f);
    EXPECT_EQ(g_ViewState.width, 2000.0f);
    EXPECT_EQ(g_ViewState.height, 1000.0f);
}

// NaN fails every ordered comparison, so a check such as "greater than a tolerance" would take it
// for zero. The view differs from the identity in this one element, and that must be enough for
// Is2D to answer false.
TEST_F(CameraTest, ANaNElementCountsAsNonzero)
{
    CCamera* camera = CameraManager_CreateCamera();
    Matrix v;
    Matrix_Identity(v);
    v.At(0, 2) = std::nanf("");
    camera->SetViewMat(v);
    EXPECT_FALSE(camera->Is2D());
}

TEST_F(CameraTest, ApplyRecoversTheAngleItWasBuiltWith)
{
    const int32_t id = CreateView(0, 0, 64, 64);
    // The angles reach into all four quadrants. 200 and 315 also fix the range of the answer: an
    // angle recovered as -45 instead of 315 would fail.
    for (float angle : {0.0f, 45.0f, 90.0f, 200.0f, 315.0f}) {
        Call("camera_set_view_angle", {Real(id), Real(angle)});
        Call("camera_apply", {Real(id)});
        EXPECT_NEAR(g_ViewState.angle, angle, 1e-2f) << angle;
    }
}

// At 90 degrees the rotated view covers an area 240 wide and 320 high, yet the view state must
// report the unrotated 320 by 240 with its own corner, not the swapped sides.
TEST_F(CameraTest, ApplyRecoversTheRectangleAndTheAngle)
{
    const int32_t id = CreateView(100, 50, 320, 240);
    Call("camera_set_view_angle", {Real(id), Real(90)});
    Call("camera_apply", {Real(id)});
    EXPECT_NEAR(g_ViewState.angle, 90.0f, 1e-3f);
    EXPECT_NEAR(g_ViewState.width, 320.0f, 1e-2f);
    EXPECT_NEAR(g_ViewState.height, 240.0f, 1e-2f);
    EXPECT_NEAR(g_ViewState.x, 100.0f, 1e-2f);
    EXPECT_NEAR(g_ViewState.y, 50.0f, 1e-2f);
    EXPECT_EQ(CameraManager_GetActiveCamera(), CameraManager_GetCamera(id));

    // The device gets the camera's view and its projection with y flipped.
    CCamera* camera = CameraManager_GetCamera(id);
    EXPECT_EQ(g_Matrices[kMatrixView].At(3, 0), camera->view.At(3, 0));
    EXPECT_EQ(g_Matrices[kMatrixProjection].At(1, 1), -camera->projection.At(1, 1));
    EXPECT_EQ(g_Matrices[kMatrixProjection].At(0, 0), camera->projection.At(0, 0));
}

TEST_F(CameraTest, FollowingMovesAtMostTheSpeedEachUpdate)
{
    auto* instance = new CInstance(1000.0f, 10.0f, 100001, 0, false);
    instance->flags &= ~kInstBoxDirty;
    // The camera stores just the id 100001 in target, so the instance has to be in the id hash for
    // Update to find it.
    InstanceIdHash_Insert(instance);
    const int32_t id = CreateView(0, 0, 320, 240);
    CCamera* camera = CameraManager_GetCamera(id);
    camera->target = 100001;
    camera->borderX = camera->borderY = 32;
    camera->speedX = 8;
    camera->speedY = -1;
    // The instance at x 1000 lies far to the right of a view 320 wide, so the distance left to
    // cover is well above the speed of 8 and each update moves the full 8: 0, 8, 16.
    camera->Update();
    EXPECT_EQ(camera->viewX, 8.0f);
    camera->Update();
    EXPECT_EQ(camera->viewX, 16.0f);
    EXPECT_EQ(camera->viewY, 0.0f);  // the instance is inside the border vertically
    // Taken out of the hash before the delete, so that no lookup can return a freed instance.
    InstanceIdHash_Remove(100001);
    delete instance;
}

// Reading the projection and writing it back is not neutral: the pair of calls changes the sign of
// the y scale once. Code that saves and restores a projection through these built-ins has to allow
// for it.
TEST_F(CameraTest, ProjectionReadBackAndWrittenAgainFlipsOnceMore)
{
    const int32_t id = CreateView(0, 0, 640, 360);
    CCamera* camera = CameraManager_GetCamera(id);
    const float before = camera->projection.At(1, 1);
    RValue array = Call("camera_get_proj_mat", {Real(id)});
    ASSERT_EQ(array.Kind(), VALUE_ARRAY);
    ASSERT_EQ(array.arr->length, 16);
    Call("camera_set_proj_mat", {Real(id), array});
    EXPECT_EQ(camera->projection.At(1, 1), -before);
}

TEST_F(CameraTest, DestroyingTheActiveCameraLeavesNoneActive)
{
    const int32_t id = CreateView(0, 0, 64, 64);
    Call("camera_apply", {Real(id)});
    EXPECT_EQ(Call("camera_get_active", {}).real, id);
    Call("camera_destroy", {Real(id)});
    // Destroying has to clear the active camera as well, or the query would go on to use a camera
    // that no longer exists.
    EXPECT_EQ(Call("camera_get_active", {}).real, -1.0);
    EXPECT_EQ(Call("camera_get_view_x", {Real(id)}).real, -1.0);  // unknown ids answer -1
}

TEST_F(CameraTest, RunTimeCamerasNeverTakeADataFileCamerasSlot)
{
    RoomView view;
    const int32_t a = CameraManager_CreateFromRoomView(view);
    const int32_t b = CameraManager_CreateFromRoomView(view);
    // Marks where the data file's cameras end. Cameras made later must get ids above b, even
    // though destroying a has just freed a lower slot; otherwise an id meant for a data file
    // camera could name a run-time one.
    CameraManager_NoteLastFoundCamera();
    CameraManager_DestroyCamera(a);  // a free slot below the hint
    const int32_t made = CreateView(0, 0, 10, 10);
    EXPECT_GT(made, b);
}

// Slot 5 lies beyond what an empty table needs, so the put has to grow it, to at least 21 entries.
// The table keeps the pointer it is given, as the address comparisons show, and the test frees
// neither camera itself.
TEST_F(CameraTest, PutGrowsTheTableAndReplacesTheSlot)
{
    CCamera* first = new CCamera();
    CameraManager_PutCamera(first, 5);
    EXPECT_GE(CameraManager.capacity, 21);
    EXPECT_EQ(CameraManager_GetCamera(5), first);
    CCamera* second = new CCamera();
    CameraManager_PutCamera(second, 5);
    EXPECT_EQ(CameraManager_GetCamera(5), second);
}

// RecordMethod is a free function without captured state, so it reports through these globals. The
// test zeroes the count before the run it measures.
int32_t g_methodCalls = 0;
CInstance* g_methodSelf = nullptr;
void RecordMethod(RValue&, CInstance* self, CInstance*, int32_t, RValue*)
{
    ++g_methodCalls;
    g_methodSelf = self;
}

TEST_F(CameraTest, ScriptValuesRunAsMethodsOrNothing)
{
    CCamera* camera = CameraManager_CreateCamera();
    EXPECT_FALSE(camera->RunBeginScript());  // -1 runs nothing

    CFunctionObject* f = NewFunctionObject(0);
    f->nativeFunction = RecordMethod;
    RValue method{};
    method.kind = VALUE_OBJECT;
    method.obj = f;
    camera->SetBeginScript(method);
    // Setting a method as script gives the camera a proxy object, which must exist before the
    // script can run.
    EXPECT_NE(camera->proxy, nullptr);
    g_methodCalls = 0;
    // 77 is just a recognisable value: running the script may change the current event object but
    // has to put it back.
    CurrentEventObject = 77;
    EXPECT_TRUE(camera->RunBeginScript());
    EXPECT_EQ(g_methodCalls, 1);
    EXPECT_EQ(CurrentEventObject, 77);  // restored after the run
}

TEST_F(CameraTest, BadScriptValuesAndCountsRaise)
{
    const int32_t id = CreateView(0, 0, 10, 10);
    EXPECT_EQ(Raised("camera_set_begin_script", {Real(id), Str("no")}),
              "camera_set_begin_script :: invalid script reference");
    EXPECT_EQ(Raised("camera_get_view_x", {}), "camera_get_view_x() - wrong number of arguments");
    EXPECT_EQ(Raised("camera_create", {Real(1)}), "camera_create() - doesn't take any arguments");
    EXPECT_EQ(Raised("camera_create_view", {Real(1)}), "camera_create_view() - must have at least 4 arguments");
    EXPECT_EQ(Raised("camera_set_view_mat", {Real(id), Real(3)}),
              "camera_set_view_mat() - array invalid (has it been created properly?)");
    // Three entries where 16 are needed: this is a valid array, so it passes the "array invalid"
    // check tested above and reaches the one for the length.
    RValue shortArray{};
    shortArray.kind = VALUE_UNDEFINED;
    const double three[3] = {1, 2, 3};
    NewArrayValue(&shortArray, 3, three);
    held_.push_back(shortArray);
    EXPECT_EQ(Raised("camera_set_proj_mat", {Real(id), shortArray}),
              "camera_set_proj_mat() - must be 16 entries in array");
}

// The count is exact, so adding or removing a camera built-in means changing this number too.
TEST_F(CameraTest, AllBuiltinsAreRegistered)
{
    EXPECT_EQ(BuiltinFunctionCount(), 47);
}

TEST_F(CameraTest, ViewCamerasFollowTheRoomAndCloneFreshly)
{
    GameVersion2Flag = true;
    RoomView view;
    view.viewWidth = 320;
    const int32_t source = CameraManager_CreateFromRoomView(view);
    CameraManager_NoteLastFoundCamera();
    CameraManager_SetKept(source, false);
    const int32_t first = CameraManager_CloneCamera(source);
    room_.views[0].cameraId = first;
    CameraManager_StartRoom();
    // viewCameras is shifted by one against the room's views: view 0 has its camera at index 1.
    EXPECT_EQ(CameraManager.viewCameras[1], CameraManager_GetCamera(first));
    EXPECT_NE(CameraManager.scriptInstance, nullptr);
    // Ending the room destroys the clone that view 0 used. The source stays, although its kept
    // mark is off too, so the next clone can be made from it with the same width of 320.
    CameraManager_EndRoom();
    EXPECT_EQ(CameraManager_GetCamera(first), nullptr);  // a room camera, not kept
    EXPECT_NE(CameraManager_GetCamera(source), nullptr);
    const int32_t second = CameraManager_CloneCamera(source);
    EXPECT_NE(second, source);
    EXPECT_EQ(CameraManager_GetCamera(second)->viewWidth, 320.0f);
    // The camera this id named has been destroyed, so the view must not go on naming it.
    room_.views[0].cameraId = -1;
}

TEST_F(CameraTest, ViewBuiltinsGoThroughTheViewVariables)
{
    // The view built-ins read and write through the built-in variables, so that table has to exist
    // first. The fixture doesn't create it, hence the matching free at the end.
    BuiltinVar_Init();
    room_.views[0].portX = 7;
    room_.views[2].portX = 33;
    EXPECT_EQ(Call("view_get_xport", {Real(2)}).real, 33.0);
    EXPECT_EQ(Call("view_get_xport", {Real(9)}).real, 7.0);  // outside 0..7 reads view 0
    Call("view_set_xport", {Real(2), Real(44)});
    EXPECT_EQ(room_.views[2].portX, 44);
    const int32_t id = CreateView(0, 0, 10, 10);
    Call("view_set_camera", {Real(1), Real(id)});
    EXPECT_EQ(Call("view_get_camera", {Real(1)}).real, id);
    BuiltinVar_Free();
}

TEST_F(CameraTest, ViewCacheHitsWithinTheToleranceAndReplacesTheOldest)
{
    CCamera* camera = CameraManager_CreateCamera();
    g_BatchFrameNumber = 5;
    Camera_SetView2D(camera, 0, 0, 640, 480, 0);
    EXPECT_EQ(CameraViewCache[0].stamp, 5);
    EXPECT_EQ(CameraManager_GetActiveCamera(), camera);
    EXPECT_EQ(g_ViewState.width, 640.0f);

    g_BatchFrameNumber = 6;
    // A shift of 0.00005 counts as the same view, so entry 0 is reused and just gets the new frame
    // as its stamp; entry 1 keeps the -1 of an unused entry.
    Camera_SetView2D(camera, 0.00005f, 0, 640, 480, 0);  // within the tolerance
    EXPECT_EQ(CameraViewCache[0].stamp, 6);
    EXPECT_EQ(CameraViewCache[1].stamp, -1);
    EXPECT_EQ(camera->viewX, 0.0f);  // the cached view, not the request

    // Fills the remaining entries with views 10 units apart, far beyond the tolerance. Entry i
    // gets stamp 10 + i, so the last, 15, has 25, and entry 0 with stamp 6 stays the oldest.
    for (int i = 1; i < kCameraViewCacheSize; ++i) {
        g_BatchFrameNumber = 10 + static_cast<uint64_t>(i);
        Camera_SetView2D(camera, static_cast<float>(i * 10), 0, 64, 64, 0);
    }
    EXPECT_EQ(CameraViewCache[15].stamp, 25);
    g_BatchFrameNumber = 30;
    Camera_SetView2D(camera, 999, 0, 64, 64, 0);  // full: entry 0 (stamp 6) goes
    EXPECT_EQ(CameraViewCache[0].stamp, 30);
    EXPECT_EQ(CameraViewCache[0].camera.viewX, 999.0f);
    // The frame number is global and TearDown doesn't reset it.
    g_BatchFrameNumber = 0;
}

TEST_F(CameraTest, DefaultViewAppliesToTheDefaultCamera)
{
    const int32_t id = CreateView(0, 0, 10, 10);
    Call("camera_set_default", {Real(id)});
    EXPECT_EQ(Call("camera_get_default", {}).real, id);
    // Fetched after camera_set_default, so that the default view below goes to the new camera,
    // whose width changes from 10 to 320.
    DefaultCamera_Fetch();
    Camera_SetDefaultView(0, 0, 320, 200, 0);
    EXPECT_EQ(CameraManager_GetActiveCamera(), CameraManager_GetCamera(id));
    EXPECT_EQ(CameraManager_GetCamera(id)->viewWidth, 320.0f);
}

}  // namespace
