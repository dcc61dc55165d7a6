// The sequence, track, keyframe and curve built-ins on sequences and curves
// read from a written data file and made at run time: presets, argument
// forms, the setters' clamps, the keyframe description, the constructors by
// type code, the object walk over nested sequences and the errors.
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "core/byte_order.h"
#include "core/header_flags.h"
#include "data/ds_map.h"
#include "data/ds_pools.h"
#include "data_file_writer.h"
#include "sequence/builtins_animcurve.h"
#include "sequence/builtins_sequence.h"
#include "sequence/builtins_sequence_props.h"
#include "sequence/builtins_sequence_track.h"
#include "sequence/sequence_chunks.h"
#include "sequence_fixture.h"
#include "sequence_builders.h"
#include "sequences_chunk_writer.h"
#include "support/builtin_call_support.h"
#include "support/raised_message.h"
#include "support/vm_harness.h"

namespace {

using kvtool::CurveSpec;
using kvtool::KeyframeSpec;
using kvtool::KeySpec;
using kvtool::SequenceSpec;
using kvtool::TrackSpec;
using seqbuild::Frame;
using seqbuild::IntKey;
using seqbuild::Track;
using testsupport::RaisedMessage;

// Walks the chunk list of a built file and returns the offset of the data of the first chunk with
// this tag, its length in *size. A missing tag gives 0 with *size 0, so a caller tells it from an
// empty chunk only by the returned offset.
size_t FindChunkData(const std::vector<uint8_t>& file, const char* tag, size_t* size)
{
    // The first 8 bytes are the outer chunk's own tag and length, so the inner chunks begin at 8.
    // The condition keeps the 8 header bytes read below inside the file.
    for (size_t at = 8; at + 8 <= file.size();) {
        const size_t n = ReadLE32(file.data() + at + 4);
        if (std::memcmp(file.data() + at, tag, 4) == 0) {
            *size = n;
            return at + 8;
        }
        // The length counts the data without its header: a chunk at 8 with n = 20 has its data at
        // 16 and the next header at 36.
        at += 8 + n;
    }
    *size = 0;
    return 0;
}

// A curve whose channels differ in name only. Each runs through the points (0, 0) and (1, 1), so a
// test can expect a channel evaluated at 0.25 to give 0.25.
CurveSpec CurveOfChannels(const std::string& name, std::vector<std::string> channels)
{
    CurveSpec c;
    c.name = name;
    for (const std::string& ch : channels) c.channels.push_back({ch, 0, 8, {{0, 0}, {1, 1}}});
    return c;
}

// Fixture that registers the built-ins under test, loads sequences and curves from a file written
// in memory, and turns results into plain values. The converters return marker values on a wrong
// kind instead of failing, so a mismatch shows up in the comparison of the calling test.
class SequenceBuiltinsTest : public SequenceTest, protected HeldBuiltinCalls {
protected:
    void SetUp() override
    {
        SequenceTest::SetUp();
        // Must be on before the Init calls below: with the flag off they leave the names
        // unregistered, which the last test checks.
        GameVersion2Flag = true;
        ClearBuiltinFunctions();
        InitSequenceFunctions();
        InitSequencePropertyFunctions();
        InitSequenceTrackFunctions();
        InitAnimCurveFunctions();
    }
    void TearDown() override
    {
        // Values held from the calls go first, while the pools and the base fixture's state are
        // still there; the base is torn down last.
        ReleaseHeld();
        // The keyframe description hands out maps by pool index and no test destroys them, so the
        // pools are emptied here.
        Ds_FreeAll();
        ClearBuiltinFunctions();
        // The flag is global and would otherwise stay on for the next test in the same process.
        GameVersion2Flag = false;
        SequenceTest::TearDown();
    }

    // The data file's curves and sequences, read as the chunk walk reads them.
    void ReadGame(std::vector<CurveSpec> curves, std::vector<SequenceSpec> sequences)
    {
        // Curves and sequences are numbered from 0 in the order given, which is what the tests
        // rely on when they use index 0 or 1. A failed ASSERT in here returns from this helper
        // only; the calling test goes on.
        kvtool::DataFileWriter w;
        if (!curves.empty()) kvtool::SetCurvesChunk(w, std::move(curves));
        kvtool::SetSequencesChunk(w, std::move(sequences));
        std::string error;
        ASSERT_TRUE(w.Build(&file_, &error)) << error;
        size_t size = 0;
        size_t at = FindChunkData(file_, "ACRV", &size);
        // Without curves no ACRV chunk was written, the search leaves size at 0 and the curve load
        // is skipped. The sequence chunk is always written, so its load has no such test.
        if (size) {
            ASSERT_TRUE(AnimCurve_Load(file_.data(), file_.size(), at, size, &error)) << error;
        }
        at = FindChunkData(file_, "SEQN", &size);
        ASSERT_TRUE(Sequence_Load(file_.data(), file_.size(), at, size, &error)) << error;
    }

