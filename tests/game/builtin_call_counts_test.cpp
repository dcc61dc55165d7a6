// Built-ins called with other counts than they are registered with, in a
// loaded game (a room with a physics world, sound on the dummy device) with
// an instance as self. The arguments are a heap block of exactly the values
// passed, so under the sanitizers a direct read of a position that was not
// passed is reported where it happens; the getters read such positions as
// undefined. No built-in is left out: those that end the game or the
// process only ask for it, and the fixture ends the game.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "core/array_ref.h"
#include "core/console.h"
#include "data/ds_pools.h"
#include "data/file_sandbox.h"
#include "game/command_line.h"
#include "game/game_start.h"
#include "game/instance.h"
#include "game/run_state.h"
#include "game/startup.h"
#include "pack_manifest.h"
#include "support/value_builders.h"
#include "vm/arg_getters.h"
#include "vm/array_values.h"
#include "vm/builtin_registry.h"
#include "vm/runtime_error.h"
#include "vm/string_values.h"

namespace {

using testvals::Real;

constexpr const char* kManifest = R"({
  "header": { "name": "bare_calls", "version2": true },
  "objects": [ { "name": "obj_self" } ],
  "rooms": [ { "name": "rm_only", "physics": {}, "instances": [ { "object": "obj_self", "x": 8, "y": 8 } ] } ]
})";

class BuiltinCallCountsTest : public testing::Test {
protected:
    void SetUp() override
    {
        CommandLine_Reset();
        dir_ = std::filesystem::temp_directory_path() / ("kv_call_counts_" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir_ / "save");
        // No window or sound device of the machine's, and files the calls
        // write stay in the scratch folder.
        saved_[2].set = (dir_ / "save").string();
        for (Saved& s : saved_) {
            const char* value = std::getenv(s.name);
            s.had = value != nullptr;
            s.value = value ? value : "";
            setenv(s.name, s.set.c_str(), 1);
        }
        kvtool::DataFileWriter writer;
        std::string error;
        ASSERT_TRUE(kvtool::LoadPackManifest(kManifest, dir_.string(), &writer, &error)) << error;
        std::vector<uint8_t> bytes;
        ASSERT_TRUE(writer.Build(&bytes, &error)) << error;
        const std::string path = (dir_ / "game.win").string();
        FILE* f = std::fopen(path.c_str(), "wb");
        ASSERT_NE(f, nullptr);
        std::fwrite(bytes.data(), 1, bytes.size(), f);
        std::fclose(f);
        ASSERT_TRUE(InitRuntime());
        RunState_SetGameFilePath(path.c_str());
        StartUp();
        StartGame();
        self_ = FindInstanceById(100001);
        ASSERT_NE(self_, nullptr);
    }
    void TearDown() override
    {
        EndGame();
        ShutdownGame();
        RunState_Free();
        // The shutdown emptied every container slot; later tests count
        // containers from slot 0 again.
        DsMapPool.count = DsListPool.count = DsStackPool.count = 0;
        DsQueuePool.count = DsGridPool.count = DsPriorityPool.count = 0;
        Console_Reset();
        CommandLine_Reset();
        FileSandbox_Reset();
        std::filesystem::remove_all(dir_);
        for (const Saved& s : saved_) {
            if (s.had) setenv(s.name, s.value.c_str(), 1);
            else unsetenv(s.name);
        }
    }

    // What the built-in gave on exactly these arguments (which it takes):
    // "error: " and the runtime error's text, or the result as Describe
    // gives it.
    std::string Call(const BuiltinFunction* record, std::vector<RValue> args)
    {
        auto block = std::make_unique<RValue[]>(args.size());
        std::copy(args.begin(), args.end(), block.get());
        const auto argc = static_cast<int32_t>(args.size());
        RValue result{};
        result.kind = VALUE_UNDEFINED;
        const char* savedName = RunningBuiltinName;
        RunningBuiltinName = record->name;
        std::string outcome;
        try {
            RunningArgumentsScope given(block.get(), argc);
            record->handler(result, self_, self_, argc, block.get());
            outcome = Describe(result);
        } catch (const QvZSLException& e) {
            outcome = std::string("error: ") + e.Message();
        }
        RunningBuiltinName = savedName;
        ReleaseValue(&result);
        for (RValue& v : args) ReleaseValue(&v);
        return outcome;
    }
    std::string Call(const char* name, std::vector<RValue> args)
    {
        int32_t index = -1;
        if (!FindFunctionByName(name, &index)) return "no such built-in";
        return Call(BuiltinFunctionAt(index), std::move(args));
    }
    static std::string Describe(const RValue& v)
    {
        char text[64];
        switch (v.Kind()) {
        case VALUE_REAL: std::snprintf(text, sizeof text, "%g", v.real); return text;
        case VALUE_INT64: return "int64 " + std::to_string(v.i64);
        case VALUE_BOOL: return v.real != 0 ? "true" : "false";
        case VALUE_UNDEFINED: return "undefined";
        case VALUE_STRING: return std::string("\"") + (v.str && v.str->text ? v.str->text : "") + "\"";
        case VALUE_ARRAY: return "array of " + std::to_string(v.arr ? v.arr->length : 0);
        default: return "kind " + std::to_string(v.Kind());
        }
    }

