// Tracks of a sequence: the base track with its sub-tracks, owned curves and
// tags, the keyed tracks with their keyframe store, clip-mask and group
// tracks, and the parameter (real and colour) tracks.
//
// Every track takes an id from a counter that runs over the whole run and is
// entered in TrackIdMap under it; the track leaves the map (and its owned
// curves leave the curve table) when the collector frees it.
#pragma once

#include <cstdint>

#include "core/hash_map.h"
#include "sequence/keyframe_store.h"
#include "sequence/sequence_object.h"

class CAnimCurve;
struct SequenceChunkCursor;
class CSequenceBaseTrack;

// Track type codes; no track has type 12.
enum SequenceTrackType : int32_t {
    kTrackGraphic = 1,
    kTrackAudio = 2,
    kTrackReal = 3,
    kTrackColour = 4,
    kTrackBool = 5,
    kTrackString = 6,
    kTrackSequence = 7,
    kTrackClipMask = 8,
    kTrackClipMaskMask = 9,
    kTrackClipMaskSubject = 10,
    kTrackGroup = 11,
    kTrackSpriteFrames = 13,
    kTrackInstance = 14,
};

// Tags: plain objects owned by the track's tag map (one per kind).
inline constexpr int32_t kTagLink = 0;
inline constexpr int32_t kTagInvisible = 1;
inline constexpr int32_t kTagDisable = 2;

class TrackTag {
public:
    explicit TrackTag(int32_t kind_) : kind(kind_) {}
    virtual ~TrackTag() = default;
    int32_t kind;
};
class TagInvisible : public TrackTag {
public:
    TagInvisible() : TrackTag(kTagInvisible) {}
};
class TagDisable : public TrackTag {
public:
    TagDisable() : TrackTag(kTagDisable) {}
};
class TagLink : public TrackTag {
public:
    TagLink() : TrackTag(kTagLink) {}
    int32_t linkedTrackId = -1;
    CSequenceBaseTrack* linkedTrack = nullptr;  // cached once resolved
};

struct IntKeyPolicy {
    static constexpr int32_t kInitialCapacity = 8;
    static uint32_t Hash(int32_t key) { return Hash_IntKey(key); }
    static bool Equals(int32_t a, int32_t b) { return a == b; }
};
using TrackTagMap = CHashMap<int32_t, TrackTag*, IntKeyPolicy>;
using TrackIdTable = CHashMap<int32_t, CSequenceBaseTrack*, IntKeyPolicy>;

// Track id -> track, for every track not yet freed; made by the first track.
extern TrackIdTable* TrackIdMap;
// The id the next track takes.
extern int32_t TrackIdCounter;
// Frees the map and restarts the ids at 0 (shutdown, tests).
void TrackIdMap_Reset();

class CSequenceBaseTrack : public CSequenceBaseClass {
public:
    CSequenceBaseTrack();
    ~CSequenceBaseTrack() override;

    bool Mark(uint32_t* bitmap, int32_t bitCount) override;
    // Release the owned curves and leave TrackIdMap first.
    void Free(bool keep) override;
    void ClearWeakRefs() override;

    // Class name, hooks and prototype of the track's script class; run by the
    // track's creator once the track is set up.
    virtual void InitScriptObject();

    // The address of the track's store field; null for tracks without keys.
    virtual IKeyframeStore** GetKeyframeStoreSlot() { return nullptr; }
    virtual IKeyframeStore* GetOwnKeyframeStore() { return nullptr; }

    // Prepends to the sub-track list; the sub-track's parent becomes this.
    void AddSubTrack(CSequenceBaseTrack* track);
    // Reads one track record at the cursor with its sub-tracks and keyframes
    // and moves past it; null on a bad record.
    static CSequenceBaseTrack* LoadFromChunk(SequenceChunkCursor& cursor);
    // Appends to the owned curves (capacity doubles from 1).
    void AddOwnedCurve(CAnimCurve* curve);
    // The owned curve with that id, null when none.
    CAnimCurve* FindOwnedCurve(int32_t curveId) const;
    // Releases the owned curves and the TrackIdMap entry (idempotent).
    void ReleaseTables();

    // ---- tags ----
    // False when the map holds an invisible / disable tag.
    bool IsVisible() const;
    bool IsEnabled() const;
    // Nothing when the state already matches; otherwise enters or removes the
    // tag (the map is made on first use).
    void SetVisible(bool visible);
    void SetEnabled(bool enabled);
    // The link tag's track, resolved through TrackIdMap and cached; null
    // without a link tag or when the id names no track.
    CSequenceBaseTrack* GetLinkedTrack();
    // The end of the chain of links from this track (this track without a
    // link). A cycle stops at the track before the first repeat.
    CSequenceBaseTrack* LinkChainEnd();
    // The store of the track the links lead to, null without one.
    IKeyframeStore* GetKeyframeStore();
    // Its keyframe count, 0 without store.
    int32_t GetNumKeyframes();

