// The drawn dialog window under the offscreen driver: synthetic SDL events
// type, press keys and click, and the answers and the drawn image are checked.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "platform/dialog_window.h"
#include "platform/dialogs.h"
#include "platform/window.h"
#include "support/golden_image.h"

namespace fs = std::filesystem;

namespace {

// What the observer does once the window is open (it gets the window id).
std::function<void(uint32_t)> s_onOpen;

// SDL_PushEvent copies the event, so a local one will do. The window id decides which window gets
// it, so it must be the dialog's own.
void PushText(uint32_t window, const char* text)
{
    SDL_Event event{};
    event.type = SDL_TEXTINPUT;
    event.text.windowID = window;
    // Text beyond the field is cut; the last byte stays zero from the initialiser and ends the
    // string.
    std::strncpy(event.text.text, text, sizeof(event.text.text) - 1);
    SDL_PushEvent(&event);
}

void PushKey(uint32_t window, SDL_Keycode key, uint16_t mod = 0)
{
    SDL_Event event{};
    event.type = SDL_KEYDOWN;
    event.key.windowID = window;
    event.key.state = SDL_PRESSED;
    event.key.keysym.sym = key;
    event.key.keysym.mod = mod;
    SDL_PushEvent(&event);
}

// clicks is SDL's count for the press: 2 marks the second press of a double click. The file tests
// pass window 0, because they give the event to a panel's Handle and not to the queue.
SDL_Event ButtonEvent(uint32_t window, uint32_t type, int32_t x, int32_t y, uint8_t clicks)
{
    SDL_Event event{};
    event.type = type;
    event.button.windowID = window;
    event.button.button = SDL_BUTTON_LEFT;
    event.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
    event.button.clicks = clicks;
    event.button.x = x;
    event.button.y = y;
    return event;
}

void PushClick(uint32_t window, int32_t x, int32_t y, uint8_t clicks = 1)
{
    SDL_Event down = ButtonEvent(window, SDL_MOUSEBUTTONDOWN, x, y, clicks);
    SDL_Event up = ButtonEvent(window, SDL_MOUSEBUTTONUP, x, y, clicks);
    SDL_PushEvent(&down);
    SDL_PushEvent(&up);
}

// The middle of a control of the form as laid out for the content.
void CentreOf(const DialogContent& content, int32_t id, int32_t* x, int32_t* y)
{
    // Lays out a second panel from the same content; the window under test places its controls
    // alike, so the point can be used there. If an ASSERT fails, only this function returns and
    // the outputs keep their old values.
    std::unique_ptr<DialogPanel> panel = DialogPanel::Make(content);
    ASSERT_TRUE(panel);
    DialogLayout layout = panel->Layout();
    const DialogControl* control = layout.Find(id);
    ASSERT_NE(control, nullptr);
    *x = control->rect.x + control->rect.w / 2;
    *y = control->rect.y + control->rect.h / 2;
}

// fill is the text the edit starts with; the caret stands behind it, so typed text is appended.
DialogContent Query(const std::string& prompt, const std::string& fill)
{
    DialogContent content;
    content.form = DialogForm::InputQuery;
    content.caption = "Korvelt";
    content.prompt = prompt;
    content.text = fill;
    return content;
}

DialogContent Login(const std::string& name, const std::string& password)
{
    DialogContent content;
    content.form = DialogForm::Login;
    content.caption = "Login";
    content.text = name;
    content.password = password;
    return content;
}

testsupport::Image DrawnImage()
{
    testsupport::Image image;
    std::vector<uint32_t> pixels;
    if (!Dialogs_DrawnImage(&image.width, &image.height, &pixels)) return image;
    // Unpacks each ARGB integer into the bytes R, G, B, A: 0x80112233 becomes 11 22 33 80.
    for (uint32_t argb : pixels) {
        image.rgba.push_back(static_cast<uint8_t>(argb >> 16));
        image.rgba.push_back(static_cast<uint8_t>(argb >> 8));
        image.rgba.push_back(static_cast<uint8_t>(argb));
        image.rgba.push_back(static_cast<uint8_t>(argb >> 24));
    }
    return image;
}

class DialogWindowTest : public testing::Test {
protected:
    void SetUp() override
    {
        if (!DialogFont::Get()) GTEST_SKIP() << "DejaVu Sans is not installed";
        ASSERT_TRUE(PlatformWindow_Start(false));
        Dialogs_AllowOffscreenWindow(true);
        s_onOpen = nullptr;
        // The observer looks up s_onOpen at the time of the call, so a test can set or change its
        // action after SetUp without registering a new observer. An empty action is left alone, as
        // calling an empty std::function would throw.
        Dialogs_SetWindowObserver([](uint32_t window) {
            if (s_onOpen) s_onOpen(window);
        });
    }
    // googletest also calls this after a skip or a failed ASSERT in SetUp, so each call here has
    // to cope with nothing having been started.
    void TearDown() override
    {
        Dialogs_SetWindowObserver(nullptr);
        s_onOpen = nullptr;
        // A test that failed half way can leave its form open; it is closed while the window
        // system still runs.
        Dialogs_CloseQueued();
        Dialogs_AllowOffscreenWindow(false);
        PlatformWindow_Stop();
    }
};

// The edit starts as 7 with the caret at its end, so 12 and abc give 712abc: the form takes
// letters even after digits. Button 1 is OK.
TEST_F(DialogWindowTest, TypedTextAndEnterAnswerOk)
{
    s_onOpen = [](uint32_t window) {
        PushText(window, "12");
        PushText(window, "abc");
        PushKey(window, SDLK_RETURN);
    };
    const DialogReply reply = Dialogs_RunModal(Query("How many?", "7"));
    EXPECT_EQ(reply.button, 1);
    EXPECT_EQ(reply.text, "712abc");
}

// Cancel is button 0 and brings no text, neither what was typed nor what the edit started with.
TEST_F(DialogWindowTest, EscapeAndTheCloseButtonAnswerCancel)
{
    s_onOpen = [](uint32_t window) {
        PushText(window, "lost");
        PushKey(window, SDLK_ESCAPE);
    };
    DialogReply reply = Dialogs_RunModal(Query("Name?", "x"));
    EXPECT_EQ(reply.button, 0);
    EXPECT_EQ(reply.text, "");

    s_onOpen = [](uint32_t window) {
        SDL_Event close{};
        close.type = SDL_WINDOWEVENT;
        close.window.windowID = window;
        close.window.event = SDL_WINDOWEVENT_CLOSE;
        SDL_PushEvent(&close);
    };
    reply = Dialogs_RunModal(Login("a", "b"));
    EXPECT_EQ(reply.button, 0);
    EXPECT_EQ(reply.text, "");
}

// The edit's keys move the caret by whole characters.
TEST_F(DialogWindowTest, EditKeysWorkOnWholeCharacters)
{
    struct Case {
        std::vector<std::pair<SDL_Keycode, const char*>> steps;  // a key, or 0 and text
        const char* expected;
    };
    // Each case starts from abc with the caret at the end. In the first, two Lefts and Backspace
    // remove the a, X goes in front of bc, Home and Delete take it out again, and End puts the
    // accented e last. In the second, one Backspace removes all three bytes of the euro sign and
    // the next one the c. In the third, the last Right is already at the end and changes nothing.
    const Case cases[] = {
        {{{SDLK_LEFT, nullptr}, {SDLK_LEFT, nullptr}, {SDLK_BACKSPACE, nullptr}, {0, "X"}, {SDLK_HOME, nullptr},
          {SDLK_DELETE, nullptr}, {SDLK_END, nullptr}, {0, "\xC3\xA9"}},
         "bc\xC3\xA9"},
        {{{0, "\xE2\x82\xAC"}, {SDLK_BACKSPACE, nullptr}, {SDLK_BACKSPACE, nullptr}}, "ab"},
        {{{SDLK_HOME, nullptr}, {SDLK_RIGHT, nullptr}, {0, "-"}, {SDLK_RIGHT, nullptr}, {SDLK_RIGHT, nullptr},
          {SDLK_RIGHT, nullptr}, {0, "!"}},
         "a-bc!"},
        // Line breaks never enter a one-line edit; bad UTF-8 is kept as bytes.
        {{{0, "d\ne\r"}, {0, "\xFF"}}, "abcde\xFF"},
    };
    // Static, so that the lambda can read it without a capture; it must be set before RunModal,
    // which runs the lambda.
    static const Case* current = nullptr;
    for (const Case& c : cases) {
        current = &c;
        s_onOpen = [](uint32_t window) {
            for (const auto& [key, text] : current->steps) {
                if (text)
                    PushText(window, text);
                else
                    PushKey(window, key);
            }
            PushKey(window, SDLK_KP_ENTER);
        };
        const DialogReply reply = Dialogs_RunModal(Query("Edit", "abc"));
        EXPECT_EQ(reply.button, 1);
        EXPECT_EQ(reply.text, c.expected);
    }
}

// Without a keyboard map SDL makes keys from their scancodes; they still work.
TEST_F(DialogWindowTest, KeysMadeFromScancodesWork)
{
    s_onOpen = [](uint32_t window) {
        // The macro sets a high bit on the scancode, so these codes differ from SDLK_BACKSPACE,
        // SDLK_TAB, SDLK_DELETE and SDLK_RETURN, which are ASCII control characters. Backspace
        // makes ab of abc; after Tab, Home and Delete still act on the one edit and leave b.
        PushKey(window, SDL_SCANCODE_TO_KEYCODE(SDL_SCANCODE_BACKSPACE));
        PushKey(window, SDL_SCANCODE_TO_KEYCODE(SDL_SCANCODE_TAB));
        PushKey(window, SDL_SCANCODE_TO_KEYCODE(SDL_SCANCODE_HOME));
        PushKey(window, SDL_SCANCODE_TO_KEYCODE(SDL_SCANCODE_DELETE));
        PushKey(window, SDL_SCANCODE_TO_KEYCODE(SDL_SCANCODE_RETURN));
    };
    DialogReply reply = Dialogs_RunModal(Query("Keys", "abc"));
    EXPECT_EQ(reply.button, 1);
    EXPECT_EQ(reply.text, "b");
    s_onOpen = [](uint32_t window) { PushKey(window, SDL_SCANCODE_TO_KEYCODE(SDL_SCANCODE_ESCAPE)); };
    EXPECT_EQ(Dialogs_RunModal(Query("Keys", "abc")).button, 0);
}

TEST_F(DialogWindowTest, LoginTakesBothEditsAndTheOkButton)
{
    static int32_t okX = 0, okY = 0, passwordX = 0, passwordY = 0;
    const DialogContent content = Login("abc", "pw");
    CentreOf(content, kDialogOk, &okX, &okY);
    CentreOf(content, kLoginPassword, &passwordX, &passwordY);
    s_onOpen = [](uint32_t window) {
        // The name edit has the focus first: abc becomes abcd. The click moves the focus to the
        // password, whose caret lands behind pw, and Tab goes from there back to the name, where e
        // makes abcde.
        PushText(window, "d");
        PushClick(window, passwordX, passwordY);
        PushText(window, "x");
        PushKey(window, SDLK_TAB);
        PushText(window, "e");
        PushClick(window, okX, okY);
    };
    const DialogReply reply = Dialogs_RunModal(content);
    EXPECT_EQ(reply.button, 1);
    EXPECT_EQ(reply.text, "abcde");
    EXPECT_EQ(reply.password, "pwx");
}

// A press counts only when the button is released over it.
TEST_F(DialogWindowTest, CancelButtonAndAPressDraggedAway)
{
    static int32_t okX = 0, okY = 0, cancelX = 0, cancelY = 0;
    const DialogContent content = Query("Q", "text");
    CentreOf(content, kDialogOk, &okX, &okY);
    CentreOf(content, kDialogCancel, &cancelX, &cancelY);
    s_onOpen = [](uint32_t window) {
        // Pressed on OK and released at 1, 1, outside it. Had the press alone counted, the form
        // would have answered 1 before the click on Cancel.
        SDL_Event down = ButtonEvent(window, SDL_MOUSEBUTTONDOWN, okX, okY, 1);
        SDL_Event up = ButtonEvent(window, SDL_MOUSEBUTTONUP, 1, 1, 1);
        SDL_PushEvent(&down);
        SDL_PushEvent(&up);
        PushClick(window, cancelX, cancelY);
    };
    EXPECT_EQ(Dialogs_RunModal(content).button, 0);
}

// A quit request while a modal form waits answers Cancel and stays queued for
// the game.
TEST_F(DialogWindowTest, QuitAnswersCancelAndIsKeptForTheGame)
{
    s_onOpen = [](uint32_t) {
        SDL_Event quit{};
        quit.type = SDL_QUIT;
        SDL_PushEvent(&quit);
    };
    EXPECT_EQ(Dialogs_RunModal(Query("Q", "")).button, 0);
    // SDL ends a poll round at its pump marker, so look through two rounds.
    SDL_Event event;
    bool sawQuit = false;
    for (int round = 0; round < 2; ++round)
        while (SDL_PollEvent(&event)) sawQuit = sawQuit || event.type == SDL_QUIT;
    EXPECT_TRUE(sawQuit);
}

// A queued form stays open while the game's drain runs: its window's events
// go to it, the others to the game, and the answer is handed over before
// that drain ends, so the frame after it gets the answer however often the
// loop drains in between.
TEST_F(DialogWindowTest, QueuedFormIsAnsweredThroughTheGamesDrain)
{
    static std::vector<std::pair<int32_t, DialogReply>> answered;
    // Static data outlives the test, so a repeated run in the same process would find the old
    // answers.
    answered.clear();
    static uint32_t opened = 0;
    s_onOpen = [](uint32_t window) { opened = window; };
    ASSERT_TRUE(Dialogs_OpenQueued(Login("", ""), 17, [](int32_t token, const DialogReply& reply) {
        answered.emplace_back(token, reply);
    }));
    // The observer has run by the time OpenQueued returns, so the id is known and the events can
    // be addressed to the form.
    ASSERT_NE(opened, 0u);
    PushText(opened, "me");
    PushKey(opened, SDLK_TAB);
    PushText(opened, "secret");
    PushKey(opened + 1000, SDLK_a);  // another window's key: the game's
    PushKey(opened, SDLK_RETURN);
    WindowEvent out;
    int32_t gameEvents = 0;
    // Just the game's events come out, so of the five pushed above the loop sees one. The answer's
    // callback runs inside the call that returns false, after the last event has been handed out.
    while (PlatformWindow_NextEvent(&out)) {
        ++gameEvents;
        EXPECT_TRUE(answered.empty()) << "handed over before the drain ended";
    }
    EXPECT_EQ(gameEvents, 1);
    ASSERT_EQ(answered.size(), 1u);
    EXPECT_EQ(answered[0].first, 17);
    EXPECT_EQ(answered[0].second.button, 1);
    EXPECT_EQ(answered[0].second.text, "me");
    EXPECT_EQ(answered[0].second.password, "secret");
    EXPECT_FALSE(Dialogs_QueuedIsOpen());
    // The image is gone once the answer is given; null outputs are allowed.
    EXPECT_FALSE(Dialogs_DrawnImage(nullptr, nullptr, nullptr));
}

DialogContent Box(DialogForm form, const std::string& text)
{
    DialogContent content;
    content.form = form;
    content.caption = "Made with Korvelt: Plonko";
    content.prompt = text;
    return content;
}

// The queued question and message are modeless as the other queued forms:
// the game's drains go on while they are open, and the answer comes from
// their own window (Yes or No; the message's OK, Escape or close box).
TEST_F(DialogWindowTest, QueuedQuestionAndMessageStayOpenWhileTheGameRuns)
{
    static int32_t yesX = 0, yesY = 0, noX = 0, noY = 0, okX = 0, okY = 0;
    const DialogContent question = Box(DialogForm::Question, "Play again?");
    const DialogContent message = Box(DialogForm::Message, "Well done.\nThe next level is open.");
    CentreOf(question, kQuestionYes, &yesX, &yesY);
    CentreOf(question, kQuestionNo, &noX, &noY);
    CentreOf(message, kDialogOk, &okX, &okY);
    struct Case {
        const DialogContent* content;
        std::function<void(uint32_t)> answer;
        int32_t button;
    };
    const auto close = [](uint32_t window) {
        SDL_Event event{};
        event.type = SDL_WINDOWEVENT;
        event.window.windowID = window;
        event.window.event = SDL_WINDOWEVENT_CLOSE;
        SDL_PushEvent(&event);
    };
    // The question answers 1 for Yes and Return, 0 for No, Escape and closing. The message has
    // only OK, so Escape and closing answer 1 there too.
    const Case cases[] = {
        {&question, [](uint32_t w) { PushClick(w, yesX, yesY); }, 1},
        {&question, [](uint32_t w) { PushClick(w, noX, noY); }, 0},
        {&question, [](uint32_t w) { PushKey(w, SDLK_RETURN); }, 1},
        {&question, [](uint32_t w) { PushKey(w, SDLK_ESCAPE); }, 0},
        {&question, close, 0},
        {&message, [](uint32_t w) { PushClick(w, okX, okY); }, 1},
        {&message, [](uint32_t w) { PushKey(w, SDLK_ESCAPE); }, 1},
        {&message, close, 1},
    };
    static std::vector<DialogReply> answered;
    static uint32_t opened = 0;
    s_onOpen = [](uint32_t window) { opened = window; };
    for (const Case& c : cases) {
        // Both are static and shared by the cases, so they are reset; a stale id would send the
        // input to a window already closed.
        answered.clear();
        opened = 0;
        ASSERT_TRUE(Dialogs_OpenQueued(*c.content, 5, [](int32_t, const DialogReply& r) { answered.push_back(r); }));
        ASSERT_NE(opened, 0u);
        WindowEvent out;
        // This drain has no input for the form and must leave it open and unanswered. The second
        // one, after the answer is queued, must deliver it.
        while (PlatformWindow_NextEvent(&out)) {
        }
        EXPECT_TRUE(answered.empty());
        EXPECT_TRUE(Dialogs_QueuedIsOpen());
        c.answer(opened);
        while (PlatformWindow_NextEvent(&out)) {
        }
        ASSERT_EQ(answered.size(), 1u);  // from the drain that carried the answer
        EXPECT_EQ(answered[0].button, c.button) << c.content->prompt;
        EXPECT_FALSE(Dialogs_QueuedIsOpen());
    }
}

TEST_F(DialogWindowTest, QuestionAndMessageAreDrawnAsTheGoldens)
{
    // The image is compared inside the observer, while the form is open; golden must therefore be
    // set before each OpenQueued.
    static const char* golden = nullptr;
    s_onOpen = [](uint32_t) { EXPECT_TRUE(testsupport::MatchesGolden(DrawnImage(), "platform", golden, {2, 0})); };
    const auto ignore = [](int32_t, const DialogReply&) {};
    golden = "dialog_question.png";
    ASSERT_TRUE(Dialogs_OpenQueued(Box(DialogForm::Question, "Save the game before you leave?"), 1, ignore));
    // Nothing answers the form, so it is closed by hand before the next one opens.
    Dialogs_CloseQueued();
    golden = "dialog_message.png";
    ASSERT_TRUE(Dialogs_OpenQueued(Box(DialogForm::Message, "Level 3 is open.\nPress OK to go on."), 2, ignore));
    Dialogs_CloseQueued();
}

TEST_F(DialogWindowTest, InputQueryIsDrawnAsTheGolden)
{
    s_onOpen = [](uint32_t window) {
        EXPECT_TRUE(testsupport::MatchesGolden(DrawnImage(), "platform", "dialog_input_query.png", {2, 0}));
        // The window's surface shows the same pixels.
        int32_t width = 0, height = 0;
        std::vector<uint32_t> drawn;
        ASSERT_TRUE(Dialogs_DrawnImage(&width, &height, &drawn));
        // The window owns its surface, which must not be freed; the converted copy below belongs
        // to the caller and must be.
        SDL_Surface* surface = SDL_GetWindowSurface(SDL_GetWindowFromID(window));
        ASSERT_NE(surface, nullptr);
        SDL_Surface* shown = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ARGB8888, 0);
        ASSERT_NE(shown, nullptr);
        ASSERT_EQ(shown->w, width);
        ASSERT_EQ(shown->h, height);
        int32_t differing = 0;
        for (int32_t y = 0; y < height; ++y) {
            // pitch is the row length in bytes and may be more than four times the width, so rows
            // are found through it.
            const auto* row =
                reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(shown->pixels) + y * shown->pitch);
            // The top byte is masked out, because a window surface often has no alpha of its own.
            for (int32_t x = 0; x < width; ++x)
                differing += (row[x] & 0xFFFFFF) != (drawn[static_cast<size_t>(y * width + x)] & 0xFFFFFF);
        }
        SDL_FreeSurface(shown);
        EXPECT_EQ(differing, 0);
        // RunModal returns only when the form is answered, so the observer queues Escape at the
        // end.
        PushKey(window, SDLK_ESCAPE);
    };
    Dialogs_RunModal(Query("Type your name, then press OK:", "Plonko"));
}

