// The collected object base: members by id and by name, the add family,
// allocation with the per-tag pools, freeing, and struct text.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "core/block_pools.h"
#include "core/gc_generations.h"
#include "core/gc_thread.h"
#include "core/memory_manager.h"
#include "core/object_base.h"
#include "core/object_container.h"
#include "core/object_table.h"
#include "core/string_record.h"
#include "core/weak_ref.h"
#include "game/run_state.h"
#include "vm/variable_names.h"
#include "core/test_instance.h"

namespace {

class ObjectBaseTest : public ::testing::Test {
protected:
    void SetUp() override {
        ObjectTable_Reset();
        GC_ResetBarrierState();
    }
    void TearDown() override {
        DestroyAllRegisteredObjects();
        QvObjectBase::PurgeFreePools();
        g_ObjectModelServices = ObjectModelServices{};
        GameRunning = false;
        ObjectTable_Reset();
        GC_ResetBarrierState();
    }

    static QvObjectBase* NewStruct() { return QvObjectBase::Alloc(0, VALUE_UNSET, OBJECT_KIND_STRUCT, false); }
    static int32_t Id(const char* name) { return FindOrAddInstanceVariable(nullptr, name); }
};

TEST(BlockPoolTest, PagesYieldTheirBlockCounts) {
    EXPECT_EQ(MemberBlockBucket::kBlocksPerPage, 65535u);
    EXPECT_EQ(StackBlockBucket::kBlocksPerPage, 31u);
    const int32_t before = StackBlockPool.GetFreeCount();
    StackBlockPool_AddPage();
    EXPECT_EQ(StackBlockPool.GetFreeCount(), before + 31);
}

TEST(BlockPoolTest, MemberBlocksAreReusedFromTheFreeListFirst) {
    RValue* a = RValueBlock_Alloc();
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(a) % 16, 0u);
    const uint64_t bytes = RValueBlock_GetPoolBytes();
    RValueBlock_Free(a, nullptr);
    EXPECT_EQ(RValueBlock_GetPoolBytes(), bytes + 16);
    EXPECT_EQ(RValueBlock_Alloc(), a);
    GCFreeContext context;
    RValueBlock_Free(a, &context);  // waits in the context, not on the free list
    EXPECT_EQ(context.blockHead, a);
    EXPECT_EQ(context.blockTail, a);
    EXPECT_EQ(RValueBlock_GetPoolBytes(), bytes);
}

TEST_F(ObjectBaseTest, AllocRegistersWithCurrentGenerationAndRange) {
    GC_SetCurrentAllocGeneration(4);
    QvObjectBase* o = NewStruct();
    EXPECT_EQ(o->tableIndex, 0);
    EXPECT_EQ(ObjectTable_Get(0), o);
    EXPECT_EQ(o->generation, 4);
    EXPECT_EQ(o->flags, kObjectFlagExtensible);
    EXPECT_EQ(GC_Generation(4).lowIndex, 0);
    EXPECT_EQ(GC_Generation(4).highIndex, 0);
    o->FreeNow(false);
    EXPECT_EQ(ObjectTable_Get(0), nullptr);
    EXPECT_EQ(o->tableIndex, -1);
}

