// The instance queues and the objects' instance lists, short and long (the
// long ones keep an index of where each instance sits): random runs of every
// operation the game loop does on them, each checked after every step
// against a plain vector doing the same, so order, uniqueness and removal
// stay what a walk of the array or list gave; a table of list operations,
// walks that change the list among them, against the order they must give.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <random>
#include <string>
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

int32_t Index(const CInstance* i) { return static_cast<int32_t>(reinterpret_cast<uintptr_t>(i) / 64) - 1; }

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

// The own list as indices, front to back, and back to front reversed: both
// directions must agree.
std::vector<int32_t> Indices(const ObjectInstanceList& list)
{
    std::vector<int32_t> out, back;
    for (const ObjectInstanceNode* n = list.first; n; n = n->next) out.push_back(Index(n->element));
    for (const ObjectInstanceNode* n = list.last; n; n = n->previous) back.push_back(Index(n->element));
    std::reverse(back.begin(), back.end());
    EXPECT_EQ(out, back);
    return out;
}

// A walk as the event passes make it: the next node is taken before the
// instance is visited, and a node without an element ends the walk.
std::vector<int32_t> WalkVisiting(CObjectDef* d, const std::function<void(int32_t)>& visit)
{
    std::vector<int32_t> seen;
    for (ObjectInstanceNode* node = d->ownInstances.first; node && node->element;) {
        ObjectInstanceNode* next = node->next;
        seen.push_back(Index(node->element));
        visit(seen.back());
        node = next;
    }
    return seen;
}

std::vector<int32_t> Range(int32_t n)
{
    std::vector<int32_t> v;
    for (int32_t k = 0; k < n; ++k) v.push_back(k);
    return v;
}

// Each case: the instances added first, operations (+k adds, -k removes the
// first place of k, 'w' walks), what the walks saw and the list at the end,
// beside what a plain vector model gives.
struct ListCase {
    const char* name;
    std::vector<int32_t> start;
    std::function<void(CObjectDef*, std::vector<int32_t>& seen)> run;
    std::vector<int32_t> seen;
    std::vector<int32_t> final;
    int32_t repeats = 0;
};

void Add(CObjectDef* d, int32_t k) { Object_AddInstance(d, Fake(k)); }
void Remove(CObjectDef* d, int32_t k) { Object_RemoveInstance(d, Fake(k)); }

std::vector<int32_t> Without(std::vector<int32_t> v, std::initializer_list<int32_t> gone)
{
    for (int32_t k : gone) v.erase(std::find(v.begin(), v.end(), k));
    return v;
}
std::vector<int32_t> With(std::vector<int32_t> v, std::initializer_list<int32_t> more)
{
    v.insert(v.end(), more);
    return v;
}

