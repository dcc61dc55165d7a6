// RTree: a two-dimensional R-tree over integer rectangles with inclusive
// bounds, holding one data pointer per leaf entry (the instance tree's
// instances).
//
// Design: nodes come from blocks of zero-filled nodes (RTreeNodePool; blocks
// double up to the size the tree was made with) so that inserting and
// splitting make no heap call in the common case; freed nodes
// are chained through their own link field (never through branch data) and
// blocks are returned only when the tree is destroyed. Splits are quadratic.
// Removal finds an entry by pointer under a rectangle: callers that may hold a
// stale rectangle retry with NodeCover(root) instead of keeping a map.
//
// Main thread only; a search callback must not change the tree.
#pragma once

#include <cassert>
#include <cstdint>
#include <cstring>

#include "core/memory_manager.h"

// Hands out tree nodes from growing blocks. Blocks are never moved or shrunk, so a Node pointer
// stays good until the pool is destroyed; only the array of block pointers is reallocated. Older
// blocks are fully handed out before a new one is added, so one cursor into the newest block is
// enough.
template <class Node>
class RTreeNodePool {
public:
    explicit RTreeNodePool(int32_t nodesPerBlock) : perBlock_(nodesPerBlock > 0 ? nodesPerBlock : 1) { AddBlock(); }
    ~RTreeNodePool()
    {
        for (int32_t i = 0; i < blockCount_; ++i) KV_FREE(blocks_[i]);
        KV_FREE(blocks_);
    }
    RTreeNodePool(const RTreeNodePool&) = delete;
    RTreeNodePool& operator=(const RTreeNodePool&) = delete;

    // Freed nodes are used before untouched ones. Only the count, level and link are reset: a
    // reused node still holds its old branches, so nothing may read a branch at or past count. The
    // caller has to set the level.
    Node* Take()
    {
        Node* n = freeHead_;
        if (n) {
            freeHead_ = n->nextFree;
        } else {
            if (usedInLast_ >= lastSize_) AddBlock();
            n = &blocks_[blockCount_ - 1][usedInLast_++];
        }
        n->count = 0;
        n->level = -1;
        n->nextFree = nullptr;
        return n;
    }
    // Overwrites nextFree, so a caller walking a chain through that link must read it before
    // giving the node back.
    void Give(Node* n)
    {
        n->count = 0;
        n->nextFree = freeHead_;
        freeHead_ = n;
    }
    int32_t BlockCount() const { return blockCount_; }

private:
    void AddBlock()
    {
        if (blockCount_ == blockCapacity_) {
            const int32_t capacity = blockCapacity_ ? blockCapacity_ * 2 : 8;
            blocks_ = static_cast<Node**>(KV_REALLOC(blocks_, sizeof(Node*) * static_cast<size_t>(capacity)));
            blockCapacity_ = capacity;
        }
        // Blocks double from a small first one up to the full size: a tree
        // is made at every room construction and most stay nearly empty.
        lastSize_ = lastSize_ == 0 ? (perBlock_ < kFirstBlockNodes ? perBlock_ : kFirstBlockNodes)
                                   : (lastSize_ * 2 < perBlock_ ? lastSize_ * 2 : perBlock_);
        // With perBlock_ at 100 the blocks hold 16, 32, 64, 100, 100 and so on nodes.
        blocks_[blockCount_++] = static_cast<Node*>(KV_ALLOC(sizeof(Node) * static_cast<size_t>(lastSize_), true));
        usedInLast_ = 0;
    }

    static constexpr int32_t kFirstBlockNodes = 16;
    int32_t perBlock_;
    int32_t lastSize_ = 0;  // nodes in the newest block
    Node** blocks_ = nullptr;
    int32_t blockCount_ = 0;
    int32_t blockCapacity_ = 0;
    int32_t usedInLast_ = 0;
    Node* freeHead_ = nullptr;
};

