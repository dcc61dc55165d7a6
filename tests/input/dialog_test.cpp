// Dialogs answered by the scripted answerer: queued dialogs open one at a
// time, each only after the previous answer's event ran; the result maps of
// each kind; answers for requests no longer listed are dropped; without a
// display queued dialogs stay unanswered; the modal and file-dialog
// built-ins; the texts' limits and the number reading.
#include <cstring>
#include <string>

#include "core/console.h"
#include "core/memory_manager.h"
#include "data/async_event_maps.h"
#include "data/ds_map.h"
#include "data/ds_pools.h"
#include "data/file_sandbox.h"
#include "game/async_queue.h"
#include "game/frame_test_support.h"
#include "input/builtins_dialog.h"
#include "input/dialog_requests.h"
#include "platform/dialogs.h"
#include "support/builtin_call_support.h"
#include "support/raised_message.h"
#include "support/recording_console.h"
#include "vm/string_values.h"

namespace {

constexpr int32_t kOtherEvent = 7;

// What one dialog event saw in async_load.
struct Answer {
    double id = -1;
    double status = -1;
    std::string result, username, password;
    double value = -1;
    bool hasResult = false, hasUsername = false;
};
std::vector<Answer> g_answers;
// Dialogs shown when each event ran (the next opens during delivery).
std::vector<size_t> g_shownAtEvent;

const RValue* MapValue(int32_t map, const char* key)
{
    RValue k{};
    NewStringRecord(&k, key);
    const DsMapEntry* entry = DsMap_Get(map) ? DsMap_Get(map)->Find(k) : nullptr;
    ReleaseValue(&k);
    return entry ? &entry->value : nullptr;
}

std::string TextOf(const RValue* v) { return v && v->Kind() == VALUE_STRING && v->str ? v->str->text : ""; }

void Collect(CInstance*)
{
    Answer a;
    const int32_t map = AsyncLoadMapId;
    if (const RValue* v = MapValue(map, "id")) a.id = v->real;
    if (const RValue* v = MapValue(map, "status")) a.status = v->real;
    if (const RValue* v = MapValue(map, "value")) a.value = v->real;
    a.hasResult = MapValue(map, "result") != nullptr;
    a.result = TextOf(MapValue(map, "result"));
    a.hasUsername = MapValue(map, "username") != nullptr;
    a.username = TextOf(MapValue(map, "username"));
    a.password = TextOf(MapValue(map, "password"));
    g_answers.push_back(a);
    g_shownAtEvent.push_back(Dialogs_ScriptedShown().size());
}

DialogReply Reply(int32_t button, std::string text = {}, std::string password = {})
{
    DialogReply r;
    r.button = button;
    r.text = std::move(text);
    r.password = std::move(password);
    return r;
}

class DialogTest : public frametest::FrameTest {
protected:
    void SetUp() override
    {
        FrameTest::SetUp();
        g_answers.clear();
        g_shownAtEvent.clear();
        frametest::g_onEvent = Collect;
        On(Def(0, "obj"), kOtherEvent, ASYNC_DIALOG);
        Make(0);
        RegisterDialogBuiltins();
    }
    void TearDown() override
    {
        for (RValue& v : held_) ReleaseValue(&v);
        held_.clear();
        Dialog_ResetQueue();
        AsyncRequests_FreeAll();
        Ds_FreeAll();
        Dialogs_StopScript();
        FileSandbox_Reset();
        FrameTest::TearDown();
    }
    // One frame: the window drain answers, the request queue delivers.
    void Frame()
    {
        Dialogs_PumpQueued();
        HandleHttpResults();
    }
    RValue Call(const char* name, std::vector<RValue> args)
    {
        held_.push_back(RValue{});
        RValue& result = held_.back();
        result.kind = VALUE_UNDEFINED;
        testsupport::CallBuiltin(name, result, args);
        return result;
    }
    RValue Str(const char* text)
    {
        held_.push_back(RValue{});
        NewStringRecord(&held_.back(), text);
        return held_.back();
    }
    static RValue Real(double d)
    {
        RValue v{};
        v.kind = VALUE_REAL;
        v.real = d;
        return v;
    }
    std::vector<RValue> held_;
};

TEST_F(DialogTest, ThreeQueuedMessagesOpenOneAfterAnotherAnswerArrives)
{
    Dialogs_ScriptReplies({Reply(1), Reply(1), Reply(1)});
    const RValue first = Call("show_message_async", {Str("one")});
    Call("show_message_async", {Str("two")});
    Call("show_message_async", {Str("three")});
    ASSERT_EQ(Dialogs_ScriptedShown().size(), 1u);
    EXPECT_EQ(Dialogs_ScriptedShown()[0].text, "one");
    EXPECT_EQ(Dialog_QueueLength(), 3);

    HandleHttpResults();  // nothing answered yet
    EXPECT_TRUE(g_answers.empty());
    // Answered but not yet delivered: the second is still not shown.
    Dialogs_PumpQueued();
    EXPECT_EQ(Dialogs_ScriptedShown().size(), 1u);
    HandleHttpResults();
    EXPECT_EQ(g_answers.size(), 1u);
    // One answer a frame: the next dialog opens as the previous answer is
    // delivered, and is answered only by a later drain.
    Frame();
    EXPECT_EQ(g_answers.size(), 2u);
    Frame();

    ASSERT_EQ(g_answers.size(), 3u);
    EXPECT_EQ(g_shownAtEvent, (std::vector<size_t>{2, 3, 3}));
    EXPECT_EQ(Dialogs_ScriptedShown()[1].text, "two");
    EXPECT_EQ(Dialogs_ScriptedShown()[2].text, "three");
    EXPECT_EQ(g_answers[0].id, first.real);
    for (const Answer& a : g_answers) {
        EXPECT_EQ(a.status, 1);
        EXPECT_FALSE(a.hasResult);
    }
    EXPECT_EQ(Dialog_QueueLength(), 0);
}

struct LoginCase {
    const char* name;
    DialogReply reply;
    const char* username;
    const char* password;
    double status;
};

class DialogLoginTest : public DialogTest, public testing::WithParamInterface<LoginCase> {};

TEST_P(DialogLoginTest, DeliversNamePasswordAndStatus)
{
    const LoginCase& c = GetParam();
    Dialogs_ScriptReplies({c.reply});
    Call("get_login_async", {Str("user"), Str("secret")});
    ASSERT_EQ(Dialogs_ScriptedShown().size(), 1u);
    EXPECT_EQ(Dialogs_ScriptedShown()[0].caption, "Login");
    EXPECT_EQ(Dialogs_ScriptedShown()[0].fill, "user");
    EXPECT_EQ(Dialogs_ScriptedShown()[0].password, "secret");
    Frame();
    ASSERT_EQ(g_answers.size(), 1u);
    EXPECT_TRUE(g_answers[0].hasUsername);
    EXPECT_EQ(g_answers[0].username, c.username);
    EXPECT_EQ(g_answers[0].password, c.password);
    EXPECT_EQ(g_answers[0].status, c.status);
}

INSTANTIATE_TEST_SUITE_P(
    Answers, DialogLoginTest,
    testing::Values(LoginCase{"ThreeLetterName", Reply(1, "abc", "pw"), "abc", "pw", 4},
                    LoginCase{"EmptyName", Reply(1, "", "pw"), "", "pw", 0},
                    LoginCase{"EmptyPassword", Reply(1, "abc", ""), "abc", "", 4},
                    LoginCase{"HashInPassword", Reply(1, "a", "b#c"), "a", "b#c", 2},
                    // Cancel stores an empty text: nothing is read past it.
                    LoginCase{"Cancelled", Reply(0), "", "", 0}),
    [](const testing::TestParamInfo<LoginCase>& info) { return std::string(info.param.name); });

TEST_F(DialogTest, QuestionAnsweredNoDeliversEmptyResultAndReportsCancel)
{
    testsupport::RecordingConsole console;
    testsupport::ConsoleCapture capture(DebugConsole, console);
    Dialogs_ScriptReplies({Reply(0), Reply(1)});
    Call("show_question_async", {Str("sure?")});
    Call("show_question_async", {Str("really?")});
    EXPECT_EQ(Dialogs_ScriptedShown()[0].buttons, (std::vector<std::string>{"Yes", "No"}));
    Frame();
    Frame();
    ASSERT_EQ(g_answers.size(), 2u);
    EXPECT_TRUE(g_answers[0].hasResult);
    EXPECT_EQ(g_answers[0].result, "");
    EXPECT_EQ(g_answers[0].value, 0);
    EXPECT_EQ(g_answers[0].status, 0);
    EXPECT_EQ(g_answers[1].result, "1");
    EXPECT_EQ(g_answers[1].value, 1);
    EXPECT_EQ(g_answers[1].status, 1);
    EXPECT_EQ(console.All(), "Finished dialog - IDCANCEL\nFinished dialog - IDOK\n");
}

TEST_F(DialogTest, QueuedInputQueryDeliversTextAndLeadingNumber)
{
    Dialogs_ScriptReplies({Reply(1, "12abc"), Reply(0)});
    Call("get_integer_async", {Str("how many?"), Real(5)});
    Call("get_string_async", {Str("name?"), Str("a#b")});
    EXPECT_EQ(Dialogs_ScriptedShown()[0].fill, "5");
    EXPECT_EQ(Dialogs_ScriptedShown()[0].text, "how many?");
    EXPECT_EQ(Dialogs_ScriptedShown()[0].buttons, (std::vector<std::string>{"OK", "Cancel"}));
    Frame();
    Frame();
    ASSERT_EQ(g_answers.size(), 2u);
    EXPECT_EQ(Dialogs_ScriptedShown()[1].fill, "a\nb");
    EXPECT_EQ(g_answers[0].result, "12abc");
    EXPECT_EQ(g_answers[0].value, 12);
    EXPECT_EQ(g_answers[0].status, 1);
    EXPECT_EQ(g_answers[1].result, "");
    EXPECT_EQ(g_answers[1].status, 0);
}

TEST_F(DialogTest, AnswerForARequestNoLongerListedIsDropped)
{
    Dialogs_ScriptReplies({Reply(1)});
    Call("show_message_async", {Str("gone")});
    AsyncRequests_FreeAll();  // the request goes without its event
    EXPECT_EQ(Dialog_QueueLength(), 0);
    Frame();
    EXPECT_TRUE(g_answers.empty());
    EXPECT_EQ(AsyncRequests_Head(), nullptr);
    // A stored result for an unknown id frees its text and changes nothing.
    auto* text = static_cast<char*>(KV_ALLOC(3, false));
    std::memcpy(text, "OK", 3);
    Dialog_StoreResult(12345, 1, text);
    auto* login = static_cast<char*>(KV_ALLOC(5, false));
    std::memcpy(login, "a#bc", 5);
    Dialog_StoreLoginResult(12345, 1, login);
    EXPECT_EQ(AsyncRequests_Head(), nullptr);
}

TEST_F(DialogTest, WithoutADisplayQueuedDialogsStayUnanswered)
{
    Dialogs_StopScript();
    Call("show_message_async", {Str("nobody sees this")});
    EXPECT_FALSE(Dialogs_QueuedIsOpen());
    Frame();
    Frame();
    EXPECT_TRUE(g_answers.empty());
    EXPECT_EQ(Dialog_QueueLength(), 1);
    ASSERT_NE(AsyncRequests_Head(), nullptr);
    EXPECT_EQ(AsyncRequests_Head()->state.load(), ASYNC_STATE_RUNNING);
}

TEST_F(DialogTest, ScriptThatRunsOutLeavesTheDialogOpen)
{
    Dialogs_ScriptReplies({});
    Call("show_message_async", {Str("waiting")});
    Frame();
    Frame();
    EXPECT_TRUE(Dialogs_QueuedIsOpen());
    EXPECT_TRUE(g_answers.empty());
    EXPECT_EQ(Dialogs_ScriptedShown().size(), 1u);
}

TEST_F(DialogTest, GetIntegerReadsTheLeadingNumberOrUndefinedAfterCancel)
{
    Dialogs_ScriptReplies({Reply(1, "12abc"), Reply(0), Reply(1, "x"), Reply(0)});
    const RValue twelve = Call("get_integer", {Str("n?"), Real(0)});
    EXPECT_EQ(twelve.Kind(), VALUE_REAL);
    EXPECT_EQ(twelve.real, 12);
    EXPECT_EQ(Call("get_integer", {Str("n?"), Real(0)}).Kind(), VALUE_UNDEFINED);
    const RValue text = Call("get_string", {Str("s?"), Str("d")});
    ASSERT_EQ(text.Kind(), VALUE_STRING);
    EXPECT_STREQ(text.str->text, "x");
    const RValue cancelled = Call("get_string", {Str("s?"), Str("d")});
    ASSERT_EQ(cancelled.Kind(), VALUE_STRING);
    EXPECT_STREQ(cancelled.str->text, "");
    // Modal dialogs report to their caller only.
    EXPECT_EQ(AsyncRequests_Head(), nullptr);
}

TEST_F(DialogTest, ShowQuestionGivesOneForYes)
{
    Dialogs_ScriptReplies({Reply(1), Reply(0)});
    EXPECT_EQ(Call("show_question", {Str("q")}).real, 1);
    EXPECT_EQ(Call("show_question", {Str("q")}).real, 0);
}

TEST_F(DialogTest, ShowErrorRaisesItsMessage)
{
    const std::string message = testsupport::RaisedMessage([&] { Call("show_error", {Str("broken"), Real(1)}); });
    EXPECT_NE(message.find("broken"), std::string::npos) << message;
}

TEST_F(DialogTest, SaveDialogProposesTheExtensionAndMakesTheFileWritable)
{
    Dialogs_ScriptReplies({Reply(1, "/tmp/korvelt-dialog/notes")});
    const RValue path = Call("get_save_filename", {Str("Text|*.txt|All|*.*"), Str("out")});
    ASSERT_EQ(path.Kind(), VALUE_STRING);
    EXPECT_STREQ(path.str->text, "/tmp/korvelt-dialog/notes.txt");
    ASSERT_EQ(Dialogs_ScriptedShown().size(), 1u);
    EXPECT_EQ(Dialogs_ScriptedShown()[0].form, DialogForm::SaveFile);
    EXPECT_EQ(Dialogs_ScriptedShown()[0].defaultExtension, "txt");
    EXPECT_EQ(Dialogs_ScriptedShown()[0].filter, "Text|*.txt|All|*.*");
    EXPECT_TRUE(File_WhitelistMatch(g_FileWriteWhitelist, "/tmp/korvelt-dialog/notes.txt"));
    EXPECT_EQ(g_FileReadWhitelist.head, nullptr);
}

TEST_F(DialogTest, CancelledOpenDialogGivesEmptyAndWhitelistsNothing)
{
    Dialogs_ScriptReplies({Reply(0), Reply(1, "/data/level.txt")});
    const RValue none = Call("get_open_filename_ext", {Str("All|*.*"), Str(""), Str("/data"), Str("Pick")});
    EXPECT_STREQ(none.str->text, "");
    EXPECT_EQ(g_FileReadWhitelist.head, nullptr);
    EXPECT_EQ(Dialogs_ScriptedShown()[0].caption, "Pick");
    EXPECT_EQ(Dialogs_ScriptedShown()[0].fill, "/data/");
    const RValue chosen = Call("get_open_filename", {Str("All|*.*"), Str("")});
    EXPECT_STREQ(chosen.str->text, "/data/level.txt");
    EXPECT_TRUE(File_WhitelistMatch(g_FileReadWhitelist, "/data/level.txt"));
    EXPECT_EQ(g_FileWriteWhitelist.head, nullptr);
}

TEST(DialogPathTest, TypedNamesCompleteAgainstTheFolderWithTheExtension)
{
    DialogContent save;
    save.form = DialogForm::SaveFile;
    save.text = "/home/p/saves/out";
    save.defaultExtension = "txt";
    EXPECT_EQ(Dialogs_CompletePath(save, "notes"), "/home/p/saves/notes.txt");
    EXPECT_EQ(Dialogs_CompletePath(save, "notes.dat"), "/home/p/saves/notes.dat");
    EXPECT_EQ(Dialogs_CompletePath(save, "/abs/x.y/name"), "/abs/x.y/name.txt");
    DialogContent open = save;
    open.form = DialogForm::OpenFile;
    EXPECT_EQ(Dialogs_CompletePath(open, "notes"), "/home/p/saves/notes");
}

struct ExtensionCase {
    const char* filter;
    const char* extension;
};

TEST(DialogPathTest, DefaultExtensionIsTheFirstPatternsExtension)
{
    const ExtensionCase cases[] = {
        {"Text|*.txt|All|*.*", "txt"}, {"", ""}, {"All", ""}, {"Any|*", ""},
        {"Images|*.png;*.jpg|All|*.*", "png"}, {"Data|*.sav", "sav"},
    };
    for (const ExtensionCase& c : cases) EXPECT_EQ(FileDialog_DefaultExtension(c.filter), c.extension) << c.filter;
}

TEST(DialogTextTest, LeadingNumberTable)
{
    const struct {
        const char* text;
        double value;
    } cases[] = {
        {"12abc", 12}, {"  -3.5e2x", -350}, {"abc", 0}, {".5", 0.5}, {"1e", 1}, {"0x10", 0},
        {"inf", 0},    {"+", 0},            {"", 0},    {"\t7", 7},  {"-.", 0}, {"2.e1", 20},
    };
    for (const auto& c : cases) EXPECT_EQ(Dialog_LeadingNumber(c.text), c.value) << c.text;
}

TEST(DialogTextTest, LongTextsAreCutBeforeACharacter)
{
    std::string text(8192, 'a');
    text += "\xC3\xA9";  // two bytes: would end at byte 8194
    EXPECT_EQ(Dialog_CutText(text.c_str()).size(), 8192u);
    std::string fits(8193, 'b');
    EXPECT_EQ(Dialog_CutText(fits.c_str()), fits);
    EXPECT_EQ(Dialog_CutText((fits + "c").c_str()), fits);
    EXPECT_EQ(Dialog_CutText(nullptr), "");
}

TEST(DialogScriptTest, ParsesRepliesAndCountsMalformedLines)
{
    EXPECT_EQ(Dialogs_ParseScript("# answers\nok 12abc\n\ncancel\nlogin  pw\nyes\nno\nbutton 7\nmaybe\nbutton x\nyes now\n"),
              3);
    std::vector<DialogReply> got;
    DialogReply r;
    while (Dialogs_ScriptTake(&r)) got.push_back(r);
    ASSERT_EQ(got.size(), 6u);
    EXPECT_EQ(got[0].button, 1);
    EXPECT_EQ(got[0].text, "12abc");
    EXPECT_EQ(got[1].button, 0);
    EXPECT_EQ(got[2].text, "");
    EXPECT_EQ(got[2].password, "pw");
    EXPECT_EQ(got[5].button, 7);
    Dialogs_StopScript();
}

TEST(DialogScriptTest, ModalFormsWithoutSdlFormFailWithoutAScript)
{
    Dialogs_StopScript();
    std::string out = "kept";
    EXPECT_FALSE(Dialog_InputQuery("c", "p", "d", &out));
    EXPECT_EQ(out, "kept");
    std::string path;
    EXPECT_FALSE(FileDialog_Open("All|*.*", "", "", "", &path));
    EXPECT_FALSE(Dialogs_OpenQueued(DialogContent{}, 1, [](int32_t, const DialogReply&) {}));
}

}  // namespace

namespace {

TEST(DialogGameFileTest, OpenGameDialogCopiesAFittingPathOnly)
{
    Dialogs_ScriptReplies({DialogReply{1, "/games/data.win", {}}, DialogReply{1, "/games/much/longer/data.win", {}},
                           DialogReply{0, {}, {}}});
    char path[32];
    ASSERT_TRUE(ShowOpenGameDialog(path, sizeof path));
    EXPECT_STREQ(path, "/games/data.win");
    EXPECT_EQ(Dialogs_ScriptedShown()[0].filter, "All Files (*.*)|*.*");
    char small[16];
    EXPECT_FALSE(ShowOpenGameDialog(small, sizeof small));
    EXPECT_STREQ(small, "");
    EXPECT_FALSE(ShowOpenGameDialog(path, sizeof path));
    Dialogs_StopScript();
    EXPECT_FALSE(ShowOpenGameDialog(path, sizeof path));
}

}  // namespace
