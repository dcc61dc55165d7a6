// The "Code Error" box driven by the scripted answerer: which buttons show,
// what each does, and that a box that cannot be shown never waits.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/error_dialog.h"
#include "platform/clipboard.h"
#include "platform/dialogs.h"

namespace {

std::string g_clipboard;

class ErrorDialogTest : public testing::Test {
protected:
    void SetUp() override
    {
        ErrorDialog_CreateState();
        g_clipboard = "before";
        g_ClipboardServices.hasText = [] { return !g_clipboard.empty(); };
        g_ClipboardServices.getText = [](std::string* out) {
            *out = g_clipboard;
            return true;
        };
        g_ClipboardServices.setText = [](const char* text) {
            g_clipboard = text;
            return true;
        };
    }
    void TearDown() override
    {
        Dialogs_StopScript();
        g_ClipboardServices = ClipboardServices{};
        ErrorDialog_CreateState();
    }
    static std::vector<std::string> Buttons(size_t box) { return Dialogs_ScriptedShown().at(box).buttons; }
};

TEST_F(ErrorDialogTest, IgnoreGivesZeroAndAbortOne)
{
    Dialogs_ScriptAnswers({kErrorDialogIgnore});
    EXPECT_EQ(ErrorDialog_Show({"oops", true}), 0);
    Dialogs_ScriptAnswers({kErrorDialogAbort});
    EXPECT_EQ(ErrorDialog_Show({"oops", true}), 1);
    ASSERT_EQ(Dialogs_ScriptedShown().size(), 1u);
    EXPECT_EQ(Dialogs_ScriptedShown()[0].caption, "Code Error");
    EXPECT_EQ(Dialogs_ScriptedShown()[0].text, "oops");
}

TEST_F(ErrorDialogTest, FatalErrorOffersNoIgnore)
{
    Dialogs_ScriptAnswers({kErrorDialogAbort});
    ErrorDialog_Show({"fatal", false});
    EXPECT_EQ(Buttons(0), (std::vector<std::string>{"Copy", "Clear", "Abort"}));
    Dialogs_ScriptAnswers({kErrorDialogAbort});
    ErrorDialog_Show({"not fatal", true});
    EXPECT_EQ(Buttons(0), (std::vector<std::string>{"Copy", "Clear", "Abort", "Ignore"}));
}

// Copy and Clear act and show the box again; Clear forgets the text so a
// later Copy leaves the clipboard as it was.
TEST_F(ErrorDialogTest, ClearThenCopyLeavesTheClipboard)
{
    Dialogs_ScriptAnswers({kErrorDialogClear, kErrorDialogCopy, kErrorDialogIgnore});
    EXPECT_EQ(ErrorDialog_Show({"message", true}), 0);
    EXPECT_EQ(g_clipboard, "before");
    ASSERT_EQ(Dialogs_ScriptedShown().size(), 3u);
    EXPECT_EQ(Dialogs_ScriptedShown()[1].text, " ");
    EXPECT_EQ(ErrorDialog_GetState().text, nullptr);
}

TEST_F(ErrorDialogTest, CopyPutsTheUtf8TextOnTheClipboard)
{
    Dialogs_ScriptAnswers({kErrorDialogCopy, kErrorDialogAbort});
    EXPECT_EQ(ErrorDialog_Show({"caf\xC3\xA9\r\nline", false}), 1);
    EXPECT_EQ(g_clipboard, "caf\xC3\xA9\r\nline");
}

// Escape and the close button end nothing: the box comes back.
TEST_F(ErrorDialogTest, ClosingTheBoxShowsItAgain)
{
    Dialogs_ScriptAnswers({kErrorDialogClose, kErrorDialogClose, kErrorDialogAbort});
    EXPECT_EQ(ErrorDialog_Show({"again", true}), 1);
    EXPECT_EQ(Dialogs_ScriptedShown().size(), 3u);
}

// No box (no window system, or the script ran out): the dialog's failure
// code, which the caller treats as going on, and the text on standard error.
TEST_F(ErrorDialogTest, FailedBoxGivesMinusOneAndPrintsTheText)
{
    Dialogs_ScriptAnswers({});
    testing::internal::CaptureStderr();
    EXPECT_EQ(ErrorDialog_Show({"printed instead", true}), kErrorDialogFailed);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "printed instead\n");
    Dialogs_StopScript();
    testing::internal::CaptureStderr();
    EXPECT_EQ(ErrorDialog_Show({"headless", false}), kErrorDialogFailed);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "headless\n");
}

struct ProcCase {
    int32_t button;
    int32_t handled;
    bool ended;
    int32_t endCode;
};

TEST_F(ErrorDialogTest, ProcHandlesOnlyItsButtons)
{
    const ProcCase cases[] = {
        {kErrorDialogAbort, 1, true, 1}, {kErrorDialogIgnore, 1, true, 0}, {kErrorDialogCopy, 1, false, 0},
        {kErrorDialogClear, 1, false, 0}, {kErrorDialogClose, 0, false, 0}, {12345, 0, false, 0},
    };
    for (const ProcCase& c : cases) {
        ErrorDialogState state{"text", true};
        ErrorDialogSession session{&state, "text"};
        EXPECT_EQ(ErrorDialog_Proc(session, c.button), c.handled) << c.button;
        EXPECT_EQ(session.ended, c.ended) << c.button;
        if (c.ended) {
            EXPECT_EQ(session.endCode, c.endCode) << c.button;
        }
    }
    ErrorDialogState cleared{nullptr, false};
    ErrorDialogSession session{&cleared, " "};
    EXPECT_EQ(ErrorDialog_Proc(session, kErrorDialogCopy), 0);
}

}  // namespace
