#include "sequence/track_keys.h"

#include "core/gc_generations.h"
#include "core/memory_manager.h"
#include "sequence/anim_curve.h"
#include "sequence/sequence_asset.h"
#include "sequence/sequence_tables.h"

CTrackKeyBase::CTrackKeyBase() : CSequenceBaseClass(kKindChannelKey) {}

bool CSequenceTrackKey::Mark(uint32_t* bitmap, int32_t bitCount)
{
    if (!QvObjectBase::Mark(bitmap, bitCount)) return false;
    GCMarkObject(IntArray_Get(sequence), false);
    return true;
}

CStringTrackKey::~CStringTrackKey() { KV_FREE(value); }

bool CCurveKeyBase::Mark(uint32_t* bitmap, int32_t bitCount)
{
    if (!QvObjectBase::Mark(bitmap, bitCount)) return false;
    GCMarkObject(ObjectArray_Get(curveIndex), false);
    GCMarkObject(embeddedCurve, false);
    return true;
}

CMessageEventKey::~CMessageEventKey()
{
    for (int32_t i = 0; i < messageCount; ++i) KV_FREE(messages[i]);
    KV_FREE(messages);
}

void CMessageEventKey::AddMessage(const char* text)
{
    messages = static_cast<char**>(KV_REALLOC(messages, sizeof(char*) * size_t(messageCount + 1)));
    messages[messageCount++] = Sequence_CopyText(text != nullptr ? text : "");
}

CMomentEventKey::CMomentEventKey() { AddRealMember("event", -1.0); }

CMomentEventKey::~CMomentEventKey() { KV_FREE(eventFunctionName); }
