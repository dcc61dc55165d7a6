// The script view of sequences, tracks, keyframes, keys and evaluation nodes:
// classes and shared prototypes, the accessor protocol and its index rules,
// the event members and their binding, and the sequence table's asset view.
#include <iterator>
#include <string>
#include <vector>

#include "core/console.h"
#include "core/script_services.h"
#include "data/async_event_maps.h"
#include "game/run_state.h"
#include "room/layer_elements.h"
#include "room/layer_operations.h"
#include "room/layer_pools.h"
#include "room/room.h"
#include "sequence/eval_node.h"
#include "sequence/eval_parameters.h"
#include "sequence/script_access.h"
#include "sequence/sequence_properties.h"
#include "sequence/sequence_startup.h"
#include "sequence_fixture.h"
#include "support/raised_message.h"
#include "vm/array_access.h"
#include "vm/builtin_registry.h"

namespace {

using testsupport::RaisedMessage;

// Reads and writes members the way a script does, through Get and Set. Refusals are compared as
// message text, with an empty string meaning that nothing was raised.
class SequenceScriptTest : public SequenceTest {
protected:
    // The caller gets a value holding a new string and has to release it.
    static RValue Text(const char* text)
    {
        RValue r{};
        Script_NewString(&r, text);
        return r;
    }
    static void SetText(QvObjectBase* o, const char* name, const char* text)
    {
        RValue value = Text(text);
        Set(o, name, value);
        // Releases the local string right after the write, so the member has to hold its own text
        // by then.
        ReleaseValue(&value);
    }
    // The text of a string value, released.
    static std::string TextOf(RValue value)
    {
        // Copied into a std::string first, because releasing the value may free the text. Values
        // that are not strings give "".
        std::string text = value.Kind() == VALUE_STRING && value.str != nullptr ? value.str->text : "";
        ReleaseValue(&value);
        return text;
    }
    // Gives the object pointers for comparison by identity. Anything but an array gives an empty
    // list; the items' kinds are not checked, so it suits arrays of objects only.
    static std::vector<QvObjectBase*> Objects(const RValue& array)
    {
        std::vector<QvObjectBase*> list;
        if (array.Kind() != VALUE_ARRAY || array.arr == nullptr) return list;
        for (int32_t i = 0; i < array.arr->length; ++i) list.push_back(array.arr->items[i].obj);
        return list;
    }
    // The message a read raises, "" when none.
    static std::string ReadError(QvObjectBase* o, const char* name, int32_t index = kNoArrayIndex)
    {
        // With the default index the member is read whole; any other index, including -1, counts
        // as an element access.
        return RaisedMessage([&] { Get(o, name, index); });
    }
    static std::string WriteError(QvObjectBase* o, const char* name, const RValue& value, int32_t index = kNoArrayIndex)
    {
        return RaisedMessage([&] { Set(o, name, value, index); });
    }
    static CSequence* NewSequence(const char* name)
    {
        CSequence* s = Sequence_Create();
        // The literal is copied so that the sequence has a name text of its own.
        s->name = Sequence_CopyText(name);
        return s;
    }
};

// The prototype belongs to no single sequence: the root container holds it, which keeps it alive
// for all of them.
TEST_F(SequenceScriptTest, SequencesShareOnePrototypeKeptByTheRootContainer)
{
    CSequence* a = Sequence_Create();
    CSequence* b = Sequence_Create();
    EXPECT_STREQ(a->className, "Sequence");
    ASSERT_NE(a->prototype, nullptr);
    EXPECT_EQ(a->prototype, b->prototype);
    EXPECT_STREQ(a->prototype->className, "SequencePrototype");
    EXPECT_TRUE(root->objects->Contains(a->prototype));
    // The rows in order, each an unbound accessor.
    for (const PropertyRow& row : kSequenceRows) EXPECT_NE(a->prototype->FindMember(row.name), nullptr) << row.name;
    // Looked up apart from the loop over the property rows, as it is a function rather than an
    // accessor.
    EXPECT_NE(a->prototype->FindMember("toString"), nullptr);
}

// Builds one object of each class and compares the names that scripts can see.
TEST_F(SequenceScriptTest, EveryClassHasItsNameAndPrototype)
{
    struct Case {
        QvObjectBase* object;
        const char* className;
        const char* prototypeName;
    };
    // The names do not follow one pattern. The colour track's prototype lacks the word "Track",
    // graphic and group tracks share the base names, and a moment key has the plain key names.
    const Case cases[] = {
        {Sequence_CreateInstance(), "SequenceInstance", "SequenceInstancePrototype"},
        {SequenceTrack_Create(kTrackGraphic), "SequenceTrack", "SequenceTrackPrototype"},
        {SequenceTrack_Create(kTrackGroup), "SequenceTrack", "SequenceTrackPrototype"},
        {SequenceTrack_Create(kTrackClipMask), "SequenceClipMaskTrack", "SequenceClipMaskTrackPrototype"},
        {SequenceTrack_Create(kTrackColour), "SequenceColourTrack", "SequenceColourPrototype"},
        {SequenceTrack_Create(kTrackReal), "SequenceRealTrack", "SequenceRealTrackPrototype"},
        {new Keyframe<CRealTrackKey>(), "SequenceKeyframe", "SequenceKeyframePrototype"},
        {new CMomentEventKey(), "SequenceKeyframeData", "SequenceKeyframeDataPrototype"},
        {new CAudioTrackKey(), "SequenceAudioKeyframeData", "SequenceAudioKeyframeDataPrototype"},
        {new CBoolTrackKey(), "SequenceBoolKeyframeData", "SequenceBoolKeyframeDataPrototype"},
        {new CColorTrackKey(), "SequenceColourKeyframeData", "SequenceColourKeyframeDataPrototype"},
        {new CGraphicTrackKey(), "SequenceGraphicKeyframeData", "SequenceGraphicKeyframeDataPrototype"},
        {new CInstanceTrackKey(), "SequenceInstanceKeyframeData", "SequenceInstanceKeyframeDataPrototype"},
        {new CMessageEventKey(), "SequenceMessageEventKeyframeData", "SequenceMessageEventKeyframeDataPrototype"},
        {new CRealTrackKey(), "SequenceRealKeyframeData", "SequenceRealKeyframeDataPrototype"},
        {new CSequenceTrackKey(), "SequenceSequenceKeyframeData", "SequenceSequenceKeyframeDataPrototype"},
        {new CSpriteFramesTrackKey(), "SequenceSpriteFramesKeyframeData", "SequenceSpriteFramesKeyframeDataPrototype"},
        {new CStringTrackKey(), "SequenceStringKeyframeData", "SequenceStringKeyframeDataPrototype"},
        {new TrackEvalNode(), "SequenceEvalNode", "SequenceEvalNodePrototype"},
    };
    for (const Case& c : cases) {
        // Ends the test before a null object is dereferenced on the next line.
        ASSERT_NE(c.object, nullptr) << c.className;
        EXPECT_STREQ(c.object->className, c.className);
        ASSERT_NE(c.object->prototype, nullptr) << c.className;
        EXPECT_STREQ(c.object->prototype->className, c.prototypeName);
    }
}

// Unlike tracks and keys, a store has no prototype of its own class. It uses the plain one and
// carries "keyframes" as a member of the object itself.
TEST_F(SequenceScriptTest, AKeyframeStoreIsAPlainStructWithItsOwnKeyframesMember)
{
    auto* store = new CKeyFrameStore<CRealTrackKey>();
    EXPECT_STREQ(store->className, "SequenceKeyframeStore");
    EXPECT_EQ(store->prototype, Object_PlainPrototype());
    ASSERT_NE(store->FindMember("keyframes"), nullptr);
    ASSERT_TRUE(store->AddKeyframe(4, 1, false, false, Keys<CRealTrackKey>({0})));
    // Added after the keyframe at 4 although it lies before it. The check below compares with the
    // store's own order.
    ASSERT_TRUE(store->AddKeyframe(2, 1, false, false, Keys<CRealTrackKey>({0})));
    EXPECT_EQ(Objects(Get(store, "keyframes")),
              (std::vector<QvObjectBase*>{store->keyframes[0], store->keyframes[1]}));
    EXPECT_EQ(Get(store, "keyframes", 1).obj, store->keyframes[1]);
    // With two keyframes the last valid index is 1, so 2 is the first one refused.
    EXPECT_EQ(ReadError(store, "keyframes", 2), "trying to access index 2 from an array with 2 elements");
}

TEST_F(SequenceScriptTest, EventMembersReadMinusOneUntilBound)
{
    CSequence* s = Sequence_Create();
    for (const char* name : {"event_create", "event_destroy", "event_clean_up", "event_step", "event_step_begin",
                             "event_step_end", "event_async_system", "event_broadcast_message"}) {
        // FindMember gives the stored slot itself, so this checks what is kept and not what an
        // accessor returns.
        const RValue* member = s->FindMember(name);
        ASSERT_NE(member, nullptr) << name;
        EXPECT_EQ(member->Kind(), VALUE_REAL);
        // -1 marks an event without a function, so nothing has to be bound for the member to
        // exist.
        EXPECT_EQ(member->real, -1.0);
    }
}

// Tells apart members that hold one value, which refuse every index, and lists, which can be read
// by element but are written only as a whole.
TEST_F(SequenceScriptTest, ScalarMembersRefuseAnIndexAndListsAreSnapshots)
{
    CSequence* s = NewSequence("seq");
    CSequenceBaseTrack* track = SequenceTrack_Create(kTrackGroup);
    s->AddTrack(track);
    EXPECT_EQ(ReadError(s, "length", 0), "trying to index a property which is not an array");
    EXPECT_EQ(WriteError(s, "length", Real(3), 0), "trying to index a property which is not an array");
    RValue first = Get(s, "tracks");
    RValue second = Get(s, "tracks");
    ASSERT_EQ(first.Kind(), VALUE_ARRAY);
    // Every read builds a new array, though both hold the same track objects.
    EXPECT_NE(first.arr, second.arr);
    EXPECT_EQ(Objects(first), Objects(second));
    first.arr->items[0] = Real(5);  // the sequence does not see it
    EXPECT_EQ(Get(s, "tracks", 0).obj, track);
    EXPECT_EQ(ReadError(s, "tracks", 1), "trying to access index 1 from an array with 1 elements");
    // An explicit -1 is a bad index and not a request for the whole list, so the marker for "no
    // index" is a different value.
    EXPECT_EQ(ReadError(s, "tracks", -1), "trying to access index -1 from an array with 1 elements");
    // Index 0 is valid for reading here, yet writing it is refused: the list can be replaced only
    // as a whole.
    EXPECT_EQ(WriteError(s, "tracks", Real(0), 0), "Can't currently set an individual element of the tracks property");
    EXPECT_EQ(WriteError(s, "momentKeyframes", Real(0), 0),
              "Can't currently set an individual element of the keyframes property");
    // Reading this member gives the store as one object, so an index is refused as for a scalar,
    // while an indexed write gets the list message.
    EXPECT_EQ(ReadError(s, "momentKeyframes", 0), "trying to index a property which is not an array");
}

// Out-of-range values are handled in two ways: the enumerated members ignore them, while length
// and volume stop at 0.
TEST_F(SequenceScriptTest, SequenceSettersKeepTheirRanges)
{
    CSequence* s = NewSequence("seq");
    struct Case {
        const char* member;
        double value;
        double reads;
    };
    // The cases run in order on one sequence. Loop mode 3 and -1 read 2 only because the first
    // case stored 2, and speed type 2 reads 1 for the same reason.
    const Case cases[] = {
        {"loopmode", 2, 2},   {"loopmode", 3, 2},        {"loopmode", -1, 2},       {"playbackSpeedType", 1, 1},
        {"playbackSpeedType", 2, 1}, {"length", -5, 0}, {"length", 12.5, 12.5},   {"volume", -1, 0},
        {"volume", 0.5, 0.5}, {"playbackSpeed", 12, 12}, {"xorigin", -3.5, -3.5}, {"yorigin", 7, 7},
    };
    for (const Case& c : cases) {
        Set(s, c.member, Real(c.value));
        EXPECT_EQ(Get(s, c.member).real, c.reads) << c.member << " = " << c.value;
    }
    // A number given as a name is turned into its text.
    Set(s, "name", Real(12));
    EXPECT_EQ(TextOf(Get(s, "name")), "12");
}

TEST_F(SequenceScriptTest, TrackMembersReadTheTrack)
{
    auto* real = static_cast<CSequenceRealTrack*>(SequenceTrack_Create(kTrackReal));
    SetText(real, "name", "Rotation");
    // The sub-type follows from the track's name: "Rotation" gives 8, a name without a special
    // meaning gives 0.
    EXPECT_EQ(Get(real, "subType").real, 8.0);
    SetText(real, "name", "other");
    EXPECT_EQ(Get(real, "subType").real, 0.0);
    EXPECT_EQ(Get(real, "type").real, double(kTrackReal));
    Set(real, "traits", Real(6));
    RValue traits = Get(real, "traits");
    // Traits come back as a 32-bit integer, while the other numeric members here read as reals.
    EXPECT_EQ(traits.Kind(), VALUE_INT32);
    EXPECT_EQ(traits.i32, 6);
    Set(real, "enabled", Real(0));
    EXPECT_FALSE(real->IsEnabled());
    EXPECT_EQ(Get(real, "enabled").real, 0.0);
    Set(real, "enabled", Real(1));
    EXPECT_TRUE(real->IsEnabled());
    Set(real, "interpolation", Real(1));
    // 4 is out of range and is ignored without an error, so the earlier 1 stays.
    Set(real, "interpolation", Real(4));
    EXPECT_EQ(Get(real, "interpolation").real, 1.0);
    EXPECT_EQ(Get(real, "linked").real, 0.0);
    EXPECT_EQ(Get(real, "linkedTrack").real, -1.0);
    // A real track without keyframes still reads as an array, not as -1.
    EXPECT_EQ(Get(real, "keyframes").Kind(), VALUE_ARRAY);

    CSequenceBaseTrack* group = SequenceTrack_Create(kTrackGroup);
    // A group has no keyframe store, which reads as -1. That is decided before the index is looked
    // at, so index 3 raises no range error.
    EXPECT_EQ(Get(group, "keyframes").real, -1.0);
    EXPECT_EQ(Get(group, "keyframes", 3).real, -1.0);
    EXPECT_EQ(WriteError(group, "keyframes", Real(0)), "Track data is corrupted");

    auto* clip = static_cast<CSequenceClipMaskTrack*>(SequenceTrack_Create(kTrackClipMask));
    // A mask part has a track type of its own, so the clip mask can tell it from a subject part.
    CSequenceBaseTrack* mask = SequenceTrack_Create(kTrackClipMaskMask);
    RValue maskValue{};
    maskValue.kind = VALUE_OBJECT;
    maskValue.obj = mask;
    EXPECT_EQ(WriteError(clip, "subject", maskValue), "Attempting to set subject track to an invalid value");
    Set(clip, "mask", maskValue);
    EXPECT_EQ(Get(clip, "mask").obj, mask);
    // The refused write left no trace: the subject is still unset.
    EXPECT_EQ(Get(clip, "subject").real, -1.0);
}

TEST_F(SequenceScriptTest, KeyframesAndKeysReadTheirFields)
{
    auto* store = new CKeyFrameStore<CSequenceTrackKey>();
    // Channels are given as 5 and 1 to show that reading sorts them: channel 1 comes first below.
    ASSERT_TRUE(store->AddKeyframe(3, 2, true, false, Keys<CSequenceTrackKey>({5, 1})));
    Keyframe<CSequenceTrackKey>* frame = store->At(0);
    EXPECT_EQ(Get(frame, "frame").real, 3.0);
    EXPECT_EQ(Get(frame, "length").real, 2.0);
    EXPECT_EQ(Get(frame, "stretch").real, 1.0);
    std::vector<QvObjectBase*> channels = Objects(Get(frame, "channels"));
    ASSERT_EQ(channels.size(), 2u);
    EXPECT_EQ(static_cast<CTrackKeyBase*>(channels[0])->channel, 1);
    EXPECT_EQ(static_cast<CTrackKeyBase*>(channels[1])->channel, 5);
    EXPECT_EQ(ReadError(frame, "channels", 2), "trying to access index 2 from an array with 2 elements");
    EXPECT_EQ(WriteError(frame, "channels", Real(0), 0),
              "Can't currently set an individual element of the channels property");

    CSequence* target = NewSequence("target");
    auto* key = static_cast<CSequenceTrackKey*>(channels[0]);
    EXPECT_EQ(Get(key, "sequence").real, -1.0);
    // Written as an id but read back as the sequence object.
    Set(key, "sequence", Real(target->id));
    EXPECT_EQ(Get(key, "sequence").obj, target);
    // No sequence has id 9. The write raises, and the key keeps the sequence it had.
    EXPECT_EQ(WriteError(key, "sequence", Real(9)), "Invalid sequence passed to sequence property of keyframe channel");
    EXPECT_EQ(key->sequence, target->id);

    auto* message = new CMessageEventKey();
    message->AddMessage("one");
    message->AddMessage("two");
    RValue events = Get(message, "events");
    ASSERT_EQ(events.Kind(), VALUE_ARRAY);
    ASSERT_EQ(events.arr->length, 2);
    EXPECT_STREQ(events.arr->items[1].str->text, "two");
    EXPECT_EQ(TextOf(Get(message, "events", 0)), "one");
    EXPECT_EQ(ReadError(message, "events", 2), "Trying to access entry 2 in an array with 2 elements");
    EXPECT_EQ(WriteError(message, "events", Real(0), 0),
              "Can't currently set an individual element of the events property");

    // Channel replacement: each key under its channel, keys of the class only.
    auto* later = new CSequenceTrackKey();
    // Takes the channel of an existing key, so after the write the new key has to stand in its
    // place.
    later->channel = 1;
    // Channel 5 before channel 1, the reverse of the order in which they are read back.
    std::vector<QvObjectBase*> replaced = {channels[1], later};
    RValue keyList{};
    MakeObjectArrayValue(&keyList, replaced.data(), 2);
    Set(frame, "channels", keyList);
    const std::vector<QvObjectBase*> byChannel = {later, channels[1]};  // read back by channel
    EXPECT_EQ(Objects(Get(frame, "channels")), byChannel);
    // A proper channel key, but of the wrong class for this keyframe.
    std::vector<QvObjectBase*> wrongKey = {new CBoolTrackKey()};
    RValue wrongList{};
    MakeObjectArrayValue(&wrongList, wrongKey.data(), 1);
    EXPECT_EQ(WriteError(frame, "channels", wrongList), "Entry 0 in array passed to channels property is not an keyframe channel");
    // The refused array changed nothing: both earlier keys are still filed.
    EXPECT_EQ(Objects(Get(frame, "channels")), byChannel);

    // Message replacement: strings only, copied.
    RValue texts{};
    texts.kind = VALUE_ARRAY;
    texts.arr = NewArrayObject();
    // Room for the items is made before the length is set, so the length never counts items that
    // do not exist.
    Array_AllocItems(texts.arr, 1);
    texts.arr->length = 1;
    Script_NewString(&texts.arr->items[0], "only");
    Set(message, "events", texts);
    ASSERT_EQ(message->messageCount, 1);
    EXPECT_STREQ(message->messages[0], "only");
    // The channel list serves as a ready array whose entries are not strings.
    RValue numbers = Get(frame, "channels");  // objects, not strings
    EXPECT_EQ(WriteError(message, "events", numbers), "Entry 0 in array passed to events property is not a string");
    EXPECT_EQ(message->messageCount, 1);

    // A colour key reads alpha, red, green, blue; written from a word or four reals.
    auto* colour = new CColorTrackKey();
    colour->colour = int32_t(0x80FF4000u);  // alpha 0x80, blue 0xFF, green 0x40, red 0
    colour->curveIndex = 2;
    std::vector<double> parts;
    RValue whole = Get(colour, "colour");
    for (int32_t i = 0; i < whole.arr->length; ++i) parts.push_back(whole.arr->items[i].real);
    EXPECT_EQ(parts, (std::vector<double>{128 / 255.0, 0, 64 / 255.0, 1}));
    // Both spellings reach the same field. Index 3 is blue in this order, here 0xFF and so 1.
    EXPECT_EQ(Get(colour, "color", 3).real, 1.0);
    EXPECT_EQ(ReadError(colour, "colour", -1), "trying to access index -1 from an array with 4 elements");
    RValue four{};
    four.kind = VALUE_ARRAY;
    four.arr = NewArrayObject();
    Array_AllocItems(four.arr, 4);
    four.arr->length = 4;
    for (int32_t i = 0; i < 4; ++i) four.arr->items[i] = Real(i == 1 ? 1.0 : 0.0);  // alpha 0, red 1
    Set(colour, "color", four);
    // Red sits in the lowest byte of the packed word, so alpha 0 with full red is 0x000000FF.
    EXPECT_EQ(uint32_t(colour->colour), 0x000000FFu);
    // A written colour takes the place of the curve, so the index 2 set above is dropped.
    EXPECT_EQ(colour->curveIndex, -1);
    // Only the length changes, which is enough to make the array invalid: exactly four numbers are
    // needed.
    four.arr->length = 3;
    EXPECT_EQ(WriteError(colour, "color", four), "Invalid array passed to color property");
    four.arr->length = 4;
    // A plain number is taken as the packed word as it stands.
    Set(colour, "colour", Real(0x1234));
    EXPECT_EQ(colour->colour, 0x1234);

    // Curves: one of the table by its id, one in no table as the key's own.
    CAnimCurve* inTable = AnimCurve_Create();
    // Made directly instead of through AnimCurve_Create, so the table does not know it and there
    // is no id to store.
    auto* loose = new CAnimCurve();
    RValue curveValue{};
    curveValue.kind = VALUE_OBJECT;
    curveValue.obj = inTable;
    Set(colour, "curve", curveValue);
    EXPECT_EQ(colour->curveIndex, inTable->id);
    EXPECT_EQ(Get(colour, "curve").obj, inTable);
    curveValue.obj = loose;
    Set(colour, "curve", curveValue);
    // The key has to keep the curve object itself here, and reading it gives back the same object.
    EXPECT_EQ(colour->embeddedCurve, loose);
    EXPECT_EQ(Get(colour, "curve").obj, loose);

    auto* real = new CRealTrackKey();
    EXPECT_EQ(Get(real, "curve").real, -1.0);
    // Only the number matters here: writing a fixed value has to drop the curve, as for the colour
    // key.
    real->curveIndex = 3;
    Set(real, "value", Real(0.25));
    EXPECT_EQ(real->curveIndex, -1);
    EXPECT_EQ(Get(real, "value").real, 0.25);
}

// Works on a fresh node without playing anything, and checks both the stored fields and the flags
// that a write leaves behind.
TEST_F(SequenceScriptTest, EvalNodeMembersReadAndWriteTheirFields)
{
    auto* node = new TrackEvalNode();
    EXPECT_EQ(Get(node, "posx").real, 0.0);
    Set(node, "width", Real(40));
    EXPECT_EQ(node->width, 40.0f);
    // Writing the width also marks it as overridden, in bit 0x10.
    EXPECT_EQ(node->overrideFlags & 0x10, 0x10);
    EXPECT_EQ(Get(node, "instanceID").real, -4.0);
    // Colours: the whole array alpha first, one element red first.
    Set(node, "colouradd", Real(0x7FFF0040));  // alpha 0x7F, blue 0xFF, red 0x40
    // The field keeps red first and alpha last, while the packed word has red in its lowest byte
    // and alpha in its highest.
    EXPECT_FLOAT_EQ(node->coloradd[0], 0x40 / 255.0f);
    EXPECT_FLOAT_EQ(node->coloradd[2], 1.0f);
    EXPECT_FLOAT_EQ(node->coloradd[3], 0x7F / 255.0f);
    // Writing the whole colour sets bit 9 for the add colour. The multiply colour has bit 10.
    EXPECT_EQ(node->writtenParams & (1u << 9), 1u << 9);
    // Index 0 means two things: the first item of the whole array is alpha, while reading element
    // 0 directly gives red.
    EXPECT_FLOAT_EQ(float(Get(node, "coloradd").arr->items[0].real), 0x7F / 255.0f);
    EXPECT_FLOAT_EQ(float(Get(node, "coloradd", 0).real), 0x40 / 255.0f);
    Set(node, "colormultiply", Real(0.5), 3);
    EXPECT_EQ(node->colormultiply[3], 0.5f);
    // Writing one element changes the value but does not set the written bit, unlike writing the
    // whole colour.
    EXPECT_EQ(node->writtenParams & (1u << 10), 0u);
    // Write errors begin with "Trying" and read errors with "trying", so the two texts have to be
    // matched separately.
    EXPECT_EQ(WriteError(node, "colourmultiply", Real(1), 4), "Trying to access index 4 from an array with 4 elements");
    EXPECT_EQ(ReadError(node, "colormultiply", -1), "trying to access index -1 from an array with 4 elements");
    RValue three{};
    three.kind = VALUE_ARRAY;
    // Nothing is put into this array, so it does not have the four items needed. The message uses
    // one fixed spelling of the member name.
    three.arr = NewArrayObject();
    EXPECT_EQ(WriteError(node, "colormultiply", three), "Invalid array passed to colorMultiply property");
}

// Tracks are linked objects with one parent and one next pointer, so putting a track into a list
// has to take it out of the one it was in. A refused list has to leave all links as they were.
TEST_F(SequenceScriptTest, TrackListsAreReplacedWhole)
{
    CSequence* s = NewSequence("seq");
    CSequenceBaseTrack* a = SequenceTrack_Create(kTrackGroup);
    CSequenceBaseTrack* b = SequenceTrack_Create(kTrackGroup);
    CSequenceBaseTrack* old = SequenceTrack_Create(kTrackGroup);
    s->AddTrack(old);
    RValue list{};
    std::vector<QvObjectBase*> ab = {a, b};
    MakeObjectArrayValue(&list, ab.data(), 2);
    Set(s, "tracks", list);
    EXPECT_EQ(Objects(Get(s, "tracks")), (std::vector<QvObjectBase*>{b, a}));  // a sequence's list reads reversed
    // The track that was pushed out must not keep a link into a list it no longer belongs to.
    EXPECT_EQ(old->next, nullptr);

    CSequenceBaseTrack* group = SequenceTrack_Create(kTrackGroup);
    // The same array is used again while its tracks are still linked in the sequence, so this is a
    // move from one owner to another.
    Set(group, "tracks", list);
    EXPECT_EQ(Objects(Get(group, "tracks")), ab);  // a track's list keeps the order
    EXPECT_EQ(a->parent, group);
    EXPECT_EQ(b->parent, group);
    EXPECT_TRUE(Objects(Get(s, "tracks")).empty());  // they left the sequence's list
    // The tracks being added are the ones being removed here, so clearing the old list must not
    // lose them.
    Set(group, "tracks", Get(group, "tracks"));  // its own list back: unchanged
    EXPECT_EQ(Objects(Get(group, "tracks")), ab);
    Set(group, "tracks", Real(3));  // not an array: nothing
    EXPECT_EQ(Objects(Get(group, "tracks")), ab);

    // Not a track, the owner itself or one of its parents: refused, nothing changes.
    CSequenceBaseTrack* child = SequenceTrack_Create(kTrackGroup);
    std::vector<QvObjectBase*> one = {child};
    RValue childList{};
    MakeObjectArrayValue(&childList, one.data(), 1);
    // Makes a chain of three: child under a, and a under group. The check for parents further up
    // below depends on it.
    Set(a, "tracks", childList);
    std::vector<QvObjectBase*> self = {group};
    // An object, but not a track, so the kind of the value alone cannot be the test.
    std::vector<QvObjectBase*> store = {s->momentKeyframes};
    std::vector<QvObjectBase*> ancestor = {b, group};
    // Both lists have one entry, so both are refused with the same "Entry 0" message.
    for (const std::vector<QvObjectBase*>* bad : {&self, &store}) {
        RValue value{};
        MakeObjectArrayValue(&value, bad->data(), int32_t(bad->size()));
        EXPECT_EQ(WriteError(group, "tracks", value), "Entry 0 in array passed to tracks property is not a track");
    }
    RValue up{};
    MakeObjectArrayValue(&up, ancestor.data(), 2);
    // b is acceptable as entry 0, but group is the parent of child's parent and would close a
    // loop. The whole list is refused.
    EXPECT_EQ(WriteError(child, "tracks", up), "Entry 1 in array passed to tracks property is not a track");
    // b was valid and came first in the refused list, yet it still sits in the group: entries are
    // checked before any is moved.
    EXPECT_EQ(Objects(Get(group, "tracks")), ab);

    // A track given twice is linked once.
    std::vector<QvObjectBase*> twice = {b, a, b};
    RValue value{};
    MakeObjectArrayValue(&value, twice.data(), 3);
    Set(group, "tracks", value);
    // The first mention decides the place, so b, a, b becomes b, a. Linking b twice would have
    // made the chain run in a circle.
    EXPECT_EQ(Objects(Get(group, "tracks")), (std::vector<QvObjectBase*>{b, a}));
    EXPECT_EQ(a->next, nullptr);
    // Moving a sub-track into a sequence's list takes it out of its parent's.
    MakeObjectArrayValue(&value, one.data(), 1);
    Set(s, "tracks", value);
    // A track in a sequence's own list has no parent track.
    EXPECT_EQ(child->parent, nullptr);
    EXPECT_TRUE(Objects(Get(a, "tracks")).empty());
    EXPECT_EQ(Objects(Get(s, "tracks")), one);
}

// A clip mask holds its parts in fields of their own rather than in the sub-track list, but the
// rule of one place per track still applies.
TEST_F(SequenceScriptTest, AReplacedClipMaskPartLeavesAndTheNewOneTakesTheClipMaskAsParent)
{
    auto* clip = static_cast<CSequenceClipMaskTrack*>(SequenceTrack_Create(kTrackClipMask));
    CSequenceBaseTrack* first = SequenceTrack_Create(kTrackClipMaskMask);
    CSequenceBaseTrack* second = SequenceTrack_Create(kTrackClipMaskMask);
    CSequenceBaseTrack* holder = SequenceTrack_Create(kTrackGroup);
    // Gives the second mask an owner beforehand, so that the write also has to take it away from
    // there.
    holder->AddSubTrack(second);
    RValue v{};
    v.kind = VALUE_OBJECT;
    v.obj = first;
    Set(clip, "mask", v);
    EXPECT_EQ(first->parent, clip);
    v.obj = second;
    Set(clip, "mask", v);
    EXPECT_EQ(clip->maskTrack, second);
    EXPECT_EQ(second->parent, clip);
    // The replaced part is let go completely, so it can be used elsewhere.
    EXPECT_EQ(first->parent, nullptr);
    EXPECT_EQ(holder->firstSubTrack, nullptr);  // it left the group's list
    // A clip mask as its own mask would be its own parent, so it is refused with the usual type
    // message.
    v.obj = clip;
    EXPECT_EQ(WriteError(clip, "mask", v), "Attempting to set mask track to an invalid value");
}

// Keyframes are searched by frame, which relies on sorted order, so changing one frame from a
// script has to move the keyframe within its store.
TEST_F(SequenceScriptTest, AFrameWriteKeepsTheStoreSorted)
{
    CSequence* s = NewSequence("seq");
    auto* track = static_cast<CSequenceRealTrack*>(SequenceTrack_Create(kTrackReal));
    s->AddTrack(track);
    auto* store = track->Keys();
    for (float f : {1.0f, 5.0f, 9.0f}) ASSERT_TRUE(store->AddKeyframe(f, 1, false, false, Keys<CRealTrackKey>({0})));
    // Held by pointer because its index changes with each write below.
    KeyframeBase* moved = store->keyframes[0];
    // From 1 to 7, between the keyframes at 5 and 9, so it moves from index 0 to index 1.
    Set(moved, "frame", Real(7));
    std::vector<float> frames;
    for (int32_t i = 0; i < store->count; ++i) frames.push_back(store->keyframes[i]->frame);
    EXPECT_EQ(frames, (std::vector<float>{5, 7, 9}));
    EXPECT_EQ(store->keyframes[1], moved);
    // The moved keyframe covers 7 to 8, so 7.5 falls inside it. The search finds it only if the
    // order is right.
    EXPECT_EQ(store->FindKeyframeAt(7.5f, 10), 1);
    Set(moved, "frame", Real(0));
    EXPECT_EQ(store->keyframes[0], moved);
}

TEST_F(SequenceScriptTest, KeyframeListsAreReplacedWholeWithKeyframesOfTheirClass)
{
    auto* track = static_cast<CSequenceRealTrack*>(SequenceTrack_Create(kTrackReal));
    auto* store = track->Keys();
    ASSERT_TRUE(store->AddKeyframe(1, 1, false, false, Keys<CRealTrackKey>({0})));
    ASSERT_TRUE(store->AddKeyframe(5, 1, false, false, Keys<CRealTrackKey>({0})));
    ASSERT_TRUE(store->AddKeyframe(9, 1, false, false, Keys<CRealTrackKey>({0})));
    // Frames 9 and 1, so the order is descending and the keyframe at 5 is left out.
    std::vector<QvObjectBase*> reversed = {store->keyframes[2], store->keyframes[0]};
    RValue list{};
    MakeObjectArrayValue(&list, reversed.data(), 2);
    Set(track, "keyframes", list);
    EXPECT_EQ(Objects(Get(track, "keyframes")), reversed);  // the array's order, not re-sorted
    EXPECT_EQ(Objects(Get(store, "keyframes")), reversed);

    // Its keyframes have the same outer shape but hold keys of another class, which a real track
    // cannot take.
    auto* other = new CKeyFrameStore<CBoolTrackKey>();
    ASSERT_TRUE(other->AddKeyframe(1, 1, false, false, Keys<CBoolTrackKey>({0})));
    std::vector<QvObjectBase*> wrong = {other->keyframes[0]};
    RValue bad{};
    MakeObjectArrayValue(&bad, wrong.data(), 1);
    EXPECT_EQ(WriteError(track, "keyframes", bad), "Invalid value found in keyframe array passed to keyframes property");
    EXPECT_EQ(Objects(Get(track, "keyframes")), reversed);

    CSequence* s = NewSequence("seq");
    // Set to null by hand to reach the check for a missing store.
    s->momentKeyframes = nullptr;
    // The list holds keyframes of the wrong class as well, but the missing store is reported
    // first.
    EXPECT_EQ(WriteError(s, "momentKeyframes", list), "Sequence data is corrupted");
}

// Accepts a sequence as an object or as an id. Other values are ignored without an error, unlike
// the sequence member of a key, which raises.
TEST_F(SequenceScriptTest, AnInstanceTakesAnExistingSequenceOnly)
{
    CSequence* first = NewSequence("a");
    CSequence* second = NewSequence("b");
    second->length = 10;
    CSequenceInstance* instance = Sequence_CreateInstance();
    instance->sequence = first->id;
    RValue object{};
    object.kind = VALUE_OBJECT;
    object.obj = second;
    Set(instance, "sequence", object);
    EXPECT_EQ(instance->sequence, second->id);
    EXPECT_EQ(Get(instance, "sequence").obj, second);
    // The store is an object but no sequence, so the kind check alone would let it through.
    object.obj = first->momentKeyframes;  // not a sequence
    Set(instance, "sequence", object);
    Set(instance, "sequence", Real(42));  // no such sequence
    // Neither of the two bad writes raised or changed anything.
    EXPECT_EQ(instance->sequence, second->id);
    Set(instance, "sequence", Real(first->id));
    EXPECT_EQ(instance->sequence, first->id);
    // The head stays within the sequence; the direction takes the sign.
    first->length = 10;
    Set(instance, "headPosition", Real(25));
    // 25 is past the length of 10 and stops there; -3 below stops at 0.
    EXPECT_EQ(instance->headPosition, 10.0f);
    Set(instance, "headPosition", Real(-3));
    EXPECT_EQ(instance->headPosition, 0.0f);
    Set(instance, "headDirection", Real(-0.5));
    // Only the sign counts: -0.5 becomes -1.
    EXPECT_EQ(Get(instance, "headDirection").real, -1.0);
    // Zero has no sign, so the direction set before stays.
    Set(instance, "headDirection", Real(0));
    EXPECT_EQ(Get(instance, "headDirection").real, -1.0);
}

TEST_F(SequenceScriptTest, TheTableAnswersByIndexAndByExactName)
{
    EXPECT_EQ(Sequence_FindIndexByName("Walk"), -1);  // empty table
    // Has no name at all, so the search for "Walk" has to step over an entry with a null name.
    CSequence* unnamed = Sequence_Create();
    CSequence* walk = NewSequence("Walk");
    EXPECT_EQ(Sequence_FindIndexByName("Walk"), walk->id);
    // Names are compared with regard to case.
    EXPECT_EQ(Sequence_FindIndexByName("walk"), -1);
    EXPECT_TRUE(Sequence_Exists(unnamed->id));
    EXPECT_FALSE(Sequence_Exists(-1));
    // Walk was created last, so the id after it is just past the end of the table.
    EXPECT_FALSE(Sequence_Exists(walk->id + 1));
    EXPECT_STREQ(Sequence_GetName(walk->id), "Walk");
    // An existing sequence without a name and an index outside the table both give null, so the
    // name alone cannot show whether a sequence exists.
    EXPECT_EQ(Sequence_GetName(unnamed->id), nullptr);
    EXPECT_EQ(Sequence_GetName(99), nullptr);
}

// Is never called here; it only has to exist so that its name can be resolved.
void Noop(RValue& result, CInstance*, CInstance*, int32_t, RValue*) { result.kind = VALUE_UNDEFINED; }

// Sequences are loaded with function names, and preparing turns them into method values on the
// event members. The test covers a name that resolves, one that does not, and a keyframe without
// keys.
TEST_F(SequenceScriptTest, PreparingBindsEventFunctionsAsMethods)
{
    // Has to come before Sequence_Prepare, which looks the names up.
    RegisterBuiltinFunction("seq_test_event", Noop, 0, 0);
    CSequence* s = NewSequence("seq");
    s->AddEventFunction(3, "seq_test_event");
    auto* moments = Keys<CMomentEventKey>({0});
    CMomentEventKey* bound = moments->Find(0)->value;
    // A copy and not the literal, because the key owns this text and lets go of it while
    // preparing.
    bound->eventFunctionName = Sequence_CopyText("seq_test_event");
    ASSERT_TRUE(s->momentKeyframes->AddKeyframe(1, 0, false, false, moments));
    auto* unknown = Keys<CMomentEventKey>({0});
    CMomentEventKey* missing = unknown->Find(0)->value;
    missing->eventFunctionName = Sequence_CopyText("seq_no_such_function");
    ASSERT_TRUE(s->momentKeyframes->AddKeyframe(2, 0, false, false, unknown));
    ASSERT_TRUE(s->momentKeyframes->AddKeyframe(3, 0, false, false, nullptr));  // no key: skipped

    // Succeeds although one of the names cannot be found.
    EXPECT_TRUE(Sequence_Prepare());
    const RValue* step = s->FindMember("event_step");
    ASSERT_NE(step, nullptr);
    EXPECT_EQ(step->Kind(), VALUE_OBJECT);
    // Only event 3 was given a function, so the other members keep their -1.
    EXPECT_EQ(s->FindMember("event_create")->real, -1.0);
    EXPECT_EQ(bound->FindMember("event")->Kind(), VALUE_OBJECT);
    EXPECT_EQ(bound->eventFunctionName, nullptr);
    // An unknown name leaves the event unbound, and its text is dropped all the same.
    EXPECT_EQ(missing->FindMember("event")->real, -1.0);
    EXPECT_EQ(missing->eventFunctionName, nullptr);
}

}  // namespace

