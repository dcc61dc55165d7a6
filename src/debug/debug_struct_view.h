// The debugger's struct record: the named members of an object and of the
// objects on its prototype chain, read the way a script reads them.
#pragma once

class IBuffer;
class QvObjectBase;

// u32 count, then per set member: name (string), value. Objects without a
// member map, the shared instance prototype and method objects are passed
// over. Not asked: the count 0 only.
void Debug_WriteObject(IBuffer* reply, QvObjectBase* object, bool asked);
