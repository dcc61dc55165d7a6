// Layer effect objects on the recording device: creation from descriptions,
// defaults and stored layer settings, the once-per-pass step, the parameter
// operations and the filter pass's surface, uniforms and shader selection.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "core/array_ref.h"
#include "core/object_container.h"
#include "game/game_loop_state.h"
#include "gfx/effects_manager.h"
#include "gfx/gpu_state.h"
#include "gfx/surface.h"
#include "objmodel/property_access.h"
#include "objmodel/services.h"
#include "objmodel/standard_setup.h"
#include "room/layer_operations.h"
#include "room/layers.h"
#include "room/room.h"
#include "shader_support.h"

namespace {

using shadertest::ShaderBuiltinTest;

// Start value for the results that effect methods fill in. The braces zero the other fields, so a
// method that writes nothing leaves a plain undefined value.
RValue Undefined()
{
    RValue v{};
    v.kind = VALUE_UNDEFINED;
    return v;
}

// The native callback has no place to keep state of its own, so the count is file-wide and SetUp
// zeroes it before each test.
int32_t s_stepCalls = 0;
void CountingStep(QvObjectBase*, QvObjectBase*, RValue*, int32_t, RValue**) { ++s_stepCalls; }

// Surrounds each test with saved globals: services, root container and current event are stored in
// SetUp and put back in TearDown. The reflection set up here describes what the recording device
// reports for a shader, so the uniform offsets used by the tests come from these tables.
class EffectsManagerTest : public ShaderBuiltinTest {
protected:
    void SetUp() override
    {
        ShaderBuiltinTest::SetUp();
        savedServices_ = g_ObjectModelServices;
        ObjectModel_InstallServices();
        // Allocated once for the whole process and installed only when no root container exists
        // yet. TearDown restores the pointer but does not delete the object.
        static GCObjectContainer* const root = new GCObjectContainer();
        savedRoot_ = RootObjectContainer;
        if (!RootObjectContainer) RootObjectContainer = root;
        savedType_ = CurrentEventType;
        savedSubtype_ = CurrentEventSubtype;
        // The filter pass runs under this type and subtype. OutsideTheDrawEventThePassDoesNothing
        // changes the subtype to 64 and expects no pass.
        CurrentEventType = 8;
        CurrentEventSubtype = 0;
        // Descriptions are global, so they are cleared here as well as in TearDown. Several tests
        // depend on "_filter_blur" having no description until Describe is called.
        EffectsManager::FreeDescriptions();
        s_stepCalls = 0;
        using R = gpu::ProgramReflection;
        device_->reflection = {};
        // Block 0 holds the vertex constants and block 1 the pixel constants. The second number of
        // each uniform below is its block and the third its byte offset in that block.
        device_->reflection.blocks = {{"Globals", gpu::ShaderStage::Vertex, 0, 400},
                                      {"Frag", gpu::ShaderStage::Pixel, 0, 64}};
        // u_vals takes 48 bytes for three floats, 16 bytes an element, so its values start at 336,
        // 352 and 368. kv_pSurfaceDimensions at 16 has its width at 16 and its height at 20.
        // u_count is left out on purpose of the tables, which gives it the index -1 in the first
        // test.
        device_->reflection.uniforms = {{"kv_Matrices", 0, 0, 320, 5, 4, 4, 5},
                                        {"kv_vTime", 0, 320, 4, 0, 1, 1, 0},
                                        {"u_vals", 0, 336, 48, 0, 1, 1, 3},
                                        {"kv_pTime", 1, 0, 4, 0, 1, 1, 0},
                                        {"kv_pSurfaceDimensions", 1, 16, 8, 1, 2, 1, 0},
                                        {"u_amount", 1, 32, 4, 0, 1, 1, 0}};
        device_->reflection.samplers = {R::Sampler{"kv_BaseTexture", 0, gpu::ShaderStage::Pixel}};
        device_->reflection.attributes = {{1, 0}, {2, 0}};
    }
    // Tests may leave targets set, one of them a full stack, so the surface stack is emptied
    // first, while the services and the device are still in place. The base TearDown runs last,
    // after the globals are restored.
    void TearDown() override
    {
        while (Surface_StackDepth() > 0) Surface_ResetTarget();
        EffectsManager::FreeDescriptions();
        CurrentEventType = savedType_;
        CurrentEventSubtype = savedSubtype_;
        RootObjectContainer = savedRoot_;
        g_ObjectModelServices = savedServices_;
        ShaderBuiltinTest::TearDown();
    }
    // A filter finds its shader by name: the effect's name followed by "_shader". A failed
    // assertion here returns from this helper only, and the calling test carries on.
    void LoadFilterShader(const char* name)
    {
        std::string error;
        ASSERT_TRUE(Load({kvtool::GLSLShader(name, shadertest::kVertexGLSL, shadertest::kFragmentGLSL)}, &error)) << error;
    }
    // Parses a description and registers it under the given name. The EffectInfo is handed to the
    // manager and is not deleted here.
    void Describe(const char* name, const std::string& json)
    {
        auto* info = new EffectInfo();
        EffectsManager::ParseEffectInfo(info, json.c_str());
        EffectsManager::InsertEffectInfo(name, info);
    }
    // Asks HasMember first, so an absent member gives null whatever FindMember would do with an
    // unknown name.
    static RValue* Member(QvObjectBase* o, const char* name) { return o->HasMember(name) ? o->FindMember(name) : nullptr; }
    // A struct host whose step member counts its calls.
    static EffectInstance* CountingEffect()
    {
        // The effect built on this host has no description. The once-per-pass step needs only the
        // host's "step" member, so that is enough for counting.
        QvObjectBase* host = NewPlainObject();
        host->AddObjectMember("step", g_ObjectModelServices.newNativeFunction(CountingStep, 0), 0);
        return new EffectInstance(host, nullptr);
    }
    // Wraps the bare pointer in an object value. Nothing is copied and no reference is counted
    // here.
    static RValue ValueOf(QvObjectBase* o)
    {
        RValue v{};
        v.obj = o;
        v.kind = VALUE_OBJECT;
        return v;
    }
    // Reads back what was uploaded: the second argument of Constants is 0 for the vertex stage and
    // 1 for the pixel stage, and the offset is one from the reflection tables in SetUp.
    float VertexFloat(size_t offset) { return FloatAt(Constants(0, 0), offset); }
    float PixelFloat(size_t offset) { return FloatAt(Constants(0, 1), offset); }

