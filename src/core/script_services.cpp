/*
 * Forwards each call to the engine's function table and substitutes a harmless result while an
 * entry is null. The generation counter ties this to CachedMemberId, which repeats its lookup once
 * the counter or the lookup function differs from what it stored.
 */
#include "core/script_services.h"

#include "core/value.h"

ScriptServices g_ScriptServices;
uint32_t ScriptMemberIdGeneration = 0;

int32_t Script_LookupMemberId(const char* name)
{
    return g_ScriptServices.lookupMemberId != nullptr ? g_ScriptServices.lookupMemberId(name) : -1;
}

int32_t Script_AddMemberId(QvObjectBase* object, const char* name)
{
    // Bumped even if the name already had an id, which costs cached ids only a fresh lookup.
    if (!g_ScriptServices.addBumpsGeneration) ++ScriptMemberIdGeneration;
    return g_ScriptServices.addMemberId != nullptr ? g_ScriptServices.addMemberId(object, name) : -1;
}

void CachedMemberId::Refresh()
{
    // Remembering the function makes a -1 cached before the table was filled expire afterwards.
    lookup_ = g_ScriptServices.lookupMemberId;
    id_ = Script_LookupMemberId(name_);
    generation_ = ScriptMemberIdGeneration;
    known_ = true;
}

const char* Script_MemberName(int32_t id)
{
    const char* name = g_ScriptServices.memberName != nullptr ? g_ScriptServices.memberName(id) : nullptr;
    return name != nullptr ? name : "";
}

void Script_NewString(RValue* value, const char* text)
{
    if (g_ScriptServices.newString != nullptr) {
        g_ScriptServices.newString(value, text);
        return;
    }
    value->kind = VALUE_UNDEFINED;
}

void Script_SetString(RValue* value, const char* text)
{
    if (g_ScriptServices.setString != nullptr) {
        g_ScriptServices.setString(value, text);
        return;
    }
    // The old content must be released before the kind is overwritten, or its reference would be
    // lost.
    ReleaseValue(value);
    value->kind = VALUE_UNDEFINED;
}

void Script_AppendValueText(TextBuffer& buffer, const RValue& value)
{
    if (g_ScriptServices.appendValueText != nullptr) g_ScriptServices.appendValueText(buffer, value);
}

void Script_RaiseError(const char* message)
{
    if (g_ScriptServices.raiseError != nullptr) g_ScriptServices.raiseError(message);
}
