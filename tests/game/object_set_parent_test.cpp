// Parent changes of an object table built in memory: refusals change
// nothing, a change moves children, inherited events, collision expansions,
// descendant instance lists and the per-event object lists.
#include "game_objects_support.h"

#include "game/builtins_object.h"
#include "support/builtin_call_support.h"
#include "support/raised_message.h"
#include "support/recording_console.h"
#include "support/value_builders.h"

namespace {

class ObjectSetParentTest : public GameObjectsTest {
protected:
    static int32_t ListCount(int32_t type, int32_t subtype)
    {
        int32_t n = 0;
        EventObjectList_Items(type, subtype, &n);
        return n;
    }
    static bool InDescendants(const CObjectDef* d, const CInstance* i)
    {
        for (const ObjectInstanceNode* n = d->descendantInstances.first; n; n = n->next)
            if (n->element == i) return true;
        return false;
    }
};

TEST_F(ObjectSetParentTest, BranchMovesUnderANewParentWithItsInstances)
{
    // 0 a (step, create), 1 b (own step 1), 2 c child of b, 3 old parent of b.
    CObjectDef* a = Def(0, "a");
    Event(a, 3, 0);
    CObjectEvent* create = Event(a, 0, 0);
    CObjectDef* b = Def(1, "b", 3);
    Event(b, 3, 1);
    CObjectDef* c = Def(2, "c", 1);
    CObjectDef* old = Def(3, "old");
    Event(old, 8, 0);
    Object_LinkParents();
    Object_BuildEventLists();
    CInstance* ib = Make(1, 100001);
    CInstance* ic = Make(2, 100002);
    ASSERT_EQ(old->descendantInstances.count, 2);
    ASSERT_TRUE(c->HasEvent(8, 0));
    EXPECT_TRUE(c->hasDrawEvent);  // inherited; the room draw reads this flag

    EXPECT_EQ(Object_SetParent(1, 0), ObjectParentChange::Changed);
    EXPECT_EQ(b->parent, a);
    EXPECT_EQ(b->parentIndex, 0);
    EXPECT_TRUE(a->children.Contains(1));
    EXPECT_FALSE(old->children.Contains(1));
    // The old chain's events are gone from the whole branch; the new chain's came in.
    for (const CObjectDef* d : {b, c}) {
        EXPECT_FALSE(d->HasEvent(8, 0)) << d->name;
        EXPECT_FALSE(d->hasDrawEvent) << d->name;
        EXPECT_EQ(d->FindEvent(0, 0), create) << d->name;
    }
    EXPECT_EQ(c->FindEvent(3, 1)->ownerIndex, 1);
    EXPECT_EQ(old->descendantInstances.count, 0);
    EXPECT_EQ(a->descendantInstances.count, 2);
    EXPECT_TRUE(InDescendants(a, ib) && InDescendants(a, ic));
    EXPECT_EQ(b->descendantInstances.count, 2);  // its own branch is unchanged
    EXPECT_EQ(ListCount(0, 0), 3);               // a, b, c
    EXPECT_EQ(ListCount(8, 0), 1);               // old only
}

TEST_F(ObjectSetParentTest, RefusalsChangeNothing)
{
    CObjectDef* top = Def(0, "top");
    Event(top, 3, 0);
    CObjectDef* mid = Def(1, "mid", 0);
    Def(2, "leaf", 1);
    Object_LinkParents();
    CInstance* leaf = Make(2, 100001);
    struct Case {
        int32_t object, parent;
        ObjectParentChange expected;
    } cases[] = {
        {0, 2, ObjectParentChange::Cycle},          // its own grandchild
        {0, 1, ObjectParentChange::Cycle},          // its own child
        {1, 40, ObjectParentChange::MissingParent},  // names no object
        {1, 1, ObjectParentChange::SelfParent},      // itself
        {40, 0, ObjectParentChange::Unchanged},      // no such object
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Object_SetParent(c.object, c.parent), c.expected) << c.object << " -> " << c.parent;
        EXPECT_EQ(top->parentIndex, -1);
        EXPECT_EQ(mid->parent, top);
        EXPECT_EQ(mid->events.Count(), 1);
        EXPECT_EQ(top->descendantInstances.count, 1);
        EXPECT_TRUE(InDescendants(mid, leaf));
    }
}

