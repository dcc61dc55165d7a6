/*
 * Four handlers with the built-in signature each pass their script name to one helper, which
 * raises a runtime error containing it. No argument is read and the result is not written.
 */
#include "game/builtins_gif_seam.h"

#include "vm/runtime_error.h"

namespace {

// What a built-in whose subsystem is not built yet does.
void NotAvailable(const char* name)
{
    RaiseRuntimeError("%s() - not available: the GIF writer is not supported yet", name);
}

}  // namespace

void F_GifOpen(RValue&, CInstance*, CInstance*, int32_t, RValue*) { NotAvailable("gif_open"); }
void F_GifAddSurface(RValue&, CInstance*, CInstance*, int32_t, RValue*) { NotAvailable("gif_add_surface"); }
void F_GifSave(RValue&, CInstance*, CInstance*, int32_t, RValue*) { NotAvailable("gif_save"); }
void F_GifSaveBuffer(RValue&, CInstance*, CInstance*, int32_t, RValue*) { NotAvailable("gif_save_buffer"); }
