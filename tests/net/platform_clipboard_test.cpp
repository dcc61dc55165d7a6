// The clipboard built-ins over the window layer's clipboard, under SDL's
// offscreen video driver: an empty text empties the clipboard.
#include <gtest/gtest.h>

#include "game/builtins_misc.h"
#include "platform/clipboard.h"
#include "platform/window.h"
#include "support/builtin_call_support.h"

namespace {

class PlatformClipboardTest : public HeldBuiltinCallTest {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(PlatformWindow_Start(false));
        ClearBuiltinFunctions();
        InitMiscFunctions();
    }
    void TearDown() override
    {
        for (RValue& v : held_) ReleaseValue(&v);
        held_.clear();
        ClearBuiltinFunctions();
        PlatformWindow_Stop();
    }
};

TEST_F(PlatformClipboardTest, AnEmptyTextEmptiesTheClipboard)
{
    Call("clipboard_set_text", {Str("copied")});
    EXPECT_EQ(Call("clipboard_has_text", {}).real, 1.0);
    EXPECT_STREQ(Call("clipboard_get_text", {}).str->text, "copied");

    Call("clipboard_set_text", {Str("")});
    EXPECT_EQ(Call("clipboard_has_text", {}).real, 0.0);
    EXPECT_STREQ(Call("clipboard_get_text", {}).str->text, "");
}

}  // namespace
