// The drawn forms' layout and behaviour: controls, focus, edits, keys, clicks
// and the answer (drawing is in dialog_panel_draw.cpp, the file dialog's
// folder listing in dialog_file_list.cpp).
#include <algorithm>

#include "platform/clipboard.h"
#include "platform/dialog_window.h"

namespace {

// Turns a DialogContent into a list of controls with pixel rectangles, then turns SDL events into
// one reply. LayOut fills layout_ once, from the constructor; Handle passes keys to Key and mouse
// presses to Click, which change the focus, the selection and the edits' text in place. Press
// decides what a button id means for the form, and Answer stores reply_ and sets answered_, after
// which Handle and Press do nothing. Carets are byte offsets into UTF-8 text, so the editing code
// moves them by whole characters.
int32_t UnitsX(int32_t units) { return Dialog_UnitsX(units); }
int32_t UnitsY(int32_t units) { return Dialog_UnitsY(units); }

// Position and size come in dialog units and are stored in pixels, so code that reads rect later
// must not convert it again.
DialogControl Control(int32_t id, DialogControlKind kind, int32_t x, int32_t y, int32_t w, int32_t h,
                      std::string text = {})
{
    DialogControl control;
    control.id = id;
    control.kind = kind;
    control.rect = {UnitsX(x), UnitsY(y), UnitsX(w), UnitsY(h)};
    control.text = std::move(text);
    // Read from control.text because text has been moved from by now; the caret starts behind the
    // last character.
    control.caret = control.text.size();
    return control;
}

// An edit holds at most this many bytes, cut at a character boundary.
constexpr size_t kEditBytes = 8193;

// Shortens text to the edit's limit without splitting a character. The byte at the cut is the
// first one dropped; if it is a continuation byte (10xxxxxx), the cut moves back to the
// character's lead byte. A three-byte character starting at byte 8192 therefore goes as a whole
// and 8192 bytes remain.
std::string CutToEdit(std::string text)
{
    if (text.size() <= kEditBytes) return text;
    size_t cut = kEditBytes;
    while (cut > 0 && (static_cast<uint8_t>(text[cut]) & 0xC0) == 0x80) --cut;
    text.resize(cut);
    return text;
}

// Steps back over continuation bytes to the lead byte. In "a" followed by a two-byte character, 3
// goes to 1 and then to 0, where it stays.
size_t PreviousCharacter(const std::string& text, size_t at)
{
    if (at == 0) return 0;
    --at;
    while (at > 0 && (static_cast<uint8_t>(text[at]) & 0xC0) == 0x80) --at;
    return at;
}

// Uses the font's own decoder, so a malformed byte counts as one character here just as it does
// when drawn.
size_t NextCharacter(const std::string& text, size_t at)
{
    if (at >= text.size()) return text.size();
    DialogText_NextCodePoint(text, &at);
    return at;
}

// Without a keyboard map (the offscreen driver, scripted events) SDL gives
// keys made from their scancode; those of the keys we use read as the keys.
SDL_Keycode KeyOf(const SDL_Keysym& key)
{
    // Arrows, Home, End and the keypad Enter need no case, because SDL defines their key codes
    // from the scancode in the first place.
    switch (key.sym) {
    case SDL_SCANCODE_TO_KEYCODE(SDL_SCANCODE_RETURN): return SDLK_RETURN;
    case SDL_SCANCODE_TO_KEYCODE(SDL_SCANCODE_ESCAPE): return SDLK_ESCAPE;
    case SDL_SCANCODE_TO_KEYCODE(SDL_SCANCODE_TAB): return SDLK_TAB;
    case SDL_SCANCODE_TO_KEYCODE(SDL_SCANCODE_BACKSPACE): return SDLK_BACKSPACE;
    case SDL_SCANCODE_TO_KEYCODE(SDL_SCANCODE_DELETE): return SDLK_DELETE;
    case SDL_SCANCODE_TO_KEYCODE(SDL_SCANCODE_V): return SDLK_v;
    default: return key.sym;
    }
}

}  // namespace

// The pointer leads into the controls vector, so adding a control afterwards can invalidate it.
// Null when the form has no such id.
DialogControl* DialogLayout::Find(int32_t id)
{
    for (DialogControl& control : controls)
        if (control.id == id) return &control;
    return nullptr;
}

