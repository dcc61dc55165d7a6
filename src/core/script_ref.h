// CScriptRef: function and method objects (kind tag 3). What the script,
// native function, code and name mean is the function layer's business; the
// collector needs only that the bound value, the bound self and the static
// object stay alive while the function object does (the base Mark traces them).
#pragma once

#include "core/builtin_handler.h"
#include "core/object_base.h"

class CScript;
class CCode;

class CScriptRef : public QvObjectBase {
public:
    CScriptRef(int32_t slotCount, int32_t defaultMemberKind);
    ~CScriptRef() override;

    CScript* script = nullptr;
    BuiltinFunctionHandler nativeFunction = nullptr;
    CCode* code = nullptr;
    RValue boundValue{};   // unset when made
    RValue boundSelf{};    // unset when made
    QvObjectBase* staticObject = nullptr;
    const char* name = nullptr;
    void* extra = nullptr;
};
