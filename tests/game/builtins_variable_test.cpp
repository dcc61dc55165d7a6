// Variables by name: structs, the global object and instances (the test
// instance type stands in for game instances).
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "support/builtin_call_support.h"
#include "core/array_ref.h"
#include "core/gc_generations.h"
#include "core/object_table.h"
#include "core/test_instance.h"
#include "core/value.h"
#include "game/builtins_misc.h"
#include "game/builtins_variable.h"
#include "game/global_object.h"
#include "game/instance_access.h"
#include "objmodel/property_access.h"
#include "support/value_builders.h"
#include "vm/builtin_registry.h"
#include "vm/builtin_variables.h"
#include "vm/runtime_error.h"
#include "vm/script_table.h"
#include "vm/string_values.h"
#include "vm/variable_names.h"

namespace {

using testvals::Real;

// Calls the variable_struct, variable_instance and variable_global built-ins by script name and
// checks what they read, write, list and remove. Targets are plain structs, the global object, or
// TestInstance objects passed off as CInstance. Instance lookups go through
// g_InstanceAccessServices, which SetUp fills with lambdas over the namespace-scope state below. A
// test therefore has to add its instances with AddInstance before it can reach them by id or
// object index. Struct members live in the object's members map, while declared globals live in
// numbered slots of GlobalObject.
constexpr int32_t kGlobalSlots = 4;

// The service lambdas capture nothing, so what they look up has to sit at namespace scope. SetUp
// empties both lists, which keeps instances of one test out of the next.
std::vector<TestInstance*> s_instances;
TestObjectDef s_object;
// Serves as the instance chain of the one known object: the first element is the head and next
// points to the following element. Growing the vector can move the nodes, so the links must be set
// again after each push.
std::vector<ObjectInstanceNode> s_nodes;

// Answers a fixed 42 whatever the instance, so a read that gives 42 must have come through this
// getter.
bool TestXGetter(CInstance*, int32_t, RValue* out)
{
    out->real = 42;
    out->flags = 0;
    out->kind = VALUE_REAL;
    return true;
}
// Holds the last value handed to TestXSetter, the only trace a write through the setter leaves.
double s_xWritten = 0;
bool TestXSetter(CInstance*, int32_t, RValue* value)
{
    s_xWritten = value->real;
    return true;
}

class VariableBuiltinsTest : public HeldBuiltinCallTest {
protected:
    // The tables are reset before the handlers are registered and before GlobalObject is made, so
    // each test starts with no script variables and no instances.
    void SetUp() override
    {
        ObjectTable_Reset();
        GC_ResetBarrierState();
        BuiltinVar_Init();
        ResetVariableTables(4, 4);
        ClearBuiltinFunctions();
        Script_ClearTable();
        InitMiscFunctions();
        GlobalObject = QvObjectBase::Alloc(kGlobalSlots, VALUE_UNSET, OBJECT_KIND_STRUCT, true);
        // An unset slot stands for a global that does not exist, so variable_global_exists must
        // answer false until something is written.
        for (int32_t i = 0; i < kGlobalSlots; ++i) {
            GlobalObject->slots[i].i64 = 0;
            GlobalObject->slots[i].flags = 0;
            GlobalObject->slots[i].kind = VALUE_UNSET;
        }
        s_instances.clear();
        s_nodes.clear();
        // A linear search by id. An unknown id such as 100999 gives null, which the built-ins must
        // treat as having no target.
        g_InstanceAccessServices.findInstanceById = [](int32_t id) -> CInstance* {
            for (TestInstance* i : s_instances)
                if (i->id == id) return reinterpret_cast<CInstance*>(i);
            return nullptr;
        };
        // The cast holds only because every CInstance pointer in these tests is really a
        // TestInstance.
        g_InstanceAccessServices.instanceFlags = [](const CInstance* i) {
            return reinterpret_cast<const TestInstance*>(i)->flags;
        };
        // Only object index 3 exists here. Index 4 gives null, and the exists test relies on that.
        g_InstanceAccessServices.objectData = [](int32_t index) -> CObjectDef* {
            return index == s_object.objectIndex ? reinterpret_cast<CObjectDef*>(&s_object) : nullptr;
        };
        // The definition is ignored, since just one object is known. An empty list must give null,
        // because data() of an empty vector is no node to read.
        g_InstanceAccessServices.objectInstances = [](const CObjectDef*) -> ObjectInstanceNode* {
            return s_nodes.empty() ? nullptr : s_nodes.data();
        };
        s_object.objectIndex = 3;
    }
    void TearDown() override
    {
        // Held values let go of their references first, while the objects they may point to still
        // exist. Destroying the objects comes later.
        for (RValue& v : held_) ReleaseValue(&v);
        // Putting the default services back drops the lambdas, so nothing can look up a
        // TestInstance through them after this test.
        g_InstanceAccessServices = InstanceAccessServices{};
        ClearBuiltinFunctions();
        GlobalObject = nullptr;
        DestroyAllRegisteredObjects();
        QvObjectBase::PurgeFreePools();
        ObjectTable_Reset();
        GC_ResetBarrierState();
        FreeVariableTables();
        BuiltinVar_Free();
    }