// Sizes a label to its wrapped text and shifts the listed controls and the window's height by the
// same amount. The change can be negative: a label 60 pixels high with one line of text and a line
// height of 15 becomes 30, and the controls below move up by 30.
void Dialog_FitText(DialogLayout* dialog, DialogFont* font, const std::string& text, int32_t staticId, bool centred,
                    const int32_t* idsToMove, int32_t count)
{
    if (!dialog || !font) return;
    DialogControl* label = dialog->Find(staticId);
    if (!label) return;
    label->text = text;
    label->centred = centred;
    const int32_t lineHeight = font->LineHeight();
    // Wrapped to the width that DrawControl wraps to again, so the count agrees with the lines
    // drawn.
    const int32_t wrapped = static_cast<int32_t>(font->Wrap(text, label->rect.w).size());
    // One spare line is added before the limit applies; text beyond the limit is cut off by the
    // label's rectangle when drawn.
    const int32_t lines = std::min(wrapped + 1, kDialogFitMaxLines);
    const int32_t grow = lines * lineHeight - label->rect.h;
    label->rect.h += grow;
    dialog->height += grow;
    for (int32_t i = 0; i < count && idsToMove; ++i)
        if (DialogControl* moved = dialog->Find(idsToMove[i])) moved->rect.y += grow;
}

// Null when there is no font, since neither layout nor drawing can do without its measurements.
std::unique_ptr<DialogPanel> DialogPanel::Make(const DialogContent& content)
{
    DialogFont* font = DialogFont::Get();
    if (!font) return nullptr;
    return std::unique_ptr<DialogPanel>(new DialogPanel(content, font));
}

// The font is borrowed, not owned. LayOut reads both content_ and font_, so they have to be set
// before it runs.
DialogPanel::DialogPanel(const DialogContent& content, DialogFont* font) : content_(content), font_(font)
{
    LayOut();
}

bool DialogPanel::IsFile() const
{
    return content_.form == DialogForm::OpenFile || content_.form == DialogForm::SaveFile;
}

