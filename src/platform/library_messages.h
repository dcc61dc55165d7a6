// What the platform libraries print on their own: the sound library's error
// lines (ALSA writes its configuration and device faults to standard error
// when no sound card is there), the window system's client library's log
// (Wayland's, when there is no display to connect to) and SDL's log. These
// are not the runtime's texts: each line goes to the sink installed here, or
// nowhere.
#pragma once

// Receives one line, ending in "\n". May be called from the libraries' own
// threads (the audio thread): it must not block.
using LibraryMessageSink = void (*)(const char* line);

// Installs the sink (null: every such line is dropped) and routes the
// libraries to it. Call before the libraries start (before any SDL
// subsystem); calling again only changes the sink.
void LibraryMessages_Route(LibraryMessageSink sink);

// Formats one ALSA error report as ALSA's own handler would and hands it to
// the sink: "ALSA lib FILE:LINE:(FUNCTION) TEXT", then ": REASON" when the
// error code is not 0. Exposed for tests.
void LibraryMessages_AlsaReport(const char* file, int line, const char* function, int error, const char* format,
                                ...) __attribute__((format(printf, 5, 6)));