// Parents that run in a loop (a damaged file): the object whose link would
// close it keeps no parent, so every chain ends and an instance joins each
// list once.
TEST_F(ObjectSetParentTest, ALoadedParentLoopIsBrokenWhereItCloses)
{
    struct Case {
        std::vector<int32_t> parents;  // by object index
        std::vector<int32_t> linked;   // the parent indices after linking
    } cases[] = {
        {{1, 0}, {1, -1}},
        {{0}, {-1}},
        {{2, 0, 1}, {2, 0, -1}},
        {{-1, 2, 1}, {-1, 2, -1}},
    };
    static const char* const kNames[] = {"o0", "o1", "o2"};
    for (const Case& c : cases) {
        std::vector<CObjectDef*> defs;
        for (size_t k = 0; k < c.parents.size(); ++k)
            defs.push_back(Def(static_cast<int32_t>(k), kNames[k], c.parents[k]));
        testsupport::RecordingConsole console;
        {
            testsupport::ConsoleCapture capture(DebugConsole, console);
            Object_LinkParents();
        }
        for (size_t k = 0; k < defs.size(); ++k) EXPECT_EQ(defs[k]->parentIndex, c.linked[k]) << k;
        EXPECT_NE(console.text.find("Creating a cycle in the parent relation: "), std::string::npos);
        auto* i = new CInstance(0.0f, 0.0f, 100001, 0, true);
        for (CObjectDef* d : defs) EXPECT_LE(d->descendantInstances.count, 1) << d->name;
        delete i;
        Objects_Free();
        ObjectTable_Reset();
    }
}

TEST_F(ObjectSetParentTest, NoParentLeavesOnlyOwnEvents)
{
    CObjectDef* top = Def(0, "top");
    Event(top, 3, 0);
    Event(top, 0, 0);
    CObjectDef* mid = Def(1, "mid", 0);
    Event(mid, 3, 2);
    CObjectDef* leaf = Def(2, "leaf", 1);
    Object_LinkParents();
    Make(2, 100001);
    EXPECT_EQ(Object_SetParent(1, -7), ObjectParentChange::Changed);  // any negative: none
    EXPECT_EQ(mid->parentIndex, -1);
    EXPECT_EQ(mid->parent, nullptr);
    EXPECT_EQ(mid->events.Count(), 1);
    EXPECT_TRUE(mid->HasEvent(3, 2));
    EXPECT_EQ(leaf->events.Count(), 1);  // inherits only from its own parent now
    EXPECT_EQ(top->children.Count(), 0);
    EXPECT_EQ(top->descendantInstances.count, 0);
    EXPECT_EQ(mid->descendantInstances.count, 1);
}

TEST_F(ObjectSetParentTest, CollisionWithAParentFollowsTheMovedChild)
{
    // hero collides with enemy; bat is a child of enemy, boss has no collision.
    CObjectDef* hero = Def(0, "hero");
    CObjectEvent* withEnemy = Event(hero, 4, 1);
    Def(1, "enemy");
    Def(2, "bat", 1);
    Def(3, "boss");
    CObjectDef* heroChild = Def(4, "hero_child", 0);
    Object_LinkParents();
    ASSERT_EQ(hero->FindEvent(4, 2), withEnemy);

    EXPECT_EQ(Object_SetParent(2, 3), ObjectParentChange::Changed);
    EXPECT_FALSE(hero->HasEvent(4, 2));
    EXPECT_FALSE(heroChild->HasEvent(4, 2));
    EXPECT_EQ(hero->FindEvent(4, 1), withEnemy);  // its own event stays

    EXPECT_EQ(Object_SetParent(2, 1), ObjectParentChange::Changed);
    EXPECT_EQ(hero->FindEvent(4, 2), withEnemy);
    EXPECT_EQ(heroChild->FindEvent(4, 2), withEnemy);
    EXPECT_EQ(hero->events.Count(), 2);
}

TEST_F(ObjectSetParentTest, RemovingInheritedEventsDropsCollisionExpansions)
{
    CObjectDef* hero = Def(0, "hero");
    Event(hero, 4, 1);
    Def(1, "enemy");
    Def(2, "bat", 1);
    Object_LinkParents();
    ASSERT_EQ(hero->events.Count(), 2);
    Object_RemoveInheritedEvents(hero);
    EXPECT_EQ(hero->events.Count(), 1);
    EXPECT_TRUE(hero->HasEvent(4, 1));
}

TEST_F(ObjectSetParentTest, BuiltinRaisesTheRefusals)
{
    Def(0, "top");
    CObjectDef* leaf = Def(1, "leaf", 0);
    Object_LinkParents();
    ClearBuiltinFunctions();
    InitObjectFunctions();
    auto call = [](double object, double parent) {
        return testsupport::RaisedMessage([&] {
            RValue result{};
            std::vector<RValue> args{testvals::Real(object), testvals::Real(parent)};
            testsupport::CallBuiltin("object_set_parent", result, args);
        });
    };
    EXPECT_EQ(call(0, 1), "Creating a cycle in the parent relation.");
    EXPECT_EQ(call(1, 7), "Setting a non-existing parent.");
    EXPECT_EQ(leaf->parentIndex, 0);
    EXPECT_EQ(call(1, -1), "");
    EXPECT_EQ(leaf->parentIndex, -1);
    ClearBuiltinFunctions();
}

}  // namespace
