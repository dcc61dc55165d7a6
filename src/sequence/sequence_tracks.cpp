/*
 * Gives tracks their identity, tree links, owned curves, tags and keyframe access. The constructor
 * numbers a track and enters it in TrackIdMap, SequenceTrack_Create then sets up its script side,
 * and ReleaseTables undoes the registration when the collector frees it. Tags decide visibility,
 * enabling and linking, and a link sends keyframe lookups to the track at the end of the chain.
 */
#include "sequence/sequence_tracks.h"

#include "core/gc_generations.h"
#include "core/memory_manager.h"
#include "sequence/anim_curve.h"
#include "sequence/sequence_script.h"
#include "sequence/sequence_tables.h"

TrackIdTable* TrackIdMap = nullptr;
int32_t TrackIdCounter = 0;

void TrackIdMap_Reset()
{
    delete TrackIdMap;
    TrackIdMap = nullptr;
    TrackIdCounter = 0;
}

CSequenceBaseTrack::CSequenceBaseTrack() : CSequenceBaseClass(kKindTrack)
{
    id = TrackIdCounter++;
    if (TrackIdMap == nullptr) TrackIdMap = new TrackIdTable(64);
    // Entered while the derived part is unbuilt and type is still 0, so a track found here is
    // complete only after its full constructor has run.
    TrackIdMap->Insert(id, this);
}

CSequenceBaseTrack::~CSequenceBaseTrack()
{
    KV_FREE(name);
    KV_FREE(ownedCurves);
    if (tags != nullptr) {
        int32_t cursor = -1;
        TrackTag* tag;
        while (tags->Iterate(&cursor, nullptr, &tag)) delete tag;
        delete tags;
    }
}

bool CSequenceBaseTrack::Mark(uint32_t* bitmap, int32_t bitCount)
{
    if (!QvObjectBase::Mark(bitmap, bitCount)) return false;
    for (int32_t i = 0; i < ownedCurveCount; ++i) GCMarkObject(ownedCurves[i], false);
    GCMarkObject(parent, false);
    for (CSequenceBaseTrack* t = firstSubTrack; t != nullptr; t = t->next) GCMarkObject(t, false);
    // The following siblings: each marks the next in its own turn.
    GCMarkObject(next, false);
    GCMarkObject(GetKeyframeStore(), false);
    GCMarkObject(GetLinkedTrack(), false);
    return true;
}

void CSequenceBaseTrack::ReleaseTables()
{
    for (int32_t i = 0; i < ownedCurveCount; ++i) {
        CAnimCurve* c = ownedCurves[i];
        // A curve may have left the table earlier; the check compares addresses only, so it reads
        // nothing from a curve that is gone. It also makes a second call skip what the first
        // released.
        if (c != nullptr && AnimCurve_IsRegistered(c)) AnimCurve_Release(c);
    }
    if (TrackIdMap == nullptr) return;
    // Ids repeat after TrackIdMap_Reset: an old track 3 freed late can find a new track 3 under
    // its id and must leave that entry alone.
    if (TrackIdTable::Entry* e = TrackIdMap->Find(id); e != nullptr && e->value == this) TrackIdMap->Remove(id);
}

void CSequenceBaseTrack::Free(bool keep)
{
    ReleaseTables();
    CSequenceBaseClass::Free(keep);
}

void CSequenceBaseTrack::ClearWeakRefs()
{
    ReleaseTables();
    QvObjectBase::ClearWeakRefs();
}

// New tracks go to the front: adding tracks 1, 2 and 3 in turn gives 3, 2, 1, with last still at
// 1. The track must not be in another list, as its next and previous are overwritten.
void SequenceTracks_Prepend(QvObjectBase* owner, CSequenceBaseTrack** first, CSequenceBaseTrack** last,
                            CSequenceBaseTrack* track)
{
    if (track == nullptr) return;
    track->next = *first;
    if (*first != nullptr) {
        (*first)->previous = track;
        GC_RecordReference(*first, track);
    } else {
        *last = track;
    }
    *first = track;
    track->previous = nullptr;
    GC_RecordReference(owner, track);
    if (track->next != nullptr) GC_RecordReference(track, track->next);
}

void CSequenceBaseTrack::AddSubTrack(CSequenceBaseTrack* track)
{
    // SequenceTracks_Prepend ignores null by itself, but the parent assignment below would not.
    if (track == nullptr) return;
    SequenceTracks_Prepend(this, &firstSubTrack, &lastSubTrack, track);
    track->parent = this;
    GC_RecordReference(track, this);
}

void CSequenceBaseTrack::AddOwnedCurve(CAnimCurve* curve)
{
    if (ownedCurveCount == ownedCurveCapacity) {
        const int32_t grown = ownedCurveCapacity == 0 ? 1 : ownedCurveCapacity * 2;
        ownedCurves = static_cast<CAnimCurve**>(KV_REALLOC(ownedCurves, sizeof(CAnimCurve*) * size_t(grown)));
        ownedCurveCapacity = grown;
    }
    ownedCurves[ownedCurveCount++] = curve;
    GC_RecordReference(this, curve);
}

CAnimCurve* CSequenceBaseTrack::FindOwnedCurve(int32_t curveId) const
{
    for (int32_t i = 0; i < ownedCurveCount; ++i)
        if (ownedCurves[i] != nullptr && ownedCurves[i]->id == curveId) return ownedCurves[i];
    return nullptr;
}

// The mere presence of a tag counts, so a track without a tag map is visible and enabled.
bool CSequenceBaseTrack::IsVisible() const { return tags == nullptr || !tags->Contains(kTagInvisible); }

