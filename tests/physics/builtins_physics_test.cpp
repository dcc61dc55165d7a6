// The physics built-ins called from assembled scripts: the registration
// table, each row's checks in order (no room, no world, no physics on the
// caller, missing fixtures, joints and instances), the presets, and the
// effects through the world.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "data/buffer_table.h"
#include "data/ds_pools.h"
#include "physics/builtins_physics.h"
#include "physics/physics_assert.h"
#include "physics/physics_joint.h"
#include "physics/physics_script_fixture.h"
#include "physics_fixture.h"
#include "support/raised_message.h"
#include "vm/value_conversions.h"

namespace physicstest {
namespace {

using testsupport::RaisedMessage;

// Assembles a one-call script for a built-in, runs it with a chosen caller and compares the
// returned real and the raised text. Call does the run, Value adds the demand that no error came,
// and Body uses Value to give an instance a bound fixture. Effects are then read from the engine's
// own objects, such as the room's world, the fixture table or the Box2D body. The built-in table,
// current room, error flags and assert handler are shared by the tests, so a change to them has to
// be undone before the next one.
constexpr const char* kW = "The current room does not have a physics world representation";
constexpr const char* kR = "No room is available to create a physics world for";
constexpr const char* kI = "The instance does not have an associated physics representation";
constexpr const char* kF = "The physics fixture does not exist";
constexpr const char* kJ = "A joint does not exist";

class BuiltinsPhysicsTest : public PhysicsTest {
protected:
    // The base SetUp goes first because it provides the room and the script harness used here.
    // Object 0, "thing", is the one Body gives physics to; object 1, "plain", serves as the caller
    // without a fixture.
    void SetUp() override
    {
        PhysicsTest::SetUp();
        InitPhysicsFunctions();
        Def(0, "thing");
        Def(1, "plain");
    }
    // Undoes what a test may have changed globally before the base class takes the room down. The
    // current room is set again because some tests run with none, and fixture definitions live in
    // a table of their own, so they are deleted by hand.
    void TearDown() override
    {
        Physics_RemoveAssertHandler();
        SetCurrentRoom(room.get());
        PhysicsFixture_DeleteAll();
        PhysicsTest::TearDown();
    }

