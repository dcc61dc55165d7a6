// The gpu_ built-ins: requested render and sampler states, their messages,
// the state as a ds_map, push and pop, the flush built-ins, and what an
// older-format game registers.
#include <bit>
#include <cstring>

#include "data/ds_map.h"
#include "data/ds_pools.h"
#include "debug/debug_event_log.h"
#include "game/data_file.h"
#include "gfx/draw_state.h"
#include "gfx/vertex_batch.h"
#include "gpu_builtins_support.h"
#include "support/recording_console.h"
#include "vm/string_values.h"

namespace {

using gpu3dtest::Real;

// Console output during each test goes to console_, so a test can compare the exact lines a
// built-in prints. Calls by name, raised texts and the device come from the base fixture.
class GpuBuiltinsTest : public gpu3dtest::Gpu3DTest {
protected:
    // Declared before capture_, which takes it by reference: members are built in this order and
    // destroyed in reverse, so the capture ends while the console still exists. Swapping the two
    // lines would break that.
    testsupport::RecordingConsole console_;
    testsupport::ConsoleCapture capture_{DebugConsole, console_};
};

TEST_F(GpuBuiltinsTest, BlendmodeSelectsItsFactorsForColourAndAlpha)
{
    // Modes 7 and -1 are out of the known range 0 to 3 and get the same factors as mode 0: source
    // 5, destination 6.
    const struct { int mode; uint32_t src, dest; } rows[] = {
        {0, 5, 6}, {1, 5, 2}, {2, 5, 4}, {3, 1, 4}, {7, 5, 6}, {-1, 5, 6}};
    for (const auto& r : rows) {
        // State 33 is set to 1 first so that the 0 expected below proves the setter cleared it,
        // not that it happened to be 0 already.
        GPUState_SetRenderState(33, 1);
        EXPECT_EQ(Number("gpu_set_blendmode", {Real(r.mode)}), -1.0);
        EXPECT_EQ(GPUState_GetRenderState(kRS_SrcBlend), r.src) << r.mode;
        EXPECT_EQ(GPUState_GetRenderState(kRS_DestBlend), r.dest) << r.mode;
        EXPECT_EQ(GPUState_GetRenderState(kRS_SrcBlendAlpha), r.src) << r.mode;
        EXPECT_EQ(GPUState_GetRenderState(kRS_DestBlendAlpha), r.dest) << r.mode;
        EXPECT_EQ(GPUState_GetRenderState(33), 0u) << r.mode;
        // The getter reports a mode that fits the stored factors, not the number last passed in.
        // Mode 7 stores 5 and 6, which is mode 0's pair, so 0 comes back.
        EXPECT_EQ(Number("gpu_get_blendmode"), (r.mode >= 0 && r.mode <= 3) ? r.mode : 0) << r.mode;
    }
}

TEST_F(GpuBuiltinsTest, BlendmodeIsMinusOneForDifferingAlphaFactorsOrUnknownPairs)
{
    // The colour pair 5, 6 on its own would read as mode 0. The alpha pair 2, 1 differs from it,
    // so state 33 becomes 1 and no single mode describes the state.
    Call("gpu_set_blendmode_ext_sepalpha", {Real(5), Real(6), Real(2), Real(1)});
    EXPECT_EQ(GPUState_GetRenderState(33), 1u);
    EXPECT_EQ(Number("gpu_get_blendmode"), -1.0);
    EXPECT_EQ(CallItems("gpu_get_blendmode_ext_sepalpha"), (std::vector<double>{5, 6, 2, 1}));
    EXPECT_EQ(Number("gpu_get_blendmode_srcalpha"), 2.0);
    EXPECT_EQ(Number("gpu_get_blendmode_destalpha"), 1.0);
    // The array form of this setter uses the first two values and ignores the 99. Setting one pair
    // for colour and alpha also turns state 33 back to 0.
    Call("gpu_set_blendmode_ext", {Array({7, 8, 99})});
    EXPECT_EQ(CallItems("gpu_get_blendmode_ext"), (std::vector<double>{7, 8}));
    EXPECT_EQ(GPUState_GetRenderState(33), 0u);
    // 7, 8 is none of the four mode pairs, so the answer is -1 here for a different reason than
    // above.
    EXPECT_EQ(Number("gpu_get_blendmode"), -1.0);
    EXPECT_EQ(Number("gpu_get_blendmode_src"), 7.0);
    EXPECT_EQ(Number("gpu_get_blendmode_dest"), 8.0);
}

TEST_F(GpuBuiltinsTest, SwitchesAndValuesRoundTripThroughTheirGetters)
{
    // Each row follows one value through: `in` is passed to the setter, `stored` is the raw 32-bit
    // word in the requested state, and `out` is what the getter makes of it. The z-test switch
    // stores 3 as it is and reads back 1, the alpha-test switch already stores 2 as 1, and cull
    // mode -1 is stored as 0xFFFFFFFF and reads back unsigned.
    const struct { const char* set; const char* get; int state; double in; uint32_t stored; double out; } rows[] = {
        {"gpu_set_blendenable", "gpu_get_blendenable", kRS_BlendEnable, 0, 0, 0},
        {"gpu_set_ztestenable", "gpu_get_ztestenable", kRS_ZTestEnable, 3, 3, 1},
        {"gpu_set_zwriteenable", "gpu_get_zwriteenable", kRS_ZWriteEnable, 0, 0, 0},
        {"gpu_set_alphatestenable", "gpu_get_alphatestenable", kRS_AlphaTestEnable, 2, 1, 1},
        {"gpu_set_alphatestref", "gpu_get_alphatestref", kRS_AlphaRef, 200, 200, 200},
        {"gpu_set_zfunc", "gpu_get_zfunc", kRS_ZFunc, 6, 6, 6},
        {"gpu_set_cullmode", "gpu_get_cullmode", kRS_CullMode, -1, 0xFFFFFFFFu, 4294967295.0},
    };
    for (const auto& r : rows) {
        EXPECT_EQ(Number(r.set, {Real(r.in)}), -1.0) << r.set;
        EXPECT_EQ(GPUState_GetRenderState(r.state), r.stored) << r.set;
        EXPECT_EQ(Number(r.get), r.out) << r.get;
    }
}

TEST_F(GpuBuiltinsTest, ColourWriteMaskTakesFourValuesOrAnArray)
{
    // Argument n becomes bit n, and any non-zero value here counts as on: 1, 0, 5, 0 sets bits 0
    // and 2, giving 1 + 4 = 5.
    Call("gpu_set_colourwriteenable", {Real(1), Real(0), Real(5), Real(0)});
    EXPECT_EQ(GPUState_GetRenderState(kRS_ColourWriteEnable), 5u);
    EXPECT_EQ(CallItems("gpu_get_colorwriteenable"), (std::vector<double>{1, 0, 1, 0}));
    // The array form fills the same mask: 0, 1, 0, 1 gives 2 + 8 = 10. Setting with one spelling
    // and reading with the other shows that both reach the same state.
    Call("gpu_set_colorwriteenable", {Array({0, 1, 0, 1})});
    EXPECT_EQ(GPUState_GetRenderState(kRS_ColourWriteEnable), 10u);
    EXPECT_EQ(CallItems("gpu_get_colourwriteenable"), (std::vector<double>{0, 1, 0, 1}));
}

TEST_F(GpuBuiltinsTest, FogWithEnableZeroLeavesColourStartAndEnd)
{
    // The colour is stored with its top byte forced to 0xFF, so 0x123456 reads back as 0xFF123456.
    Call("gpu_set_fog", {Real(1), Real(0x123456), Real(10.5), Real(200)});
    EXPECT_EQ(CallItems("gpu_get_fog"), (std::vector<double>{1, double(0xFF123456u), 10.5, 200}));
    // With enable 0 the other three values are dropped: the getter still gives the colour, start
    // and end of the call before, and just the switch changes.
    Call("gpu_set_fog", {Array({0, 0xFF, 1, 2})});
    EXPECT_EQ(CallItems("gpu_get_fog"), (std::vector<double>{0, double(0xFF123456u), 10.5, 200}));
}

TEST_F(GpuBuiltinsTest, WrongCountsRaiseTheirMessagesAndChangeNothing)
{
    // The literals are split after \x0c because a hex escape takes every hex digit that follows,
    // and the "a" of "alse" is one. Joined up, the escape would swallow it. A message may also
    // carry a different spelling from the name that was called, so the texts must be compared with
    // these rows and not built from the name.
    const struct { const char* name; int argc; const char* message; } rows[] = {
        {"gpu_set_blendenable", 2,
         "gpu_set_blendenable() - wrong number of parameters (takes a single true\x0c" "alse parameter)"},
        {"gpu_set_ztestenable", 0,
         "gpu_set_ztestenable() - wrong number of parameters (takes a single true\x0c" "alse parameter)"},
        {"gpu_set_zwriteenable", 0,
         "gpu_set_zwriteenable() - wrong number of parameters (takes a single true\x0c" "alse parameter)"},
        {"gpu_set_alphatestenable", 0,
         "gpu_set_alphatestenable() - wrong number of parameters (takes a single true\x0c" "alse parameter)"},
        {"gpu_set_blendmode", 0, "gpu_set_blendmode() - should be passed a single parameter"},
        {"gpu_set_blendmode_ext", 3, "gpu_set_blendmode_ext() - should be passed two parameters"},
        {"gpu_set_blendmode_ext_sepalpha", 2, "gpu_set_blendmode_ext_sepalpha() - should be passed four parameters"},
        {"gpu_set_colorwriteenable", 3, "gpu_set_colourwriteenable() - should be passed four parameters"},
        {"gpu_get_colourwriteenable", 1, "gpu_get_colorwriteenable_r() - shouldn't take any arguments"},
        {"gpu_get_blendmode_destalpha", 1, "gpu_get_blendmode_destalpha() - shouldn't take any arguments"},
        {"gpu_set_state", 0, "gpu_set_state() - wrong number of arguments - should take ds_map"},
        {"gpu_set_tex_filter", 2, "gpu_set_texfilter() - should be passed a single parameter"},
        {"gpu_set_texrepeat_ext", 1, "gpu_set_texrepeat_ext() - incorrect number of parameters, should be (stage,repeat)"},
        {"gpu_get_tex_max_aniso_ext", 0, "gpu_get_texmaxaniso_ext() - should take stage index"},
        {"gpu_get_tex_mip_bias", 1, "gpu_get_texmipbias() - shouldn't take any parameters"},
    };
    for (const auto& r : rows) {
        // Applying first brings anyDirty to 0, so a rejected call that still changed a requested
        // state would show up as a dirty bit afterwards.
        GPUState_ApplyDirty();
        std::vector<RValue> args(size_t(r.argc), Real(1));
        EXPECT_EQ(Raised(r.name, args), r.message) << r.name;
        EXPECT_EQ(g_GPUState.anyDirty, 0u) << r.name;
    }
}

TEST_F(GpuBuiltinsTest, ArrayFormsCheckTheirLength)
{
    // A single argument selects the array form, so these calls get past the parameter count and
    // fail on the array instead.
    EXPECT_EQ(Raised("gpu_set_blendmode_ext", {Array({1})}), "gpu_set_blendmode_ext() - invalid array (must be 2 values)");
    // A plain number in place of the array raises the same message as an array that is too short.
    EXPECT_EQ(Raised("gpu_set_blendmode_ext", {Real(3)}), "gpu_set_blendmode_ext() - invalid array (must be 2 values)");
    // Five values are refused here, although gpu_set_blendmode_ext accepts an array longer than it
    // needs.
    EXPECT_EQ(Raised("gpu_set_blendmode_ext_sepalpha", {Array({1, 2, 3, 4, 5})}),
              "gpu_set_blendmode_ext_sepalpha() - invalid array (must be 4 values)");
    EXPECT_EQ(Raised("gpu_set_colourwriteenable", {Array({1, 2, 3})}),
              "gpu_set_colourwriteenable() - invalid array (must be 4 values)");
    EXPECT_EQ(Raised("gpu_set_fog", {Array({1})}), "gpu_set_fog() - invalid array (must be 4 values)");
}

TEST_F(GpuBuiltinsTest, SamplerSettersWriteAllStagesOrOneAndExtIgnoresBadStages)
{
    // The order matters: the plain setter writes all eight stages, and the _ext call then changes
    // one of them. The other way round, the plain setter would overwrite the single stage.
    Call("gpu_set_texfilter", {Real(0)});
    Call("gpu_set_tex_filter_ext", {Real(2), Real(1)});
    // Stages run from 0 to 7, so stage 8 is dropped without an error. The loop below would show a
    // write that landed on a real stage.
    Call("gpu_set_tex_filter_ext", {Real(8), Real(1)});
    Call("gpu_set_tex_repeat", {Real(1)});
    Call("gpu_set_texrepeat_ext", {Real(5), Real(0)});
    Call("gpu_set_tex_mip_bias_ext", {Real(1), Real(-0.5)});
    Call("gpu_set_tex_max_mip", {Real(4)});
    for (int stage = 0; stage < 8; ++stage) {
        EXPECT_EQ(GPUState_GetSamplerState(stage, kSS_MagFilter), stage == 2 ? 1u : 0u) << stage;
        EXPECT_EQ(GPUState_GetSamplerState(stage, kSS_MinFilter), stage == 2 ? 1u : 0u) << stage;
        // Repeat is stored inverted in the address words: repeat on is 0, repeat off is 1. Stage
        // 5, switched off above, is therefore the one holding 1, while its getter answers 0.
        EXPECT_EQ(GPUState_GetSamplerState(stage, kSS_AddressV), stage == 5 ? 1u : 0u) << stage;
        // The mip limit is kept as the bits of a float inside a 32-bit word, hence the bit cast
        // before comparing.
        EXPECT_EQ(std::bit_cast<float>(GPUState_GetSamplerState(stage, kSS_MaxMip)), 4.0f);
        EXPECT_EQ(Number("gpu_get_tex_filter_ext", {Real(stage)}), stage == 2 ? 1.0 : 0.0);
        EXPECT_EQ(Number("gpu_get_texrepeat_ext", {Real(stage)}), stage == 5 ? 0.0 : 1.0);
    }
    EXPECT_EQ(Number("gpu_get_tex_mip_bias_ext", {Real(1)}), -0.5);
    EXPECT_EQ(Number("gpu_get_tex_mip_bias_ext", {Real(9)}), -1.0) << "preset for a bad stage";
    EXPECT_EQ(Number("gpu_get_texfilter_ext", {Real(-1)}), 0.0) << "preset for a bad stage";
    EXPECT_EQ(Number("gpu_get_tex_max_mip"), 4.0);
    // The per-stage mip filter is set before the enable switch for all stages, and reading 2 back
    // shows that the switch leaves the filter word alone.
    Call("gpu_set_tex_mip_filter_ext", {Real(3), Real(2)});
    Call("gpu_set_tex_mip_enable", {Real(0)});
    EXPECT_EQ(Number("gpu_get_tex_mip_filter_ext", {Real(3)}), 2.0);
    EXPECT_EQ(Number("gpu_get_tex_mip_enable_ext", {Real(6)}), 0.0);
}

TEST_F(GpuBuiltinsTest, AnisotropyOutsideOneToSixteenOnlyPrintsItsLine)
{
    // A valid value is set and applied first. The rejected calls must then leave nothing dirty,
    // and 4 must still be there at the end.
    Call("gpu_set_tex_max_aniso", {Real(4)});
    GPUState_ApplyDirty();
    // The two values just outside the range, one on each side.
    for (double bad : {0.0, 17.0}) {
        console_.text.clear();
        Call("gpu_set_tex_max_aniso", {Real(bad)});
        // The bad value is reported even though stage 99 does not exist, and the line names the
        // plain setter in both cases, so the same text is expected twice.
        Call("gpu_set_tex_max_aniso_ext", {Real(99), Real(bad)});
        EXPECT_EQ(console_.text,
                  "gpu_set_tex_max_aniso() - value must be between 1 and 16\n"
                  "gpu_set_tex_max_aniso() - value must be between 1 and 16\n");
        EXPECT_EQ(g_GPUState.anyDirty, 0u);
    }
    EXPECT_EQ(Number("gpu_get_tex_max_aniso"), 4.0);
}

TEST_F(GpuBuiltinsTest, GetStateThenSetStateRestoresEveryState)
{
    // These values differ from the defaults, so a state that gpu_set_state failed to restore would
    // show in the comparison below.
    Call("gpu_set_blendmode_ext_sepalpha", {Real(2), Real(3), Real(4), Real(7)});
    Call("gpu_set_fog", {Real(1), Real(0x00FF00), Real(2.25), Real(9.5)});
    Call("gpu_set_tex_mip_bias_ext", {Real(6), Real(1.5)});
    Call("gpu_set_tex_repeat_ext", {Real(4), Real(0)});
    const double map = Number("gpu_get_state");
    // Copies are needed because the live arrays are overwritten when the defaults are set.
    uint32_t render[kGPURenderStates], sampler[kGPUSamplerStages][kGPUSamplerWords];
    std::memcpy(render, g_GPUState.requestedRender, sizeof render);
    std::memcpy(sampler, g_GPUState.requestedSampler, sizeof sampler);
    // 18 render entries, and one entry for each of the 10 sampler words on each of the 8 stages:
    // 98 in all.
    EXPECT_EQ(DsMap_Get(int32_t(map))->Size(), 18 + 10 * 8);

    // Moves the requested state away from the saved one. Without this the comparison would pass
    // even if gpu_set_state did nothing.
    GPUState_SetDefaults();
    Call("gpu_set_tex_filter", {Real(0)});
    Call("gpu_set_state", {Real(map)});
    // Whole arrays are compared, so an unwanted change in a state this test never set is caught
    // too.
    EXPECT_EQ(std::memcmp(render, g_GPUState.requestedRender, sizeof render), 0);
    EXPECT_EQ(std::memcmp(sampler, g_GPUState.requestedSampler, sizeof sampler), 0);
    // gpu_get_state made a new map, and the test has to destroy it.
    DsMap_Destroy(int32_t(map));
}

TEST_F(GpuBuiltinsTest, ASamplerKeyWithAStageDigitSetsThatStageOnly)
{
    Call("gpu_set_tex_repeat", {Real(1)});  // every stage wraps
    const int32_t map = DsMap_Create();
    RValue one = Real(1);
    // A sampler name followed by a digit addresses one stage: "addressu3" is the U address word of
    // stage 3.
    RValue key = Str("addressu3");
    DsMap_Get(map)->Add(key, one);
    RValue numberKey = Real(12);
    DsMap_Get(map)->Add(numberKey, one);  // not a string: skipped
    // A name that matches no state is passed over without an error, and the entries around it
    // still count.
    RValue other = Str("no_such_state");
    DsMap_Get(map)->Add(other, one);
    Call("gpu_set_state", {Real(map)});
    for (int stage = 0; stage < 8; ++stage) {
        // Repeat left 0 in every stage, so the single 1 on stage 3 can only have come from the
        // map.
        EXPECT_EQ(GPUState_GetSamplerState(stage, kSS_AddressU), stage == 3 ? 1u : 0u) << stage;
        EXPECT_EQ(GPUState_GetSamplerState(stage, kSS_AddressV), 0u) << stage;
    }
    EXPECT_EQ(GPUState_GetRenderState(kRS_BlendEnable), 1u);
    DsMap_Destroy(map);
    // The index was valid a moment ago. A destroyed map raises the same message as an index that
    // could never exist, such as -4.
    EXPECT_EQ(Raised("gpu_set_state", {Real(map)}), "gpu_set_state() - ds_map index is invalid");
    EXPECT_EQ(Raised("gpu_set_state", {Real(-4)}), "gpu_set_state() - ds_map index is invalid");
}

TEST_F(GpuBuiltinsTest, PushAndPopRestoreTheRequestedState)
{
    Call("gpu_set_blendmode", {Real(1)});
    Call("gpu_push_state");
    // Both a render state and a sampler state change after the push, so the pop has to bring back
    // both sets.
    Call("gpu_set_blendmode", {Real(3)});
    Call("gpu_set_tex_filter", {Real(0)});
    Call("gpu_pop_state");
    EXPECT_EQ(Number("gpu_get_blendmode"), 1.0);
    // The filter was not set before the push, so the 1 restored here is its default.
    EXPECT_EQ(Number("gpu_get_tex_filter"), 1.0);
}

TEST_F(GpuBuiltinsTest, RequestedStateReachesTheDeviceAtTheNextDraw)
{
    InitGraphicFunctions();
    Draw_ForgetWhiteTexture();
    Draw_EnsureWhiteTexture();
    // Four different factors, so a mix-up between source and destination or between colour and
    // alpha would show in the applied states.
    Call("gpu_set_blendmode_ext_sepalpha", {Real(2), Real(4), Real(1), Real(6)});
    Call("gpu_set_colourwriteenable", {Real(1), Real(1), Real(0), Real(0)});
    // Counted before drawing so that back() below is known to be a draw made by this test.
    const size_t before = device_->draws.size();
    Call("draw_rectangle", {Real(0), Real(0), Real(4), Real(4), Real(0)});
    // The flush sends out whatever is still batched. The device's draw list is read after it for
    // that reason.
    EXPECT_EQ(Number("draw_flush"), 0.0);
    ASSERT_GT(device_->draws.size(), before);
    const gpu::BlendDesc& blend = device_->draws.back().blend;
    EXPECT_TRUE(blend.enable);
    // Red and green on, blue and alpha off: 1 + 2 = 3.
    EXPECT_EQ(blend.writeMask, 3u);
    EXPECT_EQ(g_GPUState.appliedRender[kRS_SrcBlend], 2u);
    EXPECT_EQ(g_GPUState.appliedRender[kRS_DestBlendAlpha], 6u);
    EXPECT_NE(blend, gpu::BlendDesc{}) << "the factors were translated for the device";
    // The white texture is remembered outside the fixture, so it is forgotten here and not left
    // for a later test with another device.
    Draw_ForgetWhiteTexture();
}

// The event sink is a plain function and cannot capture a local vector, so it reaches the list
// through this pointer. A test must set the pointer before it installs RecordEvent.
std::vector<std::string>* g_Events = nullptr;
void RecordEvent(int32_t type, const char* text) { g_Events->push_back(std::to_string(type) + ":" + text); }

TEST_F(GpuBuiltinsTest, TextureFlushQueuesItsDebuggerLineUnlessDebuggingIsOff)
{
    std::vector<std::string> events;
    g_Events = &events;
    // The sink and the debugger flag are globals shared with other tests. Both are saved here and
    // put back before the result is checked.
    DebugEventSink saved = DebugLogEventSink;
    DebugLogEventSink = RecordEvent;
    const bool savedDisabled = g_GameData.debuggerDisabled;
    g_GameData.debuggerDisabled = false;
    EXPECT_EQ(Number("draw_texture_flush"), 0.0);
    // The second flush runs with debugging off and must add nothing, which is why one event is
    // expected from two calls.
    g_GameData.debuggerDisabled = true;
    Call("draw_texture_flush");
    g_GameData.debuggerDisabled = savedDisabled;
    DebugLogEventSink = saved;
    EXPECT_EQ(events, (std::vector<std::string>{"4:Flushed all textures"}));
}

TEST_F(GpuBuiltinsTest, AnOlderFormatGameHasOnlyTheMatrixAndFlushBuiltins)
{
    EXPECT_TRUE(Registered("gpu_set_blendmode"));
    EXPECT_TRUE(Registered("gpu_get_tex_mip_enable_ext"));
    // The full set is already registered when the test starts, as the two checks above show. It is
    // cleared so that the count below covers just what Init3DFunctions adds with the version flag
    // off.
    ClearBuiltinFunctions();
    GameVersion2Flag = false;
    Init3DFunctions();
    EXPECT_EQ(BuiltinFunctionCount(), 12);
    EXPECT_FALSE(Registered("gpu_set_blendmode"));
    EXPECT_FALSE(Registered("matrix_stack_push"));
    EXPECT_FALSE(Registered("draw_light_get"));
    EXPECT_TRUE(Registered("matrix_build"));
    EXPECT_TRUE(Registered("draw_texture_flush"));
}

TEST_F(GpuBuiltinsTest, AVersionTwoGameRegistersTheWholeGroupAndStartsWhite)
{
    // 12 always, 6 stack, 74 gpu_, 8 lights.
    EXPECT_EQ(BuiltinFunctionCount(), 12 + 6 + 74 + 8);
    // White in all four bytes, alpha included.
    EXPECT_EQ(Draw_GetColour(), 0xFFFFFFFFu);
}

}  // namespace
