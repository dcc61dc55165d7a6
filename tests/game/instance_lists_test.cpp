// The instance queues and the objects' instance lists, short and long (the
// long ones keep an index of where each instance sits): random runs of every
// operation the game loop does on them, each checked after every step
// against a plain vector doing the same, so order, uniqueness and removal
// stay what a walk of the array or list gave.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

#include "game/instance_access.h"
#include "object_def_support.h"

namespace {

// The queues and lists never look inside an instance.
CInstance* Fake(int32_t k) { return reinterpret_cast<CInstance*>(static_cast<uintptr_t>(k + 1) * 64); }

std::vector<CInstance*> Items(const InstanceQueue& q) { return {q.items, q.items + q.count}; }

std::vector<CInstance*> Walk(const ObjectInstanceList& list)
{
    std::vector<CInstance*> out;
    for (const ObjectInstanceNode* n = list.first; n; n = n->next) out.push_back(n->element);
    return out;
}

bool Holds(const std::vector<CInstance*>& v, CInstance* i) { return std::find(v.begin(), v.end(), i) != v.end(); }

// Pools of 20 keep queues short, pools of 300 make them long; the frame step
// empties a queue by setting its count to 0, and a test may push directly.
TEST(InstanceQueueTest, RandomRunsMatchAPlainVector)
{
    for (int32_t pool : {20, 300}) {
        std::mt19937 rng(static_cast<uint32_t>(pool));
        InstanceQueue q;
        std::vector<CInstance*> model;
        for (int32_t step = 0; step < 6000; ++step) {
            CInstance* i = Fake(static_cast<int32_t>(rng() % uint32_t(pool)));
            const uint32_t op = rng() % 1000;
            if (op < 700) {
                InstanceQueue_AppendUnique(&q, i);
                if (!Holds(model, i)) model.push_back(i);
            } else if (op < 900) {
                InstanceQueue_Remove(&q, i);
                model.erase(std::remove(model.begin(), model.end(), i), model.end());
            } else if (op < 903) {
                q.count = 0;
                model.clear();
            } else if (q.count < q.capacity) {
                q.items[q.count++] = i;  // a second entry of an instance must go on the first removal too
                model.push_back(i);
            } else {
                continue;
            }
            ASSERT_EQ(Items(q), model) << "pool " << pool << ", step " << step;
        }
        if (pool > 100) {
            EXPECT_NE(q.index, nullptr);  // the run went through the index
        }
        InstanceQueue_Free(&q);
        EXPECT_EQ(q.count, 0);
        EXPECT_EQ(q.index, nullptr);
    }
}

// A queue pointed at an array of the caller's own is read as it is.
TEST(InstanceQueueTest, AQueueOverAnArrayOfItsOwnFindsItsEntries)
{
    std::vector<CInstance*> own;
    for (int32_t k = 0; k < 40; ++k) own.push_back(Fake(k));
    InstanceQueue q{own.data(), 40};
    for (int32_t k = 0; k < 40; ++k) InstanceQueue_AppendUnique(&q, Fake(k));
    EXPECT_EQ(q.count, 40);
    InstanceQueue_AppendUnique(&q, Fake(40));
    ASSERT_EQ(q.count, 41);
    EXPECT_EQ(Items(q).back(), Fake(40));
    EXPECT_EQ(own.size(), 40u);  // copied out, not written over
    InstanceQueue_Free(&q);
}

// Own and descendant lists of a child and its parent, short and long: an
// instance joins at the end and leaves from its first place; one listed
// twice (never in a sound game) leaves one place at a time.
TEST(ObjectInstanceListTest, RandomRunsMatchAPlainVector)
{
    for (int32_t pool : {12, 200}) {
        ObjectTable_Reset();
        CObjectDef* parent = TestObjects_Define(0, "obj_parent");
        CObjectDef* child = TestObjects_Define(1, "obj_child", 0);
        Object_LinkParents();
        std::mt19937 rng(static_cast<uint32_t>(pool) + 7);
        std::vector<CInstance*> own, all;
        for (int32_t step = 0; step < 6000; ++step) {
            CInstance* i = Fake(static_cast<int32_t>(rng() % uint32_t(pool)));
            const uint32_t op = rng() % 100;
            if ((op < 50 && !Holds(own, i)) || (op < 51 && Holds(own, i))) {
                Object_AddInstance(child, i);
                own.push_back(i);
                all.push_back(i);
            } else {
                Object_RemoveInstance(child, i);
                if (auto at = std::find(own.begin(), own.end(), i); at != own.end()) own.erase(at);
                if (auto at = std::find(all.begin(), all.end(), i); at != all.end()) all.erase(at);
            }
            ASSERT_EQ(Walk(child->ownInstances), own) << "pool " << pool << ", step " << step;
            ASSERT_EQ(Walk(parent->descendantInstances), all) << "pool " << pool << ", step " << step;
            ASSERT_EQ(child->ownInstances.count, static_cast<int32_t>(own.size()));
            ASSERT_EQ(ObjectDef_Instances(child), child->descendantInstances.first);
        }
        if (pool > 100) {
            EXPECT_NE(parent->descendantInstances.nodes, nullptr);
        }
        Objects_Free();
        ObjectTable_Reset();
    }
}

}  // namespace
