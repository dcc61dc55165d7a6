#include "sequence/keyframe_store.h"

#include "sequence/plain_object.h"

IKeyframeStore::IKeyframeStore() : CSequenceBaseClass(kKindKeyframeStore)
{
    Object_InitPlain(this);
    className = "SequenceKeyframeStore";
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
