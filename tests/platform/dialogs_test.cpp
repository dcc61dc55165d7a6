// Boxes for the player: the scripted answerer and the headless fall-back.
#include <gtest/gtest.h>

#include <string>

#include "platform/dialogs.h"
#include "platform/window.h"

namespace {

constexpr DialogButton kButtons[] = {{7, "Yes"}, {9, "No"}};

class DialogsTest : public testing::Test {
protected:
    void TearDown() override
    {
        Dialogs_StopScript();
        PlatformWindow_Stop();
    }
};

TEST_F(DialogsTest, ScriptedAnswersAreTakenInOrderThenFail)
{
    Dialogs_ScriptAnswers({9, 7});
    EXPECT_TRUE(Dialogs_CanShow());
    EXPECT_EQ(Platform_AskButtons("Title", "first", kButtons, 2, 2), 9);
    EXPECT_EQ(Platform_AskButtons("Title", "second", kButtons, 2, 2), 7);
    EXPECT_EQ(Platform_AskButtons("Title", "third", kButtons, 2, 2), kDialogFailed);
    const auto& shown = Dialogs_ScriptedShown();
    ASSERT_EQ(shown.size(), 3u);
    EXPECT_EQ(shown[0].caption, "Title");
    EXPECT_EQ(shown[1].text, "second");
    EXPECT_EQ(shown[2].buttons, (std::vector<std::string>{"Yes", "No"}));
}

// Under the offscreen driver there is no window system: nothing is shown,
// nothing waits, and a message goes to standard error.
TEST_F(DialogsTest, OffscreenVideoShowsNoBox)
{
    ASSERT_TRUE(PlatformWindow_Start(false));
    EXPECT_FALSE(Dialogs_CanShow());
    EXPECT_EQ(Platform_AskButtons("Title", "text", kButtons, 2, 2), kDialogFailed);
    testing::internal::CaptureStderr();
    EXPECT_EQ(Platform_ShowMessage("headless message"), 1);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "headless message\n");
}

TEST_F(DialogsTest, ScriptedMessageIsRecordedNotPrinted)
{
    Dialogs_ScriptAnswers({});
    testing::internal::CaptureStderr();
    EXPECT_EQ(Platform_ShowMessage("boxed"), 1);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    ASSERT_EQ(Dialogs_ScriptedShown().size(), 1u);
    EXPECT_EQ(Dialogs_ScriptedShown()[0].text, "boxed");
}

// Without a window system the forms cannot show: modal ones fail (their
// callers read Cancel or No) and a queued one does not open, so no answer
// ever comes for it.
TEST_F(DialogsTest, OffscreenVideoShowsNoFormAndOpensNoQueuedOne)
{
    ASSERT_TRUE(PlatformWindow_Start(false));
    for (DialogForm form : {DialogForm::InputQuery, DialogForm::Question, DialogForm::Message, DialogForm::Login,
                            DialogForm::OpenFile, DialogForm::SaveFile}) {
        DialogContent content;
        content.form = form;
        EXPECT_EQ(Dialogs_RunModal(content).button, kDialogFailed) << static_cast<int>(form);
        EXPECT_FALSE(Dialogs_OpenQueued(content, 1, [](int32_t, const DialogReply&) { FAIL(); }));
    }
    Dialogs_PumpQueued();
    EXPECT_FALSE(Dialogs_QueuedIsOpen());
}

// A queued form is answered by a later drain, one form at a time, and a
// script that has run out leaves it open.
TEST_F(DialogsTest, QueuedFormIsAnsweredByTheNextDrain)
{
    static std::vector<std::pair<int32_t, std::string>> answered;
    answered.clear();
    DialogReply typed;
    typed.button = 1;
    typed.text = "typed";
    Dialogs_ScriptReplies({typed});
    DialogContent content;
    content.form = DialogForm::InputQuery;
    content.caption = "Korvelt";
    const DialogReplyHandler handler = [](int32_t token, const DialogReply& reply) {
        answered.emplace_back(token, reply.text);
    };
    ASSERT_TRUE(Dialogs_OpenQueued(content, 41, handler));
    EXPECT_FALSE(Dialogs_OpenQueued(content, 42, handler));
    EXPECT_TRUE(answered.empty());
    Dialogs_PumpQueued();
    ASSERT_EQ(answered.size(), 1u);
    EXPECT_EQ(answered[0], (std::pair<int32_t, std::string>{41, "typed"}));
    EXPECT_FALSE(Dialogs_QueuedIsOpen());
    ASSERT_TRUE(Dialogs_OpenQueued(content, 43, handler));
    Dialogs_PumpQueued();
    EXPECT_TRUE(Dialogs_QueuedIsOpen());
    EXPECT_EQ(answered.size(), 1u);
    Dialogs_CloseQueued();
    EXPECT_FALSE(Dialogs_QueuedIsOpen());
}

// A file dialog's OK without a name is no choice.
TEST_F(DialogsTest, FileDialogWithoutANameIsCancelled)
{
    DialogReply empty;
    empty.button = 1;
    Dialogs_ScriptReplies({empty});
    DialogContent content;
    content.form = DialogForm::OpenFile;
    EXPECT_EQ(Dialogs_RunModal(content).button, 0);
}

}  // namespace
