#include "audio/sound_assets.h"
#include "objmodel/std_test_support.h"

#include <cmath>

#include "game/object_definitions.h"
#include "game/timelines.h"
#include "objmodel/std_global.h"
#include "physics/path_table.h"
#include "room/room_table.h"
#include "room/room_table.h"
#include "vm/builtin_variables.h"
#include "vm/script_table.h"

using namespace stdtest;

namespace {

class SetupTest : public StandardObjectsTest {};

TEST_F(SetupTest, PrototypesLinkAsTheOrderGives)
{
    // Made before the Object prototype: no prototype.
    EXPECT_EQ(GlobalObject->prototype, nullptr);
    EXPECT_EQ(g_BuiltinObject->prototype, nullptr);
    EXPECT_EQ(g_FunctionPrototype->prototype, nullptr);
    EXPECT_EQ(g_ArrayPrototype->prototype, g_ObjectPrototype);
    EXPECT_EQ(Global("Object")->prototype, g_FunctionPrototype);
    EXPECT_EQ(Get(GlobalObject, "global")->obj, GlobalObject);
    EXPECT_TRUE(std::isnan(Get(GlobalObject, "NaN")->real));
    EXPECT_EQ(GlobalScope_Next(GlobalObject), g_BuiltinObject);
}

TEST_F(SetupTest, ConstructibleNativeYieldsAPlainObject)
{
    QvObjectBase* f = NewNativeFunction([](QvObjectBase*, QvObjectBase*, RValue*, int32_t, RValue**) {}, 2, true);
    EXPECT_EQ(Get(f, "length")->real, 2);
    RValue* made = Construct(f);
    ASSERT_EQ(made->Kind(), VALUE_OBJECT);
    EXPECT_STREQ(made->obj->className, "Object");
    EXPECT_EQ(made->obj->prototype, g_ObjectPrototype);
}

TEST_F(SetupTest, IsCallableByKind)
{
    EXPECT_TRUE(JS_IsCallable(Obj(NewNativeFunction(nullptr, 0, false))));
    EXPECT_FALSE(JS_IsCallable(Obj(NewPlainObject())));
    EXPECT_FALSE(JS_IsCallable(Real(1)));
    RValue array{};
    array.kind = VALUE_ARRAY;
    EXPECT_TRUE(Mentions(ErrorText([&] { JS_IsCallable(array); }), "unhandled type for JS_IsCallable 2"));
}

bool g_setterSaw = false;
bool TestGetter(CInstance*, int32_t, RValue* out)
{
    *out = Real(11);
    return true;
}
bool TestSetter(CInstance*, int32_t, RValue* value)
{
    g_setterSaw = value->real == 4;
    return true;
}

TEST_F(SetupTest, BuiltinAccessorObjectCallsTheVariableRoutines)
{
    QvObjectBase* o = NewPlainObject();
    o->AddObjectMember("v", CreateAccessorObject(TestGetter, TestSetter), 1);
    EXPECT_EQ(Get(o, "v")->real, 11);
    PutProperty(o, Real(4), "v", false);
    EXPECT_TRUE(g_setterSaw);
    QvObjectBase* accessor = CreateAccessorObject(TestGetter, nullptr);
    EXPECT_EQ(accessor->slots[0].Kind(), VALUE_ACCESSOR);
    EXPECT_EQ(accessor->slots[1].Kind(), VALUE_UNSET);
}

TEST_F(SetupTest, ResourceObjectNamesScriptsWithTheirIndices)
{
    Script_InstallNames({"zsl_Script_first", "", "second"});
    BuildResourceObject();
    QvObjectBase* resource = Global("resource");
    ASSERT_NE(resource, nullptr);
    EXPECT_EQ(Get(resource, "zsl_Script_first")->real, 0);
    EXPECT_EQ(Get(resource, "second")->real, 2);  // the empty slot keeps its gap
    EXPECT_EQ(Get(resource, "")->Kind(), VALUE_UNSET);
    RValue own;
    GetOwnProperty(resource, &own, "second");
    EXPECT_EQ(own.flags, 1u);
    Script_ClearTable();
}

// The resource object names every family that has a table: objects, sounds,
// timelines, scripts and rooms, a later family winning a shared name.
TEST_F(SetupTest, ResourceObjectNamesObjectsSoundsTimelinesAndRooms)
{
    auto* object = new CObjectDef(0);
    object->SetName("obj_player");
    ObjectTable_Insert(object);
    auto* shared = new CObjectDef(1);
    shared->SetName("__newroom0");  // a room of that name comes later and wins
    ObjectTable_Insert(shared);
    ObjectTable_SetCount(2);
    Room_Init();
    const int32_t timeline = TimeLine_Add();
    const int32_t room = Room_Add();
    ASSERT_STREQ(Room_GetName(room), "__newroom0");
    for (const char* name : {"snd_hit", "obj_player"}) {  // a sound named like an object wins over it
        g_SoundTables.assets.push_back(std::make_unique<SoundAsset>());
        g_SoundTables.names.emplace_back(name);
    }
    g_SoundTables.assets.push_back(nullptr);  // an empty slot names nothing
    g_SoundTables.names.emplace_back();
    BuildResourceObject();
    QvObjectBase* resource = Global("resource");
    ASSERT_NE(resource, nullptr);
    struct Case {
        const char* name;
        double index;
    };
    for (const Case& c : {Case{"obj_player", 1}, Case{"snd_hit", 0}, Case{TimeLine_GetName(timeline), double(timeline)},
                          Case{"__newroom0", double(room)}}) {
        const RValue* v = Get(resource, c.name);
        ASSERT_TRUE(v != nullptr && v->Kind() == VALUE_REAL) << c.name;
        EXPECT_EQ(v->real, c.index) << c.name;
    }
    Audio_ClearSounds();
    Room_Free();
    TimeLines_Free();
    Objects_Free();
}

// Paths come after backgrounds and before fonts: a deleted path names
// nothing, and a later family (a script here) wins a name a path shares.
TEST_F(SetupTest, ResourceObjectNamesPaths)
{
    Path_InitTable();
    const int32_t gone = Path_Add();
    const int32_t kept = Path_Add();
    const int32_t shadowed = Path_Add();
    ASSERT_TRUE(Path_Delete(gone));
    Script_InstallNames({"zsl_Script_first", Path_GetName(shadowed)});
    BuildResourceObject();
    QvObjectBase* resource = Global("resource");
    ASSERT_NE(resource, nullptr);
    const RValue* path = Get(resource, Path_GetName(kept));
    ASSERT_TRUE(path != nullptr && path->Kind() == VALUE_REAL);
    EXPECT_EQ(path->real, kept);
    EXPECT_EQ(Get(resource, "__newpath0")->Kind(), VALUE_UNSET) << "the deleted path";
    EXPECT_EQ(Get(resource, Path_GetName(shadowed))->real, 1) << "the script's index wins";
    Script_ClearTable();
    Path_FreeAll();
}

}  // namespace
