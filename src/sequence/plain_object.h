// Plain script structs made by the runtime itself (keyframe stores, structs
// read from data): extensible, class "Object", the standard property hooks
// and the shared plain prototype "[[Object]]".
#pragma once

class QvObjectBase;

void Object_InitPlain(QvObjectBase* object);
// The shared plain prototype, made on first use and kept in the root
// container; the object model's own Object prototype when the standard
// objects exist. Without a root container every call makes a new one.
QvObjectBase* Object_PlainPrototype();
// Forgets the shared prototype without freeing it (restarts and tests, once
// every object is gone).
void Object_ResetPlainPrototype();
