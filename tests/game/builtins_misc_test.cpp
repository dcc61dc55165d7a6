// The miscellaneous group: registration order and conditional groups, debug
// output and commands, alarms, the game speed, window handles, the clipboard,
// the collector built-ins and the not-yet-built external and GIF built-ins.
#include <gtest/gtest.h>

#include <cstdarg>
#include <cstdio>
#include <string>
#include <vector>

#include "data/buffer_table.h"

#include "support/builtin_call_support.h"
#include "core/array_ref.h"
#include "core/console.h"
#include "gfx/gpu_device.h"
#include "core/gc_collect.h"
#include "core/gc_generations.h"
#include "core/gc_settings.h"
#include "core/header_flags.h"
#include "core/object_table.h"
#include "core/test_instance.h"
#include "core/timing.h"
#include "core/value.h"
#include "debug/debug_event_log.h"
#include "game/builtins_debug.h"
#include "game/builtins_misc.h"
#include "game/data_file.h"
#include "game/header_flags.h"
#include "platform/clipboard.h"
#include "platform/window.h"
#include "support/value_builders.h"
#include "vm/builtin_registry.h"
#include "vm/builtin_variables.h"
#include "vm/calls.h"
#include "vm/interpreter.h"
#include "vm/runtime_error.h"
#include "vm/script_table.h"
#include "vm/string_values.h"
#include "support/recording_console.h"
#include "support/raised_message.h"

namespace {

using testvals::Real;

using testsupport::RecordingConsole;

// Holds what the debugger sink received, as type:text. It sits outside the fixture because the
// sink lambda captures nothing and could not reach a member.
std::vector<std::string> s_debuggerEvents;

// Both consoles and the debugger sink are swapped for recorders, so a test can compare exact
// output. Each test starts with the smaller function set, without version 2; tests of the GIF and
// collector built-ins call Register again with version 2 on.
class MiscBuiltinsTest : public HeldBuiltinCallTest {
protected:
    void SetUp() override
    {
        ObjectTable_Reset();
        GC_ResetBarrierState();
        BuiltinVar_Init();
        savedOutput_ = OutputConsole;
        savedDebug_ = DebugConsole;
        OutputConsole = &output_;
        DebugConsole = &debug_;
        // Runs after the consoles are swapped, so anything printed during registration goes to the
        // recorders as well.
        Register(false, false);
        s_debuggerEvents.clear();
        DebugLogEventSink = [](int32_t type, const char* text) {
            s_debuggerEvents.push_back(std::to_string(type) + ":" + text);
        };
    }
    void TearDown() override
    {
        // Values held for the test are released while their objects still exist. Doing this after
        // DestroyAllRegisteredObjects would make the releases touch destroyed objects.
        for (RValue& v : held_) ReleaseValue(&v);
        OutputConsole = savedOutput_;
        DebugConsole = savedDebug_;
        DebugLogEventSink = nullptr;
        g_ClipboardServices = ClipboardServices{};
        // The switches from here on are global and are changed by single tests, so each one is put
        // back whether or not this test touched it.
        GameVersion2Flag = false;
        SteamFlag = false;
        g_GameData.debuggerDisabled = true;
        VMTraceSwitch = false;
        VMBadRefsIgnore = false;
        CollectorThreadWanted = true;
        g_ConsoleSettings.debugOutputFlag = false;
        BreakOnErrorFlag = false;
        DebugOverlayFlags = 0;
        AutoCollect = true;
        CollectRequest = false;
        GCBudgetMicroseconds = 100;
        GameFrameTimer.SetFps(0);
        ClearBuiltinFunctions();
        // The objects go first, then the pools that keep freed ones, and only then is the table
        // that lists them reset.
        DestroyAllRegisteredObjects();
        QvObjectBase::PurgeFreePools();
        ObjectTable_Reset();
        GC_ResetBarrierState();
        BuiltinVar_Free();
    }

