// The OS and URL built-ins run by name: the URL handler's checks and the
// argument vector the launcher receives, os_get_info's map, the language
// and region from the locale, the OS variables and constants.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "core/console.h"
#include "data/ds_map.h"
#include "data/ds_pools.h"
#include "data/file_whole.h"
#include "game/header_flags.h"
#include "net/os_builtin_vars.h"
#include "net/os_constants.h"
#include "net/platform_services.h"
#include "platform/url_launcher.h"
#include "support/builtin_call_support.h"
#include "support/raised_message.h"
#include "support/recording_console.h"
#include "support/temp_game_folders.h"
#include "support/value_builders.h"
#include "vm/builtin_variables.h"
#include "vm/constants.h"
#include "vm/string_values.h"

namespace {

using testsupport::RaisedMessage;
using testvals::Real;

// Replaces the URL launcher with a recorder, so that opening a URL can be checked by its argument
// vector without starting a program. The list holds the vectors in call order; the fixture clears
// it, installs the recorder and enters temporary folders before each test. The remaining tests
// read operating system facts through built-ins, variables and constants, checking exact values
// where they are fixed and only kinds or ranges where they depend on the machine.
std::vector<std::vector<std::string>> g_launches;
// What the recorder reports as its result; a test sets it to false to play a failed launch.
bool g_launchWorks = true;

bool RecordLaunch(const std::vector<std::string>& argv)
{
    // Recorded before the result is given, so a launch that is reported as failed is in the list
    // too.
    g_launches.push_back(argv);
    return g_launchWorks;
}

const char* kProtocolMissing =
    "Protocol missing from URL. Should start with http, https, mailto etc or reference a saved or included file.";

class PlatformOsTest : public HeldBuiltinCallTest {
protected:
    void SetUp() override
    {
        ClearBuiltinFunctions();
        RegisterPellixFunctions();
        // The list and the flag are globals that survive from test to test, so both are reset
        // here.
        g_launches.clear();
        g_launchWorks = true;
        // The hook must be in place before any url_open call; TearDown sets it back to null.
        g_UrlLauncher.launch = RecordLaunch;
        ASSERT_NO_FATAL_FAILURE(folders_.Enter("url"));
    }
    void TearDown() override
    {
        folders_.Leave();
        g_UrlLauncher.launch = nullptr;
        for (RValue& v : held_) ReleaseValue(&v);
        held_.clear();
        ClearBuiltinFunctions();
    }
    std::string Raised(const char* name, std::vector<RValue> args)
    {
        return RaisedMessage([&] { Call(name, std::move(args)); });
    }
    testsupport::TempGameFolders folders_;
};

TEST_F(PlatformOsTest, WebUrlsLaunchTheOpenerWithTheUrlAsItsOneArgument)
{
    // Each pair is the text passed in and the text launched. The case of the scheme and host is
    // kept, repeated slashes after the scheme are reduced, and backslashes become slashes.
    const std::pair<const char*, const char*> cases[] = {
        {"HTTPS://Example.com/a", "HTTPS://Example.com/a"},
        {"http:///a//b", "http://a/b"},
        {"https:\\\\host\\x", "https://host/x"},
        {"mailto:someone@example.com", "mailto:someone@example.com"},
        // Shell characters are only characters of the one argument.
        {"http://a/$(touch x);rm -rf ~ `id` | cat", "http://a/$(touch x);rm -rf ~ `id` | cat"},
    };
    for (const auto& [url, launched] : cases) {
        g_launches.clear();
        const RValue r = Call("url_open", {Str(url)});
        ASSERT_EQ(r.Kind(), VALUE_REAL) << url;
        EXPECT_EQ(r.real, 0.0);
        // The size is asserted before the first element is read, since indexing an empty vector is
        // undefined.
        ASSERT_EQ(g_launches.size(), 1u) << url;
        // Comparing the whole vector shows that there are exactly two elements: the opener and the
        // URL, unsplit.
        EXPECT_EQ(g_launches[0], (std::vector<std::string>{"xdg-open", launched})) << url;
    }
    // The _ext and _full forms ignore their target and options.
    g_launches.clear();
    Call("url_open_ext", {Str("http://a"), Str("_blank")});
    Call("Pellix_OpenURL_full", {Str("http://b"), Str("_blank"), Str("x")});
    ASSERT_EQ(g_launches.size(), 2u);
    EXPECT_EQ(g_launches[1][1], "http://b");
}

TEST_F(PlatformOsTest, FileNamesOpenOnlyWhenTheGameHasThem)
{
    // The name has no scheme, so it opens only because this file exists in the save area.
    ASSERT_TRUE(File_SaveToSaveArea("notes.txt", "x", 1));
    Call("url_open", {Str("notes.txt")});
    ASSERT_EQ(g_launches.size(), 1u);
    std::string save = folders_.save;
    // The prefix already ends with the slash that starts an absolute path, so substr(1) drops it
    // from the folder. A folder /tmp/save would give file:/tmp/save/notes.txt.
    EXPECT_EQ(g_launches[0][1], "file:/" + save.substr(1) + "/notes.txt");

    EXPECT_EQ(Raised("url_open", {Str("nowhere.txt")}), kProtocolMissing);
    // A drive letter's colon makes a file name, not a scheme.
    EXPECT_EQ(Raised("url_open", {Str("C:\\x.txt")}), kProtocolMissing);
    EXPECT_EQ(Raised("url_open", {Str("../outside/x.txt")}), kProtocolMissing);
    // Still the one launch from above: the three refused names added none.
    EXPECT_EQ(g_launches.size(), 1u);
}

TEST_F(PlatformOsTest, RefusedTextsRaiseAndLaunchNothing)
{
    // The prefix is recognised in any letter case, and the call is refused before the launcher is
    // reached.
    EXPECT_EQ(Raised("url_open", {Str("FILE:/etc/passwd")}), "file URI protocol not support.");
    EXPECT_EQ(Raised("url_open", {Str("file:/x")}), "file URI protocol not support.");
    EXPECT_EQ(Raised("url_open", {Real(3)}), "Illegal argument type");
    EXPECT_EQ(Raised("url_open", {}), "Illegal argument count");
    testsupport::RecordingConsole debug;
    testsupport::ConsoleCapture capture(DebugConsole, debug);
    // These have a scheme but not an accepted one. "file:relative" lacks the slash after the
    // colon, so it gets this general message and not the one for file URIs.
    for (const char* url : {"javascript:alert(1)", "smb://host/share", "file:relative"})
        EXPECT_EQ(Raised("url_open", {Str(url)}), "Could not launch openUrl") << url;
    EXPECT_TRUE(g_launches.empty());
}

TEST_F(PlatformOsTest, AFailedLaunchRaises)
{
    // SetUp turns this back on for the next test.
    g_launchWorks = false;
    testsupport::RecordingConsole debug;
    testsupport::ConsoleCapture capture(DebugConsole, debug);
    EXPECT_EQ(Raised("url_open", {Str("http://a")}), "Could not launch openUrl");
    // A refusal by the launcher leaves a line on the debug console besides raising the error.
    EXPECT_EQ(debug.text, "OpenURL: ShellExecute failed.\n");
}

TEST_F(PlatformOsTest, DomainIsLocalhost)
{
    const RValue r = Call("url_get_domain", {Real(1)});
    ASSERT_EQ(r.Kind(), VALUE_STRING);
    EXPECT_STREQ(r.str->text, "localhost");
}

// Gives a map value as text, with its kind stored through the pointer. 0xFFFF marks a missing key;
// kinds other than string and real give an empty text, so callers check the kind for those. The
// map must not be null.
std::string TextAt(CDS_Map* m, const char* key, uint32_t* kind)
{
    RValue k = testvals::OfKind(VALUE_UNDEFINED);
    CreateStringValue(&k, key);
    const DsMapEntry* e = m->Find(k);
    // The key was made only for the lookup; the entry found belongs to the map and stays readable.
    ReleaseValue(&k);
    *kind = e ? e->value.Kind() : 0xFFFF;
    if (!e) return "<absent>";
    if (e->value.Kind() == VALUE_STRING) return e->value.str->text;
    if (e->value.Kind() == VALUE_REAL) return std::to_string(e->value.real);
    return "";
}

TEST_F(PlatformOsTest, OsInfoIsANewMapEachCall)
{
    const RValue first = Call("os_get_info", {});
    const RValue second = Call("os_get_info", {});
    ASSERT_EQ(first.Kind(), VALUE_REAL);
    // The result is a map index, and two live maps can't share one, so each call must have made
    // its own.
    EXPECT_NE(first.real, second.real);
    CDS_Map* m = DsMap_Get(static_cast<int32_t>(first.real));
    ASSERT_NE(m, nullptr);
    uint32_t kind = 0;
    const std::string udid = TextAt(m, "udid", &kind);
    EXPECT_EQ(kind, uint32_t(VALUE_STRING));
    EXPECT_FALSE(udid.empty());
    EXPECT_LE(udid.size(), 2047u);
    // TextAt formats numbers with std::to_string, so the expected value is formatted the same way.
    EXPECT_EQ(TextAt(m, "is64bit", &kind), std::to_string(1.0));
    TextAt(m, "video_adapter_description", &kind);
    EXPECT_EQ(kind, uint32_t(VALUE_STRING));
    EXPECT_EQ(TextAt(m, "video_adapter_vendorid", &kind), std::to_string(0.0));
    TextAt(m, "video_d3d11_swapchain", &kind);
    // Only the kind is checked, as the pointer itself differs from run to run.
    EXPECT_EQ(kind, uint32_t(VALUE_PTR));
    // The caller owns the maps that os_get_info returns, so both are destroyed here.
    DsMapDestroyByIndex(static_cast<int32_t>(first.real));
    DsMapDestroyByIndex(static_cast<int32_t>(second.real));
}

TEST_F(PlatformOsTest, LanguageAndRegionFollowTheLocale)
{
    const char* saved = std::getenv("LC_ALL");
    // The text is copied at once, because setenv may invalidate the pointer from getenv. After
    // this, saved only tells whether the variable was set.
    const std::string keep = saved ? saved : "";
    const std::pair<const char*, const char*> cases[] = {{"da_DK.UTF-8", "da"}, {"xx_YY.UTF-8", "--"}};
    for (const auto& [locale, language] : cases) {
        // LC_ALL overrides the other locale variables, so the machine's own settings don't affect
        // the result. An unknown language gives "--".
        setenv("LC_ALL", locale, 1);
        EXPECT_STREQ(Call("os_get_language", {}).str->text, language) << locale;
    }
    // The loop ended on the unknown locale, so the Danish one is set again for the region.
    setenv("LC_ALL", "da_DK.UTF-8", 1);
    EXPECT_STREQ(Call("os_get_region", {}).str->text, "DK");
    // A variable that was not set is removed again, not left as an empty string.
    if (saved) setenv("LC_ALL", keep.c_str(), 1);
    else unsetenv("LC_ALL");
}

TEST_F(PlatformOsTest, SmallQueries)
{
    EXPECT_STREQ(Call("os_get_config", {}).str->text, "Default");
    EXPECT_EQ(Call("os_lock_orientation", {Real(1)}).real, 0.0);
    EXPECT_EQ(Call("os_lock_orientation", {Real(0)}).real, 0.0);
    const RValue connected = Call("os_is_network_connected", {});
    ASSERT_EQ(connected.Kind(), VALUE_REAL);
    // The answer depends on the machine, so either value passes.
    EXPECT_TRUE(connected.real == 0.0 || connected.real == 1.0);
    EXPECT_GT(Call("display_get_dpi_x", {}).real, 0.0);
    EXPECT_GT(Call("display_get_dpi_y", {}).real, 0.0);
}

TEST(OsBuiltinVars, ReadOnlyRowsWithTheirValues)
{
    // The whole table, as start-up makes it: the six rows come last.
    BuiltinVar_Init();
    const std::pair<const char*, double> fixed[] = {{"os_type", 0}, {"os_device", -1}, {"os_browser", -1}};
    for (const auto& [name, value] : fixed) {
        const int32_t id = BuiltinVar_Find(name);
        // A name that is not found gives a negative id, which must not reach the array index
        // below.
        ASSERT_GE(id, 0) << name;
        RValue out = testvals::OfKind(VALUE_UNDEFINED);
        ASSERT_TRUE(BuiltinVariables[id].getter(nullptr, 0, &out));
        EXPECT_EQ(out.real, value) << name;
        // A null setter is what makes a variable read-only.
        EXPECT_EQ(BuiltinVariables[id].setter, nullptr) << name;
    }
    // Pins the order of the table: this row has to be the last.
    EXPECT_EQ(BuiltinVar_Find("browser_height"), BuiltinVariableCount - 1);
    RValue version = testvals::OfKind(VALUE_UNDEFINED);
    ASSERT_TRUE(BuiltinVariables[BuiltinVar_Find("os_version")].getter(nullptr, 0, &version));
    EXPECT_GT(version.real, 65536.0);
}

TEST(OsConstants, VersionTwoFlagChoosesOsPspOrTheKeyboardGroups)
{
    const bool saved = GameVersion2Flag;
    for (bool version2 : {false, true}) {
        // Constants from the previous pass would otherwise remain, and os_psp would still be found
        // in the second pass, where it must be absent.
        FreeConstants();
        // The flag is read during registration, so it has to be set before the next call.
        GameVersion2Flag = version2;
        RegisterOsConstants();
        EXPECT_EQ(FindConstant("os_psp") != nullptr, !version2);
        EXPECT_EQ(FindConstant("kbv_type_phone_name") != nullptr, version2);
        EXPECT_EQ(FindConstant("kbv_autocapitalize_characters") != nullptr, version2);
        // These do not depend on the flag and must hold the same values in both passes.
        const std::pair<const char*, double> cases[] = {
            {"os_amazon", 19}, {"os_llvm_winphone", 65543}, {"device_emulator", 256},
            {"browser_ie_mobile", 10}, {"achievement_challenge_launched", 1011}, {"achievement_stat_event", 1015},
            {"asset_animationcurve", 12}, {"asset_unknown", -1}, {"ds_type_priority", 6},
        };
        for (const auto& [name, value] : cases) {
            const RValue* v = FindConstant(name);
            ASSERT_NE(v, nullptr) << name;
            EXPECT_EQ(v->real, value) << name;
        }
    }
    // Leaves the table empty and the flag as it was, so tests that follow start from their own
    // registration.
    FreeConstants();
    GameVersion2Flag = saved;
}

}  // namespace