// Members added one by one by id (a struct literal's pairs) lay the map out
// as a map filled one insert at a time does, for 0..24 pairs with names
// repeated: the same capacity, count and ids in index order, a repeated id
// finding its first member; on a new object and on a pooled one whose
// emptied map came back.
TEST_F(ObjectBaseTest, MembersAddedByIdLayOutTheMapAsInsertsDo) {
    for (int round = 0; round < 2; ++round) {
        for (int32_t pairs = 0; pairs <= 24; ++pairs) {
            SCOPED_TRACE(testing::Message() << "round " << round << ", pairs " << pairs);
            QvObjectBase* o = NewStruct();
            PropertyMap expected;
            std::vector<RValue*> first;
            for (int32_t i = 0; i < pairs; ++i) {
                const int32_t id = 100000 + (i * 7) % 17;  // repeats after 17
                RValue* m = o->GetOrAddSlot(id);
                const PropertyMap::Entry* seen = expected.Find(id);
                if (seen != nullptr) {
                    EXPECT_EQ(m, first[reinterpret_cast<uintptr_t>(seen->value) / 16 - 1]);
                } else {
                    expected.Insert(id, reinterpret_cast<RValue*>((first.size() + 1) * 16));
                    first.push_back(m);
                }
            }
            if (pairs == 0) {
                EXPECT_TRUE(o->members == nullptr || o->members->Count() == 0);
            } else {
                ASSERT_NE(o->members, nullptr);
                EXPECT_EQ(o->members->Capacity(), expected.Capacity());
                EXPECT_EQ(o->members->Count(), expected.Count());
                int32_t a = -1, b = -1, idA = 0, idB = 0;
                RValue* v = nullptr;
                RValue* w = nullptr;
                while (o->members->Iterate(&a, &idA, &v)) {
                    ASSERT_TRUE(expected.Iterate(&b, &idB, &w));
                    EXPECT_EQ(a, b);
                    EXPECT_EQ(idA, idB);
                }
                EXPECT_FALSE(expected.Iterate(&b, &idB, &w));
            }
            if (round == 0) {
                o->FreeNow(true);  // to the pool: round 1 takes these again
            }
        }
    }
}

TEST_F(ObjectBaseTest, MissingMemberReadThroughSlot1CreatesUnsetOwnMember) {
    QvObjectBase* proto = NewStruct();
    QvObjectBase* o = NewStruct();
    o->prototype = proto;
    const int32_t id = Id("missing");
    RValue* v = o->GetVariable(id);
    EXPECT_EQ(v->kind, uint32_t(VALUE_UNSET));
    EXPECT_EQ(o->FindOwnSlot(id), v);
    EXPECT_EQ(proto->FindOwnSlot(id), nullptr);
    EXPECT_FALSE(o->HasMember("missing"));  // exists, but unset
}

TEST_F(ObjectBaseTest, PrototypeOnlyMemberIsSharedForReadAndCopiedForWrite) {
    QvObjectBase* proto = NewStruct();
    proto->AddRealMember("speed", 2.5);
    QvObjectBase* o = NewStruct();
    o->prototype = proto;
    const int32_t id = Id("speed");
    RValue* shared = o->GetVariable(id);
    EXPECT_EQ(shared, proto->FindOwnSlot(id));
    EXPECT_EQ(o->FindOwnSlot(id), nullptr);

    RValue* own = o->GetVariableForWrite(id);
    EXPECT_NE(own, shared);
    EXPECT_EQ(own->Kind(), uint32_t(VALUE_REAL));
    EXPECT_EQ(own->real, 2.5);
    EXPECT_EQ(o->FindOwnSlot(id), own);
}

TEST_F(ObjectBaseTest, AddFamilyStoresKindsAndFlags) {
    QvObjectBase* o = NewStruct();
    QvObjectBase* target = NewStruct();
    int dummy = 0;
    o->AddIntMember("i", 3, 5);
    o->AddRealMember("r", 0.5);
    o->AddBoolMember("b", true);
    o->AddNullMember("n");
    o->AddInt64Member("l", int64_t(1) << 40);
    o->AddPointerMember("p", &dummy);
    o->AddObjectMember("o", target);
    o->AddStringMember("s", "text");
    RValue src{};
    src.kind = VALUE_REAL;
    src.real = 9.0;
    o->AddValueMember("v", &src, 1);

    struct Case {
        const char* name;
        uint32_t kind;
    };
    for (Case c : {Case{"i", VALUE_REAL}, Case{"r", VALUE_REAL}, Case{"b", VALUE_BOOL}, Case{"n", VALUE_NULL},
                   Case{"l", VALUE_INT64}, Case{"p", VALUE_PTR}, Case{"o", VALUE_OBJECT}, Case{"s", VALUE_STRING},
                   Case{"v", VALUE_REAL}}) {
        ASSERT_TRUE(o->HasMember(c.name)) << c.name;
        EXPECT_EQ(o->FindMember(c.name)->Kind(), c.kind) << c.name;
    }
    EXPECT_EQ(o->FindMember("i")->real, 3.0);  // the real 3.0, not an int32
    EXPECT_EQ(o->FindMember("i")->flags, 5u);
    EXPECT_EQ(o->FindMember("b")->real, 1.0);
    EXPECT_EQ(o->FindMember("l")->i64, int64_t(1) << 40);
    EXPECT_EQ(o->FindMember("o")->obj, target);
    EXPECT_STREQ(o->FindMember("s")->str->text, "text");
    EXPECT_EQ(o->FindMember("v")->flags, 1u);
    EXPECT_EQ(o->FindMember("v")->real, 9.0);

    o->AddStringMember("s", "other");  // replacing releases the old record
    EXPECT_STREQ(o->FindMember("s")->str->text, "other");
    EXPECT_EQ(o->FindMember("s")->str->refCount, 1);
    o->FreeNow(false);
}

