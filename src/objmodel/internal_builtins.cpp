#include "objmodel/internal_builtins.h"

#include "game/instance_lookup_seam.h"

// Minimal until the internal built-ins are built.
void RegisterInternalBuiltins() {}

QvObjectBase* FindFirstTarget(int32_t target, CInstance* self, CInstance* other)
{
    return Instance_FindFirstTarget(target, self, other);
}
