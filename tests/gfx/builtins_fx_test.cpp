// The effect built-ins on the recording device: fx_create over a filter's
// description, the parameter built-ins, and layer_set_fx, layer_get_fx and
// layer_clear_fx on the target room with the room's list of effect layers,
// and every argument check in its order.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/array_ref.h"
#include "core/header_flags.h"
#include "core/object_container.h"
#include "game/game_loop_state.h"
#include "game/run_state.h"
#include "gfx/builtins_fx.h"
#include "gfx/effects_manager.h"
#include "objmodel/services.h"
#include "objmodel/standard_setup.h"
#include "room/layer_operations.h"
#include "room/layers.h"
#include "room/room.h"
#include "shader_support.h"
#include "support/raised_message.h"

namespace {

using shadertest::ShaderBuiltinTest;
using testsupport::RaisedMessage;

// One array parameter of three numbers and one plain number with a default of 0.5, so the tests
// cover both shapes a parameter value can take.
constexpr const char* kBlurJson =
    R"({"name":"_filter_blur","type":"filter","parameters":[
        {"name":"u_vals","type":"float","elements":1,"arraysize":3,"defaults":[1,2,3]},
        {"name":"u_amount","type":"float","elements":1,"default":0.5}]})";

// Puts a room with one layer, a blur filter and its shader in place of the global state, and gives
// that state back afterwards. The tests reach everything through the built-ins, by name.
class FxBuiltinsTest : public ShaderBuiltinTest {
protected:
    void SetUp() override
    {
        ShaderBuiltinTest::SetUp();
        // The services are saved before they are installed, since TearDown could otherwise restore
        // nothing but the replacement.
        savedServices_ = g_ObjectModelServices;
        ObjectModel_InstallServices();
        // Being static, the container is made once and shared by the tests of this fixture. It
        // stands in only when no root exists yet.
        static GCObjectContainer* const root = new GCObjectContainer();
        savedRoot_ = RootObjectContainer;
        if (!RootObjectContainer) RootObjectContainer = root;
        savedRoom_ = g_RunState.currentRoom;
        g_RunState.currentRoom = &room_;
        // Descriptions left by an earlier test are dropped so that the names registered below
        // start from an empty list.
        EffectsManager::FreeDescriptions();
        // The device has to know this uniform before the shader is loaded. Its name and its array
        // length of 3 match the u_vals parameter in the description.
        device_->reflection.uniforms.push_back({"u_vals", 1, 32, 48, 0, 1, 1, 3});
        std::string error;
        // The shader carries the filter's name with "_shader" added. On failure ASSERT_TRUE ends
        // SetUp here, but TearDown still runs, so the globals saved above are restored.
        ASSERT_TRUE(
            Load({kvtool::GLSLShader("_filter_blur_shader", shadertest::kVertexGLSL, shadertest::kFragmentGLSL)},
                 &error))
            << error;
        // Filled by the parser and then handed to the manager under the filter's name; the fixture
        // does not delete it.
        auto* info = new EffectInfo();
        EffectsManager::ParseEffectInfo(info, kBlurJson);
        EffectsManager::InsertEffectInfo("_filter_blur", info);
        GameVersion2Flag = true;
        InitFxFunctions();
        layer_ = CreateNamedLayer(&room_, 0, "Back");
    }
    // Values, layers and descriptions are released first, while the fixture's room, root and
    // services are still in place. The saved globals return after that, and the base class comes
    // last.
    void TearDown() override
    {
        GameVersion2Flag = false;
        for (RValue& v : held_) ReleaseValue(&v);
        held_.clear();
        FreeRoomLayers(&room_);
        EffectsManager::FreeDescriptions();
        g_RunState.currentRoom = savedRoom_;
        RootObjectContainer = savedRoot_;
        g_ObjectModelServices = savedServices_;
        ShaderBuiltinTest::TearDown();
    }
    // Returns the error message that the call raises, or "(none)" when it raises none, so a table
    // can expect success and failure alike.
    std::string Raised(const char* name, std::vector<RValue> args)
    {
        return RaisedMessage([&] { Call(name, args); }, "(none)");
    }
    // Anything but a real gives -999, so a result of the wrong kind cannot pass for the -1 that
    // many of these built-ins return.
    static double R(const RValue& v) { return v.Kind() == VALUE_REAL ? v.real : -999; }

    ObjectModelServices savedServices_;
    GCObjectContainer* savedRoot_ = nullptr;
    CRoom* savedRoom_ = nullptr;
    CRoom room_;
    RoomLayer* layer_ = nullptr;
};

