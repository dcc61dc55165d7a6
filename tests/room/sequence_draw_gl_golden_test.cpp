// Sequence elements drawn by software GL into a 64 x 64 target with a
// depth-stencil buffer, from the end-to-end game's sequences (its manifest
// packed by korvelt-pack and read by the program's own reader): the graphic
// track at three head positions, the clip mask whose subject shows only
// inside the mask's opaque pixels, and a nested sequence.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "data_file_session.h"
#include "game/object_definitions.h"
#include "game/run_state.h"
#include "gfx/draw_state.h"
#include "gfx/gpu_state.h"
#include "gfx/transform.h"
#include "gfx/vertex_batch.h"
#include "pack_manifest.h"
#include "room/layer_operations.h"
#include "room/layer_pools.h"
#include "room/room.h"
#include "room/room_draw_view.h"
#include "room/room_table.h"
#include "room/sequence_draw.h"
#include "sequence/sequence_instance.h"
#include "sequence/sequence_tables.h"
#include "sequence/sequence_update.h"
#include "sprite/background_table.h"
#include "sprite/sprite_table.h"
#include "support/gpu_harness.h"
#include "vm/code.h"

namespace {

// Draws sequence elements from a packed game with software GL and checks single pixels and golden
// images. SetUp binds a colour target with a depth-stencil buffer, packs and loads the game, then
// finds its only room and the layer named Seq. A test places an element with Place and calls
// DrawAt for each head position, which evaluates the sequence and then draws it onto a cleared
// target. The room and layer pointers belong to the loaded game, so they are good only until
// TearDown ends the data session.
class SequenceDrawGLGolden : public testsupport::GLRenderTest {
protected:
    static constexpr int32_t kTarget = 64;

    SequenceDrawGLGolden() : GLRenderTest(kTarget) {}
    void SetUp() override
    {
        savedView_ = g_ViewState;
        GLRenderTest::SetUp();
        // A fatal failure in the base SetUp only returns from that function, so it has to be asked
        // for here before device_ is used.
        if (HasFatalFailure()) return;
        depth_ = device_->CreateTexture(kTarget, kTarget, gpu::TextureFormat::Depth24Stencil8, true, nullptr, 0);
        ASSERT_NE(depth_, 0u);
        const gpu::Handle colour[gpu::kColourTargets] = {target_, 0, 0, 0};
        // The harness target is bound again together with the depth-stencil texture, because clip
        // masks need a stencil buffer to mark their pixels.
        device_->SetRenderTargets(colour, depth_);
        data_.Begin();
        const std::string folder = std::string(KORVELT_SOURCE_DIR) + "/tests/games/sequence_draw";
        std::ifstream in(folder + "/manifest.json");
        std::stringstream manifest;
        manifest << in.rdbuf();
        kvtool::DataFileWriter w;
        std::string error;
        ASSERT_TRUE(kvtool::LoadPackManifest(manifest.str(), folder, &w, &error)) << error;
        ASSERT_TRUE(data_.BuildAndLoad(w, &error)) << error;
        ASSERT_EQ(Room_Count(), 1);
        room_ = Room_Data(0);
        SetCurrentRoom(room_);
        layer_ = FindLayerByName(room_, "Seq");
        ASSERT_NE(layer_, nullptr);
        // The view is as large as the target, so one room unit covers one pixel and the tests can
        // name pixels by room position.
        Graphics_SetViewMatrices(0, 0, float(kTarget), float(kTarget), 0);
        Graphics_SetViewBounds(0, 0, float(kTarget), float(kTarget), 0);
        GPUState_SetTexFilter(false);
    }
    void TearDown() override
    {
        // Batched vertices go out first, while the textures and the loaded data they refer to
        // still exist.
        Graphics::Flush();
        ClipMask_Reset();
        SetCurrentRoom(nullptr);
        data_.End();
        DrawState_Reset();
        g_ViewState = savedView_;
        // SetUp may have stopped before the texture was made. The buffer is unbound before it is
        // released, so the device is not left with a dead target.
        if (device_ && depth_) {
            const gpu::Handle colour[gpu::kColourTargets] = {target_, 0, 0, 0};
            device_->SetRenderTargets(colour, 0);
            device_->Release(depth_);
        }
        GLRenderTest::TearDown();
    }
    SequenceElement* Place(const char* name, float x, float y)
    {
        auto* e = ElementPool_Take<SequenceElement>();
        // Looked up by name, so the tests do not depend on the order in which the manifest's
        // sequences are packed.
        e->sequenceIndex = Sequence_FindIndexByName(name);
        e->x = x;
        e->y = y;
        AddElementToLayer(room_, layer_, e, true);
        return e;
    }
    // The target cleared, the element evaluated at the head and drawn.
    testsupport::Image DrawAt(SequenceElement* e, float head)
    {
        CSequenceInstance* si = PtrArray_Get(e->sequenceInstanceId);
        EXPECT_NE(si, nullptr);
        // A fatal assertion cannot be used in a function that returns a value, so a missing
        // instance is reported above and an empty image is returned.
        if (!si) return {};
        // Paused, the head stays where the test puts it. Both head fields get the same value, so
        // the update sees no stretch of time passed.
        si->paused = true;
        si->started = true;
        si->headPosition = si->previousHeadPosition = head;
        e->changeFlags = 0x4000;
        SequenceManager_UpdateAll(room_);
        // Anything still batched must reach the target before the clear, or it would be drawn over
        // the cleared picture later.
        Graphics::Flush();
        static constexpr float kBlack[4] = {0, 0, 0, 1};
        device_->ClearColour(0, kBlack);
        device_->ClearDepthStencil(true, 1.0f, true, 0);
        DrawSequenceElement(DrawRect{0, 0, kTarget, kTarget}, layer_, e);
        return ReadTarget();
    }

