// Collision categories from the game's collision pairs, the contact records
// of a frame and the collision events they give, and the contact queries of
// those events.
#include <cmath>

#include "support/raised_message.h"
#include "vm/builtin_variables.h"
#include "support/recording_console.h"
#include "physics_fixture.h"

namespace {

using physicstest::kCollision;
using physicstest::PhysicsTest;

// Events of the frame, by instance.
size_t EventsOf(const CInstance* self)
{
    // g_fired gathers events until a test clears it, so the count covers all frames since the last
    // clear.
    size_t n = 0;
    for (const frametest::Fired& f : frametest::g_fired) n += f.self == self && f.type == kCollision ? 1 : 0;
    return n;
}

// Bodies are made after their object definitions, and RefreshFilters() follows once both exist.
// Tests then run frames and look at the fired events, or hook g_onEvent to query the contact while
// it is current.
class ContactTest : public PhysicsTest {
protected:
    // A 16 x 16 box just above a wide static ground (top at y 50).
    void BoxOnGround()
    {
        BoxAndGround();
        // The box's lower edge is at 42 + 8 = 50 and the ground's top at 60 - 10 = 50, so they
        // touch from the start.
        box = Box(0, b2_dynamicBody, 50, 42, 8, 8);
        ground = Box(1, b2_staticBody, 50, 60, 40, 10);
        RefreshFilters();
    }
    CInstance* box = nullptr;
    CInstance* ground = nullptr;
};

TEST_F(ContactTest, AnEventOnOneSideGivesBothObjectsEachOthersBits)
{
    BoxOnGround();
    const PhysicsCollisionCategory& a = World().Category(0);
    const PhysicsCollisionCategory& b = World().Category(1);
    EXPECT_EQ(a.objectIndex, 0);
    EXPECT_EQ(b.objectIndex, 1);
    EXPECT_EQ(a.categoryBits, 1u);
    EXPECT_EQ(b.categoryBits, 2u);
    // Slot 0 owns bit 1 and slot 1 owns bit 2. The library lets two fixtures collide only if each
    // mask holds the other's category, so one handler has to fill in both masks.
    EXPECT_EQ(a.maskBits, 2u);
    EXPECT_EQ(b.maskBits, 1u);
    Frames(30);
    // The box rests on the ground; only its own event has a handler.
    EXPECT_NEAR(box->i_y, 42.0f, 0.2f);
    EXPECT_GT(EventsOf(box), 0u);
    EXPECT_EQ(EventsOf(ground), 0u);
}

TEST_F(ContactTest, BothEventsRunForEachRecordFirstAsThenBs)
{
    CObjectDef* a = Def(0, "a");
    CObjectDef* b = Def(1, "b");
    // The event's subtype is the index of the other object, so a listens for 1 and b for 0.
    On(a, kCollision, 1);
    On(b, kCollision, 0);
    box = Box(0, b2_dynamicBody, 50, 42, 8, 8);
    ground = Box(1, b2_staticBody, 50, 60, 40, 10);
    RefreshFilters();
    // These frames let the contact settle, so the single frame after the clear holds one record
    // and its two events.
    Frames(3);
    frametest::g_fired.clear();
    Frames(1);
    ASSERT_EQ(frametest::g_fired.size(), 2u);
    const b2Fixture* first = BodyOf(box)->GetFixtureList();
    // Which fixture the library takes as A is its own choice, so the expected order is read from
    // the contact and not assumed.
    const bool boxIsA = BodyOf(box)->GetContactList()->contact->GetFixtureA() == first;
    EXPECT_EQ(frametest::g_fired[0].self, boxIsA ? box : ground);
    EXPECT_EQ(frametest::g_fired[1].self, boxIsA ? ground : box);
    EXPECT_EQ(frametest::g_fired[0].subtype, boxIsA ? 1 : 0);
}

TEST_F(ContactTest, AnObjectWithoutPairsTouchesNothing)
{
    Def(0, "loner");
    Def(1, "ground");
    CInstance* loner = Box(0, b2_dynamicBody, 50, 41, 8, 8);
    Box(1, b2_staticBody, 50, 60, 40, 10);
    EXPECT_EQ(World().AssignCollisionCategory(0), -1);
    // With zero masks and no group neither side accepts the other, so the library never makes a
    // contact.
    filters_[0] = PhysicsFixtureFilter{0, 0, 0};
    filters_[1] = PhysicsFixtureFilter{0, 0, 0};
    RefreshFilters();
    Frames(60);
    // The ground ends at y 70 and the box reaches 8 pixels up, so past 78 it has fallen clean
    // through.
    EXPECT_GT(loner->i_y, 80.0f);
}

TEST_F(ContactTest, AChildSharesTheSlotOfAParentWithAsManyPairs)
{
    CObjectDef* parent = Def(0, "parent");
    CObjectDef* child = Def(1, "child");
    Def(2, "wall");
    child->parentIndex = 0;
    child->parent = parent;
    On(parent, kCollision, 2);
    On(child, kCollision, 2);
    // The child is asked for first, yet the slot is recorded under the parent, and asking for the
    // parent afterwards gives the same slot.
    const int32_t shared = World().AssignCollisionCategory(1);
    EXPECT_EQ(World().Category(shared).objectIndex, 0);
    EXPECT_EQ(World().AssignCollisionCategory(0), shared);
    const int32_t wall = World().AssignCollisionCategory(2);
    EXPECT_NE(wall, shared);
    EXPECT_EQ(World().Category(shared).maskBits, World().Category(wall).categoryBits);
    EXPECT_EQ(World().Category(wall).maskBits, World().Category(shared).categoryBits);
}

TEST_F(ContactTest, ASensorGivesEventsOnceAndRestingBoxesEveryFrameWhileAwake)
{
    BoxAndGround();
    box = Box(0, b2_dynamicBody, 50, 20, 4, 4);
    ground = Box(1, b2_staticBody, 50, 60, 40, 10, true);
    RefreshFilters();
    Frames(60);
    // The library reports a sensor when the overlap begins but never solves it, so the frames
    // spent passing through add no further events.
    EXPECT_EQ(EventsOf(box), 1u);
    EXPECT_GT(box->i_y, 60.0f);  // a sensor holds nothing up

    // The sensor pair is removed before the pointers are reused, or it would stay in the world
    // beside the new bodies.
    World().DestroyPhysicsObject(box);
    World().DestroyPhysicsObject(ground);
    box = Box(0, b2_dynamicBody, 50, 42, 8, 8);
    ground = Box(1, b2_staticBody, 50, 60, 40, 10);
    RefreshFilters();
    Frames(5);
    for (int32_t frame = 0; frame < 10; ++frame) {
        frametest::g_fired.clear();
        Frames(1);
        EXPECT_EQ(EventsOf(box), 1u) << frame;
    }
    // The library puts a body to sleep after half a second at rest, and a sleeping pair is no
    // longer reported, so its events stop.
    Frames(120);  // at rest long enough for the body to sleep
    ASSERT_FALSE(BodyOf(box)->IsAwake());
    frametest::g_fired.clear();
    Frames(1);
    EXPECT_EQ(EventsOf(box), 0u);
}

TEST_F(ContactTest, EveryStepOfAFrameAddsAManifoldToOneRecord)
{
    BoxOnGround();
    // 240 updates a second over 60 frames is 4 steps a frame, and each step reports the touching
    // pair once.
    World().SetUpdateRate(240);
    int32_t manifolds = 0;
    // The count is read inside the event because CurrentContact() is null once dispatching is
    // over.
    frametest::g_onEvent = [&](CInstance*) { manifolds = World().CurrentContact()->manifoldCount; };
    Frames(5);
    frametest::g_fired.clear();
    Frames(1);
    EXPECT_EQ(EventsOf(box), 1u);
    EXPECT_EQ(manifolds, 4);
}

TEST_F(ContactTest, PastEightManifoldsThePairWarnsAndKeepsEight)
{
    BoxOnGround();
    Frames(3);
    testsupport::RecordingConsole warnings;
    testsupport::ConsoleCapture capture{DebugConsole, warnings};
    // 600 / 60 is 10 steps in the frame: eight manifolds are kept and the ninth and tenth each
    // give one warning.
    World().SetUpdateRate(600);
    int32_t manifolds = 0;
    frametest::g_onEvent = [&](CInstance*) { manifolds = World().CurrentContact()->manifoldCount; };
    frametest::g_fired.clear();
    Frames(1);
    EXPECT_EQ(manifolds, 8);
    EXPECT_EQ(EventsOf(box), 1u);
    EXPECT_EQ(warnings.All(), "WARNING: Too many manifolds in collision\nWARNING: Too many manifolds in collision\n");
}

struct PointsCase {
    int32_t updateSpeed;
    int32_t points;
};

TEST_F(ContactTest, ABoxRestingFlatHasTwoPointsPerStep)
{
    // A rate of 60 gives one step a frame and 120 gives two, each with the two corners the box
    // rests on.
    for (const PointsCase c : {PointsCase{60, 2}, PointsCase{120, 4}}) {
        SCOPED_TRACE(c.updateSpeed);
        if (box != nullptr) World().DestroyPhysicsObject(box);
        if (ground != nullptr) World().DestroyPhysicsObject(ground);
        // The old handler holds references to locals of the previous round, which are gone by now,
        // so it must be cleared before frames run again.
        frametest::g_onEvent = nullptr;
        // BoxOnGround() defines the objects anew, so the table is emptied first.
        ObjectTable_Reset();
        BoxOnGround();
        World().SetUpdateRate(c.updateSpeed);
        Frames(20);
        // Starting at -1 tells a handler that never ran apart from one that found no points.
        int32_t count = -1;
        float xs[3] = {}, ys[3] = {}, nx = 0, ny = 0;
        bool found[3] = {};
        frametest::g_onEvent = [&](CInstance* self) {
            count = World().GetCollisionPointCount(self);
            for (int32_t i = 0; i < 3; ++i) found[i] = World().GetCollisionPoint(self, i, &xs[i], &ys[i]);
            World().GetCollisionNormal(self, 1, &nx, &ny);
        };
        Frames(1);
        EXPECT_EQ(count, c.points);
        for (int32_t i = 0; i < 2; ++i) {
            EXPECT_TRUE(found[i]);
            EXPECT_NEAR(ys[i], 50.0f, 0.2f);
            // The box spans x 42 to 58, so both corners lie 8 pixels from its centre at 50.
            EXPECT_NEAR(std::fabs(xs[i] - 50.0f), 8.0f, 0.3f);  // the polygons' skins
        }
        // Index 2 is the first point of the second step's manifold and exists only when there were
        // two steps.
        EXPECT_EQ(found[2], c.points > 2);
        EXPECT_NEAR(std::hypot(nx, ny), 1.0f, 1e-5f);
        // The sign of the normal depends on which fixture the library took as A, so only its size
        // is checked.
        EXPECT_NEAR(std::fabs(ny), 1.0f, 1e-5f);
    }
}

TEST_F(ContactTest, OutsideAnEventNothingIsCurrent)
{
    BoxOnGround();
    Frames(10);
    float x = 0, y = 0;
    EXPECT_EQ(World().CurrentContact(), nullptr);
    EXPECT_EQ(World().GetCollisionPointCount(box), 0);
    EXPECT_FALSE(World().GetCollisionPoint(box, 0, &x, &y));
    EXPECT_FALSE(World().GetCollisionNormal(box, 0, &x, &y));
}

TEST_F(ContactTest, AnInstanceNotInTheRecordFindsNothingInIt)
{
    BoxOnGround();
    // It belongs to the ground's object but has no fixture, so the record has to be matched by
    // instance and not by object.
    CInstance* stranger = Make(1, 0, 0);
    int32_t seen = -1;
    frametest::g_onEvent = [&](CInstance*) { seen = World().GetCollisionPointCount(stranger); };
    Frames(5);
    EXPECT_EQ(seen, 0);
}

TEST_F(ContactTest, AThirtyThirdObjectWithPairsRaisesTheCategoryError)
{
    char names[33][8];
    for (int32_t i = 0; i < 33; ++i) {
        std::snprintf(names[i], sizeof names[i], "o%d", i);
        Def(i, names[i]);
    }
    // Each object is paired with itself, so its mask ends up holding just its own bit: object 5
    // gets 1 << 5.
    for (int32_t i = 0; i < 33; ++i) On(ObjectTable_Lookup(i), kCollision, i);
    for (int32_t i = 0; i < 32; ++i) EXPECT_EQ(World().AssignCollisionCategory(i), i);
    EXPECT_EQ(World().Category(5).maskBits, 1u << 5);
    // The 32 slots match the 32 bits of a category, so the object with index 32 finds no bit left.
    EXPECT_EQ(testsupport::RaisedMessage([&] { World().AssignCollisionCategory(32); }),
              "Unable to assign a collision category for object o32.\nConsider using parenting to reduce collision "
              "overheads where possible.");
}

TEST_F(ContactTest, ForgettingAFixtureInAnEventSkipsItsRecordsAndFreesSafely)
{
    BoxAndGround();
    CInstance* left = Box(0, b2_dynamicBody, 20, 42, 8, 8);
    CInstance* right = Box(0, b2_dynamicBody, 80, 42, 8, 8);
    ground = Box(1, b2_staticBody, 50, 60, 40, 10);
    RefreshFilters();
    Frames(5);
    bool done = false;
    frametest::g_onEvent = [&](CInstance* self) {
        // Only the first event destroys anything. The other box's record is still waiting in the
        // same dispatch and must be skipped, which leaves one event in all.
        if (done) return;
        done = true;
        CInstance* other = self == left ? right : left;
        World().DestroyPhysicsObject(other);  // forgets its fixtures first
    };
    frametest::g_fired.clear();
    Frames(1);
    EXPECT_EQ(EventsOf(left) + EventsOf(right), 1u);
}

TEST_F(ContactTest, RecordsGrowByTenAndMergeRepeatedReportsOfAPair)
{
    BoxAndGround();
    ground = Box(1, b2_staticBody, 200, 60, 400, 10);
    // The centres are 20 pixels apart and the boxes 16 wide, so they touch the ground but not each
    // other: 15 pairs, more than one growth of ten.
    for (int32_t i = 0; i < 15; ++i) Box(0, b2_dynamicBody, 20.0f + 20.0f * i, 42, 8, 8);
    RefreshFilters();
    Frames(5);
    // Stepping the library directly leaves the records in place, where a frame would dispatch and
    // empty them. Two steps add two manifolds to each pair's record.
    World().World()->Step(1.0f / 60, 10, 10);
    World().World()->Step(1.0f / 60, 10, 10);
    ASSERT_EQ(World().RecordedContactCount(), 15);
    for (int32_t i = 0; i < 15; ++i) EXPECT_EQ(World().RecordedContact(i)->manifoldCount, 2);
    frametest::g_fired.clear();
    World().DispatchContacts();
    EXPECT_EQ(World().RecordedContactCount(), 0);
    EXPECT_EQ(frametest::g_fired.size(), 15u);
}

struct FilterCase {
    PhysicsFixtureFilter a, b;
    bool collide;
};

TEST(PhysicsFilter, AppliesTheLibrarysRuleToThirtyTwoBits)
{
    const FilterCase cases[] = {
        {{1u << 31, 1u << 30, 0}, {1u << 30, 1u << 31, 0}, true},   // high bits count
        {{1u << 31, 1u << 30, 0}, {1u << 30, 1u << 29, 0}, false},  // one side refuses
        {{1, 0, 3}, {1, 0, 3}, true},                               // shared positive group wins
        {{1, 1, -3}, {1, 1, -3}, false},                            // shared negative group never
        {{1, 1, -3}, {1, 1, -4}, true},                             // different groups: the bits
        {{0, 0, 0}, {0, 0, 0}, false},
    };
    for (const FilterCase& c : cases) {
        EXPECT_EQ(PhysicsFilter_ShouldCollide(c.a, c.b), c.collide);
        // The rule must not depend on which fixture comes first, so each case is tried both ways
        // round.
        EXPECT_EQ(PhysicsFilter_ShouldCollide(c.b, c.a), c.collide);
    }
}

}  // namespace