bool CSequenceBaseTrack::IsEnabled() const { return tags == nullptr || !tags->Contains(kTagDisable); }

namespace {

// Enters a new tag of the kind (on) or removes the present one (off).
template <class Tag>
void SwitchTag(TrackTagMap** tags, int32_t kind, bool on)
{
    // Callers compare the state first, so a tag is never entered over one already present, which
    // would lose the old pointer.
    if (*tags == nullptr) *tags = new TrackTagMap(8);
    if (on) {
        (*tags)->Insert(kind, new Tag());
    } else if (TrackTagMap::Entry* e = (*tags)->Find(kind)) {
        TrackTag* tag = e->value;
        (*tags)->Remove(kind);
        delete tag;
    }
}

}  // namespace

void CSequenceBaseTrack::SetVisible(bool visible)
{
    if (IsVisible() == visible) return;
    SwitchTag<TagInvisible>(&tags, kTagInvisible, !visible);
}

void CSequenceBaseTrack::SetEnabled(bool enabled)
{
    if (IsEnabled() == enabled) return;
    SwitchTag<TagDisable>(&tags, kTagDisable, !enabled);
}

CSequenceBaseTrack* CSequenceBaseTrack::GetLinkedTrack()
{
    if (tags == nullptr) return nullptr;
    TrackTagMap::Entry* e = tags->Find(kTagLink);
    if (e == nullptr) return nullptr;
    auto* link = static_cast<TagLink*>(e->value);
    // A failed lookup leaves the cache null and is tried again next time, so a link may be read
    // before its target exists. Once a track is cached, changing linkedTrackId has no effect.
    if (link->linkedTrack == nullptr) link->linkedTrack = TrackIdMap_Find(link->linkedTrackId);
    return link->linkedTrack;
}

CSequenceBaseTrack* CSequenceBaseTrack::LinkChainEnd()
{
    CSequenceBaseTrack* end = this;
    for (int32_t steps = 0;; ++steps) {
        CSequenceBaseTrack* next = end->GetLinkedTrack();
        if (next == nullptr) return end;
        // A track already on the chain closes a cycle: stop before it.
        CSequenceBaseTrack* t = this;
        // Walks again from the start over the steps + 1 tracks reached so far. With links from 1
        // to 2 to 3 and back to 2, the third round finds 2 already visited and returns 3; a track
        // linked to itself returns itself.
        for (int32_t i = 0; i <= steps; ++i, t = t->GetLinkedTrack())
            if (t == next) return end;
        end = next;
    }
}

// A linking track's own store is passed over for the one at the chain's end, which is null when
// that track's type has no keys.
IKeyframeStore* CSequenceBaseTrack::GetKeyframeStore() { return LinkChainEnd()->GetOwnKeyframeStore(); }

int32_t CSequenceBaseTrack::GetNumKeyframes()
{
    IKeyframeStore* store = GetKeyframeStore();
    return store != nullptr ? store->GetKeyframeCount() : 0;
}

bool CSequenceClipMaskTrack::Mark(uint32_t* bitmap, int32_t bitCount)
{
    if (!CSequenceBaseTrack::Mark(bitmap, bitCount)) return false;
    GCMarkObject(maskTrack, false);
    GCMarkObject(subjectTrack, false);
    return true;
}

// Track classes without an override, such as the bool and string tracks, get the Plain script
// class.
void CSequenceBaseTrack::InitScriptObject() { SequenceTrack_InitScriptObject(this, TrackClass::Plain); }
void CSequenceClipMaskTrack::InitScriptObject() { SequenceTrack_InitScriptObject(this, TrackClass::ClipMask); }
void CSequenceRealTrack::InitScriptObject() { SequenceTrack_InitScriptObject(this, TrackClass::Real); }
void CSequenceColorTrack::InitScriptObject() { SequenceTrack_InitScriptObject(this, TrackClass::Colour); }

namespace {

CSequenceBaseTrack* NewTrack(int32_t type)
{
    switch (type) {
    case kTrackGraphic: return new CSequenceGraphicTrack();
    case kTrackAudio: return new CSequenceAudioTrack();
    case kTrackReal: return new CSequenceRealTrack();
    case kTrackColour: return new CSequenceColorTrack();
    case kTrackBool: return new CSequenceBoolTrack();
    case kTrackString: return new CSequenceStringTrack();
    case kTrackSequence: return new CSequenceSequenceTrack();
    case kTrackClipMask: return new CSequenceClipMaskTrack();
    case kTrackClipMaskMask: return new CSequenceClipMask_MaskTrack();
    case kTrackClipMaskSubject: return new CSequenceClipMask_SubjectTrack();
    case kTrackGroup: return new CSequenceGroupTrack();
    case kTrackSpriteFrames: return new CSequenceSpriteFramesTrack();
    case kTrackInstance: return new CSequenceInstanceTrack();
    default: return nullptr;
    }
}

}  // namespace

CSequenceBaseTrack* SequenceTrack_Create(int32_t type)
{
    CSequenceBaseTrack* track = NewTrack(type);
    // Done here and not in the base constructor, where the virtual call would still reach the base
    // version and give real, colour and clip-mask tracks the Plain class.
    if (track != nullptr) track->InitScriptObject();
    return track;
}

CSequenceBaseTrack* TrackIdMap_Find(int32_t id)
{
    if (TrackIdMap == nullptr) return nullptr;
    TrackIdTable::Entry* e = TrackIdMap->Find(id);
    return e != nullptr ? e->value : nullptr;
}
