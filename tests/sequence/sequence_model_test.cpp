// The sequence object model: defaults, track lists, owned curves, the track
// id map, event functions, evaluation paths and evaluation nodes.
#include <string>
#include <vector>

#include "sequence/eval_node.h"
#include "sequence/seq_path.h"
#include "sequence_fixture.h"
#include "vm/builtin_registry.h"

namespace {

using SequenceModelTest = SequenceTest;

// Reads a script member as a number. A missing member and one that is not a real both give -999, a
// value no test here expects, so either case fails the comparison.
double RealMember(QvObjectBase* o, const char* name)
{
    RValue* v = o->FindMember(name);
    return v != nullptr && v->Kind() == VALUE_REAL ? v->real : -999.0;
}

// The defaults matter to the loader's tests as well: a field that happens to equal its default
// would not show whether it was read.
TEST_F(SequenceModelTest, ANewSequenceHasTheDefaultsAndEightEventMembersAtMinusOne)
{
    CSequence* s = new CSequence();
    EXPECT_EQ(s->kindTag, kKindSequence);
    EXPECT_EQ(s->id, 0);
    EXPECT_EQ(s->name, nullptr);
    EXPECT_EQ(s->loopmode, 0);
    EXPECT_EQ(s->playbackSpeed, 30.0f);
    EXPECT_EQ(s->playbackSpeedType, 0);
    EXPECT_EQ(s->length, 0.0f);
    EXPECT_EQ(s->volume, 1.0f);
    EXPECT_FALSE(s->fromData);
    ASSERT_NE(s->messageEventKeyframes, nullptr);
    ASSERT_NE(s->momentKeyframes, nullptr);
    EXPECT_EQ(s->eventFunctions->Capacity(), 128);
    // Seven of these names also appear in SequenceEventNames; event_broadcast_message is the
    // eighth member and has no index there.
    for (const char* m : {"event_create", "event_destroy", "event_clean_up", "event_step", "event_step_begin",
                          "event_step_end", "event_async_system", "event_broadcast_message"})
        EXPECT_EQ(RealMember(s, m), -1.0) << m;
}

TEST_F(SequenceModelTest, TracksAddedInTurnReadInReverseOrder)
{
    CSequence* s = new CSequence();
    // Adding null to an empty list must leave it empty rather than set either end.
    s->AddTrack(nullptr);
    EXPECT_EQ(s->firstTrack, nullptr);
    CSequenceBaseTrack* a = new CSequenceGroupTrack();
    s->AddTrack(a);
    EXPECT_EQ(s->firstTrack, a);
    EXPECT_EQ(s->lastTrack, a);
    CSequenceBaseTrack* b = new CSequenceGroupTrack();
    CSequenceBaseTrack* c = new CSequenceGroupTrack();
    s->AddTrack(b);
    s->AddTrack(c);
    // The list is walked both ways, because a wrong previous link would not show in a forward
    // walk. Adding a, b and c in turn gives a, then b a, then c b a.
    std::vector<CSequenceBaseTrack*> forward, backward;
    for (CSequenceBaseTrack* t = s->firstTrack; t; t = t->next) forward.push_back(t);
    for (CSequenceBaseTrack* t = s->lastTrack; t; t = t->previous) backward.push_back(t);
    EXPECT_EQ(forward, (std::vector<CSequenceBaseTrack*>{c, b, a}));
    EXPECT_EQ(backward, (std::vector<CSequenceBaseTrack*>{a, b, c}));
    // A track directly in a sequence has no parent; only AddSubTrack sets one.
    EXPECT_EQ(a->parent, nullptr);
}

TEST_F(SequenceModelTest, SubTracksPrependAndKnowTheirParent)
{
    CSequenceBaseTrack* group = new CSequenceGroupTrack();
    CSequenceBaseTrack* x = new CSequenceRealTrack();
    CSequenceBaseTrack* y = new CSequenceColorTrack();
    group->AddSubTrack(x);
    group->AddSubTrack(y);
    // The null comes after two real sub-tracks, so the checks below also show that it leaves both
    // ends of the list alone.
    group->AddSubTrack(nullptr);
    EXPECT_EQ(group->firstSubTrack, y);
    EXPECT_EQ(group->lastSubTrack, x);
    EXPECT_EQ(y->next, x);
    EXPECT_EQ(x->previous, y);
    EXPECT_EQ(x->parent, group);
    EXPECT_EQ(y->parent, group);
}

// Creates a track from each type code and checks that the two ways of reaching its store agree:
// both give a store or both give null.
TEST_F(SequenceModelTest, EachTypeCodeMakesItsTrackWithItsStore)
{
    struct Case {
        int32_t type;
        bool keyed;
    };
    // Codes 8 to 11 are the tracks without keys. Code 12 is left out because it makes no track, as
    // the last loop checks.
    const Case cases[] = {{1, true},  {2, true},   {3, true},   {4, true},   {5, true},   {6, true},  {7, true},
                          {8, false}, {9, false}, {10, false}, {11, false}, {13, true}, {14, true}};
    for (const Case& c : cases) {
        CSequenceBaseTrack* t = SequenceTrack_Create(c.type);
        ASSERT_NE(t, nullptr) << c.type;
        EXPECT_EQ(t->type, c.type);
        EXPECT_EQ(t->kindTag, kKindTrack);
        EXPECT_EQ(t->GetOwnKeyframeStore() != nullptr, c.keyed) << c.type;
        EXPECT_EQ(t->GetKeyframeStoreSlot() != nullptr, c.keyed) << c.type;
        if (c.keyed) {
            // The slot is the address of the track's store pointer, so reading through it must
            // give the same store.
            EXPECT_EQ(*t->GetKeyframeStoreSlot(), t->GetOwnKeyframeStore());
        }
        EXPECT_EQ(t->name, nullptr);
        EXPECT_EQ(t->subType, 0);
        EXPECT_EQ(t->traits, 0);
        EXPECT_FALSE(t->creationTrack);
    }
    // These are the codes on either side of the valid range, the gap at 12 and a negative one.
    // Callers have to handle the null they return.
    for (int32_t type : {0, 12, 15, -1}) EXPECT_EQ(SequenceTrack_Create(type), nullptr) << type;
}

TEST_F(SequenceModelTest, TrackIdsCountUpAndResolveThroughTheMap)
{
    // The counter is global and other tests create tracks too, so ids are checked relative to its
    // present value.
    const int32_t first = TrackIdCounter;
    CSequenceBaseTrack* a = new CSequenceGroupTrack();
    CSequenceBaseTrack* b = new CSequenceAudioTrack();
    EXPECT_EQ(a->id, first);
    EXPECT_EQ(b->id, first + 1);
    EXPECT_EQ(TrackIdMap_Find(a->id), a);
    EXPECT_EQ(TrackIdMap_Find(b->id), b);
    EXPECT_EQ(TrackIdMap_Find(first + 2), nullptr);
    // Releasing a track's tables takes its id out of the map while the object itself still exists;
    // the other track's entry must remain.
    a->ReleaseTables();
    EXPECT_EQ(TrackIdMap_Find(a->id), nullptr);
    EXPECT_EQ(TrackIdMap_Find(b->id), b);
}

// A track's curves are registered in the global table as well, so releasing the track has to
// remove them there and from the root container.
TEST_F(SequenceModelTest, OwnedCurvesAreFoundByIdAndLeaveTheTableWithTheTrack)
{
    CSequenceBaseTrack* t = new CSequenceRealTrack();
    CAnimCurve* c0 = AnimCurve_Create();
    CAnimCurve* c1 = AnimCurve_Create();
    CAnimCurve* c2 = AnimCurve_Create();
    t->AddOwnedCurve(c0);
    t->AddOwnedCurve(c1);
    t->AddOwnedCurve(c2);
    EXPECT_EQ(t->ownedCurveCount, 3);
    // Three curves fit in a capacity of 4: the array has grown beyond its count, so only the first
    // ownedCurveCount entries may be read.
    EXPECT_EQ(t->ownedCurveCapacity, 4);
    EXPECT_EQ(t->FindOwnedCurve(c1->id), c1);
    EXPECT_EQ(t->FindOwnedCurve(99), nullptr);
    t->ReleaseTables();
    // The three curves are the only ones created here, so the table must be down to 0 once they
    // have left it.
    EXPECT_EQ(AnimCurveManager.count, 0);
    EXPECT_FALSE(AnimCurve_IsRegistered(c0));
    EXPECT_FALSE(root->objects->Contains(c2));
}

TEST_F(SequenceModelTest, EventFunctionsBindOnlyKnownNamesAtKnownIndices)
{
    // Emptying the function table first makes sure that the one name registered next is the only
    // name that can be found.
    ClearBuiltinFunctions();
    RegisterBuiltinFunction("seq_test_fn", nullptr, 0, 0);
    int32_t function = -1;
    ASSERT_TRUE(FindFunctionByName("seq_test_fn", &function));
    CSequence* s = new CSequence();
    struct Case {
        int32_t index;
        const char* name;
        bool entered;
    };
    // Indices 0 to 6 are accepted, and both ends are tried along with -1 and 7 just outside. The
    // last two rows have a good index but an unknown or null name, so each condition is tested
    // alone.
    const Case cases[] = {
        {3, "seq_test_fn", true}, {0, "seq_test_fn", true},  {6, "seq_test_fn", true}, {-1, "seq_test_fn", false},
        {7, "seq_test_fn", false}, {99, "seq_test_fn", false}, {2, "no_such_fn", false}, {4, nullptr, false},
    };
    for (const Case& c : cases) {
        s->AddEventFunction(c.index, c.name);
        auto* e = s->eventFunctions->Find(c.index);
        EXPECT_EQ(e != nullptr, c.entered) << c.index << " " << (c.name ? c.name : "null");
        if (e) {
            EXPECT_EQ(e->value, function);
        }
    }
    // Only 3, 0 and 6 were entered. The count also shows that no refused pair was stored under
    // some other index.
    EXPECT_EQ(s->eventFunctions->Count(), 3);
    ClearBuiltinFunctions();
}

TEST_F(SequenceModelTest, EventNamesFollowTheirIndices)
{
    // The position of a name in this array is its event index, so changing the order would bind
    // functions to other events.
    const std::vector<std::string> names(SequenceEventNames, SequenceEventNames + kSequenceEventNameCount);
    EXPECT_EQ(names, (std::vector<std::string>{"event_create", "event_destroy", "event_clean_up", "event_step",
                                               "event_step_begin", "event_step_end", "event_async_system"}));
}

// Indices that refer to another asset or object begin at -1, because 0 is a valid index. Plain
// values such as the image index or playback mode begin at 0.
TEST_F(SequenceModelTest, KeysStartWithTheirDefaults)
{
    EXPECT_EQ((new CGraphicTrackKey())->spriteIndex, -1);
    EXPECT_EQ((new CInstanceTrackKey())->objectIndex, -1);
    EXPECT_EQ((new CSequenceTrackKey())->sequence, -1);
    auto* audio = new CAudioTrackKey();
    EXPECT_EQ(audio->soundIndex, -1);
    EXPECT_EQ(audio->emitterIndex, -1);
    EXPECT_EQ(audio->playbackMode, 0);
    EXPECT_EQ((new CSpriteFramesTrackKey())->imageIndex, 0);
    EXPECT_EQ((new CBoolTrackKey())->value, 0);
    EXPECT_EQ((new CStringTrackKey())->value, nullptr);
    auto* real = new CRealTrackKey();
    EXPECT_EQ(real->value, 0.0f);
    EXPECT_EQ(real->curveIndex, -1);
    EXPECT_EQ(real->embeddedCurve, nullptr);
    EXPECT_EQ(real->channel, -1);
    EXPECT_EQ(real->kindTag, kKindChannelKey);
    auto* colour = new CColorTrackKey();
    EXPECT_EQ(colour->colour, -1);
    EXPECT_EQ(colour->embeddedCurveFlag, 0);
    auto* moment = new CMomentEventKey();
    EXPECT_EQ(moment->eventFunctionName, nullptr);
    EXPECT_EQ(RealMember(moment, "event"), -1.0);
    auto* message = new CMessageEventKey();
    message->AddMessage("one");
    message->AddMessage("two");
    ASSERT_EQ(message->messageCount, 2);
    EXPECT_STREQ(message->messages[1], "two");
}

// Everything is first set to a value other than its default, so each check proves that the reset
// wrote the field.
TEST_F(SequenceModelTest, ResetParametersRestoresDefaultsButKeepsTheSize)
{
    auto* node = new TrackEvalNode();
    EXPECT_EQ(node->kindTag, kKindEvalNode);
    node->posx = 5;
    node->scalex = 3;
    node->colormultiply[2] = 0.5f;
    node->coloradd[0] = 0.25f;
    node->gain = 0;
    node->imagespeed = 4;
    node->overrideFlags = 0x3F;
    node->writtenParams = 0xFFFF;
    node->lastEvalHeadPosition = 12;
    node->width = 64;
    node->height = 32;
    node->ResetParameters();
    EXPECT_EQ(node->posx, 0.0f);
    // Values that multiply go back to 1 and values that add go back to 0, so a reset node changes
    // nothing when it is combined with others.
    EXPECT_EQ(node->scalex, 1.0f);
    EXPECT_EQ(node->colormultiply[2], 1.0f);
    EXPECT_EQ(node->coloradd[0], 0.0f);
    EXPECT_EQ(node->gain, 1.0f);
    EXPECT_EQ(node->imagespeed, 1.0f);
    EXPECT_EQ(node->overrideFlags, 0);
    EXPECT_EQ(node->writtenParams, 0u);
    // The reset value is -1 and not 0, since 0 is a frame that can really be evaluated.
    EXPECT_EQ(node->lastEvalHeadPosition, -1.0f);
    EXPECT_EQ(node->width, 64.0f);
    EXPECT_EQ(node->height, 32.0f);
}

// Element i uses a shift s of (7 + i) mod 32 and gives x << (31 - s) | x >> s; the results are
// joined with XOR. The shifts add up to 31, so 0x80 in first place sets both bit 31 and bit 0.
TEST_F(SequenceModelTest, PathHashRotatesEachElementByItsPosition)
{
    struct Case {
        std::vector<uint32_t> path;
        uint32_t hash;
    };
    const Case cases[] = {
        {{}, 0u},
        {{1}, 0x01000000u},                    // s = 7: 1 << 24
        {{0x80}, 0x80000001u},                 // 0x80 << 24 | 0x80 >> 7
        {{1, 2}, 0u},                          // 1 << 24 ^ 2 << 23
        {{2, 4}, 0u},                          // the same rotation: a collision
        {{0xFFFFFFFFu, 0xFFFFFFFFu}, 0u},
    };
    for (const Case& c : cases) {
        std::vector<uint32_t> items = c.path;
        const SeqPathKey key{items.data(), int32_t(items.size())};
        EXPECT_EQ(SeqPathMap_Hash(key), c.hash);
    }
    // 25 elements and beyond wrap the rotation back to 0.
    std::vector<uint32_t> long_(26, 0);
    long_[25] = 1;  // s = 32 mod 32 = 0: 1 << 31 | 1 >> 0
    EXPECT_EQ(SeqPathMap_Hash(SeqPathKey{long_.data(), 26}), 0x80000001u);
}

// The paths {1, 2} and {2, 4} both hash to 0, so the map can only tell them apart by comparing the
// elements themselves.
TEST_F(SequenceModelTest, PathKeysMatchElementByElementEvenWhenTheirHashesCollide)
{
    SeqPathMap<int32_t> map(8);
    // Push and pop work on one shared current path. A copy is needed to keep a path, as the pushes
    // that follow change the shared one.
    SeqPath_Push(1);
    SeqPath_Push(2);
    SeqPathKey a = SeqPath_Copy();
    SeqPath_Pop();
    SeqPath_Pop();
    SeqPath_Pop();  // never below 0
    EXPECT_EQ(SeqPath_Depth(), 0);
    SeqPath_Push(2);
    SeqPath_Push(4);
    SeqPathKey b = SeqPath_Copy();
    SeqPath_Reset();
    ASSERT_EQ(SeqPathMap_Hash(a), SeqPathMap_Hash(b));
    SeqPathMap_Insert(&map, &a, 10);
    SeqPathMap_Insert(&map, &b, 20);
    // Insertion takes over the key's array and clears the caller's pointer, so the caller must
    // neither free the key nor use it again.
    EXPECT_EQ(a.items, nullptr);  // the map owns the copies now
    EXPECT_EQ(map.Count(), 2);
    uint32_t ask1[] = {1, 2}, ask2[] = {2, 4}, ask3[] = {1};
    EXPECT_EQ(SeqPathMap_Find(map, SeqPathKey{ask1, 2})->value, 10);
    EXPECT_EQ(SeqPathMap_Find(map, SeqPathKey{ask2, 2})->value, 20);
    // A path that is only the beginning of a stored one must not match it.
    EXPECT_EQ(SeqPathMap_Find(map, SeqPathKey{ask3, 1}), nullptr);
    // Inserting an equal path replaces the value and frees the new copy.
    SeqPath_Push(1);
    SeqPath_Push(2);
    SeqPathKey again = SeqPath_Copy();
    SeqPath_Reset();
    // The count stays at 2 because this path equals one already stored; only its value changes,
    // from 10 to 30.
    SeqPathMap_Insert(&map, &again, 30);
    EXPECT_EQ(map.Count(), 2);
    EXPECT_EQ(SeqPathMap_Find(map, SeqPathKey{ask1, 2})->value, 30);
    EXPECT_TRUE(SeqPathMap_Remove(&map, SeqPathKey{ask2, 2}));
    EXPECT_FALSE(SeqPathMap_Remove(&map, SeqPathKey{ask2, 2}));
    // The map's keys own allocated arrays, so they are freed explicitly before the map goes out of
    // scope.
    SeqPathMap_FreeKeys(&map);
    EXPECT_EQ(map.Count(), 0);
}

TEST_F(SequenceModelTest, ObjectArraysHoldTheObjectsInOrder)
{
    QvObjectBase* objects[] = {new CSequenceGroupTrack(), new CCurvePoint()};
    RValue v{};
    MakeObjectArrayValue(&v, objects, 2);
    ASSERT_EQ(v.Kind(), VALUE_ARRAY);
    ASSERT_EQ(v.arr->length, 2);
    EXPECT_EQ(v.arr->items[0].obj, objects[0]);
    EXPECT_EQ(v.arr->items[1].Kind(), VALUE_OBJECT);
    EXPECT_EQ(v.arr->items[1].obj, objects[1]);
    ReleaseValue(&v);
    RValue empty{};
    // A null pointer with a count of 0 is allowed and still makes a real array of length 0, which
    // also has to be released.
    MakeObjectArrayValue(&empty, nullptr, 0);
    EXPECT_EQ(empty.arr->length, 0);
    ReleaseValue(&empty);
}

TEST_F(SequenceModelTest, PendingEventListsDoubleFromOne)
{
    PendingEventList list;
    std::vector<int32_t> capacities;
    for (int32_t i = 0; i < 5; ++i) {
        list.Append(nullptr, i);
        capacities.push_back(list.capacity);
    }
    // The array grows only when it is full: the third append goes from 2 to 4, the fourth fits,
    // and the fifth goes to 8.
    EXPECT_EQ(capacities, (std::vector<int32_t>{1, 2, 4, 4, 8}));
    // The last entry is read after the final growth, to show that it was stored in the enlarged
    // array.
    EXPECT_EQ(list.items[4].value, 4);
    list.Free();
    EXPECT_EQ(list.count, 0);
}

}  // namespace