namespace {

// The built-in function has a fixed signature with no room for test data, so the values go to a
// global that the test clears itself.
std::vector<double> g_noted;

void Note(RValue& result, CInstance*, CInstance*, int32_t, RValue* args)
{
    g_noted.push_back(args[0].real);
    result.kind = VALUE_UNDEFINED;
}

// Event code reads the contact through the built-in variable.
TEST_F(ContactTest, EventCodeReadsTheContactPointsOfItsRecord)
{
    g_noted.clear();
    BuiltinVar_Init();
    // Frees the variables on every way out, including the early return of a failed ASSERT.
    struct FreeVars {
        ~FreeVars() { BuiltinVar_Free(); }
    } freeVars;
    RegisterBuiltinFunction("note", Note, -1, 0);
    const std::string points = std::to_string(BuiltinVar_Find("phy_collision_points"));
    // Pushes the variable by its number, passes it to note as the one argument, and pops the
    // unused result so the stack is level at exit.
    CCode* code = h.Code("push.v self.#" + points + "\ncall.i note, 1\npopz.v\nexit.i\n");
    CObjectDef* a = Def(0, "box");
    Def(1, "ground");
    CObjectEvent* e = ObjectTable_NewEvent(code, a->index);
    a->events.Insert(MakeObjectEventKey(kCollision, 1), e);
    records_.push_back(e);
    // The event was inserted into the definition by hand, so the event lists are built again
    // before any frame runs.
    Object_BuildEventLists();
    box = Box(0, b2_dynamicBody, 50, 42, 8, 8);
    ground = Box(1, b2_staticBody, 50, 60, 40, 10);
    RefreshFilters();
    Frames(10);
    ASSERT_FALSE(g_noted.empty());
    EXPECT_EQ(g_noted.back(), 2.0);
    g_noted.clear();
    World().SetUpdateRate(120);
    Frames(1);
    // Two steps of two points give 4, and the single entry shows that the event ran once for the
    // whole frame.
    EXPECT_EQ(g_noted, std::vector<double>{4.0});
}

}  // namespace
