// CSequenceBaseClass: the base of every collected object of a sequence (the
// sequence, its instances, tracks, keyframe stores, keyframes, keys, curves,
// channels, points and evaluation nodes).
//
// Change stamps: every object carries the value of SequenceChangeCounter taken
// when it last changed. Derived data (sampled curve channels, built parameter
// channels) compares stamps and is rebuilt only when something below it is
// newer. A container refreshes its stamp from its children lazily, at most once
// per counter value (ChangedSince).
//
// Identities: evaluation paths name objects by a 32-bit serial number taken at
// construction, unique over the run, never by a (truncated) pointer.
//
// Freeing: only the collector destroys these objects. Slot 8 (ClearWeakRefs)
// runs on the main thread and unregisters the object from the global tables;
// slots 6 and 7 free the members and delete; destructors free only raw storage
// the object alone owns, so they are safe on the collector thread.
#pragma once

#include <cstdint>

#include "core/object_base.h"

// Object kind tags of sequence objects.
inline constexpr int32_t kKindSequence = 8;
inline constexpr int32_t kKindSequenceInstance = 9;
inline constexpr int32_t kKindTrack = 10;
inline constexpr int32_t kKindAnimCurve = 11;
inline constexpr int32_t kKindCurveChannel = 12;
inline constexpr int32_t kKindCurvePoint = 13;
inline constexpr int32_t kKindKeyframeStore = 14;
inline constexpr int32_t kKindKeyframe = 15;
inline constexpr int32_t kKindChannelKey = 16;
inline constexpr int32_t kKindEvalNode = 18;

// Starts at 1; every construction and every change takes the next value.
extern int32_t SequenceChangeCounter;

class CSequenceBaseClass : public QvObjectBase {
public:
    explicit CSequenceBaseClass(int32_t kind);
    ~CSequenceBaseClass() override = default;

    void Free(bool keep) override;
    void FreeDeferred(bool keep, GCFreeContext* context) override;

    // Containers take the newest stamp of their children; the base has none.
    virtual void RefreshChangeStamp() {}
    // Refreshes once per counter value, then: stamp < own change stamp.
    virtual bool ChangedSince(int32_t stamp);
    virtual void MarkChanged();

    int32_t changeStamp = 0;
    int32_t refreshedAt = 0;
    // The object's name in evaluation paths.
    uint32_t identity = 0;
};

// Takes the child's stamp when it changed since `entry` (the container's stamp
// before the refresh began); null children are skipped.
inline void SequenceStamp_TakeNewer(int32_t* stamp, int32_t entry, CSequenceBaseClass* child)
{
    if (child != nullptr && child->ChangedSince(entry) && child->changeStamp > *stamp) *stamp = child->changeStamp;
}

// The serial number the next sequence object takes (tests read it).
uint32_t SequenceIdentity_Peek();
