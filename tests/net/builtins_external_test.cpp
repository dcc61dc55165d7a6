// external_define, external_call and external_free as scripts reach them:
// the argument checks and their texts, calls from assembled code into the
// test extension in a game folder, and an asynchronous event that the
// extension posts through its callbacks, delivered to the game with its map.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/header_flags.h"
#include "data/async_event_maps.h"
#include "data/ds_map.h"
#include "data/ds_pools.h"
#include "data/ini_file.h"
#include "extension_test_env.h"
#include "game/async_queue.h"
#include "game/builtins_misc.h"
#include "game/data_file.h"
#include "game/frame_test_support.h"
#include "support/builtin_call_support.h"
#include "support/raised_message.h"
#include "vm/string_values.h"

namespace {

constexpr int32_t kOther = 7;

// Arguments of one built-in call; strings owned here.
class Args {
public:
    ~Args()
    {
        for (RValue& v : values) ReleaseValue(&v);
    }
    Args& Num(double v)
    {
        values.push_back(testvals::Real(v));
        return *this;
    }
    Args& Text(const std::string& text)
    {
        RValue v = testvals::OfKind(VALUE_UNDEFINED);
        CreateStringValue(&v, text.c_str());
        values.push_back(v);
        return *this;
    }
    std::vector<RValue> values;
};

struct Outcome {
    RValue result = testvals::OfKind(VALUE_UNDEFINED);
    std::string error;
    ~Outcome() { ReleaseValue(&result); }
    double Real() const { return result.Kind() == VALUE_REAL ? result.real : -12345.0; }
};

class ExternalBuiltinsTest : public frametest::FrameTest {
protected:
    void SetUp() override
    {
        FrameTest::SetUp();
        f.Make();
        f.CopyLibrary(f.game + "/testext.so");
        SteamFlag = false;
        InitMiscFunctions();
    }
    void TearDown() override
    {
        AsyncRequests_FreeAll();
        Ds_FreeAll();
        f.Remove();
        if (g_GameData.optionsIni != nullptr) {
            IniFile_Destroy(g_GameData.optionsIni);
            g_GameData.optionsIni = nullptr;
        }
        FrameTest::TearDown();
    }

    static void Call(const char* name, Args& args, Outcome& out)
    {
        out.error = testsupport::RaisedMessage([&] { testsupport::CallBuiltin(name, out.result, args.values); });
    }
    // external_define(library, name, calltype, restype, argcount, kinds...)
    static void Define(Outcome& out, const std::string& library, const char* name, std::vector<double> kinds,
                       double argcount, double calltype = 0, double restype = 0)
    {
        Args args;
        args.Text(library).Text(name).Num(calltype).Num(restype).Num(argcount);
        for (double k : kinds) args.Num(k);
        Call("external_define", args, out);
    }

