// The ACRV and SEQN readers: data files written with the data-file writer,
// read back and compared object by object, and bad records refused with an
// error that names the chunk, the offset and the field.
#include <cstring>
#include <string>
#include <vector>

#include "data_file_writer.h"
#include "game/data_file_support.h"
#include "sequence/sequence_chunks.h"
#include "core/timing.h"
#include "room/layer_elements.h"
#include "room/layer_operations.h"
#include "room/layer_pools.h"
#include "room/layers.h"
#include "room/room.h"
#include "sequence/eval_node.h"
#include "sequence/sequence_update.h"
#include "room/room_table.h"
#include "rooms_chunk_writer.h"
#include "sequence_fixture.h"
#include "sequence_builders.h"
#include "sequences_chunk_writer.h"

namespace {

using kvtool::CurveSpec;
using kvtool::KeyframeSpec;
using kvtool::KeySpec;
using kvtool::SequenceSpec;
using kvtool::TrackSpec;
using seqbuild::Frame;
using seqbuild::IntKey;
using seqbuild::Track;

// Place and length of a chunk's data within a file, past the chunk's own eight-byte header. A size
// of 0 is what callers test for a chunk that is not there.
struct Chunk {
    size_t data = 0;
    size_t size = 0;
};

// Walks the chunks one after another until the tag matches. Each header is a four-byte tag and a
// little-endian length that does not count the header, so a chunk at 8 with length 20 puts the
// next one at 8 + 8 + 20 = 36.
Chunk FindChunk(const std::vector<uint8_t>& file, const char* tag)
{
    // The walk begins at 8, past the header of the file itself. The bound keeps both the tag and
    // the length word inside the vector before either is read.
    for (size_t at = 8; at + 8 <= file.size();) {
        const size_t size = ReadLE32(file.data() + at + 4);
        if (std::memcmp(file.data() + at, tag, 4) == 0) return {at + 8, size};
        at += 8 + size;
    }
    return {};
}

// Makes a curve with a single channel of 8 iterations whose name comes from the curve's, so "fade"
// gets the channel "fade_x". An empty curve name still gives the channel the name "_x".
CurveSpec Curve(const std::string& name, std::vector<kvtool::CurvePointSpec> points, int32_t type = 0)
{
    CurveSpec c;
    c.name = name;
    c.channels.push_back({name + "_x", type, 8, std::move(points)});
    return c;
}

// Calls the two chunk readers directly on bytes built in memory, so a test can hand them any chunk
// size or changed bytes without running a whole game-data load.
class SequenceChunksTest : public SequenceTest {
protected:
    // Writes the chunks and reads ACRV, then SEQN, as the chunk walk does.
    bool Read(std::vector<CurveSpec> curves, std::vector<SequenceSpec> sequences, std::string* error = nullptr)
    {
        // A failed build is reported by the expectation but does not stop the helper; the readers
        // then run on whatever the file vector holds.
        kvtool::DataFileWriter w;
        // With no curves the chunk is left out altogether, and the size test further down then
        // skips its reader. The sequence chunk is written even for an empty list.
        if (!curves.empty()) kvtool::SetCurvesChunk(w, std::move(curves));
        kvtool::SetSequencesChunk(w, std::move(sequences));
        std::string buildError;
        EXPECT_TRUE(w.Build(&file, &buildError)) << buildError;
        std::string local;
        // A caller that passes no string expects a good load, so the message goes to a local one,
        // which must still be empty after the sequence reader returns.
        std::string* e = error ? error : &local;
        const Chunk acrv = FindChunk(file, "ACRV");
        // Curves have to be read first: they take the low slots of the curve table, and curves
        // owned by tracks are numbered after them.
        if (acrv.size && !AnimCurve_Load(file.data(), file.size(), acrv.data, acrv.size, e)) return false;
        const Chunk seqn = FindChunk(file, "SEQN");
        const bool ok = Sequence_Load(file.data(), file.size(), seqn.data, seqn.size, e);
        if (!error) {
            EXPECT_EQ(local, "");
        }
        return ok;
    }
    // Follows the next links from the given track, so it serves top-level lists and sub-track
    // lists alike. A track without a name shows up as an empty string.
    static std::vector<std::string> TrackNames(CSequenceBaseTrack* first)
    {
        std::vector<std::string> names;
        for (CSequenceBaseTrack* t = first; t; t = t->next) names.push_back(t->name ? t->name : "");
        return names;
    }
    // Fetches the key of one channel in a track's own store. The keyframe number is a position in
    // the store, not a frame time. T must be the key class that belongs to the track's type,
    // because the cast is unchecked. Null means no store, too few keyframes or no such channel.
    template <class T>
    static T* KeyAt(CSequenceBaseTrack* track, int32_t keyframe, int32_t channel)
    {
        IKeyframeStore* store = track->GetOwnKeyframeStore();
        if (!store || keyframe >= store->count) return nullptr;
        auto* k = static_cast<Keyframe<T>*>(store->keyframes[keyframe]);
        auto* e = k->channels->Find(channel);
        return e ? e->value : nullptr;
    }
    // The bytes of the last build, kept in the fixture so that tests can copy, change or cut them
    // and so that they outlive the call that loaded them.
    std::vector<uint8_t> file;
};

TEST_F(SequenceChunksTest, CurvesTakeSlotsInListOrderWithChannelsAndPoints)
{
    // An absent entry stands between two real ones to show that it uses up a slot: "ease" must end
    // at 2, not 1.
    CurveSpec absent;
    absent.present = false;
    // The six numbers of the first point are position, value, in-handle x and y, then out-handle x
    // and y. They differ wherever a swap of two handle fields would otherwise go unnoticed.
    ASSERT_TRUE(Read({Curve("fade", {{0, 0, 1, 2, 3, 4}, {1, 1}}, 2), absent, Curve("ease", {{0, 0.5f}})}, {}));
    // The count covers the absent entry too, since it stands for the slots filled from the file.
    EXPECT_EQ(AnimCurvesFromData, 3);
    CAnimCurve* fade = ObjectArray_Get(0);
    ASSERT_NE(fade, nullptr);
    EXPECT_STREQ(fade->name, "fade");
    EXPECT_TRUE(fade->fromData);
    ASSERT_EQ(fade->channelCount, 1);
    CAnimCurveChannel* ch = fade->channels[0];
    EXPECT_STREQ(ch->name, "fade_x");
    EXPECT_EQ(ch->type, 2);
    EXPECT_EQ(ch->iterations, 8);
    ASSERT_EQ(ch->pointCount, 2);
    const CCurvePoint* p = ch->points[0];
    EXPECT_EQ(std::vector<float>({p->posx, p->value, p->inHandleX, p->inHandleY, p->outHandleX, p->outHandleY}),
              std::vector<float>({0, 0, 1, 2, 3, 4}));
    // An offset of 0 keeps its slot with an empty unnamed curve.
    CAnimCurve* empty = ObjectArray_Get(1);
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(empty->name, nullptr);
    EXPECT_EQ(empty->channelCount, 0);
    // The id of a curve from the file equals its slot, which is also what a lookup by name
    // returns.
    EXPECT_EQ(ObjectArray_Get(2)->id, 2);
    EXPECT_EQ(AnimCurve_Find("ease"), 2);
}

// Fills the sequence fields with values unlike their defaults, then checks how event keyframes are
// snapped, sorted and merged and how event functions are counted.
TEST_F(SequenceChunksTest, SequenceFieldsEventKeyframesAndFunctions)
{
    SequenceSpec s;
    s.name = "seq_intro";
    s.loopmode = 2;
    s.playbackSpeed = 30;
    s.playbackSpeedType = 1;
    s.length = 60;
    s.xorigin = 12;
    s.yorigin = -7;
    s.volume = 0.5f;
    KeySpec message;
    message.channel = 3;
    message.messages = {"hello", "world"};
    // This copy keeps channel 3, so one keyframe holds two keys for the same channel. Their
    // message counts differ, 1 against 2, which shows later on which key was kept.
    KeySpec replaced = message;
    replaced.messages = {"first"};
    // Three keyframes are written but two remain. With a length of 60, 59.9999 becomes 60 and
    // shares its frame with the third one, while 59.9 is too far off to snap.
    s.messages = {Frame(59.9999f, {replaced, message}, 5), Frame(59.9f, {message}), Frame(60, {message})};
    KeySpec moment;
    moment.channel = 0;
    moment.text = "on_moment";
    s.moments = {Frame(10, {moment})};
    s.eventFunctions = {{1, "fn_step"}, {2, ""}, {-1, "fn_other"}};
    SequenceSpec none;
    none.present = false;
    // The absent sequence comes first, so the real one must get slot 1 and id 1.
    ASSERT_TRUE(Read({}, {none, s}));
    EXPECT_EQ(SequencesFromData, 2);

    // An absent sequence still leaves an object in its slot, marked as coming from the data but
    // without tracks, so later indices do not shift.
    CSequence* empty = IntArray_Get(0);
    ASSERT_NE(empty, nullptr);
    EXPECT_TRUE(empty->fromData);
    EXPECT_EQ(empty->firstTrack, nullptr);

    CSequence* q = IntArray_Get(1);
    ASSERT_NE(q, nullptr);
    EXPECT_EQ(q->id, 1);
    EXPECT_STREQ(q->name, "seq_intro");
    EXPECT_EQ(q->loopmode, 2);
    EXPECT_EQ(q->playbackSpeed, 30.0f);
    EXPECT_EQ(q->playbackSpeedType, 1);
    EXPECT_EQ(q->xorigin, 12.0f);
    EXPECT_EQ(q->yorigin, -7.0f);
    EXPECT_EQ(q->volume, 0.5f);
    // 59.9999 snaps to the length and then meets the keyframe at 60; 59.9 stays.
    ASSERT_EQ(q->messageEventKeyframes->count, 2);
    // The keyframe at 59.9 was written second but is found at position 0: the store is ordered by
    // frame, not by file position.
    EXPECT_FLOAT_EQ(q->messageEventKeyframes->keyframes[0]->frame, 59.9f);
    EXPECT_EQ(q->messageEventKeyframes->keyframes[1]->frame, 60.0f);
    // A keyframe at frame 60 of a 60-frame sequence has no room left to last, so its length is 0
    // although the first one was written with 5.
    EXPECT_EQ(q->messageEventKeyframes->keyframes[1]->length, 0.0f);
    auto* k = static_cast<Keyframe<CMessageEventKey>*>(q->messageEventKeyframes->keyframes[1]);
    CMessageEventKey* key = k->FirstChannelKey();
    ASSERT_NE(key, nullptr);
    ASSERT_EQ(key->messageCount, 2);  // the later entry for channel 3 replaced the earlier
    EXPECT_STREQ(key->messages[1], "world");
    // The empty name is not counted; the unknown function is counted, not entered.
    EXPECT_EQ(q->eventFunctionCount, 2);
    EXPECT_EQ(q->eventFunctions->Count(), 0);
    ASSERT_EQ(q->momentKeyframes->count, 1);
    auto* m = static_cast<Keyframe<CMomentEventKey>*>(q->momentKeyframes->keyframes[0]);
    EXPECT_STREQ(m->FirstChannelKey()->eventFunctionName, "on_moment");
}

// Each track is put at the head of its list, so the first track of the file ends up as the last in
// memory. The same holds one level down, for sub-tracks.
TEST_F(SequenceChunksTest, TrackListsRunInReverseFileOrder)
{
    SequenceSpec s;
    TrackSpec a = Track("GroupTrack", "A");
    a.subTracks = {Track("GroupTrack", "a1"), Track("GroupTrack", "a2"), Track("GroupTrack", "a3")};
    s.tracks = {a, Track("GroupTrack", "B"), Track("GroupTrack", "C")};
    ASSERT_TRUE(Read({}, {s}));
    CSequence* q = IntArray_Get(0);
    EXPECT_EQ(TrackNames(q->firstTrack), (std::vector<std::string>{"C", "B", "A"}));
    CSequenceBaseTrack* trackA = q->lastTrack;
    EXPECT_EQ(TrackNames(trackA->firstSubTrack), (std::vector<std::string>{"a3", "a2", "a1"}));
    EXPECT_EQ(trackA->firstSubTrack->parent, trackA);
    // Ids follow construction order: a track before its sub-tracks.
    EXPECT_EQ(trackA->id + 1, trackA->lastSubTrack->id);
    EXPECT_EQ(trackA->id + 4, q->lastTrack->previous->id);
}

// Writes one track for each model name and checks the type it becomes, whether it has a keyframe
// store, and that its key values arrive in the right fields.
TEST_F(SequenceChunksTest, EveryModelMakesItsTrackAndReadsItsKeys)
{
    struct Row {
        const char* model;
        int32_t type;
        KeySpec key;
    };
    KeySpec real;
    real.channel = 1;
    real.value = 2.5f;
    KeySpec text;
    text.channel = 1;
    text.text = "label";
    // The rows are in file order, and the checks at the end rely on it: the real track must be
    // first, the string track next to last and the bool track last. The bool key holds 0x101,
    // which is neither 0 nor 1, and must read back as 1.
    const Row rows[] = {
        {"RealTrack", kTrackReal, real},
        {"GraphicTrack", kTrackGraphic, IntKey(1, {4})},
        {"InstanceTrack", kTrackInstance, IntKey(1, {5})},
        {"ColourTrack", kTrackColour, IntKey(1, {0x11223344})},
        {"SpriteFramesTrack", kTrackSpriteFrames, IntKey(1, {6})},
        {"SequenceTrack", kTrackSequence, IntKey(1, {7})},
        {"AudioTrack", kTrackAudio, IntKey(1, {8, 9, 2})},
        {"GroupTrack", kTrackGroup, {}},
        {"ClipMaskTrack", kTrackClipMask, {}},
        {"ClipMask_Mask", kTrackClipMaskMask, {}},
        {"ClipMask_Subject", kTrackClipMaskSubject, {}},
        {"StringTrack", kTrackString, text},
        {"BoolTrack", kTrackBool, IntKey(1, {0x101})},
    };
    SequenceSpec s;
    for (const Row& r : rows) {
        // The model name doubles as the track name, so the loop below can tell that each row is
        // compared with its own track.
        TrackSpec t = Track(r.model, r.model, {Frame(3, {r.key})});
        t.interpolation = 1;
        s.tracks.push_back(t);
    }
    ASSERT_TRUE(Read({}, {s}));
    // Starting at the last track and following the previous links undoes the reversal, so tracks
    // and rows advance together.
    CSequenceBaseTrack* t = IntArray_Get(0)->lastTrack;
    for (const Row& r : rows) {
        ASSERT_NE(t, nullptr) << r.model;
        EXPECT_STREQ(t->name, r.model);
        EXPECT_EQ(t->type, r.type) << r.model;
        const bool keyed = t->GetOwnKeyframeStore() != nullptr;
        // The types without keys form one unbroken range, from kTrackClipMask through kTrackGroup.
        // A new type placed inside that range would be expected to have no store.
        EXPECT_EQ(keyed, r.type < kTrackClipMask || r.type > kTrackGroup) << r.model;
        if (keyed) {
            EXPECT_EQ(t->GetOwnKeyframeStore()->count, 1) << r.model;
        }
        t = t->previous;
    }
    CSequenceBaseTrack* first = IntArray_Get(0)->lastTrack;
    EXPECT_EQ(static_cast<CSequenceParameterTrack*>(first)->interpolation, 1);
    EXPECT_EQ(KeyAt<CRealTrackKey>(first, 0, 1)->value, 2.5f);
    CSequenceBaseTrack* audio = first;
    while (audio && audio->type != kTrackAudio) audio = audio->previous;
    auto* a = KeyAt<CAudioTrackKey>(audio, 0, 1);
    EXPECT_EQ(std::vector<int32_t>({a->soundIndex, a->emitterIndex, a->playbackMode}), std::vector<int32_t>({8, 9, 2}));
    // The head of the list is the last row written, the bool track, and the track after it is the
    // string track.
    CSequenceBaseTrack* b = IntArray_Get(0)->firstTrack;
    EXPECT_EQ(KeyAt<CBoolTrackKey>(b, 0, 1)->value, 1);
    EXPECT_STREQ(KeyAt<CStringTrackKey>(b->next, 0, 1)->value, "label");
}

TEST_F(SequenceChunksTest, TagsOwnedCurvesAndEmbeddedKeyCurves)
{
    TrackSpec t = Track("RealTrack", "x");
    // Four tags are written and three are kept, as tag 9 is not one the reader enters. Tag 0
    // carries the id of the linked track, here 42; with tags 1 and 2 set the track is neither
    // visible nor enabled.
    t.tags = {{1, 0}, {0, 42}, {9, 0}, {2, 0}};
    // Of the three owned resources, only the curve may end up in the track. The one with another
    // type name and the one with an empty name are passed over without failing the load.
    kvtool::OwnedResourceSpec other;
    other.typeName = "KVSomethingElse";
    kvtool::OwnedResourceSpec none;
    none.typeName = "";
    kvtool::OwnedResourceSpec owned;
    owned.curve = Curve("owned", {{0, 1}, {1, 0}});
    t.resources = {other, none, owned};
    KeySpec withCurve;
    withCurve.channel = 0;
    withCurve.embedded = true;
    // The key has both a curve index and an embedded curve, to show that reading the embedded one
    // leaves the index as written.
    withCurve.curveIndex = 0;
    withCurve.curve = Curve("", {{0, 0}, {1, 1}});
    KeySpec plain;
    plain.channel = 1;
    plain.value = 4;
    // Two keyframes share frame 0. Only the first has a key on channel 0, so the lookup of that
    // key below would return null if the second had taken its place.
    t.keyframes = {Frame(0, {withCurve, plain}), Frame(0, {plain}), Frame(5, {plain})};
    SequenceSpec s;
    s.tracks = {t};
    ASSERT_TRUE(Read({Curve("table", {{0, 0}})}, {s}));
    CSequenceBaseTrack* track = IntArray_Get(0)->firstTrack;
    ASSERT_NE(track->tags, nullptr);
    EXPECT_EQ(track->tags->Count(), 3);
    EXPECT_FALSE(track->IsVisible());
    EXPECT_FALSE(track->IsEnabled());
    EXPECT_EQ(static_cast<TagLink*>(track->tags->Find(kTagLink)->value)->linkedTrackId, 42);
    // The ACRV curve took slot 0; the owned one comes after it.
    ASSERT_EQ(track->ownedCurveCount, 1);
    EXPECT_EQ(track->ownedCurves[0]->id, 1);
    EXPECT_EQ(ObjectArray_Get(1), track->ownedCurves[0]);
    EXPECT_EQ(track->ownedCurves[0]->channels[0]->pointCount, 2);
    // The second keyframe at frame 0 was not added.
    ASSERT_EQ(track->GetOwnKeyframeStore()->count, 2);
    auto* key = KeyAt<CRealTrackKey>(track, 0, 0);
    ASSERT_NE(key->embeddedCurve, nullptr);
    // The embedded curve is not in the curve table, so the table cannot keep it from being
    // collected. That is why the test runs a collection and reads the curve again.
    EXPECT_FALSE(AnimCurve_IsRegistered(key->embeddedCurve));
    EXPECT_EQ(key->curveIndex, 0);
    EXPECT_EQ(KeyAt<CRealTrackKey>(track, 0, 1)->value, 4.0f);
    // The embedded curve stays alive through the key alone.
    GC_Collect(0);
    EXPECT_EQ(KeyAt<CRealTrackKey>(track, 0, 0)->embeddedCurve->channels[0]->pointCount, 2);
}

// A link tag can send a track's keyframes to the store of the track it names. Tracks 0 and 2 are
// both real tracks and share a store; track 3 names a graphic track and keeps its own.
TEST_F(SequenceChunksTest, LinkedTracksFillTheStoreTheLinksLeadToOnlyWithinOneKind)
{
    // The link tags below hold track ids as plain numbers, so numbering has to start from 0 here,
    // whatever earlier tests created.
    TrackIdMap_Reset();
    KeySpec real;
    real.channel = 0;
    real.value = 1;
    TrackSpec first = Track("RealTrack", "first", {Frame(1, {real})});          // id 0
    TrackSpec graphic = Track("GraphicTrack", "graphic", {Frame(1, {IntKey(0, {3})})});  // id 1
    // The target of a link stands earlier in the file than the track that names it, so it already
    // exists when the link is followed.
    TrackSpec same = Track("RealTrack", "same", {Frame(2, {real})});            // id 2, linked to 0
    same.tags = {{0, 0}};
    TrackSpec other = Track("RealTrack", "other", {Frame(3, {real})});          // id 3, linked to 1
    other.tags = {{0, 1}};
    SequenceSpec s;
    s.tracks = {first, graphic, same, other};
    ASSERT_TRUE(Read({}, {s}));
    CSequenceBaseTrack* t = IntArray_Get(0)->lastTrack;
    ASSERT_STREQ(t->name, "first");
    // One keyframe is its own, at frame 1, and the other came from the linked track, at frame 2.
    // The linked track's own store therefore stays empty.
    EXPECT_EQ(t->GetOwnKeyframeStore()->count, 2);
    EXPECT_EQ(t->previous->GetOwnKeyframeStore()->count, 1);
    EXPECT_EQ(t->previous->previous->GetOwnKeyframeStore()->count, 0);
    // A link to a track of another kind would mix key classes: own store.
    EXPECT_EQ(IntArray_Get(0)->firstTrack->GetOwnKeyframeStore()->count, 1);
}

// Takes a sequence from written bytes through loading, a room element and one manager update, then
// checks the matrices of the resulting evaluation nodes.
TEST_F(SequenceChunksTest, AWrittenSequencePlaysWithItsParentsOriginUnderItsChild)
{
    // Channel 0 carries x and channel 1 carries y, for both the origin and the position track.
    auto realKey = [](int32_t channel, float value) {
        KeySpec k;
        k.channel = channel;
        k.value = value;
        return k;
    };
    // A keyframe length of 100 outlasts the 50-frame sequence, so the values hold wherever the
    // head stands.
    TrackSpec origin = Track("RealTrack", "origin", {Frame(0, {realKey(0, 4), realKey(1, 2)}, 100)});
    origin.subType = 16;
    TrackSpec position = Track("RealTrack", "position", {Frame(0, {realKey(0, 10), realKey(1, 20)}, 100)});
    position.subType = 14;
    TrackSpec child = Track("GraphicTrack", "child");
    child.subTracks = {position};
    TrackSpec group = Track("GroupTrack", "group");
    group.subTracks = {origin, child};
    SequenceSpec s;
    s.length = 50;
    s.playbackSpeed = 60;
    s.tracks = {group};
    ASSERT_TRUE(Read({}, {s}));

    // At 60 game frames a second and a playback speed of 60, one update moves the head by 60 / 60
    // = 1 frame, which is the head position expected below.
    GameFrameTimer.SetFps(60.0);
    CRoom room;
    RoomLayer* layer = CreateNamedLayer(&room, 0, "L");
    auto* e = ElementPool_Take<SequenceElement>();
    e->sequenceIndex = 0;
    AddElementToLayer(&room, layer, e, true);
    SequenceManager_UpdateAll(&room);
    // The manager makes the instance during its update and stores the id in the element, so the
    // element can only be used to find it afterwards.
    CSequenceInstance* inst = PtrArray_Get(e->sequenceInstanceId);
    ASSERT_NE(inst, nullptr);
    EXPECT_FLOAT_EQ(inst->headPosition, 1.0f);
    TrackEvalNode* top = inst->rootEvalNode;
    ASSERT_NE(top, nullptr);
    EXPECT_STREQ(top->track->name, "group");
    // Elements 12 and 13 are the translation. The group has an origin of 4, 2 and no position, so
    // it is moved by -4, -2.
    EXPECT_FLOAT_EQ(top->matrix[12], -4);
    EXPECT_FLOAT_EQ(top->matrix[13], -2);
    ASSERT_NE(top->firstChild, nullptr);
    TrackEvalNode* node = top->firstChild;
    EXPECT_STREQ(node->track->name, "child");
    // The parent's origin is put back under the child (traits bit 0 clear).
    EXPECT_FLOAT_EQ(node->matrix[12], 14);
    EXPECT_FLOAT_EQ(node->matrix[13], 22);
    // The layers are freed while the room still exists, and the frame rate goes back to 0 because
    // the timer is global and would carry over into later tests.
    FreeRoomLayers(&room);
    GameFrameTimer.SetFps(0.0);
}

TEST_F(SequenceChunksTest, UnalignedRecordReadsItsKeyframeBlockFromTheNextMultipleOfFour)
{
    // Paddings of 1, 2 and 3 bytes cover every way a record can miss a multiple of four. A
    // keyframe block due at offset 41, for instance, starts at 44; read from 41, the sprite index
    // would not come out as 11.
    for (int32_t pad : {1, 2, 3}) {
        SequenceSpec s;
        s.padBefore = pad;
        s.tracks = {Track("GraphicTrack", "g", {Frame(2, {IntKey(0, {11})})})};
        ASSERT_TRUE(Read({}, {s})) << pad;
        CSequenceBaseTrack* track = IntArray_Get(0)->firstTrack;
        ASSERT_NE(track, nullptr);
        EXPECT_EQ(KeyAt<CGraphicTrackKey>(track, 0, 0)->spriteIndex, 11) << pad;
        // Each pass looks at slot 0, so the sequence of the previous pass has to be gone before
        // the next load.
        Sequences_FreeAll();
    }
}

// Bad records: the chunk bytes are changed after writing.
struct BadCase {
    const char* what;
    size_t at;         // byte offset into the chunk data of the word to change
    uint32_t value;
    const char* field;  // expected in the message
};

TEST_F(SequenceChunksTest, BadRecordsStopTheLoadNamingChunkOffsetAndField)
{
    SequenceSpec s;
    s.name = "s";
    // The offsets in the table below hold for this very sequence. Its track record starts at 12 +
    // 40 = 52 and the sub-track count lies 28 bytes into it, at 80. Changing the sequence can move
    // these words.
    s.tracks = {Track("GraphicTrack", "g", {Frame(2, {IntKey(0, {11})})})};
    // Chunk layout: format, count 1, offset; the record starts at 12.
    const BadCase cases[] = {
        {"count beyond the chunk", 4, 1000, "record count"},
        {"negative count", 4, 0xFFFFFFFF, "record count"},
        {"record outside the chunk", 8, 4, "record offset"},
        {"name outside the file", 12, 0x7FFFFFF0, "sequence name"},
        {"message count beyond", 12 + 32, 0x10000000, "message keyframe count"},
        {"track count beyond", 12 + 36, 500, "track count"},
        {"unknown model", 12 + 40, 0, "track model name"},
        {"sub-track count beyond", 12 + 40 + 28, 1000000, "track sub-track count"},
    };
    kvtool::DataFileWriter w;
    kvtool::SetSequencesChunk(w, {s});
    std::string buildError;
    ASSERT_TRUE(w.Build(&file, &buildError)) << buildError;
    const Chunk seqn = FindChunk(file, "SEQN");
    for (const BadCase& c : cases) {
        // Every case starts from a fresh copy of the good file, so exactly one word is wrong and
        // the message can only be about that word.
        std::vector<uint8_t> bad = file;
        uint8_t* p = bad.data() + seqn.data + c.at;
        // Writes the word in the file's little-endian order: 1000, or 0x3E8, becomes the bytes E8
        // 03 00 00.
        for (int i = 0; i < 4; ++i) p[i] = uint8_t(c.value >> (8 * i));
        std::string error;
        EXPECT_FALSE(Sequence_Load(bad.data(), bad.size(), seqn.data, seqn.size, &error)) << c.what;
        // Searching backwards from position 0 can only match at the very start, so this checks
        // that the message begins with the chunk name.
        EXPECT_EQ(error.rfind("SEQN chunk at offset ", 0), 0u) << c.what << ": " << error;
        EXPECT_NE(error.find(c.field), std::string::npos) << c.what << ": " << error;
        // A load that fails part way may already have created sequences, and these must not be
        // left for the next case.
        Sequences_FreeAll();
    }
    // Cut short: every shorter chunk fails, naming SEQN, and never reads past it.
    for (size_t size = 0; size < seqn.size; ++size) {
        std::string error;
        EXPECT_FALSE(Sequence_Load(file.data(), file.size(), seqn.data, size, &error)) << size;
        EXPECT_EQ(error.rfind("SEQN chunk at offset ", 0), 0u) << size << ": " << error;
        Sequences_FreeAll();
    }
}

// Does the same shortening for the curve chunk, from size 0 up to one byte less than the whole,
// then tries a channel count that cannot fit.
TEST_F(SequenceChunksTest, BadCurveChunksAreRefused)
{
    kvtool::DataFileWriter w;
    kvtool::SetCurvesChunk(w, {Curve("c", {{0, 0}, {1, 1}})});
    std::string buildError;
    ASSERT_TRUE(w.Build(&file, &buildError)) << buildError;
    const Chunk acrv = FindChunk(file, "ACRV");
    for (size_t size = 0; size < acrv.size; ++size) {
        std::string error;
        EXPECT_FALSE(AnimCurve_Load(file.data(), file.size(), acrv.data, size, &error)) << size;
        EXPECT_EQ(error.rfind("ACRV chunk at offset ", 0), 0u) << error;
        Sequences_FreeAll();
    }
    std::vector<uint8_t> bad = file;
    // The record starts at 12 and its channel count is the word at 8 within it. The count was 1,
    // so the bytes become FF 00 00 7F, which is 0x7F0000FF. That is positive as a signed number,
    // so a test for negative counts alone would not stop it.
    bad[acrv.data + 12 + 8] = 0xFF;  // channel count -> huge
    bad[acrv.data + 12 + 11] = 0x7F;
    std::string error;
    EXPECT_FALSE(AnimCurve_Load(bad.data(), bad.size(), acrv.data, acrv.size, &error));
    EXPECT_NE(error.find("curve channel count"), std::string::npos) << error;
}

// Goes through the complete chunk walk of a data file instead of calling the readers, and so
// covers the order in which chunks are read and the way their errors reach the caller.
class SequenceChunkWalkTest : public DataFileTest {
protected:
    void TearDown() override
    {
        Room_Free();
        Sequences_FreeAll();
        // The loaded curves made the script prototypes under this test's root
        // container: the next test makes its own.
        Object_ResetPlainPrototype();
        CurveScriptClasses_Reset();
        SequenceScriptClasses_Reset();
        // The base teardown stays last, because the releases above deal with objects created
        // during this test's load.
        DataFileTest::TearDown();
    }
};

TEST_F(SequenceChunkWalkTest, TheChunkWalkReadsCurvesAndSequences)
{
    kvtool::DataFileWriter w;
    // This curve takes slot 0. The curve owned by the track must then take slot 1, which the last
    // check confirms by comparing pointers.
    kvtool::SetCurvesChunk(w, {Curve("c0", {{0, 0}})});
    SequenceSpec s;
    s.name = "walked";
    TrackSpec t = Track("RealTrack", "r");
    kvtool::OwnedResourceSpec owned;
    owned.curve = Curve("", {{0, 0}});
    t.resources = {owned};
    s.tracks = {t};
    kvtool::SetSequencesChunk(w, {s});
    Load(Build(w));
    std::string out, err;
    ASSERT_TRUE(ScanAndWalk(&out, &err)) << err;
    ASSERT_NE(IntArray_Get(0), nullptr);
    EXPECT_STREQ(IntArray_Get(0)->name, "walked");
    EXPECT_STREQ(ObjectArray_Get(0)->name, "c0");
    EXPECT_EQ(IntArray_Get(0)->firstTrack->ownedCurves[0], ObjectArray_Get(1));
}

TEST_F(SequenceChunkWalkTest, ARecordCutShortFailsTheLoadNamingTheChunk)
{
    kvtool::DataFileWriter w;
    // Eight bytes in all: a format word of 0 and a count of 5, with none of the five record
    // offsets that should follow.
    w.AddRawChunk("SEQN", {0, 0, 0, 0, 5, 0, 0, 0});
    Load(Build(w));
    std::string out, err;
    EXPECT_FALSE(ScanAndWalk(&out, &err));
    // The two output strings are joined, so the test does not depend on which of them carries the
    // message.
    EXPECT_NE((out + err).find("SEQN chunk at offset"), std::string::npos) << out << err;
}

// A room's sequence list turns into elements on a layer named "Sequence", and a room with an empty
// list gets no such layer.
TEST_F(SequenceChunkWalkTest, RoomSequenceListMakesElementsOnASequenceLayer)
{
    kvtool::DataFileWriter w;
    kvtool::SetSequencesChunk(w, {SequenceSpec{}});
    kvtool::RoomSpec room;
    room.name = "rm";
    room.layerFormat = 3;
    // Only sequence 0 exists in this file. Index 7 is past the end and -1 is negative; neither
    // makes an element or fails the load, so one element is expected.
    room.sequences = {0, 7, -1};
    kvtool::RoomSpec plain = room;
    plain.name = "rm_plain";
    plain.sequences.clear();
    kvtool::AddRoomsChunk(w, {room, plain});
    Load(Build(w));
    std::string out, err;
    ASSERT_TRUE(ScanAndWalk(&out, &err)) << err;
    RoomLayer* layer = FindLayerByName(Room_Data(0), "Sequence");
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(layer->depth, 0);
    // The highest id has to take in the new layer, or a layer created later could be given the
    // same id.
    EXPECT_GE(HighestLayerId, layer->id);
    ASSERT_EQ(layer->elements.count, 1);
    auto* element = static_cast<SequenceElement*>(layer->elements.head);
    EXPECT_EQ(element->type, kElementSequence);
    EXPECT_EQ(element->sequenceIndex, 0);
    // Loading the room only makes the element. No instance belongs to it yet, which -1 marks.
    EXPECT_EQ(element->sequenceInstanceId, -1);
    EXPECT_EQ(FindLayerByName(Room_Data(1), "Sequence"), nullptr);
}

TEST_F(SequenceChunkWalkTest, RoomSequenceListLeavingTheFileFailsTheLoad)
{
    kvtool::DataFileWriter w;
    kvtool::RoomSpec room;
    room.layerFormat = 3;
    // This callback writes the room part by hand in place of a normal list. It records where its
    // data begins before adding the count, and gives every part but 1 a count of 0.
    kvtool::AddRoomsChunk(w, {room}, [](kvtool::ChunkBuilder& c, size_t, int part, size_t* position, std::string*) {
        *position = c.Size();
        // 0x40000000 times four is exactly 2 to the power 32, which wraps to 0 in 32 bits, so a
        // size computed that way would look as if it fitted.
        c.U32(part == 1 ? 0x40000000u : 0u);  // a count far beyond the file
        return true;
    });
    Load(Build(w));
    std::string out, err;
    EXPECT_FALSE(ScanAndWalk(&out, &err));
    EXPECT_NE((out + err).find("sequence list outside the file"), std::string::npos) << out << err;
}

}  // namespace
