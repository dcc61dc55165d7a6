// The script built-ins: script_exists, script_get_name, and the calls of a
// script or built-in chosen at run time (script_execute with the call's own
// further arguments, script_execute_ext with the elements of an array).
//
// A built-in reached this way is given at least as many arguments as it is
// registered with: a shorter call's block is padded with undefined values,
// so no handler reads past what was passed (the loader refuses such short
// calls written in code). Built-ins of any count get exactly what was passed.
// A script_execute call in bytecode with a script id first is entered by the
// call operation itself, as a direct call of the script (vm/calls.h).
#include "vm/builtins_script.h"

#include <algorithm>
#include <vector>

#include "core/array_ref.h"
#include "core/header_flags.h"
#include "core/object_base.h"
#include "core/script_ref.h"
#include "objmodel/function_objects.h"
#include "objmodel/standard_setup.h"
#include "vm/arg_getters.h"
#include "vm/builtin_registry.h"
#include "vm/calls.h"
#include "vm/interpreter.h"
#include "vm/runtime_error.h"
#include "vm/script_table.h"
#include "vm/string_values.h"

namespace {

constexpr char kNoScript[] = "Trying to execute non-existing script.";

// The built-in an id names: from 0 to 99,999 and inside the table.
const BuiltinFunction* BuiltinOfId(int32_t id)
{
    return id >= 0 && id < kScriptFunctionBase ? BuiltinFunctionAt(id) : nullptr;
}

// Owned copies of argument values, released however the call ends.
class ArgumentBlock {
public:
    ArgumentBlock(const RValue* values, int32_t n) : values_(static_cast<size_t>(std::max(n, 0)))
    {
        for (RValue& v : values_) {
            v.i64 = 0;
            v.flags = 0;
            v.kind = VALUE_UNDEFINED;
        }
        for (int32_t i = 0; i < n; ++i) CopyValue(&values_[size_t(i)], &values[i]);
    }
    ~ArgumentBlock()
    {
        for (RValue& v : values_) ReleaseValue(&v);
    }
    ArgumentBlock(const ArgumentBlock&) = delete;
    ArgumentBlock& operator=(const ArgumentBlock&) = delete;