    std::string Raised(const char* name, std::vector<RValue> args)
    {
        // "(none)" stands for a call that raised nothing, so success and failure are both checked
        // by comparing text. The result of the call is dropped.
        return RaisedMessage([&] { Call(name, args); }, "(none)");
    }
    static RValue Obj(QvObjectBase* o)
    {
        // Value-initialised, so the fields not set below are zero. The pointer is stored as it is
        // and no reference is taken here; the object has to stay alive through the call.
        RValue v{};
        v.kind = VALUE_OBJECT;
        v.obj = o;
        return v;
    }
    // -999 for a value that is not a real, kept apart from the -1 that many of these built-ins
    // return as an ordinary answer.
    static double R(const RValue& v) { return v.Kind() == VALUE_REAL ? v.real : -999; }
    static std::string S(const RValue& v) { return v.Kind() == VALUE_STRING ? v.str->text : "(not a string)"; }
    static std::vector<double> Reals(const RValue& v)
    {
        std::vector<double> out;
        // A value that is not an array gives one -999 rather than an empty list, so a test
        // expecting an empty array cannot pass on a plain -1.
        if (v.Kind() != VALUE_ARRAY) return {-999};
        for (int32_t i = 0; i < v.arr->length; ++i) out.push_back(v.arr->items[i].real);
        return out;
    }
    // The map's keys, sorted (a map has no order of its own).
    static std::vector<std::string> MapKeys(int32_t map)
    {
        std::vector<std::string> keys;
        CDS_Map* m = DsMapPool.At(map);
        if (m == nullptr) return {"(no map)"};
        // Next takes the current key, not a position. The keys are read as strings without a kind
        // test, which fits the maps of the keyframe description.
        for (const RValue* k = m->First(); k != nullptr; k = m->Next(*k)) keys.push_back(k->str->text);
        std::sort(keys.begin(), keys.end());
        return keys;
    }
    // Gives -999 both for a missing map and for a missing key, which lets a test show that a key
    // is absent and not merely set to -1.
    RValue MapValue(int32_t map, const char* key)
    {
        CDS_Map* m = DsMapPool.At(map);
        DsMapEntry* e = m != nullptr ? m->Find(Str(key)) : nullptr;
        return e != nullptr ? e->value : Num(-999);
    }

