#include "vm/struct_text_seam.h"

// Minimal: the object model replaces this function.
bool Struct_CallToString(QvObjectBase*, RValue*)
{
    return false;
}