namespace {

// Adds helpers for the node's 16-number matrix to the script fixture.
class EvalNodeMatrixTest : public SequenceScriptTest {
protected:
    // Copies the numbers, so a result can be compared in one go and does not change with later
    // writes.
    static std::vector<float> Matrix(const TrackEvalNode* node) { return {node->matrix, node->matrix + 16}; }
    static RValue Reals(std::initializer_list<double> values)
    {
        RValue v{};
        seqaccess::MakeRealArray(&v, std::data(values), int32_t(values.size()));
        return v;
    }
};

// Position, scale and origin are separate members, but each write to one of them rebuilds the
// stored matrix.
TEST_F(EvalNodeMatrixTest, TransformMembersRebuildTheMatrix)
{
    auto* node = new TrackEvalNode();
    Set(node, "posx", Real(10));
    Set(node, "posy", Real(20));
    Set(node, "scalex", Real(2));
    // The x scale is element 0, and the position fills elements 12 and 13.
    EXPECT_EQ(Matrix(node), (std::vector<float>{2, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 10, 20, 0, 1}));
    // Position and scale are not flagged as overrides, unlike width and the origin.
    EXPECT_EQ(node->overrideFlags, 0);
    // A given origin is flagged and moves the node by minus itself first.
    Set(node, "xorigin", Real(3));
    EXPECT_EQ(node->overrideFlags, kOverrideXOrigin);
    // The origin is scaled before it is subtracted: 10 - 2 * 3 gives 4, where an unscaled origin
    // would give 7.
    EXPECT_FLOAT_EQ(node->matrix[12], 10.0f - 2.0f * 3.0f);
    Set(node, "yorigin", Real(1));
    // The second flag joins the first instead of replacing it.
    EXPECT_EQ(node->overrideFlags, kOverrideXOrigin | kOverrideYOrigin);
    EXPECT_EQ(WriteError(node, "rotation", Real(90), 0), "trying to index a property which is not an array");
}

TEST_F(EvalNodeMatrixTest, TheMatrixReadsAndWritesWholeOrByElement)
{
    auto* node = new TrackEvalNode();
    // Written straight to the field, so no rebuild happens and the matrix below is still the
    // identity.
    node->posx = 5;
    const RValue whole = Get(node, "matrix");
    ASSERT_EQ(whole.Kind(), uint32_t(VALUE_ARRAY));
    ASSERT_EQ(whole.arr->length, 16);
    EXPECT_EQ(whole.arr->items[15].real, 1.0);
    // Elements 0, 5, 10 and 15 form the diagonal, so 5 reads 1 in an identity matrix.
    EXPECT_EQ(Get(node, "matrix", 5).real, 1.0);
    EXPECT_EQ(ReadError(node, "matrix", 16), "trying to access index 16 from an array with 16 elements");
    EXPECT_EQ(ReadError(node, "matrix", -1), "trying to access index -1 from an array with 16 elements");

    // Only 15 numbers, one fewer than needed.
    EXPECT_EQ(WriteError(node, "matrix", Reals({1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0})),
              "Invalid array passed to matrix property");
    EXPECT_EQ(WriteError(node, "matrix", Real(3)), "Invalid array passed to matrix property");
    // The refused writes did not mark anything as written.
    EXPECT_EQ(node->writtenParams, 0u);
    Set(node, "matrix", Reals({3, 0, 0, 0, 0, 3, 0, 0, 0, 0, 1, 0, 7, 8, 0, 1}));
    EXPECT_EQ(Matrix(node), (std::vector<float>{3, 0, 0, 0, 0, 3, 0, 0, 0, 0, 1, 0, 7, 8, 0, 1}));
    // A matrix given whole stands for the complete transform, so four written bits are set at
    // once.
    EXPECT_EQ(node->writtenParams, (1u << 8) | (1u << 14) | (1u << 15) | (1u << 19));
    EXPECT_EQ(node->posx, 5.0f);  // the members keep their values
    // Element 13 is the y position; this write goes to that one number only.
    Set(node, "matrix", Real(9), 13);
    EXPECT_EQ(node->matrix[13], 9.0f);
    EXPECT_EQ(WriteError(node, "matrix", Real(1), 16), "Trying to access index 16 from an array with 16 elements");
}

// The instance does not know its element, so reading elementID searches the layers of the current
// room for an element that names the instance.
TEST_F(EvalNodeMatrixTest, AnInstanceFindsItsElementInTheCurrentRoomAndCachesIt)
{
    CSequence* s = NewSequence("seq");
    CSequenceInstance* playing = Sequence_CreateInstance();
    playing->sequence = s->id;
    EXPECT_EQ(Get(playing, "elementID").real, -1.0);  // no room
    CRoom room;
    // Points the global at a local room, so it has to be cleared again before the room goes out of
    // scope.
    g_RunState.currentRoom = &room;
    RoomLayer* layer = CreateNamedLayer(&room, 0, "L");
    // Belongs to no instance of this test, so the search has to pass over it.
    auto* other = ElementPool_Take<SequenceElement>();
    AddElementToLayer(&room, layer, other, false);
    EXPECT_EQ(Get(playing, "elementID").real, -1.0);  // on no layer
    auto* shown = ElementPool_Take<SequenceElement>();
    AddElementToLayer(&room, layer, shown, false);
    // Linked by hand, since this test adds the element without starting a playing instance for it.
    shown->sequenceInstanceId = playing->id;
    EXPECT_EQ(Get(playing, "elementID").real, double(shown->id));
    EXPECT_EQ(playing->elementID, shown->id);
    // The element still exists under the cached id but no longer names this instance, so the
    // cached answer has to be dropped.
    shown->sequenceInstanceId = -1;  // the cache is checked before it is used
    EXPECT_EQ(Get(playing, "elementID").real, -1.0);
    EXPECT_EQ(playing->elementID, -1);
    // Cleared before the layers are freed, so no later read can search them.
    g_RunState.currentRoom = nullptr;
    FreeRoomLayers(&room);

    // The member reads the global each time, so the instance shows whichever map is current.
    AsyncLoadMapId = 4;
    EXPECT_EQ(Get(playing, "async_load").real, 4.0);
    AsyncLoadMapId = -1;
    EXPECT_EQ(Get(playing, "async_load").real, -1.0);
    EXPECT_EQ(Get(playing, "event_data").real, double(EventDataMapId));
}

}  // namespace

