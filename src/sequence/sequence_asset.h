// CSequence: the sequence asset (kind tag 8). Its top-level tracks form a
// doubly linked list in reverse order of adding; its two event stores hold
// the message-event and moment keyframes; its event-function map takes an
// index of SequenceEventNames to a script function.
#pragma once

#include <cstdint>
#include <vector>

#include "core/hash_map.h"
#include "core/value.h"
#include "sequence/keyframe_store.h"
#include "sequence/sequence_object.h"
#include "sequence/sequence_tracks.h"

struct SequenceChunkCursor;

// The member names an event-function index selects (0..6).
inline constexpr int32_t kSequenceEventNameCount = 7;
extern const char* const SequenceEventNames[kSequenceEventNameCount];

using EventFunctionMap = CHashMap<int32_t, int32_t, IntKeyPolicy>;

class CSequence : public CSequenceBaseClass {
public:
    // Empty, with both event stores and the eight "event_" members at -1.
    CSequence();
    ~CSequence() override;

    bool Mark(uint32_t* bitmap, int32_t bitCount) override;

    // Prepends a top-level track (null ignored).
    void AddTrack(CSequenceBaseTrack* track);
    // Reads a sequence record at the cursor into this sequence; false on a
    // bad record.
    bool LoadFromChunk(SequenceChunkCursor& cursor);
    // Enters index -> function index when the name names a function; nothing
    // for index -1, a null name, an unknown name or an index outside 0..6.
    void AddEventFunction(int32_t index, const char* functionName);
    // Appends the object index of every instance-track key of the top-level
    // tracks (clip masks, nested sequences and sub-tracks walked too), each
    // index once, in the order first met (sequence_collect.cpp).
    void CollectObjects(std::vector<int32_t>* out);

    int32_t id = 0;
    char* name = nullptr;  // owned
    int32_t loopmode = 0;
    float playbackSpeed = 30.0f;
    int32_t playbackSpeedType = 0;
    float length = 0.0f;
    float xorigin = 0.0f;
    float yorigin = 0.0f;
    float volume = 1.0f;
    bool fromData = false;
    CKeyFrameStore<CMessageEventKey>* messageEventKeyframes;
    CKeyFrameStore<CMomentEventKey>* momentKeyframes;
    CSequenceBaseTrack* firstTrack = nullptr;
    CSequenceBaseTrack* lastTrack = nullptr;
    int32_t eventFunctionCount = 0;
    EventFunctionMap* eventFunctions;  // owned
};

// Growable lists of (object, value) pairs, capacity doubling from 1; filled
// and drained by the sequence events.
struct PendingEvent {
    QvObjectBase* object;
    int64_t value;
};
struct PendingEventList {
    PendingEvent* items = nullptr;
    int32_t count = 0;
    int32_t capacity = 0;

    void Append(QvObjectBase* object, int64_t value);
    void Clear() { count = 0; }
    void Free();
};
extern PendingEventList PendingMessageEvents;
extern PendingEventList PendingMomentEvents;
extern PendingEventList PendingSpriteEvents;

// result = a new script array of `count` object values.
void MakeObjectArrayValue(RValue* result, QvObjectBase* const* objects, int32_t count);