// Builds the controls for the form's kind. Their order matters later: Click takes the first
// control that contains the point, Draw paints them in this order, and FocusNext walks the edits
// and lists in it.
void DialogPanel::LayOut()
{
    using K = DialogControlKind;
    std::vector<DialogControl>& c = layout_.controls;
    switch (content_.form) {
    case DialogForm::InputQuery: {
        layout_.width = UnitsX(319);
        layout_.height = UnitsY(74);
        c.push_back(Control(kQueryPrompt, K::Static, 17, 16, 248, 8));
        c.push_back(Control(kQueryEdit, K::Edit, 17, 27, 282, 14, CutToEdit(content_.text)));
        c.push_back(Control(kDialogOk, K::Button, 205, 53, 50, 14, "OK"));
        c.push_back(Control(kDialogCancel, K::Button, 262, 53, 50, 14, "Cancel"));
        static constexpr int32_t kMoved[] = {kDialogOk, kDialogCancel, kQueryEdit};
        // The prompt's control was made without text; this call fills it in, then moves the edit
        // and both buttons by the label's change in height.
        Dialog_FitText(&layout_, font_, content_.prompt, kQueryPrompt, false, kMoved, 3);
        focus_ = kQueryEdit;
        break;
    }
    case DialogForm::Question: {
        layout_.width = UnitsX(319);
        layout_.height = UnitsY(74);
        c.push_back(Control(kQuestionYes, K::Button, 60, 53, 50, 14, "Yes"));
        c.push_back(Control(kQuestionNo, K::Button, 211, 53, 50, 14, "No"));
        c.push_back(Control(kQuestionPrompt, K::Static, 17, 16, 286, 30));
        static constexpr int32_t kMoved[] = {kQuestionYes, kQuestionNo};
        Dialog_FitText(&layout_, font_, content_.prompt, kQuestionPrompt, true, kMoved, 2);
        break;
    }
    case DialogForm::Message: {
        layout_.width = UnitsX(316);
        layout_.height = UnitsY(92);
        c.push_back(Control(kDialogOk, K::Button, 259, 71, 50, 14, "OK"));
        c.push_back(Control(kMessageText, K::Static, 17, 14, 279, 51));
        static constexpr int32_t kMoved[] = {kDialogOk};
        Dialog_FitText(&layout_, font_, content_.prompt, kMessageText, false, kMoved, 1);
        break;
    }
    case DialogForm::Login: {
        layout_.width = UnitsX(197);
        layout_.height = UnitsY(82);
        c.push_back(Control(kLoginNameLabel, K::Static, 7, 22, 45, 8, "Username"));
        c.push_back(Control(kLoginPasswordLabel, K::Static, 7, 40, 45, 8, "Password"));
        c.push_back(Control(kLoginName, K::Edit, 55, 20, 124, 14, CutToEdit(content_.text)));
        c.push_back(Control(kLoginPassword, K::Edit, 55, 38, 123, 14, CutToEdit(content_.password)));
        // Marks the control just added, so it must directly follow the password edit's line.
        c.back().password = true;
        c.push_back(Control(kDialogOk, K::Button, 7, 61, 50, 14, "OK"));
        c.push_back(Control(kDialogCancel, K::Button, 140, 61, 50, 14, "Cancel"));
        focus_ = kLoginName;
        break;
    }
    case DialogForm::Report: LayOutReport(); break;
    default: {
        layout_.width = UnitsX(319);
        layout_.height = UnitsY(200);
        c.push_back(Control(kFileFolder, K::Static, 7, 6, 305, 8));
        c.push_back(Control(kFileList, K::List, 7, 18, 305, 118));
        c.push_back(Control(kFileFilter, K::Static, 7, 142, 305, 8));
        c.push_back(Control(kFileName, K::Edit, 7, 154, 305, 14));
        c.push_back(Control(kDialogOk, K::Button, 205, 178, 50, 14, "OK"));
        c.push_back(Control(kDialogCancel, K::Button, 262, 178, 50, 14, "Cancel"));
        focus_ = kFileName;
        // The path field's text is folder and name: the name goes to the
        // edit, the folder is listed.
        const std::string& path = content_.text;
        // Split at the last slash: "/maps/a.map" gives the name "a.map" and the folder "/maps/",
        // slash kept. Without a slash the whole text is the name and the folder is empty.
        const size_t slash = path.rfind('/');
        DialogControl* name = layout_.Find(kFileName);
        name->text = CutToEdit(slash == std::string::npos ? path : path.substr(slash + 1));
        // The control was made with empty text, so its caret still stands at 0 and has to be moved
        // to the end of the name.
        name->caret = name->text.size();
        folder_ = slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
        // Has to come after folder_ is set, because the listing is made from it.
        SelectFilter(0);  // lists the folder
        break;
    }
    }
    // This sets only the mark. Enter does not look at it: Key sends kDialogOk, which Press takes
    // as Yes in a question.
    const int32_t defaultButton = content_.form == DialogForm::Question ? kQuestionYes : kDialogOk;
    for (DialogControl& control : c)
        if (control.kind == K::Button) control.isDefault = control.id == defaultButton;
}

DialogControl* DialogPanel::Focused() { return layout_.Find(focus_); }

// Buttons are left out of the cycle. In the file form the list was added before the name, so Tab
// from the name wraps round to the list and the next Tab returns; a focus outside the cycle goes
// to its first control.
void DialogPanel::FocusNext()
{
    std::vector<int32_t> order;
    for (const DialogControl& control : layout_.controls)
        if (control.kind == DialogControlKind::Edit || control.kind == DialogControlKind::List)
            order.push_back(control.id);
    if (order.empty()) return;
    auto at = std::find(order.begin(), order.end(), focus_);
    focus_ = at == order.end() || at + 1 == order.end() ? order.front() : *(at + 1);
}

// Serves both typed and pasted text. Does nothing unless an edit has the focus.
void DialogPanel::Insert(const std::string& utf8)
{
    DialogControl* edit = Focused();
    if (!edit || edit->kind != DialogControlKind::Edit) return;
    // An edit is a single line, so line breaks in pasted text are dropped and the pieces run
    // together.
    std::string typed;
    for (char ch : utf8)
        if (ch != '\n' && ch != '\r') typed += ch;
    edit->caret = std::min(edit->caret, edit->text.size());
    const std::string joined = edit->text.substr(0, edit->caret) + typed;
    const std::string kept = CutToEdit(joined + edit->text.substr(edit->caret));
    // When the limit cuts the text, what stood behind the caret is lost first; the caret is held
    // to the end of what was kept.
    edit->caret = std::min(joined.size(), kept.size());
    edit->text = kept;
}