    int32_t id = 0;
    int32_t type = 0;
    char* name = nullptr;  // owned
    int32_t subType = 0;
    int32_t traits = 0;
    bool creationTrack = false;
    int32_t ownedCurveCount = 0;
    int32_t ownedCurveCapacity = 0;
    CAnimCurve** ownedCurves = nullptr;  // owned array
    CSequenceBaseTrack* parent = nullptr;
    CSequenceBaseTrack* firstSubTrack = nullptr;
    CSequenceBaseTrack* lastSubTrack = nullptr;
    TrackTagMap* tags = nullptr;  // owned with every tag; null until the first tag
    CSequenceBaseTrack* next = nullptr;
    CSequenceBaseTrack* previous = nullptr;
};

// Prepends a track (null ignored) to a doubly linked list of tracks held by
// `owner`, with the write barriers.
void SequenceTracks_Prepend(QvObjectBase* owner, CSequenceBaseTrack** first, CSequenceBaseTrack** last,
                            CSequenceBaseTrack* track);

// A track with a keyframe store of key class T.
template <class T>
class CSequenceKeyedTrack : public CSequenceBaseTrack {
public:
    using Key = T;
    using Store = CKeyFrameStore<T>;

    CSequenceKeyedTrack(int32_t trackType) : keyframeStore(new Store())
    {
        type = trackType;
        GC_RecordReference(this, keyframeStore);
    }
    IKeyframeStore** GetKeyframeStoreSlot() override { return &keyframeStore; }
    IKeyframeStore* GetOwnKeyframeStore() override { return keyframeStore; }
    // The store with its key class (the slot only ever holds a store of T).
    Store* Keys() const { return static_cast<Store*>(keyframeStore); }

    IKeyframeStore* keyframeStore;
};

class CSequenceGraphicTrack : public CSequenceKeyedTrack<CGraphicTrackKey> {
public:
    CSequenceGraphicTrack() : CSequenceKeyedTrack(kTrackGraphic) {}
};
class CSequenceInstanceTrack : public CSequenceKeyedTrack<CInstanceTrackKey> {
public:
    CSequenceInstanceTrack() : CSequenceKeyedTrack(kTrackInstance) {}
};
class CSequenceSequenceTrack : public CSequenceKeyedTrack<CSequenceTrackKey> {
public:
    CSequenceSequenceTrack() : CSequenceKeyedTrack(kTrackSequence) {}
};
class CSequenceAudioTrack : public CSequenceKeyedTrack<CAudioTrackKey> {
public:
    CSequenceAudioTrack() : CSequenceKeyedTrack(kTrackAudio) {}
};
class CSequenceSpriteFramesTrack : public CSequenceKeyedTrack<CSpriteFramesTrackKey> {
public:
    CSequenceSpriteFramesTrack() : CSequenceKeyedTrack(kTrackSpriteFrames) {}
    // The image index at the head, -1 when no keyframe holds it. A keyframe
    // without a key holds no head position.
    float GetFrameAtTime(float x);
};
class CSequenceBoolTrack : public CSequenceKeyedTrack<CBoolTrackKey> {
public:
    CSequenceBoolTrack() : CSequenceKeyedTrack(kTrackBool) {}
};
class CSequenceStringTrack : public CSequenceKeyedTrack<CStringTrackKey> {
public:
    CSequenceStringTrack() : CSequenceKeyedTrack(kTrackString) {}
};

class CSequenceClipMaskTrack : public CSequenceBaseTrack {
public:
    CSequenceClipMaskTrack() { type = kTrackClipMask; }
    bool Mark(uint32_t* bitmap, int32_t bitCount) override;
    void InitScriptObject() override;

    CSequenceBaseTrack* maskTrack = nullptr;
    CSequenceBaseTrack* subjectTrack = nullptr;
};
class CSequenceClipMask_MaskTrack : public CSequenceBaseTrack {
public:
    CSequenceClipMask_MaskTrack() { type = kTrackClipMaskMask; }
};
class CSequenceClipMask_SubjectTrack : public CSequenceBaseTrack {
public:
    CSequenceClipMask_SubjectTrack() { type = kTrackClipMaskSubject; }
};
class CSequenceGroupTrack : public CSequenceBaseTrack {
public:
    CSequenceGroupTrack() { type = kTrackGroup; }
};