TEST_F(FxBuiltinsTest, ParametersOfACreatedFilter)
{
    // An unknown filter name is answered with -1 rather than an error, so the result must be
    // checked before it is used as an effect.
    EXPECT_EQ(R(Call("fx_create", {Str("_filter_nothing")})), -1);
    RValue fx = Call("fx_create", {Str("_filter_blur")});
    ASSERT_TRUE(IsEffectValue(fx));
    RValue name = Call("fx_get_name", {fx});
    ASSERT_EQ(name.Kind(), VALUE_STRING);
    EXPECT_STREQ(name.str->text, "_filter_blur");
    RValue names = Call("fx_get_parameter_names", {fx});
    ASSERT_EQ(names.Kind(), VALUE_ARRAY);
    EXPECT_EQ(names.arr->length, 2);
    EXPECT_EQ(R(Call("fx_get_parameter", {fx, Str("u_amount")})), 0.5);
    EXPECT_EQ(R(Call("fx_get_parameter", {fx, Str("u_none")})), -1);

    // The setter returns -1 on success too; the new value has to be read back to see that it took
    // effect.
    EXPECT_EQ(R(Call("fx_set_parameter", {fx, Str("u_amount"), Num(0.25)})), -1);
    EXPECT_EQ(R(Call("fx_get_parameter", {fx, Str("u_amount")})), 0.25);
    // Three further numbers travel as one array of three.
    Call("fx_set_parameter", {fx, Str("u_vals"), Num(7), Num(8), Num(9)});
    RValue vals = Call("fx_get_parameter", {fx, Str("u_vals")});
    ASSERT_EQ(vals.Kind(), VALUE_ARRAY);
    ASSERT_EQ(vals.arr->length, 3);
    EXPECT_EQ(vals.arr->items[0].real, 7);
    EXPECT_EQ(vals.arr->items[2].real, 9);

    RValue all = Call("fx_get_parameters", {fx});
    ASSERT_EQ(all.Kind(), VALUE_OBJECT);
    EXPECT_EQ(all.obj->FindMember("u_amount")->real, 0.25);
    // The struct is changed in place and passed back as a whole. 0.75 differs from both the
    // default 0.5 and the 0.25 set before, so the final read can come from this change alone.
    all.obj->FindMember("u_amount")->real = 0.75;
    Call("fx_set_parameters", {fx, all});
    EXPECT_EQ(R(Call("fx_get_parameter", {fx, Str("u_amount")})), 0.75);
}

TEST_F(FxBuiltinsTest, ArgumentChecksInTheirOrder)
{
    // A real effect is needed to get past the checks on the first argument and reach those on the
    // second.
    RValue fx = Call("fx_create", {Str("_filter_blur")});
    // The argument count is tested before the kinds, and the first argument before the second. The
    // final case passes every check and names a layer that does not exist, which raises nothing.
    struct Case {
        const char* name;
        std::vector<RValue> args;
        const char* message;
    } cases[] = {
        {"fx_create", {}, "fx_create() - wrong number of arguments"},
        {"fx_get_name", {}, "fx_get_name() - wrong number of arguments"},
        {"fx_get_name", {Num(1)}, "fx_get_name() - parameter should be an FX object"},
        {"fx_get_parameter_names", {Num(1)}, "fx_get_parameter_names() - parameter should be an FX object"},
        {"fx_get_parameter", {fx}, "fx_get_parameter() - wrong number of arguments"},
        {"fx_get_parameter", {Num(1), Str("u_amount")}, "fx_get_parameter() - first parameter should be an FX object"},
        {"fx_get_parameters", {Num(1)}, "fx_get_parameters() - parameter should be an FX object"},
        {"fx_set_parameter", {fx, Str("u_amount")}, "fx_set_parameter() - wrong number of arguments"},
        {"fx_set_parameter", {Num(1), Str("u_amount"), Num(1)},
         "fx_set_parameter() - first parameter should be an FX object"},
        {"fx_set_parameters", {fx}, "fx_set_parameters() - wrong number of arguments"},
        {"fx_set_parameters", {Num(1), Num(1)}, "fx_set_parameters() - first parameter should be an FX object"},
        {"fx_set_parameters", {fx, Num(1)}, "fx_set_parameters() - second parameter should be a parameter struct"},
        {"layer_set_fx", {Str("Back")}, "layer_set_fx() - wrong number of arguments"},
        // The effect is checked before the layer is looked up.
        {"layer_set_fx", {Str("no_such_layer"), Num(3)}, "layer_set_fx() - second parameter should be an FX object"},
        {"layer_get_fx", {}, "layer_get_fx() - wrong number of arguments"},
        {"layer_clear_fx", {}, "layer_clear_fx() - wrong number of arguments"},
        {"layer_set_fx", {Str("no_such_layer"), fx}, "(none)"},
    };
    for (Case& c : cases) EXPECT_EQ(Raised(c.name, c.args), c.message) << c.name;
}

TEST_F(FxBuiltinsTest, LayerEffectsAndTheRoomsList)
{
    RValue fx = Call("fx_create", {Str("_filter_blur")});
    // The layer was created as "Back", so finding it as "back" shows that layer names are matched
    // without regard to case.
    EXPECT_EQ(R(Call("layer_get_fx", {Str("back")})), -1) << "no effect yet";
    EXPECT_EQ(R(Call("layer_set_fx", {Str("back"), fx})), -1);
    // The same layer again, this time by its id; both ways of naming it must lead to one entry in
    // the room's list.
    EXPECT_EQ(R(Call("layer_set_fx", {Num(layer_->id), fx})), -1);
    EXPECT_EQ(room_.effectLayerIds.ids, std::vector<int32_t>{layer_->id}) << "set twice, listed once";
    RValue got = Call("layer_get_fx", {Num(layer_->id)});
    ASSERT_TRUE(IsEffectValue(got));
    // The layer hands back the very object it was given, not a copy, so parameters set through
    // either value concern the same effect.
    EXPECT_EQ(got.obj, fx.obj);
    EXPECT_EQ(R(Call("layer_clear_fx", {Str("Back")})), -1);
    // Clearing must also take the layer's id off the room's list, or the room would go on naming a
    // layer that has no effect.
    EXPECT_TRUE(room_.effectLayerIds.ids.empty());
    EXPECT_EQ(R(Call("layer_get_fx", {Str("Back")})), -1);
    EXPECT_EQ(R(Call("layer_clear_fx", {Num(12345)})), -1) << "a missing layer is no error";
}

}  // namespace