TEST_F(DialogWindowTest, LoginIsDrawnAsTheGolden)
{
    s_onOpen = [](uint32_t window) {
        EXPECT_TRUE(testsupport::MatchesGolden(DrawnImage(), "platform", "dialog_login.png", {2, 0}));
        PushKey(window, SDLK_ESCAPE);
    };
    Dialogs_RunModal(Login("player", "pw"));
}

// ---- fitting a text ----------------------------------------------------------

TEST(DialogFitText, GrowsTheStaticTheDialogAndMovesTheListedControls)
{
    DialogFont* font = DialogFont::Get();
    if (!font) GTEST_SKIP() << "DejaVu Sans is not installed";
    const int32_t line = font->LineHeight();
    const std::string longWords(400, 'w');
    struct Case {
        std::string text;
        int32_t lines;
    };
    // The expected height is one line more than the wrapped text has: 1 + 1 for one word, 2 + 1
    // for two lines, 3 + 1 when the blank line in the middle counts too. An empty text counts as
    // one line. The last two reach the cap, one by wrapping inside a word, the other by line
    // breaks.
    const Case cases[] = {
        {"one", 2},
        {"", 2},
        {"one\ntwo", 3},
        {"one\n\nthree", 4},
        {"aaaa bbbb cccc dddd eeee ffff gggg", 4},  // wraps between words at 100 pixels
        {longWords, kDialogFitMaxLines},            // capped
        {std::string(500, '\n'), kDialogFitMaxLines},
    };
    for (const Case& c : cases) {
        DialogLayout layout;
        layout.width = 200;
        layout.height = 100;
        DialogControl label;
        label.id = 5;
        label.rect = {10, 10, 100, 14};
        DialogControl moved;
        moved.id = 6;
        moved.rect = {10, 40, 50, 20};
        // Same place as the control above but not in the list of ids, so it must stay.
        DialogControl kept = moved;
        kept.id = 7;
        layout.controls = {label, moved, kept};
        // No control has the id 99; it has to be passed over.
        const int32_t ids[] = {6, 99};
        Dialog_FitText(&layout, font, c.text, 5, true, ids, 2);
        // The static was 14 high. With a line height of 16, say, three lines make it 48, so the
        // dialog grows by 34 to 134 and control 6 moves from 40 to 74.
        const int32_t grow = c.lines * line - 14;
        EXPECT_EQ(layout.Find(5)->rect.h, c.lines * line) << c.text.size();
        EXPECT_TRUE(layout.Find(5)->centred);
        EXPECT_EQ(layout.height, 100 + grow);
        EXPECT_EQ(layout.Find(6)->rect.y, 40 + grow);
        EXPECT_EQ(layout.Find(7)->rect.y, 40);
    }
}

