// The back ends of the collision, placement and position queries: each finds
// the instances of a target (-3 all, an instance id, or an object index with
// its descendants) that pass an exact shape test, through the instance tree
// or by scanning the instance lists.
//
// Results: the first instance found, or null; given a collector list, every
// match is appended to it (as a pointer value) and the result is null. Which
// of several matches comes first follows the search order.
//
// Main thread only. The query context is one global: a search callback must
// not start another query (checked in debug builds).
#pragma once

#include <cstdint>

class CInstance;
class CDS_List;

CInstance* CollisionQuery_Ellipse(CInstance* self, float x1, float y1, float x2, float y2, int32_t target,
                                  bool precise, bool notMe, CDS_List* list);
CInstance* CollisionQuery_Line(CInstance* self, float x1, float y1, float x2, float y2, int32_t target,
                               bool precise, bool notMe, CDS_List* list);
CInstance* CollisionQuery_Point(CInstance* self, float x, float y, int32_t target, bool precise, bool notMe,
                                CDS_List* list);
CInstance* CollisionQuery_Rectangle(CInstance* self, float x1, float y1, float x2, float y2, int32_t target,
                                    bool precise, bool notMe, CDS_List* list);
// Self placed at (x, y) against the target's instances, self excluded.
CInstance* InstancePlace(CInstance* self, float x, float y, int32_t target, CDS_List* list);
// The target's instances containing the point.
CInstance* InstancePosition(float x, float y, int32_t target, CDS_List* list);
// position_meeting's query: served by the tree, the one-pixel rectangle at the
// point's truncated coordinates with the exact test at that pixel; served by a
// scan, InstancePosition at the point as given.
CInstance* InstancePositionMeeting(float x, float y, int32_t target);

bool PlaceEmpty(CInstance* self, float x, float y, int32_t target);
bool PlaceFree(CInstance* self, float x, float y);
bool PlaceMeeting(CInstance* self, int32_t target, float x, float y);
bool PositionOccupied(float x, float y, int32_t target);

CInstance* InstanceNearest(float x, float y, int32_t target);
CInstance* InstanceFurthest(float x, float y, int32_t target);
int32_t InstanceNumber(int32_t target);

// Appends the ids (as reals) of the instances collected in `found` to `list`;
// with ordered, by increasing squared distance from (x, y), equal distances in
// collection order.
void AddInstanceIdsToList(const CDS_List* found, CDS_List* list, float x, float y, bool ordered);
// Distance between the two boxes; 1,000,000 when the instance is missing, is
// self, or is destroyed or deactivated.
float BoxDistance(CInstance* instance, CInstance* self);

// The text raised when a placement query runs for a self that is not an instance.
inline constexpr const char* kSelfNotInstanceText = "current self is not an instance";
