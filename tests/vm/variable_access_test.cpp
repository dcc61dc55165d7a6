// The variable access layer over a small world of test instances: owner
// reads and writes, built-in rows, prototype and Property fall-backs, target
// writes and reads (all, object index with descendants and queues, instance
// id), TargetObjectName and the checked read.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/array_ref.h"
#include "core/gc_generations.h"
#include "core/gc_settings.h"
#include "core/object_table.h"
#include "core/script_ref.h"
#include "core/test_instance.h"
#include "vm/array_access.h"
#include "vm/builtin_variables.h"
#include "vm/instance_access.h"
#include "vm/instance_lookup.h"
#include "vm/runtime_error.h"
#include "vm/variable_access.h"
#include "support/value_builders.h"

namespace {

using testvals::Real;

// The error text: a string value, or the "message" member of an error struct.
std::string ErrorOf(const QvZSLException& e)
{
    // Raised errors carry either form, so both are tried. Each pointer on the way is checked, and
    // a missing piece gives a text that matches no expected message.
    const RValue& v = e.GetValue();
    if (v.Kind() == VALUE_STRING && v.str && v.str->text) return v.str->text;
    if (v.Kind() == VALUE_OBJECT && v.obj) {
        const RValue* m = v.obj->FindMember("message");
        if (m && m->Kind() == VALUE_STRING && m->str && m->str->text) return m->str->text;
    }
    return "<no message>";
}

// The step through QvObjectBase makes the pointer address the base part of the instance, which is
// what the access layer sees. AsTest takes the same path backwards; skipping the step on one side
// would give a wrong address if the base did not sit at offset 0.
CInstance* AsCInstance(TestInstance* i) { return reinterpret_cast<CInstance*>(static_cast<QvObjectBase*>(i)); }
TestInstance* AsTest(const CInstance* i)
{
    return static_cast<TestInstance*>(reinterpret_cast<QvObjectBase*>(const_cast<CInstance*>(i)));
}
// AsDef and AsCDef only relabel the pointer and undo each other, so a CObjectDef made here must
// never be dereferenced as one.
const TestObjectDef* AsDef(const CObjectDef* o) { return reinterpret_cast<const TestObjectDef*>(o); }
CObjectDef* AsCDef(TestObjectDef* o) { return reinterpret_cast<CObjectDef*>(o); }

// The world the installed services answer from.
struct World {
    // Held by pointer so that a definition keeps its address when the vector grows, since
    // instances and child objects refer to it directly.
    std::vector<std::unique_ptr<TestObjectDef>> objects;
    // Plain pointers, not owned here. The instances are freed when TearDown destroys all
    // registered objects.
    std::vector<TestInstance*> instances;
    std::map<const TestObjectDef*, std::vector<ObjectInstanceNode>> lists;
    std::vector<CInstance*> changeQueue, activationQueue;
    TestRoom room;
};
// The services are lambdas without captures, so they can reach the current test's world only
// through a global.
World* g_world = nullptr;
CRoom* g_currentRoom = nullptr;

void Install()
{
    InstanceAccessServices s;
    // Finds an instance whatever its flags are, so skipping destroyed ones is left to the access
    // layer under test.
    s.findInstanceById = [](int32_t id) -> CInstance* {
        for (TestInstance* i : g_world->instances)
            if (i->id == id) return AsCInstance(i);
        return nullptr;
    };
    s.instanceFlags = [](const CInstance* i) { return AsTest(i)->flags; };
    s.instanceObject = [](const CInstance* i) { return reinterpret_cast<CObjectDef*>(AsTest(i)->object); };
    s.objectData = [](int32_t index) -> CObjectDef* {
        for (auto& o : g_world->objects)
            if (o->objectIndex == index) return AsCDef(o.get());
        return nullptr;
    };
    s.objectName = [](const CObjectDef* o) { return AsDef(o)->name; };
    s.objectParent = [](const CObjectDef* o) { return reinterpret_cast<CObjectDef*>(AsDef(o)->parent); };
    s.objectIndex = [](const CObjectDef* o) { return AsDef(o)->objectIndex; };
    s.objectInstances = [](const CObjectDef* o) -> ObjectInstanceNode* {
        // Own and descendant instances, rebuilt on each call.
        std::vector<ObjectInstanceNode>& nodes = g_world->lists[AsDef(o)];
        // The nodes live in one vector per object, so a list from an earlier call for the same
        // object is no longer valid after this.
        nodes.clear();
        for (TestInstance* i : g_world->instances) {
            // Climbs from the instance's object to its ancestors, so an instance of obj_child is
            // also listed for obj_parent. The break after a match keeps it from being listed
            // twice.
            for (const TestObjectDef* d = i->object; d; d = d->parent) {
                if (d == AsDef(o)) {
                    nodes.push_back({nullptr, AsCInstance(i)});
                    break;
                }
            }
        }
        // The links are set only after the last push_back, because a growing vector moves its
        // nodes. Writing k + 1 < size() instead of k < size() - 1 avoids wrapping below zero on an
        // empty list.
        for (size_t k = 0; k + 1 < nodes.size(); ++k) nodes[k].next = &nodes[k + 1];
        return nodes.empty() ? nullptr : nodes.data();
    };
    // An empty room has a null head, and the casts pass null through, so the walk ends at once.
    s.roomFirstActive = [](CRoom* r) { return AsCInstance(reinterpret_cast<TestRoom*>(r)->activeHead); };
    s.nextActive = [](const CInstance* i) { return AsCInstance(AsTest(i)->roomNext); };
    s.currentRoom = [] { return g_currentRoom; };
    g_InstanceAccessServices = s;
}

class VariableAccessTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ObjectTable_Reset();
        GC_ResetBarrierState();
        // The built-in table has to be filled before the BuiltinVar_Find calls below can return
        // rows.
        BuiltinVar_Init();
        g_world = &world_;
        Install();
        g_InstanceLookupServices.instanceId = [](const QvObjectBase* o) {
            return static_cast<const TestInstance*>(o)->id;
        };
        idRow_ = BuiltinVar_Find("id");
        xRow_ = BuiltinVar_Find("x");
    }
    void TearDown() override
    {
        // Values read during the test are released first, while the arrays, strings and objects
        // they refer to still exist.
        for (RValue& v : held_) ReleaseValue(&v);
        g_InstanceAccessServices = InstanceAccessServices{};
        g_InstanceLookupServices = InstanceLookupServices{};
        // The queues point into vectors of world_, which dies with the fixture, so they must not
        // keep those addresses.
        ObjectChangeQueue = InstanceQueue{};
        ActivationQueue = InstanceQueue{};
        g_currentRoom = nullptr;
        g_world = nullptr;
        // Fills the table again, because a test may have put its own getter into a row.
        BuiltinVar_Init();
        DestroyAllRegisteredObjects();
        QvObjectBase::PurgeFreePools();
        ObjectTable_Reset();
        GC_ResetBarrierState();
        ArrayIndexErrorState_Clear();
        ErrorsSuppressed = false;
        SuppressedErrorRaised = false;
    }

    // Registers a definition in the world, which keeps ownership. A parent has to be created
    // before its children, as its pointer is stored here.
    TestObjectDef* Object(const char* name, int32_t index, TestObjectDef* parent = nullptr)
    {
        world_.objects.push_back(std::make_unique<TestObjectDef>());
        TestObjectDef* o = world_.objects.back().get();
        o->name = name;
        o->objectIndex = index;
        o->parent = parent;
        return o;
    }
    TestInstance* Instance(TestObjectDef* object, int32_t id, bool inRoom = true)
    {
        auto* i = new TestInstance();
        i->object = object;
        // An instance without an object gets index -1, which matches no definition.
        i->objectIndex = object ? object->objectIndex : -1;
        i->id = id;
        world_.instances.push_back(i);
        // Appends at the tail, so the room is walked in creation order. The tests for "first live
        // instance" depend on that.
        if (inRoom) {
            if (world_.room.activeTail) world_.room.activeTail->roomNext = i;
            else world_.room.activeHead = i;
            world_.room.activeTail = i;
        }
        return i;
    }
    // Until this is called the current room is null, which is itself a tested case.
    void EnterRoom() { g_currentRoom = reinterpret_cast<CRoom*>(&world_.room); }

    // A read of member id of an owner, kept for release at the end.
    RValue Read(QvObjectBase* owner, int32_t id, int32_t index = kNoArrayIndex, bool make = false)
    {
        // The slot is given a valid kind before it is passed on. held_ may move as it grows, so
        // the value is returned as a copy, which stays usable until TearDown and must not be
        // released by the test.
        held_.push_back(RValue{});
        held_.back().kind = VALUE_UNDEFINED;
        lastOk_ = Variable_GetValue(owner, id, index, &held_.back(), make, false);
        return held_.back();
    }
    double ReadReal(QvObjectBase* owner, int32_t id)
    {
        const RValue v = Read(owner, id);
        // -999 marks a result that is not a real, so no test may store that number.
        return v.Kind() == VALUE_REAL ? v.real : -999.0;
    }

    World world_;
    std::vector<RValue> held_;
    bool lastOk_ = false;
    int32_t idRow_ = -1, xRow_ = -1;
    // An ordinary member id, not a row of the built-in table. It is a separate number space from
    // instance ids, so the instance 100003 in one test does not clash with it.
    static constexpr int32_t kMember = 100003;
};

