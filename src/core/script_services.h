// What the collected objects take from the script engine: member names and
// their ids, string values, a value's display text and the runtime error.
//
// The core sits below the script engine, so it names these services here and
// the engine fills the table at start-up (VM_InstallCoreServices). Until then
// names resolve to nothing (-1, ""), string makers leave the value undefined,
// display text appends nothing and errors are not raised.
#pragma once

#include <cstdint>

struct RValue;
struct TextBuffer;
class QvObjectBase;

struct ScriptServices {
    // A member name's id; -1 when the name has none. Nothing is added.
    int32_t (*lookupMemberId)(const char* name) = nullptr;
    // A member name's id, a new one when the name has none yet.
    int32_t (*addMemberId)(QvObjectBase* object, const char* name) = nullptr;
    // Whether addMemberId bumps ScriptMemberIdGeneration itself when it makes
    // an id; otherwise every Script_AddMemberId does.
    bool addBumpsGeneration = false;
    // The name of an id.
    const char* (*memberName)(int32_t id) = nullptr;
    // A new string copying the text into a value that holds nothing yet.
    void (*newString)(RValue* value, const char* text) = nullptr;
    // The same for a value that holds something: it is released first.
    void (*setString)(RValue* value, const char* text) = nullptr;
    void (*appendValueText)(TextBuffer& buffer, const RValue& value) = nullptr;
    // Raises a runtime error with the message (not a format); returns only
    // while errors are suppressed.
    void (*raiseError)(const char* message) = nullptr;
};
extern ScriptServices g_ScriptServices;

int32_t Script_LookupMemberId(const char* name);
int32_t Script_AddMemberId(QvObjectBase* object, const char* name);

// Changes whenever a member name may have got an id or the ids were reset
// (the engine's name table bumps it; see addBumpsGeneration):
// an id looked up by name and kept holds while this stays the same.
extern uint32_t ScriptMemberIdGeneration;

// The id of a fixed member name for code that reads it often (every call,
// every free), looked up by its text only when the ids may have changed.
// An absent name (-1) is kept too, until a name gets an id. Main thread.
class CachedMemberId {
public:
    explicit constexpr CachedMemberId(const char* name) : name_(name) {}
    int32_t Get()
    {
        if (!known_ || generation_ != ScriptMemberIdGeneration || lookup_ != g_ScriptServices.lookupMemberId)
            [[unlikely]]
            Refresh();
        return id_;
    }

private:
    void Refresh();
    const char* name_;
    int32_t (*lookup_)(const char*) = nullptr;
    int32_t id_ = -1;
    uint32_t generation_ = 0;
    bool known_ = false;
};
const char* Script_MemberName(int32_t id);
void Script_NewString(RValue* value, const char* text);
void Script_SetString(RValue* value, const char* text);
void Script_AppendValueText(TextBuffer& buffer, const RValue& value);
void Script_RaiseError(const char* message);
