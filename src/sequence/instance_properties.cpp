// The members of "SequenceInstance" and "SequenceEvalNode".
#include <algorithm>

#include "core/array_ref.h"
#include "core/console.h"
#include "core/gc_generations.h"
#include "data/async_event_maps.h"
#include "game/run_state.h"
#include "room/layer_elements.h"
#include "room/layer_operations.h"
#include "room/layers.h"
#include "room/room.h"
#include "sequence/eval_node.h"
#include "sequence/eval_parameters.h"
#include "sequence/script_fields.h"
#include "sequence/sequence_asset.h"
#include "sequence/sequence_instance.h"
#include "sequence/sequence_properties.h"
#include "sequence/sequence_tables.h"
#include "vm/array_access.h"

using namespace seqaccess;

namespace {

// The nodes from `first` along the sibling links.
void GetNodeList(RValue* result, TrackEvalNode* first, int32_t argc, RValue** args)
{
    GetLinkedList(result, first, &TrackEvalNode::nextSibling, argc, args);
}

// ---- sequence instances ------------------------------------------------------------
CSequenceInstance* Inst(QvObjectBase* self) { return static_cast<CSequenceInstance*>(self); }

void InstGetSequence(QvObjectBase* s, QvObjectBase*, RValue* r, int32_t c, RValue** a)
{
    if (RefuseIndex(c, a, 0)) return;
    // The instance stores an index, which is looked up at each read. When no sequence has that
    // index, the caller gets the bare number instead of an object.
    CSequence* sequence = IntArray_Get(Inst(s)->sequence);
    if (sequence != nullptr)
        ReturnObject(r, sequence);
    else
        ReturnReal(r, Inst(s)->sequence);
}
// A sequence object or the index of an existing sequence; refusals go to
// the debug console and change nothing.
void InstSetSequence(QvObjectBase* s, QvObjectBase*, RValue*, int32_t c, RValue** a)
{
    if (RefuseIndex(c, a, 1)) return;
    const RValue* value = SetterValue(c, a);
    if (value == nullptr) return;
    int32_t index = -1;
    if (value->Kind() == VALUE_OBJECT) {
        if (value->obj == nullptr) {
            DebugConsole->Output("sequence property - invalid sequence specified\n");
            return;
        }
        // The tag must be checked before the static_cast below, which does no check of its own and
        // would read `id` from an unrelated object.
        if (value->obj->kindTag != kKindSequence) {
            DebugConsole->Output("sequence property - specified object is not a sequence\n");
            return;
        }
        index = static_cast<CSequence*>(value->obj)->id;
    } else {
        index = ValueToInt32(*value);
    }
    // Objects go through the lookup as well, so one whose id no longer finds a sequence is refused
    // just like an unknown number.
    CSequence* sequence = IntArray_Get(index);
    if (sequence == nullptr) {
        DebugConsole->Output("sequence property - specified sequence does not exist\n");
        return;
    }
    // Only the index changes; head, direction and volume keep their values.
    Inst(s)->sequence = index;
    // The instance holds a number and no pointer, so its link to the sequence object is reported
    // to the collector explicitly.
    GC_RecordReference(s, sequence);
    DebugConsole->Output("setting sequence ID %d!!!\n", index);
}

// Not above 0 (or not a number) gives 0, past the length the length.
void InstSetHead(QvObjectBase* s, QvObjectBase*, RValue*, int32_t c, RValue** a)
{
    if (RefuseIndex(c, a, 1)) return;
    const RValue* value = SetterValue(c, a);
    if (value == nullptr) return;
    float head = float(ValueToReal(*value));
    // Written as a negation because NaN fails every ordered comparison; a test for head <= 0 would
    // let it through.
    if (!(head > 0)) head = 0;
    const CSequence* sequence = IntArray_Get(Inst(s)->sequence);
    // With a length of 60, 75 becomes 60. Without a valid sequence there is no upper limit.
    if (sequence != nullptr && head > sequence->length) head = sequence->length;
    Inst(s)->headPosition = head;
    // The previous position moves along with the head, so a jump leaves no stretch between the two
    // that could count as played.
    Inst(s)->previousHeadPosition = head;
}
void InstSetDirection(QvObjectBase* s, QvObjectBase*, RValue*, int32_t c, RValue** a)
{
    if (RefuseIndex(c, a, 1)) return;
    const RValue* value = SetterValue(c, a);
    if (value == nullptr) return;
    const double v = ValueToReal(*value);
    // Only the sign is used: 0.25 gives 1 and -3 gives -1. Zero and NaN match neither test and
    // leave the direction as it was.
    if (v > 0) Inst(s)->headDirection = 1.0f;
    if (v < 0) Inst(s)->headDirection = -1.0f;
}
void InstSetVolume(QvObjectBase* s, QvObjectBase*, RValue*, int32_t c, RValue** a)
{
    if (RefuseIndex(c, a, 1)) return;
    const RValue* value = SetterValue(c, a);
    if (value == nullptr) return;
    const double v = ValueToReal(*value);
    // Zero, negative values and NaN give silence; there is no upper limit, so 2.5 stays 2.5.
    Inst(s)->volume = v > 0 ? float(v) : 0.0f;
}
void InstGetActiveTracks(QvObjectBase* s, QvObjectBase*, RValue* r, int32_t c, RValue** a)
{
    // The list starts at the root node itself and follows its siblings, whereas a node's own
    // "activeTracks" starts at its first child.
    GetNodeList(r, Inst(s)->rootEvalNode, c, a);
}

// The sequence element of the current room that shows this instance: the
// cached id while it still names one, else the first in layer order.
int32_t FindElementOf(CSequenceInstance* instance)
{
    CRoom* room = g_RunState.currentRoom;
    if (room == nullptr) {
        // Without a room no element can match, so the cached id is dropped instead of being
        // carried into the next room.
        instance->elementID = -1;
        return -1;
    }
    auto shows = [instance](const LayerElement* e) {
        // The null test covers a failed lookup by id, and the type test must precede the cast
        // because sequenceInstanceId exists only in sequence elements.
        return e != nullptr && e->type == kElementSequence &&
               static_cast<const SequenceElement*>(e)->sequenceInstanceId == instance->id;
    };
    if (instance->elementID != -1 && shows(FindElementById(room, instance->elementID))) return instance->elementID;
    for (RoomLayer* layer = room->layers.head; layer != nullptr; layer = layer->next) {
        for (LayerElement* e = layer->elements.head; e != nullptr; e = e->next) {
            if (shows(e)) {
                // Caching the hit lets the next read finish with one lookup instead of a walk
                // through the layers.
                instance->elementID = e->id;
                return e->id;
            }
        }
    }
    // Storing -1 does not stop later searches; it only skips the lookup by id, so an element added
    // afterwards is still found.
    instance->elementID = -1;
    return -1;
}
void InstGetElementId(QvObjectBase* s, QvObjectBase*, RValue* r, int32_t c, RValue** a)
{
    if (!RefuseIndex(c, a, 0)) ReturnReal(r, FindElementOf(Inst(s)));
}
// The global is read at call time, and the instance plays no part: each one reports the same id.
template <int32_t* MapId>
void InstGetMapId(QvObjectBase*, QvObjectBase*, RValue* r, int32_t c, RValue** a)
{
    if (!RefuseIndex(c, a, 0)) ReturnReal(r, *MapId);
}

// ---- evaluation nodes --------------------------------------------------------------
TrackEvalNode* Node(QvObjectBase* self) { return static_cast<TrackEvalNode*>(self); }
// A node without a track gives 0, which lets the getters below compare types without a null check
// of their own.
int32_t NodeTrackType(QvObjectBase* self) { return Node(self)->track != nullptr ? Node(self)->track->type : 0; }

// A float that also records that it was set from outside the evaluation.
template <float TrackEvalNode::*Field, uint8_t Flag>
void NodeSetFlagged(QvObjectBase* s, QvObjectBase* o, RValue* r, int32_t c, RValue** a)
{
    // Checked before SetFloat so that a call with an index or without a value does not raise the
    // flag.
    if (RefuseIndex(c, a, 1) || SetterValue(c, a) == nullptr) return;
    SetFloat<Field>(s, o, r, c, a);
    // The flag lasts until the next EvaluateParameters, which clears overrideFlags before it walks
    // the sub-tracks.
    Node(s)->overrideFlags |= Flag;
}

// Slot A or B when the node's track is of the type, else the default.
template <int32_t TrackEvalNode::*Slot, int32_t Type, int32_t Otherwise>
void NodeGetSlot(QvObjectBase* s, QvObjectBase*, RValue* r, int32_t c, RValue** a)
{
    // One slot serves several track types, so the type decides whether it may be read: assetId is
    // the sprite of a graphic track but the emitter of an audio track. Asking a graphic node for
    // "emitterIndex" gives -1, not its sprite.
    if (!RefuseIndex(c, a, 0)) ReturnReal(r, NodeTrackType(s) == Type ? Node(s)->*Slot : Otherwise);
}
void NodeGetSequence(QvObjectBase* s, QvObjectBase*, RValue* r, int32_t c, RValue** a)
{
    if (RefuseIndex(c, a, 0)) return;
    ReturnObject(r, NodeTrackType(s) == kTrackSequence ? Node(s)->nestedSequence : nullptr);
}
void NodeGetTrack(QvObjectBase* s, QvObjectBase*, RValue* r, int32_t c, RValue** a)
{
    if (!RefuseIndex(c, a, 0)) ReturnObject(r, Node(s)->track);
}
void NodeGetParent(QvObjectBase* s, QvObjectBase*, RValue* r, int32_t c, RValue** a)
{
    if (!RefuseIndex(c, a, 0)) ReturnObject(r, Node(s)->parent);
}
void NodeGetActiveTracks(QvObjectBase* s, QvObjectBase*, RValue* r, int32_t c, RValue** a)
{
    GetNodeList(r, Node(s)->firstChild, c, a);
}

// "colormultiply" and "coloradd": four floats in the order red, green, blue,
// alpha. The whole-array form reads and writes alpha first.
template <float (TrackEvalNode::*Colour)[4]>
void NodeGetColour(QvObjectBase* s, QvObjectBase*, RValue* r, int32_t c, RValue** a)
{
    const float* parts = Node(s)->*Colour;
    // With red 0.2 and alpha 1, index 0 therefore gives 0.2, while the first item of the whole
    // array is 1.
    const double byIndex[4] = {parts[0], parts[1], parts[2], parts[3]};
    const double whole[4] = {parts[3], parts[0], parts[1], parts[2]};
    GetColourComponents(r, whole, byIndex, c, a);
}

template <float (TrackEvalNode::*Colour)[4], uint32_t Bits>
void NodeSetColour(QvObjectBase* s, const char* arrayMessage, int32_t c, RValue** a)
{
    const RValue* value = SetterValue(c, a);
    if (value == nullptr) return;
    float* parts = Node(s)->*Colour;
    int64_t index;
    if (Indexed(c, a, 1, &index)) {
        // The unsigned cast turns a negative index into a huge one, so a single comparison refuses
        // both -1 and 4.
        if (uint64_t(index) > 3) {
            RaiseRuntimeError("Trying to access index %d from an array with 4 elements", int32_t(index));
            return;
        }
        parts[index] = float(ValueToReal(*value));
        return;
    }
    if (value->Kind() == VALUE_ARRAY) {
        const RefDynamicArrayOfRValue* array = value->arr;
        if (array == nullptr || array->items == nullptr || array->length != 4) {
            RaiseRuntimeError("%s", arrayMessage);
            return;
        }
        // Item i + 1 goes to part i and item 0 to the end: [1, 0.2, 0.4, 0.6] is stored as 0.2,
        // 0.4, 0.6, 1.
        const float alpha = float(ValueToReal(array->items[0]));
        for (int32_t i = 0; i < 3; ++i) parts[i] = float(ValueToReal(array->items[i + 1]));
        parts[3] = alpha;
    } else {
        // A plain number is taken as a packed colour with red in the lowest byte: 0xFF0000FF gives
        // red 1, green 0, blue 0 and alpha 1.
        const uint32_t word = uint32_t(ValueToInt32(*value));
        for (int32_t i = 0; i < 4; ++i) parts[i] = float((word >> (8 * i)) & 0xFF) / 255.0f;
    }
    // Marks the colour as the node's own, so inheritance combines it with the parent's instead of
    // copying the parent's over it.
    Node(s)->writtenParams |= Bits;
}
void NodeSetMultiply(QvObjectBase* s, QvObjectBase*, RValue*, int32_t c, RValue** a)
{
    // Bits 10 and 20 are kParamBlendMultiply and kParamImageBlend, the pair that FieldBits returns
    // for this field; they must stay in step with it.
    NodeSetColour<&TrackEvalNode::colormultiply, (1u << 10) | (1u << 20)>(
        s, "Invalid array passed to colorMultiply property", c, a);
}
void NodeSetAdd(QvObjectBase* s, QvObjectBase*, RValue*, int32_t c, RValue** a)
{
    NodeSetColour<&TrackEvalNode::coloradd, 1u << 9>(s, "Invalid array passed to colorAdd property", c, a);
}

// The transform members rebuild the node's matrix when set; a given origin
// is also flagged, so the evaluation uses it as it is.
template <float TrackEvalNode::*Field, uint8_t Flag>
void NodeSetTransform(QvObjectBase* s, QvObjectBase* o, RValue* r, int32_t c, RValue** a)
{
    if (RefuseIndex(c, a, 1) || SetterValue(c, a) == nullptr) return;
    SetFloat<Field>(s, o, r, c, a);
    // Position, scale and rotation pass 0 here, which changes nothing, so one template serves them
    // and the two origins.
    Node(s)->overrideFlags |= Flag;
    // The matrix is derived from all seven transform fields and would otherwise still show the old
    // value. The rebuild also replaces a matrix assigned earlier through "matrix".
    Node(s)->ComposeMatrix();
}
#define KV_NODE_TRANSFORM(member, field, flag) \
    {member, GetNumber<&TrackEvalNode::field>, NodeSetTransform<&TrackEvalNode::field, flag>}

// The bits of rotation, position, scale and image angle, 0x8C100 together; the origin's bit is not
// among them.
constexpr uint32_t kMatrixBits = (1u << 8) | (1u << 14) | (1u << 15) | (1u << 19);

// The 16 elements in storage order (row by row), or one of them.
void NodeGetMatrix(QvObjectBase* s, QvObjectBase*, RValue* r, int32_t c, RValue** a)
{
    double whole[16];
    for (int32_t i = 0; i < 16; ++i) whole[i] = Node(s)->matrix[i];
    // The same copy serves both forms because, unlike the colours, the whole array and the single
    // index share one order.
    GetRealElements(r, whole, whole, 16, c, a);
}

// Writes the matrix alone: the transform members keep their values.
void NodeSetMatrix(QvObjectBase* s, QvObjectBase*, RValue*, int32_t c, RValue** a)
{
    const RValue* value = SetterValue(c, a);
    if (value == nullptr) return;
    float* m = Node(s)->matrix;
    int64_t index;
    if (Indexed(c, a, 1, &index)) {
        if (uint64_t(index) > 15) {
            RaiseRuntimeError("Trying to access index %d from an array with 16 elements", int32_t(index));
            return;
        }
        m[index] = float(ValueToReal(*value));
    } else {
        // A plain number without an index leaves `array` null and is refused in the same way as an
        // array of the wrong length.
        const RefDynamicArrayOfRValue* array = value->Kind() == VALUE_ARRAY ? value->arr : nullptr;
        if (array == nullptr || array->items == nullptr || array->length != 16) {
            RaiseRuntimeError("Invalid array passed to matrix property");
            return;
        }
        // All items are converted into a local array first, so a conversion that leaves early
        // cannot leave the node's matrix half replaced.
        float written[16];
        for (int32_t i = 0; i < 16; ++i) written[i] = float(ValueToReal(array->items[i]));
        std::copy_n(written, 16, m);
    }
    Node(s)->writtenParams |= kMatrixBits;
}

}  // namespace

