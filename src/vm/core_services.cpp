/*
 * Fills g_ScriptServices with function pointers, through which the core reaches the VM's
 * functions; two small adapters fit those whose parameters differ from what the table passes.
 */
#include "vm/core_services.h"

#include "core/script_services.h"
#include "vm/runtime_error.h"
#include "vm/string_values.h"
#include "vm/value_conversions.h"
#include "vm/variable_names.h"

namespace {

const char* MemberName(int32_t id) { return VariableNameFromId(nullptr, 0, id); }

// Passing the message through "%s" keeps a percent sign in it plain text.
void RaiseError(const char* message) { RaiseRuntimeError("%s", message); }

}  // namespace

void VM_InstallCoreServices()
{
    ScriptServices& s = g_ScriptServices;
    s.lookupMemberId = LookupVariableSlotByName;
    s.addMemberId = FindOrAddInstanceVariable;
    s.addBumpsGeneration = true;  // the name table bumps it for a new name only
    s.memberName = MemberName;
    s.newString = NewStringRecord;
    s.setString = CreateStringValue;
    s.appendValueText = AppendValueText;
    s.raiseError = RaiseError;
}
