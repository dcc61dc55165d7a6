// The drawn dialog window: the forms SDL has no box for (input query, login,
// open and save file), and the queued question and message, which must not
// stop the game as a modal SDL box would, in a second SDL window of their
// own, drawn by our code into a canvas with the dialog font and copied to the
// window's surface.
//
// A panel holds one form: its controls (laid out from the form's dialog
// units, the prompt fitted to its text), the edits' texts, focus and the
// file dialog's folder listing. It takes SDL keyboard, text and mouse events
// for its window and ends with a reply: Enter or the default button answers
// OK, Escape, Cancel or the window's close button answer Cancel.
//
// Platform layer only (takes SDL events); main thread only.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/dialog_font.h"
#include "platform/dialogs.h"

enum class DialogControlKind { Static, Edit, Button, List, Report };

struct DialogControl {
    int32_t id = 0;
    DialogControlKind kind = DialogControlKind::Static;
    DialogRect rect;
    std::string text;
    bool centred = false;   // statics: centred lines
    bool password = false;  // edits: shown as bullets
    bool isDefault = false; // buttons: Enter presses it
    size_t caret = 0;       // edits: byte offset
};

struct DialogLayout {
    int32_t width = 0, height = 0;
    std::vector<DialogControl> controls;
    DialogControl* Find(int32_t id);
};

// Grows the dialog to fit the text into static `staticId`: the line height
// is the font's; each line-feed piece is wrapped to the static's width; the
// static becomes (lines + 1) line heights tall, the dialog and the listed
// controls move by the change. The lines are capped (kDialogFitMaxLines) so
// a long text cannot ask for a window of any size.
inline constexpr int32_t kDialogFitMaxLines = 24;
void Dialog_FitText(DialogLayout* dialog, DialogFont* font, const std::string& text, int32_t staticId, bool centred,
                    const int32_t* idsToMove, int32_t count);

// Dialog units to pixels for the dialog font (about 6 x 14 pixels a
// character: a unit is a quarter of its width and an eighth of its height).
inline int32_t Dialog_UnitsX(int32_t units) { return units * 3 / 2; }
inline int32_t Dialog_UnitsY(int32_t units) { return units * 7 / 4; }

// Control ids, as the forms' resources number them.
inline constexpr int32_t kDialogOk = 1, kDialogCancel = 2;
inline constexpr int32_t kQueryPrompt = 1055, kQueryEdit = 1061;
inline constexpr int32_t kLoginName = 1070, kLoginPassword = 1062, kLoginNameLabel = 1068, kLoginPasswordLabel = 1069;
inline constexpr int32_t kQuestionYes = 1066, kQuestionNo = 1067, kQuestionPrompt = 1068, kMessageText = 1084;
inline constexpr int32_t kFileFolder = 1100, kFileList = 1101, kFileName = 1102, kFileFilter = 1103;
inline constexpr int32_t kReportText = 1001;

class DialogPanel {
public:
    // Null without the font.
    static std::unique_ptr<DialogPanel> Make(const DialogContent& content);

    const DialogLayout& Layout() const { return layout_; }
    const DialogContent& Content() const { return content_; }
    // True once the player answered; the reply is then final.
    bool Answered() const { return answered_; }
    const DialogReply& Reply() const { return reply_; }
    // Takes an event meant for the panel's window; true when it changed what
    // is shown.
    bool Handle(const SDL_Event& event);
    // Presses a button as a click would (kDialogOk, kDialogCancel; a
    // report's own button ids, kDialogCancel answering its close id; a
    // question's kQuestionYes and kQuestionNo).
    void Press(int32_t id);
    // The game was asked to quit: Cancel, a report the failure answer.
    void Quit();
    void Draw(DialogCanvas* canvas);

    // The file dialog's folder and its entries (folders end with "/").
    const std::string& Folder() const { return folder_; }
    const std::vector<std::string>& Entries() const { return entries_; }