    ObjectModelServices savedServices_;
    GCObjectContainer* savedRoot_ = nullptr;
    int32_t savedType_ = 0, savedSubtype_ = 0;
    // The test framework builds a new fixture for each test, so the room starts without layers or
    // effect layer ids.
    CRoom room_;
};

// Parameter order matters: names and uniform indices are checked by position, with u_amount at 1
// and u_count at 2. A parameter with several values, by array size or by elements, becomes an
// array member, and one with a single value becomes a plain member.
constexpr const char* kBlurJson =
    R"({"name":"_filter_blur","type":"filter","parameters":[
        {"name":"u_vals","type":"float","elements":1,"arraysize":3,"defaults":[1,2,3]},
        {"name":"u_amount","type":"float","elements":1,"default":0.5},
        {"name":"u_count","type":"int","elements":1,"default":5},
        {"name":"u_flags","type":"bool","elements":2,"defaults":[true,false]},
        {"name":"u_noise","type":"sampler","elements":1,"default":"spr_missing"}]})";

TEST_F(EffectsManagerTest, AFilterIsMadeOverItsShaderWithItsDefaults)
{
    LoadFilterShader("_filter_blur_shader");
    Describe("_filter_blur", kBlurJson);
    EffectInstance* effect = EffectsManager::CreateEffect("_filter_blur");
    ASSERT_NE(effect, nullptr);
    EXPECT_EQ(effect->kindTag, kEffectInstanceKindTag);
    EXPECT_EQ(effect->lastStep, -1);
    EXPECT_TRUE(IsEffectValue(ValueOf(effect)));
    // The instance stores its host as the base object type, so the checked cast proves that a
    // filter host was made.
    auto* host = dynamic_cast<FilterHost*>(effect->host);
    ASSERT_NE(host, nullptr);
    EXPECT_EQ(EffectInstance_GetHost(ValueOf(effect)), host);
    EXPECT_EQ(host->kindTag, kFilterHostKindTag);
    EXPECT_STREQ(host->className, "FilterHost");
    EXPECT_EQ(host->surface, -1);
    // These names are how the rest of the engine reaches the host: its behaviour is called through
    // members, as FilterHost_CallMethod does in the tests below.
    for (const char* m : {"step", "layer_begin", "layer_end", "cleanup", "@@Dispose@@"})
        EXPECT_TRUE(host->HasMember(m)) << m;
    EXPECT_GE(host->vertexTimeUniform, 0);
    EXPECT_GE(host->pixelTimeUniform, 0);
    EXPECT_GE(host->surfaceSizeUniform, 0);
    ASSERT_EQ(host->parameterIndices.size(), 5u);
    EXPECT_GE(host->parameterIndices[0], 0);
    // A parameter without a uniform keeps its place with -1, so parameterIndices stays in step
    // with the description's parameter list.
    EXPECT_EQ(host->parameterIndices[2], -1) << "u_count is not in the shader";

    RValue* vals = Member(host, "u_vals");
    ASSERT_NE(vals, nullptr);
    ASSERT_EQ(vals->Kind(), VALUE_ARRAY);
    ASSERT_EQ(vals->arr->length, 3);
    EXPECT_EQ(vals->arr->items[2].real, 3.0);
    EXPECT_EQ(Member(host, "u_amount")->real, 0.5);
    // An "int" default keeps an integer kind, while "float" defaults are stored as reals. The bool
    // defaults below are read as integers 1 and 0.
    EXPECT_EQ(Member(host, "u_count")->Kind(), VALUE_INT32);
    EXPECT_EQ(Member(host, "u_count")->i32, 5);
    RValue* flags = Member(host, "u_flags");
    ASSERT_EQ(flags->Kind(), VALUE_ARRAY);
    EXPECT_EQ(flags->arr->items[0].i32, 1);
    EXPECT_EQ(flags->arr->items[1].i32, 0);
    EXPECT_EQ(Member(host, "u_noise")->i32, -1) << "no such sprite";

    EffectInstance* second = EffectsManager::CreateEffect("_filter_blur");
    ASSERT_NE(second, nullptr);
    // Serial numbers rise by one with each instance, even when two are made from the same effect
    // name.
    EXPECT_EQ(second->serialNumber, effect->serialNumber + 1);
}

