// The activation and object-change queues applied together: whatever order a
// pass deactivates, reactivates and changes the object of an instance in, once
// the queues are applied the instance is in its new object's lists (and its
// ancestors') exactly once when it ended active and in none when it ended
// deactivated, never in its old object's, and instance_number counts it once.
#include "frame_test_support.h"
#include "game/collision_queries.h"
#include "game/instance_lifecycle.h"

namespace {

using frametest::FrameTest;

constexpr int32_t kBase = 0, kOld = 1, kNew = 2;  // obj_new's parent is obj_base

enum class Op { Deactivate, Activate, Change };

struct Case {
    const char* name;
    bool startDeactivated;
    std::vector<Op> pass;
    bool endsActive;
};

int32_t Times(const ObjectInstanceList& list, const CInstance* instance)
{
    int32_t n = 0;
    for (const ObjectInstanceNode* node = list.first; node; node = node->next) n += node->element == instance ? 1 : 0;
    return n;
}

class PendingChangesTest : public FrameTest {
protected:
    void SetUp() override
    {
        FrameTest::SetUp();
        Def(kBase, "obj_base");
        Def(kOld, "obj_old");
        TestObjects_Define(kNew, "obj_new", kBase);
        Object_LinkParents();
    }
    void Apply(CInstance* i, Op op)
    {
        switch (op) {
        case Op::Deactivate: Instance_QueueActivation(i, true); break;
        case Op::Activate: Instance_QueueActivation(i, false); break;
        case Op::Change: InstanceChange(i, kNew, false); break;
        }
    }
    // The lists the instance is in, and the count, as `active` says they must be.
    void ExpectListed(const char* name, const char* when, CInstance* i, bool active)
    {
        const int32_t want = active ? 1 : 0;
        EXPECT_EQ(Times(Object_Data(kNew)->ownInstances, i), want) << name << when << ": obj_new's own list";
        EXPECT_EQ(Times(Object_Data(kNew)->descendantInstances, i), want) << name << when << ": obj_new's list";
        EXPECT_EQ(Times(Object_Data(kBase)->descendantInstances, i), want) << name << when << ": obj_base's list";
        EXPECT_EQ(Times(Object_Data(kOld)->descendantInstances, i), 0) << name << when << ": obj_old's list";
        EXPECT_EQ(Times(Object_Data(kOld)->ownInstances, i), 0) << name << when << ": obj_old's own list";
        // A bystander of obj_new keeps the counts above zero.
        EXPECT_EQ(InstanceNumber(kNew), 1 + want) << name << when;
        EXPECT_EQ(InstanceNumber(kBase), 1 + want) << name << when;
        EXPECT_EQ(InstanceNumber(kOld), 0) << name << when;
    }
};

void PrintTo(const Case& c, std::ostream* out) { *out << c.name; }

class PendingChangesCase : public PendingChangesTest, public testing::WithParamInterface<Case> {};

TEST_P(PendingChangesCase, EachInstanceIsListedOnce)
{
    const Case& c = GetParam();
    Make(kNew);  // a bystander
    CInstance* i = Make(kOld);
    if (c.startDeactivated) {
        Instance_QueueActivation(i, true);
        ProcessPendingChanges();
    }
    for (Op op : c.pass) Apply(i, op);
    // While the queues wait, the queries see the instance once under its new object.
    const int32_t live = c.endsActive ? 1 : 0;
    EXPECT_EQ(InstanceNumber(kNew), 1 + live) << c.name << ", pending";
    EXPECT_EQ(InstanceNumber(-3), 1 + live) << c.name << ", pending";
    int32_t visits = 0;
    ForEachLiveInstance(kNew, nullptr, nullptr, [&](CInstance* v) { return visits += v == i ? 1 : 0, true; });
    EXPECT_EQ(visits, live) << c.name << ", pending";
    ProcessPendingChanges();
    ExpectListed(c.name, "", i, c.endsActive);
    // The next pass turns it round: nothing stale may be left to add or
    // remove twice.
    Instance_QueueActivation(i, c.endsActive);
    ProcessPendingChanges();
    ExpectListed(c.name, ", then turned round", i, !c.endsActive);
    Instance_QueueActivation(i, false);
    ProcessPendingChanges();
    ExpectListed(c.name, ", then active", i, true);
}

using enum Op;
INSTANTIATE_TEST_SUITE_P(
    Orders, PendingChangesCase,
    testing::Values(Case{"reactivated, then changed", true, {Activate, Change}, true},
                    Case{"changed, then reactivated", true, {Change, Activate}, true},
                    Case{"reactivated, changed, deactivated again", true, {Activate, Change, Deactivate}, false},
                    Case{"changed while deactivated", true, {Change}, false},
                    Case{"changed, then deactivated", false, {Change, Deactivate}, false},
                    Case{"deactivated, then changed", false, {Deactivate, Change}, false},
                    Case{"deactivated, reactivated, changed", false, {Deactivate, Activate, Change}, true},
                    Case{"changed, deactivated, reactivated", false, {Change, Deactivate, Activate}, true},
                    Case{"changed only", false, {Change}, true}));

}  // namespace
