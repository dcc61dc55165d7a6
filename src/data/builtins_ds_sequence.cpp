// The stack, queue and priority-queue built-ins: main-thread only, unlocked.
// Unlike lists and maps, destroying a freed slot raises like any invalid index.
#include "data/builtins_ds_common.h"
#include "data/ds_pools.h"
#include "data/ds_stack_queue.h"
#include "vm/arg_getters.h"
#include "vm/builtin_registry.h"

namespace {

// The lookup function decides the family: T is deduced from its return type, so passing
// DsStack_Checked yields a CDS_Stack pointer. As in the list and map helpers, the count is checked
// before args[0] is read, and null tells the handler to return.
template <class T>
T* Arg(T* (*checked)(int32_t), int32_t argc, RValue* args, int32_t needed) {
    if (!DsNeedArgs(argc, needed)) return nullptr;
    return checked(GetArgInt32(args, 0));
}

// These three serve the handlers written out below; the shared ones go through Family::Get, which
// leads to the same Arg.
CDS_Stack* StackArg(int32_t argc, RValue* args, int32_t needed) { return Arg(DsStack_Checked, argc, args, needed); }
CDS_Queue* QueueArg(int32_t argc, RValue* args, int32_t needed) { return Arg(DsQueue_Checked, argc, args, needed); }
CDS_Priority* PriorityArg(int32_t argc, RValue* args, int32_t needed) {
    return Arg(DsPriority_Checked, argc, args, needed);
}

// The shape all three families share.
template <class T, T* (*Checked)(int32_t), int32_t (*Create)(), void (*Destroy)(int32_t)>
struct Family {
    // Checked, Create and Destroy are template arguments, fixed at compile time. Each
    // instantiation therefore has its own static handlers with the ordinary built-in signature,
    // and they can be registered like free functions with no object behind them.
    static T* Get(int32_t argc, RValue* args, int32_t needed) { return Arg(Checked, argc, args, needed); }
    static DS_BUILTIN(FCreate) { SetReal(result, Create()); }
    static DS_BUILTIN(FDestroy) {
        // The index goes to Destroy as a number and is not resolved by Get first, so an invalid
        // one is dealt with inside Destroy.
        if (DsNeedArgs(argc, 1)) Destroy(GetArgInt32(args, 0));
    }
    static DS_BUILTIN(FClear) {
        if (T* c = Get(argc, args, 1)) c->Clear();
    }
    static DS_BUILTIN(FCopy) {
        T* dest = Get(argc, args, 2);
        if (dest == nullptr) return;
        T* source = Checked(GetArgInt32(args, 1));
        // Asking for two arguments above is what makes args[1] readable here. Both containers are
        // resolved before dest is changed, so a bad source leaves it intact, and a copy onto
        // itself is skipped.
        if (source != nullptr && source != dest) dest->Copy(source);
    }
    static DS_BUILTIN(FSize) {
        if (T* c = Get(argc, args, 1)) SetReal(result, c->Size());
    }
    static DS_BUILTIN(FEmpty) {
        if (T* c = Get(argc, args, 1)) SetReal(result, c->Empty() ? 1 : 0);
    }
    static DS_BUILTIN(FWrite) {
        if (T* c = Get(argc, args, 1)) DsSetText(result, c->WriteText());
    }
    static DS_BUILTIN(FRead) {
        T* c = Get(argc, args, 2);
        if (c == nullptr) return;
        const char* text = GetArgString(args, 1);
        // Two arguments are required and the legacy flag is optional, so DsLegacyArg receives argc
        // to tell whether it was given. Stacks and queues use this form; priority queues register
        // their own read.
        c->ReadText(text, DsLegacyArg(argc, args));
    }
};

using Stacks = Family<CDS_Stack, DsStack_Checked, DsStack_Create, DsStack_Destroy>;
using Queues = Family<CDS_Queue, DsQueue_Checked, DsQueue_Create, DsQueue_Destroy>;
using Priorities = Family<CDS_Priority, DsPriority_Checked, DsPriority_Create, DsPriority_Destroy>;

// ---- stacks ---------------------------------------------------------------------

DS_BUILTIN(F_DsStackPush) {
    CDS_Stack* stack = StackArg(argc, args, 1);
    if (stack == nullptr) return;
    // Values are pushed from left to right, so after pushing 1, 2 and 3 in one call the 3 is on
    // top. A call with only the stack index pushes nothing.
    for (int32_t i = 1; i < argc; ++i) stack->Push(args[i]);
}

DS_BUILTIN(F_DsStackPop) {
    CDS_Stack* stack = StackArg(argc, args, 1);
    if (stack == nullptr) return;
    // The popped value has left the stack, so it needs a holder until result has its copy. When
    // Pop returns false, as there is nothing to take, result is not touched.
    OwnedUndefined taken;
    if (stack->Pop(&taken.v)) DsSetCopy(result, &taken.v);
}

DS_BUILTIN(F_DsStackTop) {
    // Top leaves the value on the stack. Its pointer is not tested here, unlike the outcome of
    // Pop, because DsSetCopy takes null.
    if (CDS_Stack* stack = StackArg(argc, args, 1)) DsSetCopy(result, stack->Top());
}

// ---- queues ---------------------------------------------------------------------

DS_BUILTIN(F_DsQueueEnqueue) {
    CDS_Queue* queue = QueueArg(argc, args, 1);
    if (queue == nullptr) return;
    // The first value in the call is enqueued first and so is also the first of them to be
    // dequeued.
    for (int32_t i = 1; i < argc; ++i) queue->Enqueue(args[i]);
}

DS_BUILTIN(F_DsQueueDequeue) {
    CDS_Queue* queue = QueueArg(argc, args, 1);
    if (queue == nullptr) return;
    // Works like the stack's pop: a holder for the removed value, then a copy into result, and no
    // change to result when nothing was taken.
    OwnedUndefined taken;
    if (queue->Dequeue(&taken.v)) DsSetCopy(result, &taken.v);
}

DS_BUILTIN(F_DsQueueHead) {
    if (CDS_Queue* queue = QueueArg(argc, args, 1)) DsSetCopy(result, queue->Head());
}

DS_BUILTIN(F_DsQueueTail) {
    if (CDS_Queue* queue = QueueArg(argc, args, 1)) DsSetCopy(result, queue->Tail());
}

// ---- priority queues --------------------------------------------------------------

DS_BUILTIN(F_DsPriorityAdd) {
    // Argument 1 is the value and argument 2 its priority. ds_priority_change_priority takes them
    // in the same order, while find_priority and delete_value need just the value.
    if (CDS_Priority* queue = PriorityArg(argc, args, 3)) queue->Add(args[1], args[2]);
}

DS_BUILTIN(F_DsPriorityChangePriority) {
    if (CDS_Priority* queue = PriorityArg(argc, args, 3)) queue->ChangePriority(args[1], args[2]);
}

DS_BUILTIN(F_DsPriorityFindPriority) {
    if (CDS_Priority* queue = PriorityArg(argc, args, 2)) DsSetCopy(result, queue->FindPriority(args[1]));
}

DS_BUILTIN(F_DsPriorityDeleteValue) {
    if (CDS_Priority* queue = PriorityArg(argc, args, 2)) queue->DeleteValue(args[1]);
}

void DeleteExtreme(RValue& result, int32_t argc, RValue* args, bool lowest) {
    CDS_Priority* queue = PriorityArg(argc, args, 1);
    if (queue == nullptr) return;
    OwnedUndefined taken;
    if (lowest) queue->DeleteMin(&taken.v);
    else queue->DeleteMax(&taken.v);
    // The copy is unconditional, unlike in the stack and queue handlers. If the delete stored
    // nothing, result receives the undefined value the holder started with instead of staying as
    // it was.
    DsSetCopy(result, &taken.v);
}

DS_BUILTIN(F_DsPriorityDeleteMin) { DeleteExtreme(result, argc, args, true); }
DS_BUILTIN(F_DsPriorityDeleteMax) { DeleteExtreme(result, argc, args, false); }

DS_BUILTIN(F_DsPriorityFindMin) {
    // Finding looks at the entry without removing it; delete_min is the form that takes it out.
    if (CDS_Priority* queue = PriorityArg(argc, args, 1)) DsSetCopy(result, queue->FindMin());
}

DS_BUILTIN(F_DsPriorityFindMax) {
    if (CDS_Priority* queue = PriorityArg(argc, args, 1)) DsSetCopy(result, queue->FindMax());
}

// The priority read takes its legacy flag as a bool.
DS_BUILTIN(F_DsPriorityRead) {
    CDS_Priority* queue = PriorityArg(argc, args, 2);
    if (queue == nullptr) return;
    const char* text = GetArgString(args, 1);
    // The flag counts only with exactly three arguments. The test on argc comes first, and && then
    // keeps args[2] from being read when it was not passed.
    queue->ReadText(text, argc == 3 && GetArgBool(args, 2));
}

}  // namespace