struct NoEffectCase {
    const char* name;
    const char* json;  // null: no description given
};

TEST_F(EffectsManagerTest, EffectsWithoutTheirShaderOrScriptOrKindAreNotMade)
{
    // An unrelated shader is loaded, so the first case fails because the name does not match and
    // not because there are no shaders.
    LoadFilterShader("_filter_other_shader");
    // The first two names have no description and lack a matching shader or script. The third is
    // described, but its type is neither a filter nor another known kind.
    const NoEffectCase cases[] = {
        {"_filter_blur", nullptr},
        {"_effect_rain", nullptr},
        {"odd", R"({"name":"odd","type":"other"})"},
    };
    for (const NoEffectCase& c : cases) {
        if (c.json) Describe(c.name, c.json);
        EXPECT_EQ(EffectsManager::CreateEffect(c.name), nullptr) << c.name;
    }
    EXPECT_EQ(EffectsManager::CreateEffect(nullptr), nullptr);
}

// The layer name lacks the leading underscore: "filter_blur" leads to the effect "_filter_blur"
// and so to the shader "_filter_blur_shader". "filter_glow" has the right form but no shader.
TEST_F(EffectsManagerTest, ALayerNamedAfterAFilterGetsItOnlyWhenTheShaderExists)
{
    RoomLayer* blur = CreateNamedLayer(&room_, 0, "filter_blur");
    RoomLayer* glow = CreateNamedLayer(&room_, 0, "filter_glow");
    RoomLayer* plain = CreateNamedLayer(&room_, 0, "plain");
    LoadFilterShader("_filter_blur_shader");
    for (RoomLayer* l : {blur, glow, plain}) EffectsManager::SetupLayerEffect(&room_, l);
    EXPECT_TRUE(IsEffectValue(blur->effect));
    EXPECT_FALSE(IsEffectValue(glow->effect));
    EXPECT_FALSE(IsEffectValue(plain->effect));
    // Only a layer that received an effect is entered in the room's list.
    EXPECT_EQ(room_.effectLayerIds.ids, std::vector<int32_t>{blur->id});
    // Describe was not called in this test, yet the effect has a description carrying the full
    // name.
    auto* effect = static_cast<EffectInstance*>(blur->effect.obj);
    EXPECT_EQ(*effect->description->name, "_filter_blur");
}

