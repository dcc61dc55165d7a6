// Physics frame step: 1,000 dynamic 8 x 8 px boxes dropped in a walled bin
// pile up under gravity (0, 10) at scale 0.1, room and update speed 60; every
// pair of boxes has a collision event (one object colliding with itself)
// whose code calls one built-in. After 30 frames of falling, the next 240
// frames of StepPhysicsWorld (the pile forming and coming to rest) are timed. Counters: "contacts/frame" (records
// dispatched), "record share" (time inside contact recording / frame time)
// and "ns/record" (per recorded report), which stays flat as the pile grows
// (the Arg is the box count).
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>

#include "assembler.h"
#include "core/gc_settings.h"
#include "core/object_table.h"
#include "game/data_file.h"
#include "game/instance.h"
#include "game/object_definitions.h"
#include "game/run_state.h"
#include "physics/physics_box2d.h"
#include "physics/physics_object.h"
#include "physics/physics_world.h"
#include "room/room.h"
#include "room/room_instances.h"
#include "room/room_table.h"
#include "vm/builtin_registry.h"
#include "vm/code.h"

#include "bench_code.h"
#include "bench_wiring.h"

namespace {

// Sets up one object with a collision event in the global tables, fills a room with its instances
// and their bodies, and steps the room's physics. While the library solves contacts it calls
// TimedListener, which passes each to PushContact and adds up the time spent; the event code calls
// Bump, which counts in g_events. The counters are worked out from those totals. Tables, settings
// and the current room are global, so the teardown resets them before the next box count.
int64_t g_events = 0;

void Bump(RValue& result, CInstance*, CInstance*, int32_t, RValue*)
{
    ++g_events;
    result.kind = VALUE_UNDEFINED;
}

// bump must already be registered when this runs, since the assembler asks FindFunctionByName for
// its index.
std::unique_ptr<CCode> EventCode()
{
    asmtool::Resolvers resolvers;
    resolvers.function = [](const std::string& name, int32_t* index) { return FindFunctionByName(name.c_str(), index); };
    // The comma expression stores the slot and returns true, so the lookup succeeds for whatever
    // name is asked; the event code here names no variable.
    resolvers.variable = [](const std::string&, int32_t, int32_t* slot) { return *slot = 100000, true; };
    return Bench_MakeCode(asmtool::Assemble("call.i bump, 0\npopz.v\nexit.i\n", resolvers), 0, "collide");
}

// Forwards the library's reports to the world, timing the recording.
class TimedListener : public b2ContactListener {
public:
    explicit TimedListener(CPhysicsWorld* world) : world_(world) {}
    void BeginContact(b2Contact* c) override
    {
        // Box2D gives no PostSolve for sensors, so they are recorded here; solid contacts are left
        // to PostSolve and are not recorded twice.
        if (c->GetFixtureA()->IsSensor() || c->GetFixtureB()->IsSensor()) Record(c);
    }
    // Called at each solve and not just at first touch, so a box lying on another goes on being
    // recorded while the two are awake.
    void PostSolve(b2Contact* c, const b2ContactImpulse*) override { Record(c); }
    void Record(b2Contact* c)
    {
        // Part of the cost of reading the clock falls inside the interval, so ns/record is
        // slightly more than PushContact alone.
        const auto start = std::chrono::steady_clock::now();
        world_->PushContact(c);
        nanoseconds += std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - start).count();
        ++pushes;
    }
    double nanoseconds = 0;
    int64_t pushes = 0;

private:
    CPhysicsWorld* world_;
};

b2Body* StaticBox(b2World* world, float x, float y, float hw, float hh)
{
    b2BodyDef def;
    def.position.Set(x, y);
    b2Body* body = world->CreateBody(&def);
    b2PolygonShape shape;
    shape.SetAsBox(hw, hh);
    body->CreateFixture(&shape, 0.0f);
    return body;
}