    // A report's text as wrapped into its box, the first line shown and the
    // lines the box shows at once.
    const std::vector<std::string>& ReportLines() const { return reportLines_; }
    int32_t ReportTop() const { return reportTop_; }
    int32_t ReportRows() const;

private:
    explicit DialogPanel(const DialogContent& content, DialogFont* font);
    void LayOut();
    bool IsFile() const;
    DialogControl* Focused();
    void FocusNext();
    void Insert(const std::string& utf8);
    bool Key(const SDL_Keysym& key);
    bool Click(int32_t x, int32_t y, int32_t clicks);
    void Answer(int32_t button);
    void AnswerFile();
    void OpenFolder(const std::string& folder);
    void ChooseEntry(size_t index, bool open);
    void SelectFilter(size_t index);
    int32_t ListRowHeight() const;
    int32_t ListRows();
    void DrawControl(DialogCanvas* canvas, const DialogControl& control);
    // Report form (dialog_report.cpp).
    void LayOutReport();
    void ScrollReport(int32_t lines);
    bool ReportKey(SDL_Keycode sym);
    bool ReportClick(int32_t x, int32_t y);
    bool ReportDrag(int32_t y);
    DialogRect ReportTrack() const;
    DialogRect ReportThumb() const;
    void DrawReport(DialogCanvas* canvas, const DialogControl& control);

    DialogContent content_;
    DialogFont* font_;
    DialogLayout layout_;
    int32_t focus_ = 0;    // control id
    int32_t pressed_ = 0;  // button held down by the mouse
    bool answered_ = false;
    DialogReply reply_;
    // File dialog.
    std::string folder_;
    std::vector<std::string> entries_;
    std::vector<std::string> patterns_;
    size_t filterIndex_ = 0;
    int32_t selected_ = -1, scroll_ = 0;
    // Report.
    std::vector<std::string> reportLines_;
    int32_t reportTop_ = 0;
    int32_t dragFrom_ = -1;  // the pointer's offset into the thumb while dragged, -1 none
};

// The file dialog's filter pairs ("description|pattern|..."): the patterns of
// pair `index` split at ";", and the pair count.
std::vector<std::string> DialogFilter_Patterns(const std::string& filter, size_t index, std::string* description);
size_t DialogFilter_Count(const std::string& filter);

// ---- the window ------------------------------------------------------------

// A panel in its own SDL window, drawn after each change.
class DialogWindow {
public:
    // Null when the form is not drawn, no window may open (see
    // Dialogs_DrawnWindowPossible) or SDL cannot make one.
    static std::unique_ptr<DialogWindow> Open(const DialogContent& content);
    ~DialogWindow();
    DialogWindow(const DialogWindow&) = delete;
    DialogWindow& operator=(const DialogWindow&) = delete;

    uint32_t WindowId() const { return id_; }
    DialogPanel& Panel() { return *panel_; }
    const DialogCanvas& Canvas() const { return canvas_; }
    // Takes the event when it is for this window (true), redrawing after a
    // change.
    bool Take(const SDL_Event& event);
    void Present();

private:
    DialogWindow() = default;
    SDL_Window* window_ = nullptr;
    uint32_t id_ = 0;
    bool textInputWasOn = false;
    std::unique_ptr<DialogPanel> panel_;
    DialogCanvas canvas_;
};

// True when a drawn window may open: a window system, or the offscreen
// driver while tests allow it.
bool Dialogs_DrawnWindowPossible();
// Shows the form in a drawn window and waits for the answer; the failure
// reply when it cannot open (*opened, when given, says whether it did).
// Events for other windows are dropped while it waits; a quit request
// answers Cancel (a report: the failure answer) and is put back for the game.
DialogReply DialogWindow_RunModal(const DialogContent& content, bool* opened = nullptr);

// Gives the open queued form's window the event when it is for that window
// (the main window's event drain asks first); true when it was taken.
bool Dialogs_TakeWindowEvent(const SDL_Event& event);
