// The vertex batch: merging, flushing, fans, the staging block and the ring.
#include <gtest/gtest.h>

#include "batch_helpers.h"
#include "gfx/gpu_device.h"
#include "gfx/gpu_state.h"
#include "gfx/gpu_texture.h"
#include "gfx/state_manager.h"
#include "support/gpu_harness.h"
#include "support/recording_console.h"

namespace {

using gfxtest::Put16;
using gfxtest::Xs;

// Exercises the path from a vertex request to a device draw: requests collect in the staging block
// of g_VertexBatch, a flush copies them into a ring of device buffers, and the recording device
// keeps the draws and maps for inspection. Put16 writes vertices whose x counts up from a given
// start, so Xs of a draw shows which vertices came through and in what order. A new draw begins
// when a request cannot join the open batch, when state has changed or when the block is full.
// Later tests cover frames, formats, frozen buffers and the null device.
class VertexBatchTest : public testing::Test {
protected:
    void SetUp() override
    {
        device_ = &testsupport::UseRecordingDevice();
        textureA_ = testsupport::MakeTexture(4, 4);
        textureB_ = testsupport::MakeTexture(4, 4);
    }
    gpu::RecordingDevice* device_ = nullptr;
    GPUTexture* textureA_ = nullptr;
    GPUTexture* textureB_ = nullptr;
};

TEST_F(VertexBatchTest, MergeableRequestsAppendIntoOneDraw)
{
    // Room for both requests, so neither overflows the staging block.
    Put16(kPrimPointList, nullptr, 16);
    // The flush empties the batch but leaves the block at its grown size, 16 vertices of 16 bytes,
    // enough for the six each round needs.
    Graphics::Flush();
    for (int32_t type : {kPrimPointList, kPrimLineList, kPrimTriangleList}) {
        device_->ClearRecords();
        Put16(type, textureA_, 3, 0.0f);
        Put16(type, textureA_, 3, 3.0f);
        Graphics::Flush();
        ASSERT_EQ(device_->draws.size(), 1u) << type;
        const gpu::DrawRecord& d = device_->draws[0];
        EXPECT_EQ(d.primitive, static_cast<uint32_t>(type));
        EXPECT_EQ(d.count, 6u);
        EXPECT_EQ(d.stride, 16u);
        EXPECT_EQ(d.formatCode, kFormatColour);
        EXPECT_EQ(d.textures[0], testsupport::HandleOf(textureA_));
        EXPECT_EQ(Xs(d.vertices), (std::vector<float>{0, 1, 2, 3, 4, 5}));
    }
}

TEST_F(VertexBatchTest, ADifferenceOfTypeTextureOrFormatStartsANewDraw)
{
    Put16(kPrimTriangleList, textureA_, 3);
    Put16(kPrimTriangleList, textureB_, 3);
    Put16(kPrimLineList, textureB_, 2);
    // Same type and texture as the request before, so the 24-byte format alone forces the split.
    // The vertices stay unwritten because only the draw's state is read.
    Graphics::AllocVerts(kPrimLineList, textureB_, kFormatTextured, 2);
    Graphics::Flush();
    ASSERT_EQ(device_->draws.size(), 4u);
    EXPECT_EQ(device_->draws[0].textures[0], testsupport::HandleOf(textureA_));
    EXPECT_EQ(device_->draws[1].textures[0], testsupport::HandleOf(textureB_));
    EXPECT_EQ(device_->draws[2].primitive, 2u);
    EXPECT_EQ(device_->draws[3].formatCode, kFormatTextured);
    EXPECT_EQ(device_->draws[3].stride, 24u);
    EXPECT_EQ(Graphics::DrawCallCount, 4u);
}

TEST_F(VertexBatchTest, StripRequestsNeverMerge)
{
    for (int32_t type : {kPrimLineStrip, kPrimTriangleStrip}) {
        device_->ClearRecords();
        Put16(type, nullptr, 4);
        Put16(type, nullptr, 4);
        Graphics::Flush();
        // Joined strips would gain lines or triangles linking the end of one to the start of the
        // next, so each request keeps its own draw.
        ASSERT_EQ(device_->draws.size(), 2u) << type;
        EXPECT_EQ(device_->draws[1].primitive, static_cast<uint32_t>(type));
        EXPECT_EQ(device_->draws[1].count, 4u);
    }
}

TEST_F(VertexBatchTest, AFanIsDrawnAsATriangleList)
{
    // A fan of n vertices gives n - 2 triangles, 3 * (n - 2) list vertices: 5 gives 9. Below 3
    // there is no triangle, and no draw is recorded at all, not one of zero vertices.
    const struct { int32_t n; uint32_t drawn; } rows[] = {{5, 9}, {3, 3}, {2, 0}, {1, 0}, {0, 0}};
    for (const auto& r : rows) {
        device_->ClearRecords();
        Put16(kPrimTriangleFan, nullptr, r.n);
        Graphics::Flush();
        if (r.drawn == 0) {
            EXPECT_TRUE(device_->draws.empty()) << r.n;
            continue;
        }
        ASSERT_EQ(device_->draws.size(), 1u);
        EXPECT_EQ(device_->draws[0].primitive, 4u);
        EXPECT_EQ(device_->draws[0].count, r.drawn);
    }
    device_->ClearRecords();
    Put16(kPrimTriangleFan, nullptr, 5);
    Graphics::Flush();
    EXPECT_EQ(Xs(device_->draws[0].vertices), (std::vector<float>{0, 1, 2, 0, 2, 3, 0, 3, 4}));
}

TEST_F(VertexBatchTest, FansAndTriangleListsOfOneStateShareADrawAsTheirTriangles)
{
    Put16(kPrimTriangleList, nullptr, 64);  // room for the whole run below
    Graphics::Flush();
    device_->ClearRecords();
    Put16(kPrimTriangleFan, textureA_, 5, 0.0f);    // triangles 0 1 2, 0 2 3, 0 3 4
    Put16(kPrimTriangleFan, textureA_, 4, 10.0f);   // 10 11 12, 10 12 13
    Put16(kPrimTriangleList, textureA_, 3, 20.0f);  // as it is
    Put16(kPrimTriangleFan, textureA_, 2, 30.0f);   // too short: nothing
    Put16(kPrimTriangleFan, textureA_, 3, 40.0f);   // one triangle, the last request
    Graphics::Flush();
    // Merged, the requests come to 9 + 6 + 3 + 0 + 3 = 21 list vertices. The two-vertex fan leaves
    // no gap, and the last fan, with no request after it, is still turned into triangles before
    // the draw.
    ASSERT_EQ(device_->draws.size(), 1u);
    EXPECT_EQ(device_->draws[0].primitive, 4u);
    EXPECT_EQ(device_->draws[0].textures[0], testsupport::HandleOf(textureA_));
    EXPECT_EQ(Xs(device_->draws[0].vertices),
              (std::vector<float>{0, 1, 2, 0, 2, 3, 0, 3, 4, 10, 11, 12, 10, 12, 13, 20, 21, 22, 40, 41, 42}));
    // The counter is not reset by ClearRecords, so the first flush above is still in it.
    EXPECT_EQ(Graphics::DrawCallCount, 2u);
}

// A fan that closes on its first vertex, as a filled rectangle does, ends in
// a triangle of no area: once it joins a triangle list that triangle is left
// out, except in wireframe, which would draw its edge.
TEST_F(VertexBatchTest, AClosedFanDropsItsEmptyLastTriangleOnceMergedUnlessWireframe)
{
    const auto closedFan = [](float first) {
        gfxtest::V16* v = Put16(kPrimTriangleFan, nullptr, 5, first);
        // Closing the fan after Put16 returns works because the fan stays raw in the block until a
        // later request or a flush turns it into triangles.
        v[4] = v[0];
    };
    Put16(kPrimTriangleList, nullptr, 64);
    Graphics::Flush();
    for (const uint32_t fill : {3u, 1u}) {
        GPUState_SetRenderState(kRS_FillMode, fill);
        Graphics::Flush();
        device_->ClearRecords();
        closedFan(0.0f);
        closedFan(10.0f);
        Graphics::Flush();
        ASSERT_EQ(device_->draws.size(), 1u) << fill;
        // Each five-vertex fan would be nine list vertices; its third triangle, 0 3 0, has no area
        // and is dropped for fill mode 3, leaving six. In wireframe it carries the edge from 3
        // back to 0, so it stays.
        const std::vector<float> solid{0, 1, 2, 0, 2, 3, 10, 11, 12, 10, 12, 13};
        const std::vector<float> wire{0, 1, 2, 0, 2, 3, 0, 3, 0, 10, 11, 12, 10, 12, 13, 10, 13, 10};
        EXPECT_EQ(Xs(device_->draws[0].vertices), fill == 3u ? solid : wire) << fill;
    }
    // The draw has the state it was collected under: a change of the fill
    // mode flushes the batch first, and the fan is settled for the old one.
    GPUState_SetRenderState(kRS_FillMode, 1);
    Graphics::Flush();
    device_->ClearRecords();
    closedFan(0.0f);
    closedFan(10.0f);
    GPUState_SetRenderState(kRS_FillMode, 3);
    closedFan(20.0f);
    Graphics::Flush();
    // The third fan comes under the changed mode, so the first two go out as wireframe and keep
    // their closing triangles although fill mode 3 is already set.
    ASSERT_EQ(device_->draws.size(), 2u);
    EXPECT_EQ(Xs(device_->draws[0].vertices),
              (std::vector<float>{0, 1, 2, 0, 2, 3, 0, 3, 0, 10, 11, 12, 10, 12, 13, 10, 13, 10}));
}

TEST_F(VertexBatchTest, AFanStillStartsANewDrawWhenStateTextureOrTypeDiffers)
{
    Put16(kPrimTriangleList, nullptr, 64);
    Graphics::Flush();
    device_->ClearRecords();
    Put16(kPrimTriangleFan, textureA_, 4, 0.0f);
    Put16(kPrimTriangleFan, textureB_, 4, 10.0f);  // another texture
    GPUState_SetBlendMode(1);
    Put16(kPrimTriangleFan, textureB_, 4, 20.0f);  // another state
    Put16(kPrimLineList, textureB_, 2, 30.0f);      // another type
    Put16(kPrimTriangleFan, textureB_, 4, 40.0f);
    Graphics::Flush();
    ASSERT_EQ(device_->draws.size(), 5u);
    EXPECT_EQ(Xs(device_->draws[0].vertices), (std::vector<float>{0, 1, 2, 0, 2, 3}));
    EXPECT_EQ(Xs(device_->draws[1].vertices), (std::vector<float>{10, 11, 12, 10, 12, 13}));
    // The blend change comes after this fan was batched, and the draw keeps the factor of its own
    // time, 6; the fan that follows gets 2.
    EXPECT_EQ(device_->draws[1].blend.destColour, 6u);
    EXPECT_EQ(device_->draws[2].blend.destColour, 2u);
    EXPECT_EQ(device_->draws[3].primitive, 2u);
    EXPECT_EQ(Xs(device_->draws[4].vertices), (std::vector<float>{40, 41, 42, 40, 42, 43}));
}

TEST_F(VertexBatchTest, AFanWhoseTrianglesDoNotFitTheStagingBlockStartsANewDraw)
{
    Put16(kPrimTriangleList, nullptr, 3);
    Graphics::Flush();
    // Three vertices are 48 bytes, rounded up to 64, which holds four of 16 bytes.
    ASSERT_EQ(g_VertexBatch.capacityVerts, 4u);  // 64 bytes
    device_->ClearRecords();
    Put16(kPrimTriangleFan, nullptr, 4, 0.0f);   // its 6 list vertices do not fit 4
    Put16(kPrimTriangleFan, nullptr, 4, 10.0f);
    Graphics::Flush();
    // Each fan fits raw and is drawn by itself; only the merge, which needs the first one as
    // triangles, is given up.
    ASSERT_EQ(device_->draws.size(), 2u);
    EXPECT_EQ(Xs(device_->draws[0].vertices), (std::vector<float>{0, 1, 2, 0, 2, 3}));
    EXPECT_EQ(Xs(device_->draws[1].vertices), (std::vector<float>{10, 11, 12, 10, 12, 13}));
}

TEST_F(VertexBatchTest, VerticesTakenBackFromAMergedFanLeaveTheRestOfIt)
{
    Put16(kPrimTriangleList, nullptr, 64);
    Graphics::Flush();
    device_->ClearRecords();
    Put16(kPrimTriangleList, nullptr, 3, 0.0f);
    Put16(kPrimTriangleFan, nullptr, 5, 10.0f);
    // The last request is still raw, so this removes the fan's vertex 14 and not a triangle's
    // corner: four vertices remain, giving two triangles.
    Graphics::UnallocVerts(1);  // the fan keeps 10 .. 13
    Put16(kPrimTriangleFan, nullptr, 4, 20.0f);
    Graphics::UnallocVerts(2);  // two left: the second fan draws nothing
    Graphics::Flush();
    ASSERT_EQ(device_->draws.size(), 1u);
    EXPECT_EQ(Xs(device_->draws[0].vertices), (std::vector<float>{0, 1, 2, 10, 11, 12, 10, 12, 13}));
    // A batch left with only a fan too short to draw draws nothing.
    device_->ClearRecords();
    Put16(kPrimTriangleFan, nullptr, 4, 0.0f);
    Put16(kPrimTriangleFan, nullptr, 4, 10.0f);
    // By now the first fan is 6 list vertices and the second 4 raw ones, so the batch holds 10 and
    // this empties it.
    Graphics::UnallocVerts(10);  // both fans, the first already triangles
    Put16(kPrimTriangleFan, nullptr, 2, 20.0f);
    Graphics::Flush();
    EXPECT_TRUE(device_->draws.empty());
}

TEST_F(VertexBatchTest, AStateChangeBetweenRequestsGivesTwoDrawsTheSecondWithTheNewState)
{
    Graphics::Flush();
    Put16(kPrimTriangleList, nullptr, 3);
    GPUState_SetBlendMode(1);
    Put16(kPrimTriangleList, nullptr, 3);
    // The blend stays as it was, so the third draw can only come from the sampler change.
    GPUState_SetSamplerState(0, kSS_AddressU, 0);
    Put16(kPrimTriangleList, nullptr, 3);
    Graphics::Flush();
    ASSERT_EQ(device_->draws.size(), 3u);
    EXPECT_EQ(device_->draws[0].blend.destColour, 6u);
    EXPECT_EQ(device_->draws[1].blend.destColour, 2u);
    EXPECT_EQ(device_->draws[2].blend.destColour, 2u);
    // A change that goes back before the next request does not split.
    device_->ClearRecords();
    Put16(kPrimTriangleList, nullptr, 3);
    GPUState_SetBlendMode(0);
    // What counts is the state when the next request arrives, not that a setter ran, so going 1,
    // 0, 1 in between leaves the batch open.
    GPUState_SetBlendMode(1);
    Put16(kPrimTriangleList, nullptr, 3);
    Graphics::Flush();
    EXPECT_EQ(device_->draws.size(), 1u);
}

// Quads against the six vertices (a, b, c, c, d, a) a quad is otherwise
// written as: the same draws, flushed at the same points, with the same
// vertices, sent as quads when a draw holds nothing else.
TEST_F(VertexBatchTest, QuadsMergeFlushAndDrawAsTheirSixVertices)
{
    enum Step { kQuad, kQuadB, kTriangle, kFan, kLines, kBlend };
    const struct {
        const char* name;
        std::vector<Step> steps;
        // One entry per expected draw: true where the device is given quads, which takes a draw
        // made of quads alone. A single triangle or fan in it sends the whole draw as a triangle
        // list.
        std::vector<bool> quadDraws;
    } cases[] = {
        {"quads alone", {kQuad, kQuad, kQuad}, {true}},
        {"after a triangle", {kTriangle, kQuad, kQuad}, {false}},
        {"before a triangle", {kQuad, kQuad, kTriangle}, {false}},
        {"around a fan", {kQuad, kFan, kQuad}, {false}},
        {"another texture", {kQuad, kQuadB, kQuad}, {true, true, true}},
        {"a state change", {kQuad, kBlend, kQuad}, {true, true}},
        {"lines between", {kQuad, kLines, kQuad, kQuad}, {true, false, true}},
        {"past the staging block", std::vector<Step>(3000, kQuad), {true, true, true}},
    };
    for (const auto& c : cases) {
        std::vector<gpu::DrawRecord> forms[2];
        for (const bool quads : {false, true}) {
            Graphics::Flush();
            // A kBlend step leaves mode 1 behind; without going back to 0, the next run's blend
            // step would change nothing and split nothing.
            GPUState_SetBlendMode(0);
            Graphics::Flush();
            device_->ClearRecords();
            // Both forms start from one staging block (its growth is the batch's own).
            g_VertexBatch.staging.assign(4096 * sizeof(gfxtest::V16), 0);
            // Size and capacity must agree: 4,096 vertices of 16 bytes. In the 3,000 quad case 682
            // quads (4,092 vertices) fill the block, it doubles to 8,192 and takes 1,365, then
            // doubles again for the last 953, which makes the three draws.
            g_VertexBatch.capacityVerts = 4096;
            float x = 0;
            for (const Step step : c.steps) {
                if (step == kBlend) {
                    GPUState_SetBlendMode(1);
                } else if (step == kQuad || step == kQuadB) {
                    GPUTexture* t = step == kQuad ? textureA_ : textureB_;
                    if (quads) {
                        auto* v = static_cast<gfxtest::V16*>(Graphics::AllocQuads(t, kFormatColour, 1));
                        ASSERT_NE(v, nullptr);
                        for (int k = 0; k < 4; ++k) v[k] = {x + k, 0, 0, 0xFFFFFFFF};
                    } else {
                        auto* v = static_cast<gfxtest::V16*>(Graphics::AllocVerts(kPrimTriangleList, t, kFormatColour, 6));
                        ASSERT_NE(v, nullptr);
                        int k = 0;
                        for (const int corner : {0, 1, 2, 2, 3, 0}) v[k++] = {x + corner, 0, 0, 0xFFFFFFFF};
                    }
                    // Both forms step by four, one x per corner, so the same corners carry the
                    // same x in both lists.
                    x += 4;
                } else {
                    const int32_t n = step == kTriangle ? 3 : step == kFan ? 5 : 2;
                    Put16(step == kTriangle ? kPrimTriangleList : step == kFan ? kPrimTriangleFan : kPrimLineList,
                          textureA_, n, x);
                    x += static_cast<float>(n);
                }
            }
            Graphics::Flush();
            forms[quads] = device_->draws;
        }
        ASSERT_EQ(forms[1].size(), forms[0].size()) << c.name;
        std::vector<bool> quadDraws;
        for (size_t i = 0; i < forms[0].size(); ++i) {
            const gpu::DrawRecord &six = forms[0][i], &four = forms[1][i];
            EXPECT_FALSE(six.quadList) << c.name;
            quadDraws.push_back(four.quadList);
            EXPECT_EQ(four.primitive, six.primitive) << c.name << " draw " << i;
            // A quad draw is recorded in terms of its six vertices per quad, so count and vertices
            // compare directly with the other form.
            EXPECT_EQ(four.count, six.count) << c.name << " draw " << i;
            EXPECT_EQ(four.textures[0], six.textures[0]) << c.name << " draw " << i;
            EXPECT_EQ(four.blend.destColour, six.blend.destColour) << c.name << " draw " << i;
            EXPECT_EQ(Xs(four.vertices), Xs(six.vertices)) << c.name << " draw " << i;
        }
        EXPECT_EQ(quadDraws, c.quadDraws) << c.name;
    }
}

TEST_F(VertexBatchTest, ARequestLargerThanTheStagingBlockGrowsItToThePowerOfTwo)
{
    Put16(kPrimTriangleList, nullptr, 3);
    EXPECT_EQ(g_VertexBatch.staging.size(), 64u);
    // 3 + 100 vertices do not fit: the three are drawn, and the block grows
    // to hold both (103 x 16 bytes → 2,048).
    Put16(kPrimTriangleList, nullptr, 100, 10.0f);
    EXPECT_EQ(g_VertexBatch.staging.size(), 2048u);
    EXPECT_EQ(g_VertexBatch.capacityVerts, 128u);
    Graphics::Flush();
    ASSERT_EQ(device_->draws.size(), 2u);
    EXPECT_EQ(device_->draws[0].count, 3u);
    EXPECT_EQ(device_->draws[1].count, 100u);
    EXPECT_EQ(Xs(device_->draws[1].vertices)[99], 109.0f);
}

TEST_F(VertexBatchTest, AnOverflowingBatchIsDrawnAndTheBlockGrowsForItsSize)
{
    Put16(kPrimTriangleList, nullptr, 6);  // 96 bytes → 128, 8 vertices
    Put16(kPrimTriangleList, nullptr, 6);  // 12 > 8: flush, slack 6 → 12 vertices → 256 bytes
    EXPECT_EQ(device_->draws.size(), 1u);
    EXPECT_EQ(g_VertexBatch.staging.size(), 256u);
    // The second request is not drawn yet: the overflow flushed the first six, and these six wait
    // in the grown block.
    EXPECT_EQ(g_VertexBatch.count, 6u);
}

TEST_F(VertexBatchTest, ABatchAboveTheChunkSizeGetsARingBufferOfItsOwnSize)
{
    // 0x90000 is 589,824 bytes, or 24,576 vertices of 24; seven more make 589,992, just over the
    // chunk.
    const int32_t n = 0x90000 / 24 + 7;  // whole vertices of the textured format
    Graphics::AllocVerts(kPrimTriangleList, nullptr, kFormatTextured, n);
    Graphics::Flush();
    ASSERT_EQ(device_->buffers.size(), 1u);
    EXPECT_EQ(device_->buffers[0].bytes, static_cast<size_t>(n) * 24);
    EXPECT_TRUE(device_->buffers[0].dynamic);
    // A smaller batch gets the standard chunk, rounded down to whole vertices.
    device_ = &testsupport::UseRecordingDevice();
    Graphics::AllocVerts(kPrimTriangleList, nullptr, kFormat3D, 3);
    Graphics::Flush();
    ASSERT_EQ(device_->buffers.size(), 1u);
    // 36 goes into the chunk exactly 16,384 times, so the buffer comes out at the full chunk size.
    EXPECT_EQ(device_->buffers[0].bytes, 0x90000u / 36 * 36);
}

TEST_F(VertexBatchTest, TheRingAppendsWithNoOverwriteAndIsReusedWithDiscardNextFrame)
{
    for (int i = 0; i < 3; ++i) {
        Put16(kPrimTriangleStrip, nullptr, 4);
        Graphics::Flush();
    }
    ASSERT_EQ(device_->maps.size(), 3u);
    // The first map of a record may throw its old contents away. Later ones promise not to touch
    // what earlier draws may still read, so each starts 4 * 16 = 64 bytes after the last.
    EXPECT_EQ(device_->maps[0].mode, gpu::MapMode::Discard);
    EXPECT_EQ(device_->maps[1].mode, gpu::MapMode::NoOverwrite);
    EXPECT_EQ(device_->maps[1].offset, 64u);
    EXPECT_EQ(device_->maps[2].offset, 128u);
    EXPECT_EQ(device_->draws[2].offset, 128u);

    // A batch that does not fit the current record, in the same frame, gets
    // a new record; after the frame ends the first record is reused.
    const int32_t big = 0x90000 / 16 - 4;
    // 192 bytes of the first record are used, and 36,860 vertices take 589,760 of its 589,824, so
    // they cannot all follow in it. Starting over from offset 0 next frame, they fit.
    Put16(kPrimTriangleList, nullptr, 1);
    Graphics::AllocVerts(kPrimTriangleList, nullptr, kFormatColour, big - 1);
    Graphics::Flush();
    EXPECT_EQ(device_->buffers.size(), 2u);
    Graphics::ResetBatchForFrame();
    Put16(kPrimTriangleList, nullptr, 1);
    Graphics::AllocVerts(kPrimTriangleList, nullptr, kFormatColour, big - 1);
    Graphics::Flush();
    EXPECT_EQ(device_->buffers.size(), 2u) << "no new record";
    EXPECT_EQ(device_->maps.back().buffer, device_->buffers[0].handle);
    EXPECT_EQ(device_->maps.back().offset, 0u);
    EXPECT_EQ(device_->maps.back().mode, gpu::MapMode::Discard);
}

TEST_F(VertexBatchTest, ResetBatchForFrameDropsTheOpenBatchUndrawn)
{
    Put16(kPrimTriangleList, nullptr, 3);
    const uint64_t frame = g_BatchFrameNumber;
    Graphics::ResetBatchForFrame();
    EXPECT_EQ(g_BatchFrameNumber, frame + 1);
    // Nothing is left to flush: the reset emptied the batch without drawing it and moved the frame
    // number on by one.
    Graphics::Flush();
    EXPECT_TRUE(device_->draws.empty());
}

TEST_F(VertexBatchTest, UnallocVertsTakesVerticesBackFromTheEnd)
{
    Put16(kPrimTriangleList, nullptr, 6);
    EXPECT_EQ(Graphics::UnallocVerts(3), 3);
    Graphics::Flush();
    ASSERT_EQ(device_->draws.size(), 1u);
    EXPECT_EQ(Xs(device_->draws[0].vertices), (std::vector<float>{0, 1, 2}));
}

TEST_F(VertexBatchTest, AnUnknownUserFormatPrintsItsIdAndGivesNoRoom)
{
    testsupport::RecordingConsole console;
    // Declared after console and so destroyed before it, which keeps the capture from outliving
    // its target.
    testsupport::ConsoleCapture capture(DebugConsole, console);
    EXPECT_EQ(Graphics::AllocVerts(kPrimTriangleList, nullptr, 0x1000005, 3), nullptr);
    EXPECT_EQ(console.text, "Invalid vertex format: 0x1000005\n");
    Graphics::Flush();
    EXPECT_TRUE(device_->draws.empty());
}

TEST_F(VertexBatchTest, ABufferDrawWithoutALayoutIsReportedAndNotDrawn)
{
    testsupport::RecordingConsole console;
    testsupport::ConsoleCapture capture(DebugConsole, console);
    // Called directly, with no request before it to pick a layout, and with a buffer of exactly 3
    // * 20 = 60 bytes; the draw gives up with a message.
    Graphics::DrawBatchVertices(kPrimTriangleList, 3, 0, 20, device_->CreateVertexBuffer(60, false));
    EXPECT_EQ(console.text, "Draw failed due to invalid input layout\n");
    EXPECT_TRUE(device_->draws.empty());
}

TEST_F(VertexBatchTest, DrawVertexBufferFlushesThenDrawsTheBufferWithItsTexture)
{
    GPUVertexBuffer frozen;
    frozen.Create(kFormatColour, 3, 0);
    const gfxtest::V16 v[3] = {{7, 0, 0, 1}, {8, 0, 0, 1}, {9, 0, 0, 1}};
    frozen.Upload(v, sizeof v);
    Put16(kPrimTriangleList, nullptr, 3);
    // Draws the waiting triangle first, so draws keep the order of the calls. The next call passes
    // no buffer and adds no draw, leaving the count at two.
    Graphics::DrawVertexBuffer(kPrimTriangleList, 3, 0, kFormatColour, textureB_, &frozen);
    Graphics::DrawVertexBuffer(kPrimTriangleList, 3, 0, kFormatColour, textureB_, nullptr);
    ASSERT_EQ(device_->draws.size(), 2u);
    EXPECT_EQ(device_->draws[1].buffer, frozen.buffer);
    EXPECT_EQ(device_->draws[1].textures[0], testsupport::HandleOf(textureB_));
    EXPECT_EQ(Xs(device_->draws[1].vertices), (std::vector<float>{7, 8, 9}));
    // buffers[0] is the frozen buffer, made before the flush needed a ring buffer.
    EXPECT_FALSE(device_->buffers[0].dynamic);
    frozen.Release();
}

TEST_F(VertexBatchTest, TheFormatPicksTheLayoutAndProgram)
{
    Graphics::AllocVerts(kPrimTriangleList, nullptr, kFormatColour, 3);
    Graphics::AllocVerts(kPrimTriangleList, nullptr, kFormatTextured, 3);
    Graphics::AllocVerts(kPrimTriangleList, nullptr, kFormat3D, 3);
    GPUState_SetLighting(true);
    // Same type, texture and format as the request before; lighting alone splits the batch and
    // swaps Unlit3D for Lit3D.
    Graphics::AllocVerts(kPrimTriangleList, nullptr, kFormat3D, 3);
    Graphics::Flush();
    ASSERT_EQ(device_->draws.size(), 4u);
    EXPECT_EQ(device_->draws[0].program, Graphics::BatchProgramHandle(BatchProgram::Colour));
    EXPECT_EQ(device_->draws[1].program, Graphics::BatchProgramHandle(BatchProgram::Textured));
    EXPECT_EQ(device_->draws[2].program, Graphics::BatchProgramHandle(BatchProgram::Unlit3D));
    EXPECT_EQ(device_->draws[3].program, Graphics::BatchProgramHandle(BatchProgram::Lit3D));
    const gpu::InputLayoutDesc& textured = device_->layouts.at(device_->draws[1].layout);
    // In the order the textured program reads them: position, colour, uv.
    ASSERT_EQ(textured.count, 3);
    // Elements are in the program's order while offsets give the place in memory: uv in bytes 0 to
    // 7, colour in 8 to 11, position in 12 to 23, 24 in all.
    EXPECT_EQ(textured.elements[0].usage, gpu::VertexUsage::Position);
    EXPECT_EQ(textured.elements[0].offset, 12u);
    EXPECT_EQ(textured.elements[1].type, gpu::VertexType::UByte4Norm);
    EXPECT_EQ(textured.elements[1].offset, 8u);
    EXPECT_EQ(textured.elements[2].usage, gpu::VertexUsage::TexCoord);
    EXPECT_EQ(textured.elements[2].offset, 0u);
    EXPECT_EQ(device_->programs.at(device_->draws[3].program), gpu::BuiltinProgram::Lit3D);
}

TEST_F(VertexBatchTest, SmallRulesOfTheBatch)
{
    EXPECT_EQ(Graphics::GetMaxBatchVertices(), 0x4000u);
    EXPECT_EQ(Graphics::GetVertexBufferChunkSize(), 0x90000u);
    // Fans reach the device as triangle lists built in the batch, a step that a buffer drawn in
    // place does not go through.
    EXPECT_FALSE(Graphics::CanDrawFrozen(kPrimTriangleFan));
    EXPECT_TRUE(Graphics::CanDrawFrozen(kPrimTriangleStrip));
    EXPECT_TRUE(Graphics::FormatHasPositionAndColour(6));
    EXPECT_TRUE(Graphics::FormatHasPositionAndColour(30));
    // In binary 6 is 00110, 30 is 11110 and 18 is 10010; 18 lacks the bit of value 4 that the
    // other two share.
    EXPECT_FALSE(Graphics::FormatHasPositionAndColour(18));
}

TEST_F(VertexBatchTest, TextureBindsAreCountedWhenTheStageChanges)
{
    Put16(kPrimTriangleList, textureA_, 3);
    Put16(kPrimTriangleList, textureA_, 3);
    Graphics::Flush();
    Put16(kPrimTriangleList, textureB_, 3);
    Graphics::Flush();
    // The first two requests merge into one draw with one bind, and the change to the other
    // texture is the second.
    EXPECT_EQ(Graphics::TextureBindCount, 2u);
    Graphics::ResetFrameCounters();
    EXPECT_EQ(Graphics::DrawCallCount, 0u);
}

TEST_F(VertexBatchTest, WithoutGLTheNullDeviceIsChosenOnceAndFramesStillRun)
{
    testsupport::RecordingConsole console;
    testsupport::ConsoleCapture capture(DebugConsole, console);
    auto failing = [](void*, std::string* error) -> std::unique_ptr<gpu::Device> {
        *error = "forced to fail";
        return nullptr;
    };
    // Returns false for the failed start but still leaves a device in place, the null one, so the
    // frames below run without checking for a missing device.
    EXPECT_FALSE(Graphics::StartDevice(nullptr, failing));
    ASSERT_NE(Graphics::Device(), nullptr);
    EXPECT_STREQ(Graphics::Device()->Name(), "null");
    EXPECT_EQ(console.text, "GPU: OpenGL could not start (forced to fail); nothing will be drawn\n");
    testsupport::ResetDrawingState();
    textureA_ = testsupport::MakeTexture(4, 4);  // the reset freed the fixture's
    for (int frame = 0; frame < 3; ++frame) {
        auto* v = Put16(kPrimTriangleList, textureA_, 6);
        ASSERT_NE(v, nullptr);
        GPUState_SetBlendMode(frame);
        // No texture here against textureA_ before, so the fan cannot join the list and each frame
        // makes two draws, six over three frames. They are counted although the null device shows
        // nothing.
        Put16(kPrimTriangleFan, nullptr, 5);
        Graphics::Flush();
        Graphics::ResetBatchForFrame();
    }
    // Still the one start-up message: the requests and flushes on the null device report nothing.
    EXPECT_EQ(console.calls.size(), 1u);
    EXPECT_EQ(Graphics::DrawCallCount, 6u);
}

}  // namespace