TEST(ObjectInstanceListTest, OperationsTableMatchesTheModel)
{
    const std::vector<int32_t> five = Range(5), forty = Range(40);
    const auto none = [](CObjectDef*, std::vector<int32_t>&) {};
    const std::vector<ListCase> cases = {
        {"insert order", five, none, {}, five},
        {"remove first", five, [](CObjectDef* d, auto&) { Remove(d, 0); }, {}, {1, 2, 3, 4}},
        {"remove middle", five, [](CObjectDef* d, auto&) { Remove(d, 2); }, {}, {0, 1, 3, 4}},
        {"remove last", five, [](CObjectDef* d, auto&) { Remove(d, 4); }, {}, {0, 1, 2, 3}},
        {"remove all, add again", five,
         [](CObjectDef* d, auto&) {
             for (int32_t k : {4, 0, 2, 1, 3}) Remove(d, k);
             for (int32_t k : {7, 3, 9}) Add(d, k);
         },
         {}, {7, 3, 9}},
        {"remove an unlisted one", five, [](CObjectDef* d, auto&) { Remove(d, 11); }, {}, five},
        {"re-add goes last", five,
         [](CObjectDef* d, auto&) {
             Remove(d, 1);
             Add(d, 1);
         },
         {}, {0, 2, 3, 4, 1}},
        {"walk removing the visited one", five,
         [](CObjectDef* d, auto& seen) { seen = WalkVisiting(d, [d](int32_t k) { if (k == 1) Remove(d, 1); }); },
         five, {0, 2, 3, 4}},
        {"walk removing and re-adding the visited one", five,
         [](CObjectDef* d, auto& seen) {
             bool once = false;
             seen = WalkVisiting(d, [d, &once](int32_t k) {
                 if (k != 1 || once) return;
                 once = true;
                 Remove(d, 1);
                 Add(d, 1);
             });
         },
         {0, 1, 2, 3, 4, 1}, {0, 2, 3, 4, 1}},
        {"walk removing the last and adding another", five,
         [](CObjectDef* d, auto& seen) {
             seen = WalkVisiting(d, [d](int32_t k) {
                 if (k != 4) return;
                 Remove(d, 4);
                 Add(d, 8);
             });
         },
         five, {0, 1, 2, 3, 8}},
        {"walk adding while it runs", five,
         [](CObjectDef* d, auto& seen) { seen = WalkVisiting(d, [d](int32_t k) { if (k == 0) Add(d, 9); }); },
         {0, 1, 2, 3, 4, 9}, {0, 1, 2, 3, 4, 9}},
        {"walk removing every visited one", five,
         [](CObjectDef* d, auto& seen) { seen = WalkVisiting(d, [d](int32_t k) { Remove(d, k); }); },
         five, {}},
        {"long list with the node map", forty,
         [](CObjectDef* d, auto&) {
             for (int32_t k : {20, 0, 39}) Remove(d, k);
             Add(d, 20);
             Add(d, 41);
         },
         {}, With(Without(forty, {20, 0, 39}), {20, 41})},
        {"long list walk removing and re-adding", forty,
         [](CObjectDef* d, auto& seen) {
             seen = WalkVisiting(d, [d](int32_t k) {
                 if (k % 10 != 5 || k > 39) return;
                 Remove(d, k);
                 Add(d, k + 100);
             });
         },
         With(forty, {105, 115, 125, 135}), With(Without(forty, {5, 15, 25, 35}), {105, 115, 125, 135})},
        {"repeats leave one place at a time", forty,
         [](CObjectDef* d, auto&) {
             Add(d, 5);
             Add(d, 6);
             Remove(d, 5);
         },
         {}, With(Without(forty, {5}), {5, 6}), 1},
        {"repeats gone", forty,
         [](CObjectDef* d, auto&) {
             Add(d, 5);
             Remove(d, 5);
             Remove(d, 5);
             Add(d, 5);
         },
         {}, With(Without(forty, {5}), {5}), 0},
    };
    for (const ListCase& c : cases) {
        ObjectTable_Reset();
        CObjectDef* parent = TestObjects_Define(0, "obj_parent");
        CObjectDef* child = TestObjects_Define(1, "obj_child", 0);
        Object_LinkParents();
        for (int32_t k : c.start) Add(child, k);
        std::vector<int32_t> seen;
        c.run(child, seen);
        EXPECT_EQ(seen, c.seen) << c.name;
        EXPECT_EQ(Indices(child->ownInstances), c.final) << c.name;
        EXPECT_EQ(Indices(parent->descendantInstances), c.final) << c.name;
        EXPECT_EQ(child->ownInstances.count, static_cast<int32_t>(c.final.size())) << c.name;
        EXPECT_EQ(child->ownInstances.repeats, c.repeats) << c.name;
        EXPECT_EQ(child->ownInstances.nodes != nullptr, c.start.size() >= 32) << c.name;
        Objects_Free();
        ObjectTable_Reset();
    }
}

// A list built in one go has its nodes one after another in memory (a new
// block now and then), and a node taken out is the next one handed out.
TEST(ObjectInstanceListTest, NodesFollowEachOtherInMemory)
{
    ObjectTable_Reset();
    CObjectDef* d = TestObjects_Define(0, "obj_mover");
    Object_LinkParents();
    for (int32_t k = 0; k < 3000; ++k) Add(d, k);
    int32_t jumps = 0;
    for (const ObjectInstanceNode* n = d->ownInstances.first; n->next; n = n->next) jumps += n->next != n + 1;
    EXPECT_LE(jumps, 12);
    ObjectInstanceNode* middle = d->ownInstances.first->next->next;
    Remove(d, 2);
    Add(d, 5000);
    EXPECT_EQ(d->ownInstances.last, middle);
    EXPECT_EQ(Indices(d->ownInstances), With(Without(Range(3000), {2}), {5000}));
    Objects_Free();
    ObjectTable_Reset();
}

}  // namespace