template <class Data, class Coord, class Area, int MaxBranches, int MinBranches>
class RTree {
    // A split shares out MaxBranches + 1 entries, so this bound leaves enough for both halves to
    // reach MinBranches.
    static_assert(MinBranches >= 1 && MaxBranches >= 2 * MinBranches);

public:
    struct Rect {
        Coord minX, minY, maxX, maxY;
        bool operator==(const Rect&) const = default;
    };
    struct Node;
    // In a leaf entry data is set and child is null; in an inner node child is set and data is a
    // default value. The level of the owning node tells which one counts.
    struct Branch {
        Rect rect;
        Node* child;
        Data data;
    };
    struct Node {
        int32_t count;
        int32_t level;  // 0 leaf, -1 fresh from the pool
        Branch branches[MaxBranches];
        Node* nextFree;  // free-list and re-insertion link
    };
    // Returns false to stop the whole search.
    using Callback = bool (*)(Data data, void* user);

    // The tree starts as one empty leaf, so root_ is never null. The level has to be set here
    // because the pool hands nodes out with -1.
    explicit RTree(int32_t nodesPerBlock) : pool_(nodesPerBlock)
    {
        root_ = pool_.Take();
        root_->level = 0;
    }
    virtual ~RTree() = default;
    RTree(const RTree&) = delete;
    RTree& operator=(const RTree&) = delete;

    const Node* Root() const { return root_; }

    // The subtraction is done in 64 bits, so far-apart 32-bit coordinates do not overflow. The
    // extent is max minus min: 0..10 by 0..5 gives 50, and a rectangle with equal min and max
    // gives 0. The result only ranks choices; it never decides whether something is hit.
    static Area RectArea(const Rect& r)
    {
        return static_cast<Area>(static_cast<int64_t>(r.maxX) - r.minX) *
               static_cast<Area>(static_cast<int64_t>(r.maxY) - r.minY);
    }
    static Rect Combine(const Rect& a, const Rect& b)
    {
        return Rect{a.minX < b.minX ? a.minX : b.minX, a.minY < b.minY ? a.minY : b.minY,
                    a.maxX > b.maxX ? a.maxX : b.maxX, a.maxY > b.maxY ? a.maxY : b.maxY};
    }
    // Touching edges count: a rectangle ending at x = 10 overlaps one starting at x = 10.
    static bool Overlap(const Rect& a, const Rect& b)
    {
        return a.maxX >= b.minX && b.maxX >= a.minX && a.maxY >= b.minY && b.maxY >= a.minY;
    }
    // An empty node, such as the root of an empty tree, yields 0, 0, 0, 0, which is not a real
    // cover.
    static Rect NodeCover(const Node* node)
    {
        Rect r = node->count > 0 ? node->branches[0].rect : Rect{0, 0, 0, 0};
        for (int32_t i = 1; i < node->count; ++i) r = Combine(r, node->branches[i].rect);
        return r;
    }

    Node* AllocNode() { return pool_.Take(); }

    void Insert(const Rect& rect, Data data, int32_t level = 0)
    {
        Branch b{rect, nullptr, data};
        Insert(b, level);
    }
    // Puts the branch into a node of the given level: 0 for data entries, higher when Remove puts
    // back the subtrees of a dissolved inner node, so that all leaves stay at the same depth.
    void Insert(const Branch& branch, int32_t level)
    {
        assert(level >= 0 && level <= root_->level);
        // A node comes back only when the root itself was split. The tree then grows by one level
        // at the top, with the two halves as the only children of the new root.
        Node* split = InsertRec(branch, root_, level);
        if (!split) return;
        Node* root = AllocNode();
        root->level = root_->level + 1;
        AddBranch(Branch{NodeCover(root_), root_, Data{}}, root);
        AddBranch(Branch{NodeCover(split), split, Data{}}, root);
        root_ = root;
    }

