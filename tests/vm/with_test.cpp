// With blocks over the test instance type: target order, duplicates from the
// pending queues, empty targets restoring self and other, the early leave
// freeing the target list, a run that ends inside a block freeing it too, and
// the refused scopes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../core/test_instance.h"
#include "core/memory_manager.h"
#include "support/vm_harness.h"
#include "vm/instance_access.h"
#include "vm/run_items.h"
#include "vm/with_list.h"

namespace {

using namespace vmtest;

std::vector<TestInstance*> g_room;   // the active list, in order
std::vector<QvObjectBase*> g_seen;   // self of each probe call
TestObjectDef g_def{"obj_thing", nullptr, 7, 0, false};
ObjectInstanceNode g_nodes[8];
TestRoom g_testRoom;  // the running room (its lists are g_room)

void Probe(RValue& result, CInstance* self, CInstance*, int32_t, RValue*)
{
    g_seen.push_back(reinterpret_cast<QvObjectBase*>(self));
    result.real = 0;
    result.kind = VALUE_REAL;
}

TestInstance* AsWithInstance(const CInstance* i) { return const_cast<TestInstance*>(reinterpret_cast<const TestInstance*>(i)); }

class WithTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        g_seen.clear();
        g_room.clear();
        for (int i = 0; i < 5; ++i) {
            instances_.push_back(new TestInstance);
            instances_.back()->id = 100000 + i;
            instances_.back()->objectIndex = 7;
            instances_.back()->object = &g_def;
        }
        auto& s = g_InstanceAccessServices;
        s.findInstanceById = [](int32_t id) -> CInstance* {
            for (TestInstance* t : g_room)
                if (t->id == id) return reinterpret_cast<CInstance*>(t);
            return nullptr;
        };
        s.instanceFlags = [](const CInstance* i) { return AsWithInstance(i)->flags; };
        s.instanceObject = [](const CInstance* i) { return reinterpret_cast<CObjectDef*>(AsWithInstance(i)->object); };
        s.objectData = [](int32_t index) { return index == 7 ? reinterpret_cast<CObjectDef*>(&g_def) : nullptr; };
        s.objectIndex = [](const CObjectDef* o) { return reinterpret_cast<const TestObjectDef*>(o)->objectIndex; };
        s.objectInstances = [](const CObjectDef*) { return &g_nodes[0]; };
        s.roomFirstActive = [](CRoom*) -> CInstance* {
            return g_room.empty() ? nullptr : reinterpret_cast<CInstance*>(g_room[0]);
        };
        s.nextActive = [](const CInstance* i) -> CInstance* {
            for (size_t k = 0; k + 1 < g_room.size(); ++k)
                if (g_room[k] == AsWithInstance(i)) return reinterpret_cast<CInstance*>(g_room[k + 1]);
            return nullptr;
        };
        s.currentRoom = [] { return reinterpret_cast<CRoom*>(&g_testRoom); };
        for (auto& n : g_nodes) n = ObjectInstanceNode{nullptr, nullptr};
        RegisterBuiltinFunction("probe", Probe, -1, 0);
    }
    void TearDown() override
    {
        g_InstanceAccessServices = InstanceAccessServices{};
        ObjectChangeQueue = InstanceQueue{};
        for (TestInstance* t : instances_) delete t;
    }
    // The object's instance list holds these, in order.
    void ObjectList(std::vector<TestInstance*> list)
    {
        for (size_t i = 0; i < list.size(); ++i)
            g_nodes[i] = ObjectInstanceNode{i + 1 < list.size() ? &g_nodes[i + 1] : nullptr,
                                            reinterpret_cast<CInstance*>(list[i])};
    }
    // with (target) { probe() } then probe() once more after the block.
    std::vector<QvObjectBase*> RunWith(int32_t target, CInstance* self)
    {
        CCode* code = h.Code("push.i " + std::to_string(target) + R"(
            pushenv done
        body:
            call.i probe, 0
            popz.v
        done:
            popenv body
            call.i probe, 0
            popz.v
            exit.i
        )");
        h.Run(code, {}, self);
        return g_seen;
    }
    // with (all) { <body> leave early } then probe() after the block.
    void RunLeavingEarly(const std::string& body, CInstance* self)
    {
        CCode* code = h.Code("push.i -3\npushenv done\nbody:\n" + body + R"(
            .word 0xBBF00000
            b after
        done:
            popenv body
        after:
            call.i probe, 0
            popz.v
            exit.i
        )");
        h.Run(code, {}, self);
    }
    Harness h;
    std::vector<TestInstance*> instances_;
};

TEST_F(WithTest, AllRunsTheLastFirstThenTheRestInReverseListOrder)
{
    TestInstance* me = instances_[4];
    g_room = {instances_[0], instances_[1], instances_[2]};
    auto seen = RunWith(-3, reinterpret_cast<CInstance*>(me));
    ASSERT_EQ(seen.size(), 4u);
    EXPECT_EQ(seen[0], instances_[2]);
    EXPECT_EQ(seen[1], instances_[1]);
    EXPECT_EQ(seen[2], instances_[0]);
    EXPECT_EQ(seen[3], me) << "self restored after the block";
}

TEST_F(WithTest, AllOverTwoRunsThemInListOrderAndSkipsDeactivated)
{
    instances_[1]->flags = kInstanceFlagDeactivated;
    g_room = {instances_[0], instances_[1], instances_[2]};
    auto seen = RunWith(-3, nullptr);
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_EQ(seen[0], instances_[0]);
    EXPECT_EQ(seen[1], instances_[2]);
}