// ---- owner operations ------------------------------------------------------------

TEST_F(VariableAccessTest, MemberWriteThenReadRoundTrips)
{
    // Nothing here frees the struct, since TearDown destroys every registered object.
    auto* s = QvObjectBase::Alloc(0, VALUE_UNSET, OBJECT_KIND_STRUCT, false);
    const RValue v = Real(4.5);
    EXPECT_TRUE(Variable_SetValue(s, kMember, kNoArrayIndex, &v));
    EXPECT_EQ(ReadReal(s, kMember), 4.5);
    EXPECT_TRUE(lastOk_);
    EXPECT_EQ(ArrayLayerOwner, nullptr) << "the current owner must not outlive the access";
}

TEST_F(VariableAccessTest, AbsentMemberWithoutMakeFailsAndLeavesOwnerUnchanged)
{
    auto* s = QvObjectBase::Alloc(0, VALUE_UNSET, OBJECT_KIND_STRUCT, false);
    const RValue r = Read(s, kMember);
    EXPECT_FALSE(lastOk_);
    // Read starts the output as undefined, so unset here shows that the failed read did write to
    // it.
    EXPECT_EQ(r.Kind(), VALUE_UNSET);
    EXPECT_EQ(Variable_FindOwnMember(s, kMember), nullptr);
}

