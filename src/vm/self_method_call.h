// self.<member>(...) as compiled code calls it: push.i -1, conv.i.v (the
// caller's self as the self value), push.v self.<member>, call.v. When the
// member is a plain method whose code is ready, the loops enter it at the
// first of the four, as the four would enter it: the self value and the
// method are never pushed (the callee's frame goes where they would lie and
// the result where the call leaves it). Anything else runs the four one by
// one, each from its own entry.
#pragma once

#include <cstdint>

#include "core/gc_generations.h"
#include "core/object_base.h"
#include "core/script_ref.h"
#include "vm/interpreter.h"
#include "vm/script_entry.h"
#include "vm/self_member_read.h"

// The code of the method self holds as member `slot` when the four may
// enter it with argc arguments at sp by VM_EnterReadyScript, with *self the
// self it runs with (a bound self, else the caller's); else null. The
// member is looked up with e's hint.
[[gnu::always_inline]] inline CCode* VM_ReadySelfMethod(int32_t slot, DispatchEntry* e, int32_t argc, const uint8_t* sp,
                                                         const VMExecContext* c, CInstance** self)
{
    const RValue* m = VM_OwnSelfMember(slot, e, c);  // as the member push finds it
    if (m == nullptr || m->Kind() != VALUE_OBJECT || m->obj == nullptr || m->obj->kindTag != OBJECT_KIND_SCRIPTREF)
        return nullptr;
    auto* method = static_cast<const CScriptRef*>(m->obj);
    CCode* code = VM_PlainMethodCode(method);
    if (!code || !VM_CodeReady(code, argc, sp, c)) return nullptr;
    // The copy the push would make would reach another barrier hook: the
    // four run.
    if (GC_NoOwnerCopyBarrierRuns()) return nullptr;
    CInstance* bound = VM_BoundSelf(method);
    *self = bound ? bound : c->self;
    return code;
}