bool DialogPanel::Key(const SDL_Keysym& key)
{
    const SDL_Keycode sym = KeyOf(key);
    // The report takes its keys before the common ones, so Enter and Escape do not reach Press
    // from here.
    if (content_.form == DialogForm::Report) return ReportKey(sym);
    DialogControl* focused = Focused();
    const bool inList = focused && focused->kind == DialogControlKind::List;
    switch (sym) {
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
        // Enter in the list acts on the selected row, as a double click does; with nothing
        // selected it counts as OK.
        if (inList && selected_ >= 0) {
            ChooseEntry(static_cast<size_t>(selected_), true);
            return true;
        }
        Press(kDialogOk);
        return true;
    case SDLK_ESCAPE: Press(kDialogCancel); return true;
    case SDLK_TAB: FocusNext(); return true;
    case SDLK_UP:
    case SDLK_DOWN:
        if (!inList || entries_.empty()) return false;
        // Stops at both ends. With nothing selected (-1), Down gives 0, and Up gives -2, which is
        // clamped to 0 as well.
        selected_ = std::clamp(selected_ + (sym == SDLK_UP ? -1 : 1), 0, static_cast<int32_t>(entries_.size()) - 1);
        ChooseEntry(static_cast<size_t>(selected_), false);
        return true;
    default: break;
    }
    if (!focused || focused->kind != DialogControlKind::Edit) return false;
    // References into the control itself, so the cases below edit the stored text directly.
    std::string& text = focused->text;
    size_t& caret = focused->caret;
    caret = std::min(caret, text.size());
    switch (sym) {
    case SDLK_BACKSPACE: {
        const size_t from = PreviousCharacter(text, caret);
        text.erase(from, caret - from);
        caret = from;
        return true;
    }
    case SDLK_DELETE: text.erase(caret, NextCharacter(text, caret) - caret); return true;
    case SDLK_LEFT: caret = PreviousCharacter(text, caret); return true;
    case SDLK_RIGHT: caret = NextCharacter(text, caret); return true;
    case SDLK_HOME: caret = 0; return true;
    case SDLK_END: caret = text.size(); return true;
    case SDLK_v:
        // A plain v is not handled as a key; its character arrives through SDL_TEXTINPUT.
        if ((key.mod & KMOD_CTRL) == 0) return false;
        Insert(Clipboard_GetText());
        return true;
    default: return false;
    }
}

bool DialogPanel::Click(int32_t x, int32_t y, int32_t clicks)
{
    for (const DialogControl& control : layout_.controls) {
        if (!control.rect.Contains(x, y)) continue;
        switch (control.kind) {
        // Only remembers the button. The press counts when Handle sees the release over the same
        // button.
        case DialogControlKind::Button: pressed_ = control.id; return true;
        case DialogControlKind::Edit: focus_ = control.id; return true;
        case DialogControlKind::List: {
            focus_ = control.id;
            // The 1 is the list's frame, and scroll_ is the first visible row. With rows 16 pixels
            // high, a click 40 pixels below the top and scroll_ at 3 gives 39 / 16 + 3 = row 5.
            const int32_t row = (y - control.rect.y - 1) / ListRowHeight() + scroll_;
            // A click below the last entry still gives the list the focus but leaves the selection
            // alone.
            if (row < 0 || row >= static_cast<int32_t>(entries_.size())) return true;
            selected_ = row;
            ChooseEntry(static_cast<size_t>(row), clicks >= 2);
            return true;
        }
        case DialogControlKind::Report: return ReportClick(x, y);
        case DialogControlKind::Static:
            // The filter line steps through the filter's choices.
            if (control.id != kFileFilter) return false;
            // With three filters the index goes 0, 1, 2 and back to 0.
            SelectFilter(filterIndex_ + 1 < DialogFilter_Count(content_.filter) ? filterIndex_ + 1 : 0);
            return true;
        }
    }
    return false;
}