TEST(DialogFitText, UnknownStaticOrNoDialogChangesNothing)
{
    DialogFont* font = DialogFont::Get();
    if (!font) GTEST_SKIP() << "DejaVu Sans is not installed";
    DialogLayout layout;
    layout.height = 50;
    // The layout has no control 3, so its height stays 50. A null layout, passed below, has to be
    // ignored as well.
    Dialog_FitText(&layout, font, "text", 3, false, nullptr, 0);
    EXPECT_EQ(layout.height, 50);
    Dialog_FitText(nullptr, font, "text", 3, false, nullptr, 0);
}

TEST(DialogFont, WrapsAtFeedsSpacesAndInsideLongWords)
{
    DialogFont* font = DialogFont::Get();
    if (!font) GTEST_SKIP() << "DejaVu Sans is not installed";
    const int32_t w = font->Measure("w");
    EXPECT_EQ(font->Wrap("ab\r\ncd", 1000), (std::vector<std::string>{"ab", "cd"}));
    EXPECT_EQ(font->Wrap("ww ww", w * 3), (std::vector<std::string>{"ww", "ww"}));
    // A word wider than the line is cut where it no longer fits: two, two and one.
    EXPECT_EQ(font->Wrap("wwwww", w * 2), (std::vector<std::string>{"ww", "ww", "w"}));
    // Truncated and stray UTF-8 bytes measure as the replacement character.
    EXPECT_EQ(font->Measure("\xE2\x82"), 2 * font->Measure("\xEF\xBF\xBD"));
    EXPECT_GT(font->Measure("\xF0\x9F\x98\x80"), 0);  // not in the font: the box
}

