/*
 * The breakpoint and watch calls do nothing; a variable edit answers with a zero word.
 */
#include "debug/debug_views_seam.h"

#include "data/buffer.h"

void Breakpoint_ReadList(IBuffer*) {}
void Watch_WriteResults(IBuffer*, IBuffer*) {}

void Variable_Edit(IBuffer* reply, IBuffer*)
{
    RValue zero{{0.0}, 0, VALUE_REAL};
    reply->Write(BUFFER_U32, &zero);
}