TEST_F(ObjectBaseTest, AddOnNonExtensibleObjectDoesNothing) {
    QvObjectBase* o = NewStruct();
    o->flags &= ~kObjectFlagExtensible;
    o->AddIntMember("sealed_i", 1);
    o->AddStringMember("sealed_s", "x");
    o->AddObjectMember("sealed_o", o);
    EXPECT_FALSE(o->HasMember("sealed_i"));
    EXPECT_FALSE(o->HasMember("sealed_s"));
    EXPECT_FALSE(o->HasMember("sealed_o"));
}

TEST_F(ObjectBaseTest, HasMemberWithoutMapOrName) {
    QvObjectBase* o = NewStruct();
    EXPECT_FALSE(o->HasMember("never_named_anywhere_xyz"));
    EXPECT_EQ(o->FindMember("never_named_anywhere_xyz"), nullptr);
    EXPECT_EQ(LookupVariableSlotByName("never_named_anywhere_xyz"), -1);
}

void NoopGetHook(QvObjectBase*, RValue* out, const char*) { out->kind = VALUE_UNSET; }

TEST_F(ObjectBaseTest, PooledObjectComesBackWithOldHooksAndNullPrototype) {
    QvObjectBase* proto = NewStruct();
    QvObjectBase* o = NewStruct();
    o->getHook = NoopGetHook;
    o->prototype = proto;
    o->AddRealMember("x1", 1.0);
    o->FreeNow(true);
    EXPECT_EQ(ObjectFreePools[OBJECT_KIND_STRUCT].head, o);

    QvObjectBase* again = NewStruct();
    EXPECT_EQ(again, o);
    EXPECT_EQ(again->getHook, &NoopGetHook);
    EXPECT_EQ(again->prototype, nullptr);
    EXPECT_EQ(again->className, nullptr);
    EXPECT_FALSE(again->HasMember("x1"));
    EXPECT_GE(again->tableIndex, 0);
    EXPECT_EQ(ObjectFreePools[OBJECT_KIND_STRUCT].head, nullptr);
}

// A call's Locals comes back from a list of its own, registered again and
// empty, with the member map it had; one that something renamed takes the
// ordinary free into the struct pool.
TEST_F(ObjectBaseTest, CallLocalsWaitOnTheirOwnListAndComeBackEmpty) {
    QvObjectBase* l = QvObjectBase::AllocLocals(3);
    EXPECT_EQ(l->className, kLocalsClassName);
    EXPECT_EQ(l->slotCount, 3);
    const int32_t index = l->tableIndex;
    ASSERT_GE(index, 0);
    l->AddRealMember("x1", 2.0);
    PropertyMap* map = l->members;
    ASSERT_NE(map, nullptr);

    const int32_t waiting = QvObjectBase::LocalsFreeCount();
    l->FreeLocals();
    EXPECT_EQ(QvObjectBase::LocalsFreeCount(), waiting + 1);
    EXPECT_EQ(l->tableIndex, -1);
    EXPECT_EQ(ObjectTable_Get(index), nullptr);
    EXPECT_EQ(ObjectFreePools[OBJECT_KIND_STRUCT].head, nullptr);

    QvObjectBase* again = QvObjectBase::AllocLocals(5);
    EXPECT_EQ(again, l);
    EXPECT_EQ(QvObjectBase::LocalsFreeCount(), waiting);
    EXPECT_GE(again->tableIndex, 0);
    EXPECT_EQ(again->slotCount, 5);
    EXPECT_EQ(again->members, map);
    EXPECT_EQ(again->members->Count(), 0);
    EXPECT_FALSE(again->HasMember("x1"));

    again->className = "Renamed";
    again->FreeLocals();
    EXPECT_EQ(QvObjectBase::LocalsFreeCount(), waiting);
    EXPECT_EQ(ObjectFreePools[OBJECT_KIND_STRUCT].head, again);
}

