// The collision event pass: once a frame, after motion (rooms without a
// physics world), finds the overlapping pairs in which at least one object has
// a collision event for the other's object, runs both members' collision
// events and settles solid overlaps.
//
// Design: only the instances on CollisionList (those that changed since they
// last looked) search the instance tree; each one stamps itself with the pass
// number once it has searched, so an unordered pair is collected once, from
// the member nearer the front of the list. Pairs are gathered first and
// handled afterwards in collection order, so event code never runs inside a
// tree search. The pair array keeps its storage from pass to pass.
//
// Main thread only.
#pragma once

#include <cstdint>

class CInstance;

struct CollisionPair {
    CInstance* querier;
    CInstance* found;
};

// The pass's pairs: count reset every pass, storage kept; grows to twice
// max(capacity, 32) when full.
struct CollisionPairArray {
    CollisionPair* items = nullptr;
    int32_t count = 0;
    int32_t capacity = 0;
};
extern CollisionPairArray g_CollisionPairs;
// Incremented once per pass; an instance's collisionPassMark holds the number
// of the last pass in which it searched.
extern int32_t CollisionPassNumber;

void HandleCollisionEvents();
// The tree search callback: appends {querier, found} unless found is the
// querier, already searched this pass, or neither object has a collision
// event for the other's. Always true (the search runs to the end).
bool CollisionPass_CollectPair(CInstance* found, void* querier);
// Exact test of one pair, then its events and the solid settling.
void CollisionPass_ProcessPair(const CollisionPair& pair);
// Releases the pair storage (game end, tests).
void CollisionPass_Free();
