// The R-tree against a brute-force reference on seeded random sequences, and
// its split, removal, search and segment rules on small fixtures.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <map>
#include <random>
#include <set>
#include <vector>

#include "core/memory_manager.h"
#include "game/instance_tree.h"

namespace {

using Tree = InstanceRTree;
using Rect = Tree::Rect;

// Entries are never dereferenced: fake pointers stand for instances.
CInstance* Entry(int32_t k) { return reinterpret_cast<CInstance*>(static_cast<uintptr_t>(k + 1) * 16); }

// Every node below the root holds 2..6 branches, levels step down by one and
// every branch rectangle is exactly its child's cover. Returns the leaf count.
int32_t CheckNode(const Tree::Node* node, bool isRoot)
{
    EXPECT_LE(node->count, 6);
    if (!isRoot) {
        EXPECT_GE(node->count, 2);
    }
    int32_t leaves = 0;
    for (int32_t i = 0; i < node->count; ++i) {
        const Tree::Branch& b = node->branches[i];
        if (node->level == 0) {
            ++leaves;
            continue;
        }
        EXPECT_EQ(b.child->level, node->level - 1);
        EXPECT_EQ(b.rect, Tree::NodeCover(b.child));
        leaves += CheckNode(b.child, false);
    }
    return leaves;
}

std::set<CInstance*> Found(const Tree& tree, const Rect& q)
{
    std::set<CInstance*> out;
    const int32_t lo[2] = {q.minX, q.minY}, hi[2] = {q.maxX, q.maxY};
    const int32_t count = tree.Search(
        lo, hi, [](CInstance* i, void* u) { return static_cast<std::set<CInstance*>*>(u)->insert(i).second; }, &out);
    EXPECT_EQ(count, static_cast<int32_t>(out.size()));
    return out;
}

std::set<CInstance*> FoundOnSegment(const Tree& tree, float x0, float y0, float dx, float dy)
{
    std::set<CInstance*> out;
    tree.SearchSegment(
        x0, y0, dx, dy, [](CInstance* i, void* u) { return static_cast<std::set<CInstance*>*>(u)->insert(i).second; },
        &out);
    return out;
}

Rect RandomRect(std::mt19937& rng, int32_t span)
{
    std::uniform_int_distribution<int32_t> pos(-span, span), size(0, span / 8);
    const int32_t x = pos(rng), y = pos(rng);
    return Rect{x, y, x + size(rng), y + size(rng)};
}

TEST(RTreeTest, RandomSequencesMatchTheReference)
{
    for (uint32_t seed : {1u, 2u, 3u, 4u}) {
        std::mt19937 rng(seed);
        Tree tree(kInstanceTreeNodesPerBlock);
        std::map<CInstance*, Rect> reference;
        int32_t next = 0;
        for (int32_t step = 0; step < 3000; ++step) {
            const int32_t op = std::uniform_int_distribution<int32_t>(0, 9)(rng);
            if (op < 4 || reference.empty()) {
                CInstance* e = Entry(next++);
                const Rect r = RandomRect(rng, 1000);
                tree.Insert(r, e);
                reference[e] = r;
            } else if (op < 6) {
                auto it = std::next(reference.begin(),
                                    std::uniform_int_distribution<size_t>(0, reference.size() - 1)(rng));
                ASSERT_FALSE(tree.Remove(it->second, it->first)) << "seed " << seed << " step " << step;
                reference.erase(it);
            } else if (op < 8) {  // a move: out under the old rectangle, in under the new one
                auto it = std::next(reference.begin(),
                                    std::uniform_int_distribution<size_t>(0, reference.size() - 1)(rng));
                ASSERT_FALSE(tree.Remove(it->second, it->first));
                it->second = RandomRect(rng, 1000);
                tree.Insert(it->second, it->first);
            } else if (op == 8) {
                const Rect q = RandomRect(rng, 1100);
                std::set<CInstance*> expected;
                for (const auto& [e, r] : reference)
                    if (Tree::Overlap(q, r)) expected.insert(e);
                ASSERT_EQ(Found(tree, q), expected) << "seed " << seed << " step " << step;
            } else {
                std::uniform_real_distribution<float> p(-1100, 1100);
                float x0 = p(rng), y0 = p(rng), x1 = p(rng), y1 = p(rng);
                if (x1 < x0) std::swap(x0, x1), std::swap(y0, y1);
                std::set<CInstance*> expected;
                const Tree::Segment s{x0, y0, x1, y1};
                for (const auto& [e, r] : reference)
                    if (Tree::SegmentCrosses(s, r)) expected.insert(e);
                ASSERT_EQ(FoundOnSegment(tree, x0, y0, x1 - x0, y1 - y0), expected);
            }
        }
        EXPECT_EQ(CheckNode(tree.Root(), true), static_cast<int32_t>(reference.size()));
    }
}

TEST(RTreeTest, SeventhEntrySplitsTheLeafRoot)
{
    Tree tree(kInstanceTreeNodesPerBlock);
    for (int32_t k = 0; k < 6; ++k) tree.Insert(Rect{k * 10, 0, k * 10 + 5, 5}, Entry(k));
    EXPECT_EQ(tree.Root()->level, 0);
    tree.Insert(Rect{60, 0, 65, 5}, Entry(6));
    ASSERT_EQ(tree.Root()->level, 1);
    ASSERT_EQ(tree.Root()->count, 2);
    const int32_t a = tree.Root()->branches[0].child->count, b = tree.Root()->branches[1].child->count;
    EXPECT_EQ(a + b, 7);
    EXPECT_GE(a, 2);
    EXPECT_GE(b, 2);
    EXPECT_EQ(CheckNode(tree.Root(), true), 7);
}

TEST(RTreeTest, UnderfullChildIsReinsertedAndAOneChildRootCollapses)
{
    Tree tree(kInstanceTreeNodesPerBlock);
    std::vector<Rect> rects;
    for (int32_t k = 0; k < 7; ++k) {
        rects.push_back(Rect{k * 10, 0, k * 10 + 5, 5});
        tree.Insert(rects.back(), Entry(k));
    }
    ASSERT_EQ(tree.Root()->level, 1);
    // Remove entries until one child falls below 2: its remaining entry moves
    // to the other child and the root, left with one child, is replaced.
    const Tree::Node* small = tree.Root()->branches[0].child;
    if (tree.Root()->branches[1].child->count < small->count) small = tree.Root()->branches[1].child;
    std::vector<CInstance*> inSmall;
    for (int32_t i = 0; i < small->count; ++i) inSmall.push_back(small->branches[i].data);
    for (size_t i = 0; i + 1 < inSmall.size(); ++i) {
        const int32_t k = static_cast<int32_t>(reinterpret_cast<uintptr_t>(inSmall[i]) / 16 - 1);
        EXPECT_FALSE(tree.Remove(rects[k], inSmall[i]));
    }
    EXPECT_EQ(tree.Root()->level, 0);
    EXPECT_EQ(tree.Root()->count, 7 - static_cast<int32_t>(inSmall.size()) + 1);
    EXPECT_EQ(Found(tree, Rect{-100, -100, 100, 100}).count(inSmall.back()), 1u);
}

TEST(RTreeTest, RemovingAnEntryNotUnderTheRectangleReportsTrueAndChangesNothing)
{
    Tree tree(kInstanceTreeNodesPerBlock);
    for (int32_t k = 0; k < 20; ++k) tree.Insert(Rect{k * 10, 0, k * 10 + 5, 5}, Entry(k));
    EXPECT_TRUE(tree.Remove(Rect{500, 500, 510, 510}, Entry(3)));
    EXPECT_TRUE(tree.Remove(Rect{30, 0, 35, 5}, Entry(99)));
    EXPECT_EQ(Found(tree, Rect{-1000, -1000, 1000, 1000}).size(), 20u);
    // The leaf matches by pointer: any rectangle leading to the leaf will do.
    EXPECT_FALSE(tree.Remove(Tree::NodeCover(tree.Root()), Entry(3)));
    EXPECT_EQ(Found(tree, Rect{-1000, -1000, 1000, 1000}).size(), 19u);
}

TEST(RTreeTest, EdgesTouchAndOnePixelSearchesFindTheirPixel)
{
    Tree tree(kInstanceTreeNodesPerBlock);
    tree.Insert(Rect{0, 0, 9, 9}, Entry(0));
    tree.Insert(Rect{10, 0, 19, 9}, Entry(1));
    tree.Insert(Rect{5, 5, 5, 5}, Entry(2));
    EXPECT_EQ(Found(tree, Rect{9, 9, 9, 9}), (std::set<CInstance*>{Entry(0)}));
    EXPECT_EQ(Found(tree, Rect{5, 5, 5, 5}), (std::set<CInstance*>{Entry(0), Entry(2)}));
    EXPECT_EQ(Found(tree, Rect{9, 0, 10, 0}), (std::set<CInstance*>{Entry(0), Entry(1)}));
    EXPECT_TRUE(Found(tree, Rect{20, 10, 30, 30}).empty());
    EXPECT_TRUE(Tree::Overlap(Rect{0, 0, 9, 9}, Rect{9, 9, 20, 20}));
    EXPECT_FLOAT_EQ(Tree::RectArea(Rect{5, 5, 5, 5}), 0.0f);
}

TEST(RTreeTest, CallbackReturningFalseStopsAtOnceAndNullCallbackCounts)
{
    Tree tree(kInstanceTreeNodesPerBlock);
    for (int32_t k = 0; k < 50; ++k) tree.Insert(Rect{0, 0, 10, 10}, Entry(k));
    const int32_t lo[2] = {0, 0}, hi[2] = {10, 10};
    EXPECT_EQ(tree.Search(lo, hi, [](CInstance*, void*) { return false; }, nullptr), 1);
    EXPECT_EQ(tree.Search(lo, hi, nullptr, nullptr), 50);
    EXPECT_EQ(tree.SearchSegment(0, 0, 10, 10, [](CInstance*, void*) { return false; }, nullptr), 1);
}

TEST(RTreeTest, SegmentCrossingRules)
{
    const Rect r{10, 10, 20, 20};
    const struct {
        Tree::Segment s;
        bool crosses;
    } cases[] = {
        {{20, 0, 20, 30}, true},    // along the maximum x
        {{21, 0, 21, 30}, false},   // starts at maximum x + 1
        {{0, 15, 9, 15}, false},    // ends before the minimum x
        {{0, 15, 10, 15}, true},    // ends on the minimum x
        {{0, 0, 30, 30}, true},     // diagonal through
        {{0, 30, 30, 0}, true},     // diagonal upwards
        {{0, 0, 30, 5}, false},     // passes above
        {{0, 21, 30, 21}, false},   // at maximum y + 1
        {{0, 20, 30, 20}, true},    // along the maximum y
        {{12, 12, 13, 13}, true},   // inside
        {{10, 0, 12, 30}, true},    // steep, enters through the top
        {{0, 0, 12, 30}, false},    // steep, meets x 10 below the box
        {{15, 0, 15, 9}, false},    // stops above
    };
    for (const auto& c : cases)
        EXPECT_EQ(Tree::SegmentCrosses(c.s, r), c.crosses) << c.s.x0 << "," << c.s.y0 << " " << c.s.x1 << "," << c.s.y1;
}

TEST(RTreeTest, FreedNodesAreReusedWithoutGrowingThePool)
{
    Tree tree(4);  // a small block size shows the block growth
    std::vector<Rect> rects;
    for (int32_t k = 0; k < 200; ++k) {
        rects.push_back(Rect{(k % 20) * 10, (k / 20) * 10, (k % 20) * 10 + 5, (k / 20) * 10 + 5});
        tree.Insert(rects.back(), Entry(k));
    }
    // The pool's blocks are the tree's only heap blocks: a node not given
    // back would make a later round take a new block.
    const int64_t blocks = MemoryManager::GetLiveBlockCount();
    for (int32_t round = 0; round < 5; ++round) {
        for (int32_t k = 0; k < 200; ++k) ASSERT_FALSE(tree.Remove(rects[k], Entry(k)));
        EXPECT_EQ(tree.Root()->count, 0);
        for (int32_t k = 0; k < 200; ++k) tree.Insert(rects[k], Entry(k));
        EXPECT_EQ(CheckNode(tree.Root(), true), 200);
        EXPECT_EQ(MemoryManager::GetLiveBlockCount(), blocks) << "round " << round;
    }
}

}  // namespace