    // True when the entry was not found under the rectangle.
    bool Remove(const Rect& rect, Data data)
    {
        Node* reinsert = nullptr;
        if (!RemoveRec(rect, data, root_, &reinsert)) return true;
        while (reinsert) {
            Node* n = reinsert;
            // The link is read first because Give reuses it, and the node is given back only after
            // its branches are copied out, since Insert may take nodes from the pool meanwhile.
            reinsert = n->nextFree;
            for (int32_t i = 0; i < n->count; ++i) Insert(n->branches[i], n->level);
            pool_.Give(n);
        }
        // Checked after the re-insertions, as they can add branches to the root again. An inner
        // root with a single child is replaced by that child, making the tree one level lower.
        if (root_->count == 1 && root_->level > 0) {
            Node* old = root_;
            root_ = old->branches[0].child;
            pool_.Give(old);
        }
        return false;
    }

    // Returns the number of entries reached, including the one whose callback stopped the search.
    // A null callback just counts.
    int32_t Search(const Coord minCorner[2], const Coord maxCorner[2], Callback callback, void* user) const
    {
        const Rect q{minCorner[0], minCorner[1], maxCorner[0], maxCorner[1]};
        int32_t found = 0;
        SearchRec(root_, [&q](const Rect& r) { return Overlap(q, r); }, callback, user, &found);
        return found;
    }

    // Entries whose rectangle the segment from (x0, y0) with extent (dx, dy),
    // dx >= 0, crosses.
    int32_t SearchSegment(float x0, float y0, float dx, float dy, Callback callback, void* user) const
    {
        const Segment s{x0, y0, x0 + dx, y0 + dy};
        int32_t found = 0;
        SearchRec(root_, [&s](const Rect& r) { return SegmentCrosses(s, r); }, callback, user, &found);
        return found;
    }

    struct Segment {
        float x0, y0, x1, y1;
    };
    // Treats the rectangle as whole cells, so maxX 19 reaches up to but not including 20. It
    // relies on x0 <= x1. After the bounding-box test it compares the segment's heights where it
    // enters and leaves the rectangle's x range.
    static bool SegmentCrosses(const Segment& s, const Rect& r)
    {
        const float minX = static_cast<float>(r.minX), minY = static_cast<float>(r.minY);
        const float maxX = static_cast<float>(r.maxX), maxY = static_cast<float>(r.maxY);
        const float lowY = s.y0 < s.y1 ? s.y0 : s.y1, highY = s.y0 > s.y1 ? s.y0 : s.y1;
        if (s.x0 >= maxX + 1 || s.x1 < minX || lowY >= maxY + 1 || minY > highY) return false;
        // The division runs only when x0 is left of minX, and the test above has ensured that x1
        // is not, so the divisor is positive. For x 10..20, y 0..5 and a segment from (0, 0) to
        // (30, 30), yIn is 10 and yOut is 20; both are at least 6, so it misses although the
        // bounding boxes meet.
        const float yIn = s.x0 < minX ? s.y0 + (minX - s.x0) * (s.y1 - s.y0) / (s.x1 - s.x0) : s.y0;
        float yOut = s.y1;
        if (s.x1 > maxX) yOut = s.y1 + (maxX - s.x1) * (s.y1 - yIn) / (s.x1 - (s.x0 > minX ? s.x0 : minX));
        // Only both heights on the same side mean a miss; one below and one above means that the
        // segment passes through.
        if (yIn < minY && yOut < minY) return false;
        if (yIn >= maxY + 1 && yOut >= maxY + 1) return false;
        return true;
    }

private:
    // Working data of one split: the full node's entries plus the new one, with group holding -1
    // until an entry is assigned to 0 or 1.
    struct PartitionVars {
        Branch buffer[MaxBranches + 1];
        Rect cover;
        Area coverArea;
        int32_t group[MaxBranches + 1];
        Area areas[MaxBranches + 1];
        int32_t count[2];
        Rect groupCover[2];
        Area groupArea[2];
    };