TEST_F(VariableAccessTest, AbsentMemberWithMakeBecomesAnEmptyArray)
{
    auto* s = QvObjectBase::Alloc(0, VALUE_UNSET, OBJECT_KIND_STRUCT, false);
    // With make set, a read of an absent member adds it to the owner and succeeds, so it changes
    // the owner although it is a read.
    Read(s, kMember, kNoArrayIndex, true);
    EXPECT_TRUE(lastOk_);
    const RValue* m = Variable_FindOwnMember(s, kMember);
    ASSERT_NE(m, nullptr);
    ASSERT_EQ(m->Kind(), VALUE_ARRAY);
    EXPECT_EQ(m->arr->length, 0);
}

TEST_F(VariableAccessTest, ReadFallsBackToThePrototype)
{
    auto* proto = QvObjectBase::Alloc(0, VALUE_UNSET, OBJECT_KIND_STRUCT, false);
    auto* s = QvObjectBase::Alloc(0, VALUE_UNSET, OBJECT_KIND_STRUCT, false);
    // Only s is linked to proto, so a value found through s but written to proto must have come by
    // way of this link.
    s->prototype = proto;
    const RValue v = Real(7);
    Variable_SetValue(proto, kMember, kNoArrayIndex, &v);
    EXPECT_EQ(ReadReal(s, kMember), 7.0);
}