TEST_F(EffectsManagerTest, StoredLayerSettingsChooseTheEffectAndSetItsParameters)
{
    LoadFilterShader("_filter_blur_shader");
    Describe("_filter_blur", kBlurJson);
    // The layer's name matches no filter, so the effect can only come from the stored type below.
    RoomLayer* layer = CreateNamedLayer(&room_, 0, "Effect_1");
    layer->effectInfo = std::make_unique<LayerEffectInfo>();
    layer->effectInfo->type = "_filter_blur";
    LayerEffectParam amount;
    amount.name = "u_amount";
    amount.kind = kEffectParamFloat;
    // One float becomes a plain real, while the three floats of u_vals become an array. The values
    // are exact in binary, so they compare equal after widening to double.
    amount.floats = {0.25f};
    LayerEffectParam colour;
    colour.name = "u_vals";
    colour.kind = kEffectParamFloat;
    colour.floats = {0.5f, 0.75f, 1.0f};
    LayerEffectParam noise;
    noise.name = "u_noise";
    noise.kind = kEffectParamText;
    noise.texts = {"spr_none"};
    layer->effectInfo->params = {amount, colour, noise};
    EffectsManager::SetupLayerEffect(&room_, layer);
    QvObjectBase* host = EffectInstance_GetHost(layer->effect);
    ASSERT_NE(host, nullptr);
    EXPECT_EQ(room_.effectLayerIds.ids, std::vector<int32_t>{layer->id});
    EXPECT_EQ(Member(host, "u_amount")->real, 0.25);
    RValue* vals = Member(host, "u_vals");
    ASSERT_EQ(vals->Kind(), VALUE_ARRAY);
    EXPECT_EQ(vals->arr->items[1].real, 0.75);
    EXPECT_EQ(Member(host, "u_noise")->i32, -1);
    EXPECT_EQ(Member(host, "u_count")->i32, 5) << "defaults stay for parameters the layer does not set";
}

TEST_F(EffectsManagerTest, TwoLayersSharingAnEffectStepItOncePerPass)
{
    RoomLayer* a = CreateNamedLayer(&room_, 0, "a");
    RoomLayer* b = CreateNamedLayer(&room_, 10, "b");
    RoomLayer* hidden = CreateNamedLayer(&room_, 20, "hidden");
    hidden->visible = 0;
    EffectInstance* shared = CountingEffect();
    EffectInstance* unseen = CountingEffect();
    // Both layers hold the same instance. The first visit stores the pass number in lastStep, and
    // the second finds it there and skips the step.
    SetLayerEffect(a, ValueOf(shared));
    SetLayerEffect(b, ValueOf(shared));
    SetLayerEffect(hidden, ValueOf(unseen));
    // The hidden layer is registered too, so its effect stays unstepped because of visibility and
    // not because it is missing from the list.
    for (RoomLayer* l : {a, b, hidden}) room_.AddFXLayer(l->id);
    const int32_t before = EffectsManager::StepCounter();
    EffectsManager::StepLayerEffects(&room_);
    EXPECT_EQ(s_stepCalls, 1);
    EXPECT_EQ(shared->lastStep, before);
    EXPECT_EQ(unseen->lastStep, -1);
    EffectsManager::StepLayerEffects(&room_);
    EXPECT_EQ(s_stepCalls, 2);
    // The counter moves once per pass, not once per step or layer: two passes over three layers
    // add 2.
    EXPECT_EQ(EffectsManager::StepCounter(), before + 2);
}