    // The script "return name(args...)": arguments pushed last first.
    CCode* CallCode(const std::string& name, const std::vector<double>& args)
    {
        // For the arguments {2, 5} the source pushes 5, then 2, then calls with a count of 2,
        // which leaves the first argument on top of the stack. Numbers are written with six
        // decimals, so an argument finer than that would be rounded on its way into the script.
        std::string source;
        for (auto it = args.rbegin(); it != args.rend(); ++it) {
            char line[64];
            std::snprintf(line, sizeof line, "push.d %.6f\nconv.d.v\n", *it);
            source += line;
        }
        source += "call.i " + name + ", " + std::to_string(args.size()) + "\nret.v\n";
        return h.Code(source);
    }
    // The result as a real (NAN when undefined) and the error raised ("" for
    // none).
    struct Outcome {
        double value;
        std::string error;
    };
    Outcome Call(const std::string& name, const std::vector<double>& args, CInstance* self)
    {
        CCode* code = CallCode(name, args);
        // Preset to undefined because a raised error ends the run before the assignment inside the
        // lambda. The value then comes out as NAN, the same as for a built-in that returns
        // nothing, and the error text tells the two apart.
        RValue result{};
        result.kind = VALUE_UNDEFINED;
        std::string error = RaisedMessage([&] { result = h.Run(code, {}, self); });
        double value = NAN;
        // A real is taken as it is; other defined kinds, such as integers, go through the engine's
        // own conversion so that callers can compare plain doubles.
        if (result.kind != VALUE_UNDEFINED) value = result.kind == VALUE_REAL ? result.real : ValueToReal(result);
        return {value, error};
    }
    // The check is an EXPECT, so after an unexpected error the test carries on with whatever value
    // came back, often NAN. Calls that are meant to fail go through Call instead.
    double Value(const std::string& name, const std::vector<double>& args, CInstance* self)
    {
        Outcome o = Call(name, args, self);
        EXPECT_EQ(o.error, "") << name;
        return o.value;
    }
    // An instance of "thing" at (x, y) with a 4-pixel box bound through the
    // built-ins (dynamic unless density 0).
    CInstance* Body(float x, float y, double density = 1)
    {
        // The instance is made first and then passed as the caller of each built-in, since the
        // bind target -1 means the caller itself.
        CInstance* instance = Make(0, x, y);
        const double f = Value("physics_fixture_create", {}, instance);
        Value("physics_fixture_set_box_shape", {f, 4, 4}, instance);
        Value("physics_fixture_set_density", {f, density}, instance);
        // The 0 is the index of the new fixture on this instance: it had none, so the first one
        // bound gets 0. BindingsMaterialsAndRemoval relies on this when it expects its second
        // fixture at 1.
        EXPECT_EQ(Value("physics_fixture_bind", {f, -1}, instance), 0);
        // The definition can go once it is bound. The body keeps its own fixture, which the
        // overlap and force tests go on to use.
        Value("physics_fixture_delete", {f}, instance);
        return instance;
    }
};

TEST_F(BuiltinsPhysicsTest, TheTableHasNinetyEightRowsInOrder)
{
    // SetUp has already registered the functions, so the table is emptied first; otherwise the
    // count and the positions would include the earlier rows.
    ClearBuiltinFunctions();
    InitPhysicsFunctions();
    EXPECT_EQ(BuiltinFunctionCount(), 98);
    struct Row {
        const char* name;
        int32_t index, args;
    };
    // A sample of rows with their positions and argument counts, including the first, 0, and the
    // last, 97. A row inserted or dropped shifts those behind it, so a new built-in means changing
    // the positions here as well as the total.
    const Row rows[] = {
        {"physics_world_create", 0, 1},          {"physics_pause_enable", 5, 1},
        {"physics_fixture_create", 6, 0},        {"physics_fixture_set_edge_shape", 18, 5},
        {"physics_fixture_add_point", 21, 3},    {"physics_fixture_delete", 24, 1},
        {"physics_apply_force", 25, 4},          {"physics_draw_debug", 32, 0},
        {"physics_test_overlap", 33, 4},         {"physics_set_restitution", 40, 2},
        {"physics_joint_distance_create", 41, 7}, {"physics_joint_prismatic_create", 44, 13},
        {"physics_joint_gear_create", 47, 5},    {"physics_joint_delete", 53, 1},
        {"physics_particle_create", 54, 8},      {"physics_particle_draw_ext", 62, 9},
        {"physics_particle_get_data_particle", 65, 3}, {"physics_particle_group_begin", 66, 12},
        {"physics_particle_group_circle", 67, 2}, {"physics_particle_group_box", 68, 3},
        {"physics_particle_group_polygon", 69, 1}, {"physics_particle_group_add_point", 70, 3},
        {"physics_particle_group_get_angle", 85, 1}, {"physics_particle_get_max_count", 88, 0},
        {"physics_particle_set_gravity_scale", 97, 1},
    };
    for (const Row& row : rows) {
        int32_t index = -1;
        // Stops the test at an unknown name, because index would stay -1 and the argument count
        // could not be looked up with it.
        ASSERT_TRUE(FindFunctionByName(row.name, &index)) << row.name;
        EXPECT_EQ(index, row.index) << row.name;
        EXPECT_EQ(GetFunctionArgCount(index), row.args) << row.name;
    }
}

// Gives the id as a double so it can stand in a braced argument list: a vector of doubles refuses
// an integer variable there as a narrowing conversion. The double(buffer) casts further down have
// the same reason.
double Id(const CInstance* instance) { return instance->i_id; }

// Where the call is made. NoWorld keeps the room current but takes its world away; NoRoom takes
// the world away and leaves no current room either.
enum class Place { NoRoom, NoWorld, World };

// One failing call. selfPhysics chooses between a caller with a bound fixture and one without
// physics, which shows which of two failing checks comes first.
struct ErrorCase {
    const char* name;
    std::vector<double> args;
    Place place;
    bool selfPhysics;
    const char* error;
};

TEST_F(BuiltinsPhysicsTest, ChecksRaiseTheirTextsInOrder)
{
    // Rows that break two rules at once fix the order of the checks. physics_apply_force without a
    // world complains about the caller when it has no physics, while physics_apply_impulse with a
    // physics caller complains about the world. Joint creation goes the other way:
    // physics_joint_weld_create reports the world even though the caller has no physics. Texts are
    // compared whole, including those that carry another name than the function called, such as
    // physics_rope_distance_create for the rope joint and physics_particles_draw() for
    // physics_particle_draw_ext.
    const ErrorCase cases[] = {
        {"physics_world_gravity", {0, 10}, Place::NoRoom, false, kR},
        {"physics_world_gravity", {0, 10}, Place::NoWorld, false, kW},
        {"physics_world_update_speed", {30}, Place::NoRoom, false, kR},
        {"physics_world_update_iterations", {5}, Place::NoWorld, false, kW},
        {"physics_world_draw_debug", {1}, Place::NoRoom, false, kW},
        {"physics_pause_enable", {1}, Place::NoWorld, false,
         "physics_pause_enable() The current room does not have a physics world representation"},
        {"physics_fixture_set_density", {999, 1}, Place::World, false, kF},
        {"physics_fixture_set_circle_shape", {999, 4}, Place::NoWorld, false, kF},
        {"physics_apply_force", {0, 0, 1, 1}, Place::NoWorld, false, kI},
        {"physics_apply_torque", {1}, Place::World, false, kI},
        {"physics_apply_impulse", {0, 0, 1, 1}, Place::NoWorld, true, kW},
        {"physics_mass_properties", {1, 0, 0, 1}, Place::NoWorld, true, kW},
        {"physics_draw_debug", {}, Place::NoWorld, false, kW},
        {"physics_test_overlap", {0, 0, 0, -1}, Place::World, false, kI},
        {"physics_test_overlap", {0, 0, 0, -1}, Place::NoWorld, true, kW},
        {"physics_remove_fixture", {-1, 0}, Place::NoWorld, true,
         "Cannot bind a fixture if no physics world exists for the current room"},
        {"physics_get_friction", {0}, Place::World, false, kI},
        {"physics_set_density", {0, 1}, Place::World, false, kI},
        {"physics_fixture_bind", {999, -1}, Place::World, false, kF},
        {"physics_joint_distance_create", {123456, -1, 0, 0, 0, 0, 0}, Place::World, true,
         "Unable to find instance: 123456"},
        {"physics_joint_distance_create", {-1, -1, 0, 0, 0, 0, 0}, Place::World, false,
         "physics_joint_distance_create: An instance does not have an associated physics representation"},
        {"physics_joint_rope_create", {-1, -1, 0, 0, 0, 0, 5, 0}, Place::World, false,
         "physics_rope_distance_create: An instance does not have an associated physics representation"},
        {"physics_joint_weld_create", {-1, -1, 0, 0, 0, 0, 0, 0}, Place::NoWorld, false, kW},
        {"physics_joint_gear_create", {-1, -1, 998, 999, 1}, Place::World, true, kJ},
        {"physics_joint_gear_create", {-1, -1, 998, 999, 1}, Place::NoWorld, true, kJ},  // J before W
        {"physics_joint_distance_create", {-1, -1, 0, 0, 0, 0, 0}, Place::NoWorld, true, kW},
        {"physics_joint_enable_motor", {999, 1}, Place::World, false, kJ},
        {"physics_joint_get_value", {999, 0}, Place::World, false, kJ},
        {"physics_joint_set_value", {999, 0, 1}, Place::World, false, kJ},
        {"physics_joint_delete", {999}, Place::NoWorld, false, kW},
        {"physics_particle_count", {}, Place::NoWorld, false,
         "physics_particle_count() The current room does not have a physics world representation"},
        {"physics_particle_draw", {0, 0, 0, 0}, Place::NoWorld, false,
         "physics_particles_draw() The current room does not have a physics world representation"},
        {"physics_particle_draw_ext", {0, 0, 0, 0, 1, 1, 0, 0, 1}, Place::NoRoom, false,
         "physics_particles_draw() The current room does not have a physics world representation"},
        {"physics_particle_get_data", {0, 0}, Place::NoWorld, false,
         "physics_particle_data() The current room does not have a physics world representation"},
        {"physics_particle_get_data", {999, 0}, Place::World, false, "Illegal Buffer Index"},
        {"physics_particle_group_get_data", {0, 999, 0}, Place::World, false, "Illegal Buffer Index"},
        {"physics_particle_delete_region_poly", {999}, Place::World, false,
         "Data structure with index does not exist."},
        {"physics_particle_get_max_count", {}, Place::NoWorld, false,
         "physics_particle_max_count() The current room does not have a physics world representation"},
        {"physics_particle_get_radius", {}, Place::NoWorld, false,
         "physics_particle_radius() The current room does not have a physics world representation"},
        {"physics_particle_get_density", {}, Place::NoWorld, false,
         "physics_particle_density() The current room does not have a physics world representation"},
        {"physics_particle_get_damping", {}, Place::NoWorld, false,
         "physics_particle_damping() The current room does not have a physics world representation"},
        {"physics_particle_get_gravity_scale", {}, Place::NoWorld, false,
         "physics_particle_gravity_scale() The current room does not have a physics world representation"},
        {"physics_particle_group_end", {}, Place::NoWorld, false,
         "physics_particle_group_end() The current room does not have a physics world representation"},
        {"physics_particle_set_radius", {2}, Place::NoWorld, false,
         "physics_particle_set_radius() The current room does not have a physics world representation"},
    };
    for (const ErrorCase& c : cases) {
        // Made while the world is still in place, because Body binds a fixture through the
        // built-ins and that takes a world. Each case gets a new caller, so nothing carries over
        // from the row before.
        CInstance* self = c.selfPhysics ? Body(50, 50) : Make(1, 20, 20);
        // Holds the world during the call instead of destroying it, so the bodies made in it stay
        // alive and the same world can go back. Moving from the room's pointer leaves that pointer
        // null, which is what the built-in then sees.
        std::unique_ptr<CPhysicsWorld> parked;
        if (c.place != Place::World) parked = std::move(room->physicsWorld);
        if (c.place == Place::NoRoom) SetCurrentRoom(nullptr);
        const Outcome o = Call(c.name, c.args, self);
        // The room and the world are put back before the comparison, so a failing row leaves the
        // next one with a normal setup.
        SetCurrentRoom(room.get());
        if (parked) room->physicsWorld = std::move(parked);
        EXPECT_EQ(o.error, c.error) << c.name;
    }
}

TEST_F(BuiltinsPhysicsTest, PresetsStandWhenErrorsAreSuppressed)
{
    // A call that fails its check and the value it must return when the error is suppressed.
    struct Case {
        const char* name;
        std::vector<double> args;
        double preset;  // NAN: undefined
    };
    // The presets differ by function: physics_get_friction gives -1, but physics_set_friction and
    // physics_test_overlap give 0. For the overlap test that equals the answer for no overlap, so
    // a script can't tell them apart by the value. physics_world_gravity returns nothing, hence
    // undefined.
    const Case cases[] = {
        {"physics_get_friction", {0}, -1},
        {"physics_set_friction", {0, 1}, 0},
        {"physics_test_overlap", {0, 0, 0, -1}, 0},
        {"physics_joint_distance_create", {123456, -1, 0, 0, 0, 0, 0}, -1},
        {"physics_particle_count", {}, -1},
        {"physics_particle_get_data", {0, 0}, -1},
        {"physics_particle_group_end", {}, -1},
        {"physics_world_gravity", {0, 1}, NAN},
    };
    CInstance* plain = Make(1, 20, 20);
    // With no world, and a caller without physics, each row fails at least one check, whichever
    // the built-in makes first.
    room->physicsWorld.reset();
    ErrorsSuppressed = true;
    for (const Case& c : cases) {
        const Outcome o = Call(c.name, c.args, plain);
        EXPECT_EQ(o.error, "") << c.name;
        // NAN is not equal to itself, so the undefined case needs its own test; EXPECT_EQ would
        // fail on a correct result.
        if (std::isnan(c.preset))
            EXPECT_TRUE(std::isnan(o.value)) << c.name;
        else
            EXPECT_EQ(o.value, c.preset) << c.name;
    }
    // Both flags are global. Left set, the first would silence the errors that other tests wait
    // for. The loop has no ASSERT, so a failed expectation still reaches these two lines.
    ErrorsSuppressed = false;
    SuppressedErrorRaised = false;
}

TEST_F(BuiltinsPhysicsTest, WorldCreateMakesOrChangesTheRoomsWorld)
{
    CInstance* a = Body(50, 50);
    CPhysicsWorld* before = room->physicsWorld.get();
    // Set before the call because physics_world_create takes the update rate from the room's
    // speed; the 30 is read back below.
    room->speed = 30;
    Value("physics_world_create", {0.05}, a);
    // The same pointer proves that an existing world is altered in place. A new one would have
    // dropped the bodies, while here the caller keeps its body and the world still counts exactly
    // one.
    EXPECT_EQ(room->physicsWorld.get(), before);
    EXPECT_FLOAT_EQ(before->PixelsToMetres(), 0.05f);
    EXPECT_EQ(before->UpdateRate(), 30);
    EXPECT_NE(Instance_PhysicsObject(a)->libraryBody, nullptr);
    EXPECT_EQ(before->World()->GetBodyCount(), 1);

    CInstance* plain = Make(1);
    SetCurrentRoom(nullptr);
    EXPECT_EQ(Call("physics_world_create", {0.1}, plain).error, kR);
    SetCurrentRoom(room.get());
    // With the room current again but its world gone, the same built-in now has to build a new
    // one, at 0.25 metre a pixel.
    room->physicsWorld.reset();
    Value("physics_world_create", {0.25}, plain);
    ASSERT_NE(room->physicsWorld, nullptr);
    EXPECT_FLOAT_EQ(room->physicsWorld->PixelsToMetres(), 0.25f);
    Value("physics_world_gravity", {1, 2}, plain);
    EXPECT_FLOAT_EQ(room->physicsWorld->GravityY(), 2);
    Value("physics_world_update_speed", {45.7}, plain);
    // The rate is a whole number and the fraction is cut, not rounded: 45.7 becomes 45, where
    // rounding would give 46.
    EXPECT_EQ(room->physicsWorld->UpdateRate(), 45);
    Value("physics_world_update_iterations", {4}, plain);
    EXPECT_EQ(room->physicsWorld->Iterations(), 4);
    Value("physics_pause_enable", {1}, plain);
    EXPECT_TRUE(room->physicsWorld->Paused());
}

TEST_F(BuiltinsPhysicsTest, FixtureSettersAndShapesInPixels)
{
    CInstance* plain = Make(1);
    const double id = Value("physics_fixture_create", {}, plain);
    // Scripts hold the id as a real, so it is cast back for the lookup. The pointer stays good
    // through the setters and shape changes below, which alter this fixture in place, and ends
    // with physics_fixture_delete.
    CPhysicsFixture* f = PhysicsFixture_Find(static_cast<int32_t>(id));
    ASSERT_NE(f, nullptr);
    Value("physics_fixture_set_density", {id, 2}, plain);
    Value("physics_fixture_set_restitution", {id, 0.5}, plain);
    // Negative on purpose: the friction read back below is 0, so values under zero are raised to
    // it. The collision group on the next line keeps its sign, since -2 is a legal group.
    Value("physics_fixture_set_friction", {id, -3}, plain);
    Value("physics_fixture_set_collision_group", {id, -2}, plain);
    Value("physics_fixture_set_sensor", {id, 1}, plain);
    Value("physics_fixture_set_linear_damping", {id, 0.25}, plain);
    Value("physics_fixture_set_angular_damping", {id, 0.75}, plain);
    Value("physics_fixture_set_awake", {id, 0}, plain);
    Value("physics_fixture_set_kinematic", {id}, plain);
    EXPECT_FLOAT_EQ(f->Definition().density, 2);
    EXPECT_FLOAT_EQ(f->Definition().restitution, 0.5f);
    EXPECT_FLOAT_EQ(f->Definition().friction, 0);
    EXPECT_EQ(f->groupIndex, -2);
    EXPECT_TRUE(f->Definition().isSensor);
    EXPECT_FLOAT_EQ(f->linearDamping, 0.25f);
    EXPECT_FLOAT_EQ(f->angularDamping, 0.75f);
    EXPECT_FALSE(f->awake);
    EXPECT_TRUE(f->kinematic);

    Value("physics_fixture_set_circle_shape", {id, 20}, plain);
    EXPECT_FLOAT_EQ(f->Shape()->m_radius, 2.0f);  // 20 px at 0.1 m a pixel
    // A circle takes no points: the polygon text.
    EXPECT_EQ(Call("physics_fixture_add_point", {id, 1, 1}, plain).error,
              "The fixture must be a polygon shape, convex, ordered clockwise and have no more than 8 points");
    // Choosing the polygon shape replaces the circle and opens the fixture to points, the call
    // that was refused just before.
    Value("physics_fixture_set_polygon_shape", {id}, plain);
    Value("physics_fixture_add_point", {id, 10, 20}, plain);
    // Has to hold before Point(0) is read. The point (10, 20) in pixels is stored in metres, 10 *
    // 0.1 = 1 and 20 * 0.1 = 2.
    ASSERT_EQ(f->PointCount(), 1);
    EXPECT_FLOAT_EQ(f->Point(0).x, 1.0f);
    EXPECT_FLOAT_EQ(f->Point(0).y, 2.0f);
    Value("physics_fixture_set_edge_shape", {id, 0, 0, 10, 0}, plain);
    EXPECT_EQ(f->Kind(), PhysicsShapeKind::Edge);
    Value("physics_fixture_set_chain_shape", {id, 1}, plain);
    EXPECT_TRUE(f->chainLoop);
    Value("physics_fixture_delete", {id}, plain);
    // From here on f points at a deleted fixture, so the check goes through the id and not through
    // f.
    EXPECT_EQ(PhysicsFixture_Find(static_cast<int32_t>(id)), nullptr);
    Value("physics_fixture_delete", {id}, plain);  // gone: nothing
}

TEST_F(BuiltinsPhysicsTest, BindingsMaterialsAndRemoval)
{
    CInstance* a = Body(50, 50);
    // Made without a fixture, so the physics object found on it later can have come only from
    // binding to the whole object.
    CInstance* b = Make(0, 80, 50);
    const double f = Value("physics_fixture_create", {}, a);
    Value("physics_fixture_set_circle_shape", {f, 4}, a);
    Value("physics_fixture_set_density", {f, 3}, a);
    // The object's instances: a second fixture on a, the first on b.
    EXPECT_EQ(Value("physics_fixture_bind_ext", {f, 0, 2, 0}, a), 0);
    // Index 0 on a is the box from Body, so the circle lands at 1. The bind's own result, 0, is
    // therefore not a's index.
    EXPECT_EQ(Instance_PhysicsObject(a)->fixtures.Find(1) != nullptr, true);
    EXPECT_NE(Instance_PhysicsObject(b), nullptr);
    EXPECT_FLOAT_EQ(Value("physics_get_density", {1}, a), 3);
    // No friction was set on f, so this is the default, the 0.2 that Box2D gives a fixture
    // definition.
    EXPECT_FLOAT_EQ(Value("physics_get_friction", {1}, a), 0.2f);
    // An index with no fixture reads 0 and raises nothing, unlike a caller without physics, which
    // is an error.
    EXPECT_EQ(Value("physics_get_restitution", {7}, a), 0);  // no such fixture
    EXPECT_EQ(Value("physics_set_friction", {1, 0.6}, a), 0);
    EXPECT_FLOAT_EQ(Value("physics_get_friction", {1}, a), 0.6f);
    Value("physics_set_restitution", {1, 0.3}, a);
    EXPECT_FLOAT_EQ(Value("physics_get_restitution", {1}, a), 0.3f);
    Value("physics_set_density", {1, 5}, a);
    EXPECT_FLOAT_EQ(Value("physics_get_density", {1}, a), 5);

    // The result has three meanings: 1 when a fixture was removed, 0 when the target was found but
    // has no fixture at that index, as on the second try, and -1 when no target was found.
    EXPECT_EQ(Value("physics_remove_fixture", {Id(a), 1}, a), 1);
    EXPECT_EQ(Value("physics_remove_fixture", {Id(a), 1}, a), 0);
    // No instances of the target: the preset.
    EXPECT_EQ(Value("physics_remove_fixture", {1, 0}, a), -1);
}

TEST_F(BuiltinsPhysicsTest, ForcesMoveTheCallersBody)
{
    CInstance* a = Body(50, 50);
    CPhysicsObject* p = Instance_PhysicsObject(a);
    // An impulse changes the velocity at once, so it can be checked without stepping the world.
    // The point is the body's own position in pixels.
    Value("physics_apply_impulse", {50, 50, 10, 0}, a);
    EXPECT_GT(p->libraryBody->GetLinearVelocity().x, 0);
    Value("physics_apply_local_impulse", {0, 0, 0, 10}, a);
    EXPECT_GT(p->libraryBody->GetLinearVelocity().y, 0);
    Value("physics_apply_angular_impulse", {1}, a);
    EXPECT_GT(p->libraryBody->GetAngularVelocity(), 0);
    // Forces and torque are only gathered until the next step, and this test runs none. What can
    // be seen now is that the calls raise nothing and the body is awake.
    Value("physics_apply_force", {50, 50, 5, 0}, a);
    Value("physics_apply_local_force", {0, 0, 5, 0}, a);
    Value("physics_apply_torque", {3}, a);
    EXPECT_TRUE(p->libraryBody->IsAwake());
    // Replaces the mass worked out from the box's density. The centre is given in pixels: 10 at
    // 0.1 metre a pixel is the 1.0 read from the body.
    Value("physics_mass_properties", {2, 10, 0, 1}, a);
    EXPECT_FLOAT_EQ(p->libraryBody->GetMass(), 2);
    EXPECT_FLOAT_EQ(p->libraryBody->GetLocalCenter().x, 1.0f);
}

TEST_F(BuiltinsPhysicsTest, OverlapTestsTheCallerAgainstTargets)
{
    CInstance* a = Body(50, 50);
    CInstance* far = Body(200, 200);
    // -1: the caller against itself, where it stands.
    EXPECT_EQ(Value("physics_test_overlap", {50, 50, 0, -1}, a), 1);
    // The caller is tested as if it stood at the given point, not where its body is. At (50, 50)
    // it misses the far box; at (200, 200) it touches it, though its own body was never moved
    // there.
    EXPECT_EQ(Value("physics_test_overlap", {50, 50, 0, Id(far)}, a), 0);
    EXPECT_EQ(Value("physics_test_overlap", {200, 200, 0, Id(far)}, a), 1);
}

TEST_F(BuiltinsPhysicsTest, JointsFindTheirInstancesAndWork)
{
    // Density 0 makes a static, a fixed anchor for the joints below; b and c are dynamic.
    CInstance* a = Body(50, 50, 0);
    CInstance* b = Body(90, 50);
    CInstance* c = Body(130, 50);
    const double id = Value("physics_joint_distance_create", {Id(a), Id(b), 50, 50, 90, 50, 0}, a);
    ASSERT_GT(id, 0);
    EXPECT_EQ(PhysicsJoint_Find(static_cast<int32_t>(id))->kind, PhysicsJointKind::Distance);
    // The anchors lie at x 50 and x 90, so the length starts at 40 pixels, held by Box2D as 4
    // metres.
    EXPECT_NEAR(Value("physics_joint_get_value", {id, kJointLength1}, a), 40, 1e-3);
    // Set in metres (unchanged), read in pixels.
    Value("physics_joint_set_value", {id, kJointLength1, 3}, a);
    // 3 metres divided by 0.1 metre a pixel gives 30. A script that writes back the length it has
    // just read would therefore change it.
    EXPECT_NEAR(Value("physics_joint_get_value", {id, kJointLength1}, a), 30, 1e-3);
    // -1 self, -2 other (none here: U), an object index: its first instance.
    const double rope = Value("physics_joint_rope_create", {-1, 0, 50, 50, 50, 50, 60, 0}, b);
    // The caller here is b, so -1 stands for b and object 0 for the first "thing". They have to be
    // two different bodies, because a joint from a body to itself trips a Box2D assertion.
    EXPECT_GT(rope, 0);
    EXPECT_EQ(Call("physics_joint_weld_create", {-1, -2, 0, 0, 0, 0, 0, 0}, a).error, "Unable to find instance: -2");
    // A gear joint is built from two joints that are revolute or prismatic, so r1 and r2 come
    // first and must exist before the gear call.
    const double r1 = Value("physics_joint_revolute_create", {Id(a), Id(b), 70, 50, -30, 30, 1, 10, 1, 1, 0}, a);
    const double r2 = Value("physics_joint_revolute_create", {Id(a), Id(c), 110, 50, 0, 0, 0, 0, 0, 0, 0}, a);
    ASSERT_GT(r1, 0);
    ASSERT_GT(r2, 0);
    EXPECT_NEAR(Value("physics_joint_get_value", {r1, kJointLowerAngle}, a), -30, 1e-3);
    Value("physics_joint_enable_motor", {r1, 0}, a);
    // The cast holds because r1 came from physics_joint_revolute_create; on a joint of another
    // kind it would be undefined behaviour.
    EXPECT_FALSE(static_cast<b2RevoluteJoint*>(PhysicsJoint_Find(static_cast<int32_t>(r1))->joint)->IsMotorEnabled());
    EXPECT_GT(Value("physics_joint_gear_create", {Id(b), Id(c), r1, r2, 1}, a), 0);
    EXPECT_GT(Value("physics_joint_prismatic_create", {Id(a), Id(c), 130, 50, 1, 0, -5, 5, 1, 10, 0, 0, 0}, a), 0);
    EXPECT_GT(Value("physics_joint_pulley_create", {Id(b), Id(c), 90, 0, 130, 0, 0, 0, 0, 0, 1, 0}, a), 0);
    EXPECT_GT(Value("physics_joint_wheel_create", {Id(a), Id(b), 90, 50, 0, 1, 0, 0, 0, 4, 0.7, 0}, a), 0);
    EXPECT_GT(Value("physics_joint_weld_create", {Id(a), Id(b), 70, 50, 0, 4, 0.5, 0}, a), 0);
    EXPECT_GT(Value("physics_joint_friction_create", {Id(a), Id(b), 70, 50, 1, 1, 0}, a), 0);
    const int32_t before = PhysicsJoint_Count();
    Value("physics_joint_delete", {id}, a);
    // The distance joint is the one deleted, as r1 and r2 are still in use by the gear joint. The
    // count falls by exactly one, and a second delete with the same id leaves it there.
    EXPECT_EQ(PhysicsJoint_Count(), before - 1);
    Value("physics_joint_delete", {id}, a);  // already gone: nothing
    EXPECT_EQ(PhysicsJoint_Count(), before - 1);
}

TEST_F(BuiltinsPhysicsTest, ParticlesThroughTheWorld)
{
    // Particles belong to the world, so a caller without physics is enough for the whole test.
    CInstance* plain = Make(1);
    EXPECT_EQ(Value("physics_particle_count", {}, plain), 0);
    // Particle indices start at 0, so 0 is a valid result and failure has to be told by -1.
    const double p = Value("physics_particle_create", {0, 50, 50, 0, 0, 0xFFFFFF, 1, 3}, plain);
    EXPECT_EQ(p, 0);
    EXPECT_EQ(Value("physics_particle_count", {}, plain), 1);
    Value("physics_particle_set_radius", {5}, plain);
    // The radius goes in as pixels, is stored in metres and is turned back, so the check allows
    // for float rounding.
    EXPECT_NEAR(Value("physics_particle_get_radius", {}, plain), 5, 1e-4);
    Value("physics_particle_set_density", {2}, plain);
    EXPECT_NEAR(Value("physics_particle_get_density", {}, plain), 2, 1e-6);
    Value("physics_particle_set_damping", {0.5}, plain);
    EXPECT_NEAR(Value("physics_particle_get_damping", {}, plain), 0.5, 1e-6);
    Value("physics_particle_set_gravity_scale", {0.25}, plain);
    EXPECT_NEAR(Value("physics_particle_get_gravity_scale", {}, plain), 0.25, 1e-6);
    Value("physics_particle_set_max_count", {100}, plain);
    EXPECT_EQ(Value("physics_particle_get_max_count", {}, plain), 100);

    // The data goes into the buffer; the result is -1 all the same.
    const int32_t buffer = CreateBuffer(64, 1, 1);
    ASSERT_GE(buffer, 0);
    EXPECT_EQ(Value("physics_particle_get_data", {double(buffer), kParticleDataPosition}, plain), -1);
    EXPECT_EQ(Value("physics_particle_get_data_particle", {0, double(buffer), kParticleDataPosition}, plain), -1);

    // A group is made in three stages: begin sets the place and the properties, one shape call
    // fills in the outline, and end creates the group and returns its id. As with particles, 0 is
    // a valid id.
    Value("physics_particle_group_begin", {0, 0, 100, 100, 0, 0, 0, 0, 0xFFFFFF, 1, 1, 0}, plain);
    Value("physics_particle_group_box", {10, 10, 0}, plain);
    const double g = Value("physics_particle_group_end", {}, plain);
    ASSERT_GE(g, 0);
    EXPECT_GT(Value("physics_particle_group_count", {g}, plain), 0);
    EXPECT_NEAR(Value("physics_particle_group_get_centre_x", {g}, plain), 100, 1);
    EXPECT_NEAR(Value("physics_particle_group_get_y", {g}, plain), 100, 1);
    EXPECT_GT(Value("physics_particle_group_get_mass", {g}, plain), 0);
    // Every group query: a box at rest at (100, 100).
    struct Query {
        const char* name;
        double expected, tolerance;
    };
    // The position is the group's own origin and comes back almost exactly. The centre is the
    // centre of mass, which depends on how the particles fill the box, so it gets a tolerance of a
    // whole pixel.
    const Query queries[] = {
        {"physics_particle_group_get_x", 100, 1e-3},       {"physics_particle_group_get_y", 100, 1e-3},
        {"physics_particle_group_get_centre_x", 100, 1},   {"physics_particle_group_get_centre_y", 100, 1},
        {"physics_particle_group_get_vel_x", 0, 1e-6},     {"physics_particle_group_get_vel_y", 0, 1e-6},
        {"physics_particle_group_get_ang_vel", 0, 1e-6},   {"physics_particle_group_get_angle", 0, 1e-6},
    };
    for (const Query& q : queries) EXPECT_NEAR(Value(q.name, {g}, plain), q.expected, q.tolerance) << q.name;
    EXPECT_GT(Value("physics_particle_group_get_inertia", {g}, plain), 0);
    // A second group joined into the first: one group with both counts.
    Value("physics_particle_group_begin", {0, 0, 140, 100, 0, 0, 0, 0, 0xFFFFFF, 1, 1, 0}, plain);
    Value("physics_particle_group_circle", {8, 0}, plain);
    const double g2 = Value("physics_particle_group_end", {}, plain);
    // Summed before the join, because afterwards the second group's count is gone and the total
    // could not be formed.
    const double total =
        Value("physics_particle_group_count", {g}, plain) + Value("physics_particle_group_count", {g2}, plain);
    Value("physics_particle_group_join", {g, g2}, plain);
    EXPECT_EQ(Value("physics_particle_group_count", {g}, plain), total);
    EXPECT_EQ(Value("physics_particle_group_count", {g2}, plain), 0);  // its slot is empty
    Value("physics_particle_set_flags", {0, 4}, plain);
    Value("physics_particle_set_category_flags", {3, 4}, plain);
    // A sprite that does not exist draws nothing and raises nothing.
    Value("physics_particle_draw", {0, 0, 999, 0}, plain);
    Value("physics_particle_draw_ext", {0, 0, 999, 0, 1, 1, 0, 0xFFFFFF, 1}, plain);
    Value("physics_particle_set_group_flags", {g, 1}, plain);
    EXPECT_EQ(Value("physics_particle_get_group_flags", {g}, plain), 1);
    EXPECT_EQ(Value("physics_particle_group_get_data", {g, double(buffer), kParticleDataFlags}, plain), -1);
    Value("physics_particle_group_delete", {g}, plain);
    // The flag set above read back as 1, so 0 here shows that the id no longer leads to the group.
    EXPECT_EQ(Value("physics_particle_get_group_flags", {g}, plain), 0);

    const int32_t list = DsList_Create();
    Value("physics_particle_delete_region_poly", {double(list)}, plain);  // empty: nothing
    Value("physics_particle_delete_region_circle", {50, 50, 5}, plain);
    Value("physics_particle_delete_region_box", {50, 50, 5, 5}, plain);
    Value("physics_particle_delete", {0}, plain);
    // The list and the buffer sit in global tables that TearDown does not empty, so they are freed
    // here.
    DsList_Destroy(list);
    FreeBuffer(buffer);
}

TEST_F(BuiltinsPhysicsTest, AssertionChecksRaiseOnlyInDebugMode)
{
    CInstance* plain = Make(1);
    // Two points are one short of the smallest polygon, which Box2D refuses by assertion. The
    // first four calls must pass without error; the failure belongs to the end call, so its whole
    // outcome is returned.
    auto twoPointGroup = [&] {
        Value("physics_particle_group_begin", {0, 0, 100, 100, 0, 0, 0, 0, 0xFFFFFF, 1, 1, 0}, plain);
        Value("physics_particle_group_polygon", {0}, plain);
        Value("physics_particle_group_add_point", {0, 0, 0}, plain);
        Value("physics_particle_group_add_point", {10, 0, 0}, plain);
        return Call("physics_particle_group_end", {}, plain);
    };
    // Outside debug mode the call is skipped.
    Outcome o = twoPointGroup();
    // Without the handler a failed check doesn't reach the script: no error is raised and the
    // result is the preset, -1.
    EXPECT_EQ(o.error, "");
    EXPECT_EQ(o.value, -1);
    Physics_InstallAssertHandler();
    o = twoPointGroup();
    // The message is the text of the failed condition, and the space at its end is part of it.
    EXPECT_EQ(o.error, "3 <= count && count <= b2_maxPolygonVertices ");

    // A joint from a body to itself.
    CInstance* a = Body(50, 50);
    // Both ids are -1, so both resolve to the caller and the joint would tie the body to itself.
    EXPECT_EQ(Call("physics_joint_distance_create", {-1, -1, 0, 0, 0, 0, 0}, a).error, "def->bodyA != def->bodyB ");
    // Taking the handler away brings back the quiet refusal, which shows that the mode can be
    // switched between calls.
    Physics_RemoveAssertHandler();
    o = Call("physics_joint_distance_create", {-1, -1, 0, 0, 0, 0, 0}, a);
    EXPECT_EQ(o.error, "");
    EXPECT_EQ(o.value, -1);
}

}  // namespace
}  // namespace physicstest