// Guards against writes leaking into a shared prototype's data member.
TEST_F(VariableAccessTest, WriteCreatesAnOwnMemberEvenWhenThePrototypeHasOne)
{
    auto* proto = QvObjectBase::Alloc(0, VALUE_UNSET, OBJECT_KIND_STRUCT, false);
    auto* s = QvObjectBase::Alloc(0, VALUE_UNSET, OBJECT_KIND_STRUCT, false);
    s->prototype = proto;
    const RValue a = Real(1), b = Real(2);
    Variable_SetValue(proto, kMember, kNoArrayIndex, &a);
    Variable_SetValue(s, kMember, kNoArrayIndex, &b);
    // Reading both objects shows that neither write reached the other: proto keeps 1 and s has its
    // own 2.
    EXPECT_EQ(ReadReal(proto, kMember), 1.0);
    EXPECT_EQ(ReadReal(s, kMember), 2.0);
}

double g_propertyStored = 0;
QvObjectBase* g_propertySelf = nullptr;
// A plain function cannot capture, so it leaves what it saw in globals for the test. args[0] is
// the value being written.
void PropertySetter(QvObjectBase* self, QvObjectBase*, RValue*, int32_t, RValue** args)
{
    g_propertySelf = self;
    g_propertyStored = args[0]->real;
}

TEST_F(VariableAccessTest, PrototypePropertyTakesTheWriteWithTheOwnerAsSelf)
{
    auto* proto = QvObjectBase::Alloc(0, VALUE_UNSET, OBJECT_KIND_STRUCT, false);
    auto* s = QvObjectBase::Alloc(0, VALUE_UNSET, OBJECT_KIND_STRUCT, false);
    s->prototype = proto;
    RValue prop{};
    // A prototype's Property object consumes the write instead of letting the owner get its own
    // member, unlike the plain data member in the test before.
    prop.obj = NewPropertyObject(nullptr, nullptr, PropertySetter);
    prop.kind = VALUE_OBJECT;
    *proto->GetOrAddSlot(kMember) = prop;
    const RValue v = Real(9);
    EXPECT_TRUE(Variable_SetValue(s, kMember, kNoArrayIndex, &v));
    EXPECT_EQ(g_propertyStored, 9.0);
    // The setter gets the object written to, not the prototype that holds the Property. Otherwise
    // all objects sharing the prototype would store into one place.
    EXPECT_EQ(g_propertySelf, s);
    EXPECT_EQ(Variable_FindOwnMember(s, kMember), nullptr);
}

bool g_getterCalled = false;
bool ProbeGetter(CInstance*, int32_t, RValue* out)
{
    g_getterCalled = true;
    *out = Real(42);
    return true;
}

TEST_F(VariableAccessTest, BuiltinRowsServeInstancesButAreMembersOnStructs)
{
    ASSERT_GE(idRow_, 0);
    // Replaces the row's getter in the global table, which TearDown rebuilds.
    BuiltinVariables[idRow_].getter = ProbeGetter;
    auto* i = Instance(nullptr, 100001);
    EXPECT_EQ(ReadReal(i, idRow_), 42.0);
    EXPECT_TRUE(g_getterCalled);

    g_getterCalled = false;
    auto* s = QvObjectBase::Alloc(0, VALUE_UNSET, OBJECT_KIND_STRUCT, false);
    const RValue v = Real(3);
    // The same number that names a built-in on an instance is an ordinary member id on a struct,
    // so even the row for id, which an instance refuses to have written, takes a value here.
    EXPECT_TRUE(Variable_SetValue(s, idRow_, kNoArrayIndex, &v));
    EXPECT_EQ(ReadReal(s, idRow_), 3.0);
    EXPECT_FALSE(g_getterCalled);
}