    ViewState savedView_;
    DataFileSession data_;
    gpu::Handle depth_ = 0;
    CRoom* room_ = nullptr;
    RoomLayer* layer_ = nullptr;
};

constexpr uint32_t kBlack = 0xFF000000u;
constexpr uint32_t kRed = 0xFF1E1EE6u;  // 0xAABBGGRR of (230, 30, 30)

TEST_F(SequenceDrawGLGolden, GraphicTrackAndClipMaskAtThreeHeads)
{
    // One element serves all three heads; DrawAt sets the head and clears the target anew each
    // time, so no picture carries over.
    SequenceElement* e = Place("seq_show", 4, 0);
    const struct {
        float head;
        const char* golden;
    } cases[] = {{0.0f, "sequence_head_0.png"}, {1.0f, "sequence_head_1.png"}, {2.5f, "sequence_head_2_5.png"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.golden);
        const testsupport::Image image = DrawAt(e, c.head);
        // The mask's diamond: its centre shows the subject, its corners not.
        EXPECT_EQ(image.Pixel(48, 16), kRed);
        EXPECT_EQ(image.Pixel(41, 9), kBlack) << "outside the diamond";
        EXPECT_EQ(image.Pixel(58, 26), kBlack) << "the subject beyond the mask";
        EXPECT_TRUE(testsupport::MatchesGolden(image, "room", c.golden, {2, 0}));
    }
}

TEST_F(SequenceDrawGLGolden, NestedSequenceDrawsInsideItsKeyframe)
{
    SequenceElement* e = Place("seq_outer", 0, 0);
    // Head 1 must leave this pixel black; otherwise the red one below could come from something
    // other than the nested keyframe.
    EXPECT_EQ(DrawAt(e, 1.0f).Pixel(48, 40), kBlack) << "before the nested keyframe";
    const testsupport::Image image = DrawAt(e, 3.0f);
    EXPECT_EQ(image.Pixel(44, 40), kRed) << "the nested clip mask, moved down by the track";
    EXPECT_TRUE(testsupport::MatchesGolden(image, "room", "sequence_nested.png", {2, 0}));
}

}  // namespace
