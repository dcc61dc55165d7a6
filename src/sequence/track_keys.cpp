/*
 * Sets up the script side of the channel keys, marks what they refer to for the collector and
 * frees the texts they own. The base constructor passes on the object kind but does no class
 * set-up; the concrete key constructors then call their own InitScriptObject by qualified name.
 * References held as table indexes are resolved at marking time, while owned texts are released in
 * the destructors.
 */
#include "sequence/track_keys.h"

#include "core/gc_generations.h"
#include "core/memory_manager.h"
#include "sequence/anim_curve.h"
#include "sequence/sequence_asset.h"
#include "sequence/sequence_script.h"
#include "sequence/sequence_tables.h"

CTrackKeyBase::CTrackKeyBase() : CSequenceBaseClass(kKindChannelKey) {}

// Each key class's constructor runs its own class set-up.
void CTrackKeyBase::InitScriptObject() { ChannelKey_InitScriptObject(this, ChannelKeyClass::Plain); }
void CGraphicTrackKey::InitScriptObject() { ChannelKey_InitScriptObject(this, ChannelKeyClass::Graphic); }
CGraphicTrackKey::CGraphicTrackKey() { CGraphicTrackKey::InitScriptObject(); }
void CInstanceTrackKey::InitScriptObject() { ChannelKey_InitScriptObject(this, ChannelKeyClass::Instance); }
CInstanceTrackKey::CInstanceTrackKey() { CInstanceTrackKey::InitScriptObject(); }
void CSequenceTrackKey::InitScriptObject() { ChannelKey_InitScriptObject(this, ChannelKeyClass::Sequence); }
CSequenceTrackKey::CSequenceTrackKey() { CSequenceTrackKey::InitScriptObject(); }
void CAudioTrackKey::InitScriptObject() { ChannelKey_InitScriptObject(this, ChannelKeyClass::Audio); }
CAudioTrackKey::CAudioTrackKey() { CAudioTrackKey::InitScriptObject(); }
void CSpriteFramesTrackKey::InitScriptObject() { ChannelKey_InitScriptObject(this, ChannelKeyClass::SpriteFrames); }
CSpriteFramesTrackKey::CSpriteFramesTrackKey() { CSpriteFramesTrackKey::InitScriptObject(); }
void CBoolTrackKey::InitScriptObject() { ChannelKey_InitScriptObject(this, ChannelKeyClass::Bool); }
CBoolTrackKey::CBoolTrackKey() { CBoolTrackKey::InitScriptObject(); }
void CStringTrackKey::InitScriptObject() { ChannelKey_InitScriptObject(this, ChannelKeyClass::String); }
CStringTrackKey::CStringTrackKey() { CStringTrackKey::InitScriptObject(); }
void CRealTrackKey::InitScriptObject() { ChannelKey_InitScriptObject(this, ChannelKeyClass::Real); }
CRealTrackKey::CRealTrackKey() { CRealTrackKey::InitScriptObject(); }
void CColorTrackKey::InitScriptObject() { ChannelKey_InitScriptObject(this, ChannelKeyClass::Colour); }
CColorTrackKey::CColorTrackKey() { CColorTrackKey::InitScriptObject(); }
void CMessageEventKey::InitScriptObject() { ChannelKey_InitScriptObject(this, ChannelKeyClass::MessageEvent); }
CMessageEventKey::CMessageEventKey() { CMessageEventKey::InitScriptObject(); }
// Uses the Plain class, the same as the base key.
void CMomentEventKey::InitScriptObject() { ChannelKey_InitScriptObject(this, ChannelKeyClass::Plain); }

bool CSequenceTrackKey::Mark(uint32_t* bitmap, int32_t bitCount)
{
    // When the base call returns false, the key's references are not followed.
    if (!QvObjectBase::Mark(bitmap, bitCount)) return false;
    // The key holds an index, not a pointer, so the table has to be asked for the object. Without
    // this the key would not keep its sequence alive.
    GCMarkObject(IntArray_Get(sequence), false);
    return true;
}

CStringTrackKey::~CStringTrackKey() { KV_FREE(value); }

bool CCurveKeyBase::Mark(uint32_t* bitmap, int32_t bitCount)
{
    if (!QvObjectBase::Mark(bitmap, bitCount)) return false;
    // Both curves are marked whatever embeddedCurveFlag says.
    GCMarkObject(ObjectArray_Get(curveIndex), false);
    GCMarkObject(embeddedCurve, false);
    return true;
}

CMessageEventKey::~CMessageEventKey()
{
    // The texts go first, because the array holds the only pointers to them here.
    for (int32_t i = 0; i < messageCount; ++i) KV_FREE(messages[i]);
    KV_FREE(messages);
}

void CMessageEventKey::AddMessage(const char* text)
{
    // Grows by one pointer per call: with two messages it makes room for three, stores the text at
    // index 2 and sets the count to 3. The array may move, so a pointer to it must not be kept
    // across calls.
    messages = static_cast<char**>(KV_REALLOC(messages, sizeof(char*) * size_t(messageCount + 1)));
    // A null text is stored as an empty one.
    messages[messageCount++] = Sequence_CopyText(text != nullptr ? text : "");
}

CMomentEventKey::CMomentEventKey()
{
    // The class set-up runs before the member is added to the object.
    CMomentEventKey::InitScriptObject();
    AddRealMember("event", -1.0);
}

CMomentEventKey::~CMomentEventKey() { KV_FREE(eventFunctionName); }
