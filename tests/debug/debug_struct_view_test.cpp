// The struct record the debugger asks for by handle (read command 8).
#include "debug/debug_struct_view.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "core/gc_generations.h"
#include "core/hash_map.h"
#include "core/object_base.h"
#include "core/object_table.h"
#include "core/test_instance.h"
#include "core/value.h"
#include "data/buffer.h"
#include "debug/debug_handles.h"
#include "debug/debug_packets.h"
#include "debug/debug_pages.h"
#include "debug/debug_state_view.h"
#include "core/global_object.h"
#include "game/run_state.h"
#include "objmodel/objmodel_test_support.h"
#include "vm/array_access.h"
#include "vm/array_ops.h"
#include "vm/variable_names.h"

namespace {

using Bytes = std::vector<uint8_t>;

class DebugStructView : public testing::Test {
protected:
    void SetUp() override
    {
        ObjectTable_Reset();
        GC_ResetBarrierState();
    }
    void TearDown() override
    {
        DebugHandle_Clear();
        DestroyAllRegisteredObjects();
        QvObjectBase::PurgeFreePools();
        ObjectTable_Reset();
        GC_ResetBarrierState();
    }

    static QvObjectBase* NewStruct() { return QvObjectBase::Alloc(0, VALUE_UNSET, OBJECT_KIND_STRUCT, false); }