// Real and colour tracks: one built point list per channel row.
struct ChannelPoint {
    float x;
    float y;
};

// What a parameter track's evaluation gives: a real track writes `value`, a
// colour track the packed `colour` (alpha << 24 | blue << 16 | green << 8 | red).
struct ParameterValue {
    float value = 0.0f;
    uint32_t colour = 0;
};

// Real and colour tracks: one point list per row, built lazily from the
// keyframes (and the curves their keys follow) and rebuilt when the keyframe
// store changes. Rows are channel numbers of a real track and the components
// alpha, red, green, blue (0..3) of a colour track. (parameter_track.cpp)
class CSequenceParameterTrack : public CSequenceBaseTrack {
public:
    ~CSequenceParameterTrack() override;

    // False when the track is disabled or its own store is missing or empty.
    virtual bool Evaluate(int32_t row, float head, float sequenceLength, ParameterValue* out) = 0;
    // Rebuilds one row from the keyframes the links lead to.
    virtual void BuildChannel(int32_t row, float sequenceLength) = 0;
    // ChangedSince of the keyframe store, false without store.
    virtual bool KeyframesChangedSince(int32_t stamp) = 0;
    // The keyframe store's change stamp, -1 without store.
    virtual int32_t GetKeyframesStamp() = 0;

    // The row's value at x: rebuilt when needed, clamped to the end points,
    // held or interpolated. False for an empty row or a null out.
    bool EvaluateChannel(int32_t row, float x, float sequenceLength, float* out);
    // The area under the row as last built between two head positions.
    bool IntegrateChannel(int32_t row, float from, float to, float* out);
    // A new point at the end of the row (capacity doubling from 1).
    ChannelPoint* AddChannelPoint(int32_t row);
    // Grows the rows to hold `row`, new rows marked not built (-1); false when
    // the row is negative or beyond the limit.
    bool EnsureRow(int32_t row);

    int32_t interpolation = 0;  // 0 hold, otherwise linear
    int32_t channelCount = 0;
    int32_t* pointCounts = nullptr;      // per row; -1 = not built
    int32_t* pointCapacities = nullptr;  // per row
    ChannelPoint** points = nullptr;     // per row, owned
};

template <class T>
class CSequenceParameterTrackOf : public CSequenceParameterTrack {
public:
    using Store = CKeyFrameStore<T>;

    CSequenceParameterTrackOf(int32_t trackType) : keyframeStore(new Store())
    {
        type = trackType;
        GC_RecordReference(this, keyframeStore);
    }
    IKeyframeStore** GetKeyframeStoreSlot() override { return &keyframeStore; }
    IKeyframeStore* GetOwnKeyframeStore() override { return keyframeStore; }
    // The store with its key class (the slot only ever holds a store of T).
    Store* Keys() const { return static_cast<Store*>(keyframeStore); }
    bool KeyframesChangedSince(int32_t stamp) override
    {
        return keyframeStore != nullptr && keyframeStore->ChangedSince(stamp);
    }
    int32_t GetKeyframesStamp() override { return keyframeStore != nullptr ? keyframeStore->changeStamp : -1; }

    IKeyframeStore* keyframeStore;
};

class CSequenceRealTrack : public CSequenceParameterTrackOf<CRealTrackKey> {
public:
    CSequenceRealTrack() : CSequenceParameterTrackOf(kTrackReal) {}
    void InitScriptObject() override;
    bool Evaluate(int32_t row, float head, float sequenceLength, ParameterValue* out) override;
    void BuildChannel(int32_t row, float sequenceLength) override;
};
class CSequenceColorTrack : public CSequenceParameterTrackOf<CColorTrackKey> {
public:
    CSequenceColorTrack() : CSequenceParameterTrackOf(kTrackColour) {}
    void InitScriptObject() override;
    // Rows 0..3 each evaluated (preset 1.0), then packed.
    bool Evaluate(int32_t row, float head, float sequenceLength, ParameterValue* out) override;
    void BuildChannel(int32_t row, float sequenceLength) override;
};

// Follows the links to the last linked track and evaluates that one; false
// when it is not a parameter track.
bool EvaluateParameterTrack(CSequenceBaseTrack* track, int32_t row, float head, float sequenceLength,
                            ParameterValue* out);


// A new track of the type code with its keyframe store, script-ready; null for
// a code that names no track (0, 12, anything above 14).
CSequenceBaseTrack* SequenceTrack_Create(int32_t type);
// The track under an id, null when none.
CSequenceBaseTrack* TrackIdMap_Find(int32_t id);
