// The instance services of the script engine: with no table there is no
// instance, an installed service wins over the default table, and clearing
// the installed table goes back to the defaults (the game's tables at run
// time). The tests put back whatever defaults the program started with.
#include <gtest/gtest.h>

#include <cstring>

#include "core/test_instance.h"
#include "vm/instance_access.h"
#include "vm/instance_lookup.h"

namespace {

// The cast goes through QvObjectBase first, so the CInstance pointer carries the address of the
// instance's QvObjectBase part.
CInstance* AsCInstance(TestInstance* i) { return reinterpret_cast<CInstance*>(static_cast<QvObjectBase*>(i)); }
// This goes straight back to TestInstance without passing through the base, so it undoes
// AsCInstance only while QvObjectBase lies at the very start of TestInstance.
const TestInstance* AsTest(const CInstance* i) { return reinterpret_cast<const TestInstance*>(i); }
CObjectDef* AsCDef(TestObjectDef* o) { return reinterpret_cast<CObjectDef*>(o); }
const TestObjectDef* AsDef(const CObjectDef* o) { return reinterpret_cast<const TestObjectDef*>(o); }

TestObjectDef g_def{"obj_default", nullptr, 7, 0, false};
TestRoom g_room;
// The table's lambdas capture nothing and read this pointer when they are called, so it must be
// set before a service that uses it runs. SetUp makes a new instance for each test.
TestInstance* g_instance = nullptr;

// The game's tables in miniature: one object (index 7) with one instance.
InstanceAccessServices DefaultTable()
{
    InstanceAccessServices s;
    // Any id other than the instance's own gives null, as a lookup in the real tables would for an
    // unknown id.
    s.findInstanceById = [](int32_t id) { return id == g_instance->id ? AsCInstance(g_instance) : nullptr; };
    s.instanceFlags = [](const CInstance* i) { return AsTest(i)->flags; };
    s.instanceObject = [](const CInstance* i) { return AsCDef(AsTest(i)->object); };
    s.objectData = [](int32_t index) { return index == g_def.objectIndex ? AsCDef(&g_def) : nullptr; };
    s.objectName = [](const CObjectDef* o) { return AsDef(o)->name; };
    s.objectIndex = [](const CObjectDef* o) { return AsDef(o)->objectIndex; };
    // The room argument is ignored: whichever room is asked about, its list of active instances
    // starts with the one instance.
    s.roomFirstActive = [](CRoom*) { return AsCInstance(g_instance); };
    // Null ends the list after that one instance.
    s.nextActive = [](const CInstance*) -> CInstance* { return nullptr; };
    s.currentRoom = [] { return reinterpret_cast<CRoom*>(&g_room); };
    return s;
}

class InstanceServicesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Both layers are saved before anything is changed. The installed tables are plain globals
        // and can be copied, while the defaults are only reached by exchange: each InstallDefaults
        // call below puts in an empty table and hands back the one it replaced. Every test
        // therefore starts with no service in either layer.
        savedAccess_ = g_InstanceAccessServices;
        savedLookup_ = g_InstanceLookupServices;
        g_InstanceAccessServices = InstanceAccessServices{};
        g_InstanceLookupServices = InstanceLookupServices{};
        savedAccessDefaults_ = InstanceAccess_InstallDefaults(InstanceAccessServices{});
        savedLookupDefaults_ = InstanceLookup_InstallDefaults(InstanceLookupServices{});
        g_instance = new TestInstance;
        // The id and the flags differ from what the accessors answer without tables (-4 and 0), so
        // a test can tell a service's answer from a fallback.
        g_instance->id = 100123;
        g_instance->flags = 0x40;
        g_instance->object = &g_def;
    }
    void TearDown() override
    {
        // The tables returned here are the ones a test left behind, and they are dropped on
        // purpose.
        InstanceAccess_InstallDefaults(savedAccessDefaults_);
        InstanceLookup_InstallDefaults(savedLookupDefaults_);
        g_InstanceAccessServices = savedAccess_;
        g_InstanceLookupServices = savedLookup_;
        // The pointer is cleared before the collected objects are reset, so it can't be left
        // pointing at an object that is gone.
        g_instance = nullptr;
        ResetCollectedObjects();
    }
    // The first instance a walk over the target gives, or null.
    static QvObjectBase* FirstOfWalk(int32_t target)
    {
        // The iterator is never advanced, so a walk that would give more instances still reports
        // just its first. The targets used below are -3, an object index (7) and an instance id
        // (100123).
        InstanceIterator it;
        InstanceIterator_Init(&it, target, nullptr, nullptr, 0);
        return InstanceIterator_Current(&it);
    }
    InstanceAccessServices savedAccess_, savedAccessDefaults_;
    InstanceLookupServices savedLookup_, savedLookupDefaults_;
};

