// The debugger's views of a paused game (read command 11 while paused), the
// instance record (command 7) and pixel read-back (command 18), each reply
// compared byte for byte with one built here from what the test set up.
#include "debug/debug_paused_view.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <tuple>
#include <vector>

#include "core/gc_generations.h"
#include "core/header_flags.h"
#include "core/object_base.h"
#include "core/object_table.h"
#include "core/test_instance.h"
#include "core/string_record.h"
#include "core/value.h"
#include "data/buffer.h"
#include "debug/debug_handles.h"
#include "debug/debug_instance_view.h"
#include "debug/debug_packets.h"
#include "debug/debug_pages.h"
#include "debug/debugger_link.h"
#include "game/instance.h"
#include "game/main_loop.h"
#include "physics/physics_object.h"
#include "physics/physics_world.h"
#include "game/run_state.h"
#include "room/room.h"
#include "gfx/render_targets.h"
#include "gfx/surface.h"
#include "gfx/texture_table.h"
#include "support/gpu_harness.h"
#include "vm/call_frame.h"
#include "vm/code.h"
#include "vm/error_report.h"
#include "vm/string_values.h"
#include "gfx/gpu_device.h"
#include "gfx/draw_state.h"
#include "gfx/gpu_state.h"
#include "vm/interpreter.h"
#include "vm/vm_buffer.h"

namespace {

using Bytes = std::vector<uint8_t>;

Bytes Of(const IBuffer& b) { return Bytes(b.data, b.data + b.position); }

void F32(IBuffer* b, float v) { DebugWrite_F32(b, v); }
void PutU32(IBuffer* b, uint32_t v) { DebugWrite_U32(b, v); }

class DebugPausedView : public testing::Test {
protected:
    void SetUp() override
    {
        ObjectTable_Reset();
        GC_ResetBarrierState();
    }
    void TearDown() override
    {
        DebuggerHold = 0;
        VMCurrentContext = nullptr;
        SetCurrentRoom(nullptr);
        InfoFlag15 = false;
        GameVersion2Flag = false;
        if (LastErrorText != nullptr) ReleaseStringRecord(LastErrorText);
        LastErrorText = nullptr;
        DebugHandle_Clear();
        DestroyAllRegisteredObjects();
        QvObjectBase::PurgeFreePools();
        ObjectTable_Reset();
        GC_ResetBarrierState();
    }

