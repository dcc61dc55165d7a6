#include "sequence/plain_object.h"

#include "core/gc_generations.h"
#include "core/gc_thread.h"
#include "core/object_container.h"
#include "objmodel/property_access.h"
#include "objmodel/standard_setup.h"

namespace {

QvObjectBase* s_plainPrototype = nullptr;

void ForgetPlainPrototype() { s_plainPrototype = nullptr; }

}  // namespace

void Object_ResetPlainPrototype() { ForgetPlainPrototype(); }

QvObjectBase* Object_PlainPrototype()
{
    if (g_ObjectPrototype != nullptr) return g_ObjectPrototype;
    if (s_plainPrototype != nullptr) return s_plainPrototype;
    QvObjectBase* p = QvObjectBase::Alloc(0, VALUE_UNSET, OBJECT_KIND_STRUCT, false);
    p->flags |= kObjectFlagExtensible;
    p->className = "[[Object]]";
    p->getHook = StandardGetOwnProperty;
    p->prototype = nullptr;
    p->AddObjectMember("toString", NewNativeFunction(Struct_ToString, 0, false), 6);
    // Shared only while the root container keeps it (and the collector's
    // shutdown makes us forget it); before that each object holds its own,
    // so no cached pointer can outlive a collection.
    if (RootObjectContainer == nullptr) return p;
    ObjectContainer_Add(p);
    GC_AddShutdownReset(ForgetPlainPrototype);
    s_plainPrototype = p;
    return p;
}

void Object_InitPlain(QvObjectBase* object)
{
    if (object == nullptr) return;
    object->flags |= kObjectFlagExtensible;
    object->className = "Object";
    object->getHook = StandardGetOwnProperty;
    object->deleteHook = StandardDeleteProperty;
    object->defineHook = StandardDefineOwnProperty;
    object->prototype = Object_PlainPrototype();
    GC_RecordReference(object, object->prototype);
}