    // Wraps the pointer as it is and adds no reference, so the object must stay alive by other
    // means while the value is in use.
    static RValue Obj(QvObjectBase* o)
    {
        RValue v{};
        v.obj = o;
        v.kind = VALUE_OBJECT;
        return v;
    }
    // An instance can always be found by id, but only with inObject does it join the chain behind
    // object index 3.
    TestInstance* AddInstance(int32_t id, bool inObject)
    {
        auto* i = new TestInstance();
        i->id = id;
        s_instances.push_back(i);
        if (inObject) {
            s_nodes.push_back(ObjectInstanceNode{nullptr, reinterpret_cast<CInstance*>(i)});
            // Links every node anew because push_back may have moved them all. With three nodes
            // this gives 0 to 1 and 1 to 2, and node 2 keeps the null it was made with.
            for (size_t k = 0; k + 1 < s_nodes.size(); ++k) s_nodes[k].next = &s_nodes[k + 1];
        }
        return i;
    }
    // Checks the kind as well, so a real 0 or an undefined result does not pass as false.
    bool Bool(const RValue& v)
    {
        EXPECT_EQ(v.Kind(), uint32_t(VALUE_BOOL));
        return v.real != 0;
    }
    // A null array gives an empty list, so an emptiness check by the caller relies on the kind
    // check here to tell a missing array from an empty one.
    std::vector<std::string> Names(const RValue& array)
    {
        std::vector<std::string> out;
        EXPECT_EQ(array.Kind(), uint32_t(VALUE_ARRAY));
        for (int32_t i = 0; array.arr && i < array.arr->length; ++i) out.push_back(array.arr->items[i].str->text);
        return out;
    }

};

TEST_F(VariableBuiltinsTest, StructSetGetExistsAndCount)
{
    QvObjectBase* s = NewPlainObject();
    Call("variable_struct_set", {Obj(s), Str("hp"), Real(7)});
    EXPECT_EQ(Call("variable_struct_get", {Obj(s), Str("hp")}).real, 7);
    EXPECT_TRUE(Bool(Call("variable_struct_exists", {Obj(s), Str("hp")})));
    EXPECT_FALSE(Bool(Call("variable_struct_exists", {Obj(s), Str("mp")})));
    EXPECT_EQ(Call("variable_struct_get", {Obj(s), Str("mp")}).Kind(), uint32_t(VALUE_UNDEFINED));
    EXPECT_EQ(Call("variable_struct_names_count", {Obj(s)}).real, 1);
    // The instance names share the handlers.
    EXPECT_EQ(Call("variable_instance_get", {Obj(s), Str("hp")}).real, 7);
}

// Post gives what the member held before the write: undefined on the first call, then 5 while 6 is
// stored. Pre gives the value just written, even when the member is new.
TEST_F(VariableBuiltinsTest, SetPostGivesTheOldValueAndSetPreTheNewOne)
{
    QvObjectBase* s = NewPlainObject();
    EXPECT_EQ(Call("variable_struct_set_post", {Obj(s), Str("lives"), Real(5)}).Kind(), uint32_t(VALUE_UNDEFINED));
    EXPECT_EQ(Call("variable_struct_get", {Obj(s), Str("lives")}).real, 5);
    EXPECT_EQ(Call("variable_struct_set_post", {Obj(s), Str("lives"), Real(6)}).real, 5);
    QvObjectBase* t = NewPlainObject();
    EXPECT_EQ(Call("variable_struct_set_pre", {Obj(t), Str("lives"), Real(5)}).real, 5);
    EXPECT_EQ(Call("variable_struct_get", {Obj(t), Str("lives")}).real, 5);
}

TEST_F(VariableBuiltinsTest, NamesComeOnceEachInMapOrder)
{
    QvObjectBase* s = NewPlainObject();
    const char* created[] = {"zeta", "alpha", "mid", "beta", "omega", "gamma", "delta", "kappa", "lambda"};
    for (const char* n : created) Call("variable_struct_set", {Obj(s), Str(n), Real(1)});
    Call("variable_struct_set", {Obj(s), Str("alpha"), Real(2)});  // an overwrite adds no name

    std::vector<std::string> mapOrder;
    // Iterate starts from cursor -1 and moves it on itself. The ids it yields are turned back into
    // names to compare with what the built-in returns.
    int32_t cursor = -1, id = 0;
    RValue* value = nullptr;
    while (s->members->Iterate(&cursor, &id, &value)) mapOrder.push_back(VariableNameFromId(nullptr, 0, id));

    const std::vector<std::string> names = Names(Call("variable_struct_get_names", {Obj(s)}));
    EXPECT_EQ(names, mapOrder);
    // Equal lists alone would still pass if the map walk repeated a name. The set of distinct
    // names must hold all nine that were created.
    EXPECT_EQ(std::set<std::string>(names.begin(), names.end()).size(), std::size(created));
}

TEST_F(VariableBuiltinsTest, RemoveDeletesOneMemberAndKeepsTheRestFindable)
{
    QvObjectBase* s = NewPlainObject();
    const char* created[] = {"a1", "a2", "a3", "a4", "a5", "a6", "a7"};
    for (int i = 0; i < 7; ++i) Call("variable_struct_set", {Obj(s), Str(created[i]), Real(i)});

    Call("variable_struct_remove", {Obj(s), Str("nothing_here")});  // a name the struct lacks changes nothing
    EXPECT_EQ(Call("variable_struct_names_count", {Obj(s)}).real, 7);

    Call("variable_struct_remove", {Obj(s), Str("a3")});
    EXPECT_FALSE(Bool(Call("variable_struct_exists", {Obj(s), Str("a3")})));
    // Asks the map itself besides the built-in, so the member must really be gone and not just
    // hidden from the count.
    EXPECT_EQ(s->members->Count(), 6);
    EXPECT_EQ(Call("variable_struct_names_count", {Obj(s)}).real, 6);
    // Each remaining member must still carry its own value, for example a4 the 3 it was given, so
    // removal may not lose or mix up its neighbours.
    for (int i = 0; i < 7; ++i) {
        if (i == 2) continue;
        EXPECT_EQ(Call("variable_struct_get", {Obj(s), Str(created[i])}).real, i) << created[i];
    }
    // Written again, the member comes back.
    Call("variable_struct_set", {Obj(s), Str("a3"), Real(30)});
    EXPECT_EQ(Call("variable_struct_get", {Obj(s), Str("a3")}).real, 30);
}

// Get and exists follow the prototype link when the struct lacks the name. The count does not, so
// a name can exist on a struct whose count is 0.
TEST_F(VariableBuiltinsTest, ReadsFallBackToThePrototype)
{
    QvObjectBase* proto = NewPlainObject();
    QvObjectBase* s = NewPlainObject();
    s->prototype = proto;
    Call("variable_struct_set", {Obj(proto), Str("kind"), Real(9)});
    EXPECT_EQ(Call("variable_struct_get", {Obj(s), Str("kind")}).real, 9);
    EXPECT_TRUE(Bool(Call("variable_struct_exists", {Obj(s), Str("kind")})));
    EXPECT_EQ(Call("variable_struct_names_count", {Obj(s)}).real, 0);  // own members only
}

// Writing an unknown global name creates it. The later reads show that the three ways of naming
// the global object reach the same variable.
TEST_F(VariableBuiltinsTest, GlobalsByName)
{
    EXPECT_FALSE(Bool(Call("variable_global_exists", {Str("score_total")})));
    EXPECT_EQ(Call("variable_global_get", {Str("score_total")}).Kind(), uint32_t(VALUE_UNDEFINED));
    Call("variable_global_set", {Str("score_total"), Real(12)});
    EXPECT_TRUE(Bool(Call("variable_global_exists", {Str("score_total")})));
    EXPECT_EQ(Call("variable_global_get", {Str("score_total")}).real, 12);
    // The global object as an instance target (-5) and as a struct value.
    EXPECT_EQ(Call("variable_instance_get", {Real(-5), Str("score_total")}).real, 12);
    EXPECT_EQ(Call("variable_struct_get", {Obj(GlobalObject), Str("score_total")}).real, 12);
    EXPECT_TRUE(Bool(Call("variable_instance_exists", {Real(-5), Str("score_total")})));
}

TEST_F(VariableBuiltinsTest, GlobalDeclaredByTheGameIsFoundUnderItsSlot)
{
    // The position in the name table is the slot number, so index 1 names slot 1. The count must
    // be 2 for index 1 to fall inside the table.
    GlobalVariableNames.items[1] = DuplicateString("lives_left");
    GlobalVariableNames.count = 2;
    GlobalObject->slots[1] = Real(3);
    EXPECT_EQ(Call("variable_global_get", {Str("lives_left")}).real, 3);
    Call("variable_global_set", {Str("lives_left"), Real(4)});
    // The write has to land in the declared slot and not in a new member of the same name.
    EXPECT_EQ(GlobalObject->slots[1].real, 4);
}

TEST_F(VariableBuiltinsTest, InstanceOnlyBuiltinDoesNotExistOnTheGlobalObject)
{
    // Makes sure x is a known built-in, because otherwise the undefined results below would prove
    // nothing.
    ASSERT_GE(BuiltinVar_Find("x"), 0);
    EXPECT_EQ(Call("variable_global_get", {Str("x")}).Kind(), uint32_t(VALUE_UNDEFINED));
    EXPECT_FALSE(Bool(Call("variable_global_exists", {Str("x")})));
    Call("variable_global_set", {Str("x"), Real(5)});  // ignored
    EXPECT_EQ(Call("variable_global_get", {Str("x")}).Kind(), uint32_t(VALUE_UNDEFINED));
}

TEST_F(VariableBuiltinsTest, InstanceBuiltinGoesThroughItsRow)
{
    const int32_t row = BuiltinVar_Find("x");
    ASSERT_GE(row, 0);
    // Puts the test handlers into the row of x. BuiltinVar_NoteReadyStore is called after both are
    // in place, since it is given the changed row.
    BuiltinVariables[row].getter = TestXGetter;
    BuiltinVariables[row].setter = TestXSetter;
    BuiltinVar_NoteReadyStore(BuiltinVariables[row]);
    TestInstance* inst = AddInstance(100007, false);
    EXPECT_EQ(Call("variable_instance_get", {Real(100007), Str("x")}).real, 42);
    Call("variable_instance_set", {Real(100007), Str("x"), Real(8)});
    EXPECT_EQ(s_xWritten, 8);
    EXPECT_TRUE(Bool(Call("variable_instance_exists", {Real(100007), Str("x")})));
    // An instance that was never given a member may have no map at all, so a null map counts as 0.
    EXPECT_EQ(inst->members == nullptr ? 0 : inst->members->Count(), 0);  // built-ins are no members
    EXPECT_TRUE(Names(Call("variable_instance_get_names", {Real(100007)})).empty());
}

// Target -1 means the calling instance, so self has to be passed along. The read by id 100001 then
// finds the same member.
TEST_F(VariableBuiltinsTest, InstanceMembersBySelfAndById)
{
    TestInstance* inst = AddInstance(100001, false);
    CInstance* self = reinterpret_cast<CInstance*>(inst);
    Call("variable_instance_set", {Real(-1), Str("ammo"), Real(30)}, self);
    EXPECT_EQ(Call("variable_instance_get", {Real(100001), Str("ammo")}).real, 30);
    EXPECT_EQ(Names(Call("variable_instance_get_names", {Real(-1)}, self)), std::vector<std::string>{"ammo"});
    EXPECT_EQ(Call("variable_instance_names_count", {Real(100001)}).real, 1);
}

TEST_F(VariableBuiltinsTest, ExistsOnAnObjectIndexAsksEveryActiveInstance)
{
    TestInstance* first = AddInstance(100010, true);
    TestInstance* second = AddInstance(100011, true);
    TestInstance* third = AddInstance(100012, true);
    // Only the middle one of three instances gets the name, so the search has to go on past the
    // first.
    Call("variable_instance_set", {Real(100011), Str("boss"), Real(1)});
    EXPECT_TRUE(Bool(Call("variable_instance_exists", {Real(3), Str("boss")})));
    second->flags = kInstanceFlagDeactivated;  // a deactivated instance does not count
    EXPECT_FALSE(Bool(Call("variable_instance_exists", {Real(3), Str("boss")})));
    Call("variable_instance_set", {Real(100012), Str("boss"), Real(1)});
    EXPECT_TRUE(Bool(Call("variable_instance_exists", {Real(3), Str("boss")})));
    EXPECT_FALSE(Bool(Call("variable_instance_exists", {Real(4), Str("boss")})));
    (void)first;
    (void)third;
}

TEST_F(VariableBuiltinsTest, WithoutATargetEachGivesItsDefault)
{
    EXPECT_EQ(Call("variable_instance_get", {Real(100999), Str("a")}).Kind(), uint32_t(VALUE_UNDEFINED));
    EXPECT_FALSE(Bool(Call("variable_instance_exists", {Real(100999), Str("a")})));
    // The count is -1 without a target, which differs from the 0 of a target with no members of
    // its own.
    EXPECT_EQ(Call("variable_instance_names_count", {Real(-4)}).real, -1);
    EXPECT_TRUE(Names(Call("variable_instance_get_names", {Real(-4)})).empty());
    EXPECT_EQ(Call("variable_struct_set_pre", {Real(-4), Str("a"), Real(1)}).Kind(), uint32_t(VALUE_UNDEFINED));
    Call("variable_instance_set", {Real(100999), Str("a"), Real(1)});  // nothing to write
    Call("variable_struct_remove", {Real(-4), Str("a")});
}

TEST_F(VariableBuiltinsTest, StructValuesKeepTheirReferences)
{
    QvObjectBase* s = NewPlainObject();
    RValue text = Str("kept text");
    Call("variable_struct_set", {Obj(s), Str("label"), text});
    RValue got = Call("variable_struct_get", {Obj(s), Str("label")});
    // Stops the test on any other kind, because the lines below read the value as a string.
    ASSERT_EQ(got.Kind(), uint32_t(VALUE_STRING));
    EXPECT_STREQ(got.str->text, "kept text");
    EXPECT_GE(got.str->refCount, 3);  // the member, the result and the argument
}

}  // namespace
