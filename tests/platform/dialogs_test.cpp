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

}  // namespace