// A null room must leave the counter alone as well, or lastStep values would no longer match the
// passes that really ran.
TEST_F(EffectsManagerTest, WithoutARoomThePassDoesNothing)
{
    const int32_t before = EffectsManager::StepCounter();
    EffectsManager::StepLayerEffects(nullptr);
    EXPECT_EQ(EffectsManager::StepCounter(), before);
}

TEST_F(EffectsManagerTest, ParameterOperations)
{
    LoadFilterShader("_filter_blur_shader");
    Describe("_filter_blur", kBlurJson);
    EffectInstance* effect = EffectsManager::CreateEffect("_filter_blur");
    ASSERT_NE(effect, nullptr);

    RValue names = Undefined();
    // The names come back in description order, so item 1 is u_amount.
    ASSERT_TRUE(effect->GetParameterNames(&names));
    ASSERT_EQ(names.Kind(), VALUE_ARRAY);
    ASSERT_EQ(names.arr->length, 5);
    ASSERT_EQ(names.arr->items[1].Kind(), VALUE_STRING);
    EXPECT_STREQ(names.arr->items[1].str->text, "u_amount");
    ReleaseValue(&names);

    EXPECT_EQ(effect->GetParameter("u_amount")->real, 0.5);
    EXPECT_EQ(effect->GetParameter("U_AMOUNT"), nullptr) << "names match exactly";
    EXPECT_TRUE(effect->SetParameter("u_amount", testvals::Real(0.125)));
    EXPECT_EQ(effect->GetParameter("u_amount")->real, 0.125);
    // A name outside the description is refused, and no member is created for it on the host.
    EXPECT_FALSE(effect->SetParameter("u_unknown", testvals::Real(1)));
    EXPECT_FALSE(effect->host->HasMember("u_unknown"));

    // A struct may mix known and unknown names. The known ones are applied, the unknown ones are
    // skipped, and the call still reports success.
    QvObjectBase* given = NewPlainObject();
    RValue real = testvals::Real(9);
    given->AddValueMember("u_count", &real);
    given->AddValueMember("u_unknown", &real);
    EXPECT_TRUE(effect->SetParameters(ValueOf(given)));
    // The value keeps the kind it was given: u_count is described as an int but now holds a real.
    EXPECT_EQ(effect->GetParameter("u_count")->real, 9.0);
    EXPECT_FALSE(effect->host->HasMember("u_unknown"));

    RValue all = Undefined();
    // The result is a new struct with a prototype of its own, and it reads the current values,
    // such as the 0.125 set above, not the defaults.
    ASSERT_TRUE(effect->GetParameters(&all));
    ASSERT_EQ(all.Kind(), VALUE_OBJECT);
    EXPECT_STREQ(all.obj->className, "EffectParameterObject");
    ASSERT_NE(all.obj->prototype, nullptr);
    EXPECT_STREQ(all.obj->prototype->className, "[[EffectParameterObject]]");
    EXPECT_TRUE(all.obj->prototype->HasMember("toString"));
    EXPECT_EQ(all.obj->FindMember("u_amount")->real, 0.125);
    ReleaseValue(&all);

    // With neither host nor description, each operation reports failure instead of following a
    // null pointer.
    EffectInstance* bare = new EffectInstance(nullptr, nullptr);
    RValue none = Undefined();
    EXPECT_FALSE(bare->GetParameterNames(&none));
    EXPECT_EQ(bare->GetParameter("u_amount"), nullptr);
    EXPECT_FALSE(bare->SetParameter("u_amount", real));
}

