// Shared by the 3-D group's built-in tests: the group registered for a
// version-2 game on the recording device, arrays made and read.
#pragma once

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

#include "core/array_ref.h"
#include "core/header_flags.h"
#include "gfx/builtins_3d.h"
#include "gfx/builtins_graphic.h"
#include "gfx/draw_primitives.h"
#include "gfx/gpu_state.h"
#include "support/builtin_call_support.h"
#include "support/gpu_harness.h"
#include "support/raised_message.h"
#include "support/value_builders.h"
#include "vm/array_values.h"
#include "vm/builtin_registry.h"

namespace gpu3dtest {

using testvals::Real;

// Fixture that runs the 3-D built-ins by name against a recording device. SetUp installs the
// device and registers the group; the helpers pass calls to the base's Call and turn the results
// into plain C++ values. TearDown releases the held values and restores the global state the
// fixture changed.
class Gpu3DTest : public HeldBuiltinCallTest {
protected:
    void SetUp() override
    {
        device_ = &testsupport::UseRecordingDevice();
        // Applies state still pending before the test starts, so that it is not left for the
        // test's own calls to apply.
        GPUState_ApplyDirty();
        ClearBuiltinFunctions();
        // The flag is global, so the old value is kept for TearDown; it is switched on before the
        // group is registered.
        savedVersion2_ = GameVersion2Flag;
        GameVersion2Flag = true;
        Init3DFunctions();
    }
    void TearDown() override
    {
        for (RValue& v : held_) ReleaseValue(&v);
        // Cleared after the release so that no value can be released a second time.
        held_.clear();
        ClearBuiltinFunctions();
        GameVersion2Flag = savedVersion2_;
        testsupport::ResetDrawingState();
    }
    using HeldBuiltinCallTest::Call;
    RValue Call(const char* name) { return Call(name, {}); }
    // A new array of reals, kept until the end of the test.
    RValue Array(std::initializer_list<double> items)
    {
        std::vector<double> reals(items);
        // The array is built inside held_, whose entry TearDown releases, so callers do not
        // release the copy they get.
        held_.push_back(RValue{});
        NewArrayValue(&held_.back(), int32_t(reals.size()), reals.data());
        return held_.back();
    }
    static std::vector<double> Items(const RValue& v)
    {
        std::vector<double> out;
        // A result that is no array gives an empty list, just as an empty array does. Items are
        // read as reals without a check of their kind.
        if (v.Kind() != VALUE_ARRAY || v.arr == nullptr) return out;
        for (int32_t i = 0; i < v.arr->length; ++i) out.push_back(v.arr->items[i].real);
        return out;
    }
    std::vector<double> CallItems(const char* name, std::vector<RValue> args = {})
    {
        return Items(Call(name, std::move(args)));
    }
    double Number(const char* name, std::vector<RValue> args = {})
    {
        const RValue r = Call(name, std::move(args));
        // EXPECT, because ASSERT cannot be used in a function that returns a value.
        EXPECT_EQ(r.Kind(), VALUE_REAL) << name;
        return r.real;
    }
    std::string Raised(const char* name, std::vector<RValue> args = {})
    {
        // The arguments are moved into the call, so the lambda is good for one run.
        return testsupport::RaisedMessage([&] { Call(name, std::move(args)); });
    }
    static bool Registered(const char* name)
    {
        int32_t index = -1;
        return FindFunctionByName(name, &index);
    }

    gpu::RecordingDevice* device_ = nullptr;
    bool savedVersion2_ = false;
};

}  // namespace gpu3dtest