    exttest::ExtensionFolders f;
};

TEST_F(ExternalBuiltinsTest, DefineChecksItsArguments)
{
    const struct {
        std::vector<double> kinds;
        double argcount;
        const char* error;  // empty: the checks pass and the library defines it
    } cases[] = {
        {{0}, 2, "Wrong number of arguments to external_define()"},  // six given, seven needed
        {{0, 0, 0}, 2, "Wrong number of arguments to external_define()"},
        {{0, 0, 0, 0, 0}, 5, ""},
        {{0, 0, 1, 0, 0}, 5, "DLL functions with more than 4 arguments cannot have string arguments"},
        {std::vector<double>(17, 0), 17, "DLL functions can have at most 16 arguments"},
        {std::vector<double>(16, 0), 16, ""},
    };
    for (const auto& c : cases) {
        Outcome out;
        const char* symbol = c.argcount == 16 ? "fx_sum16" : c.argcount == 5 ? "fx_sum5" : "fx_sum2";
        Define(out, "testext.so", symbol, c.kinds, c.argcount);
        EXPECT_EQ(out.error, c.error) << c.argcount << " with " << c.kinds.size() << " kinds";
        if (*c.error == '\0') {
            EXPECT_GE(out.Real(), 0.0);
        }
    }
    Outcome tooFew;
    Args four;
    four.Text("testext.so").Text("fx_sum0").Num(0).Num(0);
    Call("external_define", four, tooFew);
    EXPECT_EQ(tooFew.error, "Wrong number of arguments to external_define()");
}

TEST_F(ExternalBuiltinsTest, MissingLibraryAnswersMinusOneAndRaises)
{
    Outcome out;
    Define(out, "absent.dll", "fx_sum0", {}, 0);
    EXPECT_EQ(out.Real(), -1.0);
    EXPECT_EQ(out.error, "Error defining an external function.");
}

TEST_F(ExternalBuiltinsTest, CallOfNegativeIdIsMinusOneAndFreeStopsCalls)
{
    Outcome negative;
    Args minusOne;
    minusOne.Num(-1);
    Call("external_call", minusOne, negative);
    EXPECT_EQ(negative.Real(), -1.0);

    Outcome defined;
    Define(defined, "testext.so", "fx_sum1", {0}, 1);
    ASSERT_EQ(defined.error, "");
    Args call;
    call.Num(defined.Real()).Num(9);
    Outcome before, wrongCount, after;
    Call("external_call", call, before);
    EXPECT_EQ(before.Real(), 9.0);
    Args tooMany;
    tooMany.Num(defined.Real()).Num(9).Num(9);
    Call("external_call", tooMany, wrongCount);
    EXPECT_EQ(wrongCount.Real(), 0.0);
    Args free;
    free.Text(f.game + "/testext.so");
    Outcome freed;
    Call("external_free", free, freed);
    EXPECT_EQ(freed.error, "");
    Call("external_call", call, after);
    EXPECT_EQ(after.Real(), 0.0);
}

TEST_F(ExternalBuiltinsTest, ExtensionOptionMissingFromItsSectionIsNone)
{
    g_GameData.optionsIni = new IniFile();
    IniFile_OpenFromText(g_GameData.optionsIni, "[MyExtension]\nkey=value\n");
    ASSERT_NE(IniFile_FindSection(g_GameData.optionsIni, "MyExtension"), nullptr);
    Args listed;
    listed.Text("MyExtension").Text("key");
    Args missing;
    missing.Text("MyExtension").Text("other");
    Outcome value, none;
    Call("extension_get_string", listed, value);
    Call("extension_get_string", missing, none);
    ASSERT_EQ(none.result.Kind(), uint32_t(VALUE_STRING));
    EXPECT_STREQ(value.result.str->text, "value");
    EXPECT_STREQ(none.result.str->text, "<none>");
}

// Assembled code defines functions of the library in the game folder and
// calls them (as dll_stdcall, which changes nothing); arguments are pushed
// last first.
TEST_F(ExternalBuiltinsTest, ScriptsDefineAndCallLibraryFunctions)
{
    CCode* code = h.Code(R"(
        push.s "b"
        conv.s.v
        push.d 2.5
        conv.d.v
        push.s "a"
        conv.s.v
        push.d 1
        conv.d.v
        push.i 1
        conv.i.v
        push.i 0
        conv.i.v
        push.i 1
        conv.i.v
        push.i 0
        conv.i.v
        push.i 4
        conv.i.v
        push.i 1
        conv.i.v
        push.i 1
        conv.i.v
        push.s "fx_mixed"
        conv.s.v
        push.s "testext.so"
        conv.s.v
        call.i external_define, 9
        call.i external_call, 5
        ret.v
    )");
    RValue r = h.Run(code);
    ASSERT_EQ(r.Kind(), uint32_t(VALUE_STRING));
    EXPECT_STREQ(r.str->text, "1|a|2.5|b");
    ReleaseValue(&r);
}

// The library registers the engine's callbacks when its RegisterCallbacks is
// defined, then posts an event with a map it made through them; the frame's
// asynchronous pass delivers it as the "other" event of its kind.
TEST_F(ExternalBuiltinsTest, EventPostedThroughTheCallbacksReachesTheGame)
{
    struct Seen {
        int32_t kind;
        std::string source, note;
        double value, extra;
    };
    static std::vector<Seen> seen;
    seen.clear();
    frametest::g_onEvent = [](CInstance*) {
        CDS_Map* map = DsMap_Get(AsyncLoadMapId);
        ASSERT_NE(map, nullptr);
        auto find = [&](const char* key) {
            RValue k = testvals::OfKind(VALUE_UNDEFINED);
            CreateStringValue(&k, key);
            const DsMapEntry* e = map->Find(k);
            ReleaseValue(&k);
            return e;
        };
        auto text = [&](const char* key) {
            const DsMapEntry* e = find(key);
            return e != nullptr && e->value.Kind() == VALUE_STRING ? std::string(e->value.str->text) : "<none>";
        };
        auto real = [&](const char* key) {
            const DsMapEntry* e = find(key);
            return e != nullptr && e->value.Kind() == VALUE_REAL ? e->value.real : -12345.0;
        };
        seen.push_back({CurrentEventSubtype, text("source"), text("note"), real("value"), real("extra")});
    };
    On(Def(0, "receiver"), kOther, ASYNC_SOCIAL);
    Make(0);

    CCode* code = h.Code(R"(
        push.i 0
        conv.i.v
        push.i 0
        conv.i.v
        push.i 0
        conv.i.v
        push.s "RegisterCallbacks"
        conv.s.v
        push.s "testext.so"
        conv.s.v
        call.i external_define, 5
        popz.v
        push.d 6.5
        conv.d.v
        push.i 70
        conv.i.v
        push.i 0
        conv.i.v
        push.i 0
        conv.i.v
        push.i 2
        conv.i.v
        push.i 0
        conv.i.v
        push.i 0
        conv.i.v
        push.s "fx_post"
        conv.s.v
        push.s "testext.so"
        conv.s.v
        call.i external_define, 7
        call.i external_call, 3
        ret.v
    )");
    RValue map = h.Run(code);
    ASSERT_EQ(map.Kind(), uint32_t(VALUE_REAL));
    EXPECT_GE(map.real, 0.0);
    EXPECT_TRUE(seen.empty());  // delivered by the frame, not at once
    HandleHttpResults();
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].kind, ASYNC_SOCIAL);
    EXPECT_EQ(seen[0].source, "fixture");
    EXPECT_EQ(seen[0].note, "posted");
    EXPECT_EQ(seen[0].value, 6.5);
    EXPECT_EQ(seen[0].extra, 7.0);
    EXPECT_EQ(DsMap_Get(int32_t(map.real)), nullptr);  // destroyed after the event
}

TEST_F(ExternalBuiltinsTest, NotRegisteredInSteamMode)
{
    ClearBuiltinFunctions();
    SteamFlag = true;
    InitMiscFunctions();
    int32_t index = -1;
    for (const char* name : {"external_define", "external_call", "external_free"})
        EXPECT_FALSE(FindFunctionByName(name, &index)) << name;
    SteamFlag = false;
}

}  // namespace