    // A member, so the bytes last as long as the fixture and not just until ReadGame returns.
    std::vector<uint8_t> file_;
};

// Each setter is followed by its getter on the same sequence. Lengths lose their fraction and stop
// at 0, the speed stops at 0 but keeps its fraction, and the loop mode is stored as given.
TEST_F(SequenceBuiltinsTest, RunTimeSequencePropertiesAndTheSettersClamps)
{
    RValue seq = Call("sequence_create", {});
    ASSERT_EQ(seq.Kind(), VALUE_OBJECT);
    EXPECT_EQ(seq.obj->kindTag, kKindSequence);
    EXPECT_EQ(S(Call("sequence_get_name", {seq})), "") << "never named";
    // The rows run in order on one sequence. The length -4 comes after 12.9 had left 12, so
    // reading 0 shows that a negative value is clamped, not ignored.
    struct Case {
        const char* setter;
        double value;
        const char* getter;
        double expected;
    } cases[] = {
        {"sequence_length", 0.5, "sequence_get_length", 0},
        {"sequence_length", 12.9, "sequence_get_length", 12},
        {"sequence_length", -4, "sequence_get_length", 0},
        {"sequence_fps", -3, "sequence_get_fps", 0},
        {"sequence_fps", 24.5, "sequence_get_fps", 24.5},
        {"sequence_loopmode", 7, "sequence_get_loopmode", 7},  // no range test
    };
    for (const Case& c : cases) {
        // The setters return -1 on success too, the same as for a missing sequence, so only the
        // getter shows that the value was stored.
        EXPECT_EQ(R(Call(c.setter, {seq, Num(c.value)})), -1) << c.setter;
        EXPECT_EQ(R(Call(c.getter, {seq})), c.expected) << c.setter << " " << c.value;
    }
    Call("sequence_name", {seq, Str("walk")});
    // The second name replaces the first, and the lookup by text must then find the sequence under
    // the new one.
    Call("sequence_name", {seq, Str("run")});
    EXPECT_EQ(S(Call("sequence_get_name", {Str("run")})), "run") << "found by name";
    // The cast relies on the kindTag check at the top of the test.
    const double id = static_cast<CSequence*>(seq.obj)->id;
    EXPECT_EQ(S(Call("sequence_get_name", {Num(id)})), "run") << "found by id";
    // A missing sequence is no error: -1, nothing changed.
    for (const char* getter : {"sequence_get_name", "sequence_get_length", "sequence_get_fps",
                               "sequence_get_loopmode", "sequence_get_tracks", "sequence_get_objects"})
        EXPECT_EQ(R(Call(getter, {Num(55)})), -1) << getter;
    EXPECT_EQ(R(Call("sequence_length", {Str("nothing"), Num(3)})), -1);
}

// The messages are compared letter for letter, and some spell the function differently from its
// registered name: sequence_keyframe_new reports itself as sequencekeyframe_new.
TEST_F(SequenceBuiltinsTest, WrongCountsRaiseTheirTexts)
{
    struct Case {
        const char* name;
        int32_t count;
        const char* message;
    } cases[] = {
        {"sequence_destroy", 0, "sequence_destroy() - requires a sequence ID or object"},
        {"sequence_get_name", 2, "sequence_get_name() - wrong number of arguments"},
        {"sequence_length", 1, "sequence_length() - wrong number of arguments"},
        {"sequence_get_objects", 0, "sequence_get_objects() - wrong number of arguments"},
        {"sequence_track_get_keyframe", 1, "sequence_track_get_keyframe() - wrong number of arguments"},
        {"sequence_track_get_tracks", 2, "sequence_track_get_tracks() - wrong number of arguments"},
        {"sequence_keyframe_new", 0, "sequencekeyframe_new() - requires a type parameter"},
        {"sequence_keyframedata_new", 2, "sequencekeyframedata_new() - requires a type parameter"},
        {"sequence_track_new", 0, "sequencetrack_new() - requires a type parameter"},
        {"sequence_instance_override_object", 2, "sequence_instance_override_object() - wrong number of arguments"},
        {"animcurve_destroy", 0, "animcurve_destroy() - requires a curve ID or object"},
        {"animcurve_exists", 2, "animcurve_exists() - requires an animcurve ID or struct"},
        {"animcurve_get_channel", 1, "animcurve_get_channel() - wrong number of arguments"},
        {"animcurve_get_channel_index", 1, "animcurve_get_channel_index() - wrong number of arguments"},
        {"animcurve_channel_evaluate", 1, "animcurvechannel_evaluate() - wrong number of arguments"},
    };
    for (const Case& c : cases) {
        // Parentheses choose the constructor that makes count copies of one value; a count of 0
        // gives an empty list. The zeros name nothing useful, so the count has to be tested before
        // the arguments are looked at.
        std::vector<RValue> args(size_t(c.count), Num(0));
        EXPECT_EQ(Raised(c.name, args), c.message) << c.name;
    }
}

// A sequence read from the file can be found by name but not destroyed. One made at run time can
// be destroyed once, after which its struct is treated like an unknown id.
TEST_F(SequenceBuiltinsTest, DestroyRefusesDataFileSequencesAndStaleStructs)
{
    SequenceSpec s;
    s.name = "from_file";
    ReadGame({}, {s});
    EXPECT_EQ(Raised("sequence_destroy", {Str("from_file")}),
              "sequence_destroy() - can't delete a sequence created in the IDE");
    RValue seq = Call("sequence_create", {});
    EXPECT_EQ(R(Call("sequence_exists", {seq})), 1);
    EXPECT_EQ(Raised("sequence_destroy", {seq}), "(none)");
    // Asking whether a stale struct exists answers 0 without raising, while destroying it again
    // raises.
    EXPECT_EQ(R(Call("sequence_exists", {seq})), 0) << "the struct outlives its slot";
    EXPECT_EQ(Raised("sequence_destroy", {seq}), "sequence_destroy() - specified sequence not valid");
    EXPECT_EQ(Raised("sequence_destroy", {Num(40)}), "sequence_destroy() - specified sequence not valid");
}

// Compares the arrays returned to scripts with the loaded track lists, order included, and reaches
// the tracks both by struct and by id.
TEST_F(SequenceBuiltinsTest, TracksOfADataFileSequenceByIdAndStruct)
{
    SequenceSpec s;
    s.name = "walk";
    TrackSpec group = Track("GroupTrack", "group");
    group.subTracks = {Track("GraphicTrack", "sub_a"), Track("GraphicTrack", "sub_b")};
    TrackSpec real = Track("RealTrack", "real");
    kvtool::OwnedResourceSpec owned;
    owned.curve = CurveOfChannels("", {"c"});
    // The three copies of one description must be read back as three owned curves, each with an id
    // of its own.
    real.resources = {owned, owned, owned};
    s.tracks = {group, real};
    ReadGame({}, {s});
    CSequence* seq = IntArray_Get(0);
    ASSERT_NE(seq, nullptr);
    std::vector<double> ids;
    for (CSequenceBaseTrack* t = seq->firstTrack; t; t = t->next) ids.push_back(t->id);
    EXPECT_EQ(Reals(Call("sequence_get_tracks", {Str("walk")})), ids);
    // The loaded list need not follow file order, so the real track is picked by type; with two
    // tracks the other one is the group.
    CSequenceBaseTrack* realTrack = seq->firstTrack->type == kTrackReal ? seq->firstTrack : seq->lastTrack;
    CSequenceBaseTrack* groupTrack = realTrack == seq->firstTrack ? seq->lastTrack : seq->firstTrack;
    EXPECT_EQ(S(Call("sequence_track_get_name", {Obj(realTrack)})), "real");
    EXPECT_EQ(R(Call("sequence_track_get_type", {Num(realTrack->id)})), kTrackReal);
    std::vector<double> curves;
    for (int32_t i = 0; i < realTrack->ownedCurveCount; ++i) curves.push_back(realTrack->ownedCurves[i]->id);
    // Fixes the count first, since two empty lists would also compare equal below.
    ASSERT_EQ(curves.size(), 3u);
    EXPECT_EQ(Reals(Call("sequence_track_get_animcurves", {Obj(realTrack)})), curves);
    std::vector<double> subs;
    for (CSequenceBaseTrack* t = groupTrack->firstSubTrack; t; t = t->next) subs.push_back(t->id);
    EXPECT_EQ(Reals(Call("sequence_track_get_tracks", {Num(groupTrack->id)})), subs);
    // No track: -1, but 0 for the two count-like ones.
    EXPECT_EQ(R(Call("sequence_track_get_name", {Num(9999)})), -1);
    EXPECT_EQ(R(Call("sequence_track_get_numkeyframes", {Num(9999)})), 0);
    // A struct of another kind counts as no track and gives 0 instead of raising.
    EXPECT_EQ(R(Call("sequence_track_get_tracks", {Obj(seq)})), 0) << "a sequence is not a track";
}

// The description is a map whose last keys depend on the track type; the first four, key, length,
// stretch and disabled, are common to the types in the table.
TEST_F(SequenceBuiltinsTest, KeyframeDescriptionsByTrackType)
{
    KeySpec real;
    real.channel = 0;
    // 2.5 has an exact float form, so it can be compared for equality after it has been widened to
    // double.
    real.value = 2.5f;
    KeySpec text;
    text.channel = 0;
    text.text = "label";
    SequenceSpec s;
    s.tracks = {
        Track("SequenceTrack", "seq", {Frame(3, {IntKey(0, {4})}, 2)}),
        Track("SpriteFramesTrack", "frames", {Frame(0, {IntKey(0, {1})})}),
        Track("AudioTrack", "audio", {Frame(1, {IntKey(0, {8, 9, 2})})}),
        Track("RealTrack", "real", {Frame(0, {real})}),
        Track("ColourTrack", "colour", {Frame(0, {IntKey(0, {int32_t(0xff112233)})})}),
        Track("StringTrack", "string", {Frame(0, {text})}),
        Track("InstanceTrack", "inst", {Frame(0, {IntKey(0, {5})})}),
    };
    // Frame has no parameter for this flag, so it is set on the finished description, and before
    // ReadGame writes the file.
    s.tracks[0].keyframes[0].stretch = true;
    ReadGame({}, {s});
    auto trackNamed = [](const char* name) {
        for (CSequenceBaseTrack* t = IntArray_Get(0)->firstTrack; t; t = t->next)
            if (std::string(t->name) == name) return t;
        // Both returns of a lambda without a stated return type must have the same type, and a
        // bare nullptr has a type of its own.
        return static_cast<CSequenceBaseTrack*>(nullptr);
    };
    // The colour is written as the signed integer -15654349 and must come back unsigned, as
    // 4279312947.
    struct Case {
        const char* track;
        std::vector<std::string> keys;
        const char* extra;
        double value;
    } cases[] = {
        {"seq", {"key", "length", "stretch", "disabled", "sequence_index"}, "sequence_index", 4},
        {"audio", {"key", "length", "stretch", "disabled", "sound_index", "emitter_index", "mode"}, "mode", 2},
        {"real", {"key", "length", "stretch", "disabled", "value", "curve_index"}, "value", 2.5},
        {"colour", {"key", "length", "stretch", "disabled", "value"}, "value", double(0xff112233u)},
        {"inst", {"key", "length", "stretch", "disabled", "object_index"}, "object_index", 5},
    };
    for (const Case& c : cases) {
        CSequenceBaseTrack* t = trackNamed(c.track);
        ASSERT_NE(t, nullptr) << c.track;
        RValue map = Call("sequence_track_get_keyframe", {Obj(t), Num(0)});
        ASSERT_EQ(map.Kind(), VALUE_REAL) << c.track;
        std::vector<std::string> keys = c.keys;
        // MapKeys sorts its list, so the expected one is sorted the same way and the rows can keep
        // a readable order.
        std::sort(keys.begin(), keys.end());
        EXPECT_EQ(MapKeys(int32_t(map.real)), keys) << c.track;
        EXPECT_EQ(R(MapValue(int32_t(map.real), c.extra)), c.value) << c.track;
    }
    RValue seqMap = Call("sequence_track_get_keyframe", {Obj(trackNamed("seq")), Num(0)});
    // Frame(3, ..., 2) starts at 3 and lasts 2: "key" is the start frame, not an index.
    EXPECT_EQ(R(MapValue(int32_t(seqMap.real), "key")), 3);
    EXPECT_EQ(R(MapValue(int32_t(seqMap.real), "length")), 2);
    EXPECT_EQ(R(MapValue(int32_t(seqMap.real), "stretch")), 1);
    // -999 means the key is absent: a sequence keyframe has no curve_index at all, whereas the
    // real track below has the key with -1 because no curve is attached.
    EXPECT_EQ(R(MapValue(int32_t(seqMap.real), "curve_index")), -999);
    RValue stringMap = Call("sequence_track_get_keyframe", {Obj(trackNamed("string")), Num(0)});
    EXPECT_EQ(S(MapValue(int32_t(stringMap.real), "value")), "label");
    RValue realMap = Call("sequence_track_get_keyframe", {Obj(trackNamed("real")), Num(0)});
    EXPECT_EQ(R(MapValue(int32_t(realMap.real), "curve_index")), -1);
    // Sprite frames, an index past the end and a negative index give -1.
    EXPECT_EQ(R(Call("sequence_track_get_keyframe", {Obj(trackNamed("frames")), Num(0)})), -1);
    // The track has one keyframe, so 1 is the first index past the end.
    EXPECT_EQ(R(Call("sequence_track_get_keyframe", {Obj(trackNamed("seq")), Num(1)})), -1);
    EXPECT_EQ(R(Call("sequence_track_get_keyframe", {Obj(trackNamed("seq")), Num(-1)})), -1);
    EXPECT_EQ(R(Call("sequence_track_get_numkeyframes", {Obj(trackNamed("audio"))})), 1);
}

// The accepted codes differ between the constructors: 8 makes a track but no keyframe, 15 makes
// keyframe data but no track, and 12 is refused by each of the three.
TEST_F(SequenceBuiltinsTest, ConstructorsByTypeCode)
{
    struct Case {
        const char* name;
        int32_t type;
        int32_t kindTag;  // 0: raises
        const char* error;
    } cases[] = {
        {"sequence_track_new", 1, kKindTrack, nullptr},
        {"sequence_track_new", 8, kKindTrack, nullptr},
        {"sequence_track_new", 14, kKindTrack, nullptr},
        {"sequence_track_new", 12, 0, "Unsupported track type"},
        {"sequence_track_new", 15, 0, "Unsupported track type"},
        {"sequence_keyframe_new", 3, kKindKeyframe, nullptr},
        {"sequence_keyframe_new", 16, kKindKeyframe, nullptr},
        {"sequence_keyframe_new", 8, 0, "Unsupported keyframe type"},
        {"sequence_keyframedata_new", 15, kKindChannelKey, nullptr},
        {"sequence_keyframedata_new", 12, 0, "Unsupported keyframe type"},
    };
    for (const Case& c : cases) {
        // An unsupported code raises and leaves no object, so the checks on the result are
        // skipped.
        if (c.error != nullptr) {
            EXPECT_EQ(Raised(c.name, {Num(c.type)}), c.error) << c.name << " " << c.type;
            continue;
        }
        RValue made = Call(c.name, {Num(c.type)});
        ASSERT_EQ(made.Kind(), VALUE_OBJECT) << c.name << " " << c.type;
        EXPECT_EQ(made.obj->kindTag, c.kindTag) << c.name << " " << c.type;
    }
    RValue key = Call("sequence_keyframedata_new", {Num(15)});
    // The kind tag says only that this is a channel key; the cast shows that code 15 picked the
    // message class.
    EXPECT_NE(dynamic_cast<CMessageEventKey*>(key.obj), nullptr);
    RValue track = Call("sequence_track_new", {Num(14)});
    auto* t = static_cast<CSequenceBaseTrack*>(track.obj);
    EXPECT_EQ(t->type, kTrackInstance);
    EXPECT_EQ(TrackIdMap_Find(t->id), t) << "a new track enters the id map";
    // A new track already has a keyframe store, with a count of 0; the next check reads through
    // this pointer.
    ASSERT_NE(t->GetOwnKeyframeStore(), nullptr);
    EXPECT_EQ(t->GetOwnKeyframeStore()->count, 0);
    EXPECT_EQ(R(Call("sequence_track_get_type", {Num(t->id)})), kTrackInstance);
    RValue frame = Call("sequence_keyframe_new", {Num(14)});
    // The keyframe's class depends on the type code as well: 14 gives one made for instance keys,
    // starting at frame 0 with an empty channel map.
    auto* k = dynamic_cast<Keyframe<CInstanceTrackKey>*>(frame.obj);
    ASSERT_NE(k, nullptr);
    EXPECT_EQ(k->frame, 0);
    EXPECT_EQ(k->channels->Count(), 0);
}

// File positions serve as ids here: outer is 0 and inner is 1, so the key {1} of "nest" leads into
// inner and the key {0} of "back" leads out again.
TEST_F(SequenceBuiltinsTest, ObjectsOfNestedSequencesOnceInFirstMetOrder)
{
    SequenceSpec outer;
    outer.name = "outer";
    TrackSpec clip = Track("ClipMaskTrack", "clip");
    outer.tracks = {
        Track("InstanceTrack", "a", {Frame(0, {IntKey(0, {3}), IntKey(1, {-1})}), Frame(2, {IntKey(0, {5})})}),
        Track("InstanceTrack", "b", {Frame(0, {IntKey(0, {3})})}),
        Track("SequenceTrack", "nest", {Frame(0, {IntKey(0, {1})})}),
    };
    SequenceSpec inner;
    inner.name = "inner";
    // The inner sequence nests the outer one again: the walk still ends.
    inner.tracks = {Track("SequenceTrack", "back", {Frame(0, {IntKey(0, {0})})}),
                    Track("InstanceTrack", "c", {Frame(0, {IntKey(0, {8})})})};
    ReadGame({}, {outer, inner});
    // Tracks run in reverse file order: nest (inner: c then back), b, a.
    EXPECT_EQ(Reals(Call("sequence_get_objects", {Str("outer")})), (std::vector<double>{8, 3, 5}));
    // From inner: c gives 8, back enters outer, whose nest leads to inner again and adds nothing,
    // then b gives 3 and a adds 5. The second 3 and the -1 in a are left out.
    EXPECT_EQ(Reals(Call("sequence_get_objects", {Str("inner")})), (std::vector<double>{8, 3, 5}));
    RValue empty = Call("sequence_create", {});
    // A sequence without tracks gives an empty array, not the -1 of a missing sequence.
    EXPECT_EQ(Reals(Call("sequence_get_objects", {empty})), std::vector<double>{});
}

// A struct of another kind and a plain number raise the same text. An instance whose sequence id
// finds nothing raises no error.
TEST_F(SequenceBuiltinsTest, OverrideObjectNeedsASequenceInstance)
{
    RValue seq = Call("sequence_create", {});
    EXPECT_EQ(Raised("sequence_instance_override_object", {seq, Num(0), Num(1)}),
              "sequence_instance_override_object() - specified sequence instance is not valid");
    EXPECT_EQ(Raised("sequence_instance_override_object", {Num(0), Num(0), Num(1)}),
              "sequence_instance_override_object() - specified sequence instance is not valid");
    CSequenceInstance* instance = Sequence_CreateInstance();
    instance->sequence = 77;  // no such sequence: nothing happens
    // The path is shared state: an entry pushed and not popped would change the key under which
    // later calls store their entries.
    const int32_t depth = SeqPath_Depth();
    EXPECT_EQ(R(Call("sequence_instance_override_object", {Obj(instance), Num(0), Num(1)})), -1);
    EXPECT_EQ(SeqPath_Depth(), depth);
}

// The same argument is an instance id from 10000 up and an object index at 9999; the two rows sit
// on both sides of that limit.
TEST_F(SequenceBuiltinsTest, OverrideObjectReplacesByInstanceAboveNineThousandNineHundredNinetyNine)
{
    SequenceSpec s;
    s.name = "placing";
    s.tracks = {Track("InstanceTrack", "i", {Frame(0, {IntKey(0, {3})})})};
    ReadGame({}, {s});
    CSequenceInstance* instance = Sequence_CreateInstance();
    // Index 0 is the sequence just loaded. Its key names object 3, the object that both calls
    // below ask to replace.
    instance->sequence = 0;
    struct Case {
        double replacement;
        int32_t instanceId;
        int32_t objectOverride;
        int32_t created;
    } cases[] = {
        {10000, 10000, -1, 0},  // an instance id
        {9999, -1, 9999, 1},    // an object index
    };
    const int32_t depth = SeqPath_Depth();
    // Both rows use one instance, so the second must overwrite the entry of the first: the count
    // stays 1 and instanceId goes from 10000 back to -1.
    for (const Case& c : cases) {
        EXPECT_EQ(R(Call("sequence_instance_override_object", {Obj(instance), Num(3), Num(c.replacement)})), -1);
        EXPECT_EQ(SeqPath_Depth(), depth) << "the sequence left the path again";
        std::vector<SpawnedInstanceEntry> entries;
        SeqPathMap_ForEach(instance->spawnedInstances, [&](SpawnedInstanceEntry& e) { entries.push_back(e); });
        // Stops the test here if the entry is missing, because the checks below index the list.
        ASSERT_EQ(entries.size(), 1u) << c.replacement;
        EXPECT_EQ(entries[0].instanceId, c.instanceId) << c.replacement;
        EXPECT_EQ(entries[0].objectOverride, c.objectOverride) << c.replacement;
        EXPECT_EQ(entries[0].createdBySequence, c.created) << c.replacement;
    }
}

// Two channels share the name "x" so that a lookup by name has to choose; it takes the one with
// the lower index.
TEST_F(SequenceBuiltinsTest, CurvesFromTheFileAndMadeAtRunTime)
{
    ReadGame({CurveOfChannels("bounce", {"x", "y", "x"})}, {SequenceSpec{}});
    EXPECT_EQ(R(Call("animcurve_exists", {Num(0)})), 1);
    EXPECT_EQ(Raised("animcurve_destroy", {Num(0)}), "animcurve_destroy() - can't delete a curve created in the IDE");
    EXPECT_EQ(Raised("animcurve_get", {Str("bounce")}),
              "animcurve_get argument 1 incorrect type (string) expecting a Number (QvGI32)")
        << "curves are not found by name";
    RValue curve = Call("animcurve_get", {Num(0)});
    ASSERT_EQ(curve.Kind(), VALUE_OBJECT);
    CAnimCurve* c = ObjectArray_Get(0);
    // By name: the first in channel order; by index; errors.
    EXPECT_EQ(Call("animcurve_get_channel", {curve, Str("x")}).obj, c->channels[0]);
    EXPECT_EQ(Call("animcurve_get_channel", {Num(0), Str("y")}).obj, c->channels[1]);
    EXPECT_EQ(R(Call("animcurve_get_channel", {curve, Str("X")})), -1) << "case matters";
    EXPECT_EQ(Call("animcurve_get_channel", {curve, Num(2)}).obj, c->channels[2]);
    // Three channels make 0 to 2 valid, so 3 is the first index outside.
    EXPECT_EQ(Raised("animcurve_get_channel", {curve, Num(3)}),
              "animcurve_get_channel() - specified channel index out of range");
    EXPECT_EQ(R(Call("animcurve_get_channel", {Num(40), Num(0)})), -1) << "no curve: no error";
    RValue seq = Call("sequence_create", {});
    // A missing curve id quietly gives -1 above, but a struct of the wrong kind raises.
    EXPECT_EQ(Raised("animcurve_get_channel", {seq, Num(0)}),
              "animcurve_get_channel() - invalid object specified as curve object (either null or wrong type)");
    EXPECT_EQ(R(Call("animcurve_get_channel_index", {curve, Str("y")})), 1);
    EXPECT_EQ(R(Call("animcurve_get_channel_index", {curve, Str("z")})), -1);
    // Unlike animcurve_get_channel, which returns -1 for the same unknown id 40, the index lookup
    // raises.
    EXPECT_EQ(Raised("animcurve_get_channel_index", {Num(40), Str("y")}),
              "animcurve_get_channel_index() - specified curve not valid");
    EXPECT_EQ(Raised("animcurve_get_channel_index", {curve, Num(1)}),
              "animcurve_get_channel_index() - second parameter must be a channel name");

    // Index 1 is "y", a straight line from (0, 0) to (1, 1), so 0.25 evaluates to itself within
    // rounding.
    RValue y = Call("animcurve_get_channel", {curve, Num(1)});
    EXPECT_NEAR(R(Call("animcurve_channel_evaluate", {y, Num(0.25)})), 0.25, 1e-6);
    // The curve itself is refused here; evaluation needs one of its channels.
    EXPECT_EQ(Raised("animcurve_channel_evaluate", {curve, Num(0.25)}),
              "animcurvechannel_evaluate() - first parameter is not valid animation curve channel");

    RValue made = Call("animcurve_create", {});
    ASSERT_EQ(made.Kind(), VALUE_OBJECT);
    EXPECT_EQ(R(Call("animcurve_exists", {made})), 1);
    EXPECT_EQ(Raised("animcurve_destroy", {made}), "(none)");
    // As with sequences, the struct stays usable as an argument after the destroy, but no longer
    // counts as existing.
    EXPECT_EQ(R(Call("animcurve_exists", {made})), 0);
    EXPECT_EQ(Raised("animcurve_destroy", {made}), "animcurve_destroy() - specified curve not valid");
    EXPECT_EQ(Call("animcurve_channel_new", {}).obj->kindTag, kKindCurveChannel);
    EXPECT_EQ(Call("animcurve_point_new", {}).obj->kindTag, kKindCurvePoint);
}

// Each script makes what it needs with the built-ins and returns one number.
TEST_F(SequenceBuiltinsTest, AssembledScriptsMakeAndReadBackThroughTheBuiltins)
{
    vmtest::Harness h;  // starts from an empty registry
    // The harness has emptied the registry that SetUp filled, so the built-ins are registered
    // again before a script is assembled.
    InitSequenceFunctions();
    InitSequencePropertyFunctions();
    InitSequenceTrackFunctions();
    InitAnimCurveFunctions();
    // Common opening of several scripts: it leaves a new sequence in local s. Arguments are pushed
    // last first, so a setter's value goes on the stack before s, and popz drops the setter's
    // unused result.
    const std::string made = "call.i sequence_create, 0\npop.v.v local.s\n";
    struct Case {
        std::string source;
        double expected;
    } cases[] = {
        {made + "push.d 12.9\nconv.d.v\npush.v local.s\ncall.i sequence_length, 2\npopz.v\n"
                "push.v local.s\ncall.i sequence_get_length, 1\nret.v\n",
         12},
        {made + "push.i -3\nconv.i.v\npush.v local.s\ncall.i sequence_fps, 2\npopz.v\n"
                "push.v local.s\ncall.i sequence_get_fps, 1\nret.v\n",
         0},
        {made + "push.v local.s\ncall.i sequence_destroy, 1\npopz.v\n"
                "push.v local.s\ncall.i sequence_exists, 1\nret.v\n",
         0},
        {"push.i 13\nconv.i.v\ncall.i sequence_track_new, 1\ncall.i sequence_track_get_type, 1\nret.v\n", 13},
        {"push.i 14\nconv.i.v\ncall.i sequence_track_new, 1\ncall.i sequence_track_get_numkeyframes, 1\nret.v\n",
         0},
        {"call.i animcurve_create, 0\ncall.i animcurve_exists, 1\nret.v\n", 1},
    };
    for (const Case& c : cases) {
        RValue r = h.Run(h.Code(c.source));
        EXPECT_EQ(R(r), c.expected) << c.source;
        // These results come from the harness and not through Call, so each is released here.
        ReleaseValue(&r);
    }
    // Code 12 is refused as in the direct call; here the error must also pass out through the
    // running script.
    const std::string unsupported = "push.i 12\nconv.i.v\ncall.i sequence_track_new, 1\nret.v\n";
    EXPECT_EQ(RaisedMessage([&] { h.Run(h.Code(unsupported)); }), "Unsupported track type");
}

TEST_F(SequenceBuiltinsTest, OnlyLayerModeRegistersThem)
{
    // SetUp has registered everything with the flag on, so the names must be cleared before
    // registering with it off can show anything.
    ClearBuiltinFunctions();
    GameVersion2Flag = false;
    InitSequencePropertyFunctions();
    InitSequenceTrackFunctions();
    InitAnimCurveFunctions();
    int32_t index = -1;
    for (const char* name : {"sequence_create", "sequence_track_new", "animcurve_create"})
        EXPECT_FALSE(FindFunctionByName(name, &index)) << name;
}

}  // namespace
