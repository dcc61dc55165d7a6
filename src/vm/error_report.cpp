// The report of a runtime error: heading (where it happened and the message),
// the long message (heading plus the code location and its source line) and
// the stack lines, innermost first. The action number of the heading is the
// number that ends a "zsl_Object..." location name (the compiler names event
// code "zsl_Object_<object>_<event>_<n>"), 1 otherwise.
#include "vm/error_report.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "core/gc_settings.h"
#include "core/memory_manager.h"
#include "core/string_format.h"
#include "core/string_record.h"
#include "vm/call_stack_walk.h"
#include "vm/code.h"
#include "vm/error_context.h"
#include "vm/line_tables.h"
#include "vm/runtime_error.h"
#include "vm/script_debug_hooks.h"
#include "vm/script_error_services.h"
#include "vm/string_values.h"
#include "vm/unhandled_exception.h"

StringRecord* LastErrorText = nullptr;
bool LastErrorOccurred = false;
bool GameAborting = false;
bool ErrorBoxesEnabled = true;
int32_t CurrentEventType = 0;
int32_t CurrentEventSubtype = 0;
int32_t CurrentEventObject = 0;
const char* CurrentShaderName = nullptr;
bool CurrentShaderIsFragment = false;
bool AllErrorsFatal = false;

// ---- TErrStreamConsole ------------------------------------------------------

TErrStreamConsole::TErrStreamConsole()
    : capacity_(kInitialCapacity), text_(static_cast<char*>(KV_ALLOC(kInitialCapacity, true)))
{
    text_[0] = '\0';
}

TErrStreamConsole::~TErrStreamConsole()
{
    KV_FREE(text_);
}

void TErrStreamConsole::OutputV(const char* format, va_list args)
{
    static char s_scratch[kScratchSize];
    std::vsnprintf(s_scratch, sizeof s_scratch, format, args);
    const auto n = static_cast<int32_t>(std::strlen(s_scratch));
    if (!text_) {
        capacity_ = kInitialCapacity;
        text_ = static_cast<char*>(KV_ALLOC(static_cast<size_t>(capacity_), true));
        text_[0] = '\0';
        length_ = 0;
    }
    if (length_ + n + 2 >= capacity_) {
        // Doubling: a long report is many short outputs.
        capacity_ = std::max(2 * capacity_, length_ + n + 1024);
        text_ = static_cast<char*>(KV_REALLOC(text_, static_cast<size_t>(capacity_)));
    }
    std::memcpy(text_ + length_, s_scratch, static_cast<size_t>(n) + 1);
    length_ += n;
}

char* TErrStreamConsole::TakeText()
{
    char* text = text_;
    text_ = nullptr;
    length_ = 0;
    return text;
}

// ---- the report -------------------------------------------------------------

namespace {

const char* s_enteringCode = nullptr;

int32_t TrailingNumber(const char* name)
{
    const size_t n = std::strlen(name);
    size_t start = n;
    while (start > 0 && name[start - 1] >= '0' && name[start - 1] <= '9') --start;
    if (start == n) return 0;
    return static_cast<int32_t>(std::strtol(name + start, nullptr, 10));
}

bool IsObjectEventName(const char* name)
{
    return std::strncmp(name, "zsl_Object", 10) == 0;
}

// A position resolved against its line table: the location name (the file
// name of the line's "#line " marker, else the code's name), the line and
// the line table entry.
struct ResolvedPosition {
    std::string location;
    int32_t line = -1;
    const LineTableEntry* entry = nullptr;
};

ResolvedPosition Resolve(const CallStackPosition& p)
{
    ResolvedPosition r;
    r.location = p.name;
    if (!p.lineTable) return r;
    r.entry = FindLineEntry(p.lineTable, p.pc);
    char* fileName = nullptr;
    r.line = LineNumberForEntry(r.entry, p.source, &fileName);
    if (fileName) {
        r.location = fileName;
        FreeBlockVM(fileName);
    }
    return r;
}

constexpr size_t kHeadingSize = 32768;

// The stack lines a report gives: the innermost and the outermost positions,
// and one line for those between, so that a runaway recursion (hundreds of
// thousands of frames) reports in a few kilobytes.
constexpr int64_t kReportInnerLines = 64;
constexpr int64_t kReportOuterLines = 16;

// Resolve for each position of a walk, remembering the last one: a deep
// recursion repeats the same few positions.
class PositionResolver {
public:
    const ResolvedPosition& operator()(const CallStackPosition& p)
    {
        if (!known_ || p.name != last_.name || p.lineTable != last_.lineTable || p.source != last_.source ||
            p.pc != last_.pc) {
            resolved_ = Resolve(p);
            last_ = p;
            known_ = true;
        }
        return resolved_;
    }

private:
    bool known_ = false;
    CallStackPosition last_{};
    ResolvedPosition resolved_;
};

}  // namespace