bool DialogPanel::Handle(const SDL_Event& event)
{
    if (answered_) return false;
    switch (event.type) {
    case SDL_KEYDOWN: return Key(event.key.keysym);
    case SDL_TEXTINPUT: Insert(event.text.text); return true;
    case SDL_MOUSEBUTTONDOWN:
        if (event.button.button != SDL_BUTTON_LEFT) return false;
        return Click(event.button.x, event.button.y, event.button.clicks);
    case SDL_MOUSEMOTION: return (event.motion.state & SDL_BUTTON_LMASK) != 0 && ReportDrag(event.motion.y);
    case SDL_MOUSEBUTTONUP: {
        // dragFrom_ is the grip's offset inside the thumb, where 0 is valid, so -1 stands for no
        // drag. A drag's release ends here and cannot press a button.
        if (event.button.button == SDL_BUTTON_LEFT && dragFrom_ >= 0) {
            dragFrom_ = -1;
            return true;
        }
        if (event.button.button != SDL_BUTTON_LEFT || pressed_ == 0) return false;
        const int32_t id = pressed_;
        // Cleared whether or not the pointer is still over the button, so releasing elsewhere
        // abandons the press.
        pressed_ = 0;
        const DialogControl* button = layout_.Find(id);
        if (button && button->rect.Contains(event.button.x, event.button.y)) Press(id);
        return true;
    }
    case SDL_MOUSEWHEEL: {
        if (content_.form == DialogForm::Report && event.wheel.y != 0) {
            ScrollReport(-event.wheel.y * 3);
            return true;
        }
        if (!IsFile() || event.wheel.y == 0) return false;
        // The furthest scroll still fills the list: 40 entries in 12 rows give 28, and fewer
        // entries than rows give 0.
        const int32_t last = std::max(static_cast<int32_t>(entries_.size()) - ListRows(), 0);
        scroll_ = std::clamp(scroll_ - event.wheel.y * 3, 0, last);
        return true;
    }
    case SDL_WINDOWEVENT:
        if (event.window.event == SDL_WINDOWEVENT_CLOSE) {
            Press(kDialogCancel);
            return true;
        }
        return event.window.event == SDL_WINDOWEVENT_EXPOSED;
    default: return false;
    }
}

// Gives a button id its meaning for the form. Keys and the window's close event come here with
// kDialogOk or kDialogCancel even when the form has no such button.
void DialogPanel::Press(int32_t id)
{
    if (answered_) return;
    if (content_.form == DialogForm::Report) {
        // The report's own buttons are looked at first, so one that carries kDialogCancel as its
        // id answers with that id and not with closeId.
        for (const DialogButton& button : content_.buttons)
            if (button.id == id) return Answer(id);
        if (id == kDialogCancel) Answer(content_.closeId);
        return;
    }
    // A message's one button is its only answer: Escape and the close box
    // give it too. A question's Yes is its OK, its No its Cancel.
    if (content_.form == DialogForm::Message) return Answer(1);
    if (content_.form == DialogForm::Question) {
        if (id == kQuestionYes || id == kDialogOk) Answer(1);
        if (id == kQuestionNo || id == kDialogCancel) Answer(0);
        return;
    }
    if (id == kDialogCancel) {
        Answer(0);
    } else if (id == kDialogOk) {
        if (IsFile())
            AnswerFile();
        else
            Answer(1);
    }
}

// Ends the form without a choice by the player. A report gives kDialogFailed, which sets it apart
// from its close box; the others take their cancel path, which for a message is still answer 1.
void DialogPanel::Quit()
{
    if (content_.form == DialogForm::Report)
        Answer(kDialogFailed);
    else
        Press(kDialogCancel);
}

// Text is copied only for button 1, so a cancelled form returns empty fields. The lookups are not
// checked for null because LayOut adds these edits for the forms named.
void DialogPanel::Answer(int32_t button)
{
    reply_ = DialogReply{};
    reply_.button = button;
    if (button == 1 && content_.form == DialogForm::InputQuery) {
        reply_.text = layout_.Find(kQueryEdit)->text;
    } else if (button == 1 && content_.form == DialogForm::Login) {
        reply_.text = layout_.Find(kLoginName)->text;
        reply_.password = layout_.Find(kLoginPassword)->text;
    }
    answered_ = true;
}