    // The reply of a request {magic, 44, -, command, words...}.
    static Bytes Ask(uint32_t command, const std::vector<uint32_t>& words)
    {
        Buffer_Standard request(0, BUFFER_GROW, 1);
        for (uint32_t w : {kDebugMagic, 44u, 0u, command}) PutU32(&request, w);
        for (uint32_t w : words) PutU32(&request, w);
        Buffer_Standard reply(0, BUFFER_GROW, 1);
        ProcessDebugPacket(nullptr, &reply, request.data, request.position);
        return Of(reply);
    }
    // The body of a paused-state reply after {magic, size, 11, 1, heap, pooled}.
    static Bytes PausedBody(uint32_t flags)
    {
        DebuggerHold = 1;
        const Bytes reply = Ask(DEBUG_COMMAND_PAUSED_STATE, {flags});
        EXPECT_GE(reply.size(), 28u);
        uint32_t paused = 0;
        std::memcpy(&paused, reply.data() + 12, 4);
        EXPECT_EQ(paused, 1u);
        return Bytes(reply.begin() + 28, reply.end());
    }
    static Bytes Reply(uint32_t command, const Buffer_Standard& body)
    {
        Buffer_Standard want(0, BUFFER_GROW, 1);
        PutU32(&want, kDebugMagic);
        PutU32(&want, static_cast<uint32_t>(12 + body.position));
        PutU32(&want, command);
        want.WriteBufferBytes(body.data, 1, body.position);
        return Of(want);
    }
    static QvObjectBase* NewStruct() { return QvObjectBase::Alloc(0, VALUE_UNSET, OBJECT_KIND_STRUCT, false); }
};

// The tail every paused state ends with when flags 0-3 are clear.
void WriteQuietTail(IBuffer* want, const char* lastError)
{
    PutU32(want, 0);                  // globals
    Debug_WriteString(want, "");   // console text
    Debug_WriteDSCounts(want);
    PutU32(want, 0);                  // instances
    PutU32(want, 0);                  // render state
    PutU32(want, 0);                  // textures
    PutU32(want, 0);                  // surfaces
    Debug_WriteString(want, lastError);
}

TEST_F(DebugPausedView, AllFlagsClearWithoutRunningCodeStillSendsTheLastErrorOnce)
{
    LastErrorText = NewStringRecordFromText("boom");
    Buffer_Standard want(0, BUFFER_GROW, 1);
    DebugWrite_U64(&want, ~uint64_t{0});
    WriteQuietTail(&want, "boom");
    EXPECT_EQ(PausedBody(0), Of(want));
    EXPECT_EQ(LastErrorText, nullptr);  // forgotten once sent

    Buffer_Standard again(0, BUFFER_GROW, 1);
    DebugWrite_U64(&again, ~uint64_t{0});
    WriteQuietTail(&again, "");
    EXPECT_EQ(PausedBody(0), Of(again));
}

TEST_F(DebugPausedView, TheRenderStateIsThirtyFiveStatesColourAndAlpha)
{
    GPUState_SetRenderState(1, 1);
    GPUState_SetRenderState(35, 6);
    Draw_SetColour(0x123456);
    Draw_SetAlpha(0.5f);
    Buffer_Standard want(0, BUFFER_GROW, 1);
    DebugWrite_U64(&want, ~uint64_t{0});
    PutU32(&want, 0);
    Debug_WriteString(&want, "");
    Debug_WriteDSCounts(&want);
    PutU32(&want, 0);
    PutU32(&want, 38);
    for (int i = 1; i <= 35; ++i) PutU32(&want, GPUState_GetRenderState(i));
    PutU32(&want, Draw_GetColour());
    PutU32(&want, static_cast<uint32_t>(Draw_GetAlphaByte()));
    PutU32(&want, 0);
    PutU32(&want, 0);
    PutU32(&want, 0);
    Debug_WriteString(&want, "");
    EXPECT_EQ(PausedBody(2), Of(want));
    EXPECT_EQ(GPUState_GetRenderState(35), 6u);
    Draw_SetColour(0xFFFFFF);
    Draw_SetAlpha(1.0f);
    g_GPUState = GPUState{};
}

// A context running code 5 at offset 12 inside a script frame, called from
// code 3 at offset 8, entered from an older context running code 7.
struct FakeStack {
    static constexpr int32_t kSize = 64 * 1024;
    alignas(16) uint8_t block[kSize] = {};
    CCode inner{5, 0}, caller{3, 0}, outer{7, 0};
    VMExecContext current, older;

    VMCallFrame* FrameAt(int32_t distance) { return reinterpret_cast<VMCallFrame*>(block + kSize - distance); }
    RValue* ArgsAt(int32_t distance) { return reinterpret_cast<RValue*>(block + kSize - distance); }