EnteringCodeScope::EnteringCodeScope(const char* name) : saved_(s_enteringCode) { s_enteringCode = name; }
EnteringCodeScope::~EnteringCodeScope() { s_enteringCode = saved_; }

void ReportRuntimeError(const char* message)
{
    if (!message) message = "";
    VMExecContext* context = VMCurrentContext;
    if (context && context->frame && context->frame->magic != kCallFrameMagic) CallStack_Corrupt();

    int32_t actionNumber = 1;
    ResolvedPosition current;
    bool currentHasLineTable = false;
    const char* entering = s_enteringCode;
    if (entering) {
        current.location = entering;  // no line: none of its code has run
    } else if (context) {
        currentHasLineTable = VM_ContextLineTable(context) != nullptr;
        current = Resolve(CallStackPosition{VM_ContextName(context), VM_ContextLineTable(context),
                                            VM_ContextSource(context), context->currentOffset, false});
        // Without a line table the location is only the code's name: the
        // action stays 1.
        if (currentHasLineTable && IsObjectEventName(current.location.c_str()))
            actionNumber = TrailingNumber(current.location.c_str());
    }

    // The stack lines, innermost first. Every frame still counts for the
    // action number (the outermost event's); only the lines are bounded.
    int64_t positions = 0;
    CallStack_Walk([&](const CallStackPosition&) { ++positions; });
    const int64_t leftOut = std::max<int64_t>(0, positions - kReportInnerLines - kReportOuterLines);
    std::vector<std::string> stack;
    if (entering) stack.emplace_back(entering);
    PositionResolver resolve;
    int64_t index = 0;
    CallStack_Walk([&](const CallStackPosition& p) {
        const int64_t at = index++;
        const bool shown = leftOut == 0 || at < kReportInnerLines || at >= kReportInnerLines + leftOut;
        if (at == kReportInnerLines && leftOut > 0)
            stack.push_back("... " + std::to_string(leftOut) + " more frames ...");
        std::string line;
        if (!p.isFrame) {
            if (!shown) return;
            const ResolvedPosition& r = resolve(p);
            String_AppendFormat(line, "%s (line %d)", r.location.c_str(), r.line);
        } else if (p.lineTable) {
            const ResolvedPosition& r = resolve(p);
            if (IsObjectEventName(r.location.c_str())) actionNumber = TrailingNumber(r.location.c_str());
            if (!shown) return;
            String_AppendFormat(line, "%s (line %d) - %s", r.location.c_str(), r.line,
                                SourceLineText(r.entry, p.source));
        } else {
            if (!shown) return;
            String_AppendFormat(line, "%s", p.name);
        }
        stack.push_back(std::move(line));
    });

    std::string heading;
    if (CurrentEventType == -2) {
        String_AppendFormat(heading, "FATAL ERROR in Room Creation Code for room %s\n\n\n%s\n",
                            Script_CurrentRoomName(), message);
    } else if (CurrentEventType == 100000) {
        String_AppendFormat(heading, "ERROR in\naction number %d\nat time step%d\nof time line %s:\n\n\n%s",
                            actionNumber, CurrentEventSubtype, Script_TimelineName(CurrentEventObject), message);
    } else if (CurrentEventType == -1) {
        heading = CurrentShaderIsFragment ? "FATAL ERROR in Fragment Shader compilation\n\nShaderName: "
                                          : "FATAL ERROR in Vertex Shader compilation\n\nShaderName: ";
        String_AppendFormat(heading, "%s\n\n\n%s\n", CurrentShaderName ? CurrentShaderName : "", message);
    } else {
        String_AppendFormat(heading, "ERROR in\naction number %d\nof %s\nfor object %s:\n\n\n%s", actionNumber,
                            Script_EventName(CurrentEventType, CurrentEventSubtype),
                            Script_ObjectName(CurrentEventObject), message);
    }
    if (heading.size() >= kHeadingSize) heading.resize(kHeadingSize - 1);

    std::string longMessage = heading;
    if (context || entering) {
        TErrStreamConsole console;
        console.Output("%s\n", heading.c_str());
        if (currentHasLineTable)
            console.Output(" at %s (line %d) - %s\n", current.location.c_str(), current.line,
                           SourceLineText(current.entry, VM_ContextSource(context)));
        else
            console.Output("at %s\n", entering ? entering : VM_ContextName(context));
        longMessage = console.GetText();
    }

    CInstance* self = context ? context->self : reinterpret_cast<CInstance*>(GlobalObject);
    CInstance* other = context ? context->other : reinterpret_cast<CInstance*>(GlobalObject);
    const char* script = context || entering ? current.location.c_str() : "unknown";
    const int32_t line = current.line < 0 ? 0 : current.line;

    std::vector<char*> texts;
    texts.reserve(stack.size());
    for (const std::string& s : stack) texts.push_back(DuplicateString(s.c_str()));

    RValue exception{};
    exception.kind = VALUE_UNDEFINED;
    CreateExceptionObject(&exception, self, other, message, longMessage.c_str(), script, line, texts.data(),
                          static_cast<int32_t>(texts.size()));
    QvZSLException thrown(exception);
    ReleaseValue(&exception);
    throw thrown;
}

