#include "vm/default_value_seam.h"

// Minimal: the object model replaces this function.
int DefaultValue(QvObjectBase*, RValue*, int)
{
    return 1;
}