namespace {

// The behaviours the property work promises, one accessor at a time.
TEST_F(SequenceScriptTest, PropertyBehavioursAsGamesSeeThem)
{
    // "enabled" false twice adds one tag.
    CSequenceBaseTrack* track = SequenceTrack_Create(kTrackGroup);
    Set(track, "enabled", Real(0));
    // Disabling works by adding a tag to the track, so a repeated write has to notice the one
    // already there.
    Set(track, "enabled", Real(0));
    ASSERT_NE(track->tags, nullptr);
    EXPECT_EQ(track->tags->Count(), 1);

    // Channels 3, 0, 1 read back by channel; a key's channel changed from 0 to
    // 5 stays filed under 0 until the channels are written again.
    auto* store = new CKeyFrameStore<CRealTrackKey>();
    ASSERT_TRUE(store->AddKeyframe(0, 1, false, false, Keys<CRealTrackKey>({3, 0, 1})));
    Keyframe<CRealTrackKey>* frame = store->At(0);
    std::vector<int32_t> read;
    for (QvObjectBase* o : Objects(Get(frame, "channels"))) read.push_back(static_cast<CTrackKeyBase*>(o)->channel);
    EXPECT_EQ(read, (std::vector<int32_t>{0, 1, 3}));
    CRealTrackKey* zero = frame->channels->Find(0)->value;
    // Changes the number inside the key only; the map goes on filing it under the old channel.
    Set(zero, "channel", Real(5));
    EXPECT_EQ(frame->channels->Find(0)->value, zero);
    EXPECT_EQ(frame->channels->Find(5), nullptr);
    // Writing back the list just read is enough: the map is built again from each key's present
    // channel.
    Set(frame, "channels", Get(frame, "channels"));
    EXPECT_EQ(frame->channels->Find(5)->value, zero);
    EXPECT_EQ(frame->channels->Find(0), nullptr);

    // "events" with a number in it: refused naming the entry, the texts kept.
    auto* message = new CMessageEventKey();
    message->AddMessage("old");
    RValue events{};
    events.kind = VALUE_ARRAY;
    events.arr = NewArrayObject();
    Array_AllocItems(events.arr, 2);
    events.arr->length = 2;
    Script_NewString(&events.arr->items[0], "a");
    // The first entry is a valid string, so the refusal has to come before any text is replaced.
    events.arr->items[1] = Real(3);
    EXPECT_EQ(WriteError(message, "events", events), "Entry 1 in array passed to events property is not a string");
    ASSERT_EQ(message->messageCount, 1);
    EXPECT_STREQ(message->messages[0], "old");

    // Colour keys: opaque red reads [1, 1, 0, 0], index 0 gives 1; writing
    // [0.5, 1, 0, 0] stores red 255 and alpha 127.
    auto* colour = new CColorTrackKey();
    // Alpha in the highest byte and red in the lowest, both full.
    colour->colour = int32_t(0xFF0000FFu);
    const RValue whole = Get(colour, "colour");
    ASSERT_EQ(whole.Kind(), uint32_t(VALUE_ARRAY));
    std::vector<double> parts;
    for (int32_t i = 0; i < whole.arr->length; ++i) parts.push_back(whole.arr->items[i].real);
    EXPECT_EQ(parts, (std::vector<double>{1, 1, 0, 0}));
    EXPECT_EQ(Get(colour, "colour", 0).real, 1.0);
    RValue half{};
    const double values[] = {0.5, 1, 0, 0};
    seqaccess::MakeRealArray(&half, values, 4);
    Set(colour, "colour", half);
    EXPECT_EQ(uint32_t(colour->colour) & 0xFF, 255u);
    // 0.5 * 255 is 127.5, and the fraction is cut off rather than rounded up.
    EXPECT_EQ(uint32_t(colour->colour) >> 24, 127u);

    // "coloradd" 255 sets add red 1 and leaves the multiply alone.
    auto* node = new TrackEvalNode();
    // 255 is 0x000000FF as a packed word: red full and everything else 0, alpha included.
    Set(node, "coloradd", Real(255));
    EXPECT_EQ(std::vector<float>(node->coloradd, node->coloradd + 4), (std::vector<float>{1, 0, 0, 0}));
    EXPECT_EQ(std::vector<float>(node->colormultiply, node->colormultiply + 4), (std::vector<float>{1, 1, 1, 1}));
}

}  // namespace