TEST_F(VariableAccessTest, WritingIdRaisesUnableToSetBuiltIn)
{
    auto* i = Instance(nullptr, 100001);
    const RValue v = Real(1);
    try {
        Variable_SetValue(i, idRow_, kNoArrayIndex, &v);
        // FAIL returns from the test and does not throw, so it is not caught by the handler below.
        FAIL() << "expected an error";
    } catch (const QvZSLException& e) {
        EXPECT_EQ(ErrorOf(e), "unable to set built in variable id\n");
    }
    ErrorsSuppressed = true;
    // With errors suppressed the refused write comes back as false instead of an exception.
    EXPECT_FALSE(Variable_SetValue(i, idRow_, kNoArrayIndex, &v));
}

// ---- target operations -------------------------------------------------------------

TEST_F(VariableAccessTest, WriteToAllWithoutARoomDoesNothingSilently)
{
    Instance(nullptr, 100001);
    const RValue v = Real(1);
    // The target -3 means every instance in the current room. With no room there is nothing to
    // walk, so the result is 0 without an error, although an instance exists.
    EXPECT_EQ(Variable_SetOnTarget(-3, kMember, kNoArrayIndex, &v), 0);
    EXPECT_EQ(Variable_FindOwnMember(world_.instances[0], kMember), nullptr);
}

TEST_F(VariableAccessTest, WriteToAllWritesEveryLiveInstanceAndRaisesWhenNoneIsLive)
{
    EnterRoom();
    TestInstance* a = Instance(nullptr, 100001);
    TestInstance* b = Instance(nullptr, 100002);
    TestInstance* off = Instance(nullptr, 100003);
    // The instance stays linked in the room, so it is the flag that keeps the write from it and
    // not its absence from the list.
    off->flags = kInstanceFlagDeactivated;
    const RValue v = Real(5);
    EXPECT_EQ(Variable_SetOnTarget(-3, kMember, kNoArrayIndex, &v), 1);
    EXPECT_EQ(ReadReal(a, kMember), 5.0);
    EXPECT_EQ(ReadReal(b, kMember), 5.0);
    EXPECT_EQ(Variable_FindOwnMember(off, kMember), nullptr);

    // A room whose instances are all deactivated raises, whereas having no room at all is silent.
    a->flags = b->flags = kInstanceFlagDeactivated;
    try {
        Variable_SetOnTarget(-3, kMember, kNoArrayIndex, &v);
        FAIL();
    } catch (const QvZSLException& e) {
        EXPECT_EQ(ErrorOf(e), "Unable to find any instance for object index '-3'");
    }
}

TEST_F(VariableAccessTest, ObjectIndexWriteReachesDescendantsAndQueues)
{
    TestObjectDef* parent = Object("obj_parent", 1);
    TestObjectDef* child = Object("obj_child", 2, parent);
    TestInstance* p = Instance(parent, 100001);
    TestInstance* c = Instance(child, 100002);
    // A changed instance waits in the queue, not yet on the object's list.
    auto* queued = new TestInstance();
    // This instance is in neither the world's list nor the room, so the queue is the only way to
    // reach it. Its object is the child while the write targets the parent, so the queue has to be
    // checked against ancestors as well.
    queued->object = child;
    queued->id = 100009;
    world_.changeQueue.push_back(AsCInstance(queued));
    // Taken after the push_back, since a growing vector would leave the queue with an old address.
    ObjectChangeQueue = InstanceQueue{world_.changeQueue.data(), 1};

    const RValue v = Real(8);
    EXPECT_EQ(Variable_SetOnTarget(1, kMember, kNoArrayIndex, &v), 1);
    EXPECT_EQ(ReadReal(p, kMember), 8.0);
    EXPECT_EQ(ReadReal(c, kMember), 8.0);
    EXPECT_EQ(ReadReal(queued, kMember), 8.0);
}