    RValue* Data() { return values_.empty() ? nullptr : values_.data(); }
    int32_t Count() const { return static_cast<int32_t>(values_.size()); }

private:
    std::vector<RValue> values_;
};

// Calls a built-in's handler as the interpreter would: its name is the one
// the argument getters report, and positions past the arguments given read
// as undefined. copyAlways: the handler works on copies (the values belong
// to an array it may change).
void CallBuiltinRecord(const BuiltinFunction* record, RValue& result, CInstance* self, CInstance* other, int32_t argc,
                       RValue* args, bool copyAlways)
{
    struct RunningName {
        const char* saved = RunningBuiltinName;
        ~RunningName() { RunningBuiltinName = saved; }
    } running;
    RunningBuiltinName = record->name;
    if (!copyAlways) {
        RunningArgumentsScope given(args, argc);
        record->handler(result, self, other, argc, args);
        return;
    }
    ArgumentBlock block(args, argc);
    RunningArgumentsScope given(block.Data(), block.Count());
    record->handler(result, self, other, block.Count(), block.Data());
}

// Runs script id (100,000 + index) with the given arguments, which it
// consumes; "argument_count" reads their number during the run.
void RunScript(RValue& result, CInstance* self, CInstance* other, int32_t id, int32_t argc, RValue* args)
{
    RValue temporary{};
    temporary.kind = VALUE_UNDEFINED;
    struct ReleaseTemporary {
        RValue* value;
        ~ReleaseTemporary() { ReleaseValue(value); }
    } release{&temporary};
    const ScriptArgumentsView view{argc, args};
    Script_Execute(id, self, other, argc, &temporary, &view);
    CopyValue(&result, &temporary);
}

bool IsScriptId(int32_t id) { return id >= kScriptFunctionBase && Script_Exists(id); }

void F_ScriptExists(RValue& result, CInstance*, CInstance*, int32_t, RValue* args)
{
    result.kind = VALUE_REAL;
    result.flags = 0;
    result.real = Script_Exists(GetArgInt32(args, 0)) ? 1 : 0;
}

void F_ScriptGetName(RValue& result, CInstance*, CInstance*, int32_t, RValue* args)
{
    const RValue& given = ArgValue(args, 0);
    if (JS_IsCallable(given)) {
        CScriptRef* ref = AsScriptRef(given.obj);
        if (ref == nullptr) return;
        if (ref->name == nullptr) {
            const CScript* script = ref->script != nullptr ? ref->script : Script_FindByNativeFunction(ref->code);
            if (script != nullptr) ref->name = script->name;
        }
        if (ref->name != nullptr) CreateStringValue(&result, ref->name);
        return;
    }
    const int32_t id = GetArgInt32(args, 0);
    if (id >= kScriptFunctionBase) {
        CreateStringValue(&result, Script_GetName(id));
    } else if (const BuiltinFunction* record = BuiltinOfId(id)) {
        CreateStringValue(&result, record->name);
    } else {
        CreateStringValue(&result, "<unknown>");
    }
}

void F_ScriptExecute(RValue& result, CInstance* self, CInstance* other, int32_t argc, RValue* args)
{
    if (argc < 1) {
        RaiseRuntimeError("%s", kNoScript);
        return;
    }
    const int32_t id = GetArgInt32(args, 0);
    if (const BuiltinFunction* record = BuiltinOfId(id)) {
        CallBuiltinRecord(record, result, self, other, argc - 1, args + 1, false);
        return;
    }
    if (!IsScriptId(id)) {
        RaiseRuntimeError("%s", kNoScript);
        return;
    }
    RunScript(result, self, other, id, argc - 1, argc > 1 ? args + 1 : nullptr);
}

void F_ScriptExecuteExt(RValue& result, CInstance* self, CInstance* other, int32_t argc, RValue* args)
{
    if (argc < 1) {
        RaiseRuntimeError("%s", kNoScript);
        return;
    }
    const RValue* elements = nullptr;
    int32_t count = 0;
    if (argc >= 2 && args[1].Kind() == VALUE_ARRAY && args[1].arr != nullptr && args[1].arr->items != nullptr) {
        elements = args[1].arr->items;
        count = args[1].arr->length;
    }
    if (argc >= 3) {
        const int32_t offset = GetArgInt32(args, 2);
        if (offset < 0 || offset > count) {
            RaiseRuntimeError("array base offset %d is out of range 0..%d", offset, count);
            return;
        }
        if (elements != nullptr) elements += offset;
        count -= offset;
    }
    if (argc >= 4) count = std::clamp(GetArgInt32(args, 3), 0, count);

    if (InfoFlag15 && args[0].Kind() == VALUE_OBJECT && args[0].obj != nullptr &&
        args[0].obj->kindTag == OBJECT_KIND_SCRIPTREF) {
        ArgumentBlock block(elements, count);
        CallIfFunction(reinterpret_cast<QvObjectBase*>(self), &result, args[0], block.Count(), block.Data());
        return;
    }
    const int32_t id = GetArgInt32(args, 0);
    if (const BuiltinFunction* record = BuiltinOfId(id)) {
        // The elements are copied: the built-in may change the array.
        CallBuiltinRecord(record, result, self, other, count, const_cast<RValue*>(elements), true);
        return;
    }
    if (!IsScriptId(id)) {
        RaiseRuntimeError("%s", kNoScript);
        return;
    }
    ArgumentBlock block(elements, count);
    RunScript(result, self, other, id, block.Count(), block.Data());
}

}  // namespace

void InitScriptFunctions()
{
    RegisterBuiltinFunction("script_exists", F_ScriptExists, 1, 0);
    RegisterBuiltinFunction("script_get_name", F_ScriptGetName, 1, 0);
    RegisterBuiltinFunction("script_execute", F_ScriptExecute, -1, 0);
    VMScriptExecuteHandler = F_ScriptExecute;
    RegisterBuiltinFunction("script_execute_ext", F_ScriptExecuteExt, -1, 0);
}
