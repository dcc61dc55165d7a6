// Drawing the drawn forms into their canvas: a light face, black text, white
// edits with a caret in the focused one, buttons with the default one's
// frame in the accent colour, the file list with its selected row.
#include <algorithm>

#include "platform/dialog_window.h"

namespace {

// Paints the panel's current state into a canvas and changes nothing in the panel. Draw sizes the
// canvas from layout_, then DrawControl paints each control by its kind, reading the focus,
// pressed button, scroll and selection that the event code keeps. The rectangles are the ones
// Click tests, so a change to an inset or row position here needs the same change there.
constexpr uint32_t kFace = 0xFFF0F0F0, kText = 0xFF000000, kPanelWhite = 0xFFFFFFFF, kBorder = 0xFF7A7A7A,
                   kAccent = 0xFF0078D7, kButton = 0xFFE1E1E1, kButtonBorder = 0xFFADADAD, kButtonDown = 0xFFCCE4F7;

// One bullet for each code point, not each byte, so the length of a password with accented letters
// shows correctly: three bytes holding two characters give two bullets.
std::string Bullets(const std::string& text)
{
    std::string shown;
    for (size_t at = 0; at < text.size();) {
        DialogText_NextCodePoint(text, &at);
        shown += "\xE2\x80\xA2";  // U+2022
    }
    return shown;
}

}  // namespace

void DialogPanel::Draw(DialogCanvas* canvas)
{
    canvas->Resize(layout_.width, layout_.height, kFace);
    for (const DialogControl& control : layout_.controls) DrawControl(canvas, control);
}

void DialogPanel::DrawControl(DialogCanvas* canvas, const DialogControl& control)
{
    const DialogRect& r = control.rect;
    const int32_t lineHeight = font_->LineHeight();
    switch (control.kind) {
    case DialogControlKind::Static: {
        int32_t y = r.y;
        for (const std::string& line : font_->Wrap(control.text, r.w)) {
            const int32_t x = control.centred ? r.x + (r.w - font_->Measure(line)) / 2 : r.x;
            font_->Draw(canvas, x, y, line, kText, r);
            y += lineHeight;
        }
        break;
    }
    case DialogControlKind::Edit: {
        const bool focused = control.id == focus_;
        canvas->Fill(r, kPanelWhite);
        canvas->Frame(r, focused ? kAccent : kBorder);
        const std::string shown = control.password ? Bullets(control.text) : control.text;
        const size_t caret = std::min(control.caret, control.text.size());
        // The caret is a byte offset into the real text, and a bullet takes three bytes, so for a
        // password the part before the caret is turned into bullets first and then measured.
        const int32_t caretX =
            font_->Measure(control.password ? Bullets(control.text.substr(0, caret)) : shown.substr(0, caret));
        // Scroll the text so that the caret stays inside the edit.
        const int32_t room = r.w - 6;
        // With room 100 and the caret at 130 the text moves left by 30, which puts the caret on
        // the last column of the inside rectangle. While the caret fits, the shift is 0.
        const int32_t shift = std::max(caretX - room, 0);
        const DialogRect inside{r.x + 2, r.y + 1, r.w - 4, r.h - 2};
        const int32_t y = r.y + (r.h - lineHeight) / 2;
        font_->Draw(canvas, r.x + 3 - shift, y, shown, kText, inside);
        // Fill is given no clip; the shift above is what keeps the caret within the edit's width.
        if (focused) canvas->Fill({r.x + 3 - shift + caretX, y, 1, lineHeight}, kText);
        break;
    }
    case DialogControlKind::Button: {
        // pressed_ stays set until the mouse button is released, so the button looks held down
        // even while the pointer is elsewhere.
        canvas->Fill(r, control.id == pressed_ ? kButtonDown : kButton);
        canvas->Frame(r, control.isDefault ? kAccent : kButtonBorder);
        // A second frame one pixel further in makes the default button's border two pixels thick.
        if (control.isDefault) canvas->Frame({r.x + 1, r.y + 1, r.w - 2, r.h - 2}, kAccent);
        const int32_t x = r.x + (r.w - font_->Measure(control.text)) / 2;
        font_->Draw(canvas, x, r.y + (r.h - lineHeight) / 2, control.text, kText, r);
        break;
    }
    case DialogControlKind::Report: DrawReport(canvas, control); break;
    case DialogControlKind::List: {
        canvas->Fill(r, kPanelWhite);
        canvas->Frame(r, control.id == focus_ ? kAccent : kBorder);
        const DialogRect inside{r.x + 1, r.y + 1, r.w - 2, r.h - 2};
        const int32_t rowHeight = ListRowHeight();
        const int32_t rows = ListRows();
        for (int32_t i = 0; i < rows; ++i) {
            const int32_t index = scroll_ + i;
            if (index >= static_cast<int32_t>(entries_.size())) break;
            // Rows start one pixel down, behind the frame; Click subtracts the same pixel to find
            // the row.
            const int32_t y = r.y + 1 + i * rowHeight;
            const bool selected = index == selected_;
            if (selected) canvas->Fill({inside.x, y, inside.w, rowHeight}, kAccent);
            font_->Draw(canvas, r.x + 4, y + 1, entries_[static_cast<size_t>(index)], selected ? kPanelWhite : kText,
                        inside);
        }
        break;
    }
    }
}
