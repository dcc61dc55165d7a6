#include "platform/library_messages.h"

#include <SDL.h>

#include <atomic>
#include <cstdarg>
#include <cstdio>

#include "platform/library_binding.h"

namespace {

std::atomic<LibraryMessageSink> s_sink{nullptr};

void Emit(const char* line)
{
    if (LibraryMessageSink sink = s_sink.load()) sink(line);
}

// One line of at most 1,023 bytes; what does not fit is cut, and the closing
// newline always fits.
struct Line {
    char text[1024];
    size_t used = 0;

    void AppendV(const char* format, va_list args)
    {
        const size_t room = sizeof text - 1 - used;  // one byte stays for '\n'
        if (room <= 1) return;
        const int written = std::vsnprintf(text + used, room, format, args);
        if (written > 0) used += static_cast<size_t>(written) < room ? static_cast<size_t>(written) : room - 1;
    }
    __attribute__((format(printf, 2, 3))) void Append(const char* format, ...)
    {
        va_list args;
        va_start(args, format);
        AppendV(format, args);
        va_end(args);
    }
    const char* End()
    {
        // A text that brought its own newline keeps one.
        if (used > 0 && text[used - 1] == '\n') --used;
        text[used] = '\n';
        text[used + 1] = '\0';
        return text;
    }
};

void SDLCALL SdlLog(void*, int, SDL_LogPriority, const char* message)
{
    Line line;
    line.Append("SDL: %s", message ? message : "");
    Emit(line.End());
}

// ALSA's error handler type and the two entries used, by their C names; the
// library is the one SDL's ALSA driver opens (the same soname gives the same
// loaded copy), so the handler set here is the one its faults go through.
// The same holds for the window system's library below.
using AlsaErrorHandler = void (*)(const char* file, int line, const char* function, int error, const char* format,
                                  ...);
using AlsaSetErrorHandler = int (*)(AlsaErrorHandler handler);
using AlsaErrorText = const char* (*)(int error);
std::atomic<AlsaErrorText> s_alsaErrorText{nullptr};

void RouteAlsa()
{
    void* library = Library_Open("libasound.so.2", "libasound.so");
    if (!library) return;  // no ALSA on this machine: nothing of it to route
    AlsaSetErrorHandler setHandler = nullptr;
    if (!Library_Bind(library, "snd_lib_error_set_handler", &setHandler)) return;
    AlsaErrorText errorText = nullptr;
    if (Library_Bind(library, "snd_strerror", &errorText)) s_alsaErrorText.store(errorText);
    setHandler(LibraryMessages_AlsaReport);
    // The library stays loaded for the process: the handler lives in it.
}

// The window system's client library reports a missing or unusable
// display connection ("error: XDG_RUNTIME_DIR is invalid or not set ...")
// through its log handler, by default onto standard error.
using WaylandLogHandler = void (*)(const char* format, va_list args);
using WaylandSetLogHandler = void (*)(WaylandLogHandler handler);

void WaylandLog(const char* format, va_list args)
{
    Line line;
    line.Append("wayland: ");
    line.AppendV(format, args);
    Emit(line.End());
}

void RouteWayland()
{
    void* library = Library_Open("libwayland-client.so.0", "libwayland-client.so");
    if (!library) return;
    WaylandSetLogHandler setHandler = nullptr;
    if (Library_Bind(library, "wl_log_set_handler_client", &setHandler)) setHandler(WaylandLog);
}

}  // namespace

void LibraryMessages_Route(LibraryMessageSink sink)
{
    s_sink.store(sink);
    static const bool routed = [] {
        SDL_LogSetOutputFunction(SdlLog, nullptr);
        RouteAlsa();
        RouteWayland();
        return true;
    }();
    (void)routed;
}

void LibraryMessages_AlsaReport(const char* file, int line, const char* function, int error, const char* format, ...)
{
    Line text;
    text.Append("ALSA lib %s:%i:(%s) ", file ? file : "", line, function ? function : "");
    if (format) {
        va_list args;
        va_start(args, format);
        text.AppendV(format, args);
        va_end(args);
    }
    if (error != 0) {
        const AlsaErrorText errorText = s_alsaErrorText.load();
        const char* reason = errorText ? errorText(error) : nullptr;
        text.Append(": %s", reason ? reason : "error");
    }
    Emit(text.End());
}