// ---- the file dialog -----------------------------------------------------------

class DialogFileTest : public testing::Test {
protected:
    void SetUp() override
    {
        if (!DialogFont::Get()) GTEST_SKIP() << "DejaVu Sans is not installed";
        // The process id keeps test runs at the same time out of each other's folder; what an
        // earlier run with the same id left is removed first.
        root = fs::temp_directory_path() / ("korvelt_dialog_files_" + std::to_string(::getpid()));
        fs::remove_all(root);
        fs::create_directories(root / "sub");
        // b.png is there for the Text filter to hide, .hidden for the list to leave out under
        // either filter.
        for (const char* name : {"a.txt", "b.png", ".hidden", "sub/c.txt"}) std::ofstream(root / name) << "x";
    }
    void TearDown() override
    {
        // root is empty when SetUp skipped the test; then there is nothing to remove.
        if (!root.empty()) fs::remove_all(root);
    }
    DialogContent Content(DialogForm form, const std::string& name) const
    {
        DialogContent content;
        content.form = form;
        content.filter = "Text|*.txt|All|*.*";
        // The dialog splits this path into the folder it shows and the name in its edit; an empty
        // name leaves just the folder.
        content.text = root.string() + "/" + name;
        content.defaultExtension = "txt";
        return content;
    }
    static SDL_Event Text(const char* text)
    {
        SDL_Event event{};
        event.type = SDL_TEXTINPUT;
        std::strncpy(event.text.text, text, sizeof(event.text.text) - 1);
        return event;
    }
    static SDL_Event Key(SDL_Keycode key)
    {
        SDL_Event event{};
        event.type = SDL_KEYDOWN;
        event.key.keysym.sym = key;
        return event;
    }
    // Clicks row `row` of the list.
    static void ClickRow(DialogPanel* panel, int32_t row, uint8_t clicks)
    {
        // Rows are counted from the top of the list, so the row must be one that shows without
        // scrolling. Rows are two pixels higher than a line of text, below a border of one pixel;
        // the click goes to the row's middle.
        DialogLayout layout = panel->Layout();
        const DialogRect list = layout.Find(kFileList)->rect;
        const int32_t rowHeight = DialogFont::Get()->LineHeight() + 2;
        const int32_t y = list.y + 1 + row * rowHeight + rowHeight / 2;
        panel->Handle(ButtonEvent(0, SDL_MOUSEBUTTONDOWN, list.x + 10, y, clicks));
        panel->Handle(ButtonEvent(0, SDL_MOUSEBUTTONUP, list.x + 10, y, clicks));
    }
    fs::path root;
};