// Push and read have -1 because their count varies. Names bound to Stacks:: use the shared
// handlers; push, pop and top are the stack's own.
void InitDsStackFunctions() {
    RegisterBuiltinFunction("ds_stack_create", Stacks::FCreate, 0, 0);
    RegisterBuiltinFunction("ds_stack_destroy", Stacks::FDestroy, 1, 0);
    RegisterBuiltinFunction("ds_stack_clear", Stacks::FClear, 1, 0);
    RegisterBuiltinFunction("ds_stack_copy", Stacks::FCopy, 2, 0);
    RegisterBuiltinFunction("ds_stack_size", Stacks::FSize, 1, 0);
    RegisterBuiltinFunction("ds_stack_empty", Stacks::FEmpty, 1, 0);
    RegisterBuiltinFunction("ds_stack_push", F_DsStackPush, -1, 0);
    RegisterBuiltinFunction("ds_stack_pop", F_DsStackPop, 1, 0);
    RegisterBuiltinFunction("ds_stack_top", F_DsStackTop, 1, 0);
    RegisterBuiltinFunction("ds_stack_write", Stacks::FWrite, 1, 0);
    RegisterBuiltinFunction("ds_stack_read", Stacks::FRead, -1, 0);
}

// Same layout as the stacks, with enqueue and read as the two names of varying count. Keep the
// order of the calls, since it gives the function indices.
void InitDsQueueFunctions() {
    RegisterBuiltinFunction("ds_queue_create", Queues::FCreate, 0, 0);
    RegisterBuiltinFunction("ds_queue_destroy", Queues::FDestroy, 1, 0);
    RegisterBuiltinFunction("ds_queue_clear", Queues::FClear, 1, 0);
    RegisterBuiltinFunction("ds_queue_copy", Queues::FCopy, 2, 0);
    RegisterBuiltinFunction("ds_queue_size", Queues::FSize, 1, 0);
    RegisterBuiltinFunction("ds_queue_empty", Queues::FEmpty, 1, 0);
    RegisterBuiltinFunction("ds_queue_enqueue", F_DsQueueEnqueue, -1, 0);
    RegisterBuiltinFunction("ds_queue_dequeue", F_DsQueueDequeue, 1, 0);
    RegisterBuiltinFunction("ds_queue_head", F_DsQueueHead, 1, 0);
    RegisterBuiltinFunction("ds_queue_tail", F_DsQueueTail, 1, 0);
    RegisterBuiltinFunction("ds_queue_write", Queues::FWrite, 1, 0);
    RegisterBuiltinFunction("ds_queue_read", Queues::FRead, -1, 0);
}

