// Particle drawing on the recording device: the fallback shape quads, draw
// order, early ends, sprite frames, the additive switching and the depth
// queries of rooms without layers.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

#include "../gfx/draw_test_support.h"
#include "gfx/draw_primitives.h"
#include "gfx/draw_state.h"
#include "gfx/gpu_state.h"
#include "gfx/texture_table.h"
#include "gfx/transform.h"
#include "gfx/vertex_batch.h"
#include "particle_fixture.h"
#include "physics/particle_draw.h"
#include "sprite/sprite.h"
#include "sprite/sprite_table.h"
#include "support/gpu_harness.h"

namespace {

using gfxtest::ReadOpenBatch;

// Fixture that sends the drawing to a recording device, so that tests can read vertices and blend
// states back. A test either reads the batch that is still open, through ReadOpenBatch, or calls
// Drawn, which flushes and returns what reached the device since its last call. The vertex batch
// is global and is emptied on both sides of a test.
class ParticleDrawTest : public particletest::ParticleTest {
protected:
    void SetUp() override
    {
        ParticleTest::SetUp();
        // The device is chosen before the shape textures are made, so that they are created on it.
        device_ = &testsupport::UseRecordingDevice();
        Particle_CreateTextures();
        g_VertexBatch.count = 0;
    }
    void TearDown() override
    {
        g_VertexBatch.count = 0;
        for (int32_t i = 0; i < Sprite_Count(); ++i) {
            // The frames point into an array local to a test body, which is gone by now. Clearing
            // drops these pointers before Sprite_Free can meet them.
            if (CSprite* s = Sprite_Lookup(i)) s->frames.clear();  // the entries are the test's
        }
        Sprite_Free();
        ParticleTest::TearDown();
        Texture_FreeAll();
    }

    // A system holding one particle of a fresh type with the given shape, at
    // (x, y), size 1 and no wiggles.
    int32_t OneParticle(int32_t shape, float x, float y, int32_t* typeOut = nullptr)
    {
        const int32_t type = ParticleType_Create();
        ParticleType_SetShape(type, shape);
        const int32_t system = NewSystem();
        Particles_Create(system, x, y, type, 1);
        if (typeOut != nullptr) *typeOut = type;
        return system;
    }

    // Every textured vertex drawn since the last call, flushed batches first.
    std::vector<Vertex24> Drawn()
    {
        // Vertices still in the open batch have not reached the device, so they would be missing
        // from the result without this flush.
        Graphics::Flush();
        std::vector<Vertex24> out;
        // drawsSeen_ marks how far earlier calls have read, so each call returns only newer draws.
        for (size_t d = drawsSeen_; d < device_->draws.size(); ++d) {
            const auto& bytes = device_->draws[d].vertices;
            // The bytes are read as Vertex24, so this holds only for draws in that format.
            const size_t n = bytes.size() / sizeof(Vertex24);
            const size_t at = out.size();
            out.resize(at + n);
            // An empty draw is skipped because data() may then be null, which memcpy does not
            // accept even for a size of 0.
            if (n != 0) std::memcpy(out.data() + at, bytes.data(), n * sizeof(Vertex24));
        }
        drawsSeen_ = device_->draws.size();
        return out;
    }