TEST_F(DialogFileTest, ListsFoldersThenFilesOfTheFilter)
{
    auto panel = DialogPanel::Make(Content(DialogForm::OpenFile, "a.txt"));
    ASSERT_TRUE(panel);
    EXPECT_EQ(panel->Folder(), root.string());
    // The way up comes first, then folders with a slash, then the files that match the filter.
    EXPECT_EQ(panel->Entries(), (std::vector<std::string>{"../", "sub/", "a.txt"}));
    DialogLayout layout = panel->Layout();
    EXPECT_EQ(layout.Find(kFileName)->text, "a.txt");
    EXPECT_EQ(layout.Find(kFileFilter)->text, "Text");
    // The filter line steps to the next choice.
    const DialogRect filter = layout.Find(kFileFilter)->rect;
    // A press alone is enough here; no release follows.
    panel->Handle(ButtonEvent(0, SDL_MOUSEBUTTONDOWN, filter.x + 2, filter.y + 2, 1));
    EXPECT_EQ(panel->Entries(), (std::vector<std::string>{"../", "sub/", "a.txt", "b.png"}));
    // Reads the filter line by its place, so it has to stay the third control.
    EXPECT_EQ(panel->Layout().controls[2].text, "All");
}

TEST_F(DialogFileTest, OpenTakesExistingFilesAndEntersFolders)
{
    auto panel = DialogPanel::Make(Content(DialogForm::OpenFile, ""));
    ASSERT_TRUE(panel);
    panel->Handle(Text("missing.txt"));
    panel->Handle(Key(SDLK_RETURN));
    EXPECT_FALSE(panel->Answered());  // the open dialog wants an existing file
    ClickRow(panel.get(), 1, 2);      // "sub/"
    EXPECT_EQ(panel->Folder(), (root / "sub").string());
    EXPECT_EQ(panel->Entries(), (std::vector<std::string>{"../", "c.txt"}));
    // One click only puts the name in the edit; the double click on the same row answers, with the
    // full path.
    ClickRow(panel.get(), 1, 1);
    DialogLayout layout = panel->Layout();
    EXPECT_EQ(layout.Find(kFileName)->text, "c.txt");
    EXPECT_FALSE(panel->Answered());
    ClickRow(panel.get(), 1, 2);
    ASSERT_TRUE(panel->Answered());
    EXPECT_EQ(panel->Reply().button, 1);
    EXPECT_EQ(panel->Reply().text, (root / "sub" / "c.txt").string());
}