// ---- display ----------------------------------------------------------------

std::string FrameErrorText(const char* text)
{
    if (!text) text = "";
    // Sized by a counting pass: every tab grows to seven blanks and every
    // break to two bytes, so no fixed multiple of the text length is enough.
    size_t need = 2 + 43 + 2;
    for (const char* p = text; *p; ++p) need += *p == '\t' ? 7 : 2;
    std::string framed;
    framed.reserve(need);
    framed += "\r\n";
    framed.append(43, '_');
    framed += "\r\n";
    bool inBreak = false;
    for (const char* p = text; *p; ++p) {
        const char c = *p;
        if (c == '\r' || c == '\n') {
            if (!inBreak) framed += "\r\n";
            inBreak = true;
            continue;
        }
        inBreak = false;
        if (c == '\t')
            framed.append(7, ' ');
        else
            framed += c;
    }
    return framed;
}

bool ShowErrorText(const char* text, bool offerAbort)
{
    Script_PrepareForDialog();
    const std::string framed = FrameErrorText(text);
    // A connected debugger shows the error and holds the game until it lets it go on.
    if (Script_DebuggerShowsError(framed.c_str())) return false;
    return Script_ShowErrorDialog(framed.c_str(), offerAbort) == 1;
}

void ShowError(const char* text, bool abortWanted)
{
    if (GameAborting) return;
    if (!text) text = "";
    bool abort = AllErrorsFatal ? true : abortWanted;
    if (!HeadlessMode) {
        Script_PrepareForDialog();
        if (ErrorBoxesEnabled) {
            if (abort)
                ShowErrorText(text, false);
            else
                abort = ShowErrorText(text, true);
        }
    }
    Script_ClearInput();
    StringRecord* previous = LastErrorText;
    LastErrorText = NewStringRecordFromText(text);
    if (previous) ReleaseStringRecord(previous);
    if (!ErrorsSuppressed) OutputConsole->Output("ERROR!!! :: %s\n", text);
    LastErrorOccurred = true;
    if (abort) {
        GameAborting = true;
        Script_AbortGame();
    }
}
