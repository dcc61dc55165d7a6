// A running room with a physics world for the physics tests: bodies and
// fixtures are made here through Box2D, each bound to an instance of the
// room (the body's user data) with a physics object and our 32-bit filter;
// events run assembled code that records them.
#pragma once

#include <deque>

#include "game/data_file.h"
#include "game/frame_test_support.h"
#include "physics/physics_box2d.h"
#include "physics/physics_contacts.h"
#include "physics/physics_object.h"
#include "physics/physics_world.h"

namespace physicstest {

inline constexpr float kPi = 3.1415927f;

inline constexpr int32_t kCollision = 4;

class PhysicsTest : public frametest::FrameTest {
protected:
    void SetUp() override
    {
        FrameTest::SetUp();
        // The game's physics option: collision events become physics pairs.
        savedOptions_ = g_GameData.optionFlags;
        g_GameData.optionFlags |= 1ull << 57;
        room->speed = 60;
        room->physicsWorld = std::make_unique<CPhysicsWorld>(0.1f, 60);
    }
    void TearDown() override
    {
        // While the room is current the world frees its instances' bodies.
        room->physicsWorld.reset();
        FrameTest::TearDown();
        g_GameData.optionFlags = savedOptions_;
    }
    CPhysicsWorld& World() { return *room->physicsWorld; }
    float Scale() { return World().PixelsToMetres(); }

    // A box of half extents (hw, hh) pixels at (x, y) pixels, bound to a new
    // instance of the object. Category and mask from the object's slot when
    // it has one, else everything.
    CInstance* Box(int32_t object, b2BodyType type, float x, float y, float hw, float hh, bool sensor = false)
    {
        CInstance* instance = Make(object, x, y);
        b2BodyDef def;
        def.type = type;
        def.position.Set(x * Scale(), y * Scale());
        b2Body* body = World().World()->CreateBody(&def);
        b2PolygonShape shape;
        shape.SetAsBox(hw * Scale(), hh * Scale());
        b2FixtureDef fixture;
        fixture.shape = &shape;
        fixture.density = 1.0f;
        fixture.friction = 0.2f;
        fixture.isSensor = sensor;
        b2Fixture* made = body->CreateFixture(&fixture);
        PhysicsFixtureFilter& filter = filters_.emplace_back();
        const int32_t slot = World().AssignCollisionCategory(object);
        slots_.push_back({&filter, object});
        if (slot >= 0) {
            filter.categoryBits = World().Category(slot).categoryBits;
            filter.maskBits = World().Category(slot).maskBits;
        }
        Fixture_SetFilter(made, &filter);
        Body_SetInstance(body, instance);
        auto* physics = new CPhysicsObject;
        physics->libraryBody = body;
        instance->physicsObject = physics;
        return instance;
    }
    // Masks only grow as later objects take slots: fixtures made earlier
    // take their slots' final bits (the fixture refresh does this when
    // fixtures are bound by the game).
    void RefreshFilters()
    {
        for (const auto& [filter, object] : slots_) {
            for (int32_t s = 0; s < kPhysicsCategorySlots; ++s) {
                if (World().Category(s).objectIndex != object) continue;
                filter->categoryBits = World().Category(s).categoryBits;
                filter->maskBits = World().Category(s).maskBits;
            }
        }
        for (b2Body* b = World().World()->GetBodyList(); b; b = b->GetNext())
            for (b2Fixture* f = b->GetFixtureList(); f; f = f->GetNext()) f->Refilter();
    }
    static b2Body* BodyOf(CInstance* instance) { return Instance_PhysicsObject(instance)->libraryBody; }

    void Frames(int32_t n)
    {
        for (int32_t k = 0; k < n; ++k) MainLoop_Step();
    }
    // Objects: 0 box, 1 ground; the box has a collision event with the ground.
    void BoxAndGround()
    {
        CObjectDef* box = Def(0, "box");
        Def(1, "ground");
        On(box, kCollision, 1);
    }

    uint64_t savedOptions_ = 0;
    std::deque<PhysicsFixtureFilter> filters_;
    std::vector<std::pair<PhysicsFixtureFilter*, int32_t>> slots_;
};

}  // namespace physicstest
