// Event dispatch: inheritance and the event object, collision events through
// parents, the nesting limit, the pending-room-change filter, the event
// built-ins and the display names of events.
#include <gtest/gtest.h>

#include "game/builtins_event.h"
#include "game/event_names.h"
#include "game_objects_support.h"
#include "support/vm_harness.h"
#include "support/raised_message.h"

namespace {

struct Seen {
    CInstance* self;
    CInstance* other;
    int32_t object, type, subtype;
};
std::vector<Seen> g_seen;
int32_t g_recurseObject = 0;

void DispatchProbe(RValue& result, CInstance* self, CInstance* other, int32_t, RValue*)
{
    g_seen.push_back({self, other, CurrentEventObject, CurrentEventType, CurrentEventSubtype});
    result.kind = VALUE_UNDEFINED;
}

// Performs its own event again: the recursion the nesting limit stops.
void Recurse(RValue& result, CInstance* self, CInstance* other, int32_t argc, RValue* args)
{
    DispatchProbe(result, self, other, argc, args);
    PerformEvent(self, other, g_recurseObject, CurrentEventType, CurrentEventSubtype);
}

// Leaves its event through an exception, as a runtime error does.
void Fail(RValue&, CInstance*, CInstance*, int32_t, RValue*)
{
    throw QvZSLException(RValue{{0.0}, 0, VALUE_UNDEFINED});
}

class EventDispatchTest : public GameObjectsTest {
protected:
    void SetUp() override
    {
        GameObjectsTest::SetUp();
        g_seen.clear();
        RegisterBuiltinFunction("probe", DispatchProbe, -1, 0);
        RegisterBuiltinFunction("recurse", Recurse, -1, 0);
        RegisterBuiltinFunction("fail", Fail, 0, 0);
        probe_ = h.Code("call.i probe, 0\npopz.v\nexit.i\n");
        recurse_ = h.Code("call.i recurse, 0\npopz.v\nexit.i\n");
        fail_ = h.Code("call.i fail, 0\npopz.v\nexit.i\n");
    }
    void TearDown() override
    {
        GameObjectsTest::TearDown();
        ClearBuiltinFunctions();
    }
    vmtest::Harness h;
    CCode* probe_ = nullptr;
    CCode* recurse_ = nullptr;
    CCode* fail_ = nullptr;
};

TEST_F(EventDispatchTest, InheritedEventReportsTheDefiningAncestorAndRestoresState)
{
    Event(Def(0, "parent"), 3, 0, probe_);
    Def(1, "child", 0);
    Object_LinkParents();
    CInstance* i = Make(1, 100001);
    CurrentEventType = 8;
    CurrentEventSubtype = 64;
    CurrentEventObject = 5;
    PerformEvent(i, i, 1, 3, 0);
    ASSERT_EQ(g_seen.size(), 1u);
    EXPECT_EQ(g_seen[0].object, 0);
    EXPECT_EQ(g_seen[0].type, 3);
    EXPECT_EQ(g_seen[0].self, i);
    EXPECT_EQ(CurrentEventType, 8);
    EXPECT_EQ(CurrentEventSubtype, 64);
    EXPECT_EQ(CurrentEventObject, 5);
    EXPECT_EQ(EventNestingDepth, 0);
}

// The dispatch tries first where it found the last record of an object: a
// new parent, no parent, and a map grown past its room (every entry moved)
// each change what the same instance's step event runs.
TEST_F(EventDispatchTest, AStepEventFollowsParentChangesAndAGrownEventMap)
{
    Event(Def(0, "first"), 3, 0, probe_);
    Event(Def(1, "second"), 3, 0, probe_);
    CObjectDef* child = Def(2, "child", 0);
    Def(3, "other", 0);
    Object_LinkParents();
    Object_InheritEvents(child);
    Object_InheritEvents(ObjectTable_Lookup(3));
    CInstance* i = Make(2, 100001);
    CInstance* o = Make(3, 100002);
    const auto ranFor = [&](CInstance* self) {
        g_seen.clear();
        PerformEvent(self, self, self->i_objindex, 3, 0);
        return g_seen.size() == 1 ? g_seen[0].object : -1;
    };
    EXPECT_EQ(ranFor(i), 0);
    EXPECT_EQ(ranFor(i), 0);
    EXPECT_EQ(ranFor(o), 0);
    ASSERT_EQ(Object_SetParent(2, 1), ObjectParentChange::Changed);
    EXPECT_EQ(ranFor(i), 1);
    EXPECT_EQ(ranFor(o), 0);
    ASSERT_EQ(Object_SetParent(2, -1), ObjectParentChange::Changed);
    EXPECT_EQ(ranFor(i), -1);
    ASSERT_EQ(Object_SetParent(2, 0), ObjectParentChange::Changed);
    EXPECT_EQ(ranFor(i), 0);
    for (int32_t alarm = 0; alarm < 12; ++alarm) Event(child, 2, alarm, probe_);
    EXPECT_EQ(ranFor(i), 0);
    child->events.Remove(MakeObjectEventKey(3, 0));
    EXPECT_EQ(ranFor(i), -1);
    Event(child, 3, 0, probe_);  // its own step now, in the grown map
    EXPECT_EQ(ranFor(i), 2);
    EXPECT_EQ(ranFor(o), 0);
}

TEST_F(EventDispatchTest, CollisionEventOnAParentObjectFiresForItsChildren)
{
    Event(Def(0, "hero"), 4, 1, probe_);
    Def(1, "enemy");
    Def(2, "bat", 1);
    Object_LinkParents();
    CInstance* hero = Make(0, 100001);
    CInstance* bat = Make(2, 100002);
    PerformEvent(hero, bat, 0, 4, 2);
    ASSERT_EQ(g_seen.size(), 1u);
    EXPECT_EQ(g_seen[0].other, bat);
    EXPECT_EQ(g_seen[0].subtype, 2);
}

TEST_F(EventDispatchTest, ThirtyTwoNestedLevelsRunAndTheThirtyThirdRaises)
{
    Event(Def(0, "loop"), 7, 10, recurse_);
    g_recurseObject = 0;
    CInstance* i = Make(0, 100001);
    const std::string message = testsupport::RaisedMessage([&] { PerformEvent(i, i, 0, 7, 10); });
    EXPECT_EQ(g_seen.size(), 32u);
    EXPECT_NE(message.find("PerformEvent recursion depth failure - check for infinite loops, check objects for parenting"),
              std::string::npos)
        << message;
}

// A caller that catches what leaves an event (a script try around
// event_perform_object) goes on: forty such catches must not use up the
// nesting limit, and the current event is the caller's again.
TEST_F(EventDispatchTest, AnExceptionLeavingAnEventRestoresTheDepthAndTheCurrentEvent)
{
    Event(Def(0, "thrower"), 7, 10, fail_);
    Event(Def(1, "probe"), 7, 11, probe_);
    CInstance* i = Make(0, 100001);
    CurrentEventType = 3;
    CurrentEventSubtype = 2;
    CurrentEventObject = 1;
    for (int k = 0; k < 40; ++k) {
        EXPECT_THROW(PerformEvent(i, i, 0, 7, 10), QvZSLException) << "catch " << k;
        EXPECT_EQ(EventNestingDepth, 0) << "catch " << k;
    }
    EXPECT_EQ(CurrentEventType, 3);
    EXPECT_EQ(CurrentEventSubtype, 2);
    EXPECT_EQ(CurrentEventObject, 1);
    EXPECT_NO_THROW(PerformEvent(i, i, 1, 7, 11));
    EXPECT_EQ(g_seen.size(), 1u);
}

TEST_F(EventDispatchTest, PendingRoomChangeFiltersByPersistenceAndType)
{
    CObjectDef* d = Def(0, "a");
    for (int32_t type : {0, 3, 8, 12, 14}) Event(d, type, 0, probe_);
    CInstance* plain = Make(0, 100001);
    CInstance* kept = Make(0, 100002);
    kept->flags |= kInstPersistent;
    RoomChangeRequest = 3;
    struct Case {
        CInstance* self;
        int32_t type;
        bool runs;
    };
    for (const Case c : {Case{plain, 0, false}, Case{plain, 12, true}, Case{plain, 3, false}, Case{kept, 0, true},
                         Case{kept, 14, true}, Case{kept, 3, false}, Case{kept, 8, false}}) {
        g_seen.clear();
        PerformEvent(c.self, c.self, 0, c.type, 0);
        EXPECT_EQ(g_seen.size(), c.runs ? 1u : 0u) << "type " << c.type;
    }
    g_seen.clear();
    PerformEventAll(0, 0);
    EXPECT_TRUE(g_seen.empty());
    RoomChangeRequest = kRoomChangeNone;
    PerformEventAll(0, 0);
    EXPECT_EQ(g_seen.size(), 2u);
    g_seen.clear();
    g_RunState.currentRoom = nullptr;
    PerformEvent(plain, plain, 0, 0, 0);
    EXPECT_TRUE(g_seen.empty());
}

TEST_F(EventDispatchTest, EventBuiltinsRunTheirEvents)
{
    CObjectDef* parent = Def(0, "parent");
    Event(parent, 7, 13, probe_);
    Event(parent, 3, 0, probe_);
    Def(1, "child", 0);
    Def(2, "loner");
    Object_LinkParents();
    CInstance* i = Make(1, 100001);
    RValue result{};
    RValue args[3] = {vmtest::Real(3), vmtest::Real(0), vmtest::Real(0)};
    F_EventUser(result, i, i, 1, args);  // user event 3 is other-event 13
    ASSERT_EQ(g_seen.size(), 1u);
    EXPECT_EQ(g_seen[0].type, 7);
    EXPECT_EQ(g_seen[0].subtype, 13);

    CurrentEventObject = 1;
    CurrentEventType = 3;
    CurrentEventSubtype = 0;
    F_EventInherited(result, i, i, 0, nullptr);
    ASSERT_EQ(g_seen.size(), 2u);
    EXPECT_EQ(g_seen[1].object, 0);

    CurrentEventObject = 2;  // no parent: nothing
    F_EventInherited(result, i, i, 0, nullptr);
    EXPECT_EQ(g_seen.size(), 2u);

    RValue objectArgs[3] = {vmtest::Real(0), vmtest::Real(3), vmtest::Real(0)};
    F_EventPerformObject(result, i, i, 3, objectArgs);
    EXPECT_EQ(g_seen.size(), 3u);
    RValue performArgs[2] = {vmtest::Real(3), vmtest::Real(0)};
    F_EventPerform(result, i, i, 2, performArgs);
    EXPECT_EQ(g_seen.size(), 4u);
    F_EventPerform(result, nullptr, nullptr, 2, performArgs);
    EXPECT_EQ(g_seen.size(), 4u);
}

// The event built-ins check their argument count before reading any.
TEST_F(EventDispatchTest, EventBuiltinsCalledWithTooFewArgumentsRaise)
{
    Event(Def(0, "obj"), 7, 10, probe_);
    CInstance* i = Make(0, 100001);
    struct Case {
        const char* name;
        BuiltinFunctionHandler handler;
        int32_t needed;
    };
    for (const Case& c : {Case{"event_perform", F_EventPerform, 2}, Case{"event_perform_async", F_EventPerformAsync, 2},
                          Case{"event_user", F_EventUser, 1}, Case{"event_perform_object", F_EventPerformObject, 3}}) {
        RunningBuiltinName = c.name;
        RValue result{};
        RValue one = vmtest::Real(0);
        const std::string message =
            testsupport::RaisedMessage([&] { c.handler(result, i, i, c.needed - 1, &one); });
        EXPECT_NE(message.find(std::string(c.name) + " :: takes " + std::to_string(c.needed) + " arguments"),
                  std::string::npos)
            << c.name << ": " << message;
    }
    RunningBuiltinName = nullptr;
    EXPECT_TRUE(g_seen.empty());
}

TEST_F(EventDispatchTest, EventNamesAreExact)
{
    Def(3, "obj_wall");
    struct Case {
        int32_t type, subtype;
        const char* name;
    };
    const Case cases[] = {
        {0, 0, "Create Event"},
        {1, 0, "Destroy Event"},
        {2, 4, "Alarm Event for alarm 4"},
        {3, 1, " Step Event1"},
        {4, 3, " Step Eventobj_wall"},
        {5, 65, "Keyboard Event for A-key Key"},
        {9, 112, "Key Press Event for F1 Key"},
        {10, 100, "Key Release Event for Keypad-4 Key"},
        {5, 37, "Keyboard Event for <Left> Key"},
        {5, 200, "Keyboard Event for <unknown> Key"},
        {6, 10, "Mouse Event for Mouse Enter"},
        {6, 12, "Mouse Event for <unknown>"},
        {7, 13, "Other Event: User Defined 3"},
        {7, 62, "Async Event: HTTP"},
        {7, 64, "Async Event: <unknown>"},
        {8, 0, "Draw Event"},
        {14, 0, "PreCreate Event"},
        {11, 0, "<Unknown Event>"},
        {12, 0, "<Unknown Event>"},
        {13, 0, "<Unknown Event>"},
        {99, 0, "<Unknown Event>"},
    };
    for (const Case& c : cases) EXPECT_STREQ(Event_GetName(c.type, c.subtype), c.name) << c.type << "," << c.subtype;
}

}  // namespace
