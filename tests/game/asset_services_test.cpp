// The asset tables as start-up hands them to the script layer: the lookup by
// name over every kind and the families the "resource" object lists.
#include <gtest/gtest.h>

#include <string>

#include "audio/sound_assets.h"
#include "game/asset_services.h"
#include "game/object_definitions.h"
#include "game/runtime_services.h"
#include "game/timelines.h"
#include "objmodel/resource_object.h"
#include "objmodel/std_test_support.h"
#include "physics/path_table.h"
#include "room/room_table.h"
#include "vm/asset_lookup.h"
#include "vm/constants.h"
#include "vm/script_table.h"

using namespace stdtest;

namespace {

TEST(AssetServicesTest, StartUpInstallsTheLookupAndTheFamilies)
{
    Runtime_InstallServices();
    const AssetLookupServices lookup = g_AssetLookupServices;
    const ResourceObjectServices resource = g_ResourceObjectServices;
    Asset_InstallScriptServices();  // again: the same services
    EXPECT_NE(lookup.findByName, nullptr);
    EXPECT_NE(lookup.nameByIndex, nullptr);
    EXPECT_EQ(resource.familyCount, 10);
    EXPECT_EQ(g_AssetLookupServices.findByName, lookup.findByName);
    EXPECT_EQ(g_AssetLookupServices.nameByIndex, lookup.nameByIndex);
    EXPECT_EQ(g_ResourceObjectServices.families, resource.families);
    EXPECT_EQ(g_ResourceObjectServices.familyCount, resource.familyCount);
}

// Objects, sounds, timelines, scripts and rooms are found by name, in that order;
// a script also by its name without the "zsl_Script_" prefix.
TEST(AssetServicesTest, AssetLookupFindsObjectsTimelinesScriptsAndRooms)
{
    auto* object = new CObjectDef(0);
    object->SetName("obj_player");
    ObjectTable_Insert(object);
    auto* shared = new CObjectDef(1);
    shared->SetName("__newroom0");  // the object comes first in the order
    ObjectTable_Insert(shared);
    ObjectTable_SetCount(2);
    Room_Init();
    const int32_t timeline = TimeLine_Add();
    Room_Add();
    const int32_t room = Room_Add();
    Script_InstallNames({"zsl_Script_helper", "plain"});
    // Sounds follow objects; of two sounds with one name the last is found.
    for (const char* name : {"snd_hit", "snd_hit", "obj_player"}) {
        g_SoundTables.assets.push_back(std::make_unique<SoundAsset>());
        g_SoundTables.names.emplace_back(name);
    }
    struct Case {
        std::string name;
        int32_t index;
        int32_t kind;
    };
    const Case cases[] = {
        {"obj_player", 0, 0},          {"__newroom0", 1, 0},          {"snd_hit", 1, 2},
        {TimeLine_GetName(timeline), timeline, 8},
        {"helper", 100000, 6},         {"zsl_Script_helper", 100000, 6}, {"plain", 100001, 6},
        {Room_GetName(room), room, 3}, {"OBJ_PLAYER", -1, -1},           {"nothing", -1, -1},
    };
    for (const Case& c : cases) {
        int32_t kind = -1;
        EXPECT_EQ(FindAssetByName(c.name.c_str(), &kind), c.index) << c.name;
        EXPECT_EQ(kind, c.kind) << c.name;
    }
    RValue out{};
    out.kind = VALUE_UNDEFINED;
    ASSERT_TRUE(FindAssetOrConstant("obj_player", &out));
    EXPECT_EQ(out.real, 0.0);
    ReleaseValue(&out);
    Audio_ClearSounds();
    Script_ClearTable();
    Room_Free();
    TimeLines_Free();
    Objects_Free();
}

class ResourceObjectTest : public StandardObjectsTest {};

TEST_F(ResourceObjectTest, ResourceObjectNamesScriptsWithTheirIndices)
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
TEST_F(ResourceObjectTest, ResourceObjectNamesObjectsSoundsTimelinesAndRooms)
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
TEST_F(ResourceObjectTest, ResourceObjectNamesPaths)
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
