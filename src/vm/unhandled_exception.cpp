// Runtime-error exception values, try-handler lookup, the unhandled path and
// the call-stack texts.
#include "vm/unhandled_exception.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "core/array_ref.h"
#include "core/console.h"
#include "core/gc_generations.h"
#include "core/gc_settings.h"
#include "core/memory_manager.h"
#include "core/object_base.h"
#include "vm/arg_getters.h"
#include "vm/array_access.h"
#include "vm/array_ops.h"
#include "vm/call_stack_walk.h"
#include "vm/calls.h"
#include "vm/error_report.h"
#include "vm/line_tables.h"
#include "vm/runtime_error.h"
#include "vm/script_error_services.h"
#include "vm/string_values.h"
#include "vm/value_conversions.h"

// HasActiveTryHandler tests this for null first and then answers false without looking at a single
// frame.
void (*TryRecord_ReadOffsets)(const void* record, int32_t* catchOffset, int32_t* finallyOffset) = nullptr;
RValue UnhandledExceptionHandler = RValue{{0.0}, 0, VALUE_UNDEFINED};

// ---- the exception value ------------------------------------------------------

namespace {

// Builds a fresh prototype on each call, so two exceptions never share one. The toString member is
// optional: when the service is absent or returns null, the exception is still built, just without
// that method.
QvObjectBase* NewExceptionPrototype()
{
    QvObjectBase* proto = QvObjectBase::Alloc(0, VALUE_UNSET, OBJECT_KIND_STRUCT, false);
    proto->className = "[[QvZSLException]]";
    proto->flags |= kObjectFlagExtensible;
    proto->prototype = nullptr;
    proto->getHook = g_ObjectModelServices.standardGetHook;
    if (g_ObjectModelServices.newNativeFunction) {
        if (QvObjectBase* toString = g_ObjectModelServices.newNativeFunction(Struct_ToString, 0)) {
            ContextStackScope owner(proto);
            proto->AddObjectMember("toString", toString, 6);
        }
    }
    return proto;
}

}  // namespace

// Expects result to hold a valid value, because it is released here. That release comes last,
// after the message texts have been read and the struct is complete, so the old value stays intact
// while the new one is built.
void CreateExceptionObject(RValue* result, CInstance* self, CInstance* other, const char* message,
                           const char* longMessage, const char* script, int32_t line, char** stackTexts,
                           int32_t stackCount)
{
    (void)self;
    (void)other;
    QvObjectBase* object = QvObjectBase::Alloc(0, VALUE_UNSET, OBJECT_KIND_STRUCT, false);
    object->className = "QvZSLException";
    object->prototype = NewExceptionPrototype();
    // The prototype was stored by a plain field write, so the new reference is reported to the
    // collector separately.
    GC_RecordReference(object, object->prototype);

    RefDynamicArrayOfRValue* array = NewArrayObject();
    // A negative count gives an empty array, and the loop below then never reads stackTexts.
    ArrayOps_Resize(array, stackCount > 0 ? stackCount : 0);
    for (int32_t i = 0; i < stackCount; ++i) {
        // A null entry becomes an empty string, which keeps array indices in step with stack
        // positions. The block is freed only after its text has been turned into a value, and the
        // entry is cleared so the caller cannot free it again.
        CreateStringValue(&array->items[i], stackTexts[i] ? stackTexts[i] : "");
        FreeBlockVM(stackTexts[i]);
        stackTexts[i] = nullptr;
    }
    {
        ContextStackScope owner(object);
        object->AddStringMember("message", message ? message : "");
        object->AddStringMember("longMessage", longMessage ? longMessage : "");
        object->AddStringMember("script", script ? script : "");
        object->AddRealMember("line", line);
        RValue stack;
        stack.arr = array;
        stack.flags = 0;
        stack.kind = VALUE_ARRAY;
        object->AddValueMember("stacktrace", &stack);
        ReleaseValue(&stack);  // the member holds the array now
    }
    ReleaseValue(result);
    result->obj = object;
    result->flags = 0;
    result->kind = VALUE_OBJECT;
}

// ---- try handlers -----------------------------------------------------------

bool HasActiveTryHandler()
{
    if (!TryRecord_ReadOffsets) return false;
    // Contexts are visited from the current one back through previous. Within one, at most
    // callDepth + 1 frames are examined: a callDepth of 2 allows n = 0, 1 and 2, and a null
    // callerFrame ends the walk sooner.
    for (VMExecContext* c = VMCurrentContext; c; c = c->previous) {
        VMCallFrame* f = c->frame;
        for (int32_t n = 0; f && n <= c->callDepth; ++n) {
            // The magic is checked before the frame's try list or caller link is used.
            if (f->magic != kCallFrameMagic) CallStack_Corrupt();
            if (f->tryRecords) {
                // Both offsets start at -1, the mark for none. A record with only a finally block
                // also counts as a handler.
                int32_t catchOffset = -1;
                int32_t finallyOffset = -1;
                TryRecord_ReadOffsets(f->tryRecords, &catchOffset, &finallyOffset);
                if (catchOffset != -1 || finallyOffset != -1) return true;
                break;  // this context's first record cannot catch: try the older one
            }
            f = f->callerFrame;
        }
    }
    return false;
}

// ---- the unhandled path -----------------------------------------------------

void SetUnhandledExceptionHandler(const RValue& handler)
{
    CopyValue(&UnhandledExceptionHandler, &handler);
}