    // Asks command 8 for the handles; the reply body after the command word.
    Bytes AskStructs(const std::vector<uint64_t>& handles)
    {
        Buffer_Standard request(0, BUFFER_GROW, 1);
        for (uint32_t w :
             {kDebugMagic, 44u, 0u, uint32_t(DEBUG_COMMAND_STRUCTS), static_cast<uint32_t>(handles.size())})
            DebugWrite_U32(&request, w);
        for (uint64_t h : handles) DebugWrite_U64(&request, h);
        Buffer_Standard reply(0, BUFFER_GROW, 1);
        ProcessDebugPacket(nullptr, &reply, request.data, request.position);
        return Bytes(reply.data + 12, reply.data + reply.position);
    }
};

TEST_F(DebugStructView, MembersOfTheChainByNameWithoutMethodObjects)
{
    QvObjectBase* proto = NewStruct();
    proto->AddRealMember("speed", 2.5);
    QvObjectBase* method = NewStruct();
    method->AddRealMember("hidden", 9.0);
    method->className = "[[Method]]";
    QvObjectBase* o = NewStruct();
    o->AddStringMember("title", "abc");
    o->prototype = method;
    method->prototype = proto;
    RValue unset{{0.0}, 0, VALUE_UNSET};
    o->AddValueMember("blank", &unset);

    Buffer_Standard want(0, BUFFER_GROW, 1);
    const uint64_t handle = DebugHandle_ForObject(o);
    DebugWrite_U32(&want, 1);
    DebugWrite_U64(&want, handle);
    DebugWrite_U32(&want, 1);
    DebugWrite_U32(&want, 2);
    Debug_WriteString(&want, "title");
    Debug_WriteValue(o->FindMember("title"), &want);
    Debug_WriteString(&want, "speed");
    RValue speed{{2.5}, 0, VALUE_REAL};
    Debug_WriteValue(&speed, &want);
    EXPECT_EQ(AskStructs({handle}), Bytes(want.data, want.data + want.position));

    // Not asked: the count only.
    Buffer_Standard quiet(0, BUFFER_GROW, 1);
    Debug_WriteObject(&quiet, o, false);
    EXPECT_EQ(quiet.position, 4);
    EXPECT_EQ(quiet.data[0], 0);
}

void GetterAnswering7(RValue& result, CInstance*, CInstance*, int32_t, RValue*)
{
    result = RValue{{7.0}, 0, VALUE_REAL};
}

void GetterThatRaises(RValue&, CInstance*, CInstance*, int32_t, RValue*) { RaiseRuntimeError("getter failed"); }

// An accessor member is read through its getter; a getter that raises shows
// as undefined, and the record goes on with the next member; a member whose
// id has no name is sent under "<unknown variable>".
TEST_F(DebugStructView, AccessorsAreReadThroughTheirGettersAndARaisingGetterIsUndefined)
{
    ObjectModelServices savedServices = g_ObjectModelServices;
    ObjectModel_InstallServices();
    ScriptException_Reset();
    QvObjectBase* o = NewStruct();
    const RValue seven = omtest::Obj(omtest::NewAccessor(omtest::NewNative(GetterAnswering7), nullptr), 3);
    const RValue raises = omtest::Obj(omtest::NewAccessor(omtest::NewNative(GetterThatRaises), nullptr), 3);
    o->AddValueMember("seven", &seven);
    o->AddValueMember("raises", &raises);
    o->AddRealMember("after", 1.5);
    *o->GetOrAddSlot(kInstanceVariableIdBase + 99999) = RValue{{4.0}, 0, VALUE_REAL};  // a slot without a name

    // What each member reads as, sent in the member map's order.
    std::map<std::string, Bytes> read;
    auto value = [](uint32_t kind, double d) {
        Buffer_Standard b(0, BUFFER_GROW, 1);
        DebugWrite_U32(&b, kind);
        if (kind == VALUE_REAL) DebugWrite_F64(&b, d);
        return Bytes(b.data, b.data + b.position);
    };
    read["seven"] = value(VALUE_REAL, 7.0);
    read["raises"] = value(VALUE_UNDEFINED, 0.0);
    read["after"] = value(VALUE_REAL, 1.5);
    read["<unknown variable>"] = value(VALUE_REAL, 4.0);
    const uint64_t handle = DebugHandle_ForObject(o);
    Buffer_Standard want(0, BUFFER_GROW, 1);
    DebugWrite_U32(&want, 1);
    DebugWrite_U64(&want, handle);
    DebugWrite_U32(&want, 1);
    DebugWrite_U32(&want, 4);
    int32_t cursor = -1, id = 0;
    RValue* member = nullptr;
    while (o->members->Iterate(&cursor, &id, &member)) {
        const std::string name = VariableNameFromId(nullptr, 0, id);
        ASSERT_EQ(read.count(name), 1u) << name;
        Debug_WriteString(&want, name.c_str());
        want.WriteBufferBytes(read[name].data(), 1, static_cast<int32_t>(read[name].size()));
    }
    EXPECT_EQ(AskStructs({handle}), Bytes(want.data, want.data + want.position));
    ScriptException_Reset();
    g_ObjectModelServices = savedServices;
}

TEST_F(DebugStructView, AHandleOfACollectedStructIsAnsweredWithZero)
{
    QvObjectBase* o = NewStruct();
    const uint64_t handle = DebugHandle_ForObject(o);
    delete o;
    Buffer_Standard want(0, BUFFER_GROW, 1);
    DebugWrite_U32(&want, 1);
    DebugWrite_U64(&want, handle);
    DebugWrite_U32(&want, 0);
    EXPECT_EQ(AskStructs({handle}), Bytes(want.data, want.data + want.position));
}

// The struct pool hands a freed struct's memory to the next struct made: the
// old handle must not name the new one, which gets a handle of its own.
TEST_F(DebugStructView, AHandleOfAFreedStructDoesNotNameTheNextStructAtItsAddress)
{
    QvObjectBase* first = NewStruct();
    const uint64_t old = DebugHandle_ForObject(first);
    EXPECT_EQ(DebugHandle_ForObject(first), old);
    first->FreeNow(false);
    QvObjectBase* second = NewStruct();
    ASSERT_EQ(second, first) << "the pool no longer reuses the freed struct's memory";
    EXPECT_EQ(DebugHandle_Object(old), nullptr);
    const uint64_t fresh = DebugHandle_ForObject(second);
    EXPECT_NE(fresh, old);
    EXPECT_EQ(DebugHandle_Object(fresh), second);
    EXPECT_EQ(DebugHandle_Object(old), nullptr);
    Buffer_Standard want(0, BUFFER_GROW, 1);
    DebugWrite_U32(&want, 1);
    DebugWrite_U64(&want, old);
    DebugWrite_U32(&want, 0);
    EXPECT_EQ(AskStructs({old}), Bytes(want.data, want.data + want.position));
    // Emptying the table takes the mark off, so nothing of it stays on the object.
    DebugHandle_Clear();
    EXPECT_EQ(second->flags & kObjectFlagDebugHandle, 0u);
}

TEST_F(DebugStructView, AnArrayElementHoldingAStructIsSentAsAnObjectWithItsKindTag)
{
    QvObjectBase* inner = NewStruct();
    RefDynamicArrayOfRValue* array = NewArrayObject();
    ArrayOps_Resize(array, 2);
    array->items[0] = RValue{{5.0}, 0, VALUE_REAL};
    array->items[1].obj = inner;
    array->items[1].flags = 0;
    array->items[1].kind = VALUE_OBJECT;
    const uint64_t handle = DebugHandle_ForObject(array);
    const uint64_t gone = DebugHandle_ForObject(NewStruct());  // names a struct, not an array

    Buffer_Standard request(0, BUFFER_GROW, 1);
    for (uint32_t w : {kDebugMagic, 44u, 0u, uint32_t(DEBUG_COMMAND_ARRAYS), 3u}) DebugWrite_U32(&request, w);
    for (uint64_t h : {handle, gone, uint64_t{0x1234}}) {
        DebugWrite_U64(&request, h);
        DebugWrite_U32(&request, 0);
    }
    Buffer_Standard reply(0, BUFFER_GROW, 1);
    ProcessDebugPacket(nullptr, &reply, request.data, request.position);

    Buffer_Standard want(0, BUFFER_GROW, 1);
    DebugWrite_U32(&want, 3);
    DebugWrite_U64(&want, handle);
    for (uint32_t w : {2u, 0u, 2u}) DebugWrite_U32(&want, w);
    DebugWrite_U32(&want, VALUE_REAL);
    DebugWrite_F64(&want, 5.0);
    DebugWrite_U32(&want, VALUE_OBJECT);
    DebugWrite_U64(&want, DebugHandle_ForObject(inner));
    DebugWrite_U32(&want, OBJECT_KIND_STRUCT);
    // Handles that name no array answer an empty one.
    for (uint64_t h : {gone, uint64_t{0x1234}}) {
        DebugWrite_U64(&want, h);
        for (int k = 0; k < 3; ++k) DebugWrite_U32(&want, 0);
    }
    EXPECT_EQ(Bytes(reply.data + 12, reply.data + reply.position), Bytes(want.data, want.data + want.position));
}

TEST_F(DebugStructView, APrototypeLoopEnds)
{
    QvObjectBase* a = NewStruct();
    QvObjectBase* b = NewStruct();
    a->AddRealMember("x", 1.0);
    a->prototype = b;
    b->prototype = a;
    Buffer_Standard out(0, BUFFER_GROW, 1);
    Debug_WriteObject(&out, a, true);
    EXPECT_GT(out.position, 4);
}

TEST_F(DebugStructView, TheRunningStateSendsSetGlobalsPoolSizesAndNoRoom)
{
    QvObjectBase* const saved = GlobalObject;
    QvObjectBase* globals = NewStruct();
    GlobalObject = globals;
    *globals->GetOrAddSlot(100003) = RValue{{4.0}, 0, VALUE_REAL};
    *globals->GetOrAddSlot(5) = RValue{{1.0}, 0, VALUE_REAL};  // not a named global
    RValue nullObject{};
    nullObject.obj = nullptr;
    nullObject.kind = VALUE_OBJECT;
    *globals->GetOrAddSlot(100006) = nullObject;
    globals->GetOrAddSlot(100007);  // unset
    // Functions and methods, and container proxies, are not globals to show;
    // a struct is.
    auto object = [](QvObjectBase* o) {
        RValue v{};
        v.obj = o;
        v.kind = VALUE_OBJECT;
        return v;
    };
    *globals->GetOrAddSlot(100008) = object(QvObjectBase::Alloc(0, VALUE_UNSET, OBJECT_KIND_SCRIPTREF, false));
    *globals->GetOrAddSlot(100009) = object(QvObjectBase::Alloc(0, VALUE_UNSET, OBJECT_KIND_CONTAINER, false));
    const RValue shown = object(NewStruct());
    *globals->GetOrAddSlot(100010) = shown;

    Buffer_Standard want(0, BUFFER_GROW, 1);
    for (uint32_t w : {kDebugMagic, 0u, 11u, 0u, 2u}) DebugWrite_U32(&want, w);
    RValue four{{4.0}, 0, VALUE_REAL};
    int32_t cursor = -1, id = 0;
    RValue* member = nullptr;
    while (globals->members->Iterate(&cursor, &id, &member)) {
        if (id != 100003 && id != 100010) continue;
        DebugWrite_U32(&want, static_cast<uint32_t>(id - 100000));
        Debug_WriteValue(id == 100003 ? &four : &shown, &want);
    }
    Debug_WriteDSCounts(&want);
    DebugWrite_U32(&want, 0);  // no room: no instances
    const int32_t size = want.position;
    want.Seek(BUFFER_SEEK_START, 4);
    DebugWrite_U32(&want, static_cast<uint32_t>(size));
    want.Seek(BUFFER_SEEK_START, size);

    Buffer_Standard request(0, BUFFER_GROW, 1);
    for (uint32_t w : {kDebugMagic, 44u, 20u, uint32_t(DEBUG_COMMAND_PAUSED_STATE), 9u}) DebugWrite_U32(&request, w);
    Buffer_Standard reply(0, BUFFER_GROW, 1);
    ProcessDebugPacket(nullptr, &reply, request.data, request.position);
    EXPECT_EQ(Bytes(reply.data, reply.data + reply.position), Bytes(want.data, want.data + want.position));

    // Not asked: both lists are empty.
    Buffer_Standard quiet(0, BUFFER_GROW, 1);
    Debug_WriteGlobalState(&quiet, 0);
    EXPECT_EQ(quiet.position, 4 + 24 + 4);
    GlobalObject = saved;
}

}  // namespace
