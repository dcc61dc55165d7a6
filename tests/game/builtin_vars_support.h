// The family tests of the rows that read an instance: one real instance.
#pragma once

#include "core/object_table.h"
#include "game/game_loop_state.h"
#include "game/instance.h"
#include "game/instance_access.h"
#include "game/instance_tree.h"
#include "game/run_state.h"
#include "vm/builtin_vars_support.h"

namespace bvartest {

// One real instance (not linked into object lists), no current room, and an
// instance tree that holds the colliding objects' instances only (another
// test's all-instances query leaves it holding every one).
class InstanceVarsTest : public BuiltinVarsTest {
protected:
    void SetUp() override
    {
        BuiltinVarsTest::SetUp();
        ObjectTable_Reset();
        g_InstanceTreeStats = InstanceTreeStats{};
        InstanceTreeAllObjects = false;
        self = new CInstance(10.0f, 20.0f, 100001, -1, false);
    }
    void TearDown() override
    {
        delete self;
        InstanceQueue_Free(&DepthResortQueue);
        SetCurrentRoom(nullptr);
        ObjectTable_Reset();
        BuiltinVarsTest::TearDown();
    }
    double Read(const char* name, int32_t index = kBuiltinNoIndex) { return GetReal(name, index, self); }
    bool Write(const char* name, double v, int32_t index = kBuiltinNoIndex) { return SetReal(name, v, index, self); }
    CInstance* self = nullptr;
};

}  // namespace bvartest
