// Runtime error reporting: the report a developer sees, and its display.
//
// ReportRuntimeError composes the report of one error from the interpreter's
// contexts (where it happened, the message, the source line, the script call
// stack), builds the exception value and throws it as QvZSLException; a script
// try/catch may take it. What nobody catches reaches HandleUnhandledException,
// which shows the report through ShowError.
//
// Main thread only.
#pragma once

#include <cstdarg>
#include <cstdint>
#include <string>

#include "core/console.h"

struct StringRecord;

// A console that collects its output into one growing text.
class TErrStreamConsole final : public tagIConsole {
public:
    TErrStreamConsole();
    ~TErrStreamConsole() override;
    TErrStreamConsole(const TErrStreamConsole&) = delete;
    TErrStreamConsole& operator=(const TErrStreamConsole&) = delete;

    void OutputV(const char* format, va_list args) override;

    const char* GetText() const { return text_; }
    // Hands the text over (a tracked block); the console is empty afterwards.
    char* TakeText();

    static constexpr int32_t kInitialCapacity = 102400;
    static constexpr int32_t kScratchSize = 16384;  // one output is cut at 16,383 bytes

private:
    int32_t capacity_;
    int32_t length_ = 0;
    char* text_;
};

// ---- error state (main thread) ---------------------------------------------
extern StringRecord* LastErrorText;  // error_last; null before any error
extern bool LastErrorOccurred;       // error_occurred
extern bool GameAborting;            // an error has ended the game
extern bool ErrorBoxesEnabled;       // "-noerrors" and "-headless" clear it

// The code an entry checks before its first instruction runs (building its
// dispatch tables may refuse it): it has no frame yet, so an error raised
// meanwhile is reported at that code, above the frames of its caller.
class EnteringCodeScope {
public:
    explicit EnteringCodeScope(const char* name);
    ~EnteringCodeScope();
    EnteringCodeScope(const EnteringCodeScope&) = delete;
    EnteringCodeScope& operator=(const EnteringCodeScope&) = delete;

private:
    const char* saved_;
};

// Composes the report of the message and throws it; never returns. Callers
// (RaiseRuntimeError, VM_Error) check ErrorsSuppressed first.
[[noreturn]] void ReportRuntimeError(const char* message);

// Shows the text to the user and the consoles; may end the game.
void ShowError(const char* text, bool abortWanted);
// Frames the text and shows it in the error dialog (or hands it to a
// connected debugger); true when the user chose to abort.
bool ShowErrorText(const char* text, bool offerAbort);
// The framing ShowErrorText applies: a rule, then the text with every line
// break (CR, LF, CR LF, LF CR, or two equal breaks in a row) as one CR LF and
// every tab as seven blanks.
std::string FrameErrorText(const char* text);