TEST_F(DialogFileTest, TypedFolderNamesAndTheListKeysNavigate)
{
    auto panel = DialogPanel::Make(Content(DialogForm::OpenFile, ""));
    ASSERT_TRUE(panel);
    panel->Handle(Text("sub"));
    panel->Handle(Key(SDLK_RETURN));
    EXPECT_EQ(panel->Folder(), (root / "sub").string());
    EXPECT_FALSE(panel->Answered());
    panel->Handle(Key(SDLK_TAB));   // to the list
    panel->Handle(Key(SDLK_DOWN));  // "../"
    panel->Handle(Key(SDLK_RETURN));
    EXPECT_EQ(panel->Folder(), root.string());
    // The focus is still in the list, but the selection starts over in the new folder: ../, sub/,
    // then a.txt.
    panel->Handle(Key(SDLK_DOWN));
    panel->Handle(Key(SDLK_DOWN));
    panel->Handle(Key(SDLK_DOWN));  // "a.txt"
    panel->Handle(Key(SDLK_RETURN));
    ASSERT_TRUE(panel->Answered());
    EXPECT_EQ(panel->Reply().text, (root / "a.txt").string());
}

TEST_F(DialogFileTest, SaveAddsTheDefaultExtensionAndNeedsTheFolder)
{
    auto panel = DialogPanel::Make(Content(DialogForm::SaveFile, "save"));
    ASSERT_TRUE(panel);
    // Typed behind the save already in the edit, so the name is save/no/such/folder/x, whose
    // folder does not exist.
    panel->Handle(Text("/no/such/folder/x"));
    panel->Handle(Key(SDLK_END));
    panel->Handle(Key(SDLK_RETURN));
    EXPECT_FALSE(panel->Answered());
    // A new panel, as the first still holds the typed path. save has no extension and gets txt
    // from defaultExtension.
    auto second = DialogPanel::Make(Content(DialogForm::SaveFile, "save"));
    second->Handle(Key(SDLK_RETURN));
    ASSERT_TRUE(second->Answered());
    EXPECT_EQ(second->Reply().text, (root / "save.txt").string());
}