// The arguments are a real instance and a real definition with their fields filled in, so each
// empty answer comes from the missing service and not from a null argument. ObjectDef_Index gives
// -1 although g_def holds 7, which shows that the accessors don't read the fields on their own.
TEST_F(InstanceServicesTest, WithoutTablesThereIsNoInstance)
{
    CInstance* i = AsCInstance(g_instance);
    EXPECT_EQ(FindInstanceById(100123), nullptr);
    EXPECT_EQ(Instance_Flags(i), 0u);
    EXPECT_EQ(Instance_Object(i), nullptr);
    EXPECT_EQ(Object_Data(7), nullptr);
    // The lookup by index falls back to a printable text, while ObjectDef_Name below gives null
    // for the same object.
    EXPECT_STREQ(Object_GetName(7), "<undefined>");
    EXPECT_EQ(ObjectDef_Name(AsCDef(&g_def)), nullptr);
    EXPECT_EQ(ObjectDef_Index(AsCDef(&g_def)), -1);
    EXPECT_EQ(ObjectDef_Instances(AsCDef(&g_def)), nullptr);
    EXPECT_EQ(Room_Current(), nullptr);
    EXPECT_FALSE(Room_IsPersistent(reinterpret_cast<CRoom*>(&g_room)));
    EXPECT_EQ(FirstOfWalk(-3), nullptr);
    EXPECT_EQ(FirstOfWalk(7), nullptr);
    EXPECT_EQ(FirstOfWalk(100123), nullptr);
    EXPECT_EQ(Instance_GetId(g_instance), -4);
    // Self is taken as it is, with or without tables.
    EXPECT_EQ(Instance_FindFirstTarget(-1, i, nullptr), g_instance);
}

// The test goes through three states in order: defaults alone, defaults with some services
// installed over them, and defaults alone again. The later checks rely on the default tables put
// in at the start.
TEST_F(InstanceServicesTest, TheDefaultTableAnswersWhatNoServiceIsInstalledFor)
{
    InstanceAccess_InstallDefaults(DefaultTable());
    InstanceLookupServices lookup;
    // The instance id comes from the lookup table, which is separate from the access table and
    // needs its own defaults.
    lookup.instanceId = [](const QvObjectBase* o) { return static_cast<const TestInstance*>(o)->id; };
    InstanceLookup_InstallDefaults(lookup);

    EXPECT_EQ(FindInstanceById(100123), AsCInstance(g_instance));
    EXPECT_EQ(Instance_Flags(AsCInstance(g_instance)), 0x40u);
    EXPECT_STREQ(Object_GetName(7), "obj_default");
    EXPECT_EQ(Room_Current(), reinterpret_cast<CRoom*>(&g_room));
    EXPECT_EQ(FirstOfWalk(-3), g_instance);
    EXPECT_EQ(FirstOfWalk(100123), g_instance);
    EXPECT_EQ(Instance_GetId(g_instance), 100123);
    // Self is null here, so the instance can only have come from the tables.
    EXPECT_EQ(Instance_FindFirstTarget(-3, nullptr, nullptr), g_instance);

    // An installed service wins for its own entry only.
    g_InstanceAccessServices.objectName = [](const CObjectDef*) { return "obj_test"; };
    g_InstanceAccessServices.currentRoom = [] { return static_cast<CRoom*>(nullptr); };
    g_InstanceLookupServices.instanceId = [](const QvObjectBase*) { return 5; };
    EXPECT_STREQ(Object_GetName(7), "obj_test");
    EXPECT_EQ(Room_Current(), nullptr);
    EXPECT_EQ(FirstOfWalk(-3), nullptr);  // no running room
    EXPECT_EQ(Instance_GetId(g_instance), 5);
    // The default findInstanceById compares the id field itself, so 100123 still finds the
    // instance while Instance_GetId answers 5.
    EXPECT_EQ(FindInstanceById(100123), AsCInstance(g_instance));

    // Clearing the installed table goes back to the defaults.
    g_InstanceAccessServices = InstanceAccessServices{};
    g_InstanceLookupServices = InstanceLookupServices{};
    EXPECT_STREQ(Object_GetName(7), "obj_default");
    EXPECT_EQ(FirstOfWalk(-3), g_instance);
    EXPECT_EQ(Instance_GetId(g_instance), 100123);
}

// SetUp and TearDown depend on this exchange to put the program's own defaults back, so it is
// checked for both tables.
TEST_F(InstanceServicesTest, InstallingDefaultsGivesBackTheTableReplaced)
{
    InstanceAccessServices first;
    first.objectName = [](const CObjectDef*) { return "first"; };
    InstanceAccess_InstallDefaults(first);
    const InstanceAccessServices replaced = InstanceAccess_InstallDefaults(InstanceAccessServices{});
    // This has to be an ASSERT, because the next line calls through the pointer and a null one
    // would crash the test program.
    ASSERT_NE(replaced.objectName, nullptr);
    // Passing null is fine, as the lambda never looks at its argument.
    EXPECT_STREQ(replaced.objectName(nullptr), "first");

    InstanceLookupServices lookup;
    lookup.instanceId = [](const QvObjectBase*) { return 9; };
    InstanceLookup_InstallDefaults(lookup);
    // The entries are compared as function pointers, so the table given back must hold the very
    // same function and not just one that also returns 9.
    EXPECT_EQ(InstanceLookup_InstallDefaults(InstanceLookupServices{}).instanceId, lookup.instanceId);
}

}  // namespace