// ---- the filter pass ---------------------------------------------------------------------------

TEST_F(EffectsManagerTest, AFilterOverTheScreenLeavesItUnfiltered)
{
    LoadFilterShader("_filter_blur_shader");
    EffectInstance* effect = EffectsManager::CreateEffect("_filter_blur");
    ASSERT_NE(effect, nullptr);
    auto* host = static_cast<FilterHost*>(effect->host);
    // No surface is set as target, so the layer draws straight to the screen. The pass then
    // returns before it creates a surface of its own.
    FilterHost_CallMethod(host, "layer_end", 0, nullptr);
    EXPECT_EQ(host->surface, -1);
    EXPECT_EQ(Surface_Count(), 0);
}

TEST_F(EffectsManagerTest, OutsideTheDrawEventThePassDoesNothing)
{
    LoadFilterShader("_filter_blur_shader");
    EffectInstance* effect = EffectsManager::CreateEffect("_filter_blur");
    ASSERT_NE(effect, nullptr);
    auto* host = static_cast<FilterHost*>(effect->host);
    // A target is set, so the event subtype is the only reason left for the pass to do nothing.
    const int32_t target = Surface_Create(16, 8);
    ASSERT_TRUE(Surface_SetTarget(0, target));
    CurrentEventSubtype = 64;
    host->LayerEnd();
    EXPECT_EQ(host->surface, -1);
}

TEST_F(EffectsManagerTest, AFullSurfaceStackRaisesAndKeepsTheStateStackBalanced)
{
    LoadFilterShader("_filter_blur_shader");
    EffectInstance* effect = EffectsManager::CreateEffect("_filter_blur");
    ASSERT_NE(effect, nullptr);
    auto* host = static_cast<FilterHost*>(effect->host);
    const int32_t target = Surface_Create(16, 8);
    while (Surface_StackDepth() < kSurfaceStackFrames) ASSERT_TRUE(Surface_SetTarget(0, target));
    // Taken before the call: when setting the pass's own target fails, any GPU state it had pushed
    // must be popped before the error is raised.
    const int32_t depth = g_GPUState.stackDepth;
    EXPECT_NE(testsupport::RaisedMessage([&] { host->LayerEnd(); }), "");
    EXPECT_EQ(g_GPUState.stackDepth, depth);
    EXPECT_EQ(Surface_StackDepth(), kSurfaceStackFrames);
}

TEST_F(EffectsManagerTest, TheHostSurfaceFollowsTheTargetSize)
{
    LoadFilterShader("_filter_blur_shader");
    EffectInstance* effect = EffectsManager::CreateEffect("_filter_blur");
    ASSERT_NE(effect, nullptr);
    auto* host = static_cast<FilterHost*>(effect->host);
    const int32_t target = Surface_Create(16, 8);
    ASSERT_TRUE(Surface_SetTarget(0, target));
    // The first pass creates the host surface at the size of the current target, 16 by 8.
    host->LayerEnd();
    ASSERT_GE(host->surface, 0);
    EXPECT_EQ(Surface_GetWidth(host->surface), 16);
    EXPECT_EQ(Surface_GetHeight(host->surface), 8);
    EXPECT_EQ(Surface_GetTarget(), target) << "the layer's target is current again";
    const int32_t first = host->surface;
    // The target leaves the stack while it is resized and is set again afterwards, so the next
    // pass sees 20 by 10.
    ASSERT_TRUE(Surface_ResetTarget());
    ASSERT_TRUE(Surface_Resize(target, 20, 10));
    ASSERT_TRUE(Surface_SetTarget(0, target));
    host->LayerEnd();
    // The existing surface is resized under the same id, not replaced by a new one.
    EXPECT_EQ(host->surface, first);
    EXPECT_EQ(Surface_GetWidth(host->surface), 20);
    EXPECT_EQ(Surface_GetHeight(host->surface), 10);
    FilterHost_CallMethod(host, "cleanup", 0, nullptr);
    EXPECT_EQ(host->surface, -1);
    EXPECT_FALSE(Surface_Exists(first));
}