std::string UnhandledExceptionReport(const RValue& value)
{
    TErrStreamConsole console;
    QvObjectBase* object = value.Kind() == VALUE_OBJECT ? value.obj : nullptr;
    // Matches the class name text that CreateExceptionObject sets. Any other thrown value,
    // including a null object or a struct of another class, is reported through the plain branch
    // below.
    if (object && object->className && std::strcmp(object->className, "QvZSLException") == 0) {
        static const char kRule[] =
            "############################################################################################\n";
        console.Output("%s", kRule);
        const RValue* longMessage = object->FindMember("longMessage");
        const char* text = longMessage && longMessage->Kind() == VALUE_STRING && longMessage->str->text
                               ? longMessage->str->text
                               : "";
        // A report raised between scripts (no code running) is its heading
        // alone, which does not end its line: the closing rule starts one.
        const size_t length = std::strlen(text);
        // The text goes through "%s", so percent signs in a message are printed as they stand.
        // "abc" gains a line end, "abc\n" stays as it is, and an empty text adds nothing between
        // the two rules.
        console.Output("%s%s", text, length > 0 && text[length - 1] != '\n' ? "\n" : "");
        console.Output("%s", kRule);
        const RValue* stack = object->FindMember("stacktrace");
        if (stack && stack->Kind() == VALUE_ARRAY && stack->arr) {
            for (int32_t i = 0; i < stack->arr->length; ++i) {
                TextBuffer text;
                AppendValueText(text, stack->arr->items[i]);
                console.Output("%s\n", text.base ? text.base : "");
                TextBuffer_Free(text);
            }
        }
    } else {
        TextBuffer text;
        AppendValueText(text, value);
        console.Output("%s\n", text.base ? text.base : "");
        TextBuffer_Free(text);
    }
    return console.GetText();
}

void HandleUnhandledException(const QvZSLException& exception)
{
    int32_t exitCode = 1;
    // Without the isCallable service, a handler of object kind is taken to be callable; the
    // initial undefined value is not, so the report is shown.
    const bool callable = g_ObjectModelServices.isCallable
                              ? g_ObjectModelServices.isCallable(UnhandledExceptionHandler)
                              : UnhandledExceptionHandler.Kind() == VALUE_OBJECT;
    if (callable) {
        RValue argument{};
        argument.kind = VALUE_UNDEFINED;
        CopyValue(&argument, &exception.GetValue());
        RValue* args[1] = {&argument};
        // The result is preset to real 1, so a handler that leaves it untouched ends the process
        // with exit code 1, the same as having no handler.
        RValue result{};
        result.real = 1.0;
        result.kind = VALUE_REAL;
        auto* global = reinterpret_cast<CInstance*>(GlobalObject);
        CallMethod(global, global, result, 1, UnhandledExceptionHandler, args);
        // Set after the handler has run but before its result is converted, so a result that is
        // not a number does not raise a further error at this point.
        ErrorsSuppressed = true;
        exitCode = ValueToInt32(result);
        ReleaseValue(&result);
        ReleaseValue(&argument);
    } else {
        const std::string report = UnhandledExceptionReport(exception.GetValue());
        ShowError(report.c_str(), true);
    }
    Script_EndProcess(exitCode);
    // _Exit neither flushes stdio buffers nor runs destructors and atexit functions, so pending
    // output has to be written out first.
    std::fflush(nullptr);
    std::_Exit(exitCode);
}

// ---- call-stack texts -------------------------------------------------------

namespace {

// "name:line" with a line table, else the bare name (or "name:-1" when asked).
std::string PositionText(const CallStackPosition& p, bool lineAlways)
{
    // Room for the colon, the longest 32-bit number with its sign (11 characters) and the
    // terminator.
    char line[32];
    if (!p.lineTable) {
        if (!lineAlways) return p.name;
        return std::string(p.name) + ":-1";
    }
    std::snprintf(line, sizeof line, ":%d", LineNumberForEntry(FindLineEntry(p.lineTable, p.pc), p.source));
    return std::string(p.name) + line;
}

}  // namespace

char* GetCallstackText()
{
    // The fixed text is duplicated too, so the caller frees the result the same way in both cases.
    if (!VMCurrentContext) return DuplicateString("allocated_outside_vm:-1");
    std::string text;
    CallStack_Walk([&](const CallStackPosition& p) {
        text += PositionText(p, true);
        text += '\n';
    });
    return DuplicateString(text.c_str());
}

std::vector<std::string> Script_CallStackTexts(int32_t maxEntries)
{
    std::vector<std::string> texts;
    CallStack_Walk([&](const CallStackPosition& p) {
        // The limit does not stop the walk; later positions are visited but not kept. A zero or
        // negative limit keeps nothing.
        if (static_cast<int32_t>(texts.size()) < maxEntries) texts.push_back(PositionText(p, false));
    });
    return texts;
}

const char* Script_CurrentFunctionName()
{
    return RunningBuiltinName;
}

// With an argument of 2 and five positions on the stack, the array has three elements: two texts
// and the closing 0. A negative argument is treated as 0 and gives just the closing 0. The old
// result is released only after the arguments have been read and the array is filled.
void F_DebugGetCallstack(RValue& result, CInstance*, CInstance*, int32_t argc, RValue* args)
{
    const int32_t maxEntries = argc > 0 ? GetArgInt32(args, 0) : 100;
    const std::vector<std::string> texts = Script_CallStackTexts(maxEntries < 0 ? 0 : maxEntries);
    RefDynamicArrayOfRValue* array = NewArrayObject();
    ArrayOps_Resize(array, static_cast<int32_t>(texts.size()) + 1);  // the last element stays the real 0
    for (size_t i = 0; i < texts.size(); ++i) CreateStringValue(&array->items[i], texts[i].c_str());
    ReleaseValue(&result);
    result.arr = array;
    result.flags = 0;
    result.kind = VALUE_ARRAY;
}
