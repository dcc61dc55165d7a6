// The back end's state block: what each requested state becomes on the
// device, and when state objects are re-made.
#include <gtest/gtest.h>

#include "batch_helpers.h"
#include "core/header_flags.h"
#include "gfx/gpu_state.h"
#include "gfx/gpu_texture.h"
#include "gfx/state_manager.h"
#include "support/gpu_harness.h"

namespace {

using gfxtest::Put16;

class StateManagerTest : public testing::Test {
protected:
    void SetUp() override
    {
        device_ = &testsupport::UseRecordingDevice();
        savedVersion2_ = GameVersion2Flag;
    }
    void TearDown() override { GameVersion2Flag = savedVersion2_; }
    // One draw with the current state; its record.
    const gpu::DrawRecord& DrawOnce()
    {
        // Flushing the queued triangle is what creates the record. The returned reference points
        // into the device's own list, so read it before drawing again.
        Put16(kPrimTriangleList, nullptr, 3);
        Graphics::Flush();
        return device_->draws.back();
    }
    gpu::RecordingDevice* device_ = nullptr;
    bool savedVersion2_ = false;
};

TEST_F(StateManagerTest, ColourFactorsPassThroughAndAlphaFactorsTakeTheirAlphaForm)
{
    // Each row sends one request to both the colour and the alpha source factor. Request 3 stays 3
    // for colour but becomes 5 for alpha, and 4, 9 and 10 become 6, 7 and 8 in the same way.
    // Requests 12, 13 and 99 fall back to 1 on both sides.
    const struct { uint32_t requested, colour, alpha; } rows[] = {
        {1, 1, 1}, {2, 2, 2}, {3, 3, 5}, {4, 4, 6}, {9, 9, 7}, {10, 10, 8}, {11, 11, 11}, {12, 1, 1}, {13, 1, 1},
        {14, 14, 14}, {15, 15, 15}, {99, 1, 1}};
    Graphics::Flush();
    for (const auto& r : rows) {
        GPUState_SetRenderState(kRS_SrcBlend, r.requested);
        GPUState_SetRenderState(kRS_SrcBlendAlpha, r.requested);
        Graphics::Flush();
        const gpu::DrawRecord& d = DrawOnce();
        EXPECT_EQ(d.blend.srcColour, r.colour) << r.requested;
        EXPECT_EQ(d.blend.srcAlpha, r.alpha) << r.requested;
        // The blend factor colour is always (0, 0, 0, 0).
        EXPECT_EQ(d.blendFactor[0] + d.blendFactor[1] + d.blendFactor[2] + d.blendFactor[3], 0.0f);
    }
}

TEST_F(StateManagerTest, DepthTestInAVersionOneGameAlsoTurnsDepthWritingOn)
{
    for (bool version2 : {false, true}) {
        // Each pass starts from a newly set up device, so device_ has to be assigned again and the
        // first pass leaves no depth state for the second.
        device_ = &testsupport::UseRecordingDevice();
        GameVersion2Flag = version2;
        // Writing is switched off and flushed before the test is enabled. If it is on afterwards,
        // enabling the depth test must have turned it on.
        GPUState_SetRenderState(kRS_ZWriteEnable, 0);
        Graphics::Flush();
        GPUState_SetRenderState(kRS_ZTestEnable, 1);
        Graphics::Flush();
        const gpu::DrawRecord& d = DrawOnce();
        EXPECT_TRUE(d.depthStencil.depthEnable);
        EXPECT_EQ(d.depthStencil.depthWrite, !version2) << "version 2: " << version2;
    }
}

TEST_F(StateManagerTest, StencilOperationsAndComparisonsAreSentInRange)
{
    GPUState_SetRenderState(kRS_StencilEnable, 1);
    GPUState_SetRenderState(26, 4);   // fail: increment-saturate
    GPUState_SetRenderState(27, 99);  // depth-fail: out of range → keep
    GPUState_SetRenderState(28, 7);   // pass: increment (wrapping)
    GPUState_SetRenderState(29, 0);   // function: out of range → always
    // The reference goes through whole, as 0x1AB, and is not cut to eight bits, while the mask set
    // next reaches only the read mask.
    GPUState_SetRenderState(30, 0x1AB);
    GPUState_SetRenderState(31, 0x0F);
    GPUState_SetRenderState(kRS_ZFunc, 9);
    Graphics::Flush();
    const gpu::DrawRecord& d = DrawOnce();
    EXPECT_TRUE(d.depthStencil.stencilEnable);
    // The order is fail, depth-fail, pass, function: 4 and 7 pass through, 99 became 1 and 0
    // became 8. There is one set of requests, so both faces get the same values.
    EXPECT_EQ(d.depthStencil.front, (gpu::StencilFaceDesc{4, 1, 7, 8}));
    EXPECT_EQ(d.depthStencil.back, d.depthStencil.front);
    EXPECT_EQ(d.depthStencil.readMask, 0x0F);
    EXPECT_EQ(d.depthStencil.writeMask, 0xFF);
    EXPECT_EQ(d.depthStencil.depthFunc, 8u);
    EXPECT_EQ(d.stencilRef, 0x1ABu);
}

TEST_F(StateManagerTest, CullAndFillModesMapToTheRasterizer)
{
    // Values outside the known modes have defaults: cull 3 means no culling, and fill 0 means
    // solid. Both 1 and 2 give wireframe.
    const struct { uint32_t cull, fill; gpu::CullMode c; gpu::FillMode f; } rows[] = {
        {0, 3, gpu::CullMode::None, gpu::FillMode::Solid}, {1, 1, gpu::CullMode::Front, gpu::FillMode::Wireframe},
        {2, 2, gpu::CullMode::Back, gpu::FillMode::Wireframe}, {3, 0, gpu::CullMode::None, gpu::FillMode::Solid}};
    for (const auto& r : rows) {
        GPUState_SetRenderState(kRS_CullMode, r.cull);
        GPUState_SetRenderState(kRS_FillMode, r.fill);
        Graphics::Flush();
        const gpu::DrawRecord& d = DrawOnce();
        EXPECT_EQ(d.rasterizer.cull, r.c) << r.cull;
        EXPECT_EQ(d.rasterizer.fill, r.f) << r.fill;
        EXPECT_TRUE(d.rasterizer.scissorEnable);
    }
}

TEST_F(StateManagerTest, SamplerOfAnEmptyStageWaitsForATexture)
{
    EXPECT_EQ(DrawOnce().samplers[2].filter, 0x15u) << "linear magnification, minification and mips";
    GPUState_SetSamplerState(2, kSS_MagFilter, 0);
    Graphics::Flush();
    EXPECT_EQ(DrawOnce().samplers[2].filter, 0x15u) << "unchanged on the device";
    // Binding a texture is what sends the waiting request. Magnification is the 0x4 bit of the
    // filter, so 0x15 becomes 0x11.
    Graphics::SetTexture(2, testsupport::MakeTexture(4, 4));
    EXPECT_EQ(DrawOnce().samplers[2].filter, 0x10u | 0x1u) << "point magnification now";
}

TEST_F(StateManagerTest, AnisotropicMipFilterGivesAnAnisotropicSamplerWithMaxAniso)
{
    // The texture comes first because a sampler change on an empty stage is held back, as the test
    // above shows.
    Graphics::SetTexture(0, testsupport::MakeTexture(4, 4));
    GPUState_SetSamplerState(0, kSS_MipFilter, 2);
    GPUState_SetSamplerState(0, kSS_MaxAniso, 8);
    GPUState_SetSamplerState(0, kSS_AddressU, 0);
    Graphics::Flush();
    const gpu::DrawRecord& d = DrawOnce();
    ASSERT_TRUE(d.samplerBound[0]);
    EXPECT_EQ(d.samplers[0].filter, static_cast<uint32_t>(gpu::SamplerFilter::Anisotropic));
    EXPECT_EQ(d.samplers[0].maxAnisotropy, 8u);
    EXPECT_EQ(d.samplers[0].addressU, gpu::AddressMode::Wrap);
    EXPECT_EQ(d.samplers[0].addressV, gpu::AddressMode::Clamp);
    EXPECT_EQ(d.samplers[0].maxLod, 16.0f);
}

TEST_F(StateManagerTest, UnchangedStateMakesNoNewStateObjects)
{
    DrawOnce();
    // Counted after a first draw, which has made the objects for the starting state; a count taken
    // earlier would include that work as growth.
    const size_t live = device_->LiveObjects();
    DrawOnce();
    DrawOnce();
    EXPECT_EQ(device_->LiveObjects(), live);
    GPUState_SetRenderState(kRS_DestBlend, 2);
    Graphics::Flush();
    DrawOnce();
    EXPECT_EQ(device_->LiveObjects(), live) << "the old blend state is released when a new one is made";
}

TEST_F(StateManagerTest, SaveAndRestoreBracketDirectBackEndChanges)
{
    Graphics::Flush();
    Graphics::SaveStateManager();
    // These calls go straight to the back end and not through GPUState_SetRenderState, so the
    // saved block is the means of getting the earlier values back.
    Graphics::SetRenderState(kRS_BlendEnable, 0);
    Graphics::SetRenderState(kRS_CullMode, 2);
    EXPECT_FALSE(DrawOnce().blend.enable);
    Graphics::RestoreStateManager();
    // The mask 0x3FFE covers bits 1 to 13. Restoring marks them all dirty, so the next draw sends
    // the saved values again and undoes the direct changes on the device.
    EXPECT_EQ(g_StateManager.dirty & 0x3FFE, 0x3FFEu);
    const gpu::DrawRecord& d = DrawOnce();
    EXPECT_TRUE(d.blend.enable);
    EXPECT_EQ(d.rasterizer.cull, gpu::CullMode::None);
}

TEST_F(StateManagerTest, ConstantBufferBitsFollowTheBuiltinFlag)
{
    g_StateManager.dirty = kSMDirtyAll;
    Graphics::UpdateConstantBuffers(false);
    // With false, bits 1 to 11 are cleared, and bits 0, 12, 13 and 14 stay set for a later call.
    // With true, no bit is left.
    EXPECT_EQ(g_StateManager.dirty, 0x7001u);
    g_StateManager.dirty = kSMDirtyAll;
    Graphics::UpdateConstantBuffers(true);
    EXPECT_EQ(g_StateManager.dirty, 0u);
    Graphics::ResetRenderStates();
    // Bits 0 and 14 stay clear: a reset marks bits 1 to 13 only, the same set that restoring
    // marks.
    EXPECT_EQ(g_StateManager.dirty, 0x3FFEu);
    EXPECT_TRUE(g_StateManager.values.lighting);
    EXPECT_FALSE(g_StateManager.values.blendEnable);
}

}  // namespace
