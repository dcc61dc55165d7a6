// The report form: a read-only text of any length in a box that scrolls
// (wheel, arrow and page keys, Home and End, a click beside the thumb, the
// thumb dragged) above a row of buttons. Its size is the error dialog's
// resource (399 x 307 dialog units, the text box at 7, 7 and 385 x 273, the
// buttons 50 x 14 on a row at 286) made smaller to fit the largest size the
// content allows, so a small screen shows all of it; the text is wrapped to
// the box once, when the form is laid out.
#include <algorithm>

#include "platform/dialog_window.h"

namespace {

constexpr int32_t kScrollBarWidth = 12, kThumbLeast = 16, kTextInset = 3;
// The least of a report window: the button row across, a few lines down.
constexpr int32_t kLeastLines = 3;

std::string TabsToSpaces(const std::string& text)
{
    std::string out;
    out.reserve(text.size());
    for (char ch : text) out += ch == '\t' ? std::string("    ") : std::string(1, ch);
    return out;
}

}  // namespace

void DialogPanel::LayOutReport()
{
    using K = DialogControlKind;
    const int32_t margin = Dialog_UnitsX(7), top = Dialog_UnitsY(7);
    const int32_t buttonW = Dialog_UnitsX(50), buttonH = Dialog_UnitsY(14), gap = Dialog_UnitsX(8);
    const int32_t below = Dialog_UnitsY(307 - 280);  // from the box's bottom to the window's
    const int32_t count = static_cast<int32_t>(content_.buttons.size());
    const int32_t rowWidth = 2 * margin + count * buttonW + std::max(count - 1, 0) * gap;
    int32_t width = Dialog_UnitsX(399), height = Dialog_UnitsY(307);
    if (content_.maxWidth > 0) width = std::min(width, content_.maxWidth);
    if (content_.maxHeight > 0) height = std::min(height, content_.maxHeight);
    width = std::max(width, rowWidth);
    height = std::max(height, top + kLeastLines * font_->LineHeight() + 4 + below);
    layout_.width = width;
    layout_.height = height;

    DialogControl box;
    box.id = kReportText;
    box.kind = K::Report;
    box.rect = {margin, top, width - 2 * margin, height - top - below};
    layout_.controls.push_back(box);
    const int32_t buttonY = height - Dialog_UnitsY(307 - 286);
    for (int32_t i = 0; i < count; ++i) {
        DialogControl button;
        button.id = content_.buttons[static_cast<size_t>(i)].id;
        button.kind = K::Button;
        button.rect = {margin + i * (buttonW + gap), buttonY, buttonW, buttonH};
        const char* label = content_.buttons[static_cast<size_t>(i)].label;
        button.text = label ? label : "";
        layout_.controls.push_back(button);
    }
    reportLines_ = font_->Wrap(TabsToSpaces(content_.prompt), box.rect.w - kScrollBarWidth - 2 * kTextInset);
    reportTop_ = 0;
    focus_ = kReportText;
}

int32_t DialogPanel::ReportRows() const
{
    for (const DialogControl& c : layout_.controls)
        if (c.kind == DialogControlKind::Report) return std::max((c.rect.h - 4) / font_->LineHeight(), 1);
    return 1;
}

void DialogPanel::ScrollReport(int32_t lines)
{
    const int32_t last = std::max(static_cast<int32_t>(reportLines_.size()) - ReportRows(), 0);
    reportTop_ = static_cast<int32_t>(std::clamp<int64_t>(int64_t(reportTop_) + lines, 0, last));
}

bool DialogPanel::ReportKey(SDL_Keycode sym)
{
    const int32_t page = std::max(ReportRows() - 1, 1);
    const int32_t all = static_cast<int32_t>(reportLines_.size());
    switch (sym) {
    case SDLK_UP: ScrollReport(-1); return true;
    case SDLK_DOWN: ScrollReport(1); return true;
    case SDLK_PAGEUP: ScrollReport(-page); return true;
    case SDLK_PAGEDOWN: ScrollReport(page); return true;
    case SDLK_HOME: ScrollReport(-all); return true;
    case SDLK_END: ScrollReport(all); return true;
    default: return false;  // Enter and Escape end nothing
    }
}

DialogRect DialogPanel::ReportTrack() const
{
    for (const DialogControl& c : layout_.controls)
        if (c.kind == DialogControlKind::Report)
            return {c.rect.x + c.rect.w - 1 - kScrollBarWidth, c.rect.y + 1, kScrollBarWidth, c.rect.h - 2};
    return {};
}

DialogRect DialogPanel::ReportThumb() const
{
    const DialogRect track = ReportTrack();
    const int32_t lines = static_cast<int32_t>(reportLines_.size()), rows = ReportRows();
    if (lines <= rows) return track;
    const int32_t h = std::max(static_cast<int32_t>(int64_t(track.h) * rows / lines), std::min(kThumbLeast, track.h));
    const int32_t y = track.y + static_cast<int32_t>(int64_t(track.h - h) * reportTop_ / (lines - rows));
    return {track.x, y, track.w, h};
}

bool DialogPanel::ReportClick(int32_t x, int32_t y)
{
    const DialogRect track = ReportTrack();
    if (!track.Contains(x, y)) return false;
    const DialogRect thumb = ReportThumb();
    if (thumb.Contains(x, y)) {
        dragFrom_ = y - thumb.y;
        return true;
    }
    ScrollReport(y < thumb.y ? -std::max(ReportRows() - 1, 1) : std::max(ReportRows() - 1, 1));
    return true;
}

bool DialogPanel::ReportDrag(int32_t y)
{
    const DialogRect track = ReportTrack(), thumb = ReportThumb();
    const int32_t lines = static_cast<int32_t>(reportLines_.size()), rows = ReportRows();
    if (dragFrom_ < 0 || lines <= rows || track.h <= thumb.h) return false;
    const int64_t along = std::clamp<int64_t>(int64_t(y) - dragFrom_ - track.y, 0, track.h - thumb.h);
    reportTop_ = static_cast<int32_t>(along * (lines - rows) / (track.h - thumb.h));
    return true;
}

void DialogPanel::DrawReport(DialogCanvas* canvas, const DialogControl& control)
{
    constexpr uint32_t kWhite = 0xFFFFFFFF, kText = 0xFF000000, kBorder = 0xFF7A7A7A, kTrack = 0xFFE8E8E8,
                       kThumb = 0xFFA6A6A6;
    const DialogRect& r = control.rect;
    canvas->Fill(r, kWhite);
    canvas->Frame(r, kBorder);
    const DialogRect track = ReportTrack();
    const DialogRect inside{r.x + 1, r.y + 1, track.x - r.x - 1, r.h - 2};
    const int32_t rows = ReportRows(), lineHeight = font_->LineHeight();
    for (int32_t i = 0; i < rows; ++i) {
        const size_t line = static_cast<size_t>(reportTop_) + static_cast<size_t>(i);
        if (line >= reportLines_.size()) break;
        font_->Draw(canvas, r.x + 1 + kTextInset, r.y + 2 + i * lineHeight, reportLines_[line], kText, inside);
    }
    canvas->Fill(track, kTrack);
    if (static_cast<int32_t>(reportLines_.size()) > rows) canvas->Fill(ReportThumb(), kThumb);
}