    // Descends to the wanted level and repairs the covers on the way back. A returned node is the
    // new half of a split, which the caller must link in.
    Node* InsertRec(const Branch& branch, Node* node, int32_t level)
    {
        if (node->level > level) {
            const int32_t i = ChooseBranch(branch.rect, node);
            Node* split = InsertRec(branch, node->branches[i].child, level);
            if (split) {
                // The split moved entries out of the child, so its cover may have shrunk and is
                // rebuilt; without a split it can only grow, and combining is enough.
                node->branches[i].rect = NodeCover(node->branches[i].child);
                return AddBranch(Branch{NodeCover(split), split, Data{}}, node);
            }
            node->branches[i].rect = Combine(branch.rect, node->branches[i].rect);
            return nullptr;
        }
        return AddBranch(branch, node);
    }

    // Takes the branch that grows least, and the smaller one on a tie: for an entry 2..4 by 2..4,
    // both 0..10 squared and 0..5 squared grow by 0, so the second wins with area 25 against 100.
    static int32_t ChooseBranch(const Rect& rect, const Node* node)
    {
        int32_t best = 0;
        Area bestIncrease = 0, bestArea = 0;
        for (int32_t i = 0; i < node->count; ++i) {
            const Rect& r = node->branches[i].rect;
            const Area area = RectArea(r);
            const Area increase = RectArea(Combine(rect, r)) - area;
            if (i == 0 || increase < bestIncrease || (increase == bestIncrease && area < bestArea)) {
                best = i;
                bestIncrease = increase;
                bestArea = area;
            }
        }
        return best;
    }

    // Appends the branch; a full node is split and the new node returned.
    Node* AddBranch(const Branch& branch, Node* node)
    {
        if (node->count < MaxBranches) {
            node->branches[node->count++] = branch;
            return nullptr;
        }
        // All entries are copied out first because the node is emptied and refilled below.
        PartitionVars p;
        for (int32_t i = 0; i < MaxBranches; ++i) p.buffer[i] = node->branches[i];
        p.buffer[MaxBranches] = branch;
        p.cover = p.buffer[0].rect;
        for (int32_t i = 1; i <= MaxBranches; ++i) p.cover = Combine(p.cover, p.buffer[i].rect);
        p.coverArea = RectArea(p.cover);
        ChoosePartition(&p, MinBranches);
        Node* other = AllocNode();
        other->level = node->level;
        node->count = 0;
        // These calls never split again: a group holds at most MaxBranches + 1 - MinBranches
        // entries, which fits in one node.
        for (int32_t i = 0; i <= MaxBranches; ++i) AddBranch(p.buffer[i], p.group[i] == 0 ? node : other);
        return other;
    }

    // Seeds both groups, then repeatedly assigns the entry for which the choice of group matters
    // most. With 9 entries and a minFill of 4 the limit is 5: once a group has 5, the rest go to
    // the other.
    static void ChoosePartition(PartitionVars* p, int32_t minFill)
    {
        constexpr int32_t total = MaxBranches + 1;
        for (int32_t i = 0; i < total; ++i) p->group[i] = -1;
        p->count[0] = p->count[1] = 0;
        p->groupArea[0] = p->groupArea[1] = 0;
        PickSeeds(p);
        const int32_t limit = total - minFill;
        while (p->count[0] + p->count[1] < total && p->count[0] < limit && p->count[1] < limit) {
            // Differences are never negative, so -1 makes the first unassigned entry a candidate.
            Area biggest = -1;
            int32_t chosen = -1, chosenGroup = 0;
            for (int32_t i = 0; i < total; ++i) {
                if (p->group[i] >= 0) continue;
                const Rect& r = p->buffer[i].rect;
                const Area growth0 = RectArea(Combine(r, p->groupCover[0])) - p->groupArea[0];
                const Area growth1 = RectArea(Combine(r, p->groupCover[1])) - p->groupArea[1];
                const Area d = growth1 - growth0;
                const int32_t group = d >= 0 ? 0 : 1;
                const Area diff = d >= 0 ? d : -d;
                if (diff > biggest || (diff == biggest && p->count[group] < p->count[chosenGroup])) {
                    biggest = diff;
                    chosen = i;
                    chosenGroup = group;
                }
            }
            Classify(p, chosen, chosenGroup);
        }
        if (p->count[0] + p->count[1] < total) {
            const int32_t group = p->count[0] >= limit ? 1 : 0;
            for (int32_t i = 0; i < total; ++i)
                if (p->group[i] < 0) Classify(p, i, group);
        }
    }