// Forgetting probes the remembered sets only for an object that was put in
// one; the mark stays with the object's memory through a pooled reuse.
TEST_F(ObjectBaseTest, ForgettingProbesOnlyARememberedObject) {
    QvObjectBase* plain = NewStruct();
    QvObjectBase* kept = NewStruct();
    EXPECT_EQ(kept->flags & kObjectFlagRemembered, 0u);
    GC_Generation(0).AddObject(kept);
    EXPECT_NE(kept->flags & kObjectFlagRemembered, 0u);
    EXPECT_TRUE(GC_Generation(0).rememberedSet->Contains(kept));

    GC_ForgetObject(plain);
    EXPECT_EQ(GC_Generation(0).rememberedSet->Count(), 1);
    GC_ForgetObject(kept);
    EXPECT_FALSE(GC_Generation(0).rememberedSet->Contains(kept));

    kept->FreeNow(false);
    QvObjectBase* again = NewStruct();
    ASSERT_EQ(again, kept);
    EXPECT_NE(again->flags & kObjectFlagRemembered, 0u);
    EXPECT_TRUE(again->IsExtensible());
    plain->FreeNow(false);
}

TEST_F(ObjectBaseTest, AllocWithSlotsGivesSlotsOfTheDefaultKind) {
    QvObjectBase* o = QvObjectBase::Alloc(3, VALUE_UNDEFINED, OBJECT_KIND_ACCESSOR, true);
    ASSERT_NE(o->slots, nullptr);
    EXPECT_EQ(o->slotCount, 3);
    EXPECT_EQ(o->slotCapacity, 3);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(o->slots[i].Kind(), uint32_t(VALUE_UNDEFINED));
    o->FreeNow(false);
    EXPECT_EQ(o->slots, nullptr);  // pooled without its slot array
    QvObjectBase* again = QvObjectBase::Alloc(2, VALUE_UNSET, OBJECT_KIND_ACCESSOR, true);
    EXPECT_EQ(again, o);
    ASSERT_NE(again->slots, nullptr);
    EXPECT_EQ(again->slots[1].kind, uint32_t(VALUE_UNSET));
}

// Dispose through FreeNow: called once, never on a Locals object.
int DisposeCalls = 0;
bool AlwaysCallable(const RValue&) { return true; }
void CountCall(const RValue&, QvObjectBase*) { ++DisposeCalls; }

TEST_F(ObjectBaseTest, DisposeIsCalledOnceAndNeverOnLocals) {
    g_ObjectModelServices.isCallable = AlwaysCallable;
    g_ObjectModelServices.callWithSelf = CountCall;
    DisposeCalls = 0;
    QvObjectBase* fn = NewStruct();
    ObjectContainer_Add(fn);

    QvObjectBase* proto = NewStruct();
    proto->AddObjectMember("dispose", fn);
    QvObjectBase* o = NewStruct();
    o->prototype = proto;  // found through the prototype chain
    o->FreeNow(false);
    EXPECT_EQ(DisposeCalls, 1);

    QvObjectBase* already = NewStruct();
    already->AddObjectMember("dispose", fn);
    already->flags |= kObjectFlagDisposed;  // the collector's dispose pass ran it
    already->FreeNow(false);
    EXPECT_EQ(DisposeCalls, 1);

    QvObjectBase* locals = NewStruct();
    locals->className = "Locals";
    locals->AddObjectMember("dispose", fn);  // a local variable named dispose
    locals->FreeNow(false);
    EXPECT_EQ(DisposeCalls, 1);
}

TEST_F(ObjectBaseTest, DisposeMemberOnlyWhileTheGameRuns) {
    QvObjectBase* o = NewStruct();
    o->AddRealMember("@@Dispose@@", 4.0);
    RValue out{};
    o->GetDisposeMember(&out);
    EXPECT_EQ(out.kind, uint32_t(VALUE_UNSET));
    GameRunning = true;
    o->GetDisposeMember(&out);
    EXPECT_EQ(out.Kind(), uint32_t(VALUE_REAL));
    EXPECT_EQ(out.real, 4.0);
}