// The stated size must match the rows: one too many does not compile, while one too few leaves a
// zero-filled row at the end. A null last entry means the member has no setter.
const PropertyRow kSequenceInstanceRows[11] = {
    {"sequence", InstGetSequence, InstSetSequence},
    {"headPosition", GetNumber<&CSequenceInstance::headPosition>, InstSetHead},
    {"headDirection", GetNumber<&CSequenceInstance::headDirection>, InstSetDirection},
    {"speedScale", GetNumber<&CSequenceInstance::speedScale>, SetFloat<&CSequenceInstance::speedScale>},
    {"volume", GetNumber<&CSequenceInstance::volume>, InstSetVolume},
    {"paused", GetNumber<&CSequenceInstance::paused>, nullptr},
    {"finished", GetNumber<&CSequenceInstance::finished>, nullptr},
    {"activeTracks", InstGetActiveTracks, nullptr},
    {"elementID", InstGetElementId, nullptr},
    {"async_load", InstGetMapId<&AsyncLoadMapId>, nullptr},
    {"event_data", InstGetMapId<&EventDataMapId>, nullptr},
};

// Both spellings of the colour members use the same functions and so the same field. The literal
// flags equal the kOverride constants, for instance 0x10 for kOverrideWidth, and must change with
// them.
const PropertyRow kEvalNodeRows[28] = {
    KV_NODE_TRANSFORM("posx", posx, 0),
    KV_NODE_TRANSFORM("posy", posy, 0),
    KV_NODE_TRANSFORM("rotation", rotation, 0),
    KV_NODE_TRANSFORM("scalex", scalex, 0),
    KV_NODE_TRANSFORM("scaley", scaley, 0),
    KV_NODE_TRANSFORM("xorigin", xorigin, kOverrideXOrigin),
    KV_NODE_TRANSFORM("yorigin", yorigin, kOverrideYOrigin),
    {"gain", GetNumber<&TrackEvalNode::gain>, SetFloat<&TrackEvalNode::gain>},
    {"pitch", GetNumber<&TrackEvalNode::pitch>, SetFloat<&TrackEvalNode::pitch>},
    {"falloff", GetNumber<&TrackEvalNode::falloff>, SetFloat<&TrackEvalNode::falloff>},
    {"width", GetNumber<&TrackEvalNode::width>, NodeSetFlagged<&TrackEvalNode::width, 0x10>},
    {"height", GetNumber<&TrackEvalNode::height>, NodeSetFlagged<&TrackEvalNode::height, 0x20>},
    {"imageindex", GetNumber<&TrackEvalNode::imageindex>, NodeSetFlagged<&TrackEvalNode::imageindex, 0x08>},
    {"imagespeed", GetNumber<&TrackEvalNode::imagespeed>, NodeSetFlagged<&TrackEvalNode::imagespeed, 0x04>},
    {"matrix", NodeGetMatrix, NodeSetMatrix},
    {"colormultiply", NodeGetColour<&TrackEvalNode::colormultiply>, NodeSetMultiply},
    {"colourmultiply", NodeGetColour<&TrackEvalNode::colormultiply>, NodeSetMultiply},
    {"coloradd", NodeGetColour<&TrackEvalNode::coloradd>, NodeSetAdd},
    {"colouradd", NodeGetColour<&TrackEvalNode::coloradd>, NodeSetAdd},
    {"spriteIndex", NodeGetSlot<&TrackEvalNode::assetId, kTrackGraphic, -1>, nullptr},
    {"emitterIndex", NodeGetSlot<&TrackEvalNode::assetId, kTrackAudio, -1>, nullptr},
    {"soundIndex", NodeGetSlot<&TrackEvalNode::voiceId, kTrackAudio, -1>, nullptr},
    {"instanceID", NodeGetSlot<&TrackEvalNode::assetId, kTrackInstance, -4>, nullptr},
    {"sequenceID", NodeGetSlot<&TrackEvalNode::voiceId, kTrackSequence, -1>, nullptr},
    {"sequence", NodeGetSequence, nullptr},
    {"track", NodeGetTrack, nullptr},
    {"parent", NodeGetParent, nullptr},
    {"activeTracks", NodeGetActiveTracks, nullptr},
};
