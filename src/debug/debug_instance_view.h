// The debugger's instance record (read command 7) and the two small pieces
// the paused state shares with it: self/other references and variable lists.
#pragma once

class IBuffer;
class CInstance;
class QvObjectBase;

// u32 the instance id for an instance; otherwise u32 0xFFFFFFFF and a value
// of kind object holding the object's handle, or of kind unset for none.
void Debug_WriteInstanceRef(IBuffer* reply, QvObjectBase* object);
// u32 count, then per set member of the object's member map, in map order:
// s32 the member's id, value. Not asked (or no members): the count 0 only.
void Debug_WriteObjectVariables(IBuffer* reply, QvObjectBase* object, bool asked);
// The 38 fields of an instance record, its own variables last. The bounding
// box is brought up to date first; without a physics body the physics words
// are zero; the layer is sent for version-2 games only.
void Debug_WriteInstance(IBuffer* reply, CInstance* instance);