    // Both tables are emptied first, so indices and totals start from zero on each call. The two
    // flags must be set before InitMiscFunctions, which chooses the conditional groups by them.
    static void Register(bool version2, bool steam)
    {
        ClearBuiltinFunctions();
        Script_ClearTable();
        GameVersion2Flag = version2;
        SteamFlag = steam;
        InitMiscFunctions();
    }
    static bool Known(const char* name)
    {
        int32_t index = -1;
        return FindFunctionByName(name, &index);
    }

    // Runs the built-in and returns the text of the error it raises, so a test can compare the
    // message.
    std::string Raised(const char* name, std::vector<RValue> args)
    {
        return testsupport::RaisedMessage([&] { Call(name, std::move(args)); });
    }
    // Reads a struct member as a number whether it is stored as an int64 or a real. A missing
    // member fails the test and gives -12345, a value no test expects, so the caller's own
    // comparison fails too.
    static double Member(const RValue& s, const char* name)
    {
        EXPECT_EQ(s.Kind(), uint32_t(VALUE_OBJECT));
        const RValue* m = s.obj->FindMember(name);
        EXPECT_NE(m, nullptr) << name;
        if (m == nullptr) return -12345;
        return m->Kind() == VALUE_INT64 ? double(m->i64) : m->real;
    }