    // Seeds the groups with the pair that would waste the most area together. Two 10 by 10 squares
    // at x 0..10 and 90..100 on the same row combine to 1000, wasting 800.
    static void PickSeeds(PartitionVars* p)
    {
        constexpr int32_t total = MaxBranches + 1;
        for (int32_t i = 0; i < total; ++i) p->areas[i] = RectArea(p->buffer[i].rect);
        Area worst = -p->coverArea - 1;
        int32_t seed0 = 0, seed1 = 1;
        bool first = true;
        for (int32_t i = 0; i < total - 1; ++i) {
            for (int32_t j = i + 1; j < total; ++j) {
                const Area waste =
                    RectArea(Combine(p->buffer[i].rect, p->buffer[j].rect)) - p->areas[i] - p->areas[j];
                if (waste > worst || (waste == worst && first)) {
                    worst = waste;
                    seed0 = i;
                    seed1 = j;
                }
                first = false;
            }
        }
        Classify(p, seed0, 0);
        Classify(p, seed1, 1);
    }

    // The first entry of a group sets its cover, which is uninitialised until then; the count is
    // therefore raised last.
    static void Classify(PartitionVars* p, int32_t index, int32_t group)
    {
        p->group[index] = group;
        const Rect& r = p->buffer[index].rect;
        p->groupCover[group] = p->count[group] == 0 ? r : Combine(r, p->groupCover[group]);
        p->groupArea[group] = RectArea(p->groupCover[group]);
        ++p->count[group];
    }

    // Fills the gap with the last branch, so branch order is not kept and a loop must not simply
    // carry on after it. Both callers return at once.
    static void Disconnect(Node* node, int32_t i) { node->branches[i] = node->branches[--node->count]; }

    // True when the entry was removed below this node.
    bool RemoveRec(const Rect& rect, Data data, Node* node, Node** reinsert)
    {
        if (node->level > 0) {
            for (int32_t i = 0; i < node->count; ++i) {
                if (!Overlap(rect, node->branches[i].rect)) continue;
                Node* child = node->branches[i].child;
                if (!RemoveRec(rect, data, child, reinsert)) continue;
                // An underfull child is unlinked and chained for Remove to re-insert its branches.
                // The root has no parent to apply this test, so it may hold fewer than
                // MinBranches.
                if (child->count >= MinBranches) {
                    node->branches[i].rect = NodeCover(child);
                } else {
                    child->nextFree = *reinsert;
                    *reinsert = child;
                    Disconnect(node, i);
                }
                return true;
            }
            return false;
        }
        for (int32_t i = 0; i < node->count; ++i) {
            if (node->branches[i].data == data) {
                Disconnect(node, i);
                return true;
            }
        }
        return false;
    }

    // Visits the leaf entries under the branches `hits` accepts; false when
    // a callback stopped the search.
    template <class Hits>
    static bool SearchRec(const Node* node, Hits hits, Callback callback, void* user, int32_t* found)
    {
        for (int32_t i = 0; i < node->count; ++i) {
            const Branch& b = node->branches[i];
            if (!hits(b.rect)) continue;
            if (node->level > 0) {
                if (!SearchRec(b.child, hits, callback, user, found)) return false;
            } else {
                ++*found;
                if (callback && !callback(b.data, user)) return false;
            }
        }
        return true;
    }

    RTreeNodePool<Node> pool_;
    Node* root_ = nullptr;
};