TEST_F(EffectsManagerTest, AHostDestroyedWithoutItsDisposeCallHasItsSurfaceFreedAtTheNextStep)
{
    LoadFilterShader("_filter_blur_shader");
    EffectInstance* effect = EffectsManager::CreateEffect("_filter_blur");
    ASSERT_NE(effect, nullptr);
    auto* host = static_cast<FilterHost*>(effect->host);
    const int32_t target = Surface_Create(16, 8);
    ASSERT_TRUE(Surface_SetTarget(0, target));
    host->LayerEnd();
    // Copied out because the host must not be read once FreeDeferred has run.
    const int32_t surface = host->surface;
    ASSERT_TRUE(Surface_Exists(surface));
    // The effect outlives the host here, so its pointer is cleared before the host goes.
    effect->host = nullptr;
    host->FreeDeferred(false, nullptr);  // as the collector thread frees it
    EXPECT_TRUE(Surface_Exists(surface)) << "only the main thread frees surfaces";
    // The room has no effect layers, so the surface is freed by the step call itself and not by
    // stepping some effect.
    EffectsManager::StepLayerEffects(&room_);
    EXPECT_FALSE(Surface_Exists(surface));
    EXPECT_TRUE(Surface_Exists(target));
}

TEST_F(EffectsManagerTest, ThePassUploadsTimeSizeAndParametersAndSelectsNoShaderAfter)
{
    LoadFilterShader("_filter_blur_shader");
    Describe("_filter_blur", kBlurJson);
    EffectInstance* effect = EffectsManager::CreateEffect("_filter_blur");
    ASSERT_NE(effect, nullptr);
    auto* host = static_cast<FilterHost*>(effect->host);
    ASSERT_TRUE(effect->SetParameter("u_vals", Array({0.5, 1.5, 2.5})));
    const int32_t target = Surface_Create(16, 8);
    ASSERT_TRUE(Surface_SetTarget(0, target));
    // A shader is made current beforehand. Without this the null checks after the pass would hold
    // even if the pass never reset the selection.
    Shader_SetPending(Shader_Get(0));
    Shader_Apply();

    // The first step sets the start time, so the elapsed time that LayerEnd uploads is exactly
    // zero.
    FilterHost_CallMethod(host, "step", 0, nullptr);
    host->LayerEnd();
    EXPECT_EQ(VertexFloat(320), 0.0f) << "kv_vTime after the first step";
    EXPECT_EQ(PixelFloat(0), 0.0f) << "kv_pTime";
    EXPECT_EQ(PixelFloat(16), 16.0f);
    EXPECT_EQ(PixelFloat(20), 8.0f);
    EXPECT_EQ(PixelFloat(32), 0.5f) << "u_amount";
    EXPECT_EQ(VertexFloat(336), 0.5f) << "u_vals[0]";
    EXPECT_EQ(VertexFloat(352), 1.5f) << "u_vals[1]";
    EXPECT_EQ(VertexFloat(368), 2.5f) << "u_vals[2]";
    EXPECT_EQ(Shader_GetCurrent(), nullptr);
    EXPECT_EQ(Shader_GetPending(), nullptr);

    // Times are kept in microseconds and uploaded in seconds, so 2500000 gives at least 2.5. The
    // real clock also runs between the steps, which is why the checks use the host's own
    // elapsedTime.
    host->startTime -= 2500000;  // as if 2.5 s had passed since the first step
    FilterHost_CallMethod(host, "step", 0, nullptr);
    host->LayerEnd();
    EXPECT_GE(host->elapsedTime, 2500000);
    EXPECT_FLOAT_EQ(VertexFloat(320), float(double(host->elapsedTime) / 1000000.0));
    EXPECT_FLOAT_EQ(PixelFloat(0), float(double(host->elapsedTime) / 1000000.0));
}

}  // namespace