    CInstance* self_ = nullptr;
    std::filesystem::path dir_;
    struct Saved {
        const char* name;
        std::string set;
        bool had;
        std::string value;
    };
    Saved saved_[3] = {{"SDL_VIDEODRIVER", "dummy", false, ""},
                       {"SDL_AUDIODRIVER", "dummy", false, ""},
                       {"KORVELT_SAVE_DIR", "", false, ""}};
};

RValue Text(const char* text)
{
    RValue v{};
    NewStringRecord(&v, text);
    return v;
}

// The sweeps' arguments: n values, each the real 0, the real 1 or the text "0".
std::vector<RValue> Filled(int32_t n, int which)
{
    std::vector<RValue> values;
    for (int32_t i = 0; i < n; ++i) values.push_back(which == 2 ? Text("0") : Real(which));
    return values;
}

// Every registered built-in with no arguments at all.
TEST_F(BuiltinCallCountsTest, EveryBuiltinCalledWithNoArgumentsEndsCleanly)
{
    for (int32_t index = 0; index < BuiltinFunctionCount(); ++index) Call(BuiltinFunctionAt(index), {});
    EXPECT_GT(BuiltinFunctionCount(), 2000);
}

// Every registered built-in with each count below its registered one (one
// and two for those of any count), all of reals 0, reals 1 or the text "0".
TEST_F(BuiltinCallCountsTest, EveryBuiltinCalledWithFewerArgumentsEndsCleanly)
{
    for (int which = 0; which < 3; ++which)
        for (int32_t index = 0; index < BuiltinFunctionCount(); ++index) {
            const BuiltinFunction* record = BuiltinFunctionAt(index);
            const int32_t below = record->argumentCount > 0 ? record->argumentCount : 3;
            for (int32_t n = 1; n < below; ++n) Call(record, Filled(n, which));
        }
}

constexpr double kTopRow[] = {1, 2};
constexpr double kBottomRow[] = {3, 4};

// [[1, 2], [3, 4]] followed by the values given.
template <class... Rest>
std::vector<RValue> Grid(Rest... rest)
{
    RValue grid{}, row{};
    NewArrayValue(&grid, 0, nullptr);
    for (const double* pair : {kTopRow, kBottomRow}) {
        NewArrayValue(&row, 2, pair);
        Array_PushValue(&grid, row);
        ReleaseValue(&row);
    }
    return {grid, rest...};
}

using Args = std::vector<RValue>;

Args Reals(std::initializer_list<double> reals)
{
    Args values;
    for (double r : reals) values.push_back(Real(r));
    return values;
}

struct CountCase {
    const char* name;
    std::vector<RValue> (*args)();
    const char* outcome;
};

