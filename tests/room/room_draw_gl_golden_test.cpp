// A whole room drawn by software GL: the end-to-end game's room (its
// manifest packed by korvelt-pack and read by the program's own reader),
// every layer from the deepest to the nearest: the colour-only background,
// the tilemap with mirrored, flipped and rotated cells, the asset layer's
// sprites. Its instances are not live here (the game's run shows them).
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
#include "room/room.h"
#include "room/room_draw.h"
#include "room/room_draw_view.h"
#include "room/room_table.h"
#include "sprite/background_table.h"
#include "sprite/sprite_table.h"
#include "support/gpu_harness.h"
#include "vm/code.h"

namespace {

class RoomDrawGLGolden : public testsupport::GLRenderTest {
protected:
    static constexpr int32_t kTarget = 64;

    RoomDrawGLGolden() : GLRenderTest(kTarget) {}
    void SetUp() override
    {
        savedView_ = g_ViewState;
        GLRenderTest::SetUp();
        if (HasFatalFailure()) return;
        data_.Begin();
        const std::string folder = std::string(KORVELT_SOURCE_DIR) + "/tests/games/room_draw";
        std::ifstream in(folder + "/manifest.json");
        std::stringstream manifest;
        manifest << in.rdbuf();
        kvtool::DataFileWriter w;
        std::string error;
        ASSERT_TRUE(kvtool::LoadPackManifest(manifest.str(), folder, &w, &error)) << error;
        ASSERT_TRUE(data_.BuildAndLoad(w, &error)) << error;
        ASSERT_EQ(Room_Count(), 1);
        SetCurrentRoom(Room_Data(0));
        Graphics_SetViewMatrices(0, 0, float(kTarget), float(kTarget), 0);
        // As a game that does not interpolate pixels: every pixel is one texel.
        GPUState_SetTexFilter(false);
    }
    void TearDown() override
    {
        Graphics::Flush();
        SetCurrentRoom(nullptr);
        data_.End();
        DrawState_Reset();
        g_ViewState = savedView_;
        GLRenderTest::TearDown();
    }

    ViewState savedView_;
    DataFileSession data_;
};

TEST_F(RoomDrawGLGolden, LayersDrawDeepestFirstWithEveryElement)
{
    Room_DrawView({0, 0, kTarget, kTarget});
    const testsupport::Image image = ReadTarget();
    // Spot checks that say what went wrong before the picture does.
    constexpr uint32_t kBackground = 0xFF603020;  // 0xAABBGGRR of "#203060"
    EXPECT_EQ(image.Pixel(60, 60), kBackground) << "the colour-only background fills the whole target";
    EXPECT_EQ(image.Pixel(60, 44), 0xFF3CA028u) << "tile 1 on the bottom row";
    EXPECT_EQ(image.Pixel(44, 12), 0xFF003C78u) << "the star's core, above the tilemap";
    EXPECT_TRUE(testsupport::MatchesGolden(image, "room", "room_drawn_layers.png", {2, 0}));
}

}  // namespace
