// Script exceptions: throw, unwinding to a try record, error objects.
//
// A script throw is not a native exception. ThrowValue makes the value the
// current exception and UnwindToHandler pops interpreter frames, context by
// context from the running one outward, down to the first frame whose newest
// try record has a catch or finally offset. It points that context at the
// handler and sets ScriptExceptionUnwinding: every interpreter loop that is
// not the handler context returns at once, natives that ran script code
// answer 2 (kConvertException) and return, and the handler context's loop
// pushes the exception at the resume position and continues at the handler
// (ScriptException_Resume). A throw nobody catches becomes the runtime error
// "Unable to find a handler for exception %s\n%s\n".
//
// Try records hang on the frame they were made in (newest first). Their stack
// and argument positions are distances from the end of the stack block, like
// every other stored position, so that stack growth does not break them.
#pragma once

#include <cstdint>

#include "core/value.h"
#include "vm/run_items.h"

class CInstance;
class QvObjectBase;
struct VMExecContext;
struct VMCallFrame;

struct ScriptExceptionState {
    RValue exception{{0.0}, 0, VALUE_UNDEFINED};  // the value being thrown (one reference held)
    bool pending = false;                          // set by every throw, cleared by finish-catch
    VMExecContext* handlerContext = nullptr;
    uint8_t* resumeStack = nullptr;  // the handler continues with the exception just below it
    int32_t resumeArgCount = 0;
    RValue* resumeArgs = nullptr;
    RunItemsMark resumeItems = kNoRunItemsMark;  // the handler's try record's: what came after is left behind
};
extern ScriptExceptionState g_ScriptException;
// The state's unwinding flag. It lives alone so that the interpreter loops
// test one byte after each out-of-line handler.
extern bool ScriptExceptionUnwinding;

// One entry of a frame's try list.
struct VMTryRecord {
    VMTryRecord* previous;
    CInstance* savedSelf;
    CInstance* savedOther;
    int32_t stackDistance;  // the stack top once the hook's arguments are popped
    int32_t catchOffset;    // -1: none
    int32_t finallyOffset;  // -1: none
    int32_t savedArgCount;
    int32_t savedArgsDistance;
    RunItemsMark items;  // at the try's start: the typed items made since lie past stackDistance
};

void ThrowValue(const RValue& value);
void UnwindToHandler();

// The handler context's side of the unwinding: the exception pushed just
// below the resume position, the arguments restored, unwinding cleared.
// Returns the new stack pointer.
uint8_t* ScriptException_Resume(VMExecContext* context);

// ---- try records (the try built-ins) ---------------------------------------------
// A record in front of the current frame's list; stackTop is the stack top
// once the hook's arguments are popped. Nothing without a current frame.
void VM_PushTryRecord(VMExecContext* context, int32_t catchOffset, int32_t finallyOffset, const uint8_t* stackTop);
// Unlinks and frees the newest record, restoring the context's self and
// other; false when the list is empty.
bool VM_PopTryRecord(VMExecContext* context);
// Frees every record of a frame (a frame being popped or a run ending).
void VM_FreeTryRecords(VMCallFrame* frame);
// End of a catch block: nothing is pending any more.
void ScriptException_FinishCatch();
// End of a finally block: an exception still pending is thrown on to the next
// handler, and result receives it.
void ScriptException_FinishFinally(RValue* result);
// Drops the current exception and every flag (tests, a game's restart).
void ScriptException_Reset();

// ---- error objects -------------------------------------------------------------
enum ErrorKind : int32_t {
    ERROR_KIND_ERROR,
    ERROR_KIND_EVAL,
    ERROR_KIND_RANGE,
    ERROR_KIND_REFERENCE,
    ERROR_KIND_SYNTAX,
    ERROR_KIND_TYPE,
    ERROR_KIND_URI,
    kErrorKindCount
};
extern const char* const kErrorKindNames[kErrorKindCount];
// Each kind's prototype, made with the standard objects; null before.
extern QvObjectBase* g_ErrorPrototypes[kErrorKindCount];

// A new error object in result ("message", "name", "callstack" with flags 0;
// slot 0 a plain object whose "constructor" is the error).
void ErrorConstruct(const char* name, QvObjectBase* prototype, RValue& result, CInstance* self, CInstance* other,
                    int32_t argc, RValue* args);

void ThrowRangeError(const char* message);
void ThrowReferenceError(const char* message);
void ThrowSyntaxError(const char* message);
// With the object-model flag clear: the runtime error with the message.
void ThrowTypeError(const char* message);