// Replacing a file asks first: No keeps the dialog open, Yes answers.
TEST_F(DialogFileTest, SaveAsksBeforeReplacingAFile)
{
    // The script answers the questions in order without a window: 0 is No for the first Return, 1
    // is Yes for the second.
    Dialogs_ScriptAnswers({0, 1});
    auto panel = DialogPanel::Make(Content(DialogForm::SaveFile, "a.txt"));
    ASSERT_TRUE(panel);
    panel->Handle(Key(SDLK_RETURN));
    EXPECT_FALSE(panel->Answered());
    panel->Handle(Key(SDLK_RETURN));
    ASSERT_TRUE(panel->Answered());
    EXPECT_EQ(panel->Reply().text, (root / "a.txt").string());
    ASSERT_EQ(Dialogs_ScriptedShown().size(), 2u);
    EXPECT_EQ(Dialogs_ScriptedShown()[0].text, "a.txt already exists.\nDo you want to replace it?");
    // The script is shared state and has to end with the test that set it.
    Dialogs_StopScript();
}

TEST_F(DialogFileTest, SaveThroughTheWindowAndCancel)
{
    // This fixture starts no window, so the test sets up and takes down by itself what
    // DialogWindowTest does in its fixture.
    Dialogs_AllowOffscreenWindow(true);
    ASSERT_TRUE(PlatformWindow_Start(false));
    s_onOpen = [](uint32_t window) {
        PushText(window, "-2");
        PushKey(window, SDLK_RETURN);
    };
    Dialogs_SetWindowObserver([](uint32_t window) { s_onOpen(window); });
    // The typed -2 goes behind game, and the default extension follows: game-2.txt. No such file
    // exists, so no question about replacing it comes first.
    DialogReply reply = Dialogs_RunModal(Content(DialogForm::SaveFile, "game"));
    EXPECT_EQ(reply.button, 1);
    EXPECT_EQ(reply.text, (root / "game-2.txt").string());
    s_onOpen = [](uint32_t window) { PushKey(window, SDLK_ESCAPE); };
    reply = Dialogs_RunModal(Content(DialogForm::OpenFile, "a.txt"));
    EXPECT_EQ(reply.button, 0);
    EXPECT_EQ(reply.text, "");
    Dialogs_SetWindowObserver(nullptr);
    s_onOpen = nullptr;
    Dialogs_AllowOffscreenWindow(false);
    PlatformWindow_Stop();
}

TEST(DialogFilter, PairsAndPatterns)
{
    std::string description;
    EXPECT_EQ(DialogFilter_Count("Text|*.txt|Images|*.png; *.jpg"), 2u);
    // Index 1 is the second pair. Its patterns are split at the semicolon and the space after it
    // is dropped.
    EXPECT_EQ(DialogFilter_Patterns("Text|*.txt|Images|*.png; *.jpg", 1, &description),
              (std::vector<std::string>{"*.png", "*.jpg"}));
    EXPECT_EQ(description, "Images");
    // An index past the last pair also clears the description, which still held Images.
    EXPECT_TRUE(DialogFilter_Patterns("Text|*.txt", 5, &description).empty());
    EXPECT_EQ(description, "");
    EXPECT_EQ(DialogFilter_Count(""), 0u);
    // A description without a pattern counts as a pair, with no patterns.
    EXPECT_EQ(DialogFilter_Count("Odd"), 1u);
    EXPECT_TRUE(DialogFilter_Patterns("Odd", 0, &description).empty());
    EXPECT_EQ(description, "Odd");
    // Pairs with empty patterns give an empty list, and the description may be null.
    EXPECT_TRUE(DialogFilter_Patterns("||||", 1, nullptr).empty());
}

}  // namespace
