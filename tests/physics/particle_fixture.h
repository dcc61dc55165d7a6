// Shared set-up of the particle tests: empty type and system tables, a
// seeded generator, a game of the first format (no layer elements), and a
// recording warning console.
#pragma once

#include <gtest/gtest.h>

#include "core/console.h"
#include "core/header_flags.h"
#include "core/random.h"
#include "physics/particle_creation.h"
#include "physics/particle_emitters.h"
#include "physics/particle_systems.h"
#include "physics/particle_types.h"
#include "physics/particle_update.h"
#include "support/recording_console.h"

namespace particletest {

class ParticleTest : public testing::Test {
protected:
    void SetUp() override
    {
        GameVersion2Flag = false;
        Particles_Init();
        Random_SetSeed(20261217);
    }
    void TearDown() override { Particles_FreeAll(); }

    // A system and a type with the defaults; most tests start from these.
    int32_t NewSystem() { return ParticleSystem_Create(-1, true); }

    CParticle& At(int32_t system, int32_t index)
    {
        return ParticleSystem_Get(system)->particles[static_cast<size_t>(index)];
    }

    testsupport::RecordingConsole warnings;
    testsupport::ConsoleCapture capture{DebugConsole, warnings};
};

}  // namespace particletest