TEST_F(ObjectBaseTest, ReleasingMembersDropsStringCounts) {
    QvObjectBase* o = NewStruct();
    o->AddStringMember("str", "shared");
    RValue copy{};
    copy.kind = VALUE_UNDEFINED;
    CopyValue(&copy, o->FindMember("str"));
    StringRecord* record = copy.str;
    EXPECT_EQ(record->refCount, 2);
    o->FreeNow(false);
    EXPECT_EQ(record->refCount, 1);
    ReleaseValue(&copy);
}

TEST_F(ObjectBaseTest, FreeMembersWithContextDefersStringsAndKeepsSmallMap) {
    QvObjectBase* o = NewStruct();
    o->AddStringMember("deferred", "kept alive");
    o->AddRealMember("plain", 1.0);
    RValue* str = o->FindMember("deferred");
    GCFreeContext context;
    o->FreeMembers(true, &context);
    ASSERT_EQ(context.deferredCount, 1);
    EXPECT_EQ(context.deferredValues[0], str);
    EXPECT_EQ(context.deferredFlags[0], 1);
    EXPECT_STREQ(str->str->text, "kept alive");  // not released on the collector thread
    EXPECT_NE(context.blockHead, nullptr);       // the real's block waits in the context
    ASSERT_NE(o->members, nullptr);
    EXPECT_EQ(o->members->Capacity(), 8);
    EXPECT_EQ(o->members->Count(), 0);
    // What the main thread would do after the pass.
    ReleaseValue(str);
    str->kind = VALUE_UNDEFINED;
    RValueBlock_Free(str, nullptr);
}

std::string TextOf(const RValue& v) { return v.Kind() == VALUE_STRING ? v.str->text : "<not a string>"; }

TEST_F(ObjectBaseTest, StructTextListsMembersAndPrototypes) {
    QvObjectBase* proto = NewStruct();
    proto->AddRealMember("pm", 2.0);
    QvObjectBase* o = NewStruct();
    o->AddRealMember("a", 1.0);
    o->AddNullMember("u");
    o->FindMember("u")->kind = VALUE_UNDEFINED;
    o->prototype = proto;
    RValue result{};
    result.kind = VALUE_UNDEFINED;
    Struct_ToString(o, nullptr, &result, 0, nullptr);
    // Own members come in member-map order, which follows the ids the names
    // happened to get in this run; the prototype's members follow them.
    std::string text = TextOf(result);
    EXPECT_TRUE(text == "{ a : 1, u : undefined, pm : 2 }" || text == "{ u : undefined, a : 1, pm : 2 }") << text;
    ReleaseValue(&result);
}

TEST_F(ObjectBaseTest, StructTextWarnsOnRecursion) {
    QvObjectBase* o = NewStruct();
    o->AddObjectMember("self", o);
    RValue result{};
    result.kind = VALUE_UNDEFINED;
    Struct_ToString(o, nullptr, &result, 0, nullptr);
    EXPECT_EQ(TextOf(result), "{ self : \"Warning: recursive struct found\" }");
    ReleaseValue(&result);

    QvObjectBase* empty = NewStruct();
    Struct_ToString(empty, nullptr, &result, 0, nullptr);
    EXPECT_EQ(TextOf(result), "{  }");
    ReleaseValue(&result);
}

// The ids of a map's members in its walk order.
std::vector<int32_t> WalkOrder(const QvObjectBase* o) {
    std::vector<int32_t> ids;
    int32_t cursor = -1;
    int32_t id;
    while (o->members != nullptr && o->members->Iterate(&cursor, &id, nullptr)) ids.push_back(id);
    return ids;
}