    // Borrowed from the harness, which hands out a reference; the fixture does not delete it.
    gpu::RecordingDevice* device_ = nullptr;
    size_t drawsSeen_ = 0;
};

TEST_F(ParticleDrawTest, FallbackShapeIsOneQuadAboutTheIntegerCentre)
{
    int32_t type = -1;
    const int32_t system = OneParticle(5, 10.7f, 20.2f, &type);  // pt_shape_circle, no embedded image
    // The scale is set after the particle exists and still counts, because drawing reads it from
    // the type.
    ParticleType_SetScale(type, 2.0f, 1.0f);
    CParticle& p = At(system, 0);
    p.size = 0.5f;
    p.colour = 0x123456;
    p.alpha = 0.5f;
    p.angle = 0.0f;
    ParticleSystem_Draw(system);
    const auto b = ReadOpenBatch();
    // One quad is two triangles of three vertices, with two corners repeated.
    ASSERT_EQ(b.v24.size(), 6u);
    EXPECT_EQ(b.type, kPrimTriangleList);
    // 64 x size x scale wide about (10, 20): x from -22 to 42, y from 4 to 36.
    const float expected[6][4] = {{-22, 4, 0, 0},  {42, 4, 1, 0},  {42, 36, 1, 1},
                                  {42, 36, 1, 1},  {-22, 36, 0, 1}, {-22, 4, 0, 0}};
    for (int i = 0; i < 6; ++i) {
        EXPECT_FLOAT_EQ(b.v24[i].x, expected[i][0]) << i;
        EXPECT_FLOAT_EQ(b.v24[i].y, expected[i][1]) << i;
        EXPECT_FLOAT_EQ(b.v24[i].u, expected[i][2]) << i;
        EXPECT_FLOAT_EQ(b.v24[i].v, expected[i][3]) << i;
        // The alpha 0.5 x 255 = 127.5 is cut to 127, or 0x7F, in the top byte. The colour fills
        // the lower three bytes unchanged.
        EXPECT_EQ(b.v24[i].colour, 0x7F123456u) << i;
    }
}

TEST_F(ParticleDrawTest, RotatedQuadTurnsAboutItsCentre)
{
    const int32_t system = OneParticle(2, 100.0f, 100.0f);
    At(system, 0).angle = 90.0f;
    ParticleSystem_Draw(system);
    const auto b = ReadOpenBatch();
    ASSERT_EQ(b.v24.size(), 6u);
    // The top-left corner (-32, -32) turned 90 degrees counter-clockwise on
    // screen lands at (-32, +32) from the centre.
    EXPECT_NEAR(b.v24[0].x, 68.0f, 1e-3);
    // Unturned, this corner would be at (68, 68), so only y shows the turn; turned the other way,
    // it would be x that changes.
    EXPECT_NEAR(b.v24[0].y, 132.0f, 1e-3);
}

TEST_F(ParticleDrawTest, DrawOrderPositionAndEarlyEnds)
{
    const int32_t type = ParticleType_Create();
    ParticleType_SetShape(type, 2);
    const int32_t system = NewSystem();
    Particles_Create(system, 0, 0, type, 1);   // oldest
    Particles_Create(system, 50, 0, type, 1);  // newest
    ParticleSystem_SetPosition(system, 100, 0);

    ParticleSystem_SetDrawOrder(system, true);
    ParticleSystem_Draw(system);
    auto v = Drawn();
    ASSERT_EQ(v.size(), 12u);
    // Each quad has six vertices, so v[0] and v[6] are the first corners of the first and the
    // second particle drawn.
    EXPECT_FLOAT_EQ(v[0].x, 100 - 32);  // old first, new on top; all 100 to the right
    EXPECT_FLOAT_EQ(v[6].x, 150 - 32);

    ParticleSystem_SetDrawOrder(system, false);
    ParticleSystem_Draw(system);
    v = Drawn();
    ASSERT_EQ(v.size(), 12u);
    EXPECT_FLOAT_EQ(v[0].x, 150 - 32);

    // A shape outside 0..13 ends the system's drawing at that particle; so
    // does a particle whose life is over; a destroyed type is only skipped.
    struct Case {
        const char* what;
        // The cases capture nothing, so their lambdas convert to this plain function pointer.
        void (*spoil)(int32_t type, CParticle& newest);
        size_t vertices;
    };
    // Both cases expect no vertices at all: the newest particle is drawn first, so ending there
    // also drops the sound older one.
    const Case cases[] = {
        {"shape 20", [](int32_t t, CParticle&) { ParticleType_SetShape(t, 20); }, 0},
        {"dead", [](int32_t, CParticle& p) { p.life = 0; }, 0},
    };
    for (const Case& c : cases) {
        // Undoes what the case before did to the type and the particle.
        ParticleType_SetShape(type, 2);
        At(system, 1).life = 100;
        c.spoil(type, At(system, 1));
        ParticleSystem_Draw(system);  // newest first: ends at once
        EXPECT_EQ(Drawn().size(), c.vertices) << c.what;
    }
    ParticleType_SetShape(type, 2);
    At(system, 1).life = 100;
    const int32_t other = ParticleType_Create();
    ParticleType_SetShape(other, 2);
    // The newest particle gets a type of its own, so destroying that type leaves the older
    // particle's type alive.
    At(system, 1).type = other;
    ParticleType_Destroy(other);
    ParticleSystem_Draw(system);
    // Six vertices are the older particle's quad: a missing type passes on to the next particle
    // where a bad shape would end the loop.
    EXPECT_EQ(Drawn().size(), 6u);
}

TEST_F(ParticleDrawTest, AdditiveTypesSwitchTheBlendAndNormalComesBack)
{
    const int32_t glow = ParticleType_Create();
    ParticleType_SetShape(glow, 1);
    ParticleType_SetBlend(glow, true);
    const int32_t plain = ParticleType_Create();
    ParticleType_SetShape(plain, 1);
    const int32_t system = NewSystem();
    Particles_Create(system, 0, 0, glow, 1);
    Particles_Create(system, 0, 0, plain, 1);
    Particles_Create(system, 0, 0, glow, 1);
    ParticleSystem_Draw(system);
    // The last quad may still wait in the open batch, and the device records it only when flushed.
    Graphics::Flush();
    // Vertices of one batch share a blend state, so each change of blend has to start a new draw.
    // The glow, plain, glow order reads the same from either end, so the test does not depend on
    // the draw order.
    ASSERT_EQ(device_->draws.size(), 3u);
    EXPECT_EQ(device_->draws[0].blend.destColour, 2u);  // one: additive
    EXPECT_EQ(device_->draws[1].blend.destColour, 6u);  // inverse source alpha: normal
    EXPECT_EQ(device_->draws[2].blend.destColour, 2u);
    // The last particle was additive, so this value can only come from a restore after the loop.
    EXPECT_EQ(GPUState_GetRenderState(kRS_DestBlend), 6u) << "normal again after the system";
}

TEST_F(ParticleDrawTest, AnimatedStretchedSpriteRunsItsFramesOverTheLife)
{
    std::vector<uint32_t> pixels(128 * 32, 0xFFFFFFFF);
    const int32_t page = Texture_CreateFromData(128, 32, pixels.data(), pixels.size() * 4);
    ASSERT_GE(page, 0);
    TPageEntry entries[4] = {};
    auto sprite = std::make_unique<CSprite>();
    for (int i = 0; i < 4; ++i) {
        // Only the first field differs between the entries: the four frames lie side by side on
        // the page, 32 pixels apart, so u alone identifies a frame.
        const int16_t fields[11] = {int16_t(32 * i), 0, 32, 32, 0, 0, 32, 32, 32, 32, int16_t(page)};
        for (int k = 0; k < 11; ++k) TPageEntry_Set(&entries[i], TPageField(k), fields[k]);
        sprite->frames.push_back(&entries[i]);
    }
    sprite->frameCount = 4;
    sprite->width = sprite->height = 32;
    // A large radius and the world bounds set below keep the sprite from being culled.
    sprite->cullRadius = 1000;
    const int32_t index = Sprite_AppendSlot(std::move(sprite));
    const int32_t type = ParticleType_Create();
    ParticleType_SetSprite(type, index, true, true, false);
    const int32_t system = NewSystem();
    Particles_Create(system, 100, 100, type, 1);
    CParticle& p = At(system, 0);
    p.life = 1000;
    p.frameOffset = 0;
    g_WorldBounds = WorldBounds{0, 0, 640, 480};
    // Marks the bounds as current, so that the values set by hand are not worked out again from
    // the view.
    g_ViewState.boundsDirty = false;
    const auto drawnFrame = [&](int32_t age) {
        p.age = age;
        g_VertexBatch.count = 0;
        ParticleSystem_Draw(system);
        const auto b = ReadOpenBatch();
        // -1 stands for no single quad drawn and matches no frame number.
        if (b.v24.size() != 6) return -1;
        // The left edge in pixels, rounded, divided by the frame width: u = 0.75 gives 96, and 96
        // / 32 = 3.
        return static_cast<int>(b.v24[0].u * 128.0f + 0.5f) / 32;
    };
    EXPECT_EQ(drawnFrame(0), 0);
    // The four frames are stretched over the life of 1000: 999 x 4 / 1000 = 3.996, which is cut to
    // frame 3.
    EXPECT_EQ(drawnFrame(999), 3);
    g_WorldBounds = WorldBounds{};
}

TEST_F(ParticleDrawTest, DepthsWithinOneHundredthDrawAsOneGroup)
{
    const int32_t type = ParticleType_Create();
    ParticleType_SetShape(type, 2);
    // The first two differ by 0.005 and fall into one group; -5 stands alone.
    const float depths[] = {100.0f, 100.005f, -5.0f};
    for (const float d : depths) {
        const int32_t s = NewSystem();
        ParticleSystem_Get(s)->depth = d;
        Particles_Create(s, 0, 0, type, 1);
    }
    // At 500 this system would head the list, so the checks below fail if systems without
    // automatic drawing are counted.
    const int32_t hidden = NewSystem();
    ParticleSystem_Get(hidden)->depth = 500.0f;
    ParticleSystem_SetAutomaticDraw(hidden, false);

    std::vector<std::pair<float, size_t>> groups;
    // Walks from the largest depth down. When nothing lies below, the query returns
    // kNoParticleDepth, which ends the loop.
    for (float d = ParticleSystems_MaxDepth(); d > kNoParticleDepth; d = ParticleSystems_NextDepthBelow(d)) {
        ParticleSystems_DrawAtDepth(d);
        // Six vertices make a quad and each system holds one particle, so this counts the systems
        // drawn at the depth.
        groups.emplace_back(d, Drawn().size() / 6);
    }
    ASSERT_EQ(groups.size(), 2u);
    // The group goes by its largest depth, and the system at 100 is drawn with it and not met
    // again.
    EXPECT_FLOAT_EQ(groups[0].first, 100.005f);
    EXPECT_EQ(groups[0].second, 2u);
    EXPECT_FLOAT_EQ(groups[1].first, -5.0f);
    EXPECT_EQ(groups[1].second, 1u);
    ParticleSystems_DestroyAll();
    EXPECT_EQ(ParticleSystems_MaxDepth(), kNoParticleDepth);
}

}  // namespace
