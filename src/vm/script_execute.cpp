// Running scripts from engine code, and the "toString" of method values.
#include "vm/script_table.h"

#include <string>

#include "core/object_base.h"
#include "core/script_ref.h"
#include "vm/builtin_registry.h"
#include "vm/code.h"
#include "vm/string_values.h"

// Only a script reference with a non-empty name gives "function <name>"; a null self, another kind
// of object or an empty name falls back to the bare word.
void MethodToString(QvObjectBase* self, QvObjectBase*, RValue* result, int32_t, RValue**)
{
    const char* name = nullptr;
    // The kind tag is tested first because static_cast does not check the object's real type.
    if (self && self->kindTag == OBJECT_KIND_SCRIPTREF) name = static_cast<CScriptRef*>(self)->name;
    if (name && *name) {
        std::string text = std::string("function ") + name;
        CreateStringValue(result, text.c_str());
    } else {
        CreateStringValue(result, "function");
    }
}

bool Script_Execute(int32_t id, CInstance* self, CInstance* other, int32_t argc, RValue* result,
                    const ScriptArgumentsView* view)
{
    const int32_t index = id < kScriptFunctionBase ? id : id - kScriptFunctionBase;
    CScript* script = Script_Data(index);
    if (!script || !script->code) return false;
    // An empty body counts as a successful run and leaves result as the caller set it.
    if (!script->code->codeBuffer || script->code->codeBuffer->size <= 0) return true;

    RValue* args = view ? view->args : nullptr;
    if (argc < 0) argc = 0;
    // The destructor runs after the call below has produced its return value, so the arguments
    // stay alive while the script uses them. The number released comes from argc, not from
    // view->count.
    struct Release {
        RValue* args;
        int32_t argc;
        ~Release()
        {
            // The script consumes its arguments, also when it fails.
            for (int32_t i = 0; args && i < argc; ++i) {
                ReleaseValue(&args[i]);
                // Marked undefined so that a later release of the same slot finds nothing to let
                // go.
                args[i].kind = VALUE_UNDEFINED;
            }
        }
    } release{args, argc};
    return ExecuteCodeOrError(self, other, script->code, result, self != nullptr, argc, args);
}