// A dead struct waits in its pool with its member map emptied, whether the
// collector thread or the main thread freed it; its next use adds members
// into that map, which walks them in the order a new struct's map does.
TEST_F(ObjectBaseTest, PooledStructKeepsItsEmptiedMapForItsNextUse) {
    const char* names[] = {"kq", "ka", "kz", "km", "kb"};
    auto fill = [&](QvObjectBase* o) {
        for (int32_t i = 0; i < 5; ++i) o->AddRealMember(names[i], double(i));
    };
    QvObjectBase* fresh = NewStruct();
    fill(fresh);
    const std::vector<int32_t> order = WalkOrder(fresh);
    ASSERT_EQ(order.size(), 5u);

    for (const bool onThread : {true, false}) {
        SCOPED_TRACE(onThread ? "collector thread" : "main thread");
        QvObjectBase* o = NewStruct();
        o->AddStringMember("text", "held");
        o->AddRealMember("plain", 2.0);
        PropertyMap* map = o->members;
        const int32_t keptBefore = MemberMaps_KeptCount();
        if (onThread) {
            ObjectTable_ReleaseSlot(o->tableIndex);
            o->tableIndex = -1;
            GC_FreeDeferredObject(o, false, &GCThreadFreeContext);
            EXPECT_EQ(GCThreadFreeContext.keptMemberMaps, 1);
            GC_ProcessDeferredFrees();
        } else {
            o->FreeNow(false);
        }
        EXPECT_EQ(o->members, map);
        EXPECT_EQ(map->Count(), 0);
        EXPECT_EQ(MemberMaps_KeptCount(), keptBefore + 1);
        ASSERT_EQ(ObjectFreePools[OBJECT_KIND_STRUCT].head, o);

        QvObjectBase* again = NewStruct();
        ASSERT_EQ(again, o);
        EXPECT_EQ(MemberMaps_KeptCount(), keptBefore);
        EXPECT_FALSE(again->HasMember("text"));
        EXPECT_FALSE(again->HasMember("plain"));
        fill(again);
        EXPECT_EQ(again->members, map);
        EXPECT_EQ(WalkOrder(again), order);
    }
}

