#include "core/script_ref.h"

CScriptRef::CScriptRef(int32_t slotCount_, int32_t defaultMemberKind_)
    : QvObjectBase(slotCount_, defaultMemberKind_) {
    boundValue.kind = VALUE_UNSET;
    boundSelf.kind = VALUE_UNSET;
    kindTag = OBJECT_KIND_SCRIPTREF;
    // The creation frame stays the one the base constructor stamped.
    const uint32_t frame = creationFrame;
    Register();
    creationFrame = frame;
}

CScriptRef::~CScriptRef() {
    ReleaseValue(&boundValue);
    ReleaseValue(&boundSelf);
}
