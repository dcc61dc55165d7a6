/*
 * Gives each sequence object its script class by passing SetupClass a prototype slot, the class
 * and prototype names, the member rows and the reset function. The slots sit together in one
 * static struct, shared by all objects of a class. Tracks pick their slot and rows by a switch and
 * channel keys by a table index, while the other objects have fixed ones. Resetting clears all
 * slots at once, so the next object of a class starts again with an empty slot.
 */
#include "sequence/sequence_script.h"

#include "sequence/eval_node.h"
#include "sequence/keyframe_store.h"
#include "sequence/sequence_asset.h"
#include "sequence/sequence_instance.h"
#include "sequence/sequence_properties.h"
#include "sequence/sequence_tracks.h"
#include "sequence/track_keys.h"
#include "vm/array_access.h"

using seqaccess::SetupClass;

namespace {

// One prototype per script class, made by the class's first object.
struct Prototypes {
    // A null slot means that its class has no prototype yet, or none since the last reset.
    QvObjectBase* sequence = nullptr;
    QvObjectBase* instance = nullptr;
    QvObjectBase* track = nullptr;
    QvObjectBase* clipMaskTrack = nullptr;
    QvObjectBase* colourTrack = nullptr;
    QvObjectBase* realTrack = nullptr;
    QvObjectBase* keyframe = nullptr;
    // Indexed by ChannelKeyClass, in step with kKeyClasses.
    QvObjectBase* keys[11] = {};
    QvObjectBase* evalNode = nullptr;
};
Prototypes s_prototypes;

struct KeyClassRow {
    const char* className;
    const char* prototypeName;
    const PropertyRow* rows;
    // Kept beside the pointer, which no longer carries the length of the row array.
    size_t rowCount;
};

// N is deduced from the row array itself, so the stored count cannot drift from the table.
template <size_t N>
constexpr KeyClassRow KeyClass(const char* className, const char* prototypeName, const PropertyRow (&rows)[N])
{
    return {className, prototypeName, rows, N};
}

// In the order of ChannelKeyClass.
const KeyClassRow kKeyClasses[] = {
    KeyClass("SequenceKeyframeData", "SequenceKeyframeDataPrototype", kPlainKeyRows),
    KeyClass("SequenceAudioKeyframeData", "SequenceAudioKeyframeDataPrototype", kAudioKeyRows),
    KeyClass("SequenceBoolKeyframeData", "SequenceBoolKeyframeDataPrototype", kBoolKeyRows),
    KeyClass("SequenceColourKeyframeData", "SequenceColourKeyframeDataPrototype", kColourKeyRows),
    KeyClass("SequenceGraphicKeyframeData", "SequenceGraphicKeyframeDataPrototype", kGraphicKeyRows),
    KeyClass("SequenceInstanceKeyframeData", "SequenceInstanceKeyframeDataPrototype", kInstanceKeyRows),
    KeyClass("SequenceMessageEventKeyframeData", "SequenceMessageEventKeyframeDataPrototype", kMessageKeyRows),
    KeyClass("SequenceRealKeyframeData", "SequenceRealKeyframeDataPrototype", kRealKeyRows),
    KeyClass("SequenceSequenceKeyframeData", "SequenceSequenceKeyframeDataPrototype", kSequenceKeyRows),
    KeyClass("SequenceSpriteFramesKeyframeData", "SequenceSpriteFramesKeyframeDataPrototype", kSpriteFramesKeyRows),
    KeyClass("SequenceStringKeyframeData", "SequenceStringKeyframeDataPrototype", kStringKeyRows),
};
// Catches a key class added on one side only. It compares lengths, so two rows in the wrong order
// would still compile.
static_assert(sizeof(kKeyClasses) / sizeof(kKeyClasses[0]) == sizeof(Prototypes::keys) / sizeof(QvObjectBase*));

}  // namespace

void Sequence_InitScriptObject(CSequence* sequence)
{
    SetupClass(sequence, &s_prototypes.sequence, "Sequence", "SequencePrototype", kSequenceRows,
               SequenceScriptClasses_Reset);
}

void SequenceInstance_InitScriptObject(CSequenceInstance* instance)
{
    SetupClass(instance, &s_prototypes.instance, "SequenceInstance", "SequenceInstancePrototype",
               kSequenceInstanceRows, SequenceScriptClasses_Reset);
}

void SequenceTrack_InitScriptObject(CSequenceBaseTrack* track, TrackClass kind)
{
    // The caller's kind is not compared with the track. It must fit the object's real class, since
    // the extra accessors of each table cast to that class.
    switch (kind) {
    case TrackClass::ClipMask:
        SetupClass(track, &s_prototypes.clipMaskTrack, "SequenceClipMaskTrack", "SequenceClipMaskTrackPrototype",
                   kClipMaskTrackRows, SequenceScriptClasses_Reset);
        return;
    case TrackClass::Colour:
        // The colour track's prototype name has no "Track" in it.
        SetupClass(track, &s_prototypes.colourTrack, "SequenceColourTrack", "SequenceColourPrototype",
                   kParameterTrackRows, SequenceScriptClasses_Reset);
        return;
    // Shares its rows with the colour track but has its own slot, so the two classes keep separate
    // prototypes.
    case TrackClass::Real:
        SetupClass(track, &s_prototypes.realTrack, "SequenceRealTrack", "SequenceRealTrackPrototype",
                   kParameterTrackRows, SequenceScriptClasses_Reset);
        return;
    // Plain tracks leave the switch for the general set-up below.
    case TrackClass::Plain:
        break;
    }
    SetupClass(track, &s_prototypes.track, "SequenceTrack", "SequenceTrackPrototype", kTrackRows,
               SequenceScriptClasses_Reset);
}

void Keyframe_InitScriptObject(KeyframeBase* keyframe)
{
    SetupClass(keyframe, &s_prototypes.keyframe, "SequenceKeyframe", "SequenceKeyframePrototype", kKeyframeRows,
               SequenceScriptClasses_Reset);
}

void ChannelKey_InitScriptObject(CTrackKeyBase* key, ChannelKeyClass kind)
{
    // The enumerator is the index of both the row and the slot: Real is 7, which gives keys[7] and
    // "SequenceRealKeyframeData".
    const auto i = size_t(kind);
    const KeyClassRow& row = kKeyClasses[i];
    SetupClass(key, &s_prototypes.keys[i], row.className, row.prototypeName, row.rows, row.rowCount,
               SequenceScriptClasses_Reset);
}

void EvalNode_InitScriptObject(TrackEvalNode* node)
{
    SetupClass(node, &s_prototypes.evalNode, "SequenceEvalNode", "SequenceEvalNodePrototype", kEvalNodeRows,
               SequenceScriptClasses_Reset);
}

void KeyframeStore_AddKeyframesMember(IKeyframeStore* store)
{
    // Added to the store object itself, not to a shared prototype, because the property is bound
    // to this one store.
    store->AddObjectMember(kKeyframeStoreRow.name,
                           NewPropertyObject(store, kKeyframeStoreRow.getter, kKeyframeStoreRow.setter), 0);
}

// Only the pointers are dropped; the prototype objects themselves are not touched here.
void SequenceScriptClasses_Reset() { s_prototypes = Prototypes{}; }