const CountCase kCountCases[] = {
    {"angle_difference", [] { return Reals({10, 350}); }, "20"},
    {"draw_roundrect_ext", [] { return Reals({1, 2, 30, 40, 4, 5, 0}); }, "undefined"},
    {"draw_roundrect_colour_ext", [] { return Reals({1, 2, 30, 40, 4, 5, 255, 65280, 1}); }, "undefined"},
    {"display_reset", [] { return Reals({0, 1}); }, "0"},
    {"draw_skeleton_instance",
     [] {
         Args a{Real(100001), Text("walk"), Text("skin")};
         for (double r : {0.0, 8.0, 8.0, 1.0, 1.0, 0.0, 16777215.0, 1.0}) a.push_back(Real(r));
         return a;
     },
     "-1"},
    {"font_get_uvs", [] { return Reals({0}); }, "error: trying to get texture from non-existing font"},
    {"skeleton_skin_set", [] { return Args{Text("skin")}; }, "-1"},
    {"skeleton_skin_get", [] { return Args{}; }, "\"\""},
    {"skeleton_attachment_get", [] { return Args{Text("slot")}; }, "\"\""},
    {"gc_get_target_frame_time", [] { return Args{}; }, "int64 100"},
    {"device_mouse_dbclick_enable", [] { return Reals({1}); }, "undefined"},
    {"audio_get_listener_info", [] { return Reals({0}); }, "2"},
    {"audio_free_play_queue", [] { return Reals({200000}); }, "0"},
    {"audio_play_in_sync_group", [] { return Reals({0, 0}); }, "-1"},
    {"physics_particle_group_circle", [] { return Reals({4}); }, "undefined"},
    {"physics_particle_group_box", [] { return Reals({4, 5}); }, "undefined"},
    {"physics_particle_group_polygon", [] { return Args{}; }, "undefined"},
    {"physics_particle_group_add_point", [] { return Reals({4, 5}); }, "undefined"},
    {"steam_current_game_language", [] { return Args{}; }, "\"\""},
    {"steam_available_languages", [] { return Args{}; }, "\"\""},
    {"display_set_gui_maximise", [] { return Args{}; }, "undefined"},
    {"display_set_gui_maximize", [] { return Args{}; }, "undefined"},
    {"surface_create_ext", [] { return Args{}; }, "error: surface_create_ext() not supported"},
    {"display_set_ui_visibility", [] { return Args{}; }, "0"},
    {"display_set_windows_alternate_sync", [] { return Args{}; }, "0"},
    {"window_set_visible", [] { return Args{}; }, "0"},
    {"window_set_showborder", [] { return Args{}; }, "0"},
    {"window_set_showicons", [] { return Args{}; }, "0"},
    {"window_set_stayontop", [] { return Args{}; }, "0"},
    {"window_set_sizeable", [] { return Args{}; }, "0"},
    {"window_view_mouse_set", [] { return Args{}; }, "0"},
    {"window_views_mouse_set", [] { return Args{}; }, "0"},
    {"place_empty", [] { return Reals({300, 300}); }, "1"},
    {"Pellix_DisableAds", [] { return Reals({0}); }, "undefined"},
    {"Pellix_EnableAds", [] { return Reals({0, 0}); }, "undefined"},
    {"ads_setup", [] { return Args{Text("id")}; }, "undefined"},
    {"ads_engagement_active", [] { return Args{}; }, "0"},
    {"clickable_add", [] { return Args{}; }, "undefined"},
    {"array_get_2D", [] { return Grid(Real(1), Real(0)); }, "3"},
    {"array_set_2D", [] { return Grid(Real(0), Real(1), Real(9)); }, "undefined"},
    {"array_set_2D_pre", [] { return Grid(Real(0), Real(1), Real(9)); }, "9"},
    {"array_set_2D_post", [] { return Grid(Real(0), Real(1), Real(9)); }, "2"},
    // Counts their handlers refuse, with their own texts.
    {"array_copy", [] { return Grid(Real(0), Real(0), Real(0)); }, "error: array_copy :: takes 5 arguments"},
    {"json_stringify", [] { return Args{}; }, "error: json_stringify expects a parameter"},
    {"layer_x", [] { return Reals({0}); }, "error: layer_x() - wrong number of arguments"},
    {"camera_get_view_x", [] { return Args{}; }, "error: camera_get_view_x() - wrong number of arguments"},
    {"gpu_set_blendenable", [] { return Args{}; },
     "error: gpu_set_blendenable() - wrong number of parameters (takes a single true\x0c"
     "alse parameter)"},
    {"gpu_get_blendenable", [] { return Reals({1}); }, "error: gpu_get_blendenable() - shouldn't take any arguments"},
    {"event_perform", [] { return Reals({3}); }, "error: event_perform :: takes 2 arguments"},
    {"array_get_2D", [] { return Grid(Real(1)); }, "error: array_get_2D :: takes 3 arguments"},
};

// Built-ins whose handlers read another number of positions than their
// registered count, called with the positions they read; then counts that
// handlers refuse with their own texts.
TEST_F(BuiltinCallCountsTest, BuiltinsRunWithTheCountTheirHandlersRead)
{
    for (const CountCase& c : kCountCases) EXPECT_EQ(Call(c.name, c.args()), c.outcome) << c.name;
}

}  // namespace