TEST_F(WithTest, InstanceInObjectListAndPendingQueueRunsOnce)
{
    ObjectList({instances_[0], instances_[1]});
    CInstance* queued[1] = {reinterpret_cast<CInstance*>(instances_[0])};
    ObjectChangeQueue = InstanceQueue{queued, 1};
    auto seen = RunWith(7, nullptr);
    ASSERT_EQ(seen.size(), 3u);  // two targets, then the probe after the block
    EXPECT_NE(seen[0], seen[1]);
}

TEST_F(WithTest, NooneAndUnknownObjectRunNothingAndRestoreSelf)
{
    TestInstance* me = instances_[3];
    for (int32_t target : {-4, 9, 100042}) {
        g_seen.clear();
        auto seen = RunWith(target, reinterpret_cast<CInstance*>(me));
        ASSERT_EQ(seen.size(), 1u) << target;
        EXPECT_EQ(seen[0], me) << target;
    }
}

TEST_F(WithTest, BreakOutOfFiveTargetsFreesTheListAndRestoresSelf)
{
    g_room = {instances_[0], instances_[1], instances_[2], instances_[3], instances_[4]};
    RunLeavingEarly("call.i probe, 0\npopz.v", nullptr);
    ASSERT_EQ(g_seen.size(), 2u);
    EXPECT_EQ(g_seen[0], instances_[4]);
    EXPECT_EQ(g_seen[1], nullptr) << "self restored";
    // The target list is a tracked block: the sanitizer build reports it if it leaks.
}

void FailInBody(RValue&, CInstance*, CInstance*, int32_t, RValue*) { RaiseRuntimeError("failed in the body"); }
void EndRunInBody(RValue&, CInstance*, CInstance*, int32_t, RValue*) { VM_EndRun(VMCurrentContext); }

// A run that ends inside the block (an error, an end request) never reaches
// the popenv that frees the list: the end of the run frees it.
TEST_F(WithTest, ARunEndingInsideABlockOfFiveTargetsFreesTheList)
{
    RegisterBuiltinFunction("fail_in_body", FailInBody, 0, 0);
    RegisterBuiltinFunction("end_in_body", EndRunInBody, 0, 0);
    g_room = {instances_[0], instances_[1], instances_[2], instances_[3], instances_[4]};
    for (const char* body : {"call.i fail_in_body, 0\npopz.v", "call.i end_in_body, 0\npopz.v"}) {
        SCOPED_TRACE(body);
        const int32_t lists = VM_WithTargetsLiveCount();
        try {
            RunLeavingEarly(body, nullptr);
        } catch (const QvZSLException&) {
        }
        EXPECT_EQ(VM_WithTargetsLiveCount(), lists);
    }
}

TEST_F(WithTest, EarlyLeaveFindsTheRecordBelowItemsTheBodyLeftOnTheStack)
{
    g_room = {instances_[0], instances_[1], instances_[2], instances_[3], instances_[4]};
    TestInstance* me = instances_[2];
    RunLeavingEarly("push.i 0\npush.i 9", reinterpret_cast<CInstance*>(me));
    ASSERT_EQ(g_seen.size(), 1u);
    EXPECT_EQ(g_seen[0], me) << "self restored from the record, not from the items above it";
}

// popenv on a stack that holds no with record: a runtime error, never a free
// or a read of words that are not a record or lie outside the frame.
TEST_F(WithTest, PopEnvWithoutARecordIsARuntimeError)
{
    const char* const sources[] = {
        // A forged list record: marked saved words, an address where the
        // targets handle belongs.
        R"(
            push.i.w 1073741825
            push.i.w 1073741825
            push.l 305419896
            push.i -1
            popenv body
        body:
            exit.i
        )",
        // The early-leave form with no record anywhere in the frame.
        R"(
            push.i 5
            push.i 7
            .word 0xBBF00000
            exit.i
        )",
        // A single record's shape without the saved-word markers.
        R"(
            push.i 3
            push.i 4
            push.i 0
            popenv body
        body:
            exit.i
        )",
        // A second popenv after the block has ended.
        R"(
            push.i -1
            pushenv done
        body:
        done:
            popenv body
            popenv body
            exit.i
        )",
    };
    for (const char* source : sources) {
        try {
            h.Run(h.Code(source), {}, nullptr);
            ADD_FAILURE() << "no error for" << source;
        } catch (const QvZSLException& e) {
            // The load-time pairing of pushenv and popenv refuses most of
            // these before they run; the record check stands behind it for
            // code the pairing cannot judge. Either way: a clear error.
            const std::string message = e.Message();
            EXPECT_TRUE(message == "DoPopEnv :: no with record on the stack" ||
                        message.find(": popenv without an open pushenv") != std::string::npos)
                << message << source;
        }
    }
}

TEST_F(WithTest, GlobalAndLocalScopesAreRefused)
{
    for (auto [target, message] : {std::pair{-5, "Cannot use global in with statement"},
                                   std::pair{-7, "Cannot use local in with statement"}}) {
        try {
            RunWith(target, nullptr);
            ADD_FAILURE() << "no error for " << target;
        } catch (const QvZSLException& e) {
            EXPECT_STREQ(e.Message(), message);
        }
    }
}

TEST(WithList, AppendMovesAnInstanceToTheTailAndReportsIt)
{
    auto* a = reinterpret_cast<CInstance*>(0x10);
    auto* b = reinterpret_cast<CInstance*>(0x20);
    WithList_Append(a);
    WithList_Append(b);
    EXPECT_TRUE(WithList_AppendCheck(a));
    std::vector<CInstance*> order;
    WithList_Collect(&order);
    EXPECT_EQ(order, (std::vector<CInstance*>{b, a}));
    WithList_Clear();
    WithList_Collect(&order);
    EXPECT_TRUE(order.empty());
}

}  // namespace