    RecordingConsole output_;
    RecordingConsole debug_;
    tagIConsole* savedOutput_ = nullptr;
    tagIConsole* savedDebug_ = nullptr;
};

// ---- registration ---------------------------------------------------------------------

TEST_F(MiscBuiltinsTest, RegistersTheWholeGroupInOrder)
{
    Register(true, false);
    // Listed in registration order: the row number is the expected index in the function table. A
    // count of -1 stands for a variable number of arguments.
    const struct {
        const char* name;
        int32_t count;
    } expected[] = {
        {"event_inherited", 0},          {"event_perform", 2},          {"event_perform_async", 2},
        {"event_user", 1},               {"event_perform_object", 3},   {"external_define", -1},
        {"external_call", -1},           {"external_free", 1},          {"window_handle", 0},
        {"window_device", 0},            {"show_debug_message", 1},     {"show_debug_overlay", 1},
        {"debug_event", 1},              {"debug_get_callstack", 0},    {"gif_add_surface", 3},
        {"gif_save", 2},                 {"gif_save_buffer", 1},        {"gif_open", -1},
        {"alarm_set", 2},                {"alarm_get", 1},              {"variable_global_exists", 1},
    };
    for (size_t i = 0; i < std::size(expected); ++i) {
        const BuiltinFunction* f = BuiltinFunctionAt(int32_t(i));
        // Stops the test here, since the next lines read through the pointer.
        ASSERT_NE(f, nullptr);
        EXPECT_STREQ(f->name, expected[i].name);
        EXPECT_EQ(f->argumentCount, expected[i].count) << expected[i].name;
    }
    const int32_t total = BuiltinFunctionCount();
    EXPECT_EQ(total, 91);
    // These two neighbours pin where the clipboard functions end and the date functions begin.
    // Something added or lost before them shifts both names.
    EXPECT_STREQ(BuiltinFunctionAt(44)->name, "clipboard_get_text");
    EXPECT_STREQ(BuiltinFunctionAt(45)->name, "date_current_datetime");
    // The last entries are addressed from the end, which checks the tail of the order without
    // listing everything in between.
    EXPECT_STREQ(BuiltinFunctionAt(total - 3)->name, "game_set_speed");
    EXPECT_STREQ(BuiltinFunctionAt(total - 1)->name, "extension_get_string");
    // Shared handlers: the instance and struct forms are one function each.
    int32_t a = -1, b = -1;
    FindFunctionByName("variable_instance_get", &a);
    FindFunctionByName("variable_struct_get", &b);
    EXPECT_EQ(BuiltinFunctionAt(a)->handler, BuiltinFunctionAt(b)->handler);
}

TEST_F(MiscBuiltinsTest, ConditionalGroups)
{
    // The Steam flag removes the three external_ functions, so 91 becomes 88 and 81 becomes 78.
    // Version 2 adds ten, among them the four gif_ functions and the collector ones, so 81 becomes
    // 91. The two conditions act independently, which the four rows show.
    const struct {
        bool version2, steam;
        bool external, gif, gc;
        int32_t total;
    } cases[] = {
        {true, false, true, true, true, 91},
        {true, true, false, true, true, 88},
        {false, false, true, false, false, 81},
        {false, true, false, false, false, 78},
    };
    for (const auto& c : cases) {
        Register(c.version2, c.steam);
        EXPECT_EQ(Known("external_define"), c.external);
        EXPECT_EQ(Known("external_free"), c.external);
        EXPECT_EQ(Known("gif_open"), c.gif);
        EXPECT_EQ(Known("gc_collect"), c.gc);
        EXPECT_EQ(Known("gc_get_target_frame_time"), c.gc);
        EXPECT_EQ(BuiltinFunctionCount(), c.total);
    }
}

TEST_F(MiscBuiltinsTest, GifBuiltinsReachTheWriter)
{
    Register(true, false);
    // Only one argument is given, so the width and height are missing and an error is raised
    // before any writer is opened. The loop below relies on that.
    EXPECT_EQ(Raised("gif_open", {Real(10)}), "gif_open: must specify dimensions for gif");
    // No writer is open: every other gif_ built-in answers -1.
    for (const char* name : {"gif_add_surface", "gif_save", "gif_save_buffer"}) {
        const RValue r = Call(name, {Real(0), Real(0), Real(1)});
        EXPECT_EQ(r.Kind(), uint32_t(VALUE_REAL)) << name;
        EXPECT_EQ(r.real, -1) << name;
    }
}

TEST_F(MiscBuiltinsTest, ExtensionGetStringNeedsTwoArgumentsAndAListedExtension)
{
    EXPECT_NE(Raised("extension_get_string", {Str("ext")}).find("should be passed two parameters"),
              std::string::npos);
    // With both arguments present the count check passes, and the call gets as far as looking the
    // extension up.
    EXPECT_NE(Raised("extension_get_string", {Str("ext"), Str("opt")}).find("Extension not found"),
              std::string::npos);
}

// ---- debug output ---------------------------------------------------------------------

TEST_F(MiscBuiltinsTest, ShortMessageIsOneLine)
{
    Call("show_debug_message", {Str("hello %s %d")});  // script text is never a format
    // Text and line end must arrive in one write; two writes would show up as two recorded calls.
    ASSERT_EQ(output_.calls.size(), 1u);
    EXPECT_EQ(output_.calls[0], "hello %s %d\n");
    Call("show_debug_message", {Real(2.5)});
    EXPECT_EQ(output_.calls.back(), "2.50\n");  // the engine's number text
}

TEST_F(MiscBuiltinsTest, LongMessageIsWrittenInPieces)
{
    // Up to 1024 characters go out in one write. A longer text is cut into pieces of 1023, so 1025
    // gives 1023 and 2, and 2050 gives 1023, 1023 and 4.
    const struct {
        size_t length;
        std::vector<size_t> pieces;  // lengths without the final line end
    } cases[] = {
        {1024, {1024}},
        {1025, {1023, 2}},
        {2046, {1023, 1023}},
        {2050, {1023, 1023, 4}},
    };
    for (const auto& c : cases) {
        output_.calls.clear();
        std::string text(c.length, 'a');
        // Repeating the alphabet makes position visible: 1023 leaves 9 when divided by 26, so the
        // second piece starts at 'j' and not at 'a'. A lost, repeated or swapped piece then
        // changes the joined text, which a run of equal letters could hide.
        for (size_t i = 0; i < c.length; ++i) text[i] = char('a' + i % 26);
        Call("show_debug_message", {Str(text.c_str())});
        ASSERT_EQ(output_.calls.size(), c.pieces.size()) << c.length;
        std::string joined;
        for (size_t i = 0; i < c.pieces.size(); ++i) {
            // Only the last piece carries the line end, so it is one character longer than the
            // table says. A line end in an earlier piece would split the message on screen.
            const bool last = i + 1 == c.pieces.size();
            EXPECT_EQ(output_.calls[i].size(), c.pieces[i] + (last ? 1 : 0)) << c.length << " piece " << i;
            EXPECT_EQ(output_.calls[i].back() == '\n', last);
            joined += output_.calls[i];
        }
        EXPECT_EQ(joined, text + "\n");
    }
}

TEST_F(MiscBuiltinsTest, DebuggerGetsMessagesOnlyWhenVersion2AndNotDisabled)
{
    Call("show_debug_message", {Str("first")});
    EXPECT_TRUE(s_debuggerEvents.empty());
    // Both conditions are now met. The message and the debug_event text then reach the sink with
    // the same type, 1, while "first" was sent too early and must not appear.
    GameVersion2Flag = true;
    g_GameData.debuggerDisabled = false;
    Call("show_debug_message", {Str("second")});
    Call("debug_event", {Str("custom")});
    EXPECT_EQ(s_debuggerEvents, (std::vector<std::string>{"1:second", "1:custom"}));
}

TEST_F(MiscBuiltinsTest, ShowDebugOverlaySetsAndClearsItsBit)
{
    // A bit that does not belong to the overlay switch is set beforehand. It must survive both
    // calls, so the built-in has to change its own bit and not assign the whole value.
    DebugOverlayFlags = 1;
    Call("show_debug_overlay", {testvals::Bool(true)});
    EXPECT_EQ(DebugOverlayFlags, 1u | kDebugOverlayShown);
    Call("show_debug_overlay", {Real(0)});
    EXPECT_EQ(DebugOverlayFlags, 1u);
}

// ---- debug_event ------------------------------------------------------------------------

TEST_F(MiscBuiltinsTest, DebugEventCommandsMatchByPrefix)
{
    // A command is recognised by its opening characters, so trailing text as in BreakOnErrorPlease
    // does no harm. The On and Off forms of MultithreadGC differ in the 15th character, which is
    // why comparing 15 is enough to tell them apart.
    const struct {
        const char* text;
        bool* flag;
        bool expected;
    } cases[] = {
        {"VMTraceOn", &VMTraceSwitch, true},
        {"VMTraceOff", &VMTraceSwitch, false},
        {"VMBadRefsIgnore", &VMBadRefsIgnore, true},
        {"VMBadRefsCrash", &VMBadRefsIgnore, false},
        {"MultithreadGCOff", &CollectorThreadWanted, false},
        {"MultithreadGCOn", &CollectorThreadWanted, true},
        {"MultithreadGCOf", &CollectorThreadWanted, false},  // 15 characters compared
        {"OutputDebugOn", &g_ConsoleSettings.debugOutputFlag, true},
        {"OutputDebugOff", &g_ConsoleSettings.debugOutputFlag, false},
        {"BreakOnErrorPlease", &BreakOnErrorFlag, true},
    };
    // Each flag is first set to the opposite of what is expected. Otherwise a command that did
    // nothing would pass whenever the flag already had the right value.
    for (const auto& c : cases) {
        *c.flag = !c.expected;
        const RValue r = Call("debug_event", {Str(c.text)});
        EXPECT_EQ(*c.flag, c.expected) << c.text;
        // A struct comes back for the switch commands too, not just for those that report figures.
        EXPECT_EQ(r.Kind(), uint32_t(VALUE_OBJECT)) << c.text;
    }
}

TEST_F(MiscBuiltinsTest, DumpMemoryMatchesOnSixCharacters)
{
    const RValue r = Call("debug_event", {Str("DumpMe")});
    EXPECT_GT(Member(r, "totalUsed"), 0);
    // Member turns both number kinds into a double, so the stored kind has to be checked
    // separately.
    EXPECT_EQ(r.obj->FindMember("totalUsed")->Kind(), uint32_t(VALUE_INT64));
    EXPECT_NE(output_.All().find("Total memory used = "), std::string::npos);
}

TEST_F(MiscBuiltinsTest, OtherTextGivesAnEmptyStruct)
{
    const RValue r = Call("debug_event", {Str("Nothing special")});
    ASSERT_EQ(r.Kind(), uint32_t(VALUE_OBJECT));
    // An empty struct may have no member table at all or one without entries; both count as empty.
    EXPECT_TRUE(r.obj->members == nullptr || r.obj->members->Count() == 0);
    EXPECT_TRUE(output_.calls.empty());
}

TEST_F(MiscBuiltinsTest, ResourceCountsReportsAndFillsTheStruct)
{
    const RValue r = Call("debug_event", {Str("ResourceCounts")});
    const std::string report = debug_.All();
    // Searching backwards from position 0 can only match at the very start, so this tests that the
    // report begins with these lines.
    EXPECT_EQ(report.rfind("Resource Counts\nDS Lists: 0\nDS Maps: 0\n", 0), 0u) << report;
    EXPECT_NE(report.find("MP Grids: 0\nSprites: 0\n"), std::string::npos);  // no room: no instance line
    EXPECT_NE(report.find("Particle Emitters: 0\n"), std::string::npos);
    for (const char* name : {"listCount", "listMaxIndex", "mapCount", "queueCount", "gridCount", "priorityCount",
                             "stackCount", "mpGridCount", "bufferCount"})
        EXPECT_EQ(Member(r, name), 0) << name;
    // The buffer table keeps its size once grown (other tests in this
    // program make buffers): the report gives that size.
    int32_t capacity = 0;
    // The count of used buffers is ignored here; the call is made for the capacity it writes out.
    Buffers_CountUsed(&capacity);
    EXPECT_EQ(Member(r, "bufferMaxIndex"), capacity);
}

// ---- alarms and game speed ------------------------------------------------------------------

double s_alarms[12];
// Takes the place of the real alarm getter and reads s_alarms for whatever instance is given. The
// index must be 0 to 11, so the built-in has to turn away others before calling it.
bool AlarmGetter(CInstance*, int32_t index, RValue* out)
{
    out->real = s_alarms[index];
    out->flags = 0;
    out->kind = VALUE_REAL;
    return true;
}
// Stores the value exactly as received. The 7 found later for 7.9 therefore shows that alarm_set
// truncated it before the variable was set.
bool AlarmSetter(CInstance*, int32_t index, RValue* value)
{
    s_alarms[index] = value->real;
    return true;
}

TEST_F(MiscBuiltinsTest, AlarmsGoThroughTheAlarmVariable)
{
    // Replaces the handlers in the variable's own table row. The values can only arrive in
    // s_alarms if alarm_set and alarm_get go through that row.
    const int32_t row = BuiltinVar_Find("alarm");
    ASSERT_GE(row, 0);
    BuiltinVariables[row].getter = AlarmGetter;
    BuiltinVariables[row].setter = AlarmSetter;
    for (double& a : s_alarms) a = -1;
    auto* inst = new TestInstance();
    // The replaced getter and setter ignore the instance, so for them it only has to be a pointer
    // to pass along. The last check below passes none and expects -1.
    CInstance* self = reinterpret_cast<CInstance*>(inst);

    Call("alarm_set", {Real(3), Real(7.9)}, self);
    EXPECT_EQ(s_alarms[3], 7);  // truncated
    EXPECT_EQ(Call("alarm_get", {Real(3)}, self).real, 7);
    Call("alarm_set", {Real(12), Real(5)}, self);  // ignored
    Call("alarm_set", {Real(-1), Real(5)}, self);
    // Index 12 is one past the last alarm and -1 one before the first. Neither call may change a
    // slot, so slot 3 alone differs from its starting value.
    for (int i = 0; i < 12; ++i) EXPECT_EQ(s_alarms[i], i == 3 ? 7 : -1);
    EXPECT_EQ(Call("alarm_get", {Real(12)}, self).real, -1);
    EXPECT_EQ(Call("alarm_get", {Real(0)}, nullptr).real, -1);  // no instance
}

TEST_F(MiscBuiltinsTest, GameSpeed)
{
    GameFrameTimer.SetFps(0);
    EXPECT_EQ(Call("game_get_speed", {Real(0)}).real, 0);
    Call("game_set_speed", {Real(50), Real(0)});
    EXPECT_EQ(Call("game_get_speed", {Real(0)}).real, 50);
    // Type 0 is frames per second and type 1 is microseconds per frame: 1000000 / 50 = 20000.
    EXPECT_EQ(Call("game_get_speed", {Real(1)}).real, 20000);
    Call("game_set_speed", {Real(30), Real(2)});  // unknown type: unchanged
    EXPECT_EQ(Call("game_get_speed", {Real(0)}).real, 50);
    // The same conversion the other way round: 1000000 / 25000 = 40 frames per second.
    Call("game_set_speed", {Real(25000), Real(1)});
    EXPECT_EQ(Call("game_get_speed", {Real(0)}).real, 40);
    // A frame time of zero cannot be divided by; it gives a speed of 0.
    Call("game_set_speed", {Real(0), Real(1)});
    EXPECT_EQ(Call("game_get_speed", {Real(0)}).real, 0);
    EXPECT_EQ(Raised("game_set_speed", {Real(-1), Real(0)}), "game_set_speed() - game time can't run backwards");
}

// ---- window handles and clipboard ---------------------------------------------------------

TEST_F(MiscBuiltinsTest, WindowHandlesAreNullPointersWithoutAWindow)
{
    // Makes sure no device is left over from elsewhere, as window_device is expected to answer a
    // null pointer here.
    Graphics::SetDevice(nullptr);
    for (const char* name : {"window_handle", "window_device"}) {
        const RValue r = Call(name, {});
        EXPECT_EQ(r.Kind(), uint32_t(VALUE_PTR));
        EXPECT_EQ(r.ptr, nullptr);
    }
}

TEST_F(MiscBuiltinsTest, WindowHandleIsTheWindow)
{
    // The window layer has to be started before a window can be created. It is stopped again at
    // the end, because other tests here expect no window.
    ASSERT_TRUE(PlatformWindow_Start(false));
    WindowSpec spec;
    spec.width = 32;
    spec.height = 32;
    ASSERT_TRUE(PlatformWindow_Create(spec));
    const RValue r = Call("window_handle", {});
    EXPECT_EQ(r.Kind(), uint32_t(VALUE_PTR));
    EXPECT_NE(r.ptr, nullptr);
    EXPECT_EQ(r.ptr, PlatformWindow_Handle());
    PlatformWindow_Stop();
}

// Stands in for the system clipboard, so the test neither reads nor overwrites the user's own.
std::string s_clipboard;
// Records that setText was called at all. The text alone would not show it, since setting an empty
// text looks the same as setting nothing.
bool s_clipboardSet = false;

TEST_F(MiscBuiltinsTest, ClipboardWithoutAWindowIsEmpty)
{
    EXPECT_EQ(Call("clipboard_has_text", {}).real, 0);
    const RValue text = Call("clipboard_get_text", {});
    // The answer must be a real string value with empty text, so a script can go on using it as a
    // string.
    ASSERT_EQ(text.Kind(), uint32_t(VALUE_STRING));
    EXPECT_STREQ(text.str->text, "");
    Call("clipboard_set_text", {Str("dropped")});
}

TEST_F(MiscBuiltinsTest, ClipboardGoesThroughTheWindowLayer)
{
    s_clipboard.clear();
    s_clipboardSet = false;
    // The three services are replaced for this test; TearDown sets them back to an empty set.
    g_ClipboardServices.hasText = [] { return !s_clipboard.empty(); };
    g_ClipboardServices.getText = [](std::string* out) {
        *out = s_clipboard;
        return true;
    };
    g_ClipboardServices.setText = [](const char* text) {
        s_clipboard = text;
        s_clipboardSet = true;
        return true;
    };
    // The two escaped bytes are one letter in UTF-8. Getting the same bytes back shows that the
    // text passes through in both directions without conversion.
    Call("clipboard_set_text", {Str("k\xC3\xB6nig")});
    EXPECT_EQ(Call("clipboard_has_text", {}).real, 1);
    EXPECT_STREQ(Call("clipboard_get_text", {}).str->text, "k\xC3\xB6nig");

    // Cleared again after the successful call above, so that it reports on the next call only.
    s_clipboardSet = false;
    RValue noText{};
    noText.kind = VALUE_STRING;  // a string value without a text
    const RValue r = Call("clipboard_set_text", {noText});
    EXPECT_FALSE(s_clipboardSet);
    EXPECT_EQ(r.Kind(), uint32_t(VALUE_REAL));
    EXPECT_EQ(r.real, 0);
}

// ---- collector ----------------------------------------------------------------------------

TEST_F(MiscBuiltinsTest, CollectorSwitches)
{
    // The collector functions are registered with version 2 only, so the set made in SetUp does
    // not have them.
    Register(true, false);
    Call("gc_enable", {Real(0)});
    EXPECT_FALSE(AutoCollect);
    EXPECT_EQ(Call("gc_is_enabled", {}).real, 0);
    Call("gc_enable", {Real(1)});
    EXPECT_EQ(Call("gc_is_enabled", {}).real, 1);
    // The call leaves CollectRequest raised, and the flag is still set after it returns.
    Call("gc_collect", {});
    EXPECT_TRUE(CollectRequest);

    Call("gc_target_frame_time", {testvals::Int64(250)});
    EXPECT_EQ(GCBudgetMicroseconds, 250);
    // A negative budget is stored as 0, and the answer is an int64 even though a real was passed
    // in.
    Call("gc_target_frame_time", {Real(-5)});
    const RValue t = Call("gc_get_target_frame_time", {});
    EXPECT_EQ(t.Kind(), uint32_t(VALUE_INT64));
    EXPECT_EQ(t.i64, 0);
}

TEST_F(MiscBuiltinsTest, StatsBeforeAnyCollection)
{
    Register(true, false);
    // Clears the figures of earlier collections; the zeros expected below depend on it.
    GC_ResetCollectorState();
    QvObjectBase::Alloc(0, VALUE_UNSET, OBJECT_KIND_STRUCT, false);
    QvObjectBase* old = QvObjectBase::Alloc(0, VALUE_UNSET, OBJECT_KIND_STRUCT, false);
    // Moved to generation 3 by hand, as no collection runs here that could promote it. The check
    // at the end needs at least one object there.
    old->generation = 3;
    // Taken before the call, because the stats struct and its array are objects too and would
    // raise the number.
    const int32_t live = g_ObjectTable.count;
    const RValue s = Call("gc_get_stats", {});
    EXPECT_EQ(Member(s, "objects_touched"), 0);
    EXPECT_EQ(Member(s, "objects_collected"), 0);
    EXPECT_EQ(Member(s, "traversal_time"), 0);
    EXPECT_EQ(Member(s, "gc_frame"), 0);
    EXPECT_EQ(Member(s, "num_generations"), 5);
    const RValue* counts = s.obj->FindMember("num_objects_in_generation");
    ASSERT_NE(counts, nullptr);
    ASSERT_EQ(counts->Kind(), uint32_t(VALUE_ARRAY));
    ASSERT_EQ(counts->arr->length, 5);
    // The five generations together must give the number of live objects, which shows that none is
    // left out or counted twice.
    double total = 0;
    for (int g = 0; g < 5; ++g) total += counts->arr->items[g].real;
    EXPECT_EQ(total, live);  // counted before the stats struct was made
    EXPECT_GE(counts->arr->items[3].real, 1);
}

}  // namespace