// ds_priority_read is bound to F_DsPriorityRead and not to Priorities::FRead, because the flag is
// read differently; ds_priority_write does use the shared handler. Add has a fixed count of 3, so
// it takes one value per call, unlike push and enqueue.
void InitDsPriorityFunctions() {
    RegisterBuiltinFunction("ds_priority_create", Priorities::FCreate, 0, 0);
    RegisterBuiltinFunction("ds_priority_destroy", Priorities::FDestroy, 1, 0);
    RegisterBuiltinFunction("ds_priority_clear", Priorities::FClear, 1, 0);
    RegisterBuiltinFunction("ds_priority_copy", Priorities::FCopy, 2, 0);
    RegisterBuiltinFunction("ds_priority_size", Priorities::FSize, 1, 0);
    RegisterBuiltinFunction("ds_priority_empty", Priorities::FEmpty, 1, 0);
    RegisterBuiltinFunction("ds_priority_add", F_DsPriorityAdd, 3, 0);
    RegisterBuiltinFunction("ds_priority_change_priority", F_DsPriorityChangePriority, 3, 0);
    RegisterBuiltinFunction("ds_priority_find_priority", F_DsPriorityFindPriority, 2, 0);
    RegisterBuiltinFunction("ds_priority_delete_value", F_DsPriorityDeleteValue, 2, 0);
    RegisterBuiltinFunction("ds_priority_delete_min", F_DsPriorityDeleteMin, 1, 0);
    RegisterBuiltinFunction("ds_priority_find_min", F_DsPriorityFindMin, 1, 0);
    RegisterBuiltinFunction("ds_priority_delete_max", F_DsPriorityDeleteMax, 1, 0);
    RegisterBuiltinFunction("ds_priority_find_max", F_DsPriorityFindMax, 1, 0);
    RegisterBuiltinFunction("ds_priority_write", Priorities::FWrite, 1, 0);
    RegisterBuiltinFunction("ds_priority_read", F_DsPriorityRead, -1, 0);
}