TEST_F(VariableAccessTest, ObjectIndexWriteFindsADeactivatedQueuedInstanceWithoutWritingIt)
{
    TestObjectDef* o = Object("obj_a", 4);
    auto* waiting = new TestInstance();
    waiting->object = o;
    waiting->flags = kInstanceFlagDeactivated;
    world_.activationQueue.push_back(AsCInstance(waiting));
    ActivationQueue = InstanceQueue{world_.activationQueue.data(), 1};
    const RValue v = Real(8);
    // The waiting instance counts as found, so there is no "unable to find" error, but being
    // deactivated it gets no value.
    EXPECT_NO_THROW(Variable_SetOnTarget(4, kMember, kNoArrayIndex, &v));
    EXPECT_EQ(Variable_FindOwnMember(waiting, kMember), nullptr);
}

TEST_F(VariableAccessTest, ObjectIndexWithoutInstancesNamesTheObject)
{
    Object("obj_empty", 6);
    const RValue v = Real(1);
    // Index 6 has a definition and is named, 77 has none and prints "(null)", and 100500 is taken
    // as an instance id, for which no name is added.
    const struct {
        int32_t target;
        const char* text;
    } cases[] = {
        {6, "Unable to find any instance for object index '6' name 'obj_empty'"},
        {77, "Unable to find any instance for object index '77' name '(null)'"},
        {100500, "Unable to find any instance for object index '100500'"},
    };
    for (const auto& k : cases) {
        try {
            Variable_SetOnTarget(k.target, kMember, kNoArrayIndex, &v);
            // ADD_FAILURE records the problem and goes on to the next target, where FAIL would
            // leave the test.
            ADD_FAILURE() << k.target;
        } catch (const QvZSLException& e) {
            EXPECT_EQ(ErrorOf(e), k.text);
        }
    }
}

TEST_F(VariableAccessTest, InstanceIdWriteSkipsDestroyedButWritesDeactivated)
{
    TestInstance* dead = Instance(nullptr, 100001);
    TestInstance* asleep = Instance(nullptr, 100002);
    dead->flags = kInstanceFlagDestroyed;
    asleep->flags = kInstanceFlagDeactivated;
    const RValue v = Real(2);
    // A destroyed instance gives 0 without raising, unlike the id 100500 above, which belongs to
    // no instance.
    EXPECT_EQ(Variable_SetOnTarget(100001, kMember, kNoArrayIndex, &v), 0);
    EXPECT_EQ(Variable_FindOwnMember(dead, kMember), nullptr);
    // By id a deactivated instance is still written, while writes to all or to an object index
    // pass it over.
    EXPECT_EQ(Variable_SetOnTarget(100002, kMember, kNoArrayIndex, &v), 1);
    EXPECT_EQ(ReadReal(asleep, kMember), 2.0);
}

TEST_F(VariableAccessTest, OtherNegativeTargetsAreIgnored)
{
    const RValue v = Real(2);
    // -3 is left out because it means all instances. The others return 0 without raising, even
    // with no room and no instances.
    for (int32_t t : {-1, -2, -4, -5, -7, -100}) EXPECT_EQ(Variable_SetOnTarget(t, kMember, kNoArrayIndex, &v), 0);
}

TEST_F(VariableAccessTest, ReadFromTargetTakesTheFirstLiveInstance)
{
    EnterRoom();
    TestObjectDef* o = Object("obj", 3);
    TestInstance* off = Instance(o, 100001);
    TestInstance* on = Instance(o, 100002);
    off->flags = kInstanceFlagDeactivated;
    const RValue a = Real(1), b = Real(2);
    // Both instances get a value, and they differ, so the number read tells which one was used.
    Variable_SetValue(off, kMember, kNoArrayIndex, &a);
    Variable_SetValue(on, kMember, kNoArrayIndex, &b);

    // -3 walks the room and 3 walks the object's list. In both, the deactivated instance comes
    // first and must be skipped, so 2 is expected.
    for (int32_t target : {-3, 3}) {
        RValue out{};
        out.kind = VALUE_UNDEFINED;
        EXPECT_TRUE(Variable_GetFromTarget(target, kMember, kNoArrayIndex, &out, false, false));
        EXPECT_EQ(out.real, 2.0) << target;
    }
    RValue out{};
    out.kind = VALUE_UNDEFINED;
    EXPECT_TRUE(Variable_GetFromTarget(100001, kMember, kNoArrayIndex, &out, false, false))
        << "a deactivated instance is read by id";
    EXPECT_EQ(out.real, 1.0);
    // Destroyed is stricter than deactivated: the same id that was readable just above now fails
    // and sets VariableNoInstanceFlag.
    off->flags = kInstanceFlagDestroyed;
    EXPECT_FALSE(Variable_GetFromTarget(100001, kMember, kNoArrayIndex, &out, false, false));
    EXPECT_TRUE(VariableNoInstanceFlag);
    EXPECT_FALSE(Variable_GetFromTarget(-4, kMember, kNoArrayIndex, &out, false, false));
    EXPECT_TRUE(VariableNoInstanceFlag);
}

