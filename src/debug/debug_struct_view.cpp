/*
 * Lists an object's members by name and value, going on through its prototypes. Debug_WriteObject
 * walks the chain, leaves out the objects IsShown rejects, and reads each member through its
 * getter or the array access before writing it. The count is filled in last.
 */
#include "debug/debug_struct_view.h"

#include <cstring>

#include "core/hash_map.h"
#include "core/object_base.h"
#include "core/value.h"
#include "data/buffer.h"
#include "debug/debug_packets.h"
#include "game/instance.h"
#include "objmodel/function_objects.h"
#include "objmodel/property_access.h"
#include "vm/array_access.h"
#include "vm/runtime_error.h"
#include "vm/variable_names.h"

namespace {

// A prototype chain longer than this is taken to loop.
constexpr int32_t kMaxChainLength = 1024;

// An object without a class name is shown; the name is tested for null before it is compared.
bool IsShown(const QvObjectBase* object, const QvObjectBase* instancePrototype)
{
    if (object->members == nullptr || object == instancePrototype) return false;
    return object->className == nullptr || std::strcmp(object->className, "[[Method]]") != 0;
}

}  // namespace

void Debug_WriteObject(IBuffer* reply, QvObjectBase* object, bool asked)
{
    const int32_t countAt = reply->position;
    DebugWrite_U32(reply, 0);
    if (!asked) return;
    uint32_t count = 0;
    QvObjectBase* const instancePrototype = Instance_Prototype();
    int32_t depth = 0;
    // Objects passed over also count towards the depth, so a looping chain ends even if none of
    // them is shown. A name set on both the object and a prototype is listed twice, the nearer one
    // first.
    for (QvObjectBase* o = object; o != nullptr && depth < kMaxChainLength; o = o->prototype, ++depth) {
        if (!IsShown(o, instancePrototype)) continue;
        int32_t cursor = -1;
        int32_t id = 0;
        RValue* member = nullptr;
        while (o->members->Iterate(&cursor, &id, &member)) {
            if (member == nullptr || member->Kind() == VALUE_UNSET) continue;
            Debug_WriteString(reply, VariableNameFromId(nullptr, 0, id));
            if (member->Kind() == VALUE_UNDEFINED) {
                Debug_WriteValue(member, reply);
            } else {
                RValue read{{0.0}, 0, VALUE_UNDEFINED};
                // A getter that raises shows as undefined: a game error never
                // unwinds through the link's service.
                try {
                    // The getter runs on the object asked about, not on the prototype that holds
                    // it, so an inherited getter sees the object's own members.
                    if (IsAccessorValue(*member))
                        CallAccessorGetter(&read, object, *member);
                    else
                        ArrayGetElement(&read, member, o, kNoArrayIndex, false, false);
                } catch (const QvZSLException&) {
                    // Whatever the failed read left behind is released before the value is reset;
                    // the member still gets its entry and is counted.
                    ReleaseValue(&read);
                    read = RValue{{0.0}, 0, VALUE_UNDEFINED};
                }
                Debug_WriteValue(&read, reply);
                ReleaseValue(&read);
            }
            ++count;
        }
    }
    // The end is remembered because the position must return there after the count is written, or
    // later writes would overwrite the members.
    const int32_t end = reply->position;
    reply->Seek(BUFFER_SEEK_START, countAt);
    DebugWrite_U32(reply, count);
    reply->Seek(BUFFER_SEEK_START, end);
}
