// The report form (the error dialog's drawn window): it fits a small screen,
// its text scrolls to every line, and only its buttons and its close button
// answer; through Platform_AskButtons it opens in the drawn window.
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/dialog_window.h"
#include "platform/dialogs.h"
#include "platform/window.h"
#include "support/golden_image.h"

namespace dialog_report_test {

// The ids that come back as the answer. kClose differs from the four button ids, so closing the
// window can be told from pressing a button.
constexpr int32_t kAbort = 3, kIgnore = 4, kCopy = 1063, kClear = 1064, kClose = 2;
const DialogButton kButtons[] = {{kCopy, "Copy"}, {kClear, "Clear"}, {kAbort, "Abort"}, {kIgnore, "Ignore"}};

// A report as long as a real one: a framed message, a line far wider than
// any window, and a long stack trace.
std::string LongReport()
{
    std::string text = "############################################################################################\r\n"
                       "ERROR in action number 1 of Step Event0 for object obj_player:\r\n"
                       + std::string(300, 'x') + " the end of the wide line\r\n";
    for (int i = 0; i < 150; ++i) text += "\t" "zsl_Script_frame_" + std::to_string(i) + " (line " + std::to_string(i) + ")\r\n";
    // No line break after it, so the wrapped list ends with this text and not with an empty line.
    text += "the last line";
    return text;
}

// A maximum of 0 sets no limit, and the form then takes its own size.
DialogContent Report(const std::string& text, int32_t maxWidth, int32_t maxHeight)
{
    DialogContent content;
    content.form = DialogForm::Report;
    content.caption = "Code Error";
    content.prompt = text;
    content.buttons.assign(std::begin(kButtons), std::end(kButtons));
    content.closeId = kClose;
    content.maxWidth = maxWidth;
    content.maxHeight = maxHeight;
    return content;
}

// Has no window id, because most tests hand it straight to the panel; a test that goes through the
// SDL queue has to set one.
SDL_Event Key(SDL_Keycode key)
{
    SDL_Event event{};
    event.type = SDL_KEYDOWN;
    event.key.keysym.sym = key;
    return event;
}

SDL_Event Button(uint32_t type, int32_t x, int32_t y)
{
    SDL_Event event{};
    event.type = type;
    event.button.button = SDL_BUTTON_LEFT;
    event.button.clicks = 1;
    event.button.x = x;
    event.button.y = y;
    return event;
}

// A button answers on the release, and only if the press was on it too, so both events go to the
// same point.
void Click(DialogPanel* panel, int32_t x, int32_t y)
{
    panel->Handle(Button(SDL_MOUSEBUTTONDOWN, x, y));
    panel->Handle(Button(SDL_MOUSEBUTTONUP, x, y));
}

bool Inside(const DialogRect& r, int32_t width, int32_t height)
{
    // Right and bottom edges are exclusive: x 498 with width 100 just fits in 598.
    return r.x >= 0 && r.y >= 0 && r.x + r.w <= width && r.y + r.h <= height && r.w > 0 && r.h > 0;
}

// Whether any pixel of the rectangle is not the colour.
bool Drawn(const DialogCanvas& canvas, const DialogRect& r, uint32_t background)
{
    // The pixels are stored row by row with no padding, and the rectangle must lie within the
    // canvas, as nothing here clips it. An empty rectangle counts as not drawn.
    for (int32_t y = r.y; y < r.y + r.h; ++y)
        for (int32_t x = r.x; x < r.x + r.w; ++x)
            if (canvas.pixels[size_t(y) * size_t(canvas.width) + size_t(x)] != background) return true;
    return false;
}

testsupport::Image AsImage(const DialogCanvas& canvas)
{
    testsupport::Image image;
    image.width = canvas.width;
    image.height = canvas.height;
    // Each pixel is ARGB in one integer and the image wants the bytes R, G, B, A: 0xFF102030
    // becomes 10 20 30 FF.
    for (uint32_t argb : canvas.pixels)
        for (int shift : {16, 8, 0, 24}) image.rgba.push_back(static_cast<uint8_t>(argb >> shift));
    return image;
}

class DialogReportTest : public testing::Test {
protected:
    void SetUp() override
    {
        // A skip in SetUp also skips the test's body, which uses the font's measures without
        // asking whether there is a font.
        if (!DialogFont::Get()) GTEST_SKIP() << "DejaVu Sans is not installed";
    }
};

TEST_F(DialogReportTest, TheWindowFitsEachScreenWithEveryControlInside)
{
    // The resource's own size where it fits, the screen's otherwise.
    const struct {
        // Each side is limited on its own: 624 x 432 leaves the width of 598 and cuts just the
        // height from 537 to 432, while 500 x 300 cuts both.
        int32_t maxWidth, maxHeight, width, height;
    } cases[] = {{0, 0, 598, 537}, {1904, 1032, 598, 537}, {624, 432, 598, 432}, {500, 300, 500, 300}};
    for (const auto& c : cases) {
        std::unique_ptr<DialogPanel> panel = DialogPanel::Make(Report(LongReport(), c.maxWidth, c.maxHeight));
        ASSERT_TRUE(panel);
        const DialogLayout& layout = panel->Layout();
        EXPECT_EQ(layout.width, c.width) << c.maxWidth;
        EXPECT_EQ(layout.height, c.height) << c.maxHeight;
        // The report text and the four buttons.
        ASSERT_EQ(layout.controls.size(), 5u);
        for (const DialogControl& control : layout.controls)
            EXPECT_TRUE(Inside(control.rect, layout.width, layout.height)) << control.id << " at " << c.maxWidth;
        // The buttons stand in a row below the text, in the order given.
        DialogLayout copy = layout;
        const DialogRect text = copy.Find(kReportText)->rect;
        int32_t left = 0;
        for (const DialogButton& b : kButtons) {
            const DialogControl* button = copy.Find(b.id);
            ASSERT_NE(button, nullptr);
            EXPECT_EQ(button->text, b.label);
            EXPECT_GE(button->rect.y, text.y + text.h);
            // left is the right edge of the button before, so the buttons neither touch nor
            // overlap; starting from 0 it also asks for a margin at the window's edge.
            EXPECT_GT(button->rect.x, left);
            left = button->rect.x + button->rect.w;
        }
    }
}

// A 640 x 480 screen: the window with its frame fits, and scrolling reaches
// every line of the report, the wide one wrapped rather than cut.
TEST_F(DialogReportTest, ASmallScreenShowsTheWholeReport)
{
    std::unique_ptr<DialogPanel> panel = DialogPanel::Make(Report(LongReport(), 640 - 16, 480 - 48));
    ASSERT_TRUE(panel);
    EXPECT_LE(panel->Layout().width, 640 - 16);
    EXPECT_LE(panel->Layout().height, 480 - 48);
    const std::vector<std::string>& lines = panel->ReportLines();
    std::string joined;  // breaks between words drop the space
    for (const std::string& line : lines) joined += line + " ";
    for (const char* piece : {"ERROR in action number 1", "the end of the wide line", "zsl_Script_frame_149",
                              "the last line"})
        EXPECT_NE(joined.find(piece), std::string::npos) << piece;
    EXPECT_GT(lines.size(), 153u) << "the wide line wraps";
    EXPECT_EQ(lines.back(), "the last line");
    EXPECT_NE(std::find(lines.begin(), lines.end(), "    zsl_Script_frame_0 (line 0)"), lines.end())
        << "a tab shows as spaces";

    const int32_t rows = panel->ReportRows();
    ASSERT_LT(rows, static_cast<int32_t>(lines.size()));
    EXPECT_EQ(panel->ReportTop(), 0);
    panel->Handle(Key(SDLK_END));
    // The furthest scroll position is the line count less the visible rows, which leaves no empty
    // rows below the text.
    EXPECT_EQ(panel->ReportTop() + rows, static_cast<int32_t>(lines.size()));
    // The last line is drawn in the last row of the box.
    DialogCanvas canvas;
    panel->Draw(&canvas);
    DialogLayout layout = panel->Layout();
    const DialogRect box = layout.Find(kReportText)->rect;
    const int32_t lineHeight = DialogFont::Get()->LineHeight();
    // The text starts 4 pixels in and 2 down from the box's corner. The rectangle is just as wide
    // as the last line, so it does not reach the scroll bar, whose pixels would pass the check
    // too.
    const DialogRect lastRow{box.x + 4, box.y + 2 + (rows - 1) * lineHeight, DialogFont::Get()->Measure("the last line"),
                             lineHeight};
    EXPECT_TRUE(Drawn(canvas, lastRow, 0xFFFFFFFF));
    EXPECT_TRUE(testsupport::MatchesGolden(AsImage(canvas), "platform", "dialog_report_end.png", {2, 0}));

    struct Step {
        SDL_Event event;
        int32_t top;
    };
    const int32_t last = static_cast<int32_t>(lines.size()) - rows;
    SDL_Event wheel{};
    wheel.type = SDL_MOUSEWHEEL;
    wheel.wheel.y = 1;
    // The steps build on each other. A page is rows - 1 lines, so one line stays in view across
    // it, and both ends clamp: Down at the end and Up at the top change nothing.
    const Step steps[] = {
        {Key(SDLK_DOWN), last},            // already at the end
        {Key(SDLK_UP), last - 1},
        {wheel, last - 4},                 // three lines a notch
        {Key(SDLK_PAGEUP), last - 4 - (rows - 1)},
        {Key(SDLK_HOME), 0},
        {Key(SDLK_UP), 0},
        {Key(SDLK_PAGEDOWN), rows - 1},
        {Key(SDLK_RETURN), rows - 1},      // Enter and Escape end nothing
        {Key(SDLK_ESCAPE), rows - 1},
    };
    for (const Step& s : steps) {
        panel->Handle(s.event);
        EXPECT_EQ(panel->ReportTop(), s.top) << s.event.type << " " << s.event.key.keysym.sym;
    }
    EXPECT_FALSE(panel->Answered());
}

TEST_F(DialogReportTest, TheScrollBarPagesAndItsThumbDrags)
{
    std::unique_ptr<DialogPanel> panel = DialogPanel::Make(Report(LongReport(), 624, 432));
    ASSERT_TRUE(panel);
    DialogLayout layout = panel->Layout();
    const DialogRect box = layout.Find(kReportText)->rect;
    // A point inside the scroll bar, 8 pixels from the box's right edge.
    const int32_t barX = box.x + box.w - 8;
    const int32_t rows = panel->ReportRows(), last = static_cast<int32_t>(panel->ReportLines().size()) - rows;
    Click(panel.get(), barX, box.y + box.h - 4);  // below the thumb: a page on
    EXPECT_EQ(panel->ReportTop(), rows - 1);
    // The page down moved the thumb away from the top of the track, so a point near the top is now
    // above it.
    Click(panel.get(), barX, box.y + 2);  // above it: back
    EXPECT_EQ(panel->ReportTop(), 0);
    // The thumb dragged to the bottom of the track shows the end.
    panel->Handle(Button(SDL_MOUSEBUTTONDOWN, barX, box.y + 3));
    SDL_Event motion{};
    motion.type = SDL_MOUSEMOTION;
    motion.motion.state = SDL_BUTTON_LMASK;
    motion.motion.x = barX;
    // Far below the track, to show that the drag stops at the last position.
    motion.motion.y = box.y + box.h + 100;
    panel->Handle(motion);
    EXPECT_EQ(panel->ReportTop(), last);
    panel->Handle(Button(SDL_MOUSEBUTTONUP, barX, motion.motion.y));
    // This motion still reports the left button as held, so it is the release that must have ended
    // the drag.
    motion.motion.y = box.y;
    panel->Handle(motion);
    EXPECT_EQ(panel->ReportTop(), last) << "the drag ended with the button";
    EXPECT_FALSE(panel->Answered());
}

TEST_F(DialogReportTest, ItsButtonsAndItsCloseButtonAnswerQuitFails)
{
    // A new panel for each button, so that each answer comes from its own click.
    for (const DialogButton& b : kButtons) {
        std::unique_ptr<DialogPanel> panel = DialogPanel::Make(Report("short", 0, 0));
        DialogLayout layout = panel->Layout();
        const DialogRect r = layout.Find(b.id)->rect;
        Click(panel.get(), r.x + r.w / 2, r.y + r.h / 2);
        ASSERT_TRUE(panel->Answered()) << b.label;
        EXPECT_EQ(panel->Reply().button, b.id);
    }
    std::unique_ptr<DialogPanel> panel = DialogPanel::Make(Report("short", 0, 0));
    SDL_Event close{};
    close.type = SDL_WINDOWEVENT;
    close.window.event = SDL_WINDOWEVENT_CLOSE;
    panel->Handle(close);
    EXPECT_EQ(panel->Reply().button, kClose);
    panel = DialogPanel::Make(Report("short", 0, 0));
    // Quit is not the same as closing: it gives kDialogFailed, not the close id.
    panel->Quit();
    EXPECT_EQ(panel->Reply().button, kDialogFailed);
    // A short report needs no scrolling.
    panel = DialogPanel::Make(Report("one\ntwo", 0, 0));
    panel->Handle(Key(SDLK_END));
    EXPECT_EQ(panel->ReportTop(), 0);
}

// Through Platform_AskButtons the box is the drawn report window; its answer
// is the button pressed.
TEST_F(DialogReportTest, AskButtonsOpensTheReportInTheDrawnWindow)
{
    ASSERT_TRUE(PlatformWindow_Start(false));
    Dialogs_AllowOffscreenWindow(true);
    // Static, because the observer captures nothing. It lays out the same report without a limit,
    // so its button positions match the open window only while the display has room for the form's
    // full size.
    static std::unique_ptr<DialogPanel> s_layout;
    s_layout = DialogPanel::Make(Report(LongReport(), 0, 0));
    // The observer runs inside Platform_AskButtons once the window is open; the events it queues
    // are then read while the dialog waits. End comes first and just scrolls, and the click on
    // Abort gives the answer.
    Dialogs_SetWindowObserver([](uint32_t window) {
        int32_t w = 0, h = 0;
        ASSERT_TRUE(Dialogs_DrawnImage(&w, &h, nullptr));
        SDL_Rect usable{};
        ASSERT_EQ(SDL_GetDisplayUsableBounds(0, &usable), 0);
        EXPECT_LE(w, usable.w);
        EXPECT_LE(h, usable.h);
        DialogLayout layout = s_layout->Layout();
        const DialogRect r = layout.Find(kAbort)->rect;
        SDL_Event end = Key(SDLK_END);
        end.key.windowID = window;
        SDL_PushEvent(&end);
        for (uint32_t type : {uint32_t(SDL_MOUSEBUTTONDOWN), uint32_t(SDL_MOUSEBUTTONUP)}) {
            SDL_Event click = Button(type, r.x + 5, r.y + 5);
            click.button.windowID = window;
            SDL_PushEvent(&click);
        }
    });
    const std::string text = LongReport();
    EXPECT_EQ(Platform_AskButtons("Code Error", text.c_str(), kButtons, 4, kClose), kAbort);
    // Cleared before the layout it reads is released.
    Dialogs_SetWindowObserver(nullptr);
    s_layout.reset();
    Dialogs_AllowOffscreenWindow(false);
    PlatformWindow_Stop();
}

}  // namespace dialog_report_test
