/*
 * Gives keyframes and their stores a script identity, tells the collector what a store keeps
 * alive, and compiles the typed stores. A store owns its pointer array and frees that alone. The
 * keyframes in it are collected objects, so they live through Mark and are not deleted with the
 * store.
 */
#include "sequence/keyframe_store.h"

#include "sequence/plain_object.h"
#include "sequence/sequence_script.h"

KeyframeBase::KeyframeBase() : CSequenceBaseClass(kKindKeyframe) { Keyframe_InitScriptObject(this); }

IKeyframeStore::IKeyframeStore() : CSequenceBaseClass(kKindKeyframeStore)
{
    Object_InitPlain(this);
    className = "SequenceKeyframeStore";
    KeyframeStore_AddKeyframesMember(this);
}

IKeyframeStore::~IKeyframeStore()
{
    KV_FREE(keyframes);
    keyframes = nullptr;
    count = 0;
}

bool IKeyframeStore::Mark(uint32_t* bitmap, int32_t bitCount)
{
    if (!QvObjectBase::Mark(bitmap, bitCount)) return false;
    for (int32_t i = 0; i < count; ++i) GCMarkObject(keyframes[i], false);
    return true;
}

void IKeyframeStore::RefreshChangeStamp()
{
    // The stamp at entry is kept aside and passed along with each keyframe, since changeStamp
    // itself may move during the loop.
    const int32_t entry = changeStamp;
    for (int32_t i = 0; i < count; ++i) SequenceStamp_TakeNewer(&changeStamp, entry, keyframes[i]);
}

// The eleven stores, compiled once here.
template class CKeyFrameStore<CGraphicTrackKey>;
template class CKeyFrameStore<CInstanceTrackKey>;
template class CKeyFrameStore<CSequenceTrackKey>;
template class CKeyFrameStore<CAudioTrackKey>;
template class CKeyFrameStore<CSpriteFramesTrackKey>;
template class CKeyFrameStore<CBoolTrackKey>;
template class CKeyFrameStore<CStringTrackKey>;
template class CKeyFrameStore<CColorTrackKey>;
template class CKeyFrameStore<CRealTrackKey>;
template class CKeyFrameStore<CMessageEventKey>;
template class CKeyFrameStore<CMomentEventKey>;
