// Object definitions read from written OBJT chunks of every layout, parents,
// inheritance, the collision expansion, the event lists and the object
// built-in back ends.
#include <gtest/gtest.h>

#include "data_file_support.h"
#include "game/object_builtins_backend.h"
#include "game/instance.h"
#include "game/object_definitions.h"
#include "objects_chunk_writer.h"

using kvtool::ObjectEventSpec;
using kvtool::ObjectSpec;

namespace {

ObjectSpec Obj(const std::string& name, int32_t parent = -1, std::vector<ObjectEventSpec> events = {})
{
    ObjectSpec o;
    o.name = name;
    o.parent = parent;
    o.events = std::move(events);
    return o;
}

class ObjectDefinitionsTest : public DataFileTest {
protected:
    void TearDown() override
    {
        Objects_Free();
        DataFileTest::TearDown();
    }
    // Writes the objects with a header of the format version and walks the file.
    void LoadObjects(std::vector<ObjectSpec> objects, uint8_t version = 17)
    {
        kvtool::DataFileWriter w;
        w.header.version = version;
        // Headers before 8 end at the room order; two entries fill their fixed length.
        if (version < 8) w.header.roomOrder = {0, 1};
        kvtool::SetObjectsChunk(w, std::move(objects));
        Load(Build(w));
        std::string err;
        ASSERT_TRUE(ScanAndWalk(&output_, &err)) << output_ << err;
        ASSERT_EQ(g_GameData.formatVersion, version);
    }
    std::string output_;
};

TEST_F(ObjectDefinitionsTest, EveryFormatLayoutLoadsItsFields)
{
    struct Case {
        uint8_t version;
        float friction;
        bool awake, kinematic;
        int32_t vertices;
    };
    // Before 6 no physics; 6-8 default friction 0.2, awake, not kinematic; 9 up as written.
    for (const Case c : {Case{5, 0.0f, false, false, 0}, Case{8, 0.2f, true, false, 2}, Case{17, 0.75f, false, true, 2}}) {
        ObjectSpec o = Obj("obj_a", -1, {{3, 0, 0}, {7, 10, 0}});
        o.solid = true;
        o.visible = false;
        o.depth = -5;
        o.sprite = 4;
        o.mask = 2;
        o.physics = true;
        o.shape = 2;
        o.density = 1.5f;
        o.vertices = {{1, 2}, {3, 4}};
        o.friction = 0.75f;
        o.awake = false;
        o.kinematic = true;
        LoadObjects({o}, c.version);
        const CObjectDef* d = Object_Data(0);
        ASSERT_NE(d, nullptr) << int(c.version);
        EXPECT_STREQ(d->name, "obj_a");
        EXPECT_EQ(d->flags & 7u, kObjectFlagSolid);
        EXPECT_EQ(d->depth, -5);
        EXPECT_EQ(d->spriteIndex, 4);
        EXPECT_EQ(d->maskIndex, 2);
        EXPECT_EQ(d->vertexCount, c.vertices);
        EXPECT_FLOAT_EQ(d->friction, c.friction);
        EXPECT_EQ(d->awake, c.awake);
        EXPECT_EQ(d->kinematic, c.kinematic);
        EXPECT_EQ(d->usesPhysics, c.version >= 6);
        EXPECT_TRUE(d->HasEvent(3, 0));
        EXPECT_TRUE(d->HasEvent(7, 10));
        EXPECT_EQ(d->GetEvent(3, 0)->ownerIndex, 0);
        if (c.vertices) {
            EXPECT_FLOAT_EQ(d->physicsVertices[3], 4.0f);
        }
        Objects_Free();
    }
}

TEST_F(ObjectDefinitionsTest, GapsAreCountedAndTheHiddenObjectFollows)
{
    ObjectSpec gap;
    gap.present = false;
    LoadObjects({Obj("a"), gap, Obj("c")});
    EXPECT_TRUE(Object_Exists(0));
    EXPECT_FALSE(Object_Exists(1));
    EXPECT_STREQ(Object_GetName(2), "c");
    EXPECT_EQ(Object_Count(), 4);
    EXPECT_EQ(Object_HiddenIndex(), 3);
    EXPECT_STREQ(Object_GetName(3), "__QvInternalObject__3");
    EXPECT_STREQ(Object_GetName(1), "<undefined>");
    EXPECT_EQ(Object_Find("c"), 2);
    EXPECT_EQ(Object_Find("C"), -1);
    EXPECT_NE(output_.find("Collision Event time(microsecs)="), std::string::npos);
}

// The runtime's helper instances (layer scripts, cameras, effects) never
// join their object's lists and may outlive the definitions, freed later by
// the collector: freeing them then must not reach a freed definition (under
// the sanitizers a use after free).
TEST_F(ObjectDefinitionsTest, InstancesOutsideTheListsOutliveTheDefinitions)
{
    LoadObjects({Obj("a")});
    auto* helper = new CInstance(0.0f, 0.0f, 0, Object_HiddenIndex(), false);
    auto* linked = new CInstance(0.0f, 0.0f, 100001, 0, true);
    ASSERT_NE(helper->object, nullptr);
    Objects_Free();
    EXPECT_EQ(helper->object, nullptr);
    EXPECT_EQ(linked->object, nullptr);
    helper->Free(false);
    linked->Free(false);
}

TEST_F(ObjectDefinitionsTest, PrepareReportsTheObjectCount)
{
    LoadObjects({Obj("a"), Obj("b")});
    testing::internal::CaptureStdout();
    EXPECT_TRUE(Object_Prepare());
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Preparing 3 objects:\n");
}

TEST_F(ObjectDefinitionsTest, InheritedEventsNameTheDefiningAncestor)
{
    // 0 grandparent (step, create), 1 parent (create), 2 child (own step 1 only).
    LoadObjects({Obj("gp", -1, {{3, 0, 0}, {0, 0, 0}}), Obj("p", 0, {{0, 0, 0}}), Obj("c", 1, {{3, 1, 0}})});
    const CObjectDef* child = Object_Data(2);
    EXPECT_EQ(child->FindEvent(3, 0)->ownerIndex, 0);  // skips the parent, which lacks it
    EXPECT_EQ(child->FindEvent(0, 0)->ownerIndex, 1);  // the nearest ancestor wins
    EXPECT_EQ(child->FindEvent(3, 1)->ownerIndex, 2);
    EXPECT_EQ(child->GetEvent(3, 0), nullptr);         // inherited: not its own
    EXPECT_EQ(child->parent, Object_Data(1));
    EXPECT_TRUE(Object_HasAncestor(child, 0));
    EXPECT_FALSE(Object_HasAncestor(child, 2));
}

TEST_F(ObjectDefinitionsTest, CollisionWithAParentCoversItsDescendantsUnlessOverridden)
{
    // 0 collides with 1; 1 has children 2 and 3; 4 is a child of 3; 0 has its
    // own collision with 3, so 4 is not added through 1 (only through 3).
    LoadObjects({Obj("hero", -1, {{4, 1, 0}, {4, 3, 0}}), Obj("enemy"), Obj("bat", 1), Obj("boss", 1), Obj("minion", 3),
                 Obj("hero_child", 0)});
    const CObjectDef* hero = Object_Data(0);
    const CObjectEvent* withEnemy = hero->FindEvent(4, 1);
    EXPECT_EQ(hero->FindEvent(4, 2), withEnemy);
    EXPECT_NE(hero->FindEvent(4, 3), withEnemy);
    EXPECT_EQ(hero->FindEvent(4, 4), hero->FindEvent(4, 3));
    // A child of the colliding object inherits the expanded entries.
    EXPECT_EQ(Object_Data(5)->FindEvent(4, 2), withEnemy);
    Object_BuildEventLists();
    EXPECT_TRUE(Object_Data(2)->flags & kObjectFlagCollides);
    int32_t n = 0;
    EventObjectList_Items(4, 1, &n);
    EXPECT_EQ(n, 0);  // collision events have no lists
}

TEST_F(ObjectDefinitionsTest, EventListsCoverTheirSubtypeRanges)
{
    LoadObjects({Obj("a", -1,
                     {{2, 12, 0}, {3, 16, 0}, {8, 77, 0}, {5, 128, 0}, {2, 13, 0}, {5, 255, 0}, {9, 160, 0},
                      {10, 222, 0}, {6, 128, 0}, {6, 129, 0}, {13, 129, 0}}),
                 Obj("b", 0)});
    Object_BuildEventLists();
    struct Case {
        int32_t type, subtype, count;
    };
    // The key lists run to the last key code (255); mouse and gesture stop at 128.
    for (const Case c : {Case{2, 12, 2}, Case{3, 16, 2}, Case{8, 77, 2}, Case{5, 128, 2}, Case{2, 13, 0},
                         Case{5, 255, 2}, Case{9, 160, 2}, Case{10, 222, 2}, Case{6, 128, 2}, Case{6, 129, 0},
                         Case{13, 129, 0}}) {
        int32_t n = -1;
        const int32_t* items = EventObjectList_Items(c.type, c.subtype, &n);
        EXPECT_EQ(n, c.count) << c.type << "," << c.subtype;
        if (n == 2) {
            EXPECT_EQ(items[0] * 10 + items[1], 1);
        }
    }
}

TEST_F(ObjectDefinitionsTest, AddDeleteAndEventClearBackEnds)
{
    LoadObjects({Obj("a", -1, {{3, 0, 0}}), Obj("b", 0)});
    const int32_t added = Object_Add();
    EXPECT_EQ(added, 3);  // 2 is the hidden object
    EXPECT_STREQ(Object_GetName(added), "__QvInternalObject__3");
    EXPECT_EQ(Object_Count(), 4);

    // Deleting a parent keeps the child's pointer valid (fault guarded: dangling parent).
    CObjectDef* parent = Object_Data(0);
    EXPECT_TRUE(Object_Delete(0));
    EXPECT_FALSE(Object_Exists(0));
    EXPECT_STREQ(Object_GetName(0), "<undefined>");
    EXPECT_EQ(Object_Data(1)->parent, parent);
    EXPECT_STREQ(Object_Data(1)->parent->name, "a");
    EXPECT_EQ(Object_Count(), 4);

    Object_EventClear(1, 3, 0);  // inherited, not own: nothing; the lists are rebuilt
    int32_t n = 0;
    EventObjectList_Items(3, 0, &n);
    EXPECT_EQ(n, 1);
}

TEST_F(ObjectDefinitionsTest, RemovingInheritedEventsLeavesOnlyOwnOnes)
{
    LoadObjects({Obj("a", -1, {{3, 0, 0}, {0, 0, 0}, {2, 1, 0}, {7, 4, 0}, {8, 0, 0}, {9, 65, 0}}), Obj("b", 0, {{3, 2, 0}})});
    CObjectDef* b = Object_Data(1);
    EXPECT_EQ(b->events.Count(), 7);
    Object_RemoveInheritedEvents(b);
    EXPECT_EQ(b->events.Count(), 1);
    EXPECT_TRUE(b->HasEvent(3, 2));
}

TEST_F(ObjectDefinitionsTest, MalformedChunkIsAnErrorNamingOBJT)
{
    kvtool::DataFileWriter w;
    w.AddRawChunk("OBJT", {5, 0, 0, 0, 0, 0});
    Load(Build(w));
    std::string out, err;
    EXPECT_FALSE(ScanAndWalk(&out, &err));
    EXPECT_NE((out + err).find("OBJT"), std::string::npos);
}

TEST(ObjectEventKeyTest, NegativeSubtypeSetsTheHighBits)
{
    EXPECT_EQ(MakeObjectEventKey(4, -1), int64_t(-1));
    EXPECT_EQ(MakeObjectEventKey(3, 2), (int64_t(3) << 32) | 2);
}

}  // namespace
