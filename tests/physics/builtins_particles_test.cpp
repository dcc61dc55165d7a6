// The particle family's registration: its order, the layer functions only in
// games with layers, and the argument counts the calls are checked against.
#include <gtest/gtest.h>

#include "core/header_flags.h"
#include "physics/builtins_particles.h"
#include "vm/builtin_registry.h"

namespace {

// Registers the particle built-ins into an emptied table twice, once per value of
// GameVersion2Flag, and checks where chosen names land and how many arguments they take. The table
// and the flag are global, so TearDown empties the one and resets the other.
class BuiltinsParticlesTest : public testing::Test {
protected:
    void TearDown() override
    {
        ClearBuiltinFunctions();
        GameVersion2Flag = false;
    }
    static int32_t IndexOf(const char* name)
    {
        int32_t index = -1;
        return FindFunctionByName(name, &index) ? index : -1;
    }
};

TEST_F(BuiltinsParticlesTest, LayerFunctionsOnlyInGamesWithLayers)
{
    for (const bool v2 : {false, true}) {
        ClearBuiltinFunctions();
        GameVersion2Flag = v2;
        InitParticleFunctions();
        EXPECT_EQ(BuiltinFunctionCount(), v2 ? 61 : 58);
        EXPECT_EQ(IndexOf("part_type_create"), 0);
        EXPECT_EQ(IndexOf("part_type_blend"), 30);
        EXPECT_EQ(IndexOf("part_system_drawit"), 41);
        // With the flag set, three extra rows fill 42 to 44, and later names move up by three:
        // effect_clear goes from 57 to 60.
        EXPECT_EQ(IndexOf("part_system_create_layer"), v2 ? 42 : -1);
        EXPECT_EQ(IndexOf("part_particles_create"), v2 ? 45 : 42);
        EXPECT_EQ(IndexOf("effect_clear"), v2 ? 60 : 57);
        EXPECT_EQ(GetFunctionArgCount(IndexOf("part_emitter_region")), 8);
        EXPECT_EQ(GetFunctionArgCount(IndexOf("part_type_colour_rgb")), 7);
    }
}

}  // namespace
