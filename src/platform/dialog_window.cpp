// The drawn dialog window: a second SDL window whose surface shows the
// panel's canvas. No renderer or GL context is needed, so it works beside
// the game's own window on every video driver with a window surface.
#include "platform/dialog_window.h"

#include <cstdlib>
#include <cstring>

#include "platform/termination.h"

namespace {

bool s_allowOffscreen = false;
DialogWindowObserver s_observer = nullptr;
// Not owned: Open sets it and the destructor clears it if it still names that window. Closing the
// newest window leaves null, even if an older one is still open.
DialogWindow* s_lastShown = nullptr;

// The window an event is for; 0 for events of no window.
uint32_t EventWindow(const SDL_Event& event)
{
    switch (event.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP: return event.key.windowID;
    case SDL_TEXTINPUT: return event.text.windowID;
    case SDL_TEXTEDITING: return event.edit.windowID;
    case SDL_MOUSEMOTION: return event.motion.windowID;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: return event.button.windowID;
    case SDL_MOUSEWHEEL: return event.wheel.windowID;
    case SDL_WINDOWEVENT: return event.window.windowID;
    default: return 0;
    }
}

}  // namespace

void Dialogs_AllowOffscreenWindow(bool on) { s_allowOffscreen = on; }

void Dialogs_SetWindowObserver(DialogWindowObserver observer) { s_observer = observer; }

// Copies the canvas, so the pixels stay valid after the window closes. Each output may be null.
bool Dialogs_DrawnImage(int32_t* width, int32_t* height, std::vector<uint32_t>* pixels)
{
    if (!s_lastShown) return false;
    const DialogCanvas& canvas = s_lastShown->Canvas();
    if (width) *width = canvas.width;
    if (height) *height = canvas.height;
    if (pixels) *pixels = canvas.pixels;
    return true;
}

bool Dialogs_DrawnWindowPossible()
{
    if (Dialogs_HasWindowSystem()) return true;
    // Read once, the first time control gets here without a window system; later changes to the
    // variable have no effect, while s_allowOffscreen is looked at on each such call.
    static const bool fromEnvironment = [] {
        const char* value = std::getenv("KORVELT_TEST_DIALOG_WINDOW");
        return value && *value;
    }();
    if (!(s_allowOffscreen || fromEnvironment) || SDL_WasInit(SDL_INIT_VIDEO) == 0) return false;
    const char* driver = SDL_GetCurrentVideoDriver();
    return driver && std::strcmp(driver, "offscreen") == 0;
}

std::unique_ptr<DialogWindow> DialogWindow::Open(const DialogContent& content)
{
    if (!Dialogs_DrawnWindowPossible()) return nullptr;
    // Made before the window, because its layout gives the window's size and a failure here leaves
    // nothing to destroy.
    std::unique_ptr<DialogPanel> panel = DialogPanel::Make(content);
    if (!panel) return nullptr;
    // The window's own surface: SDL would otherwise back it with a GL
    // renderer, which a canvas this small does not need.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    const DialogLayout& layout = panel->Layout();
    SDL_Window* window = SDL_CreateWindow(content.caption.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                          layout.width, layout.height, SDL_WINDOW_SHOWN | SDL_WINDOW_ALWAYS_ON_TOP);
    if (!window) return nullptr;
    std::unique_ptr<DialogWindow> made(new DialogWindow());
    // From here on the destructor owns the cleanup of the SDL window.
    made->window_ = window;
    made->id_ = SDL_GetWindowID(window);
    made->panel_ = std::move(panel);
    // Must be read before SDL_StartTextInput below; the destructor uses it to switch text input
    // off only if this window switched it on.
    made->textInputWasOn = SDL_IsTextInputActive() == SDL_TRUE;
    SDL_StartTextInput();
    SDL_RaiseWindow(window);
    // Drawn before it is published, so an observer that calls Dialogs_DrawnImage gets the finished
    // first picture.
    made->Present();
    s_lastShown = made.get();
    if (s_observer) s_observer(made->id_);
    return made;
}

DialogWindow::~DialogWindow()
{
    if (s_lastShown == this) s_lastShown = nullptr;
    if (!textInputWasOn) SDL_StopTextInput();
    if (window_) SDL_DestroyWindow(window_);
}

bool DialogWindow::Take(const SDL_Event& event)
{
    // EventWindow gives 0 for events of no window, so a window whose id is 0 has to refuse
    // everything or it would take those.
    if (id_ == 0 || EventWindow(event) != id_) return false;
    // No redraw once answered, since the form is about to close. The event counts as taken even if
    // it changed nothing.
    if (panel_->Handle(event) && !panel_->Answered()) Present();
    return true;
}

void DialogWindow::Present()
{
    // Drawn before the surface is asked for, so the canvas is up to date even when the copy to the
    // window cannot be made.
    panel_->Draw(&canvas_);
    // Fetched on each call rather than kept, because SDL invalidates a window's surface when the
    // window is resized.
    SDL_Surface* target = SDL_GetWindowSurface(window_);
    if (!target) return;
    // Wraps the canvas memory without copying it, at 4 bytes a pixel; freeing this surface leaves
    // the pixels with the canvas.
    SDL_Surface* source = SDL_CreateRGBSurfaceWithFormatFrom(canvas_.pixels.data(), canvas_.width, canvas_.height,
                                                             32, canvas_.width * 4, SDL_PIXELFORMAT_ARGB8888);
    if (!source) return;
    SDL_BlitSurface(source, nullptr, target, nullptr);
    SDL_FreeSurface(source);
    SDL_UpdateWindowSurface(window_);
}

DialogReply DialogWindow_RunModal(const DialogContent& content, bool* opened)
{
    std::unique_ptr<DialogWindow> window = DialogWindow::Open(content);
    if (opened) *opened = window != nullptr;
    // The default reply carries kDialogFailed. A report ended by a quit request gives the same
    // button, so `opened` is what tells the two apart.
    if (!window) return DialogReply{};
    bool quit = false;
    while (!window->Panel().Answered()) {
        // A signal closes the form as Cancel; the game then ends at its pump.
        if (Termination_Signal() != 0) {
            window->Panel().Press(kDialogCancel);
            break;
        }
        SDL_Event event;
        // The timeout brings the loop back to the signal check at least every 100 ms when no
        // events arrive.
        if (SDL_WaitEventTimeout(&event, 100) == 0) continue;
        if (event.type == SDL_QUIT) {
            quit = true;
            window->Panel().Quit();
        } else {
            window->Take(event);
        }
    }
    // A copy, taken before the reset below destroys the panel that holds the reply.
    DialogReply reply = window->Panel().Reply();
    window.reset();
    // Pushed back only after the loop, which would otherwise take the same request out of the
    // queue itself.
    if (quit) {
        SDL_Event again{};
        again.type = SDL_QUIT;
        SDL_PushEvent(&again);
    }
    return reply;
}
