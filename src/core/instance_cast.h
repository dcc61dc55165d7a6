// An instance seen as the object it is, and back: CInstance derives from
// QvObjectBase alone, so the two pointers are one address. Written with
// reinterpret_cast so that code which knows CInstance only by name can use
// them.
#pragma once

#include "core/object_base.h"

class CInstance;

inline QvObjectBase* AsObject(CInstance* instance) { return reinterpret_cast<QvObjectBase*>(instance); }
inline CInstance* AsInstance(QvObjectBase* object) { return reinterpret_cast<CInstance*>(object); }
// Null, or an object of another kind (a struct, an array), is no instance.
inline bool IsInstanceObject(const QvObjectBase* object) { return object && object->kindTag == OBJECT_KIND_INSTANCE; }