// A pooled struct deleted while it waits (the frame's idle deletion, the
// purge) takes its kept map out of the count; one reused takes it out once.
TEST_F(ObjectBaseTest, DeletedPooledStructGivesItsKeptMapBack) {
    struct Case {
        const char* name;
        bool onThread;  // freed by the collector thread's pass, else on the main thread
        bool reuse;     // taken again by Alloc, else deleted from its pool
    };
    const Case cases[] = {{"main thread, deleted", false, false},
                          {"collector thread, deleted", true, false},
                          {"main thread, reused", false, true},
                          {"collector thread, reused", true, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const int32_t keptBefore = MemberMaps_KeptCount();
        QvObjectBase* o = NewStruct();
        o->AddRealMember("gone", 1.0);
        if (c.onThread) {
            ObjectTable_ReleaseSlot(o->tableIndex);
            o->tableIndex = -1;
            QvObjectBase* items[] = {o};
            QvObjectBase::FreeHandedOver(items, 1, &GCThreadFreeContext);
            GC_ProcessDeferredFrees();
        } else {
            o->FreeNow(false);
        }
        ASSERT_EQ(ObjectFreePools[OBJECT_KIND_STRUCT].head, o);
        ASSERT_NE(o->members, nullptr);
        EXPECT_EQ(MemberMaps_KeptCount(), keptBefore + 1);
        if (c.reuse) {
            EXPECT_EQ(NewStruct(), o);
            EXPECT_EQ(MemberMaps_KeptCount(), keptBefore);
            o->FreeNow(false);  // kept again
            EXPECT_EQ(MemberMaps_KeptCount(), keptBefore + 1);
        }
        // What the idle deletion does with the pool's head.
        ObjectFreePools[OBJECT_KIND_STRUCT].head = o->poolNext;
        if (o->poolNext != nullptr) o->poolNext->poolPrev = nullptr;
        delete o;
        EXPECT_EQ(MemberMaps_KeptCount(), keptBefore);
    }
}

// Past the bound a dead struct's map is freed as before.
TEST_F(ObjectBaseTest, KeptMemberMapsAreBounded) {
    MemberMaps_AddKept(kKeptMemberMapLimit - MemberMaps_KeptCount());
    QvObjectBase* o = NewStruct();
    o->AddRealMember("x1", 1.0);
    o->FreeNow(false);
    EXPECT_EQ(o->members, nullptr);
    EXPECT_EQ(MemberMaps_KeptCount(), kKeptMemberMapLimit);

    QvObjectBase* p = NewStruct();
    p->AddRealMember("x1", 1.0);
    ObjectTable_ReleaseSlot(p->tableIndex);
    p->tableIndex = -1;
    GC_FreeDeferredObject(p, false, &GCThreadFreeContext);
    EXPECT_EQ(p->members, nullptr);
    EXPECT_EQ(GCThreadFreeContext.keptMemberMaps, 0);
    GC_ProcessDeferredFrees();
    QvObjectBase::PurgeFreePools();
    EXPECT_EQ(MemberMaps_KeptCount(), 0);
}

// A new base object (no pooled one waiting) is made in a block that is not
// zero-filled first: whatever an earlier user left there, every field comes
// out as in an object made by a zero-filling new, for each maker and shape,
// and its members work as usual.
TEST_F(ObjectBaseTest, NewObjectsFromUsedBlocksMatchZeroFilledOnes) {
    struct Case {
        const char* name;
        int32_t slotCount;
        int32_t kind;
        int32_t tag;
        bool withSlots;
        bool locals;
    };
    const Case cases[] = {
        {"plain struct", 0, VALUE_UNSET, OBJECT_KIND_STRUCT, false, false},
        {"struct, undefined members", 0, VALUE_UNDEFINED, OBJECT_KIND_STRUCT, false, false},
        {"accessor tag", 0, VALUE_UNSET, OBJECT_KIND_ACCESSOR, false, false},
        {"property tag", 2, VALUE_UNSET, OBJECT_KIND_PROPERTY, false, false},
        {"slot array", 3, VALUE_REAL, OBJECT_KIND_STRUCT, true, false},
        {"unpooled tag", 0, VALUE_UNSET, OBJECT_KIND_CONTAINER, false, false},
        {"call locals", 4, VALUE_UNSET, OBJECT_KIND_STRUCT, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(ObjectFreePools[c.tag].head, nullptr);
        ASSERT_EQ(QvObjectBase::LocalsFreeCount(), 0);
        // Blocks of the object's size, dirtied and given back: the next
        // blocks of that size handed out are these.
        std::vector<void*> used;
        for (int i = 0; i < 8; ++i) {
            void* block = KV_ALLOC(sizeof(QvObjectBase), false);
            std::memset(block, 0xA5, sizeof(QvObjectBase));
            used.push_back(block);
        }
        for (void* block : used) KV_FREE(block);

        MarkFrame = 7;
        GC_SetCurrentAllocGeneration(2);
        QvObjectBase* o = c.locals ? QvObjectBase::AllocLocals(c.slotCount)
                                   : QvObjectBase::Alloc(c.slotCount, c.kind, c.tag, c.withSlots);
        auto* expected = new QvObjectBase(c.slotCount, c.locals ? int32_t{VALUE_UNSET} : c.kind);
        expected->kindTag = c.tag;
        EXPECT_EQ(o->poolNext, expected->poolNext);
        EXPECT_EQ(o->poolPrev, expected->poolPrev);
        EXPECT_EQ(o->prototype, expected->prototype);
        EXPECT_EQ(o->pattern, expected->pattern);
        EXPECT_EQ(o->patternData, expected->patternData);
        EXPECT_EQ(o->className, c.locals ? kLocalsClassName : expected->className);
        EXPECT_EQ(o->getHook, expected->getHook);
        EXPECT_EQ(o->deleteHook, expected->deleteHook);
        EXPECT_EQ(o->defineHook, expected->defineHook);
        EXPECT_EQ(o->members, expected->members);
        EXPECT_EQ(o->weakRefs, expected->weakRefs);
        EXPECT_EQ(o->weakRefCount, expected->weakRefCount);
        EXPECT_EQ(o->slotCount, expected->slotCount);
        EXPECT_EQ(o->slotCapacity, expected->slotCapacity);
        EXPECT_EQ(o->flags, c.locals ? (kObjectFlagExtensible | kObjectFlagCallLocals) : kObjectFlagExtensible);
        EXPECT_EQ(o->conversionStamp, expected->conversionStamp);
        EXPECT_EQ(o->markFrame, expected->markFrame);
        EXPECT_EQ(o->creationFrame, 7u);
        EXPECT_EQ(o->generation, 2);
        EXPECT_EQ(o->defaultMemberKind, expected->defaultMemberKind);
        EXPECT_EQ(o->kindTag, c.tag);
        EXPECT_EQ(ObjectTable_Get(o->tableIndex), o);
        EXPECT_EQ(o->slots != nullptr, c.withSlots);
        for (int32_t i = 0; c.withSlots && i < c.slotCount; ++i) {
            EXPECT_EQ(o->slots[i].kind, uint32_t(c.kind));
            EXPECT_EQ(o->slots[i].i64, 0);
        }
        delete expected;

        // Members by id go into a map made in the object's storage, in order.
        const int32_t first = Id("fresh_first");
        const int32_t second = Id("fresh_second");
        RValue* a = o->GetOrAddSlot(first);
        a->kind = VALUE_REAL;
        a->real = 1.5;
        RValue* b = o->GetOrAddSlot(second);
        EXPECT_EQ(b->kind, uint32_t(c.locals ? int32_t{VALUE_UNSET} : c.kind));
        ASSERT_NE(o->members, nullptr);
        EXPECT_EQ(o->members->Count(), 2);
        EXPECT_EQ(o->members->Capacity(), PropertyMapPolicy::kInitialCapacity);
        EXPECT_EQ(o->FindMember(first)->real, 1.5);
        EXPECT_EQ(o->FindMember(second), b);
        MarkFrame = 0;
        GC_SetCurrentAllocGeneration(0);
        delete o;
    }
}

// Deleting a base object releases what it holds whatever state it is in: a
// pooled one with its emptied map, one with live members, a slot array, a
// weak reference to it, a class name and prototype left on it. Afterwards
// the memory manager holds as many live blocks as before it was made, its
// weak reference reads no target, and its table slot is free.
TEST_F(ObjectBaseTest, DeletingAnObjectReleasesWhatItHoldsInEveryState) {
    struct Case {
        const char* name;
        bool pooled;    // freed into its pool first (map emptied and kept)
        bool members;   // members added
        bool slots;     // made with a slot array
        bool weakRef;   // a weak reference points at it
        bool prototype; // a prototype link left on it
    };
    const Case cases[] = {
        {"pooled struct", true, true, false, false, false},
        {"pooled, no map", true, false, false, false, false},
        {"live members", false, true, false, false, false},
        {"slot array", false, false, true, false, false},
        {"weak reference", false, true, false, true, false},
        {"prototype", false, true, false, false, true},
        {"everything", false, true, true, true, true},
    };
    QvObjectBase* proto = NewStruct();
    // Names, the table and the pools are made once before the counting.
    for (int warm = 0; warm < 2; ++warm) {
        QvObjectBase* o = QvObjectBase::Alloc(3, VALUE_UNSET, OBJECT_KIND_STRUCT, true);
        o->AddRealMember("held_a", 1.0);
        o->AddStringMember("held_b", "text");
        delete new CWeakRef(o);
        delete o;
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const int64_t liveBefore = MemoryManager::GetLiveBlockCount();
        const int32_t keptBefore = MemberMaps_KeptCount();
        QvObjectBase* o = QvObjectBase::Alloc(c.slots ? 3 : 0, VALUE_UNSET, OBJECT_KIND_STRUCT, c.slots);
        const int32_t index = o->tableIndex;
        if (c.members) {
            o->AddRealMember("held_a", 1.0);
            o->AddStringMember("held_b", "text");
        }
        if (c.prototype) o->prototype = proto;
        CWeakRef* ref = c.weakRef ? new CWeakRef(o) : nullptr;
        if (c.pooled) {
            o->FreeNow(false);
            ASSERT_EQ(ObjectFreePools[OBJECT_KIND_STRUCT].head, o);
            ObjectFreePools[OBJECT_KIND_STRUCT].head = o->poolNext;
        }
        delete o;
        EXPECT_EQ(ObjectTable_Get(index), nullptr);
        EXPECT_EQ(MemberMaps_KeptCount(), keptBefore);
        if (ref != nullptr) {
            EXPECT_EQ(ref->target, nullptr);
            delete ref;
        }
        EXPECT_EQ(MemoryManager::GetLiveBlockCount(), liveBefore);
    }
}

}  // namespace