void BM_PhysicsPile(benchmark::State& state)
{
    const int boxes = static_cast<int>(state.range(0));
    // This flag and the option flags are global and outlive the benchmark, so both old values are
    // kept for the teardown.
    const bool savedAutoCollect = AutoCollect;
    AutoCollect = false;
    const uint64_t savedOptions = g_GameData.optionFlags;
    g_GameData.optionFlags |= 1ull << 57;
    ObjectTable_Reset();
    RoomInstances_Install();
    SetLastInstanceId(100000);
    RegisterBuiltinFunction("bump", Bump, -1, 0);
    std::unique_ptr<CCode> code = EventCode();
    auto* object = new CObjectDef(0);
    object->SetName("crate");
    ObjectTable_Insert(object);
    ObjectTable_SetCount(1);
    CObjectEvent* event = ObjectTable_NewEvent(code.get(), 0);
    // The 0 in the key is the crate's own index, which makes the event one between two crates.
    object->events.Insert(MakeObjectEventKey(4, 0), event);
    Object_BuildEventLists();

    auto room = std::make_unique<CRoom>();
    room->speed = 60;
    room->physicsWorld = std::make_unique<CPhysicsWorld>(0.1f, 60);
    SetCurrentRoom(room.get());
    CPhysicsWorld& world = *room->physicsWorld;
    TimedListener timed(&world);
    // A Box2D world holds one listener, so this takes the place of any set before and the reports
    // pass through the timer.
    world.World()->SetContactListener(&timed);
    const int32_t slot = world.AssignCollisionCategory(0);
    PhysicsFixtureFilter filter{world.Category(slot).categoryBits, world.Category(slot).maskBits, 0};

    // A bin 40 boxes wide (metres: boxes 0.8 wide, 0.2 apart).
    b2World* library = world.World();
    // The floor's top is at y = 99 and the inner faces of the walls are at x = 0 and x = 40; y
    // grows downwards.
    StaticBox(library, 20.0f, 100.0f, 22.0f, 1.0f);
    StaticBox(library, -1.0f, 50.0f, 1.0f, 51.0f);
    StaticBox(library, 41.0f, 50.0f, 1.0f, 51.0f);
    for (int k = 0; k < boxes; ++k) {
        // Rows of 40 are stacked upwards from y = 98. Box 85 is in column 5 of row 2, so its body
        // is at (5.5, 96) and its instance, in pixels, at (55, 960).
        const float x = 0.5f + static_cast<float>(k % 40), y = 98.0f - static_cast<float>(k / 40);
        CInstance* instance = room->CreateInstance(x * 10.0f, y * 10.0f, 0);
        b2BodyDef def;
        def.type = b2_dynamicBody;
        def.position.Set(x, y);
        b2Body* body = library->CreateBody(&def);
        b2PolygonShape shape;
        shape.SetAsBox(0.4f, 0.4f);
        b2Fixture* fixture = body->CreateFixture(&shape, 1.0f);
        Fixture_SetFilter(fixture, &filter);
        // The link is made both ways: body to instance here, and instance to body through its
        // physics object below.
        Body_SetInstance(body, instance);
        auto* physics = new CPhysicsObject;
        physics->libraryBody = body;
        instance->physicsObject = physics;
    }
    for (int k = 0; k < 30; ++k) StepPhysicsWorld(room.get(), 60, false);

    // Zeroed after the untimed frames, so the averages cover the measured frames alone.
    timed.nanoseconds = 0;
    timed.pushes = 0;
    g_events = 0;
    double frameNanoseconds = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        StepPhysicsWorld(room.get(), 60, false);
        frameNanoseconds += std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - start).count();
    }
    const double frames = static_cast<double>(state.iterations());
    // Two calls of bump count as one contact: 96,000 calls in 240 frames give 200.
    state.counters["contacts/frame"] = static_cast<double>(g_events) / 2.0 / frames;
    state.counters["record share"] = frameNanoseconds > 0 ? timed.nanoseconds / frameNanoseconds : 0.0;
    state.counters["ns/record"] = timed.pushes > 0 ? timed.nanoseconds / static_cast<double>(timed.pushes) : 0.0;

    // The world only points to timed, which is a local, so it is detached before the world is
    // destroyed.
    world.World()->SetContactListener(nullptr);
    room->physicsWorld.reset();
    SetCurrentRoom(nullptr);
    room.reset();
    // The code belongs to the unique_ptr above, so the event lets go of it before Objects_Free.
    event->code = nullptr;
    Objects_Free();
    EventObjectLists_Free();
    ObjectTable_Reset();
    ClearBuiltinFunctions();
    g_GameData.optionFlags = savedOptions;
    AutoCollect = savedAutoCollect;
}
// The count is fixed because the pile changes from frame to frame; a count chosen by the library
// would make the runs cover different stretches of the fall.
BENCHMARK(BM_PhysicsPile)->Arg(250)->Arg(500)->Arg(1000)->Iterations(240)->Unit(benchmark::kMillisecond);

}  // namespace