    // depth frames, each at 128-byte steps, all naming the caller, whose
    // argument (1.5) lies above the caller's frame; the last caller is the
    // run's base frame.
    void Build(int32_t depth, CInstance* self, QvObjectBase* callerLocals)
    {
        RValue* calleeArgs = ArgsAt(32);
        calleeArgs[0] = RValue{{2.0}, 0, VALUE_REAL};
        for (int32_t k = 0; k <= depth; ++k) {
            VMCallFrame* f = FrameAt(256 + 128 * k);
            *f = VMCallFrame{};
            f->magic = kCallFrameMagic;
            reinterpret_cast<RValue*>(VM_FrameArgs(f))[0] = RValue{{1.5}, 0, VALUE_REAL};
        }
        for (int32_t k = 0; k < depth; ++k) {
            const int32_t at = 256 + 128 * k;
            VMCallFrame* f = FrameAt(at);
            f->pc = 8;
            f->argCount = 1;
            f->callerFrame = FrameAt(at + 128);
            f->self = self;
            f->other = nullptr;
            f->code = &caller;
            f->locals = callerLocals;
        }
        current.stackBlock = block;
        current.stackSize = kSize;
        current.code = &inner;
        current.currentOffset = 12;
        current.self = self;
        current.other = nullptr;
        current.args = calleeArgs;
        current.argCount = 1;
        current.frame = depth > 0 ? FrameAt(256) : nullptr;
        current.callDepth = depth;
        current.previous = &older;
        older.stackBlock = block;
        older.stackSize = kSize;
        older.code = &outer;
        older.currentOffset = 40;
        older.self = self;
        older.argCount = 0;
        older.callDepth = 0;
    }
};

// With running code and every flag clear the state still holds where the
// code stands, self and other (references, or object values in an
// object-model game), the console text, the pool sizes and the last error.
TEST_F(DebugPausedView, AllFlagsClearWithRunningCodeHoldsThePositionSelfOtherConsoleAndError)
{
    for (const bool objectModel : {false, true}) {
        SCOPED_TRACE(objectModel ? "object-model game" : "older game");
        InfoFlag15 = objectModel;
        auto* self = new CInstance(0.0f, 0.0f, 100400, -1, false);
        QvObjectBase* other = NewStruct();
        QvObjectBase* locals = NewStruct();
        *locals->GetOrAddSlot(3) = RValue{{1.0}, 0, VALUE_REAL};  // not asked: not sent
        auto* stack = new FakeStack;
        stack->Build(1, self, nullptr);
        stack->current.other = reinterpret_cast<CInstance*>(other);
        stack->current.locals = locals;
        VMCurrentContext = &stack->current;
        Debug_CaptureOutput("printed\n");
        LastErrorText = NewStringRecordFromText("failed");

        Buffer_Standard want(0, BUFFER_GROW, 1);
        DebugWrite_U64(&want, DebugHandle_ForCode(5));
        PutU32(&want, 12);
        if (objectModel) {
            for (QvObjectBase* o : {static_cast<QvObjectBase*>(self), other}) {
                RValue v{};
                v.obj = o;
                v.kind = VALUE_OBJECT;
                Debug_WriteValue(&v, &want);
            }
        } else {
            PutU32(&want, 100400);
            PutU32(&want, 0xFFFFFFFFu);
            DebugWrite_U32(&want, VALUE_OBJECT);
            DebugWrite_U64(&want, DebugHandle_ForObject(other));
            DebugWrite_U32(&want, OBJECT_KIND_STRUCT);
        }
        PutU32(&want, 0);            // Locals not asked
        PutU32(&want, 0);            // no instance record
        PutU32(&want, 0xFFFFFFFFu);  // no call stack
        PutU32(&want, 0);            // globals
        Debug_WriteString(&want, "printed\n");
        Debug_WriteDSCounts(&want);
        PutU32(&want, 0);  // instances
        PutU32(&want, 0);  // render state
        PutU32(&want, 0);  // textures
        PutU32(&want, 0);  // surfaces
        Debug_WriteString(&want, "failed");
        EXPECT_EQ(PausedBody(0), Of(want));
        EXPECT_EQ(LastErrorText, nullptr);
        VMCurrentContext = nullptr;
        delete stack;
    }
}

TEST_F(DebugPausedView, TheCodePositionSelfOtherLocalsRecordAndCallStack)
{
    auto* self = new CInstance(4.0f, 5.0f, 100321, -1, false);
    QvObjectBase* locals = NewStruct();
    *locals->GetOrAddSlot(2) = RValue{{9.0}, 0, VALUE_REAL};
    QvObjectBase* callerLocals = NewStruct();
    auto* stack = new FakeStack;
    stack->Build(1, self, callerLocals);
    stack->current.locals = locals;
    VMCurrentContext = &stack->current;

    Buffer_Standard want(0, BUFFER_GROW, 1);
    DebugWrite_U64(&want, DebugHandle_ForCode(5));
    PutU32(&want, 12);
    Debug_WriteInstanceRef(&want, self);
    Debug_WriteInstanceRef(&want, nullptr);
    PutU32(&want, 1);  // Locals: one set member
    PutU32(&want, 2);
    RValue nine{{9.0}, 0, VALUE_REAL};
    Debug_WriteValue(&nine, &want);
    PutU32(&want, 1);
    Debug_WriteInstance(&want, self);
    // The call stack: the running call's argument, then two frames.
    PutU32(&want, 1);
    RValue two{{2.0}, 0, VALUE_REAL};
    Debug_WriteValue(&two, &want);
    PutU32(&want, 2);
    for (auto [code, pc, args] : {std::tuple{3, 8u, 1}, std::tuple{7, 40u, 0}}) {
        DebugWrite_U64(&want, DebugHandle_ForCode(code));
        PutU32(&want, pc);
        PutU32(&want, static_cast<uint32_t>(self->i_id));
        Debug_WriteInstanceRef(&want, nullptr);
        PutU32(&want, static_cast<uint32_t>(args));
        if (args == 1) {
            RValue arg{{1.5}, 0, VALUE_REAL};
            Debug_WriteValue(&arg, &want);
        }
        PutU32(&want, 0);  // no set Locals members
    }
    WriteQuietTail(&want, "");
    EXPECT_EQ(PausedBody(16 | 32 | 64), Of(want));

    // The same without flags 4-6: no Locals list, no record, no call stack.
    Buffer_Standard quiet(0, BUFFER_GROW, 1);
    DebugWrite_U64(&quiet, DebugHandle_ForCode(5));
    PutU32(&quiet, 12);
    Debug_WriteInstanceRef(&quiet, self);
    Debug_WriteInstanceRef(&quiet, nullptr);
    PutU32(&quiet, 0);
    PutU32(&quiet, 0);
    PutU32(&quiet, 0xFFFFFFFFu);
    WriteQuietTail(&quiet, "");
    EXPECT_EQ(PausedBody(0), Of(quiet));

    // With the object-model flag self and other go as object values.
    InfoFlag15 = true;
    const Bytes body = PausedBody(0);
    Buffer_Standard objects(0, BUFFER_GROW, 1);
    DebugWrite_U64(&objects, DebugHandle_ForCode(5));
    PutU32(&objects, 12);
    RValue selfValue{};
    selfValue.obj = self;
    selfValue.kind = VALUE_OBJECT;
    Debug_WriteValue(&selfValue, &objects);
    RValue none{};
    none.obj = nullptr;
    none.kind = VALUE_OBJECT;
    Debug_WriteValue(&none, &objects);
    ASSERT_GE(body.size(), size_t(objects.position));
    EXPECT_EQ(Bytes(body.begin(), body.begin() + objects.position), Of(objects));
    delete stack;
}

// Two codes over one block (a script entering it at offset 8) share the
// block's handle, that of the lower index; the paused position of code
// running in the later entry reads against that handle.
TEST_F(DebugPausedView, CodesSharingABlockShareItsHandle)
{
    static const uint8_t block[16] = {};
    static const uint8_t own[4] = {};
    CCode later(4, 0), first(2, 0), alone(6, 0);
    for (CCode* c : {&later, &first, &alone}) {
        c->codeBuffer = std::make_unique<VMBuffer>();
        c->codeBuffer->code = c == &alone ? own : block;
    }
    later.entryOffset = 8;
    EXPECT_EQ(DebugHandle_ForCodeObject(&later), DebugHandle_ForCode(2));
    EXPECT_EQ(DebugHandle_ForCodeObject(&first), DebugHandle_ForCode(2));
    EXPECT_EQ(DebugHandle_ForCodeObject(&alone), DebugHandle_ForCode(6));
    EXPECT_EQ(DebugHandle_ForCodeObject(nullptr), 0u);

    VMExecContext c;
    c.code = &later;
    c.currentOffset = 12;
    VMCurrentContext = &c;
    const Bytes body = PausedBody(0);
    Buffer_Standard want(0, BUFFER_GROW, 1);
    DebugWrite_U64(&want, DebugHandle_ForCode(2));
    PutU32(&want, 12);
    ASSERT_GE(body.size(), 12u);
    EXPECT_EQ(Bytes(body.begin(), body.begin() + 12), Of(want));
    VMCurrentContext = nullptr;
    for (CCode* code : {&later, &first, &alone}) code->codeBuffer->code = nullptr;
    DebugHandle_Clear();
}

TEST_F(DebugPausedView, AtMostOneHundredScriptFramesPerContext)
{
    auto* self = new CInstance(0.0f, 0.0f, 100322, -1, false);
    auto* stack = new FakeStack;
    stack->Build(130, self, nullptr);
    Buffer_Standard out(0, BUFFER_GROW, 1);
    Debug_WriteCallStack(&out, &stack->current, true);
    uint32_t frames = 0;
    // After u32 1 and the argument value (4 + 4 + 8 bytes).
    std::memcpy(&frames, out.data + 16, 4);
    EXPECT_EQ(frames, 101u);  // 100 frames, then the older context's own

    // A frame with a broken magic word ends the walk there.
    stack->FrameAt(256 + 128 * 3)->magic = 0;
    Buffer_Standard cut(0, BUFFER_GROW, 1);
    Debug_WriteCallStack(&cut, &stack->current, true);
    std::memcpy(&frames, cut.data + 16, 4);
    EXPECT_EQ(frames, 4u);

    Buffer_Standard no(0, BUFFER_GROW, 1);
    Debug_WriteCallStack(&no, &stack->current, false);
    EXPECT_EQ(Of(no), Bytes({0xFF, 0xFF, 0xFF, 0xFF}));
    delete stack;
}

TEST_F(DebugPausedView, AnInstanceRecordHoldsItsFieldsInOrder)
{
    auto* i = new CInstance(10.0f, 20.0f, 100400, 3, false);
    InstanceIdHash_Insert(i);
    i->i_speed = 2.0f;
    i->i_imagealpha = 0.5f;
    i->i_imageblend = 0x00FF00;
    i->Instance_SetAlarm(2, 30);
    i->depth = -7.0f;
    i->flags |= kInstVisible | kInstSolid;
    i->i_maskindex = -1;
    *i->GetOrAddSlot(100005) = RValue{{7.0}, 0, VALUE_REAL};
    i->flags |= kInstBoxDirty;
    const Bytes reply = Ask(DEBUG_COMMAND_INSTANCES, {3, 100400, 0xFFFFFFFFu, 99});
    EXPECT_EQ(i->flags & kInstBoxDirty, 0u);  // the box was brought up to date first

    Buffer_Standard body(0, BUFFER_GROW, 1);
    PutU32(&body, 3);
    PutU32(&body, 100400);
    PutU32(&body, 1);
    PutU32(&body, 100400);
    PutU32(&body, 3);
    F32(&body, 10.0f);
    F32(&body, 20.0f);
    // direction, friction, gravity, gravity_direction, hspeed, vspeed, speed,
    // xprevious, yprevious
    for (float f : {0.0f, 0.0f, 0.0f, 270.0f, 0.0f, 0.0f, 2.0f, 10.0f, 20.0f}) F32(&body, f);
    PutU32(&body, 0xFFFFFFFFu);  // sprite_index
    F32(&body, 0.5f);
    F32(&body, 0.0f);
    PutU32(&body, 0x00FF00);
    F32(&body, 0.0f);  // image_index
    PutU32(&body, 0);     // image_number
    for (float f : {1.0f, 1.0f, 1.0f}) F32(&body, f);
    for (int a = 0; a < 12; ++a) PutU32(&body, a == 2 ? 30u : 0xFFFFFFFFu);
    PutU32(&body, 0xFFFFFFFFu);  // no path state
    for (int k = 0; k < 6; ++k) PutU32(&body, 0);
    F32(&body, 10.0f);
    F32(&body, 20.0f);
    PutU32(&body, 0);  // persistent
    F32(&body, -7.0f);
    PutU32(&body, 1);  // visible
    PutU32(&body, 0xFFFFFFFFu);
    PutU32(&body, 1);  // solid
    for (int side : {1, 3, 0, 2}) PutU32(&body, static_cast<uint32_t>(i->i_bbox[side]));
    for (int k = 0; k < 4; ++k) F32(&body, 0.0f);  // no sprite
    for (int k = 0; k < 18; ++k) PutU32(&body, 0);    // no body
    PutU32(&body, 0xFFFFFFFFu);                       // no timeline state
    PutU32(&body, 0);
    F32(&body, -1.0f);
    F32(&body, -1.0f);
    PutU32(&body, 0);
    PutU32(&body, 1);  // own variables
    PutU32(&body, 100005);
    RValue seven{{7.0}, 0, VALUE_REAL};
    Debug_WriteValue(&seven, &body);
    PutU32(&body, 0xFFFFFFFFu);  // a negative id
    PutU32(&body, 0);
    PutU32(&body, 99);  // no instance
    PutU32(&body, 0);
    EXPECT_EQ(reply, Reply(DEBUG_COMMAND_INSTANCES, body));

    // A version-2 game adds the layer (-1: on no layer) before the variables.
    GameVersion2Flag = true;
    Buffer_Standard withLayer(0, BUFFER_GROW, 1);
    Debug_WriteInstance(&withLayer, i);
    EXPECT_EQ(withLayer.position, 4 * 80 + 4 + 4 + 4 + 8);
    float layer = 0.0f;
    std::memcpy(&layer, withLayer.data + 4 * 79, 4);
    EXPECT_EQ(layer, -1.0f);
    InstanceIdHash_Remove(100400);
}

// With a physics body, path and timeline state the record carries the
// body's values in room units and degrees, and the path and timeline fields.
TEST_F(DebugPausedView, AnInstanceRecordWithABodyPathAndTimeline)
{
    CRoom room;
    room.speed = 60;
    room.physicsWorld = std::make_unique<CPhysicsWorld>(0.1f, 60);
    SetCurrentRoom(&room);
    CPhysicsObject object;
    PhysicsBody& b = object.body;
    b.x = 10.0f;
    b.y = 5.0f;
    b.linearVelocityX = 6.0f;
    b.linearVelocityY = -3.0f;
    b.angularVelocity = 0.5f;
    b.bullet = true;
    b.fixedRotation = true;
    b.awake = false;
    b.mass = 2.0f;
    b.inertia = 3.0f;
    b.localCentreX = 1.0f;
    b.type = PhysicsBodyType::Dynamic;
    CInstance& instance = *new CInstance(0.0f, 0.0f, 100410, -1, false);  // freed with the test's objects
    instance.physicsObject = &object;
    PathTimelineState* state = instance.PathTimeline();
    state->pathIndex = 2;
    state->pathPosition = 0.25f;
    state->pathPositionPrevious = 0.125f;
    state->pathEndAction = 1;
    state->pathScale = 1.5f;
    state->pathSpeed = 4.0f;
    state->pathOrientation = 45.0f;
    state->timelineIndex = 1;
    state->timelineSpeed = 2.0f;
    state->timelinePosition = 10.0f;
    instance.flags |= kInstTimelineRunning | kInstTimelineLoop;

    Buffer_Standard record(0, BUFFER_GROW, 1);
    Debug_WriteInstance(&record, &instance);
    ASSERT_EQ(record.position, 4 * 80);  // no own variables, no layer
    auto word = [&](int k) {
        uint32_t v = 0;
        std::memcpy(&v, record.data + 4 * k, 4);
        return v;
    };
    auto real = [&](int k) {
        float f = 0.0f;
        std::memcpy(&f, record.data + 4 * k, 4);
        return f;
    };
    struct Field {
        int word;
        double value;
        bool isFloat;
    } const fields[] = {
        {34, 2, false},      {35, 0.25, true},    {36, 0.125, true}, {37, 1, false},  // path index .. end action
        {38, 1.5, true},     {39, 4, true},       {40, 45, true},                     // scale, speed, orientation
        {56, 1, false},      {57, 1, false},                                          // active, fixed rotation
        {58, 0.5 * 180 / 3.1415927, true},                                            // angular velocity, degrees
        {59, 60, true},      {60, -30, true},     {61, 1, true},     {62, -0.5, true},  // velocity, speed
        {63, 100, true},     {64, 50, true},      {65, 0, true},                      // position, rotation
        {66, 1, false},                                                               // bullet
        {67, 110, true},     {68, 50, true},                                          // centre of mass
        {69, 1, false},      {70, 0, false},                                          // dynamic, kinematic
        {71, 5, true},       {72, 2, true},       {73, 1, false},                     // inertia, mass, sleeping
        {74, 1, false},      {75, 1, false},      {76, 2, true},     {77, 10, true},  // timeline
        {78, 1, false},
    };
    for (const Field& f : fields) {
        if (f.isFloat)
            EXPECT_NEAR(real(f.word), f.value, 1e-3) << "word " << f.word;
        else
            EXPECT_EQ(word(f.word), static_cast<uint32_t>(f.value)) << "word " << f.word;
    }
    EXPECT_EQ(word(79), 0u);  // own variables
    instance.physicsObject = nullptr;
    SetCurrentRoom(nullptr);
}

TEST_F(DebugPausedView, ListCountsAreCutToTheRequest)
{
    // Claims 1,000 ids and holds one; a claim of -3 (a short request) lists none.
    const Bytes reply = Ask(DEBUG_COMMAND_INSTANCES, {1000, 12345});
    Buffer_Standard body(0, BUFFER_GROW, 1);
    PutU32(&body, 1);
    PutU32(&body, 12345);
    PutU32(&body, 0);
    EXPECT_EQ(reply, Reply(DEBUG_COMMAND_INSTANCES, body));
    Buffer_Standard none(0, BUFFER_GROW, 1);
    PutU32(&none, 0xFFFFFFFDu);
    EXPECT_EQ(Ask(DEBUG_COMMAND_INSTANCES, {}), Reply(DEBUG_COMMAND_INSTANCES, none));
    Buffer_Standard pixels(0, BUFFER_GROW, 1);
    PutU32(&pixels, 0);
    EXPECT_EQ(Ask(DEBUG_COMMAND_PIXELS, {5000, 1}), Reply(DEBUG_COMMAND_PIXELS, pixels));  // holds no whole entry
    EXPECT_EQ(Ask(DEBUG_COMMAND_PIXELS, {0xFFFFFFFEu, 1, 1}),
              Reply(DEBUG_COMMAND_PIXELS, pixels));                                 // a negative count asks for nothing
    EXPECT_EQ(Ask(DEBUG_COMMAND_PIXELS, {}), Reply(DEBUG_COMMAND_PIXELS, pixels));  // nor does a missing one
}

class DebugPixels : public DebugPausedView {
protected:
    void SetUp() override
    {
        DebugPausedView::SetUp();
        testsupport::UseRecordingDevice();
    }
    void TearDown() override
    {
        Surface_ResetAll();
        testsupport::ResetDrawingState();
        DebugPausedView::TearDown();
    }
};

TEST_F(DebugPixels, TexturesAndSurfacesAreListedAndReadBackWhole)
{
    const uint32_t texels[6] = {0xFF0000FFu, 0xFF00FF00u, 0xFFFF0000u, 0x80FFFFFFu, 1u, 2u};
    const int32_t texture = Texture_CreateFromData(3, 2, texels, sizeof texels);
    ASSERT_GE(texture, 0);
    const int32_t surface = Surface_Create(2, 2);
    ASSERT_GE(surface, 0);
    const uint32_t dots[4] = {0x11223344u, 0x55667788u, 0x99AABBCCu, 0xDDEEFF00u};
    const int32_t surfaceTexture = Surface_GetTexture(surface);
    Graphics::WriteTexturePixels(dots, Texture_GetGPUTexture(surfaceTexture), 0, 0, 2, 2);

    // The texture list: both slots in use, then the surface.
    const Bytes paused = PausedBody(4);
    Buffer_Standard list(0, BUFFER_GROW, 1);
    Debug_WriteTextureList(&list, true);
    Buffer_Standard listWant(0, BUFFER_GROW, 1);
    PutU32(&listWant, 2);
    PutU32(&listWant, 1);
    PutU32(&listWant, static_cast<uint32_t>(texture));
    PutU32(&listWant, static_cast<uint32_t>(surfaceTexture));
    PutU32(&listWant, static_cast<uint32_t>(surface));
    PutU32(&listWant, static_cast<uint32_t>(surfaceTexture));
    EXPECT_EQ(Of(list), Of(listWant));

    const Bytes reply = Ask(DEBUG_COMMAND_PIXELS, {5, static_cast<uint32_t>(texture), 1, static_cast<uint32_t>(surface),
                                                   0, 77, 1, 77, 0, 0xFFFFFFFFu, 1});
    Buffer_Standard body(0, BUFFER_GROW, 1);
    PutU32(&body, 5);
    PutU32(&body, static_cast<uint32_t>(texture));
    PutU32(&body, 0xFFFFFFFFu);
    for (uint32_t w : {3u, 2u, 24u}) PutU32(&body, w);
    body.WriteBufferBytes(texels, 1, sizeof texels);
    PutU32(&body, static_cast<uint32_t>(surfaceTexture));
    PutU32(&body, static_cast<uint32_t>(surface));
    for (uint32_t w : {2u, 2u, 16u}) PutU32(&body, w);
    body.WriteBufferBytes(dots, 1, sizeof dots);
    for (int k = 0; k < 3; ++k) PutU32(&body, 0xFFFFFFFFu);  // no texture 77, no surface 77, no texture -1
    EXPECT_EQ(reply, Reply(DEBUG_COMMAND_PIXELS, body));
}

TEST_F(DebugPausedView, WithoutAGraphicsDeviceEveryPixelRequestIsMinusOne)
{
    Graphics::SetDevice(nullptr);
    Buffer_Standard body(0, BUFFER_GROW, 1);
    PutU32(&body, 2);
    PutU32(&body, 0xFFFFFFFFu);
    PutU32(&body, 0xFFFFFFFFu);
    EXPECT_EQ(Ask(DEBUG_COMMAND_PIXELS, {2, 0, 1, 0, 0}), Reply(DEBUG_COMMAND_PIXELS, body));
}

}  // namespace
