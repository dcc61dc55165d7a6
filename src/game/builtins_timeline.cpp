// The timeline built-ins: queries with their answers for a missing timeline,
// moments added, replaced and cleared, and timelines made and deleted at run
// time. A moment added at a step that already has one replaces its action.
#include "game/builtins_timeline.h"

#include "core/console.h"
#include "game/timelines.h"
#include "objmodel/standard_setup.h"
#include "vm/arg_getters.h"
#include "vm/builtin_registry.h"
#include "vm/builtins_type.h"
#include "vm/runtime_error.h"
#include "vm/string_values.h"

namespace {

// The result is null when the lookup finds no timeline, so each caller tests it before use.
CTimeLine* TimelineArg(RValue* args) { return TimeLine_Lookup(GetArgInt32(args, 0)); }

void F_TimelineExists(RValue& result, CInstance*, CInstance*, int32_t, RValue* args)
{
    SetReal(result, TimeLine_Exists(GetArgInt32(args, 0)) ? 1 : 0);
}

void F_TimelineGetName(RValue& result, CInstance*, CInstance*, int32_t, RValue* args)
{
    const int32_t index = GetArgInt32(args, 0);
    // A missing timeline gives this text as an ordinary string value and raises no error.
    CreateStringValue(&result, TimeLine_Exists(index) ? TimeLine_GetName(index) : "<undefined>");
}

void F_TimelineAdd(RValue& result, CInstance*, CInstance*, int32_t, RValue*) { SetReal(result, TimeLine_Add()); }

void F_TimelineDelete(RValue& result, CInstance*, CInstance*, int32_t, RValue* args)
{
    // The result is 0 before the index is checked, so the caller still gets a defined answer when
    // the error is raised and the handler returns early.
    SetReal(result, 0);
    const int32_t index = GetArgInt32(args, 0);
    if (!TimeLine_Exists(index)) {
        RaiseRuntimeError("Trying to delete non-existing timeline.");
        return;
    }
    SetReal(result, TimeLine_Delete(index) ? 1 : 0);
}

void F_TimelineClear(RValue&, CInstance*, CInstance*, int32_t, RValue* args)
{
    if (CTimeLine* timeline = TimelineArg(args)) timeline->Clear();
}

void F_TimelineMomentClear(RValue&, CInstance*, CInstance*, int32_t, RValue* args)
{
    if (CTimeLine* timeline = TimelineArg(args)) timeline->DeleteMoment(GetArgInt32(args, 1));
}

void F_TimelineMomentAddScript(RValue&, CInstance*, CInstance*, int32_t, RValue* args)
{
    CTimeLine* timeline = TimelineArg(args);
    // A missing timeline is passed over silently here, unlike in timeline_delete, which raises an
    // error.
    if (timeline == nullptr) return;
    const int32_t step = GetArgInt32(args, 1);
    const RValue& given = ArgValue(args, 2);
    // The action may be a method value or a plain script index; a method is reduced to the index
    // of its function, so the timeline stores a number in both cases.
    const int32_t script = JS_IsCallable(given) ? Method_GetFunctionIndex(given.obj) : GetArgInt32(args, 2);
    // A negative answer from FindMoment means that no moment sits at this step yet.
    if (timeline->FindMoment(step) < 0)
        timeline->AddMoment(step, script);
    else
        timeline->SetMomentScript(step, script);
}

// Reads none of its arguments and changes no timeline; a call has no effect beyond the console
// line.
void F_TimelineMomentAdd(RValue&, CInstance*, CInstance*, int32_t, RValue*)
{
    DebugConsole->Output("timeline_moment_add :: deprecated function\n");
}

void F_TimelineSize(RValue& result, CInstance*, CInstance*, int32_t, RValue* args)
{
    const CTimeLine* timeline = TimelineArg(args);
    // -1 marks a missing timeline, which keeps it apart from an existing one that has no moments.
    SetReal(result, timeline != nullptr ? timeline->Count() : -1);
}

void F_TimelineMaxMoment(RValue& result, CInstance*, CInstance*, int32_t, RValue* args)
{
    const CTimeLine* timeline = TimelineArg(args);
    // Takes the time of the last moment, index 2 of 3 for example, so the answer is the greatest
    // step only while the moments are held in step order. With no moments the index passed is -1.
    SetReal(result, timeline != nullptr ? timeline->GetMomentTime(timeline->Count() - 1) : -1);
}

}  // namespace

// The handlers never look at argc, so the count registered here must cover the highest argument
// each one reads: timeline_moment_add_script reads arguments 0 to 2 and registers 3.
void InitTimelineFunctions()
{
    RegisterBuiltinFunction("timeline_exists", F_TimelineExists, 1, 0);
    RegisterBuiltinFunction("timeline_get_name", F_TimelineGetName, 1, 0);
    RegisterBuiltinFunction("timeline_add", F_TimelineAdd, 0, 0);
    RegisterBuiltinFunction("timeline_delete", F_TimelineDelete, 1, 0);
    RegisterBuiltinFunction("timeline_clear", F_TimelineClear, 1, 0);
    RegisterBuiltinFunction("timeline_moment_clear", F_TimelineMomentClear, 2, 0);
    RegisterBuiltinFunction("timeline_moment_add_script", F_TimelineMomentAddScript, 3, 0);
    RegisterBuiltinFunction("timeline_moment_add", F_TimelineMomentAdd, 3, 0);
    RegisterBuiltinFunction("timeline_size", F_TimelineSize, 1, 0);
    RegisterBuiltinFunction("timeline_max_moment", F_TimelineMaxMoment, 1, 0);
}
