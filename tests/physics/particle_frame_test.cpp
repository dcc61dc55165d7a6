// The frame updates particle systems: once per frame step, only those whose
// automatic update is on.
#include "game/frame_test_support.h"
#include "physics/particle_creation.h"
#include "physics/particle_systems.h"
#include "physics/particle_types.h"

namespace {

// Runs the main loop and checks which particle systems it steps. The particle tables are set up
// after the frame state and freed before it. The test compares two systems that differ only in
// their automatic update switch.
class ParticleFrameTest : public frametest::FrameTest {
protected:
    void SetUp() override
    {
        FrameTest::SetUp();
        Particles_Init();
    }
    void TearDown() override
    {
        Particles_FreeAll();
        FrameTest::TearDown();
    }
};

TEST_F(ParticleFrameTest, EachFrameStepsTheSystemsOnAutomaticUpdate)
{
    Def(0, "obj");
    Make(0);
    const int32_t type = ParticleType_Create();
    ParticleType_SetSpeed(type, 1, 1, 0, 0);
    const int32_t on = ParticleSystem_Create(-1, true);
    const int32_t off = ParticleSystem_Create(-1, true);
    Particles_Create(on, 0, 0, type, 1);
    Particles_Create(off, 0, 0, type, 1);
    ParticleSystem_SetAutomaticUpdate(off, false);
    MainLoop_Step();
    MainLoop_Step();
    EXPECT_EQ(ParticleSystem_Get(on)->particles[0].age, 2);
    // Speed 1 over two steps gives x = 2; a frame that updated twice would give 4.
    EXPECT_FLOAT_EQ(ParticleSystem_Get(on)->particles[0].x, 2.0f);
    EXPECT_EQ(ParticleSystem_Get(off)->particles[0].age, 0);
}

}  // namespace