// ---- names ---------------------------------------------------------------------------

TEST_F(VariableAccessTest, TargetObjectNameByKind)
{
    TestInstance* i = Instance(Object("obj_player", 0), 100001);
    TestInstance* orphan = Instance(nullptr, 100002);
    auto* script = QvObjectBase::Alloc(0, VALUE_UNSET, OBJECT_KIND_STRUCT, false);
    // The "zsl_Script_" prefix is cut from the name shown, which leaves "Vector". The longer
    // anonymous form below is reduced to plain "struct", without its number.
    script->className = "zsl_Script_Vector";
    auto* anon = QvObjectBase::Alloc(0, VALUE_UNSET, OBJECT_KIND_STRUCT, false);
    anon->className = "zsl_Script____struct___12";
    auto* nameless = QvObjectBase::Alloc(0, VALUE_UNSET, OBJECT_KIND_STRUCT, false);
    auto* accessor = QvObjectBase::Alloc(0, VALUE_UNSET, OBJECT_KIND_ACCESSOR, false);
    auto* function = new CScriptRef(0, VALUE_UNSET);

    // With -1 the name comes from self, so those rows pass an object. The rows with an instance id
    // pass no self and are looked up through the services.
    const struct {
        QvObjectBase* self;
        int32_t target;
        const char* name;
    } cases[] = {
        {nullptr, 100001, "obj_player"}, {nullptr, 100002, "<unknown_object>"}, {script, -1, "Vector"},
        {anon, -1, "struct"},            {nameless, -1, "<unknown_object>"},    {accessor, -1, "accessor"},
        {function, -1, "function"},      {nullptr, -4, "<unknown_object>"},
    };
    (void)i;
    (void)orphan;
    for (const auto& k : cases) {
        // Cleared for each row, so that the check below sees what this call did. The flag must be
        // set exactly when the name is unknown.
        VariableNoInstanceFlag = false;
        EXPECT_STREQ(TargetObjectName(reinterpret_cast<CInstance*>(k.self), nullptr, k.target), k.name) << k.name;
        EXPECT_EQ(VariableNoInstanceFlag, std::string(k.name) == "<unknown_object>") << k.name;
    }
}

TEST_F(VariableAccessTest, CheckedReadRaisesTheInstanceText)
{
    // Defined but without instances, so the read fails at finding a target before the member
    // matters.
    Object("obj_gone", 5);
    RValue out{};
    out.kind = VALUE_UNDEFINED;
    try {
        Variable_GetChecked(5, kMember, kNoArrayIndex, &out);
        FAIL();
    } catch (const QvZSLException& e) {
        EXPECT_EQ(ErrorOf(e), "Unable to find any instance for object index '5' name 'obj_gone'");
    }
    // This instance exists but lacks the member, so another text is raised. It names the target,
    // the member id and the index, where kNoArrayIndex shows as -2147483648.
    Instance(nullptr, 100001);
    try {
        Variable_GetChecked(100001, kMember, kNoArrayIndex, &out);
        FAIL();
    } catch (const QvZSLException& e) {
        EXPECT_EQ(ErrorOf(e), "Variable Get 100001 (100003, -2147483648)");
    }
}

}  // namespace
